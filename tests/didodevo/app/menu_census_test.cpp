// The census of the window pages: on a folder with a client and its order,
// a contract, a creditor and its purchase order, a station and a running
// sheet, every window a bar's line opens, and the record window its list
// opens, is walked page by page in both editions. With each page in front,
// every line of a window kind that the bar shows enabled has somebody to
// answer it (asked without running it), the commands of a record's window
// answer from whichever of its pages is shown, and the key of a disabled
// line does nothing. Beside it, the lines that would open nothing say why,
// and a module's bar carries that module's lines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QKeySequence>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "didodevo/app/corvan_app.h"
#include "didodevo/app/module_menus.h"
#include "didodevo/production/windows/station_forms.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/runningsheet.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_form.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/app/pel_toolbar.h"
#include "peldll/tables/supplier.h"
#include "peldll/windows/tab_data_window.h"
#include "platform/gui/command_dispatch.h"
#include "platform/gui/commands.h"
#include "platform/gui/shell_frame.h"
#include "tests/didodevo/app/bar_walk_fixture.h"

namespace {

using runtime::Value;
using shelltest::BarWalk;
using shelltest::ModalCloser;

using Cells = std::initializer_list<std::pair<const char*, Value>>;

template <class Table>
void AddRow(Cells cells) {
  Table t;
  ASSERT_TRUE(t.table().append());
  for (const auto& [column, value] : cells) EXPECT_TRUE(t.fieldPut(column, value)) << column;
  ASSERT_TRUE(t.table().commit().ok());
  t.table().unlock();
}

// A page's line as the census meets it: the window in front (its class),
// its page (a tabbed window's class name of the page), the line's symbol.
struct Line {
  std::string window, page, symbol;
  bool operator<(const Line& o) const { return std::tie(window, page, symbol) < std::tie(o.window, o.page, o.symbol); }
};

// Lines the census must find so on their page: the commands of a record's
// window that answer from its other pages, and a line that nobody answers
// on its page yet.
struct Expected {
  Line line;
  bool enabled;
};
const Expected kExpected[] = {
    // The order prints from its Details page without its Items shown.
    {{"didodevo::orders::ORDERDETAILS", "ORDERFORM", "PRINTCUTTINGTICKET"}, true},
    // A purchase order likewise.
    {{"didodevo::purchasing::PURCHASEORDERDETAILS", "PURCHASEORDERFORM", "PRINTPURCHASEORDER"}, true},
    // A running sheet takes orders by tagging before its Orders page is shown.
    {{"didodevo::delivery::RUNSHTDETAILS", "RUNNINGSHEETFORM", "ADDORDER"}, true},
    // A list's Details opens the record its double click opens.
    {{"didodevo::pricing::SERVICESLIST", "", "VIEWFORM"}, true},
    // "Item Services" of a purchase order's items opens the line's services.
    {{"didodevo::purchasing::PURCHASEORDERDETAILS", "PURCHASEORDERITEMS", "SERVICELIST"}, true},
};

class MenuCensus : public BarWalk {
 protected:
  void Seed() {
    AddRow<didodevo::CLIENT>(
        {{"CLIENTREF", Value(1.0)}, {"SEARCHNAME", Value(std::string("Harbour Glaziers"))}, {"LIMIT", Value(5000.0)}});
    AddRow<didodevo::INVOICE>({{"ORDER", Value(1.0)}, {"CLIENTREF", Value(1.0)}});
    AddRow<didodevo::DELIVERY>({{"ORDER", Value(1.0)}, {"PIECES", Value(1.0)}});
    AddRow<didodevo::JOB>({{"JOBREF", Value(1.0)}, {"CLIENTREF", Value(1.0)}});
    AddRow<peldll::Supplier>({{"SREFNUM", Value(1.0)}, {"SUPPNAME", Value(std::string("Float Supplies"))}});
    AddRow<didodevo::PURCHASEORDER>({{"SREFNUM", Value(1.0)}, {"PREFNUM", Value(1.0)}});
    AddRow<didodevo::STATION>({{"STATIONREF", Value(1.0)},
                               {"DESCRIPT", Value(std::string("Cutting"))},
                               {"STATTYPE", Value(std::string("1"))}});
    AddRow<didodevo::RUNNINGSHEET>({{"RUNREF", Value(1.0)}});
    AddRow<didodevo::STOCK>({{"PRODUCTREF", Value(1.0)},
                             {"TYPE", Value(1.0)},
                             {"PRODTYPE", Value(1.0)},
                             {"PRODUCT", Value(std::string("Clear Float"))},
                             {"THICK", Value(6.0)}});
    AddRow<didodevo::SERVICE>({{"SERVICEREF", Value(1.0)}});
  }

