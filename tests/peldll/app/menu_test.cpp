// The menu built in code: its rows, their merge into the parent, command
// groups, context menus, secure items and deleting items.
#include <gtest/gtest.h>
#include "peldll/app/colour_schemes.h"
#include "peldll/app/palette.h"
#include <algorithm>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include "peldll/app/corvan_menu.h"
#include "peldll/app/menu_ids.h"
#include "peldll/app/shell_bitmaps.h"
#include "platform/gui/virtual_keys.h"
#include "tests/peldll/app/app_fixture.h"

namespace menu_test {

using peldll::CorvanMenu;

// Adds nothing of its own: the application object app_ and the Shell() that the tests use come
// from the base class.
class MenuTest : public apptest::AppTest {};

// Gives the names from the item list in menu order. Separators and sub menus have rows there too,
// unlike in METHODIDS, so the two lists can differ in length.
std::vector<std::string> Names(const CorvanMenu& m) {
  std::vector<std::string> out;
  for (const auto& e : m.MENUITEMS) out.push_back(e.name);
  return out;
}

TEST_F(MenuTest, AnItemRecordsItsRows) {
  CorvanMenu m;
  m.AddItem("WINDOWCASCADE", "&Cascade Open Windows");
  // From the key on, the arguments are the key, three modifier flags with Ctrl in the middle, the
  // image, whether the item may appear in a context menu, two colours, one more flag and the
  // command group.
  m.AddItem("SAVE", "Save\tCtrl+S", "", 'S', false, true, false, 5, true, 0, 0, false, 7);
  // The modifier flags are set but the key is 0, and the image is 0 as well, so this item adds
  // neither a key row nor an image row.
  m.AddItem("SHOWIT", "Show", "Shows It", 0, true, true, true, 0);
  ASSERT_EQ(m.METHODIDS.size(), 3u);
  // The name is the description when one is given, as in "Shows It". Otherwise it is the caption
  // without its & and without the shortcut after the tab, so "Save\tCtrl+S" becomes "Save".
  EXPECT_EQ(Names(m), (std::vector<std::string>{"Cascade Open Windows", "Save", "Shows It"}));
  const auto& save = m.METHODIDS[1];
  EXPECT_EQ(save.symbol, "SAVE");
  EXPECT_EQ(save.group, 7);
  EXPECT_EQ(save.caption, "Save\tCtrl+S");
  EXPECT_TRUE(save.context);
  EXPECT_EQ(save.id, m.METHODIDS[0].id + 1) << "ids come from one counter";
  EXPECT_GT(m.METHODIDS[0].id, 5000);
  // A key row only with a key; an image row only with an image.
  ASSERT_EQ(m.ACCELERATORKEYS.size(), 1u);
  EXPECT_EQ(m.ACCELERATORKEYS[0].key, static_cast<unsigned>('S'));
  EXPECT_EQ(m.ACCELERATORKEYS[0].id, save.id);
  ASSERT_EQ(m.IMAGEIDS.size(), 1u);
  EXPECT_EQ(m.IMAGEIDS[0].image, 5);
  EXPECT_EQ(m.IMAGEIDS[0].description, "Save");
  // Text colour 0 becomes the user's menu text colour.
  EXPECT_EQ(m.FONTOPTIONS[0].text, peldll::SysMenuTextColour());
}

// AddSubMenu copies the rows the sub menu has at that moment. A sub menu must therefore be filled
// before it is added: what comes later is in the sub menu but is not found from the parent.
TEST_F(MenuTest, SubMenuRowsMergeUpwardWhenAdded) {
  auto sub = std::make_shared<CorvanMenu>();
  sub->AddItem("ADDRECORD", "Add   Ctrl A", "Add", 'A', false, true, false, 5, true, 0, 0, false, 1);
  sub->AddSeparator();
  sub->AddItem("PRINT", "Print");
  CorvanMenu top;
  top.AddItem("FIRST", "First");
  top.AddSeparator();
  top.AddSubMenu(sub, "&Window", true);
  sub->AddItem("LATE", "Late", "", 'L', false, true, false, 9);
  // FIRST, ADDRECORD and PRINT. Separators and the sub menu's own line run no command and have no
  // row here.
  EXPECT_EQ(top.METHODIDS.size(), 3u);
  EXPECT_EQ(top.ACCELERATORKEYS.size(), 1u);
  EXPECT_EQ(top.IMAGEIDS.size(), 1u);
  EXPECT_FALSE(top.IsItem("LATE")) << "added after the merge";
  EXPECT_TRUE(sub->IsItem("LATE"));
  EXPECT_EQ(Names(top), (std::vector<std::string>{"First", "Separator", "Window"}));
  EXPECT_TRUE(top.MENUITEMS[2].subMenu);
  EXPECT_TRUE(sub->isWindowList()) << "the caption holds \"window\"";
  // Items are found by symbol anywhere below.
  EXPECT_EQ(top.GetIDByMethod("print"), sub->GetIDByMethod("PRINT"));
  peldll::MenuPosition where;
  ASSERT_TRUE(peldll::SearchMenuItemID(top, sub->GetIDByMethod("PRINT"), where));
  EXPECT_EQ(where.menu, sub.get());
  // Positions count from 0 and include separators: ADDRECORD is 0, the separator 1 and PRINT 2.
  EXPECT_EQ(where.position, 2);
  // Ids are given out above 5000, so 1 belongs to no item and the search reports false.
  EXPECT_FALSE(peldll::SearchMenuItemID(top, 1, where));
}

// An item added without a group stays enabled throughout, while the others follow the groups
// switched on. SetMenuKill turns the grouped items off, and SetMainMenu turns on those of the
// groups it is given.
TEST_F(MenuTest, CommandGroupsSwitchWholeGroups) {
  CorvanMenu m;
  m.AddItem("ALWAYS", "Always");
  m.AddItem("LIST", "List", "", 0, false, false, false, 0, true, 0, 0, false, 4);
  m.AddItem("ADD", "Add", "", 0, false, false, false, 0, true, 0, 0, false, 999);
  m.AddItem("NEXT", "Next", "", 0, false, false, false, 0, true, 0, 0, false, -1);
  auto enabled = [&](const char* s) { return m.IsItemEnabled(m.GetIDByMethod(s)); };
  m.SetMenuKill();
  EXPECT_TRUE(enabled("ALWAYS"));
  EXPECT_FALSE(enabled("LIST"));
  EXPECT_FALSE(enabled("NEXT"));
  m.SetMainMenu({4});
  EXPECT_TRUE(enabled("LIST"));
  EXPECT_FALSE(enabled("ADD"));
  EXPECT_FALSE(enabled("NEXT")) << "group -1 follows up, one item at a time";
  m.EnableItem(m.GetIDByMethod("NEXT"));
  EXPECT_TRUE(enabled("NEXT"));
  // An empty list switches on no group, so LIST goes off again, though it was on after
  // SetMainMenu({4}).
  m.SetMenu({});
  EXPECT_TRUE(enabled("ALWAYS"));
  EXPECT_FALSE(enabled("LIST"));
  m.SetMenuUnKill();
  EXPECT_TRUE(enabled("ADD"));
  // ReSetMainMenu follows the application object's menu groups.
  app_.aMenu = {999};
  m.ReSetMainMenu();
  EXPECT_TRUE(enabled("ADD"));
  EXPECT_FALSE(enabled("LIST"));
  app_.aMenu.clear();
  m.ReSetMainMenu();
  EXPECT_FALSE(enabled("ADD"));
}

// A block is a run of neighbouring items of one group, and sorting stays inside it. Zed and Alpha
// are a run of group 4 and come out as Alpha, Zed; Other of group 7 ends that run; Beta is group 4
// again but starts a third block. Hidden has its context flag off, and Never's group 0 was not
// asked for.
TEST_F(MenuTest, ContextMenuHoldsSortedBlocksOfTheGroups) {
  CorvanMenu m;
  m.AddItem("ZED", "Zed", "", 0, false, false, false, 0, true, 0, 0, false, 4);
  m.AddItem("ALPHA", "Alpha", "", 0, false, false, false, 0, true, 0, 0, false, 4);
  m.AddItem("HIDDEN", "Hidden", "", 0, false, false, false, 0, false, 0, 0, false, 4);
  m.AddItem("OTHER", "Other", "", 0, false, false, false, 0, true, 0, 0, false, 7);
  m.AddItem("BETA", "Beta", "", 0, false, false, false, 0, true, 0, 0, false, 4);
  m.AddItem("NEVER", "Never", "", 0, false, false, false, 0, true, 0, 0, false, 0);
  auto context = m.ContextMenuGet({4, 7});
  ASSERT_EQ(context->Children().size(), 1u);
  EXPECT_EQ(context->MENUITEMS[0].name, "Context");
  EXPECT_EQ(Names(*context->Children()[0]),
            (std::vector<std::string>{"Alpha", "Zed", "Separator", "Other", "Separator", "Beta"}));
  // The copied item loses its group: Alpha was in group 4 and is in group 0 here.
  EXPECT_EQ(context->Children()[0]->METHODIDS[0].group, 0);
  // When no item matches, the result is a menu without items, not a null pointer.
  EXPECT_TRUE(m.ContextMenuGet({55})->MENUITEMS.empty());
}

TEST_F(MenuTest, SecureItemsLeaveOutRestrictedCaptions) {
  CorvanMenu m;
  CorvanMenu::Restrictions restricted{{"Statements ", "STATEMENTS"}, {"Add"}};
  // AddSecureItem returns false when it leaves the item out, and then adds no row.
  EXPECT_FALSE(m.AddSecureItem(&restricted, "STATEMENTS", "Statements"));
  // The stored "Add" does not hide "Add   Ctrl A": a caption that merely begins with the stored
  // text is no match.
  EXPECT_TRUE(m.AddSecureItem(&restricted, "ADDRECORD", "Add   Ctrl A"));
  // A null list means there are no restrictions, so the item refused above is now added.
  EXPECT_TRUE(m.AddSecureItem(nullptr, "STATEMENTS", "Statements"));
  EXPECT_EQ(m.METHODIDS.size(), 2u);
  // A caption longer than the stored 50 characters is hidden by its first 50.
  const std::string longCaption = "Sales Analysis By Client, Product Group And Branch - Monthly";
  CorvanMenu::Restrictions stored{{longCaption.substr(0, 50), "SALESANALYSIS"}};
  EXPECT_FALSE(m.AddSecureItem(&stored, "SALESANALYSIS", longCaption));
}

TEST_F(MenuTest, SecureItemsLeaveOutRestrictedSymbolsToo) {
  CorvanMenu m;
  // The report was renamed since the restriction was stored: its symbol still names it.
  CorvanMenu::Restrictions restricted{{"Debtors Trial Balance", "REPORTATB "}, {"Old Caption", ""}};
  EXPECT_FALSE(m.AddSecureItem(&restricted, "reportatb", "Aged Trial Balance"));
  EXPECT_TRUE(m.AddSecureItem(&restricted, "REPORTSTOCK", "Stock List")) << "a blank RSYM names no symbol";
  // Neither this item nor the second restriction has a symbol. Two empty symbols must not count as
  // equal, or every item without a symbol would be hidden.
  EXPECT_TRUE(m.AddSecureItem(&restricted, "", "Other"));
  EXPECT_EQ(m.METHODIDS.size(), 2u);
}

// A lookup by symbol stops at the first row. Deleting removes that row, so the same symbol then
// leads to the second item, and a third delete finds nothing and returns false.
TEST_F(MenuTest, DuplicateSymbolsActOnTheFirstAndDeleteOneAtATime) {
  CorvanMenu m;
  m.AddItem("ADDRECORD", "Add", "", 0, false, false, false, 0, true, 0, 0, false, 999);
  m.AddItem("ADDRECORD", "Add", "", 0, false, false, false, 0, true, 0, 0, false, 1);
  // Both ids are noted first, because the rows they are read from go away with the items.
  const int first = m.METHODIDS[0].id;
  const int second = m.METHODIDS[1].id;
  EXPECT_EQ(m.GetIDByMethod("ADDRECORD"), first);
  m.CheckItem("ADDRECORD");
  EXPECT_TRUE(m.actionOf(first)->isChecked());
  EXPECT_FALSE(m.actionOf(second)->isChecked());
  EXPECT_TRUE(m.DeleteItem("ADDRECORD"));
  // The action of a deleted id is null, so callers must check before using it.
  EXPECT_EQ(m.actionOf(first), nullptr);
  EXPECT_EQ(m.GetIDByMethod("ADDRECORD"), second);
  EXPECT_TRUE(m.DeleteItem("ADDRECORD"));
  EXPECT_FALSE(m.DeleteItem("ADDRECORD"));
  EXPECT_FALSE(m.IsItem("ADDRECORD"));
  EXPECT_FALSE(m.IsItem(""));
  // Deleting does not shorten MENUITEMS, so its length does not tell how many items the menu still
  // has.
  EXPECT_EQ(Names(m).size(), 2u) << "the item list rows stay";
}

TEST_F(MenuTest, ChoosingAnItemRunsItsSymbolThroughTheShell) {
  auto menu = std::make_shared<CorvanMenu>();
  menu->AddItem("WINDOWTILEHORIZONTAL", "Tile &Horizontal Open Windows");
  Shell().SetShellMenu(menu);
  Shell().show();
  QMdiSubWindow* a = Shell().addChildWindow(new QWidget);
  QMdiSubWindow* b = Shell().addChildWindow(new QWidget);
  // Both windows start small, so a width equal to the whole viewport can only come from the
  // tiling.
  a->resize(100, 100);
  b->resize(100, 100);
  // Triggering the action takes the path of a real choice: the menu passes the item's symbol to
  // the shell, which carries out the tiling.
  menu->actionOf(menu->GetIDByMethod("WINDOWTILEHORIZONTAL"))->trigger();
  const int width = Shell().mdiArea()->viewport()->width();
  EXPECT_EQ(a->width(), width);
  EXPECT_EQ(b->width(), width);
  // Tiled horizontally, the windows span the full width and lie one above the other, so their y
  // positions differ.
  EXPECT_NE(a->y(), b->y());
  EXPECT_EQ(Shell().Menu(), menu.get());
  EXPECT_EQ(Shell().menuBar()->actions().size(), 1);
}

TEST_F(MenuTest, ToolBarSetFinishesAMainMenu) {
  CorvanMenu m;
  m.AddItem("LIST", "List", "", 0, false, false, false, 3, true, 0, 0, false, 4);
  m.AddItem("ALWAYS", "Always", "", 0, false, false, false, 4);
  // Call this once the menu has its items. It adds the Window menu at the end, builds the tool bar
  // and the shortcut keys, and leaves grouped items disabled until their group is switched on.
  m.ToolBarSet(false, false, peldll::PelRibbon, peldll::kRibbonImages);
  ASSERT_FALSE(m.MENUITEMS.empty());
  EXPECT_EQ(m.MENUITEMS.back().name, "Window");
  ASSERT_NE(m.toolBar(), nullptr);
  const int list = m.GetIDByMethod("LIST");
  const int always = m.GetIDByMethod("ALWAYS");
  EXPECT_FALSE(m.IsItemEnabled(list)) << "grouped items start disabled";
  // The button of a disabled item is hidden, not shown greyed, and comes back when the group is
  // enabled.
  EXPECT_FALSE(m.toolBar()->buttonAction(list)->isVisible());
  EXPECT_TRUE(m.toolBar()->buttonAction(always)->isVisible());
  m.SetMainMenu({4});
  EXPECT_TRUE(m.toolBar()->buttonAction(list)->isVisible());
  // The Window menu's own items come with their image rows (Change Colour Scheme 35, Close All 18).
  auto buttons = m.toolBar()->Buttons();
  // Two buttons from the items above and at least two from the Window menu.
  EXPECT_GE(buttons.size(), 4u);
  // A button is a pair of item id and image number, in the order of the menu.
  EXPECT_EQ(buttons[0], std::make_pair(list, 3));
  ASSERT_NE(m.accelerator(), nullptr) << "Close Window In Focus has Ctrl+Z";
  // The menu takes the toolbar's images for its items.
  m.InitMenu();
  // Icons are set when the menu is initialised after the tool bar exists, since the images are
  // taken from the tool bar.
  EXPECT_FALSE(m.actionOf(list)->icon().isNull());
}

TEST_F(MenuTest, AcceleratorEntriesCarryTheWindowsFlags) {
  peldll::PelAcceleratorKeys keys({{'A', 7001, false, true, false}, {'B', 7002, true, true, true}});
  ASSERT_EQ(keys.entries().size(), 2u);
  EXPECT_EQ(keys.entries()[0].key, 0x41);
  EXPECT_EQ(keys.entries()[0].command, 7001);
  // In the Windows accelerator table 0x01 marks a virtual key, 0x04 Shift, 0x08 Ctrl and 0x10 Alt.
  // Ctrl alone gives 0x01 + 0x08 = 0x09, and all three modifiers give 0x1D.
  EXPECT_EQ(keys.entries()[0].flags, 0x09);
  EXPECT_EQ(keys.entries()[1].flags, 0x1D);
  std::vector<peldll::AcceleratorKeyRow> many(160, peldll::AcceleratorKeyRow{'Q', 1, false, true, false});
  // The table holds at most 150 entries: of the 160 rows given, the last 10 are dropped without an
  // error.
  EXPECT_EQ(peldll::PelAcceleratorKeys(many).entries().size(), 150u);
  CorvanMenu none;
  none.AddItem("X", "X");
  none.ActivateAcceleratorKeys();
  // Without a key row no accelerator object is made, so the pointer stays null even after
  // activation.
  EXPECT_EQ(none.accelerator(), nullptr);
}

TEST_F(MenuTest, BandNamesCountUp) {
  std::string a = peldll::GetNextBandID();
  std::string b = peldll::GetNextBandID();
  ASSERT_EQ(a.substr(0, 4), "BAND");
  // Compared as numbers, one after the other, since the counter is shared and its start depends on
  // what ran before.
  EXPECT_EQ(std::stoi(b.substr(4)), std::stoi(a.substr(4)) + 1);
  // "BAND" and three digits.
  EXPECT_EQ(a.size(), 7u);
}

TEST_F(MenuTest, SubMenusAreFoundByClassName) {
  auto inner = std::make_shared<CorvanMenu>();
  inner->className = "REPORTS";
  inner->AddItem("R1", "R1");
  auto outer = std::make_shared<CorvanMenu>();
  outer->AddSubMenu(inner, "Reports");
  auto direct = std::make_shared<CorvanMenu>();
  direct->className = "REPORTS";
  CorvanMenu top;
  top.AddSubMenu(outer, "Outer");
  top.AddSubMenu(direct, "Direct");
  // The search looks through one level before going deeper: direct is found first, although outer,
  // which holds inner, was added before it. Class names are matched without regard to case.
  EXPECT_EQ(peldll::FindSubMenu(top, "reports"), direct.get()) << "a direct child before a grandchild";
  EXPECT_TRUE(peldll::FindandRemoveSubMenu(top, "Reports"));
  // With the direct child removed, the same search reaches the one nested in outer.
  EXPECT_EQ(peldll::FindSubMenu(top, "REPORTS"), inner.get());
  EXPECT_FALSE(peldll::FindandRemoveSubMenu(top, "NOSUCH"));
}

// The menu's captions as painted, in each scheme the user may choose for
// the menu: the caption's strongest pixel stands 4.5:1 from the item's
// background.
TEST_F(MenuTest, CaptionsAreReadableInEveryScheme) {
  for (int scheme = 1; scheme <= peldll::kSchemeCount; ++scheme) {
    const peldll::ColourScheme s = peldll::SchemeRow(scheme);
    // The colours are set on the shell before the menu is built, because an item takes its text
    // colour from there as it is added.
    Shell().nMenuText = s.text;
    Shell().nMenuBack = s.menu;
    peldll::CorvanMenu menu;
    // Wide letters fill the part of the line that is scanned below.
    menu.AddItem("LIST", "MMMMMMMM");
    menu.InitMenu();
    QMenu* q = menu.qmenu();
    q->adjustSize();
    const QImage image = q->grab().toImage();
    const QRect item = q->actionGeometry(q->actions().first());
    // The background is sampled near the right edge, where the short caption does not reach.
    const QColor back = image.pixelColor(item.right() - 3, item.center().y());
    // 1 is the lowest contrast ratio there is, that of a colour with itself.
    double best = 1;
    for (int y = item.top(); y <= item.bottom(); ++y) {
      // Starts a quarter of the way in and stops short of the right edge, so that marks at the
      // sides of the item do not count as caption.
      for (int x = item.left() + item.width() / 4; x < item.right() - 8; ++x) {
        best = std::max(best, peldll::ContrastRatio(image.pixelColor(x, y), back));
      }
    }
    EXPECT_GE(best, 4.5) << "scheme " << scheme << " \"" << s.name << "\"";
  }
}

}  // namespace menu_test
