// A report window restricted for the logged-on user closes as it is shown,
// however it was asked to open; other users' windows open. (Its own program:
// the logged-on user stays set for the rest of the process.)
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "helpers/pel3dll/counters.h"
#include "peldll/reports/report_restrictions.h"
#include "peldll/tables/sec_men.h"
#include "platform/gui/shell_frame.h"
#include "platform/gui/window_registry.h"
#include <QMdiSubWindow>
#include <QPointer>
#include "tests/peldll/reports/report_centre_fixture.h"

namespace {

using namespace report_testing;

TEST_F(ReportCentreTest, ARestrictedReportWindowRefusesToOpen) {
  Create(peldll::SecMen::Description());
  {
    peldll::SecMen s;
    ASSERT_TRUE(s.table().append());
    ASSERT_TRUE(s.fieldPut("PAYNO", runtime::Value(7)));
    ASSERT_TRUE(s.fieldPut("RSYM", runtime::Value("StockReport")));
    ASSERT_TRUE(s.fieldPut("RNAME", runtime::Value("Stock On Hand")));
    ASSERT_TRUE(s.table().commit().ok());
    s.table().unlock();
  }
  auto& sink = Record();
  pel3dll::SetPayno(8);
  {
    StockReport allowed;
    allowed.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(allowed.isVisible());
  }
  pel3dll::SetPayno(7);
  auto* shell = &Shell();
  shell->show();
  Record();
  auto* refused = new StockReport(shell);
  QPointer<QMdiSubWindow> frame = shell->addChildWindow(refused);
  for (int i = 0; i < 5 && frame; ++i) QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame.isNull() || !frame->isVisible()) << "the window closed at once";
  EXPECT_TRUE(shell->childWindows().isEmpty());
  EXPECT_EQ(sink.texts(), std::vector<std::string>{"Report Restricted : Stock On Hand"});
  EXPECT_FALSE(peldll::ReportWindowAllowed("Stock On Hand"));

  // Opened by its command under another caption: the stored symbol still names it.
  sink.boxes.clear();
  gui::RegisterWindowClass("StockReport", [](gui::ShellFrame&) -> QWidget* {
    auto* renamed = new StockReport();
    renamed->setWindowTitle("Stock Held");
    return renamed;
  });
  shell->runCommand("STOCKREPORT");
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  gui::UnregisterWindowClass("StockReport");
  EXPECT_TRUE(shell->childWindows().isEmpty()) << "the window closed at once";
  EXPECT_EQ(sink.texts(), std::vector<std::string>{"Report Restricted : Stock Held"});

  // A run begun before the refusal's turn came (the window's Process pressed
  // as it opened) is stopped, and the window closes once it has ended,
  // never under it.
  sink.boxes.clear();
  auto* early = new StockReport(shell);
  early->source = {{"P1", 1, 1, 1}, {"P2", 1, 2, 2}, {"P3", 1, 3, 3}};
  QPointer<StockReport> window = early;
  int gone = 0;
  early->beforeRecord = [&](int) { gone += window.isNull() ? 1 : 0; };
  QPointer<QMdiSubWindow> earlyFrame = shell->addChildWindow(early);
  early->ProcessButton();
  EXPECT_EQ(gone, 0);
  ASSERT_FALSE(window.isNull());
  EXPECT_TRUE(!earlyFrame.isNull() && earlyFrame->isVisible()) << "not closed under its own run";
  EXPECT_LT(window->Table()->recCount(), 3u) << "the run stopped";
  for (int i = 0; i < 500 && !earlyFrame.isNull(); ++i) {
    QTest::qWait(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_TRUE(shell->childWindows().isEmpty()) << "the window closed after its run";
  EXPECT_EQ(sink.texts(), std::vector<std::string>{"Report Restricted : Stock On Hand"});
}

}  // namespace
