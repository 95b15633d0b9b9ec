// Table: opening and closing, structure, field values, and the record
// buffer that changes go through.
#include "platform/xbase/table.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/file_spec.h"
#include "platform/os/path_resolve.h"
#include "platform/runtime/ascii.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/change_journal.h"
#include "platform/xbase/field_codec.h"
#include "platform/xbase/file_io.h"
#include "platform/xbase/fnv_hash.h"
#include "platform/xbase/read_failure.h"
#include "platform/xbase/table_impl.h"
#include "platform/xbase/table_index.h"
#include "platform/xbase/write_hook.h"

namespace xbase {

namespace {

// FNV-1a of a field's name in capitals (Table::fieldPos).
size_t NameHash(std::string_view name) {
  const uint64_t h = Fnv1a64(name);
  return static_cast<size_t>(h ^ (h >> 29));
}

// What a re-index or pack stopped before its rename leaves beside the
// table: the index built aside (NAME.cdx.new) and the orders a re-index
// builds into a file of their own (NAME-idx1.cdx, ...). Both are built only
// while the table is held exclusive, so an opening that got the table holds
// no builder's file but one a builder has open still (its share mode).
void RemoveLeftoverIndexes(const std::string& base, const std::string& cdx) {
  if (!cdx.empty()) ::unlink((cdx + ".new").c_str());
  for (int k = 1; k < 1000; ++k) {
    const std::string aside = base + "-idx" + std::to_string(k) + ".cdx";
    const int fd = ::open(aside.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) break;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(aside.c_str());
    ::close(fd);
  }
}

std::atomic<bool> g_deletedHidden{false};

// True when length bytes at offset `at` lie across a boundary of the
// system's memory pages.
bool CrossesPage(uint64_t at, uint64_t length) {
  static const uint64_t page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
  return page != 0 && length != 0 && at / page != (at + length - 1) / page;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = file.find_last_of('.');
  if (dot != std::string::npos && dot > 0) file.resize(dot);
  return file;
}

std::string WithoutExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

bool HasExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}

}  // namespace

void SetDeletedHidden(bool hidden) { g_deletedHidden.store(hidden, std::memory_order_relaxed); }
bool DeletedHidden() { return g_deletedHidden.load(std::memory_order_relaxed); }

// --- Impl helpers

bool Table::Impl::fail(Code code, std::string message) {
  status = Status(code, std::move(message));
  return false;
}

bool Table::Impl::fail(const Status& s) {
  // An ok status carries no message: one left ok needs no copy (every put).
  if (s.ok() && status.ok()) return true;
  if (s.code() == Code::kCorrupt && options.shared) NoteWriteRefused();
  status = s;
  return s.ok();
}

void Table::Impl::noteRead(const Status& s) {
  // A pending change this move could not write is the commit's to tell
  // (lostWrite): it is no read. A table this object holds exclusively is a
  // work table or a maintenance command's, which answers its own failures.
  if (!options.shared || !IsFailedRead(s) || (s.code() == lostWrite.code() && s.message() == lostWrite.message()))
    return;
  if (statusFromWrite && &s == &status) return;
  noteFailure(s, false);
}

void Table::Impl::noteFailure(const Status& s, bool opening) {
  NoteReadFailure({self->name(), os::SplitPath(opening ? asked : path).folder, s, opening});
}

bool Table::Impl::notOpen() { return fail(Code::kNotOpen, "no table is open"); }

bool Table::Impl::mayWriteCurrent() {
  if (options.readOnly) return fail(Code::kReadOnly, "\"" + path + "\" is open read-only");
  if (eof) return fail(Code::kInvalidArgument, "no current record (end of file) in \"" + path + "\"");
  if (options.shared && !fileLock && std::find(locks.begin(), locks.end(), recno) == locks.end())
    return fail(Code::kNotLocked, "record " + std::to_string(recno) + " of \"" + path + "\" is not locked");
  return true;
}

uint32_t Table::Impl::count() {
  if (options.shared && !countJustRead) {
    Status s = dbf.refreshCount();
    if (!s.ok()) status = s;
  }
  return dbf.count();
}

