/*
 * Finds the remake orders of a period, those with an NCRREF, and reports them either as one row an
 * order or as sums by reason and origin. WalkNcrOrders does the finding for both: it opens the
 * tables, chooses between the date index and a pass of the whole order table, and hands each order
 * to a visitor with its NCR and its item sums. RunNcrVolumes turns each visit into a row for the
 * sink, while RunNcrStats adds the visits up and builds its rows after the walk. Both fill their
 * grids by position, so each run must keep step with its shape.
 */
#include "didodevo/reports/ncr_reports_run.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "didodevo/business/lookup_lists.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/production/ncr.h"
#include "didodevo/data/reports/repncrs.h"
#include "didodevo/data/reports/repncrv.h"
#include "didodevo/reports/table_scan.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Value;

// An order whose NCR is missing reads as code 0 in every column.
double Code(NCR* ncr, const char* column) { return ncr ? Num(*ncr, column) : 0; }

// The shared walk: each NCR order of the period on the chosen date, with its
// NCR (at end of file when it has none) and its items' sums.
struct NcrOrder {
  // value is the order's own amount, rounded to the cent. metres and sales are plain sums over its
  // items, left for the visitor to round.
  double order = 0, value = 0, metres = 0, sales = 0;
  int pieces = 0;
  runtime::Date date;
};

// Returns false only when progress stopped the walk; tables that cannot be opened give true with
// no visits. progress is called without a test for empty, so it must be set. The visitor gets a
// null NCR when none was found and must allow for it.
template <class Visit>
bool WalkNcrOrders(const NcrCriteria& c, const peldll::RunProgress& progress, Visit visit) {
  INVOICEBLIST orders;
  DELIVERY items;
  NCR ncrs;
  const char* tag = c.dateBasis == 1 ? "IINVDATE" : "IDATE";
  const char* dateField = c.dateBasis == 1 ? "INVDATE" : "PRINTEDI";
  if (!orders.isOpen() || !orders.setOrder(tag) || !items.isOpen() || !items.setOrder("DORDER") || !ncrs.isOpen() ||
      !ncrs.setOrder("NCRREF"))
    return true;
  (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(c.start));
  (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(c.end));
  const unsigned count = orders.keyCount();
  // Used by both routes below, so an order gives the same figures however it was found. orders
  // must stand on it; the items and the NCR are sought from there.
  auto visitOrder = [&](double ncrref) {
    // A missing NCR gives empty texts and codes.
    const bool found = ncrs.seek(Value(ncrref)) && !ncrs.eof();
    NcrOrder o;
    o.order = Num(orders, "ORDER");
    o.value = runtime::Round(Num(orders, "COST") + Num(orders, "DELIVCHG"), 2);
    const Value d = orders.fieldGet(dateField);
    if (d.isDate()) o.date = d.date();
    for (bool on = items.seek(Value(o.order)); on && !items.eof() && Num(items, "ORDER") == o.order;
         on = items.skip(1)) {
      o.metres += Num(items, "METRES");
      // Cut to a whole number for each item, not for the sum: two items of 1.5 pieces count as 2.
      o.pieces += static_cast<int>(Num(items, "PIECES"));
      o.sales += Num(items, "NCRVALUE");
    }
    visit(orders, found ? &ncrs : nullptr, o);
  };
  // Many orders, few of them remakes: the remakes are found in a pass of
  // the orders and met in the tag's order (by date, then record).
  if (!c.start.isBlank() && !c.end.isBlank() && PassBetter(orders.table(), 1, count)) {
    struct Place {
      int32_t day = 0;
      uint32_t recno = 0;
    };
    std::vector<Place> remakes;
    // The columns are read by their place in this list: 0 the chosen date, 1 NCRREF, 2 DELDATE.
    TableScan scan(orders.table(), {dateField, "NCRREF", "DELDATE"});
    if (!scan.Each(
            [&] {
              // The scan takes the first half of the progress range: with count 100 and half the
              // records read it reports 1 + 0.5 * 50 = 26. The max avoids a division by zero on an
              // empty table.
              return progress(1 + static_cast<unsigned>(static_cast<double>(scan.read()) /
                                                        std::max(1u, orders.recCount()) * (count / 2)),
                              count);
            },
            [&] {
              const runtime::Date on = scan.DateOf(0);
              // Returning true here only moves on to the next record. The pass reads the whole
              // table, so it must test the dates itself, which the index scope does for the walk
              // below.
              if (on.isBlank() || on < c.start || c.end < on || scan.Num(1) == 0) return true;
              if (!c.includeUndelivered && scan.DateOf(2).isBlank()) return true;
              remakes.push_back({on.julian(), scan.recNo()});
              return true;
            }))
      return false;
    std::sort(remakes.begin(), remakes.end(),
              [](const Place& a, const Place& b) { return a.day != b.day ? a.day < b.day : a.recno < b.recno; });
    for (size_t i = 0; i < remakes.size(); ++i) {
      // The visits take the second half: with count 100 and four remakes the first reports 51 and
      // the last 50 + 37 + 1 = 88.
      if (!progress(count / 2 + static_cast<unsigned>(i * (count - count / 2) / remakes.size()) + 1, count))
        return false;
      if (orders.goTo(remakes[i].recno)) visitOrder(Num(orders, "NCRREF"));
    }
    return true;
  }
  unsigned position = 0;
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
    // Told for every order of the period, remake or not, so that a long stretch without remakes
    // still moves the progress and can be stopped.
    if (!progress(++position, count)) return false;
    const double ncrref = Num(orders, "NCRREF");
    if (ncrref == 0) continue;
    const Value delivered = orders.fieldGet("DELDATE");
    if (!c.includeUndelivered && (!delivered.isDate() || delivered.date().isBlank())) continue;
    visitOrder(ncrref);
  }
  return true;
}

}  // namespace

