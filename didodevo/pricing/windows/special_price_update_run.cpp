/*
 * Turns a scope and a set of markups into rewritten special price rows. Record numbers are what
 * passes from step to step: SpecialStockRows or SpecialServiceRows pick them through ClientRows,
 * RowsThatChange keeps those with a price to move, and RunSpecialUpdate goes back to each under a
 * lock. The steps open their own table objects, so a record may change or vanish in between and is
 * tested again. The row pickers report a failed read as text in *unread; their empty list means
 * nothing to do only when that text is empty too.
 */
#include "didodevo/pricing/windows/special_price_update_run.h"

#include "didodevo/data/clients/client.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/cliservp.h"
#include "didodevo/data/services/pricepen.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/pricing/windows/column_values.h"
#include "didodevo/pricing/price_rules.h"
#include "didodevo/pricing/windows/run_progress.h"
#include "didodevo/pricing/stock_price_grid.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_edit.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/os/path_resolve.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace didodevo::pricing {

namespace {

std::string Whole(double v) { return runtime::AllTrim(runtime::Str(v, 10, 0)); }

bool IsStock(SpecialTable t) { return t == SpecialTable::kStock || t == SpecialTable::kStockPending; }

// Whether the client of the row asks to be left out of all-client runs. A
// client table that cannot be read is never taken for "none marked": a run
// would raise the prices of clients who asked to be left out.
class Suppression {
 public:
  explicit Suppression(const char* flag) : flag_(flag) {}
  // Why the clients cannot be read; empty when they can (or the folder has
  // no client table).
  std::string unread() { return pel3dll::OpenOrAbsent(clients_) ? std::string() : pel3dll::NotOpenText(clients_); }
  // *unread says why when the client's row could not be looked for.
  bool suppressed(double client, std::string* unread) {
    // ClientRows calls unread() before the walk and gives up on a failure, so a table still closed
    // here is one the folder does not have, and no client can be marked.
    if (!clients_.isOpen()) return false;
    // Only the client's own row: a damaged index may land a seek on another.
    const bool found =
        clients_.seek(runtime::Value(client)) && !clients_.eof() && NumberIn(clients_, "CLIENTREF") == client;
    *unread = pel3dll::WalkFailureText(clients_);
    // A failed seek comes back as false, the same as an unmarked client; the caller has to look at
    // *unread before it takes the row.
    return found && unread->empty() && LogicIn(clients_, flag_);
  }

 private:
  const char* flag_;
  didodevo::CLIENTLOOKUP clients_;
};

// Why t cannot be read: not open (or absent when absentReads is false), or
// its last seek or walk ended on a failure. Empty when it can.
std::string Unread(peldll::TableObject& t, bool absentReads) {
  // OpenOrAbsent is asked only when absentReads is true, so a missing special price table counts
  // as one without rows, while a missing stock or service table is a failure.
  if (!t.isOpen() && (!absentReads || !pel3dll::OpenOrAbsent(t))) return pel3dll::NotOpenText(t);
  return pel3dll::WalkFailureText(t);
}

}  // namespace

std::unique_ptr<peldll::TableObject> OpenSpecialTable(SpecialTable table) {
  switch (table) {
    case SpecialTable::kStock:
      return std::make_unique<didodevo::SPECIALPRICE>();
    case SpecialTable::kStockPending:
      return std::make_unique<didodevo::PRICEPEN>();
    case SpecialTable::kService:
      return std::make_unique<didodevo::SPECIALSERVICE>();
    case SpecialTable::kServicePending:
      return std::make_unique<didodevo::CLISERVP>();
  }
  return nullptr;
}

std::optional<SpecialTable> SpecialTableOf(const peldll::TableObject& view) {
  if (dynamic_cast<const didodevo::SPECIALPRICE*>(&view) != nullptr) return SpecialTable::kStock;
  if (dynamic_cast<const didodevo::PRICEPEN*>(&view) != nullptr) return SpecialTable::kStockPending;
  if (dynamic_cast<const didodevo::SPECIALSERVICE*>(&view) != nullptr) return SpecialTable::kService;
  if (dynamic_cast<const didodevo::CLISERVP*>(&view) != nullptr) return SpecialTable::kServicePending;
  return std::nullopt;
}