std::string Table::Impl::blankRecord() const {
  std::string r(dbf.recordLength(), ' ');
  for (size_t i = 0; i < fields.size(); ++i) {
    const FieldSpec& f = fields[i];
    char* at = r.data() + offsets[i];
    if ((f.type == 'M' && f.length == 4) || f.type == 'I' || f.type == 'B' || f.type == 'T' || f.type == 'Y' ||
        f.type == '0' || f.type == 'G' || f.type == 'P') {
      std::memset(at, 0, static_cast<size_t>(f.length));
    }
  }
  return r;
}

Status Table::Impl::loadInto(uint32_t r, std::string* buf) const {
  if (readAhead.read(dbf, r, buf)) return Status::Ok();
  buf->resize(dbf.recordLength());
  return dbf.readRecord(r, buf->data());
}

Status Table::Impl::load() {
  if (loaded) return Status::Ok();
  if (uncheckedCount != 0 && currentUnchecked()) --uncheckedCount;  // checked below
  Status s = loadRow();
  if (s.ok() && rowFromTag()) return checkIndexRow();
  return s;
}

Status Table::Impl::loadRow() {
  if (eof) {
    rec = blankRecord();
    loaded = true;
    return Status::Ok();
  }
  if (loadFromFilterBlock()) {
    loaded = true;
    return Status::Ok();
  }
  // A row under our record lock is read afresh to be rewritten: where the
  // mapping holds it, without a system call.
  if (options.shared && !fileLock && std::find(locks.begin(), locks.end(), recno) != locks.end()) {
    if (const char* stored = dbf.lockedRecordInPlace(recno)) {
      rec.assign(stored, dbf.recordLength());
      loaded = true;
      return Status::Ok();
    }
  }
  Status s = loadInto(recno, &rec);
  if (!s.ok()) {
    // A row gone from the file since it was counted here (taken back, or
    // the file cut) fails to read as a deleted blank, never a live one; a
    // row counted again since (another's append took its place) is read
    // as it now stands.
    const bool measured = options.shared && dbf.remeasure().ok();
    if (measured && recno <= dbf.count() && loadInto(recno, &rec).ok()) {
      loaded = true;
      return Status::Ok();
    }
    const bool gone = measured && recno > dbf.count();
    rec = gone ? placeholder : blankRecord();
    readFailed(s);
  }
  loaded = true;
  return s;
}

void Table::Impl::invalidate() { loaded = false; }

std::string Table::Impl::fieldText(int index, const std::string& buf, bool raw) {
  const FieldSpec& f = fields[static_cast<size_t>(index)];
  if (f.type != 'M') {
    const std::string_view stored = std::string_view(buf).substr(offsets[index], static_cast<size_t>(f.length));
    return raw ? std::string(stored) : ToUtf8(stored, codePage);
  }
  std::string bytes;
  bool pending = false;
  if (&buf == &rec) {
    for (const auto& [i, b] : memoPending) {
      if (i == index) {
        bytes = b;
        pending = true;
      }
    }
  }
  if (!pending && memo) {
    const uint32_t block = MemoPointer(std::string_view(buf).substr(offsets[index], static_cast<size_t>(f.length)));
    Status s = memo->read(block, &bytes);
    if (!s.ok()) {
      status = s;
      noteRead(s);
      bytes.clear();
    }
  }
  return raw ? bytes : ToUtf8(bytes, codePage);
}

runtime::Value Table::Impl::fieldValue(int index, const std::string& buf, bool raw) {
  const FieldSpec& f = fields[static_cast<size_t>(index)];
  if (f.type == 'C' || f.type == 'M') return runtime::Value(fieldText(index, buf, raw));
  return DecodeField(f, std::string_view(buf).substr(offsets[index], static_cast<size_t>(f.length)));
}

