// Table: whole-file maintenance: zap, pack, re-index, delete and recall by
// condition. Each needs the table to itself: exclusive or file-locked.
#include "platform/xbase/table.h"
#include "platform/xbase/table_impl.h"

namespace xbase {

namespace {

Status NeedsSole(const Table::Impl& m, const char* what) {
  return Status(Code::kNeedsExclusive, std::string(what) + " needs \"" + m.path + "\" exclusive or locked");
}

}  // namespace

Status Table::zap() {
  Impl& m = *impl_;
  if (!m.checkOpen()) return m.status;
  if (m.options.readOnly) return m.status = Status(Code::kReadOnly, "\"" + m.path + "\" is open read-only");
  if (!m.holdsFileOrExclusive()) return m.status = NeedsSole(m, "Emptying a table");
  m.flush();
  Status s = m.dbf.truncateTo(0);
  if (s.ok() && m.memo) s = m.memo->clear();
  if (s.ok()) s = m.zapIndexes();
  goTop();
  m.tell(kNotifyFileChange);
  return m.status = s;
}

Status Table::pack() {
  Impl& m = *impl_;
  if (!m.checkOpen()) return m.status;
  if (m.options.readOnly) return m.status = Status(Code::kReadOnly, "\"" + m.path + "\" is open read-only");
  if (!m.holdsFileOrExclusive()) return m.status = NeedsSole(m, "Packing a table");
  m.flush();
  const uint32_t n = m.count();
  std::string buf;
  uint32_t kept = 0;
  Status s;
  for (uint32_t r = 1; r <= n && s.ok(); ++r) {
    s = m.loadInto(r, &buf);
    if (!s.ok()) break;
    if (buf[0] == kRecordDeleted) continue;
    ++kept;
    if (kept != r) s = m.dbf.writeRecord(kept, buf.data());
  }
  if (s.ok()) s = m.dbf.truncateTo(kept);
  if (s.ok()) s = m.rebuildAll();
  m.locks.clear();
  goTop();
  m.tell(kNotifyFileChange);
  return m.status = s;
}

Status Table::reindex() {
  Impl& m = *impl_;
  if (!m.checkOpen()) return m.status;
  if (m.options.readOnly) return m.status = Status(Code::kReadOnly, "\"" + m.path + "\" is open read-only");
  if (!m.holdsFileOrExclusive()) return m.status = NeedsSole(m, "Re-indexing a table");
  m.flush();
  Status s = m.rebuildAll();
  goTop();
  m.tell(kNotifyFileChange);
  return m.status = s;
}

namespace {

// Sets or clears the deleted flag of every record for which cond holds
// (every record when cond is empty).
Status MarkAll(Table& t, Table::Impl& m, std::string_view condition, char flag) {
  Expression cond;
  if (!condition.empty()) {
    std::string error;
    std::optional<Expression> e = Expression::Compile(condition, m.valueContext, &error);
    if (!e) return Status(Code::kExpression, error);
    cond = std::move(*e);
  }
  m.flush();
  m.quiet = true;
  Status s;
  const uint32_t n = m.count();
  for (uint32_t r = 1; r <= n && s.ok(); ++r) {
    m.goRecord(r);
    m.cursorSynced = false;
    s = m.load();
    if (!s.ok() || m.rec[0] == flag) continue;
    if (!cond.empty()) {
      const runtime::Value v = cond.evaluate(m.valueContext);
      if (!(v.isLogic() && v.logic())) continue;
    }
    m.before = m.rec;
    m.rec[0] = flag;
    m.dirty = true;
    s = m.flush();
  }
  m.quiet = false;
  t.goTop();
  m.tell(kNotifyFileChange);
  return s;
}

}  // namespace

Status Table::deleteAll(std::string_view condition) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return m.status;
  if (m.options.readOnly) return m.status = Status(Code::kReadOnly, "\"" + m.path + "\" is open read-only");
  if (!m.holdsFileOrExclusive()) return m.status = NeedsSole(m, "Deleting by condition");
  return m.status = MarkAll(*this, m, condition, kRecordDeleted);
}

Status Table::recallAll() {
  Impl& m = *impl_;
  if (!m.checkOpen()) return m.status;
  if (m.options.readOnly) return m.status = Status(Code::kReadOnly, "\"" + m.path + "\" is open read-only");
  if (!m.holdsFileOrExclusive()) return m.status = NeedsSole(m, "Recalling every record");
  return m.status = MarkAll(*this, m, {}, kRecordLive);
}

}  // namespace xbase