  // Whether the shell would answer symbol with window in front: its page
  // first, the window, the record's other pages, the window operations,
  // the shell and the subsystems' registry (command_dispatch.h).
  bool Answers(QWidget* window, const QString& symbol) {
    if (auto* tabbed = dynamic_cast<gui::CommandForwarder*>(window)) {
      if (gui::AnswersCommand(tabbed->commandPage(), symbol) || tabbed->answersForRecord(symbol)) return true;
    }
    return gui::AnswersCommand(window, symbol) || gui::IsWindowOperation(symbol) ||
           didodevo::ShellAnswers(&Shell(), symbol.toStdString());
  }

  // The page in front's lines of the window kinds.
  void Census(QWidget* window, const std::string& bar) {
    QApplication::processEvents();
    peldll::CorvanMenu* menu = Shell().Menu();
    if (menu == nullptr || Shell().activeChildWindow() != window) return;
    std::string page;
    if (auto* tabbed = dynamic_cast<gui::CommandForwarder*>(window); tabbed && tabbed->commandPage()) {
      page = tabbed->commandPage()->metaObject()->className();
      page = page.substr(page.rfind(':') == std::string::npos ? 0 : page.rfind(':') + 1);
    }
    const std::string name = window->metaObject()->className();
    ++pages_;
    met_.insert(name);
    // A picture of each page the expectations name, for a look.
    if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
      for (const Expected& e : kExpected) {
        if (e.line.window != name || e.line.page != page || !pictured_.insert(name + page).second) continue;
        QString file = QString::fromStdString(name + "-" + (page.empty() ? "list" : page));
        Shell().grab().save(QString("%1/census-%2.png").arg(dir, file.replace("::", "-")));
      }
    }
    for (const peldll::CorvanMenu::MethodRow& row : menu->METHODIDS) {
      if (row.group == 0) continue;
      const bool enabled = menu->IsItemEnabled(row.id);
      const Line line{name, page, row.symbol};
      seen_[line] = seen_[line] || enabled;
      if (!enabled) continue;
      ++enabled_;
      if (!Answers(window, QString::fromStdString(row.symbol))) {
        ADD_FAILURE() << bar << ": " << name << (page.empty() ? "" : " / " + page) << " - " << row.caption << " ("
                      << row.symbol << ", kind " << row.group << ") is enabled and nobody answers it";
      }
    }
  }

  // Each page of the window in front, then (one level down) the record
  // window its list or list page opens.
  void Walk(QWidget* window, const std::string& bar, int depth) {
    if (window == nullptr) return;
    auto* tabbed = dynamic_cast<peldll::TabDataWindow*>(window);
    std::vector<std::string> tabs;
    if (tabbed != nullptr && tabbed->oTabControl != nullptr) {
      for (const peldll::TabEntry& e : tabbed->aTabs) {
        if (tabbed->oTabControl->HasTab(e.symbol)) tabs.push_back(e.symbol);
      }
    }
    if (tabs.empty()) {
      Census(window, bar);
      if (depth == 0) OpenRecord(window, bar);
      return;
    }
    const QPointer<QWidget> alive(window);
    for (const std::string& symbol : tabs) {
      if (alive.isNull()) return;
      {
        ModalCloser closer;
        tabbed->oTabControl->SelectTab(symbol);
        QApplication::processEvents();
      }
      if (alive.isNull() || Shell().activeChildWindow() != window) return;
      Census(window, bar);
      if (depth == 0) OpenRecord(window, bar);
      if (alive.isNull()) return;
      if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        Shell().mdiArea()->setActiveSubWindow(frame);
      QApplication::processEvents();
    }
  }

  // The record window of the list (or list page) in front, walked, closed.
  void OpenRecord(QWidget* window, const std::string& bar) {
    if (!Answers(window, "VIEWFORM")) return;
    const QList<QWidget*> before = Shell().childWindows();
    {
      ModalCloser closer;
      Shell().runCommand("VIEWFORM");
      QApplication::processEvents();
    }
    QWidget* opened = Shell().activeChildWindow();
    if (opened == nullptr || before.contains(opened)) return;
    Walk(opened, bar, 1);
    if (QWidget* frame = Shell().IsInArea(opened) ? opened->parentWidget() : nullptr) {
      ModalCloser closer;
      frame->close();
      QApplication::processEvents();
    }
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
      Shell().mdiArea()->setActiveSubWindow(frame);
    QApplication::processEvents();
  }

