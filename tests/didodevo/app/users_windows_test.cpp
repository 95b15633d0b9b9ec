// Users through the real windows: a team member added on the details
// window with a password and rights logs on in both editions, keeping the
// selection edition's bit through an edit of the rights; a user id without a
// password is refused; the rights page keeps the bits it has no box for and
// leaves one's own rights alone; supervisor codes count at the moment of use.
#include <QCheckBox>
#include <QTest>

#include "didodevo/app/settings/current_user.h"
#include "didodevo/app/settings/supervisor_code.h"
#include "didodevo/app/settings/user_details.h"
#include "didodevo/app/settings/user_pages.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/logon.h"
#include "didodevo/data/settings/password_hash.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/data/settings/users.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/app/start_up.h"
#include "platform/xbase/mem_table.h"
#include "tests/didodevo/app/settings_windows_fixture.h"
#include "didodevo/data/settings/security_word.h"
#include "platform/runtime/strfuncs.h"

namespace {

using didodevo::USERS;
using didodevo::settings::USERDETAILS;
using didodevo::settings::USERLIST;
using didodevo::settings::USERLOGON;
using didodevo::settings::USERMODULES;
namespace rights = didodevo::rights;

constexpr uint32_t kFullMask = rights::kUtilities | rights::kOrderEntry | rights::kStock | rights::kPurchaseOrders |
                               rights::kAccountsReceivable | rights::kProduction | rights::kOptimisingAssistant |
                               rights::kQuoting;

class UsersWindows : public settingstest::SettingsPrograms {
 protected:
  // The user's record by user id (any order), as stored now.
  struct Stored {
    double payNo = -1;
    uint32_t word = 0;
    std::string password, code;
    bool inactive = false;
  };
  Stored Read(const char* userId) {
    USERS users;
    Stored s;
    (void)users.setOrder(0);
    for (users.goTop(); !users.eof(); users.skip()) {
      if (runtime::AllTrim(users.fieldGet("USERID").text()) != userId) continue;
      s.payNo = users.fieldGet("PAY_NO").number();
      s.word = didodevo::SecurityWordFromValue(users.fieldGet("SECMODULE").number());
      s.password = runtime::AllTrim(users.fieldGet("PASSWORD").text());
      s.code = runtime::AllTrim(users.fieldGet("AUTHCODE").text());
      s.inactive = users.fieldGet("INACTIVE").logic();
    }
    users.close();
    return s;
  }
  // Sets bits straight in the record (no page has a box for some of them).
  void OrBits(const char* userId, uint32_t bits) {
    USERS users;
    (void)users.setOrder(0);
    for (users.goTop(); !users.eof(); users.skip()) {
      if (runtime::AllTrim(users.fieldGet("USERID").text()) != userId) continue;
      ASSERT_TRUE(users.table().lockRecord());
      const uint32_t w = didodevo::SecurityWordFromValue(users.fieldGet("SECMODULE").number());
      ASSERT_TRUE(users.fieldPut("SECMODULE", static_cast<double>(w | bits)));
      ASSERT_TRUE(users.table().commit().ok());
      users.table().unlock();
    }
    users.close();
  }
  double GcpPayNo() {
    didodevo::GCP gcp;
    const double n = gcp.fieldGet("PAY_NO").number();
    gcp.close();
    return n;
  }
  // Selects a page of the details window by its page number.
  template <class Page>
  Page* Select(USERDETAILS* d, int id) {
    for (const peldll::TabEntry& e : d->aTabs) {
      if (e.id == id) d->oTabControl->SelectTabNoFocus(e.symbol);
    }
    QApplication::processEvents();
    return qobject_cast<Page*>(d->pageOfId(id));
  }
  // ANNE SMITH with a supervisor code, through the list and the details window.
  void AddAnneWithCode(const char* code) {
    USERLIST list(app_->oGWin);
    USERDETAILS* d = AddAnne(list, "pw123456");
    ASSERT_NE(d, nullptr);
    Select<USERMODULES>(d, 2)->MAUTHCODE->setText(code);
    ASSERT_TRUE(d->ApplyButton());
    d->close();
  }
  // Adds ANNE SMITH through the list and the details window.
  USERDETAILS* AddAnne(USERLIST& list, const char* password) {
    USERDETAILS* d = list.SHOWDETAILS(1, true);
    EXPECT_NE(d, nullptr);
    if (d == nullptr) return nullptr;
    EXPECT_EQ(d->aTabs.size(), 1u) << "a new user shows the requested page only";
    auto* form = qobject_cast<didodevo::settings::USERFORM*>(d->pageOfId(1));
    form->edit("SURNAME")->setText("SMITH");
    form->edit("CNAMES")->setText("ANNE");
    form->edit("EMAIL")->setText("anne@glass.example");
    EXPECT_TRUE(d->ApplyButton());
    EXPECT_EQ(d->aTabs.size(), 5u) << "the other pages after the first save";
    auto* logon = Select<USERLOGON>(d, 3);
    logon->MUSERID->setText("anne");
    logon->MPASSWORD->setText(password);
    auto* modules = Select<USERMODULES>(d, 2);
    modules->box("OEBOX")->setChecked(true);
    modules->box("UBOX")->setChecked(true);
    EXPECT_TRUE(d->ApplyButton());
    return d;
  }
};

TEST_F(UsersWindows, AUserAddedOnTheWindowsLogsOnInBothEditionsAndKeepsTheEditionBit) {
  MakeFolder();
  const double before = GcpPayNo();
  ASSERT_TRUE(StartPlain());
  {
    USERLIST list(app_->oGWin);
    USERDETAILS* d = AddAnne(list, "Secret12x");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->MUSERNAME->text(), "SMITH, ANNE");
    d->close();
  }
  Stored anne = Read("anne");
  EXPECT_EQ(anne.payNo, before + 1) << "a new user draws the next GCP pay number";
  EXPECT_EQ(GcpPayNo(), before + 1);
  EXPECT_TRUE(didodevo::IsStoredForm(anne.password)) << "only the hash is stored";
  EXPECT_EQ(anne.word, rights::kOrderEntry | rights::kUtilities);

