// Table: selecting orders, walking a tag, seek, scopes, direction, key
// numbers, and the child side of relations.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iterator>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/runtime/strfuncs.h"
#include "platform/xbase/cdx_map.h"
#include "platform/xbase/file_lock.h"
#include "platform/xbase/fnv_hash.h"
#include "platform/xbase/table.h"
#include "platform/xbase/table_impl.h"
#include "platform/xbase/table_index.h"

namespace xbase {

namespace {

// The stored first/last entry, or the stored next/previous one.
Status StoredEnd(CdxCursor& c, bool last) { return last ? c.Last() : c.First(); }
Status StoredStep(CdxCursor& c, bool forward) { return forward ? c.Next() : c.Prev(); }

}  // namespace

namespace {
std::atomic<uint64_t> tagCountsTaken{0};
std::atomic<uint64_t> tagRowsRead{0};

// The tags this process found kept whole, by state and tag, with the rows
// they hold: an opening of a table whose index nobody changed since reads
// no log for them.
std::mutex g_keptMutex;
std::unordered_map<uint64_t, uint32_t> g_keptHere;
constexpr size_t kKeptHere = 1024;

uint64_t KeptKey(uint64_t state, size_t tag) { return state ^ (uint64_t{tag + 1} * 0x9E3779B97F4A7C15ull); }

bool KeptHere(uint64_t state, size_t tag, uint32_t* rows) {
  std::lock_guard<std::mutex> lock(g_keptMutex);
  const auto it = g_keptHere.find(KeptKey(state, tag));
  if (it == g_keptHere.end()) return false;
  *rows = it->second;
  return true;
}

void KeepHere(uint64_t state, size_t tag, uint32_t rows) {
  std::lock_guard<std::mutex> lock(g_keptMutex);
  if (g_keptHere.size() >= kKeptHere) g_keptHere.clear();
  g_keptHere[KeptKey(state, tag)] = rows;
}
}  // namespace

uint64_t TagCountsTaken() { return tagCountsTaken.load(std::memory_order_relaxed); }
uint64_t TagRowsRead() { return tagRowsRead.load(std::memory_order_relaxed); }

// A file's device, number and, where the file system keeps it, the moment
// it was made: a number freed by a deleted file is soon given to a new one,
// which must not pass for the old. Parts the opening's queries took are used
// as they stand.
uint64_t FileIdentity(int indexFd, int tableFd, const uint64_t* indexKnown, const uint64_t* tableKnown) {
  uint64_t parts[6] = {};
  const auto take = [](int fd, const uint64_t* known, uint64_t* to) {
    if (known == nullptr || known[1] == 0) return cdx::IdentityOf(fd, to);
    std::copy(known, known + 3, to);
    return true;
  };
  if (!take(indexFd, indexKnown, parts) || !take(tableFd, tableKnown, parts + 3)) return 0;
  return Fnv1a64(std::string_view(reinterpret_cast<const char*>(parts), sizeof parts));
}

namespace {
uint64_t StateOf(uint64_t identity, uint64_t counters, uint64_t written) {
  const uint64_t parts[3] = {identity, counters, written};
  return Fnv1a64(std::string_view(reinterpret_cast<const char*>(parts), sizeof parts));
}
}  // namespace

// The index's identity, its version counters and how the file system saw
// it last written: damage that leaves the counters as they were (a copy put
// over it in place, a byte edit) still moves the last.
uint64_t Table::Impl::indexState(const IndexFile& f) const {
  return StateOf(f.identity, f.cdx->ChangeCount(), f.cdx->WrittenMark());
}

void Table::Impl::keepSession(IndexFile& f, const CdxFile::SessionEnd& end) {
  // A change left unfinished is the next writer's to mend, and checked till then.
  if (end.leavesMark) return;
  if (end.rebuilt) {
    // Made again from the records, perhaps as a new file.
    f.identity = FileIdentity(f.cdx->fd(), dbf.fd());
    const uint64_t rows = dbf.writtenMark();
    changeLog.keepWhole(indexState(f), rows, dbf.count());
    dbf.writesKeptAt(rows);
    return;
  }
  if (end.before == end.after && end.markBefore == end.markAfter) return;
  changeLog.keepChange(StateOf(f.identity, end.before, end.markBefore), StateOf(f.identity, end.after, end.markAfter));
}

bool Table::Impl::appendsUnderWay(const OrderSlot& slot, uint64_t held, uint32_t records) const {
  if (slot.file->cdx->AnyPendingNow()) return true;
  // At most this many of the newest rows are looked at: more appends than
  // that under way at once hold the file lock, not each row's.
  constexpr uint64_t kNewestLooked = 64;
  const int fd = dbf.fd();
  if (RangeHeldElsewhere(fd, kFileLockProbe, 1)) return true;
  for (uint64_t r = records; r > held && r + kNewestLooked > records; --r)
    if (RangeHeldElsewhere(fd, RecordLockOffset(static_cast<uint32_t>(r)), 1)) return true;
  return false;
}

namespace {

// Keys as the check compares them: without the padding either kind of
// character key may carry (blanks, NULs). Keys of one tag are all its key
// length, so two that agree so agree byte for byte.
std::string_view Unpadded(std::string_view key) {
  while (!key.empty() && (key.back() == ' ' || key.back() == '\0')) key.remove_suffix(1);
  return key;
}

// An entry, or a row's key, as the check sums them: a pair's hash, summed
// over a tag's entries and over its rows, tells a key that moved without
// its entry whatever the order (a unique tag: the key alone, as it holds
// one record of each).
uint64_t PairHash(std::string_view key, uint32_t r, bool unique) {
  uint64_t h = Fnv1a64(Unpadded(key)) + (unique ? 0 : (uint64_t{r} + 1) * 0x9E3779B97F4A7C15ull);
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
  return h ^ (h >> 31);
}

}  // namespace

// The pairs of one side: their count and sum, the hashes themselves where a
// unique tag's keys are counted once or a difference is to be named.
struct PairsSeen {
  uint64_t count = 0, sum = 0;
  std::vector<std::pair<uint64_t, uint32_t>> pairs;  // (hash, record)
  void take(uint64_t h, uint32_t r, bool keep) {
    ++count;
    sum += h;
    if (keep) pairs.emplace_back(h, r);
  }
  // A unique tag's rows: each key once.
  void distinct() {
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(
        std::unique(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
        pairs.end());
    count = pairs.size();
    sum = 0;
    for (const auto& p : pairs) sum += p.first;
  }
};

Status Table::Impl::rowPairs(OrderSlot& slot, uint32_t records, bool keep, PairsSeen* seen) {
  const uint32_t length = dbf.recordLength();
  const uint64_t first = dbf.header().headerLength;
  const bool unique = slot.info.tag.unique;
  // Read in long runs of records, as a pass over the file does.
  constexpr uint32_t kRunBytes = 1u << 20;
  const uint32_t perRun = std::max<uint32_t>(1, kRunBytes / std::max<uint32_t>(length, 1));
  std::string run, row(length, ' '), key;
  for (uint32_t r = 1; r <= records; r += perRun) {
    const uint32_t n = std::min(perRun, records - r + 1);
    run.resize(size_t{n} * length);
    size_t done = 0;
    while (done < run.size()) {
      const ssize_t got = ::pread(dbf.fd(), run.data() + done, run.size() - done,
                                  static_cast<off_t>(first + uint64_t{r - 1} * length + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return Status(Code::kIo, "\"" + path + "\": cannot read its records");
      done += static_cast<size_t>(got);
    }
    tagRowsRead.fetch_add(n, std::memory_order_relaxed);
    for (uint32_t i = 0; i < n; ++i) {
      row.assign(run, size_t{i} * length, length);
      if (keyOf(slot, row, r + i, &key)) seen->take(PairHash(key, r + i, unique), r + i, keep || unique);
    }
  }
  if (unique) seen->distinct();
  return Status::Ok();
}

Status Table::Impl::entryPairs(OrderSlot& slot, uint32_t records, bool keep, PairsSeen* seen) {
  CdxCursor walk(slot.file->cdx.get(), slot.tag);
  Status s = walk.First();
  // An entry past the rows the count gives is an append's under way, or
  // rows past the count the table's writers refuse by name: not this check's.
  for (; s.ok() && walk.Valid(); s = walk.Next())
    if (walk.recno() <= records)
      seen->take(PairHash(walk.key(), walk.recno(), slot.info.tag.unique), walk.recno(), keep);
  return s;
}

// The two sides' difference: the entries no row gives and the keys of rows
// the tag lacks, each as (pair hash, record), sorted by hash, with both
// sides' counts. A row of ours whose keys come at its commit (noted pending
// in the index) is no difference: neither side of it is taken, and the
// tag is known whole only to the row before it.
struct PairDifference {
  uint64_t held = 0, due = 0;
  std::vector<std::pair<uint64_t, uint32_t>> extra, lacking;
  uint32_t firstPending = 0;
  bool empty() const { return extra.empty() && lacking.empty(); }
  // Only what was held too: a difference a writer made in the moment is
  // gone at the next reading, damage stays.
  void keepAlso(const PairDifference& was) {
    const auto byHash = [](const auto& a, const auto& b) { return a.first < b.first; };
    const auto both = [&byHash](std::vector<std::pair<uint64_t, uint32_t>>* side, const auto& before) {
      std::vector<std::pair<uint64_t, uint32_t>> kept;
      std::set_intersection(side->begin(), side->end(), before.begin(), before.end(), std::back_inserter(kept), byHash);
      *side = std::move(kept);
    };
    both(&extra, was.extra);
    both(&lacking, was.lacking);
  }
};

Status Table::Impl::pairDifference(OrderSlot& slot, uint32_t records, PairDifference* d) {
  PairsSeen rows, entries;
  Status s = rowPairs(slot, records, true, &rows);
  if (s.ok()) s = entryPairs(slot, records, true, &entries);
  if (!s.ok()) return s;
  std::sort(rows.pairs.begin(), rows.pairs.end());
  std::sort(entries.pairs.begin(), entries.pairs.end());
  const auto byHash = [](const auto& a, const auto& b) { return a.first < b.first; };
  *d = PairDifference();
  d->held = entries.count;
  d->due = rows.count;
  std::set_difference(entries.pairs.begin(), entries.pairs.end(), rows.pairs.begin(), rows.pairs.end(),
                      std::back_inserter(d->extra), byHash);
  std::set_difference(rows.pairs.begin(), rows.pairs.end(), entries.pairs.begin(), entries.pairs.end(),
                      std::back_inserter(d->lacking), byHash);
  const CdxFile& cdx = *slot.file->cdx;
  for (auto* side : {&d->extra, &d->lacking}) {
    uint64_t& count = side == &d->extra ? d->held : d->due;
    const auto ours = [&](const std::pair<uint64_t, uint32_t>& p) {
      if (!cdx.RowPendingNow(p.second)) return false;
      if (d->firstPending == 0 || p.second < d->firstPending) d->firstPending = p.second;
      if (count > 0) --count;
      return true;
    };
    side->erase(std::remove_if(side->begin(), side->end(), ours), side->end());
  }
  return Status::Ok();
}

Status Table::Impl::pairDamage(const OrderSlot& slot, const PairDifference& d) const {
  const TagSpec& tag = slot.info.tag;
  const std::string head = "\"" + slot.file->path + "\", tag " + tag.name + ": ";
  const bool plain = !tag.unique && runtime::AllTrim(tag.condition).empty();
  if (d.held < d.due && !d.lacking.empty())
    return Status(Code::kCorrupt, head + "holds " + std::to_string(d.held) + " keys for the " + std::to_string(d.due) +
                                      (plain ? " records of its table" : " its table's records give it"));
  // The entry first whose row does not give it, else the row whose key the
  // tag lacks. A row whose key moved leaves both, named as a read through
  // the tag names it.
  const auto byRecord = [](const auto& a, const auto& b) { return a.second < b.second; };
  const bool extra = !d.extra.empty();
  const auto& side = extra ? d.extra : d.lacking;
  const uint32_t r = std::min_element(side.begin(), side.end(), byRecord)->second;
  return Status(Code::kCorrupt, head + "record " + std::to_string(r) +
                                    (extra ? " does not give the key the tag holds for it"
                                           : " gives a key the tag does not hold for it"));
}

namespace {
std::atomic<int64_t> g_heldRowWaitMs{2000};
}  // namespace

void SetHeldRowWait(std::chrono::milliseconds wait) { g_heldRowWaitMs.store(wait.count()); }

bool Table::Impl::heldBetween(const OrderSlot& slot, const PairDifference& d) const {
  const int fd = dbf.fd();
  if (RangeHeldElsewhere(fd, kFileLockProbe, 1) || RangeHeldElsewhere(fd, kHeaderLockOffset, 1) ||
      RangeHeldElsewhere(slot.file->cdx->fd(), kIndexLockOffset, 1))
    return true;
  for (const auto* side : {&d.extra, &d.lacking})
    for (const auto& p : *side)
      if (dbf.recordLockedElsewhere(p.second)) return true;
  return false;
}

bool Table::Impl::judgeDifference(OrderSlot& slot, uint32_t records, uint32_t* whole) {
  // Each reading with the rows our writers noted meanwhile: one of them may
  // have written a row between the two sides' reading of it.
  const auto read = [&](PairDifference* d, bool* noted) {
    *noted = false;
    uint64_t from = 0, to = 0;
    const bool logged = changeLog.sequence(&from);
    const Status s = pairDifference(slot, records, d);
    std::vector<uint32_t> rows;
    if (s.ok() && logged && changeLog.since(from, &to, &rows)) {
      std::sort(rows.begin(), rows.end());
      for (const auto* side : {&d->extra, &d->lacking})
        for (const auto& p : *side) *noted = *noted || std::binary_search(rows.begin(), rows.end(), p.second);
    } else if (s.ok() && logged) {
      *noted = true;  // more noted than the ring holds
    }
    return s;
  };
  PairDifference d;
  bool noted = false;
  if (Status s = read(&d, &noted); !s.ok()) return readFailed(s), false;
  // A difference is damage once a second reading finds it again with no
  // writer that may stand in it (its row's lock, the file's, an append's or
  // the index's held elsewhere; a row of ours written meanwhile): one held
  // so is judged again once it is let go, within the lock wait, and one
  // still held then is damage all the same.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_heldRowWaitMs.load());
  auto pause = std::chrono::milliseconds(1);
  for (bool first = true;; first = false) {
    if (d.empty()) {
      *whole = d.firstPending == 0 ? records : std::min(records, d.firstPending - 1);
      return true;
    }
    bool held = heldBetween(slot, d);
    if (!first && !held && !noted) return readFailed(pairDamage(slot, d)), false;
    for (; held; held = heldBetween(slot, d)) {
      if (std::chrono::steady_clock::now() >= until) return readFailed(pairDamage(slot, d)), false;
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, std::chrono::milliseconds(16));
    }
    if (!first && std::chrono::steady_clock::now() >= until) return readFailed(pairDamage(slot, d)), false;
    PairDifference again;
    if (Status s = read(&again, &noted); !s.ok()) return readFailed(s), false;
    const uint32_t pending = again.firstPending;
    again.keepAlso(d);
    again.firstPending = pending;
    d = std::move(again);
  }
}

namespace {
// How often the check looks for a moment no index session of another
// writer is under way before it begins all the same: at once a few hundred
// times (a busy writer's sessions leave gaps of microseconds), then 100 us
// apart, some 10 ms in all.
constexpr int kSessionLooks = 300, kSessionSpins = 200;
}  // namespace

int Table::Impl::settledStates(const IndexFile& f, uint64_t* state, uint64_t* rowsState) {
  const int indexFd = f.cdx->fd();
  for (int tries = 0;; ++tries) {
    // In our writers' turn no write of the rows of ours is under way; an
    // index session is none while its lock stays free (one that holds it
    // waits for the turn to write its row).
    const int turn = changeLog.beginRows();
    const bool free = !RangeHeldElsewhere(indexFd, kIndexLockOffset, 1);
    *state = indexState(f);
    *rowsState = dbf.writtenMark();
    if ((free && !RangeHeldElsewhere(indexFd, kIndexLockOffset, 1) && indexState(f) == *state) ||
        tries >= kSessionLooks)
      return turn;
    changeLog.endRows(turn, *rowsState, *rowsState);
    if (tries < kSessionSpins)
      std::this_thread::yield();
    else
      std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

void Table::Impl::checkTagHoldsEvery(OrderSlot& slot) {
  if (!options.shared) return;
  slot.askedIn = CommandsBegun();
  IndexFile& f = *slot.file;
  const bool logged = f.structural && slot.tag < ChangeLog::kTagsKept;
  uint64_t state = indexState(f), rowsState = dbf.writtenMark();
  const uint32_t records = count();
  uint32_t covered = 0;
  const auto kept = [&] {
    return (KeptHere(StateOf(state, rowsState, 0), slot.tag, &covered) && records <= covered) ||
           changeLog.kept(state, rowsState, static_cast<unsigned>(slot.tag), &covered);
  };
  if (logged && !f.cdx->ChangeLeftNow()) {
    bool known = kept();
    if (!known) {
      // Read again where no writer of ours stands between its marks: one
      // at work may have written without moving them on yet.
      const int turn = settledStates(f, &state, &rowsState);
      changeLog.endRows(turn, rowsState, rowsState);
      known = kept();
    }
    if (known) {
      if (records <= covered) return KeepHere(StateOf(state, rowsState, 0), slot.tag, covered);
      // Past what the tags are known to hold: this program's appends under way.
      if (appendsUnderWay(slot, covered, records)) return;
    }
  }
  // Every row's keys against the tag's entries: a row whose key another
  // program changed without its entry, as well as an entry lacking.
  tagCountsTaken.fetch_add(1, std::memory_order_relaxed);
  // A write through a shared mapping moves the change time only as it
  // first dirties a page written back since: the files' pages written back
  // now, any later write through one moves it.
  cdx::WriteBackNow(dbf.fd());
  cdx::WriteBackNow(f.cdx->fd());
  // From here each write of ours moves the marks on in its turn: what the
  // check finds is kept at whatever states they reach while it reads, when
  // no other program's change stood between.
  uint64_t generation = 0;
  bool begun = false;
  {
    const int turn = settledStates(f, &state, &rowsState);
    begun = logged && changeLog.beginCheck(state, rowsState, records, &generation);
    changeLog.endRows(turn, rowsState, rowsState);
  }
  PairsSeen rows, entries;
  const Status read = entryPairs(slot, records, false, &entries);
  // Pages read while a writer changed them prove nothing.
  if (!read.ok()) return indexState(f) == state ? readFailed(read) : void();
  const Status counted = rowPairs(slot, records, false, &rows);
  if (!counted.ok()) return readFailed(counted);
  uint32_t whole = records;
  if ((rows.count != entries.count || rows.sum != entries.sum) && !judgeDifference(slot, records, &whole)) return;
  if (!begun) return;
  uint64_t stateNow = 0, rowsNow = 0;
  const int turn = settledStates(f, &stateNow, &rowsNow);
  // Kept for every next opener, by an opening that only reads too (which
  // never makes the log's file).
  const bool keptNow =
      changeLog.keepChecked(generation, stateNow, rowsNow, static_cast<unsigned>(slot.tag), whole, whole < records);
  changeLog.endRows(turn, rowsNow, rowsNow);
  if (keptNow) KeepHere(StateOf(stateNow, rowsNow, 0), slot.tag, whole);
}

void Table::Impl::askedAgain() {
  if (order <= 0 || dirty) return;
  OrderSlot& slot = *orders[static_cast<size_t>(order - 1)];
  // Not in the middle of a change of this object's own.
  if (slot.file->cdx->writeLocked()) return;
  if (slot.askedIn != CommandsBegun()) checkTagHoldsEvery(slot);
  askedIn = slot.askedIn;
}

bool Table::Impl::tagRecordHeld(uint32_t r) {
  if (r <= dbf.count() || r <= count()) return true;
  const OrderSlot* slot = current();
  readFailed(Status(Code::kCorrupt, "\"" + slot->file->path + "\", tag " + slot->info.tag.name + ": record " +
                                        std::to_string(r) + " past the table's " + std::to_string(dbf.count()) +
                                        " records"));
  return false;
}

bool Table::Impl::rowFromTag(const OrderSlot& s) const {
  // Only the order's own moves put its cursor on the current row, and every
  // write lets it go (cursorSynced): the row came from that entry.
  return s.readsKnown && s.cursor->Valid() && s.cursor->recno() == recno;
}

namespace {

// While another writer holds a row it may stand between the row's bytes and
// its keys (other engines write them in either order): a row found wrong
// then is read again, up to this long, before it is called damage.
constexpr auto kWriterBetween = std::chrono::milliseconds(100);

}  // namespace

bool Table::Impl::writerBetween(const OrderSlot& slot, uint32_t r) const {
  const int fd = dbf.fd();
  return dbf.recordLockedElsewhere(r) || RangeHeldElsewhere(fd, kFileLockProbe, 1) || slot.file->cdx->AnyPendingNow();
}

bool Table::Impl::entryStillLacking(OrderSlot* slot, uint32_t r) {
  const auto given = [&] {
    if (slot == nullptr) return false;
    std::string row(dbf.recordLength(), ' ');
    if (!dbf.readRecord(r, row.data()).ok()) return false;
    std::string key;
    // A row its condition no longer admits is owed no entry.
    if (!keyOf(*slot, row, r, &key)) return true;
    CdxCursor probe(slot->file->cdx.get(), slot->tag);
    return probe.SeekEntry(key, r).ok();
  };
  const auto between = [&] {
    return slot != nullptr ? writerBetween(*slot, r)
                           : dbf.recordLockedElsewhere(r) || RangeHeldElsewhere(dbf.fd(), kFileLockProbe, 1);
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_heldRowWaitMs.load());
  for (auto pause = std::chrono::milliseconds(1);; pause = std::min(pause * 2, std::chrono::milliseconds(16))) {
    const bool held = between();
    if (given()) return false;
    if (!held || std::chrono::steady_clock::now() >= until) return true;
    std::this_thread::sleep_for(pause);
  }
}

bool Table::Impl::rowGivesEntry(OrderSlot& slot, uint32_t r, std::string_view entry, std::string* row) {
  // Byte for byte first: both are the key's length, padded alike but where
  // another engine wrote NULs.
  if (keyOf(slot, *row, r, &rowKey) && (std::string_view(rowKey) == entry || Unpadded(rowKey) == Unpadded(entry)))
    return true;
  entryKey.assign(entry);
  if (exclusive()) return false;
  const auto until = std::chrono::steady_clock::now() + kWriterBetween;
  std::string fresh(dbf.recordLength(), ' ');
  for (auto pause = std::chrono::milliseconds(1);; pause = std::min(pause * 2, std::chrono::milliseconds(16))) {
    // Read past the read-ahead's blocks, which a walk may have read before the writer.
    if (!dbf.readRecord(r, fresh.data()).ok()) break;
    const bool gives = keyOf(slot, fresh, r, &rowKey) && Unpadded(rowKey) == Unpadded(entryKey);
    // The entry gone: a writer moved the row since the tag gave it, and the
    // row is as it stands now.
    CdxCursor probe(slot.file->cdx.get(), slot.tag);
    if (gives || probe.SeekEntry(entryKey, r).code() == Code::kNotFound) {
      *row = std::move(fresh);
      return true;
    }
    if (!writerBetween(slot, r) || std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(pause);
  }
  return false;
}

namespace {

Status WrongRow(const OrderSlot& slot, uint32_t r) {
  return Status(Code::kCorrupt, "\"" + slot.file->path + "\", tag " + slot.info.tag.name + ": record " +
                                    std::to_string(r) + " does not give the key the tag holds for it");
}

}  // namespace

Status Table::Impl::checkIndexRow() {
  OrderSlot* slot = current();
  if (rowGivesEntry(*slot, recno, slot->cursor->key(), &rec)) return Status::Ok();
  const uint32_t r = recno;
  ++wrongRows;
  setEof();
  rec = blank;  // nothing of the wrong row is read
  loaded = true;
  readFailed(WrongRow(*slot, r));
  wrongRowKept = true;
  return status;
}

void Table::Impl::leaveRowUnchecked() {
  if (uncheckedCount == kUncheckedMost) {
    checkUncheckedRows();
    if (loaded) return;  // it checked this row too (sought before)
  }
  // Held on the list of the thread that seeks (a table handed to another
  // thread moves with it).
  UncheckedHolder& h = uncheckedHolder;
  if (!h.held || h.thread != std::this_thread::get_id()) {
    letGoUnchecked();
    h.thread = std::this_thread::get_id();
    h.held = true;
    HoldUnchecked(&h);
  }
  if (uncheckedCount == unchecked.size()) unchecked.emplace_back();
  UncheckedRow& u = unchecked[uncheckedCount++];
  OrderSlot* slot = current();
  u.recno = recno;
  u.slot = slot;
  u.key.assign(slot->cursor->key());
}

void Table::Impl::checkUncheckedRows() {
  const size_t n = uncheckedCount;
  if (n == 0) return;
  uncheckedCount = 0;
  const uint32_t length = dbf.recordLength();
  const uint32_t records = dbf.count();
  // Several rows: those the page cache holds are read at once, the others
  // asked of the disk together, so that their reads overlap.
  for (size_t i = 0; i < n; ++i) {
    UncheckedRow& u = unchecked[i];
    u.read = false;
    if (u.recno > records || n == 1) continue;
    u.row.resize(length);
    u.read = dbf.readRecordCached(u.recno, u.row.data());
  }
  for (size_t i = 0; i < n; ++i) {
    UncheckedRow& u = unchecked[i];
    // The row the table still stands on, unread: its first read, as load's.
    if (u.recno == recno && !loaded && rowFromTag() && u.slot == current()) {
      load();
      continue;
    }
    // A row gone since (the table cut) has no entry to give.
    if (u.recno > records && u.recno > count()) continue;
    Status s;
    if (!u.read) {
      u.row.resize(length);
      s = dbf.readRecord(u.recno, u.row.data());
    }
    if (!s.ok()) {
      readFailed(s);
    } else if (!rowGivesEntry(*u.slot, u.recno, u.key, &u.row)) {
      // The table stands elsewhere now: the failure is the command's.
      readFailed(WrongRow(*u.slot, u.recno));
    }
  }
}

void Table::Impl::letGoUnchecked() {
  UncheckedHolder& h = uncheckedHolder;
  if (!h.held) return;
  LetGoUnchecked(&h);
  h.held = false;
}

bool Table::Impl::checkRowInPlace(const char* stored) {
  rec.assign(stored, dbf.recordLength());
  loaded = true;
  return checkIndexRow().ok();
}

Status Table::Impl::syncCursor(bool* exact) {
  OrderSlot* slot = current();
  *exact = false;
  Status s = load();
  if (!s.ok()) return s;
  std::string key;
  if (!keyOf(*slot, rec, recno, &key)) {
    // Outside the order (its FOR excludes it): nowhere to stand.
    slot->cursor->SetRange(slot->low, slot->high);
    cursorSynced = true;
    return Status::Ok();
  }
  s = slot->cursor->SeekEntry(key, recno);
  if (s.ok()) {
    *exact = true;
  } else if (s.code() != Code::kNotFound) {
    return s;
  }
  cursorSynced = true;
  return Status::Ok();
}

// Where a key stands against the filter's part of the tag, as the cursor
// compares its range: -1 before it, 1 past it, 0 inside.
static int PartSide(const KeyRange& part, std::string_view k) {
  if (part.low && std::memcmp(k.data(), part.low->data(), std::min(part.low->size(), k.size())) < 0) return -1;
  if (part.high && std::memcmp(k.data(), part.high->data(), std::min(part.high->size(), k.size())) > 0) return 1;
  return 0;
}

// Takes the cursor's record when it is valid. A walk moving storedForward
// keeps to the filter's part of the tag (no row outside it can pass): an
// entry short of it leads to its near end, one past it ends the walk.
static bool Take(Table::Impl& m, Status s, uint32_t* r, bool storedForward) {
  OrderSlot* slot = m.current();
  CdxCursor& c = *slot->cursor;
  const KeyRange* part = s.ok() && c.Valid() && !m.filterExpr.empty() ? m.filterPart(*slot) : nullptr;
  if (part) {
    int side = PartSide(*part, c.key());
    if (side != 0 && (side < 0) == storedForward) {
      s = storedForward ? c.Seek(*part->low) : c.SeekLast(*part->high);
      side = s.ok() && c.Valid() ? PartSide(*part, c.key()) : 0;
    }
    if (side != 0) return false;
  }
  if (!s.ok()) {
    m.readFailed(s);
    return false;
  }
  if (!c.Valid() || !m.tagRecordHeld(c.recno())) return false;
  *r = c.recno();
  return true;
}

// The first entry of the walk, at the filter's part when there is one.
static bool OrderEnd(Table::Impl& m, bool storedForward, uint32_t* r) {
  OrderSlot* slot = m.current();
  CdxCursor& c = *slot->cursor;
  const KeyRange* part = m.filterPart(*slot);
  if (part && storedForward && part->low) return Take(m, c.Seek(*part->low), r, true);
  if (part && !storedForward && part->high) return Take(m, c.SeekLast(*part->high), r, false);
  return Take(m, StoredEnd(c, !storedForward), r, storedForward);
}

bool Table::Impl::orderFirst(uint32_t* r) {
  askAgain();
  return OrderEnd(*this, !current()->reversed, r);
}

bool Table::Impl::orderLast(uint32_t* r) {
  askAgain();
  return OrderEnd(*this, current()->reversed, r);
}

// One step in walk terms: forward is the walk's direction.
static bool OrderStep(Table::Impl& m, bool forward, uint32_t* r) {
  m.askAgain();
  OrderSlot* slot = m.current();
  CdxCursor& c = *slot->cursor;
  const bool storedForward = forward != slot->reversed;
  if (!m.cursorSynced) {
    bool exact = false;
    Status s = m.syncCursor(&exact);
    if (!s.ok()) {
      m.readFailed(s);
      return false;
    }
    if (!exact) {
      // The cursor stands on the entry after where the record would be.
      if (storedForward) return Take(m, Status::Ok(), r, true);
      return Take(m, c.Valid() ? c.Prev() : c.Last(), r, false);
    }
  }
  if (!c.Valid()) return false;
  return Take(m, StoredStep(c, storedForward), r, storedForward);
}

bool Table::Impl::orderNext(uint32_t* r) {
  if (eof) return false;
  return OrderStep(*this, true, r);
}

bool Table::Impl::orderPrev(uint32_t* r) {
  if (eof) return orderLast(r);
  return OrderStep(*this, false, r);
}

bool Table::Impl::seekBytes(const std::string& key, bool soft, bool last) {
  askAgain();
  OrderSlot* slot = current();
  CdxCursor& c = *slot->cursor;
  found = false;
  // The first match of the walk is the first stored one when walking
  // ascending; the last match is the other end.
  const bool storedForward = slot->reversed == last;
  Status s = storedForward ? c.Seek(key) : c.SeekLast(key);
  if (!s.ok()) {
    readFailed(s);
    setEof();
    return false;
  }
  if (!c.Valid()) {
    if (last) return seekBytes(key, soft, false);
    setEof();
    return false;
  }
  if (!tagRecordHeld(c.recno())) {
    setEof();
    return false;
  }
  goRecord(c.recno());
  cursorSynced = true;
  const uint64_t wrong = wrongRows;
  const bool settled = last ? settleBackward() : settleForward();
  // The row a seek stops on is checked at once where that needs no read of
  // its own: a row that does not give the key the tag holds for it is no
  // match. Where the mapping serves it (a table sought again and again),
  // the row is taken from there: a seek lands anywhere, so its rows' pages
  // are held as a writer's are. Elsewhere a seek on a shared table leaves
  // the check to the row's first read (the failed-read door asks for it
  // before anything is decided on it); on one held exclusively, which
  // answers its own failures, the row is read now.
  if (settled && !eof && !loaded && rowFromTag()) {
    if (const char* stored = dbf.scatteredRecordInPlace(recno))
      checkRowInPlace(stored);
    else if (options.shared)
      leaveRowUnchecked();
    else
      load();
  }
  if (wrongRows != wrong) return false;
  found = settled && !eof && c.Valid() && c.key().substr(0, key.size()) == key;
  if (found) return true;
  if (last) return seekBytes(key, soft, false);
  if (!soft || !settled) setEof();
  return false;
}

void Table::Impl::relateTo(const runtime::Value& rawKey, bool selective) {
  positionAnew();
  flush();
  if (order == 0) {
    // Into natural order a relation is a record number.
    const uint32_t n = rawKey.isNumber() && rawKey.number() >= 1 ? static_cast<uint32_t>(rawKey.number()) : 0;
    if (n >= 1 && (n <= dbf.count() || n <= count())) {
      goRecord(n);
      cursorSynced = false;
    } else {
      setEof();
    }
    moved();
    return;
  }
  OrderSlot* slot = current();
  std::string key;
  if (!KeyBytesOf(rawKey, slot->kind, slot->keyLength, &key)) {
    setEof();
    moved();
    return;
  }
  if (selective) {
    const runtime::Value shown = rawKey.isText() ? runtime::Value(ToUtf8(rawKey.text(), codePage)) : rawKey;
    slot->low = key;
    slot->high = key;
    slot->lowValue = slot->highValue = shown;
    slot->cursor->SetRange(slot->low, slot->high);
    // Inside the parent's move the filter's rows are checked, never found
    // anew: rows known for another scope are dropped, and this move reads
    // its records.
    if (filterRows.scoped) {
      dropFilterRows();
    } else if (filterRows.built || filterRows.lazy) {
      prepareFilter();
    }
    uint32_t r = 0;
    if (walkFirst(&r)) {
      goRecord(r);
      cursorSynced = true;
      settleForward();
    } else {
      setEof();
    }
    bof = eof;
  } else {
    if (filterRows.built || filterRows.lazy) prepareFilter();
    seekBytes(key, false, false);
  }
  moved();
}

// --- public

int Table::orderCount() const { return impl_->open ? static_cast<int>(impl_->orders.size()) : 0; }

bool Table::orderRowsChecked(int number) const {
  return number >= 1 && number <= orderCount() && impl_->orders[static_cast<size_t>(number - 1)]->readsKnown;
}

const OrderInfo& Table::orderInfo(int number) const {
  static const OrderInfo kNone;
  if (number < 1 || number > orderCount()) return kNone;
  return impl_->orders[static_cast<size_t>(number - 1)]->info;
}

bool Table::setOrder(int number) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  if (number < 0 || number > orderCount())
    return m.fail(Code::kNotFound, "no order " + std::to_string(number) + " on \"" + m.path + "\"");
  m.flush();
  m.order = number;
  m.cursorSynced = false;
  if (m.filterRows.scoped) m.dropFilterRows();
  if (number > 0) m.checkTagHoldsEvery(*m.orders[static_cast<size_t>(number - 1)]);
  return true;
}

bool Table::setOrder(std::string_view tagName) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  const std::string want = runtime::Upper(runtime::AllTrim(tagName)).substr(0, 10);
  for (size_t i = 0; i < m.orders.size(); ++i) {
    if (runtime::Upper(m.orders[i]->info.tag.name).substr(0, 10) == want) return setOrder(static_cast<int>(i + 1));
  }
  return m.fail(Code::kNotFound, "no order \"" + std::string(tagName) + "\" on \"" + m.path + "\"");
}

int Table::orderNumber() const { return impl_->open ? impl_->order : 0; }

std::string Table::orderName() const {
  const OrderSlot* s = impl_->open ? impl_->current() : nullptr;
  return s ? s->info.tag.name : std::string();
}

bool Table::setDescending(bool descending) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  OrderSlot* s = m.current();
  if (!s) return m.fail(Code::kInvalidArgument, "natural order has no direction");
  s->reversed = descending;
  return true;
}

bool Table::descending() const {
  const OrderSlot* s = impl_->open ? impl_->current() : nullptr;
  return s && s->reversed;
}

bool Table::setScope(ScopeEnd end, const runtime::Value& bound) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  OrderSlot* s = m.current();
  if (!s) return m.fail(Code::kInvalidArgument, "natural order has no scope");
  // The top of a walk is the low end of the stored order, unless walked backwards.
  const bool low = (end == ScopeEnd::kTop) != s->reversed;
  std::optional<std::string>& side = low ? s->low : s->high;
  runtime::Value& shown = low ? s->lowValue : s->highValue;
  if (bound.isNil()) {
    side.reset();
    shown = runtime::Value();
  } else {
    const runtime::Value stored = bound.isText() ? runtime::Value(FromUtf8(bound.text(), m.codePage)) : bound;
    std::string key;
    if (!KeyBytesOf(stored, s->kind, s->keyLength, &key))
      return m.fail(Code::kInvalidArgument, "the scope value does not suit the key of order " + s->info.tag.name);
    side = key;
    shown = bound;
  }
  s->cursor->SetRange(s->low, s->high);
  m.cursorSynced = false;
  if (m.filterRows.scoped) m.dropFilterRows();
  return true;
}

runtime::Value Table::scope(ScopeEnd end) const {
  const OrderSlot* s = impl_->open ? impl_->current() : nullptr;
  if (!s) return {};
  const bool low = (end == ScopeEnd::kTop) != s->reversed;
  return low ? s->lowValue : s->highValue;
}

void Table::clearScope() {
  setScope(ScopeEnd::kTop, runtime::Value());
  setScope(ScopeEnd::kBottom, runtime::Value());
}

bool Table::seek(const runtime::Value& key, bool soft, bool last) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  m.flush();
  m.prepareFilter();
  OrderSlot* s = m.current();
  if (!s) return m.fail(Code::kInvalidArgument, "seek needs an order on \"" + m.path + "\"");
  m.positionAnew();
  const runtime::Value stored = key.isText() ? runtime::Value(FromUtf8(key.text(), m.codePage)) : key;
  std::string bytes;
  if (!KeyBytesOf(stored, s->kind, s->keyLength, &bytes)) {
    m.found = false;
    return m.fail(Code::kInvalidArgument, "the sought value does not suit the key of order " + s->info.tag.name);
  }
  m.seekBytes(bytes, soft, last);
  m.moved();
  return m.found;
}

bool Table::found() const { return impl_->open && impl_->found; }

uint32_t Table::keyNo() {
  Impl& m = *impl_;
  if (!m.checkOpen() || m.eof) return 0;
  m.askAgain();
  OrderSlot* s = m.current();
  if (!s) return m.recno;
  bool exact = m.cursorSynced && s->cursor->Valid() && s->cursor->recno() == m.recno;
  if (!exact) {
    Status st = m.syncCursor(&exact);
    if (!st.ok()) return m.fail(st), m.noteRead(st), 0;
    if (!exact) return 0;
  }
  uint64_t n = 0;
  Status st = s->cursor->KeyNo(&n);
  if (!st.ok()) return m.fail(st), m.noteRead(st), 0;
  if (s->reversed) {
    uint64_t total = 0;
    st = s->cursor->KeyCount(&total);
    if (!st.ok()) return m.fail(st), m.noteRead(st), 0;
    n = total - n + 1;
  }
  return static_cast<uint32_t>(n);
}

bool Table::goToKeyNo(uint32_t n) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  OrderSlot* s = m.current();
  if (!s) return goTo(n) && !m.eof;
  m.positionAnew();
  m.flush();
  m.prepareFilter();
  m.askAgain();
  uint64_t total = 0;
  Status st = s->cursor->KeyCount(&total);
  if (!st.ok()) return m.noteRead(st), m.fail(st);
  if (n == 0 || n > total) {
    m.setEof();
    m.moved();
    return false;
  }
  st = s->cursor->GoToKeyNo(s->reversed ? total - n + 1 : n);
  if (!st.ok()) return m.noteRead(st), m.fail(st);
  if (!s->cursor->Valid() || !m.tagRecordHeld(s->cursor->recno())) {
    m.setEof();
    m.moved();
    return false;
  }
  m.goRecord(s->cursor->recno());
  m.cursorSynced = true;
  m.settleForward();
  m.bof = false;
  m.moved();
  return !m.eof;
}

uint32_t Table::keyCount() {
  Impl& m = *impl_;
  if (!m.checkOpen()) return 0;
  m.askAgain();
  OrderSlot* s = m.current();
  if (!s) return m.count();
  uint64_t n = 0;
  Status st = s->cursor->KeyCount(&n);
  if (!st.ok()) return m.fail(st), m.noteRead(st), 0;
  return static_cast<uint32_t>(n);
}

}  // namespace xbase
