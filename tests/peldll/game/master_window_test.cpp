// The game window played through its controls: the board set-up, colour
// entry by click, digit and arrow keys, a won and a lost game, the built-in
// puzzles and the help window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "peldll/game/add_commands.h"
#include "peldll/game/csmg_help.h"
#include "peldll/game/master_square.h"
#include "peldll/game/master_window.h"
#include "platform/gui/shell_frame.h"
#include "tests/support/temp_folder.h"

namespace {

using peldll::MasterSquare;
using peldll::MasterWindow;

// Drives the game window through its named controls, as a player would, and reads the outcome from
// labels, squares and the window's own getters. The fixture gives each test a fresh window with a
// seeded code drawer; its helpers turn colours into clicks or key presses. A test picks the
// board's shape, starts with Play or Load, fills a row and presses Guess. That order matters,
// since clicks before Play enter nothing and the column and colour lists are locked during play.
// The last tests cover the help window, the shell's menu command and a picture for the docs.
QApplication& App() {
  // QApplication keeps a reference to argc and uses argv for its whole life, so both are static.
  static int argc = 1;
  static char name[] = "game_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    const QByteArray platform = qgetenv("GLASS_TEST_PLATFORM");
    // Qt reads this variable while the application object is built, so it has to be set first.
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    return new QApplication(argc, argv);
  }();
  return *app;
}

const QString kBullet(QChar(0x2022));

