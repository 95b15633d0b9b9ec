// Users through the real windows: a team member added on the details
// window with a password and rights logs on in both editions, keeping the
// selection edition's bit through an edit of the rights; a user id without a
// password is refused; the rights page keeps the bits it has no box for and
// leaves one's own rights alone; supervisor codes count at the moment of use.
#include <QCheckBox>
#include <QTest>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "didodevo/app/settings/current_user.h"
#include "didodevo/app/settings/supervisor_code.h"
#include "didodevo/app/settings/user_details.h"
#include "didodevo/app/settings/user_pages.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/settings/authorisation_codes.h"
#include "didodevo/data/settings/code_lookup.h"
#include "didodevo/data/settings/code_tries.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/app/settings/settings_window.h"
#include "didodevo/data/settings/logon.h"
#include "didodevo/data/settings/password_hash.h"
#include "didodevo/data/settings/rights_rules.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/data/settings/users.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/app/start_up.h"
#include "peldll/tables/secret_box.h"
#include "platform/xbase/mem_table.h"
#include "platform/xbase/read_failure.h"
#include "tests/didodevo/app/settings_windows_fixture.h"
#include "didodevo/data/settings/security_word.h"
#include "platform/runtime/strfuncs.h"

namespace {

using didodevo::USERDETAILS;
using didodevo::USERLIST;
using didodevo::USERLOGON;
using didodevo::USERMODULES;
using didodevo::USERS;
using rights = didodevo::rights;

// Goes to Start with module id 1. The selection edition's bit is left out of it, so a user must
// share one of the bits listed here with this mask. The first test's user ends with kStock and
// kUtilities, which overlap it, and with kSelectionEdition, which matches the mask paired with id
// 2048.
constexpr uint32_t kFullMask = didodevo::rights::kUtilities | didodevo::rights::kOrderEntry | didodevo::rights::kStock |
                               didodevo::rights::kPurchaseOrders | didodevo::rights::kAccountsReceivable |
                               didodevo::rights::kProduction | didodevo::rights::kOptimisingAssistant |
                               didodevo::rights::kQuoting;

// Shared base of the fixtures below. Its helpers open table objects of their own and close them
// again, so a test compares what is on file rather than what a window still holds in its edits.
// AddAnne, AddAnneWithCode and the tests that open a list need StartPlain first, since they build
// their list on app_->oGWin; Read, OrBits and GcpPayNo work on the data folder alone.
class UsersWindows : public settingstest::SettingsPrograms {
 protected:
  // The user's record by user id (any order), as stored now.
  struct Stored {
    // Stays -1 when no record carries the user id, so tests use it as the sign for "no such user":
    // Read("bob").payNo == -1 after a refused id, and a value below 0 after a deletion.
    double payNo = -1;
    uint32_t word = 0;
    std::string password, code;
    bool inactive = false;
  };
  // Walks the table in record order and compares the trimmed user id with letter case, so "anne"
  // and "Anne" are different here although the logon takes them for one. The loop has no early
  // exit: with two records of the same id the later one would fill the result.
  Stored Read(const char* userId) {
    USERS users;
    Stored s;
    (void)users.setOrder(0);
    for (users.goTop(); !users.eof(); users.skip()) {
      if (runtime::AllTrim(users.fieldGet("USERID").text()) != userId) continue;
      s.payNo = users.fieldGet("PAY_NO").number();
      // The rights are kept as a number in SECMODULE and turned into a 32-bit word here, so that
      // tests can compare single bits. Writing goes the other way through a cast to double, which
      // holds any 32-bit value exactly.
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
      // The record is locked before its word is read, so the read, the OR and the write happen
      // under one lock. Bits already set stay: Order Entry and Utilities ORed with Contracts gives
      // all three. This can add rights but cannot take one away.
      ASSERT_TRUE(users.table().lockRecord());
      const uint32_t w = didodevo::SecurityWordFromValue(users.fieldGet("SECMODULE").number());
      ASSERT_TRUE(users.fieldPut("SECMODULE", static_cast<double>(w | bits)));
      ASSERT_TRUE(users.table().commit().ok());
      users.table().unlock();
    }
    users.close();
  }
  double GcpPayNo() {
    // A new table object for each call gives the counter as it is on file now. The tests rely on
    // that when they compare the value from before a user was added with the one after, for
    // instance 8 and then 9.
    didodevo::GCP gcp;
    const double n = gcp.fieldGet("PAY_NO").number();
    gcp.close();
    return n;
  }
  // Selects a page of the details window by its page number.
  template <class Page>
  Page* Select(USERDETAILS* d, int id) {
    // The tab control selects by symbol while the tests know pages by number, so the number is
    // first translated through aTabs. When no tab has the number, nothing is selected and the page
    // lookup below still runs.
    for (const peldll::TabEntry& e : d->aTabs) {
      if (e.id == id) d->oTabControl->SelectTabNoFocus(e.symbol);
    }
    // Lets Qt deliver the events that the page change has queued, so the page is laid out before a
    // test types into it, measures it or takes its picture.
    QApplication::processEvents();
    // The cast gives a null pointer when the page is of another class or there is no page, so a
    // caller that names the wrong class for a number gets null rather than a misread object.
    return qobject_cast<Page*>(d->pageOfId(id));
  }
  // ANNE SMITH with a supervisor code, through the list and the details window.
  void AddAnneWithCode(const char* code) {
    // Two saves happen here: AddAnne stores the name, password and two rights, and the Apply below
    // stores the code. An ASSERT that fails in this helper leaves the helper only, and the calling
    // test goes on without the code. The list is local and is gone when the helper returns.
    USERLIST list(app_->oGWin);
    USERDETAILS* d = AddAnne(list, "pw123456");
    ASSERT_NE(d, nullptr);
    Select<USERMODULES>(d, 2)->MAUTHCODE->setText(code);
    ASSERT_TRUE(d->ApplyButton());
    d->close();
  }
  // Adds ANNE SMITH through the list and the details window.
  USERDETAILS* AddAnne(USERLIST& list, const char* password) {
    // The user is made in two saves because the window starts with page 1 alone. The first Apply
    // creates the record from the name and brings the other pages; the second stores the user id,
    // the password and the ticked rights. The window is returned open, and a caller that is done
    // with it closes it.
    USERDETAILS* d = list.SHOWDETAILS(1, true);
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns a pointer. The null return that follows lets the caller stop with its
    // own ASSERT_NE.
    EXPECT_NE(d, nullptr);
    if (d == nullptr) return nullptr;
    EXPECT_EQ(d->aTabs.size(), 1u) << "a new user shows the requested page only";
    auto* form = qobject_cast<didodevo::USERFORM*>(d->pageOfId(1));
    form->edit("SURNAME")->setText("SMITH");
    form->edit("CNAMES")->setText("ANNE");
    form->edit("EMAIL")->setText("anne@glass.example");
    EXPECT_TRUE(d->ApplyButton());
    EXPECT_EQ(d->aTabs.size(), 5u) << "the other pages after the first save";
    auto* logon = Select<USERLOGON>(d, 3);
    logon->MUSERID->setText("anne");
    logon->MPASSWORD->setText(password);
    auto* modules = Select<USERMODULES>(d, 2);
    // These two boxes give the word kOrderEntry | kUtilities, which later tests count on: an
    // editor must hold both bits before anne may be changed.
    modules->box("OEBOX")->setChecked(true);
    modules->box("UBOX")->setChecked(true);
    EXPECT_TRUE(d->ApplyButton());
    return d;
  }
};

TEST_F(UsersWindows, AUserAddedOnTheWindowsLogsOnInBothEditionsAndKeepsTheEditionBit) {
  MakeFolder();
  // Taken before the program starts and a user is added, so the test does not depend on the number
  // a fresh folder begins with. It checks a step of exactly one, both in anne's record and in the
  // counter.
  const double before = GcpPayNo();
  ASSERT_TRUE(StartPlain());
  {
    // The list lives in a block of its own so that it is gone before the record is read back and a
    // second list is opened on the same users.
    USERLIST list(app_->oGWin);
    USERDETAILS* d = AddAnne(list, "Secret12x");
    ASSERT_NE(d, nullptr);
    // The window's name line puts the surname first, with a comma, while USERNAME further down
    // gives "ANNE SMITH" for the same record.
    EXPECT_EQ(d->MUSERNAME->text(), "SMITH, ANNE");
    d->close();
  }
  Stored anne = Read("anne");
  EXPECT_EQ(anne.payNo, before + 1) << "a new user draws the next GCP pay number";
  EXPECT_EQ(GcpPayNo(), before + 1);
  EXPECT_TRUE(didodevo::IsStoredForm(anne.password)) << "only the hash is stored";
  EXPECT_EQ(anne.word, didodevo::rights::kOrderEntry | didodevo::rights::kUtilities);

  // The selection edition's bit has no box; an edit of the rights keeps it.
  OrBits("anne", didodevo::rights::kSelectionEdition | didodevo::rights::kContracts);
  {
    USERLIST list(app_->oGWin);
    // The user table of a new folder is empty, so anne is the only user and goTop stands on her in
    // any order. SHOWDETAILS with false then opens the user the list stands on.
    ASSERT_TRUE(list.users().setOrder("USERNAME"));
    list.users().goTop();
    USERDETAILS* d = list.SHOWDETAILS(2, false);
    ASSERT_NE(d, nullptr);
    auto* modules = qobject_cast<USERMODULES*>(d->pageOfId(2));
    ASSERT_NE(modules, nullptr);
    EXPECT_TRUE(modules->box("COBOX")->isChecked());
    EXPECT_FALSE(modules->box("COBOX")->isEnabled()) << "Contracts is shown, not changeable";
    // Stock goes on and Order Entry goes off, so the word should move from OrderEntry, Utilities,
    // SelectionEdition and Contracts to Stock, Utilities, SelectionEdition and Contracts. A save
    // that built the word from the changeable boxes alone would lose the last two.
    modules->box("SBOX")->setChecked(true);
    modules->box("OEBOX")->setChecked(false);
    EXPECT_TRUE(d->ApplyButton());
    d->close();
  }
  anne = Read("anne");
  EXPECT_EQ(anne.word, didodevo::rights::kSelectionEdition | didodevo::rights::kContracts | didodevo::rights::kStock |
                           didodevo::rights::kUtilities);
  app_.reset();

  // Both editions, security on; the password counts whole and case-sensitive.
  Security(true);
  // Each pair is a module id and the mask of rights given to Start with it. The same stored word
  // has to open both: it meets the first mask by the selection bit and the second by Stock and
  // Utilities.
  for (const auto& [id, mask] : {std::pair<uint32_t, uint32_t>{2048, didodevo::rights::kSelectionEdition},
                                 std::pair<uint32_t, uint32_t>{1, kFullMask}}) {
    // The module id is set through a free function and is not held by app_, so resetting app_ does
    // not bring it back. Setting -1 lets both passes begin alike.
    peldll::ModuleID(-1);
    guitest::GuiScript script;
    // The answers are queued before Start because the logon dialog runs inside it. "secret12"
    // differs from the stored "Secret12x" in the case of its first letter and in the missing last
    // one. The id is typed as "ANNE" for the stored "anne" and is accepted on the second try.
    script.On<didodevo::LOGON>([](didodevo::LOGON* l) { LogOn(l, "ANNE", "secret12"); });
    script.Ok("Invalid User Id or Password!");
    script.On<didodevo::LOGON>([](didodevo::LOGON* l) { LogOn(l, "ANNE", "Secret12x"); });
    ASSERT_TRUE(Start(id, mask)) << "edition " << id;
    EXPECT_TRUE(script.Done()) << script.failure();
    EXPECT_EQ(peldll::SetSecurity(), anne.word);
    // The session carries the user id as stored, in lower case, and not as it was typed at the
    // logon.
    EXPECT_EQ(didodevo::SETUSERID(), "anne");
    EXPECT_EQ(didodevo::USERNAME(anne.payNo), "ANNE SMITH");
    EXPECT_EQ(didodevo::SHOWUSERID(anne.payNo), "anne");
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
    qobject_cast<didodevo::USERFORM*>(d->pageOfId(1))->edit("SURNAME")->setText("JONES");
    // A user with neither user id nor password may be stored. The password becomes necessary once
    // a user id is entered, which the next steps check on the same window.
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
  // The record with the surname JONES does exist from the first save, but its user id was not
  // stored, so the search for "bob" ends without a match and gives the default -1.
  EXPECT_EQ(Read("bob").payNo, -1) << "no user id was stored without a password";

  // An older record holding a user id with an empty credential: never admitted.
  {
    // Written straight into the table because the pages refuse such a record. It holds the
    // selection edition's bit, so a refusal at the logon comes from the empty password and not
    // from a missing right.
    USERS users;
    ASSERT_TRUE(users.table().append());
    ASSERT_TRUE(users.fieldPut("USERID", "EMPTY"));
    ASSERT_TRUE(users.fieldPut("SECMODULE", static_cast<double>(didodevo::rights::kSelectionEdition)));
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
  // The same refusal through the real dialog: after the message the logon comes up again, and
  // cancelling it makes Start return false. Both answers have to be used up, which script.Done()
  // checks.
  script.On<didodevo::LOGON>([](didodevo::LOGON* l) { LogOn(l, "EMPTY", ""); });
  script.Ok("Invalid User Id or Password!");
  script.On<didodevo::LOGON>([](didodevo::LOGON* l) { l->CancelButton(); });
  EXPECT_FALSE(Start(2048, didodevo::rights::kSelectionEdition));
  EXPECT_TRUE(script.Done()) << script.failure();
}

TEST_F(UsersWindows, AUserOutsideTheEditionHearsWhatAWrongPasswordHears) {
  MakeFolder();
  {
    USERS users;
    ASSERT_TRUE(users.table().append());
    ASSERT_TRUE(users.fieldPut("USERID", "BOB"));
    ASSERT_TRUE(users.fieldPut("PAY_NO", 14));
    // BOB's password is right but his word has Order Entry alone, which shares no bit with the
    // mask kSelectionEdition used below. The message must be the one for a wrong password, so that
    // the logon does not tell that the id and password were correct.
    ASSERT_TRUE(users.fieldPut("SECMODULE", static_cast<double>(didodevo::rights::kOrderEntry)));
    ASSERT_TRUE(didodevo::SetPassword(users, "pw"));
    ASSERT_TRUE(users.table().commit().ok());
    users.table().unlock();
    users.close();
  }
  Security(true);
  guitest::GuiScript script;
  // Three tries, each with the correct password, count as three failures. After the third message
  // comes the "Access Denied" box, and Start gives up without a fourth logon dialog.
  for (int i = 0; i < 3; ++i) {
    script.On<didodevo::LOGON>([](didodevo::LOGON* l) { LogOn(l, "BOB", "pw"); });
    script.Ok("Invalid User Id or Password!");
  }
  script.Ok("Access Denied - Contact Your Supervisor!");
  EXPECT_FALSE(Start(2048, didodevo::rights::kSelectionEdition));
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
  // The pay number of the session decides whose record counts as one's own. It is kept outside
  // app_, so the test puts it back to -1 at its end; otherwise a later test in the same process
  // would still run as anne.
  pel3dll::SetPayno(static_cast<int64_t>(anne.payNo));  // anne is the one logged on
  list.users().goTop();
  d = list.SHOWDETAILS(2, false);
  ASSERT_NE(d, nullptr);
  auto* modules = qobject_cast<USERMODULES*>(d->pageOfId(2));
  EXPECT_TRUE(modules->ownRecord());
  EXPECT_FALSE(modules->box("MUSERUPDATE")->isEnabled());
  EXPECT_FALSE(modules->MAUTHCODE->isEnabled());
  // Qt lets a program tick a disabled box, so this goes past the greyed control and tests the save
  // itself. The driver box is ticked as well, and Apply returns true while the rights word stays
  // as it was.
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
  // Wrong codes are counted across calls, and three of them bar all codes. Starting from zero
  // keeps the counts checked below exact, whatever ran before.
  didodevo::ResetSupervisorCodeCount();
  USERLIST list(app_->oGWin);
  USERDETAILS* d = AddAnne(list, "pw123456");
  ASSERT_NE(d, nullptr);
  auto* modules = Select<USERMODULES>(d, 2);
  modules->MAUTHCODE->setText("4711");
  ASSERT_TRUE(d->ApplyButton());
  // After a save the two secret edits are emptied by the program. That must not look like typing,
  // or the window would offer Apply again for a change nobody made; lButtonsOn false shows that it
  // does not.
  EXPECT_TRUE(modules->MAUTHCODE->text().isEmpty()) << "the typed code does not stay in its edit";
  EXPECT_TRUE(Select<USERLOGON>(d, 3)->MPASSWORD->text().isEmpty()) << "nor the typed password";
  EXPECT_FALSE(d->lButtonsOn) << "emptying them is no change";
  d->close();
  const Stored anne = Read("anne");
  EXPECT_TRUE(didodevo::IsStoredForm(anne.code)) << "the code is stored as a hash only";

  // Typed into the real dialog.
  guitest::GuiScript script;
  // Queued before AskSupervisorCode, which returns only once the dialog is answered. The keys go
  // through the edit one by one, so its filter is tested too: "47x11" loses the x and comes back
  // as 4711.
  script.On<didodevo::SECURITYCODE>([](didodevo::SECURITYCODE* c) {
    EXPECT_EQ(c->windowTitle(), "Security Code Required");
    EXPECT_EQ(c->MCODE->echoMode(), QLineEdit::Password);
    QTest::keyClicks(c->MCODE, "47x11");
    c->authoriseButton->click();
  });
  const double typed = didodevo::AskSupervisorCode(app_->oGWin);
  EXPECT_TRUE(script.Done()) << script.failure();
  EXPECT_EQ(typed, 4711) << "digits only";
  didodevo::CodeCheck check = didodevo::VerifySupervisorCode(typed);
  EXPECT_EQ(check.verdict, didodevo::CodeVerdict::kAuthorised);
  // The name is stored as ANNE SMITH and given back with capital initials. This is the form that
  // goes into the history text.
  EXPECT_EQ(check.name, "Anne Smith");
  EXPECT_EQ(didodevo::AuthorisedHistoryText(check.name, "CLR6"), "Minimum Rate Authorisation By : Anne Smith.  CLR6");

  // Inactive from the list's Inactive cell: refused at once.
  list.users().goTop();
  // USERFLAGS switches the flag of the user the list stands on, so the same call makes anne
  // inactive here and active again further down. goTop before each call puts the list on her.
  ASSERT_TRUE(list.USERFLAGS("INACTIVE"));
  EXPECT_TRUE(Read("anne").inactive);
  // The code has not changed, but its holder is now inactive, so it is answered as a wrong code
  // and counted as one. The 0 a cancelled dialog gives is not counted, and the count stays at 1.
  check = didodevo::VerifySupervisorCode(4711);
  EXPECT_EQ(check.verdict, didodevo::CodeVerdict::kWrong);
  EXPECT_EQ(didodevo::WrongSupervisorCodes(), 1);
  EXPECT_EQ(didodevo::VerifySupervisorCode(0).verdict, didodevo::CodeVerdict::kNoCode) << "a cancel counts nothing";

  // Active again, but two more wrong codes bar every code for the run.
  list.users().goTop();
  ASSERT_TRUE(list.USERFLAGS("INACTIVE"));
  // Codes 1 and 2 bring the count from 1 to 3. From then on even 4711 gets kBarred although anne
  // is active again. After the count is reset the same code authorises, so the bar came from the
  // count alone.
  EXPECT_EQ(didodevo::VerifySupervisorCode(1).verdict, didodevo::CodeVerdict::kWrong);
  EXPECT_EQ(didodevo::VerifySupervisorCode(2).verdict, didodevo::CodeVerdict::kWrong);
  EXPECT_EQ(didodevo::VerifySupervisorCode(4711).verdict, didodevo::CodeVerdict::kBarred);
  didodevo::ResetSupervisorCodeCount();
  EXPECT_EQ(didodevo::VerifySupervisorCode(4711).verdict, didodevo::CodeVerdict::kAuthorised);
}

TEST_F(UsersWindows, APlainCodeOfOlderDataIsHashedAndNeverComparedPlain) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  didodevo::ResetSupervisorCodeCount();
  {
    USERS users;
    ASSERT_TRUE(users.table().append());
    ASSERT_TRUE(users.fieldPut("USERID", "OLD"));
    ASSERT_TRUE(users.fieldPut("PAY_NO", 30));
    // The number is put into the field as text, past SetAuthCode, to give a record whose code is
    // not in the stored hash form.
    ASSERT_TRUE(users.fieldPut("AUTHCODE", "1234"));
    ASSERT_TRUE(users.table().commit().ok());
    users.table().unlock();
    users.close();
  }
  EXPECT_EQ(didodevo::VerifySupervisorCode(1234).verdict, didodevo::CodeVerdict::kWrong)
      << "a plain number authorises nothing";
  // After this run the field holds the hash form, and the number that was refused a moment ago
  // authorises. The wrong try above has counted as one, which is why the test resets the count at
  // its end.
  EXPECT_EQ(didodevo::HashClearSupervisorCodes(), 0);
  EXPECT_TRUE(didodevo::IsStoredForm(Read("OLD").code));
  EXPECT_EQ(didodevo::VerifySupervisorCode(1234).verdict, didodevo::CodeVerdict::kAuthorised);
  didodevo::ResetSupervisorCodeCount();
}

// The holder of a typed code is found in one step by its keyed look-up row,
// and its slow hash still decides: a row that names the wrong holder
// authorises nothing, and a code without a row yet is found by the walk and
// given its row.
TEST_F(UsersWindows, ASupervisorCodeIsFoundByItsKeyedLookUpAndVerifiedByItsHash) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  // The look-up value of a code depends on the installation key, so the test points the key path
  // into its own temporary folder. It does this before a code is set, since setting one already
  // needs the key.
  peldll::SetInstallationKeyPath(folder_.path() + "keys/installation.key");
  didodevo::ResetSupervisorCodeCount();
  // Adds a user with a code. SetAuthCode leaves a look-up row as well as the hash; when withRow is
  // false the row is emptied again by recording an empty look-up for that pay number. That is the
  // state of a user whose code was set before the rows existed.
  const auto add = [](double payNo, const char* id, double code, bool withRow) {
    USERS users;
    ASSERT_TRUE(users.table().append());
    ASSERT_TRUE(users.fieldPut("USERID", id));
    ASSERT_TRUE(users.fieldPut("PAY_NO", payNo));
    ASSERT_TRUE(didodevo::SetAuthCode(users, code));
    ASSERT_TRUE(users.table().commit().ok());
    users.table().unlock();
    if (!withRow) {
      ASSERT_TRUE(didodevo::RecordAuthCodeLookup(payNo, ""));
    }
  };
  add(41, "ONE", 1111, true);
  add(42, "TWO", 2222, true);
  add(43, "OLDER", 3333, false);  // set before look-up rows were kept
  // 2222 leads straight to pay number 42, while 3333 gives no holder because its row was emptied.
  // That 3333 still authorises is left to the slower walk over the users, checked in the cases
  // below.
  EXPECT_EQ(didodevo::LookedUpHolder(2222), std::optional<double>(42));
  EXPECT_EQ(didodevo::LookedUpHolder(3333), std::nullopt);
  // The value has 64 characters, and neighbouring codes give different values. A holder can
  // therefore be found by comparing whole values, without the code itself standing in the row.
  EXPECT_EQ(didodevo::AuthCodeLookup(2222)->size(), 64u);
  EXPECT_NE(didodevo::AuthCodeLookup(2222), didodevo::AuthCodeLookup(2223));
  struct Case {
    double code;
    didodevo::CodeVerdict verdict;
    double payNo;
  } cases[] = {
      {2222, didodevo::CodeVerdict::kAuthorised, 42},
      {3333, didodevo::CodeVerdict::kAuthorised, 43},  // by the walk
      {4444, didodevo::CodeVerdict::kWrong, 0},
  };
  for (const Case& c : cases) {
    // Reset for each case, so that a refused code such as 4444 does not add to the count the next
    // case starts from.
    didodevo::ResetSupervisorCodeCount();
    const didodevo::CodeCheck check = didodevo::VerifySupervisorCode(c.code);
    EXPECT_EQ(check.verdict, c.verdict) << c.code;
    EXPECT_EQ(check.payNo, c.payNo) << c.code;
  }
  EXPECT_EQ(didodevo::LookedUpHolder(3333), std::optional<double>(43)) << "the walk gave it its row";
  // A row naming holder 41 for code 2222: 41's hash refuses it, the walk finds 42.
  ASSERT_TRUE(didodevo::RecordAuthCodeLookup(42, ""));
  // The row of holder 42 is emptied and 41 is given the value for 2222, so the quick search leads
  // to the wrong user. Trusting the row would name 41 as the one who authorised; the hash of 41
  // belongs to 1111 and does not match, and the walk goes on to 42.
  ASSERT_TRUE(didodevo::RecordAuthCodeLookup(41, *didodevo::AuthCodeLookup(2222)));
  didodevo::ResetSupervisorCodeCount();
  const didodevo::CodeCheck forged = didodevo::VerifySupervisorCode(2222);
  EXPECT_EQ(forged.verdict, didodevo::CodeVerdict::kAuthorised);
  EXPECT_EQ(forged.payNo, 42) << "the hash decides, not the row";
  didodevo::ResetSupervisorCodeCount();
}

// A folder whose look-up rows are of the earlier form, the plain keyed hash
// of each code, which a user holding the installation key could try every
// code against offline: the rows are cleared from the file at the first
// check, the codes still verify (by the walk, which gives each its row of
// the costly form), and the costly form depends on the installation's salt,
// not on the key alone.
TEST_F(UsersWindows, AnEarlierCodeLookUpIsClearedAndTheCostlyOneTakesItsPlace) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  peldll::SetInstallationKeyPath(folder_.path() + "keys/installation.key");
  const std::vector<std::pair<double, double>> holders{{41, 1111}, {42, 2222}};
  std::vector<std::string> earlier;
  for (const auto& h : holders) {
    USERS users;
    ASSERT_TRUE(users.table().append());
    ASSERT_TRUE(users.fieldPut("USERID", "HOLDER" + runtime::NTrim(h.first)));
    ASSERT_TRUE(users.fieldPut("PAY_NO", h.first));
    // The hash is put into the field directly instead of through SetAuthCode, which would also
    // have written a row of the present form. The folder then holds the earlier rows alone, added
    // below.
    ASSERT_TRUE(users.fieldPut("AUTHCODE", *didodevo::HashAuthCode(h.second)));
    ASSERT_TRUE(users.table().commit().ok());
    users.table().unlock();
    // The row as the earlier form wrote it.
    const peldll::SecretResult old =
        peldll::KeyedLookup("supervisor authorisation code look-up", runtime::NTrim(h.second));
    ASSERT_TRUE(old.ok);
    // Kept so that the raw file can be searched for these exact values once the codes have been
    // checked.
    earlier.push_back(old.text);
    didodevo::CODELOOK look;
    ASSERT_TRUE(look.table().append());
    ASSERT_TRUE(look.fieldPut("PAY_NO", h.first));
    ASSERT_TRUE(look.fieldPut("LOOKUP", old.text));
    ASSERT_TRUE(look.table().commit().ok());
    look.table().unlock();
  }
  // With no usable row, both codes are verified by the walk over the users. LookedUpHolder
  // afterwards finds each of them, so the walk has written new rows while the old ones were
  // cleared.
  for (const auto& h : holders) {
    didodevo::ResetSupervisorCodeCount();
    const didodevo::CodeCheck check = didodevo::VerifySupervisorCode(h.second);
    EXPECT_EQ(check.verdict, didodevo::CodeVerdict::kAuthorised) << h.second;
    EXPECT_EQ(check.payNo, h.first);
    EXPECT_EQ(didodevo::LookedUpHolder(h.second), std::optional<double>(h.first)) << "its row of the costly form";
  }
  didodevo::ResetSupervisorCodeCount();
  std::string file;
  for (const auto& entry : std::filesystem::directory_iterator(data_)) {
    // The name is compared in upper case because the file may be spelled in another case on a file
    // system that tells cases apart.
    if (runtime::Upper(entry.path().filename().string()) != "CODELOOK.DBF") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // The whole file is read as bytes and not through the table. In a DBF file a record marked
    // deleted keeps its content on disk, so a search through the table could miss an old value
    // that is still there.
    file.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Needed before the search: if the file had not been found the string would be empty, no old
  // value would be in it, and the check below would pass without having tested anything.
  ASSERT_FALSE(file.empty());
  for (const std::string& old : earlier)
    EXPECT_EQ(file.find(old), std::string::npos) << "an earlier look-up value is still in the file";
  // Another installation with the same key: another salt, another look-up.
  const std::optional<std::string> here = didodevo::AuthCodeLookup(2222);
  ASSERT_TRUE(here.has_value());
  EXPECT_EQ(here->size(), 64u);
  EXPECT_EQ(here, didodevo::AuthCodeLookup(2222)) << "the same in one installation";
  // A second data folder while the key file stays the same. If the value came from the key and the
  // code alone, 2222 would give the same 64 characters here; it must differ because the salt
  // belongs to the data folder.
  data_ = setup::FolderPath(folder_.sub("other"));
  ASSERT_TRUE(setup::MakeDataFolder(data_).ok());
  pel3dll::SetDataPath(data_);
  EXPECT_NE(didodevo::AuthCodeLookup(2222), here);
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
  // A caption is cut when its box is narrower than the size Qt asks for with the present font and
  // text, so the width is compared with sizeHint for all check boxes on the page. This runs
  // whether or not pictures are wanted.
  for (QCheckBox* b : modules->findChildren<QCheckBox*>()) {
    EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString() << ": its caption is cut";
  }
  // Pictures are written only when this environment variable names a folder. Without it the test
  // still opens the pages and checks the sizes.
  const QString out = qEnvironmentVariable("GLASS_PICTURES");
  // Inside the main window the details window sits in a frame that carries its title bar. The
  // frame is grabbed when there is one, so the picture shows the window as a user sees it.
  QWidget* frame = d->parentWidget() != nullptr ? d->parentWidget() : d;
  if (!out.isEmpty()) {
    EXPECT_TRUE(frame->grab().save(out + "/user-details-rights.png"));
  }
  for (int page : {1, 3, 4}) {
    Select<peldll::PelDataWindow>(d, page);
    if (!out.isEmpty()) {
      EXPECT_TRUE(frame->grab().save(out + QString("/user-details-page%1.png").arg(page)));
    }
  }
  d->close();
}

}  // namespace

