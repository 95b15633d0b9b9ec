// Every control reached and worked by keys, in the real shell: a list on a
// window's page gives Tab and Shift+Tab back to the window, text boxes are
// left with Tab, a stations list opens the row on Enter, a new station's
// type buttons come before its window's buttons in Tab order, the
// preview's Print is reached by Tab, and the exit confirmation takes Enter
// while a delete confirmation does not.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "didodevo/clients/windows/client_details.h"
#include "didodevo/clients/windows/client_list.h"
#include "didodevo/clients/windows/client_orders.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/production/station.h"
#include "didodevo/production/windows/station_form.h"
#include "didodevo/production/windows/station_list.h"
#include "didodevo/production/windows/station_window.h"
#include "didodevo/purchasing/windows/purchase_order_windows.h"
#include "didodevo/purchasing/windows/supplier_windows.h"
#include "didodevo/web/windows/support_issues.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/app/decision.h"
#include "peldll/app/shell_message_sink.h"
#include "peldll/app/start_up.h"
#include "peldll/tables/supplier.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/grid/glass_grid.h"
#include "platform/grid/grid_table_view.h"
#include "platform/report/preview_window.h"
#include "tests/didodevo/app/menu_line.h"
#include "tests/didodevo/app/shell_fixture.h"

namespace {

class WindowKeys;

struct KeyCase {
  const char* rule;
  void (*check)(WindowKeys&);
};

class WindowKeys : public shelltest::ProgramShell, public ::testing::WithParamInterface<KeyCase> {
 public:
  WindowKeys() { edition_ = didodevo::kFullEdition; }
  peldll::PelShellWindow& Shell() { return ProgramShell::Shell(); }
  static QWidget* Focus() { return QApplication::focusWidget(); }
  // The focus after one key on what has it now.
  static QWidget* After(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* at = Focus();
    if (at == nullptr) return nullptr;
    QTest::keyClick(at, key, modifiers);
    QApplication::processEvents();
    return Focus();
  }
  // The controls Tab goes through from the focus, in order, once round.
  static std::vector<QWidget*> TabRound(QWidget* window) {
    std::vector<QWidget*> seen;
    for (int i = 0; i < 80 && Focus() != nullptr && window->isAncestorOf(Focus()); ++i) {
      if (!seen.empty() && Focus() == seen.front()) break;
      seen.push_back(Focus());
      QTest::keyClick(Focus(), Qt::Key_Tab);
    }
    return seen;
  }
  // Some line of the symbol on the bar is enabled now, without waiting.
  static bool EnabledNow(const char* symbol) {
    peldll::CorvanMenu* menu = peldll::ShellMenu();
    if (menu == nullptr) return false;
    for (const peldll::CorvanMenu::MethodRow& row : menu->METHODIDS) {
      QAction* action = row.symbol == symbol ? menu->actionOf(row.id) : nullptr;
      if (action != nullptr && action->isEnabled()) return true;
    }
    return false;
  }
  static void Add(didodevo::CLIENT& clients, const char* name) {
    ASSERT_TRUE(clients.table().append());
    ASSERT_TRUE(clients.fieldPut("CLIENTREF", runtime::Value(1.0)));
    ASSERT_TRUE(clients.fieldPut("SEARCHNAME", runtime::Value(std::string(name))));
    ASSERT_TRUE(clients.table().commit().ok());
    clients.table().unlock();
  }
  // A line chosen from the bar, as a user chooses it: enabled, then triggered.
  // One of the lines of the symbol (a bar may carry it in several menus).
  static void Choose(const char* symbol) {
    QAction* line = nullptr;
    for (int i = 0; i < 40 && line == nullptr; ++i) {
      if (peldll::CorvanMenu* menu = peldll::ShellMenu()) {
        for (const peldll::CorvanMenu::MethodRow& row : menu->METHODIDS) {
          QAction* action = row.symbol == symbol ? menu->actionOf(row.id) : nullptr;
          if (action != nullptr && action->isEnabled()) line = action;
        }
      }
      if (line == nullptr) QTest::qWait(25);
    }
    ASSERT_NE(line, nullptr) << "no line " << symbol << " is enabled";
    line->trigger();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }

 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    shelltest::Activate(Shell());
  }
  void TearDown() override {
    peldll::ModuleID(-1);
    peldll::ModuleRowID(-1);
  }
};