// Owns one parentless window per test. Rows, columns and colours count from 1 in control names and
// helpers alike.
class GameWindow : public testing::Test {
 protected:
  void SetUp() override {
    App();
    w = new MasterWindow(nullptr);
    // A fixed seed makes the codes drawn by Play the same on every run.
    w->SetDrawer(peldll::CodeDrawer(1234));
    w->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override { delete w; }

  template <class T = QWidget>
  T* Get(const QString& name) const {
    // The search is by object name and type; a miss records a failure but still returns null, so
    // callers must name a control that exists.
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
  }
  MasterSquare* Square(int r, int c) const { return Get<MasterSquare>(QStringLiteral("ROW%1COL%2").arg(r).arg(c)); }
  void Click(const QString& name) { QTest::mouseClick(Get(name), Qt::LeftButton); }
  // A row entered the way a player does it: clicking palette squares.
  void EnterByClicks(const std::vector<int>& colours) {
    for (int k : colours) Click(QStringLiteral("COLOUR%1").arg(k));
  }
  // The same with digits typed into the focused square.
  void EnterByDigits(const std::vector<int>& colours) {
    // Digits lie one below colours: colour 1 is typed as 0, colour 4 as 3 and colour 10 as 9. The
    // focus is looked up for each key because entry may move it.
    for (int k : colours) QTest::keyClick(QApplication::focusWidget(), static_cast<char>('0' + k - 1));
  }
  QString Exact(int r) const { return Get<QLabel>(QStringLiteral("WHROW%1").arg(r))->text(); }
  QString Colour(int r) const { return Get<QLabel>(QStringLiteral("BHROW%1").arg(r))->text(); }
  QString Label(const char* name) const { return Get<QLabel>(name)->text(); }
  void Pick(const char* list, int value) {
    auto* box = Get<QComboBox>(list);
    // The value is matched against the item's data, not its text; a value not in the list gives
    // index -1 and clears the choice.
    box->setCurrentIndex(box->findData(value));
    // Setting the index from code doesn't emit activated, which Qt keeps for choices made by the
    // user, so it is sent by hand.
    emit box->activated(box->currentIndex());
  }

  MasterWindow* w = nullptr;
};

TEST_F(GameWindow, OpensBetweenGames) {
  EXPECT_EQ(w->windowTitle(), "Code Breaker");
  EXPECT_EQ(w->columns(), 4);
  EXPECT_EQ(w->colours(), 6);
  EXPECT_EQ(w->guesses(), 10);
  EXPECT_TRUE(Get("COLOUR6")->isVisible());
  EXPECT_FALSE(Get("COLOUR7")->isVisible());
  EXPECT_FALSE(Get("CNUM7")->isVisible());
  EXPECT_TRUE(Square(10, 4)->isVisible());
  EXPECT_FALSE(Square(1, 5)->isVisible());
  EXPECT_FALSE(Square(1, 1)->isEnabled());
  EXPECT_EQ(Square(1, 1)->colour(), peldll::ColorHide());
  EXPECT_EQ(Get<MasterSquare>("COLOUR1")->colour(), QColor(240, 255, 255));
  EXPECT_EQ(Get<MasterSquare>("COLOUR10")->colour(), QColor(255, 127, 36));
  EXPECT_EQ(Label("GAMETOTAL"), "0");
  EXPECT_EQ(Label("GUESSTOTAL"), "0");
  EXPECT_EQ(Label("AVERAGE"), " 0.000");
  EXPECT_FALSE(Get("GUESSBUTTON")->isEnabled());
  EXPECT_FALSE(Get("GIVEUPBUTTON")->isEnabled());
  EXPECT_TRUE(Get("PLAYBUTTON")->isEnabled());
  EXPECT_TRUE(Get("LOADBUTTON")->isEnabled());
  // A click before Play enters nothing.
  Click("COLOUR3");
  EXPECT_FALSE(w->IsAbleToPlay());
  EXPECT_EQ(Square(1, 1)->colour(), peldll::ColorHide());
}

TEST_F(GameWindow, ReshapesFromItsLists) {
  Pick("COLUMNLIST", 6);
  Pick("COLOURLIST", 10);
  Pick("GUESSLIST", 3);
  EXPECT_TRUE(Square(3, 6)->isVisible());
  EXPECT_FALSE(Square(4, 1)->isVisible());
  EXPECT_TRUE(Get("COLOUR10")->isVisible());
  EXPECT_TRUE(Get("ANSWERCOL6")->isVisible());
  const int six = Get("ANSWERBOX")->width();
  Pick("COLUMNLIST", 4);
  EXPECT_FALSE(Get("ANSWERCOL5")->isVisible());
  // 180 / 260 is 0.692; a box strictly proportional to its columns would give 4 / 6, or 0.667, and
  // fail the 0.01 tolerance.
  EXPECT_NEAR(static_cast<double>(Get("ANSWERBOX")->width()) / six, 180.0 / 260.0, 0.01);
}

TEST_F(GameWindow, WholeGameWonThroughTheWindow) {
  Click("PLAYBUTTON");
  ASSERT_TRUE(w->IsAbleToPlay());
  EXPECT_FALSE(Get("COLUMNLIST")->isEnabled());
  EXPECT_FALSE(Get("PLAYBUTTON")->isEnabled());
  EXPECT_TRUE(Square(1, 1)->isEnabled());
  EXPECT_EQ(Label("GAMETOTAL"), "1");
  const std::vector<int> code = w->puzzle();
  ASSERT_EQ(code.size(), 4u);
  for (int k : code) EXPECT_TRUE(k >= 1 && k <= 6);

  // An incomplete row counts nothing and keeps the entry position.
  EnterByClicks({1, 2});
  Click("GUESSBUTTON");
  EXPECT_EQ(w->guessTotal(), 0);
  EXPECT_EQ(w->row(), 1);
  EXPECT_EQ(w->column(), 3);

  // Complete row 1 with a guess of the code shifted by one colour.
  Square(1, 1)->setFocus();
  EnterByDigits({3, 4});
  const std::vector<int> first{1, 2, 3, 4};
  Click("GUESSBUTTON");
  EXPECT_EQ(w->guessTotal(), 1);
  // The expected marks are worked out from the drawn code, so the test doesn't depend on what the
  // seed yields.
  const peldll::Marks m = peldll::MarkGuess(code, first);
  EXPECT_EQ(Exact(1), QString(m.exact, '*'));
  EXPECT_EQ(Colour(1), QString(m.colour, kBullet[0]));
  if (m.exact == 4) return;  // the draw happened to be 1 2 3 4
  EXPECT_EQ(w->row(), 2);
  EXPECT_FALSE(Square(1, 1)->isEnabled());
  EXPECT_TRUE(Square(2, 1)->isEnabled());
  EXPECT_EQ(Square(1, 3)->colour(), peldll::GameColour(3));

  // Row 2: the arrows. Up on an empty column is colour 1, Down colour N.
  QWidget* focus = Square(2, 1);
  focus->setFocus();
  QTest::keyClick(focus, Qt::Key_Up);
  EXPECT_EQ(Square(2, 1)->colour(), peldll::GameColour(1));
  // The column now holds colour 1, so Down wraps round to the highest, 6.
  QTest::keyClick(focus, Qt::Key_Down);
  EXPECT_EQ(Square(2, 1)->colour(), peldll::GameColour(6));
  EXPECT_EQ(w->column(), 1);
  QTest::keyClick(focus, Qt::Key_Left);
  EXPECT_EQ(w->column(), 4);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  EXPECT_EQ(w->column(), 1);
  // Letters do nothing; digits beyond the colours do nothing in a board square.
  QTest::keyClick(QApplication::focusWidget(), 'x');
  QTest::keyClick(QApplication::focusWidget(), '9');
  EXPECT_EQ(w->column(), 1);
  // The code itself, typed as digits; Enter presses Guess.
  EnterByDigits(code);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(w->won());
  EXPECT_FALSE(w->IsAbleToPlay());
  EXPECT_EQ(Exact(2), "****");
  EXPECT_TRUE(Colour(2).isEmpty());
  EXPECT_EQ(w->guessTotal(), 2);
  EXPECT_EQ(Label("GUESSTOTAL"), "2");
  EXPECT_EQ(Label("AVERAGE"), " 2.000");
  for (int c = 1; c <= 4; ++c)
    EXPECT_EQ(Get<MasterSquare>(QStringLiteral("ANSWERCOL%1").arg(c))->colour(), peldll::GameColour(code[c - 1]));
  EXPECT_TRUE(Get("PLAYBUTTON")->isEnabled());
  EXPECT_FALSE(Get("GUESSBUTTON")->isEnabled());
}

TEST_F(GameWindow, LostAfterTheLastRowAndGivenUp) {
  Pick("GUESSLIST", 2);
  Pick("COLOURLIST", 1);  // one colour: every code is 1 1 1 1
  Click("PLAYBUTTON");
  EXPECT_EQ(w->puzzle(), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_FALSE(Get("COLOURLIST")->isEnabled());
  // With one colour a palette square's own colour still enters by click.
  EnterByClicks({1, 1, 1, 1});
  Click("GUESSBUTTON");
  EXPECT_TRUE(w->won());
  EXPECT_EQ(w->guessTotal(), 1);

  Pick("COLOURLIST", 6);
  w->SetDrawer(peldll::CodeDrawer(99));
  Click("PLAYBUTTON");
  std::vector<int> wrong;
  // Every peg differs from the code at its own place, 6 becoming 5 and the others going up by one,
  // so no peg is exact. Colour marks may still appear: code pegs 1 2 give guess pegs 2 3, which
  // share the 2.
  for (int k : w->puzzle()) wrong.push_back(k == 6 ? 5 : k + 1);
  EnterByClicks(wrong);
  Click("GUESSBUTTON");
  EXPECT_TRUE(Exact(1).isEmpty());
  EnterByClicks(wrong);
  Click("GUESSBUTTON");
  EXPECT_FALSE(w->IsAbleToPlay());
  EXPECT_FALSE(w->won());
  // Two tries, then 15 - 3 for the game not won: 14 in all.
  EXPECT_EQ(w->guessTotal(), 1 + 14);
  EXPECT_EQ(Label("GUESSTOTAL"), "15");
  // The average is the one of the last row submitted: 3 tries over 2 games.
  EXPECT_EQ(Label("AVERAGE"), " 1.500");
  EXPECT_FALSE(Square(2, 1)->isEnabled());

  Click("PLAYBUTTON");
  Click("GIVEUPBUTTON");
  // Giving up before any guess adds 14 at once, while the lost game added 2 tries and 12 more;
  // both cost 14 in all.
  EXPECT_EQ(w->guessTotal(), 15 + 14);
  EXPECT_EQ(Label("GAMETOTAL"), "3");
  // Scores does nothing.
  Click("SCOREBUTTON");
  EXPECT_EQ(w->guessTotal(), 29);
}

TEST_F(GameWindow, LoadPlaysThePuzzlesInTurn) {
  Pick("COLUMNLIST", 2);
  Click("LOADBUTTON");
  EXPECT_EQ(w->columns(), 4);
  EXPECT_EQ(w->colours(), 6);
  EXPECT_EQ(w->guesses(), 4);
  EXPECT_EQ(w->puzzle(), (std::vector<int>{4, 2, 3, 1}));
  // The preset rows are marked like a player's: row 1 is 1 1 2 2 against 4 2 3 1, which shares one
  // 1 and one 2, neither in place.
  for (int r = 1; r <= 3; ++r) {
    EXPECT_TRUE(Exact(r).isEmpty()) << r;
    EXPECT_EQ(Colour(r), QString(2, kBullet[0])) << r;
  }
  // The three preset rows count as guesses, so play resumes at row 4.
  EXPECT_EQ(w->row(), 4);
  EXPECT_EQ(w->guessTotal(), 3);
  EXPECT_EQ(Label("GAMETOTAL"), "1");
  EnterByClicks({4, 2, 3, 1});
  Click("GUESSBUTTON");
  EXPECT_TRUE(w->won());
  EXPECT_EQ(w->guessTotal(), 4);

  // Puzzle 2 .. 24, each given up, then puzzle 1 again.
  for (int p = 2; p <= 24; ++p) {
    Click("LOADBUTTON");
    if (p == 4) {
      EXPECT_EQ(Exact(3), "**");
      EXPECT_TRUE(Exact(1).isEmpty());
    }
    if (p == 17) {
      EXPECT_EQ(w->row(), 6);
    }
    Click("GIVEUPBUTTON");
  }
  Click("LOADBUTTON");
  EXPECT_EQ(w->puzzle(), (std::vector<int>{4, 2, 3, 1}));
}

TEST_F(GameWindow, HelpShowsOurTextAndLeavesTheGameAlone) {
  glass_testing::TempFolder empty;
  const QString before = QDir::currentPath();
  // Help looks for csmghelp.rtf in the current folder; an empty one makes it show the built-in
  // text.
  QDir::setCurrent(QString::fromStdString(empty.path()));
  Click("PLAYBUTTON");
  EnterByClicks({1, 2});
  Click("HELPBUTTON");
  peldll::CSMGHelp* help = w->help();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->windowTitle(), "Code Breaker Help");
  EXPECT_TRUE(help->text()->isReadOnly());
  EXPECT_TRUE(help->text()->toPlainText().contains("one * for every peg of the right colour"));
  QTest::mouseClick(help->findChild<QPushButton*>("CLOSEBUTTON"), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_TRUE(w->IsAbleToPlay());
  EXPECT_EQ(w->column(), 3);
  // A file of the current folder is the text shown.
  {
    QFile f("csmghelp.rtf");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1\\ansi Our own rules.\\par}");
  }
  Click("HELPBUTTON");
  EXPECT_EQ(w->help()->text()->toPlainText().trimmed(), "Our own rules.");
  // One that is not readable leaves the area empty.
  QFile::setPermissions("csmghelp.rtf", QFileDevice::Permissions{});
  Click("HELPBUTTON");
  // Some accounts, such as root, can read a file without permissions, so the check applies only
  // where opening really fails.
  if (!QFile("csmghelp.rtf").open(QIODevice::ReadOnly)) {
    EXPECT_TRUE(w->help()->text()->toPlainText().isEmpty());
  }
  // The current folder belongs to the whole process, so later tests need it put back.
  QDir::setCurrent(before);
}

TEST(GameCommand, OpensFromItsMenuSymbol) {
  App();
  gui::ShellFrame shell;
  peldll::game::AddCommands(gui::Commands::shell());
  EXPECT_TRUE(gui::Commands::shell().answers("PLAYMASTERMIND"));
  EXPECT_EQ(shell.runCommand("PLAYMASTERMIND"), gui::Answered::kCreated);
  MasterWindow* game = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<MasterWindow*>(top)) game = m;
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->windowTitle(), "Code Breaker");
  game->close();
  // The command table is shared by the process; leaving the entry would carry it into later tests.
  gui::Commands::shell().remove("PLAYMASTERMIND");
}

// Pictures for the docs: GLASS_SCREENSHOT_DIR names the folder.
TEST_F(GameWindow, Screenshots) {
  const char* folder = std::getenv("GLASS_SCREENSHOT_DIR");
  if (folder == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR not set";
  Click("LOADBUTTON");
  // Three colours of four leave row 4 of the first puzzle unfinished in the picture.
  EnterByClicks({4, 2, 1});
  QCoreApplication::processEvents();
  EXPECT_TRUE(w->grab().save(QString(folder) + "/code-breaker.png"));
}

}  // namespace
