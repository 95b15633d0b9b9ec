#include "didodevo/pricing/windows/price_book_run.h"

#include <memory>

#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/pricing/windows/column_values.h"
#include "didodevo/pricing/windows/run_progress.h"
#include "didodevo/pricing/stock_price_grid.h"
#include "helpers/pel3dll/record_edit.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

namespace {

std::string Text(xbase::DataServer& s, std::string_view column) { return runtime::AllTrim(TextIn(s, column)); }

}  // namespace

std::vector<uint32_t> StockInScope(const StockScope& scope) {
  std::vector<uint32_t> recs;
  // The overseas and department filters hold for one product as for all.
  auto inScope = [&](xbase::DataServer& s) {
    if (scope.overseasOnly && !LogicIn(s, "OVERSEAS")) return false;
    return scope.department == 0 || NumberIn(s, "DEPART") == scope.department;
  };
  if (scope.productRef != 0) {
    didodevo::STOCKLOOKUP lookup;
    if (lookup.isOpen() && lookup.seek(runtime::Value(scope.productRef)) && !lookup.eof() && inScope(lookup)) {
      recs.push_back(lookup.recNo());
    }
    return recs;
  }
  didodevo::ISTOCKS view(scope.stockType);
  if (!view.isOpen()) return recs;
  for (; !view.eof(); view.skip()) {
    if (inScope(view)) recs.push_back(view.recNo());
  }
  return recs;
}

StockRunOutcome RunGlobalStockUpdate(const GlobalStockEntries& entries, const StockScope& scope, const RunStep& step,
                                     RunProgress* progress) {
  StockRunOutcome out;
  BookSettings settings;
  {
    didodevo::GCP gcp;
    settings = ReadBookSettings(gcp);
  }
  // The records are taken first: a change of price may move an item out of
  // the order being walked. A stopped run is finished on its own records.
  const std::vector<uint32_t> recs = progress && progress->resumed() ? progress->rows() : StockInScope(scope);
  out.examined = static_cast<int>(recs.size());
  didodevo::STOCK stock;
  if (!stock.isOpen()) return out;
  if (progress && !progress->Start(recs)) {
    out.aborted = true;
    return out;
  }
  int position = 0;
  for (uint32_t rec : recs) {
    ++position;
    if (!stock.goTo(rec) || stock.eof()) continue;
    if (step) {
      const std::string caption =
          runtime::AllTrim(runtime::Str(NumberIn(stock, "PRODUCTREF"), 10, 0)) + " - " + stock.STOCKDISPLAY(true);
      if (!step(position, out.examined, caption)) {
        out.aborted = true;
        break;
      }
    }
    if (progress && progress->Skip(rec, stock)) {
      ++out.unchanged;
      continue;
    }
    const StockPrices before = ReadStockPrices(stock);
    const StockPrices after = GlobalStockUpdate(before, entries, settings);
    if (after == before) {
      ++out.unchanged;
      continue;
    }
    const auto values = StockPriceColumns(after);
    bool fits = true;
    for (const auto& [column, value] : values) {
      const int pos = stock.fieldPos(column);
      if (pos == 0) continue;
      const xbase::FieldSpec& f = stock.field(pos);
      if (!FitsColumn(value, f.length, f.decimals)) {
        fits = false;
        break;
      }
    }
    if (!fits) {
      ++out.tooWide;
      continue;
    }
    pel3dll::RecordEdit edit(stock, pel3dll::EditMode::kLock, nullptr, false);
    if (!edit) {
      ++out.locked;
      continue;
    }
    // Read again under the lock: another user may have saved meanwhile.
    const StockPrices held = ReadStockPrices(stock);
    const StockPrices update = held == before ? after : GlobalStockUpdate(held, entries, settings);
    if (!WriteHeldRow(edit, stock, rec, StockPriceColumns(held), StockPriceColumns(update), progress, out)) break;
  }
  if (progress && !out.aborted) progress->Finished();
  return out;
}

bool WriteHeldRow(pel3dll::RecordEdit& edit, xbase::DataServer& row, uint32_t rec, const ColumnValues& before,
                  const ColumnValues& after, RunProgress* progress, RunCounts& out) {
  if (progress && !progress->Writing(rec, before)) {
    edit.abandon();
    ++out.failed;
    out.aborted = true;
    return false;
  }
  // A refused value puts the record back whole (the edit's undo).
  bool written = true;
  for (const auto& [column, value] : after) {
    if (row.fieldPos(column) <= 0) continue;
    written = written && edit.put(column, runtime::Value(value));
  }
  const bool released = written && edit.commit();
  if (written && released) {
    ++out.changed;
    if (progress) progress->Written(rec);
  } else {
    ++out.failed;
  }
  return true;
}

