// The contact window through the running program: a contact added from the
// client's Contacts page with the next number (a full counter refusing), its
// Details page writing only what the user changed, its portal password
// stored as a hash and checked, the rights word, a user id taken refused,
// and the contact list opening the window with the contact's own client.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "didodevo/clients/windows/client_details.h"
#include "didodevo/clients/windows/client_form.h"
#include "didodevo/clients/windows/client_list.h"
#include "didodevo/clients/windows/client_lists.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/clients/windows/contact_details.h"
#include "didodevo/clients/windows/contact_form.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/clients/contact.h"
#include "didodevo/data/settings/gcp.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/colour_schemes.h"
#include "platform/runtime/strfuncs.h"
#include "helpers/pel3dll/paths.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/support/crash_points.h"
#include "tests/support/folder_change.h"

namespace didodevo::clients {
namespace contact_windows_test {

// A value that is not a number reads as 0, so an assertion that expects 0 accepts an empty column
// as well as a stored zero.
double Num(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}
// Trailing blanks are trimmed, so a value compares equal whatever the width of its column; a value
// that is not text reads as an empty string.
std::string Text(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isText() ? runtime::Trim(v.text()) : std::string();
}

// Drives the real windows with typed keys and commands, then reads the result through a table
// object of its own, so a test sees what was stored and not what a window still holds. Each test
// begins with ClientContacts, which sets details_ and gives the page the contacts are added from.
class ContactWindows : public shelltest::ProgramShell {
 protected:
  void SetUp() override {
    // A failed start ends SetUp here, before the module is chosen.
    ASSERT_TRUE(Start());
    peldll::ModuleID(kModuleAccounts);
  }
  // The module is set through a free function and not held by the fixture, so each test puts it to
  // -1 when it ends.
  void TearDown() override { peldll::ModuleID(-1); }

  // A client entered through the client list, its window on the Contacts page.
  CLIENTCONTACT* ClientContacts(const char* name = "Harbour Glaziers") {
    // Goes the user's way: list, new client, name, Apply, Contacts page. A step whose window or
    // page is missing returns nullptr, which the tests assert on before they use the page.
    EXPECT_EQ(Shell().runCommand("CLIENTLIST"), gui::Answered::kCreated);
    auto* list = qobject_cast<CLIENTLISTBASE*>(Shell().mdiArea()->activeSubWindow()->widget());
    if (!list) return nullptr;
    list->ADDRECORD();
    details_ = list->lastDetails();
    if (!details_) return nullptr;
    auto* form = qobject_cast<CLIENTFORM*>(details_->pageOfId(kTabAddress));
    if (!form) return nullptr;
    QTest::keyClicks(form->Edit("MNAME"), name);
    // The client is stored before its Contacts page is shown; the contacts added later carry its
    // number in CLIENTREF.
    if (!details_->ApplyButton()) return nullptr;
    details_->ShowPage(kTabContacts);
    return qobject_cast<CLIENTCONTACT*>(details_->pageOfId(kTabContacts));
  }
  // A contact added from the page with the surname typed and applied.
  CONTACTDETAILS* Add(CLIENTCONTACT& page, const char* surname) {
    // The surname is only typed here. The caller presses Apply, so a test can fill in more fields
    // first or expect the save to be refused.
    page.ADDRECORD();
    CONTACTDETAILS* w = page.lastDetails();
    if (!w || !w->form()) return nullptr;
    QTest::keyClicks(w->form()->Edit("MNAME"), surname);
    return w;
  }
  // Sets the last contact number given out, not the next one: after SetCounter(41) the next
  // contact stored is 42. A failed assertion in here returns from this helper only, and the
  // calling test runs on.
  void SetCounter(double value) {
    didodevo::GCP gcp;
    pel2dll::RecordEdit edit(gcp, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit && edit.put("CONTACTREF", runtime::Value(value)));
    ASSERT_TRUE(edit.commit(0));
  }
  // Looks for the exact text among all the messages told so far, so others before or after it do
  // not matter.
  bool Told(const std::string& text) {
    const std::vector<std::string> told = sink_.texts();
    return std::find(told.begin(), told.end(), text) != told.end();
  }

