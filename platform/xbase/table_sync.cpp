// Table: making what tables wrote durable, several tables at once.
#include "platform/xbase/flush_together.h"
#include "platform/xbase/table.h"
#include "platform/xbase/table_impl.h"
#include "platform/xbase/table_index.h"

namespace xbase {

Status Table::SyncTogether(const std::vector<Table*>& tables) {
  Status first;
  std::vector<Impl*> written;
  std::vector<FlushTarget> files;
  for (Table* t : tables) {
    Impl& m = *t->impl_;
    if (!m.checkOpen()) {
      if (first.ok()) first = m.status;
      continue;
    }
    const Status s = m.flush();
    m.status = s;
    if (!s.ok()) {
      if (first.ok()) first = s;
      continue;
    }
    if (!m.unsynced) continue;
    written.push_back(&m);
    files.push_back({m.dbf.fd(), m.dbf.path()});
    if (m.memo && m.memo->written()) files.push_back({m.memo->fd(), m.memo->path()});
    // An index this object did not write holds nothing of its change.
    for (auto& f : m.indexes)
      if (f->cdx->unflushed()) files.push_back({f->cdx->fd(), f->cdx->path()});
  }
  // A pending change that could not be written fails the lot before any
  // flush, as a sync of that table alone would.
  if (!first.ok()) return first;
  const Status s = FlushTogether(files);
  for (Impl* m : written) {
    m->unsynced = !s.ok();
    m->status = s;
    if (s.ok() && m->memo) m->memo->flushed();
    if (s.ok())
      for (auto& f : m->indexes) f->cdx->flushed();
  }
  return s;
}

}  // namespace xbase