#include "peldll/tables/sec_men.h"

namespace {

// Adds nothing to its base and serves to group the list's tests under a suite name of their own.
class UsersList : public UsersWindows {};

TEST_F(UsersList, EveryCommandNeedsTheRightToUpdateEmployeeDetails) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  USERLIST list(app_->oGWin);
  ASSERT_NE(AddAnne(list, "pw123456"), nullptr);
  list.users().goTop();
  // The rights of the session are set directly, without a logon. Utilities alone opens no window
  // and switches no flag: the three calls below give two null windows, one false and exactly three
  // "Access Denied" boxes.
  app_->nSecurity = static_cast<int32_t>(didodevo::rights::kUtilities);
  sink_.boxes.clear();
  EXPECT_EQ(list.SHOWDETAILS(1, false), nullptr);
  EXPECT_EQ(list.SHOWDETAILS(1, true), nullptr);
  EXPECT_FALSE(list.USERFLAGS("ISDRIVER"));
  EXPECT_EQ(sink_.boxes.size(), 3u);
  for (const auto& b : sink_.boxes) EXPECT_EQ(b.text, "Access Denied");
  EXPECT_FALSE(Read("anne").inactive);
  // Holding what anne holds (Order Entry, Utilities) as well: nobody changes a user who holds more.
  app_->nSecurity = static_cast<int32_t>(didodevo::rights::kUtilities | didodevo::rights::kOrderEntry |
                                         didodevo::rights::kUpdateEmployeeDetails);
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
    // The double click on this column must switch the flag and leave lastDetails as it was. The
    // drivers' list below shows the effect, since anne appears in it.
    all.CellDoubleClick(driver);
    EXPECT_EQ(all.lastDetails(), before) << "no details window opened";
  }
  // Set before the list is built, because the window takes its title and its choice of users from
  // the module. Under 16 it lists drivers, and ADDRECORD opens no window.
  peldll::ModuleID(16);
  USERLIST drivers(app_->oGWin);
  EXPECT_EQ(drivers.windowTitle(), "List of Drivers");
  drivers.users().goTop();
  ASSERT_FALSE(drivers.users().eof()) << "anne drives now";
  EXPECT_EQ(runtime::AllTrim(drivers.users().fieldGet("USERID").text()), "anne");
  drivers.ADDRECORD();
  EXPECT_EQ(drivers.lastDetails(), nullptr) << "no Add outside the Utilities module";
  drivers.users().goTop();
  // Switching the flag off takes anne out of the very list that shows her. After goTop the table
  // is at its end, so code that goes on using the current row after such a change must expect to
  // have none.
  ASSERT_TRUE(drivers.USERFLAGS("ISDRIVER"));
  drivers.users().goTop();
  EXPECT_TRUE(drivers.users().eof()) << "a user who no longer drives leaves the list";
  // The module id outlives the list and the program object, so it is put back for the tests that
  // follow.
  peldll::ModuleID(-1);
}

