// The client list and the client window through the running program: a
// client entered from the list, refused without a name, saved, found by
// typing; the account page's credit fields by right; the address page
// leaving the priority alone; stop credit by right.
#include "didodevo/business/portal_email.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTextCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTest>
#include <algorithm>
#include <cstdlib>

#include "didodevo/clients/windows/branch_windows.h"
#include "didodevo/clients/windows/client_details.h"
#include "didodevo/clients/windows/client_form.h"
#include "didodevo/clients/windows/client_form_acc.h"
#include "didodevo/clients/windows/client_list.h"
#include "didodevo/clients/windows/client_other_pages.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/data/clients/branch.h"
#include "didodevo/data/clients/branch_data.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/invoice.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/counters.h"
#include "didodevo/data/settings/security_word.h"
#include "peldll/app/colour_schemes.h"
#include "didodevo/business/lookup_lists.h"
#include "peldll/tables/post_code.h"
#include "peldll/tables/tables.h"
#include "peldll/windows/pick_lists.h"
#include "platform/richtext/plain_text.h"
#include "quillet/file_edits.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/runtime/strfuncs.h"
#include "didodevo/data/stock/stock.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/support/another_workstation.h"
#include "tests/didodevo/orders/account_folder_fixture.h"
#include "tests/didodevo/app/shell_picture.h"
#include "tests/support/crash_points.h"
#include "tests/support/folder_change.h"
#include "helpers/pel3dll/paths.h"

namespace didodevo::clients {
namespace client_windows_test {

// Drives the client list and client window through the shell's own commands, then reads the tables
// with separate table objects to see what was really stored. The usual path is OpenList, Enter to
// type and apply a client, a page fetched by its tab number, and ApplyButton, with HistoryOf
// showing the lines a save wrote beside the record. The module number and the user's rights are
// shared by the whole program, so they must be set before the window they affect is opened.
// Messages and questions go to sink_, whose answer decides the questions.
constexpr auto kAccountsReceivable = didodevo::rights::kAccountsReceivable;
constexpr auto kAllRights = didodevo::rights::kAllRights;

// A blank or non-numeric field reads as 0, so an expectation of 0 does not tell a stored zero from
// a field that was left empty.
double Num(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

// Sets no order of its own, so the lines come in the order a newly opened history table has. Each
// is trimmed of its column padding, which lets the tests compare whole lines.
std::vector<std::string> HistoryOf(double client) {
  std::vector<std::string> lines;
  didodevo::HISTORY h;
  for (bool more = h.goTop(); more && !h.eof(); more = h.skip(1)) {
    if (Num(h, "CLIENTREF") == client) lines.push_back(runtime::Trim(h.fieldGet("DESCRIPT").text()));
  }
  return lines;
}

// Starts each test in the accounts module, where the client window offers its other pages and
// saves. Tests of other modules change the number themselves, and TearDown sets it back to -1
// whichever was last used.
class ClientWindows : public shelltest::ProgramShell {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    peldll::ModuleID(kModuleAccounts);
  }
  void TearDown() override { peldll::ModuleID(-1); }

  // The new list is found as the active subwindow, so nothing may be opened between the command
  // and the look-up. Null means there is no such window or that it holds another kind of list.
  CLIENTLISTBASE* OpenList(const char* symbol = "CLIENTLIST") {
    EXPECT_EQ(Shell().runCommand(symbol), gui::Answered::kCreated);
    QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
    return frame ? qobject_cast<CLIENTLISTBASE*>(frame->widget()) : nullptr;
  }
  // Enters a client from the list's Add and applies it.
  CLIENTDETAILS* Enter(CLIENTLISTBASE& list, const char* name, const char* street) {
    // The list has to be active again before the command, because the window of a client entered
    // earlier may be in front. The expected answer is that a window took the command.
    list.activateWindow();
    Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(list.parentWidget()));
    EXPECT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kWindow);
    CLIENTDETAILS* details = list.lastDetails();
    if (!details) return nullptr;
    auto* form = qobject_cast<CLIENTFORM*>(details->pageOfId(kTabAddress));
    if (!form) return nullptr;
    QTest::keyClicks(form->Edit("MNAME"), name);
    QTest::keyClicks(form->Edit("MSTREET1"), street);
    EXPECT_TRUE(details->ApplyButton());
    return details;
  }
  // Opens its own table, so it counts what is stored and not what the list on the screen holds.
  int Clients() {
    didodevo::CLIENT c;
    int n = 0;
    for (bool more = c.goTop(); more && !c.eof(); more = c.skip(1)) ++n;
    return n;
  }
};

TEST_F(ClientWindows, AClientIsEnteredRefusedWithoutANameSavedAndFoundByTypingItsName) {
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "Full List of Clients");
  ASSERT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kWindow);
  // The guarded pointer turns null when the window is deleted. The test relies on this twice: the
  // refused save must leave it set, and the last save must leave it null.
  QPointer<CLIENTDETAILS> details = list->lastDetails();
  ASSERT_TRUE(details);
  EXPECT_EQ(details->oTabControl->count(), 1) << "a new client shows its address page only";
  auto* form = qobject_cast<CLIENTFORM*>(details->pageOfId(kTabAddress));
  ASSERT_NE(form, nullptr);
  // The focus is settled by queued events, so they are run before asking which widget has it.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), form->Edit("MNAME"))
      << "the name takes the focus, not "
      << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");

  // Save and Exit without a name: told, kept, nothing added.
  QTest::keyClicks(form->Edit("MSTREET1"), "12 Wharf Rd");
  details->SaveExitButton();
  QApplication::processEvents();
  ASSERT_TRUE(details) << "the window and the entry stay";
  // The message is looked for among all those shown, so the test does not depend on its being the
  // last.
  EXPECT_NE(std::find(sink_.texts().begin(), sink_.texts().end(), std::string(kNameMissing)), sink_.texts().end());
  EXPECT_EQ(Clients(), 0);

  QTest::keyClicks(form->Edit("MNAME"), "Harbour Glaziers");
  QTest::keyClicks(form->Edit("MSUBURB"), "Balmain");
  ASSERT_TRUE(details->ApplyButton());
  // ACTION is false once the new client has been saved, which makes the next save a change to this
  // record and not a second client.
  EXPECT_FALSE(details->ACTION);
  EXPECT_GT(details->oTabControl->count(), 1) << "every built page of the module is offered now";
  EXPECT_EQ(details->nameLabel->text(), "Harbour Glaziers");

  didodevo::CLIENT c;
  ASSERT_TRUE(c.goTop());
  EXPECT_EQ(runtime::Trim(c.fieldGet("SEARCHNAME").text()), "Harbour Glaziers");
  EXPECT_EQ(Num(c, "CLIENTREF"), 1) << "the next client number";
  EXPECT_EQ(Num(c, "PRIORITY"), 0) << "the address page writes no priority";
  EXPECT_EQ(Num(c, "TERMS"), 1) << "the first payment terms, which its invoices print";
  // Two lines exactly: one for the street that was typed and one for the new client. A line too
  // many would mean that fields left empty are logged as changes.
  EXPECT_EQ(HistoryOf(1), (std::vector<std::string>{"Address (Street) Altered", "Client Added"}));

  // Save and Exit on the saved client closes.
  QTest::keyClicks(form->Edit("MTELEPHONE1"), "02 9555 1234");
  details->SaveExitButton();
  QApplication::processEvents();
  // Qt does not deliver deferred deletions from processEvents at this level, so they are sent by
  // hand. Without this the pointer would still be set although the window has closed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(details) << sink_.texts().size() << " " << (sink_.texts().empty() ? "" : sink_.texts().back());

  // A second client is added whose name sorts before the first, so that typing H has to move the
  // list and cannot pass by standing still.
  Enter(*list, "Acme Glass", "1 First St");
  list->Browser()->refresh();
  ASSERT_TRUE(list->Browser()->KeyChar("H"));
  EXPECT_EQ(runtime::Trim(list->clients().fieldGet("SEARCHNAME").text()), "Harbour Glaziers");
  EXPECT_EQ(runtime::Trim(list->clients().fieldGet("TELEPHONE1").text()), "02 9555 1234");
}

// The Address page typed into while another workstation changes another
// field of the client, or another client, and the window is refilled from
// its record (as a list's reload tells it): the typing stays, and the next
// Apply stores it beside the other's change.
TEST_F(ClientWindows, TypingOnTheAddressPageStaysOverARefill) {
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  CLIENTDETAILS* other = Enter(*list, "Other Glass", "8 Lane");
  ASSERT_NE(other, nullptr);
  other->close();
  CLIENTDETAILS* details = Enter(*list, "Refill Glass", "1 Lane");
  ASSERT_NE(details, nullptr);
  auto* form = qobject_cast<CLIENTFORM*>(details->pageOfId(kTabAddress));
  ASSERT_NE(form, nullptr);
  // The path and record numbers are gathered here because the other process opens the table by
  // file and record, without this test's objects.
  std::string path;
  uint32_t ours = 0, theirs = 0;
  {
    didodevo::CLIENT c;
    path = c.table().path();
    for (bool more = c.goTop(); more && !c.eof(); more = c.skip(1)) {
      const std::string name = runtime::AllTrim(c.fieldGet("SEARCHNAME").text());
      (name == "REFILL GLASS" || name == "Refill Glass" ? ours : theirs) = c.recNo();
    }
  }
  ASSERT_NE(ours, 0u);
  ASSERT_NE(theirs, 0u);
  // The first pass changes the limit of the client in the window and the second that of the other
  // client. Both are followed by the same refill, so the typing must survive whether or not our
  // own record moved.
  for (const auto& [name, rec] : {std::pair{"the same client's limit", ours}, {"another client's limit", theirs}}) {
    SCOPED_TRACE(name);
    QLineEdit* street = form->Edit("MSTREET1");
    street->selectAll();
    // The street is cut to 20 characters and still differs between the passes: 7 New Rd the same
    // cl, then 7 New Rd another cli. With equal text the second pass would find the first one's
    // street and prove nothing.
    QTest::keyClicks(street, std::string("7 New Rd ").append(name).substr(0, 20).c_str());
    const QString typed = street->text();
    ASSERT_TRUE(glass_testing::InAnotherProcess(
        path, rec, [](xbase::Table& t) { return t.fieldPut("LIMIT", runtime::Value(2500.0)); }));
    // This stands in for the notice a reloading list sends, which makes the window read its record
    // again while the edit holds typing that is not saved.
    details->Notify(xbase::kNotifyRecordChange);
    EXPECT_EQ(street->text(), typed) << "the typing stays";
    ASSERT_TRUE(details->ApplyButton()) << (sink_.texts().empty() ? "" : sink_.texts().back());
    didodevo::CLIENT c;
    ASSERT_TRUE(c.goTo(ours));
    EXPECT_EQ(runtime::AllTrim(c.fieldGet("STREET1").text()), typed.toStdString()) << "the next Apply stores it";
    if (rec == ours) {
      EXPECT_DOUBLE_EQ(Num(c, "LIMIT"), 2500) << "beside theirs";
    }
  }
  details->close();
}

TEST_F(ClientWindows, TheAddressPageLeavesThePriorityTheAccountPageSet) {
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  CLIENTDETAILS* details = Enter(*list, "Priority Glass", "3 Lane");
  ASSERT_NE(details, nullptr);
  details->ShowPage(kTabAccount);
  auto* account = qobject_cast<CLIENTFORMACC*>(details->pageOfId(kTabAccount));
  ASSERT_NE(account, nullptr);
  // The priority belongs to the account page. It is saved from there first, so that the address
  // page's later save has something to overwrite if it wrote fields it does not own.
  account->Edit("MPRIORITY")->setText("7");
  ASSERT_TRUE(details->ApplyButton());
  // The address page saved last, as the selected one.
  details->ShowPage(kTabAddress);
  auto* form = qobject_cast<CLIENTFORM*>(details->pageOfId(kTabAddress));
  QTest::keyClicks(form->Edit("MSTREET2"), "Unit 2");
  ASSERT_TRUE(details->ApplyButton());
  didodevo::CLIENT c;
  ASSERT_TRUE(c.goTop());
  EXPECT_EQ(Num(c, "PRIORITY"), 7);
  EXPECT_EQ(runtime::Trim(c.fieldGet("STREET2").text()), "Unit 2");
  const auto lines = HistoryOf(1);
  // One line and not two: the save from the address page must not log the priority a second time.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Production Priority Altered To : 7"), 1);
}

