#include "didodevo/clients/windows/branch_windows.h"

#include "peldll/windows/own_record.h"

#include "didodevo/clients/windows/area_client_transfer.h"
#include "didodevo/data/column_number.h"
#include "peldll/windows/window_services.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>

#include "didodevo/business/app_getters.h"
#include "didodevo/clients/windows/client_form.h"
#include "didodevo/clients/windows/client_list.h"
#include "didodevo/clients/windows/suburb_pick.h"
#include "didodevo/data/settings/gcp.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/app/report_print.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/pick_lists.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/file_edits.h"

namespace didodevo::clients {

namespace {}  // namespace

std::string LayoutFileName(const std::string& chosen) {
  // A stored name may come from a Windows workstation.
  const std::string name = runtime::AllTrim(chosen);
  const size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

void BRANCHBROWSER(peldll::BBROWSERCOLOR& g, didodevo::BRANCH& b) {
  g.use(&b, {"BRANCHNAME", "AHPHONE", "EMAIL"});
  auto* address = g.addColumn(
      grid::GridColumn("SHOWADDRESS", 'C', [&b](xbase::DataServer&) { return runtime::Value(b.SHOWADDRESS()); }));
  address->setCaption("Address");
  address->setLength(100);
  address->setWidth(250);
  g.openColumn(address, 2);
  const std::pair<const char*, const char*> captions[] = {
      {"BRANCHNAME", "Branch"}, {"AHPHONE", "Telephone"}, {"EMAIL", "Email"}};
  for (const auto& [field, caption] : captions) {
    if (auto* col = g.getColumn(field)) col->setCaption(caption);
  }
  g.SetColorCondition({});
  g.SetWindow({{"BRANCHNAME", 0, 1, "name"}}, {}, 0);
}

BRANCHLIST::BRANCHLIST(QObject* owner)
    : BrowseData(owner, nullptr, {}), branches_(std::make_shared<didodevo::BRANCH>()) {
  setObjectName("BRANCHLIST");
  setWindowTitle("List of Branchs");
  (void)branches_->setOrder("name");
  branches_->goTop();
  BRANCHBROWSER(*oGrid, *branches_);
  setAMenu({2, 1, 4});
}

BRANCHLIST::~BRANCHLIST() { oGrid->use(nullptr); }

BRANCHDETAILS* BRANCHLIST::DISPLAYTABS(bool adding, int tab) {
  if (!adding && branches_->eof()) return nullptr;
  auto* w = new BRANCHDETAILS(peldll::WindowOwner(owner()), branches_, adding, tab, oGrid);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  last_ = w;
  return w;
}

BRANCHDETAILS::BRANCHDETAILS(QObject* owner, std::shared_ptr<didodevo::BRANCH> branches, bool adding, int tab,
                             peldll::BBROWSERCOLORBASE* callerBrowser)
    : TabDataWindow(owner, peldll::OwnRecordTable(branches), {adding, tab}, callerBrowser),
      branches_(OwnTable<didodevo::BRANCH>()) {
  setObjectName("BRANCHDETAILS");
  setWindowTitle("Branch Details");
  SetCaption("Branch Details");
  SetATab({{"Details", 1, "BRANCHFORM", true, {}}, {"Clients", 10, "BRANCHCLIENT", false, {4, 328}}}, true);
  AddDummies();
  PostInit();
  saveExitButton()->setDefault(true);
}

BRANCHDETAILS::~BRANCHDETAILS() {
  // The pages let go of the client table before it closes.
  for (peldll::TabEntry& e : aTabs) delete e.page.data();
}

peldll::PelDataWindow* BRANCHDETAILS::CreatePage(const peldll::TabEntry& entry) {
  if (entry.id == 1) return new BRANCHFORM(peldll::PageOf(this), ACTION);
  if (entry.id != 10) return nullptr;
  // The clients of the branch the window edits.
  double ref = 0;
  didodevo::BRANCH edited;
  if (loadedRecord() != 0 && edited.isOpen() && edited.goTo(loadedRecord())) {
    ref = Num(edited, "BRANCHREF");
  } else if (!branches_->eof()) {
    ref = Num(*branches_, "BRANCHREF");
  }
  clients_ = std::make_shared<didodevo::CLIENTPARENT>();
  if (clients_->isOpen() && clients_->setOrder("branch")) {
    const runtime::Value key(runtime::Str(ref, 4));
    (void)clients_->table().setScope(xbase::ScopeEnd::kTop, key);
    (void)clients_->table().setScope(xbase::ScopeEnd::kBottom, key);
    clients_->goTop();
  }
  return new BRANCHCLIENT(this, *clients_);
}

void BRANCHDETAILS::ShowPage(int tab) {
  SETTAB = tab;
  SelectTab();
}

bool BRANCHDETAILS::ApplyButton() {
  const bool adding = ACTION;
  if (!TabDataWindow::ApplyButton()) return false;
  // The branch is on file: its clients can be listed.
  if (adding) AddDummies();
  return true;
}

BRANCHFORM::BRANCHFORM(peldll::PageOf page, bool adding) : PelDataWindow(page, {adding}), adding_(adding) {
  setObjectName("BRANCHFORM");
  setWindowTitle("Branch Form");
  auto* grid = new QGridLayout(this);
  int row = 0;
  const auto line = [&](const char* label, QLineEdit* edit, const char* name, const char* field, int width) {
    edit->setObjectName(name);
    edit->setMinimumWidth(width);
    if (*label) grid->addWidget(new peldll::PelFixedTextR(this, label), row, 0);
    grid->addWidget(edit, row++, 1);
    Bind(edit, field);
    return edit;
  };
  MBRANCHNAME = line("Branch :", new QLineEdit(this), "MBRANCHNAME", "BRANCHNAME", 200);
  MAHPHONE = line("Telephone :", new QLineEdit(this), "MAHPHONE", "AHPHONE", 134);
  MEMAIL = line("Email :", new QLineEdit(this), "MEMAIL", "EMAIL", 134);
  MADDR1 = line("Address :", new QLineEdit(this), "MADDR1", "ADDR1", 200);
  MADDR2 = line("", new QLineEdit(this), "MADDR2", "ADDR2", 200);
  MADDR3 = line("", new QLineEdit(this), "MADDR3", "ADDR3", 200);
  MADDR4 = new peldll::bCEPostCode(this);
  line("Suburb :", MADDR4, "MADDR4", "ADDR4", 200);
  MADDR5 = line("State :", new QLineEdit(this), "MADDR5", "ADDR5", 200);
  MPOSTCODE = new QLineEdit(this);
  // No validator: a letter or a minus is told on saving, never dropped unseen.
  MPOSTCODE->setMaximumWidth(60);
  line("Post Code :", MPOSTCODE, "MPOSTCODE", "POSTCODE", 40);
  MSITEINST = line("Notes :", new QLineEdit(this), "MSITEINST", "SITEINST", 200);
  // The layouts are chosen in the layouts folder and kept by name.
  const QString layouts = QFileInfo(QString::fromStdString(peldll::ReportDefFullFileName("x"))).absolutePath();
  const auto file = [&](const char* label, const char* name, const char* field) {
    auto* edit = new quil::pbFileSLE(this);
    edit->SetFieldSpec({field, 'C', 100, 0});
    edit->InitialDirectory(layouts.toStdString());
    edit->Filter("*.rpt");
    edit->setObjectName(name);
    edit->setMinimumWidth(334);
    grid->addWidget(new peldll::PelFixedTextR(this, label), row, 0);
    grid->addWidget(edit, row++, 1);
    Bind(edit, field);
    return edit;
  };
  MLABELFILE = file("Label File :", "MLABELFILE", "LABELFILE");
  MTICKETFILE = file("Cutting Ticket File :", "MTICKETFILE", "TICKETFILE");
  MLUSEBRANCH = new peldll::PelCheckBox(this);
  MLUSEBRANCH->setText("Use Branch Name For All Correspondence");
  MLUSEBRANCH->setObjectName("MLUSEBRANCH");
  grid->addWidget(MLUSEBRANCH, row++, 1);
  Bind(MLUSEBRANCH, "LUSEBRANCH");
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(2, 1);
  suburbPick = new SuburbPick(MADDR4, MPOSTCODE, MADDR5);
  PostInit();
  MBRANCHNAME->setFocus();
}

bool BRANCHFORM::adding() const {
  auto* window = qobject_cast<peldll::TabDataWindow*>(owner());
  return window ? window->ACTION : adding_;
}

bool BRANCHFORM::CheckData() {
  const std::string problem = ClientFormValueProblem("Post Code", MPOSTCODE->text().toStdString(), 4, true);
  if (!problem.empty()) {
    pel2dll::WarningMessage(problem);
    MPOSTCODE->setFocus();
    return false;
  }
  return PelDataWindow::CheckData();
}

void BRANCHFORM::GetData() {
  if (adding() || !server() || server()->eof()) return;
  PelDataWindow::GetData();
}

bool BRANCHFORM::SaveData(xbase::DataServer& s) {
  if (adding()) {
    // The next branch number, the settings record held until it is written.
    didodevo::GCP gcp;
    if (!gcp.isOpen() || gcp.eof()) {
      pel2dll::WarningMessage("Unable to Update Counter BRANCHREF - File : GCP");
      return false;
    }
    pel2dll::RecordEdit counter(gcp, pel2dll::EditMode::kLock);
    if (!counter) return false;
    std::string refusal;
    const int64_t ref = pel3dll::GetNextReference(gcp, "BRANCHREF", &refusal);
    if (ref <= 0) {
      pel2dll::WarningMessage(refusal.empty() ? "Unable to Update Counter BRANCHREF - File : GCP" : refusal);
      return false;
    }
    counter.wrote(true);
    if (!counter.commit(0)) return false;
    if (!s.fieldPut("BRANCHREF", static_cast<double>(ref))) return false;
  }
  if (!PelDataWindow::SaveData(s)) return false;
  // A layout is found in the layouts folder by its name, never by a path
  // a workstation stored.
  for (const char* field : {"LABELFILE", "TICKETFILE"}) {
    const std::string stored = runtime::Trim(s.fieldGet(field).text());
    const std::string name = LayoutFileName(stored);
    if (name != stored && !s.fieldPut(field, runtime::Value(name))) return false;
  }
  return true;
}

BRANCHCLIENT::BRANCHCLIENT(QObject* owner, didodevo::CLIENTPARENT& clients)
    : BrowseData(owner, nullptr, {}), clients_(clients) {
  setObjectName("BRANCHCLIENT");
  setWindowTitle("Clients");
  CLIENTBROWSER(*oGrid, clients, didodevo::CLIENTLISTSALESPERSONFLAG(), {{"SEARCHNAME", 0, 1, "branch"}}, {11});
  clients.goTop();
}

BRANCHCLIENT::~BRANCHCLIENT() { oGrid->use(nullptr); }

void BRANCHCLIENT::CLIENTTRANSFER() {
  oGrid->RefreshSuspend();
  {
    DELIVERYAREACLIENTTRANSFER dialog(peldll::WindowOwner(this), oGrid);
    dialog.exec();
  }
  oGrid->RefreshResume();
  clients_.goTop();
  oGrid->refresh();
}

}  // namespace didodevo::clients