void ListPageGivesUpTab(WindowKeys& t) {
  {
    didodevo::CLIENT clients;
    WindowKeys::Add(clients, "Harbour Glaziers");
  }
  t.Choose("MODULEAR");
  t.Choose("CLIENTLIST");
  auto* list = qobject_cast<didodevo::clients::CLIENTLISTBASE*>(t.Shell().activeChildWindow());
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->clients().goTo(1));
  t.Choose("CLIENTSPAYMENTS");
  QPointer<didodevo::clients::CLIENTDETAILS> client = list->lastDetails();
  ASSERT_TRUE(client);
  auto* page = dynamic_cast<peldll::BrowseDataBase*>(client->currentPage());
  ASSERT_NE(page, nullptr) << "the Payments page is a list";
  QWidget* grid = page->Browser()->tableView();
  grid->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(t.Focus(), grid);
  EXPECT_TRUE(page->Browser()->tabLeaves());
  QWidget* next = WindowKeys::After(Qt::Key_Tab);
  EXPECT_NE(next, grid) << "Tab leaves the list";
  EXPECT_TRUE(next != nullptr && client->isAncestorOf(next))
      << "for the window's next control, not "
      << (next == nullptr ? std::string("nothing")
                          : next->objectName().toStdString() + "/" + next->metaObject()->className());
  grid->setFocus();
  QApplication::processEvents();
  EXPECT_NE(WindowKeys::After(Qt::Key_Backtab, Qt::ShiftModifier), grid) << "Shift+Tab leaves it too";
  // A list window of its own keeps Tab for its search column.
  list->Browser()->tableView()->setFocus();
  QApplication::processEvents();
  if (t.Focus() == list->Browser()->tableView()) {
    EXPECT_EQ(WindowKeys::After(Qt::Key_Tab), list->Browser()->tableView());
  }
}

// Right on a tabbed window's tab bar turns one page on and leaves the focus
// on the bar, list pages too; Left turns back.
void RightOnTheTabBarKeepsTheFocusThere(WindowKeys& t) {
  {
    didodevo::CLIENT clients;
    WindowKeys::Add(clients, "Harbour Glaziers");
  }
  t.Choose("MODULEAR");
  t.Choose("CLIENTLIST");
  auto* list = qobject_cast<didodevo::clients::CLIENTLISTBASE*>(t.Shell().activeChildWindow());
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->clients().goTo(1));
  t.Choose("CLIENTSACCOUNTS");
  QPointer<didodevo::clients::CLIENTDETAILS> client = list->lastDetails();
  ASSERT_TRUE(client);
  QTabBar* bar = client->oTabControl->tabBar();
  bar->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(t.Focus(), bar);
  const int pages = client->oTabControl->count();
  ASSERT_GT(pages, 3);
  int lists = 0;
  for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
    for (int turned = 0; turned < pages - 1; ++turned) {
      const int before = client->oTabControl->currentIndex();
      QWidget* now = WindowKeys::After(key);
      if (client->oTabControl->currentIndex() == before) break;  // the last page
      if (dynamic_cast<peldll::BrowseDataBase*>(client->currentPage()) != nullptr) ++lists;
      EXPECT_EQ(now, bar) << "on " << client->oTabControl->tabText(client->oTabControl->currentIndex()).toStdString()
                          << " the focus is on "
                          << (now == nullptr ? std::string("nothing") : now->metaObject()->className());
    }
  }
  EXPECT_GT(lists, 0) << "list pages were turned to";
}