// Another workstation changing the client's sector (to a code the list does
// not offer) while the window is open: a save of the street keeps it.
TEST_F(ClientWindows, TheAddressPageKeepsASectorChangedElsewhere) {
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  CLIENTDETAILS* details = Enter(*list, "Sector Glass", "4 Lane");
  ASSERT_NE(details, nullptr);
  details->ShowPage(kTabAddress);
  auto* form = qobject_cast<CLIENTFORM*>(details->pageOfId(kTabAddress));
  ASSERT_NE(form, nullptr);
  {
    didodevo::CLIENT other;  // another workstation
    ASSERT_TRUE(other.goTop());
    ASSERT_TRUE(other.table().lockRecord());
    // A code outside the list is the hard case: a combo box cannot show it, so a page that wrote
    // back its current choice would replace 93 with something else.
    ASSERT_TRUE(other.fieldPut("ISECTOR", 93.0));
    ASSERT_TRUE(other.table().commit().ok());
    other.table().unlock();
  }
  QTest::keyClicks(form->Edit("MSTREET2"), "Unit 9");
  ASSERT_TRUE(details->ApplyButton());
  didodevo::CLIENT c;
  ASSERT_TRUE(c.goTop());
  EXPECT_EQ(Num(c, "ISECTOR"), 93) << "the sector changed elsewhere survives";
  EXPECT_EQ(runtime::Trim(c.fieldGet("STREET2").text()), "Unit 9");
}

TEST_F(ClientWindows, TheCreditFieldsNeedTheRightAndEachChangeIsInTheHistory) {
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  CLIENTDETAILS* first = Enter(*list, "Credit Glass", "9 Hill St");
  ASSERT_NE(first, nullptr);
  first->close();
  QApplication::processEvents();

  // A user of the module without the right: shown, not changed.
  app_->nSecurity = static_cast<int32_t>(kAccountsReceivable);
  ASSERT_EQ(Shell().runCommand("CLIENTSACCOUNTS"), gui::Answered::kWindow);
  CLIENTDETAILS* details = list->lastDetails();
  ASSERT_NE(details, nullptr);
  auto* account = qobject_cast<CLIENTFORMACC*>(details->pageOfId(kTabAccount));
  ASSERT_NE(account, nullptr);
  for (const char* name : {"MTLIMIT", "MMLIMIT", "MFREEDELIV", "MCPAYALLOW", "MCPAYADV", "MCPAY15", "MCPAY30"})
    EXPECT_FALSE(account->Control(name)->isEnabled()) << name;
  EXPECT_TRUE(account->Control("MPRIORITY")->isEnabled());
  // Setting the text from code works on a disabled edit, so this reaches the check made by the
  // save itself and not just the greyed control.
  account->Edit("MTLIMIT")->setText("90000");  // forced past the disabled edit
  account->Edit("MMINORDVAL")->setText("150");
  // The save succeeds with part of it left out: the limit is dropped without failing the call, and
  // the minimum order value beside it, which needs no such right, is stored.
  ASSERT_TRUE(details->ApplyButton());
  didodevo::CLIENT c;
  ASSERT_TRUE(c.goTop());
  EXPECT_EQ(Num(c, "LIMIT"), 0) << "the limit stays as stored";
  EXPECT_EQ(Num(c, "MINORDVAL"), 150);
  details->close();
  QApplication::processEvents();

  app_->nSecurity = static_cast<int32_t>(kAllRights);
  ASSERT_EQ(Shell().runCommand("CLIENTSACCOUNTS"), gui::Answered::kWindow);
  details = list->lastDetails();
  account = qobject_cast<CLIENTFORMACC*>(details->pageOfId(kTabAccount));
  ASSERT_TRUE(account->Control("MTLIMIT")->isEnabled());
  account->Edit("MTLIMIT")->setText("5000");
  account->Edit("MFREEDELIV")->setText("800");
  ASSERT_TRUE(details->ApplyButton());
  // Moving to the top again makes the table object read the record anew, as it was last read
  // before this save.
  c.goTop();
  EXPECT_EQ(Num(c, "LIMIT"), 5000);
  EXPECT_EQ(Num(c, "FREEDELIV"), 800);
  const auto lines = HistoryOf(1);
  // The two conditions ask for a line that begins with the heading and holds the amount with its
  // thousands comma, 5,000, without fixing the rest of the format.
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) {
                           return l.rfind("Credit Limit Altered to : ", 0) == 0 && l.find("5,000") != std::string::npos;
                         }),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Minimum Invoice Value For Free Delivery Altered To : 800"),
            lines.end());
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("Credit Limit Altered", 0) == 0; }),
            1)
      << "the refused change wrote no line";
}

// A save refused at its commit (a field changed here and by another
// workstation meanwhile) or by a check under the record's lock (a parent
// that is itself a branch) writes nothing beside the record either: no
// history line of the Account or Address page, and the address the client
// asked for on the portal stays waiting.
TEST_F(ClientWindows, ARefusedSaveWritesNoHistoryLineAndLeavesThePortalAddressWaiting) {
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  for (const char* name : {"Refused Glass", "Head Glass", "Branch Glass"}) {
    CLIENTDETAILS* entered = Enter(*list, name, "1 Old St");
    ASSERT_NE(entered, nullptr);
    entered->close();
    QApplication::processEvents();
  }
  {
    didodevo::COMPANYPARENT branch;
    ASSERT_TRUE(branch.setOrder("CLREF") && branch.seek(runtime::Value(3.0)));
    ASSERT_TRUE(ChangeParent(branch, 2));
  }
  const struct {
    const char* name;
    bool elsewhere;  // else the parent typed is refused under the lock
  } cases[] = {{"a field changed both here and elsewhere", true}, {"a parent that is itself a branch", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The request is raised before the history is read, so anything it might log is already in the
    // lines the result is compared with.
    ASSERT_TRUE(didodevo::RequestEmailChange(1, "new@refused.example", "Web Contact").ok);
    const std::vector<std::string> before = HistoryOf(1);
    // The window opens on the record the list stands on, so the list is first moved to client 1.
    ASSERT_TRUE(list->clients().setOrder("CLREF") && list->clients().seek(runtime::Value(1.0)));
    CLIENTDETAILS* details = list->DISPLAYTAB(false, kTabAccount);
    ASSERT_NE(details, nullptr);
    auto* account = qobject_cast<CLIENTFORMACC*>(details->pageOfId(kTabAccount));
    ASSERT_NE(account, nullptr);
    account->Edit("MTLIMIT")->setText("5000");
    // Both pages carry changes by the time Apply is pressed, because the save must hold back the
    // lines of the account page as well as those of the address page.
    details->ShowPage(kTabAddress);
    auto* form = qobject_cast<CLIENTFORM*>(details->pageOfId(kTabAddress));
    ASSERT_NE(form, nullptr);
    sink_.answer = true;  // the portal's address: Use It
    form->PORTALEMAILBUTTON();
    ASSERT_EQ(form->Edit("MEMAIL")->text(), "new@refused.example");
    form->Edit("MSTREET1")->clear();
    QTest::keyClicks(form->Edit("MSTREET1"), "2 New St");
    // In the first case the limit becomes 700 in the table while the window holds 5000, a clash
    // over one field. In the second nothing moved elsewhere, and the parent typed is what stops
    // the save.
    if (c.elsewhere) {
      didodevo::CLIENT other;  // another workstation
      ASSERT_TRUE(other.setOrder("CLREF") && other.seek(runtime::Value(1.0)));
      pel2dll::RecordEdit edit(other, pel2dll::EditMode::kLock);
      ASSERT_TRUE(edit && edit.put("LIMIT", runtime::Value(700.0)) && edit.commit());
    } else {
      QTest::keyClicks(form->Edit("MPARENT"), "3");
    }
    sink_.boxes.clear();
    EXPECT_FALSE(details->ApplyButton());
    EXPECT_FALSE(sink_.texts().empty()) << "the refusal is told";
    EXPECT_EQ(HistoryOf(1), before) << "no history line of a save that wrote nothing";
    EXPECT_EQ(didodevo::PendingEmail(1).value_or(""), "new@refused.example") << "still waiting";
    didodevo::CLIENT c1;
    ASSERT_TRUE(c1.setOrder("CLREF") && c1.seek(runtime::Value(1.0)));
    EXPECT_EQ(runtime::Trim(c1.fieldGet("STREET1").text()), "1 Old St");
    EXPECT_EQ(Num(c1, "PARENT"), 0);
    // The limit is 700 after the first case and stays 700 through the second, so the check asks
    // for anything but the refused 5000.
    EXPECT_NE(Num(c1, "LIMIT"), 5000);
    // The answer goes back to no before closing, as the window still holds typing that was refused
    // and a question about it must not be answered with yes.
    sink_.answer = false;
    details->close();
    QApplication::processEvents();
  }
}

// A save refused at any of its writes, or killed at any of them and then
// the next opening of the folder:
// the client is changed with every line its save writes beside it (the
// Account page's credit limit, the Address page's street, the Markups
// page's rate, the portal address confirmed) or nothing is, a new client
// the same with its "Client Added". Each killed workstation opens the
// window from the list, types and saves.
TEST_F(ClientWindows, AKillAtAnyWriteOfASaveLeavesTheClientWithItsHistoryOrNeither) {
  // The client, its portal request and the code table are put in place first, and the counts taken
  // after that, so the killed and refused runs start from one known folder.
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  CLIENTDETAILS* entered = Enter(*list, "Kill Glass", "1 Old St");
  ASSERT_NE(entered, nullptr);
  entered->close();
  QApplication::processEvents();
  ASSERT_TRUE(didodevo::RequestEmailChange(1, "new@kill.example", "Web Contact").ok);
  const std::string data = pel3dll::SetDataPath();
  // Gives 0 when there is no such client, which is free to use as the numbers start at 1. Both
  // names are compared in capitals, so the way the table stores them does not matter.
  const auto clientNamed = [](const std::string& name) -> double {
    didodevo::CLIENT c;
    for (bool more = c.goTop(); more && !c.eof(); more = c.skip(1))
      if (runtime::Upper(runtime::AllTrim(c.fieldGet("SEARCHNAME").text())) == runtime::Upper(name))
        return Num(c, "CLIENTREF");
    return 0;
  };
  // A line beginning so.
  const auto has = [](const std::vector<std::string>& lines, const std::string& start) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  };
  // Counts the lines of all clients, so a line written under a wrong or unused client number is
  // caught too. HistoryOf would miss it.
  const auto historyLines = [] {
    didodevo::HISTORY h;
    int n = 0;
    for (bool more = h.goTop(); more && !h.eof(); more = h.skip(1)) ++n;
    return n;
  };
  // The client's window from the list, the pages typed into, Apply.
  const auto editAndSave = [&] {
    if (!list->clients().setOrder("CLREF") || !list->clients().seek(runtime::Value(1.0))) return false;
    CLIENTDETAILS* details = list->DISPLAYTAB(false, kTabAccount);
    auto* account = details ? qobject_cast<CLIENTFORMACC*>(details->pageOfId(kTabAccount)) : nullptr;
    if (account == nullptr) return false;
    account->Edit("MTLIMIT")->setText("5000");
    details->ShowPage(kTabMarkups);
    auto* markups = qobject_cast<CLIENTMARKUP*>(details->pageOfId(kTabMarkups));
    // Index 2 is chosen below, so at least three levels are needed. With fewer the operation
    // reports failure and does not save without a markup change.
    if (markups == nullptr || markups->Level("CTSA1")->count() < 3) return false;
    markups->Level("CTSA1")->setCurrentIndex(2);
    details->ShowPage(kTabAddress);
    auto* form = qobject_cast<CLIENTFORM*>(details->pageOfId(kTabAddress));
    if (form == nullptr) return false;
    sink_.answer = true;  // the portal's address: Use It
    form->PORTALEMAILBUTTON();
    // The portal address must already stand in the edit before the save. Otherwise the save would
    // confirm nothing and the count of four new lines would be off.
    if (form->Edit("MEMAIL")->text() != "new@kill.example") return false;
    form->Edit("MSTREET1")->clear();
    QTest::keyClicks(form->Edit("MSTREET1"), "2 New St");
    return details->ApplyButton();
  };
  // A new client from the list's Add.
  const auto add = [&] {
    list->activateWindow();
    Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(list->parentWidget()));
    if (Shell().runCommand("ADDRECORD") != gui::Answered::kWindow || list->lastDetails() == nullptr) return false;
    CLIENTDETAILS* details = list->lastDetails();
    auto* form = qobject_cast<CLIENTFORM*>(details->pageOfId(kTabAddress));
    if (form == nullptr) return false;
    QTest::keyClicks(form->Edit("MNAME"), "Kill New Glass");
    QTest::keyClicks(form->Edit("MSTREET1"), "9 New St");
    return details->ApplyButton();
  };
  // What opening the pages makes once (the markup levels' code table) is
  // there before the first kill.
  {
    ASSERT_TRUE(list->clients().setOrder("CLREF") && list->clients().seek(runtime::Value(1.0)));
    CLIENTDETAILS* details = list->DISPLAYTAB(false, kTabMarkups);
    ASSERT_NE(details, nullptr);
    details->close();
    QApplication::processEvents();
  }
  // Taken after the markups page has been opened once, so the number is the true starting point
  // for the four lines the save adds.
  const size_t linesOfOne = HistoryOf(1).size();
  // A client that cannot be found gives -9, which is neither the old limit nor the 5000 that
  // stands for a completed save.
  const auto limitOfOne = [] {
    didodevo::CLIENT c1;
    return c1.setOrder("CLREF") && c1.seek(runtime::Value(1.0)) ? Num(c1, "LIMIT") : -9;
  };
  // The limit alone decides whether the save counts as made, and the street, address, four history
  // lines and portal request must then agree with it. A half-written save shows up as a
  // disagreement.
  const auto edited = [&] {
    didodevo::CLIENT c1;
    ASSERT_TRUE(c1.setOrder("CLREF") && c1.seek(runtime::Value(1.0)));
    const bool saved = limitOfOne() == 5000;
    EXPECT_EQ(runtime::Trim(c1.fieldGet("STREET1").text()), saved ? "2 New St" : "1 Old St");
    EXPECT_EQ(runtime::Trim(c1.fieldGet("EMAIL").text()), saved ? "new@kill.example" : "");
    const std::vector<std::string> lines = HistoryOf(1);
    // The four lines are the credit limit, the street, the markup rate and the confirmed portal
    // address. A save that did not hold adds none.
    EXPECT_EQ(lines.size(), linesOfOne + (saved ? 4 : 0)) << "every line of the save, or none";
    EXPECT_EQ(has(lines, "Credit Limit Altered to : "), saved);
    // One street line was written when the client was entered, so a completed save makes it two.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Address (Street) Altered"), saved ? 2 : 1);
    EXPECT_EQ(has(lines, "Product Markup Rate Altered"), saved);
    EXPECT_EQ(has(lines, "Portal Email Change Confirmed : new@kill.example"), saved);
    EXPECT_EQ(didodevo::PendingEmail(1).has_value(), !saved) << "the portal's request waits unless saved";
  };
  // Declared ahead of the check that reads it by reference. The loop sets it anew for each case,
  // because the first case leaves four more lines behind.
  int allLines = 0;  // the history's lines before each case
  const auto added = [&] {
    const double ref = clientNamed("Kill New Glass");
    if (ref == 0) {
      EXPECT_EQ(historyLines(), allLines) << "no line of a client not added";
    } else {
      EXPECT_EQ(HistoryOf(ref), (std::vector<std::string>{"Address (Street) Altered", "Client Added"}));
      // The two lines counted over the whole table are the same two found under the new number, so
      // none was left behind by an attempt that was cut short.
      EXPECT_EQ(historyLines(), allLines + 2);
    }
  };
  // Each case brings its operation, the check to run afterwards and a test of whether the save
  // held. Writes are refused one by one for the first case and not for the second.
  const struct {
    const char* name;
    std::function<bool()> op;
    std::function<void()> check;
    std::function<bool()> saved;
    bool refusals;  // each write refused in turn too
  } cases[] = {{"the client's pages and the portal's address saved", editAndSave, edited,
                [&] { return limitOfOne() == 5000; }, true},
               {"a new client added", add, added, [&] { return clientNamed("Kill New Glass") != 0; }, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    allLines = historyLines();
    // One description of the operation yields two tables, one for refusing writes and one for
    // killing at them. The last function gives the messages to be compared, without the portal
    // question, which is asked whether the save works or not.
    auto [r, t] = glass_testing::FolderChange(data, c.op, c.check, [&] {
      std::vector<std::string> out;
      for (const auto& b : sink_.boxes)
        if (b.caption != "Portal Email") out.push_back(b.text);  // the question the page asks first
      return out;
    });
    // The new client's number is drawn apart from its save: a number left
    // unused by a save that did not hold is no change of it.
    t.state = r.state = [&] { return glass_testing::FolderStateTimeless(data, "GCP.dbf"); };
    // First each write refused in turn: a save that cannot write a line
    // beside its record is refused, told once, and leaves nothing.
    if (c.refusals) {
      const glass_testing::RefusalRun refused = glass_testing::RefuseEveryWrite(r);
      // Some writes may be refused without stopping the save, so more than half is asked for and
      // not the full number. It guards against a run in which the refusals hardly took place.
      EXPECT_GT(refused.refused, refused.writes / 2);
      // The kill run needs a folder in which the save has not been made, so this also checks its
      // starting point.
      EXPECT_FALSE(c.saved()) << "the folder put back between tries";
    }
    // Tells the harness whether the folder it finds after a kill holds the finished save, which it
    // needs to accept the later of the two allowed states.
    t.made = [&](const std::string&) { return c.saved(); };
    const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
    EXPECT_TRUE(run.finished);
    EXPECT_TRUE(c.saved());
    // A floor on the kills, so the test cannot pass because the save made next to no writes to be
    // killed at.
    EXPECT_GT(run.killed, 10);
    EXPECT_TRUE(run.wholeEachTime()) << "before, or the save made: nothing between";
    // The last run goes through to the end, so the check now sees the completed save.
    c.check();
  }
}

