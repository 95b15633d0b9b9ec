/*
 * Sets what each client booked in a period against what was invoiced to it, month by month, beside
 * its credit limits. RunCreditLimit passes over the orders twice, once by each date, and both
 * passes add to the same map of ClientRow records. Only after both are done is the grand total
 * known and each row written by the column names of CreditLimitShape. The map is keyed by client
 * reference, which is also the order of the rows.
 */
#include "didodevo/reports/client_credit_limit_run.h"

#include <map>
#include <string>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/financial_year.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/reports/report_fields.h"
#include "didodevo/stock/stock_sales_base.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Date;
using runtime::Value;

// The month arrays run from July (0) to June (11).
struct ClientRow {
  double ref = 0;
  std::string name;
  double limit = 0, monthly = 0;
  double booked[12] = {}, invoiced[12] = {};
  double bookedTotal = 0, invoicedTotal = 0;
};

}  // namespace

const peldll::ReportStructure& CreditLimitShape() {
  static const peldll::ReportStructure shape = [] {
    peldll::ReportStructure s = didodevo::stock::StockSalesStructure();
    peldll::StructureRemoveColumns(s, {"high", "low", "product", "length", "width", "serv", "vol", "pur", "pro",
                                       "thick", "aveunit", "pstatus", "pcent"});
    peldll::StructureAddColumns(s, {"serv"});
    peldll::StructureRemoveColumns(s, {"unit"});
    // The column names stay those of the stock grid and only the headings change: AVEVOL holds the
    // invoiced average here, not a volume.
    peldll::StructureHeadingChange(s, {{"searchname", "Client"},
                                       {"serv", "Invoiced"},
                                       {"avevol", "Ave Invoiced"},
                                       {"aveval", "Ave Booked"},
                                       {"val", "Booked"}});
    for (peldll::ReportColumn& col : s) {
      if (col.name == "SEARCHNAME" || col.name == "CLIENTREF") col.DrillDown("CDCACCOUNT");
    }
    return s;
  }();
  return shape;
}

peldll::ReportRows RunCreditLimit(const CreditLimitCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  INVOICE orders;
  CLIENT clients;
  USERS users;
  if (!orders.isOpen() || !clients.isOpen() || !clients.setOrder("CLREF")) return out;
  // The users table may fail to open without ending the run, but then no order passes the test of
  // the rep below and the result is empty.
  const bool staff = users.isOpen() && users.setOrder("PAY_NO");
  std::map<double, ClientRow> rows;
  bool stopped = false;
  unsigned position = 0, count = 0;

  // A pass over the orders of one date in the period; booked or invoiced.
  const auto pass = [&](const char* tag, const char* dateColumn, bool booked) {
    if (stopped || !orders.setOrder(tag)) return;
    (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(c.start));
    (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(c.end));
    // Sized once for both passes from the first one's keys: 500 orders give a count of 1000. It is
    // an estimate, as the second pass may meet more or fewer orders.
    if (count == 0) count = 2 * orders.keyCount();
    for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
      if (!progress(++position, count)) {
        // Makes the second pass return at once as well. The rows gathered until then are still
        // written.
        stopped = true;
        return;
      }
      if (!peldll::IsInList(Value(Num(orders, "BRANCHREF")), c.branches) || Num(orders, "NCRREF") != 0) continue;
      const Date date = orders.fieldGet(dateColumn).date();
      // Tests the record's own date again after the scope; both ends of the period belong to it.
      if (date.isBlank() || date < c.start || c.end < date) continue;
      const double ref = Num(orders, "CLIENTREF");
      if (!clients.seek(Value(ref)) || clients.eof()) continue;
      const double rep = Num(clients, "PAY_NO");
      // A client needs a rep who is found among the users, or its orders are left out, even when
      // no reps are asked for.
      if (rep == 0 || !staff || !users.seek(Value(rep)) || users.eof()) continue;
      if (!peldll::IsInList(Value(rep), c.reps)) continue;
      auto [at, added] = rows.try_emplace(ref);
      ClientRow& row = at->second;
      // The client's details are read when its row is made, while clients still stands on the
      // record sought above. A client met again in either pass only adds figures.
      if (added) {
        row.ref = ref;
        row.name = runtime::Left(Trimmed(clients, "SEARCHNAME"), 30);
        row.limit = Num(clients, "LIMIT");
        row.monthly = Num(clients, "MLIMIT");
      }
      const double value = c.withTax ? orders.DEBITGROSS() : orders.DEBITNETT();
      const int m = MonthFromJuly(date.month());
      double* months = booked ? row.booked : row.invoiced;
      double& total = booked ? row.bookedTotal : row.invoicedTotal;
      months[m] = runtime::Round(months[m] + value, 2);
      total = runtime::Round(total + value, 2);
    }
  };
  // An order with both dates in the period counts in both passes, each under its own month:
  // INVDATE 30 July and PRINTEDI 2 August add to booked[0] and invoiced[1].
  pass("IINVDATE", "INVDATE", true);
  pass("IDATE", "PRINTEDI", false);
  out.aborted = stopped;

  // Needs a loop of its own, since no row's share can be worked out before all are added.
  double grand = 0;
  for (const auto& [ref, r] : rows) grand += r.bookedTotal;
  const peldll::ReportStructure& shape = CreditLimitShape();
  for (const auto& [ref, r] : rows) {
    peldll::ReportRow row;
    for (const peldll::ReportColumn& col : shape) {
      const std::string& n = col.name;
      Value v = col.type == 'C' ? Value(std::string()) : Value(0.0);
      if (n == "CLIENTREF") v = Value(r.ref);
      if (n == "SEARCHNAME") v = Value(r.name);
      if (n == "LIMIT") v = Value(r.limit);
      if (n == "MLIMIT") v = Value(r.monthly);
      if (n == "VALTOT") v = Value(r.bookedTotal);
      if (n == "SERVTOT") v = Value(r.invoicedTotal);
      if (n == "AVEVAL") v = Value(runtime::Round(r.bookedTotal / 12, 2));
      if (n == "AVEVOL") v = Value(runtime::Round(r.invoicedTotal / 12, 2));
      // The year's booked value and its share of every row's.
      if (n == "HIGHJUL") v = Value(r.bookedTotal);
      // 2500 booked out of 10000 gives 25. The test for zero avoids a division by zero when the
      // clients have invoiced orders but none booked.
      if (n == "HIGHAUG") v = Value(grand == 0 ? 0.0 : runtime::Round(r.bookedTotal / grand * 100, 2));
      for (int m = 0; m < 12; ++m) {
        const std::string month = runtime::Upper(didodevo::stock::kSalesMonths[m]);
        if (n == "VAL" + month) v = Value(r.booked[m]);
        if (n == "SERV" + month) v = Value(r.invoiced[m]);
      }
      row.push_back(std::move(v));
    }
    out.rows.push_back(std::move(row));
  }
  return out;
}

}  // namespace didodevo::reports
