/*
 * Lets the user list overdue clients, print the list and prepare template e-mails for the rows
 * selected in it. ProcessButton fills the grid first; the context menu, EMAILSEND and CDCBASE work
 * from the rows it left there. EMAILSEND turns selected rows into CLIENTREF values for
 * OverdueMails, which merges all the texts before any e-mail window opens.
 */
#include "didodevo/reports/windows/client_overdue_report.h"

#include "didodevo/business/app_getters.h"
#include "didodevo/business/windows/glass_senders.h"
#include "didodevo/business/windows/search_data.h"
#include "didodevo/clients/windows/client_details.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/contact.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/reports/repatb.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/reports/windows/criteria_label.h"
#include "didodevo/reports/report_fields.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/app/shell_window.h"
#include "peldll/tables/letter.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"
#include "didodevo/reports/windows/client_row.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

}  // namespace

// Writes *problem only on failure, so pass in an empty string to tell a failure from a list that
// is empty because no client was found; a null problem is allowed.
std::vector<OverdueMail> OverdueMails(double letterKey, const std::vector<double>& chosen, std::string* problem) {
  std::vector<OverdueMail> out;
  if (letterKey == 0) {
    if (problem) *problem = "Please Choose An Email Template";
    return out;
  }
  peldll::Letter letters;
  if (!letters.isOpen() || !letters.setOrder("KEY") || !letters.seek(Value(letterKey)) || letters.eof()) {
    if (problem) *problem = "Email Template Not Found";
    return out;
  }
  const std::string text = letters.fieldGet("LETTER").text();
  std::string subject = Trimmed(letters, "ESUBJECT");
  if (subject.empty()) subject = Trimmed(letters, "LETTERNAME");
  CLIENTPARENT clients;
  CONTACT contacts;
  // Both tables are opened and ordered once, then only repositioned in the loop. Without the
  // client table every reference is skipped; without the contact table the merge still runs, on
  // the client alone.
  const bool found = clients.isOpen() && clients.setOrder("CLREF");
  const bool primary = contacts.isOpen() && contacts.setOrder("PRIMARY");
  for (double ref : chosen) {
    if (!found || !clients.seek(Value(ref)) || clients.eof()) continue;  // no longer on file
    MergeSources sources;
    sources.client = &clients;
    // sources is new for each client, so a client without a primary contact never inherits the one
    // before. It points at the tables themselves, so both must stand on the right record before
    // HASHPROC runs.
    if (primary && contacts.seek(Value(ref)) && !contacts.eof()) sources.contact = &contacts;
    out.push_back({ref, Trimmed(clients, "EMAIL"), subject, SEARCHDATA::HASHPROC(text, 0, true, sources)});
  }
  return out;
}

// --- the window

REPCLIENTOVERDUE::REPCLIENTOVERDUE(QObject* owner) : ReportCentre(owner) {
  setObjectName("REPCLIENTOVERDUE");
  lNoGraph = true;  // no chart of this report
  std::string atb;
  {
    // With no settings record atb stays empty and the first choice reads just "ATB : ".
    GLASS glass;
    if (glass.isOpen() && glass.goTop() && !glass.eof()) atb = runtime::DTOC(glass.fieldGet("ATBDATE").date());
  }
  SetComboBox1(
      "As At ",
      {Value(runtime::Array{Value("ATB : " + atb), Value(1.0)}), Value(runtime::Array{Value("Current"), Value(2.0)})},
      1);
  setWindowTitle("Clients Overdue");
  cExportName = "Clients Overdue";
  cReportName = kOverdueLayout;
  SetListBoxDB<peldll::Letter>("Email Template", "", "LETTERNAME", "KEY", 1, 6);
  // Fitting measures the label's text, so it comes after the captions are set.
  FitCriteriaLabel(oCOMBOTEXT1, oComboBox1);
  FitCriteriaLabel(oCOMBOTEXT2, oComboBox2);
  SetCheckBox1("Close Accounts");
  SetSpareButton(1, "Email", "EMAILSEND");
}

void REPCLIENTOVERDUE::ProcessButton() {
  const bool atb = ComboBox1() != 2;
  (void)Run(ClientOverdueShape(), [&](const peldll::RunProgress& progress) { return RunClientOverdue(atb, progress); });
  if (oBrowser) {
    oBrowser->ContextMenuSet({{"CDCACCOUNT", "Client Details"},
                              {"CDCPAY", "Client Payment(s)"},
                              {"CDCHISTORY", "History"},
                              {"CDCNOTES", "Notes"}});
  }
}

runtime::Array REPCLIENTOVERDUE::PrintHeadings() const {
  return {Value(peldll::LicenceName()), Value("Clients Overdue"),
          Value("As At : " + oComboBox1->currentText().toStdString())};
}

bool REPCLIENTOVERDUE::PrintReport(int mode) {
  // The work table lives for one print only and has to be in place before the base class's step.
  // The result is true even when that step declines and nothing goes to the layout.
  oReportServer = std::make_unique<REPATB>();
  if (ReportCentre::PrintReport(mode)) {
    peldll::AEmailgoprint({Value(windowTitle().toStdString())}, 1, kOverdueLayout, mode, PrintHeadings(), "", 1, false);
  }
  oReportServer.reset();
  return true;
}

void REPCLIENTOVERDUE::EMAILSEND() {
  // Cleared before any early return, so lastMails() never shows windows of an earlier call.
  mails_.clear();
  const int key = ComboBox2();
  if (key == 0) {
    pel2dll::InfoMessage("Please Choose An Email Template");
    return;
  }
  std::vector<double> chosen;
  xbase::MemTable* rows = Table();
  if (rows && oBrowser) {
    // goTo moves the grid's own table, which is left on the last row visited; a record it cannot
    // reach adds no reference.
    for (uint32_t r : oBrowser->selectedRecnos()) {
      if (rows->goTo(r)) chosen.push_back(rows->fieldGet("CLIENTREF").number());
    }
  }
  std::string problem;
  const std::vector<OverdueMail> mails = OverdueMails(key, chosen, &problem);
  if (!problem.empty()) {
    pel2dll::WarningMessage(problem);
    return;
  }
  QObject* owner = peldll::WindowOwner(static_cast<QObject*>(this));
  // A client without an e-mail address still gets a window, with an empty address in the list.
  // Each window deletes itself when closed; mails_ does not own it.
  for (const OverdueMail& m : mails) {
    // The send writes the outcome into the client's history.
    const runtime::Array params{Value(runtime::Array{}),
                                Value(m.body),
                                Value(m.subject),
                                Value(runtime::Array{Value(m.address)}),
                                Value(peldll::LicenceName()),
                                Value(GETEMAILACCOUNT()),
                                Value(runtime::Array{Value(runtime::Array{Value(""), Value(m.clientRef), Value(0.0)})}),
                                Value(runtime::Array{})};
    auto* w = new EMAILSENDGLASS(owner, 0, nullptr, params);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    mails_.push_back(w);
  }
}

QWidget* REPCLIENTOVERDUE::CDCBASE(int tab) { return OpenClientOfRow(*this, tab); }

}  // namespace didodevo::reports
