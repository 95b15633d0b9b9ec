// Table: filter and locate from expression texts, and the rows a filter
// passes, found in one pass and remembered until the table changes.
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/runtime/strfuncs.h"
#include "platform/xbase/file_lock.h"
#include "platform/xbase/filter_clock.h"
#include "platform/xbase/filter_key_range.h"
#include "platform/xbase/table.h"
#include "platform/xbase/table_impl.h"
#include "platform/xbase/table_index.h"

namespace xbase {

namespace {

// Compiles a condition over the table's UTF-8 values; it must yield a logic.
Status CompileCondition(std::string_view text, const EvalContext& ctx, Expression* out) {
  std::string error;
  std::optional<Expression> e = Expression::Compile(text, ctx, &error);
  if (!e) return Status(Code::kExpression, error);
  if (e->resultType() != 'L' && e->resultType() != 'U')
    return Status(Code::kExpression, "\"" + std::string(text) + "\" is not a condition (it gives a " +
                                         std::string(1, e->resultType()) + " value)");
  *out = std::move(*e);
  return Status::Ok();
}

bool Holds(const Expression& e, const EvalContext& ctx) {
  const runtime::Value v = e.evaluate(ctx);
  return v.isLogic() && v.logic();
}

}  // namespace

Status Table::setFilter(std::string_view expr) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return m.status;
  if (expr.find_first_not_of(" \t") == std::string_view::npos) {
    clearFilter();
    return Status::Ok();
  }
  Expression e;
  Status s = CompileCondition(expr, m.valueContext, &e);
  if (!s.ok()) {
    m.status = s;
    return s;
  }
  m.filterExpr = std::move(e);
  m.filterText = std::string(expr);
  ++m.filterGeneration;
  RecordLayout layout;
  layout.fields = m.fields;
  layout.offsets = m.offsets;
  layout.codePage = m.codePage;
  layout.readMemo = [&m](uint32_t block, std::string* out) { return m.memo && m.memo->read(block, out).ok(); };
  m.filterCondition = std::make_unique<RecordCondition>(m.filterExpr, std::move(layout));
  m.filterRows = Impl::FilterRows();
  m.inPlaceVain = false;
  m.inPlaceTested = 0;
  m.dbf.letGoInPlace();
  m.dbf.readInPlaceFromNow();  // a filter's walks test rows where they lie
  m.tell(kNotifyFileChange);
  return Status::Ok();
}

void Table::clearFilter() {
  Impl& m = *impl_;
  m.filterExpr = Expression();
  m.filterText.clear();
  ++m.filterGeneration;
  m.filterCondition.reset();
  m.filterRows = Impl::FilterRows();
  m.inPlaceVain = false;
  m.inPlaceTested = 0;
  m.dbf.letGoInPlace();
  if (m.open) m.tell(kNotifyFileChange);
}

const std::string& Table::filter() const { return impl_->filterText; }

FilterStats Table::filterStats() {
  Impl& m = *impl_;
  FilterStats out;
  if (!m.open || m.filterExpr.empty()) return out;
  m.prepareFilter();
  out.walked = m.filterRows.lazyReads;
  m.completeFilterRows();
  out.known = m.filterRowsUsable();
  out.passing = out.known ? m.filterRows.bits.count() : 0;
  out.passes = m.filterRows.passes;
  out.byIndex = m.filterRows.byIndex;
  out.bytes = m.filterRows.bits.bytes();
  return out;
}

bool Table::advanceFilter(uint32_t most) {
  Impl& m = *impl_;
  // A change pending on the row pointer is the user's to commit: nothing
  // is stepped meanwhile (moves still find the rows they reach).
  if (!m.open || m.filterExpr.empty() || m.dirty) return true;
  m.prepareFilter();
  // Rows found within the clock tick of the last write are looked for
  // again once the tick is past: not done till then, so the steps go on.
  const bool settled = m.filterRowsSettled();
  if (!m.filterRowsLazy()) return settled;
  bool done = false;
  Status s = m.stepFilterRows(most, &done);
  if (!s.ok()) {
    m.status = s;
    m.dropFilterRows();
    return true;  // nothing more to step: moves read their rows
  }
  return done && settled;
}

