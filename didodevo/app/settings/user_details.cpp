#include "didodevo/app/settings/user_details.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "didodevo/business/check_security.h"
#include "didodevo/app/settings/user_pages.h"
#include "didodevo/data/settings/security_word.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/shell_window.h"
#include "peldll/codetables/table_keeper.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::settings {

namespace {

constexpr int kUtilitiesModule = 2;
constexpr int kProductionModule = 16;

bool MayAdminister() { return CHECKSECURITY(rights::kUpdateEmployeeDetails, true); }

}  // namespace

// --- USERDETAILS

USERDETAILS::USERDETAILS(QObject* owner, std::shared_ptr<USERS> users, const runtime::Array& extra,
                         peldll::BBROWSERCOLORBASE* grid)
    : TabDataWindow(owner, users.get(), extra, grid), users_(std::move(users)) {
  setObjectName("USERDETAILS");
  setWindowTitle("Team Member Details");
  SetCaption("Team Member Details");
  if (extra.size() > 1 && extra[1].isNumber()) firstPage_ = static_cast<int>(extra[1].number());
  SETTAB = firstPage_;
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(new QLabel("Name:", this));
  MUSERNAME = new QLabel(this);
  MUSERNAME->setObjectName("MUSERNAME");
  QFont bold = MUSERNAME->font();
  bold.setBold(true);
  MUSERNAME->setFont(bold);
  nameRow->addWidget(MUSERNAME, 1);
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertLayout(0, nameRow);
  // A new user shows only the page asked for until the first save.
  SetATab(Tabs(!ACTION), true);
  AddDummies();
  if (entryOfId(firstPage_) != nullptr) {
    for (const peldll::TabEntry& e : aTabs) {
      if (e.id == firstPage_) oTabControl->SelectTabNoFocus(e.symbol);
    }
  }
  GetData();
  PostInit();
  if (saveExitButton() != nullptr) saveExitButton()->setDefault(true);
  // Room for the largest page, the rights, whichever page opens first.
  setMinimumSize(QSize(860, 600).expandedTo(minimumSizeHint()));
}

std::vector<peldll::TabEntry> USERDETAILS::Tabs(bool all) const {
  const int module = peldll::ModuleID();
  std::vector<peldll::TabEntry> tabs;
  auto want = [&](int id) { return all || id == firstPage_; };
  if (module != kProductionModule) {
    if (want(1)) tabs.push_back({"Details", 1, "USERFORM", true, {}});
    if (want(2)) tabs.push_back({"Modules And Security", 2, "USERMODULES", true, {}});
    if (want(3)) tabs.push_back({"Log On", 3, "USERLOGON", true, {}});
    if (want(7)) tabs.push_back({"Report Security", 7, "ARRSECURITY", false, {}});
  }
  if (want(4)) tabs.push_back({"Notes", 4, "USERNOTES", true, {}});
  if (tabs.empty()) tabs.push_back({"Notes", 4, "USERNOTES", true, {}});
  return tabs;
}

peldll::PelDataWindow* USERDETAILS::CreatePage(const peldll::TabEntry& entry) {
  xbase::DataServer* s = users_.get();
  switch (entry.id) {
    case 1:
      return new USERFORM(this, s, ACTION);
    case 2:
      return new USERMODULES(this, s, ACTION);
    case 3:
      return new USERLOGON(this, s, ACTION);
    case 4:
      return new USERNOTES(this, s, ACTION);
    case 7: {
      const int payNo = ACTION || s->eof() ? 0 : static_cast<int>(s->fieldGet("PAY_NO").number());
      return new ARRSECURITY(this, payNo);
    }
    default:
      return nullptr;
  }
}

void USERDETAILS::GetData() {
  if (MUSERNAME == nullptr) return;
  if (ACTION || users_->eof()) {
    MUSERNAME->clear();
    return;
  }
  MUSERNAME->setText(QString::fromStdString(users_->GETNAMES()));
}

