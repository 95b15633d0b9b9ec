#pragma once
// A report's run outside its window: the walk over the source tables under
// the criteria is a function, criteria in, rows out, beside the report
// window. The window's ProcessButton calls it through ReportCentre::Run
// (which makes the grid, moves the bars and answers Abort); a test calls it
// without a window.
//
// The row shape is declared once, as the report's ReportStructure: the run
// function fills rows in its column order, the window's grid is built from
// it, and ReportShapeProblems checks it against the report's work table and
// layout.
//
//   struct StockCriteria { std::vector<int> types; };              // the criteria
//   const ReportStructure& StockShape();                            // the row shape
//   ReportRows RunStock(const StockCriteria&, const RunProgress&);  // the walk
//   void StockReport::ProcessButton() {
//     Run(StockShape(), [&](const RunProgress& p) { return RunStock(Criteria(), p); });
//   }
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "peldll/reports/report_structure.h"
#include "peldll/tables/table_desc.h"
#include "platform/report/layout.h"
#include "platform/runtime/value.h"
#include "platform/xbase/mem_table.h"
#include "platform/xbase/schema.h"

namespace peldll {

// One result row: a value per column of the shape, in its order.
using ReportRow = std::vector<runtime::Value>;

struct ReportRows {
  std::vector<ReportRow> rows;
  bool aborted = false;  // the run stopped early: the rows are what it had
  // A table the run reads could not be read (held elsewhere, its index
  // damaged): why, naming it. The run then has no rows; the window tells it
  // and shows none.
  std::string refused;
};

// Told before each source record: its position (1-based) and the number of
// records; false asks the run to stop (Abort).
using RunProgress = std::function<bool(unsigned position, unsigned count)>;

// A progress that never stops a run (tests, non-interactive runs).
bool NoProgress(unsigned position, unsigned count);

// Membership of a value in a stored selection: an empty selection and
// {0} (" Not Specified" alone) hold every value; otherwise the value must
// equal one of the elements (numbers compared as numbers).
bool IsInList(const runtime::Value& value, const runtime::Array& selection);
// Whether two list values are equal: numbers as numbers, texts exactly.
bool SameListValue(const runtime::Value& a, const runtime::Value& b);

// Takes each row as a run makes it, in the run's order; false asks the run
// to stop (the row could not be kept). A run of many rows hands them on so
// that no one holds them all as values.
using RowSink = std::function<bool(ReportRow&&)>;

// The rows a run of the sink form hands on, held as a whole: run(sink)
// returns true when it stopped early.
template <class SinkRun>
ReportRows HoldRows(SinkRun run) {
  ReportRows out;
  out.aborted = run([&out](ReportRow&& row) {
    out.rows.push_back(std::move(row));
    return true;
  });
  return out;
}

// Puts rows into a work table as they come, matching each shape column to
// t's field of that name (t may hold more columns, such as the branch
// columns). A row whose value does not fit its field's type, width or
// decimals is refused (false), the rows before it kept; every later row is
// refused too.
class ReportTableFill {
 public:
  ReportTableFill(xbase::MemTable& t, const ReportStructure& shape);
  bool operator()(const ReportRow& row);
  bool ok() const { return ok_; }

 private:
  xbase::MemTable& t_;
  std::vector<int> positions_;
  // The shape's columns are the table's first ones, in the same order: a
  // row goes in as it stands.
  bool inPlace_ = true;
  bool ok_ = true;
};

// Appends the rows to t through a ReportTableFill. False, and the rows so
// far kept, when a value does not fit its field's type, width or decimals.
bool FillReportTable(xbase::MemTable& t, const ReportStructure& shape, const ReportRows& rows);

// Where the grid structure, the work table and the layout disagree, one text
// each, naming the report and the column:
//  - a column of the work table that the shape lacks or holds with another
//    type, width or decimals (the print copies grid rows by column name);
//  - a field the layout prints from the work table that the work table lacks.
// Empty when they agree. The layout's fields count when they are bare
// ("QTY") or name the work table's alias or file base name ("REPTEST->QTY").
std::vector<std::string> ReportShapeProblems(std::string_view report, const ReportStructure& shape,
                                             const std::vector<xbase::FieldSpec>& workTable,
                                             std::string_view workTableName, const report::Layout* layout);
std::vector<std::string> ReportShapeProblems(std::string_view report, const ReportStructure& shape,
                                             const TableDesc& workTable, const report::Layout* layout);

}  // namespace peldll
