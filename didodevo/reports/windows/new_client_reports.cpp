/*
 * Runs and prints the two new client windows, one listing clients and the other counting them by
 * month. Both start their criteria from PeriodAndMembers, and the list adds its tax and date
 * choices. Both print through the PrintThrough template, which gives the window a work table for
 * the length of the printout. The helpers take a ReportCentre reference because that is the base
 * class the two windows share.
 */
#include "didodevo/reports/windows/new_client_reports.h"

#include "didodevo/business/lookup_lists.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/reports/repstats.h"
#include "didodevo/data/reports/reptop50.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/reports/windows/criteria_label.h"
#include "didodevo/reports/report_fields.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/graphs/report_chart_open.h"
#include "platform/runtime/strfuncs.h"
#include "didodevo/reports/windows/client_row.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

// The team member list both windows take their rows from.
void SetMembersList(peldll::ReportCentre& w) {
  runtime::Array members = SALESPERSONARRAY();
  w.SetListBox2("Sales Team Member", members, 1);
  // Has to follow SetListBox2, as it works on the caption, list and buttons of that list box.
  FitListCaption(w.oLISTTEXT2, w.oListBox2, w.oAllButton2, w.oClearButton2);
}

// The period and the chosen team members, all the monthly count asks.
NewClientsCriteria PeriodAndMembers(peldll::ReportCentre& w) {
  // Fields not set here keep the defaults of NewClientsCriteria; the list window sets includeGst
  // and invoiced afterwards.
  NewClientsCriteria c;
  c.first = w.sDate();
  c.last = w.eDate();
  c.members = w.ListBoxSelection2();
  return c;
}

// Reads the title and the date controls at the time of the call, so it reflects the window as it
// stands when printing.
runtime::Array PeriodHeadings(const peldll::ReportCentre& w) {
  return {Value(peldll::LicenceName()), Value(w.windowTitle().toStdString()),
          Value(runtime::DTOC(w.sDate()) + " to " + runtime::DTOC(w.eDate()))};
}

// Prints the grid through a work table of Server and the layout.
template <class Server>
void PrintThrough(peldll::ReportCentre& w, const char* layout, int mode) {
  // The window owns the table until the reset at the end, which runs whether or not anything was
  // printed. Server has to suit the layout: REPSTATS goes with the list and REPTOP50 with the
  // monthly count.
  w.oReportServer = std::make_unique<Server>();
  // Naming the class turns off virtual dispatch. A plain w.PrintReport would reach the window's
  // own override, which calls this function again, without end.
  if (w.peldll::ReportCentre::PrintReport(mode)) {
    peldll::AEmailgoprint({Value(w.windowTitle().toStdString())}, 1, layout, mode, PeriodHeadings(w), "", 1, false);
  }
  w.oReportServer.reset();
}

}  // namespace

REPNEWCLIENTLIST::REPNEWCLIENTLIST(QObject* owner) : ReportCentre(owner) {
  setObjectName("REPNEWCLIENTLIST");
  lNoGraph = true;  // the window has no Graph button
  SetDatesThisYear();
  SetMembersList(*this);
  SetCheckBox2("Include GST");
  Box2(true);
  SetComboBox2("Date",
               {Value(runtime::Array{Value("Into Production"), Value(1.0)}),
                Value(runtime::Array{Value("Invoiced"), Value(2.0)})},
               2);
  FitCriteriaLabel(oCOMBOTEXT2, oComboBox2);
  setWindowTitle("New Clients - List");
  cExportName = "New Clients - List";
  cReportName = kNewClientsLayout;
}

NewClientsCriteria REPNEWCLIENTLIST::Criteria() {
  NewClientsCriteria c = PeriodAndMembers(*this);
  c.includeGst = Box2();
  // Tests for "not 1", so 2 and any other value select the invoice date.
  c.invoiced = ComboBox2() != 1;
  return c;
}

void REPNEWCLIENTLIST::ProcessButton() {
  const NewClientsCriteria c = Criteria();
  (void)Run(NewClientsShape(), [&](const peldll::RunProgress& progress) { return RunNewClients(c, progress); });
  // Set after the run, and only if there is a grid. The names match the Q_INVOKABLE methods, which
  // call CDCBASE with tab 2 for the account and 7 for the payments.
  if (oBrowser) oBrowser->ContextMenuSet({{"CDCACCOUNT", "Client Details"}, {"CDCPAY", "Client Payment(s)"}});
}

runtime::Array REPNEWCLIENTLIST::PrintHeadings() const { return PeriodHeadings(*this); }

bool REPNEWCLIENTLIST::PrintReport(int mode) {
  PrintThrough<REPSTATS>(*this, kNewClientsLayout, mode);
  return true;
}

QWidget* REPNEWCLIENTLIST::CDCBASE(int tab) { return OpenClientOfRow(*this, tab); }

REPNEWCLIENTMONTH::REPNEWCLIENTMONTH(QObject* owner) : ReportCentre(owner) {
  setObjectName("REPNEWCLIENTMONTH");
  lNoGraph = false;
  SetDatesThisYear();
  SetMembersList(*this);
  setWindowTitle("New Clients - Monthly");
  cExportName = "New Clients - Monthly";
  cReportName = kNewClientsMonthLayout;
}

NewClientsCriteria REPNEWCLIENTMONTH::Criteria() { return PeriodAndMembers(*this); }

void REPNEWCLIENTMONTH::ProcessButton() {
  const NewClientsCriteria c = Criteria();
  (void)Run(NewClientsMonthShape(),
            [&](const peldll::RunProgress& progress) { return RunNewClientsMonth(c, progress); });
}

void REPNEWCLIENTMONTH::GraphButton() {
  // In this grid the team member's name stands in the CLIENT column. A field that holds no text
  // gives an empty name and is not read as text.
  runtime::Array members = peldll::SelectedRowChoices(*oBBROWSER1, [](xbase::DataServer& s) {
    const Value v = s.fieldGet("CLIENT");
    return v.isText() ? runtime::Trim(v.text()) : std::string();
  });
  // Pairs of caption and label, in the order Columns12Months gives them, which sets the order of
  // the chart's series.
  runtime::Array months;
  for (const peldll::GroupLabel& m : peldll::Columns12Months())
    months.emplace_back(runtime::Array{Value(m.caption), Value(m.label)});
  peldll::OpenReportChart(*this, members, 1, {Value(runtime::Array{Value("Quantity"), Value(1)})}, 1, months, 0,
                          peldll::kConfigSimpleColumn, 0, {}, 0);
}

runtime::Array REPNEWCLIENTMONTH::PrintHeadings() const { return PeriodHeadings(*this); }

bool REPNEWCLIENTMONTH::PrintReport(int mode) {
  PrintThrough<REPTOP50>(*this, kNewClientsMonthLayout, mode);
  return true;
}

}  // namespace didodevo::reports