TEST_F(UsersList, ApplyStoresTheReportRestrictionsForTheUsersPayNumber) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  USERLIST list(app_->oGWin);
  USERDETAILS* d = AddAnne(list, "pw123456");
  ASSERT_NE(d, nullptr);
  const double payNo = Read("anne").payNo;
  auto* reports = Select<didodevo::ARRSECURITY>(d, 7);
  ASSERT_NE(reports, nullptr);
  EXPECT_EQ(reports->payNo(), payNo);
  ASSERT_GT(reports->RBox->count(), 0) << "the reports menu lists its reports";
  reports->RBox->item(0)->setSelected(true);
  // The caption is taken before Apply and compared with RNAME afterwards: a restriction is stored
  // under the text of the report's line, together with the user's pay number.
  const std::string caption = reports->RBox->item(0)->text().toStdString();
  ASSERT_TRUE(d->ApplyButton());
  peldll::SecMen secMen;
  int rows = 0;
  (void)secMen.setOrder(0);
  for (secMen.goTop(); !secMen.eof(); secMen.skip()) {
    // Goes through the whole table in record order and counts the rows of this pay number, so a
    // row stored twice would show as 2 and not be hidden behind a first match.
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
  didodevo::ResetSupervisorCodeCount();
  AddAnneWithCode("2468");
  using didodevo::MinimumRateAuthorised;
  using didodevo::RateHistory;
  // Notes next to the history line how many saves had been made by then, which shows the order of
  // the two calls. A line written before the save would carry a number one smaller.
  struct Line {
    RateHistory history;
    int savesBefore;  // the item saves made when the line was written
  };
  std::vector<Line> history;
  int asked = 0;
  int saves = 0;
  bool saveRefused = false;
  auto record = [&](const RateHistory& h) { history.push_back({h, saves}); };
  // The item's save: each one gives the saved item a new reference.
  auto save = [&]() -> std::optional<double> {
    // An empty result stands for a save that did not happen. It adds nothing to the count, and
    // MinimumRateAuthorised must then return false and write no line, even when the code was
    // right.
    if (saveRefused) return std::nullopt;
    ++saves;
    // The first save gives 101, the second 102 and so on, so the reference in a history line tells
    // which save it belongs to.
    return 100.0 + saves;
  };
  // Makes the question for a code: the returned function gives back the number c and counts that
  // it was asked. A case that must not ask shows it by the count staying 0.
  auto code = [&](double c) {
    return [&asked, c] {
      ++asked;
      return c;
    };
  };
  // The fields from on to refuseSave are the input; saved, asks and lines are what must come out.
  // A typed value of 0 stands for a cancelled dialog.
  struct Case {
    bool on;
    double rate, minimum;
    double typed;
    bool refuseSave;
    bool saved;
    int asks;
    int lines;
    const char* name;
  } cases[] = {
      {false, 10, 20, 2468, false, true, 0, 0, "authorisation off"},
      {true, 20, 20, 2468, false, true, 0, 0, "a rate equal to the minimum"},
      {true, 10, 0, 2468, false, true, 0, 0, "a minimum of 0 never asks"},
      {true, 10, 20, 0, false, false, 1, 0, "cancelled: not saved, nothing recorded"},
      {true, 10, 20, 2468, false, true, 1, 1, "a holder's code"},
      {true, 10, 20, 2468, true, false, 1, 0, "a holder's code, the save refused: nothing recorded"},
      {true, 10, 20, 1111, false, false, 1, 1, "a wrong code"},
      {false, 10, 20, 2468, true, false, 0, 0, "authorisation off, the save refused"},
  };
  // The cases run in order and share the saves, the history and the count of wrong codes. Only
  // 1111 adds a wrong code, which keeps the loop below the limit of three. The saves that go
  // through are those of the first, second, third and fifth case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    asked = 0;
    saveRefused = c.refuseSave;
    const int savesBefore = saves;
    const size_t linesBefore = history.size();
    EXPECT_EQ(MinimumRateAuthorised(c.on, c.rate, c.minimum, "CLR6", code(c.typed), save, record), c.saved);
    EXPECT_EQ(asked, c.asks);
    EXPECT_EQ(saves - savesBefore, c.saved ? 1 : 0);
    ASSERT_EQ(history.size() - linesBefore, static_cast<size_t>(c.lines));
  }
  // Of the eight cases the fifth and the seventh write a line. The fifth makes the fourth save,
  // hence 4 saves and reference 100 + 4 = 104. The seventh saves nothing, and its line carries
  // reference 0.
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].history.text, "Minimum Rate Authorisation By : Anne Smith.  CLR6");
  EXPECT_EQ(history[0].savesBefore, 4) << "written once the item is saved";
  EXPECT_EQ(history[0].history.itemReference, 104) << "with the saved item's reference";
  EXPECT_EQ(history[0].history.amount, 10);
  EXPECT_EQ(history[1].history.text, "Failed Minimum Rate Authorisation - Incorrect Code");
  EXPECT_EQ(history[1].history.itemReference, 0);
  // Two more wrong codes, then even the right one is not asked for.
  EXPECT_FALSE(MinimumRateAuthorised(true, 10, 20, "CLR6", code(1), save, record));
  EXPECT_FALSE(MinimumRateAuthorised(true, 10, 20, "CLR6", code(2), save, record));
  asked = 0;
  sink_.boxes.clear();
  const int savesBefore = saves;
  EXPECT_FALSE(MinimumRateAuthorised(true, 10, 20, "CLR6", code(2468), save, record));
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(saves, savesBefore);
  EXPECT_TRUE(Said("Too Many Incorrect Codes"));
  EXPECT_EQ(history.back().history.text, "Failed Minimum Rate Authorisation - Incorrect Code");
  didodevo::ResetSupervisorCodeCount();
}