bool Table::filteredCount(uint32_t* n) {
  Impl& m = *impl_;
  if (!m.open || m.filterExpr.empty()) return false;
  m.prepareFilter();
  m.completeFilterRows();
  if (!m.filterRowsUsable() || m.filterRows.scoped || m.knownCount() > m.filterRows.bits.records()) return false;
  const OrderSlot* slot = m.current();
  if (slot && (slot->low || slot->high || !slot->condition.empty() || slot->info.tag.unique)) return false;
  *n = m.filterRows.bits.count();
  return true;
}

bool Table::filterEstimate(uint32_t* rows, bool* exact) {
  Impl& m = *impl_;
  if (!m.open || m.filterExpr.empty()) return false;
  const OrderSlot* slot = m.current();
  if (slot && (slot->low || slot->high || !slot->condition.empty() || slot->info.tag.unique)) return false;
  m.prepareFilter();
  const Impl::FilterRows& f = m.filterRows;
  const uint32_t n = m.knownCount();
  if (m.filterRowsUsable()) {
    // Rows appended since the pass are not known yet: each may pass.
    const uint32_t later = n > f.bits.records() ? n - f.bits.records() : 0;
    *rows = f.bits.count() + later;
    *exact = later == 0 && !f.scoped;
    return !f.scoped;
  }
  if (!m.filterRowsLazy()) return false;
  const uint64_t known = f.known.count(), passing = f.bits.count();
  uint64_t unread = n > known ? n - known : 0;
  if (f.part) {
    // Only the part's entries not yet read may pass.
    uint64_t entries = 0;
    if (f.part->KeyCount(&entries).ok()) unread = entries > f.partWalked ? entries - f.partWalked : 0;
  }
  const uint64_t guess = known == 0 ? unread : passing + (unread * passing + known / 2) / known;
  *rows = static_cast<uint32_t>(std::min<uint64_t>(guess, n));
  *exact = false;
  return true;
}

bool Table::filterSpan(uint32_t* first, uint32_t* last) {
  Impl& m = *impl_;
  if (!m.open || m.filterExpr.empty()) return false;
  OrderSlot* slot = m.current();
  const KeyRange* part = slot ? m.filterPart(*slot) : nullptr;
  if (!part) return false;
  // A cursor of its own: the order's stays where the table stands.
  CdxCursor c(slot->file->cdx.get(), slot->tag);
  c.SetRange(slot->low, slot->high);
  uint64_t total = 0, low = 1, high = 0;
  if (!c.KeyCount(&total).ok()) return false;
  high = total;
  // In stored order first: the first entry at or after the low end, the
  // last at or before the high end.
  if (part->low) {
    if (!c.Seek(*part->low).ok()) return false;
    low = total + 1;
    if (c.Valid() && !c.KeyNo(&low).ok()) return false;
  }
  if (part->high) {
    if (!c.SeekLast(*part->high).ok()) return false;
    high = 0;
    if (c.Valid() && !c.KeyNo(&high).ok()) return false;
  }
  if (slot->reversed) {
    const uint64_t from = total + 1 - std::min(high, total);
    high = low > total ? 0 : total + 1 - low;
    low = from;
  }
  *first = static_cast<uint32_t>(low);
  *last = static_cast<uint32_t>(high);
  return true;
}

// --- the filter's rows

