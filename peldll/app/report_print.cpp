#include "peldll/app/report_print.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <cerrno>
#include <filesystem>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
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
constexpr int kOldKeyWidth = 10;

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

// Rows registered before the whole name was the key hold the name's first
// kOldKeyWidth characters. Unless a layout of that short name exists, such
// a row is the layout's own: it moves to the
// whole name, keeping its printer, bin and customised-copy choice. True
// when the row was found (and left current), also when the move failed.
bool MoveOldKeyRow(Reports& r, const std::string& base) {
  if (static_cast<int>(base.size()) <= kOldKeyWidth || static_cast<int>(base.size()) > kOrigNameWidth) return false;
  const std::string oldKey = runtime::Upper(runtime::PadR(base.substr(0, kOldKeyWidth), kOrigNameWidth));
  if (!r.seek(runtime::Value(oldKey))) return false;
  // A layout of exactly the short name keeps its own row.
  if (Exists(ReportDefFullFileName(Trimmed(r, "ORIGNAME")))) return false;
  const uint32_t recno = r.table().recNo();
  {
    pel2dll::RecordEdit edit(r, pel2dll::EditMode::kLock, false);
    edit.put("ORIGNAME", base);
    // A refused move is told; the print goes on with the old row.
    (void)edit.commit();
  }
  r.table().goTo(recno);
  return true;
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

// A file of its own in the temporary folder for an export without a name:
// the layout's name, the date and time, and a number when that is taken.
// The file is made here, so two exports never share it.
std::string UnnamedExportFile(const std::string& layoutFile, const std::string& extension) {
  std::string stem = BaseName(layoutFile.substr(layoutFile.find_last_of("\\/") + 1));
  if (stem.empty()) stem = "Export";
  const QDateTime now = QDateTime::currentDateTime();
  const std::string when = now.toString("yyyyMMdd-HHmmss").toStdString();
  for (int n = 1; n < 10000; ++n) {
    const std::string name = stem + "-" + when + (n > 1 ? "-" + std::to_string(n) : std::string()) + extension;
    const std::string path = ReportProSetFile(name, extension);
    if (Exists(path + "x")) continue;  // the kit may write the newer format beside it
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) return path;
  }
  return ReportProSetFile(stem + "-" + when + extension, extension);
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
  // Only the file's own name counts: a dot in a folder ("/home/j.smith/") is no extension.
  const size_t slash = file.find_last_of("\\/");
  if (file.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) file += extension;
  if (file.find(':') == std::string::npos && !HasFolder(file))
    return os::WithSeparator(os::MapPath(pel3dll::SetTempPath())) + file;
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
    if (!found) found = MoveOldKeyRow(reg, base);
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

bool AEmailgoprint(const runtime::Array& reports, int choice, const std::string& layout, int mode,
                   const runtime::Array& headings, const std::string& outputName, int copies, bool filePdfCopy) {
  std::string title = layout;
  if (!reports.empty() && choice >= 1 && choice <= static_cast<int>(reports.size())) {
    const runtime::Value& entry = reports[choice - 1];
    title = entry.isArray() ? (entry.array().empty() ? std::string() : entry.array().front().text()) : entry.text();
  }
  ReportFile file = RPTFileGet(layout, title);
  if (Exists(file.file)) return ReportProPrint(reports, file, mode, headings, outputName, copies, filePdfCopy);
  pel2dll::WarningMessage("Report Definition File " + file.file + " Not Found - Cannot Print");
  return false;
}

bool ReportCanPrint(const std::string& layout, const std::string& title, int mode) {
  const ReportFile file = RPTFileGet(layout, title);
  if (!Exists(file.file)) {
    pel2dll::WarningMessage("Report Definition File " + file.file + " Not Found - Cannot Print");
    return false;
  }
  const std::string printer = runtime::AllTrim(file.printer);
  if (mode != 2 || runtime::Upper(printer) == runtime::Upper(kPdfFilePrinter)) return true;
  std::unique_ptr<ReportJob> job = CurrentReportKit().Open(MainWindow(), file.file, pel3dll::SetRepPath());
  if (!printer.empty()) job->SetPrinterByName(printer);
  const bool valid = job->PrinterIsValid();
  job->Close();
  if (!valid) pel2dll::WarningMessage("Selected Printer Is Not Valid");
  return valid;
}

bool RenderInPlace(const std::string& target, const std::function<bool(const std::string& part)>& render) {
  namespace fs = std::filesystem;
  const fs::path to(target);
  if (!render || !to.has_filename()) return false;
  const std::string folder = target.substr(0, target.size() - to.filename().string().size());
  const std::string stem = "." + to.stem().string() + "-part";
  const std::string extension = to.extension().string();
  // A name of this render's own, made here, so two renders never share it.
  std::string part;
  for (int n = 1; n < 10000 && part.empty(); ++n) {
    const std::string name = folder + stem + std::to_string(n) + extension;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      part = name;
    } else if (errno != EEXIST) {
      return false;
    }
  }
  if (part.empty()) return false;
  std::error_code ec;
  bool made = render(part) && fs::file_size(part, ec) > 0 && !ec;
  if (made) {
    fs::rename(part, target, ec);
    made = !ec;
  }
  if (!made) fs::remove(part, ec);
  return made;
}

