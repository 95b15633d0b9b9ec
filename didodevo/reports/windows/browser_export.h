#pragma once
// REPBROWSEREXPORT: another window's grid taken over for "Export To CSV".
// "Process" copies the source grid's visible columns, in display order, and
// every row its table presents from the first on (in its order, scope and
// filter) into fields cField1, cField2 ... of the window's own grid; the
// source stands on its first row afterwards. Preview, Print and Export stay
// disabled: only "Export To CSV" writes, to "<temporary folder><title>.csv".
#include <QPointer>

#include "didodevo/reports/windows/sales_report_base.h"

namespace didodevo::reports {

// The copy's columns: one per open column of the grid, cField<i>, with the
// column's type, length, decimals and caption (a length the column leaves
// open takes what its type needs).
peldll::ReportStructure BrowserExportShape(peldll::BBROWSERCOLORBASE& source);
// The rows the grid's columns show, from its table's first row.
peldll::ReportRows RunBrowserExport(peldll::BBROWSERCOLORBASE& source, const peldll::RunProgress& progress);

class REPBROWSEREXPORT : public SalesReportBase {
  Q_OBJECT

 public:
  REPBROWSEREXPORT(QObject* owner, peldll::BBROWSERCOLORBASE* source, const std::string& title);

  void ProcessButton() override;
  // Nothing prints from here.
  bool PrintReport(int) override { return true; }

 private:
  QPointer<peldll::BBROWSERCOLORBASE> source_;
};

// The export window over the first grid of the active window, titled with
// its caption; nothing without one.
QWidget* OpenBrowserExport(QWidget* active, QObject* owner);

}  // namespace didodevo::reports