namespace {

// A write this close before a pass may share its clock tick with a later
// one on file systems with coarse times: such a pass is made again once
// the tick is surely past.
constexpr int64_t kRacyNs = 50'000'000;

int64_t (*filterClock)() = nullptr;

int64_t NowNs() {
  if (filterClock) return filterClock();
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

}  // namespace

void SetFilterClock(int64_t (*now)()) { filterClock = now; }

bool Table::Impl::filterRowsSettled() const {
  const FilterRows& f = filterRows;
  if (!filterRowsUsable() && !filterRowsLazy()) return true;
  // No time, or one ahead of this clock: no tick that can be waited out.
  if (!f.racy || f.modified == 0) return true;
  // Judged as the rows were kept: a tick that ended since is looked past
  // by the next look, which finds the rows again.
  const int64_t age = f.judgedNs - f.modified;
  return age < 0 || age >= kRacyNs;
}

namespace {

// Records read at once by a pass.
constexpr size_t kPassBlockBytes = size_t{128} << 10;

// A tag's part is walked instead of the table while it holds at most one
// record in this many.
constexpr uint32_t kIndexShare = 16;

}  // namespace

uint64_t Table::Impl::indexStamp() {
  uint64_t stamp = 0;
  for (const std::unique_ptr<IndexFile>& f : indexes) {
    if (f && f->cdx) stamp += f->cdx->ChangeCount();
  }
  // Appends show in the header's count, also in a table without indexes.
  if (dbf.refreshCount().ok()) stamp += uint64_t{dbf.count()} << 32;
  return stamp;
}

int64_t Table::Impl::modifiedNs() const {
  struct stat st {};
  if (dbf.fd() < 0 || ::fstat(dbf.fd(), &st) != 0) return 0;
  return int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
}

// A walk in record order under a filter reads its records a block at a
// time. A block serves a load only just after a move's check
// found the index counters, the count and the DBF's time as they were when
// the block was read, with that time far enough before the pass that no
// later write can share its clock tick: any write since the block was read,
// by any engine, would have moved one of them. Otherwise the record is read
// on its own, as always.
bool Table::Impl::loadFromFilterBlock() {
  constexpr int64_t kCheckFreshNs = 1'000'000;
  const FilterRows& f = filterRows;
  if (!options.shared || !filterCondition || !(f.built || f.lazy) || order != 0 || f.checkedNs == 0 ||
      SteadyNs() - f.checkedNs > kCheckFreshNs)
    return false;
  FilterBlock& b = filterBlock;
  const uint32_t length = dbf.recordLength();
  if (length == 0) return false;
  const bool held =
      b.count != 0 && b.stamp == f.stamp && b.modified == f.modified && recno >= b.first && recno - b.first < b.count;
  if (!held) {
    // Read where a later write could still share the time's clock tick, a
    // block could hide it.
    const uint32_t n = dbf.count();
    if (recno < 1 || recno > n || f.modified == 0 || NowNs() - f.modified < kRacyNs) return false;
    const uint32_t perBlock = static_cast<uint32_t>(std::max<size_t>(1, (size_t{64} << 10) / length));
    const uint32_t count = std::min(perBlock, n - recno + 1);
    b.drop();
    b.bytes.resize(size_t{count} * length);
    if (!dbf.readRecords(recno, count, b.bytes.data()).ok()) return false;
    b.first = recno;
    b.count = count;
    b.stamp = f.stamp;
    b.modified = f.modified;
  }
  rec.assign(b.bytes, size_t{recno - b.first} * length, length);
  return true;
}

bool Table::Impl::filterPasses(const char* buf, uint32_t r, bool hideDeleted) {
  if (hideDeleted && buf[0] == kRecordDeleted) return false;
  return filterCondition->holds(buf, r);
}

void Table::Impl::prepareFilter() {
  if (!filterCondition || !open) return;
  const bool hide = hidesDeleted();
  FilterRows& f = filterRows;
  if ((f.built || f.lazy) && f.hideDeleted == hide) {
    // Any writer, of this engine or another, moves the DBF's time; ours
    // also move the index counters or the count.
    const uint64_t stamp = indexStamp();
    const int64_t modified = modifiedNs();
    const int64_t now = f.racy ? NowNs() : 0;
    if (stamp == f.stamp && modified == f.modified && modified != 0 && (!f.racy || now - modified < kRacyNs)) {
      f.checkedNs = f.racy ? 0 : SteadyNs();
      if (f.racy) f.judgedNs = now;
      return;
    }
    // Changed, or a write may hide in the clock tick of the last look.
    f.checkedNs = 0;
    if (rereadLoggedRows(stamp == f.stamp && modified == f.modified)) {
      f.stamp = stamp;
      f.modified = modified;
      f.judgedNs = NowNs();
      f.racy = modified == 0 || f.judgedNs - modified < kRacyNs;
      return;
    }
  }
  // The current order's part that holds every row that may pass is walked
  // in steps, a page's worth first; another tag's part the filter fixes is
  // walked at once (it holds few rows); otherwise the rows are found as
  // they are reached.
  startLazyFilterRows(hide);
  if (startPartWalk()) return;
  f.byIndex = findFilterRowsByIndex(hide);
  if (f.byIndex) {
    f.lazy = false;
    f.known.clear();
    f.built = true;
    ++f.passes;
  }
}

void Table::Impl::startLazyFilterRows(bool hide) {
  FilterRows& f = filterRows;
  f.built = false;
  f.checkedNs = 0;
  // The stamp before any row is read: a change made since shows next time.
  f.stamp = indexStamp();
  f.modified = modifiedNs();
  f.judgedNs = NowNs();
  f.racy = f.modified == 0 || f.judgedNs - f.modified < kRacyNs;
  // Read after the stamp: a write noted since shows in the log next time.
  f.logKnown = options.shared && changeLog.sequence(&f.logSeq);
  f.racySeq = f.logSeq;
  f.hideDeleted = hide;
  const uint32_t n = dbf.count();
  f.bits.reset(n);
  f.known.reset(n);
  f.scanned = 0;
  f.lazyReads = 0;
  f.lazyVain = 0;
  f.endsOrder = -1;
  f.scoped = false;
  f.byIndex = false;
  f.part.reset();
  f.partWalked = 0;
  f.lazy = true;
}

const KeyRange* Table::Impl::filterPart(OrderSlot& slot) {
  if (filterExpr.empty()) return nullptr;
  if (slot.filterPartOf != filterGeneration) {
    slot.filterPartOf = filterGeneration;
    slot.filterPart.reset();
    const expr::Program* condition = filterExpr.program();
    if (condition && slot.key.program())
      slot.filterPart = FilterKeyRange(*condition, *slot.key.program(), slot.kind, slot.keyLength);
  }
  return slot.filterPart ? &*slot.filterPart : nullptr;
}

bool Table::Impl::startPartWalk() {
  FilterRows& f = filterRows;
  OrderSlot* slot = current();
  if (!slot || !filterExpr.program()) return false;
  std::optional<std::string> low, high;
  bool scoped = false;
  if (slot->low || slot->high) {
    // A scope on the current order: only its part can show.
    low = slot->low;
    high = slot->high;
    scoped = true;
  } else {
    const KeyRange* part = slot->condition.empty() && !slot->info.tag.unique ? filterPart(*slot) : nullptr;
    if (!part) return false;
    low = part->low;
    high = part->high;
  }
  // Rows whose writers left before indexing them are not in the tag yet.
  if (slot->file->cdx->AnyPendingNow()) return false;
  auto cursor = std::make_unique<CdxCursor>(slot->file->cdx.get(), slot->tag);
  cursor->SetRange(std::move(low), std::move(high));
  if (!cursor->First().ok()) return false;
  f.part = std::move(cursor);
  f.partWalked = 0;
  f.scoped = scoped;
  return true;
}

Status Table::Impl::stepFilterPart(uint32_t most, bool* done) {
  FilterRows& f = filterRows;
  CdxCursor& c = *f.part;
  const uint32_t n = f.known.records();
  // A part holding more than this is read faster as a pass in file order.
  const uint32_t share = n / kIndexShare;
  std::vector<uint32_t> rows;
  while (c.Valid() && rows.size() < most) {
    if (f.partWalked >= share) {
      // The pass over the records takes over; the rows read stay known.
      f.part.reset();
      f.scoped = false;
      break;
    }
    rows.push_back(c.recno());
    ++f.partWalked;
    Status s = c.Next();
    if (!s.ok()) return s;
  }
  // In file order, so that neighbours are read together.
  std::sort(rows.begin(), rows.end());
  std::string buf(dbf.recordLength(), '\0');
  for (uint32_t r : rows) {
    // Rows past those remembered (appended since) are read when reached.
    if (r == 0 || r > n || f.known.test(r)) continue;
    Status s = dbf.readRecord(r, buf.data());
    if (!s.ok()) return s;
    f.known.mark(r);
    if (filterPasses(buf.data(), r, f.hideDeleted)) f.bits.mark(r);
  }
  if (!f.part || c.Valid()) return Status::Ok();
  // The whole part is read: no row outside it passes.
  f.part.reset();
  f.lazy = false;
  f.known.clear();
  f.built = true;
  f.byIndex = true;
  f.endsOrder = -1;
  ++f.passes;
  *done = true;
  return Status::Ok();
}

bool Table::Impl::rereadLoggedRows(bool racy) {
  // Writers in the tick of the last look noted their rows just before it
  // (a note comes a moment before its write): the last few are read again.
  constexpr uint64_t kRacyEntries = 64;
  FilterRows& f = filterRows;
  if (!f.logKnown || f.scoped) return false;
  const uint64_t from = racy ? f.racySeq - std::min(f.racySeq, kRacyEntries) : f.logSeq;
  uint64_t to = 0;
  std::vector<uint32_t> rows;
  // Nothing noted: another engine wrote, or a writer is between its note
  // and its write; either way the rows cannot be named.
  if (!changeLog.since(from, &to, &rows) || to == from) return false;
  RowBits& known = f.lazy ? f.known : f.bits;
  std::string buf(dbf.recordLength(), '\0');
  const uint32_t n = dbf.count();
  for (uint32_t r : rows) {
    // Rows past those remembered (appended since) are read when reached.
    if (r == 0 || r > n || r > known.records()) continue;
    if (!dbf.readRecord(r, buf.data()).ok()) return false;
    if (f.lazy) f.known.set(r, true);
    f.bits.set(r, filterPasses(buf.data(), r, f.hideDeleted));
  }
  f.logSeq = f.racySeq = to;
  f.endsOrder = -1;
  return true;
}

// The rest of a pass over a large file is shared among threads, each with
// its own copy of the condition; memo reads (rare in filters) take turns.
namespace {
uint64_t parallelPassBytes = uint64_t{16} << 20;
}  // namespace

void SetParallelFilterPassFrom(uint64_t bytes) { parallelPassBytes = bytes; }

Status Table::Impl::passInParallel(uint32_t from, uint32_t to) {
  FilterRows& f = filterRows;
  const uint32_t length = dbf.recordLength();
  const unsigned threads = std::max(2u, std::min(4u, std::thread::hardware_concurrency()));
  if (from > to || uint64_t{to - from + 1} * length < parallelPassBytes) return Status::Ok();
  RecordLayout layout;
  layout.fields = fields;
  layout.offsets = offsets;
  layout.codePage = codePage;
  std::mutex memoTurn;
  layout.readMemo = [this, &memoTurn](uint32_t block, std::string* out) {
    std::lock_guard<std::mutex> turn(memoTurn);
    return memo && memo->read(block, out).ok();
  };
  struct Share {
    uint32_t first = 0, last = 0;
    std::vector<uint32_t> passing;
    Status status;
  };
  std::vector<Share> shares(threads);
  const uint32_t span = (to - from + 1 + threads - 1) / threads;
  for (unsigned i = 0; i < threads; ++i) {
    shares[i].first = from + i * span;
    shares[i].last = std::min<uint64_t>(to, uint64_t{shares[i].first} + span - 1);
  }
  const bool hide = f.hideDeleted;
  const RowBits& known = f.known;
  auto work = [&](Share& share) {
    if (share.first > share.last) return;
    RecordCondition condition(filterExpr, layout);
    const uint32_t perBlock = static_cast<uint32_t>(std::max<size_t>(1, kPassBlockBytes / length));
    std::string block(size_t{perBlock} * length, '\0');
    for (uint32_t first = share.first; first <= share.last; first += perBlock) {
      const uint32_t count = std::min(perBlock, share.last - first + 1);
      share.status = dbf.readRecords(first, count, block.data());
      if (!share.status.ok()) return;
      const char* at = block.data();
      for (uint32_t i = 0; i < count; ++i, at += length) {
        const uint32_t r = first + i;
        if (known.test(r) || (hide && at[0] == kRecordDeleted)) continue;
        if (condition.holds(at, r)) share.passing.push_back(r);
      }
    }
  };
  {
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work, std::ref(shares[i]));
    work(shares[0]);
    for (std::thread& t : pool) t.join();
  }
  for (const Share& share : shares) {
    if (!share.status.ok()) return share.status;
  }
  for (const Share& share : shares) {
    for (uint32_t r : share.passing) f.bits.mark(r);
  }
  for (uint32_t r = from; r <= to; ++r) {
    if (!f.known.test(r)) f.known.mark(r);
  }
  f.scanned = to;
  return Status::Ok();
}

