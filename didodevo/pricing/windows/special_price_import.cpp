#include "didodevo/pricing/windows/special_price_import.h"

#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/special_writes.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/pricing/windows/column_values.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

namespace {

std::string Text(xbase::DataServer& s, std::string_view column) { return runtime::AllTrim(TextIn(s, column)); }

constexpr const char* kToughLabel = "Toughened";

std::string LineText(const CsvPriceRow& r) { return "Line " + std::to_string(r.line) + ": "; }

}  // namespace

std::string CsvImportOutcome::Summary() const {
  std::string s = std::to_string(added) + (added == 1 ? " special price added, " : " special prices added, ") +
                  std::to_string(changed) + " changed, " + std::to_string(unchanged) + " unchanged, " +
                  std::to_string(skipped) + " skipped.";
  for (const std::string& p : problems) s += "\n" + p;
  return s;
}

CsvImportOutcome ImportSpecialPrices(const CsvPriceFile& file, double client) {
  CsvImportOutcome out;
  out.problems = file.problems;
  out.skipped = static_cast<int>(file.problems.size());
  didodevo::SPECIALPRICE prices;
  didodevo::STOCKLOOKUP stock;
  if (!prices.isOpen() || !stock.isOpen()) {
    out.problems.push_back("The special prices or the stock could not be opened - nothing imported");
    out.skipped += static_cast<int>(file.rows.size());
    return out;
  }
  for (const CsvPriceRow& row : file.rows) {
    if (row.client != client) {
      ++out.otherClients;
      continue;
    }
    if (row.product == 0) {
      ++out.skipped;
      out.problems.push_back(LineText(row) + "no product number");
      continue;
    }
    if (!stock.seek(runtime::Value(row.product)) || stock.eof()) {
      ++out.skipped;
      out.problems.push_back(LineText(row) + "product " + runtime::AllTrim(runtime::Str(row.product, 10, 0)) +
                             " is not in stock");
      continue;
    }
    const uint32_t rec = didodevo::services::FindPairRow(prices, client, row.product);
    const bool adding = rec == 0;
    // Each line is one change: a new row with its key, or the row as held.
    pel3dll::ScopedChange change(nullptr, nullptr);
    if (adding) {
      const xbase::Status st = didodevo::services::AppendSpecialRow(change, prices, client, row.product);
      if (!st.ok()) {
        ++out.skipped;
        out.problems.push_back(LineText(row) + st.message());
        continue;
      }
    } else if (!change.lock(prices, rec)) {
      ++out.skipped;
      out.problems.push_back(LineText(row) + "the client's price for this product is in use on another workstation");
      continue;
    }
    const uint32_t held = prices.recNo();
    // Under the lock: what the row holds, and what it will hold.
    std::vector<std::pair<const char*, runtime::Value>> before, after;
    for (size_t i = 0; i < kCsvPriceColumns.size(); ++i) {
      if (!row.prices[i]) continue;
      before.emplace_back(kCsvPriceColumns[i], runtime::Value(NumberIn(prices, kCsvPriceColumns[i])));
      after.emplace_back(kCsvPriceColumns[i], runtime::Value(*row.prices[i]));
    }
    if (row.prices[3]) {
      before.emplace_back("LABEL1", runtime::Value(Text(prices, "LABEL1")));
      after.emplace_back("LABEL1", runtime::Value(std::string(kToughLabel)));
    }
    if (adding) after.emplace_back("PRODUCT", stock.fieldGet("PRODUCT"));
    bool same = !adding;
    for (size_t i = 0; same && i < before.size(); ++i) {
      const runtime::Value& a = before[i].second;
      const runtime::Value& b = after[i].second;
      same = a.isNumber() ? (b.isNumber() && a.number() == b.number())
                          : (a.isText() && b.isText() && a.text() == runtime::AllTrim(b.text()));
    }
    bool written = true;
    if (!same) {
      // A refused value ends the change: a new row goes, an old one is put back.
      for (const auto& [column, value] : after) written = written && change.put(prices, held, column, value);
    }
    const bool released = change.commit();
    if (!written || !released) {
      ++out.skipped;
      out.problems.push_back(LineText(row) + "the price could not be written");
    } else if (adding) {
      ++out.added;
    } else if (same) {
      ++out.unchanged;
    } else {
      ++out.changed;
    }
  }
  return out;
}

}  // namespace didodevo::pricing
