// The preview window shows the rendered pages and exports from them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <functional>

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

// Prints the window's document from its Print button to a PDF file, the
// print dialog and the box after it accepted as they come; before the
// dialog is accepted, meanwhile() runs (another workstation's doing).
void PrintToFile(report::PreviewWindow& window, const std::function<void()>& meanwhile = {}) {
  QTimer answer;
  bool ran = false;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
        yes->click();
      } else {
        box->accept();
      }
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      if (!ran && meanwhile) meanwhile();
      ran = true;
      dialog->accept();
    }
  });
  answer.start(20);
  window.printDocument();
}

QByteArray Contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Two previews printed to a file one after the other, on one workstation
// or two over one folder, each write a file of their own: the second never
// writes over the PDF the first's user has open, nor over one another
// preview took between the print dialog's opening and its printing.
// The export's file dialog: a name typed without the ending the filter
// offers gets it; one typed with it (in any case) is kept.
TEST(Preview, AnExportNameTypedWithoutItsEndingGetsIt) {
  EnsureApp();
  QTemporaryDir dir;
  report::Document doc;
  doc.title = "Docket";
  doc.pages.emplace_back();
  report::PreviewWindow window(std::move(doc), report::PrinterSetup());
  window.show();
  const struct {
    report::ExportKind kind;
    const char* typed;
    const char* written;
  } cases[] = {{report::ExportKind::kPdf, "docket", "docket.pdf"},
               {report::ExportKind::kPdf, "kept.PDF", "kept.PDF"},
               {report::ExportKind::kHtml, "page", "page.html"},
               {report::ExportKind::kHtml, "short.htm", "short.htm"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const QString typed = dir.path() + "/" + c.typed;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (files == nullptr) return;
      // The name typed into the dialog's file name field, then Save.
      auto* name = files->findChild<QLineEdit*>("fileNameEdit");
      auto* buttons = files->findChild<QDialogButtonBox*>("buttonBox");
      if (name == nullptr || buttons == nullptr || buttons->button(QDialogButtonBox::Save) == nullptr) {
        ADD_FAILURE() << "no file name field or Save";
        files->reject();
        return;
      }
      answer.stop();
      name->setText(typed);
      buttons->button(QDialogButtonBox::Save)->click();
    });
    answer.start(20);
    ASSERT_TRUE(window.exportDocument(c.kind));
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/" + c.written))
        << QDir(dir.path()).entryList().join(' ').toStdString();
    EXPECT_FALSE(QString(c.typed) != c.written && QFileInfo::exists(typed)) << "no file without its ending";
  }
}

TEST(Preview, EachPreviewPrintsToAFileOfItsOwn) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed: no print to a file";
  EnsureApp();
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  WriteTable(folder + "/repsoh.dbf", StockRows(5, {"Annealed"}));
  const auto preview = [&](const char* head) {
    report::Report r;
    EXPECT_TRUE(r.open(ExampleLayout("grouped_list.rpt"), folder).ok());
    EXPECT_TRUE(r.connect().ok());
    r.setVariable("head1", runtime::Value(std::string(head)));
    report::Document doc;
    EXPECT_TRUE(r.render(&doc).ok());
    return doc;
  };
  const QString was = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  report::PreviewWindow first(preview("First Preview"), report::PrinterSetup());
  first.setWindowTitle("Printing ");
  report::PreviewWindow second(preview("Second Preview"), report::PrinterSetup());
  second.setWindowTitle("Printing ");
  report::PreviewWindow third(preview("Third Preview"), report::PrinterSetup());
  third.setWindowTitle("Printing ");
  PrintToFile(first);
  const QString report = dir.path() + "/Report.pdf";
  EXPECT_EQ(first.printFile(), report);
  const QByteArray firstPdf = Contents(report);
  ASSERT_FALSE(firstPdf.isEmpty());
  PrintToFile(second);
  EXPECT_EQ(second.printFile(), dir.path() + "/Report_1.pdf");
  EXPECT_EQ(Contents(report), firstPdf) << "the first preview's file is untouched";
  EXPECT_NE(PdfText(second.printFile().toStdString()).find("Second Preview"), std::string::npos);
  // Report_2.pdf offered, and taken by another workstation before this one prints.
  const QString taken = dir.path() + "/Report_2.pdf";
  PrintToFile(third, [&] {
    QFile other(taken);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("another workstation's");
  });
  EXPECT_EQ(third.printFile(), dir.path() + "/Report_3.pdf");
  EXPECT_EQ(Contents(taken), QByteArray("another workstation's"));
  EXPECT_NE(PdfText(third.printFile().toStdString()).find("Third Preview"), std::string::npos);
  // A preview printed again writes its own file again.
  PrintToFile(first);
  EXPECT_EQ(first.printFile(), report);
  ASSERT_TRUE(QDir::setCurrent(was));
}

TEST(Preview, OwnFilesAreNeverShared) {
  QTemporaryDir dir;
  const QString folder = dir.path();
  EXPECT_EQ(report::FreeFileName(folder, "Report", ".pdf"), folder + "/Report.pdf");
  const QString a = report::MakeOwnFile(folder, "Report", ".pdf");
  const QString b = report::MakeOwnFile(folder, "Report", ".pdf");
  EXPECT_EQ(a, folder + "/Report.pdf");
  EXPECT_EQ(b, folder + "/Report_1.pdf");
  EXPECT_TRUE(QFileInfo::exists(a) && QFileInfo::exists(b));
  EXPECT_EQ(report::FreeFileName(folder, "Report", ".pdf"), folder + "/Report_2.pdf");
}

}  // namespace