Status Table::Impl::stepFilterRows(uint32_t most, bool* done) {
  FilterRows& f = filterRows;
  *done = !f.lazy;
  if (!f.lazy) return Status::Ok();
  if (f.part) {
    Status s = stepFilterPart(most, done);
    // Still walking the part, or done with it; else on in file order.
    if (!s.ok() || *done || f.part) return s;
  }
  const uint32_t n = f.known.records();
  const uint32_t length = dbf.recordLength();
  if (length == 0) return Status(Code::kCorrupt, "\"" + path + "\" has no record length");
  const uint32_t perBlock = static_cast<uint32_t>(std::max<size_t>(1, kPassBlockBytes / length));
  std::string block(size_t{std::min(perBlock, std::max<uint32_t>(n, 1))} * length, '\0');
  const uint32_t scannedBefore = f.scanned;
  uint32_t left = most;
  {
    // A large step is shared among threads as the whole pass is.
    const uint32_t to = static_cast<uint32_t>(std::min<uint64_t>(n, uint64_t{f.scanned} + most));
    Status s = passInParallel(f.scanned + 1, to);
    if (!s.ok()) return s;
    left = most - std::min(most, f.scanned - scannedBefore);
  }
  while (f.scanned < n && left > 0) {
    const uint32_t first = f.scanned + 1;
    const uint32_t count = std::min({perBlock, n - first + 1, left});
    Status s = dbf.readRecords(first, count, block.data());
    if (!s.ok()) return s;
    const char* at = block.data();
    for (uint32_t i = 0; i < count; ++i, at += length) {
      const uint32_t r = first + i;
      if (f.known.test(r)) continue;
      f.known.mark(r);
      if (filterPasses(at, r, f.hideDeleted)) f.bits.mark(r);
    }
    f.scanned += count;
    left -= count;
  }
  if (f.scanned < n) return Status::Ok();
  f.lazy = false;
  f.known.clear();
  f.built = true;
  ++f.passes;
  *done = true;
  return Status::Ok();
}