  // The selection edition's bit has no box; an edit of the rights keeps it.
  OrBits("anne", rights::kSelectionEdition | rights::kContracts);
  {
    USERLIST list(app_->oGWin);
    ASSERT_TRUE(list.users().setOrder("USERNAME"));
    list.users().goTop();
    USERDETAILS* d = list.SHOWDETAILS(2, false);
    ASSERT_NE(d, nullptr);
    auto* modules = qobject_cast<USERMODULES*>(d->pageOfId(2));
    ASSERT_NE(modules, nullptr);
    EXPECT_TRUE(modules->box("COBOX")->isChecked());
    EXPECT_FALSE(modules->box("COBOX")->isEnabled()) << "Contracts is shown, not changeable";
    modules->box("SBOX")->setChecked(true);
    modules->box("OEBOX")->setChecked(false);
    EXPECT_TRUE(d->ApplyButton());
    d->close();
  }
  anne = Read("anne");
  EXPECT_EQ(anne.word, rights::kSelectionEdition | rights::kContracts | rights::kStock | rights::kUtilities);
  app_.reset();

  // Both editions, security on; the password counts on 8 letters, in any case.
  Security(true);
  for (const auto& [id, mask] :
       {std::pair<uint32_t, uint32_t>{2048, rights::kSelectionEdition}, std::pair<uint32_t, uint32_t>{1, kFullMask}}) {
    peldll::ModuleID(-1);
    guitest::GuiScript script;
    script.On<didodevo::LOGON>([](didodevo::LOGON* l) { LogOn(l, "ANNE", "secret12"); });
    ASSERT_TRUE(Start(id, mask)) << "edition " << id;
    EXPECT_TRUE(script.Done()) << script.failure();
    EXPECT_EQ(peldll::SetSecurity(), anne.word);
    EXPECT_EQ(didodevo::settings::SETUSERID(), "anne");
    EXPECT_EQ(didodevo::settings::USERNAME(anne.payNo), "ANNE SMITH");
    EXPECT_EQ(didodevo::settings::SHOWUSERID(anne.payNo), "anne");
    app_.reset();
  }
}