// The Account page: Tab goes Terms, Type, then the total limit; a limit
// changed here and by another workstation meanwhile is told by its caption.
TEST_F(ClientWindows, TheAccountPageTabsAsItReadsAndNamesALimitChangedElsewhereByItsCaption) {
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  CLIENTDETAILS* details = Enter(*list, "Limit Glass", "5 Lane");
  ASSERT_NE(details, nullptr);
  details->ShowPage(kTabAccount);
  auto* account = qobject_cast<CLIENTFORMACC*>(details->pageOfId(kTabAccount));
  ASSERT_NE(account, nullptr);
  // Keyboard focus moves only in a window that is shown and active, so the window is brought up
  // before Tab is pressed.
  details->show();
  details->activateWindow();
  QApplication::processEvents();
  account->MTERMS->setFocus();
  QWidget* expected[] = {account->MCUSTTYPE, account->Control("MTLIMIT"), account->Control("MMLIMIT")};
  // The key goes to whichever widget has the focus, so each step continues from where the last one
  // landed and a wrong stop shows at once.
  for (QWidget* next : expected) {
    QWidget* from = QApplication::focusWidget();
    ASSERT_NE(from, nullptr);
    QTest::keyClick(from, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << "Tab from " << from->objectName().toStdString();
  }
  {
    didodevo::CLIENT other;  // another workstation
    ASSERT_TRUE(other.goTop());
    ASSERT_TRUE(other.table().lockRecord());
    ASSERT_TRUE(other.fieldPut("LIMIT", 700.0));
    ASSERT_TRUE(other.table().commit().ok());
    other.table().unlock();
  }
  // The other workstation has stored 700, so the 5000 typed here clashes with it over the same
  // field and the save must be refused.
  account->Edit("MTLIMIT")->setText("5000");
  sink_.boxes.clear();
  EXPECT_FALSE(details->ApplyButton());
  ASSERT_FALSE(sink_.texts().empty());
  const std::string told = sink_.texts().back();
  EXPECT_NE(told.find("Credit Limit - Total"), std::string::npos) << told;
  // The search is case sensitive, so the caption with its mixed case does not match. Just the bare
  // column name would.
  EXPECT_EQ(told.find("LIMIT"), std::string::npos) << told;
}

// The checker returns the message, or an empty string when the value may be stored. It drops the
// colon from the caption, takes an empty entry as acceptable, and knows which negative limits have
// a meaning: -2 passes and -5 does not. A priority of 0 passes as none set, while -3 and 100 fall
// outside 1 to 99.
TEST(AccountValues, TypedNumbersAreRefusedByCaptionWhenTheyMeanNothing) {
  struct Case {
    const char* control;
    const char* caption;
    const char* typed;
    const char* problem;  // empty: stored
  } cases[] = {
      {"MTLIMIT", "Credit Limit - Total:", "abc", "Credit Limit - Total Must Be A Number: abc"},
      {"MTLIMIT", "Credit Limit - Total:", "-2", ""},
      {"MTLIMIT", "Credit Limit - Total:", "-5",
       "Credit Limit - Total Must Be -2 (Account Closed), -1 (Stop Credit), 0 (Refer) Or A Limit"},
      {"MTLIMIT", "Credit Limit - Total:", "5000", ""},
      {"MMLIMIT", "Credit Limit - P/Month:", "-100", "Credit Limit - P/Month Cannot Be Below 0"},
      {"MMLIMIT", "Credit Limit - P/Month:", "", ""},
      {"MPRIORITY", "Production Priority:", "-3", "Production Priority Must Be A Whole Number From 1 To 99"},
      {"MPRIORITY", "Production Priority:", "0", ""},
      {"MPRIORITY", "Production Priority:", "100", "Production Priority Must Be A Whole Number From 1 To 99"},
      {"MPRIORITY", "Production Priority:", "50", ""},
      {"MDELCHGPC", "Deliv. %:", "-1", "Deliv. % Cannot Be Below 0"},
      {"MMINORDVAL", "Minimum Invoice Value:", "12x", "Minimum Invoice Value Must Be A Number: 12x"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AccountValueProblem(c.control, c.caption, c.typed), c.problem) << c.control << " " << c.typed;
}

// The width is inclusive: 50 characters pass and 51 do not, and a post code of 30000 is one digit
// too long for 4. With digits set, a minus is refused as well as a letter, while an empty value
// passes.
TEST(ClientFormValues, DigitsAndWidthsAreToldByCaption) {
  struct Case {
    const char* caption;
    std::string typed;
    int width;
    bool digits;
    const char* problem;  // empty: stored
  } cases[] = {
      {"Postcode", "3000", 4, true, ""},
      {"Postcode", "", 4, true, ""},
      {"Postcode", "30a0", 4, true, "Postcode Must Be A Whole Number Of Digits Only: 30a0"},
      {"Postcode", "-3000", 4, true, "Postcode Must Be A Whole Number Of Digits Only: -3000"},
      {"Postcode", "30000", 4, true, "Postcode Holds Up To 4 Digits"},
      {"Parent Company Reference", "12x", 6, true,
       "Parent Company Reference Must Be A Whole Number Of Digits Only: 12x"},
      {"Name", "Smith Glazing", 50, false, ""},
      {"Name", std::string(51, 'x'), 50, false, "Name Holds Up To 50 Characters"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClientFormValueProblem(c.caption, c.typed, c.width, c.digits), c.problem) << c.caption << " " << c.typed;
}

// Letters in a post code, a parent that is no client and a name longer than
// its column are each refused by caption, the window keeping what was typed;
// a parent on file is stored.
TEST_F(ClientWindows, TheAddressPageRefusesBadNumbersAndLongTextsByCaption) {
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  CLIENTDETAILS* parent = Enter(*list, "Head Glass", "1 Main St");
  ASSERT_NE(parent, nullptr);
  parent->close();
  QApplication::processEvents();
  CLIENTDETAILS* details = Enter(*list, "Branch Glass", "2 Side St");
  ASSERT_NE(details, nullptr);
  auto* form = qobject_cast<CLIENTFORM*>(details->pageOfId(kTabAddress));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->Edit("MNAME")->toolTip().contains("Up To 50 Characters")) << "the tip tells the width";
  shelltest::SavePicture(Shell(), "window-client-address.png");
  const struct {
    const char* control;
    QString typed;
    const char* told;
  } refused[] = {
      {"MPOSTCODE", "30a0", "Postcode Must Be A Whole Number Of Digits Only: 30a0"},
      {"MDPOSTCODE", "-3000", "Delivery Postcode Must Be A Whole Number Of Digits Only: -3000"},
      {"MPARENT", "999", "Parent Company Reference 999 Is Not A Client"},
      {"MNAME", QString(51, 'N'), "Name Holds Up To 50 Characters"},
  };
  // One field at a time is made wrong and put back afterwards. A leftover bad value would make the
  // next case report the wrong message.
  for (const auto& r : refused) {
    QLineEdit* e = form->Edit(r.control);
    ASSERT_NE(e, nullptr) << r.control;
    const QString was = e->text();
    e->clear();
    QTest::keyClicks(e, r.typed);
    sink_.boxes.clear();
    EXPECT_FALSE(details->ApplyButton()) << r.control;
    ASSERT_FALSE(sink_.texts().empty()) << r.control;
    EXPECT_EQ(sink_.texts().back(), r.told);
    // The edit must still hold the refused text, so the user can correct it and need not type it
    // again.
    EXPECT_EQ(e->text(), r.typed) << "the window keeps what was typed";
    e->setText(was);
  }
  // The name order is searched with capitals. The same table object then finds the branch after
  // the save and reads both numbers stored there.
  didodevo::CLIENT c;
  ASSERT_TRUE(c.setOrder("CLNAME") && c.seek(runtime::Value(std::string("HEAD GLASS")), true));
  const double head = Num(c, "CLIENTREF");
  // The number is turned into text without padding, because the field takes digits and nothing
  // else.
  form->Edit("MPARENT")->setText(QString::fromStdString(runtime::NTrim(head)));
  form->Edit("MPOSTCODE")->setText("3000");
  EXPECT_TRUE(details->ApplyButton()) << (sink_.texts().empty() ? "" : sink_.texts().back());
  ASSERT_TRUE(c.seek(runtime::Value(std::string("BRANCH GLASS")), true));
  EXPECT_EQ(Num(c, "PARENT"), head);
  EXPECT_EQ(Num(c, "POSTCODE"), 3000);
}

// An e-mail address with a line break, a tab, a NUL or another control
// character in any of the client's e-mail fields is refused in words by
// the field's caption and kept in the window; nothing is stored.
TEST_F(ClientWindows, AnEmailAddressWithALineBreakIsRefusedInWords) {
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  CLIENTDETAILS* details = Enter(*list, "Mail Glass", "4 Post St");
  ASSERT_NE(details, nullptr);
  auto* form = qobject_cast<CLIENTFORM*>(details->pageOfId(kTabAddress));
  ASSERT_NE(form, nullptr);
  const std::string told = " Not Valid - An Email Address Holds No Line Break, Tab Or Other Control Character";
  const struct {
    const char* control;
    std::string typed;
    std::string caption;
  } refused[] = {
      {"MEMAIL", "a@b.example\r\nBcc: x@y.example", "Account Email"},
      {"MEMAIL", "a@b.example\rBcc: x@y.example", "Account Email"},
      {"MEMAIL2", "a@b.example\nBcc: x@y.example", "Account Email"},
      {"MEMAIL3", "a@b.example\tx", "Account Email"},
      {"MEMAILPROD", std::string("a@b.example\0x", 13), "Production Email"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.control);
    QLineEdit* e = form->Edit(r.control);
    ASSERT_NE(e, nullptr);
    // The text is set from code, as key presses could not put a line break or a NUL into a
    // single-line edit.
    e->setText(QString::fromStdString(r.typed));
    sink_.boxes.clear();
    EXPECT_FALSE(details->ApplyButton());
    ASSERT_FALSE(sink_.texts().empty());
    EXPECT_EQ(sink_.texts().back(), r.caption + told);
    EXPECT_EQ(e->text().toStdString(), r.typed) << "the window keeps what was typed";
    // Cleared before the next case, so that the refusal seen there comes from its own field.
    e->clear();
  }
  form->Edit("MEMAIL")->setText("accounts@mail-glass.example");
  EXPECT_TRUE(details->ApplyButton()) << (sink_.texts().empty() ? "" : sink_.texts().back());
  didodevo::CLIENT c;
  ASSERT_TRUE(c.setOrder("CLNAME") && c.seek(runtime::Value(std::string("MAIL GLASS")), true));
  EXPECT_EQ(runtime::AllTrim(c.fieldGet("EMAIL").text()), "accounts@mail-glass.example");
  EXPECT_EQ(runtime::AllTrim(c.fieldGet("EMAILPROD").text()), "") << "no refused address stored";
}

// Letters typed in the total limit are refused by the field's caption and
// the window keeps them; nothing is stored.
TEST_F(ClientWindows, LettersInTheCreditLimitAreRefusedAndKept) {
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  CLIENTDETAILS* added = Enter(*list, "Typing Glass", "3 Key St");
  ASSERT_NE(added, nullptr);
  added->close();
  QApplication::processEvents();
  ASSERT_EQ(Shell().runCommand("CLIENTSACCOUNTS"), gui::Answered::kWindow);
  CLIENTDETAILS* details = list->lastDetails();
  ASSERT_NE(details, nullptr);
  auto* account = qobject_cast<CLIENTFORMACC*>(details->pageOfId(kTabAccount));
  ASSERT_NE(account, nullptr);
  // A real limit is stored first. Letters read as a number would give 0, which means Refer, and
  // that can be told from 5000 but not from an untouched 0.
  account->Edit("MTLIMIT")->setText("5000");
  ASSERT_TRUE(details->ApplyButton());
  account->Edit("MTLIMIT")->setText("abc");
  sink_.boxes.clear();
  EXPECT_FALSE(details->ApplyButton());
  ASSERT_FALSE(sink_.texts().empty());
  EXPECT_EQ(sink_.texts().back(), "Credit Limit - Total Must Be A Number: abc");
  EXPECT_EQ(account->Edit("MTLIMIT")->text(), "abc") << "the window keeps what was typed";
  didodevo::CLIENT c;
  ASSERT_TRUE(c.setOrder("CLNAME") && c.seek(runtime::Value(std::string("TYPING GLASS")), true));
  EXPECT_EQ(Num(c, "LIMIT"), 5000) << "not put on Refer";
}

// A record window keeps its record whatever the list's view does: closing
// the account on the active list takes the client out of the list's view,
// and the window still saves its later changes.
// An e-mail address the client typed on the portal: the address page
// offers it; the office's save confirms it, and until then the address on
// file stays.
TEST_F(ClientWindows, APortalEmailAddressTakesEffectOnlyOnceTheOfficeSavesIt) {
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  CLIENTDETAILS* details = Enter(*list, "Portal Glass", "5 Lane");
  ASSERT_NE(details, nullptr);
  // The request arrives while the window is already open, so the page has to fetch its data again
  // before it can offer the address.
  ASSERT_TRUE(didodevo::RequestEmailChange(1, "new@example.com", "Pat").ok);
  auto* form = qobject_cast<CLIENTFORM*>(details->pageOfId(kTabAddress));
  ASSERT_NE(form, nullptr);
  form->GetData();
  EXPECT_FALSE(form->PORTALEMAIL->isHidden());
  // Not now, and not refused: it keeps waiting.
  sink_.answer = false;
  // Answering no leaves the edit and the request as they were, so the same button can be pressed
  // again with yes.
  form->PORTALEMAILBUTTON();
  EXPECT_TRUE(didodevo::PendingEmail(1).has_value());
  sink_.answer = true;
  form->PORTALEMAILBUTTON();
  // Taking the address fills the edit and no more. The request is closed by the save, which is why
  // the table is read both before and after Apply.
  EXPECT_EQ(form->Edit("MEMAIL")->text(), "new@example.com");
  didodevo::CLIENT c;
  ASSERT_TRUE(c.goTop());
  EXPECT_EQ(runtime::Trim(c.fieldGet("EMAIL").text()), "") << "not before the save";
  ASSERT_TRUE(details->ApplyButton());
  ASSERT_TRUE(c.goTop());
  EXPECT_EQ(runtime::Trim(c.fieldGet("EMAIL").text()), "new@example.com");
  // Once confirmed the request is gone and the page hides its offer, so the same address cannot be
  // confirmed twice.
  EXPECT_FALSE(didodevo::PendingEmail(1).has_value());
  EXPECT_TRUE(form->PORTALEMAIL->isHidden());
  const auto lines = HistoryOf(1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Portal Email Change Confirmed : new@example.com"), 1);
}

// The limit of -2 closes the account, which drops the client from the active list under the open
// window. The full list is run too, as the case where the client stays in view.
TEST_F(ClientWindows, AClosedAccountsWindowStillSaves) {
  for (const char* symbol : {"CLIENTLIST", "CLIENTACTIVELIST"}) {
    SCOPED_TRACE(symbol);
    CLIENTLISTBASE* list = OpenList(symbol);
    ASSERT_NE(list, nullptr);
    const std::string name = std::string("Closing ") + symbol;
    CLIENTDETAILS* added = Enter(*list, name.c_str(), "1 Shut St");
    ASSERT_NE(added, nullptr);
    added->close();
    QApplication::processEvents();
    // From the second round on there is more than one client, so the list is moved to the new one
    // by name before its window is opened.
    ASSERT_TRUE(list->LocateName(name));
    ASSERT_EQ(Shell().runCommand("CLIENTSACCOUNTS"), gui::Answered::kWindow);
    CLIENTDETAILS* details = list->lastDetails();
    ASSERT_NE(details, nullptr);
    auto* account = qobject_cast<CLIENTFORMACC*>(details->pageOfId(kTabAccount));
    ASSERT_NE(account, nullptr);
    account->Edit("MTLIMIT")->setText("-2");
    ASSERT_TRUE(details->ApplyButton()) << (sink_.texts().empty() ? "" : sink_.texts().back());
    // The second save is the point of the test: by now the list's view may no longer hold the
    // record, so the window must save through a position of its own.
    account->Edit("MMINORDVAL")->setText("75");
    sink_.boxes.clear();
    EXPECT_TRUE(details->ApplyButton()) << (sink_.boxes.empty() ? "refused without a word" : sink_.texts().back());
    didodevo::CLIENT c;
    ASSERT_TRUE(c.setOrder("CLNAME") && c.seek(runtime::Value(runtime::Upper(name)), true));
    EXPECT_EQ(Num(c, "LIMIT"), -2);
    EXPECT_EQ(Num(c, "MINORDVAL"), 75);
    details->close();
    list->close();
    QApplication::processEvents();
  }
}

TEST_F(ClientWindows, StopCreditChecksTheRightItselfAndWritesAnAlert) {
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  CLIENTDETAILS* details = Enter(*list, "Stop Glass", "5 Road");
  ASSERT_NE(details, nullptr);
  details->close();
  QApplication::processEvents();
  // The command works on the client the list stands on, so the list is placed on the only record
  // first.
  list->clients().goTop();

  app_->nSecurity = static_cast<int32_t>(kAccountsReceivable);
  // Called directly and not through the menu, so a greyed menu line cannot be what stops it. The
  // command has to look at the user's rights itself.
  EXPECT_FALSE(list->STOPCREDIT()) << "refused inside the command";
  didodevo::CLIENT c;
  c.goTop();
  EXPECT_EQ(Num(c, "LIMIT"), 0);

  app_->nSecurity = static_cast<int32_t>(kAllRights);
  EXPECT_TRUE(list->STOPCREDIT());
  c.goTop();
  EXPECT_EQ(Num(c, "LIMIT"), -1);
  // The limit is already -1, so the command does nothing and says so by returning false. The
  // single alert line below shows that it wrote nothing either.
  EXPECT_FALSE(list->STOPCREDIT()) << "a client on stop credit is left alone";
  const auto lines = HistoryOf(1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kStopCreditText), 1);
}

// Stop Credit killed at any of its writes, then the next opening of the
// folder: the client is on stop credit with its alert line, or neither.
// Each killed workstation opens the list and runs the command.
TEST_F(ClientWindows, AKillAtAnyWriteOfStopCreditLeavesTheLimitWithItsAlertOrNeither) {
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  CLIENTDETAILS* details = Enter(*list, "Stop Kill Glass", "5 Road");
  ASSERT_NE(details, nullptr);
  details->close();
  // The list is closed as well, because the operation opens its own and expects the command to
  // create it.
  list->close();
  QApplication::processEvents();
  // Reading the first record is enough, as the folder holds one client.
  const auto stopped = [] {
    didodevo::CLIENT c;
    return c.goTop() && Num(c, "LIMIT") == -1;
  };
  const size_t linesBefore = HistoryOf(1).size();
  const std::string data = pel3dll::SetDataPath();
  const auto stopCredit = [&] {
    if (Shell().runCommand("CLIENTLIST") != gui::Answered::kCreated) return false;
    auto* shown = qobject_cast<CLIENTLISTBASE*>(Shell().mdiArea()->activeSubWindow()->widget());
    return shown != nullptr && shown->clients().goTop() && shown->STOPCREDIT();
  };
  // The limit decides which of the two states applies, and the alert line must agree with it: one
  // more line when stopped, the same number when not.
  const auto check = [&] {
    const std::vector<std::string> lines = HistoryOf(1);
    EXPECT_EQ(lines.size(), linesBefore + (stopped() ? 1 : 0));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kStopCreditText), stopped() ? 1 : 0);
  };
  glass_testing::KillTable t = glass_testing::FolderChange(data, stopCredit, check, {}).killed;
  // The harness asks this after each kill to know whether the finished state is the one to expect.
  t.made = [&](const std::string&) { return stopped(); };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  EXPECT_TRUE(stopped());
  EXPECT_GT(run.killed, 3);
  EXPECT_TRUE(run.wholeEachTime()) << "before, or stopped with its alert: nothing between";
  t.check();
}

