/*
 * Reads a table by column name, whether it opened the file itself or was handed a table object.
 * Either way the work goes through table_, and Leave parks the cursor where Get returns nil.
 */
#include "didodevo/data/orders/named_table.h"

#include "helpers/pel3dll/paths.h"
#include "platform/os/path_resolve.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

NamedTable::NamedTable(std::string_view file) {
  std::string folder = pel3dll::SetDataPath();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // The file in any letter case, as the other workstations' engines find it.
  const std::string path = folder + std::string(file);
  // When nothing matches, the plain path is still tried, so the failure shows through isOpen().
  const std::string found = os::ResolvePath(path);
  (void)own_.open(found.empty() ? path : found);
}

NamedTable::NamedTable(std::unique_ptr<peldll::TableObject> object)
    : object_(std::move(object)), table_(&object_->table()) {}

bool NamedTable::Find(std::string_view tag, std::string_view column, double value) {
  if (!isOpen()) return false;
  if (!tag.empty() && table_->setOrder(tag)) {
    // With the tag present its answer is final: a miss does not start a scan.
    if (table_->seek(runtime::Value(value)) && table_->found()) return true;
    Leave();
    return false;
  }
  (void)table_->setOrder(0);
  const int pos = table_->fieldPos(column);
  if (pos <= 0) return false;
  // Reads the records one by one in file order, so the first match in the file wins.
  for (bool more = table_->goTop(); more && !table_->eof(); more = table_->skip(1)) {
    if (table_->fieldGet(pos).number() == value) return true;
  }
  Leave();
  return false;
}

void NamedTable::Leave() {
  if (isOpen() && table_->goBottom()) (void)table_->skip(1);
}

runtime::Value NamedTable::Get(std::string_view column) {
  if (!OnRecord()) return {};
  const int pos = table_->fieldPos(column);
  if (pos <= 0) return {};
  return table_->fieldGet(pos);
}

std::string NamedTable::Text(std::string_view column) {
  runtime::Value v = Get(column);
  return v.isText() ? v.text() : std::string();
}

}  // namespace didodevo::orders