  // Every window a line of the installed bar opens: a window class of the
  // registry, or a command of the shell or the registry that opens one (the
  // station lists, the stations of the user); the lines that end or rebuild
  // what is walked are left to the menu walk.
  void WalkBar(const std::string& bar) {
    peldll::CorvanMenu* menu = Shell().Menu();
    ASSERT_NE(menu, nullptr) << bar;
    const std::vector<peldll::CorvanMenu::MethodRow> rows = menu->METHODIDS;
    std::set<std::string> opened;
    for (const peldll::CorvanMenu::MethodRow& row : rows) {
      const QString symbol = QString::fromStdString(row.symbol);
      if (row.group != 0 || !opened.insert(row.symbol).second || gui::IsWindowOperation(symbol)) continue;
      if (didodevo::ModuleByEvent(row.symbol) != nullptr || row.symbol == "MODULECLOSE" || row.symbol == "FILEEXIT" ||
          row.symbol == "SETSYSTEMNEXTCOLOUR" || !didodevo::ShellAnswers(&Shell(), row.symbol)) {
        continue;
      }
      if (Shell().Menu() == nullptr || !Shell().Menu()->IsItemEnabled(row.id)) continue;
      before_ = VisibleTopLevels();
      const QList<QWidget*> open = Shell().childWindows();
      {
        ModalCloser closer;
        Shell().runCommand(symbol);
        QApplication::processEvents();
      }
      if (QWidget* w = Shell().activeChildWindow(); w != nullptr && !open.contains(w)) {
        Walk(w, bar + " > " + row.caption, 0);
      }
      CloseEverything();
    }
  }

  int pages_ = 0;
  int enabled_ = 0;
  std::map<Line, bool> seen_;  // whether the line was ever enabled on its page
  std::set<std::string> pictured_;
  std::set<std::string> met_;  // the windows walked
};

TEST_F(MenuCensus, EveryEnabledLineOfEveryPageIsAnswered) {
  ChooseEdition(didodevo::kFullEdition);
  ASSERT_TRUE(Start(1366, 768));
  Seed();
  sink_.answer = false;
  for (const didodevo::Module& m : didodevo::Modules()) {
    SCOPED_TRACE(m.name);
    ASSERT_EQ(Shell().runCommand(m.event), gui::Answered::kShell);
    WalkBar(m.name);
    Shell().runCommand("MODULECLOSE");
  }
  TearDown();
  ChooseEdition(didodevo::kSelectionEdition);
  app_.reset();
  ASSERT_TRUE(StartIn(1366, 768));
  WalkBar("Vitrasel");
  EXPECT_GT(pages_, 100) << "the pages were not walked";
  // The record windows of the seeded folder, reached from their lists.
  for (const char* window :
       {"didodevo::orders::ORDERDETAILS", "didodevo::clients::CLIENTDETAILS",
        "didodevo::purchasing::PURCHASEORDERDETAILS", "didodevo::purchasing::SUPPLIERDETAILS",
        "didodevo::production::STATIONDETAILS", "didodevo::delivery::RUNSHTDETAILS", "didodevo::clients::JOBDETAILS",
        "didodevo::stock::STOCKDETAILS", "didodevo::pricing::SERVICEDETAILS"})
    EXPECT_EQ(met_.count(window), 1u) << window << " was not walked";
  EXPECT_GT(enabled_, 1000) << "no line of a window kind was enabled";
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.line.window + " / " + e.line.page + " - " + e.line.symbol);
    const auto it = seen_.find(e.line);
    ASSERT_NE(it, seen_.end()) << "the census never met that page with the line";
    EXPECT_EQ(it->second, e.enabled);
  }
}