  // A QPointer, since closing the window may destroy it: it then reads as null and does not
  // dangle.
  QPointer<CLIENTDETAILS> details_;
};

TEST_F(ContactWindows, AContactIsAddedWithTheNextNumberAndThenOffersItsPortalPage) {
  CLIENTCONTACT* page = ClientContacts();
  ASSERT_NE(page, nullptr);
  SetCounter(41);
  // From the shell's Add, as the menu runs it on the Contacts page.
  Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(details_->parentWidget()));
  // kPage is the answer when the page in the active window takes the command, which is why the
  // client's window is made active first.
  ASSERT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kPage);
  CONTACTDETAILS* w = page->lastDetails();
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->form(), nullptr);
  // Lets the events still queued for the new window run before the focus is looked at.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), w->form()->Edit("MNAME")) << "the surname takes the focus";
  QTest::keyClicks(w->form()->Edit("MNAME"), "Nguyen");
  EXPECT_EQ(w->oTabControl->count(), 1) << "a new contact shows its Details page only";
  EXPECT_EQ(w->MCOMPANY->text(), "Harbour Glaziers");
  QTest::keyClicks(w->form()->Edit("MFIRSTNAME"), "Thi Mai");
  QTest::keyClicks(w->form()->Edit("MPHONE4"), "mai@harbour.example");
  // The street 2 and suburb columns hold 40 characters: the edit takes no more.
  QTest::keyClicks(w->form()->Edit("MSTREET2"), QString(45, 'x'));
  EXPECT_EQ(w->form()->Edit("MSTREET2")->text().size(), 40);
  // Item 1 is chosen below, so the list must hold at least two; the check on POSITION later reads
  // the same item's data.
  ASSERT_GT(w->form()->MPOSITION->count(), 1);
  w->form()->MPOSITION->setCurrentIndex(1);
  w->form()->MPRIMARY->setChecked(true);
  // A letter in the post code is told by the caption and kept, never dropped.
  QTest::keyClicks(w->form()->Edit("MPOSTCODE"), "20a0");
  // Emptied so that the last message read below can only come from this Apply.
  sink_.boxes.clear();
  EXPECT_FALSE(w->ApplyButton());
  ASSERT_FALSE(sink_.texts().empty());
  EXPECT_EQ(sink_.texts().back(), "Postcode Must Be A Whole Number Of Digits Only: 20a0");
  EXPECT_EQ(w->form()->Edit("MPOSTCODE")->text(), "20a0");
  // setText replaces the whole entry; typed keys would be added to the 20a0 that the refusal left
  // there.
  w->form()->Edit("MPOSTCODE")->setText("2000");
  ASSERT_TRUE(w->ApplyButton());
  // ACTION is true while the contact is new and turns false once it is stored; the test of the
  // full counter relies on the other half of this.
  EXPECT_FALSE(w->ACTION);
  EXPECT_EQ(w->oTabControl->count(), 2) << "stored: Internet Security is offered";
  EXPECT_EQ(w->MSEARCHNAME->text(), "Nguyen, Thi Mai");
  EXPECT_EQ(w->CONTACTREF->text(), "42");

  // A second table object, opened after the save, reads the record itself. This is the only
  // contact, so the top record is the one just added.
  didodevo::CONTACT c;
  ASSERT_TRUE(c.goTop());
  EXPECT_EQ(Num(c, "CONTACTREF"), 42);
  EXPECT_EQ(Num(c, "CLIENTREF"), 1);
  EXPECT_EQ(Text(c, "PHONE4"), "mai@harbour.example");
  EXPECT_EQ(Text(c, "STREET2"), std::string(40, 'x'));
  EXPECT_EQ(Num(c, "POSTCODE"), 2000);
  // The column holds the data of the chosen item, not its index in the list.
  EXPECT_EQ(Num(c, "POSITION"), w->form()->MPOSITION->itemData(1).toDouble());
  EXPECT_TRUE(c.fieldGet("PRIMARY").logic());
  EXPECT_EQ(c.fieldGet("DT_UPD").date(), runtime::Date::Today());
  didodevo::GCP gcp;
  // The counter moved from 41 to 42 with the save, in step with the number on the contact.
  EXPECT_EQ(Num(gcp, "CONTACTREF"), 42);
  EXPECT_EQ(page->contacts().recNo(), c.recNo()) << "the page's table stands on the new contact";
}

