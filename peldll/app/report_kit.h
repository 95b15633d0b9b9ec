#pragma once
// What the printing path needs of a report kit: open a layout file bound to
// the work tables of the report data folder, set its variables, choose the
// printer, its paper bin and the copies, and print, preview or export it.
// The printing path (report_print.h) drives these through the kit in force:
// the platform's report kit (platform/report) unless another is installed
// (tests install a recording one).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/value.h"

class QWidget;

namespace peldll {

enum class ExportKind { kPdf, kSpreadsheet, kHtml };

// One report, from opening its layout to closing it.
class ReportJob {
 public:
  virtual ~ReportJob() = default;
  // The layout was read and can be used.
  virtual bool IsValid() const = 0;
  // Caption of the kit's progress and preview windows.
  virtual void SetCaption(const std::string& caption) = 0;
  // Opens the layout's data sources (the work tables); false when they did not open.
  virtual bool Connect2Source() = 0;
  // Selects a printer by name; false (the default printer kept) when the kit cannot.
  virtual bool SetPrinterByName(const std::string& printer) = 0;
  // The paper bins of the selected printer: {name, identifier}.
  virtual std::vector<std::pair<std::string, int>> GetPaperBins() = 0;
  virtual void SetDefaultPaperSource(int bin) = 0;
  virtual void SetCopies(int copies) = 0;
  virtual void SetCollateCopies(bool collate) = 0;
  // A printer is usable.
  virtual bool PrinterIsValid() = 0;
  // The layout shows the value where it names the variable.
  virtual void SetVariableValue(const std::string& name, const runtime::Value& value) = 0;
  virtual void Print(const std::string& caption) = 0;
  // False when the last Print did not reach the printer (nothing came out).
  virtual bool Printed() const { return true; }
  // Shows the preview; the user may print from it.
  virtual void PrintPreview(const std::string& caption, const std::string& outputName) = 0;
  // Writes the export file; title is the caption of spreadsheet and HTML
  // exports. written gets the name actually written (a kit may adjust the
  // extension). False when nothing was written.
  virtual bool PrintExport(const std::string& title, ExportKind kind, const std::string& file,
                           std::string* written) = 0;
  // Why the last Print or PrintExport failed, in words ("Cannot write
  // <file>: No space left on device"); empty when the kit does not say.
  virtual std::string LastError() const { return {}; }
  // Releases the report and its data sources.
  virtual bool Close() = 0;
};

class ReportKit {
 public:
  virtual ~ReportKit() = default;
  // The report of a layout file over the work tables of reportDataFolder,
  // owned by owner (the main window); never null (check IsValid).
  virtual std::unique_ptr<ReportJob> Open(QWidget* owner, const std::string& layoutFile,
                                          const std::string& reportDataFolder) = 0;
};

// Installs the kit the printing path uses (nullptr: the platform's report
// kit again); the caller keeps it alive while installed.
void SetReportKit(ReportKit* kit);
// The kit in force; never null.
ReportKit& CurrentReportKit();

}  // namespace peldll