// The portal's address refused from the Address page (what Refuse It
// calls), killed at any of its writes: the request is gone with the line
// that says so, or still waits with none.
TEST_F(ClientWindows, AKillAtAnyWriteOfAPortalAddressRefusedLeavesTheRequestOrItsLine) {
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  CLIENTDETAILS* details = Enter(*list, "Refusing Glass", "5 Road");
  ASSERT_NE(details, nullptr);
  details->close();
  QApplication::processEvents();
  // Raised before the lines are counted, so the only line the check can find beyond them is that
  // of the refusal.
  ASSERT_TRUE(didodevo::RequestEmailChange(1, "no@refuse.example", "Web Contact").ok);
  const size_t linesBefore = HistoryOf(1).size();
  const std::string data = pel3dll::SetDataPath();
  const auto waiting = [] { return didodevo::PendingEmail(1).has_value(); };
  // A request that still waits must have no line, and a request that is gone must have exactly
  // one. Either mixture is a half-made change.
  const auto check = [&] {
    const std::vector<std::string> lines = HistoryOf(1);
    EXPECT_EQ(lines.size(), linesBefore + (waiting() ? 0 : 1));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Portal Email Change Refused : no@refuse.example"),
              waiting() ? 0 : 1);
  };
  // Passing false closes the request as refused. The call is made without the window, since the
  // writes are what is being tested.
  glass_testing::KillTable t =
      glass_testing::FolderChange(data, [] { return didodevo::CloseEmailChange(1, false).ok; }, check, {}).killed;
  t.made = [&](const std::string&) { return !waiting(); };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  EXPECT_FALSE(waiting());
  EXPECT_GT(run.killed, 1);
  EXPECT_TRUE(run.wholeEachTime()) << "waiting, or refused with its line: nothing between";
  t.check();
}