Status Table::Impl::putBytes(int index, const runtime::Value& v) {
  const FieldSpec& f = fields[static_cast<size_t>(index)];
  char* at = rec.data() + offsets[index];
  if (f.type == 'M') {
    if (!v.isNil() && !v.isText()) return Status(Code::kInvalidArgument, "memo field " + f.name + " takes text only");
    std::string bytes = v.isText() ? FromUtf8(v.text(), codePage) : std::string();
    if (!memo) return Status(Code::kNotSupported, "\"" + path + "\" has no memo file");
    for (auto& [i, b] : memoPending) {
      if (i == index) {
        b = std::move(bytes);
        return Status::Ok();
      }
    }
    memoPending.emplace_back(index, std::move(bytes));
    return Status::Ok();
  }
  if (f.type == 'C' && v.isText()) {
    // Plain ASCII, the usual text, is its own bytes in every code page.
    const std::string& text = v.text();
    std::string converted;
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
    if (!ascii) converted = FromUtf8(text, codePage);
    const std::string& bytes = ascii ? text : converted;
    // As EncodeField stores text: cut to the width, padded with blanks.
    const size_t width = static_cast<size_t>(f.length);
    const size_t n = std::min(width, bytes.size());
    std::memcpy(at, bytes.data(), n);
    std::memset(at + n, ' ', width - n);
    // Stored cut as other engines store it, but said: blanks past the width are no loss.
    if (bytes.size() > width && bytes.find_first_not_of(' ', width) != std::string::npos)
      return Status(Code::kTruncated, "text of " + std::to_string(bytes.size()) + " characters cut to the " +
                                          std::to_string(f.length) + " of field " + f.name + " in \"" + path + "\"");
    return Status::Ok();
  }
  return EncodeField(f, v, at);
}

// The DBF stands for its memo and index files: a folder removed takes them all.
Status Table::Impl::checkLinked() {
  if (!removed.ok()) return removed;
  // Marked before the check, and only for a file that is what its folder
  // holds under its name (not a link to one elsewhere).
  uint64_t mark = NamesGoneMark(journalWatch);
  if (mark != kNoNamesGoneMark && mark != linkedMark) {
    struct stat held {
    }, named{};
    if (::fstat(dbf.fd(), &held) != 0 || ::lstat(normalPath.c_str(), &named) != 0 || !S_ISREG(named.st_mode) ||
        held.st_dev != named.st_dev || held.st_ino != named.st_ino)
      mark = kNoNamesGoneMark;
  }
  bool gone = false;
  Status s = CheckLinked(dbf.fd(), dbf.path(), &gone);
  if (gone) removed = s;
  linkedMark = s.ok() ? mark : kNoNamesGoneMark;
  return s;
}

Status Table::Impl::flushDirty() {
  Status s = writeChange();
  // A failed commit of a new row leaves its keys to the next writer's
  // rebuild (writeChange kept the mark) or pending-row check.
  for (auto& f : indexes) f->ownMark = f->pendingRow = false;
  dirty = false;
  appended = false;
  memoPending.clear();
  before.clear();
  if (!s.ok()) {
    if (s.code() == Code::kCorrupt && options.shared) NoteWriteRefused();
    status = s;
    statusFromWrite = true;
    if (lostWrite.ok()) lostWrite = s;
    invalidate();  // what the file holds, not the change that failed
    cursorSynced = false;
    dropFilterRows();
  } else {
    noteFilterRow(recno, rec);
  }
  return s;
}

