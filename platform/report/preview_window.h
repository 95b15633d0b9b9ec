#pragma once
// The preview window of a rendered report: pages, zoom and page moves, and
// printing and exporting (PDF, spreadsheet, HTML) from it.
#include <QDialog>
#include <QPrinter>

#include "platform/report/document.h"
#include "platform/report/printers.h"
#include "platform/report/report.h"

class QLabel;
class QPrintPreviewWidget;

namespace report {

class PreviewWindow : public QDialog {
  Q_OBJECT

 public:
  // setup gives the printer, copies and collation that printing starts from.
  PreviewWindow(Document doc, PrinterSetup setup, QWidget* owner = nullptr);
  ~PreviewWindow() override;

  QPrintPreviewWidget* view() const { return view_; }
  int pageCount() const { return static_cast<int>(doc_.pages.size()); }
  const Document& document() const { return doc_; }

 public slots:
  // Writes the document to path (spreadsheets: SpreadsheetPath(path)); with
  // an empty path a file dialog asks for one. False when nothing was
  // written; a failure is shown to the user.
  bool exportDocument(report::ExportKind kind, const QString& path = QString());
  // The print dialog on the setup's printer; prints when the user accepts.
  // Printed to a PDF file, it is the preview's own (printFile()), unless
  // the user names another.
  void printDocument();

 public:
  // The PDF file this preview printed to under the name it offered: named
  // after the report in the working folder and made for it alone as it
  // printed (under the first name no file had then), so that another
  // preview, on this workstation or another, never writes over it. Empty
  // until then.
  const QString& printFile() const { return printFile_; }

 private:
  void paint(QPrinter* printer);
  void updatePageLabel();

  Document doc_;
  PrinterSetup setup_;
  QPrinter previewPrinter_;
  QPrintPreviewWidget* view_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QString printFile_;
};

// The first name in folder that no file has: stem + extension, then stem +
// "_1" + extension, "_2" and on.
QString FreeFileName(const QString& folder, const QString& stem, const QString& extension);
// Makes an empty file in folder under the first free name of stem +
// extension, then stem + "_1" + extension, "_2" and on, and returns its
// path (empty when none could be made). Two callers at once, in one
// process or two, never get the same name.
QString MakeOwnFile(const QString& folder, const QString& stem, const QString& extension);

}  // namespace report