TEST_F(ContactWindows, AFullCounterRefusesTheContactAndTheWindowKeepsItsEntry) {
  CLIENTCONTACT* page = ClientContacts();
  ASSERT_NE(page, nullptr);
  // 999999 is the full counter: the next number would be 1000000, and the save has to fail before
  // it stores anything.
  SetCounter(999999);
  CONTACTDETAILS* w = Add(*page, "Nguyen");
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->ApplyButton());
  EXPECT_TRUE(w->ACTION) << "still a new contact";
  EXPECT_EQ(w->oTabControl->count(), 1);
  EXPECT_EQ(w->form()->Edit("MNAME")->text(), "Nguyen");
  didodevo::CONTACT c;
  int live = 0;
  // goTop returns false on an empty table, so the loop body never runs and the count stays 0.
  for (bool more = c.goTop(); more && !c.eof(); more = c.skip(1)) ++live;
  EXPECT_EQ(live, 0) << "nothing added";
  const std::vector<std::string> told = sink_.texts();
  // Only the part that names the counter is looked for, so the rest of the message may be worded
  // freely.
  EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](const std::string& t) {
    return t.find("Counter CONTACTREF") != std::string::npos;
  })) << "the full counter is told";
  didodevo::GCP gcp;
  EXPECT_EQ(Num(gcp, "CONTACTREF"), 999999) << "no number taken";
}

TEST_F(ContactWindows, TheDetailsPageWritesOnlyWhatTheUserChanged) {
  CLIENTCONTACT* page = ClientContacts();
  ASSERT_NE(page, nullptr);
  CONTACTDETAILS* added = Add(*page, "Nguyen");
  ASSERT_NE(added, nullptr);
  QTest::keyClicks(added->form()->Edit("MPHONE1"), "02 9555 0001");
  ASSERT_TRUE(added->ApplyButton());
  // Closed so that each case below opens a fresh window, which reads the contact as it is stored.
  added->close();
  QApplication::processEvents();

  // elsewhere is a column of the table and here an edit of the form. PHONE1 and MPHONE1 are the
  // same field, so the second case collides and the first does not.
  struct Case {
    const char* name;
    const char* elsewhere;  // the field another workstation changes meanwhile
    const char* here;       // the edit the user changes
    bool saved;
  } cases[] = {
      {"another field changed elsewhere stays", "PHONE2", "MPHONE1", true},
      {"the same field changed both ways is told, nothing written", "PHONE1", "MPHONE1", false},
  };
  // Numbers the round so that every value is new: round 1 writes 0400 001 elsewhere and 02 9555
  // 0002 here, round 2 writes 0400 002 and 02 9555 0003.
  int n = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ++n;
    page->contacts().goTop();
    page->ViewForm();
    CONTACTDETAILS* w = page->lastDetails();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->form(), nullptr);
    // Proves the window had read the stored phone before the other change is made. It holds in
    // round 2 as well, because round 1 left 02 9555 0002 in the field.
    EXPECT_EQ(w->form()->Edit("MPHONE1")->text().toStdString().substr(0, 2), "02");
    const std::string theirs = "0400 00" + std::to_string(n);
    {
      // The block ends before the window saves, so the other workstation's table and edit are gone
      // by then and only the changed values can stand in the way.
      didodevo::CONTACT other;
      ASSERT_TRUE(other.goTop());
      pel2dll::RecordEdit edit(other, pel2dll::EditMode::kLock);
      ASSERT_TRUE(edit && edit.put(k.elsewhere, runtime::Value(theirs)));
      // An old update date: the save stamps today's.
      ASSERT_TRUE(edit.put("DT_UPD", runtime::Value(runtime::Date::FromYmd(2020, 1, 1))));
      ASSERT_TRUE(edit.commit(0));
    }
    QLineEdit* edit = w->form()->Edit(k.here);
    // Typed keys are added to what the edit holds, so the old number is cleared first.
    edit->clear();
    const std::string mine = "02 9555 000" + std::to_string(n + 1);
    QTest::keyClicks(edit, QString::fromStdString(mine));
    EXPECT_EQ(w->ApplyButton(), k.saved);
    didodevo::CONTACT c;
    ASSERT_TRUE(c.goTop());
    EXPECT_EQ(Text(c, k.elsewhere), theirs) << "another workstation's value is never overwritten";
    if (k.saved) {
      EXPECT_EQ(Text(c, "PHONE1"), mine);
      EXPECT_EQ(Text(c, "SEARCHNAME"), "Nguyen");
      EXPECT_EQ(c.fieldGet("DT_UPD").date(), runtime::Date::Today());
    } else {
      EXPECT_TRUE(w->isVisible()) << "the window keeps the edits";
      // The old date still there shows that the refused save left even the update stamp alone, not
      // just the phone.
      EXPECT_EQ(c.fieldGet("DT_UPD").date(), runtime::Date::FromYmd(2020, 1, 1));
    }
    w->close();
    QApplication::processEvents();
  }
}

