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
  void printDocument();

 private:
  void paint(QPrinter* printer);
  void updatePageLabel();

  Document doc_;
  PrinterSetup setup_;
  QPrinter previewPrinter_;
  QPrintPreviewWidget* view_ = nullptr;
  QLabel* pageLabel_ = nullptr;
};

}  // namespace report
