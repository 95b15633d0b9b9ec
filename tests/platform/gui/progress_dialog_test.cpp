// The progress dialog: window-modal over its owner, alive between steps,
// and stopped by Abort, Escape or its frame's close.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "platform/gui/progress_dialog.h"
#include "tests/platform/gui/gui_script.h"

namespace {

class ProgressDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    guitest::App();
    owner_.show();
  }
  guitest::AppGuard app_;
  QMainWindow owner_;
};

TEST_F(ProgressDialogTest, IsWindowModalOverItsOwner) {
  gui::ProgressDialog dialog(&owner_);
  dialog.start();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
  EXPECT_TRUE(owner_.testAttribute(Qt::WA_WState_Visible));
}

TEST_F(ProgressDialogTest, AdvanceStepsOrSetsTheBar) {
  gui::ProgressDialog dialog(&owner_);
  dialog.bar()->setRange(1, 500);
  dialog.bar()->setValue(1);
  dialog.start();
  EXPECT_TRUE(dialog.advance());
  EXPECT_EQ(dialog.bar()->value(), 2);
  EXPECT_TRUE(dialog.advance(250));
  EXPECT_EQ(dialog.bar()->value(), 250);
}

struct StopCase {
  const char* name;
  void (*stop)(gui::ProgressDialog&);
};

class ProgressStopTest : public ProgressDialogTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ProgressStopTest, StopsTheWorkForGood) {
  gui::ProgressDialog dialog(&owner_);
  dialog.bar()->setRange(1, 100);
  dialog.start();
  ASSERT_TRUE(dialog.advance());
  GetParam().stop(dialog);
  EXPECT_FALSE(dialog.advance());
  EXPECT_FALSE(dialog.advance());
  EXPECT_FALSE(dialog.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ProgressStopTest,
    ::testing::Values(StopCase{"Abort", [](gui::ProgressDialog& d) { d.abortButton()->click(); }},
                      StopCase{"Escape", [](gui::ProgressDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
                      StopCase{"CloseFromFrame", [](gui::ProgressDialog& d) { d.close(); }}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

TEST_F(ProgressDialogTest, AnAbortClickIsSeenAtTheNextStep) {
  gui::ProgressDialog dialog(&owner_);
  dialog.bar()->setRange(1, 1000000);
  dialog.start();
  QTimer::singleShot(20, &dialog, [&] { dialog.abortButton()->click(); });
  int steps = 0;
  while (dialog.advance() && steps < 10000000) ++steps;
  EXPECT_FALSE(dialog.keepGoing());
  EXPECT_LT(steps, 10000000);
}

}  // namespace
