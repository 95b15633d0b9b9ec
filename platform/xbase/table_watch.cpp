// Table: the stamp by which views see other processes' changes cheaply.
#include "platform/xbase/table.h"
#include "platform/xbase/table_impl.h"
#include "platform/xbase/table_index.h"

namespace xbase {

uint64_t Table::changeStamp() {
  Impl& m = *impl_;
  if (!m.open) return 0;
  uint64_t stamp = 0;
  for (const std::unique_ptr<IndexFile>& f : m.indexes) {
    if (f && f->cdx) stamp += f->cdx->ChangeCount();
  }
  // Appends show in the header's count, also in a table without indexes.
  if (m.dbf.refreshCount().ok()) stamp += uint64_t{m.dbf.count()} << 32;
  return stamp;
}

}  // namespace xbase
