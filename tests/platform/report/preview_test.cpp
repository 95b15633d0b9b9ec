// The preview window shows the rendered pages and exports from them.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include "platform/report/preview_window.h"
#include "platform/report/report.h"
#include "tests/platform/report/report_fixture.h"

using namespace report_test;

namespace {

TEST(Preview, ShowsEveryPageAndExportsWhatItShows) {
  EnsureApp();
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  WriteTable(folder + "/repsoh.dbf", StockRows(50, {"Annealed", "Mirror"}));
  report::Report r;
  ASSERT_TRUE(r.open(ExampleLayout("grouped_list.rpt"), folder).ok());
  ASSERT_TRUE(r.connect().ok());
  r.setVariable("head1", runtime::Value("Clearview Glass Pty Ltd"));
  report::Document doc;
  ASSERT_TRUE(r.render(&doc).ok());
  const size_t pages = doc.pages.size();
  ASSERT_GE(pages, 2u);

  report::PreviewWindow window(std::move(doc), report::PrinterSetup());
  window.show();
  EXPECT_EQ(window.view()->pageCount(), static_cast<int>(pages));
  // Print and the three exports are offered on the tool bar.
  QStringList actions;
  for (QAction* a : window.findChild<QToolBar*>()->actions()) actions << a->text();
  for (const char* wanted : {"Print...", "Export PDF...", "Export Spreadsheet...", "Export HTML..."}) {
    EXPECT_TRUE(actions.contains(wanted)) << wanted;
  }

  const QString base = dir.path() + "/preview";
  ASSERT_TRUE(window.exportDocument(report::ExportKind::kPdf, base + ".pdf"));
  EXPECT_EQ(PdfPageCount((base + ".pdf").toStdString()), static_cast<int>(pages));
  EXPECT_NE(PdfText((base + ".pdf").toStdString()).find("Clearview Glass Pty Ltd"), std::string::npos);
  ASSERT_TRUE(window.exportDocument(report::ExportKind::kSpreadsheet, base + ".xls"));
  EXPECT_TRUE(QFileInfo::exists(base + ".xlsx"));
  ASSERT_TRUE(window.exportDocument(report::ExportKind::kHtml, base + ".html"));
  EXPECT_TRUE(QFileInfo::exists(base + ".html"));
}

}  // namespace
