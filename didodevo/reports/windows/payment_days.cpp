/*
 * Runs the payment days report up to the chosen end date and prints its rows. The run receives the
 * end date, today's date and the tick that permits updating clients. Its two period dates are kept
 * as text for the print headings.
 */
#include "didodevo/reports/windows/payment_days.h"

#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/reports/repatb.h"
#include "didodevo/reports/report_fields.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/app_accessors.h"
#include "peldll/tables/column_formats.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

}  // namespace

REPINVOICEPAYMENTDAYS::REPINVOICEPAYMENTDAYS(QObject* owner) : SalesReportBase(owner) {
  setObjectName("REPINVOICEPAYMENTDAYS");
  lNoGraph = true;
  setWindowTitle("Invoice Payment Days");
  cExportName = "Invoice Payment Days";
  cReportName = kPaymentDaysLayout;
  SetDateThisYear();
  // The clients' stored averages change only when asked for here.
  SetCheckBox2("Update Clients' Days To Pay");
  // The tick starts off, so a plain run leaves the client records unchanged.
  Box2(false);
}

void REPINVOICEPAYMENTDAYS::ProcessButton() {
  const PaymentDaysCriteria c{eDate(), runtime::Date::Today(), Box2()};
  // Kept from the run, so printed headings still match the rows if the date control is changed
  // afterwards. Both are empty until the first run.
  endText_ = runtime::DTOC(c.end);
  juneText_ = runtime::DTOC(PreviousJune(c.end));
  (void)RunReportStreamed(PaymentDaysShape(c.end),
                          [&](const peldll::RunProgress& progress, const peldll::RowSink& sink) {
                            return RunPaymentDays(c, progress, sink);
                          });
}

runtime::Array REPINVOICEPAYMENTDAYS::PrintHeadings() const {
  return {Value(peldll::LicenceName()), Value(windowTitle().toStdString()), Value("As at " + endText_), Value(endText_),
          Value(juneText_)};
}

bool REPINVOICEPAYMENTDAYS::PrintReport(int mode) {
  (void)PrintThrough<REPATB>(kPaymentDaysLayout, mode, {Value(windowTitle().toStdString())}, PrintHeadings(),
                             kPaymentDaysLayout);
  return true;
}

}  // namespace didodevo::reports
