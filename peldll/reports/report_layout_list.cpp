/*
 * Runs the registry list on one Reports table shared by the grid, the commands and the details
 * dialog, so the table's current record is the one a command acts on. The constructor registers
 * missing titles before the grid is attached. Flag and name changes go through ChangeCurrent;
 * ViewForm picks the file, makes the customised copy if needed, opens the designer and only then
 * stamps the record.
 */
#include "peldll/reports/report_layout_list.h"

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/record_helpers.h"
#include "peldll/app/report_print.h"
#include "peldll/app/shell_window.h"
#include "peldll/reports/report_layout_files.h"
#include "peldll/windows/browser_setups.h"
#include "peldll/windows/window_services.h"
#include "platform/report/designer/designer_window.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

void RegisterReportTitles(Reports& reports, const ReportTitles& titles) {
  reports.RegisterTitles(titles, [](const std::string& text, bool information) {
    if (information) {
      pel2dll::InfoMessage(text);
    } else {
      pel2dll::WarningMessage(text);
    }
  });
}

ReportFileList::ReportFileList(QObject* owner, const ReportTitles& reports, const runtime::Array& extra)
    : BrowseData(owner, nullptr, extra), reports_(std::make_shared<Reports>()) {
  setWindowTitle("List of Report Definition Files");
  RegisterReportTitles(*reports_, reports);
  reports_->goTop();
  ReportFileBrowser(*oGrid, *reports_);
  setAMenu({3, 4, 997});
}

// reports_ is released after this body, while oGrid comes from the base class, which is destroyed
// later, so the grid must drop its table here.
ReportFileList::~ReportFileList() { oGrid->use(nullptr); }

template <class Change>
void ReportFileList::ChangeCurrent(Change change) {
  Reports& r = *reports_;
  if (r.eof()) return;
  {
    pel2dll::RecordEdit edit(r, pel2dll::EditMode::kLock, false);
    if (edit) {
      change(edit);
      (void)edit.commit(xbase::kNotifyFileChange);  // a refusal is told; the grid shows what is stored
    }
  }
  oGrid->refresh();
}

void ReportFileList::ReportLayoutOriginal() {
  ChangeCurrent([](pel2dll::RecordEdit& e) { e.put("LCUSTOM", runtime::Value(false)); });
}

void ReportFileList::ReportLayoutCustomised() {
  Reports& r = *reports_;
  ChangeCurrent([&r](pel2dll::RecordEdit& e) {
    e.put("LCUSTOM", runtime::Value(true));
    // Stores only the name, STOCK.RPT giving USTOCK.RPT; the file itself is copied by ViewForm
    // when first opened.
    e.put("USERNAME", runtime::Value(CustomisedName(r.fieldGet("ORIGNAME").text())));
  });
}

void ReportFileList::ReportSetAsLabel() {
  Reports& r = *reports_;
  ChangeCurrent([&r](pel2dll::RecordEdit& e) { e.put("LABELFILE", runtime::Value(!r.fieldGet("LABELFILE").logic())); });
}

void ReportFileList::ViewForm() {
  Reports& r = *reports_;
  if (r.eof()) return;
  const uint32_t recno = r.recNo();
  const std::string origName = runtime::AllTrim(r.fieldGet("ORIGNAME").text());
  std::string toOpen = ReportDefFullFileName(origName);
  bool good = true;
  if (r.fieldGet("LCUSTOM").logic()) {
    std::string userName = runtime::AllTrim(r.fieldGet("USERNAME").text());
    if (userName.empty()) {
      userName = CustomisedName(origName);
      pel2dll::RecordEdit edit(r, pel2dll::EditMode::kLock, false);
      edit.put("USERNAME", runtime::Value(userName));
      // If the name could not be stored, the record would not point to its copy, so nothing is
      // copied or opened.
      if (!edit.commit(xbase::kNotifyFieldChange)) return;
    }
    const std::string customised = ReportDefFullFileName(userName);
    if (LayoutExists(customised)) {
      toOpen = customised;
    } else if (CopyLayout(toOpen, customised)) {
      toOpen = customised;
    } else {
      pel2dll::WarningMessage(kCopyFailed);
      // toOpen still names the original here; good keeps it from being opened and edited in place
      // of the copy. If the original is missing too, the second warning follows.
      good = false;
    }
  }
  if (!LayoutExists(toOpen)) {
    pel2dll::WarningMessage(toOpen + std::string(kLayoutNotFound));
    good = false;
  }
  if (!good) return;
  designer_ = OpenInDesigner(toOpen);
  if (designer_) StampEdited(r, recno);
  oGrid->refresh();
}

void ReportFileList::ReportSelectPrinter() {
  if (reports_->eof()) return;
  QObject* owner = WindowOwner(static_cast<QObject*>(this));
  auto* dialog = new ReportAddPrinter(owner, reports_);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // A clone leaves the shared table on its new record, so the grid follows the table first and
  // then redraws. With this as context, the connection ends when the list is destroyed.
  connect(dialog, &QDialog::finished, this, [this] {
    oGrid->followServer();
    oGrid->refresh();
  });
  dialog_ = dialog;
  dialog->open();
}

}  // namespace peldll