TEST_F(UsersWindows, AUserIdWithoutAPasswordIsRefusedOnThePageAndAtTheLogon) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  {
    USERLIST list(app_->oGWin);
    USERDETAILS* d = list.SHOWDETAILS(1, true);
    ASSERT_NE(d, nullptr);
    qobject_cast<didodevo::settings::USERFORM*>(d->pageOfId(1))->edit("SURNAME")->setText("JONES");
    ASSERT_TRUE(d->ApplyButton());
    auto* logon = Select<USERLOGON>(d, 3);
    logon->MUSERID->setText("bob");
    EXPECT_FALSE(d->ApplyButton());
    EXPECT_TRUE(Said("A User Id Needs A Password - Please Enter A Password"));
    EXPECT_TRUE(d->isVisible()) << "the window stays with what was typed";
    EXPECT_EQ(logon->MUSERID->text(), "bob");
    logon->MPASSWORD->setText("   ");
    EXPECT_FALSE(d->ApplyButton()) << "blanks are no password";
    d->close();
  }
  EXPECT_EQ(Read("bob").payNo, -1) << "no user id was stored without a password";

  // An older record holding a user id with an empty credential: never admitted.
  {
    USERS users;
    ASSERT_TRUE(users.table().append());
    ASSERT_TRUE(users.fieldPut("USERID", "EMPTY"));
    ASSERT_TRUE(users.fieldPut("SECMODULE", static_cast<double>(rights::kSelectionEdition)));
    ASSERT_TRUE(users.table().commit().ok());
    users.table().unlock();
    EXPECT_FALSE(didodevo::VerifyLogon(users, "EMPTY", "").accepted);
    EXPECT_FALSE(didodevo::VerifyLogon(users, "EMPTY", "        ").accepted);
    EXPECT_FALSE(didodevo::SetPassword(users, "  ")) << "a blank password is never stored";
    users.close();
  }
  app_.reset();
  Security(true);
  guitest::GuiScript script;
  script.On<didodevo::LOGON>([](didodevo::LOGON* l) { LogOn(l, "EMPTY", ""); });
  script.Ok("Invalid User Id or Password!");
  script.On<didodevo::LOGON>([](didodevo::LOGON* l) { l->CancelButton(); });
  EXPECT_FALSE(Start(2048, rights::kSelectionEdition));
  EXPECT_TRUE(script.Done()) << script.failure();
}

TEST_F(UsersWindows, AUserOutsideTheEditionHearsWhatAWrongPasswordHears) {
  MakeFolder();
  {
    USERS users;
    ASSERT_TRUE(users.table().append());
    ASSERT_TRUE(users.fieldPut("USERID", "BOB"));
    ASSERT_TRUE(users.fieldPut("PAY_NO", 14));
    ASSERT_TRUE(users.fieldPut("SECMODULE", static_cast<double>(rights::kOrderEntry)));
    ASSERT_TRUE(didodevo::SetPassword(users, "pw"));
    ASSERT_TRUE(users.table().commit().ok());
    users.table().unlock();
    users.close();
  }
  Security(true);
  guitest::GuiScript script;
  for (int i = 0; i < 3; ++i) {
    script.On<didodevo::LOGON>([](didodevo::LOGON* l) { LogOn(l, "BOB", "pw"); });
    script.Ok("Invalid User Id or Password!");
  }
  script.Ok("Access Denied - Contact Your Supervisor!");
  EXPECT_FALSE(Start(2048, rights::kSelectionEdition));
  EXPECT_TRUE(script.Done()) << script.failure();
}