// Memos first, into new blocks nothing points at yet; then, under the write
// lock of every index file whose keys change (marked as being changed), the
// record and its keys. A writer killed on the way leaves the mark, and the
// next writer rebuilds the tags from the records. A key write that fails
// puts the record's old bytes back and leaves the mark too.
Status Table::Impl::writeChange() {
  filterBlock.drop();
  // A commit right behind its row's shared append (a millisecond) takes the
  // append's check: a removal in between is no more likely than one after
  // either check, which none can rule out.
  constexpr int64_t kFreshCheckNs = 1'000'000;
  // So does a commit close behind the quiet look of its lock that found no
  // name gone from the data folder since the last check.
  const int64_t checkedAt = appended && appendCheckedAt != 0 ? appendCheckedAt : linkSeenAt;
  const bool fresh = checkedAt != 0 && removed.ok() && SteadyNs() - checkedAt < kFreshCheckNs;
  appendCheckedAt = linkSeenAt = 0;
  Status s = fresh ? Status::Ok() : checkLinked();
  if (!s.ok()) return s;
  unsynced = true;
  BorrowedBuffers borrowed(*this);
  std::string& now = borrowed.get().record;
  std::vector<KeyEdits>& edits = borrowed.get().edits;
  std::vector<IndexFile*>& locked = borrowed.get().locked;
  locked.clear();
  now.assign(rec);
  for (const auto& [index, bytes] : memoPending) {
    const FieldSpec& f = fields[static_cast<size_t>(index)];
    char* at = now.data() + offsets[index];
    const uint32_t old = MemoPointer(std::string_view(at, static_cast<size_t>(f.length)));
    uint32_t block = 0;
    s = memo->write(old, bytes, &block);
    if (!s.ok()) return s;
    PutMemoPointer(block, f.length, at);
  }
  const std::string& old = before.empty() ? now : before;
  keyEdits(recno, &old, now, &edits);
  auto unlockAll = [&] {
    for (IndexFile* f : locked) f->cdx->UnlockWrite();
  };
  // A file marked by our own exclusive append is unmarked here too, and a
  // pending row of ours leaves the file's list.
  auto touched = [&](size_t i) { return !edits[i].empty() || indexes[i]->ownMark || indexes[i]->pendingRow; };
  for (size_t i = 0; i < indexes.size(); ++i) {
    if (!touched(i)) continue;
    s = indexes[i]->cdx->LockWrite();
    if (s.ok()) {
      locked.push_back(indexes[i].get());
      s = indexes[i]->cdx->MarkChanging();
    }
    if (!s.ok()) {
      for (IndexFile* f : locked) f->cdx->KeepMarked();
      unlockAll();
      return s;
    }
  }
  // Named before it is written: a reader that sees the write finds its row.
  if (options.shared) changeLog.note(recno);
  const uint64_t at = dbf.header().headerLength + uint64_t{recno - 1} * dbf.recordLength();
  const bool journalled = NoteRecordWrite(path, recno, now, at);
  // A rewrite a kill could cut at a page boundary is noted first, until its
  // keys are written too (a first write keeps its row deleted until whole).
  TearGuard guard;
  if (!journalled && !dbf.firstWrite(recno) && CrossesPage(at, now.size()) && old != now)
    (void)guard.begin(normalPath, recno, old, now, at);
  s = dbf.writeRecord(recno, now.data());
  if (!s.ok()) {
    for (IndexFile* f : locked) f->cdx->KeepMarked();
    unlockAll();
    return s;
  }
  rec = now;
  for (size_t i = 0, l = 0; s.ok() && i < indexes.size(); ++i) {
    if (!touched(i)) continue;
    IndexFile& f = *locked[l++];
    bool rebuilt = false;
    if (f.pendingRow) {  // its keys are written now, under the mark
      s = f.cdx->RemovePendingRow(recno);
      f.pendingRow = false;
    }
    if (s.ok()) s = repairIfInterrupted(f, &rebuilt);  // the rebuild reads the record just written
    if (s.ok() && !rebuilt) s = applyKeyEdits(f, recno, edits[i]);
    if (rebuilt) cursorSynced = false;
  }
  if (!s.ok()) {
    // Undone as far as the record goes; the tags follow at the next rebuild.
    NoteRecordWrite(path, recno, old, at);
    dbf.writeRecord(recno, old.data());
    for (IndexFile* f : locked) f->cdx->KeepMarked();
  }
  unlockAll();
  // The tags hold the appended row now: openers need not count them for it.
  if (s.ok() && appended && options.shared &&
      std::any_of(indexes.begin(), indexes.end(), [](const auto& f) { return f->structural; }))
    changeLog.keepRows(recno);
  return s;
}

// --- Table: life

Table::Table() : impl_(std::make_unique<Impl>(this)) {}

Table::~Table() { close(); }

namespace {
std::atomic<uint64_t> tablesOpened{0};
constinit std::atomic<MustExistRule> mustExistRule{nullptr};
}  // namespace

uint64_t TablesOpened() { return tablesOpened.load(std::memory_order_relaxed); }

MustExistRule SetMustExistRule(MustExistRule rule) { return mustExistRule.exchange(rule); }

