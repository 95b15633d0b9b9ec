/*
 * Builds an in-memory table and its grid from aStructure, totals the rows in the grid footers, and
 * sends them to a report work table or an e-mailed data file. A run goes through BrowserCreate,
 * the filling of the returned table, then BrowserInit; grid notifications stay suspended and
 * lCanClose stays false between the two. nSelected is the shared switch that decides which rows
 * the footers cover, and RowSelect, DeleteRecord and BrowserInit set it before the totals are
 * worked out again. The "COLUMNTOTAL" property set on grid columns links the footers to printing,
 * which reads it back to choose the columns of the "Other" row.
 */
#include "peldll/reports/report_centre_base.h"

#include <algorithm>
#include <set>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/shell_window.h"
#include "peldll/app/web_engine_request.h"
#include "peldll/reports/email_send.h"
#include "peldll/reports/report_data_export.h"
#include "peldll/reports/report_turn.h"
#include "peldll/windows/browser_setups.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

// Upper limit on group headings built in the grid. BrowserCreate applies it twice, when making the
// headings and when adding columns to them, and the two checks must agree or the vector is indexed
// past its end.
constexpr int kGroupHeadings = 15;

std::string Today8() { return runtime::DTOS(runtime::Date::Today()); }

// Total(0) is a total setting that is present but zero, so SetColumnTotals neither sums the
// numeric branch reference nor takes it for the column that shows the row count.
ReportColumn BranchColumn(std::string name, char type, int length, std::string heading, int width, int group) {
  return ReportColumn(std::move(name), type, length, 0, std::move(heading)).Width(width).Group(group).Closed().Total(0);
}

// The existence test comes before the read, so a column that was never marked counts as not
// totalled.
bool IsTotalled(const grid::GridColumn& c) {
  return c.valType() == 'N' && c.propertyExist("COLUMNTOTAL") && c.propertyGet("COLUMNTOTAL").logic();
}

}  // namespace

ReportCentreBase::ReportCentreBase(QObject* owner, xbase::DataServer* server, const runtime::Array& extra)
    : BrowseDataBase(owner, server, extra) {}

ReportCentreBase::~ReportCentreBase() {
  // The grid lets go of the table before the table goes.
  if (oBrowser) oBrowser->use(nullptr);
}

void ReportCentreBase::FocusGained() {
  BrowseDataBase::FocusGained();
  SetMenu({4, 989});
}

void ReportCentreBase::InsertBranchColumns() {
  // With group captions in use the branch columns join group 1, because they stand in front of the
  // other columns; otherwise they belong to no group.
  const int group = aGroupNames.empty() ? 0 : 1;
  aStructure.insert(aStructure.begin(), {BranchColumn("Branch", 'C', 30, "Branch", 150, group),
                                         BranchColumn("BranchRef", 'N', 2, "Ref", 30, group)});
}

