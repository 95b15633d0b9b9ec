// Clients > History List through the running program: every client's
// events by date, the newest current; a user's event changed from its form
// (text and alert only), a system event shown without Save; the hidden
// events shown and left; nothing added or deleted from the list. The
// client window's History page: Add, Details and a double click open
// "History Details" on the client's own lines.
#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <QImage>

#include "didodevo/clients/windows/client_details.h"
#include "didodevo/clients/windows/client_list.h"
#include "didodevo/clients/windows/client_other_pages.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/clients/windows/history_list.h"
#include "peldll/windows/photo_window.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/orders/windows/order_history.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/app/palette.h"
#include "peldll/windows/window_services.h"
#include "platform/grid/glass_grid.h"
#include "platform/grid/grid_table_view.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/menu_line.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/platform/gui/gui_script.h"
#include "tests/didodevo/app/shell_picture.h"

namespace didodevo::clients {
namespace {

using runtime::Date;
using runtime::Value;

// One history record as SetUp writes it. The rows there are filled by position, so a new member
// belongs at the end, or every row has to change with it. An order of 0 stands for an event of the
// client alone, and a payNo of 0 for one with no user.
struct Event {
  double client;
  double order;
  const char* text;
  int day;  // of January 2026
  // Stored as INTFLAG. False makes it a system event, whose form opens without Save and refuses to
  // change the text.
  bool userMade;
  // Stored as HIDEIT. A hidden event is left out of the list until SHOWHIDDEN is called.
  bool hidden;
  double payNo;  // 7: the user ANNE
};

// Reads the record the server stands on, so the caller moves there first. The trim lets the field
// be compared with a plain literal.
std::string Text(xbase::DataServer& s) { return runtime::Trim(s.fieldGet("DESCRIPT").text()); }

// The program started with two clients, one user and five events, and the helpers that open the
// list and walk it. The later fixtures build on it, so a change to the seeded events reaches their
// expectations too.
class HistoryListWindow : public shelltest::ProgramShell {
 protected:
  // The program is started before the tables are opened. A failed ASSERT here ends the set-up, and
  // the test body is then not run.
  void SetUp() override {
    ASSERT_TRUE(Start());
    // The module stays set beyond this call, which is why TearDown puts it back to -1.
    peldll::ModuleID(kModuleAccounts);
    didodevo::CLIENT c;
    // Two clients are needed: the list must show the events of both, while the client window's
    // page must show those of client 1 only.
    for (const auto& [ref, name] : {std::pair{1.0, "Harbour Glass"}, std::pair{2.0, "Wharf Glaziers"}}) {
      // Each record gets an edit of its own, which is committed before the next round starts.
      pel2dll::RecordEdit add(c, pel2dll::EditMode::kAppend);
      ASSERT_TRUE(add && add.put("CLIENTREF", Value(ref)) && add.put("SEARCHNAME", Value(std::string(name))));
      ASSERT_TRUE(add.commit(0));
    }
    {
      // Events find this user by pay number 7. The parts are kept distinct so that the tests can
      // tell the user id "ANNE" from the name "Anne Smith".
      didodevo::USERS u;
      pel2dll::RecordEdit add(u, pel2dll::EditMode::kAppend);
      ASSERT_TRUE(add && add.put("PAY_NO", Value(7.0)) && add.put("USERID", Value(std::string("ANNE"))) &&
                  add.put("CNAMES", Value(std::string("Anne"))) && add.put("SURNAME", Value(std::string("Smith"))));
      ASSERT_TRUE(add.commit(0));
    }
    // The days are deliberately out of order (3, 5, 4, 2, 9), so record order cannot pass for date
    // order. Shown events fall on 3, 5 and 9 January, hidden ones on 2 and 4. Client 1 has the
    // events of 3, 4 and 9, client 2 those of 2 and 5.
    const Event events[] = {
        {1, 0, "Client Added", 3, false, false, 0},        {2, 40, "Rang about the quote", 5, true, false, 0},
        {1, 41, "Old note put away", 4, true, true, 0},    {2, 0, "Account Closed", 2, false, true, 0},
        {1, 42, "Deliver before noon", 9, true, false, 7},
    };
    didodevo::HISTORY h;
    for (const Event& e : events) {
      pel2dll::RecordEdit add(h, pel2dll::EditMode::kAppend);
      // The chain stops at the first put that fails, and the commit is then not reached. All
      // events share one time of day, so the date alone decides their order.
      ASSERT_TRUE(add && add.put("CLIENTREF", Value(e.client)) && add.put("ORDER", Value(e.order)) &&
                  add.put("DESCRIPT", Value(std::string(e.text))) &&
                  add.put("EVENTDATE", Value(Date::FromYmd(2026, 1, e.day))) &&
                  add.put("EVENTTIME", Value(std::string("09:30:00"))) && add.put("INTFLAG", Value(e.userMade)) &&
                  add.put("HIDEIT", Value(e.hidden)) && add.put("PAY_NO", Value(e.payNo)));
      ASSERT_TRUE(add.commit(0));
    }
  }
  void TearDown() override { peldll::ModuleID(-1); }

