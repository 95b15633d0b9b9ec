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

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace peldll {

#define TABLE_COLUMNS Reports, "peldll/tables/reports.def"
#include "peldll/tables/table_columns.h"

// What a print uses for one layout name.
struct LayoutChoice {
  std::string layout;    // layout name, or the full path a name with a folder gave
  std::string file;      // the layout file: definitions folder + layout (+ ".rpt")
  std::string printer;   // empty: the report kit's default printer
  std::string bin;       // empty: the printer's default bin (always empty without a printer)
  bool registered = false;  // a registry row was found or added
};

class Reports : public dbServerCommon {
 public:
  explicit Reports(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description() { return ReportsDescription(); }

  // The file of a layout name: the folder, the trimmed name and ".rpt"
  // unless the name holds it. Only the name's last part is used, so a
  // stored name cannot reach outside the folder; empty when it has none.
  static std::string LayoutFile(std::string_view definitionsFolder, std::string_view name);

  // The registry's choice for a layout name, as the printing path asks
  // before every print. A name with a folder is used as it is. Otherwise the
  // name, without ".rpt" and cut or padded to 10 characters, is sought in
  // "origname" (first 10 characters, case ignored); a customised copy's name
  // ("U" + original) finds its original's row when it has none of its own.
  // Found: the customised copy when LCUSTOM is set and its file exists,
  // else the original, with the row's printer and bin. Not found: the
  // name's own layout, registered under `title` (added today) when its file
  // exists. Leaves the order "origname" selected.
  LayoutChoice LookupLayout(std::string_view name, std::string_view title,
                            std::string_view definitionsFolder);

  // Registers each {title, layout name} whose whole title (trailing blanks
  // and letter case ignored) no row holds; added today. Leaves the order
  // "title". append adds the blank row (absent: the table layer's append);
  // a refused append skips that title.
  void RegisterTitles(const std::vector<std::pair<std::string, std::string>>& titles,
                      const std::function<bool(Reports&)>& append = {});

  // {TITLE, layout} of every row marked as a label layout, from the first
  // row in the current order; the layout is the customised copy's name when
  // LCUSTOM is set.
  std::vector<std::pair<std::string, std::string>> LabelTemplates();
};

}  // namespace peldll
