// The toolbar's groups and bands, the menu's default item, the shell's
// About and game commands, and the accessors of the application object.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>

#include "peldll/app/app_accessors.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/app/help.h"
#include "peldll/app/pel_toolbar.h"
#include "peldll/app/shell_bitmaps.h"
#include "peldll/tables/tables.h"
#include "platform/gui/window_registry.h"
#include "tests/peldll/app/app_fixture.h"

namespace {

using peldll::ToolbarImageRow;

class Toolbar : public apptest::AppTest {};

// A row with image 0 is a break, one with image -1 is skipped, and the others become buttons. So
// of the five rows only 101 and 102 end up as buttons, with one break between them.
TEST_F(Toolbar, GroupsBecomeBandsOrSeparators) {
  const std::vector<ToolbarImageRow> rows{
      {0, 100, "", ""}, {5, 101, "A", "a"}, {-1, 999, "", ""}, {0, 0, "", ""}, {7, 102, "B", "b"}};
  peldll::PelToolbar banded;
  banded.AssignRibbon(peldll::PelRibbon(), QSize(32, 32), peldll::kRibbonImages);
  banded.AssignImages(rows);
  EXPECT_EQ(banded.Buttons(), (std::vector<std::pair<int, int>>{{101, 5}, {102, 7}}));
  ASSERT_EQ(banded.bands().size(), 1u) << "a first row of 0 starts no empty group";
  EXPECT_EQ(banded.bands()[0].second, 32);
  EXPECT_EQ(banded.buttonAction(101)->toolTip(), "a");
  EXPECT_FALSE(banded.buttonAction(101)->icon().isNull());

  peldll::PelToolbar plain;
  // Bands are turned off before the images are assigned, so the same rows build separators
  // instead.
  plain.EnableBands(false);
  plain.AssignImages(rows);
  EXPECT_TRUE(plain.bands().empty());
  QList<QAction*> actions = plain.actions();
  // Button 101, the separator, button 102. The count is asserted because the indexes below would
  // run past a shorter list.
  ASSERT_EQ(actions.size(), 3);
  EXPECT_TRUE(actions[1]->isSeparator());
  EXPECT_FALSE(actions[2]->isSeparator()) << "no separator at the end";

  const std::string band = banded.CurrentBand();
  banded.AddItem(0, 0, "", "", false);
  EXPECT_NE(banded.CurrentBand(), band) << "a break starts a new band";
  banded.DeleteButton(101);
  EXPECT_EQ(banded.buttonAction(101), nullptr);
}

// SetDefaultItem is called on the top menu with an id that lives in the sub menu: the search goes
// down into the drop-down, and the default is set on the QMenu that holds the item.
TEST_F(Toolbar, AMenuHasOneDefaultItemPerDropDown) {
  auto sub = std::make_shared<peldll::CorvanMenu>();
  sub->AddItem("ONE", "One");
  sub->AddItem("TWO", "Two");
  peldll::CorvanMenu top;
  top.AddSubMenu(sub, "Sub");
  EXPECT_TRUE(top.SetDefaultItem(sub->GetIDByMethod("TWO")));
  EXPECT_EQ(sub->qmenu()->defaultAction(), sub->actionOf(sub->GetIDByMethod("TWO")));
  // False clears the default of the drop-down holding the item. The result is still true because
  // the item was found, and TWO loses its place although ONE was named.
  EXPECT_TRUE(top.SetDefaultItem(sub->GetIDByMethod("ONE"), false));
  EXPECT_EQ(sub->qmenu()->defaultAction(), nullptr);
  EXPECT_FALSE(top.SetDefaultItem(0));
  EXPECT_FALSE(top.SetDefaultItem(123456789));
  int image = 0;
  EXPECT_EQ(sub->GetItemInfo(sub->GetIDByMethod("ONE"), image), "One");
  EXPECT_EQ(image, -1);
  sub->BindImage(sub->GetIDByMethod("ONE"), 4);
  top.BindImage(123456789, 4);
  sub->GetItemInfo(sub->GetIDByMethod("ONE"), image);
  EXPECT_EQ(image, 4);
}

class ShellCommands : public apptest::AppTest {};

TEST_F(ShellCommands, AboutShowsTheShellsTexts) {
  Shell().show();
  Shell().SetScreenText("Harbour Glass", " Vitrasel ", "Stock", "", "Welcome", "", "0.1");
  guitest::GuiScript script;
  script.On<peldll::PelHelpAbout>([](peldll::PelHelpAbout* about) {
    EXPECT_EQ(about->windowTitle(), "Harbour Glass");
    EXPECT_EQ(about->line(1)->text(), "Vitrasel");
    EXPECT_EQ(about->line(2)->text(), "Stock");
    EXPECT_EQ(about->line(3)->text(), "0.1");
    EXPECT_EQ(about->line(4)->text(), "Welcome");
    about->PushButton1();
  });
  EXPECT_EQ(Shell().runCommand("HELPABOUT"), gui::Answered::kShell);
  EXPECT_TRUE(script.Done()) << script.failure();
}

// The game's line is answered only once the game registers its window, so
// until then the menus show it disabled.
TEST_F(ShellCommands, TheGameOpensThroughItsWindowClass) {
  EXPECT_EQ(Shell().runCommand("PLAYMASTERMIND"), gui::Answered::kNone) << "no game registered: nobody answers";
  EXPECT_TRUE(Shell().childWindows().isEmpty());
  // The registration is not tied to this fixture, so it is taken out again below; the window
  // already created stays in the shell.
  gui::RegisterWindowClass("PLAYMASTERMIND", [](gui::ShellFrame&) { return new QLabel("game"); });
  EXPECT_EQ(Shell().runCommand("PLAYMASTERMIND"), gui::Answered::kCreated);
  gui::UnregisterWindowClass("PLAYMASTERMIND");
  EXPECT_EQ(Shell().childWindows().size(), 1);
}

class Accessors : public apptest::AppTest {};

TEST_F(Accessors, ReadTheApplicationObjectTrimmed) {
  app_.cUserName = "  Anne ";
  app_.cREmoteHost = " mail.example ";
  app_.cREmoteUser = " anne ";
  app_.cREmotePass = " s3cret ";
  app_.cEmailAccount = "office@glass.example";
  EXPECT_EQ(peldll::SysUser(), "Anne");
  EXPECT_EQ(peldll::SysRemoteHost(), "mail.example");
  EXPECT_EQ(peldll::SysRemoteUser(), "anne");
  EXPECT_EQ(peldll::SysRemotePass(), "s3cret");
  EXPECT_EQ(peldll::GetEmailAccount(), "office@glass.example") << "no user address: the company account";
  app_.cEmailUser = "anne@glass.example";
  EXPECT_EQ(peldll::GetEmailAccount(), "anne@glass.example");
  // Checked before SysDataDict(5), which stores its argument as well as returning it and so turns
  // this true.
  EXPECT_FALSE(peldll::SysIsDataDict());
  EXPECT_EQ(peldll::SysDataDict(5), 5);
  EXPECT_TRUE(peldll::SysIsDataDict());
  Shell().nTextPitchSize = 11;
  Shell().nSysColour = 9;
  EXPECT_EQ(peldll::SysBrowserTextPitch(), 11u);
  EXPECT_EQ(peldll::SysGetSystemColour(), 9);
  peldll::SysSetSystemColour(4);
  EXPECT_EQ(Shell().nSysColour, 4);
}

TEST_F(Accessors, BranchNameOutsideTheTableIsEmpty) {
  // The table exists but the test puts no rows in it, so branch 40 has no name to find and the
  // accessor must return an empty text.
  Create(peldll::Tables::Description());
  Shell().nBranch = 40;
  EXPECT_EQ(peldll::SysBranchName(), "");
}

}  // namespace
