/*
 * Turns the records of an order list the caller already holds open into report rows, and supplies
 * the grid those rows fill. RunProductionInvoices pushes its values by position, in the column
 * order of ProductionInvoicesShape, so the two must change together. The table belongs to the
 * caller: its current order decides the sequence of the rows, and the walk moves its position.
 */
#include "didodevo/reports/invoice_list_run.h"

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/reports/reporder.h"
#include "didodevo/reports/report_fields.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Value;

}  // namespace

const peldll::ReportStructure& ProductionInvoicesShape() {
  static const peldll::ReportStructure shape = {
      ReportColumn("ORDER", 'N', 8, 0, "Invoice"),
      ReportColumn("DEBIT", 'N', 12, 2, "Debit").Spec(peldll::Dollar12).Total(1),
      ReportColumn("CREDIT", 'N', 12, 2, "Credit").Spec(peldll::Dollar12).Total(1),
      ReportColumn("COUNTRY", 'C', 40, 0, "Client").Width(200),
      ReportColumn("CUSTORDNO", 'C', 30, 0, "Cust Order No").Width(160),
      ReportColumn("CREATED", 'D', 8, 0, "Created").Width(84),
      ReportColumn("TOBEDEL", 'D', 8, 0, "Scheduled").Width(84),
      ReportColumn("DELDATE", 'D', 8, 0, "Delivered").Width(84),
      ReportColumn("DINDESP", 'D', 8, 0, "Into Desp").Width(84),
      ReportColumn("DD", 'L', 1, 0, "DD!"),
      ReportColumn("DESCRIPT", 'C', 30, 0, "Site Phone"),
  };
  return shape;
}

peldll::ReportRows RunProductionInvoices(INVOICEBLIST& orders, runtime::Date first, runtime::Date last,
                                         const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  // An abort leaves the loop by break and not by return, so that resetNotification and goTop still
  // run after it.
  orders.suspendNotification();
  const unsigned count = orders.keyCount();
  unsigned at = 0;
  for (orders.goTop(); !orders.eof(); orders.skip()) {
    const runtime::Date created = orders.fieldGet("INVDATE").date();
    // An order without an INVDATE is left out whatever the range. The test comes before the
    // progress call, so at counts listed orders only, while count is the key count of the table.
    if (created.isBlank() || created < first || last < created) continue;
    if (progress && !progress(++at, count)) {
      out.aborted = true;
      break;
    }
    // A remake is never charged: its gross amount lists as 0.
    const bool remake = Num(orders, "NCRREF") != 0;
    // Rounded once, after adding: COST 100, STAX 15 and DELIVCHG 10 give a debit of 125. PAID is
    // listed for a remake too.
    const double gross =
        remake ? 0 : runtime::Round(Num(orders, "COST") + Num(orders, "STAX") + Num(orders, "DELIVCHG"), 2);
    out.rows.push_back({orders.fieldGet("ORDER"), Value(gross), Value(runtime::Round(Num(orders, "PAID"), 2)),
                        Value(runtime::Left(runtime::Trim(orders.SHOWCLIENTNAME()), 40)),
                        TrimmedText(orders, "CUSTORDNO", 30), Value(created), orders.fieldGet("TOBEDEL"),
                        orders.fieldGet("DELDATE"), orders.fieldGet("DINDESP"), Value(false),
                        TrimmedText(orders, "AHPHONE", 30)});
  }
  orders.resetNotification();
  orders.goTop();
  return out;
}

}  // namespace didodevo::reports
