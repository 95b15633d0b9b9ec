// The statements dialog from its lines in the running program: "Statements"
// of the reports menu opens it for a range with the statement date first,
// the note boxes hidden while no note is active, and Escape closes it;
// "Statement Print" of the client list opens it for the client the list
// stands on. With GLASS_SCREENSHOT_DIR set, a picture of it.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <cstdlib>

#include "didodevo/clients/windows/client_list.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/state_not.h"
#include "didodevo/reports/windows/statement_dialog.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/corvan_menu.h"
#include "tests/didodevo/app/shell_fixture.h"

namespace didodevo::reports {
namespace {

// Fixture for tests that act through the running shell: they run its commands, trigger its menu
// lines and then look for the statement dialog those lines bring up.
class StatementLines : public shelltest::ProgramShell {
 protected:
  // The edition is chosen before Start(), so the shell comes up with it already in place.
  void SetUp() override {
    edition_ = didodevo::kFullEdition;
    ASSERT_TRUE(Start());
  }
  // The tests switch module with MODULEAR; this call puts the module back, so a later test does
  // not start in the one left here.
  void TearDown() override { peldll::ModuleID(-1); }

  // Looks for a visible top-level dialog first and falls back to a child of the shell, so it works
  // however the dialog is parented. Returns null when there is none, so callers assert on the
  // result.
  REPSTATEMENT* Open() {
    REPSTATEMENT* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<REPSTATEMENT*>(w); d && d->isVisible()) dialog = d;
    return dialog ? dialog : Shell().findChild<REPSTATEMENT*>();
  }
};

TEST_F(StatementLines, StatementsOpensFromTheReportsMenu) {
  {
    // The block ends the note's table object before the dialog is opened and reads the notes.
    STATENOT n;
    ASSERT_TRUE(n.table().append());
    ASSERT_TRUE(n.fieldPut("TITLE", runtime::Value("Christmas Closing")) &&
                n.fieldPut("ISACTIVE", runtime::Value(true)) &&
                n.fieldPut("NOTES", runtime::Value("Closed 24 December to 5 January.")));
    ASSERT_TRUE(n.table().commit().ok());
  }
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  peldll::CorvanMenu* bar = Shell().Menu();
  ASSERT_NE(bar, nullptr);
  // The line is found by the method it runs, not by its caption, so a reworded menu does not break
  // the test.
  QAction* line = bar->actionOf(bar->GetIDByMethod("REPSTATEMENT"));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->isEnabled());
  line->trigger();
  QApplication::processEvents();
  REPSTATEMENT* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  dialog->activateWindow();
  QTest::qWait(200);
  EXPECT_EQ(dialog->windowTitle().toStdString(), "Statement(s) Print");
  EXPECT_EQ(dialog->clientRef(), 0.0) << "a range run";
  EXPECT_EQ(dialog->MSTATEMENTNOTE[0]->text().toStdString(), "Christmas Closing");
  EXPECT_TRUE(dialog->MSTATEMENTNOTE[0]->isVisible());
  // One active note fills box 0, so boxes 1 to 4 have nothing to show and must be hidden.
  for (int n = 1; n < 5; ++n) EXPECT_FALSE(dialog->MSTATEMENTNOTE[n]->isVisible()) << n;
  EXPECT_FALSE(dialog->CLIENTNAME->isEnabled());
  // The date field may hand the focus to a widget inside it, so a descendant of SDATE counts too.
  EXPECT_TRUE(dialog->focusWidget() == dialog->SDATE || dialog->SDATE->isAncestorOf(dialog->focusWidget()));
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
    QTest::qWait(300);
    dialog->grab().save(QDir(dir).filePath("statements.png"));
  }
  // Closing may delete the dialog, which would leave the plain pointer dangling; QPointer turns
  // null instead.
  QPointer<REPSTATEMENT> watched(dialog);
  QTest::keyClick(dialog, Qt::Key_Escape);
  QApplication::processEvents();
  // processEvents() does not carry out deferred deletes here, so they are sent explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watched.isNull() || !watched->isVisible()) << "Escape closes it";
}

TEST_F(StatementLines, StatementPrintOfTheClientListOpensItForThatClient) {
  {
    CLIENT c;
    // Two clients, so that 7 can only come from the row the list stands on and not from the first
    // name.
    for (const auto& [ref, name] : {std::pair{4.0, "ADAMS GLASS"}, std::pair{7.0, "BAYVIEW WINDOWS"}}) {
      ASSERT_TRUE(c.table().append());
      ASSERT_TRUE(c.fieldPut("CLIENTREF", runtime::Value(ref)) && c.fieldPut("SEARCHNAME", runtime::Value(name)));
      ASSERT_TRUE(c.table().commit().ok());
    }
  }
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  ASSERT_NE(Shell().runCommand("CLIENTLIST"), gui::Answered::kNone);
  QApplication::processEvents();
  auto* list = Shell().findChild<::didodevo::clients::CLIENTLIST*>();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->LocateName("BAY"));
  peldll::CorvanMenu* bar = Shell().Menu();
  QAction* line = bar->actionOf(bar->GetIDByMethod("STATEMENTPRINT"));
  ASSERT_NE(line, nullptr);
  Shell().activateWindow();
  // The list's sub-window is made the active one, because the menu line is meant to be answered by
  // the list.
  for (QMdiSubWindow* sub : Shell().mdiArea()->subWindowList())
    if (sub->widget() == list) Shell().mdiArea()->setActiveSubWindow(sub);
  QTest::qWait(300);
  EXPECT_TRUE(line->isEnabled()) << "the list answers Statement Print";
  line->trigger();
  QApplication::processEvents();
  REPSTATEMENT* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->clientRef(), 7.0);
  dialog->close();
}

}  // namespace
}  // namespace didodevo::reports
