/*
 * Supports report runs on both sides of the walk: matching values against a stored selection,
 * putting result rows into a work table, and comparing a report's grid shape with its work table
 * and layout. ReportTableFill maps the columns once, then takes rows one by one, by a quick path
 * when shape and table line up and otherwise value by value. ReportShapeProblems collects its
 * findings as texts and does not stop at the first.
 */
#include "peldll/reports/report_run.h"

#include <cmath>

#include "peldll/tables/field_fit.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

std::string Upper(std::string_view s) { return runtime::Upper(runtime::AllTrim(s)); }

// Gives "N 5.2" for type N, length 5 and 2 decimals, and "C 20" when there are no decimals.
std::string Shape(char type, int length, int decimals) {
  std::string s(1, type);
  s += " " + std::to_string(length);
  if (decimals != 0) s += "." + std::to_string(decimals);
  return s;
}

// name must already be trimmed and in upper case, since only the column's side is converted. The
// result points into shape and lives no longer than it.
const ReportColumn* ColumnOf(const ReportStructure& shape, const std::string& name) {
  for (const ReportColumn& c : shape) {
    if (Upper(c.name) == name) return &c;
  }
  return nullptr;
}

void Fields(const report::Band* band, std::vector<std::string>& out) {
  if (band == nullptr) return;
  for (const report::Element& e : band->elements) {
    if (e.kind == report::ElementKind::kField) out.push_back(e.field);
  }
}

// Walks the section and its children recursively. A field printed in several places is listed each
// time, so a missing one yields a problem for each place.
void Fields(const report::Section& section, std::vector<std::string>& out) {
  Fields(section.header ? &*section.header : nullptr, out);
  Fields(&section.detail, out);
  Fields(section.footer ? &*section.footer : nullptr, out);
  for (const report::Group& g : section.groups) {
    Fields(g.header ? &*g.header : nullptr, out);
    Fields(g.footer ? &*g.footer : nullptr, out);
  }
  for (const report::Section& child : section.children) Fields(child, out);
}

}  // namespace

bool NoProgress(unsigned, unsigned) { return true; }

// A number never equals a text, and values of other kinds match nothing.
bool SameListValue(const runtime::Value& a, const runtime::Value& b) {
  if (a.isNumber() && b.isNumber()) return a.number() == b.number();
  return a.isText() && b.isText() && a.text() == b.text();
}

bool IsInList(const runtime::Value& value, const runtime::Array& selection) {
  if (selection.empty()) return true;
  // Zero lifts the restriction only when it stands alone: {0, 5} holds 0 and 5 but not 3.
  if (selection.size() == 1 && selection[0].isNumber() && selection[0].number() == 0) return true;
  for (const runtime::Value& e : selection) {
    if (SameListValue(value, e)) return true;
  }
  return false;
}

namespace {

// True when value surely fits field, cheaply (no text made): a value of the
// field's type well inside its width. False leaves it to FitProblem.
bool PlainlyFits(const runtime::Value& value, const xbase::FieldSpec& field) {
  switch (field.type) {
    case 'N': {
      if (!value.isNumber()) return false;
      // Whole digits the width leaves (a negative value's sign takes one),
      // less one for a rounding that carries: a thickness of 12.00 in N 5,2
      // fits as it stands.
      const double n = value.number();
      const int whole = (field.decimals > 0 ? field.length - field.decimals - 1 : field.length) - (n < 0 ? 1 : 0);
      if (whole < 1 || whole > 16) return false;
      double bound = 1;
      for (int i = 0; i < whole; ++i) bound *= 10;
      // In N 5,2 a positive value has 5 - 2 - 1 = 2 whole digits, so bound is 100: 98.5 passes,
      // while 99.5 is left to FitProblem. For -8.5 the sign leaves one digit and bound is 10, and
      // 8.5 < 9 passes. A NaN fails the comparison and is left to FitProblem too.
      return std::fabs(n) < bound - 1;
    }
    case 'C':
      // Bytes bound the characters.
      return value.isText() && value.text().size() <= static_cast<size_t>(field.length);
    case 'M':
      return value.isText();
    case 'D':
      return value.isDate();
    case 'L':
      return value.isLogic();
    default:
      return false;
  }
}

}  // namespace

ReportTableFill::ReportTableFill(xbase::MemTable& t, const ReportStructure& shape) : t_(t) {
  for (const ReportColumn& c : shape) {
    positions_.push_back(t.fieldPos(c.name));
    // Positions count from 1. Columns at 1, 2 keep inPlace_ true; 1, 3 clears it for good. Further
    // table fields after the shape's columns do not matter.
    inPlace_ = inPlace_ && positions_.back() == static_cast<int>(positions_.size());
  }
}