void Table::Impl::completeFilterRows() {
  if (!filterRowsLazy()) return;
  bool done = false;
  Status s = stepFilterRows(UINT32_MAX, &done);
  if (!s.ok()) {
    status = s;
    dropFilterRows();
  }
}

// Rows past those remembered (appended since) are read as they are reached.
bool Table::Impl::lazyFilterVisible(bool* visible) {
  FilterRows& f = filterRows;
  if (!filterRowsLazy() || recno > f.known.records()) return false;
  if (f.known.test(recno)) {
    *visible = f.bits.test(recno);
    return true;
  }
  // A list's moves read fewer rows one by one (each past the first few of
  // a walk brings a block of its neighbours): past the first ones read in
  // vain, a few a move, so the page fills on ahead of the stepped pass.
  constexpr uint32_t kBudgetedVainMost = 256;
  constexpr uint32_t kBudgetedMoveReads = 48;
  if (walkBudget != 0 && f.lazyVain > std::min(kBudgetedVainMost, lazyVainMost()) && ++walkReads > kBudgetedMoveReads) {
    walkStopped = true;
    *visible = false;
    return true;
  }
  // Where it lies, when it can be read there without bringing pages in again.
  const char* stored = loaded ? nullptr : dbf.recordInPlace(recno, false);
  if (stored && rowFromTag()) {
    if (!checkRowInPlace(stored)) {
      *visible = false;
      return true;
    }
    stored = nullptr;  // read into rec by the check
  }
  if (!stored && !load().ok()) {
    *visible = false;
    return true;
  }
  f.known.mark(recno);
  ++f.lazyReads;
  *visible = filterPasses(stored ? stored : rec.data(), recno, f.hideDeleted);
  if (stored && *visible) {
    rec.assign(stored, dbf.recordLength());
    loaded = true;
  }
  if (*visible) {
    f.bits.mark(recno);
  } else {
    ++f.lazyVain;
  }
  return true;
}

