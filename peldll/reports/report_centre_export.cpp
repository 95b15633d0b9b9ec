// "Export To CSV" and "Import" of the report centre (the report data file's
// export is the base's ExportButton).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/output_door.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/web_engine_request.h"
#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_data_export.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

// An empty separator becomes a comma, since without one the cells of a row would run together.
// Returns the separator now in force.
std::string ReportCentre::SetFieldSeparator(const std::string& separator) {
  cFieldSeparator = separator.empty() ? "," : separator;
  return cFieldSeparator;
}

// Runs the whole CSV export: the window goes into its processing state, ExportData writes the rows
// to a side file, and the window comes back also when the user cancels or the file cannot be
// created.
void ReportCentre::ExportBrowserButton() {
  if (const std::string refused = pel3dll::OutputRefused(); !refused.empty()) {
    pel2dll::WarningMessage(refused);
    return;
  }
  oBBROWSER1->setUpdatesEnabled(false);
  SetForProcess(false);
  const std::string fullName = CsvFileName(pel3dll::SetTempPath(), cExportName);
  lExportHeading = true;
  // Written beside its name, which it takes only when whole and marked: a
  // half file, or one whose rows are not marked, is never left as the file.
  auto create = [&] {
    const std::string aside = fullName + ".part";
    const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
      pel2dll::WarningMessage(FileErrorText("ERROR CREATING", fullName, errno));
    } else {
      // Set before ExportData runs, because DiscardExport, RemoveAside and PlaceExport find the
      // side file only through this member.
      exportAside_ = aside;
      ExportData(fd, fullName);
      RemoveAside();
    }
  };
  std::error_code ec;
  if (!std::filesystem::exists(fullName, ec) ||
      pel2dll::CurrentMessageSink().AskDecision("Warning", fullName + " Already Exists - Overwrite?", "Continue",
                                                "Cancel")) {
    create();
  }
  oBBROWSER1->setUpdatesEnabled(true);
  SetForResume();
  lCanClose = true;
}

void ReportCentre::DiscardExport(int fd) {
  (void)::close(fd);
  RemoveAside();
}

void ReportCentre::RemoveAside() {
  if (!exportAside_.empty()) (void)::unlink(exportAside_.c_str());
  exportAside_.clear();
}

// The file written aside takes its name (the old file it replaces goes).
bool ReportCentre::PlaceExport(const std::string& fullName) {
  if (exportAside_.empty()) return true;
  const std::string aside = exportAside_;
  // Forgotten before the rename: if that fails, the RemoveAside that follows in
  // ExportBrowserButton has no name to unlink, and the rows stay in the side file the message
  // names.
  exportAside_.clear();
  if (::rename(aside.c_str(), fullName.c_str()) == 0) return true;
  pel2dll::WarningMessage(FileErrorText("ERROR RENAMING", aside, errno) + " - Its Rows Are Written In It");
  return false;
}

// Takes over fd and closes it on each path. The count of rows comes back also after an abort or a
// failed write, so it does not tell that the file was placed.
int ReportCentre::ExportData(int fd, const std::string& fullName) {
  xbase::MemTable* t = Table();
  std::vector<uint32_t> rows;
  if (!ExportRows(rows)) {
    DiscardExport(fd);
    if (t) t->goTop();
    return 0;
  }
  bool goOn = lExportHeading ? SetExportBuffer(fd, fullName, true) : true;
  bool aborted = false;
  SetBarRange(static_cast<unsigned>(rows.size()));
  int count = 0;
  std::vector<uint32_t> written;
  for (uint32_t r : rows) {
    if (!goOn) break;
    // Zero moves the bar one step and lets waiting events run, which is how a click on Abort gets
    // to set lAbort. Tested before the row is written, so an abort at the fourth row leaves three
    // rows and a count of 3.
    if (!AdvanceBar(0)) {
      aborted = true;
      break;
    }
    if (!t || !t->goTo(r)) continue;
    goOn = SetExportBuffer(fd, fullName, false);
    if (goOn) {
      ++count;
      written.push_back(r);
    }
  }
  if (t) t->goTop();
  // Closed before any rename, since close can be the first to report a failed write. ExportWritten
  // is reached only after a good close, with no abort and no failed write.
  if (::close(fd) != 0) {
    pel2dll::WarningMessage(FileErrorText("ERROR CLOSING", fullName, errno));
    RemoveAside();
  } else if (aborted) {
    // Kept as far as it got, and told so; nothing of it is marked.
    if (PlaceExport(fullName))
      pel2dll::WarningMessage(fullName + " Is Not Complete - Export Aborted After " + std::to_string(count) +
                              " record(s).");
  } else if (!goOn || !ExportWritten(written)) {
    // Told: the half file, or one whose marks are not written, goes.
    RemoveAside();
  } else if (PlaceExport(fullName)) {
    pel2dll::InfoMessage(fullName + " Created Successfully! - " + std::to_string(count) + " record(s).");
  }
  return count;
}

