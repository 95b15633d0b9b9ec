/*
 * Lists clients' special service prices by thickness band, for the services chosen in two linked
 * lists. Ticking service types in list 2 makes ListBoxSelect refill list 3 through SERVICELIST,
 * and ProcessButton runs the report for what is chosen in list 3. The band headings come from the
 * limits held in the glass settings table.
 */
#include "didodevo/reports/windows/special_service_prices.h"

#include "didodevo/data/column_number.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/glass.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

runtime::Array Pair(const std::string& text, double code) { return runtime::Array{Value(text), Value(code)}; }

}  // namespace

REPSERVICERATESSPECIAL::REPSERVICERATESSPECIAL(QObject* owner) : ReportCentre(owner) {
  setObjectName("REPSERVICERATESSPECIAL");
  setWindowTitle("Client Special Services");
  cExportName = "Client Special Services";
  lNoGraph = true;
  runtime::Array pricing = {Value(Pair("Each", 1)),
                            Value(Pair("Area", 2)),
                            Value(Pair("Lineal", 3)),
                            Value(Pair("Item Percentage Gross", 4)),
                            Value(Pair("Order Percentage", 5)),
                            Value(Pair("Item Percentage Nett", 6)),
                            Value(Pair("Flat Per Item", 7))};
  SetListBox2("Service Type", pricing, 0);
  // The service list starts empty because it depends on the service types; ListBoxSelect fills it.
  runtime::Array none;
  SetListBox3("Service", none, 0);
}

runtime::Array REPSERVICERATESSPECIAL::SERVICELIST() { return ServicesOfPricing(ListBoxSelection2()); }

void REPSERVICERATESSPECIAL::ListBoxSelect(QWidget* control) {
  ReportCentre::ListBoxSelect(control);
  // Only a selection in the service type list rebuilds the services. Without this test a click in
  // the service list would rebuild that list under the user.
  if (control != oListBox2 || oListBox2->currentItem() == nullptr) return;
  runtime::Array services = SERVICELIST();
  SetListBox3("Service", services, 1);
}

void REPSERVICERATESSPECIAL::ProcessButton() {
  aGroupNames = {"Service", "Annealed", "Laminated", "Toughened"};
  std::vector<double> limits;
  {
    GLASS glass;
    // The settings record is read where the table stands, and goTop is used only when it stands at
    // the end. If the table is not open or has no record, limits stays empty and the labels are
    // built from no limits; otherwise it holds SWID1 to SWID5 in order.
    if (glass.isOpen() && (glass.eof() ? glass.goTop() : true))
      for (int b = 1; b <= 5; ++b) limits.push_back(Num(glass, ("SWID" + std::to_string(b)).c_str()));
  }
  cReportName.clear();
  const runtime::Array chosen = ListBoxSelection3();
  (void)Run(SpecialServicesShape(ThicknessBandLabels(limits)),
            [&](const peldll::RunProgress& progress) { return RunSpecialServices(chosen, progress); });
  // For viewing: Export To CSV stays.
  for (QWidget* b : {static_cast<QWidget*>(oExportButton), static_cast<QWidget*>(oPreviewButton),
                     static_cast<QWidget*>(oPrintButton)})
    if (b != nullptr) b->setEnabled(false);
}

}  // namespace didodevo::reports