void IssueBoxesLeaveOnTab(WindowKeys&) {
  didodevo::web::ISSUEFORM form(nullptr);
  form.show();
  QApplication::setActiveWindow(&form);
  for (QPlainTextEdit* box : {form.MDESCRIPT, form.MEXPLAN}) {
    SCOPED_TRACE(box->objectName().toStdString());
    box->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(WindowKeys::Focus(), box);
    EXPECT_NE(WindowKeys::After(Qt::Key_Tab), box) << "Tab leaves the box";
    EXPECT_FALSE(box->toPlainText().contains('\t')) << "and types no tab";
  }
}

void StationsListOpensOnEnterAndTypesComeBeforeButtons(WindowKeys& t) {
  t.Choose("MODULEU");
  t.Choose("SHOWSTATIONLIST");
  auto* stations = qobject_cast<didodevo::production::STATIONLIST*>(t.Shell().activeChildWindow());
  ASSERT_NE(stations, nullptr);
  t.Choose("ADDRECORD");
  QPointer<didodevo::production::STATIONDETAILS> station = stations->lastDetails();
  ASSERT_TRUE(station);
  QApplication::processEvents();
  didodevo::production::STATIONFORM* form = station->form();
  ASSERT_NE(form, nullptr);
  form->Edit("MDESCRIPT")->setFocus();
  QApplication::processEvents();
  const std::vector<QWidget*> round = t.TabRound(station);
  auto at = [&round](const QWidget* w) {
    for (size_t i = 0; i < round.size(); ++i)
      if (round[i] == w) return static_cast<int>(i);
    return -1;
  };
  const int cutting = at(form->KindButton("1"));
  const int cancel = at(station->cancelButton());
  ASSERT_GE(cutting, 0) << "Tab reaches the Cutting type";
  ASSERT_GE(cancel, 0) << "Tab reaches Cancel";
  std::string order;
  for (QWidget* w : round) order += w->objectName().toStdString() + "/" + w->metaObject()->className() + " ";
  EXPECT_LT(cutting, cancel) << "the type buttons before Cancel: " << order;
  EXPECT_LT(at(form->Edit("MDESCRIPT")), cancel) << "the fields before the buttons";
  form->Edit("MDESCRIPT")->setText("Cutting Table");
  form->KindButton("1")->setChecked(true);
  station->saveExitButton()->click();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(station) << "saved";
  // The row, Enter: the station opens.
  stations->Browser()->refresh();
  ASSERT_TRUE(stations->stations().goTop() && !stations->stations().eof());
  stations->Browser()->tableView()->setFocus();
  QApplication::processEvents();
  WindowKeys::After(Qt::Key_Return);
  EXPECT_NE(stations->lastDetails(), nullptr) << "Enter opens the row";
}

void PreviewPrintByTab(WindowKeys&) {
  report::Document doc;
  doc.title = "Docket";
  report::PreviewWindow preview(doc, report::PrinterSetup());
  preview.show();
  QApplication::setActiveWindow(&preview);
  QApplication::processEvents();
  QToolButton* print = nullptr;
  for (QToolButton* b : preview.findChildren<QToolButton*>())
    if (b->text().startsWith("Print")) print = b;
  ASSERT_NE(print, nullptr);
  bool reached = false;
  for (int i = 0; i < 40 && !reached; ++i) {
    reached = WindowKeys::Focus() == print;
    if (!reached && WindowKeys::Focus() != nullptr) QTest::keyClick(WindowKeys::Focus(), Qt::Key_Tab);
  }
  EXPECT_TRUE(reached) << "Tab reaches Print";
}