// Each pair holds the text first and its code second. Entries of another form are passed over, the
// first match wins, and an unknown code gives an empty text.
std::string CodeTableText(const runtime::Array& pairs, double code) {
  for (const Value& p : pairs) {
    if (!p.isArray() || p.array().size() < 2) continue;
    const Value& n = p.array()[1];
    if (n.isNumber() && n.number() == code) return runtime::AllTrim(p.array()[0].text());
  }
  return {};
}

// Follows the choice of WalkNcrOrders: 1 means INVDATE, any other value PRINTEDI.
std::string NcrDateSuffix(int dateBasis) { return dateBasis == 1 ? " - Creation Date" : " - Printed Date"; }

// UNITS takes the pieces of the items and VOLUME their metres. VALUE is the amount of the order
// itself, SALES the NCRVALUE sum of its items.
const peldll::ReportStructure& NcrVolumesShape() {
  static const peldll::ReportStructure shape = {
      ReportColumn("CLIENT", 'C', 40, 0, "Client"),
      ReportColumn("ORDER", 'N', 8, 0, "Invoice").Spec(peldll::Numeric8).Total(0),
      ReportColumn("ORDERORIG", 'N', 8, 0, "Orig. Inv.").Spec(peldll::Numeric8).Total(0),
      ReportColumn("INVDATE", 'D', 8, 0, "Date"),
      ReportColumn("EMAIL", 'C', 1, 0, "Email"),
      ReportColumn("UNITS", 'N', 12, 4, "Units").Spec(peldll::Percent12).Total(1),
      ReportColumn("VOLUME", 'N', 12, 2, "Volume").Spec(peldll::Dollar12).Total(1),
      ReportColumn("REASON", 'C', 25, 0, "Reason"),
      ReportColumn("ORIGIN", 'C', 25, 0, "Origin"),
      ReportColumn("ACTION", 'C', 25, 0, "Action"),
      ReportColumn("NOTES", 'C', 240, 0, "Notes").Closed(),
      ReportColumn("VALUE", 'N', 12, 2, "Value").Spec(peldll::Dollar12).Total(1),
      ReportColumn("SALES", 'N', 12, 2, "Sales").Spec(peldll::Dollar12).Total(1),
  };
  return shape;
}

peldll::ReportRows RunNcrVolumes(const NcrCriteria& c, const peldll::RunProgress& progress) {
  return peldll::HoldRows([&](const peldll::RowSink& sink) { return RunNcrVolumes(c, progress, sink); });
}