// The check's outcomes as client history lines of the order's client: the
// authorised one with the saved item's reference (whatever record the item
// table stands on), the refused one without.
TEST_F(UsersWindows, TheMinimumRateCheckWritesTheClientHistory) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  didodevo::ResetSupervisorCodeCount();
  AddAnneWithCode("2468");
  // The three tables live in memory and stand in for the open files of the order entry. A column
  // is given as name, type, width and decimals. They are declared before the history function,
  // which is handed pointers to the first two and must not outlive them.
  xbase::MemTable client({{"CLIENTREF", 'N', 6, 0}});
  xbase::MemTable order({{"ORDER", 'N', 8, 0}});
  xbase::MemTable items({{"DELREF", 'N', 10, 0}});
  ASSERT_TRUE(client.append() && client.fieldPut("CLIENTREF", 42.0));
  ASSERT_TRUE(order.append() && order.fieldPut("ORDER", 1001.0));
  ASSERT_TRUE(items.append() && items.fieldPut("DELREF", 55.0));
  const auto history = didodevo::ClientRateHistory(&client, &order);
  // The item save appends the item: the line must name it, not the one the table stood on.
  auto saveItem = [&]() -> std::optional<double> {
    // A new item with reference 77 is appended and the table is then moved back to the first item,
    // 55. The line must carry the returned 77; a writer that read DELREF from the table's position
    // would store 55.
    if (!items.append() || !items.fieldPut("DELREF", 77.0)) return std::nullopt;
    const double saved = items.fieldGet("DELREF").number();
    items.goTop();
    return saved;
  };
  using didodevo::MinimumRateAuthorised;
  EXPECT_TRUE(MinimumRateAuthorised(
      true, 10, 20, "CLR6", [] { return 2468.0; }, saveItem, history));
  EXPECT_FALSE(MinimumRateAuthorised(
      true, 12.5, 20, "CLR6", [] { return 1111.0; }, saveItem, history));
  didodevo::ResetSupervisorCodeCount();

  didodevo::HISTORY lines;
  ASSERT_TRUE(lines.isOpen()) << lines.status().message();
  struct Line {
    std::string text;
    double delref;
  };
  std::vector<Line> got;
  // Both the move to the top and each skip report whether there is a record, so an empty history
  // would end the loop at once and fail the check for two lines below.
  for (bool more = lines.goTop(); more && !lines.eof(); more = lines.skip(1)) {
    EXPECT_EQ(lines.fieldGet("CLIENTREF").number(), 42);
    EXPECT_EQ(lines.fieldGet("ORDER").number(), 1001);
    EXPECT_FALSE(lines.fieldGet("INTFLAG").logic()) << "written by the system";
    got.push_back({lines.fieldGet("DESCRIPT").text(), lines.fieldGet("DELREF").number()});
  }
  ASSERT_EQ(got.size(), 2u);
  // The amount is added to the text when the line is written, with two decimals and padded on the
  // left: a rate of 10 ends in "10.00" and 12.5 in "12.50". The texts checked in the test before
  // this one come without it.
  EXPECT_EQ(got[0].text, "Minimum Rate Authorisation By : Anne Smith.  CLR6 - Amount : $         10.00");
  EXPECT_EQ(got[0].delref, 77);
  EXPECT_EQ(got[1].text, "Failed Minimum Rate Authorisation - Incorrect Code - Amount : $         12.50");
  EXPECT_EQ(got[1].delref, 0);
}

}  // namespace