TEST_F(ClientWindows, InOrderEntryTheWindowNeverSaves) {
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  CLIENTDETAILS* first = Enter(*list, "Order Glass", "7 Way");
  ASSERT_NE(first, nullptr);
  first->close();
  QApplication::processEvents();
  // The module is changed after the client has been entered, because a window opened in order
  // entry offers no save and could not have stored it.
  peldll::ModuleID(kModuleOrderEntry);
  ASSERT_EQ(Shell().runCommand("CLIENTSADDRESS"), gui::Answered::kWindow);
  CLIENTDETAILS* details = list->lastDetails();
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->pageOfId(kTabAccount), nullptr);
  auto* form = qobject_cast<CLIENTFORM*>(details->pageOfId(kTabAddress));
  // The typing matters: with a change pending the buttons still have to stay hidden.
  QTest::keyClicks(form->Edit("MSTREET2"), "x");
  EXPECT_FALSE(details->saveExitButton()->isVisible());
  EXPECT_FALSE(details->applyButton()->isVisible());
}

TEST_F(ClientWindows, EmailOpensToTheClientWithAnEmptySubjectAndBody) {
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  CLIENTDETAILS* details = Enter(*list, "Mail Glass", "8 Post St");
  ASSERT_NE(details, nullptr);
  auto* form = qobject_cast<CLIENTFORM*>(details->pageOfId(kTabAddress));
  QTest::keyClicks(form->Edit("MEMAIL"), "accounts@mail.example");
  ASSERT_TRUE(details->ApplyButton());
  details->close();
  QApplication::processEvents();
  list->clients().goTop();
  list->EMAILWINDOW();
  QWidget* mail = list->lastWindow();
  ASSERT_NE(mail, nullptr);
  // The mail window's edits are searched by content and not by name, so the test does not rely on
  // how that window names its fields.
  bool sawAddress = false;
  for (auto* edit : mail->findChildren<QLineEdit*>()) {
    EXPECT_NE(edit->text(), "Test Subject");
    if (edit->text().contains("accounts@mail.example")) sawAddress = true;
  }
  // The body may be a plain or a rich text edit, so both kinds are looked through.
  for (auto* text : mail->findChildren<QPlainTextEdit*>()) EXPECT_FALSE(text->toPlainText().contains("Test Body"));
  for (auto* text : mail->findChildren<QTextEdit*>()) EXPECT_FALSE(text->toPlainText().contains("Test Body"));
  EXPECT_TRUE(sawAddress);
  mail->close();
}

TEST_F(ClientWindows, NotesCheckListAndHistoryPagesShowAndSaveOnlyTheirOwn) {
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  CLIENTDETAILS* details = Enter(*list, "Pages Glass", "4 Page St");
  ASSERT_NE(details, nullptr);
  Enter(*list, "Other Glass", "6 Other St");  // a second client's lines stay out of the first's page
  // The list is put in client number order so the seek by 1 finds the first client, as the second
  // one was entered last.
  list->clients().setOrder("clref");
  ASSERT_TRUE(list->clients().seek(runtime::Value(1.0)));
  Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(list->parentWidget()));
  ASSERT_EQ(Shell().runCommand("CLIENTSADDRESS"), gui::Answered::kWindow);
  details = list->lastDetails();

  details->ShowPage(kTabNotes);
  auto* notes = qobject_cast<CLIENTNOTES*>(details->pageOfId(kTabNotes));
  ASSERT_NE(notes, nullptr);
  QTest::keyClicks(notes->MNOTES->edit(), "Deliver before 9");
  details->ShowPage(kTabCheckList);
  auto* checks = qobject_cast<CLIENTCHECKLIST*>(details->pageOfId(kTabCheckList));
  ASSERT_NE(checks, nullptr);
  // A check list with too few choices is left alone, and the later expectation is then 0. The
  // array counts from 0, so entry 6 is the field LABEL7.
  if (checks->MCHKLABEL[6]->count() > 3) checks->MCHKLABEL[6]->setCurrentIndex(3);
  ASSERT_TRUE(details->ApplyButton());
  didodevo::CLIENT c;
  c.setOrder("clref");
  ASSERT_TRUE(c.seek(runtime::Value(1.0)));
  const std::string stored = c.fieldGet("NOTES").text();
  EXPECT_EQ(stored.rfind("{\\rtf", 0), 0u) << "kept as rich text";
  // The stored note is read back through the converter, as its raw form carries formatting around
  // the words.
  EXPECT_EQ(runtime::Trim(richtext::PlainText(stored)), "Deliver before 9");
  {
    // The list's Notes cell shows the note as it reads, not its RTF.
    ASSERT_TRUE(list->clients().seek(runtime::Value(1.0)));
    grid::GridColumn* column = list->oGrid->getColumn("NOTES");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->display(column->value(list->clients())).trimmed().toStdString(), "Deliver before 9");
    list->oGrid->refresh();
    if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
      QApplication::processEvents();
      list->grab().save(QString("%1/client-list-notes.png").arg(dir));
    }
  }
  EXPECT_EQ(Num(c, "LABEL7"), checks->MCHKLABEL[6]->count() > 3 ? checks->MCHKLABEL[6]->currentData().toDouble() : 0);
  // The save writes the pages that were changed, so the fields of an unchanged page keep the
  // values in the table.
  EXPECT_EQ(runtime::Trim(c.fieldGet("STREET1").text()), "4 Page St") << "the address page, never shown, wrote nothing";

  details->ShowPage(kTabHistory);
  auto* history = qobject_cast<CLIENTHISTORY*>(details->pageOfId(kTabHistory));
  ASSERT_NE(history, nullptr);
  // The rows are collected through the browser, so they pass through the filter and order the page
  // uses, which is what the two checks below are about.
  std::vector<std::string> shown;
  history->Browser()->forEachRow(
      [&](xbase::DataServer& s) { shown.push_back(runtime::Trim(s.fieldGet("DESCRIPT").text())); });
  ASSERT_EQ(shown.size(), 2u) << "the client's own lines only";
  EXPECT_EQ(shown.front(), "Client Added") << "newest first";
  // All rows are selected before the delete is tried, so the refusal cannot be put down to an
  // empty selection.
  history->SELECTAll();
  history->DeleteRecord();
  EXPECT_EQ(HistoryOf(1).size(), 2u);
  EXPECT_EQ(sink_.texts().back(), "Delete Function Not Available.");
}

// Rich notes open with their formats; plain notes open as they stand and
// are not rewritten unless edited; clearing notes writes them empty.
TEST_F(ClientWindows, TheNotesPageKeepsRichTextAndLeavesUntouchedNotesAlone) {
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  CLIENTDETAILS* first = Enter(*list, "Notes Glass", "1 Note St");
  ASSERT_NE(first, nullptr);
  first->close();
  QApplication::processEvents();
  const struct {
    std::string stored;
    bool bold;
  } cases[] = {{"Call before delivery", false}, {"{\\rtf1\\ansi {\\b Call first}\\par}", true}};
  // Each round writes its note straight to the record and then opens a new window on it, so the
  // page has to load what another program might have stored.
  for (const auto& c : cases) {
    {
      pel2dll::RecordEdit edit(list->clients(), pel2dll::EditMode::kLock);
      ASSERT_TRUE(edit && edit.put("NOTES", runtime::Value(c.stored)));
      ASSERT_TRUE(edit.commit(0));
    }
    list->clients().goTop();
    ASSERT_EQ(Shell().runCommand("CLIENTSADDRESS"), gui::Answered::kWindow);
    CLIENTDETAILS* details = list->lastDetails();
    details->ShowPage(kTabNotes);
    auto* notes = qobject_cast<CLIENTNOTES*>(details->pageOfId(kTabNotes));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(runtime::Trim(notes->MNOTES->plainText()), c.bold ? "Call first" : "Call before delivery");
    // A cursor reports the format of the character before it, so position 2 looks at the second
    // letter, well inside the first word.
    QTextCursor at(notes->MNOTES->edit()->document());
    at.setPosition(2);
    EXPECT_EQ(at.charFormat().fontWeight() >= QFont::Bold, c.bold) << c.stored;
    auto* form = qobject_cast<CLIENTFORM*>(details->pageOfId(kTabAddress));
    // An edit on another page makes the save real while the notes stay untouched. Rewriting the
    // plain note as rich text would show up here as a difference.
    QTest::keyClicks(form->Edit("MSTREET2"), "Rear");
    ASSERT_TRUE(details->ApplyButton());
    didodevo::CLIENT saved;
    ASSERT_TRUE(saved.goTop());
    EXPECT_EQ(saved.fieldGet("NOTES").text(), c.stored) << "not edited: not rewritten";
    notes->MNOTES->edit()->selectAll();
    // The note is cleared with a key press and not from code, so the edit registers it as the
    // user's change.
    QTest::keyClick(notes->MNOTES->edit(), Qt::Key_Delete);
    ASSERT_TRUE(details->ApplyButton());
    ASSERT_TRUE(saved.goTop());
    EXPECT_TRUE(runtime::Trim(saved.fieldGet("NOTES").text()).empty()) << "cleared notes are written empty";
    details->close();
    QApplication::processEvents();
  }
}