Status Table::open(const std::string& path, const OpenOptions& options) {
  Impl& m = *impl_;
  if (m.open) {
    m.status = Status(Code::kInvalidArgument, "a table is open already on this object");
    return m.status;
  }
  m.asked = path;
  m.missingFromFolder = false;
  m.openStatus = openFile(path, options);
  if (m.openStatus.ok()) {
    tablesOpened.fetch_add(1, std::memory_order_relaxed);
  } else if (options.shared && m.openStatus.code() != Code::kInvalidArgument) {
    // A table the folder may lack reads as empty, as it always has; one that
    // is there and did not open, or one the folder must have, is a read the
    // command cannot go on from.
    std::string resolved = os::ResolvePath(path);
    if (resolved.empty() && !HasExtension(path)) resolved = os::ResolvePath(path + ".dbf");
    const MustExistRule mustExist = resolved.empty() ? mustExistRule.load(std::memory_order_acquire) : nullptr;
    if (mustExist != nullptr && mustExist(path)) {
      m.missingFromFolder = true;
      m.openStatus = m.status =
          Status(Code::kNotFound, "\"" + path + "\" is missing from its folder, which must have it");
    }
    if (!resolved.empty() || m.missingFromFolder) m.noteFailure(m.openStatus, true);
  }
  return m.openStatus;
}

const Status& Table::openStatus() const { return impl_->openStatus; }
bool Table::missingFromFolder() const { return impl_->missingFromFolder; }