  // Opens the list by its command and takes the window that became active. The result is null when
  // there is no active window or it is of another class, so callers check it before use.
  HISTORYLIST* Open() {
    EXPECT_EQ(Shell().runCommand("HISTORYLIST"), gui::Answered::kCreated);
    QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
    return frame ? qobject_cast<HISTORYLIST*>(frame->widget()) : nullptr;
  }
  // The events the list's order shows, first to last.
  static std::vector<std::string> Shown(HISTORYLIST& list) {
    // The walk moves the list's own server, so the current record is noted here and restored
    // below. Without that, a test asking for the current event after Shown would see the end of
    // the list.
    const uint32_t at = list.history().recNo();
    std::vector<std::string> out;
    // Both conditions are needed: a move may report failure, or it may succeed in reaching the end
    // of the file.
    for (bool more = list.history().goTop(); more && !list.history().eof(); more = list.history().skip(1))
      out.push_back(Text(list.history()));
    (void)list.history().goTo(at);
    return out;
  }
  // Leaves the list on the first event with this text. It reports nothing when no event matches
  // and the list is then at its end, so the text must be among the events shown at that moment.
  static void GoTo(HISTORYLIST& list, const std::string& text) {
    for (bool more = list.history().goTop(); more && !list.history().eof(); more = list.history().skip(1))
      if (Text(list.history()) == text) return;
  }
};

TEST_F(HistoryListWindow, ListsEveryClientsShownEventsByDateOnTheNewestWithClientAndOrder) {
  HISTORYLIST* list = Open();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "History List");
  // Ascending by date: 3, 5 and 9 January, from both clients.
  EXPECT_EQ(Shown(*list), (std::vector<std::string>{"Client Added", "Rang about the quote", "Deliver before noon"}))
      << "hidden events are left out";
  // The newest event is the last in this order, so the list opens at its bottom. The check relies
  // on Shown having put the record back.
  EXPECT_EQ(Text(list->history()), "Deliver before noon") << "opens on the newest event";
  EXPECT_EQ(list->history().SHOWCLIENTNAME(), "Harbour Glass");
  QStringList captions;
  // Open columns are counted from 1, so the last index equals the count.
  for (int i = 1; i <= list->Browser()->openColumnCount(); ++i)
    captions << list->Browser()->getOpenColumn(i)->caption();
  EXPECT_EQ(captions, (QStringList{"Client", "Description", "User", "Date", "Time", "Alert", "Order/Invoice",
                                   "User Gen", "Item Ref"}));
}

TEST_F(HistoryListWindow, AddsAndDeletesNothing) {
  HISTORYLIST* list = Open();
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->DeleteOK());
  // Called directly although DeleteOK has already said no: the method itself must refuse, tell the
  // user, and leave the three shown events in place.
  list->DeleteRecord();
  EXPECT_EQ(sink_.texts().back(), "Delete Function Not Available.");
  EXPECT_EQ(Shown(*list).size(), 3u);
  const std::vector<int> codes = list->aMenu();
  // The count is compared for each code separately, so a failure prints the code that turned up in
  // the menu.
  for (int add : {1, 999, 989}) EXPECT_EQ(std::count(codes.begin(), codes.end(), add), 0) << add;
}