// Opening the page is not a change. A save made while it is loaded writes no markup line, and the
// line comes once when a level really differs.
TEST_F(ClientWindows, TheMarkupsPageWritesItsLineOnlyWhenALevelChanged) {
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  CLIENTDETAILS* details = Enter(*list, "Markup Glass", "2 Rate St");
  ASSERT_NE(details, nullptr);
  details->ShowPage(kTabMarkups);
  auto* markups = qobject_cast<CLIENTMARKUP*>(details->pageOfId(kTabMarkups));
  ASSERT_NE(markups, nullptr);
  const auto count = [] {
    const auto lines = HistoryOf(1);
    return std::count(lines.begin(), lines.end(), "Product Markup Rate Altered");
  };
  // The variable notes holds the address page here. Its edit gives the save something to write
  // while the markups stay as loaded.
  auto* notes = details->pageOfId(kTabAddress);
  QTest::keyClicks(qobject_cast<CLIENTFORM*>(notes)->Edit("MSTREET2"), "Rear");
  ASSERT_TRUE(details->ApplyButton());
  EXPECT_EQ(count(), 0) << "the page was saved with no level changed";
  QComboBox* cts = markups->Level("CTSA1");
  ASSERT_NE(cts, nullptr);
  ASSERT_GE(cts->count(), 3) << "the levels of the code table, made when missing";
  cts->setCurrentIndex(2);
  ASSERT_TRUE(details->ApplyButton());
  EXPECT_EQ(count(), 1);
  didodevo::CLIENTPARENT c;
  ASSERT_TRUE(c.goTop());
  // The stored rate is compared with the data behind the chosen entry, as its position in the box
  // and its code need not be the same number.
  EXPECT_EQ(c.STOCKRATECTS(), cts->currentData().toInt());
}

TEST_F(ClientWindows, DeleteIsForUtilitiesAndKeepsClientsWithInvoicesOrPayments) {
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  // The clients get the numbers 1, 2 and 3 in this order. The invoice below is put on 1 and the
  // payment on 2, so 3 is left free to delete.
  for (const char* name : {"Invoiced Glass", "Paid Glass", "Idle Glass"}) {
    CLIENTDETAILS* d = Enter(*list, name, "1 St");
    ASSERT_NE(d, nullptr);
    d->close();
    QApplication::processEvents();
  }
  {
    didodevo::INVOICE invoices;
    pel2dll::RecordEdit add(invoices, pel2dll::EditMode::kAppend);
    ASSERT_TRUE(add && add.put("ORDER", runtime::Value(1.0)) && add.put("CLIENTREF", runtime::Value(1.0)));
    ASSERT_TRUE(add.commit(0));
    didodevo::PAYMENT payments;
    pel2dll::RecordEdit pay(payments, pel2dll::EditMode::kAppend);
    ASSERT_TRUE(pay && pay.put("PAYREF", runtime::Value(1.0)) && pay.put("CLIENTREF", runtime::Value(2.0)));
    ASSERT_TRUE(pay.commit(0));
  }
  list->Browser()->refresh();
  // Everything is selected each time, so the command itself has to refuse or pick. The first call
  // is stopped by the module, the second by the right, and the third goes client by client.
  list->SELECTAll();
  list->DeleteRecord();
  EXPECT_EQ(sink_.texts().back(), "Client Delete Function Is Available In Utilities Only");
  EXPECT_EQ(Clients(), 3);

  peldll::ModuleID(kModuleUtilities);
  sink_.answer = true;
  // The module alone is not enough: the user needs the Utilities right.
  const int32_t word = app_->nSecurity;
  app_->nSecurity = static_cast<int32_t>(didodevo::rights::kOrderEntry);
  sink_.boxes.clear();
  list->SELECTAll();
  list->DeleteRecord();
  ASSERT_FALSE(sink_.texts().empty());
  EXPECT_EQ(sink_.texts().back(), "Access Denied");
  EXPECT_EQ(Clients(), 3);
  app_->nSecurity = word;
  sink_.boxes.clear();
  list->SELECTAll();
  list->DeleteRecord();
  EXPECT_EQ(Clients(), 2) << "only the client with neither is deleted";
  const auto texts = sink_.texts();
  // A client that is kept does not stop the others. Each gets its own message and the run goes on
  // to the next.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Invoiced Glass : Invoices On File - Cannot Delete"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Paid Glass : Payments On File - Cannot Delete"), texts.end());
}

// Clients written straight to the table: name, branch, sales person.
void AddClients(std::initializer_list<std::tuple<const char*, double, double>> rows) {
  didodevo::CLIENT c;
  double ref = 0;
  for (const auto& [name, branch, payNo] : rows) {
    pel2dll::RecordEdit add(c, pel2dll::EditMode::kAppend);
    ASSERT_TRUE(add && add.put("SEARCHNAME", runtime::Value(std::string(name))) &&
                add.put("CLIENTREF", runtime::Value(++ref)) && add.put("BRANCHREF", runtime::Value(branch)) &&
                add.put("PAY_NO", runtime::Value(payNo)));
    ASSERT_TRUE(add.commit(0));
  }
}

std::string Current(CLIENTLISTBASE& list) { return runtime::Trim(list.clients().fieldGet("SEARCHNAME").text()); }

// Each branch line lists the clients of the branch at its position, by
// name; typing and Find stay inside the branch; a position with no branch
// lists nobody.
TEST_F(ClientWindows, ABranchListShowsOnlyItsBranchAndFindsInsideIt) {
  AddClients({{"Alpha Glass", 1, 0}, {"Bravo Glass", 7, 0}, {"Charlie Glass", 7, 0}, {"Delta Glass", 1, 0}});
  // The second entry has position 2 but reference 7, so a list that mistook the position for the
  // reference would show nobody.
  std::vector<didodevo::BranchEntry> entries(2);
  entries[0].name = "North";
  entries[0].branchRef = 1;
  entries[1].name = "Harbour";
  entries[1].branchRef = 7;
  app_->OBDATA = std::make_unique<didodevo::BRANCHDATA>(entries);
  CLIENTLISTBASE* list = OpenList("CLIENTLISTBRANCH2");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "List of Harbour Clients");
  std::vector<std::string> names;
  // Walks the list's own table, which carries the branch restriction, and not a new one that would
  // show all four clients.
  for (bool more = list->clients().goTop(); more && !list->clients().eof(); more = list->clients().skip(1))
    names.push_back(Current(*list));
  EXPECT_EQ(names, (std::vector<std::string>{"Bravo Glass", "Charlie Glass"}));

  list->clients().goTop();
  ASSERT_TRUE(list->Browser()->KeyChar("C"));
  EXPECT_EQ(Current(*list), "Charlie Glass");
  EXPECT_TRUE(list->LocateName("bravo"));
  EXPECT_EQ(Current(*list), "Bravo Glass");
  EXPECT_FALSE(list->LocateName("Delta")) << "Delta is a client of North";

  // Only two branches exist, so the fourth position has no name to put in the title, which leaves
  // two spaces there.
  list = OpenList("CLIENTLISTBRANCH4");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "List of  Clients");
  // An empty view answers true to goTop and is at its end at once, so both parts are needed to
  // tell it from a view with rows.
  EXPECT_TRUE(list->clients().goTop() && list->clients().eof()) << "no fourth branch: no client";
}

// Each client list opens in its own index: the Full List shows closed
// clients too, the active list leaves them out; the first sort column
// still switches to its own index when asked.
TEST_F(ClientWindows, EachListOpensInItsOwnIndex) {
  AddClients({{"Alpha Glass", 0, 0}, {"Bravo Glass", 0, 0}});
  {
    didodevo::CLIENT c;
    // A limit of -2 closes the second client, which makes the two lists differ: the full one shows
    // 2 rows and the active one 1.
    ASSERT_TRUE(c.setOrder("CLREF") && c.seek(runtime::Value(2.0)));
    pel2dll::RecordEdit edit(c, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit && edit.put("LIMIT", runtime::Value(-2.0)) && edit.commit(0));
  }
  const struct {
    const char* symbol;
    int rows;
    const char* typed;
    const char* found;
  } cases[] = {{"CLIENTLIST", 2, "B", "Bravo Glass"}, {"CLIENTACTIVELIST", 1, "A", "Alpha Glass"}};
  for (const auto& c : cases) {
    CLIENTLISTBASE* list = OpenList(c.symbol);
    ASSERT_NE(list, nullptr);
    int rows = 0;
    for (bool more = list->clients().goTop(); more && !list->clients().eof(); more = list->clients().skip(1)) ++rows;
    EXPECT_EQ(rows, c.rows) << c.symbol;
    // The count above ran to the end of the view, so the list is put back at the top before typing
    // is tried.
    list->clients().goTop();
    ASSERT_TRUE(list->Browser()->KeyChar(c.typed)) << c.symbol << ": typing still finds by name";
    EXPECT_EQ(Current(*list), c.found) << c.symbol;
  }
}

