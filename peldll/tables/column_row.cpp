#include "peldll/tables/column_row.h"

#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

runtime::Value InitialValue(const ColumnRow& row) {
  if (row.initial.empty()) return {};
  switch (row.column.type) {
    case 'N':
      return runtime::Val(row.initial);
    case 'L':
      return row.initial == "T";
    case 'D':
      return runtime::STOD(row.initial);
    default:
      return row.initial;
  }
}

bool PutWholeText(TableObject& table, std::string_view column, std::string_view text) {
  int pos = table.fieldPos(column);
  if (pos == 0 || text.size() > static_cast<size_t>(table.field(pos).length)) return false;
  return table.fieldPut(pos, std::string(text));
}

TableDesc MakeTableDesc(const TableFile& file, std::span<const ColumnRow> rows, std::vector<IndexDesc> indexes) {
  TableDesc desc;
  desc.className = file.className;
  desc.file = file.file;
  desc.folder = file.folder;
  desc.shared = file.shared;
  desc.order = file.order;
  desc.columns.reserve(rows.size());
  desc.administered = file.administered;
  desc.firstUse = file.firstUse;
  for (const ColumnRow& row : rows) {
    desc.columns.push_back(row.column);
    if (row.role != ColumnRole::kValue) desc.administered = true;
    if (row.role == ColumnRole::kHash || row.role == ColumnRole::kSecret) desc.sealed.push_back(row.column.name);
  }
  desc.indexes = std::move(indexes);
  return desc;
}

}  // namespace peldll
