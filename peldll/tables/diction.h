#pragma once
// DICTION: the data dictionary ("DICTION.dbf" in the data folder): one row
// per field of a described table (reference number DBFREF and name), with
// the field's type, width and decimals, whether the comma-separated export
// writes it (EFLAG), its export heading (LABEL) and the table its value is
// translated through on export (DDTABLE).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace peldll {

#define TABLE_COLUMNS DICTION, "peldll/tables/diction.def"
#include "peldll/tables/table_columns.h"

// One described field as the structure window shows it.
struct DictRow {
  std::string fldname;
  std::string ftype;
  int flength = 0;
  int decimals = 0;
  bool eflag = true;
  std::string label;
  std::string ddtable;
};

class DICTION : public dbServerCommon {
 public:
  explicit DICTION(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description() { return DICTIONDescription(); }

  // The label a column's own format names for itself ("EFLAG": EFLAG,
  // "Eflag", "", "DICTION_EFLAG"); nothing for a name that is no column.
  static std::optional<Label> GetFieldInfo(std::string_view field);

  // The "DNAME" key: the reference right-aligned in 6, then the field name
  // upper-cased and padded to 10 (5, "CLIENTREF": "     5CLIENTREF ").
  static std::string DnameKey(int dbfref, std::string_view fldname);

  // The rows of one table in the order they were added ("DbfRef").
  std::vector<DictRow> ReadRows(int dbfref);
  // Writes the rows of one table under one lock of the whole file: a field
  // without a row gets one (with DBFREF and DBFNAME, the table's name
  // trimmed and upper-cased); every row receives the shown values. Never
  // deletes a row. False, with nothing written, when the lock fails.
  bool SaveRows(int dbfref, std::string_view tableName, const std::vector<DictRow>& rows);

  // The comma-separated export of a table's data as the rows steer it.
  // translate(value, upper-cased DDTABLE) gives the text of a translated value.
  using Translate = std::function<std::string(const runtime::Value&, const std::string&)>;
  // The heading line: the trimmed LABELs of the exported rows; empty when
  // no row is exported (then no line is written at all).
  static std::string HeadingLine(const std::vector<DictRow>& rows);
  // One line of the exported fields of the source's current row: "N" as the
  // number without blanks, "D" as dd/mm/yyyy, "L" as True or False, other
  // types as the trimmed text; a value holding a comma or a quote is quoted.
  static std::string ExportLine(const std::vector<DictRow>& rows, xbase::DataServer& source,
                                const Translate& translate = {});
};

}  // namespace peldll