// Find: a soft seek of the upper-cased name in the list's order; a name
// not on file lands on the next one; past the last finds nothing.
TEST_F(ClientWindows, FindMovesToTheNameOrTheNextOne) {
  AddClients({{"Alpha Glass", 0, 3}, {"Bravo Glass", 0, 0}, {"Delta Glass", 0, 3}});
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  const struct {
    const char* typed;
    bool found;
    const char* at;
  } cases[] = {{"bravo glass", true, "Bravo Glass"},
               {"Charlie", true, "Delta Glass"},
               {"ALP", true, "Alpha Glass"},
               {"Zulu", false, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(list->LocateName(c.typed), c.found) << c.typed;
    if (c.found) {
      EXPECT_EQ(Current(*list), c.at) << c.typed;
    }
  }
  // My Clients: inside the user's pay number.
  const int64_t before = pel3dll::SetPayno();
  pel3dll::SetPayno(3);
  list = OpenList("CLIENTLISTUSER");
  ASSERT_NE(list, nullptr);
  // Alpha and Delta carry pay number 3, so within this list the first name from B onwards is
  // Delta. Bravo would be found if the search left the user's clients.
  EXPECT_TRUE(list->LocateName("b"));
  EXPECT_EQ(Current(*list), "Delta Glass") << "Bravo has no sales person";
  pel3dll::SetPayno(before);
}

QStringList TabsOf(peldll::TabDataWindow& w) {
  QStringList tabs;
  for (int i = 0; i < w.oTabControl->count(); ++i) tabs << w.oTabControl->tabText(i);
  return tabs;
}

// System > Branchs: a branch added takes the next branch number, keeps its
// layout files by name only, then shows its clients, and exactly those.
TEST_F(ClientWindows, ABranchIsAddedNumberedAndListsOnlyItsClients) {
  peldll::ModuleID(kModuleUtilities);
  ASSERT_EQ(Shell().runCommand("BRANCHLIST"), gui::Answered::kCreated);
  QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
  auto* list = frame ? qobject_cast<BRANCHLIST*>(frame->widget()) : nullptr;
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "List of Branchs");
  QStringList captions;
  // The open columns count from 1, so the loop runs up to and including their number.
  for (int i = 1; i <= list->Browser()->openColumnCount(); ++i)
    captions << list->Browser()->getOpenColumn(i)->caption();
  EXPECT_EQ(captions, (QStringList{"Branch", "Address", "Telephone", "Email"}));

  // One layout is given with a Windows path and one with forward slashes, as the folder part has
  // to be cut off for both.
  const struct {
    const char* name;
    const char* label;
    const char* stored;
  } branches[] = {{"Harbour", "C:\\Layouts\\harbour.rpt", "harbour.rpt"},
                  {"Northside", "../../etc/north.rpt", "north.rpt"}};
  // Raised before each comparison, so the branches are expected to be numbered 1 and 2 in the
  // order they are added.
  double ref = 0;
  for (const auto& b : branches) {
    list->ADDRECORD();
    BRANCHDETAILS* details = list->lastDetails();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(TabsOf(*details), QStringList{"Details"}) << "a new branch shows its details only";
    auto* form = qobject_cast<BRANCHFORM*>(details->pageOfId(1));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->MBRANCHNAME->text().isEmpty());
    EXPECT_FALSE(form->MLUSEBRANCH->isChecked());
    QTest::keyClicks(form->MBRANCHNAME, b.name);
    QTest::keyClicks(form->MADDR1, "1 Wharf Rd");
    // The path is set from code and the name typed by keys. Both must reach the save in the same
    // way.
    form->MLABELFILE->setText(b.label);
    form->MLUSEBRANCH->setChecked(true);
    // A minus in the post code is told by the caption and kept.
    form->MPOSTCODE->setText("-2000");
    sink_.boxes.clear();
    EXPECT_FALSE(details->ApplyButton());
    ASSERT_FALSE(sink_.texts().empty());
    EXPECT_EQ(sink_.texts().back(), "Post Code Must Be A Whole Number Of Digits Only: -2000");
    EXPECT_EQ(form->MPOSTCODE->text(), "-2000");
    form->MPOSTCODE->setText("2000");
    ASSERT_TRUE(details->ApplyButton());
    EXPECT_FALSE(details->ACTION);
    EXPECT_EQ(TabsOf(*details), (QStringList{"Clients", "Details"}));
    didodevo::BRANCH saved;
    // The saved record is found by the number the window itself holds, which shows that the window
    // moved on to the record it has just added.
    ASSERT_TRUE(saved.goTo(details->loadedRecord()));
    EXPECT_EQ(Num(saved, "BRANCHREF"), ++ref) << "the next branch number";
    EXPECT_EQ(runtime::Trim(saved.fieldGet("BRANCHNAME").text()), b.name);
    EXPECT_EQ(runtime::Trim(saved.fieldGet("LABELFILE").text()), b.stored) << "by name, never a path";
    EXPECT_TRUE(saved.fieldGet("LUSEBRANCH").logic());
    details->close();
    QApplication::processEvents();
  }
  AddClients({{"Alpha Glass", 1, 0}, {"Bravo Glass", 2, 0}, {"Charlie Glass", 1, 0}});
  ASSERT_TRUE(list->branches().goTop());
  EXPECT_EQ(runtime::Trim(list->branches().fieldGet("BRANCHNAME").text()), "Harbour") << "by name";
  BRANCHDETAILS* details = list->DISPLAYTABS(false, 10);
  ASSERT_NE(details, nullptr);
  // With a table of its own the window keeps its branch when the list moves. The next check shows
  // that it still starts on the same record.
  EXPECT_NE(details->server(), static_cast<xbase::DataServer*>(&list->branches()))
      << "a branch table of the window's own";
  EXPECT_EQ(details->server()->recNo(), list->branches().recNo()) << "on the list's branch";
  auto* clients = qobject_cast<BRANCHCLIENT*>(details->pageOfId(10));
  ASSERT_NE(clients, nullptr);
  std::vector<std::string> names;
  // The page's own table is walked, so the names are those the filter for this branch lets
  // through: clients 1 and 3 and not 2.
  xbase::DataServer& shown = *clients->Browser()->server();
  for (bool more = shown.goTop(); more && !shown.eof(); more = shown.skip(1))
    names.push_back(runtime::Trim(shown.fieldGet("SEARCHNAME").text()));
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha Glass", "Charlie Glass"}));
  details->ShowPage(1);
  auto* form = qobject_cast<BRANCHFORM*>(details->pageOfId(1));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->MBRANCHNAME->text(), "Harbour");
  EXPECT_EQ(form->MLABELFILE->text().trimmed(), "harbour.rpt");
  details->close();
  QApplication::processEvents();

  // Deleting a branch leaves its clients' reference as it was.
  sink_.answer = true;
  // The list is in name order, so its last row is Northside, branch 2, to which Bravo belongs.
  ASSERT_TRUE(list->branches().goBottom());
  list->Browser()->refresh();
  // The selection is emptied first so that just this one row is deleted.
  list->Browser()->selectNone();
  list->Browser()->selectRecord(list->branches().recNo(), true);
  list->DeleteRecord();
  didodevo::BRANCH left;
  int live = 0;
  // The walk may pass over rows that are marked as deleted but still in the file, so they are left
  // out of the count.
  for (bool more = left.goTop(); more && !left.eof(); more = left.skip(1)) live += left.table().deleted() ? 0 : 1;
  EXPECT_EQ(live, 1);
  didodevo::CLIENT bravo;
  ASSERT_TRUE(bravo.goTo(2));
  EXPECT_EQ(Num(bravo, "BRANCHREF"), 2) << "the client keeps the deleted branch's reference";
}

// The suburb edits of the address page and the branch form: Down Arrow or
// Page Down opens the post-code list; a pick fills the post code and state
// when the suburb is left; leaving it without a pick changes neither.
TEST_F(ClientWindows, PickingASuburbFillsItsPostCodeAndState) {
  {
    peldll::Post_Code codes;
    pel2dll::RecordEdit add(codes, pel2dll::EditMode::kAppend);
    ASSERT_TRUE(add && add.put("SUBURB", runtime::Value(std::string("BALMAIN"))) &&
                add.put("POSTCODE", runtime::Value(std::string("2041"))) &&
                add.put("STATE", runtime::Value(std::string("NSW"))));
    ASSERT_TRUE(add.commit(0));
  }
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kWindow);
  auto* form = qobject_cast<CLIENTFORM*>(list->lastDetails()->pageOfId(kTabAddress));
  ASSERT_NE(form, nullptr);
  // Sends the focus-out event straight to the edit, so the result does not depend on which window
  // the desktop has made active.
  const auto leave = [](QWidget* w) {
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(w, &out);
  };
  const struct {
    const char* suburb;
    const char* postCode;
    const char* state;
  } addresses[] = {{"MSUBURB", "MPOSTCODE", "MCOUNTRY"}, {"MDSUBURB", "MDPOSTCODE", "MDCOUNTRY"}};
  for (const auto& a : addresses) {
    auto* suburb = qobject_cast<peldll::bCEPostCode*>(form->Edit(a.suburb));
    ASSERT_NE(suburb, nullptr) << a.suburb;
    // A value no pick would give is put in first. If leaving the edit filled the post code from
    // the old text, 9999 would be gone.
    form->Edit(a.postCode)->setText("9999");
    leave(suburb);
    EXPECT_EQ(form->Edit(a.postCode)->text(), "9999") << "no pick: left alone";
    QTest::keyClick(suburb, Qt::Key_Down);
    peldll::PostCodeEditChoice* pick = suburb->openList();
    ASSERT_NE(pick, nullptr) << a.suburb << ": Down Arrow opens the list";
    // Three letters are enough to place the list on the suburb, and the double click then takes
    // that row.
    pick->SetValue("BAL");
    pick->CellDoubleClick();
    QApplication::processEvents();
    EXPECT_EQ(suburb->text(), "BALMAIN");
    // The pick by itself changes the suburb alone. The post code and state follow when the edit is
    // left.
    leave(suburb);
    EXPECT_EQ(form->Edit(a.postCode)->text(), "2041") << a.suburb;
    EXPECT_EQ(form->Edit(a.state)->text(), "NSW") << a.suburb;
  }
  QTest::keyClick(form->Edit("MSTREET1"), Qt::Key_Down);
  EXPECT_EQ(qobject_cast<peldll::bCEPostCode*>(form->Edit("MSUBURB"))->openList(), nullptr)
      << "other edits keep their keys";

  // The branch form is made without a window around it, as the suburb edit needs nothing but its
  // own form.
  BRANCHFORM branch(peldll::PageOf(nullptr), true);
  QTest::keyClick(branch.MADDR4, Qt::Key_PageDown);
  ASSERT_NE(branch.MADDR4->openList(), nullptr) << "Page Down opens the branch's list too";
  branch.MADDR4->openList()->SetValue("BALMAIN");
  branch.MADDR4->openList()->CellDoubleClick();
  leave(branch.MADDR4);
  EXPECT_EQ(branch.MPOSTCODE->text(), "2041");
  EXPECT_EQ(branch.MADDR5->text(), "NSW");
}

// Client Tabs "Notes" and "History" and a double click on the Notes cell
// open the client window on those pages.
TEST_F(ClientWindows, TheNotesAndHistoryLinesOpenTheirPages) {
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  CLIENTDETAILS* first = Enter(*list, "Tabs Glass", "2 Tab St");
  ASSERT_NE(first, nullptr);
  first->close();
  QApplication::processEvents();
  list->clients().goTop();
  const std::pair<const char*, int> lines[] = {{"CLIENTSNOTES", kTabNotes}, {"CLIENTHISTORYLIST", kTabHistory}};
  for (const auto& [symbol, tab] : lines) {
    // The client window opened in the last round was in front, so the list is made active again to
    // receive the command.
    Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(list->parentWidget()));
    ASSERT_EQ(Shell().runCommand(symbol), gui::Answered::kWindow) << symbol;
    ASSERT_NE(list->lastDetails(), nullptr);
    EXPECT_EQ(list->lastDetails()->SETTAB, tab) << symbol;
    EXPECT_NE(list->lastDetails()->pageOfId(tab), nullptr) << symbol;
    list->lastDetails()->close();
    QApplication::processEvents();
  }
  // The signal is sent directly in place of a mouse click, which would depend on where the cell is
  // drawn.
  emit list->Browser()->cellDoubleClicked(list->Browser()->getColumn("NOTES"));
  ASSERT_NE(list->lastDetails(), nullptr);
  EXPECT_EQ(list->lastDetails()->SETTAB, kTabNotes);
}

// Accounts Receivable shows a column per company check-list label, right
// after "Last Order", but none for labels that name a spare, a test or a
// plain "Label n"; the columns stand in their groups; other modules have
// none.
TEST_F(ClientWindows, TheCheckListColumnsFollowTheCompanyLabels) {
  {
    // The table record keeps its elements in fields A1, A2 and so on, with ELEMENTS giving their
    // number, so the array index is raised by one.
    peldll::Tables tables;
    pel2dll::RecordEdit add(tables, pel2dll::EditMode::kAppend);
    const char* labels[] = {"Glass Type", "Label 2", "SPARE", "Test flag", "Delivery OK"};
    ASSERT_TRUE(add && add.put("TITLE", runtime::Value(std::string("COMPANY CHECK LIST LABEL"))) &&
                add.put("ELEMENTS", runtime::Value(5.0)));
    for (int i = 0; i < 5; ++i)
      ASSERT_TRUE(add.put("A" + std::to_string(i + 1), runtime::Value(std::string(labels[i]))));
    ASSERT_TRUE(add.commit(0));
  }
  // The labels are kept in memory once read, so the kept lists are dropped before the list opens.
  // The same call at the end stops these labels from reaching other tests.
  didodevo::ForgetLookupLists();
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  QStringList captions;
  for (int i = 1; i <= list->Browser()->openColumnCount(); ++i)
    captions << list->Browser()->getOpenColumn(i)->caption();
  // The position of Last Order anchors the check, so columns added before it do not upset the
  // test. The three labels that are left out must leave no gap between Glass Type and Delivery OK.
  const int lastOrder = static_cast<int>(captions.indexOf("Last Order"));
  ASSERT_GE(lastOrder, 0);
  EXPECT_EQ(captions.mid(lastOrder + 1, 3), (QStringList{"Glass Type", "Delivery OK", "Not Used"}));
  EXPECT_FALSE(captions.contains("Label 2") || captions.contains("SPARE") || captions.contains("Test flag"));
  // Five labels were given out of 20, so 15 are filled in as Not Used, and those do get a column.
  EXPECT_EQ(captions.count("Not Used"), 15) << "the padded labels 6 to 20";
  grid::GridColumn* glass = list->Browser()->getColumn("SHOWCHK1");
  ASSERT_NE(glass, nullptr);
  EXPECT_EQ(glass->groupCaption(), "CRM");
  EXPECT_EQ(glass->propertyGet("ISTABLE").text(), "ShowCheckList");
  EXPECT_EQ(list->Browser()->getColumn("SEARCHNAME")->groupCaption(), "Company");
  EXPECT_EQ(list->Browser()->getColumn("BALANCEA")->groupCaption(), "Account");
  list->close();
  QApplication::processEvents();

  peldll::ModuleID(kModuleOrderEntry);
  // The list is opened anew because its columns are built for the module in force at that moment.
  list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Browser()->getColumn("SHOWCHK1"), nullptr) << "Accounts Receivable only";
  didodevo::ForgetLookupLists();
}