// A user's event: its text and alert change, its date, time, order and
// user stay; the alert tag lists it after.
TEST_F(HistoryListWindow, AUsersEventChangesItsTextAndAlertOnly) {
  HISTORYLIST* list = Open();
  ASSERT_NE(list, nullptr);
  GoTo(*list, "Rang about the quote");
  // The description is about to change, so the record is remembered by number and not looked up by
  // text again.
  const uint32_t record = list->history().recNo();
  list->VIEWFORM();
  didodevo::orders::HISTORYFORM* form = list->lastForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), "History Details");
  EXPECT_EQ(form->MDESCRIPT->toPlainText(), "Rang about the quote");
  EXPECT_EQ(form->MORDER->text(), "40");
  EXPECT_FALSE(form->saveButton()->isHidden());
  form->MDESCRIPT->setPlainText("Rang twice about the quote");
  form->MALERTFLAG->setChecked(true);
  ASSERT_TRUE(form->SAVEBUTTON()) << (sink_.texts().empty() ? "" : sink_.texts().back());
  // Lets work waiting in the event loop run before the table is read.
  QApplication::processEvents();
  // A server of its own reads the record back, so the checks see what was written and not what the
  // form or the list still holds.
  didodevo::HISTORY h;
  ASSERT_TRUE(h.goTo(record));
  EXPECT_EQ(Text(h), "Rang twice about the quote");
  EXPECT_TRUE(h.fieldGet("ALERTFLAG").logic());
  EXPECT_EQ(h.fieldGet("EVENTDATE").date(), Date::FromYmd(2026, 1, 5));
  EXPECT_EQ(runtime::Trim(h.fieldGet("EVENTTIME").text()), "09:30:00");
  EXPECT_EQ(h.fieldGet("ORDER").number(), 40);
  // The event was seeded without a user, and an edit must not put the editor's number on it.
  EXPECT_EQ(h.fieldGet("PAY_NO").number(), 0);
  // No seeded event has its alert flag set, so the edited one must come first in this order.
  ASSERT_TRUE(h.setOrder("hisalert"));
  ASSERT_TRUE(h.goTop());
  EXPECT_EQ(h.recNo(), record) << "the alert tag lists it";
  // The original is kept beside it, hidden, with who wrote it and when.
  bool kept = false;
  // This server is given no order and moves through the table apart from the list, so it can meet
  // the hidden copy that the list leaves out.
  didodevo::HISTORY all;
  for (bool more = all.goTop(); more && !all.eof(); more = all.skip(1)) {
    const std::string text = Text(all);
    if (all.fieldGet("HIDEIT").logic() && text.find("Rang about the quote") != std::string::npos) {
      kept = true;
      // Searching backwards from position 0 can match only at the start, so this is a test for a
      // prefix. The pay number 0 gives "(no user)" and 5 January gives "05/01/2026", day first.
      // Who edited it and when follow the prefix and are not compared.
      EXPECT_EQ(text.rfind("Original by (no user) 05/01/2026 09:30:00, edited by ", 0), 0u) << text;
      EXPECT_EQ(all.fieldGet("EVENTDATE").date(), Date::FromYmd(2026, 1, 5));
      EXPECT_EQ(all.fieldGet("ORDER").number(), 40);
    }
  }
  // Without this flag the test would pass when no copy was found, since the checks in the loop
  // would simply not run.
  EXPECT_TRUE(kept);
}

// The picture window stretches its file over the whole window.
TEST(PhotoWindow, PaintsThePictureStretchedOverTheWindow) {
  (void)guitest::App();
  const std::string file = (std::filesystem::temp_directory_path() / "glass-photo-test.png").string();
  // Two pixels, red on the left and blue on the right, are enough to show where each half of the
  // picture lands.
  QImage image(2, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(255, 0, 0));
  image.setPixel(1, 0, qRgb(0, 0, 255));
  ASSERT_TRUE(image.save(QString::fromStdString(file)));
  // The name is given with spaces on both sides, and fileName must return it without them.
  peldll::PHOTO photo(nullptr, "  " + file + "  ");
  EXPECT_EQ(photo.windowTitle(), "DataWindow Caption");
  EXPECT_EQ(photo.fileName(), file);
  // The strip is 10 to 1 and the picture 2 to 1. Stretched, each pixel covers about 200 columns,
  // so x = 10 is red and x = 390 is blue. Were the proportions kept, the picture would be only 80
  // wide and could not reach both points.
  photo.resize(400, 40);  // a wide strip
  const QImage shot = photo.grab().toImage();
  EXPECT_EQ(QColor(shot.pixel(10, 20)), QColor(255, 0, 0)) << "the left half";
  EXPECT_EQ(QColor(shot.pixel(390, 20)), QColor(0, 0, 255)) << "stretched to the right edge";
  peldll::PHOTO empty(nullptr, "");
  empty.resize(50, 50);
  (void)empty.grab();  // nothing painted, nothing fails
  std::filesystem::remove(file);
}

