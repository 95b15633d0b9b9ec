// Table: the stamp by which views see other processes' changes cheaply.
#include "platform/xbase/table.h"
#include "platform/xbase/table_impl.h"
#include "platform/xbase/table_index.h"

namespace xbase {

uint64_t Table::changeStamp() {
  Impl& m = *impl_;
  if (!m.open) return 0;
  // A change of a field no tag holds moves only the file's time.
  const uint64_t stamp = m.indexStamp() ^ (static_cast<uint64_t>(m.modifiedNs()) * 0x9E3779B97F4A7C15u);
  return stamp == 0 ? 1 : stamp;
}

}  // namespace xbase