// Add is on the bar as soon as the window that takes it opens: the issues
// list from Help > Issues, and a creditor's Purchase Orders page.
void AddCreditor() {
  peldll::Supplier suppliers;
  ASSERT_TRUE(suppliers.table().append() && suppliers.fieldPut("SREFNUM", runtime::Value(3.0)) &&
              suppliers.fieldPut("SUPPNAME", runtime::Value(std::string("Bay Glass"))));
  ASSERT_TRUE(suppliers.table().commit().ok() && suppliers.table().unlock());
}

void AddIsEnabledAsTheWindowOpens(WindowKeys& t) {
  t.Choose("ISSUELISTO");
  ASSERT_NE(t.Shell().activeChildWindow(), nullptr);
  EXPECT_TRUE(WindowKeys::EnabledNow("ADDRECORD")) << "Add on the outstanding issues";
  t.Shell().CloseAllWindows();
  QApplication::processEvents();
  AddCreditor();
  t.Choose("MODULEPO");
  t.Choose("SUPPLIERLIST");
  auto* list = qobject_cast<didodevo::purchasing::SUPPLIERLIST*>(t.Shell().activeChildWindow());
  ASSERT_NE(list, nullptr);
  t.Choose("SUPPLIERPO");
  ASSERT_NE(list->lastDetails(), nullptr) << "the creditor's Purchase Orders page";
  EXPECT_TRUE(WindowKeys::EnabledNow("ADDRECORD")) << "Add on the creditor's purchase orders";
}

// A new purchase order from the creditor's page: its Instructions and Notes
// boxes are left with Tab.
void PurchaseOrderBoxesLeaveOnTab(WindowKeys& t) {
  AddCreditor();
  t.Choose("MODULEPO");
  t.Choose("SUPPLIERLIST");
  t.Choose("SUPPLIERPO");
  t.Choose("ADDRECORD");
  QWidget* order = t.Shell().activeChildWindow();
  auto* form = order != nullptr ? order->findChild<didodevo::purchasing::PURCHASEORDERFORM*>() : nullptr;
  ASSERT_NE(form, nullptr) << "Add opens a purchase order";
  for (QPlainTextEdit* box : {form->MINSTRUC, form->MNOTES}) {
    SCOPED_TRACE(box->objectName().toStdString());
    box->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(WindowKeys::Focus(), box);
    EXPECT_NE(WindowKeys::After(Qt::Key_Tab), box) << "Tab leaves the box";
    EXPECT_FALSE(box->toPlainText().contains('\t')) << "and types no tab";
  }
}

// Types keys into the decision dialog that ask opens; true when they closed
// it (it is cancelled otherwise).
bool KeysCloseDecision(const std::vector<Qt::Key>& keys, const std::function<void()>& ask) {
  bool seen = false;
  bool closed = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<peldll::Decision*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen = true;
    QPointer<peldll::Decision> alive(box);
    EXPECT_TRUE(QTest::qWaitForWindowActive(box));
    // Keys go to a button, as a user's do, even where the platform gave the
    // dialog no focus.
    QWidget* at = QApplication::focusWidget();
    if (at == nullptr || !box->isAncestorOf(at))
      (box->focusWidget() != nullptr ? box->focusWidget() : box->continueButton())->setFocus();
    for (Qt::Key key : keys) {
      if (!alive || QApplication::activeModalWidget() != box) break;
      // The dialog's own focus where the platform has not made it active.
      QWidget* to = QApplication::focusWidget();
      if (to == nullptr || !box->isAncestorOf(to)) to = box->focusWidget();
      QTest::keyClick(to, key);
    }
    closed = !alive || QApplication::activeModalWidget() != box;
    if (!closed) box->cancelButton()->click();
  });
  ask();
  EXPECT_TRUE(seen) << "the dialog opened";
  return closed;
}

void ExitConfirmationTakesEnter(WindowKeys& t) {
  // Tab to Resume and Enter: the shell stays.
  EXPECT_TRUE(KeysCloseDecision({Qt::Key_Tab, Qt::Key_Return}, [&t] { t.Choose("FILEEXIT"); }));
  EXPECT_TRUE(t.Shell().isVisible()) << "Resume keeps the shell";
  // Enter as the confirmation opens: Exit.
  EXPECT_TRUE(KeysCloseDecision({Qt::Key_Return}, [&t] { t.Choose("FILEEXIT"); }));
  EXPECT_FALSE(t.Shell().isVisible()) << "Enter exits";
}

