#pragma once
// report::Report: one layout file bound to the work tables of the report
// data folder, printed, previewed or exported. It follows the steps of the
// program's printing path:
//
//   Report r;
//   if (!r.open(layoutFile, reportDataFolder).ok()) ...   // the layout is read
//   if (!r.connect().ok()) ...                            // its work tables too
//   r.printer().setPrinterByName(name); r.printer().setPaperBin(bin);
//   r.printer().setCopies(n);
//   r.setVariable("pelfooter", footer); r.setVariable("head1", company);
//   r.print() / r.preview(owner) / r.exportTo(ExportKind::kPdf, file, title)
//   r.close();
//
// Every output renders the report afresh with the variables as they are;
// print and the exports take it page by page, so their memory does not grow
// with the rows (the preview holds the whole document). A failure (a fault of the layout, a missing table, field or
// printer) is found before anything is printed or written: nothing comes out half. REQUIRES: a QApplication for
// preview(), a QGuiApplication for the rest.
#include <memory>
#include <string>
#include <vector>

#include "platform/report/document.h"
#include "platform/report/layout.h"
#include "platform/report/printers.h"
#include "platform/report/status.h"
#include "platform/runtime/value.h"

class QWidget;

namespace report {

struct BoundReport;

enum class ExportKind { kPdf, kSpreadsheet, kHtml };

// The name a spreadsheet export is written under: ".xls" becomes ".xlsx"
// (the file is Office Open XML, which spreadsheet programs refuse or warn
// about under the old extension); other names stay as they are.
std::string SpreadsheetPath(const std::string& path);

class Report {
 public:
  Report();
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  // Reads and checks the layout file; the work tables are looked for in
  // dataFolder, images in the layout's folder and then in dataFolder.
  // After success isValid(). Any earlier layout is closed first.
  Status open(const std::string& layoutPath, const std::string& dataFolder);
  // As open() for a layout already in memory (the designer's, unsaved);
  // layoutPath names it in messages and gives the folder of its images.
  void openLayout(Layout layout, const std::string& layoutPath, const std::string& dataFolder);
  bool isValid() const { return valid_; }

  // Reads the layout's work tables and checks every field, variable, total
  // and expression against them. REQUIRES: isValid().
  Status connect();
  bool isConnected() const { return bound_ != nullptr; }

  // The caption of the preview window and the name of the print job.
  void setCaption(const std::string& caption) { caption_ = caption; }
  const std::string& caption() const { return caption_; }

  // Sets a report variable for the next outputs (before or after connect).
  void setVariable(const std::string& name, const runtime::Value& value);

  // The printer, paper bin, copies and collation that print() uses.
  PrinterSetup& printer() { return printer_; }

  // The report rendered whole, with the variables as they are (for the
  // preview). REQUIRES: isConnected().
  Status render(Document* out);

  // The report as a source the outputs take page by page; title, when not
  // empty, replaces the layout's. REQUIRES: isConnected(), and this report
  // unchanged while the source is used.
  DocumentSource source(const std::string& title = {});

  // Prints on printer() as one job named after the caption.
  Status print();

  // Shows the preview window (modal, owned by owner) from which the user can
  // print and export.
  Status preview(QWidget* owner);

  // Writes the report to path (spreadsheets: SpreadsheetPath(path)); title,
  // when not empty, replaces the layout's title in the file. *written gets
  // the path actually written.
  Status exportTo(ExportKind kind, const std::string& path, const std::string& title = {},
                  std::string* written = nullptr);

  // Releases the layout and its rows. Harmless when nothing is open.
  void close();

 private:
  Status checkConnected() const;

  std::string layoutPath_;
  std::string dataFolder_;
  Layout layout_;
  bool valid_ = false;
  std::unique_ptr<BoundReport> bound_;
  std::vector<std::pair<std::string, runtime::Value>> variables_;
  PrinterSetup printer_;
  std::string caption_;
};

}  // namespace report