Status Table::openFile(const std::string& path, const OpenOptions& options) {
  Impl& m = *impl_;
  m.options = options;
  // A table named as it lies is opened at once; the folder is looked
  // through only when that name is not there (or when the openings are
  // watched, which must see the name found before the file opens).
  std::string resolved;
  Status s(Code::kNotFound, "");
  if (!OpeningsWatched()) {
    resolved = os::JoinedPath(path);
    if (!resolved.empty()) s = m.dbf.open(resolved, options.readOnly, !options.shared);
  }
  if (s.code() == Code::kNotFound) {
    resolved = os::ResolvePath(path);
    if (resolved.empty() && !HasExtension(path)) resolved = os::ResolvePath(path + ".dbf");
    if (resolved.empty()) {
      m.status = Status(Code::kNotFound, "\"" + path + "\" does not exist");
      return m.status;
    }
    s = BeforeOpen(resolved, options.shared);
    if (s.ok()) s = m.dbf.open(resolved, options.readOnly, !options.shared);
  }
  if (!s.ok()) {
    m.status = s;
    return s;
  }
  m.normalPath = NormalPath(resolved);
  m.journalWatch = JournalFolderWatchOf(m.normalPath);
  // A change a stopped workstation left is put back before anything of the
  // table is read, whoever opens it; an exclusive hold is given back while
  // the journal's own objects put it back.
  {
    struct Held {
      DbfFile& dbf;
      const std::string& path;
      const OpenOptions& options;
    } held{m.dbf, resolved, options};
    const JournalOpening opening = options.readOnly ? JournalOpening::kReadOnly
                                   : options.shared ? JournalOpening::kShared
                                                    : JournalOpening::kSole;
    s = SettleJournalsBeforeOpen(
        resolved, m.normalPath, opening,
        [](void* h) {
          Held& held = *static_cast<Held*>(h);
          if (held.options.shared) return false;  // a shared hold stands beside the journal's objects
          held.dbf.close();
          return true;
        },
        [](void* h) {
          Held& held = *static_cast<Held*>(h);
          return held.dbf.open(held.path, held.options.readOnly, !held.options.shared).ok();
        },
        &held, m.journalWatch);
    if (!s.ok()) {
      m.dbf.close();
      m.status = s;
      return s;
    }
  }
  const DbfHeader& h = m.dbf.header();
  m.path = resolved;
  m.linkedMark = kNoNamesGoneMark;
  m.changeLog.bind(resolved, options.readOnly, options.shared);
  m.dbf.watchWrites(&m.changeLog);
  m.fields = h.fields;
  m.offsets = h.offsets;
  m.blank = m.blankRecord();
  m.placeholder = m.blank;
  m.placeholder[0] = kRecordDeleted;
  m.upperNames.clear();
  for (const FieldSpec& f : m.fields) m.upperNames.push_back(runtime::Upper(f.name));
  m.nameSlots.assign(std::bit_ceil(2 * m.upperNames.size() + 1), 0);
  for (size_t i = 0; i < m.upperNames.size(); ++i) {
    size_t at = NameHash(m.upperNames[i]) & (m.nameSlots.size() - 1);
    while (m.nameSlots[at] != 0) at = (at + 1) & (m.nameSlots.size() - 1);
    m.nameSlots[at] = static_cast<int>(i + 1);
  }
  m.codePage = CodePageOfByte(h.codePage);
  if (h.hasMemoField()) {
    const bool dbt = h.version == 0x83 || h.version == 0x8B;
    const MemoFile::Kind kind = dbt ? MemoFile::Kind::kDbt : MemoFile::Kind::kFpt;
    const std::string named = WithoutExtension(resolved) + (dbt ? ".dbt" : ".fpt");
    m.memo = std::make_unique<MemoFile>();
    // Named as the table first; the folder is looked through only when
    // that name is not there.
    s = m.memo->open(named, kind, options.readOnly, !options.shared);
    if (s.code() == Code::kNotFound) {
      const std::string memoPath = os::ResolvePath(named);
      if (memoPath.empty()) {
        // The table is there, its memo file is not: damage, never a table absent.
        m.memo.reset();
        m.dbf.close();
        m.status = Status(Code::kCorrupt, "\"" + named + "\", the memo file of \"" + resolved + "\", is missing");
        return m.status;
      }
      s = m.memo->open(memoPath, kind, options.readOnly, !options.shared);
      if (s.code() == Code::kNotFound) s = Status(Code::kIo, s.message());
    }
    if (!s.ok()) {
      m.memo.reset();
      m.dbf.close();
      m.status = s;
      return s;
    }
  }
  m.open = true;
  // A reader can neither finish a stopped pack's rows nor make the index it
  // left aside follow them, and put back as it stands the index would send
  // every engine to rows that moved: an opening of its own that may write
  // finishes both first (not noted as a failed opening: the reader's own
  // is). Refused that, the reader is refused in words.
  const auto finishStoppedPack = [&] {
    Table writer;
    Status done = writer.openFile(resolved, OpenOptions{});
    if (done.ok() && (PackNoteStands(resolved) || ::access(PackIndexAsidePath(resolved).c_str(), F_OK) == 0))
      done = Status(Code::kLocked, "\"" + resolved +
                                       "\": a pack of the table stopped part way, and cannot be finished while "
                                       "another workstation works on the table");
    if (done.ok() || done.code() == Code::kLocked) return done;
    return Status(done.code(), "\"" + resolved + "\": a pack of the table stopped part way, and only an opening that " +
                                   "may write the table finishes it (" + done.message() + ")");
  };
  // A pack stopped part way left the table's index aside, an empty file in
  // its name that every engine refuses: put back, then opened (looked for
  // only when the index does not open, and by an exclusive opening for
  // writing, which also takes away one a stop left beside the index).
  const auto openStructural = [&](const std::string& file) {
    Status opened = m.openIndexFile(file, true);
    if (!opened.ok() && ::access(PackIndexAsidePath(resolved).c_str(), F_OK) == 0) {
      opened = options.readOnly ? finishStoppedPack() : PutBackPackIndex(m.dbf, resolved, options.shared);
      if (opened.ok() && options.readOnly) opened = m.dbf.refreshCount();
      if (opened.ok()) opened = m.openIndexFile(file, true);
    }
    return opened;
  };
  // An opening that does not open the index, while the pack's note stands,
  // leaves it aside until the rows are finished: put back before them, it
  // would send other engines to rows that move.
  if (!options.shared && !options.readOnly && ::access(PackIndexAsidePath(resolved).c_str(), F_OK) == 0 &&
      (options.structuralIndex || !PackNoteStands(resolved))) {
    s = PutBackPackIndex(m.dbf, resolved, false);
    if (!s.ok()) {
      close();
      m.status = s;
      return s;
    }
  }
  std::string cdx;
  bool cdxOpen = false;
  if (options.structuralIndex && options.shared) {
    // Named as the table first; the folder is looked through only when that
    // name is not there. A shared opening does nothing else before it.
    cdx = WithoutExtension(resolved) + ".cdx";
    s = openStructural(cdx);
    cdxOpen = s.ok();
    if (!cdxOpen && (s.code() != Code::kNotFound || !m.indexes.empty())) {
      close();
      m.status = s;
      return s;
    }
    s = Status::Ok();
  }
  if (!cdxOpen) cdx = options.structuralIndex ? os::ResolvePath(WithoutExtension(resolved) + ".cdx") : std::string();
  if (!options.readOnly) {
    // No index opened to carry a stopped pack's mark: its note is looked for
    // (the index files keep their marks for whoever opens them).
    bool finished = false;
    if (cdx.empty()) s = m.finishPack(&finished);
    if (s.ok() && !options.structuralIndex) s = m.showStoppedPackIndex();
    if (s.ok() && !options.shared) RemoveLeftoverIndexes(WithoutExtension(resolved), cdx);
    if (!s.ok()) {
      close();
      m.status = s;
      return s;
    }
  }
  if (!cdx.empty() && !cdxOpen) {
    s = openStructural(cdx);
    if (!s.ok()) {
      close();
      m.status = s;
      return s;
    }
  }
  // A stopped pack's finish is the only cut of the file an opening leaves
  // to others (packs need the table alone).
  m.dbf.allowInPlaceReads(!PackNoteStands(resolved));
  m.countJustRead = true;
  goTop();
  m.countJustRead = false;
  m.status = Status();
  return Status::Ok();
}

