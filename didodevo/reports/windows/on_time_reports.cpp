/*
 * Runs and prints the two on-time windows. Each ProcessButton streams its rows into a grid made
 * with OnTimeShape, whose flag is false for stations and true for deliveries. The shared
 * PrintReport first totals that grid into three shares, then prints through a REPPVOL work table
 * with the layout named in cReportName.
 */
#include "didodevo/reports/windows/on_time_reports.h"

#include <algorithm>
#include <map>
#include <vector>

#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/reports/reppvol.h"
#include "didodevo/reports/windows/order_row.h"
#include "didodevo/reports/sorted_walk.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

}  // namespace

REPPRODONTIMEBASE::REPPRODONTIMEBASE(QObject* owner) : REPPRODVOLBASE(owner) {}

// Adds up three count columns over the grid's table: MM4 early, MM5 on time and MM6 late. The
// result is in the order on time, early, late, which PrintReport uses by index. Without a table
// the sums and the total are all 0.
std::vector<std::string> REPPRODONTIMEBASE::ShareHeadings() {
  double early = 0, onTime = 0, late = 0;
  if (xbase::MemTable* t = Table()) {
    // The walk moves the table's current record, so its number is kept and gone back to; otherwise
    // the table would be left at its end.
    const uint32_t back = t->recNo();
    for (bool more = t->goTop(); more && !t->eof(); more = t->skip(1)) {
      // The cast cuts off any fraction row by row: 2.7 and 1.6 add up to 2 + 1 = 3.
      onTime += static_cast<long>(Num(*t, "MM5"));
      early += static_cast<long>(Num(*t, "MM4"));
      late += static_cast<long>(Num(*t, "MM6"));
    }
    (void)t->goTo(back);
  }
  // With 2 early, 15 on time and 3 late the total is 20, and the shares are 15, 2 and 3 out of 20.
  const double total = early + onTime + late;
  return {OnTimeShareText(onTime, total), OnTimeShareText(early, total), OnTimeShareText(late, total)};
}

QWidget* REPPRODONTIMEBASE::CDCORDER() { return OpenOrderOfRow(*this); }

bool REPPRODONTIMEBASE::PrintReport(int mode) {
  // There are three texts even for an empty grid, so the indexes 0 to 2 below are valid.
  const std::vector<std::string> shares = ShareHeadings();
  oReportServer = std::make_unique<REPPVOL>();
  if (ReportCentre::PrintReport(mode)) {
    const std::string caption = windowTitle().toStdString();
    peldll::AEmailgoprint(
        {Value(caption)}, 1, cReportName, mode,
        {Value(peldll::LicenceName()), Value(caption), Value(runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate())),
         Value(shares[0]), Value(shares[1]), Value(shares[2])},
        cReportName, 1, false);
  }
  oReportServer.reset();
  return true;
}

REPPRODONTIME::REPPRODONTIME(QObject* owner) : REPPRODONTIMEBASE(owner) {
  setObjectName("REPPRODONTIME");
  setWindowTitle("Production On Time - Items At Monitored Stations");
  cExportName = "Production On Time";
  cReportName = kProductionOnTimeLayout;
}

void REPPRODONTIME::ProcessButton() {
  cReportName = kProductionOnTimeLayout;
  // consolidate keeps its default here, as only the delivery window has a check box for it.
  OnTimeCriteria c;
  c.start = sDate();
  c.end = eDate();
  (void)RunStreamed(OnTimeShape(false), [&](const peldll::RunProgress& progress, const peldll::RowSink& sink) {
    return RunProductionOnTime(c, progress, sink);
  });
  SetOrderMenu(*this);
}

REPDELONTIME::REPDELONTIME(QObject* owner) : REPPRODONTIMEBASE(owner) {
  setObjectName("REPDELONTIME");
  setWindowTitle("Delivery On Time - Based On Required Date");
  cExportName = "Delivery On Time";
  cReportName = kDeliveryOnTimeLayout;
  SetCheckBox2("Consolidate");
}

void REPDELONTIME::ProcessButton() {
  cReportName = kDeliveryOnTimeLayout;
  OnTimeCriteria c;
  c.start = sDate();
  c.end = eDate();
  c.consolidate = Box2();
  (void)RunStreamed(OnTimeShape(true), [&](const peldll::RunProgress& progress, const peldll::RowSink& sink) {
    return RunDeliveryOnTime(c, progress, sink);
  });
  SetOrderMenu(*this);
}

}  // namespace didodevo::reports