xbase::MemTable* ReportCentreBase::BrowserCreate() {
  if (SysBranchN() > 0) InsertBranchColumns();

  std::vector<xbase::FieldSpec> fields;
  fields.reserve(aStructure.size());
  for (const ReportColumn& c : aStructure) {
    // Names are trimmed and upper-cased here and again at each getColumn lookup; both sides must
    // use the same form or the column is not found and its settings are skipped.
    fields.push_back({runtime::Upper(runtime::AllTrim(c.name)), c.type, c.length, c.decimals});
  }
  auto table = std::make_unique<xbase::MemTable>(std::move(fields));
  BBROWSERCOLOR* g = oBrowser;
  aSortColumns.clear();
  aCaptions.clear();
  // The grid is moved to the new table before table_ is replaced, because that assignment destroys
  // the previous table and the grid would still point at it.
  if (g) {
    g->use(table.get());
    g->suspendNotification();
  }
  table_ = std::move(table);
  if (!g) {
    lCanClose = false;
    return table_.get();
  }

  std::vector<PelGroupColumn> groups;
  for (size_t n = 0; n < aGroupNames.size() && n < kGroupHeadings; ++n) {
    groups.emplace_back(*g, QString::fromStdString(aGroupNames[n]), "BGROUP" + std::to_string(n + 1));
  }

  for (const ReportColumn& e : aStructure) {
    const std::string name = runtime::Upper(runtime::AllTrim(e.name));
    grid::GridColumn* c = g->getColumn(name);
    if (!c) continue;
    // A heading of "!" blanks the caption on purpose, while an empty heading leaves the caption
    // the grid already has.
    if (e.heading == "!") {
      c->setCaption(QString());
    } else if (!e.heading.empty()) {
      c->setCaption(QString::fromStdString(e.heading));
    }
    if (e.spec) c->setPicture(std::string(e.spec->picture));
    if (e.width > 0) c->setWidth(e.width);
    SortColumn sort;
    sort.name = runtime::AllTrim(e.name);
    sort.caption = c->caption();
    aSortColumns.push_back(sort);
    // Group numbers start at 1, caption n being at index n - 1. With 20 captions, a column of
    // group 16 still gets its group name and number as properties but is put under no heading.
    if (e.group > 0 && e.group <= static_cast<int>(aGroupNames.size())) {
      c->propertyPut("GROUPNAME", runtime::Value(aGroupNames[static_cast<size_t>(e.group - 1)]));
      c->propertyPut("GROUPNUMBER", runtime::Value(e.group));
      if (e.group <= kGroupHeadings) groups[static_cast<size_t>(e.group - 1)].AddColumn(c);
    }
    if (e.closed) g->closeColumn(c);
    if (e.suspendEmpty) c->setSuspendEmptyValues(*e.suspendEmpty);
    if (e.highlighted) c->propertyPut("DataHighlighted", runtime::Value(*e.highlighted));
    if (e.textFormat) c->setWordBreak(*e.textFormat);
    if (e.total && *e.total != 0 && e.spec) c->propertyPut("COLUMNTOTAL", runtime::Value(true));
    if (!e.drillDown.empty()) c->propertyPut("CDCMETHOD", runtime::Value(e.drillDown));
    if (e.editable) c->setEditable(*e.editable);
  }

  g->setFooterHeight(20);
  if (!cFreezeColumn.empty()) BrowserColumnFreeze(cFreezeColumn);
  g->RefreshSuspend();
  g->colorConditions().clear();
  if (lAlternateRows) g->SetColorCondition({});
  g->SetWindow({}, {}, 0);
  lCanClose = false;
  return table_.get();
}

void ReportCentreBase::BrowserInit(xbase::MemTable* table) {
  // Zero makes the footers cover all rows, whatever was selected in the previous run.
  nSelected = 0;
  SetColumnTotals();
  if (table && SysBranchN() > 0) {
    const std::string branch = SysBranchName();
    const int number = SysBranchN();
    for (table->goTop(); !table->eof(); table->skip(1)) {
      // The branch columns are made wide enough for the branch settings.
      if (!table->fieldPut("BRANCH", runtime::Value(branch)) || !table->fieldPut("BRANCHREF", runtime::Value(number)))
        break;
    }
  }
  lSuspend = false;
  if (oBrowser) {
    oBrowser->resetNotification();
    oBrowser->refresh();
    // The branch loop leaves the table past its last row, so it is put back on the first row
    // before the grid goes to its own top.
    if (table) table->goTop();
    oBrowser->goTop();
    oBrowser->recalculate();
  }
  lCanClose = true;
}

xbase::MemTable* ReportCentreBase::Table() const {
  if (table_) return table_.get();
  // Gives nullptr also when the grid is bound to a server that is not an in-memory table.
  return oBrowser ? dynamic_cast<xbase::MemTable*>(oBrowser->server()) : nullptr;
}