double ClientOfView(peldll::TableObject& view) {
  if (!view.isOpen()) return 0;
  // On a real row the answer needs no movement. Only past an end is the first row visited, with
  // the record number kept in was to go back to.
  if (!view.eof() && !view.bof()) return NumberIn(view, "CLIENTREF");
  const uint32_t was = view.recNo();
  double client = 0;
  if (view.goTop() && !view.eof()) client = NumberIn(view, "CLIENTREF");
  (void)view.goTo(was);
  return client;
}

std::vector<std::string> SpecialStockColumns(int row) {
  switch (row) {
    case kRowCases:
      return {"CASES"};
    case kRowBlocks:
      return {"PACK"};
    case kRowSheets:
      return {"BLOCK"};
    case kRowSqsCts:
      return {"SHEETS"};
    case kRowBlocksCts:
      return {"CUT"};
    case kRowToughened: {
      std::vector<std::string> out;
      // The twelve bands share the one percentage and dollar entry of their row, but
      // SpecialStockChanges prices each from its own stored value.
      for (int band = 1; band <= 12; ++band) out.push_back("TOUGH" + std::to_string(band));
      return out;
    }
    case kRowIguAnnealed:
      return {"IGUANN"};
    case kRowIguToughened:
      return {"IGUTOUGH"};
  }
  return {};
}

int ReadStockRoundCode() {
  didodevo::GCP gcp;
  if (!gcp.isOpen() || gcp.eof()) return 0;
  return static_cast<int>(NumberIn(gcp, "STROUNDUP"));
}

double SpecialStockPrice(double stored, double dollar, double percent, int roundCode) {
  if (stored <= 0) return stored;
  // Percentage 0 makes this first call apply the rounding code alone. With 10.00 stored and 0.50
  // added it is handed 10.50; the next call takes the percentage on the rounded result, so the
  // dollar markup is raised along with the price. The other order would leave the markup out of
  // the percentage.
  const double sum = PERCENTAGEINCREASE(runtime::Round(stored + dollar, 2), 0, roundCode);
  return PERCENTAGEINCREASE(sum, percent, roundCode);
}

ColumnValues SpecialStockChanges(xbase::DataServer& row, const SpecialStockChange& change) {
  ColumnValues out;
  for (int r = 0; r < kSpecialStockRows; ++r) {
    for (const std::string& column : SpecialStockColumns(r)) {
      if (row.fieldPos(column) == 0) continue;
      const double stored = NumberIn(row, column);
      const double now = SpecialStockPrice(stored, change.dollar[r], change.percent[r], change.roundCode);
      // Only real moves are listed: RowsThatChange and RunSpecialUpdate take an empty list to mean
      // that the row need not be touched.
      if (now != stored) out.emplace_back(column, now);
    }
  }
  return out;
}

ColumnValues SpecialServiceChanges(xbase::DataServer& row, const ServicePriceChange& change) {
  // The window's order: annealed, laminated, toughened.
  static const std::pair<const char*, ServiceGlass> kKinds[] = {
      {"AN", kServiceAnnealed}, {"LAM", kServiceLaminated}, {"TOUGH", kServiceToughened}};
  ColumnValues out;
  for (const auto& [prefix, glass] : kKinds) {
    const double percent = change.percent[glass];
    // A kind without a percentage is passed over before roundUp can act, so rounding alone does
    // not move its prices.
    if (percent == 0) continue;
    for (int band = 1; band <= 5; ++band) {
      // Prefix, then "1", then the band: AN with band 3 gives AN13, TOUGH with band 5 gives
      // TOUGH15.
      const std::string column = std::string(prefix) + "1" + std::to_string(band);
      if (row.fieldPos(column) == 0) continue;
      const double stored = NumberIn(row, column);
      const double now = SpecialServicePriceChange(stored, percent, change.roundUp);
      if (now != stored) out.emplace_back(column, now);
    }
  }
  return out;
}

