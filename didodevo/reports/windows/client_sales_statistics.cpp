/*
 * Reports invoices and payments per client for chosen branches and a period. The constructor
 * builds the criteria controls, ProcessButton copies their values into ClientFiguresCriteria and
 * runs, and PrintReport passes the grid through REPCLFIG. PaymentTypeNames feeds both the grid's
 * shape and the print headings, so the two keep the same types in the same order.
 */
#include "didodevo/reports/windows/client_sales_statistics.h"

#include <memory>

#include "didodevo/business/app_getters.h"
#include "didodevo/clients/windows/client_details.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/reports/repclfig.h"
#include "didodevo/reports/report_fields.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

}  // namespace

REPCUSTSALES::REPCUSTSALES(QObject* owner) : ReportCentre(owner) {
  setObjectName("REPCUSTSALES");
  setWindowTitle("Client Sales Statistics - By Client");
  cReportName = kClientFiguresLayout;
  cExportName = "Client Sales Statistics - By Client";
  lNoGraph = true;
  runtime::Array branches;
  // Each entry pairs the name shown with the branch number; ProcessButton reads its branches from
  // this list.
  for (const auto& [name, number] : GETBRANCHDATAARRAY()) {
    branches.push_back(Value(runtime::Array{Value(name), Value(number)}));
  }
  SetListBox1("Branch", branches, 1);
  SetDatesThisMOnth();
}

void REPCUSTSALES::ProcessButton() {
  ClientFiguresCriteria criteria;
  criteria.start = sDate();
  criteria.end = eDate();
  criteria.branches = ListBoxSelection1();
  (void)Run(ClientFiguresShape(PaymentTypeNames()),
            [&](const peldll::RunProgress& progress) { return RunClientFigures(criteria, progress); });
  if (oBrowser) oBrowser->ContextMenuSet({{"CDCACCOUNT", "Client Details"}});
}

runtime::Array REPCUSTSALES::PrintHeadings() const {
  runtime::Array heads{Value(peldll::LicenceName()), Value(windowTitle().toStdString()),
                       Value(runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate()))};
  // The headings vary in length: three fixed values, one per payment type, then a flag that is 0
  // when Box1() is set and 1 otherwise. With ten types the flag is value 14.
  for (const std::string& name : PaymentTypeNames()) heads.push_back(Value(name));
  heads.push_back(Value(Box1() ? 0.0 : 1.0));
  return heads;
}

bool REPCUSTSALES::PrintReport(int mode) {
  oReportServer = std::make_unique<REPCLFIG>();
  if (ReportCentre::PrintReport(mode)) {
    peldll::AEmailgoprint({Value(windowTitle().toStdString())}, 1, kClientFiguresLayout, mode, PrintHeadings(),
                          kClientFiguresLayout, 1, false);
  }
  oReportServer.reset();
  return true;
}

}  // namespace didodevo::reports
