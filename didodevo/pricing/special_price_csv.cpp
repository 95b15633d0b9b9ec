/*
 * Reads a CSV file of special prices into checked rows and a list of problems. SplitCsv cuts the
 * text into records, and ReadSpecialPriceCsv skips the heading and blank records, then checks the
 * client, product and up to six prices of the others. A record with a fault adds one message and
 * no row, while the rest of the file is still read.
 */
#include "didodevo/pricing/special_price_csv.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "didodevo/data/money.h"
#include "didodevo/data/services/prices.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

// A doubled quote inside quotes stands for one quote, and commas and line ends there are plain
// text: a,"b ""x"", c" gives the fields a and b "x", c. An empty line gives a record with one
// empty field.
std::vector<std::vector<std::string>> SplitCsv(std::string_view text, bool* ok) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  bool any = false;  // the record has begun
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        field += c;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      any = true;
    } else if (c == ',') {
      fields.push_back(std::move(field));
      // A string that has been moved from has no defined content, so it is cleared before the next
      // field is gathered.
      field.clear();
      any = true;
    } else if (c == '\r' || c == '\n') {
      // CR LF counts as one line end; a CR or LF alone ends the record too.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      fields.push_back(std::move(field));
      field.clear();
      records.push_back(std::move(fields));
      fields.clear();
      any = false;
    } else {
      field += c;
      any = true;
    }
  }
  if (ok != nullptr) *ok = !quoted;
  // Picks up a last record with no line end. The any flag covers an ending such as "", where the
  // field is empty but was begun.
  if (any || !field.empty() || !fields.empty()) {
    fields.push_back(std::move(field));
    records.push_back(std::move(fields));
  }
  return records;
}

namespace {

// isspace is undefined for negative values, hence the casts to unsigned char for bytes above 127.
std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(a, b - a));
}

// The whole text must be a number: "$12.50" gives 12.5, while "1,200" stops at the comma and gives
// nothing. from_chars also accepts "inf" and "nan", which isfinite turns away.
std::optional<double> Number(const std::string& text) {
  std::string t = Trim(text);
  if (!t.empty() && t[0] == '$') t.erase(0, 1);
  if (t.empty()) return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Used in messages only, but the order must match kCsvPriceColumns and the prices of a row, as one
// index serves all three.
const char* const kCellNames[6] = {"Sqs Cts", "Blocks", "IGU Annealed", "Toughened", "Sheets", "IGU Toughened"};

}  // namespace

CsvPriceFile ReadSpecialPriceCsv(std::string_view text) {
  CsvPriceFile out;
  // Record numbers are counted as lines of the file, a quoted line end
  // included.
  bool ok = true;
  const auto records = SplitCsv(text, &ok);
  int line = 0;
  for (size_t r = 0; r < records.size(); ++r) {
    const auto& f = records[r];
    const int first = line + 1;
    for (const std::string& cell : f) {
      for (char c : cell) line += (c == '\n') ? 1 : 0;
    }
    ++line;
    if (r == 0) continue;  // the heading
    bool blank = true;
    for (const std::string& cell : f) blank = blank && Trim(cell).empty();
    if (blank) continue;
    auto bad = [&](const std::string& why) { out.problems.push_back("Line " + std::to_string(first) + ": " + why); };
    // An open quote runs to the end of the text, so only the last record can be the one affected.
    if (!ok && r + 1 == records.size()) {
      bad("a quote is not closed");
      continue;
    }
    // -1 for a cell that holds no number: no client or product number is negative.
    const double client = f.size() > 0 ? Number(f[0]).value_or(-1) : -1;
    const double product = f.size() > 1 ? Number(f[1]).value_or(-1) : -1;
    // Zero is refused as a client but accepted as a product; fractions such as 12.5 are refused
    // for both.
    if (client <= 0 || client != std::floor(client)) {
      bad("the client number \"" + (f.empty() ? std::string() : Trim(f[0])) + "\" is not a client number");
      continue;
    }
    if (product < 0 || product != std::floor(product)) {
      bad("the product number \"" + (f.size() > 1 ? Trim(f[1]) : std::string()) + "\" is not a product number");
      continue;
    }
    CsvPriceRow row;
    row.line = first;
    row.client = client;
    row.product = product;
    bool good = true;
    for (int i = 0; i < 6 && good; ++i) {
      const size_t col = 2 + static_cast<size_t>(i);
      // An empty or absent price cell is no fault: the price stays as the new row began.
      if (col >= f.size() || Trim(f[col]).empty()) continue;
      const std::optional<double> v = Number(f[col]);
      // The upper limit comes from the column's own description, so an accepted price is within
      // what the table can hold.
      const double most = didodevo::ColumnMax(didodevo::SPECIALPRICE::Description(), kCsvPriceColumns[i]);
      if (!v) {
        bad(std::string("the ") + kCellNames[i] + " price \"" + Trim(f[col]) + "\" is not a number");
        good = false;
      } else if (*v < 0 || *v > most) {
        bad(std::string("the ") + kCellNames[i] + " price " + Trim(f[col]) + " is outside 0 to " +
            runtime::AllTrim(runtime::Str(most, 12, 2)));
        good = false;
      } else {
        row.prices[i] = didodevo::Cents(*v);
      }
    }
    if (good) out.rows.push_back(row);
  }
  return out;
}

}  // namespace didodevo::pricing