bool ReportCentre::SetExportBuffer(int fd, const std::string& fullName, bool heading) {
  std::string line;
  if (heading) {
    line = CsvHeadingLine(aStructure, cFieldSeparator);
  } else if (Table()) {
    line = CsvRowLine(aStructure, *Table(), cFieldSeparator);
  }
  // With a comma, one empty column gives a blank line, which is left out and still answers true;
  // two empty columns give "," and are written.
  if (runtime::AllTrim(line).empty()) return true;
  line += "\r\n";
  size_t done = 0;
  while (done < line.size()) {
    // write may take fewer bytes than asked, so the loop goes on from done: 100 bytes with 60
    // taken leaves 40 from offset 60. A result of 0 sets no errno and is reported as ENOSPC.
    const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n <= 0) {
      pel2dll::WarningMessage(FileErrorText("ERROR WRITING", fullName, n < 0 ? errno : ENOSPC));
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

void ReportCentre::ImportButton() {
  OpenAFile dialog(this, "*.csr", QString::fromStdString(pel3dll::SetTempPath()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  ImportReportData(dialog.selectedFiles().front().toStdString());
}

// Appends the file's rows to those already in the table. The heading must equal the window title,
// case and outer blanks aside, before a row is added.
bool ReportCentre::ImportReportData(const std::string& path) {
  const std::optional<std::vector<std::string>> lines = ReadReportDataFile(path, WebCipherKey());
  if (!lines) {
    pel2dll::WarningMessage("Empty Report File : " + path);
    return false;
  }
  // A file enciphered under another key reads as text without a header.
  const std::string head =
      lines->empty() ? std::string() : ReportPairValue(ReportElementDecode(lines->front(), "GHeader"), "#Head");
  if (runtime::Upper(runtime::AllTrim(head)) != runtime::Upper(runtime::AllTrim(windowTitle().toStdString()))) {
    pel2dll::WarningMessage("Report File : " + path + " is not compatible with this report");
    return false;
  }
  xbase::MemTable* t = Table();
  if (!t) return false;
  const int n = t->fieldCount();
  oBBROWSER1->suspendNotification();
  for (const std::string& line : *lines) {
    if (line.find("<GItem>") == std::string::npos) continue;
    const ReportPairs pairs = ReportElementDecode(line, "GItem");
    if (!t->append()) break;
    for (int j = 1; j <= n; ++j) {
      // A key absent from the line reads as empty text: numbers and dates then keep what the
      // appended record holds, and a logical becomes false.
      const std::optional<runtime::Value> v =
          ReportValueRead(ReportPairValue(pairs, "#" + std::to_string(j)), t->field(j));
      if (v) (void)t->fieldPut(j, *v);  // read for the column: it fits
    }
  }
  oBBROWSER1->resetNotification();
  grid::GridColumn* branch = oBBROWSER1->getColumn("BRANCH");
  if (branch && oBBROWSER1->openColumnNo(branch) == 0) {
    oBBROWSER1->openColumn(branch, 1);
    // The branch column has just gone in at position 1, so one more frozen column keeps the
    // earlier ones frozen: 2 becomes 3.
    if (oBBROWSER1->frozenColumns() > 0) oBBROWSER1->setFrozenColumns(oBBROWSER1->frozenColumns() + 1);
  }
  t->goTop();
  oBBROWSER1->goTop();
  oBBROWSER1->refresh();
  SetColumnTotals();
  return true;
}

}  // namespace peldll