TEST_F(ContactWindows, ThePortalPasswordIsStoredHashedCheckedAndNeverShown) {
  CLIENTCONTACT* page = ClientContacts();
  ASSERT_NE(page, nullptr);
  CONTACTDETAILS* added = Add(*page, "Nguyen");
  ASSERT_NE(added, nullptr);
  ASSERT_TRUE(added->ApplyButton());
  added->ShowPage(kContactInternetPage);
  // The portal page is asked for only after the first Apply, since a contact not yet stored has
  // its Details page alone.
  INTERNETSECURITY* net = added->internet();
  ASSERT_NE(net, nullptr);
  for (const PortalBox& b : PortalBoxes()) EXPECT_FALSE(net->Box(b.name)->isChecked()) << b.name;
  EXPECT_EQ(net->MPASSWORD->echoMode(), QLineEdit::Password);
  QTest::keyClicks(net->MUSERID, "mai");
  QTest::keyClicks(net->MPASSWORD, "Tide42!x");
  net->Box("PRICEBOX")->setChecked(true);
  net->Box("CTSBOX")->setChecked(true);
  ASSERT_TRUE(added->ApplyButton());
  EXPECT_TRUE(net->MPASSWORD->text().isEmpty()) << "the entry is gone once stored";

  didodevo::CONTACT c;
  ASSERT_TRUE(c.goTop());
  // Kept to compare with after the window is reopened and saved with an empty password edit.
  const std::string stored = Text(c, "PASSWORD");
  EXPECT_EQ(stored.find("Tide42!x"), std::string::npos);
  EXPECT_TRUE(didodevo::IsStoredForm(stored));
  // The rights word is the sum of one bit for each ticked box, here the two ticked above.
  EXPECT_EQ(Num(c, "INTERNET"), didodevo::kRightPricing + didodevo::kHideCts);
  EXPECT_EQ(Text(c, "USERID"), "mai");
  // The seek also places c on the contact found, and the three password checks that follow are
  // made against that record.
  ASSERT_TRUE(c.SeekUserId("MAI")) << "the portal finds the contact by its id in any case";
  EXPECT_EQ(c.VerifyPortalPassword("Tide42!x"), didodevo::Verdict::kVerified);
  // Differs from the password set above only in its first letter, so the case of a password
  // counts, unlike that of a user id.
  EXPECT_EQ(c.VerifyPortalPassword("tide42!x"), didodevo::Verdict::kRefused);
  EXPECT_EQ(c.VerifyPortalPassword(""), didodevo::Verdict::kRefused);
  added->close();
  QApplication::processEvents();

  // Reopened: the password edit is empty; a save with it empty keeps the
  // hash; unticking a box rewrites the whole word.
  page->contacts().goTop();
  // Opens the window straight at the Internet Security page, so the Details page has not been made
  // when form() is checked below.
  page->CONTACTINTERNET();
  CONTACTDETAILS* w = page->lastDetails();
  ASSERT_NE(w, nullptr);
  net = w->internet();
  ASSERT_NE(net, nullptr);
  EXPECT_TRUE(net->MPASSWORD->text().isEmpty());
  EXPECT_TRUE(net->Box("PRICEBOX")->isChecked());
  EXPECT_TRUE(net->Box("CTSBOX")->isChecked());
  EXPECT_EQ(w->form(), nullptr) << "the Details page is made only when selected";
  net->Box("CTSBOX")->setChecked(false);
  ASSERT_TRUE(w->ApplyButton());
  didodevo::CONTACT after;
  ASSERT_TRUE(after.goTop());
  // The same stored text, not merely a password that still verifies: the save wrote nothing to
  // this column.
  EXPECT_EQ(Text(after, "PASSWORD"), stored);
  EXPECT_EQ(Num(after, "INTERNET"), didodevo::kRightPricing);
  EXPECT_EQ(after.fieldGet("DT_UPD").date(), runtime::Date::Today());
}