uint32_t Table::Impl::lazyVainMost() const {
  // Past this many rows read one by one in vain, one pass in file order
  // costs less than walking on.
  return std::max<uint32_t>(1024, filterRows.known.records() / 512);
}

bool Table::Impl::lazyWalkTooLong() {
  if (!filterRowsLazy()) return false;
  if (filterRows.lazyVain <= lazyVainMost()) return false;
  bool done = false;
  Status s = stepFilterRows(UINT32_MAX, &done);
  if (!s.ok()) {
    status = s;
    dropFilterRows();
    return false;
  }
  return done;
}

// The rows of slot's part [low, high] that pass, when that part holds at
// most one record in kIndexShare; false otherwise (nothing marked).
static bool FindInPart(Table::Impl& m, OrderSlot& slot, const std::optional<std::string>& low,
                       const std::optional<std::string>& high, bool hide) {
  // Rows whose writers left before indexing them are not in the tag yet.
  if (slot.file->cdx->AnyPendingNow()) return false;
  const uint32_t n = m.dbf.count();
  CdxCursor cursor(slot.file->cdx.get(), slot.tag);
  cursor.SetRange(low, high);
  std::vector<uint32_t> rows;
  const uint32_t most = n / kIndexShare;
  Status s = cursor.First();
  while (s.ok() && cursor.Valid() && rows.size() <= most) {
    rows.push_back(cursor.recno());
    s = cursor.Next();
  }
  if (!s.ok() || rows.size() > most) return false;
  std::sort(rows.begin(), rows.end());
  std::string buf(m.dbf.recordLength(), '\0');
  for (uint32_t r : rows) {
    if (r == 0 || r > n || !m.dbf.readRecord(r, buf.data()).ok()) continue;
    if (m.filterPasses(buf.data(), r, hide) && !m.filterRows.bits.test(r)) m.filterRows.bits.mark(r);
  }
  return true;
}

