// Waiting for an outside program: an argument list without a shell, the
// event loop alive, and Cancel.
#include <gtest/gtest.h>

#include <QDialog>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

#include "platform/gui/process_wait.h"
#include "tests/platform/gui/gui_script.h"

namespace {

class ProcessWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    guitest::App();
    owner_.show();
  }
  guitest::AppGuard app_;
  QMainWindow owner_;
};

TEST_F(ProcessWaitTest, ReportsTheProgramsExitCode) {
  gui::WaitResult r = gui::RunAndWait("/bin/sh", {"-c", "exit 3"}, QString(), &owner_, "Waiting");
  EXPECT_TRUE(r.started);
  EXPECT_TRUE(r.finished);
  EXPECT_FALSE(r.cancelled);
  EXPECT_EQ(r.exitCode, 3);
}

TEST_F(ProcessWaitTest, ArgumentsReachTheProgramAsTheyAre) {
  // No shell parses the argument: the blanks, ";" and "$(...)" arrive as typed.
  const QString argument = "a b; echo $(id) `id` | x";
  gui::WaitResult r = gui::RunAndWait("/bin/sh", {"-c", "test \"$1\" = \"$2\"", "sh", argument, argument}, QString(),
                                      &owner_, "Waiting");
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0);
}

TEST_F(ProcessWaitTest, RunsInTheFolderGiven) {
  gui::WaitResult r = gui::RunAndWait("/bin/sh", {"-c", "test \"$(pwd)\" = /"}, "/", &owner_, "Waiting");
  EXPECT_EQ(r.exitCode, 0);
}

TEST_F(ProcessWaitTest, CancelEndsTheProgramAndTheWait) {
  guitest::GuiScript script;
  script.Add([](QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr; },
             [](QWidget* w) { guitest::ClickButton(w, "Cancel"); });
  gui::WaitResult r = gui::RunAndWait("/bin/sleep", {"30"}, QString(), &owner_, "Waiting");
  EXPECT_TRUE(script.Done()) << script.failure();
  EXPECT_TRUE(r.started);
  EXPECT_TRUE(r.cancelled);
  EXPECT_FALSE(r.finished);
}

TEST_F(ProcessWaitTest, TheWindowsStayAliveWhileWaiting) {
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(10);
  gui::RunAndWait("/bin/sleep", {"0.3"}, QString(), &owner_, "Waiting");
  EXPECT_GT(ticks, 5);
}

TEST_F(ProcessWaitTest, AProgramThatCannotStartIsReported) {
  gui::WaitResult r = gui::RunAndWait("/no/such/program", {}, QString(), &owner_, "Waiting");
  EXPECT_FALSE(r.started);
  EXPECT_FALSE(r.error.isEmpty());
}

}  // namespace