void Table::close() {
  Impl& m = *impl_;
  if (!m.open) return;
  m.flush();
  unlock();
  m.lostWrite = Status::Ok();
  m.dropRelations();
  m.closeIndexes();  // the rows seeks left unchecked checked first
  m.letGoUnchecked();
  m.memo.reset();
  m.dbf.close();
  m.changeLog.close();
  m.open = false;
  m.removed = Status::Ok();
  m.fields.clear();
  m.offsets.clear();
  m.blank.clear();
  m.upperNames.clear();
  m.nameSlots.clear();
  m.recno = 0;
  m.eof = m.bof = true;
  m.found = false;
  m.loaded = m.dirty = m.appended = false;
  m.wrongRowKept = false;
  m.rec.clear();
  m.locks.clear();
  m.fileLock = false;
  m.filterText.clear();
  m.filterExpr = Expression();
  m.filterCondition.reset();
  m.filterRows = Impl::FilterRows();
  m.locateExpr = Expression();
  m.order = 0;
}

bool Table::isOpen() const { return impl_->open; }
const Status& Table::status() const { return impl_->status; }
bool Table::shared() const { return impl_->open && impl_->options.shared; }
bool Table::readOnly() const { return impl_->open && impl_->options.readOnly; }
const std::string& Table::path() const { return impl_->path; }

bool Table::recordCrossesPage(uint32_t rec) const {
  const Impl& m = *impl_;
  if (!m.open || rec == 0) return false;
  return CrossesPage(m.dbf.header().headerLength + uint64_t{rec - 1} * m.dbf.recordLength(), m.dbf.recordLength());
}
void Table::setDeletedHidden(std::optional<bool> hidden) { impl_->ownDeletedHidden = hidden; }
bool Table::deletedHidden() const { return impl_->hidesDeleted(); }

std::string Table::memoPath() const { return impl_->open && impl_->memo ? impl_->memo->path() : std::string(); }
std::string Table::name() const {
  if (impl_->open) return runtime::Upper(BaseName(impl_->path));
  return impl_->asked.empty() ? std::string() : runtime::Upper(BaseName(impl_->asked));
}
uint8_t Table::version() const { return impl_->open ? impl_->dbf.header().version : 0; }
uint8_t Table::codePageByte() const { return impl_->open ? impl_->dbf.header().codePage : 0; }
CodePage Table::codePage() const { return impl_->codePage; }

// --- structure

int Table::fieldCount() const { return impl_->open ? static_cast<int>(impl_->fields.size()) : 0; }

const FieldSpec& Table::field(int pos) const {
  static const FieldSpec kNone;
  if (pos < 1 || pos > fieldCount()) return kNone;
  return impl_->fields[static_cast<size_t>(pos - 1)];
}