TEST_F(ClientWindows, Screenshots) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  for (const auto& [name, street] : {std::pair{"Harbour Glaziers", "12 Wharf Rd"},
                                     {"Acme Glass", "1 First St"},
                                     {"Bayside Windows", "40 Beach Pde"}}) {
    CLIENTDETAILS* d = Enter(*list, name, street);
    ASSERT_NE(d, nullptr);
    d->close();
    QApplication::processEvents();
  }
  list->Browser()->refresh();
  QApplication::processEvents();
  // The pictures wait a little so that the windows have been painted before they are grabbed.
  QTest::qWait(200);
  Shell().grab().save(QDir(dir).filePath("client-list.png"));
  list->clients().goTop();
  ASSERT_EQ(Shell().runCommand("CLIENTSADDRESS"), gui::Answered::kWindow);
  QTest::qWait(200);
  Shell().grab().save(QDir(dir).filePath("client-details-address.png"));
  list->lastDetails()->ShowPage(kTabAccount);
  QTest::qWait(200);
  Shell().grab().save(QDir(dir).filePath("client-details-account.png"));

  peldll::ModuleID(kModuleUtilities);
  ASSERT_EQ(Shell().runCommand("BRANCHLIST"), gui::Answered::kCreated);
  auto* branches = qobject_cast<BRANCHLIST*>(Shell().mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(branches, nullptr);
  branches->ADDRECORD();
  QTest::qWait(200);
  Shell().grab().save(QDir(dir).filePath("branch-details.png"));
}

// A plain client with an invoice part paid and an open order, made a
// branch on the address page: its money goes with it to the head office.
TEST_F(ClientWindows, AParentTypedOnTheAddressPageTakesTheClientsMoneyToIt) {
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  CLIENTDETAILS* head = Enter(*list, "Head Glass", "1 Main St");
  ASSERT_NE(head, nullptr);
  head->close();
  QApplication::processEvents();
  CLIENTDETAILS* details = Enter(*list, "Plain Glass", "2 Side St");
  ASSERT_NE(details, nullptr);
  didodevo::CLIENT c;
  ASSERT_TRUE(c.setOrder("CLNAME") && c.seek(runtime::Value(std::string("HEAD GLASS")), true));
  const double headRef = Num(c, "CLIENTREF");
  ASSERT_TRUE(c.seek(runtime::Value(std::string("PLAIN GLASS")), true));
  const double plainRef = Num(c, "CLIENTREF");
  {
    // The sheet the orders take.
    didodevo::STOCK stock;
    pel2dll::RecordEdit add(stock, pel2dll::EditMode::kAppend);
    ASSERT_TRUE(add && add.put("PRODUCTREF", runtime::Value(1.0)) && add.put("TYPE", runtime::Value(1.0)) &&
                add.put("PRODTYPE", runtime::Value(1.0)) && add.put("THICK", runtime::Value(6.0)) && add.commit(0));
  }
  const runtime::Date today = runtime::Date::Today();
  namespace at = orders::account_testing;
  // Leaves the client with 300 invoiced 35 days ago, of which 100 is paid, and an open order of
  // 150 with 40 paid. Both kinds of money must move to the parent.
  const double invoiced = at::TakeOrder(plainRef, 300, today);
  at::Invoice(invoiced, today.addDays(-35));
  at::Pay(plainRef, 100, today, invoiced);
  at::Pay(plainRef, 40, today, at::TakeOrder(plainRef, 150, today));
  // An account that agrees with its rows gives an empty text, so the two results are joined and
  // any difference in either makes the text non-empty.
  ASSERT_EQ(at::Agrees(plainRef) + at::Agrees(headRef), "") << "before";

  auto* form = qobject_cast<CLIENTFORM*>(details->pageOfId(kTabAddress));
  ASSERT_NE(form, nullptr);
  form->Edit("MPARENT")->setText(QString::fromStdString(runtime::NTrim(headRef)));
  EXPECT_TRUE(details->ApplyButton()) << (sink_.texts().empty() ? "" : sink_.texts().back());
  ASSERT_TRUE(c.seek(runtime::Value(std::string("PLAIN GLASS")), true));
  EXPECT_EQ(Num(c, "PARENT"), headRef);
  EXPECT_EQ(at::Agrees(headRef), "");
  // The balance and the dated figure are checked apart, since moving one without the other would
  // leave the branch with half of its account.
  EXPECT_EQ(at::Held(plainRef).now, 0) << "a branch's own record holds nothing";
  EXPECT_EQ(at::Held(plainRef).asAt, 0) << "a branch's own record holds nothing";
}

// A Parent change saved from the Address page moves the money in the save's
// own change: refused over a field another workstation changed too, nothing
// moves; saved, every account equals its rows.
TEST_F(ClientWindows, AParentChangeRefusedAsChangedElsewhereMovesNoMoney) {
  namespace at = orders::account_testing;
  // The three kinds of change made elsewhere differ in whether they touch a field this window is
  // also saving. The first two do and must be refused, while the third must let the save through.
  enum class Elsewhere { kParent, kStreetTypedHereToo, kStreetOnly };
  struct Case {
    const char* what;
    bool cleared;  // else set to the third head office
    Elsewhere elsewhere;
    bool saved;
  };
  const Case cases[] = {
      {"cleared, the parent changed elsewhere", true, Elsewhere::kParent, false},
      {"set anew, the parent changed elsewhere", false, Elsewhere::kParent, false},
      {"cleared, a field typed here changed elsewhere", true, Elsewhere::kStreetTypedHereToo, false},
      {"set anew, a field typed here changed elsewhere", false, Elsewhere::kStreetTypedHereToo, false},
      {"cleared, another field changed elsewhere", true, Elsewhere::kStreetOnly, true},
      {"set anew, another field changed elsewhere", false, Elsewhere::kStreetOnly, true},
  };
  CLIENTLISTBASE* list = OpenList();
  ASSERT_NE(list, nullptr);
  {
    didodevo::STOCK stock;
    pel2dll::RecordEdit add(stock, pel2dll::EditMode::kAppend);
    ASSERT_TRUE(add && add.put("PRODUCTREF", runtime::Value(1.0)) && add.put("TYPE", runtime::Value(1.0)) &&
                add.put("PRODTYPE", runtime::Value(1.0)) && add.put("THICK", runtime::Value(6.0)) && add.commit(0));
  }
  const auto refOf = [](const char* name) {
    didodevo::CLIENT c;
    EXPECT_TRUE(c.setOrder("CLNAME") && c.seek(runtime::Value(std::string(name)), true)) << name;
    return Num(c, "CLIENTREF");
  };
  // Gives 0 for a client without a parent, which is the value that marks it as holding an account
  // of its own.
  const auto parentOf = [](double ref) {
    didodevo::CLIENT c;
    EXPECT_TRUE(c.setOrder("CLREF") && c.seek(runtime::Value(ref)));
    return Num(c, "PARENT");
  };
  // Three head offices are needed: the branch starts under the first, the other workstation moves
  // it to the second, and this window tries for the third. The parent found at the end therefore
  // shows whose change won.
  for (const char* name : {"First Head", "Second Head", "Third Head"}) {
    CLIENTDETAILS* head = Enter(*list, name, "1 Main St");
    ASSERT_NE(head, nullptr);
    head->close();
    QApplication::processEvents();
  }
  const double first = refOf("FIRST HEAD"), second = refOf("SECOND HEAD"), third = refOf("THIRD HEAD");
  const runtime::Date today = runtime::Date::Today();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The branch entered under the first head office, with an open order
    // and an invoice on it.
    const std::string name = "Branch " + std::to_string(++n);
    list->activateWindow();
    Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(list->parentWidget()));
    ASSERT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kWindow);
    QPointer<CLIENTDETAILS> details = list->lastDetails();
    ASSERT_NE(details, nullptr);
    auto* form = qobject_cast<CLIENTFORM*>(details->pageOfId(kTabAddress));
    ASSERT_NE(form, nullptr);
    QTest::keyClicks(form->Edit("MNAME"), QString::fromStdString(name));
    QTest::keyClicks(form->Edit("MSTREET1"), "3 Branch Rd");
    form->Edit("MPARENT")->setText(QString::fromStdString(runtime::NTrim(first)));
    ASSERT_TRUE(details->ApplyButton());
    const double branch = refOf(runtime::Upper(name).c_str());
    ASSERT_EQ(parentOf(branch), first);
    at::TakeOrder(branch, 100, today);
    const double invoiced = at::TakeOrder(branch, 200, today);
    at::Invoice(invoiced, today.addDays(-3));
    ASSERT_EQ(at::Agrees(first), "") << "before";

    // Another workstation changes the branch meanwhile.
    if (c.elsewhere == Elsewhere::kParent) {
      // The change of parent goes through the same function the program uses, so the branch's
      // money moves with it. Writing the field alone would make the accounts disagree before the
      // save under test.
      didodevo::CLIENTPARENT other;
      ASSERT_TRUE(other.setOrder("CLREF") && other.seek(runtime::Value(branch)));
      ASSERT_TRUE(ChangeParent(other, second));
    } else {
      didodevo::CLIENT other;
      ASSERT_TRUE(other.setOrder("CLREF") && other.seek(runtime::Value(branch)));
      pel2dll::RecordEdit edit(other, pel2dll::EditMode::kLock);
      ASSERT_TRUE(edit && edit.put("STREET2", runtime::Value(std::string("Unit 1"))) && edit.commit(0));
    }
    // Read after the change made elsewhere, as this is the parent a refused save has to leave: the
    // second head office in the first two cases and the first in the other refused ones.
    const double parentThen = parentOf(branch);
    sink_.boxes.clear();
    form->Edit("MPARENT")->setText(c.cleared ? QString() : QString::fromStdString(runtime::NTrim(third)));
    // The other workstation has stored Unit 1 in this field, so typing Unit 2 makes the clash. In
    // the last two cases it stays untyped and their Unit 1 can stand beside the new parent.
    if (c.elsewhere == Elsewhere::kStreetTypedHereToo) form->Edit("MSTREET2")->setText("Unit 2");
    EXPECT_EQ(details->ApplyButton(), c.saved);
    const double want = c.saved ? (c.cleared ? 0 : third) : parentThen;
    EXPECT_EQ(parentOf(branch), want);
    if (!c.saved) {
      ASSERT_FALSE(sink_.texts().empty());
      EXPECT_NE(sink_.texts().back().find("Changed By Another Workstation"), std::string::npos) << sink_.texts().back();
    }
    // Money is held where there is no parent, so clients that are branches are passed over. After
    // a parent has been cleared and saved, the branch itself is among those checked.
    for (const double account : {first, second, third, branch})
      if (parentOf(account) == 0) {
        EXPECT_EQ(at::Agrees(account), "") << account;
      }
    details->close();
    QApplication::processEvents();
  }
}

}  // namespace client_windows_test
}  // namespace didodevo::clients