// Another user's event is changed only with the supervisor right.
TEST_F(HistoryListWindow, OnlyTheAuthorOrASupervisorChangesAUsersEvent) {
  // Each case pairs the event's author with the current user and that user's rights. An author may
  // change the event and another user may not. Equal numbers of 0 do not count as authorship. The
  // fourth case differs from the second only by kUpdateEmployeeDetails, which is therefore the
  // right that lets a user change another's event.
  struct Case {
    double author, user;
    int64_t rights;
    bool may;
  } cases[] = {{3, 3, didodevo::rights::kAccountsReceivable, true},
               {3, 4, didodevo::rights::kAccountsReceivable, false},
               {0, 0, didodevo::rights::kAccountsReceivable, false},
               {3, 4, didodevo::rights::kAccountsReceivable | didodevo::rights::kUpdateEmployeeDetails, true},
               {3, 0, didodevo::rights::kAllRights, true}};
  for (const Case& c : cases)
    EXPECT_EQ(didodevo::orders::MayEditHistory(c.author, c.user, c.rights), c.may) << c.author;
  HISTORYLIST* list = Open();
  ASSERT_NE(list, nullptr);
  GoTo(*list, "Rang about the quote");
  const uint32_t record = list->history().recNo();
  list->VIEWFORM();
  didodevo::orders::HISTORYFORM* form = list->lastForm();
  ASSERT_NE(form, nullptr);
  const int32_t all = app_->nSecurity;
  // The rights are reduced only after the form is open, so the refusal has to come from the save
  // itself and not from the opening.
  app_->nSecurity = static_cast<int32_t>(didodevo::rights::kAccountsReceivable);
  form->MDESCRIPT->setPlainText("Not mine to change");
  EXPECT_FALSE(form->SAVEBUTTON());
  // The messages are copied and searched as a whole, so the refusal need not be the last one told.
  const std::vector<std::string> told = sink_.texts();
  EXPECT_NE(std::find(told.begin(), told.end(), didodevo::orders::kNotTheAuthor), told.end());
  // Restored before the ASSERT below, which could leave the test early.
  app_->nSecurity = all;
  didodevo::HISTORY h;
  ASSERT_TRUE(h.goTo(record));
  EXPECT_EQ(Text(h), "Rang about the quote");
}

TEST_F(HistoryListWindow, ASystemEventIsShownWithoutSaveAndNotChanged) {
  HISTORYLIST* list = Open();
  ASSERT_NE(list, nullptr);
  GoTo(*list, "Client Added");
  const uint32_t record = list->history().recNo();
  list->ViewForm();
  didodevo::orders::HISTORYFORM* form = list->lastForm();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->saveButton()->isHidden());
  // Hiding the button is not enough. The text is changed and the save called directly, and it must
  // still return false and leave the record as it was.
  form->MDESCRIPT->setPlainText("Client Removed");
  EXPECT_FALSE(form->SAVEBUTTON());
  didodevo::HISTORY h;
  ASSERT_TRUE(h.goTo(record));
  EXPECT_EQ(Text(h), "Client Added");
}

// The form's own captions and who wrote the line: the box reads "Set As
// System Alert" and the user is the line's user id, never the user's name.
TEST_F(HistoryListWindow, TheFormShowsTheAlertBoxAndTheUsersId) {
  HISTORYLIST* list = Open();
  ASSERT_NE(list, nullptr);
  // The only seeded event with a pay number, so the only one that has a user to show.
  GoTo(*list, "Deliver before noon");
  list->VIEWFORM();
  didodevo::orders::HISTORYFORM* form = list->lastForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->MALERTFLAG->text(), "Set As System Alert");
  EXPECT_EQ(form->MUSERID->text(), "ANNE");
  EXPECT_EQ(list->history().SHOWUSERNAME(), "Anne Smith") << "the list's User column keeps the name";
}