TEST_F(UsersWindows, NobodyChangesTheirOwnRightsOrCode) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  USERLIST list(app_->oGWin);
  USERDETAILS* d = AddAnne(list, "pw123456");
  ASSERT_NE(d, nullptr);
  d->close();
  const Stored anne = Read("anne");
  pel3dll::SetPayno(static_cast<int64_t>(anne.payNo));  // anne is the one logged on
  list.users().goTop();
  d = list.SHOWDETAILS(2, false);
  ASSERT_NE(d, nullptr);
  auto* modules = qobject_cast<USERMODULES*>(d->pageOfId(2));
  EXPECT_TRUE(modules->ownRecord());
  EXPECT_FALSE(modules->box("MUSERUPDATE")->isEnabled());
  EXPECT_FALSE(modules->MAUTHCODE->isEnabled());
  modules->box("MUSERUPDATE")->setChecked(true);
  modules->MDRIVER->setChecked(true);
  EXPECT_TRUE(d->ApplyButton());
  d->close();
  const Stored after = Read("anne");
  EXPECT_EQ(after.word, anne.word) << "the own rights word stays";
  pel3dll::SetPayno(-1);
}

TEST_F(UsersWindows, ASupervisorCodeCountsUntilItsHolderIsMadeInactiveWithoutARestart) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  didodevo::settings::ResetSupervisorCodeCount();
  USERLIST list(app_->oGWin);
  USERDETAILS* d = AddAnne(list, "pw123456");
  ASSERT_NE(d, nullptr);
  auto* modules = Select<USERMODULES>(d, 2);
  modules->MAUTHCODE->setText("4711");
  ASSERT_TRUE(d->ApplyButton());
  EXPECT_TRUE(modules->MAUTHCODE->text().isEmpty()) << "the typed code does not stay in its edit";
  EXPECT_TRUE(Select<USERLOGON>(d, 3)->MPASSWORD->text().isEmpty()) << "nor the typed password";
  EXPECT_FALSE(d->lButtonsOn) << "emptying them is no change";
  d->close();
  const Stored anne = Read("anne");
  EXPECT_TRUE(didodevo::IsStoredForm(anne.code)) << "the code is stored as a hash only";

  // Typed into the real dialog.
  guitest::GuiScript script;
  script.On<didodevo::settings::SECURITYCODE>([](didodevo::settings::SECURITYCODE* c) {
    EXPECT_EQ(c->windowTitle(), "Security Code Required");
    EXPECT_EQ(c->MCODE->echoMode(), QLineEdit::Password);
    QTest::keyClicks(c->MCODE, "47x11");
    c->authoriseButton->click();
  });
  const double typed = didodevo::settings::AskSupervisorCode(app_->oGWin);
  EXPECT_TRUE(script.Done()) << script.failure();
  EXPECT_EQ(typed, 4711) << "digits only";
  didodevo::settings::CodeCheck check = didodevo::settings::VerifySupervisorCode(typed);
  EXPECT_EQ(check.verdict, didodevo::settings::CodeVerdict::kAuthorised);
  EXPECT_EQ(check.name, "Anne Smith");
  EXPECT_EQ(didodevo::settings::AuthorisedHistoryText(check.name, "CLR6"),
            "Minimum Rate Authorisation By : Anne Smith.  CLR6");

  // Inactive from the list's Inactive cell: refused at once.
  list.users().goTop();
  ASSERT_TRUE(list.USERFLAGS("INACTIVE"));
  EXPECT_TRUE(Read("anne").inactive);
  check = didodevo::settings::VerifySupervisorCode(4711);
  EXPECT_EQ(check.verdict, didodevo::settings::CodeVerdict::kWrong);
  EXPECT_EQ(didodevo::settings::WrongSupervisorCodes(), 1);
  EXPECT_EQ(didodevo::settings::VerifySupervisorCode(0).verdict, didodevo::settings::CodeVerdict::kNoCode)
      << "a cancel counts nothing";

  // Active again, but two more wrong codes bar every code for the run.
  list.users().goTop();
  ASSERT_TRUE(list.USERFLAGS("INACTIVE"));
  EXPECT_EQ(didodevo::settings::VerifySupervisorCode(1).verdict, didodevo::settings::CodeVerdict::kWrong);
  EXPECT_EQ(didodevo::settings::VerifySupervisorCode(2).verdict, didodevo::settings::CodeVerdict::kWrong);
  EXPECT_EQ(didodevo::settings::VerifySupervisorCode(4711).verdict, didodevo::settings::CodeVerdict::kBarred);
  didodevo::settings::ResetSupervisorCodeCount();
  EXPECT_EQ(didodevo::settings::VerifySupervisorCode(4711).verdict, didodevo::settings::CodeVerdict::kAuthorised);
}