std::string RunCounts::Account(const char* one, const char* many) const {
  std::string s = std::to_string(changed) + " " + (changed == 1 ? one : many) + " changed, " +
                  std::to_string(unchanged) + " unchanged";
  auto n = [](int v, const char* single, const char* plural) {
    return std::to_string(v) + " " + (v == 1 ? single : plural);
  };
  if (locked)
    s += ", " + n(locked, "held by another user and left as it was", "held by other users and left as they were");
  if (tooWide)
    s += ", " + n(tooWide, "left as it was because a new price is too large",
                  "left as they were because a new price is too large");
  if (failed)
    s += ", " +
         n(failed, "could not be written and was left as it was", "could not be written and were left as they were");
  s += aborted ? ". The update was stopped before the end." : ".";
  return s;
}

std::string StockRunOutcome::Summary() const { return Account("stock item", "stock items"); }

std::string ServiceRunOutcome::Summary() const { return Account("service", "services"); }

std::vector<uint32_t> ServicesInScope(const ServiceScope& scope) {
  std::vector<uint32_t> recs;
  didodevo::SERVICE s;
  if (!s.isOpen()) return recs;
  for (s.goTop(); !s.eof(); s.skip()) {
    if (scope.pricing != 0 && NumberIn(s, "PRICING") != scope.pricing) continue;
    if (scope.station != 0 && NumberIn(s, "STATIONREF") != scope.station) continue;
    recs.push_back(s.recNo());
  }
  return recs;
}

ServiceRunOutcome RunGlobalServiceUpdate(const ServicePriceChange& change, const ServiceScope& scope,
                                         const RunStep& step, RunProgress* progress) {
  ServiceRunOutcome out;
  const std::vector<uint32_t> recs = progress && progress->resumed() ? progress->rows() : ServicesInScope(scope);
  out.examined = static_cast<int>(recs.size());
  didodevo::SERVICE s;
  if (!s.isOpen()) return out;
  if (progress && !progress->Start(recs)) {
    out.aborted = true;
    return out;
  }
  auto compute = [&](ColumnValues& before, ColumnValues& after) {
    before.clear();
    after.clear();
    for (int g = 0; g < 3; ++g) {
      if (change.percent[g] == 0) continue;  // an empty entry leaves its glass alone
      for (const std::string& column : ServicePriceColumns(static_cast<ServiceGlass>(g))) {
        if (s.fieldPos(column) == 0) continue;
        const double v = NumberIn(s, column);
        before.emplace_back(column, v);
        after.emplace_back(column, GlobalServicePrice(v, change.percent[g], change.roundUp));
      }
    }
  };
  int position = 0;
  ColumnValues before, after;
  for (uint32_t rec : recs) {
    ++position;
    if (!s.goTo(rec) || s.eof()) continue;
    if (step) {
      const std::string caption =
          runtime::AllTrim(Text(s, "TYPE")) + " - " + runtime::AllTrim(runtime::Str(NumberIn(s, "SERVICEREF"), 10, 0));
      if (!step(position, out.examined, caption)) {
        out.aborted = true;
        break;
      }
    }
    if (progress && progress->Skip(rec, s)) {
      ++out.unchanged;
      continue;
    }
    compute(before, after);
    if (after == before) {
      ++out.unchanged;
      continue;
    }
    bool fits = true;
    for (const auto& [column, value] : after) {
      const xbase::FieldSpec& f = s.field(s.fieldPos(column));
      if (!FitsColumn(value, f.length, f.decimals)) fits = false;
    }
    if (!fits) {
      ++out.tooWide;
      continue;
    }
    pel3dll::RecordEdit edit(s, pel3dll::EditMode::kLock, nullptr, false);
    if (!edit) {
      ++out.locked;
      continue;
    }
    compute(before, after);  // as held
    if (!WriteHeldRow(edit, s, rec, before, after, progress, out)) break;
  }
  if (progress && !out.aborted) progress->Finished();
  return out;
}

}  // namespace didodevo::pricing