void GoToPrint(const runtime::Array& reports, int choice, const std::string& layout, bool preview,
               const runtime::Array& headings, int copies, bool filePdfCopy) {
  (void)AEmailgoprint(reports, choice, layout, preview ? 1 : 2, headings, std::string(), copies, filePdfCopy);
}

bool ReportProPrint(const runtime::Array&, const ReportFile& file, int mode, const runtime::Array& headings,
                    const std::string& outputName, int copies, bool filePdfCopy) {
  // Rows gathered beside a read that failed are short: nothing is printed,
  // shown or exported from them.
  if (const std::string failed = pel3dll::ReadFailureText(); !failed.empty()) {
    pel2dll::WarningMessage(failed);
    return false;
  }
  const std::string caption = "Printing " + outputName;
  std::unique_ptr<ReportJob> job = CurrentReportKit().Open(MainWindow(), file.file, pel3dll::SetRepPath());
  if (!job->IsValid()) {
    pel2dll::WarningMessage("Unable To Print - Try Again");
    (void)job->Close();
    return false;
  }
  job->SetCaption(caption);
  if (!job->Connect2Source()) {
    pel2dll::WarningMessage("Unable To Connect To Data Source - Try Again");
    (void)job->Close();
    return false;
  }
  const std::string printer = runtime::AllTrim(file.printer);
  const bool toPdfFile = mode == 2 && runtime::Upper(printer) == runtime::Upper(kPdfFilePrinter);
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
  if (mode == 2 && !toPdfFile && !job->PrinterIsValid()) {
    pel2dll::WarningMessage("Selected Printer Is Not Valid");
    (void)job->Close();
    return false;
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
  bool went = true;
  switch (mode) {
    case 2:
      if (toPdfFile) {
        const std::string reserved = named ? std::string() : UnnamedExportFile(file.file, ".pdf");
        std::string pdf = named ? ReportProSetFile(outputName, ".pdf") : reserved;
        went = job->PrintExport(caption, ExportKind::kPdf, pdf, &pdf);
        // The empty file that held the name goes with the print that failed.
        if (!went && !reserved.empty()) ::unlink(reserved.c_str());
        if (went) pel2dll::InfoMessage(pdf + " Exported.");
      } else {
        job->Print(caption);
        went = job->Printed();
      }
      break;
    case 3:
    case 4:
    case 5:
    case 9:
      went = false;
      if (named) {
        std::string pdf = ReportProSetFile(outputName, ".pdf");
        went = job->PrintExport(std::string(), ExportKind::kPdf, pdf, &pdf);
        if (went && mode == 9) pel2dll::InfoMessage(pdf + " Exported.");
      }
      break;
    case 6:
    case 8: {
      const std::string reserved = named ? std::string() : UnnamedExportFile(file.file, ".xls");
      std::string xls = named ? ReportProSetFile(outputName, ".xls") : reserved;
      const bool exported = job->PrintExport(caption, ExportKind::kSpreadsheet, xls, &xls);
      // The name was taken by an empty file; the kit may have written another.
      if (!reserved.empty() && (!exported || xls != reserved)) ::unlink(reserved.c_str());
      if (exported && mode == 6) pel2dll::InfoMessage(xls + " Exported.");
      went = exported;
      break;
    }
    case 7:
      went = named && job->PrintExport(caption, ExportKind::kHtml, ReportProSetFile(outputName, ".html"), nullptr);
      break;
    default:
      job->PrintPreview(caption, outputName);
      break;
  }
  // The kit logs an output's failure; the user is told here, before the
  // caller stamps anything on a print that did not come out.
  if (!went) {
    const std::string why = job->LastError();
    if (!why.empty()) {
      pel2dll::WarningMessage("Unable To Print - " + why);
    } else if (mode == 2) {
      pel2dll::WarningMessage("Unable To Print - Try Again");
    }
  }
  // The copy filed beside the print: one not written is told, the print
  // itself having come out.
  if (filePdfCopy && !IsPdfMode(mode) && named) {
    const std::string copy = ReportProSetFile(outputName, ".pdf");
    if (!job->PrintExport(std::string(), ExportKind::kPdf, copy, nullptr)) {
      const std::string why = job->LastError();
      pel2dll::WarningMessage("The PDF Copy " + copy + " Was Not Filed" + (why.empty() ? std::string() : " - " + why));
    }
  }
  return job->Close() && went;
}

}  // namespace peldll