namespace {

// Sets up folders as they may be found: users and counters are written into the tables directly,
// without the checks of the pages, and the windows then have to cope with them.
class UsersOfAFolder : public UsersWindows {
 protected:
  // A user written straight into the table, as an older program or a hand edit left it.
  void Plain(const char* userId, double payNo, bool inactive = false, const char* code = nullptr) {
    // From the id "ANNE" come the surname ANNESON, the first name ANNE and the password "pw". No
    // rights are set here; a test that needs them adds them with OrBits. The code is given as text
    // of digits and turned into a number, "2468" into 2468.
    USERS users;
    ASSERT_TRUE(users.table().append());
    ASSERT_TRUE(users.fieldPut("USERID", userId));
    ASSERT_TRUE(users.fieldPut("SURNAME", std::string(userId) + "SON"));
    ASSERT_TRUE(users.fieldPut("CNAMES", userId));
    ASSERT_TRUE(users.fieldPut("PAY_NO", payNo));
    ASSERT_TRUE(users.fieldPut("INACTIVE", inactive));
    if (code != nullptr) {
      ASSERT_TRUE(didodevo::SetAuthCode(users, std::stod(code)));
    }
    ASSERT_TRUE(didodevo::SetPassword(users, "pw"));
    ASSERT_TRUE(users.table().commit().ok());
    users.table().unlock();
    users.close();
  }
  void SetCounter(didodevo::Record r, double value) {
    // A generic function, since the two counter tables are different classes that share the calls
    // used here. It also closes the table it is given.
    auto put = [&](auto& t) {
      ASSERT_TRUE(t.table().lockRecord());
      ASSERT_TRUE(t.fieldPut("PAY_NO", value));
      ASSERT_TRUE(t.table().commit().ok());
      t.table().unlock();
      t.close();
    };
    if (r == didodevo::Record::kGcp) {
      didodevo::GCP gcp;
      put(gcp);
    } else {
      didodevo::GLASS glass;
      put(glass);
    }
  }
  // Adds a user with only a surname on the Details page; the window stays open.
  USERDETAILS* AddNamed(USERLIST& list, const char* surname) {
    USERDETAILS* d = list.SHOWDETAILS(1, true);
    EXPECT_NE(d, nullptr);
    if (d == nullptr) return nullptr;
    // Saves a surname and nothing else, so the new user has no user id and Read cannot find it by
    // name. Tests find it by its pay number, the highest one, or with ListOn and an empty id.
    qobject_cast<didodevo::USERFORM*>(d->pageOfId(1))->edit("SURNAME")->setText(surname);
    EXPECT_TRUE(d->ApplyButton());
    return d;
  }
  // Stands the list on the user with this user id.
  bool ListOn(USERLIST& list, const char* userId) {
    // Moves the list's own table, so the next SHOWDETAILS or USERFLAGS works on the user found.
    // The id is compared with letter case, and an empty id finds a user who has none. When nothing
    // matches the table is left at its end and the result is false.
    USERS& u = list.users();
    for (u.goTop(); !u.eof(); u.skip()) {
      if (runtime::AllTrim(u.fieldGet("USERID").text()) == userId) return true;
    }
    return false;
  }
};

// A new user's pay number is one past every number in use: GCP's counter,
// its older copy in GLASS and the users' own numbers (an older folder's
// users, inactive ones too), and the counter then holds it.
TEST_F(UsersOfAFolder, ANewUserDrawsPastEveryPayNumberInUse) {
  // The expected number is the largest of the two counters and all the users' numbers, plus one.
  // With GCP 4, GLASS 9 and a user 1 it is 10; with GCP 1, GLASS 0 and users 1 and 7 it is 8,
  // although 7 is inactive.
  struct Case {
    const char* name;
    double gcp, glass;
    std::vector<std::pair<double, bool>> users;  // pay number, inactive
    double expected;
  } cases[] = {
      {"GCP 0, the last number in GLASS", 0, 2, {{1, false}, {2, false}}, 3},
      {"both counters behind the users", 0, 0, {{1, false}, {2, false}}, 3},
      {"the common counter ahead", 5, 2, {{1, false}, {2, false}}, 6},
      {"the branch copy ahead of the common one", 4, 9, {{1, false}}, 10},
      {"an inactive user holds the largest", 1, 0, {{1, false}, {7, true}}, 8},
      {"an empty folder", 0, 0, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case needs an empty data folder. The start folder's glass.ini goes with it, so that
    // MakeFolder sets up both anew and no counter or user of the case before is left.
    std::filesystem::remove_all(folder_.sub("data"));
    std::filesystem::remove(start_ + "glass.ini");
    MakeFolder();
    SetCounter(didodevo::Record::kGcp, c.gcp);
    SetCounter(didodevo::Record::kGlass, c.glass);
    int n = 0;
    for (const auto& [payNo, inactive] : c.users) Plain(("U" + std::to_string(++n)).c_str(), payNo, inactive);
    ASSERT_TRUE(StartPlain());
    {
      USERLIST list(app_->oGWin);
      USERDETAILS* d = AddNamed(list, "NEWMAN");
      ASSERT_NE(d, nullptr);
      auto* form = Select<didodevo::USERFORM>(d, 1);
      ASSERT_NE(form, nullptr) << "the Details page is still the window's after the first save";
      EXPECT_EQ(form->PAY_NO->text().toStdString(), runtime::NTrim(c.expected));
      // A change after the first save updates the same user and draws no number.
      form->edit("PHONE")->setText("07 1111 2222");
      // A second Apply on the same window must update the record made by the first. The record
      // count checked below, the case's users plus one, would be one too high if it added another,
      // and the counter would have moved on.
      EXPECT_TRUE(d->ApplyButton());
      d->close();
    }
    USERS users;
    ASSERT_TRUE(users.setOrder("PAY_NO"));
    // In pay number order the last record is the one with the highest number. That this is NEWMAN
    // shows the number lies beyond all those in use.
    ASSERT_TRUE(users.goBottom());
    EXPECT_EQ(users.fieldGet("PAY_NO").number(), c.expected);
    EXPECT_EQ(runtime::AllTrim(users.fieldGet("SURNAME").text()), "NEWMAN");
    EXPECT_EQ(runtime::AllTrim(users.fieldGet("PHONE").text()), "07 1111 2222");
    EXPECT_EQ(users.recCount(), c.users.size() + 1);
    users.close();
    EXPECT_EQ(GcpPayNo(), c.expected) << "the counter holds the number given out";
    app_.reset();
  }
}

// The counter is committed before the user's record: a user record that
// fails then leaves a gap, never a number given twice.
TEST_F(UsersOfAFolder, TheNewUsersCounterIsCommittedBeforeTheUser) {
  MakeFolder();
  SetCounter(didodevo::Record::kGcp, 41);
  ASSERT_TRUE(StartPlain());
  USERLIST list(app_->oGWin);
  USERDETAILS* d = list.SHOWDETAILS(1, true);
  ASSERT_NE(d, nullptr);
  qobject_cast<didodevo::USERFORM*>(d->pageOfId(1))->edit("SURNAME")->setText("FIRST");
  // Listens to the user table and, at the moment a record is appended, reads the counter through a
  // table object of its own. It sees 42 only if the step from 41 was already committed; an
  // uncommitted one would still read 41. The value stays -1 if no append was reported.
  struct Watch : xbase::NotifyClient {
    double counterAtCommit = -1;
    void onNotify(xbase::DataServer&, int code) override {
      if (code != xbase::kNotifyAppend) return;
      didodevo::GCP gcp;  // as another workstation reads it
      counterAtCommit = gcp.fieldGet("PAY_NO").number();
      gcp.close();
    }
  } watch;
  d->users().attach(&watch);
  ASSERT_TRUE(d->ApplyButton());
  // The watcher is a local object and is destroyed before the list, so it must be taken off the
  // table while both still exist.
  d->users().detach(&watch);
  EXPECT_EQ(watch.counterAtCommit, 42) << "the counter was committed when the user's record was";
  d->close();
}

// The details window has a users table of its own: the list moving to
// another user (a click on BOB) changes nothing of what ANNE's window
// saves, its name line or the report restrictions it stores.
TEST_F(UsersOfAFolder, EveryPageWritesToTheWindowsOwnUserWhateverTheListDoes) {
  MakeFolder();
  Plain("ANNE", 1);
  Plain("BOB", 2);
  ASSERT_TRUE(StartPlain());
  USERLIST list(app_->oGWin);
  ASSERT_TRUE(ListOn(list, "ANNE"));
  USERDETAILS* d = list.SHOWDETAILS(7, false);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->MUSERNAME->text(), "ANNESON, ANNE");
  auto* reports = qobject_cast<didodevo::ARRSECURITY*>(d->pageOfId(7));
  ASSERT_NE(reports, nullptr);
  ASSERT_GE(reports->RBox->count(), 2);
  EXPECT_EQ(reports->payNo(), 1);
  reports->RBox->item(0)->setSelected(true);
  reports->RBox->item(1)->setSelected(true);
  auto* form = Select<didodevo::USERFORM>(d, 1);
  form->edit("PHONE")->setText("07 5555 1234");
  // ANNE's window holds unsaved changes on two pages while the list's table now stands on BOB. If
  // a page took its user from the list, the phone number or the two restrictions would end up with
  // BOB, pay number 2.
  ASSERT_TRUE(ListOn(list, "BOB"));  // the list moves before Apply
  QApplication::processEvents();
  EXPECT_EQ(d->MUSERNAME->text(), "ANNESON, ANNE") << "the window stays with its user";
  ASSERT_TRUE(d->ApplyButton());
  EXPECT_EQ(d->MUSERNAME->text(), "ANNESON, ANNE");
  d->close();
  auto restrictions = [](double payNo) {
    peldll::SecMen secMen;
    int rows = 0;
    (void)secMen.setOrder(0);
    // The comparison counts as 1 or 0, so the sum is the number of rows with this pay number.
    for (secMen.goTop(); !secMen.eof(); secMen.skip()) rows += secMen.fieldGet("PAYNO").number() == payNo;
    secMen.close();
    return rows;
  };
  EXPECT_EQ(restrictions(1), 2) << "ANNE's restrictions";
  EXPECT_EQ(restrictions(2), 0) << "none for BOB";
  auto phone = [](const char* id) {
    USERS users;
    (void)users.setOrder(0);
    // The question mark is kept when the user is not found, so that a missing BOB is not taken for
    // a BOB without a phone number.
    std::string p = "?";
    for (users.goTop(); !users.eof(); users.skip()) {
      if (runtime::AllTrim(users.fieldGet("USERID").text()) == id) p = runtime::AllTrim(users.fieldGet("PHONE").text());
    }
    users.close();
    return p;
  };
  EXPECT_EQ(phone("ANNE"), "07 5555 1234");
  EXPECT_EQ(phone("BOB"), "");
  EXPECT_EQ(Read("BOB").payNo, 2);
}

// Restrictions that cannot be stored are told, and Apply keeps its buttons.
TEST_F(UsersOfAFolder, ReportRestrictionsNotStoredAreTold) {
  MakeFolder();
  Plain("ANNE", 1);
  ASSERT_TRUE(StartPlain());
  USERLIST list(app_->oGWin);
  ASSERT_TRUE(ListOn(list, "ANNE"));
  USERDETAILS* d = list.SHOWDETAILS(7, false);
  ASSERT_NE(d, nullptr);
  auto* reports = qobject_cast<didodevo::ARRSECURITY*>(d->pageOfId(7));
  ASSERT_NE(reports, nullptr);
  reports->RBox->item(0)->setSelected(true);
  // The restrictions table is gone (a damaged folder): nothing can be stored.
  const std::filesystem::path secmen = std::filesystem::path(data_) / "SecMen.dbf";
  ASSERT_TRUE(std::filesystem::exists(secmen));
  // Renaming the file makes the table impossible to open, while the rest of the folder still
  // works. Moving it back later lets the same window try again with the choice it has kept.
  std::filesystem::rename(secmen, secmen.string() + ".away");
  sink_.boxes.clear();
  EXPECT_FALSE(d->ApplyButton());
  EXPECT_TRUE(Said("The Report Restrictions Were Not All Stored"));
  EXPECT_TRUE(d->lButtonsOn) << "Apply stays for another try";
  EXPECT_TRUE(reports->RBox->item(0)->isSelected()) << "the choice stays";
  sink_.boxes.clear();
  // The page's own button has to report the failure in the same words as Apply.
  reports->AddButton();
  EXPECT_TRUE(Said("The Report Restrictions Were Not All Stored"));
  std::filesystem::rename(secmen.string() + ".away", secmen);
  {
    // A click of its own: the failed openings of the clicks before stood for them alone.
    const xbase::CommandStart click;
    EXPECT_TRUE(d->ApplyButton());
  }
  d->close();
}

// Nobody grants a module or right they do not hold, through a second
// account either: an administrator holding the employee right and Utilities
// makes CARL with every box ticked; CARL gets what the administrator holds.
TEST_F(UsersOfAFolder, NobodyGrantsARightTheyDoNotHold) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  const uint32_t admin = didodevo::rights::kUtilities | didodevo::rights::kUpdateEmployeeDetails;
  app_->nSecurity = static_cast<int32_t>(admin);
  USERLIST list(app_->oGWin);
  USERDETAILS* d = AddNamed(list, "CARL");
  ASSERT_NE(d, nullptr);
  auto* modules = Select<USERMODULES>(d, 2);
  ASSERT_NE(modules, nullptr);
  // A box can be ticked when the session holds its right and the box is not fixed as disabled.
  // kDisableOrderPricing is the exception: it takes something away from the user, so someone who
  // does not hold it may still give it.
  for (const auto& r : didodevo::kRightBoxes) {
    QCheckBox* b = modules->box(r.variable);
    const bool held = (admin & r.bit) != 0 || r.bit == didodevo::rights::kDisableOrderPricing;
    EXPECT_EQ(b->isEnabled(), held && !r.disabled) << r.caption;
    // Ticking from the program works on disabled boxes too. Each right is thus asked for, and the
    // save itself has to cut the word down to what the session holds.
    b->setChecked(true);  // even where the box is disabled
  }
  ASSERT_TRUE(d->ApplyButton());
  d->close();
  USERS users;
  ASSERT_TRUE(users.setOrder("PAY_NO"));
  ASSERT_TRUE(users.goBottom());
  const uint32_t word = didodevo::SecurityWordFromValue(users.fieldGet("SECMODULE").number());
  users.close();
  EXPECT_EQ(word, admin | didodevo::rights::kDisableOrderPricing) << "what the administrator holds, and a restriction";
  // A session without logon holds every right: every box it may tick.
  app_->nSecurity = static_cast<int32_t>(didodevo::rights::kAllRights);
  // CARL was saved with a surname only, so the empty user id finds him. The list then stands on
  // him for the second window.
  ASSERT_TRUE(ListOn(list, ""));
  d = list.SHOWDETAILS(2, false);
  ASSERT_NE(d, nullptr);
  modules = qobject_cast<USERMODULES*>(d->pageOfId(2));
  EXPECT_TRUE(modules->box("SBOX")->isEnabled());
  EXPECT_TRUE(modules->box("MCREDITTOTAL")->isEnabled());
  d->close();
}