TEST_F(UsersWindows, APlainCodeOfOlderDataIsHashedAndNeverComparedPlain) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  didodevo::settings::ResetSupervisorCodeCount();
  {
    USERS users;
    ASSERT_TRUE(users.table().append());
    ASSERT_TRUE(users.fieldPut("USERID", "OLD"));
    ASSERT_TRUE(users.fieldPut("PAY_NO", 30));
    ASSERT_TRUE(users.fieldPut("AUTHCODE", "1234"));
    ASSERT_TRUE(users.table().commit().ok());
    users.table().unlock();
    users.close();
  }
  EXPECT_EQ(didodevo::settings::VerifySupervisorCode(1234).verdict, didodevo::settings::CodeVerdict::kWrong)
      << "a plain number authorises nothing";
  EXPECT_EQ(didodevo::settings::HashClearSupervisorCodes(), 0);
  EXPECT_TRUE(didodevo::IsStoredForm(Read("OLD").code));
  EXPECT_EQ(didodevo::settings::VerifySupervisorCode(1234).verdict, didodevo::settings::CodeVerdict::kAuthorised);
  didodevo::settings::ResetSupervisorCodeCount();
}

TEST_F(UsersWindows, RightsPagePicture) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  USERLIST list(app_->oGWin);
  USERDETAILS* d = AddAnne(list, "pw123456");
  ASSERT_NE(d, nullptr);
  auto* modules = Select<USERMODULES>(d, 2);
  modules->MAUTHCODE->setText("1234");
  QApplication::processEvents();
  EXPECT_GE(d->width(), d->minimumWidth());
  for (QCheckBox* b : modules->findChildren<QCheckBox*>()) {
    EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString() << ": its caption is cut";
  }
  const QString out = qEnvironmentVariable("GLASS_PICTURES");
  QWidget* frame = d->parentWidget() != nullptr ? d->parentWidget() : d;
  if (!out.isEmpty()) EXPECT_TRUE(frame->grab().save(out + "/user-details-rights.png"));
  for (int page : {1, 3, 4}) {
    Select<peldll::PelDataWindow>(d, page);
    if (!out.isEmpty()) EXPECT_TRUE(frame->grab().save(out + QString("/user-details-page%1.png").arg(page)));
  }
  d->close();
}

}  // namespace

#include "peldll/tables/sec_men.h"

namespace {

class UsersList : public UsersWindows {};

TEST_F(UsersList, EveryCommandNeedsTheRightToUpdateEmployeeDetails) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  USERLIST list(app_->oGWin);
  ASSERT_NE(AddAnne(list, "pw123456"), nullptr);
  list.users().goTop();
  app_->nSecurity = static_cast<int32_t>(rights::kUtilities);
  sink_.boxes.clear();
  EXPECT_EQ(list.SHOWDETAILS(1, false), nullptr);
  EXPECT_EQ(list.SHOWDETAILS(1, true), nullptr);
  EXPECT_FALSE(list.USERFLAGS("ISDRIVER"));
  EXPECT_EQ(sink_.boxes.size(), 3u);
  for (const auto& b : sink_.boxes) EXPECT_EQ(b.text, "Access Denied");
  EXPECT_FALSE(Read("anne").inactive);
  app_->nSecurity = static_cast<int32_t>(rights::kUtilities | rights::kUpdateEmployeeDetails);
  EXPECT_TRUE(list.USERFLAGS("INACTIVE"));
  EXPECT_TRUE(Read("anne").inactive);
}