// Portal access is granted only with the supervisor right and leaves a
// client history line; a save keeps the bits the page does not show.
TEST_F(ContactWindows, PortalAccessNeedsItsRightKeepsUnshownBitsAndIsNoted) {
  // 138 holds 2, 8 and 128. The page owns 8, which is not ticked now and goes, and 64, which is
  // ticked and comes in: 138 becomes 194.
  EXPECT_EQ(MergePortalRights(2 + 128 + 8, 64), 2 + 128 + 64) << "bits 2 and 128 are not the page's";
  EXPECT_TRUE(MayChangePortalAccess(didodevo::rights::kAllRights));
  EXPECT_FALSE(MayChangePortalAccess(didodevo::rights::kAccountsReceivable));
  // The two flags say that the user id and the password changed; each adds its words after the
  // rights before and after.
  EXPECT_EQ(PortalHistoryText(12, 65, 69, true, true),
            "Portal Access Changed - Contact 12: Rights 65 To 69, User Id, Password");
  CLIENTCONTACT* page = ClientContacts();
  ASSERT_NE(page, nullptr);
  CONTACTDETAILS* added = Add(*page, "Okafor");
  ASSERT_NE(added, nullptr);
  ASSERT_TRUE(added->ApplyButton());
  {
    didodevo::CONTACT c;
    ASSERT_TRUE(c.goTop());
    pel2dll::RecordEdit edit(c, pel2dll::EditMode::kLock);
    // Written straight to the table, because the page offers no box for these bits. 2 + 128 = 130
    // is the word the window is then opened on.
    ASSERT_TRUE(edit && edit.put("INTERNET", runtime::Value(2.0 + 128.0)) && edit.commit());
  }
  added->close();
  QApplication::processEvents();
  page->contacts().goTop();
  page->CONTACTINTERNET();
  CONTACTDETAILS* w = page->lastDetails();
  ASSERT_NE(w, nullptr);
  INTERNETSECURITY* net = w->internet();
  ASSERT_NE(net, nullptr);
  // Kept to be put back below, so that the same window can save once the right is there again.
  const int32_t all = app_->nSecurity;
  app_->nSecurity = static_cast<int32_t>(didodevo::rights::kAccountsReceivable);
  net->Box("STATEMENTBOX")->setChecked(true);
  EXPECT_FALSE(w->ApplyButton());
  const std::vector<std::string> told = sink_.texts();
  EXPECT_NE(std::find(told.begin(), told.end(), kNoPortalRight), told.end());
  didodevo::CONTACT c;
  ASSERT_TRUE(c.goTop());
  EXPECT_EQ(Num(c, "INTERNET"), 130) << "refused: nothing written";
  app_->nSecurity = all;
  // The box is still ticked from the refused try, so this second Apply saves the same edit: 130 +
  // 1 = 131.
  ASSERT_TRUE(w->ApplyButton());
  didodevo::CONTACT after;
  ASSERT_TRUE(after.goTop());
  EXPECT_EQ(Num(after, "INTERNET"), 131) << "the statement bit added, 2 and 128 kept";
  didodevo::HISTORY h;
  bool noted = false;
  // Earlier lines may stand in the history, so the whole table is searched for one that begins
  // with the portal text; rfind from position 0 tests the beginning only.
  for (bool more = h.goTop(); more && !h.eof(); more = h.skip(1))
    noted = noted || runtime::Trim(h.fieldGet("DESCRIPT").text()).rfind("Portal Access Changed - Contact ", 0) == 0;
  EXPECT_TRUE(noted);
  w->close();
  QApplication::processEvents();
}

