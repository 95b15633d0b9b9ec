// The menu symbols of the System menu open the code-table and post-code
// windows in the shell, and the open post-code list answers the shell's
// post-code commands itself.
#include <gtest/gtest.h>

#include <memory>

#include "peldll/codetables/add_commands.h"
#include "peldll/codetables/post_code_list.h"
#include "peldll/codetables/table_list.h"
#include "platform/gui/shell_frame.h"
#include "tests/peldll/app/app_fixture.h"
#include "tests/peldll/tables/table_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace {

using namespace windows_testing;

class CodeTableWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    folders_.Create(peldll::Tables::Description());
    folders_.Create(peldll::Post_Code::Description());
    peldll::codetables::AddCommands(gui::Commands::shell());
    shell_ = std::make_unique<gui::ShellFrame>();
    shell_->resize(900, 700);
    shell_->show();
  }
  peldll::testing::TableFolders folders_;
  RecordingSink sink_;
  std::unique_ptr<gui::ShellFrame> shell_;
};

TEST_F(CodeTableWindows, MenuSymbolsOpenTheirWindowsInTheShell) {
  EXPECT_EQ(shell_->runCommand("TABLELIST"), gui::Answered::kCreated);
  ASSERT_EQ(shell_->childWindows().size(), 1);
  EXPECT_NE(qobject_cast<peldll::TableList*>(shell_->childWindows().front()), nullptr);

  EXPECT_EQ(shell_->runCommand("WPOSTCODE"), gui::Answered::kCreated);
  ASSERT_EQ(shell_->childWindows().size(), 2);
  auto* list = qobject_cast<peldll::wpostcode*>(shell_->activeChildWindow());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "Post Codes");
  // With the list active its own commands answer, not a new window.
  EXPECT_EQ(shell_->runCommand("DELETERECORD"), gui::Answered::kWindow);
  EXPECT_EQ(shell_->childWindows().size(), 2);
}

}  // namespace

namespace {

// In the running program a list's editors open inside the main window.
class ListEditorsInTheProgram : public apptest::AppTest {
 protected:
  ListEditorsInTheProgram() {
    Create(peldll::Tables::Description());
    Create(peldll::Post_Code::Description());
    peldll::codetables::AddCommands(gui::Commands::shell());
    Shell().show();
    Record();
  }
};

TEST_F(ListEditorsInTheProgram, OpenAsChildWindowsOfTheMainWindow) {
  ASSERT_EQ(Shell().runCommand("TABLELIST"), gui::Answered::kCreated);
  auto* tables = qobject_cast<peldll::TableList*>(Shell().activeChildWindow());
  ASSERT_NE(tables, nullptr);
  QWidget* editor = tables->AddRecord();
  EXPECT_TRUE(Shell().childWindows().contains(editor));

  ASSERT_EQ(Shell().runCommand("WPOSTCODE"), gui::Answered::kCreated);
  auto* codes = qobject_cast<peldll::wpostcode*>(Shell().activeChildWindow());
  ASSERT_NE(codes, nullptr);
  QWidget* form = codes->AddRecord();
  EXPECT_TRUE(Shell().childWindows().contains(form));
  EXPECT_EQ(Shell().childWindows().size(), 4);
}

}  // namespace
