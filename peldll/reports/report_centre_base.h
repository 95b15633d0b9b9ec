#pragma once
// ReportCentreBase: the browse window under every report window. It shows
// the result of a run as a grid over an in-memory table built from one
// column structure (aStructure), keeps totals and averages of the numeric
// columns in the footer row, prints the rows through a report work table
// and sends them out as a report data file.
//
// A run, as a report window carries it out:
//   aStructure = {{"PRODUCT", 'C', 30, 0, "Product"},
//                 ReportColumn("VALUE", 'N', 12, 2, "Value").Spec(Dollar12).Total(1)};
//   xbase::MemTable* t = BrowserCreate();     // new empty table, grid rebuilt
//   for (each source record) { t->append(); t->fieldPut("PRODUCT", ...); }
//   BrowserInit(t);                           // totals over all rows, grid shown
// A print, as its PrintReport does it (under the Print or Preview button's
// turn of the work table, report_turn.h):
//   oReportServer = std::make_unique<RepWork>();   // the work table, empty
//   if (!ReportCentre::PrintReport(mode)) return false;   // nothing to print
//   AEmailgoprint({"Title"}, 1, cReportName, mode,
//                 {LicenceName(), "Title", period, cListBoxReportLabel, ...},  // head1, head2 ...
//                 cReportName, 1, false);   // output name, copies, no PDF copy
//   oReportServer.reset();
//   return true;
//
// Before the first BrowserCreate the window's grid is set (SetBrowser); the
// report centre does that itself.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "peldll/reports/report_structure.h"
#include "peldll/tables/report_server.h"
#include "peldll/windows/browse_data.h"
#include "platform/xbase/mem_table.h"

namespace peldll {

class ReportCentreBase : public BrowseDataBase {
  Q_OBJECT

 public:
  ReportCentreBase(QObject* owner, xbase::DataServer* server = nullptr, const runtime::Array& extra = {});
  ~ReportCentreBase() override;

  // --- fields of the report windows
  std::unique_ptr<ReportServer> oReportServer;  // set by PrintReport of the report window; empty between prints
  std::string cReportName;                      // layout name handed to AEmailgoprint
  ReportStructure aStructure;
  std::vector<std::string> aGroupNames;  // caption of group n at n - 1
  runtime::Array aGraphChoices;          // {label, number} pairs of the report's graphs
  std::string cFreezeColumn;             // freeze up to this column; empty: none
  // Footer totals: -1 none (select none), 0 all rows, above 0 the selected rows.
  int nSelected = 0;
  bool lTotalNonSelected = false;  // print the rows not selected as one "Other" row
  int nLineSpacing = 0;            // work-table rows per printed row (0 and 1: one)
  bool lAbort = false;
  std::string cExportName;
  bool lCanClose = true;  // no run under way
  bool lAlternateRows = false;

  // The rows on show: the table of the last BrowserCreate, else an
  // in-memory table that a subclass bound to the grid itself; nullptr
  // before either.
  xbase::MemTable* Table() const;

  // --- the run
  // Inserts the branch columns when branches are in use, makes a new empty
  // table of the structure's fields, rebuilds the grid on it (captions,
  // pictures, widths, groups, closed columns, drill-downs, freeze, banding)
  // and leaves the grid's notifications suspended. lCanClose is false after.
  // REQUIRES: the window has its grid.
  virtual xbase::MemTable* BrowserCreate();
  // Totals over all rows (nSelected 0), branch name and number into every
  // row when branches are in use, notifications on, grid refreshed on its
  // first row, lSuspend and lCanClose as after set-up.
  virtual void BrowserInit(xbase::MemTable* table);
  // The footer of every open numeric column: its sum or average over the
  // rows nSelected names, or the count "selected/all" on the first column
  // without a total setting. An average divides by the rows counted
  // whenever there are any. Without a structure, the open numeric columns
  // marked "COLUMNTOTAL" get their sums.
  void SetColumnTotals();
  // A change of the selected rows: nSelected becomes their count and the
  // footers follow (not while lSuspend).
  void RowSelect(int count) override;

  // --- the column operations (take effect at the next BrowserCreate)
  void StructurePut(const ReportStructure& structure) { aStructure = structure; }
  void RemoveColumn(const std::vector<std::string>& names) { StructureRemoveColumns(aStructure, names); }
  void AddColumn(const std::vector<std::string>& names) { StructureAddColumns(aStructure, names); }
  void ColumnHeadingChange(const std::vector<std::pair<std::string, std::string>>& pairs) {
    StructureHeadingChange(aStructure, pairs);
  }
  void StructureArraySort(const std::vector<int>& positions) { StructureSort(aStructure, positions); }
  // Freezes the grid up to the named open column; nothing for a closed or
  // unknown one.
  void BrowserColumnFreeze(const std::string& name);
  void SetLineSpacing(int n) { nLineSpacing = n; }

  // --- commands
  // Deletes the selected result rows after "Confirm Delete Selected
  // Record(s)"; only the in-memory rows change. Afterwards the table stands
  // one row after the place of the first deleted row (the first row when
  // that is past the end), no row is selected and the footers cover all
  // rows. Also the Delete key.
  Q_INVOKABLE void DeleteRecord() override;
  // Mode 2 and mode 1 of the window's own PrintReport, as one ReportPrint
  // (report_turn.h): each REP* work table it fills takes the table's turn
  // before it is emptied and keeps it until the layout has read it. False
  // when a turn was refused.
  Q_INVOKABLE virtual bool PrintButton();
  Q_INVOKABLE virtual bool PreviewButton();
  // The rows that print and "Export To CSV" both take: every row in the
  // table's order when fewer than two are selected, else the selected rows
  // in selection order. Leaves the table where it was.
  std::vector<uint32_t> OutputRecnos() const;
  // Copies the OutputRecnos rows into oReportServer, each followed by nLineSpacing - 1
  // blank rows, then the "Other" row when asked (a total it cannot hold is
  // left out with a warning naming its columns); closes and clears the work
  // table on both outcomes. False, after "No Records Found", without rows;
  // false after "Unable To Connect To Data Source - Try Again" when the work
  // table did not open (only the turn's refusal when another workstation's
  // print keeps it), and after "Unable To Print - Try Again : " and the
  // reason when a row could not be added to it.
  // REQUIRES: the report window has created oReportServer.
  virtual bool PrintReport(int mode);
  // "Export": writes every row into "<caption>-<yyyymmdd>.csr" in the
  // temporary folder and opens the e-mail window to the report address.
  // Tells the user when no report address is set or the file fails.
  Q_INVOKABLE virtual void ExportButton();
  // Opens the e-mail window with the parameter array (attachments, text,
  // subject, destinations, sender name, sender address, history targets).
  virtual void ExportMail(const runtime::Array& params);

  // The report data file's full name of today's export.
  std::string ReportDataFileName() const;

 protected:
  void FocusGained() override;

  // The two branch columns BrowserCreate puts in front.
  void InsertBranchColumns();
  // SetColumnTotals for a window without a structure.
  void TotalMarkedColumns();

 private:
  std::unique_ptr<xbase::MemTable> table_;
};

}  // namespace peldll
