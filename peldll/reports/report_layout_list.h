#pragma once
// ReportFileList: the layout registry's list ("List of Report Definition
// Files"), opened by the Report Editor's "List". It registers the report
// titles it is given that the registry lacks, shows every registry record,
// opens the current record's layout in the report kit's designer (double
// click), switches a record between its original and its customised layout
// ("U" + the original's name, copied from the original the first time it
// is opened), toggles the label flag, and opens the details dialog
// (ReportAddPrinter) on the list's own table object.
//
// Registration compares whole titles (letter case and trailing blanks
// ignored): a title that only begins another one ("Quote" beside "Quote
// Approval") is registered in its own right.
#include <QPointer>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "peldll/reports/report_layout_dialog.h"
#include "peldll/tables/reports.h"
#include "platform/report/designer/designer_window.h"
#include "peldll/windows/browse_data.h"

namespace peldll {

// {title, layout name}, in the order they are registered.
using ReportTitles = std::vector<std::pair<std::string, std::string>>;

// Appends, for each pair whose title no record holds, a record with TITLE
// and ORIGNAME as given and ADDED today (no notification); a refused
// append is warned about and that pair skipped. Leaves the order "title".
void RegisterReportTitles(Reports& reports, const ReportTitles& titles);

class ReportFileList : public BrowseData {
  Q_OBJECT

 public:
  explicit ReportFileList(QObject* owner, const ReportTitles& reports = {}, const runtime::Array& extra = {});
  // The grid lets go of the table before the table closes.
  ~ReportFileList() override;

  // Opens the current record's layout in the designer (see the header).
  // Warns "Error Copying File - Cannot Proceed" when the customised copy
  // cannot be made, and "<file> - Report Defininition File Not Found" when
  // the file to open is missing; then nothing opens. EDITED is stamped when
  // the designer opened.
  void ViewForm() override;
  // "Details": the record's window, as a double click opens it.
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  // The current record prints from its customised copy (USERNAME set anew).
  Q_INVOKABLE virtual void ReportLayoutCustomised();
  // The current record prints from its original; USERNAME stays.
  Q_INVOKABLE virtual void ReportLayoutOriginal();
  // Opens the details dialog on the current record (modal, returns at once).
  Q_INVOKABLE virtual void ReportSelectPrinter();
  // Toggles the current record's label flag.
  Q_INVOKABLE virtual void ReportSetAsLabel();

  Reports& reports() { return *reports_; }
  report::DesignerWindow* lastDesigner() const { return designer_; }
  ReportAddPrinter* lastDialog() const { return dialog_; }

 private:
  // Locks the current record, lets change write it, releases with code 10
  // and refreshes the grid. Nothing happens without a current record.
  template <class Change>
  void ChangeCurrent(Change change);

  std::shared_ptr<Reports> reports_;
  QPointer<report::DesignerWindow> designer_;
  QPointer<ReportAddPrinter> dialog_;
};

}  // namespace peldll