bool RunNcrVolumes(const NcrCriteria& c, const peldll::RunProgress& progress, const peldll::RowSink& sink) {
  const runtime::Array& reasons = ANCRREASON(1);
  const runtime::Array& actions = ANCRACTION(1);
  const runtime::Array& origins = ANCRORIGIN(1);
  // The visitor returns nothing to the walk, so a refusal by the sink is kept here and passed on
  // through going.
  bool refused = false;
  // A refused row stops the walk at its next order.
  const peldll::RunProgress going = [&](unsigned position, unsigned count) {
    return !refused && progress(position, count);
  };
  const bool stopped = !WalkNcrOrders(c, going, [&](INVOICEBLIST& orders, NCR* ncr, const NcrOrder& o) {
    if (refused) return;
    const std::string client = runtime::Left(runtime::AllTrim(orders.SHOWCLIENTNAME()), 40);
    const std::string notes = ncr ? runtime::Left(runtime::Trim(ncr->fieldGet("NOTES").text()), 240) : std::string();
    refused = !sink({
        Value(client),
        Value(o.order),
        Value(Code(ncr, "NCRORDER")),
        o.date.isBlank() ? Value(runtime::Date()) : Value(o.date),
        Value(std::string(orders.SHOWCLIENTWARNING() ? "E" : " ")),
        Value(static_cast<double>(o.pieces)),
        Value(runtime::Round(o.metres, 2)),
        Value(CodeTableText(reasons, Code(ncr, "NCRREASON"))),
        Value(CodeTableText(origins, Code(ncr, "NCRORIGIN"))),
        Value(CodeTableText(actions, Code(ncr, "NCRACTION"))),
        Value(notes),
        Value(o.value),
        Value(runtime::Round(o.sales, 2)),
    });
  });
  // refused is tested as well because a refusal of the last row has no later progress call to stop
  // the walk, which then ends as if complete.
  return stopped || refused;
}

const peldll::ReportStructure& NcrStatsShape() {
  static const peldll::ReportStructure shape = [] {
    peldll::ReportStructure s = {
        ReportColumn("TYPE", 'N', 1, 0, "Type").Group(1).Closed().Total(0),
        ReportColumn("REASON", 'C', 25, 0, "Reason").Group(1),
        ReportColumn("DT", 'N', 12, 2, "Value $").Spec(peldll::Dollar12).Group(2).Total(1),
        ReportColumn("VT", 'N', 6, 0, "Qty").Spec(peldll::Numeric6).Group(2).Total(1),
    };
    // Each origin has a value and a quantity column in a group of its own: D1 and V1 are in group
    // 3, D9 and V9 in group 11. Group 2 holds the totals over the origins.
    for (int n = 1; n <= 9; ++n) {
      s.push_back(
          ReportColumn("D" + std::to_string(n), 'N', 12, 2, "Value $").Spec(peldll::Dollar12).Group(n + 2).Total(1));
      // The work table keeps two decimals here, for the re-batches' metres.
      s.push_back(
          ReportColumn("V" + std::to_string(n), 'N', 12, 2, "Qty").Spec(peldll::Dollar12).Group(n + 2).Total(1));
    }
    return s;
  }();
  return shape;
}

// An aborted run still returns the sums of the orders met so far, with aborted set.
NcrStatistics RunNcrStats(const NcrCriteria& c, const peldll::RunProgress& progress) {
  NcrStatistics out;
  const runtime::Array& reasons = ANCRREASON(1);
  struct Sums {
    // Element 0 is the total of the reason, elements 1 to 9 its origins.
    double d[10] = {};
    int v[10] = {};
  };
  // By reason text: " Not Specified" (a leading blank) sorts first.
  std::map<std::string, Sums> rows;
  // Creates the row beforehand, so it is listed with zeros even when no order falls under it.
  rows[kNotSpecified];
  out.rows.aborted = !WalkNcrOrders(c, progress, [&](INVOICEBLIST&, NCR* ncr, const NcrOrder& o) {
    int origin = static_cast<int>(Code(ncr, "NCRORIGIN"));
    // A code outside 1 to 9 is counted under origin 8, which also takes the 0 of a missing NCR.
    // This keeps the index inside the arrays, and the origins still add up to the total.
    if (origin < 1 || origin > 9) origin = 8;
    std::string reason = CodeTableText(reasons, Code(ncr, "NCRREASON"));
    if (reason.empty()) reason = kNotSpecified;
    // Cut to the width of the REASON column before it becomes the key, so reasons with the same
    // first 25 characters share one row.
    Sums& s = rows[runtime::Left(reason, 25)];
    s.d[origin] += o.value;
    s.d[0] += o.value;
    s.v[origin] += o.pieces;
    s.v[0] += o.pieces;
    ++out.count;
    out.value += o.value;
  });
  out.value = runtime::Round(out.value, 2);
  // The map is sorted by its key, so the rows come out by reason text.
  for (const auto& [reason, s] : rows) {
    peldll::ReportRow row = {Value(static_cast<double>(c.category)), Value(reason), Value(runtime::Round(s.d[0], 2)),
                             Value(static_cast<double>(s.v[0]))};
    // Value before quantity for each origin, the order in which NcrStatsShape adds its columns.
    for (int n = 1; n <= 9; ++n) {
      row.push_back(Value(runtime::Round(s.d[n], 2)));
      row.push_back(Value(static_cast<double>(s.v[n])));
    }
    out.rows.rows.push_back(std::move(row));
  }
  return out;
}

}  // namespace didodevo::reports
