// Commands by name: the active window's method, a tabbed window's page, the
// window operations, the shell's method, then the subsystems' registry (a
// shell command or a window class), where a symbol is registered once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/gui/modal_wait.h"
#include "platform/gui/shell_frame.h"
#include "platform/gui/window_registry.h"
#include "tests/platform/gui/gui_script.h"
#include "tests/platform/gui/test_windows.h"

namespace {

using gui::Answered;

class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    guitest::App();
    shell_.resize(800, 600);
    shell_.show();
  }
  void TearDown() override {
    gui::UnregisterWindowClass("ReportWindow");
    for (const char* s : {"PURGEFILES", "WINDOWCASCADE"}) gui::Commands::shell().remove(s);
  }

  guitest::AppGuard app_;
  guitest::TestShell shell_;
};

TEST_F(DispatchTest, ActiveWindowAnswersBeforeTheShell) {
  auto* list = new guitest::ListWindow;
  shell_.addChildWindow(list);
  EXPECT_EQ(shell_.runCommand("ADDRECORD"), Answered::kWindow);
  EXPECT_EQ(shell_.runCommand("addrecord"), Answered::kWindow);
  EXPECT_EQ(list->calls, (std::vector<std::string>{"AddRecord", "AddRecord"}));
  // The shell has a WindowCascade; the list window has none.
  EXPECT_EQ(shell_.runCommand("WINDOWCASCADE"), Answered::kShell);
  EXPECT_EQ(shell_.calls, std::vector<std::string>{"WindowCascade"});
}

// A window with a modal child open waits for it: its commands (and the
// window operations on it) are refused until the child closes, while the
// shell's own still run; a modal window's own controls are not held.
TEST_F(DispatchTest, AWindowWithAModalChildOpenRefusesItsCommands) {
  auto* list = new guitest::ListWindow;
  shell_.addChildWindow(list);
  bool ran = false;
  QTimer::singleShot(0, list, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(shell_.runCommand("ADDRECORD"), Answered::kNone);
    EXPECT_EQ(shell_.runCommand("DESTROY"), Answered::kNone);
    EXPECT_EQ(shell_.runCommand("WINDOWCASCADE"), Answered::kShell);
    EXPECT_TRUE(gui::WaitsForModal(list));
    auto* inside = new QLineEdit(modal);
    EXPECT_FALSE(gui::WaitsForModal(inside));
    EXPECT_FALSE(gui::WaitsForModal(modal));
    ran = true;
    modal->close();
  });
  QDialog child(list);
  child.exec();
  EXPECT_TRUE(ran);
  EXPECT_TRUE(list->calls.empty());
  EXPECT_FALSE(gui::WaitsForModal(list));
  EXPECT_EQ(shell_.runCommand("ADDRECORD"), Answered::kWindow);
  EXPECT_EQ(list->calls, std::vector<std::string>{"AddRecord"});
}

TEST_F(DispatchTest, TheWindowLastActivatedAnswers) {
  auto* first = new guitest::ListWindow;
  auto* second = new guitest::ListWindow;
  shell_.addChildWindow(first);
  QMdiSubWindow* secondFrame = shell_.addChildWindow(second);
  shell_.mdiArea()->setActiveSubWindow(shell_.mdiArea()->subWindowList().front());
  shell_.runCommand("ADDRECORD");
  shell_.mdiArea()->setActiveSubWindow(secondFrame);
  shell_.runCommand("ADDRECORD");
  EXPECT_EQ(first->calls.size(), 1u);
  EXPECT_EQ(second->calls.size(), 1u);
}

TEST_F(DispatchTest, TabbedWindowForwardsToItsCurrentPage) {
  auto* tabbed = new guitest::TabbedWindow;
  shell_.addChildWindow(tabbed);
  EXPECT_EQ(shell_.runCommand("ADDRECORD"), Answered::kPage);
  tabbed->tabs->setCurrentIndex(1);
  EXPECT_EQ(shell_.runCommand("ADDRECORD"), Answered::kPage);
  EXPECT_EQ(tabbed->first->calls.size(), 1u);
  EXPECT_EQ(tabbed->second->calls.size(), 1u);
  // A command the page lacks goes to the tabbed window itself.
  EXPECT_EQ(shell_.runCommand("SAVEALL"), Answered::kWindow);
  EXPECT_EQ(tabbed->calls, std::vector<std::string>{"SaveAll"});
}

TEST_F(DispatchTest, UnansweredSymbolOpensTheRegisteredClassWithTheShellAsOwner) {
  gui::ShellFrame* owner = nullptr;
  gui::RegisterWindowClass("ReportWindow", [&](gui::ShellFrame& shell) {
    owner = &shell;
    return new guitest::ListWindow;
  });
  EXPECT_EQ(shell_.runCommand("REPORTWINDOW"), Answered::kCreated);
  EXPECT_EQ(owner, &shell_);
  ASSERT_EQ(shell_.childWindows().size(), 1);
  EXPECT_NE(dynamic_cast<guitest::ListWindow*>(shell_.childWindows().front()), nullptr);
  // Now open and active, it answers its own commands.
  EXPECT_EQ(shell_.runCommand("ADDRECORD"), Answered::kWindow);
}