// The Alt key of a line the page in front leaves disabled does nothing: it
// types no letter into the field that has the focus (the order's Details
// page, its Customer Order No), while the order's Print (Alt P) answers there.
TEST_F(MenuCensus, TheAltKeyOfADisabledLineTypesNothingIntoTheField) {
  ChooseEdition(didodevo::kFullEdition);
  ASSERT_TRUE(Start(1366, 768));
  Seed();
  Shell().activateWindow();
  ASSERT_EQ(Shell().runCommand("MODULEOE"), gui::Answered::kShell);
  ASSERT_EQ(Shell().runCommand("ORDERLIST"), gui::Answered::kCreated);
  ASSERT_NE(Shell().runCommand("VIEWFORM"), gui::Answered::kNone);
  auto* order = qobject_cast<didodevo::orders::ORDERDETAILS*>(Shell().activeChildWindow());
  ASSERT_NE(order, nullptr);
  order->ShowPage(didodevo::orders::kDetailsPage);
  QApplication::processEvents();
  ASSERT_NE(order->form(), nullptr);
  QLineEdit* field = order->form()->mCUSTORDNO;
  field->setFocus();
  QApplication::processEvents();
  peldll::CorvanMenu* menu = Shell().Menu();
  ASSERT_NE(menu, nullptr);
  int disabled = 0;
  for (const peldll::AcceleratorKeyRow& key : menu->ACCELERATORKEYS) {
    if (!key.alt || key.control || key.shift || key.key < 'A' || key.key > 'Z') continue;
    // A key that some enabled line answers is that line's.
    bool any = false;
    for (const peldll::AcceleratorKeyRow& k : menu->ACCELERATORKEYS)
      any = any || (k.key == key.key && k.alt && !k.control && !k.shift && menu->IsItemEnabled(k.id));
    if (any) continue;
    ++disabled;
    SCOPED_TRACE(std::string("Alt ") + char(key.key) + " (" + menu->symbolOf(key.id) + ")");
    field->clear();
    ModalCloser closer;
    QTest::keyClick(field, static_cast<Qt::Key>(Qt::Key_A + (key.key - 'A')), Qt::AltModifier);
    EXPECT_EQ(field->text(), "");
  }
  EXPECT_GT(disabled, 0) << "no Alt key of a disabled line on the page";
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR"))
    Shell().grab().save(QString("%1/order-details-page-lines.png").arg(dir));
  EXPECT_TRUE(menu->IsItemEnabled(menu->GetIDByMethod("PRINTCUTTINGTICKET"))) << "the order's Print answers here";
  CloseEverything();
}

// The bar a module switch installs is that module's own: Utilities' Team
// Members lines after Production's, never Production's "Running Sheets".
TEST_F(MenuCensus, AModuleSwitchInstallsTheTeamMemberLinesOfTheModuleSwitchedTo) {
  ChooseEdition(didodevo::kFullEdition);
  ASSERT_TRUE(Start(1366, 768));
  ASSERT_EQ(Shell().runCommand("MODULEPROD"), gui::Answered::kShell);
  ASSERT_EQ(Shell().runCommand("MODULEU"), gui::Answered::kShell);
  peldll::CorvanMenu* menu = Shell().Menu();
  ASSERT_NE(menu, nullptr);
  for (const char* symbol : {"SHOWUSERLOGON", "SHOWUSERMODULE", "SHOWUSERREPORT"})
    EXPECT_TRUE(menu->IsItem(symbol)) << symbol;
  EXPECT_FALSE(menu->IsItem("SHOWUSERRUN"));
}

// "Production Items Monitor" for a user with no stations opens nothing and
// says why; the windows open stay.
TEST_F(MenuCensus, TheProductionItemsMonitorOfAUserWithoutStationsSaysWhy) {
  ChooseEdition(didodevo::kFullEdition);
  ASSERT_TRUE(Start(1366, 768));
  ASSERT_EQ(Shell().runCommand("MODULEPROD"), gui::Answered::kShell);
  ASSERT_EQ(Shell().runCommand("RUNNINGSHEETLIST"), gui::Answered::kCreated);
  const int open = static_cast<int>(Shell().childWindows().size());
  sink_.boxes.clear();
  EXPECT_EQ(Shell().runCommand("PRODITEMLISTMONITOR"), gui::Answered::kCommand);
  QApplication::processEvents();
  EXPECT_EQ(sink_.texts(), std::vector<std::string>{didodevo::production::kNoStationsToMonitor});
  EXPECT_EQ(static_cast<int>(Shell().childWindows().size()), open);
}

// The station windows at log-on: for a logged-on user with a main station
// whose only module is Production, or in the production edition; never on
// unsound settings tables, without a log-on, or without a station.
TEST(StationWindowsAtLogon, OpenForAProductionUserOnSoundTablesOnly) {
  const struct {
    const char* what;
    int logon;
    bool sound;
    int station, module;
    uint32_t application;
    bool opens;
  } cases[] = {
      {"a Production-only user", 1, true, 5, 16, 1, true},    {"the production edition", 1, true, 5, 0, 16, true},
      {"a user of several modules", 1, true, 5, 0, 1, false}, {"unsound settings tables", 1, false, 5, 16, 1, false},
      {"no log-on needed", 2, true, 5, 16, 1, false},         {"no main station", 1, true, 0, 16, 1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(didodevo::OpensStationWindowsAtLogon(c.logon, c.sound, c.station, c.module, c.application), c.opens)
        << c.what;
  }
}

}  // namespace
