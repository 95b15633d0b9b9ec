#include "peldll/tables/table_desc.h"

#include "peldll/tables/file_name.h"
#include "platform/runtime/strfuncs.h"
#include "platform/runtime/symbol.h"

namespace peldll {

xbase::TableSpec TableDesc::Spec() const {
  xbase::TableSpec spec;
  spec.file = GetcNameRule(file);
  for (const ColumnDesc& c : columns) {
    spec.fields.push_back(xbase::FieldSpec{runtime::Upper(c.name), c.type, c.width, c.decimals});
  }
  if (!indexes.empty()) {
    xbase::IndexSpec production;  // empty file name: the table's structural CDX
    for (const IndexDesc& index : indexes) {
      for (const OrderDesc& o : index.orders) {
        production.tags.push_back(
            xbase::TagSpec{std::string(o.tag), std::string(o.key), std::string(o.condition), !o.ascending, o.unique});
      }
    }
    spec.indexes.push_back(std::move(production));
  }
  return spec;
}

int TableDesc::ColumnPos(std::string_view name) const {
  for (size_t i = 0; i < columns.size(); ++i) {
    const ColumnDesc& c = columns[i];
    if (runtime::SameName(c.name, name) || (!c.symbol.empty() && runtime::SameName(c.symbol, name))) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

std::vector<FieldDescEntry> MakeFieldDesc(const TableDesc& desc) {
  std::vector<FieldDescEntry> out;
  out.reserve(desc.columns.size());
  for (const ColumnDesc& c : desc.columns) {
    std::string_view symbol = c.symbol.empty() ? c.name : c.symbol;
    out.push_back(FieldDescEntry{runtime::Upper(symbol), std::string(c.name), c.format});
  }
  return out;
}

std::vector<IndexListEntry> MakeIndexList(const TableDesc& desc) {
  std::vector<IndexListEntry> out;
  for (const IndexDesc& index : desc.indexes) {
    IndexListEntry e{std::string(index.file), std::string(index.folder), {}};
    for (const OrderDesc& o : index.orders) {
      e.orders.push_back(
          IndexOrderEntry{std::string(o.tag), true, o.ascending, std::string(o.key), std::string(o.condition)});
    }
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace peldll