// The logon compares user ids without letter case: a second user id that
// it would take for the first is refused; a user keeps their own in any case.
TEST_F(UsersOfAFolder, AUserIdTheLogonWouldTakeForAnotherIsRefused) {
  MakeFolder();
  Plain("anne", 1);
  Plain("OLD", 2, true);  // inactive: may be made active again
  ASSERT_TRUE(StartPlain());
  USERLIST list(app_->oGWin);
  USERDETAILS* d = AddNamed(list, "BROWN");
  ASSERT_NE(d, nullptr);
  auto* logon = Select<USERLOGON>(d, 3);
  struct Case {
    // "ANNE" and "Anne  " match "anne" once case and trailing blanks are ignored, and "old"
    // matches the inactive OLD. "anne2" is a different id and is stored; its user draws pay number
    // 3, after the 1 and 2 in use.
    const char* id;
    bool saved;
  } cases[] = {{"ANNE", false}, {"Anne  ", false}, {"old", false}, {"anne2", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    logon->MUSERID->setText(c.id);
    // The password is entered again for each try, so a refusal comes from the user id and not from
    // a missing password.
    logon->MPASSWORD->setText("pw123456");
    sink_.boxes.clear();
    EXPECT_EQ(d->ApplyButton(), c.saved);
    if (!c.saved) {
      EXPECT_TRUE(Said("Is Already In Use - Please Enter Another User Id"));
    }
  }
  d->close();
  EXPECT_EQ(Read("anne2").payNo, 3);
  // anne changes the case of her own id.
  ASSERT_TRUE(ListOn(list, "anne"));
  d = list.SHOWDETAILS(3, false);
  ASSERT_NE(d, nullptr);
  // The check has to leave out the user's own record, otherwise "Anne" would be refused because
  // "anne" is in use by herself.
  qobject_cast<USERLOGON*>(d->pageOfId(3))->MUSERID->setText("Anne");
  EXPECT_TRUE(d->ApplyButton());
  d->close();
  EXPECT_EQ(Read("Anne").payNo, 1);
}

// A supervisor code names the one who authorised: a code another active
// user holds is refused on the rights page.
TEST_F(UsersOfAFolder, ACodeAnotherActiveUserHoldsIsRefused) {
  MakeFolder();
  Plain("ANNE", 1, false, "2468");
  Plain("OLD", 2, true, "1357");  // inactive: the code counts for nobody
  Plain("BOB", 3);
  ASSERT_TRUE(StartPlain());
  USERLIST list(app_->oGWin);
  ASSERT_TRUE(ListOn(list, "BOB"));
  USERDETAILS* d = list.SHOWDETAILS(2, false);
  ASSERT_NE(d, nullptr);
  auto* modules = qobject_cast<USERMODULES*>(d->pageOfId(2));
  modules->MAUTHCODE->setText("2468");
  sink_.boxes.clear();
  EXPECT_FALSE(d->ApplyButton());
  EXPECT_TRUE(Said("That Security Code Is Held By Another Team Member"));
  // The refused save leaves BOB's field empty. The same window then takes 1357, because its other
  // holder is inactive and the code authorises nobody there.
  EXPECT_EQ(Read("BOB").code, "") << "nothing stored";
  modules->MAUTHCODE->setText("1357");
  EXPECT_TRUE(d->ApplyButton());
  d->close();
  EXPECT_TRUE(didodevo::IsStoredForm(Read("BOB").code));
  // ANNE may store her own code again.
  ASSERT_TRUE(ListOn(list, "ANNE"));
  d = list.SHOWDETAILS(2, false);
  qobject_cast<USERMODULES*>(d->pageOfId(2))->MAUTHCODE->setText("2468");
  EXPECT_TRUE(d->ApplyButton());
  d->close();
}

// Nobody changes a user who holds more than they do: the password, user
// id, Inactive flag (on the page and by the list's cell), supervisor code
// and rights of a user holding a right or module the editor lacks are
// refused in words and stay; within what the editor holds they change.
TEST_F(UsersOfAFolder, NobodyChangesAUserWhoHoldsMoreThanTheyDo) {
  // What most of the editors below hold: the module of the user list and the right to update
  // employees. A target with any further right, apart from the pricing restriction, is out of this
  // editor's reach.
  constexpr uint32_t kLesser = rights::kUtilities | rights::kUpdateEmployeeDetails;
  enum class What { kPassword, kUserId, kInactivePage, kInactiveCell, kCode, kRights, kDelete };
  // The rule behind stands: take the target's word, remove the editor's bits and
  // kDisableOrderPricing, and the change is allowed when nothing is left. A peer with kLesser
  // leaves nothing; kLesser with Order Entry leaves Order Entry and is refused. The delete cases
  // give the editor Accounts Receivable too, which is still far from every right.
  const struct Case {
    const char* name;
    uint32_t editor, target;
    What what;
    bool stands;
  } cases[] = {
      {"the all-rights administrator's password", kLesser, rights::kAllRights, What::kPassword, false},
      {"its user id", kLesser, rights::kAllRights, What::kUserId, false},
      {"its Inactive box", kLesser, rights::kAllRights, What::kInactivePage, false},
      {"its Inactive cell", kLesser, rights::kAllRights, What::kInactiveCell, false},
      {"its supervisor code", kLesser, rights::kAllRights, What::kCode, false},
      {"its rights boxes", kLesser, rights::kAllRights, What::kRights, false},
      {"its record, deleted from the list", kLesser | rights::kAccountsReceivable, rights::kAllRights, What::kDelete,
       false},
      {"a user with one module more", kLesser, kLesser | rights::kOrderEntry, What::kPassword, false},
      {"the selection edition's bit, which has no box", kLesser, kLesser | rights::kSelectionEdition,
       What::kInactiveCell, false},
      {"a peer's password", kLesser, kLesser, What::kPassword, true},
      {"a peer's Inactive cell", kLesser, kLesser, What::kInactiveCell, true},
      {"a lesser user's code", kLesser, rights::kUtilities, What::kCode, true},
      {"a lesser user's rights", kLesser, rights::kUtilities, What::kRights, true},
      {"a lesser user, deleted from the list", kLesser | rights::kAccountsReceivable, rights::kUtilities, What::kDelete,
       true},
      {"a user restricted from pricing", kLesser, rights::kUtilities | rights::kDisableOrderPricing, What::kUserId,
       true},
      {"a session of every right", rights::kAllRights, rights::kAllRights, What::kPassword, true},
  };
  MakeFolder();
  int n = 0;
  for (const Case& c : cases) {
    // Each case has a user of its own, T1, T2 and so on, numbered in the order of the table. A
    // password changed or a record deleted in one case therefore cannot affect the next. The
    // second loop counts n again from 0 to reach the same names.
    const std::string id = "T" + std::to_string(++n);
    Plain(id.c_str(), n);
    OrBits(id.c_str(), c.target);
  }
  ASSERT_TRUE(StartPlain());
  USERLIST list(app_->oGWin);
  n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string id = "T" + std::to_string(++n);
    app_->nSecurity = static_cast<int32_t>(c.editor);
    const Stored was = Read(id.c_str());
    ASSERT_TRUE(ListOn(list, id.c_str()));
    sink_.boxes.clear();
    bool saved = false;
    if (c.what == What::kInactiveCell) {
      saved = list.USERFLAGS("INACTIVE");
    } else if (c.what == What::kDelete) {
      // The sink answers yes to the question before deleting, and is set back afterwards so that
      // later cases do not confirm by accident. With no rows selected in the grid, Delete works on
      // the user the list stands on.
      sink_.answer = true;
      list.oGrid->selectNone();
      ASSERT_TRUE(list.DeleteRows());
      sink_.answer = false;
      USERS all;
      (void)all.setOrder("PAY_NO");
      // DeleteRows returns true in both outcomes, so the result is read from the table: the user
      // counts as deleted when the pay number is not found or its record carries the deleted mark.
      saved = !all.seek(runtime::Value(was.payNo)) || all.deleted();
      EXPECT_EQ(saved, c.stands) << "deleted";
      EXPECT_EQ(Said("This Team Member Holds Rights You Do Not Hold"), !c.stands);
      // The checks below read the user's record and log on with it, which makes no sense for a
      // deleted user.
      continue;
    } else {
      const bool logonPage = c.what == What::kPassword || c.what == What::kUserId;
      USERDETAILS* d = list.SHOWDETAILS(logonPage ? 3 : 2, false);
      ASSERT_NE(d, nullptr);
      if (c.what == What::kPassword) qobject_cast<USERLOGON*>(d->pageOfId(3))->MPASSWORD->setText("taken over");
      if (c.what == What::kUserId) qobject_cast<USERLOGON*>(d->pageOfId(3))->MUSERID->setText(("N" + id).c_str());
      auto* modules = qobject_cast<USERMODULES*>(d->pageOfId(2));
      if (c.what == What::kInactivePage) modules->MINACTIVE->setChecked(true);
      if (c.what == What::kCode) modules->MAUTHCODE->setText("97531");
      if (c.what == What::kRights) modules->box("UBOX")->setChecked(false);
      saved = d->ApplyButton();
      d->close();
    }
    EXPECT_EQ(saved, c.stands);
    EXPECT_EQ(Said("This Team Member Holds Rights You Do Not Hold"), !c.stands);
    // Told once: the refusal is not followed by a box that says less.
    if (!c.stands) {
      // The refusal must be the single message. A second, more general box such as one saying that
      // the record was not saved would hide the reason.
      EXPECT_EQ(sink_.texts().size(), 1u) << sink_.texts().back();
    }
    // A changed user id is the one thing that moves the record to another name: where the change
    // stands, T15 is afterwards found as NT15. In the other cases the old id still leads to it.
    const std::string nowId = c.what == What::kUserId && c.stands ? "N" + id : id;
    const Stored now = Read(nowId.c_str());
    ASSERT_EQ(now.payNo, was.payNo) << "the user is found by the id it now has";
    USERS users;
    // Both passwords are tried in every case that gets here. "taken over" must work only after a
    // password change that stands, and "pw" must go on working unless it was replaced or the user
    // is now inactive.
    EXPECT_EQ(didodevo::VerifyLogon(users, nowId, "taken over").accepted, c.stands && c.what == What::kPassword);
    EXPECT_EQ(didodevo::VerifyLogon(users, nowId, "pw").accepted,
              !(c.stands && c.what == What::kPassword) && !now.inactive);
    users.close();
    const bool inactivates = c.what == What::kInactivePage || c.what == What::kInactiveCell;
    EXPECT_EQ(now.inactive, c.stands && inactivates);
    // Each comparison asks whether the field changed and whether it was meant to. That also
    // catches a save that changes a field the case did not touch.
    EXPECT_EQ(now.code != was.code, c.stands && c.what == What::kCode);
    EXPECT_EQ(now.word != was.word, c.stands && c.what == What::kRights);
  }
  app_->nSecurity = static_cast<int32_t>(rights::kAllRights);
}