namespace {

// The rows of a special table in record order: client 0 every client but
// those marked `flag` (counted in *suppressed), else that client's rows;
// each row also passes `keep`. A table that cannot be read leaves no rows
// and *unread saying which (keep tells its own tables' so).
std::vector<uint32_t> ClientRows(SpecialTable table, const char* flag, double client, int* suppressed,
                                 std::string* unread,
                                 const std::function<bool(xbase::DataServer& row, std::string* unread)>& keep) {
  std::vector<uint32_t> recs;
  auto rows = OpenSpecialTable(table);
  if (!rows) return recs;
  Suppression suppression(flag);
  *unread = Unread(*rows, true);
  // The client table matters only when all clients are taken; a run for one client goes on even if
  // that table cannot be read.
  if (unread->empty() && client == 0) *unread = suppression.unread();
  if (!unread->empty()) return recs;
  for (rows->goTop(); !rows->eof(); rows->skip()) {
    if (rows->deleted()) continue;
    const double rowClient = NumberIn(*rows, "CLIENTREF");
    if (client != 0 && rowClient != client) continue;
    // keep is asked before the client's mark, so *suppressed counts just the rows that were in
    // scope and would otherwise have been taken.
    const bool kept = keep(*rows, unread);
    if (!unread->empty()) return {};
    if (!kept) continue;
    if (client == 0 && suppression.suppressed(rowClient, unread)) {
      if (suppressed != nullptr) ++*suppressed;
      continue;
    }
    // suppressed() also answers false when the client could not be looked up, so the row may be
    // kept only after this test.
    if (!unread->empty()) return {};
    recs.push_back(rows->recNo());
  }
  *unread = pel3dll::WalkFailureText(*rows);
  // Leaving the loop does not prove that the last row was reached; after a failure on the way the
  // list is dropped, since a short one would look complete.
  if (!unread->empty()) return {};
  return recs;
}

}  // namespace

std::vector<uint32_t> SpecialStockRows(SpecialTable table, const SpecialStockScope& scope, double client,
                                       int* suppressed, std::string* unread) {
  std::string why;
  // Pointing a null unread at a local string lets the code below write through it without testing.
  // The lambda's own why is the pointer ClientRows hands on, which is this same string.
  if (unread == nullptr) unread = &why;
  unread->clear();
  if (suppressed != nullptr) *suppressed = 0;
  if (!IsStock(table)) return {};
  std::unique_ptr<didodevo::STOCKLOOKUP> stock;
  if (scope.any()) {
    stock = std::make_unique<didodevo::STOCKLOOKUP>();
    *unread = Unread(*stock, false);
    if (!unread->empty()) return {};
  }
  return ClientRows(table, "LSPECIALST", client, suppressed, unread, [&](xbase::DataServer& row, std::string* why) {
    if (!stock) return true;
    const double product = NumberIn(row, "PRODUCTREF");
    const bool found =
        stock->seek(runtime::Value(product)) && !stock->eof() && NumberIn(*stock, "PRODUCTREF") == product;
    *why = pel3dll::WalkFailureText(*stock);
    if (!found) return false;
    if (scope.overseasOnly && !LogicIn(*stock, "OVERSEAS")) return false;
    if (scope.department != 0 && NumberIn(*stock, "DEPART") != scope.department) return false;
    return scope.productRef == 0 || NumberIn(*stock, "PRODUCTREF") == scope.productRef;
  });
}

std::vector<uint32_t> SpecialServiceRows(SpecialTable table, const ServiceScope& scope, double client, int* suppressed,
                                         std::string* unread) {
  std::string why;
  if (unread == nullptr) unread = &why;
  unread->clear();
  if (suppressed != nullptr) *suppressed = 0;
  if (IsStock(table)) return {};
  const bool filtered = scope.pricing != 0 || scope.station != 0;
  didodevo::SERVICE services;
  if (filtered) {
    *unread = Unread(services, false);
    // The lookups below seek by service reference, so they need the SERVREF order active; under
    // another order the same number would be matched against a different key.
    if (unread->empty() && !services.setOrder("SERVREF")) *unread = Unread(services, false);
    if (!unread->empty()) return {};
  }
  return ClientRows(table, "LSPECIALSE", client, suppressed, unread, [&](xbase::DataServer& row, std::string* why) {
    if (!filtered) return true;
    const double service = NumberIn(row, "SERVICEREF");
    const bool found =
        services.seek(runtime::Value(service)) && !services.eof() && NumberIn(services, "SERVICEREF") == service;
    *why = pel3dll::WalkFailureText(services);
    if (!found) return false;
    if (scope.pricing != 0 && NumberIn(services, "PRICING") != scope.pricing) return false;
    return scope.station == 0 || NumberIn(services, "STATIONREF") == scope.station;
  });
}

