// The optimising module's windows of the documents subsystem in the running
// program: each opens from its menu symbol with its caption, its first
// field focused, and Escape closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <cstdlib>

#include "didodevo/documents/label_file_window.h"
#include "didodevo/documents/stock_extract_window.h"
#include "tests/didodevo/app/shell_fixture.h"

namespace {

using shelltest::ProgramShell;

class DocumentsShell : public ProgramShell {};

TEST_F(DocumentsShell, TheOptimisingWindowsOpenFromTheirMenuLines) {
  ASSERT_TRUE(Start());
  struct Case {
    const char* symbol;
    const char* title;
    const char* first;
  } cases[] = {
      {"ESTOCKBAV", "Extract Stock File For Bavelloni Optimiser", "ESTOCK"},
      {"PRINTLABELSOPTIMISERMETHOD", "Print Labels From An Optimisation File", "MFILE"},
      {"OPTIMISINGDEFAULTS", "Optimiser Defaults", "MOPTIMISE"},
      {"PRINTITEMLABELS", "Print Item Labels", "MDELREF"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Shell().runCommand(c.symbol), gui::Answered::kCreated) << c.symbol;
    QWidget* w = Shell().activeChildWindow();
    ASSERT_NE(w, nullptr) << c.symbol;
    EXPECT_EQ(w->windowTitle(), c.title);
    QApplication::processEvents();
    QWidget* focus = w->focusWidget();
    ASSERT_NE(focus, nullptr) << c.symbol;
    EXPECT_EQ(focus->objectName(), c.first) << c.symbol;
    QTest::keyClick(focus, Qt::Key_Escape);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_NE(Shell().activeChildWindow(), w) << c.symbol << ": Escape closes it";
  }
  EXPECT_TRUE(sink_.boxes.empty());
}

TEST_F(DocumentsShell, TheOrderAndJobListsOpenFromTheirMenuLines) {
  ASSERT_TRUE(Start());
  struct Case {
    const char* symbol;
    const char* title;
  } cases[] = {
      {"LABELBULK", "List of Orders - Labels To Be Printed"},
      {"ORDERLISTOA", "List of Orders"},
      {"OPTIMISERJOBSLIST", "List of Jobs"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Shell().runCommand(c.symbol), gui::Answered::kCreated) << c.symbol;
    QWidget* w = Shell().activeChildWindow();
    ASSERT_NE(w, nullptr) << c.symbol;
    EXPECT_EQ(w->windowTitle(), c.title);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget())) frame->close();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  EXPECT_TRUE(sink_.boxes.empty());
}

// GLASS_SCREENSHOT_DIR names the folder (skipped without it).
TEST_F(DocumentsShell, Screenshots) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  ASSERT_TRUE(Start(1280, 960));
  Shell().move(0, 0);
  for (const auto& [symbol, file] :
       {std::pair{"ESTOCKBAV", "documents-bavelloni-extract.png"},
        std::pair{"PRINTLABELSOPTIMISERMETHOD", "documents-optimiser-labels.png"},
        std::pair{"OPTIMISINGDEFAULTS", "documents-optimising-defaults.png"},
        std::pair{"PRINTITEMLABELS", "documents-item-labels.png"}, std::pair{"LABELBULK", "documents-bulk-labels.png"},
        std::pair{"ORDERLISTOA", "documents-orders-to-optimise.png"},
        std::pair{"OPTIMISERJOBSLIST", "documents-optimiser-jobs.png"}}) {
    ASSERT_EQ(Shell().runCommand(symbol), gui::Answered::kCreated);
    for (int i = 0; i < 10; ++i) {
      QApplication::processEvents();
      QTest::qWait(30);
    }
    QPixmap picture = QGuiApplication::platformName() == "xcb"
                          ? QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, Shell().frameGeometry().width(),
                                                                         Shell().frameGeometry().height())
                          : Shell().grab();
    ASSERT_TRUE(picture.save(QString("%1/%2").arg(dir, file), "PNG"));
    if (QWidget* w = Shell().activeChildWindow()) {
      if (auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget())) frame->close();
    }
  }
}

}  // namespace
