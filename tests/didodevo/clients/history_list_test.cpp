// Clients > History List through the running program: every client's
// events by date, the newest current; a user's event changed from its form
// (text and alert only), a system event shown without Save; the hidden
// events shown and left; nothing added or deleted from the list.
#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

#include "didodevo/clients/client_rules.h"
#include "didodevo/clients/history_list.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/settings/security_word.h"
#include "helpers/pel2dll/record_edit.h"
#include "platform/grid/glass_grid.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/menu_line.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/app/shell_picture.h"

namespace clients {
namespace {

using runtime::Date;
using runtime::Value;

struct Event {
  double client;
  double order;
  const char* text;
  int day;  // of January 2026
  bool userMade;
  bool hidden;
};

std::string Text(xbase::DataServer& s) { return runtime::Trim(s.fieldGet("DESCRIPT").text()); }

class HistoryListWindow : public shelltest::ProgramShell {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    peldll::ModuleID(kModuleAccounts);
    didodevo::CLIENT c;
    for (const auto& [ref, name] : {std::pair{1.0, "Harbour Glass"}, std::pair{2.0, "Wharf Glaziers"}}) {
      pel2dll::RecordEdit add(c, pel2dll::EditMode::kAppend);
      ASSERT_TRUE(add && add.put("CLIENTREF", Value(ref)) && add.put("SEARCHNAME", Value(std::string(name))));
      ASSERT_TRUE(add.commit(0));
    }
    const Event events[] = {
        {1, 0, "Client Added", 3, false, false},        {2, 40, "Rang about the quote", 5, true, false},
        {1, 41, "Old note put away", 4, true, true},    {2, 0, "Account Closed", 2, false, true},
        {1, 42, "Deliver before noon", 9, true, false},
    };
    didodevo::HISTORY h;
    for (const Event& e : events) {
      pel2dll::RecordEdit add(h, pel2dll::EditMode::kAppend);
      ASSERT_TRUE(add && add.put("CLIENTREF", Value(e.client)) && add.put("ORDER", Value(e.order)) &&
                  add.put("DESCRIPT", Value(std::string(e.text))) &&
                  add.put("EVENTDATE", Value(Date::FromYmd(2026, 1, e.day))) &&
                  add.put("EVENTTIME", Value(std::string("09:30:00"))) && add.put("INTFLAG", Value(e.userMade)) &&
                  add.put("HIDEIT", Value(e.hidden)) && add.put("PAY_NO", Value(0.0)));
      ASSERT_TRUE(add.commit(0));
    }
  }
  void TearDown() override { peldll::ModuleID(-1); }

  HISTORYLIST* Open() {
    EXPECT_EQ(Shell().runCommand("HISTORYLIST"), gui::Answered::kCreated);
    QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
    return frame ? qobject_cast<HISTORYLIST*>(frame->widget()) : nullptr;
  }
  // The events the list's order shows, first to last.
  static std::vector<std::string> Shown(HISTORYLIST& list) {
    const uint32_t at = list.history().recNo();
    std::vector<std::string> out;
    for (bool more = list.history().goTop(); more && !list.history().eof(); more = list.history().skip(1))
      out.push_back(Text(list.history()));
    (void)list.history().goTo(at);
    return out;
  }
  static void GoTo(HISTORYLIST& list, const std::string& text) {
    for (bool more = list.history().goTop(); more && !list.history().eof(); more = list.history().skip(1))
      if (Text(list.history()) == text) return;
  }
};

TEST_F(HistoryListWindow, ListsEveryClientsShownEventsByDateOnTheNewestWithClientAndOrder) {
  HISTORYLIST* list = Open();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "History List");
  EXPECT_EQ(Shown(*list), (std::vector<std::string>{"Client Added", "Rang about the quote", "Deliver before noon"}))
      << "hidden events are left out";
  EXPECT_EQ(Text(list->history()), "Deliver before noon") << "opens on the newest event";
  EXPECT_EQ(list->history().SHOWCLIENTNAME(), "Harbour Glass");
  QStringList captions;
  for (int i = 1; i <= list->Browser()->openColumnCount(); ++i)
    captions << list->Browser()->getOpenColumn(i)->caption();
  EXPECT_EQ(captions, (QStringList{"Client", "Description", "User", "Date", "Time", "Alert", "Order/Invoice",
                                   "User Gen", "Item Ref"}));
}

TEST_F(HistoryListWindow, AddsAndDeletesNothing) {
  HISTORYLIST* list = Open();
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->DeleteOK());
  list->DeleteRecord();
  EXPECT_EQ(sink_.texts().back(), "Delete Function Not Available.");
  EXPECT_EQ(Shown(*list).size(), 3u);
  const std::vector<int> codes = list->aMenu();
  for (int add : {1, 999, 989}) EXPECT_EQ(std::count(codes.begin(), codes.end(), add), 0) << add;
}