void ReportCentreBase::SetColumnTotals() {
  BBROWSERCOLOR* g = oBrowser;
  if (!g || !g->server()) return;
  if (aStructure.empty()) {
    TotalMarkedColumns();
    return;
  }
  // The totalled columns summed in one walk of the rows.
  struct Totalled {
    grid::GridColumn* column;
    int mode;
    double total = 0;
  };
  std::vector<Totalled> totalled;
  bool countShown = false;
  for (const ReportColumn& e : aStructure) {
    if (e.closed || runtime::Upper(std::string(1, e.type)) != "N") continue;
    grid::GridColumn* c = g->getColumn(runtime::Upper(runtime::AllTrim(e.name)));
    if (!c) continue;
    // Three cases: a setting above 0 is totalled, a setting of 0 or below leaves the footer alone,
    // and no setting at all makes the first such column show the count, for example "3/120" for 3
    // selected rows of 120.
    if (e.total) {
      if (*e.total > 0) totalled.push_back({c, *e.total});
    } else if (!countShown) {
      c->setFooter(QString::fromStdString(std::to_string(g->selectionRowCount()) + "/" +
                                          std::to_string(g->server()->recCount())));
      countShown = true;
    }
    if (e.editable && *e.editable) c->setEditable(true);
  }
  if (!totalled.empty()) {
    long counted = 0;
    auto add = [&](xbase::DataServer& s) {
      for (Totalled& t : totalled) t.total += t.column->value(s).number();
      ++counted;
    };
    // A negative nSelected takes neither branch, so the sums stay 0 and counted stays 0.
    if (nSelected == 0) {
      g->forEachRow(add);
    } else if (nSelected > 0) {
      g->forEachRecord(g->selectedRecnos(), add);
    }
    for (Totalled& t : totalled) {
      double total = t.total;
      // Mode 1 is a sum and anything higher an average. Values 10, 20 and 60 in mode 2 give 90 / 3
      // = 30. The test on counted prevents a division by zero when no row was visited.
      if (t.mode > 1 && counted > 0) total /= static_cast<double>(counted);
      grid::GridColumn* c = t.column;
      // Marks the column for IsTotalled, so PrintReport adds it up in the "Other" row even if
      // BrowserCreate did not mark it for want of a spec.
      c->propertyPut("COLUMNTOTAL", runtime::Value(true));
      const std::string text =
          c->picture().empty() ? runtime::NTrim(total) : runtime::Transform(runtime::Value(total), c->picture());
      c->setFooter(QString::fromStdString(runtime::AllTrim(text)));
    }
  }
  g->recalculate();
}

// Uses the grid without checking it; SetColumnTotals has already made sure that the grid and its
// server exist. Only plain sums are made here, as there is no structure to ask for an average.
void ReportCentreBase::TotalMarkedColumns() {
  BBROWSERCOLOR* g = oBrowser;
  std::vector<grid::GridColumn*> totals;
  for (int pos = 1; pos <= g->openColumnCount(); ++pos) {
    grid::GridColumn* c = g->getOpenColumn(pos);
    if (IsTotalled(*c)) totals.push_back(c);
  }
  if (totals.empty()) return;
  std::vector<double> sums(totals.size(), 0.0);
  auto add = [&](xbase::DataServer& s) {
    for (size_t i = 0; i < totals.size(); ++i) sums[i] += totals[i]->value(s).number();
  };
  if (nSelected > 0) {
    g->forEachRecord(g->selectedRecnos(), add);
  } else if (nSelected == 0) {
    g->forEachRow(add);
  }
  for (size_t i = 0; i < totals.size(); ++i) {
    grid::GridColumn* c = totals[i];
    const std::string text =
        c->picture().empty() ? runtime::NTrim(sums[i]) : runtime::Transform(runtime::Value(sums[i]), c->picture());
    c->setFooter(QString::fromStdString(runtime::AllTrim(text)));
  }
  if (g->footerHeight() == 0) g->setFooterVisible(true);
  g->recalculate();
}

// The count passed in is ignored and read from the grid instead. Clearing the selection therefore
// gives 0, which brings the footers back to all rows.
void ReportCentreBase::RowSelect(int) {
  if (lSuspend || !oBrowser) return;
  nSelected = oBrowser->selectionRowCount();
  SetColumnTotals();
}

void ReportCentreBase::BrowserColumnFreeze(const std::string& name) {
  if (!oBrowser) return;
  grid::GridColumn* c = oBrowser->getOpenColumn(runtime::Upper(runtime::AllTrim(name)));
  // Position 0 stands for a column that is not open. Otherwise the position is also the number of
  // columns to freeze: the third open column freezes three.
  const int pos = c ? oBrowser->openColumnNo(c) : 0;
  if (pos != 0) oBrowser->setFrozenColumns(pos);
}