TEST_F(DispatchTest, QtsOwnSlotsAndUnknownSymbolsAreNoCommands) {
  auto* list = new guitest::ListWindow;
  shell_.addChildWindow(list);
  for (const char* symbol : {"SHOW", "HIDE", "CLOSE", "DELETELATER", "UPDATE", "NOSUCHTHING", ""}) {
    EXPECT_EQ(shell_.runCommand(symbol), Answered::kNone) << symbol;
  }
  EXPECT_TRUE(list->isVisible());
  // A method with arguments is no command either.
  EXPECT_EQ(shell_.runCommand("SETFILTER"), Answered::kNone);
}

TEST_F(DispatchTest, WindowOperationsActOnTheActiveWindow) {
  auto* list = new guitest::ListWindow;
  auto* edit = new QLineEdit(list);
  list->layout()->addWidget(edit);
  shell_.addChildWindow(list);
  shell_.activateWindow();
  edit->setFocus();
  edit->setText("glass");
  edit->selectAll();
  EXPECT_EQ(shell_.runCommand("CUT"), Answered::kBuiltIn);
  EXPECT_EQ(edit->text(), "");
  EXPECT_EQ(shell_.runCommand("PASTE"), Answered::kBuiltIn);
  EXPECT_EQ(edit->text(), "glass");
  EXPECT_EQ(shell_.runCommand("DESTROY"), Answered::kBuiltIn);
  QApplication::processEvents();
  EXPECT_TRUE(shell_.childWindows().isEmpty());
}

TEST_F(DispatchTest, RegistryNamesIgnoreLetterCase) {
  gui::RegisterWindowClass("ReportWindow", [](gui::ShellFrame&) { return new guitest::ListWindow; });
  EXPECT_TRUE(gui::IsWindowClass("reportwindow"));
  EXPECT_TRUE(gui::IsWindowClass("REPORTWINDOW"));
  EXPECT_TRUE(gui::WindowClassNames().contains("REPORTWINDOW"));
  gui::UnregisterWindowClass("REPORTwindow");
  EXPECT_FALSE(gui::IsWindowClass("ReportWindow"));
}

TEST_F(DispatchTest, ARegisteredShellCommandRunsAfterTheShellsOwnMethods) {
  std::vector<gui::ShellFrame*> ran;
  ASSERT_TRUE(gui::RegisterCommand("PurgeFiles", [&](gui::ShellFrame& shell) { ran.push_back(&shell); }));
  EXPECT_EQ(shell_.runCommand("purgefiles"), Answered::kCommand);
  EXPECT_EQ(ran, std::vector<gui::ShellFrame*>{&shell_});
  // The shell's own method of a name comes first.
  ASSERT_TRUE(gui::RegisterCommand("WindowCascade", [&](gui::ShellFrame& shell) { ran.push_back(&shell); }));
  EXPECT_EQ(shell_.runCommand("WINDOWCASCADE"), Answered::kShell);
  EXPECT_EQ(shell_.calls, std::vector<std::string>{"WindowCascade"});
  EXPECT_EQ(ran.size(), 1u);
}

TEST_F(DispatchTest, ASymbolRegisteredTwiceIsRefusedAndTheFirstStays) {
  std::vector<std::string> ran;
  ASSERT_TRUE(gui::RegisterCommand("PURGEFILES", [&](gui::ShellFrame&) { ran.push_back("first"); }));
  // Again as a command, as a window class, in another letter case: refused.
  EXPECT_FALSE(gui::RegisterCommand(" purgefiles ", [&](gui::ShellFrame&) { ran.push_back("second"); }));
  EXPECT_FALSE(gui::RegisterWindowClass("PurgeFiles", [](gui::ShellFrame&) { return new guitest::ListWindow; }));
  EXPECT_FALSE(gui::IsWindowClass("PURGEFILES"));
  EXPECT_EQ(shell_.runCommand("PURGEFILES"), Answered::kCommand);
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  EXPECT_TRUE(shell_.childWindows().isEmpty());

  ASSERT_TRUE(gui::RegisterWindowClass("ReportWindow", [](gui::ShellFrame&) { return new guitest::ListWindow; }));
  EXPECT_FALSE(gui::RegisterWindowClass("REPORTWINDOW", [](gui::ShellFrame&) { return new QWidget; }));
  EXPECT_FALSE(gui::RegisterCommand("ReportWindow", [&](gui::ShellFrame&) { ran.push_back("third"); }));
  EXPECT_EQ(shell_.runCommand("REPORTWINDOW"), Answered::kCreated);
  EXPECT_NE(dynamic_cast<guitest::ListWindow*>(shell_.activeChildWindow()), nullptr);
  // Nothing empty is registered.
  EXPECT_FALSE(gui::RegisterCommand("", [](gui::ShellFrame&) {}));
  EXPECT_FALSE(gui::RegisterCommand("EMPTYFUNCTION", {}));
  EXPECT_FALSE(gui::Commands::shell().answers("EMPTYFUNCTION"));
}

}  // namespace