// A user's event: its text and alert change, its date, time, order and
// user stay; the alert tag lists it after.
TEST_F(HistoryListWindow, AUsersEventChangesItsTextAndAlertOnly) {
  HISTORYLIST* list = Open();
  ASSERT_NE(list, nullptr);
  GoTo(*list, "Rang about the quote");
  const uint32_t record = list->history().recNo();
  list->VIEWFORM();
  orders::HISTORYFORM* form = list->lastForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), "History Details");
  EXPECT_EQ(form->MDESCRIPT->toPlainText(), "Rang about the quote");
  EXPECT_EQ(form->MORDER->text(), "40");
  EXPECT_FALSE(form->saveButton()->isHidden());
  form->MDESCRIPT->setPlainText("Rang twice about the quote");
  form->MALERTFLAG->setChecked(true);
  ASSERT_TRUE(form->SAVEBUTTON()) << (sink_.texts().empty() ? "" : sink_.texts().back());
  QApplication::processEvents();
  didodevo::HISTORY h;
  ASSERT_TRUE(h.goTo(record));
  EXPECT_EQ(Text(h), "Rang twice about the quote");
  EXPECT_TRUE(h.fieldGet("ALERTFLAG").logic());
  EXPECT_EQ(h.fieldGet("EVENTDATE").date(), Date::FromYmd(2026, 1, 5));
  EXPECT_EQ(runtime::Trim(h.fieldGet("EVENTTIME").text()), "09:30:00");
  EXPECT_EQ(h.fieldGet("ORDER").number(), 40);
  EXPECT_EQ(h.fieldGet("PAY_NO").number(), 0);
  ASSERT_TRUE(h.setOrder("hisalert"));
  ASSERT_TRUE(h.goTop());
  EXPECT_EQ(h.recNo(), record) << "the alert tag lists it";
}

TEST_F(HistoryListWindow, ASystemEventIsShownWithoutSaveAndNotChanged) {
  HISTORYLIST* list = Open();
  ASSERT_NE(list, nullptr);
  GoTo(*list, "Client Added");
  const uint32_t record = list->history().recNo();
  list->ViewForm();
  orders::HISTORYFORM* form = list->lastForm();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->saveButton()->isHidden());
  form->MDESCRIPT->setPlainText("Client Removed");
  EXPECT_FALSE(form->SAVEBUTTON());
  didodevo::HISTORY h;
  ASSERT_TRUE(h.goTo(record));
  EXPECT_EQ(Text(h), "Client Added");
}

TEST_F(HistoryListWindow, TheHiddenEventsAreShownAndLeft) {
  HISTORYLIST* list = Open();
  ASSERT_NE(list, nullptr);
  const std::vector<std::string> shown = Shown(*list);
  list->HIDEHIDDEN();
  EXPECT_EQ(Shown(*list), shown) << "nothing to go back to yet";
  EXPECT_EQ(Text(list->history()), "Deliver before noon");

  list->SHOWHIDDEN();
  EXPECT_EQ(Shown(*list), (std::vector<std::string>{"Account Closed", "Old note put away"}));
  EXPECT_EQ(Text(list->history()), "Account Closed") << "on the first hidden event";
  list->SHOWHIDDEN();  // twice: still returns to the events shown before
  list->HIDEHIDDEN();
  EXPECT_EQ(Shown(*list), shown);
  EXPECT_EQ(Text(list->history()), "Deliver before noon") << "back on the newest";
}

TEST_F(HistoryListWindow, IsRefusedWithoutTheAccountsRight) {
  app_->nSecurity = static_cast<int32_t>(didodevo::rights::kOrderEntry);
  EXPECT_EQ(Shell().runCommand("HISTORYLIST"), gui::Answered::kRefused);
  app_->nSecurity = static_cast<int32_t>(didodevo::rights::kAccountsReceivable);
  EXPECT_EQ(Shell().runCommand("HISTORYLIST"), gui::Answered::kCreated);
}

// Clients > History List on the Accounts Receivable bar of the full edition,
// chosen as a user chooses it (and pictured there).
class HistoryListLine : public HistoryListWindow {
 protected:
  HistoryListLine() { edition_ = didodevo::editions::kFull; }
};

TEST_F(HistoryListLine, OpensFromItsLineOnTheAccountsBar) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Shell().move(0, 0);
  shelltest::Activate(Shell());
  ASSERT_TRUE(shelltest::ChooseLine("HISTORYLIST"));
  auto* list = OpenedWindow<HISTORYLIST>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Text(list->history()), "Deliver before noon");
  list->parentWidget()->setGeometry(8, 24, 1240, 380);
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(shelltest::ShellPicture(Shell()).save(QString("%1/%2").arg(dir, "client-history-list.png"), "PNG"));
  }
}

}  // namespace
}  // namespace clients