// A portal access save killed at any of its writes, then the next opening
// of the folder: the contact has its new right with the history line that
// notes it, or neither. Each killed workstation opens the contact's window
// from the client's Contacts page, ticks and saves.
TEST_F(ContactWindows, AKillAtAnyWriteOfAPortalAccessSaveLeavesTheRightWithItsLineOrNeither) {
  CLIENTCONTACT* page = ClientContacts();
  ASSERT_NE(page, nullptr);
  CONTACTDETAILS* added = Add(*page, "Okafor");
  ASSERT_NE(added, nullptr);
  ASSERT_TRUE(added->ApplyButton());
  added->close();
  QApplication::processEvents();
  // Counts all history lines and those that note portal access, so a stray line of another kind is
  // caught too.
  const auto lines = [] {
    didodevo::HISTORY h;
    int all = 0, noted = 0;
    for (bool more = h.goTop(); more && !h.eof(); more = h.skip(1)) {
      ++all;
      if (runtime::Trim(h.fieldGet("DESCRIPT").text()).rfind("Portal Access Changed - Contact ", 0) == 0) ++noted;
    }
    return std::pair{all, noted};
  };
  // True when the contact has the statements bit; this decides which of the two allowed outcomes
  // the history is held to.
  const auto statements = [] {
    didodevo::CONTACT c;
    return c.goTop() && (static_cast<int64_t>(Num(c, "INTERNET")) & didodevo::kRightStatements) != 0;
  };
  const std::pair<int, int> before = lines();
  ASSERT_EQ(before.second, 0);
  ASSERT_FALSE(statements());
  const std::string data = pel3dll::SetDataPath();
  // Returns true only when Apply succeeded; a window or page that did not open counts as a save
  // not made.
  const auto save = [&] {
    page->contacts().goTop();
    page->CONTACTINTERNET();
    CONTACTDETAILS* w = page->lastDetails();
    INTERNETSECURITY* net = w ? w->internet() : nullptr;
    if (net == nullptr) return false;
    net->Box("STATEMENTBOX")->setChecked(true);
    return w->ApplyButton();
  };
  // With 3 lines before, a saved right needs 4 lines with 1 of them noted, and an unsaved one
  // still 3 with none. Any other pair means the contact and its history came apart.
  const auto check = [&] {
    const bool saved = statements();
    EXPECT_EQ(lines(), (std::pair{before.first + (saved ? 1 : 0), saved ? 1 : 0})) << "the right with its line";
  };
  glass_testing::KillTable t = glass_testing::FolderChange(data, save, check, {}).killed;
  // Whether the save was made is judged from the stored bit alone, the same test that check uses.
  t.made = [&](const std::string&) { return statements(); };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  EXPECT_TRUE(statements());
  // Guards against an empty pass: the save must have been killed at more than three points for the
  // result to mean anything.
  EXPECT_GT(run.killed, 3);
  EXPECT_TRUE(run.wholeEachTime()) << "before, or the save made: nothing between";
  t.check();
}

TEST_F(ContactWindows, AUserIdAnotherContactHasIsRefused) {
  CLIENTCONTACT* page = ClientContacts();
  ASSERT_NE(page, nullptr);
  // Both contacts are stored before they are given an id. Adams takes site1 and is accepted; Brown
  // then asks for SITE1, the same id in other letters, and is refused.
  for (const char* name : {"Adams", "Brown"}) {
    CONTACTDETAILS* w = Add(*page, name);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->ApplyButton());
    w->ShowPage(kContactInternetPage);
    ASSERT_NE(w->internet(), nullptr);
    QTest::keyClicks(w->internet()->MUSERID, std::string(name) == "Adams" ? "site1" : "SITE1");
    EXPECT_EQ(w->ApplyButton(), std::string(name) == "Adams") << name;
    w->close();
    QApplication::processEvents();
  }
  EXPECT_TRUE(Told(kUserIdTaken));
  didodevo::CONTACT c;
  ASSERT_TRUE(c.SeekUserId("site1"));
  // The id still leads to Adams, so the refused save did not take it over.
  EXPECT_EQ(Text(c, "SEARCHNAME"), "Adams");
}