TEST_F(HistoryListWindow, TheHiddenEventsAreShownAndLeft) {
  HISTORYLIST* list = Open();
  ASSERT_NE(list, nullptr);
  const std::vector<std::string> shown = Shown(*list);
  // Called before SHOWHIDDEN, this must change neither the events shown nor the current one.
  list->HIDEHIDDEN();
  EXPECT_EQ(Shown(*list), shown) << "nothing to go back to yet";
  EXPECT_EQ(Text(list->history()), "Deliver before noon");

  list->SHOWHIDDEN();
  // The hidden events are in date order as well, 2 January before 4 January, and again come from
  // both clients.
  EXPECT_EQ(Shown(*list), (std::vector<std::string>{"Account Closed", "Old note put away"}));
  // Here the first event is current, whereas the shown events open on the last.
  EXPECT_EQ(Text(list->history()), "Account Closed") << "on the first hidden event";
  list->SHOWHIDDEN();  // twice: still returns to the events shown before
  list->HIDEHIDDEN();
  EXPECT_EQ(Shown(*list), shown);
  EXPECT_EQ(Text(list->history()), "Deliver before noon") << "back on the newest";
}

TEST_F(HistoryListWindow, IsRefusedWithoutTheAccountsRight) {
  // A right to another part of the program does not open the list. The accounts right on its own
  // does, as the second half shows.
  app_->nSecurity = static_cast<int32_t>(didodevo::rights::kOrderEntry);
  EXPECT_EQ(Shell().runCommand("HISTORYLIST"), gui::Answered::kRefused);
  app_->nSecurity = static_cast<int32_t>(didodevo::rights::kAccountsReceivable);
  EXPECT_EQ(Shell().runCommand("HISTORYLIST"), gui::Answered::kCreated);
}

// Clients > History List on the Accounts Receivable bar of the full edition,
// chosen as a user chooses it (and pictured there).
class HistoryListLine : public HistoryListWindow {
 protected:
  // The edition is set in the constructor because that runs before SetUp, where the program is
  // started.
  HistoryListLine() { edition_ = didodevo::kFullEdition; }
};

TEST_F(HistoryListLine, OpensFromItsLineOnTheAccountsBar) {
  // The module command is answered by the shell and brings up the bar on which the list's line is
  // chosen.
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Shell().move(0, 0);
  shelltest::Activate(Shell());
  ASSERT_TRUE(shelltest::ChooseLine("HISTORYLIST"));
  auto* list = OpenedWindow<HISTORYLIST>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Text(list->history()), "Deliver before noon");
  // The list sits inside a sub-window, so it is the parent that is placed and sized.
  list->parentWidget()->setGeometry(8, 24, 1240, 380);
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
    // A few rounds of the event loop let the new size be laid out and painted before the picture
    // is taken.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(shelltest::ShellPicture(Shell()).save(QString("%1/%2").arg(dir, "client-history-list.png"), "PNG"));
  }
}

