// The logon dialog's own behaviour; the check belongs to the program.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "peldll/app/logon_window.h"
#include "platform/gui/dialog_units.h"
#include "tests/peldll/app/app_fixture.h"

namespace {

// Each test starts with a new dialog that is shown and active over the shell. The button's state
// follows the user id field being left, so the tests drive it with real focus changes and key
// presses.
class LogonWindowTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    Shell().show();
    // The 2048 is handed through and read back by extra().
    window_ = std::make_unique<peldll::Logonwindow>(&Shell(), 2048);
    window_->show();
    window_->activateWindow();
    // Focus and key events reach a window properly only once it is active. If that never happens
    // the test stops here, instead of failing later for no clear reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }
  // The shell is also the dialog's Qt parent. Deleting the dialog takes it off the parent's child
  // list, so it is not deleted twice as long as it goes before the shell.
  std::unique_ptr<peldll::Logonwindow> window_;
};

TEST_F(LogonWindowTest, StartsBlankWithLogonDisabled) {
  EXPECT_EQ(window_->windowTitle(), "Logon To Q.O.R.T.A.");
  // Blank means eight spaces here, not an empty text, so a check for an empty field would take
  // this for a user id.
  EXPECT_EQ(window_->userIdEdit()->text(), QString(8, ' '));
  EXPECT_EQ(window_->passwordEdit()->text(), QString(8, ' '));
  EXPECT_FALSE(window_->logonButton()->isEnabled());
  EXPECT_EQ(window_->Attempt(), 0);
  EXPECT_FALSE(window_->action);
  EXPECT_EQ(window_->extra(), 2048);
}

TEST_F(LogonWindowTest, TypingAUserIdAndTabbingOnEnablesLogon) {
  window_->userIdEdit()->setFocus();
  QTest::keyClick(window_->userIdEdit(), Qt::Key_Tab);
  EXPECT_FALSE(window_->logonButton()->isEnabled()) << "a blank user id does not";
  window_->userIdEdit()->setFocus();
  // Runs the events still waiting after the focus change, so that they cannot come between the
  // typed letters.
  QApplication::processEvents();
  QTest::keyClicks(window_->userIdEdit(), "anne");
  EXPECT_EQ(window_->userIdEdit()->text(), "anne") << "the blanks are replaced by what is typed";
  QTest::keyClick(window_->userIdEdit(), Qt::Key_Tab);
  EXPECT_TRUE(window_->logonButton()->isEnabled());
  // Now the field is truly empty, not eight spaces. Leaving it enables nothing new, and the button
  // keeps the state it already had.
  window_->userIdEdit()->clear();
  window_->userIdEdit()->setFocus();
  QTest::keyClick(window_->userIdEdit(), Qt::Key_Tab);
  EXPECT_TRUE(window_->logonButton()->isEnabled()) << "never disabled again";
}

TEST_F(LogonWindowTest, ThePasswordIsMaskedAndALongOneFitsWhole) {
  EXPECT_EQ(window_->passwordEdit()->echoMode(), QLineEdit::Password);
  // A password counts whole: a pass phrase is not cut.
  QTest::keyClicks(window_->passwordEdit(), "correct horse battery staple");
  // Trimmed because the field begins with its blanks, which may stand around the typed text. The
  // phrase is 28 characters long, well past the 10 the user id field takes.
  EXPECT_EQ(window_->passwordEdit()->text().trimmed(), "correct horse battery staple");
  EXPECT_EQ(window_->userIdEdit()->maxLength(), 10);
}

// The program gives the dialog its own long caption; the window grows until
// the title bar holds it, and a short title keeps the layout's size.
TEST_F(LogonWindowTest, TheDialogWidensUntilItsWholeTitleShows) {
  const QString caption = "Corvan Glass Professional 5.0    [128mbDDD]";
  EXPECT_GE(window_->width(), gui::TopLevelTitleWidth(window_.get(), window_->windowTitle()));
  peldll::Logonwindow window(&Shell(), 2048);
  // Taken before the window is shown, as the widening for the title happens on showing. This is
  // the layout's own width, which the last check compares with.
  const int designed = window.width();
  window.setWindowTitle(caption);
  window.show();
  EXPECT_GE(window.width(), gui::TopLevelTitleWidth(&window, caption));
  EXPECT_GT(window.width(), designed);
  window.close();
  peldll::Logonwindow plain(&Shell(), 2048);
  plain.setWindowTitle("L");
  plain.show();
  EXPECT_EQ(plain.width(), designed) << "a title that fits keeps the layout's size";
}

TEST_F(LogonWindowTest, CancelEndsWithoutAcceptance) {
  // The id is typed but the field is not left by Tab. Cancel must give result 0 and leave action
  // false even with an id filled in.
  QTest::keyClicks(window_->userIdEdit(), "anne");
  window_->cancelButton()->click();
  EXPECT_EQ(window_->result(), 0);
  EXPECT_FALSE(window_->action);
}

}  // namespace