bool Table::Impl::findFilterRowsByIndex(bool hide) {
  const expr::Program* condition = filterExpr.program();
  if (!condition) return false;
  // A scope on the current order: only its part can show.
  OrderSlot* scoped = current();
  if (scoped && (scoped->low || scoped->high) && FindInPart(*this, *scoped, scoped->low, scoped->high, hide)) {
    filterRows.scoped = true;
    return true;
  }
  for (OrderSlot* slot : orders) {
    if (!slot || !slot->condition.empty() || slot->info.tag.unique || !slot->key.program()) continue;
    std::optional<KeyRange> range = FilterKeyRange(*condition, *slot->key.program(), slot->kind, slot->keyLength);
    if (range && FindInPart(*this, *slot, range->low, range->high, hide)) return true;
  }
  return false;
}

void Table::Impl::noteFilterRow(uint32_t r, const std::string& buf) {
  if (filterRowsLazy() && buf.size() >= dbf.recordLength()) {
    FilterRows& f = filterRows;
    if (r == f.known.records() + 1) f.known.set(r, true);  // an append widens both
    if (r > f.known.records()) return;
    f.known.set(r, true);
    f.bits.set(r, filterPasses(buf.data(), r, f.hideDeleted));
    return;
  }
  if (!filterRowsUsable() || buf.size() < dbf.recordLength()) return;
  filterRows.bits.set(r, filterPasses(buf.data(), r, filterRows.hideDeleted));
  filterRows.endsOrder = -1;
}

bool Table::Impl::filterEnds(uint32_t* first, uint32_t* last) {
  // Up to this many rows are read to find them.
  constexpr uint32_t kEndsMost = 4096;
  FilterRows& f = filterRows;
  OrderSlot* slot = current();
  if (!slot || filterExpr.empty() || !filterRowsUsable() || f.bits.count() > kEndsMost || slot->low || slot->high ||
      slot->info.tag.unique || knownCount() > f.bits.records())
    return false;
  if (f.endsOrder != order || f.endsReversed != slot->reversed) {
    std::string buf(dbf.recordLength(), '\0'), key, lowKey, highKey;
    uint32_t low = 0, high = 0;
    for (uint32_t r = f.bits.next(1); r != 0; r = f.bits.next(r + 1)) {
      if (!dbf.readRecord(r, buf.data()).ok()) return false;
      if (!keyOf(*slot, buf, r, &key)) continue;  // its FOR leaves it out of the order
      if (low == 0 || cdx::CompareEntry(key, r, lowKey, low) < 0) {
        lowKey = key;
        low = r;
      }
      if (high == 0 || cdx::CompareEntry(key, r, highKey, high) > 0) {
        highKey = key;
        high = r;
      }
      if (r == f.bits.records()) break;
    }
    f.endsOrder = order;
    f.endsReversed = slot->reversed;
    f.first = slot->reversed ? high : low;
    f.last = slot->reversed ? low : high;
  }
  *first = f.first;
  *last = f.last;
  return true;
}

bool Table::locate(std::string_view expr) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  Expression e;
  Status s = CompileCondition(expr, m.valueContext, &e);
  if (!s.ok()) return m.fail(s);
  m.locateExpr = std::move(e);
  m.flush();
  m.prepareFilter();
  uint32_t r = 0;
  m.quiet = true;
  bool hit = false;
  ReadAhead::Walk walk(m.readAhead);
  if (m.walkFirst(&r)) {
    m.goRecord(r);
    m.cursorSynced = true;
    while (m.settleForward()) {
      if (Holds(m.locateExpr, m.valueContext)) {
        hit = true;
        break;
      }
      if (!m.walkNext(&r)) {
        m.setEof();
        break;
      }
      m.goRecord(r);
      m.cursorSynced = true;
    }
  } else {
    m.setEof();
  }
  m.quiet = false;
  m.found = hit;
  m.moved();
  return hit;
}