// The client window on client 1, opened from the client list's Client Tabs
// "History" line, with the shell's menu commands going to its History page.
class ClientHistoryPage : public HistoryListWindow {
 protected:
  // Opens the client list, moves it to client 1, opens the client window from there and returns
  // its History page. Null means one of these steps failed, so callers check the result. The
  // client window is left in details_.
  CLIENTHISTORY* OpenPage() {
    EXPECT_EQ(Shell().runCommand("CLIENTLIST"), gui::Answered::kCreated);
    QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
    auto* list = frame ? qobject_cast<CLIENTLISTBASE*>(frame->widget()) : nullptr;
    if (!list) return nullptr;
    (void)list->clients().setOrder("clref");
    // The seek is by client number and depends on the order chosen just above.
    if (!list->clients().seek(Value(1.0))) return nullptr;
    EXPECT_EQ(Shell().runCommand("CLIENTHISTORYLIST"), gui::Answered::kWindow);
    details_ = list->lastDetails();
    if (!details_) return nullptr;
    // The client window is made the active one so that the menu commands that follow are answered
    // by its page.
    Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(details_->parentWidget()));
    QApplication::processEvents();
    return qobject_cast<CLIENTHISTORY*>(details_->pageOfId(kTabHistory));
  }
  // The descriptions the page's grid shows, top to bottom.
  static std::vector<std::string> Rows(CLIENTHISTORY& page) {
    // The rows are taken through the page's browser, so the result is what its grid holds and in
    // that order.
    std::vector<std::string> rows;
    page.Browser()->forEachRow([&](xbase::DataServer& s) { rows.push_back(Text(s)); });
    return rows;
  }
  // Double-clicks the grid row that shows `text`.
  static void DoubleClick(CLIENTHISTORY& page, const std::string& text) {
    QTableView* view = page.Browser()->tableView();
    for (int row = 0; row < view->model()->rowCount(); ++row) {
      // Model column 1 holds the description. The cell is trimmed before it is compared.
      if (view->model()->index(row, 1).data().toString().trimmed().toStdString() != text) continue;
      const QPoint cell = view->visualRect(view->model()->index(row, 1)).center();
      // A single click comes first, as with a real mouse. The cell's rectangle is in viewport
      // coordinates, so both events go to the viewport and not to the view.
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
      QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
      return;
    }
    // Records a failure but does not stop the caller, which goes on to look at the page's last
    // form.
    ADD_FAILURE() << "no row shows " << text;
  }

  // Becomes null by itself when the client window is destroyed, so a test can ask whether it is
  // still there.
  QPointer<CLIENTDETAILS> details_;
};

TEST_F(ClientHistoryPage, AddWritesAUsersLineForTheClientAndTheGridShowsItFirst) {
  CLIENTHISTORY* page = OpenPage();
  ASSERT_NE(page, nullptr);
  // The page runs newest first, 9 January before 3 January, the reverse of the History List. The
  // hidden event of client 1 and both events of client 2 are absent.
  EXPECT_EQ(Rows(*page), (std::vector<std::string>{"Deliver before noon", "Client Added"}));
  ASSERT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kPage) << "the menu's Add reaches the page";
  didodevo::orders::HISTORYFORM* form = page->lastForm();
  ASSERT_NE(form, nullptr) << "Add opens the form";
  EXPECT_EQ(form->windowTitle(), "History Details");
  EXPECT_TRUE(form->MDESCRIPT->toPlainText().isEmpty());
  EXPECT_FALSE(form->MALERTFLAG->isChecked());
  EXPECT_TRUE(form->MORDER->text().isEmpty()) << "a line of the client, no order";
  EXPECT_FALSE(form->saveButton()->isHidden());

  // Without an argument the call returns the current pay number, and with one it sets it. The save
  // is made as user 7, whose number the new line must carry.
  const int64_t before = pel3dll::SetPayno();
  pel3dll::SetPayno(7);
  form->MDESCRIPT->setPlainText("Prefers a call before delivery");
  form->MALERTFLAG->setChecked(true);
  // The result is kept and checked only after the pay number is restored, so a failed save does
  // not leave user 7 set.
  const bool saved = form->SAVEBUTTON();
  pel3dll::SetPayno(before);
  ASSERT_TRUE(saved) << (sink_.texts().empty() ? "" : sink_.texts().back());
  QApplication::processEvents();

  didodevo::HISTORY h;
  bool found = false;
  for (bool more = h.goTop(); more && !h.eof(); more = h.skip(1)) {
    // The new line is looked for by its text, since its record number is not known beforehand.
    if (Text(h) != "Prefers a call before delivery") continue;
    found = true;
    EXPECT_EQ(h.fieldGet("CLIENTREF").number(), 1);
    // The form was opened from the client and shows no order, so the line is stored with order 0.
    EXPECT_EQ(h.fieldGet("ORDER").number(), 0);
    EXPECT_TRUE(h.fieldGet("INTFLAG").logic()) << "entered by a user";
    EXPECT_TRUE(h.fieldGet("ALERTFLAG").logic());
    EXPECT_EQ(h.fieldGet("PAY_NO").number(), 7);
    EXPECT_EQ(h.fieldGet("EVENTDATE").date(), Date::Today());
  }
  EXPECT_TRUE(found) << "the line is written";
  EXPECT_EQ(Rows(*page),
            (std::vector<std::string>{"Prefers a call before delivery", "Deliver before noon", "Client Added"}))
      << "the page shows it first, and still none of the other client's lines";
}

