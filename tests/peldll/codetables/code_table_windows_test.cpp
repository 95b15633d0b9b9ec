// The menu symbols of the System menu open the code-table and post-code
// windows in the shell, and the open post-code list answers the shell's
// post-code commands itself.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "peldll/codetables/add_commands.h"
#include "peldll/codetables/post_code_list.h"
#include "peldll/codetables/post_code_page.h"
#include "peldll/windows/pick_lists.h"
#include "peldll/codetables/table_list.h"
#include "platform/grid/grid_table_view.h"
#include "platform/gui/shell_frame.h"
#include "tests/peldll/app/app_fixture.h"
#include "tests/peldll/tables/table_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace {

using namespace windows_testing;

// A bare shell without the program's application object. shell_ is declared last and so destroyed
// first: its windows go while the table folders still exist.
class CodeTableWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs its application before the first widget, and the two tables must exist before a
    // window opens them.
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
  // Asserted because front() on an empty list is undefined.
  ASSERT_EQ(shell_->childWindows().size(), 1);
  EXPECT_NE(qobject_cast<peldll::TableList*>(shell_->childWindows().front()), nullptr);

  EXPECT_EQ(shell_->runCommand("WPOSTCODE"), gui::Answered::kCreated);
  ASSERT_EQ(shell_->childWindows().size(), 2);
  auto* list = qobject_cast<peldll::wpostcode*>(shell_->activeChildWindow());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "Post Codes");
  // With the list active its own commands answer, not a new window.
  EXPECT_EQ(shell_->runCommand("DELETERECORD"), gui::Answered::kWindow);
  // kWindow says that the active window took the command, and the unchanged count that no window
  // was created for it.
  EXPECT_EQ(shell_->childWindows().size(), 2);
}

}  // namespace

namespace {

// In the running program a list's editors open inside the main window.
class ListEditorsInTheProgram : public apptest::AppTest {
 protected:
  // The base class is complete by now, so Shell() can be used here in the constructor.
  ListEditorsInTheProgram() {
    Create(peldll::Tables::Description());
    Create(peldll::Post_Code::Description());
    peldll::codetables::AddCommands(gui::Commands::shell());
    Shell().show();
    Record();
  }
};

// AddRecord returns the editor it opened. Both editors are looked up among the shell's child
// windows, and the final 4 is the two lists and their two editors.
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

// A post code combo in a form of the program: its pick list shows every
// column within its width, and "Add New" opens the post code form in the
// main window for a user who keeps the post codes.
TEST_F(ListEditorsInTheProgram, ThePickListShowsItsColumnsAndAddsThroughThePostCodeForm) {
  {
    // In a scope of its own, so this table object is gone before the windows open the table;
    // unlock releases the row that was appended.
    peldll::Post_Code t;
    ASSERT_TRUE(t.table().append());
    ASSERT_TRUE(t.fieldPut("POSTCODE", runtime::Value("2000")));
    ASSERT_TRUE(t.fieldPut("SUBURB", runtime::Value("SYDNEY")));
    ASSERT_TRUE(t.fieldPut("STATE", runtime::Value("NSW")));
    t.table().unlock();
  }
  // Both users have a right, but only 0x200 opens the form, so a check for just a non-zero value
  // would fail the second row.
  const struct {
    const char* name;
    int64_t rights;
    bool adds;
  } users[] = {{"the Utilities right", 0x200, true}, {"without it", 0x20, false}};
  for (const auto& user : users) {
    app_.nSecurity = static_cast<int32_t>(user.rights);
    auto* window = new QWidget;
    auto* combo = new peldll::bCEPostCode(window);
    (new QVBoxLayout(window))->addWidget(combo);
    Shell().addChildWindow(window);
    QCoreApplication::processEvents();
    // processEvents leaves deferred deletions pending here, so they are delivered by hand.
    // Otherwise a window closed in the first pass could still be counted in before.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const qsizetype before = Shell().childWindows().size();
    QTest::mouseClick(combo->dropButton(), Qt::LeftButton);
    peldll::PostCodeEditChoice* list = combo->openList();
    ASSERT_NE(list, nullptr) << user.name;
    QCoreApplication::processEvents();

    grid::GridColumn* state = list->oChoiceBrowser->getColumn("STATE");
    ASSERT_NE(state, nullptr);
    // STATE is taken to be the last column. Its left edge must not be negative, which would mean
    // scrolled out, and its right edge must fit: x 200 with a width of 60 needs a viewport of at
    // least 260.
    const int x = list->oChoiceBrowser->tableView()->columnViewportPosition(
        list->oChoiceBrowser->tableView()->model()->columnCount() - 1);
    EXPECT_GE(x, 0) << user.name;
    EXPECT_LE(x + state->width(), list->oChoiceBrowser->tableView()->viewport()->width())
        << user.name << ": the State column is on screen";

    EXPECT_EQ(list->oAddButton->isEnabled(), user.adds) << user.name;
    // A disabled button ignores the click, so the second user gets no form.
    QTest::mouseClick(list->oAddButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (user.adds) {
      auto* form = qobject_cast<peldll::PostCodePage*>(Shell().activeChildWindow());
      ASSERT_NE(form, nullptr) << "the post code form opened";
      // The count in before includes the combo's own window but was taken ahead of the pick list,
      // so the one extra window is the form.
      EXPECT_EQ(Shell().childWindows().size(), before + 1);
      form->mPOSTCODE->setText("3000");
      form->mSUBURB->setText("MELBOURNE");
      form->mSTATE->setText("VIC");
      EXPECT_TRUE(form->SaveButton());
      peldll::Post_Code t;
      // The row appended at the start and the one just saved.
      EXPECT_EQ(t.recCount(), 2u) << "added";
    } else {
      EXPECT_EQ(Shell().childWindows().size(), before) << user.name << ": nothing opens";
    }
  }
  app_.nSecurity = 0;
}

}  // namespace
