#pragma once
// Reports: the report-layout registry ("Reports.dbf" in the data folder).
// One row per layout file (".rpt" in the report definitions folder): its
// title, original name, the user's customised copy and whether printing
// uses it, printer and paper bin, the label-layout flag, and the dates the
// row was added and the layout last edited.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "helpers/pel3dll/record_edit.h"
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace peldll {

#define TABLE_COLUMNS Reports, "peldll/tables/reports.def"
#include "peldll/tables/table_columns.h"

class Reports : public dbServerCommon {
 public:
  explicit Reports(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description() { return ReportsDescription(); }

  // Registers each {title, layout name} whose whole title (trailing blanks
  // and letter case ignored) no row holds; added today. Leaves the order
  // "title". Each row is one scoped edit; tell tells a refused append, put
  // or commit (absent: nothing is told), and a refused title is skipped
  // with nothing of it left behind.
  void RegisterTitles(const std::vector<std::pair<std::string, std::string>>& titles,
                      pel3dll::EditTeller tell = nullptr);

  // {TITLE, layout} of every row marked as a label layout, from the first
  // row in the current order; the layout is the customised copy's name when
  // LCUSTOM is set.
  std::vector<std::pair<std::string, std::string>> LabelTemplates();
};

}  // namespace peldll