void ReportCentreBase::DeleteRecord() {
  xbase::MemTable* table = Table();
  if (!oBrowser || !table) return;
  if (!AskDeleteRecords("Confirm Delete Selected Record(s)")) return;
  oBrowser->suspendNotification();
  // Highest record number first; the rows then close up.
  std::vector<uint32_t> rows = oBrowser->selectedRecnos();
  std::sort(rows.begin(), rows.end(), std::greater<>());
  // The descending sort puts the lowest record number last. Deleting 3, 5 and 8 gives 3 here;
  // after the pack, record 3 holds the old row 4, and the step of one row below ends on the old
  // row 6.
  const uint32_t at = rows.empty() ? oBrowser->currentRecno() : rows.back();
  for (uint32_t r : rows) {
    if (table->goTo(r)) (void)table->deleteRecord();  // a row just reached in memory deletes
  }
  table->pack();
  // The selection refers to record numbers from before the pack, so it is cleared before
  // notifications resume and the totals are remade.
  oBrowser->selectNone();
  oBrowser->resetNotification();
  nSelected = 0;
  SetColumnTotals();
  // The last row deleted was the lowest; its place now holds the row that
  // followed it. The list goes on one row after that, or at the top.
  if (at == 0 || !table->goTo(at) || !table->skip(1) || table->eof()) table->goTop();
  oBrowser->followServer();
  oBrowser->refresh();
}

std::vector<uint32_t> ReportCentreBase::OutputRecnos() const {
  std::vector<uint32_t> rows = oBrowser ? oBrowser->selectedRecnos() : std::vector<uint32_t>();
  xbase::MemTable* table = Table();
  // One selected row counts as no selection: with 1 of 40 rows selected, all 40 are returned.
  if (rows.size() >= 2 || !table) return rows;
  rows.clear();
  // The walk moves the table's own row pointer even though the method is const, so the position is
  // saved here and restored afterwards.
  const uint32_t at = table->recNo();
  for (table->goTop(); !table->eof(); table->skip(1)) rows.push_back(table->recNo());
  table->goTo(at);
  return rows;
}

bool ReportCentreBase::PrintButton() {
  // Stays alive until the return expression has been evaluated, so it covers the whole of
  // PrintReport as well as the Refused check.
  const ReportPrint print;
  return PrintReport(2) && !ReportPrint::Refused();
}

bool ReportCentreBase::PreviewButton() {
  const ReportPrint print;
  return PrintReport(1) && !ReportPrint::Refused();
}

// The mode is not used at this level. When there are rows but no work table object, or no grid, no
// branch is taken and the result is false without a message.
bool ReportCentreBase::PrintReport(int) {
  bool result = false;
  xbase::MemTable* t = Table();
  ReportServer* work = oReportServer.get();
  if (!t || t->recCount() == 0) {
    pel2dll::InfoMessage("No Records Found");
  } else if (work && !work->isOpen()) {
    // Without its work table the report would print nothing, or old rows.
    // A turn refused was told already.
    if (!ReportPrint::Refused()) pel2dll::WarningMessage("Unable To Connect To Data Source - Try Again");
  } else if (work && oBrowser) {
    oBrowser->suspendNotification();
    bool appended = true;
    // append() stands on the left of && so that it still runs after an earlier failure, while one
    // failure keeps the flag false to the end.
    auto append = [&] { appended = work->table().append() && appended; };
    auto copyRow = [&] {
      append();
      work->RecordPut2(*t);
      // Starts at 1 because the row itself is the first line: a spacing of 3 adds two blank rows,
      // and 0 or 1 adds none.
      for (int i = 1; i < nLineSpacing; ++i) append();
    };
    // Fetched separately from OutputRecnos, whose result does not tell whether the user chose the
    // rows or all were taken by default. The "Other" row makes sense only in the first case.
    const std::vector<uint32_t> selected = oBrowser->selectedRecnos();
    for (uint32_t r : OutputRecnos()) {
      if (t->goTo(r)) copyRow();
    }
    if (selected.size() >= 2) {
      if (lTotalNonSelected) {
        std::string labelField;
        std::vector<std::string> totalled;
        for (int pos = 1; pos <= oBrowser->openColumnCount(); ++pos) {
          const grid::GridColumn* c = oBrowser->getOpenColumn(pos);
          // The label goes into the first open character column, following the grid's current
          // column order.
          if (labelField.empty() && c->valType() == 'C') labelField = c->fieldName();
          if (IsTotalled(*c)) totalled.push_back(c->fieldName());
        }
        if (!totalled.empty()) {
          const std::set<uint32_t> chosen(selected.begin(), selected.end());
          // Adds the single record into which all unselected rows are then accumulated; no further
          // append may come before that loop ends.
          append();
          // A label column narrower than "Other" shows what fits of it.
          if (!labelField.empty() && !work->fieldPut(labelField, runtime::Value("Other"))) {
            (void)work->fieldPut(labelField, runtime::Value(std::string("Other").substr(
                                                 0, work->field(work->fieldPos(labelField)).length)));
          }
          // A set, so a column that overflows on many rows is named once in the warning.
          std::set<std::string> dropped;
          for (t->goTop(); !t->eof(); t->skip(1)) {
            if (chosen.count(t->recNo())) continue;
            for (const std::string& column : work->RecordPut2Plus(*t, totalled)) dropped.insert(column);
          }
          if (!dropped.empty()) {
            std::string names;
            for (const std::string& column : dropped) names += (names.empty() ? "" : ", ") + column;
            pel2dll::WarningMessage("The 'Other' Row Leaves Out Values Too Large For Its Total : " + names);
          }
          for (int i = 1; i < nLineSpacing; ++i) append();
        }
      }
    }
    oBrowser->resetNotification();
    t->goTop();
    oBrowser->goTop();
    result = appended;
    if (!appended) pel2dll::WarningMessage("Unable To Print - Try Again : " + work->status().message());
  }
  // work points into oReportServer, so everything needed from it, including the status message
  // above, must be read before this. A subclass has to create a new work table for each print.
  if (oReportServer) oReportServer->close();
  oReportServer.reset();
  return result;
}