// Whichever window changes him, the last user of every right stays able to
// log on, told; with another beside him the same change stands.
TEST_F(UsersOfAFolder, TheLastUserOfEveryRightStaysAbleToLogOn) {
  enum class What { kInactiveCell, kInactivePage, kRights, kDelete };
  const struct Case {
    const char* name;
    What what;
  } cases[] = {
      {"the Inactive cell", What::kInactiveCell},
      {"the Inactive box", What::kInactivePage},
      {"a rights box", What::kRights},
      {"the list's Delete", What::kDelete},
  };
  MakeFolder();
  Plain("BOSS", 1);
  OrBits("BOSS", rights::kAllRights);
  Plain("CLERK", 2);
  OrBits("CLERK", rights::kUtilities);
  ASSERT_TRUE(StartPlain());
  app_->nSecurity = static_cast<int32_t>(rights::kAllRights);
  USERLIST list(app_->oGWin);
  // Makes the change on the user the list stands on and tells whether it went through. For a
  // deletion the answer comes from the file, where a missing BOSS gives pay number -1; for the
  // details window it is the result of Apply.
  const auto change = [&](What what) {
    if (what == What::kInactiveCell) return list.USERFLAGS("INACTIVE");
    if (what == What::kDelete) {
      sink_.answer = true;
      list.oGrid->selectNone();
      EXPECT_TRUE(list.DeleteRows());
      sink_.answer = false;
      return Read("BOSS").payNo < 0;
    }
    USERDETAILS* d = list.SHOWDETAILS(2, false);
    EXPECT_NE(d, nullptr);
    if (d == nullptr) return false;
    auto* modules = qobject_cast<USERMODULES*>(d->pageOfId(2));
    if (what == What::kInactivePage) modules->MINACTIVE->setChecked(true);
    // Clearing Utilities is enough: a word without that bit is no longer every right, so BOSS
    // would stop being an administrator even though he could still log on.
    if (what == What::kRights) modules->box("UBOX")->setChecked(false);
    const bool saved = d->ApplyButton();
    d->close();
    return saved;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ListOn(list, "BOSS"));
    sink_.boxes.clear();
    EXPECT_FALSE(change(c.what));
    EXPECT_TRUE(Said(didodevo::kLastAdministratorText)) << ::testing::PrintToString(sink_.texts());
    // Checked after each attempt, since the cases use the same BOSS one after another and a change
    // that slipped through would distort the next case.
    const Stored now = Read("BOSS");
    EXPECT_EQ(now.word, rights::kAllRights);
    EXPECT_FALSE(now.inactive);
    USERS users;
    EXPECT_TRUE(didodevo::VerifyLogon(users, "BOSS", "pw").accepted);
  }
  // CLERK is active, has the password "pw" and now holds every right. With that someone remains
  // who can do all that BOSS could, and the change refused before goes through.
  OrBits("CLERK", rights::kAllRights);
  ASSERT_TRUE(ListOn(list, "BOSS"));
  EXPECT_TRUE(change(What::kInactiveCell)) << "another can log on";
  EXPECT_TRUE(Read("BOSS").inactive);
}

// The tries are kept in the data folder: three wrong codes bar the codes
// of this workstation and user in another start of the program too.
TEST_F(UsersOfAFolder, WrongCodesBarTheCodesAcrossAStartOfTheProgram) {
  MakeFolder();
  Plain("ANNE", 1, false, "2468");
  ASSERT_TRUE(StartPlain());
  // Two pipes keep the programs in step: a byte through go tells the second one to begin, and
  // answer brings its verdict back.
  int go[2];
  int answer[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(answer), 0);
  // The second program starts before any code is typed.
  const pid_t second = ::fork();
  ASSERT_GE(second, 0);
  if (second == 0) {
    char c = 0;
    // The second program waits here until the first has typed its wrong codes. Being forked before
    // them, it has no count of them in its memory and can learn of them only from the data folder.
    if (::read(go[0], &c, 1) != 1) ::_exit(9);
    const auto check = didodevo::VerifySupervisorCode(2468);
    // The verdict travels as one character, '0' plus its number, and the first program subtracts
    // '0' again. The second ends with _exit, so it does not run the exit handlers and destructors
    // it shares with the first.
    const char verdict = static_cast<char>('0' + static_cast<int>(check.verdict));
    (void)!::write(answer[1], &verdict, 1);
    ::_exit(0);
  }
  using didodevo::CodeVerdict;
  for (double wrong : {1.0, 2.0, 3.0}) EXPECT_EQ(didodevo::VerifySupervisorCode(wrong).verdict, CodeVerdict::kWrong);
  EXPECT_EQ(didodevo::WrongSupervisorCodes(), 3);
  ASSERT_EQ(::write(go[1], "g", 1), 1);
  char verdict = 0;
  ASSERT_EQ(::read(answer[0], &verdict, 1), 1);
  int status = 0;
  ::waitpid(second, &status, 0);
  EXPECT_EQ(verdict - '0', static_cast<int>(CodeVerdict::kBarred)) << "the other program refuses the right code";
  EXPECT_EQ(didodevo::VerifySupervisorCode(2468).verdict, CodeVerdict::kBarred);
  for (int fd : {go[0], go[1], answer[0], answer[1]}) ::close(fd);
  didodevo::CODETRY tries;
  ASSERT_TRUE(tries.isOpen()) << "the tries are a table of the data folder";
  // Three wrong tries and a refused check by another process leave one row, so the tries are
  // counted in a row and not added as one row each.
  EXPECT_EQ(tries.recCount(), 1u);
  tries.close();
}

// The user look-ups by pay number: inactive users are found, pay numbers
// of 0 or below and unknown ones give empty values.
TEST_F(UsersOfAFolder, UserLookUpsFindInactiveUsersAndNothingBelowOne) {
  MakeFolder();
  Plain("ANNE", 1);
  Plain("OLD", 5, true);
  ASSERT_TRUE(StartPlain());
  using didodevo::SHOWUSERID;
  using didodevo::USERFIELD;
  using didodevo::USERNAME;
  // A number without a user must give empty texts, 0 and false and not an error, since 0 and
  // negative pay numbers reach these calls as well. The last column is what PAY_NO reads back: the
  // number itself when found, otherwise 0.
  struct Case {
    double payNo;
    const char* id;
    const char* name;
    double fieldPayNo;
  } cases[] = {
      {1, "ANNE", "ANNE ANNESON", 1},
      {5, "OLD", "OLD OLDSON", 5},
      {0, "", "", 0},
      {-1, "", "", 0},
      {-5, "", "", 0},
      {99, "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payNo);
    EXPECT_EQ(SHOWUSERID(c.payNo), c.id);
    EXPECT_EQ(USERNAME(c.payNo), c.name);
    EXPECT_EQ(USERFIELD(c.payNo, "PAY_NO").number(), c.fieldPayNo);
    EXPECT_EQ(USERFIELD(c.payNo, "INACTIVE").logic(), c.payNo == 5);
  }
  // A field name the table does not have gives nil even for an existing user, which tells it apart
  // from a field that is merely empty.
  EXPECT_TRUE(USERFIELD(1, "NOSUCHFIELD").isNil());
}

}  // namespace

#include <QMdiArea>
#include <QMdiSubWindow>

#include "didodevo/app/settings/user_running_sheets.h"
#include "didodevo/data/production/runningsheet.h"
#include "didodevo/data/production/station.h"
#include "didodevo/delivery/windows/running_sheet_details.h"

