/*
 * Reports product sales in two windows that share one row shape, one layout and one print path.
 * The base window runs over a client and a date range; the selective one replaces only the source
 * of the rows, taking orders chosen in a grid handed to it. That one needs SETINVOICE before its
 * first ProcessButton, or it does nothing.
 */
#include "didodevo/reports/windows/client_product_sales.h"

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/reports/reppsale.h"
#include "didodevo/reports/report_fields.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/windows/bbrowser_color.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Date;
using runtime::Value;

}  // namespace

REPCUSTPRODSALES::REPCUSTPRODSALES(QObject* owner, double clientRef, const std::string& clientName)
    : ReportCentre(owner), clientRef_(clientRef), clientName_(runtime::Trim(clientName)) {
  setObjectName("REPCUSTPRODSALES");
  setWindowTitle("Client Product Sales");
  cReportName = kProductSalesLayout;
  cExportName = "Client Product Sales";
  lNoGraph = true;
  SetDatesThisMOnth();
}

void REPCUSTPRODSALES::ProcessButton() {
  // Dates and client are read once before the run, so all its rows come from the same criteria.
  const Date first = sDate();
  const Date last = eDate();
  const double client = clientRef_;
  (void)Run(ProductSalesShape(),
            [&](const peldll::RunProgress& progress) { return RunClientProductSales(client, first, last, progress); });
}

runtime::Array REPCUSTPRODSALES::PrintHeadings() const {
  return {Value(peldll::LicenceName()), Value(clientName_), Value(windowTitle().toStdString()),
          Value(runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate()))};
}

bool REPCUSTPRODSALES::PrintReport(int mode) {
  // The work table must exist before the base class's print step and is dropped after the print
  // call has returned.
  oReportServer = std::make_unique<REPPSALE>();
  if (ReportCentre::PrintReport(mode)) {
    // The layout's name also names an exported file: an export without
    // one would write nothing.
    peldll::AEmailgoprint({Value(windowTitle().toStdString())}, 1, kProductSalesLayout, mode, PrintHeadings(),
                          kProductSalesLayout, 1, false);
  }
  oReportServer.reset();
  return true;
}

REPCUSTPRODSALESSELECTIVE::REPCUSTPRODSALESSELECTIVE(QObject* owner, double clientRef, const std::string& clientName)
    : REPCUSTPRODSALES(owner, clientRef, clientName) {
  setObjectName("REPCUSTPRODSALESSELECTIVE");
  // The base constructor has already set this month; this replaces it, while caption, layout and
  // export name stay as the base set them.
  SetDatesThisYear();
}

void REPCUSTPRODSALESSELECTIVE::SETINVOICE(std::shared_ptr<INVOICE> orders, peldll::BBROWSERCOLOR* grid) {
  orders_ = std::move(orders);
  grid_ = grid;
}

std::vector<uint32_t> REPCUSTPRODSALESSELECTIVE::ChosenOrders() {
  if (grid_ == nullptr) return {};
  // Selecting all changes the grid itself, so the rows stay marked after the run; a grid without
  // rows still gives an empty list.
  if (grid_->selectedRecnos().empty()) grid_->selectAll();
  return grid_->selectedRecnos();
}

void REPCUSTPRODSALESSELECTIVE::ProcessButton() {
  // The table lives as long as the grid that shows it.
  if (!orders_ || grid_ == nullptr) return;
  const std::vector<uint32_t> chosen = ChosenOrders();
  const Date first = sDate();
  const Date last = eDate();
  (void)Run(ProductSalesShape(), [&](const peldll::RunProgress& progress) {
    return RunChosenProductSales(*orders_, chosen, first, last, progress);
  });
}

}  // namespace didodevo::reports