std::string ReportCentreBase::ReportDataFileName() const {
  const std::string name = runtime::AllTrim(windowTitle().toStdString()) + "-" + Today8();
  // Slashes in the window title would be read as folder separators: a title "Stock/Value" becomes
  // "Stock-Value-" followed by today's eight digits.
  const std::string safe = runtime::StrTran(runtime::StrTran(name, "/", "-"), "\\", "-");
  return pel3dll::CreateFilePath(pel3dll::SetTempPath(), safe + ".csr");
}

void ReportCentreBase::ExportButton() {
  const std::string caption = runtime::AllTrim(windowTitle().toStdString());
  const std::string reportName = caption + "-" + Today8();
  xbase::MemTable* rows = Table();
  // Without a table the report text is just the heading element.
  const std::string text = rows ? ReportDataText(caption, *rows) : ReportElement("GHeader", {{"#Head", caption}});
  const std::string address = GetEmailReport();
  if (runtime::AllTrim(address).empty()) {
    pel2dll::WarningMessage("No Report E-mail Address Is Set - Report Not Exported");
    return;
  }
  const std::string file = ReportDataFileName();
  // An empty string means success; any other text is shown to the user and no mail window opens.
  const std::string error = WriteReportDataFile(file, text, WebCipherKey());
  if (!error.empty()) {
    pel2dll::WarningMessage(error);
    return;
  }
  // The array is read by position, so the order must be kept. Attachments and destinations are
  // arrays in their own right, even with a single entry.
  runtime::Array params{runtime::Value(runtime::Array{runtime::Value(file)}),
                        runtime::Value("Please See Attached Report " + reportName),
                        runtime::Value("Report " + reportName),
                        runtime::Value(runtime::Array{runtime::Value(address)}),
                        runtime::Value(LicenceName()),
                        runtime::Value(GetEmailAccount()),
                        runtime::Value(runtime::Array{
                            runtime::Value(runtime::Array{runtime::Value(""), runtime::Value(0), runtime::Value(0)})}),
                        runtime::Value(runtime::Array{})};
  ExportMail(params);
}

void ReportCentreBase::ExportMail(const runtime::Array& params) {
  QObject* owner = WindowOwner(static_cast<QObject*>(this));
  // The mail window object is a local, so it lives only until Show returns.
  EmailSend mail(owner, 0, nullptr, params);
  mail.Show();
}

}  // namespace peldll