// The page's grid is the order history's, without client or order: its
// columns, and the lines the system wrote in the invoiced colour.
TEST_F(ClientHistoryPage, TheGridShowsTheHistoryColumnsAndTheSystemsLinesInTheirColour) {
  CLIENTHISTORY* page = OpenPage();
  ASSERT_NE(page, nullptr);
  QStringList captions;
  for (int i = 1; i <= page->Browser()->openColumnCount(); ++i)
    captions << page->Browser()->getOpenColumn(i)->caption();
  EXPECT_EQ(captions, (QStringList{"Description", "User", "Date", "Time", "Alert", "User Gen", "Item Ref"}));
  QTableView* view = page->Browser()->tableView();
  // The colour expected for the system's lines comes from the same palette function, so the test
  // holds no colour values of its own.
  const QColor system = peldll::G4ToColor(38);
  std::vector<std::pair<std::string, bool>> rows;
  // Each row is reduced to its text and whether its foreground is that colour, so one comparison
  // checks the order and the colouring together.
  for (int row = 0; row < view->model()->rowCount(); ++row) {
    const QModelIndex cell = view->model()->index(row, 1);
    rows.emplace_back(cell.data().toString().trimmed().toStdString(),
                      cell.data(Qt::ForegroundRole).value<QColor>() == system);
  }
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, bool>>{{"Deliver before noon", false}, {"Client Added", true}}));
}

// Details and a double click open the current line: a user's line with
// Save, the system's without; the user shows by user id.
TEST_F(ClientHistoryPage, DetailsAndADoubleClickOpenTheLineChosen) {
  // The way of opening, the line chosen, whether Save is offered and the user id shown. Each line
  // is opened both ways and must give the same form.
  struct Case {
    const char* how;
    const char* line;
    bool save;
    const char* user;
  };
  const Case cases[] = {
      {"Details", "Deliver before noon", true, "ANNE"},
      {"Details", "Client Added", false, ""},
      {"double click", "Deliver before noon", true, "ANNE"},
      {"double click", "Client Added", false, ""},
  };
  CLIENTHISTORY* page = OpenPage();
  ASSERT_NE(page, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.how) + ": " + c.line);
    // The round before opened and closed a form, so each round starts by making the client window
    // active again.
    Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(details_->parentWidget()));
    if (std::string(c.how) == "Details") {
      // Details acts on the current record, so the page's server is moved there first. A double
      // click needs no such step, because it picks the row itself.
      for (bool more = page->history().goTop(); more && !page->history().eof(); more = page->history().skip(1))
        if (Text(page->history()) == c.line) break;
      ASSERT_EQ(Shell().runCommand("VIEWFORM"), gui::Answered::kPage);
    } else {
      DoubleClick(*page, c.line);
    }
    // Closing may delete the form, so it is held by a pointer that then turns null.
    QPointer<didodevo::orders::HISTORYFORM> form = page->lastForm();
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(form->MDESCRIPT->toPlainText().toStdString(), c.line);
    EXPECT_EQ(form->saveButton()->isHidden(), !c.save);
    EXPECT_EQ(form->MUSERID->text().toStdString(), c.user);
    form->close();
    QApplication::processEvents();
  }
}

