#include "peldll/app/report_print.h"

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/app_state.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/app/glass_report_kit.h"
#include "peldll/app/report_kit.h"
#include "peldll/app/shell_window.h"
#include "platform/os/file_spec.h"
#include "peldll/tables/reports.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

ReportKit* gKit = nullptr;

constexpr int kOrigNameWidth = 20;

bool Exists(const std::string& path) { return !path.empty() && !os::FindFileNoCase(path).empty(); }
std::string Resolved(const std::string& path) {
  std::string found = os::FindFileNoCase(path);
  return found.empty() ? path : found;
}

bool HasFolder(std::string_view name) {
  return name.find('\\') != std::string_view::npos || name.find('/') != std::string_view::npos;
}

// The layout's base name: trimmed, without ".rpt" in any letter case.
std::string BaseName(const std::string& layout) {
  std::string base = runtime::AllTrim(layout);
  size_t rpt = runtime::Upper(base).find(".RPT");
  if (rpt != std::string::npos) base.erase(rpt);
  return runtime::AllTrim(base);
}

std::string Trimmed(Reports& r, const char* column) { return runtime::AllTrim(r.fieldGet(column).text()); }

// The row of the original whose customised copy (USERNAME) the base name is.
bool FindCustomisedCopy(Reports& r, const std::string& base) {
  const std::string wanted = runtime::Upper(base);
  for (r.goTop(); !r.eof(); r.skip()) {
    if (runtime::Upper(BaseName(Trimmed(r, "USERNAME"))) == wanted) return true;
  }
  return false;
}

QWidget* MainWindow() {
  CorvanAppBase* app = CurrentApp();
  return app != nullptr ? app->oGWin : nullptr;
}

bool IsPdfMode(int mode) { return mode == 3 || mode == 4 || mode == 5; }

// The report name an output path ends with, before ".RPT"; empty when none.
std::string ReportNameOf(const std::string& outputName) {
  size_t slash = outputName.find_last_of("\\/");
  if (slash == std::string::npos) return {};
  std::string last = outputName.substr(slash + 1);
  size_t rpt = runtime::Upper(last).find(".RPT");
  return rpt == std::string::npos ? std::string() : last.substr(0, rpt);
}

}  // namespace

void SetReportKit(ReportKit* kit) { gKit = kit; }

ReportKit& CurrentReportKit() {
  static GlassReportKit platformKit;
  return gKit != nullptr ? *gKit : platformKit;
}

std::string ReportDefFileName(const std::string& name) {
  std::string file = runtime::AllTrim(name);
  if (file.find(".rpt") == std::string::npos) file += ".rpt";
  return file;
}

std::string ReportDefFullFileName(const std::string& name) {
  const std::string folder = pel3dll::SetRptPath();
  const std::string file = ReportDefFileName(name);
  if (folder.empty()) return file;
  // A stored name never reaches outside the definitions folder.
  return os::ResolveInside(os::MapPath(folder), file);
}

std::string ReportProSetFile(const std::string& name, const std::string& extension) {
  std::string file = runtime::AllTrim(name);
  if (file.find('.') == std::string::npos) file += extension;
  if (file.find(':') == std::string::npos && !HasFolder(file)) return os::WithSeparator(os::MapPath(pel3dll::SetTempPath())) + file;
  return os::MapPath(file);
}

ReportFile RPTFileGet(const std::string& layout, const std::string& title) {
  if (HasFolder(layout)) return ReportFile{Resolved(os::MapPath(layout)), "", ""};
  const std::string base = BaseName(layout);
  ReportFile out;
  Reports reg;
  bool found = false;
  if (reg.isOpen() && !base.empty()) {
    reg.setOrder("origname");
    found = static_cast<int>(base.size()) <= kOrigNameWidth &&
            reg.seek(runtime::Value(runtime::Upper(runtime::PadR(base, kOrigNameWidth))));
    if (!found) found = FindCustomisedCopy(reg, base);
  }
  if (found) {
    const std::string original = Trimmed(reg, "ORIGNAME");
    const std::string name = reg.fieldGet("LCUSTOM").logic() ? Trimmed(reg, "USERNAME") : original;
    out.file = ReportDefFullFileName(name);
    if (!Exists(out.file)) out.file = ReportDefFullFileName(original);
    out.printer = reg.fieldGet("PNAME").text();
    out.bin = reg.fieldGet("PBIN").text();
  } else {
    out.file = ReportDefFullFileName(layout);
    if (reg.isOpen() && Exists(out.file) && static_cast<int>(base.size()) <= kOrigNameWidth) {
      pel2dll::RecordEdit edit(reg, pel2dll::EditMode::kAppend, false);
      edit.put("ORIGNAME", base);
      edit.put("TITLE", runtime::Left(title, 50));
      edit.put("ADDED", runtime::Date::Today());
      (void)edit.commit();  // a refusal is told; the print goes on with the layout file
    }
  }
  reg.close();
  out.file = Resolved(out.file);
  return out;
}

