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
  // Every line of the client in one change: a line that cannot be written
  // (its row held elsewhere, a refused value) or a stop part way leaves the
  // special prices as they were, so the file can be imported again whole.
  pel3dll::ScopedChange change(nullptr, nullptr);
  int added = 0, changed = 0, unchanged = 0;
  std::string stopped;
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
    uint32_t rec = didodevo::services::FindPairRow(prices, client, row.product);
    bool adding = rec == 0;
    if (adding) {
      const xbase::Status st = didodevo::services::AppendSpecialRow(change, prices, client, row.product);
      // Found under the file's lock the add takes: another workstation's
      // import added it meanwhile, and this line changes that row.
      if (st.code() == xbase::Code::kExists) {
        rec = didodevo::services::FindPairRow(prices, client, row.product);
        adding = false;
      } else if (!st.ok()) {
        stopped = LineText(row) + st.message();
        break;
      }
    }
    if (!adding && !change.lock(prices, rec)) {
      stopped = LineText(row) + "the client's price for this product is in use on another workstation";
      break;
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
    if (!same) {
      // A refused value ends the change: nothing of the file is kept.
      for (const auto& [column, value] : after)
        if (!change.put(prices, held, column, value)) break;
      if (!change) {
        stopped = LineText(row) + "the price could not be written";
        break;
      }
    }
    if (adding) {
      ++added;
    } else if (same) {
      ++unchanged;
    } else {
      ++changed;
    }
  }
  if (stopped.empty() && change.commit()) {
    out.added = added;
    out.changed = changed;
    out.unchanged = unchanged;
  } else {
    change.abandon();
    if (stopped.empty()) stopped = "The special prices could not be written";
    if (!change.failure().ok() && stopped.find(change.failure().message()) == std::string::npos)
      stopped += " - " + change.failure().message();
    out.problems.push_back(stopped + " - nothing imported");
    // None of the client's lines went in.
    out.skipped = static_cast<int>(file.problems.size());
    for (const CsvPriceRow& row : file.rows) out.skipped += row.client == client ? 1 : 0;
  }
  return out;
}

}  // namespace didodevo::pricing