// The window holds the contact it was opened on: its Details and Internet
// Security pages, opened before the Contacts list moved on to another
// contact or first shown after it, show that contact and write onto it
// alone; no contact is given another's portal rights or password, and no
// false "Changed By Another Workstation" is told.
TEST_F(ContactWindows, EveryPageHoldsItsContactWhereverTheListMoved) {
  CLIENTCONTACT* page = ClientContacts();
  ASSERT_NE(page, nullptr);
  // Both get a mail address, but only Brown a user id and a right. Adams is left without either,
  // so anything of Brown's that reaches him shows at once.
  for (const char* name : {"Adams", "Brown"}) {
    CONTACTDETAILS* w = Add(*page, name);
    ASSERT_NE(w, nullptr);
    QTest::keyClicks(w->form()->Edit("MPHONE4"), QString(name).toLower() + "@harbour.example");
    ASSERT_TRUE(w->ApplyButton());
    if (std::string(name) == "Brown") {
      w->ShowPage(kContactInternetPage);
      QTest::keyClicks(w->internet()->MUSERID, "brown");
      w->internet()->Box("PRICEBOX")->setChecked(true);
      ASSERT_TRUE(w->ApplyButton());
    }
    w->close();
    QApplication::processEvents();
  }
  // Opens its own table on each call and returns it standing on the contact, or nullptr when none
  // has the surname; the list's own position is not touched.
  const auto contact = [](const char* surname) {
    auto c = std::make_unique<didodevo::CONTACT>();
    for (bool more = c->goTop(); more && !c->eof(); more = c->skip(1))
      if (Text(*c, "SEARCHNAME") == surname) return c;
    return std::unique_ptr<didodevo::CONTACT>();
  };
  const std::string brownsWord = Text(*contact("Brown"), "PASSWORD");
  const double brownsRights = Num(*contact("Brown"), "INTERNET");
  ASSERT_EQ(brownsRights, didodevo::kRightPricing);
  // The window makes a page when it is first shown, so each case has one page made before the list
  // moves and the other after it.
  const struct {
    const char* name;
    int first;  // the page the window opens at, before the move
  } cases[] = {{"Details opened before the move", kContactDetailsPage},
               {"Internet Security opened before the move", kContactInternetPage}};
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ++round;
    // Adams, then the list moves on to Brown.
    ASSERT_TRUE(page->contacts().goTop());
    while (Text(page->contacts(), "SEARCHNAME") != "Adams") ASSERT_TRUE(page->contacts().skip(1));
    page->CONTACTTABS(false, c.first);
    CONTACTDETAILS* w = page->lastDetails();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(page->contacts().goTop());
    while (Text(page->contacts(), "SEARCHNAME") != "Brown") ASSERT_TRUE(page->contacts().skip(1));
    // Cleared each round, since the checks below expect no message at all.
    sink_.boxes.clear();

    w->ShowPage(kContactInternetPage);
    INTERNETSECURITY* net = w->internet();
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->MUSERID->text(), "") << "Adams has no log-on";
    EXPECT_FALSE(net->Box("PRICEBOX")->isChecked());
    w->ShowPage(kContactDetailsPage);
    ASSERT_NE(w->form(), nullptr);
    EXPECT_EQ(w->form()->Edit("MNAME")->text(), "Adams");
    EXPECT_EQ(w->form()->Edit("MPHONE4")->text(), "adams@harbour.example");
    QLineEdit* phone = w->form()->Edit("MPHONE1");
    phone->clear();
    QTest::keyClicks(phone, QString("02 9555 000%1").arg(round));
    EXPECT_TRUE(w->ApplyButton());
    // The text after the check is built only when it fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(sink_.texts().empty()) << sink_.texts().front();
    EXPECT_EQ(w->MSEARCHNAME->text().left(5), "Adams");
    // A password and a right given on the portal page go to Adams.
    w->ShowPage(kContactInternetPage);
    // net was fetched before the Details page was shown: the window keeps a page it turns away
    // from, so the pointer still serves.
    QTest::keyClicks(net->MPASSWORD, "Adams42!x");
    // Round 1 ticks statements alone and round 2 invoices alone, so the second save must also take
    // away the bit the first one gave.
    net->Box("STATEMENTBOX")->setChecked(round == 1);
    net->Box("INVOICEBOX")->setChecked(round == 2);
    EXPECT_TRUE(w->ApplyButton());
    EXPECT_TRUE(sink_.texts().empty()) << sink_.texts().front();
    EXPECT_EQ(w->MSEARCHNAME->text().left(5), "Adams");

    auto adams = contact("Adams");
    auto brown = contact("Brown");
    ASSERT_TRUE(adams && brown);
    EXPECT_EQ(Text(*adams, "PHONE1"), "02 9555 000" + std::to_string(round));
    EXPECT_EQ(Text(*adams, "PHONE4"), "adams@harbour.example");
    EXPECT_EQ(Num(*adams, "INTERNET"), round == 1 ? didodevo::kRightStatements : didodevo::kRightInvoices)
        << "Adams's own rights only";
    EXPECT_EQ(Text(*adams, "USERID"), "");
    // Adams has no user id to seek by, so the password is checked on the record the lookup stands
    // on.
    EXPECT_EQ(adams->VerifyPortalPassword("Adams42!x"), didodevo::Verdict::kVerified);
    EXPECT_EQ(Text(*brown, "PHONE1"), "") << "Brown untouched";
    EXPECT_EQ(Num(*brown, "INTERNET"), brownsRights);
    EXPECT_EQ(Text(*brown, "PASSWORD"), brownsWord);
    EXPECT_EQ(Text(*brown, "USERID"), "brown");
    w->close();
    QApplication::processEvents();
  }
}

