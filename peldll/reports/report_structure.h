#pragma once
// The column structure of a report grid: one ReportColumn per column, in
// display order. A report window fills it before each run; the report
// centre builds the grid, its footer totals, the CSV export and the report
// data file from it.
//
// The column operations below change the structure only; they take effect
// at the next BrowserCreate. Names match trimmed and in upper case, by
// prefix: a key "PRO" matches PRO1, PROTOT and PRODUCT, except that the
// column PRODUCT is removed or renamed only by the key "PRODUCT" itself.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "peldll/tables/column_formats.h"

namespace peldll {

struct ReportColumn {
  ReportColumn() = default;
  ReportColumn(std::string name_, char type_, int length_, int decimals_ = 0, std::string heading_ = {})
      : name(std::move(name_)), type(type_), length(length_), decimals(decimals_), heading(std::move(heading_)) {}

  std::string name;  // field of the grid's table and name of the column
  char type = 'C';   // C N D L M; "N" columns take part in the totals
  int length = 10;
  int decimals = 0;
  std::string heading;               // caption; "!" an empty one; empty: the grid's default
  std::optional<ColumnFormat> spec;  // picture of the cells and of the footer total
  int width = 0;                     // pixels; 0: the grid chooses
  int group = 0;                     // 1-based index into aGroupNames; 0: no group
  bool closed = false;               // in the table and the grid, but not shown
  std::optional<bool> suspendEmpty;  // empty values drawn as nothing
  std::optional<bool> highlighted;   // kept as the column property "DataHighlighted"
  std::optional<bool> textFormat;    // memo text word-wrapped
  // Footer: nullopt shows the row count "selected/all" (on the first such
  // open numeric column only); 0 nothing; 1 the sum; above 1 the average.
  std::optional<int> total;
  std::string drillDown;         // window operation a cell double click runs
  std::optional<bool> editable;  // nullopt: as the grid has it (read-only)

  // Chained settings: ReportColumn("VALUE", 'N', 12, 2, "Value").Spec(Dollar12).Total(1).
  ReportColumn& Spec(const ColumnFormat& f) {
    spec = f;
    return *this;
  }
  ReportColumn& Width(int w) {
    width = w;
    return *this;
  }
  ReportColumn& Group(int g) {
    group = g;
    return *this;
  }
  ReportColumn& Closed(bool c = true) {
    closed = c;
    return *this;
  }
  ReportColumn& SuspendEmpty(bool s = true) {
    suspendEmpty = s;
    return *this;
  }
  ReportColumn& Highlighted(bool h = true) {
    highlighted = h;
    return *this;
  }
  ReportColumn& TextFormat(bool t = true) {
    textFormat = t;
    return *this;
  }
  ReportColumn& Total(int mode) {
    total = mode;
    return *this;
  }
  ReportColumn& DrillDown(std::string operation) {
    drillDown = std::move(operation);
    return *this;
  }
  ReportColumn& Editable(bool e) {
    editable = e;
    return *this;
  }
};

using ReportStructure = std::vector<ReportColumn>;

// Marks closed every column a name matches (PRODUCT only by "PRODUCT").
void StructureRemoveColumns(ReportStructure& s, const std::vector<std::string>& names);
// Marks open every column a name matches (no exception for PRODUCT).
void StructureAddColumns(ReportStructure& s, const std::vector<std::string>& names);
// {name, heading} pairs applied in order; a later match overrides an
// earlier one (PRODUCT only by "PRODUCT").
void StructureHeadingChange(ReportStructure& s, const std::vector<std::pair<std::string, std::string>>& pairs);
// Reorders the first seven columns: position i is the new place of column i
// (a column without a position keeps its group number as its sort key);
// afterwards those seven columns are all in group 1.
void StructureSort(ReportStructure& s, const std::vector<int>& positions);

}  // namespace peldll
