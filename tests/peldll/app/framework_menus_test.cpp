// The framework's menus and their shortcut keys.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QTest>

#include "peldll/app/framework_menus.h"
#include "peldll/app/palette.h"
#include "peldll/app/shell_bitmaps.h"
#include "tests/peldll/app/app_fixture.h"
#include "tests/peldll/app/command_window.h"

namespace framework_menus_test {

using peldll::CorvanMenu;

std::vector<std::string> Names(const CorvanMenu& m) {
  std::vector<std::string> out;
  for (const auto& e : m.MENUITEMS) out.push_back(e.name);
  return out;
}

class FrameworkMenus : public apptest::AppTest {};

TEST_F(FrameworkMenus, WindowMenuWithAndWithoutItsSubMenus) {
  auto bare = peldll::MenuWindow(false, false);
  std::vector<std::string> names = Names(*bare);
  EXPECT_EQ(names.front(), "Change Colour Scheme");
  EXPECT_EQ(names.back(), "Exit Application");
  EXPECT_EQ(bare->Children().size(), 0u);
  const auto& exit = bare->FONTOPTIONS.back();
  EXPECT_EQ(exit.text, peldll::G4ToRGB(321)) << "Exit Application is red";

  auto full = peldll::MenuWindow(true, true);
  names = Names(*full);
  EXPECT_EQ(names[0], "Miscellaneous");
  EXPECT_EQ(names[1], "Separator");
  EXPECT_EQ(names[names.size() - 2], "Help");
  EXPECT_EQ(names.back(), "Exit Application");
  EXPECT_TRUE(full->IsItem("PLAYMASTERMIND"));
  EXPECT_TRUE(full->IsItem("ISSUELISTR"));
}

TEST_F(FrameworkMenus, MiscellaneousHoldsAddAndDeleteTwice) {
  auto m = peldll::MenuMiscellaneous();
  int adds = 0, deletes = 0;
  std::vector<int> groups;
  for (const auto& row : m->METHODIDS) {
    if (row.symbol == "ADDRECORD") ++adds, groups.push_back(row.group);
    if (row.symbol == "DELETERECORD") ++deletes, groups.push_back(row.group);
  }
  EXPECT_EQ(adds, 2);
  EXPECT_EQ(deletes, 2);
  EXPECT_EQ(groups, (std::vector<int>{999, 1, 989, 1}));
  EXPECT_EQ(m->METHODIDS[0].caption, "Add   Ctrl A");
  EXPECT_EQ(m->MENUITEMS[0].name, "Add");
  auto stats =
      std::find_if(m->METHODIDS.begin(), m->METHODIDS.end(), [](const auto& r) { return r.symbol == "WINDOWSTATS"; });
  EXPECT_FALSE(stats->context);
}

TEST_F(FrameworkMenus, SmallMenus) {
  EXPECT_TRUE(peldll::MenuFixes()->MENUITEMS.empty());
  EXPECT_EQ(Names(*peldll::MenuCRM(false, false, false, false)), std::vector<std::string>{"Send An Email"});
  auto utilities = peldll::MenuUtilities();
  EXPECT_EQ(Names(*utilities), (std::vector<std::string>{"System", "Data Maintenance", "Report Editor", "Post Codes"}));
  EXPECT_TRUE(utilities->IsItem("ADJUSTMEMORY"));
  EXPECT_TRUE(utilities->IsItem("WPOSTCODE"));
  auto scan = peldll::WebScanMenu(peldll::PelRibbon);
  EXPECT_TRUE(scan->IsItem("STOPSCANNING"));
  EXPECT_FALSE(scan->IsItemEnabled(scan->GetIDByMethod("STOPSCANNING")));
  EXPECT_EQ(scan->MENUITEMS.back().name, "Window");
}

// The shell with a finished main menu and a list window that answers the
// framework's list commands.
class MenuKeys : public apptest::AppTest {
 protected:
  void SetUp() override {
    auto menu = std::make_shared<CorvanMenu>();
    menu->ToolBarSet(true, true, peldll::PelRibbon, peldll::kRibbonImages);
    menu_ = menu.get();
    Shell().SetShellMenu(menu);
    Shell().show();
    window_ = new apptest::CommandWindow;
    Shell().addChildWindow(window_);
    Shell().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Shell()));
    window_->setFocus();
  }
  void Press(QKeyCombination keys) {
    QTest::keyClick(window_, keys.key(), keys.keyboardModifiers());
    QApplication::processEvents();
  }
  CorvanMenu* menu_ = nullptr;
  apptest::CommandWindow* window_ = nullptr;
};

TEST_F(MenuKeys, EachKeyRunsOneCommand) {
  menu_->SetMainMenu({4, 1, 999, 989});
  struct Case {
    QKeyCombination keys;
    const char* command;
  };
  for (const Case& c :
       {Case{Qt::CTRL | Qt::Key_A, "AddRecord"}, Case{Qt::CTRL | Qt::Key_D, "DeleteRecord"},
        Case{QKeyCombination(Qt::Key_Delete), "DeleteRecord"}, Case{QKeyCombination(Qt::Key_F3), "Locate"},
        Case{Qt::CTRL | Qt::Key_Period, "KeyCtrlPeriod"}, Case{Qt::CTRL | Qt::Key_Plus, "KeyCtrlPlus"},
        Case{Qt::CTRL | Qt::Key_Minus, "KeyCtrlMinus"}, Case{Qt::CTRL | Qt::Key_0, "KeyCtrlZero"}}) {
    window_->calls.clear();
    Press(c.keys);
    EXPECT_EQ(window_->calls, std::vector<std::string>{c.command}) << QKeySequence(c.keys).toString().toStdString();
  }
}

TEST_F(MenuKeys, KeysOfDisabledItemsDoNothing) {
  menu_->SetMenuKill();
  Press(Qt::CTRL | Qt::Key_A);
  Press(QKeyCombination(Qt::Key_F3));
  EXPECT_TRUE(window_->calls.empty());
  // With only the second Add group enabled the key still adds, once.
  menu_->SetMainMenu({1});
  Press(Qt::CTRL | Qt::Key_A);
  EXPECT_EQ(window_->calls, std::vector<std::string>{"AddRecord"});
}

TEST_F(MenuKeys, CtrlZClosesTheWindowInFocus) {
  Press(Qt::CTRL | Qt::Key_Z);
  QApplication::processEvents();
  EXPECT_TRUE(Shell().childWindows().isEmpty());
}

}  // namespace framework_menus_test