std::vector<uint32_t> RowsThatChange(SpecialTable table, const std::vector<uint32_t>& rows, const RowChange& change) {
  std::vector<uint32_t> out;
  auto t = OpenSpecialTable(table);
  if (!t || !t->isOpen()) return out;
  for (uint32_t rec : rows) {
    if (!t->goTo(rec) || t->eof() || t->deleted()) continue;
    if (!change(*t).empty()) out.push_back(rec);
  }
  return out;
}

std::string SpecialRunOutcome::Summary() const { return Account("special price record", "special price records"); }

SpecialRunOutcome RunSpecialUpdate(SpecialTable table, const std::vector<uint32_t>& taken, const RowChange& change,
                                   const RunStep& step, RunProgress* progress) {
  SpecialRunOutcome out;
  // A stopped run is finished on its own rows.
  const std::vector<uint32_t>& recs = progress && progress->resumed() ? progress->rows() : taken;
  out.examined = static_cast<int>(recs.size());
  auto rows = OpenSpecialTable(table);
  if (!rows || !rows->isOpen()) {
    // No row could be tried, so all of them count as failed and the account still adds up to
    // examined.
    out.failed = out.examined;
    return out;
  }
  // Start comes before any row is touched; if it fails, the run ends as aborted with nothing
  // changed.
  if (progress && !progress->Start(recs)) {
    out.aborted = true;
    return out;
  }
  const char* item = IsStock(table) ? "PRODUCTREF" : "SERVICEREF";
  int position = 0;
  for (uint32_t rec : recs) {
    // Counted before the tests, so progress moves on past rows that are gone: if the first two of
    // 12 were deleted, the first step call says 3.
    ++position;
    if (!rows->goTo(rec) || rows->eof() || rows->deleted()) {
      ++out.unchanged;
      continue;
    }
    if (step &&
        !step(position, out.examined, Whole(NumberIn(*rows, "CLIENTREF")) + " - " + Whole(NumberIn(*rows, item)))) {
      out.aborted = true;
      break;
    }
    if ((progress && progress->Skip(rec, *rows)) || change(*rows).empty()) {
      ++out.unchanged;
      continue;
    }
    // A row whose edit cannot be had is counted as locked and left as it is, and the run goes on
    // with the next.
    pel3dll::RecordEdit edit(*rows, pel3dll::EditMode::kLock, nullptr, false);
    if (!edit) {
      ++out.locked;
      continue;
    }
    // Worked out again from the row as held: another user may have saved it.
    const ColumnValues after = change(*rows);
    ColumnValues before;
    // One value too wide holds back the whole row, so no row ends up half updated. A column of 7
    // characters with 2 decimals takes 9999.99 but not 10000.00, which needs 8.
    bool fits = true;
    for (const auto& [column, value] : after) {
      before.emplace_back(column, NumberIn(*rows, column));
      const xbase::FieldSpec& f = rows->field(rows->fieldPos(column));
      if (!FitsColumn(value, f.length, f.decimals)) fits = false;
    }
    if (after.empty()) {
      ++out.unchanged;
    } else if (!fits) {
      ++out.tooWide;
    } else if (!WriteHeldRow(edit, *rows, rec, before, after, progress, out)) {
      // WriteHeldRow is given out by reference, as nothing here adds to changed. When it returns
      // false, the rows after this one are not tried.
      break;
    }
  }
  // An aborted run does not reach Finished, so its record is not closed as a completed one.
  if (progress && !out.aborted) progress->Finished();
  return out;
}

std::vector<std::pair<std::string, double>> ServicingStations() {
  std::vector<std::pair<std::string, double>> out;
  didodevo::STATION stations;
  // Order 0 is the plain record order, without an index.
  if (!stations.isOpen() || !stations.setOrder(0)) return out;
  for (stations.goTop(); !stations.eof(); stations.skip()) {
    if (stations.deleted()) continue;
    if (runtime::AllTrim(stations.fieldGet("STATTYPE").text()) != "2") continue;
    const runtime::Value name = stations.fieldGet("DESCRIPT");
    const runtime::Value ref = stations.fieldGet("STATIONREF");
    out.emplace_back(name.isText() ? runtime::AllTrim(name.text()) : std::string(), ref.isNumber() ? ref.number() : 0);
  }
  return out;
}

}  // namespace didodevo::pricing