bool USERDETAILS::ApplyButton() {
  if (!ACTION) {
    if (!TabDataWindow::ApplyButton()) return false;
  } else {
    // The pay number counter is held for the append: a number is never given twice.
    GCP gcp;
    pel2dll::RecordEdit counter(gcp, pel3dll::EditMode::kLock);
    if (!counter) return false;
    drawing_ = &gcp;
    const bool saved = TabDataWindow::ApplyButton();
    drawing_ = nullptr;
    if (!saved) return false;
    if (!counter.commit()) return false;
    // The user now exists: the other pages.
    const int current = firstPage_;
    SetATab(Tabs(true), true);
    AddDummies();
    for (const peldll::TabEntry& e : aTabs) {
      if (e.id == current) oTabControl->SelectTabNoFocus(e.symbol);
    }
  }
  GetData();
  // What was typed as a password or code is stored as its hash only: the edits empty again.
  // Emptying them is no change of the user's.
  auto quietly = [](peldll::PelDataWindow* page, QLineEdit* edit) {
    const bool was = page->lSuspend;
    page->lSuspend = true;
    edit->clear();
    page->lSuspend = was;
  };
  if (auto* logon = qobject_cast<USERLOGON*>(pageOfId(3))) quietly(logon, logon->MPASSWORD);
  if (auto* modules = qobject_cast<USERMODULES*>(pageOfId(2))) quietly(modules, modules->MAUTHCODE);
  // The report restrictions belong to the user's pay number.
  if (auto* reports = qobject_cast<ARRSECURITY*>(pageOfId(7))) {
    const int payNo = static_cast<int>(users_->fieldGet("PAY_NO").number());
    if (payNo > 0) {
      if (reports->payNo() != payNo) reports->SetPayNo(payNo);
      (void)reports->SaveData(payNo);
    }
  }
  return true;
}

// --- USERLIST

USERLIST::USERLIST(QObject* owner, const runtime::Array& extra)
    : BrowseData(owner, nullptr, extra), users_(std::make_shared<USERS>()) {
  setObjectName("USERLIST");
  const bool production = peldll::ModuleID() == kProductionModule;
  setWindowTitle(production ? "List of Drivers" : "List of Team Members");
  (void)users_->setOrder(production ? "DRIVER" : "USERNAME");
  users_->goTop();
  oGrid->use(users_.get(),
             {"SURNAME", "CNAMES", "USERID", "EMAIL", "INSALES", "INORDERS", "ISDRIVER", "INACTIVE", "PAY_NO"});
  const std::tuple<const char*, const char*, const char*> columns[] = {
      {"SURNAME", "Surname", nullptr},      {"CNAMES", "Other Name(s)", nullptr},     {"USERID", "User Id", nullptr},
      {"EMAIL", "Email", nullptr},          {"INSALES", "Sales", "USERSALES"},        {"INORDERS", "O/E", "USEROE"},
      {"ISDRIVER", "Driver", "USERDRIVER"}, {"INACTIVE", "Inactive", "USERINACTIVE"}, {"PAY_NO", "Ref.", nullptr}};
  for (const auto& [field, caption, method] : columns) {
    grid::GridColumn* c = oGrid->getColumn(field);
    if (c == nullptr) continue;
    c->setCaption(caption);
    if (method != nullptr) c->propertyPut("CDCMethod", runtime::Value(method));
  }
  if (grid::GridColumn* e = oGrid->getColumn("EMAIL")) e->setWidth(120);
  oGrid->SetColorCondition({});
  oGrid->SetWindow({}, {320}, 0);
  setAMenu(peldll::ModuleID() == kUtilitiesModule ? std::vector<int>{1, 2, 4, 320} : std::vector<int>{4});
}

USERLIST::~USERLIST() { oGrid->use(nullptr); }

USERDETAILS* USERLIST::SHOWDETAILS(int page, bool newUser) {
  if (!MayAdminister()) return nullptr;
  if (!newUser && users_->eof()) return nullptr;
  QObject* owner = peldll::MainShell() ? static_cast<QObject*>(peldll::MainShell()) : this;
  auto* details = new USERDETAILS(owner, users_, {newUser, page}, oGrid);
  details->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(details);
  last_ = details;
  return details;
}

void USERLIST::ViewForm() { SHOWDETAILS(1, false); }

void USERLIST::ADDRECORD() {
  if (peldll::ModuleID() != kUtilitiesModule && peldll::ModuleID() != 0) return;
  SHOWDETAILS(1, true);
}

void USERLIST::Show(int page) { SHOWDETAILS(page, false); }

void USERLIST::DeleteRecord() {
  if (!MayAdminister()) return;
  BrowseData::DeleteRecord();
}

bool USERLIST::USERFLAGS(const char* field) {
  if (!MayAdminister() || users_->eof()) return false;
  const uint32_t at = users_->recNo();
  bool done = false;
  {
    pel2dll::RecordEdit edit(*users_, pel3dll::EditMode::kLock);
    if (!edit) return false;
    edit.put(field, runtime::Value(!users_->fieldGet(field).logic()));
    done = edit.commit(xbase::kNotifyRecordChange);
  }
  if (users_->recNo() != at) users_->goTo(at);
  oGrid->refresh();
  return done;
}

}  // namespace didodevo::settings