TEST_F(UsersList, TheProductionModuleListsTheDriversAndACellSwitchesItsFlag) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  {
    USERLIST all(app_->oGWin);
    ASSERT_NE(AddAnne(all, "pw123456"), nullptr);
    EXPECT_EQ(all.windowTitle(), "List of Team Members");
    // The "Driver" cell runs its command, not the details window.
    all.users().goTop();
    grid::GridColumn* driver = all.oGrid->getColumn("ISDRIVER");
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->caption(), "Driver");
    USERDETAILS* before = all.lastDetails();
    all.CellDoubleClick(driver);
    EXPECT_EQ(all.lastDetails(), before) << "no details window opened";
  }
  peldll::ModuleID(16);
  USERLIST drivers(app_->oGWin);
  EXPECT_EQ(drivers.windowTitle(), "List of Drivers");
  drivers.users().goTop();
  ASSERT_FALSE(drivers.users().eof()) << "anne drives now";
  EXPECT_EQ(runtime::AllTrim(drivers.users().fieldGet("USERID").text()), "anne");
  drivers.ADDRECORD();
  EXPECT_EQ(drivers.lastDetails(), nullptr) << "no Add outside the Utilities module";
  drivers.users().goTop();
  ASSERT_TRUE(drivers.USERFLAGS("ISDRIVER"));
  drivers.users().goTop();
  EXPECT_TRUE(drivers.users().eof()) << "a user who no longer drives leaves the list";
  peldll::ModuleID(-1);
}

TEST_F(UsersList, ApplyStoresTheReportRestrictionsForTheUsersPayNumber) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  USERLIST list(app_->oGWin);
  USERDETAILS* d = AddAnne(list, "pw123456");
  ASSERT_NE(d, nullptr);
  const double payNo = Read("anne").payNo;
  auto* reports = Select<didodevo::settings::ARRSECURITY>(d, 7);
  ASSERT_NE(reports, nullptr);
  EXPECT_EQ(reports->payNo(), payNo);
  ASSERT_GT(reports->RBox->count(), 0) << "the reports menu lists its reports";
  reports->RBox->item(0)->setSelected(true);
  const std::string caption = reports->RBox->item(0)->text().toStdString();
  ASSERT_TRUE(d->ApplyButton());
  peldll::SecMen secMen;
  int rows = 0;
  (void)secMen.setOrder(0);
  for (secMen.goTop(); !secMen.eof(); secMen.skip()) {
    if (secMen.fieldGet("PAYNO").number() != payNo) continue;
    ++rows;
    EXPECT_EQ(runtime::AllTrim(secMen.fieldGet("RNAME").text()), caption);
  }
  secMen.close();
  EXPECT_EQ(rows, 1) << "stored for the user's pay number";
  d->close();
}

}  // namespace