void AEmailgoprint(const runtime::Array& reports, int choice, const std::string& layout, int mode,
                   const runtime::Array& headings, const std::string& outputName, int copies, bool filePdfCopy) {
  std::string title = layout;
  if (!reports.empty() && choice >= 1 && choice <= static_cast<int>(reports.size())) {
    const runtime::Value& entry = reports[choice - 1];
    title = entry.isArray() ? (entry.array().empty() ? std::string() : entry.array().front().text()) : entry.text();
  }
  ReportFile file = RPTFileGet(layout, title);
  if (Exists(file.file)) {
    ReportProPrint(reports, file, mode, headings, outputName, copies, filePdfCopy);
  } else {
    pel2dll::WarningMessage("Report Definition File " + file.file + " Not Found - Cannot Print");
  }
}

void GoToPrint(const runtime::Array& reports, int choice, const std::string& layout, bool preview,
               const runtime::Array& headings, int copies, bool filePdfCopy) {
  AEmailgoprint(reports, choice, layout, preview ? 1 : 2, headings, std::string(), copies, filePdfCopy);
}

bool ReportProPrint(const runtime::Array&, const ReportFile& file, int mode, const runtime::Array& headings,
                    const std::string& outputName, int copies, bool filePdfCopy) {
  const std::string caption = "Printing " + outputName;
  std::unique_ptr<ReportJob> job = CurrentReportKit().Open(MainWindow(), file.file, pel3dll::SetRepPath());
  if (!job->IsValid()) {
    pel2dll::WarningMessage("Unable To Print - Try Again");
    return job->Close();
  }
  job->SetCaption(caption);
  if (!job->Connect2Source()) {
    pel2dll::WarningMessage("Unable To Connect To Data Source - Try Again");
    return job->Close();
  }
  const std::string printer = runtime::AllTrim(file.printer);
  const std::string bin = runtime::AllTrim(file.bin);
  if (!printer.empty() && job->SetPrinterByName(printer) && !bin.empty()) {
    for (const auto& [name, id] : job->GetPaperBins()) {
      if (runtime::AllTrim(name) == bin) {
        job->SetDefaultPaperSource(id);
        break;
      }
    }
  }
  // Only what goes to a printer needs one: exports and the preview work on
  // a workstation without a printer.
  if (mode == 2 && !job->PrinterIsValid()) {
    pel2dll::WarningMessage("Selected Printer Is Not Valid");
    return job->Close();
  }
  std::string footer = SetPelFooter();
  if (std::string report = ReportNameOf(outputName); !report.empty()) {
    footer = runtime::Trim(footer) + " - " + report;
  }
  job->SetCopies(copies);
  job->SetCollateCopies(true);
  job->SetVariableValue("pelfooter", footer);
  for (size_t n = 0; n < headings.size(); ++n) job->SetVariableValue("head" + std::to_string(n + 1), headings[n]);

  const bool named = !outputName.empty();
  switch (mode) {
    case 2: job->Print(caption); break;
    case 3:
    case 4:
    case 5:
    case 9:
      if (named) {
        std::string pdf = ReportProSetFile(outputName, ".pdf");
        if (job->PrintExport(std::string(), ExportKind::kPdf, pdf, &pdf) && mode == 9) {
          pel2dll::InfoMessage(pdf + " Exported.");
        }
      }
      break;
    case 6:
    case 8: {
      std::string xls = ReportProSetFile(outputName, ".xls");
      if (job->PrintExport(caption, ExportKind::kSpreadsheet, xls, &xls) && mode == 6) {
        pel2dll::InfoMessage(xls + " Exported.");
      }
      break;
    }
    case 7:
      if (named) job->PrintExport(caption, ExportKind::kHtml, ReportProSetFile(outputName, ".html"), nullptr);
      break;
    default: job->PrintPreview(caption, outputName); break;
  }
  if (filePdfCopy && !IsPdfMode(mode) && named) {
    job->PrintExport(std::string(), ExportKind::kPdf, ReportProSetFile(outputName, ".pdf"), nullptr);
  }
  return job->Close();
}

}  // namespace peldll