bool Table::continueLocate() {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  if (m.locateExpr.empty()) return m.fail(Code::kInvalidArgument, "no locate to continue");
  m.flush();
  m.prepareFilter();
  bool hit = false;
  m.quiet = true;
  uint32_t r = 0;
  ReadAhead::Walk walk(m.readAhead);
  while (!m.eof) {
    if (!m.walkNext(&r)) {
      m.setEof();
      break;
    }
    m.goRecord(r);
    m.cursorSynced = true;
    if (!m.settleForward()) break;
    if (Holds(m.locateExpr, m.valueContext)) {
      hit = true;
      break;
    }
  }
  m.quiet = false;
  m.found = hit;
  m.moved();
  return hit;
}

Status Table::recordsWhere(std::string_view condition, std::vector<uint32_t>* records) {
  Impl& m = *impl_;
  records->clear();
  if (!m.checkOpen()) return m.status;
  Expression e;
  if (Status s = CompileCondition(condition, m.valueContext, &e); !s.ok()) return m.status = s;
  if (Status s = m.flush(); !s.ok()) return s;
  const uint32_t n = m.count();
  const uint32_t length = m.dbf.recordLength();
  if (n == 0) return Status::Ok();
  if (length == 0) return m.status = Status(Code::kCorrupt, "\"" + m.path + "\" has no record length");
  RecordLayout layout;
  layout.fields = m.fields;
  layout.offsets = m.offsets;
  layout.codePage = m.codePage;
  std::mutex memoTurn;
  layout.readMemo = [&m, &memoTurn](uint32_t block, std::string* out) {
    std::lock_guard<std::mutex> turn(memoTurn);
    return m.memo && m.memo->read(block, out).ok();
  };
  // A large file is shared among threads as a filter's pass is.
  const unsigned threads =
      uint64_t{n} * length < parallelPassBytes ? 1u : std::max(2u, std::min(4u, std::thread::hardware_concurrency()));
  struct Share {
    uint32_t first = 0, last = 0;
    std::vector<uint32_t> passing;
    Status status;
  };
  std::vector<Share> shares(threads);
  const uint32_t span = (n + threads - 1) / threads;
  for (unsigned i = 0; i < threads; ++i) {
    shares[i].first = 1 + i * span;
    shares[i].last = static_cast<uint32_t>(std::min<uint64_t>(n, uint64_t{shares[i].first} + span - 1));
  }
  const auto work = [&](Share& share) {
    if (share.first > share.last) return;
    RecordCondition holds(e, layout);
    const uint32_t perBlock = static_cast<uint32_t>(std::max<size_t>(1, kPassBlockBytes / length));
    std::string block(size_t{std::min(perBlock, share.last - share.first + 1)} * length, '\0');
    for (uint32_t first = share.first; first <= share.last; first += perBlock) {
      const uint32_t count = std::min(perBlock, share.last - first + 1);
      share.status = m.dbf.readRecords(first, count, block.data());
      if (!share.status.ok()) return;
      const char* at = block.data();
      for (uint32_t i = 0; i < count; ++i, at += length)
        if (at[0] != kRecordDeleted && holds.holds(at, first + i)) share.passing.push_back(first + i);
    }
  };
  {
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work, std::ref(shares[i]));
    work(shares[0]);
    for (std::thread& t : pool) t.join();
  }
  for (const Share& share : shares) {
    if (share.status.ok()) continue;
    m.readFailed(share.status);
    return share.status;
  }
  for (const Share& share : shares) records->insert(records->end(), share.passing.begin(), share.passing.end());
  return Status::Ok();
}

bool Table::noteEntryLacking(std::string_view tagName, uint32_t recno) {
  Impl& m = *impl_;
  if (!m.open) return false;
  OrderSlot* tag = nullptr;
  for (OrderSlot* slot : m.orders)
    if (slot != nullptr && runtime::Upper(slot->info.tag.name) == runtime::Upper(tagName)) tag = slot;
  if (!m.entryStillLacking(tag, recno)) return false;
  m.readFailed(Status(Code::kCorrupt, "\"" + (tag != nullptr ? tag->info.file : m.path) + "\", tag " +
                                          runtime::Upper(tagName) + ": holds no key for record " +
                                          std::to_string(recno) + ", which its condition admits"));
  return true;
}

}  // namespace xbase
