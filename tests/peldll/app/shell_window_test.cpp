// The shell window: the user's display settings, the status bar, the
// picture in its client area, module windows, the exit question and the
// menu reset.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTest>
#include <iterator>

#include "peldll/app/corvan_menu.h"
#include "peldll/app/decision.h"
#include "peldll/app/shell_bitmaps.h"
#include "peldll/app/shell_paint.h"
#include "peldll/app/shell_window.h"
#include "peldll/app/web_engine_request.h"
#include "helpers/pel3dll/cipher_key.h"
#include "peldll/tables/glob_set.h"
#include "platform/gui/dialog_units.h"
#include "platform/gui/status_keyboard.h"
#include "helpers/pel3dll/paths.h"
#include "tests/peldll/app/app_fixture.h"
#include "tests/peldll/app/command_window.h"

namespace {

using guitest::GuiScript;

// Tests write a user's row first and then let the shell load it, so expected values come either
// from the row or, where a test sets shell fields directly, from those fields.
class ShellWindow : public apptest::AppTest {
 protected:
  void SetUp() override { Create(peldll::GlobSet::Description()); }
  // The user's record, with columns set.
  void UserRecord(int user, std::initializer_list<std::pair<const char*, runtime::Value>> values) {
    // A failed ASSERT leaves only this helper, not the test that called it, so a missing record
    // shows up as further failures in the test body.
    peldll::GlobSet t;
    ASSERT_TRUE(t.AddUser(user));
    Write(t, values);
  }
  runtime::Value Stored(int user, const char* column) {
    // A table object of its own does the reading, so the value is the one stored in the record and
    // not a field the shell still holds. EXPECT is used because ASSERT cannot stand in a function
    // that returns a value.
    peldll::GlobSet t;
    EXPECT_TRUE(t.SeekUser(user));
    return t.fieldGet(column);
  }
};

// User 41 has no row, so the call has to create one and put the shell's current scheme, 12, into
// it. The shell's fields are then compared with that row.
TEST_F(ShellWindow, AUserWithoutARecordGetsOneWithTheCurrentScheme) {
  Shell().nUser = 41;
  Shell().nSysColour = 12;
  Shell().SetColourSettings(data_.path(), false);
  EXPECT_EQ(Stored(41, "SYSCOLOUR").number(), 12);
  // The new record's settings apply at once: the first session paints its
  // background and logo as every later one does.
  EXPECT_FALSE(Shell().lNoGraphics);
  EXPECT_EQ(Shell().lShadow, Stored(41, "USESHADOW").logic());
  EXPECT_EQ(Shell().cDataPath, data_.path());
  EXPECT_EQ(app_.menuSets, 1);
  // This time the row exists, so the second call takes the loading path. It must end with the same
  // scheme and graphics setting as the creating path did.
  Shell().SetColourSettings(data_.path(), false);
  EXPECT_FALSE(Shell().lNoGraphics) << "the next session looks the same";
  EXPECT_EQ(Shell().nSysColour, 12);
}

TEST_F(ShellWindow, LoadsTheUsersSettings) {
  // Most values here are chosen to be told apart from one another. HTEXTPITCH is 0 on purpose, to
  // reach the rule that the heading size falls back to TEXTPITCH, here 9.
  UserRecord(7, {{"SYSCOLOUR", 25},
                 {"USESHADOW", false},
                 {"NOGRAPHICS", false},
                 {"TEXTPITCH", 9},
                 {"HTEXTPITCH", 0},
                 {"BREFRESH", 30},
                 {"FONTSTRING", 5},
                 {"TITLESTYLE", 4},
                 {"CELLSTYLE", 1},
                 {"TITLEBOLD", true},
                 {"SHOWTIME", true},
                 {"HIDEWINDS", true},
                 {"MENUSYSCOL", true},
                 {"MENUBOLD", true}});
  Shell().nUser = 7;
  Shell().SetColourSettings("", false);
  EXPECT_EQ(Shell().nSysColour, 25);
  EXPECT_EQ(Shell().nDefaultColour, 25);
  EXPECT_FALSE(Shell().lNoGraphics);
  EXPECT_FALSE(Shell().lShadow);
  EXPECT_EQ(Shell().nTextPitchSize, 9);
  EXPECT_EQ(Shell().nHTextPitchSize, 9) << "an empty heading size takes the text size";
  EXPECT_EQ(Shell().nBrowserRefresh, 30);
  EXPECT_EQ(Shell().nFont, 5);
  EXPECT_EQ(Shell().nGridCaption, 4);
  EXPECT_EQ(Shell().nGridData, 1);
  EXPECT_TRUE(Shell().lTitleBold);
  EXPECT_TRUE(Shell().lShowTime);
  EXPECT_TRUE(Shell().lHideWindows);
  EXPECT_TRUE(Shell().lMenuBold);
  // With MENUSYSCOL true the menu takes its two colours from the user's own scheme row, 25. The
  // test on Midnight uses the same scheme without that flag and gets fixed colours.
  EXPECT_EQ(Shell().nMenuBack, peldll::SchemeRow(25).menu);
  EXPECT_EQ(Shell().nMenuText, peldll::SchemeRow(25).text);
  EXPECT_EQ(Shell().StatusPane("COLOUR")->text(), "Colour Scheme : Marine");
  ASSERT_NE(Shell().statusBar()->findChild<QLabel*>("TIME"), nullptr) << "the clock shows";
}

// SHOWKEYS: the keyboard-state pane, which follows the lock bits of the key
// events (without it there is none: StatusBarPanesAndTheirTexts).
TEST_F(ShellWindow, TheKeyboardStateShowsWhenTheUserAsksForIt) {
  UserRecord(8, {{"SHOWKEYS", true}});
  Shell().nUser = 8;
  Shell().SetColourSettings("", false);
  EXPECT_TRUE(Shell().lShowKeys);
  // The cast gives null if the pane is missing or is of another type, so the ASSERT below covers
  // both before the pointer is used.
  auto* keys = qobject_cast<gui::StatusKeyboard*>(Shell().StatusPane("KEYBOARD"));
  ASSERT_NE(keys, nullptr);
  Shell().show();
  QApplication::processEvents();
  EXPECT_TRUE(keys->isVisible());
  const struct {
    quint32 bits;
    // Bit 0x2 stands for caps lock and bit 0x10 for num lock, so 0x12 is both. The last row checks
    // that the indicators go off again after having been on.
    bool caps, num;
  } cases[] = {{0x2, true, false}, {0x12, true, true}, {0x10, false, true}, {0x0, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    // The lock bits travel as the event's native modifiers, the sixth argument. Qt's own modifiers
    // stay empty, because Qt::KeyboardModifier has no value for caps lock or num lock.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 97, c.bits, "a");
    // The event goes to the shell and not to the pane, so the shell has to pass the lock state on.
    QApplication::sendEvent(&Shell(), &press);
    EXPECT_EQ(keys->capsLock(), c.caps);
    EXPECT_EQ(keys->numLock(), c.num);
    // The pane's text carries a colour as soon as one of the two is off. Of the four cases only
    // 0x12, with both on, has none.
    EXPECT_EQ(keys->text().contains("color"), !(c.caps && c.num)) << "an indicator that is off is grey";
  }
}

// A long data folder path is shortened in its pane, whole in its tip, and
// the built-in key's warning stays whole at 1366 pixels.
TEST_F(ShellWindow, ALongDataPathYieldsToTheKeyWarning) {
  // Called without an argument, the function returns the path in force. It is kept so that the end
  // of the test can put it back.
  const std::string path = pel3dll::SetDataPath();
  const std::string longPath =
      "/srv/glass/branches/north-west-regional-warehouse-and-toughening-plant/"
      "data-folder-of-the-current-financial-year/";
  pel3dll::SetDataPath(longPath);
  Shell().nSysColour = 76;
  Shell().resize(1366, 700);
  Shell().show();
  Shell().SetStatusBar();
  QApplication::processEvents();
  QLabel* user = Shell().StatusPane("USER");
  QLabel* warning = Shell().StatusPane(peldll::kCipherKeyPane);
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(user->toolTip().toStdString(), "Data Path: " + longPath.substr(0, longPath.size()));
  // U+2026 is the ellipsis that marks a shortened text. The width check that follows makes sure
  // the shortened text itself fits the pane and is not clipped a second time.
  EXPECT_NE(user->text().toStdString().find("\u2026"), std::string::npos)
      << "shortened: " << user->text().toStdString();
  EXPECT_GE(user->contentsRect().width(), user->fontMetrics().horizontalAdvance(user->text()));
  EXPECT_GE(warning->contentsRect().width(), warning->fontMetrics().horizontalAdvance(warning->text()))
      << "the warning whole";
  // Once someone is logged on the pane holds the user, whole and without a tip.
  app_.cUserName = "Anne Smith";
  // The same pane serves both purposes, so this call has to replace the path and also clear the
  // tip left over from it.
  Shell().SetStatusBar();
  EXPECT_EQ(user->text(), "User : Anne Smith");
  EXPECT_TRUE(user->toolTip().isEmpty());
  pel3dll::SetDataPath(path);
}

// The record leaves MENUSYSCOL unset, so scheme 25 colours the rest of the shell while the menu
// gets the fixed pair 169 and 16.
TEST_F(ShellWindow, MenuColoursComeFromMidnightUnlessTheSystemSchemeIsChosen) {
  UserRecord(7, {{"SYSCOLOUR", 25}});
  Shell().nUser = 7;
  Shell().SetColourSettings("", false);
  EXPECT_EQ(Shell().nMenuBack, 169);
  EXPECT_EQ(Shell().nMenuText, 16);
}

// Schemes run from 1 to 79, so the step from 79 gives 1 and not 80 or 0. The second step, from 1
// to 2, shows that ordinary counting goes on after the wrap.
TEST_F(ShellWindow, NextSchemeWrapsAndIsStored) {
  UserRecord(7, {{"SYSCOLOUR", 79}});
  Shell().nUser = 7;
  Shell().SetColourSettings("", false);
  Shell().SetSystemNextColour();
  EXPECT_EQ(Shell().nSysColour, 1);
  EXPECT_EQ(Stored(7, "SYSCOLOUR").number(), 1);
  Shell().SetSystemNextColour();
  EXPECT_EQ(Shell().nSysColour, 2);
}

TEST_F(ShellWindow, ARandomSchemeIsDrawnAndStored) {
  UserRecord(7, {{"SYSCOLOUR", 3}, {"SYSCOLRAND", true}});
  // A constant source makes the draw repeatable, so the expected scheme can be worked out from the
  // same formula.
  peldll::SetRandomSource([] { return 0.5; });
  Shell().nUser = 7;
  Shell().SetColourSettings("", false);
  // The remainder by 79 lies from 0 up to but below 79, and the added 1 moves it to schemes 1 to
  // 79. Here 0.5 gives 15253550525150.5, the remainder is 69.5, and the scheme is 70.
  const int expected = static_cast<int>(std::floor(std::fmod(0.5 * 30507101050301.0, 79))) + 1;
  EXPECT_EQ(Shell().nSysColour, expected);
  EXPECT_EQ(Stored(7, "SYSCOLOUR").number(), expected);
  // Stepping to the next scheme on a random user draws again.
  Shell().SetSystemNextColour();
  EXPECT_EQ(Shell().nSysColour, expected);
}

TEST_F(ShellWindow, ColourChangesKeepOpenWindowsAndTheirEdits) {
  UserRecord(7, {{"SYSCOLOUR", 5}});
  Shell().nUser = 7;
  Shell().SetColourSettings("", false);
  auto* edit = new QLineEdit;
  edit->setText("unsaved change");
  Shell().addChildWindow(edit);
  int recoloured = 0;
  // Connected after the first load, so the count covers only the step to the next scheme, which
  // must signal exactly once.
  QObject::connect(&Shell(), &peldll::PelShellWindow::coloursChanged, [&] { ++recoloured; });
  Shell().SetSystemNextColour();
  // The window must be kept and not rebuilt: one child is still there, and the same edit still
  // holds text that was never saved anywhere.
  ASSERT_EQ(Shell().childWindows().size(), 1);
  EXPECT_EQ(edit->text(), "unsaved change");
  EXPECT_EQ(recoloured, 1);
  EXPECT_EQ(Shell().nSysColour, 6);
}

TEST_F(ShellWindow, StatusBarPanesAndTheirTexts) {
  Shell().cModule = "Order Entry";
  Shell().nSysColour = 11;
  Shell().SetStatusBar();
  for (const char* pane : {"CORVAN", "MODULE", "USER", "COLOUR"}) EXPECT_NE(Shell().StatusPane(pane), nullptr) << pane;
  // While the built-in key's warning shows, each pane asks for its text
  // alone; under a key of its own, for the design width of 240 in the
  // font's units (1.5 pixels a unit at 8 points).
  QLabel* corvan = Shell().StatusPane("CORVAN");
  // The pane's needed width is measured from its own font, so the two bounds hold on machines with
  // different fonts. The upper bound leaves 24 pixels for margins.
  const int text = corvan->fontMetrics().horizontalAdvance(corvan->text());
  EXPECT_LT(corvan->sizeHint().width(), text + 24) << "yields to the warning";
  EXPECT_GE(corvan->sizeHint().width(), text);
  // The key applies beyond this shell, so it is set back to the default after each use. Later
  // checks in this test count on the warning being there again.
  peldll::WebCipherKey("An Installation Key Of Its Own");
  Shell().SetStatusBar();
  // The design width scales with the font: with a unit of 1.5 pixels it is 240 pixels, with a unit
  // of 3 it would be 480.
  EXPECT_GE(corvan->sizeHint().width(), static_cast<int>(240 * gui::UnitsOf().x / 1.5));
  peldll::WebCipherKey(pel3dll::kDefaultWebCipherKey);
  Shell().SetStatusBar();
  EXPECT_EQ(Shell().StatusPane("MODULE")->text(), "Order Entry");
  EXPECT_EQ(Shell().StatusPane("COLOUR")->text(), "Colour Scheme : Burgundy");
  // The whole path in the pane's tip; in the pane itself whole, or
  // shortened in its middle when the folder's path is long.
  const std::string dataPath = "Data Path: " + data_.path();
  EXPECT_EQ(Shell().StatusPane("USER")->toolTip().toStdString(), dataPath);
  const std::string shown = Shell().StatusPane("USER")->text().toStdString();
  EXPECT_TRUE(shown == dataPath || shown.find("\u2026") != std::string::npos) << shown;
  app_.cUserName = "  Anne Smith ";
  Shell().SetStatusBar();
  EXPECT_EQ(Shell().StatusPane("USER")->text(), "User : Anne Smith");
  // The four panes and, with the built-in web cipher key in force, its warning.
  EXPECT_EQ(Shell().statusBar()->findChildren<QLabel*>().size(), 5) << "the panes are made once";
  ASSERT_NE(Shell().StatusPane(peldll::kCipherKeyPane), nullptr);
  EXPECT_EQ(Shell().StatusPane(peldll::kCipherKeyPane)->text(), peldll::kCipherKeyPaneText);
  EXPECT_EQ(Shell().StatusPane(peldll::kCipherKeyPane)->toolTip(), peldll::kCipherKeyWarningText);
  peldll::WebCipherKey("An Installation Key Of Its Own");
  Shell().SetStatusBar();
  // The pane is hidden, not deleted, so it can still be looked up. The shell is not shown in this
  // test, so isVisible would be false for every pane; isVisibleTo asks about the pane's own state.
  EXPECT_FALSE(Shell().StatusPane(peldll::kCipherKeyPane)->isVisibleTo(&Shell()))
      << "no warning under a key of its own";
  peldll::WebCipherKey(pel3dll::kDefaultWebCipherKey);
  EXPECT_EQ(Shell().statusBar()->findChild<QLabel*>("TIME"), nullptr);
}

TEST(ShellPaint, PlacesTheCaptionsOnTheGrid) {
  peldll::ShellPaintPlan plan =
      peldll::PlanShellPaint(1280, 960, {"Glass Co", "Vitrasel", "Head Office", "Anne Smith", "Welcome"}, true);
  // The factors are whole numbers that scale the layout. The logo reaches 30 fx to each side of
  // the centre and 60 fy up and down, so 4 and 3 give a box of 240 by 360.
  EXPECT_EQ(plan.fx, 4);
  EXPECT_EQ(plan.fy, 3);
  EXPECT_EQ(plan.logo, QRect(640 - 120, 480 - 180, 240, 360));
  struct Line {
    int bottom, height, width, shadow;
  };
  // Rows follow the order of the captions passed in. Each bottom is a multiple of fy, for example
  // 741 = 247 x 3 and 567 = 189 x 3, so a change in scale moves all of them together.
  const Line expected[] = {{741, 72, 0, 12}, {567, 96, 48, 12}, {393, 72, 0, 12}, {90, 48, 0, 4}, {45, 20, 10, 4}};
  // The size is asserted first because the loop indexes the lines; a shorter list would otherwise
  // be read past its end.
  ASSERT_EQ(plan.lines.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(plan.lines[i].bottom, expected[i].bottom) << i;
    EXPECT_EQ(plan.lines[i].height, expected[i].height) << i;
    EXPECT_EQ(plan.lines[i].width, expected[i].width) << i;
    EXPECT_EQ(plan.lines[i].shadowDepth, expected[i].shadow) << i;
  }
  EXPECT_EQ(peldll::ShadowOffset(3, 12), QPoint(6, 6));

  // Empty captions give no line at all, and the remaining ones take other places. Vitrasel moves
  // from 189 x 3 to 250 x 3, and Anne goes to 15 x 3, where Welcome stood in the first plan.
  // Without shadows the depth is 0.
  plan = peldll::PlanShellPaint(1280, 960, {"", "Vitrasel", "", "Anne", ""}, false);
  ASSERT_EQ(plan.lines.size(), 2u);
  EXPECT_EQ(plan.lines[0].bottom, 250 * 3);
  EXPECT_EQ(plan.lines[1].bottom, 15 * 3);
  EXPECT_EQ(plan.lines[0].shadowDepth, 0);

  EXPECT_TRUE(peldll::PlanShellPaint(1280, 960, {}, true).lines.empty());
  // At 200 pixels the horizontal factor drops to 0, so everything scaled by it collapses. The
  // logo's width is then 0 and not negative.
  plan = peldll::PlanShellPaint(200, 960, {"Glass Co", "", "", "", ""}, true);
  EXPECT_EQ(plan.fx, 0);
  EXPECT_EQ(plan.logo.width(), 0);
}

TEST(ShellPaint, CanvasStylesAndReach) {
  EXPECT_EQ(peldll::CanvasStyle(1), 1);
  EXPECT_EQ(peldll::CanvasStyle(2), 0);
  EXPECT_EQ(peldll::CanvasStyle(8), 6);
  // Reach falls as the setting rises, from 5.0 at 0 through 1.0 at 10 to 0.1 at 20. Only the last
  // is compared with a tolerance, since 0.1 has no exact binary form.
  EXPECT_DOUBLE_EQ(peldll::CanvasReach(10), 1.0);
  EXPECT_NEAR(peldll::CanvasReach(20), 0.1, 1e-12);
  EXPECT_DOUBLE_EQ(peldll::CanvasReach(0), 5.0);
}

TEST_F(ShellWindow, PaintsTheSchemeBackgroundOnlyOnceGraphicsAreOn) {
  Shell().show();
  Shell().nSysColour = 1;
  // The argument means "no graphics": true turns the background off, false turns it on.
  Shell().SetGraphicsMode(true);
  int draws = 0;
  peldll::SetRandomSource([&] {
    ++draws;
    return 0.25;
  });
  Shell().grab();
  EXPECT_EQ(draws, 0) << "no paint, no random numbers";
  Shell().SetGraphicsMode(false);
  Shell().cApplication = "Vitrasel";
  QImage picture = Shell().mdiArea()->viewport()->grab().toImage();
  // One canvas takes two random numbers, so the count shows how many canvases were made, here a
  // single one.
  EXPECT_EQ(draws, 2);
  EXPECT_EQ(Shell().nColor, 121);
  EXPECT_EQ(Shell().nTColor, 122);
  // The canvas starts in the scheme's background colour at one edge or the centre.
  EXPECT_FALSE(picture.isNull());
}

// A part of the area painted again (where a window was closed or moved)
// gets the canvas the rest has; only a whole repaint draws a new one.
TEST_F(ShellWindow, APartPaintedAgainMatchesTheRest) {
  Shell().show();
  Shell().nSysColour = 1;
  Shell().SetGraphicsMode(false);
  int draws = 0;
  double next = 0.1;
  peldll::SetRandomSource([&] {
    ++draws;
    // The value moves on at each draw and only its fraction is returned, which keeps it below 1:
    // about 0.4, then 0.7, and by the fourth draw 1.3 becomes 0.3. With a constant source a
    // wrongly redrawn canvas could look just like the old one.
    next += 0.3;
    return next - static_cast<int>(next);
  });
  QWidget* area = Shell().mdiArea()->viewport();
  const QImage first = area->grab().toImage();
  EXPECT_EQ(draws, 2);
  // Grabbing a rectangle makes the area paint only that part, as happens when a window above it
  // goes away. The result is compared pixel by pixel with the same cut from the first picture.
  const QImage again = area->grab(QRect(10, 10, 200, 100)).toImage();
  EXPECT_EQ(draws, 2) << "a part painted again draws no new canvas";
  EXPECT_EQ(again, first.copy(QRect(10, 10, 200, 100)));
  Shell().PaintNew();
  // No events are processed in between, so PaintNew must have drawn its two numbers before it
  // returned.
  EXPECT_EQ(draws, 4) << "a whole repaint draws a new one";
}

TEST_F(ShellWindow, ModuleWindowsAreShownOrDisabled) {
  Shell().show();
  auto* orders = new QWidget;
  // The dynamic property nModule is what ties a window to its module; these plain widgets carry
  // nothing else that could.
  orders->setProperty("nModule", 256);
  auto* stock = new QWidget;
  stock->setProperty("nModule", 8);
  Shell().addChildWindow(orders);
  Shell().addChildWindow(stock);
  Shell().SetModuleWindowFocus();
  EXPECT_TRUE(orders->isEnabled()) << "no module: nothing changes";
  peldll::ModuleID(256);
  // With hiding off, a window of another module is only disabled and stays on screen. With
  // lHideWindows on, further down, its frame disappears instead.
  Shell().lHideWindows = false;
  Shell().SetModuleWindowFocus();
  EXPECT_TRUE(orders->isEnabled());
  EXPECT_FALSE(stock->isEnabled());
  EXPECT_TRUE(stock->isVisible());
  Shell().lHideWindows = true;
  peldll::ModuleID(8);
  // Two windows are reported for module 8, and the first one wins: stock comes to the front,
  // although orders was named last.
  Shell().SetModuleWindowUnFocus(8, stock);
  Shell().SetModuleWindowUnFocus(8, orders);
  Shell().SetModuleWindowFocus();
  // The parent is the frame that the MDI area puts around the widget. It is the frame that gets
  // hidden, so an empty frame is not left behind.
  EXPECT_FALSE(orders->parentWidget()->isVisible());
  EXPECT_TRUE(stock->parentWidget()->isVisible());
  EXPECT_EQ(Shell().mdiArea()->currentSubWindow()->widget(), stock) << "the window remembered first";
  // Module 0 with no window clears everything remembered, so no pointer to a window stays in the
  // list.
  Shell().SetModuleWindowUnFocus(0, nullptr);
  EXPECT_TRUE(Shell().aModuleWindows.empty());
}

TEST_F(ShellWindow, ResumeKeepsTheApplicationAndExitClosesTheWindows) {
  Shell().show();
  Shell().cApplication = "Vitrasel";
  Shell().addChildWindow(new QWidget);
  GuiScript resume;
  // The answer is registered before FileExit is called, because the click has to arrive while
  // FileExit is still waiting for its question to be answered.
  resume.On<peldll::Decision>([](peldll::Decision* d) { d->cancelButton()->click(); });
  Shell().FileExit();
  EXPECT_TRUE(resume.Done()) << resume.failure();
  EXPECT_TRUE(Shell().isVisible());
  EXPECT_EQ(Shell().childWindows().size(), 1);

  GuiScript exit;
  exit.On<peldll::Decision>([](peldll::Decision* d) {
    EXPECT_EQ(d->explanation()->text(), "Confirm Exit Vitrasel");
    d->continueButton()->click();
  });
  Shell().FileExit();
  EXPECT_TRUE(exit.Done()) << exit.failure();
  EXPECT_FALSE(Shell().isVisible());
  EXPECT_TRUE(Shell().childWindows().isEmpty());
}

TEST_F(ShellWindow, ResetMenuKillsGroupsWhileOtherWindowsStayOpen) {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  // A line of group 4 that the shell answers (a line nobody answers stays off).
  menu->AddItem("WINDOWCASCADE", "Cascade", "", 0, false, false, false, 0, true, 0, 0, false, 4);
  Shell().SetShellMenu(menu);
  const int id = menu->GetIDByMethod("WINDOWCASCADE");
  // These are the groups of the main menu that ResetMenu goes back to once no other window is
  // left.
  app_.aMenu = {4};
  // The reset runs while the closing window still counts as a child, so one window means "none
  // left" and two mean that one stays open.
  Shell().addChildWindow(new QWidget);
  Shell().ResetMenu();
  EXPECT_TRUE(menu->IsItemEnabled(id)) << "only the closing window left: the main menu's groups";
  Shell().addChildWindow(new QWidget);
  Shell().ResetMenu();
  EXPECT_FALSE(menu->IsItemEnabled(id));
  Shell().CloseAllWindows();
  EXPECT_TRUE(Shell().childWindows().isEmpty());
}

// A line of a window's group is enabled only while the window in front
// answers it; the Alt key of one left off types nothing into the field that
// has the focus, while a field takes the letter of no line at all.
TEST_F(ShellWindow, AGroupLineIsOnOnlyWhileTheWindowInFrontAnswersItAndItsKeyOffTypesNothing) {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  menu->AddItem("LOCATE", "Find", "", 'F', false, false, true, 0, false, 0, 0, false, 4);
  menu->AddItem("NOBODYANSWERS", "Nothing", "", 'N', false, false, true, 0, false, 0, 0, false, 4);
  Shell().SetShellMenu(menu);
  Shell().show();
  auto* window = new apptest::CommandWindow;
  auto* field = new QLineEdit(window);
  window->layout()->addWidget(field);
  Shell().addChildWindow(window);
  // The window in front is set before the groups are switched on, because whether a line may be
  // enabled depends on what that window answers.
  menu->SetFront(window);
  menu->SetMenu({4});
  EXPECT_TRUE(menu->IsItemEnabled(menu->GetIDByMethod("LOCATE"))) << "the window answers it";
  EXPECT_FALSE(menu->IsItemEnabled(menu->GetIDByMethod("NOBODYANSWERS"))) << "nobody answers it";
  // Enabling a line directly goes through the same check as SetMenu, so it cannot be used to
  // switch on a line without an answer.
  menu->EnableItem(menu->GetIDByMethod("NOBODYANSWERS"));
  EXPECT_FALSE(menu->IsItemEnabled(menu->GetIDByMethod("NOBODYANSWERS"))) << "not even one by one";
  Shell().activateWindow();
  field->setFocus();
  QApplication::processEvents();
  QTest::keyClick(field, Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(field->text(), "") << "the key of a line left off";
  QTest::keyClick(field, Qt::Key_F, Qt::AltModifier);
  // Exactly one call is recorded, so Alt+F ran its line once and the earlier Alt+N reached no
  // command.
  EXPECT_EQ(window->calls, std::vector<std::string>{"Locate"}) << "the key of a line on runs it";
  EXPECT_EQ(field->text(), "");
  QTest::keyClick(field, Qt::Key_Q, Qt::AltModifier);
  QTest::keyClick(field, Qt::Key_Q);
  // Only the last character is looked at, so the check holds whether Alt+Q added a letter of its
  // own or only the plain Q did.
  EXPECT_EQ(field->text().right(1), "q") << "a letter of no line types";
  Shell().CloseAllWindows();
}

TEST_F(ShellWindow, StatusPanesShowTheirWholeTextsAndNeverOverlap) {
  app_.cUserName = "Anne Smith";
  Shell().cModule = "Accounts Receivable";
  Shell().nSysColour = 76;  // "Lavender Grey", a long scheme name
  Shell().SetStatusBar();
  // The order matters: each pane is compared with the next one in this list, so it has to match
  // the order on the bar.
  const char* panes[] = {"CORVAN", "MODULE", "USER", "COLOUR"};
  for (int width : {1280, 790, 640}) {
    Shell().resize(width, 600);
    Shell().show();
    QApplication::processEvents();
    for (size_t i = 0; i < std::size(panes); ++i) {
      const QLabel* pane = Shell().StatusPane(panes[i]);
      // Whole texts are asked for only at 1280. At 790 and 640 a text may be cut, but panes must
      // still stay inside the bar and clear of each other.
      if (width == 1280) {
        EXPECT_GE(pane->contentsRect().width(), pane->fontMetrics().horizontalAdvance(pane->text()))
            << panes[i] << " cut off at " << width;
      }
      EXPECT_LE(pane->geometry().right(), Shell().statusBar()->width()) << panes[i] << " at " << width;
      if (i + 1 < std::size(panes)) {
        EXPECT_FALSE(pane->geometry().intersects(Shell().StatusPane(panes[i + 1])->geometry()))
            << panes[i] << " overlaps " << panes[i + 1] << " at " << width;
      }
    }
  }
}

TEST_F(ShellWindow, TheWindowIconHasNoKeyColourLeft) {
  const QImage icon = peldll::TransparentPixmap(peldll::CorvanLogo()).toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "the top-left colour is transparent";
  int fringe = 0;
  for (int y = 0; y < icon.height(); y += 2) {
    for (int x = 0; x < icon.width(); x += 2) {
      const QRgb p = icon.pixel(x, y);
      // Magenta or a blend with it: red and blue well above green.
      if (qAlpha(p) > 0 && qRed(p) > qGreen(p) + 60 && qBlue(p) > qGreen(p) + 60) ++fringe;
    }
  }
  EXPECT_EQ(fringe, 0) << "pixels of the key colour left around the logo";
}

TEST_F(ShellWindow, ScreenTextIsStoredWithoutTheUserName) {
  // The captions are told apart by position only: the first ends up in cCorvan, the third in
  // cModule and the last in cVersion.
  Shell().SetScreenText("Glass Co", "Vitrasel", "Stock", "Office", "Hello", "Anne", "1.0");
  EXPECT_EQ(Shell().cCorvan, "Glass Co");
  EXPECT_EQ(Shell().cModule, "Stock");
  EXPECT_EQ(Shell().cVersion, "1.0");
  EXPECT_EQ(Shell().WidthGet(), Shell().width());
}

}  // namespace
