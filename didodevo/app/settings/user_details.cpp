#include "didodevo/app/settings/user_details.h"

#include <QHBoxLayout>
#include <QMdiArea>
#include <QVBoxLayout>

#include "didodevo/business/check_security.h"
#include "didodevo/app/settings/user_pages.h"
#include "didodevo/app/settings/user_running_sheets.h"
#include "didodevo/data/settings/pay_numbers.h"
#include "didodevo/data/settings/security_word.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {

constexpr int kUtilitiesModule = 2;
constexpr int kProductionModule = 16;

bool MayAdminister() { return CHECKSECURITY(rights::kUpdateEmployeeDetails, true); }

// A users table object of the window's own, on the user the list stands on.
std::unique_ptr<USERS> OwnUsers(const std::shared_ptr<USERS>& list, const runtime::Array& extra) {
  auto own = std::make_unique<USERS>();
  (void)own->setOrder("PAY_NO");  // every user, inactive ones too
  const bool newUser = !extra.empty() && extra[0].logic();
  // Out of range the table stands at its end: no user to show or save.
  if (!newUser && list && !list->eof()) own->goTo(list->recNo());
  return own;
}

}  // namespace

// --- USERDETAILS

USERDETAILS::USERDETAILS(QObject* owner, const std::shared_ptr<USERS>& list, const runtime::Array& extra,
                         peldll::BBROWSERCOLORBASE* grid)
    : TabDataWindow(owner, OwnUsers(list, extra), extra, grid), users_(OwnTable<USERS>()) {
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
  // Room for the largest page, the rights, whichever page opens first, as
  // far as the shell has it: the buttons stay above the status bar.
  QSize wanted = QSize(860, 600).expandedTo(minimumSizeHint());
  if (peldll::PelShellWindow* shell = peldll::MainShell(); shell != nullptr && shell->isVisible()) {
    const QSize room = shell->mdiArea()->viewport()->size() - QSize(16, 40);
    if (room.width() > 0 && room.height() > 0) wanted = wanted.boundedTo(room.expandedTo(minimumSizeHint()));
  }
  setMinimumSize(wanted);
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
  // A driver's running sheets: a list, not saved by Apply.
  if (module == kProductionModule && want(6)) tabs.push_back({"Running Sheets", 6, "USERRUNNINGSHEET", false, {4, 1}});
  if (tabs.empty()) tabs.push_back({"Notes", 4, "USERNOTES", true, {}});
  return tabs;
}

peldll::PelDataWindow* USERDETAILS::CreatePage(const peldll::TabEntry& entry) {
  switch (entry.id) {
    case 1:
      return new USERFORM(peldll::PageOf(this), ACTION);
    case 2:
      return new USERMODULES(peldll::PageOf(this), ACTION);
    case 3:
      return new USERLOGON(peldll::PageOf(this), ACTION);
    case 4:
      return new USERNOTES(peldll::PageOf(this), ACTION);
    case 6:
      return new USERRUNNINGSHEET(this, *users_);
    case 7:
      return new ARRSECURITY(this, payNo());
    default:
      return nullptr;
  }
}

int USERDETAILS::payNo() const {
  if (ACTION || users_->eof()) return 0;
  return static_cast<int>(users_->fieldGet("PAY_NO").number());
}

void USERDETAILS::GetData() {
  if (MUSERNAME == nullptr) return;
  if (ACTION || users_->eof()) {
    MUSERNAME->clear();
    return;
  }
  MUSERNAME->setText(QString::fromStdString(users_->GETNAMES()));
}

int64_t USERDETAILS::DrawPayNo() {
  if (counter_ == nullptr || gcp_ == nullptr) return 0;
  std::string refusal;
  const int64_t number = NextPayNo(*gcp_, &refusal);
  if (number <= 0) {
    pel2dll::WarningMessage(refusal.empty() ? "Unable To Give The Team Member A Reference Number" : refusal);
    return 0;
  }
  // The counter first: a user record that fails later leaves a gap, never a number given twice.
  const bool committed = counter_->commit();
  counter_ = nullptr;
  return committed ? number : 0;
}

bool USERDETAILS::SaveRestrictions() {
  auto* reports = qobject_cast<ARRSECURITY*>(pageOfId(7));
  const int number = payNo();
  if (reports == nullptr || number <= 0) return true;
  if (reports->payNo() != number) reports->SetPayNo(number);
  return reports->StoreRestrictions();
}

bool USERDETAILS::ApplyButton() {
  if (!ACTION) {
    if (!TabDataWindow::ApplyButton()) return false;
  } else {
    // The pay number counter is held for the append: a number is never given twice.
    GCP gcp;
    pel2dll::RecordEdit counter(gcp, pel3dll::EditMode::kLock);
    if (!counter) return false;
    gcp_ = &gcp;
    counter_ = &counter;
    const bool saved = TabDataWindow::ApplyButton();
    gcp_ = nullptr;
    counter_ = nullptr;  // not drawn: the edit lets the record go unchanged
    if (!saved) return false;
    // The user now exists: the other pages. The page shown stays the page
    // of its tab, so that its later changes are saved too.
    const int current = firstPage_;
    std::vector<peldll::TabEntry> kept = aTabs;
    SetATab(Tabs(true), true);
    for (peldll::TabEntry& e : aTabs) {
      for (const peldll::TabEntry& k : kept) {
        if (k.id != e.id || !k.created || !k.page) continue;
        e.page = k.page;
        e.created = true;
        e.inControl = k.inControl;
      }
    }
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
  // The report restrictions belong to the user's pay number; when they are
  // not all stored the buttons stay for another try.
  if (!SaveRestrictions()) {
    ButtonEnable();
    return false;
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
  QObject* owner = peldll::WindowOwner(this);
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

bool USERLIST::DeleteHeldOK(xbase::DataServer& held) { return MayChangeHeldUser(held); }

bool USERLIST::USERFLAGS(const char* field) {
  if (!MayAdminister() || users_->eof()) return false;
  const uint32_t at = users_->recNo();
  bool done = false;
  {
    pel2dll::RecordEdit edit(*users_, pel3dll::EditMode::kLock);
    if (!edit) return false;
    if (std::string_view(field) == "INACTIVE" && !MayChangeHeldUser(*users_)) return false;
    edit.put(field, runtime::Value(!users_->fieldGet(field).logic()));
    done = edit.commit(xbase::kNotifyRecordChange);
  }
  if (users_->recNo() != at) users_->goTo(at);
  oGrid->refresh();
  return done;
}

}  // namespace didodevo