namespace {

TEST_F(UsersWindows, TheMinimumRateCheckAsksOnlyBelowTheMinimumAndRecordsEachOutcome) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  didodevo::settings::ResetSupervisorCodeCount();
  AddAnneWithCode("2468");
  using didodevo::settings::MinimumRateAuthorised;
  using didodevo::settings::RateHistory;
  std::vector<RateHistory> history;
  int asked = 0;
  auto record = [&](const RateHistory& h) { history.push_back(h); };
  auto code = [&](double c) {
    return [&asked, c] {
      ++asked;
      return c;
    };
  };
  struct Case {
    bool on;
    double rate, minimum;
    double typed;
    bool saved;
    int asks;
    const char* name;
  } cases[] = {
      {false, 10, 20, 2468, true, 0, "authorisation off"},
      {true, 20, 20, 2468, true, 0, "a rate equal to the minimum"},
      {true, 10, 0, 2468, true, 0, "a minimum of 0 never asks"},
      {true, 10, 20, 0, false, 1, "cancelled: not saved, nothing recorded"},
      {true, 10, 20, 2468, true, 1, "a holder's code"},
      {true, 10, 20, 1111, false, 1, "a wrong code"},
  };
  size_t recorded = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    asked = 0;
    EXPECT_EQ(MinimumRateAuthorised(c.on, c.rate, c.minimum, "CLR6", code(c.typed), record), c.saved);
    EXPECT_EQ(asked, c.asks);
    if (c.asks > 0 && c.typed > 0) ++recorded;
    ASSERT_EQ(history.size(), recorded);
  }
  EXPECT_EQ(history[0].text, "Minimum Rate Authorisation By : Anne Smith.  CLR6");
  EXPECT_TRUE(history[0].itemReference);
  EXPECT_EQ(history[0].amount, 10);
  EXPECT_EQ(history[1].text, "Failed Minimum Rate Authorisation - Incorrect Code");
  EXPECT_FALSE(history[1].itemReference);
  // Two more wrong codes, then even the right one is not asked for.
  EXPECT_FALSE(MinimumRateAuthorised(true, 10, 20, "CLR6", code(1), record));
  EXPECT_FALSE(MinimumRateAuthorised(true, 10, 20, "CLR6", code(2), record));
  asked = 0;
  sink_.boxes.clear();
  EXPECT_FALSE(MinimumRateAuthorised(true, 10, 20, "CLR6", code(2468), record));
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(Said("Too Many Incorrect Codes"));
  EXPECT_EQ(history.back().text, "Failed Minimum Rate Authorisation - Incorrect Code");
  didodevo::settings::ResetSupervisorCodeCount();
}

// The check's outcomes as client history lines of the order's client: the
// authorised one with the item's reference, the refused one without.
TEST_F(UsersWindows, TheMinimumRateCheckWritesTheClientHistory) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  didodevo::settings::ResetSupervisorCodeCount();
  AddAnneWithCode("2468");
  xbase::MemTable client({{"CLIENTREF", 'N', 6, 0}});
  xbase::MemTable order({{"ORDER", 'N', 8, 0}});
  xbase::MemTable items({{"DELREF", 'N', 10, 0}});
  ASSERT_TRUE(client.append() && client.fieldPut("CLIENTREF", 42.0));
  ASSERT_TRUE(order.append() && order.fieldPut("ORDER", 1001.0));
  ASSERT_TRUE(items.append() && items.fieldPut("DELREF", 77.0));
  const auto history = didodevo::settings::ClientRateHistory(&client, &order, &items);
  using didodevo::settings::MinimumRateAuthorised;
  EXPECT_TRUE(MinimumRateAuthorised(
      true, 10, 20, "CLR6", [] { return 2468.0; }, history));
  EXPECT_FALSE(MinimumRateAuthorised(
      true, 12.5, 20, "CLR6", [] { return 1111.0; }, history));
  didodevo::settings::ResetSupervisorCodeCount();

  didodevo::HISTORY lines;
  ASSERT_TRUE(lines.isOpen()) << lines.status().message();
  struct Line {
    std::string text;
    double delref;
  };
  std::vector<Line> got;
  for (bool more = lines.goTop(); more && !lines.eof(); more = lines.skip(1)) {
    EXPECT_EQ(lines.fieldGet("CLIENTREF").number(), 42);
    EXPECT_EQ(lines.fieldGet("ORDER").number(), 1001);
    EXPECT_FALSE(lines.fieldGet("INTFLAG").logic()) << "written by the system";
    got.push_back({lines.fieldGet("DESCRIPT").text(), lines.fieldGet("DELREF").number()});
  }
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].text, "Minimum Rate Authorisation By : Anne Smith.  CLR6 - Amount : $         10.00");
  EXPECT_EQ(got[0].delref, 77);
  EXPECT_EQ(got[1].text, "Failed Minimum Rate Authorisation - Incorrect Code - Amount : $         12.50");
  EXPECT_EQ(got[1].delref, 0);
}

}  // namespace
