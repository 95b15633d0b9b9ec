/*
 * Runs and prints three lists of open orders with one class, REPNOTDOBASE. The OpenOrders kind
 * given to its constructor decides whether the window gets a scope box and a default period.
 * Criteria and PrintReport test the same kind before they use the scope. The three classes at the
 * end pass only their kind, caption and layout, and set their object names.
 */
#include "didodevo/reports/windows/open_orders_reports.h"

#include "didodevo/data/column_number.h"
#include <algorithm>

#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/reports/repuao.h"
#include "didodevo/reports/windows/order_row.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

}  // namespace

REPNOTDOBASE::REPNOTDOBASE(QObject* owner, OpenOrders kind, const char* caption, const char* layout)
    : ReportCentre(owner), nReportKind(kind) {
  // The caption serves as the object name only until the derived constructor sets its own.
  setObjectName(caption);
  setWindowTitle(caption);
  cExportName = caption;
  cReportName = layout;
  lNoGraph = true;
  (void)oRunArea.setOrder("arearef");
  runtime::Array list;
  // If the area table is not open the list box is left empty and the window still comes up. Each
  // entry pairs the trimmed area name with its AREAREF number.
  if (oRunArea.isOpen()) {
    for (bool more = oRunArea.goTop(); more && !oRunArea.eof(); more = oRunArea.skip(1))
      list.push_back(Value(
          runtime::Array{Value(runtime::Trim(oRunArea.fieldGet("AREANAME").text())), Value(Num(oRunArea, "AREAREF"))}));
  }
  SetListBox3("Delivery Areas", list, 0);
  // The kind kNotInvoiced is left without a scope box and without the default dates.
  if (kind != OpenOrders::kNotInvoiced) {
    SetComboBox2("Scope",
                 {Value(runtime::Array{Value(std::string("All Orders")), Value(1.0)}),
                  Value(runtime::Array{Value(std::string("Orders On Running Sheets")), Value(2.0)}),
                  Value(runtime::Array{Value(std::string("Orders Not On Running Sheets")), Value(3.0)})},
                 1);
    SetDatesThisMOnth();
  }
}

OpenOrdersCriteria REPNOTDOBASE::Criteria() {
  OpenOrdersCriteria c;
  c.kind = nReportKind;
  c.start = sDate();
  c.end = eDate();
  c.areas = ListBoxSelection3();
  // Without a scope box the scope is 1, all orders. Otherwise std::max lifts a choice of 0 to 1,
  // while 2 and 3 pass unchanged.
  c.scope = nReportKind == OpenOrders::kNotInvoiced ? 1 : std::max(1, ComboBox2());
  return c;
}

void REPNOTDOBASE::ProcessButton() {
  const OpenOrdersCriteria c = Criteria();
  (void)RunStreamed(OpenOrdersShape(), [&](const peldll::RunProgress& progress, const peldll::RowSink& sink) {
    return RunOpenOrders(c, progress, sink);
  });
  SetOrderMenu(*this);
}

QWidget* REPNOTDOBASE::CDCORDER() { return OpenOrderOfRow(*this); }

bool REPNOTDOBASE::PrintReport(int mode) {
  // One work table class serves all three kinds; the layout in cReportName is what differs.
  oReportServer = std::make_unique<REPUAO>();
  if (ReportCentre::PrintReport(mode)) {
    const std::string caption = windowTitle().toStdString();
    std::string scope;
    if (nReportKind != OpenOrders::kNotInvoiced) {
      const int chosen = ComboBox2();
      // Repeats the captions of the scope box, so the two have to be kept in step. Any value but 2
      // or 3 prints as "All Orders", which agrees with the lift to 1 in Criteria.
      scope = chosen == 2 ? "Orders On Running Sheets" : chosen == 3 ? "Orders Not On Running Sheets" : "All Orders";
    }
    // An empty text and not a left-out entry, so the list of headings has the same length for each
    // kind.
    const std::string period = nReportKind == OpenOrders::kNotInvoiced
                                   ? std::string()
                                   : runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate());
    peldll::AEmailgoprint({Value(caption)}, 1, cReportName, mode,
                          {Value(peldll::LicenceName()), Value(caption + " - " + scope), Value(period)}, cReportName, 1,
                          false);
  }
  oReportServer.reset();
  return true;
}

REPNOTDELIVEREDORDERS::REPNOTDELIVEREDORDERS(QObject* owner)
    : REPNOTDOBASE(owner, OpenOrders::kNotDelivered, "Orders Not Delivered", "repuao") {
  setObjectName("REPNOTDELIVEREDORDERS");
}

// Uses the same layout as REPORDERSNOTINVOICED, so a change to "repuio" shows in both printouts.
REPORDERSDNINVOICED::REPORDERSDNINVOICED(QObject* owner)
    : REPNOTDOBASE(owner, OpenOrders::kDeliveredNotInvoiced, "Orders Delivered Not Invoiced", "repuio") {
  setObjectName("REPORDERSDNINVOICED");
}

REPORDERSNOTINVOICED::REPORDERSNOTINVOICED(QObject* owner)
    : REPNOTDOBASE(owner, OpenOrders::kNotInvoiced, "Orders Not Invoiced", "repuio") {
  setObjectName("REPORDERSNOTINVOICED");
}

}  // namespace didodevo::reports
