/*
 * Runs and prints the volumes window for orders picked by one of two dates. ProcessButton copies
 * the controls into a criteria value, streams the rows into the grid, and leaves the date kind in
 * byProduction_ and in the window title. The chart later reads the first and the print headings
 * the second.
 */
#include "didodevo/reports/windows/invoice_volumes.h"

#include <map>

#include "didodevo/business/lookup_lists.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/reports/repsales.h"
#include "didodevo/reports/windows/criteria_label.h"
#include "didodevo/reports/report_fields.h"
#include "peldll/app/app_accessors.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

}  // namespace

REPINVVOL::REPINVVOL(QObject* owner) : REPINVVOLBASE(owner) {
  setObjectName("REPINVVOL");
  runtime::Array members = SALESPERSONARRAY();
  SetListBox3("Sales Team Member", members, 1);
  FitListCaption(oLISTTEXT3, oListBox3, oAllButton3, oClearButton3);
  SetComboBox2("Date",
               {Value(runtime::Array{Value("Order Into Production"), Value(1.0)}),
                Value(runtime::Array{Value("Invoiced"), Value(2.0)})},
               2);
  FitCriteriaLabel(oCOMBOTEXT2, oComboBox2);
  SetCheckBox2("Include NCRs");
  Box2(false);
  setWindowTitle("Production Volumes");
  cExportName = "Production Volumes";
  cReportName = kInvoiceVolumeLayout;
  SetDatesLastMonth();
}

InvoiceVolumeCriteria REPINVVOL::Criteria() {
  InvoiceVolumeCriteria c;
  // "Order Into Production" has the value 1; 2 and any other value mean the invoice date.
  c.intoProduction = ComboBox2() == 1;
  c.includeNcrs = Box2();
  c.members = ListBoxSelection3();
  c.first = sDate();
  c.last = eDate();
  return c;
}

void REPINVVOL::ProcessButton() {
  const InvoiceVolumeCriteria c = Criteria();
  // Kept from the run itself, so a later change of the combo box does not move the chart to the
  // other date column until the report is run again.
  byProduction_ = c.intoProduction;
  setWindowTitle("Volumes");
  (void)RunReportStreamed(InvoiceVolumeShape(), [&](const peldll::RunProgress& progress, const peldll::RowSink& sink) {
    return RunInvoiceVolumes(c, progress, sink);
  });
  // Comes after the run because SetOrderMenu does nothing while oBrowser is null.
  SetOrderMenu();
  setWindowTitle(QString("Volumes") + (c.intoProduction ? " Order Into Production" : " Invoiced"));
}

runtime::Array REPINVVOL::PrintHeadings() const {
  return {Value(peldll::LicenceName()), Value("Invoice Volumes"), Value(windowTitle().toStdString()),
          Value(runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate())), Value("Invoiced")};
}

bool REPINVVOL::PrintReport(int mode) {
  (void)PrintThrough<REPSALES>(kInvoiceVolumeLayout, mode, {Value("Invoice Volumes")}, PrintHeadings(),
                               kInvoiceVolumeLayout);
  // The result of PrintThrough is dropped, so the caller gets true in either case.
  return true;
}

}  // namespace didodevo::reports