TEST_F(ContactWindows, TheContactListShowsEachContactWithItsOwnClient) {
  CLIENTCONTACT* page = ClientContacts("Bayside Windows");
  ASSERT_NE(page, nullptr);
  CONTACTDETAILS* added = Add(*page, "Zhou");
  ASSERT_NE(added, nullptr);
  ASSERT_TRUE(added->ApplyButton());
  added->close();
  // The client's window is closed as well, so the company shown below cannot come from a window
  // still open on that client.
  details_->close();
  QApplication::processEvents();

  ASSERT_EQ(Shell().runCommand("CONTACTLIST"), gui::Answered::kCreated);
  auto* list = qobject_cast<CONTACTLIST*>(Shell().mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "Contact List");
  EXPECT_NE(list->Browser()->getColumn("COMPANY"), nullptr);
  EXPECT_EQ(Text(list->contacts(), "SEARCHNAME"), "Zhou");
  // Answered by the list window itself, so kWindow here where the Contacts page gave kPage.
  ASSERT_EQ(Shell().runCommand("VIEWFORM"), gui::Answered::kWindow);
  CONTACTDETAILS* w = list->lastDetails();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->MCOMPANY->text(), "Bayside Windows");
  EXPECT_EQ(w->MSEARCHNAME->text(), "Zhou");
  // A stored contact opened from the list has both its pages, unlike one still being added.
  EXPECT_EQ(w->oTabControl->count(), 2);
  ASSERT_NE(w->form(), nullptr);
  EXPECT_EQ(w->form()->Edit("MNAME")->text(), "Zhou");
}

TEST_F(ContactWindows, Screenshots) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  // Runs only when a folder for the pictures is named; otherwise the test is skipped and not
  // failed.
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  CLIENTCONTACT* page = ClientContacts();
  ASSERT_NE(page, nullptr);
  CONTACTDETAILS* w = Add(*page, "Nguyen");
  ASSERT_NE(w, nullptr);
  QTest::keyClicks(w->form()->Edit("MFIRSTNAME"), "Thi Mai");
  QTest::keyClicks(w->form()->Edit("MPHONE1"), "02 9555 0001");
  QTest::keyClicks(w->form()->Edit("MPHONE4"), "mai@harbour.example");
  QTest::keyClicks(w->form()->Edit("MSTREET1"), "12 Wharf Rd");
  ASSERT_TRUE(w->ApplyButton());
  // Runs the event loop for 300 ms so that the windows are painted before the picture is taken.
  QTest::qWait(300);
  Shell().grab().save(QString::fromStdString(std::string(dir) + "/contact-details.png"));
}

}  // namespace contact_windows_test
}  // namespace didodevo::clients