// The same page on the Accounts Receivable bar of the full edition, its
// lines chosen as a user chooses them: the client list, Client Tabs >
// History, then Add, and a double click on a line, each opening "History
// Details" (pictured).
class ClientHistoryLine : public ClientHistoryPage {
 protected:
  // As with the list's own fixture, the edition has to be set before SetUp starts the program.
  ClientHistoryLine() { edition_ = didodevo::kFullEdition; }
  // Chooses the enabled line of the symbol (waited for a moment, as
  // activation settles): the bar carries Add once per menu group, and only
  // the page's group is live.
  static bool ChooseEnabled(const char* symbol) {
    // Up to 40 tries with 25 ms between them, so about a second before giving up.
    for (int tries = 0; tries < 40; ++tries) {
      // The menu is fetched again on each try, since activating another window may change it. With
      // no menu the loop below runs over an empty list and the wait goes on.
      peldll::CorvanMenu* menu = peldll::ShellMenu();
      for (const auto& row : menu ? menu->METHODIDS : decltype(menu->METHODIDS){}) {
        // Several rows may carry the same symbol, so a disabled one is passed over and the search
        // continues.
        if (row.symbol != symbol || !menu->IsItemEnabled(row.id)) continue;
        menu->actionOf(row.id)->trigger();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        return true;
      }
      QTest::qWait(25);
    }
    return false;
  }
};

TEST_F(ClientHistoryLine, AddAndDetailsOpenTheFormFromTheirLines) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  // The shell is put at the screen's corner because the picture at the end may be grabbed from the
  // screen starting at 0,0.
  Shell().move(0, 0);
  shelltest::Activate(Shell());
  ASSERT_TRUE(shelltest::ChooseLine("CLIENTLIST"));
  QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
  auto* list = frame ? qobject_cast<CLIENTLISTBASE*>(frame->widget()) : nullptr;
  ASSERT_NE(list, nullptr);
  (void)list->clients().setOrder("clref");
  // Client 1 must be current before the History line is chosen, as the client window opens on the
  // list's client.
  ASSERT_TRUE(list->clients().seek(Value(1.0)));
  ASSERT_TRUE(shelltest::ChooseLine("CLIENTHISTORYLIST"));
  details_ = list->lastDetails();
  ASSERT_FALSE(details_.isNull());
  auto* page = qobject_cast<CLIENTHISTORY*>(details_->pageOfId(kTabHistory));
  ASSERT_NE(page, nullptr);
  // The user goes back to the list and into the client window again, then
  // chooses Add.
  shelltest::Activate(Shell());
  QTest::qWait(200);
  // The client window comes last, so it is the active one when Add is chosen. The casts give both
  // entries one type, which the braced list needs.
  for (QWidget* w : {static_cast<QWidget*>(list), static_cast<QWidget*>(details_.data())}) {
    Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    QTest::qWait(100);
  }
  ASSERT_TRUE(ChooseEnabled("ADDRECORD")) << "Add is offered on the page";
  QPointer<didodevo::orders::HISTORYFORM> added = page->lastForm();
  ASSERT_FALSE(added.isNull());
  EXPECT_TRUE(added->MDESCRIPT->toPlainText().isEmpty()) << "a new line";
  // The empty form is closed before the double click, so that the form examined next is the one
  // opened by it.
  added->close();
  QApplication::processEvents();

  Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(details_->parentWidget()));
  DoubleClick(*page, "Deliver before noon");
  QPointer<didodevo::orders::HISTORYFORM> form = page->lastForm();
  ASSERT_FALSE(form.isNull());
  EXPECT_EQ(form->MDESCRIPT->toPlainText(), "Deliver before noon");
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  // Focus is given only in an active window, which is why the shell was activated earlier and the
  // event loop is run just above.
  EXPECT_EQ(QApplication::focusWidget(), form->MDESCRIPT) << "the description takes the focus";
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
    details_->parentWidget()->setGeometry(8, 24, 1100, 520);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) sub->move(360, 150);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    // Under xcb the screen itself is grabbed, over the area of the shell's frame. On other
    // platforms the shell draws itself into the picture.
    QPixmap picture = QGuiApplication::platformName() == "xcb"
                          ? QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, Shell().frameGeometry().width(),
                                                                         Shell().frameGeometry().height())
                          : Shell().grab();
    EXPECT_TRUE(picture.save(QString("%1/%2").arg(dir, "client-history-details.png"), "PNG"));
  }
  QTest::keyClick(form, Qt::Key_Escape);
  QApplication::processEvents();
  // The form counts as closed whether it has been deleted or only hidden. The null test comes
  // first so that a deleted form is not touched.
  EXPECT_TRUE(form.isNull() || !form->isVisible()) << "Escape closes the form";
}

}  // namespace
}  // namespace didodevo::clients