int Table::fieldPos(std::string_view name) const {
  if (!impl_->open) return 0;
  // Called on every put by name: compared in place, with no copy.
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos)
    name = {};
  else
    name = name.substr(first, name.find_last_not_of(' ') - first + 1);
  // By its hash in capitals: a table of many fields is looked up by name
  // for every value put or read.
  char up[32];
  const std::vector<int>& slots = impl_->nameSlots;
  if (name.size() <= sizeof up && !slots.empty()) {
    for (size_t j = 0; j < name.size(); ++j) up[j] = runtime::ascii::ToUpper(name[j]);
    const std::string_view want(up, name.size());
    for (size_t at = NameHash(want) & (slots.size() - 1);; at = (at + 1) & (slots.size() - 1)) {
      const int pos = slots[at];
      if (pos == 0 || impl_->upperNames[static_cast<size_t>(pos - 1)] == want) return pos;
    }
  }
  for (size_t i = 0; i < impl_->upperNames.size(); ++i) {
    const std::string& up = impl_->upperNames[i];
    if (up.size() != name.size()) continue;
    size_t j = 0;
    while (j < up.size() && runtime::ascii::ToUpper(name[j]) == up[j]) ++j;
    if (j == up.size()) return static_cast<int>(i + 1);
  }
  return 0;
}

const std::vector<FieldSpec>& Table::fields() const { return impl_->fields; }

// --- values

runtime::Value Table::fieldGet(int pos) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return {};
  if (pos < 1 || pos > fieldCount()) {
    m.fail(Code::kInvalidArgument, "no field " + std::to_string(pos) + " in \"" + m.path + "\"");
    return {};
  }
  if (Status got = m.load(); !got.ok()) m.noteRead(got);  // a row that did not read
  return m.fieldValue(pos - 1, m.rec, false);
}

std::string Table::fieldBytes(int pos) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return {};
  if (pos < 1 || pos > fieldCount()) {
    m.fail(Code::kInvalidArgument, "no field " + std::to_string(pos) + " in \"" + m.path + "\"");
    return {};
  }
  if (Status got = m.load(); !got.ok()) m.noteRead(got);  // a row that did not read
  return m.rec.substr(m.offsets[pos - 1], static_cast<size_t>(m.fields[pos - 1].length));
}

bool Table::fieldPut(int pos, const runtime::Value& value) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  if (pos < 1 || pos > fieldCount())
    return m.fail(Code::kInvalidArgument, "no field " + std::to_string(pos) + " in \"" + m.path + "\"");
  if (!m.mayWriteCurrent()) return false;
  if (!m.loaded) {
    const Status loaded = m.load();
    if (!loaded.ok()) return m.fail(loaded);
  }
  // The first change of a record keeps what the tags hold for it.
  if (!m.dirty) m.before = m.rec;
  const Status s = m.putBytes(pos - 1, value);
  if (!s.ok() && s.code() != Code::kTruncated) {
    if (!m.dirty) m.before.clear();
    return m.fail(s);
  }
  m.dirty = true;
  m.tell(kNotifyFieldChange);
  return m.fail(s);
}

std::string Table::recordBytes() {
  Impl& m = *impl_;
  if (!m.checkOpen() || m.eof) return {};
  if (!m.loaded) {
    const Status loaded = m.load();
    if (!loaded.ok()) {
      m.noteRead(loaded);
      m.fail(loaded);
      return {};
    }
  }
  return m.rec;
}

bool Table::putRecordBytes(std::string_view bytes) {
  Impl& m = *impl_;
  if (!m.checkOpen() || !m.mayWriteCurrent()) return false;
  if (bytes.size() != m.blank.size())
    return m.fail(Code::kInvalidArgument, "a record of " + std::to_string(bytes.size()) + " bytes for \"" + m.path +
                                              "\" of " + std::to_string(m.blank.size()));
  if (!m.loaded) {
    const Status loaded = m.load();
    if (!loaded.ok()) return m.fail(loaded);
  }
  if (!m.dirty) m.before = m.rec;
  m.rec.assign(bytes);
  m.memoPending.clear();
  m.dirty = true;
  m.tell(kNotifyRecordChange);
  m.status = Status();
  return true;
}

Status Table::sync() { return SyncTogether({this}); }

}  // namespace xbase