namespace {

using didodevo::USERRUNNINGSHEET;

struct Cell {
  const char* column;
  runtime::Value value;
};

// Appends one record to the table class T and fills the named columns; the others keep what an
// appended record starts with. T needs the calls table() and fieldPut. The table object ends with
// the function.
template <class T>
void AddTo(std::initializer_list<Cell> cells) {
  T t;
  ASSERT_TRUE(t.table().append());
  for (const Cell& c : cells) ASSERT_TRUE(t.fieldPut(c.column, c.value)) << c.column;
  ASSERT_TRUE(t.table().commit().ok());
}

// For the pages about drivers, stations and running sheets. Its tests switch to module 16, so the
// clean-up of the module id is done in TearDown and not at the end of each test.
class DriverPages : public UsersWindows {
 protected:
  // Fields of a user's record as another workstation would set them.
  void Put(const char* userId, std::initializer_list<Cell> cells) {
    USERS users;
    (void)users.setOrder(0);
    for (users.goTop(); !users.eof(); users.skip()) {
      if (runtime::AllTrim(users.fieldGet("USERID").text()) != userId) continue;
      ASSERT_TRUE(users.table().lockRecord());
      for (const Cell& c : cells) ASSERT_TRUE(users.fieldPut(c.column, c.value)) << c.column;
      ASSERT_TRUE(users.table().commit().ok());
      users.table().unlock();
    }
  }
  // Gives -1 when there is no such user. The tests expect 0 for an empty station, so a missing
  // user does not pass for one without a station.
  double Field(const char* userId, const char* column) {
    USERS users;
    (void)users.setOrder(0);
    for (users.goTop(); !users.eof(); users.skip()) {
      if (runtime::AllTrim(users.fieldGet("USERID").text()) == userId) return users.fieldGet(column).number();
    }
    return -1;
  }
  // The running-sheet numbers the page's grid shows, top to bottom.
  static std::vector<double> Shown(USERRUNNINGSHEET& page) {
    // Goes through the grid and not the table, so the result has the grid's order and leaves out
    // the sheets its page does not show.
    std::vector<double> refs;
    page.oGrid->forEachRow([&refs](xbase::DataServer& s) { refs.push_back(s.fieldGet("RUNREF").number()); });
    return refs;
  }
  // The users list of the Production module, opened from its menu line.
  USERLIST* Drivers() {
    // The module is set first because the list reads it when it is built. The command creates the
    // window inside the main window, where it becomes the active child, and that is how it is
    // found.
    peldll::ModuleID(16);
    EXPECT_EQ(app_->oGWin->runCommand("USERLIST"), gui::Answered::kCreated);
    return qobject_cast<USERLIST*>(app_->oGWin->activeChildWindow());
  }
  void TearDown() override {
    // TearDown also runs after a failed ASSERT, so the module id is put back even when a test
    // stops half way. The base class then does its own clean-up.
    peldll::ModuleID(-1);
    UsersWindows::TearDown();
  }
};

TEST_F(DriverPages, TheStationBoxesListEveryStationByNameAndStoreItsReference) {
  MakeFolder();
  // The names are chosen to show a sort without regard to case: "cutting table" must come before
  // "Zebra Edger", while a plain byte order would put the small c last. The records are added in
  // yet another order.
  AddTo<didodevo::STATION>({{"STATIONREF", 20.0}, {"DESCRIPT", "Zebra Edger"}, {"STATTYPE", "2"}});
  AddTo<didodevo::STATION>({{"STATIONREF", 10.0}, {"DESCRIPT", "cutting table"}, {"STATTYPE", "1"}});
  AddTo<didodevo::STATION>({{"STATIONREF", 11.0}, {"DESCRIPT", "Auto Cutter"}, {"STATTYPE", "1"}});
  ASSERT_TRUE(StartPlain());
  USERLIST list(app_->oGWin);
  USERDETAILS* d = AddAnne(list, "pw123456");
  ASSERT_NE(d, nullptr);
  d->close();
  // 99: a station since removed.
  Put("anne", {{"PRODSTAT", 11.0}, {"PRODSTAT1", 0.0}, {"PRODSTAT2", 99.0}});
  list.users().goTop();
  d = list.SHOWDETAILS(2, false);
  ASSERT_NE(d, nullptr);
  auto* modules = Select<USERMODULES>(d, 2);
  ASSERT_NE(modules, nullptr);
  for (QComboBox* box : modules->stations) {
    QStringList names;
    for (int i = 0; i < box->count(); ++i) names << box->itemText(i);
    EXPECT_EQ(names, (QStringList{"", "Auto Cutter", "cutting table", "Zebra Edger"}))
        << box->objectName().toStdString();
    EXPECT_FALSE(box->isEditable()) << "a station is chosen, not typed";
  }
  // The three boxes show the three states a stored number can have: 11 finds its station, 0
  // selects the blank line, and 99 finds nothing and leaves the box without a selection. The last
  // two look alike but differ in what a save does.
  EXPECT_EQ(modules->stations[0]->currentText(), "Auto Cutter");
  EXPECT_EQ(modules->stations[1]->currentText(), "") << "0 is no station";
  EXPECT_EQ(modules->stations[2]->currentIndex(), -1) << "a station not on file shows none";
  // The blank line is chosen on purpose and must store 0, while box 2, left at index -1, must keep
  // its 99. A save that wrote 0 for "nothing selected" would lose a reference the user did not
  // touch.
  modules->stations[0]->setCurrentIndex(0);
  modules->stations[1]->setCurrentIndex(modules->stations[1]->findText("Zebra Edger"));
  modules->stations[3]->setCurrentIndex(modules->stations[3]->findText("cutting table"));
  ASSERT_TRUE(d->ApplyButton());
  EXPECT_EQ(Field("anne", "PRODSTAT"), 0) << "the blank line stores no station";
  EXPECT_EQ(Field("anne", "PRODSTAT1"), 20);
  EXPECT_EQ(Field("anne", "PRODSTAT2"), 99) << "a station not chosen again stays as stored";
  EXPECT_EQ(Field("anne", "PRODSTAT3"), 10);
  EXPECT_EQ(Field("anne", "PRODSTAT4"), 0);
  d->close();
}

TEST_F(DriverPages, TheRunningSheetsPageListsTheDriversSheetsAndOpensOrAddsThem) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  {
    USERLIST list(app_->oGWin);
    USERDETAILS* d = AddAnne(list, "pw123456");
    ASSERT_NE(d, nullptr);
    d->close();
  }
  Put("anne", {{"ISDRIVER", true}});
  const double anne = Field("anne", "PAY_NO");
  ASSERT_GT(anne, 0);
  using runtime::Date;
  // Sheets 21 and 22 are the driver's, dated the 5th and the 1st of March. 23 belongs to another
  // pay number and 24 to none, so neither may appear, and the latest date first gives 21, 22.
  AddTo<didodevo::RUNNINGSHEET>(
      {{"RUNREF", 21.0}, {"PAYNO", anne}, {"RUNDATE", runtime::Value(Date::FromYmd(2026, 3, 5))}});
  AddTo<didodevo::RUNNINGSHEET>(
      {{"RUNREF", 22.0}, {"PAYNO", anne}, {"RUNDATE", runtime::Value(Date::FromYmd(2026, 3, 1))}});
  AddTo<didodevo::RUNNINGSHEET>(
      {{"RUNREF", 23.0}, {"PAYNO", anne + 1000}, {"RUNDATE", runtime::Value(Date::FromYmd(2026, 3, 2))}});
  AddTo<didodevo::RUNNINGSHEET>(
      {{"RUNREF", 24.0}, {"PAYNO", 0.0}, {"RUNDATE", runtime::Value(Date::FromYmd(2026, 3, 3))}});
  USERLIST* drivers = Drivers();
  ASSERT_NE(drivers, nullptr);
  drivers->users().goTop();
  ASSERT_FALSE(drivers->users().eof());
  ASSERT_EQ(app_->oGWin->runCommand("SHOWUSERRUN"), gui::Answered::kWindow);
  // A QPointer turns null by itself when Qt deletes the window, so a later check on it does not
  // reach into freed memory.
  QPointer<USERDETAILS> d = drivers->lastDetails();
  ASSERT_TRUE(d);
  std::vector<std::string> tabs;
  for (const peldll::TabEntry& e : d->aTabs) tabs.push_back(e.caption);
  EXPECT_EQ(tabs, (std::vector<std::string>{"Notes", "Running Sheets"}));
  auto* page = qobject_cast<USERRUNNINGSHEET*>(d->pageOfId(6));
  ASSERT_NE(page, nullptr) << "opened on its Running Sheets page";
  EXPECT_EQ(d->currentPage(), page);
  EXPECT_EQ(Shown(*page), (std::vector<double>{21, 22})) << "the driver's own sheets, by run date, the latest first";
  EXPECT_NE(page->oGrid->getColumn("AREA"), nullptr);
  EXPECT_EQ(page->oGrid->getColumn("DRINAME"), nullptr) << "no driver column on the driver's own page";
  const QString out = qEnvironmentVariable("GLASS_PICTURES");
  if (!out.isEmpty()) {
    QApplication::processEvents();
    EXPECT_TRUE(app_->oGWin->grab().save(out + "/user-details-running-sheets.png"));
  }

  // View: the sheet on its Orders page.
  page->sheets().goTop();
  page->VIEWFORM();
  QPointer<didodevo::delivery::RUNSHTDETAILS> sheet = page->lastDetails();
  ASSERT_TRUE(sheet);
  // ACTION is false for a sheet opened to be viewed and true for one being added, as checked again
  // after ADDRECORD.
  EXPECT_FALSE(sheet->ACTION);
  EXPECT_NE(qobject_cast<didodevo::delivery::RUNSHTORDER*>(sheet->currentPage()), nullptr);
  EXPECT_EQ(sheet->Sheet(), 21);
  sheet->close();

  // Add: a new sheet with the user as its driver.
  page->ADDRECORD();
  sheet = page->lastDetails();
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(sheet->ACTION);
  ASSERT_NE(sheet->form(), nullptr);
  EXPECT_EQ(sheet->form()->MPAY_NO->currentData().toDouble(), anne);
  sheet->close();

  // The page is a list: Apply saves the user and leaves the sheets alone.
  EXPECT_TRUE(d->ApplyButton());
  // Still the four sheets written at the start: the new one was opened and closed without saving,
  // and Apply on the user window wrote none.
  didodevo::RUNNINGSHEET all;
  EXPECT_EQ(all.table().recCount(), 4u);
  d->close();
}

TEST_F(DriverPages, ADriverWithNoSheetsShowsAnEmptyPageAndTheLineNeedsTheRight) {
  MakeFolder();
  ASSERT_TRUE(StartPlain());
  {
    USERLIST list(app_->oGWin);
    USERDETAILS* d = AddAnne(list, "pw123456");
    ASSERT_NE(d, nullptr);
    d->close();
  }
  Put("anne", {{"ISDRIVER", true}});
  // A sheet of pay number 999 makes sure the page is empty because of its choice by driver and not
  // because the table has no records.
  AddTo<didodevo::RUNNINGSHEET>({{"RUNREF", 23.0}, {"PAYNO", 999.0}});
  USERLIST* drivers = Drivers();
  ASSERT_NE(drivers, nullptr);
  drivers->users().goTop();
  ASSERT_EQ(app_->oGWin->runCommand("SHOWUSERRUN"), gui::Answered::kWindow);
  QPointer<USERDETAILS> d = drivers->lastDetails();
  ASSERT_TRUE(d);
  auto* page = qobject_cast<USERRUNNINGSHEET*>(d->pageOfId(6));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(Shown(*page).empty());
  page->ADDRECORD();
  ASSERT_TRUE(page->lastDetails());
  // With no sheet to copy from, the new one still gets its driver, so the pay number comes from
  // the window's user.
  EXPECT_EQ(page->lastDetails()->form()->MPAY_NO->currentData().toDouble(), Field("anne", "PAY_NO"));
  page->lastDetails()->close();
  d->close();

  app_->nSecurity = static_cast<int32_t>(didodevo::rights::kProduction);
  sink_.boxes.clear();
  QApplication::processEvents();
  // Commands go to the active child window. The windows opened and closed before may have changed
  // which one that is, so the list is made active again; otherwise the command might not reach it.
  app_->oGWin->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(drivers->parentWidget()));
  drivers->users().goTop();
  const QPointer<USERDETAILS> before = drivers->lastDetails();
  // The list still answers the command, so the result is the same as with the right. The refusal
  // shows in the unchanged lastDetails and in the one message box.
  EXPECT_EQ(app_->oGWin->runCommand("SHOWUSERRUN"), gui::Answered::kWindow);
  EXPECT_EQ(drivers->lastDetails(), before) << "no details window without the right";
  ASSERT_EQ(sink_.boxes.size(), 1u);
  EXPECT_EQ(sink_.boxes[0].text, "Access Denied");
}

}  // namespace
