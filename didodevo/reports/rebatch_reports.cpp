/*
 * Lists the re-batches of a date range and puts them in a report window that can print them.
 * RunRebatchVolumes walks the re-batch records, follows RBREF to the remade item and that item's
 * ORDER to its order, then sorts the rows by date and time. ProcessButton runs it with
 * RebatchVolumesShape, whose columns must stay in the order the rows are filled. PrintReport
 * prints under the same layout name.
 */
#include "didodevo/reports/rebatch_reports.h"

#include <algorithm>

#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/production/rebatch.h"
#include "didodevo/data/reports/repncrv.h"
#include "didodevo/reports/ncr_reports.h"
#include "helpers/pel3dll/code_tables.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Value;

// A value that is not a number counts as 0, which the callers read as no reference.
double Num(xbase::DataServer& t, const char* column) {
  const Value v = t.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

}  // namespace

const peldll::ReportStructure& RebatchVolumesShape() {
  static const peldll::ReportStructure shape = {
      ReportColumn("CLIENT", 'C', 40, 0, "Client"),
      ReportColumn("ORDER", 'N', 8, 0, "Invoice").Total(0),
      ReportColumn("STOCK", 'C', 50, 0, "Stock"),
      ReportColumn("STATION", 'C', 25, 0, "Station"),
      ReportColumn("RBDATE", 'D', 8, 0, "Date"),
      ReportColumn("RBTIME", 'C', 8, 0, "Time"),
      ReportColumn("REASON", 'C', 25, 0, "Reason"),
      ReportColumn("UNITS", 'N', 12, 4, "Units").Spec(peldll::Percent12).Total(1),
      ReportColumn("VOLUME", 'N', 12, 2, "Volume").Spec(peldll::Dollar12).Total(1),
      ReportColumn("VALUE", 'N', 12, 2, "Value").Spec(peldll::Dollar12).Total(1),
  };
  return shape;
}

peldll::ReportRows RunRebatchVolumes(const RebatchCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  REBATCH rebatches;
  DELIVERYLISTPROD items;
  INVOICEBLIST orders;
  // A table or order that cannot be used and a blank or reversed date range all end in empty rows.
  // Equal dates are valid and mean that one day.
  if (!rebatches.isOpen() || !items.isOpen() || !items.setOrder("REBATCH") || !orders.isOpen() ||
      !orders.setOrder("IORDER") || c.start.isBlank() || c.end.isBlank() || c.end < c.start)
    return out;
  const runtime::Array reasons = pel3dll::TableExpand("REBATCH REASON", 2);
  struct Found {
    std::string key;
    peldll::ReportRow row;
  };
  std::vector<Found> found;
  const unsigned count = rebatches.recCount();
  unsigned position = 0;
  // In record order, each kept by its date: the rows are put in date and
  // time order after.
  (void)rebatches.setOrder(0);
  for (bool more = rebatches.goTop(); more && !rebatches.eof(); more = rebatches.skip(1)) {
    // Asked before the date test, so the bar also moves over records outside the period. A stop
    // keeps the rows found so far, and they are still sorted.
    if (!progress(++position, count)) {
      out.aborted = true;
      break;
    }
    const Value date = rebatches.fieldGet("RBDATE");
    if (!date.isDate() || date.date() < c.start || c.end < date.date()) continue;
    const std::string time = runtime::Trim(rebatches.fieldGet("RBTIME").text());
    // A zero RBREF is not sought. The item's fields may be read only when this is true, since
    // otherwise items does not stand on this re-batch's line; the row then reads "Adjustment" with
    // zero quantities and value.
    const bool remade = Num(rebatches, "RBREF") != 0 && items.seek(rebatches.fieldGet("RBREF")) && !items.eof();
    const double order = remade ? Num(items, "ORDER") : 0;
    const bool hasOrder = order != 0 && orders.seek(Value(order)) && !orders.eof();
    found.push_back(
        {runtime::DTOS(date.date()) + time,
         {
             Value(hasOrder ? runtime::Left(runtime::AllTrim(orders.SHOWCLIENTNAME()), 40) : ""),
             Value(order),
             Value(remade ? runtime::Left(runtime::AllTrim(items.SHOWSTOCKRAW()), 50) : std::string("Adjustment")),
             Value(runtime::Left(runtime::AllTrim(items.SHOWSTATIONNAME(Num(rebatches, "STATIONREF"))), 25)),
             date,
             Value(time),
             Value(CodeTableText(reasons, Num(rebatches, "RBREASON"))),
             Value(remade ? Num(items, "PIECES") : 0.0),
             Value(remade ? runtime::Round(Num(items, "METRES"), 2) : 0.0),
             Value(remade ? Num(items, "DEBIT") : 0.0),
         }});
  }
  // DTOS writes the date as yyyymmdd, so text order is date order: "20240305" comes before
  // "20240312". The time text decides within a day, and equal keys keep their record order.
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.key < b.key; });
  for (Found& f : found) out.rows.push_back(std::move(f.row));
  return out;
}

REPREBATCHVOL::REPREBATCHVOL(QObject* owner) : ReportCentre(owner) {
  setObjectName("REPREBATCHVOL");
  setWindowTitle("Rebatch Volumes");
  cExportName = "Rebatch Volumes";
  lNoGraph = true;
  SetDatesThisMOnth();
}

void REPREBATCHVOL::ProcessButton() {
  cReportName = kRebatchVolumesLayout;
  RebatchCriteria c{sDate(), eDate()};
  (void)Run(RebatchVolumesShape(), [&](const peldll::RunProgress& progress) { return RunRebatchVolumes(c, progress); });
}

// The report server is set up before the base class is asked and released on both paths. The
// result is true even when the base class declines and nothing is printed.
bool REPREBATCHVOL::PrintReport(int mode) {
  oReportServer = std::make_unique<REPNCRV>();
  if (ReportCentre::PrintReport(mode)) {
    const std::string caption = windowTitle().toStdString();
    peldll::AEmailgoprint({Value(caption)}, 1, kRebatchVolumesLayout, mode,
                          {Value(peldll::LicenceName()), Value(caption), Value(caption),
                           Value(runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate()))},
                          kRebatchVolumesLayout, 1, false);
  }
  oReportServer.reset();
  return true;
}

}  // namespace didodevo::reports