bool ReportTableFill::operator()(const ReportRow& row) {
  if (!ok_) return false;
  if (inPlace_ && row.size() <= positions_.size()) {
    bool plain = true;
    // Nil passes without a check. The first value that does not plainly fit ends the loop and
    // sends the row to the slower path, which may still accept it.
    for (size_t i = 0; plain && i < row.size(); ++i)
      plain = row[i].isNil() || PlainlyFits(row[i], t_.field(positions_[i]));
    if (plain) return ok_ = t_.appendRow(row);
  }
  // The row goes in whole, in one append; a value that does not fit leaves
  // the row with the values before it.
  std::vector<runtime::Value> values(static_cast<size_t>(t_.fieldCount()));
  for (size_t i = 0; ok_ && i < row.size() && i < positions_.size(); ++i) {
    // Position 0 marks a shape column the table lacks; its value is left out.
    if (positions_[i] == 0) continue;
    // The grid's table keeps any number; the work table it prints through
    // would refuse one too wide, so the grid refuses it first.
    ok_ = FitProblem(row[i], t_.field(positions_[i])).empty();
    if (ok_) values[static_cast<size_t>(positions_[i] - 1)] = row[i];
  }
  // The append stands before ok_ so that it runs even after a refused value; the other order would
  // skip it.
  ok_ = t_.appendRow(values) && ok_;
  return ok_;
}

// Reads only rows.rows; aborted and refused are for the caller to look at.
bool FillReportTable(xbase::MemTable& t, const ReportStructure& shape, const ReportRows& rows) {
  ReportTableFill fill(t, shape);
  for (const ReportRow& row : rows.rows) {
    if (!fill(row)) return false;
  }
  return true;
}

std::vector<std::string> ReportShapeProblems(std::string_view report, const ReportStructure& shape,
                                             const std::vector<xbase::FieldSpec>& workTable,
                                             std::string_view workTableName, const report::Layout* layout) {
  std::vector<std::string> problems;
  const std::string head = std::string(report) + ": ";
  const std::string table = runtime::AllTrim(workTableName);
  // The check goes from the work table to the shape, so a grid column the work table lacks is not
  // reported.
  for (const xbase::FieldSpec& f : workTable) {
    const std::string name = Upper(f.name);
    const ReportColumn* c = ColumnOf(shape, name);
    if (c == nullptr) {
      problems.push_back(head + "column " + name + " of the work table " + table + " is not in the grid");
    } else if (c->type != f.type || c->length != f.length || c->decimals != f.decimals) {
      problems.push_back(head + "column " + name + " is " + Shape(c->type, c->length, c->decimals) +
                         " in the grid but " + Shape(f.type, f.length, f.decimals) + " in the work table " + table);
    }
  }
  if (layout == nullptr) return problems;
  // The names the layout may use for the work table.
  std::string base = Upper(table);
  if (const size_t dot = base.rfind('.'); dot != std::string::npos) base.resize(dot);
  // For a work table REPTEST.DBF the base is REPTEST. A source with file reptest.dbf and alias RT
  // adds RT, so RT->QTY is checked just as REPTEST->QTY is.
  std::vector<std::string> aliases = {base};
  for (const report::Source& s : layout->sources) {
    std::string file = Upper(s.file);
    if (const size_t dot = file.rfind('.'); dot != std::string::npos) file.resize(dot);
    if (file == base) aliases.push_back(Upper(s.alias));
  }
  std::vector<std::string> fields;
  Fields(layout->body, fields);
  for (const auto* band : {&layout->reportHeader, &layout->pageHeader, &layout->pageFooter, &layout->reportFooter}) {
    Fields(*band ? &**band : nullptr, fields);
  }
  for (const std::string& field : fields) {
    std::string name = Upper(field);
    if (const size_t arrow = name.find("->"); arrow != std::string::npos) {
      const std::string alias = name.substr(0, arrow);
      bool ours = false;
      for (const std::string& a : aliases) ours = ours || a == alias;
      if (!ours) continue;  // another source's field
      name = name.substr(arrow + 2);
    }
    bool found = false;
    for (const xbase::FieldSpec& f : workTable) found = found || Upper(f.name) == name;
    if (!found) problems.push_back(head + "the layout prints " + name + ", which the work table " + table + " lacks");
  }
  return problems;
}

// Turns the table description's columns into field specs and leaves the comparison to the other
// overload, which also cuts the extension from the file name when it matches aliases.
std::vector<std::string> ReportShapeProblems(std::string_view report, const ReportStructure& shape,
                                             const TableDesc& workTable, const report::Layout* layout) {
  std::vector<xbase::FieldSpec> fields;
  for (const ColumnDesc& c : workTable.columns) fields.push_back({std::string(c.name), c.type, c.width, c.decimals});
  return ReportShapeProblems(report, shape, fields, workTable.file, layout);
}

}  // namespace peldll