// The question Escape asks of a changed window takes Enter for Close, as
// the exit confirmation takes it for Exit; Tab and Enter resume.
void ChangesNotSavedTakesEnter(WindowKeys& t) {
  peldll::ShellMessageSink boxes(&t.Shell());
  const auto ask = [&boxes](bool* closed) {
    return [&boxes, closed] {
      *closed = boxes.AskDecision(peldll::kChangesNotSaved, "Close Without Saving The Changes?", "Close", "Resume");
    };
  };
  bool closed = false;
  EXPECT_TRUE(KeysCloseDecision({Qt::Key_Return}, ask(&closed)));
  EXPECT_TRUE(closed) << "Enter closes";
  EXPECT_TRUE(KeysCloseDecision({Qt::Key_Tab, Qt::Key_Return}, ask(&closed)));
  EXPECT_FALSE(closed) << "Tab to Resume and Enter keeps the window";
}

// The "Delete Record(s)" question takes Enter on the button the focus is on:
// it opens on Cancel, so a delete is never one key; Tab to Delete and Enter
// deletes. Asked directly or through the message helpers, as lists ask it.
void DeleteQuestionTakesEnter(WindowKeys& t) {
  peldll::ShellMessageSink boxes(&t.Shell());
  struct Case {
    const char* name;
    std::vector<Qt::Key> keys;
    bool deletes;
  } cases[] = {
      {"Enter as it opens", {Qt::Key_Return}, false},
      {"Tab to Delete, Enter", {Qt::Key_Tab, Qt::Key_Return}, true},
      {"Space as it opens", {Qt::Key_Space}, false},
  };
  for (const Case& c : cases) {
    for (bool helper : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (helper ? ", through the message helpers" : ""));
      bool deleted = !c.deletes;
      EXPECT_TRUE(KeysCloseDecision(c.keys, [&] {
        deleted = helper ? boxes.AskDecision("Delete Record(s)", "Confirm Delete Selected Item(s)", "Delete", "Cancel")
                         : peldll::IfDeleteRecords("Confirm Delete");
      })) << "the keys answered it";
      EXPECT_EQ(deleted, c.deletes);
    }
  }
}

const KeyCase kCases[] = {
    {"a list on a window's page gives up Tab and Shift+Tab", ListPageGivesUpTab},
    {"Right on the tab bar turns a page and keeps the focus on the bar", RightOnTheTabBarKeepsTheFocusThere},
    {"the issue form's text boxes are left with Tab", IssueBoxesLeaveOnTab},
    {"a stations list opens the row on Enter; a station's types come before Cancel",
     StationsListOpensOnEnterAndTypesComeBeforeButtons},
    {"the preview's Print is reached by Tab", PreviewPrintByTab},
    {"the exit confirmation takes Enter", ExitConfirmationTakesEnter},
    {"the delete question takes Enter on its focused button, and a delete is never one key", DeleteQuestionTakesEnter},
    {"the question of a changed window's Escape takes Enter", ChangesNotSavedTakesEnter},
    {"Add is enabled as the issues list or a creditor's purchase orders open", AddIsEnabledAsTheWindowOpens},
    {"a purchase order's Instructions and Notes boxes are left with Tab", PurchaseOrderBoxesLeaveOnTab},
};

TEST_P(WindowKeys, EveryControlWorksByKeys) { GetParam().check(*this); }

INSTANTIATE_TEST_SUITE_P(Keys, WindowKeys, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                           std::string name;
                           for (const char* c = info.param.rule; *c != '\0'; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name.substr(0, 60);
                         });

}  // namespace
