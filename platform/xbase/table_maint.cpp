// Table: whole-file maintenance: zap, pack, re-index, delete and recall by
// condition. Each needs the table to itself: exclusive or file-locked.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "platform/os/path_resolve.h"
#include "platform/xbase/field_codec.h"
#include "platform/xbase/file_io.h"
#include "platform/xbase/file_lock.h"
#include "platform/xbase/flush_together.h"
#include "platform/xbase/table.h"
#include "platform/xbase/table_impl.h"
#include "platform/xbase/table_index.h"
#include "platform/xbase/write_hook.h"

namespace xbase {

namespace {

// The path without its extension (the folder's dots kept).
std::string WithoutExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
}

constexpr char kPackNoteMagic[8] = {'X', 'B', 'P', 'A', 'C', 'K', '0', '1'};
constexpr char kPackNoteEnd[8] = {'P', 'A', 'C', 'K', 'W', 'H', 'O', 'L'};
// A note that gives every row from the first on as it is to stand: written
// over a pack's note that could not be played as it was, and played whole
// whatever the table holds (playing it again writes the same bytes).
constexpr char kPlayNoteMagic[8] = {'X', 'B', 'P', 'L', 'A', 'Y', '0', '1'};
constexpr size_t kPackNoteHead = 8 + 5 * 4;

void PutU32(std::string* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>(v >> (8 * i)));
}
uint32_t GetU32(const char* p) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<unsigned char>(p[i])) << (8 * i);
  return v;
}

Status NeedsSole(const Table::Impl& m, const char* what) {
  return Status(Code::kNeedsExclusive, std::string(what) + " needs \"" + m.path + "\" exclusive or locked");
}

}  // namespace

std::string PackNotePath(const std::string& dbfPath) { return dbfPath + ".pack"; }

void PackNote::add(uint32_t from, const std::string& record) {
  sources.push_back(from);
  rows.append(record, 0, recordLength);
}

// The note: a head (magic, header and record lengths, the count before the
// pack, the count after it, the first record that changes), each moved row
// as its old number and its bytes, and an end mark written last: a note
// without it was stopped before anything of the table moved.
Status WritePackNote(const std::string& path, const PackNote& note, int likeFd) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return IoError("Cannot create", path);
  struct stat st {};
  if (::fstat(likeFd, &st) == 0 &&
      (::fchmod(fd, st.st_mode & 07777) != 0 || ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0)) {
    // as made: the process's mask and the folder's group
  }
  std::string bytes(kPackNoteMagic, sizeof kPackNoteMagic);
  for (uint32_t v : {note.headerLength, note.recordLength, note.count, note.kept, note.first}) PutU32(&bytes, v);
  const size_t rows = note.sources.size();
  bytes.reserve(kPackNoteHead + rows * (4 + note.recordLength) + sizeof kPackNoteEnd);
  for (size_t i = 0; i < rows; ++i) {
    PutU32(&bytes, note.sources[i]);
    bytes.append(note.rows, i * note.recordLength, note.recordLength);
  }
  constexpr size_t kChunk = 1 << 20;
  Status s;
  for (size_t at = 0; s.ok() && at < bytes.size(); at += kChunk) {
    s = BeforeWrite(WriteKind::kRecord, path);
    if (s.ok()) s = PwriteAll(fd, bytes.data() + at, std::min(kChunk, bytes.size() - at), at, path);
  }
  if (s.ok()) s = BeforeWrite(WriteKind::kRecord, path);
  if (s.ok()) s = PwriteAll(fd, kPackNoteEnd, sizeof kPackNoteEnd, bytes.size(), path);
  ::close(fd);
  if (!s.ok()) ::unlink(path.c_str());
  return s;
}

// False when the note is not whole (its end mark missing or its sizes
// wrong).
bool ReadPackNote(const std::string& path, PackNote* note) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  uint64_t size = 0;
  std::string bytes;
  bool ok = FileSize(fd, &size, path).ok() && size >= kPackNoteHead + sizeof kPackNoteEnd;
  if (ok) {
    bytes.resize(static_cast<size_t>(size));
    ok = PreadExact(fd, bytes.data(), bytes.size(), 0, path).ok();
  }
  ::close(fd);
  if (!ok || std::memcmp(bytes.data(), kPackNoteMagic, 8) != 0 ||
      std::memcmp(bytes.data() + bytes.size() - 8, kPackNoteEnd, 8) != 0)
    return false;
  const char* p = bytes.data() + 8;
  note->headerLength = GetU32(p);
  note->recordLength = GetU32(p + 4);
  note->count = GetU32(p + 8);
  note->kept = GetU32(p + 12);
  note->first = GetU32(p + 16);
  const uint64_t body = bytes.size() - kPackNoteHead - 8;
  const uint64_t each = 4 + uint64_t{note->recordLength};
  if (note->recordLength == 0 || body % each != 0 || note->first == 0 || note->kept > note->count ||
      note->first > note->kept + 1 || body / each != note->kept - note->first + 1)
    return false;
  note->sources.clear();
  note->rows.clear();
  for (uint64_t at = kPackNoteHead; at < kPackNoteHead + body; at += each) {
    note->sources.push_back(GetU32(bytes.data() + at));
    note->rows.append(bytes, static_cast<size_t>(at + 4), note->recordLength);
  }
  return true;
}

Status ApplyPackNote(DbfFile& dbf, const PackNote& note) {
  const DbfFile::AloneWrites together(dbf);
  Status s;
  for (size_t i = 0; s.ok() && i < note.sources.size(); ++i)
    if (note.sources[i] != note.first + i)
      s = dbf.writeRecord(note.first + static_cast<uint32_t>(i), note.rows.data() + i * note.recordLength);
  if (s.ok()) s = dbf.truncateTo(note.kept);
  return s;
}

namespace {

// The play note: magic, header and record lengths, the first row and the
// count it leaves, the rows from the first on, the end mark.
Status WritePlayNote(const std::string& path, const DbfHeader& h, uint32_t first, uint32_t count,
                     const std::string& rows, int likeFd) {
  const std::string temp = path + ".new";
  const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return IoError("Cannot create", temp);
  struct stat st {};
  if (::fstat(likeFd, &st) == 0 &&
      (::fchmod(fd, st.st_mode & 07777) != 0 || ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0)) {
    // as made: the process's mask and the folder's group
  }
  std::string bytes(kPlayNoteMagic, sizeof kPlayNoteMagic);
  for (uint32_t v : {uint32_t{h.headerLength}, uint32_t{h.recordLength}, first, count}) PutU32(&bytes, v);
  bytes += rows;
  bytes.append(kPackNoteEnd, sizeof kPackNoteEnd);
  Status s = BeforeWrite(WriteKind::kRecord, temp);
  if (s.ok()) s = PwriteAll(fd, bytes.data(), bytes.size(), 0, temp);
  if (s.ok() && ::fsync(fd) != 0) s = IoError("Cannot flush", temp);
  ::close(fd);
  if (s.ok() && ::rename(temp.c_str(), path.c_str()) != 0) s = IoError("Cannot rename", temp);
  if (!s.ok()) ::unlink(temp.c_str());
  return s;
}

// A play note at path, whole, played into dbf: true with *played when it
// was one (false and nothing done for a pack's own note).
bool PlayPlayNote(DbfFile& dbf, const std::string& path, Status* played) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  uint64_t size = 0;
  std::string bytes;
  bool ok = FileSize(fd, &size, path).ok() && size >= 8 + 16 + sizeof kPackNoteEnd;
  if (ok) {
    bytes.resize(static_cast<size_t>(size));
    ok = PreadExact(fd, bytes.data(), bytes.size(), 0, path).ok();
  }
  ::close(fd);
  if (!ok || std::memcmp(bytes.data(), kPlayNoteMagic, 8) != 0) return false;
  *played = Status::Ok();
  const char* p = bytes.data() + 8;
  const uint32_t headerLength = GetU32(p), recordLength = GetU32(p + 4), first = GetU32(p + 8), count = GetU32(p + 12);
  const uint64_t body = bytes.size() - 24 - sizeof kPackNoteEnd;
  if (std::memcmp(bytes.data() + bytes.size() - 8, kPackNoteEnd, 8) != 0 || recordLength == 0 ||
      headerLength != dbf.header().headerLength || recordLength != dbf.recordLength() || first == 0 ||
      body % recordLength != 0 || first - 1 + body / recordLength != count) {
    *played = Status(Code::kCorrupt, "\"" + path + "\" is damaged: the pack it finishes cannot be played");
    return true;
  }
  const DbfFile::AloneWrites together(dbf);
  for (uint32_t i = 0; played->ok() && i < body / recordLength; ++i)
    *played = dbf.writeRecord(first + i, bytes.data() + 24 + size_t{i} * recordLength);
  if (played->ok()) *played = dbf.truncateTo(count);
  if (played->ok()) ::unlink(path.c_str());
  return true;
}

// The rows of a table a pack stopped part way and another program packed
// since, as they are to stand from note.first on. That pack took out the
// deleted rows, so each row moved before the stop stands twice: in the
// place it was moved to and, further on, in its own. Each moved row stands
// as often as the note holds it, its later copies dropped; a copy another
// program changed is kept in place of the other copy, left as noted; a row
// of no moved row's bytes (one it recalled or appended) stays. held: the
// rows the file holds. False with *why when the rows cannot be told so.
bool WorkOutAfterOtherPack(DbfFile& dbf, const PackNote& note, uint32_t held, std::string* rows, uint32_t* count,
                           std::string* why) {
  const uint32_t len = note.recordLength, first = note.first, moved = note.kept - note.first + 1;
  if (held + 1 < first) {
    *why = "it holds " + std::to_string(held) + " rows, fewer than stood before the first the pack moved";
    return false;
  }
  std::string now(size_t{held} * len, '\0');
  if (held > 0 && !dbf.readRecords(1, held, now.data()).ok()) {
    *why = "its rows do not read";
    return false;
  }
  auto at = [&](uint32_t r) { return std::string_view(now).substr(size_t{r - 1} * len, len); };
  auto noted = [&](uint32_t i) { return std::string_view(note.rows).substr(size_t{i} * len, len); };
  std::map<std::string_view, uint32_t> want, seen;
  for (uint32_t i = 0; i < moved; ++i) ++want[noted(i)];
  std::vector<bool> drop(held + 1, false);
  uint32_t lastNoted = 0;
  for (uint32_t r = 1; r <= held; ++r) {
    const auto it = want.find(at(r));
    if (it == want.end()) continue;
    lastNoted = r;
    if (++seen[it->first] > it->second) drop[r] = true;
  }
  // A row among the moved ones (not past them, as an appended row is) that
  // holds no moved row's bytes but lies near one: that row changed. When
  // that row moved and its other copy stands as noted, the copy changed is
  // the one kept.
  auto distance = [](std::string_view a, std::string_view b) {
    uint64_t d = 0;
    for (size_t i = 0; i < a.size(); ++i) d += a[i] != b[i];
    return d;
  };
  for (uint32_t r = 1; r < lastNoted; ++r) {
    if (drop[r] || want.count(at(r)) != 0 || at(r)[0] == kRecordDeleted) continue;
    uint64_t best = UINT64_MAX;
    int64_t nearest = -1;
    bool tie = false;
    for (uint32_t i = 0; i < moved; ++i) {
      const uint64_t d = distance(at(r), noted(i));
      if (d < best) {
        best = d;
        nearest = i;
        tie = false;
      } else if (d == best) {
        tie = true;
      }
    }
    if (nearest < 0 || tie || best * 4 > len) continue;
    const uint32_t i = static_cast<uint32_t>(nearest);
    if (note.sources[i] == first + i || want[noted(i)] != 1) continue;  // it never stood twice
    for (uint32_t q = 1; q <= held; ++q)
      if (!drop[q] && at(q) == noted(i)) {
        drop[q] = true;
        break;
      }
  }
  rows->clear();
  for (uint32_t r = 1; r <= held; ++r) {
    if (r < first && drop[r]) {
      *why = "a row before the first the pack moved stands twice";
      return false;
    }
    if (r >= first && !drop[r]) rows->append(at(r));
  }
  *count = first - 1 + static_cast<uint32_t>(rows->size() / len);
  return true;
}

// Whether a row the pack moved stands twice (as exact copies, or one of
// them changed since): another program packed the table since, taking out
// the deleted rows between the two copies of a row moved before the stop.
bool MovedRowStandsTwice(DbfFile& dbf, const PackNote& note) {
  const uint32_t held = dbf.header().recordCount;
  std::string rows, why;
  uint32_t count = 0;
  return held >= note.first && WorkOutAfterOtherPack(dbf, note, held, &rows, &count, &why) && count < held;
}

// The rows of a table a pack stopped part way, written since by another
// program, as they are to stand from note.first on: worked out from what
// the note holds (each moved row's old number and bytes). The pack moved
// the rows in order, so some number t of them stand moved: each place
// before first + t holds the row moved in (or what another program made of
// it), each later one its own row. The t the table agrees with best tells
// every row's copies; the copy another program changed wins, and a row it
// recalled or appended stays. False with *why when the table agrees as well
// with two ways of it that give other rows, or both copies of a row were
// changed (kept both when forced).
bool WorkOutStoppedPack(DbfFile& dbf, const PackNote& note, bool forced, std::string* rows, uint32_t* count,
                        std::string* why) {
  const uint32_t len = note.recordLength, first = note.first, moved = note.kept - note.first + 1;
  const uint32_t stored = dbf.header().recordCount;
  uint64_t size = 0;
  if (!FileSize(dbf.fd(), &size, dbf.path()).ok() || size < note.headerLength) return false;
  const uint32_t held =
      static_cast<uint32_t>(std::min<uint64_t>(stored, (size - note.headerLength) / note.recordLength));
  if (held < note.count) {
    // Packed since by another program: finished so only when asked to.
    if (forced) return WorkOutAfterOtherPack(dbf, note, held, rows, count, why);
    *why = "it holds " + std::to_string(held) + " rows where the pack began with " + std::to_string(note.count);
    return false;
  }
  std::string now(size_t{held - first + 1} * len, '\0');
  if (held >= first && !dbf.readRecords(first, held - first + 1, now.data()).ok()) {
    *why = "its rows do not read";
    return false;
  }
  auto at = [&](uint32_t r) { return std::string_view(now).substr(size_t{r - first} * len, len); };
  auto noted = [&](uint32_t i) { return std::string_view(note.rows).substr(size_t{i} * len, len); };
  // Each place's own row before the pack: the noted row that came from it,
  // else a deleted one.
  std::vector<int64_t> from(note.count - first + 1, -1);
  for (uint32_t i = 0; i < moved; ++i) from[note.sources[i] - first] = i;
  // How far a place stands from a row: the bytes that differ (another
  // program's edit or delete changes a few, a row of another place most).
  auto distance = [](std::string_view a, std::string_view b) {
    uint64_t d = 0;
    for (size_t i = 0; i < a.size(); ++i) d += a[i] != b[i];
    return d;
  };
  auto fromOwn = [&](uint32_t r) -> uint64_t {
    const int64_t k = from[r - first];
    if (k >= 0) return distance(at(r), noted(static_cast<uint32_t>(k)));
    return at(r)[0] == kRecordDeleted ? 0 : 1;  // a dropped row, brought back
  };
  // How far the table stands from each t, from the two running sums.
  const uint32_t places = note.count - first + 1;
  std::vector<uint64_t> movedOff(moved + 1, 0), ownOff(places + 1, 0);
  for (uint32_t i = 0; i < moved; ++i) movedOff[i + 1] = movedOff[i] + distance(at(first + i), noted(i));
  for (uint32_t j = places; j-- > 0;) ownOff[j] = ownOff[j + 1] + fromOwn(first + j);
  uint64_t best = UINT64_MAX;
  std::vector<uint32_t> ties;
  for (uint32_t t = 0; t <= moved; ++t) {
    const uint64_t off = movedOff[t] + ownOff[t];
    if (off < best) {
      best = off;
      ties.clear();
    }
    if (off == best) ties.push_back(t);
  }
  auto build = [&](uint32_t t, std::string* out, std::string* conflict) {
    out->clear();
    std::vector<bool> used(places, false);
    for (uint32_t i = 0; i < moved; ++i) {
      const uint32_t src = note.sources[i];
      const bool hasX = i < t, hasY = src - first >= t;
      const std::string_view x = hasX ? at(first + i) : std::string_view(), y = hasY ? at(src) : std::string_view();
      const bool changedX = hasX && x != noted(i), changedY = hasY && y != noted(i);
      if (hasX) used[i] = true;
      if (hasY) used[src - first] = true;
      if (changedX && changedY && x != y) {
        if (conflict->empty()) conflict->assign("both copies of row " + std::to_string(src) + " were changed");
        out->append(x);
        out->append(y);  // kept both: neither change is lost
        continue;
      }
      out->append(changedX ? x : changedY ? y : noted(i));
    }
    // A row the pack dropped that another program brought back, and the
    // rows appended since.
    for (uint32_t j = 0; j < places; ++j)
      if (!used[j] && j >= t && from[j] < 0 && at(first + j)[0] != kRecordDeleted) out->append(at(first + j));
    for (uint32_t r = note.count + 1; r <= held; ++r) out->append(at(r));
  };
  std::string conflict;
  build(ties.front(), rows, &conflict);
  for (size_t k = 1; k < ties.size() && conflict.empty(); ++k) {
    std::string other, otherConflict;
    build(ties[k], &other, &otherConflict);
    if (other != *rows) conflict = "the rows moved before the stop cannot be told from those written since";
  }
  if (!conflict.empty() && !forced) {
    *why = conflict;
    return false;
  }
  *count = first - 1 + static_cast<uint32_t>(rows->size() / len);
  return true;
}

// Whether the table stands as the pack of note left it at some write: each
// record from the first that changes holds its row moved in, or its own row
// not yet moved over (a deleted one any deleted row). Anything else was
// written by someone after the pack stopped.
bool StandsAsPackLeft(DbfFile& dbf, const PackNote& note) {
  if (dbf.header().headerLength != note.headerLength || dbf.recordLength() != note.recordLength) return false;
  const uint32_t stored = dbf.header().recordCount;
  if (stored != note.count && stored != note.kept) return false;
  uint64_t size = 0;
  if (!FileSize(dbf.fd(), &size, dbf.path()).ok() || size < note.headerLength) return false;
  const uint64_t held = (size - note.headerLength) / note.recordLength;
  if (held < note.kept) return false;
  const uint32_t len = note.recordLength;
  std::string rec(len, '\0');
  // Once the count is the new one every row is in place, and the end byte
  // may lie over the first row past it.
  const uint32_t last = static_cast<uint32_t>(std::min<uint64_t>(held, stored == note.kept ? note.kept : note.count));
  for (uint32_t r = note.first; r <= last; ++r) {
    if (!dbf.readRecord(r, rec.data()).ok()) return false;
    if (r <= note.kept && std::memcmp(rec.data(), note.rows.data() + size_t{r - note.first} * len, len) == 0) continue;
    const auto it = std::lower_bound(note.sources.begin(), note.sources.end(), r);
    if (it != note.sources.end() && *it == r) {
      if (std::memcmp(rec.data(), note.rows.data() + size_t(it - note.sources.begin()) * len, len) != 0) return false;
    } else if (rec[0] != kRecordDeleted) {
      return false;
    }
  }
  return true;
}

}  // namespace

namespace {
bool HoldsIndex(const std::string& path);
Status HidePackIndex(const std::string& cdx, const std::string& aside, int likeFd);
}  // namespace

Status Table::Impl::finishPack(bool* finished) {
  *finished = false;
  const std::string notePath = PackNotePath(path);
  if (::access(notePath.c_str(), F_OK) != 0) return Status::Ok();
  // Shared: only with nobody else at work (the packer held the file lock
  // to its end); else whoever opens next finishes it.
  const bool locked = options.shared && !fileLock;
  if (locked && !dbf.tryLockFile()) return Status::Ok();
  PackNote note;
  Status s;
  // A pack stopped as it took its index out of sight (the index still in
  // its name, its copy aside): out of sight before a row moves. Only for an
  // opening that opened no index: one that did finishes through its open
  // index, rebuilt under its name once the rows are in place.
  const std::string aside = PackIndexAsidePath(path);
  std::string cdx = indexes.empty() ? os::ResolvePath(WithoutExtension(path) + ".cdx") : std::string();
  if (!cdx.empty() && ::access(aside.c_str(), F_OK) == 0 && HoldsIndex(cdx)) s = HidePackIndex(cdx, aside, dbf.fd());
  if (!s.ok()) {
    if (locked) dbf.unlockFile();
    return s;
  }
  if (PlayPlayNote(dbf, notePath, &s)) {
    *finished = s.ok();  // a finish stopped part way, played again
  } else if (!ReadPackNote(notePath, &note)) {
    ::unlink(notePath.c_str());  // stopped before anything moved
  } else if (StandsAsPackLeft(dbf, note)) {
    s = ApplyPackNote(dbf, note);
    if (s.ok()) ::unlink(notePath.c_str());
    *finished = s.ok();
  } else if (dbf.header().recordCount == note.kept && dbf.header().headerLength == note.headerLength &&
             dbf.recordLength() == note.recordLength && !MovedRowStandsTwice(dbf, note)) {
    // Every row was in place (the count follows the last move) and the
    // table written since: nothing stands twice, the note is set aside.
    ::rename(notePath.c_str(), (notePath + ".aside").c_str());
  } else {
    // Written by someone since the pack stopped, its rows moved part way:
    // played from what the note holds, through a note of the rows as they
    // are to stand (so that a stop here is finished the same way).
    std::string rows, why;
    uint32_t count = 0;
    if (dbf.header().headerLength != note.headerLength || dbf.recordLength() != note.recordLength) {
      why = "its records are no longer of the length the pack noted";
    } else if (WorkOutStoppedPack(dbf, note, options.playStoppedPack, &rows, &count, &why)) {
      s = WritePlayNote(notePath, dbf.header(), note.first, count, rows, dbf.fd());
      if (s.ok() && !PlayPlayNote(dbf, notePath, &s)) s = Status(Code::kIo, "\"" + notePath + "\" went meanwhile");
      *finished = s.ok();
      why.clear();
    }
    if (!why.empty())
      s = Status(Code::kCorrupt, "\"" + path +
                                     "\": a pack was stopped part way and the table written since by another "
                                     "program (" +
                                     why +
                                     (options.playStoppedPack ? "): it cannot be finished from its note"
                                                              : "): glass-setup --repair finishes the pack"));
  }
  if (locked) dbf.unlockFile();
  return s;
}

bool PackNoteStands(const std::string& dbfPath) { return ::access(PackNotePath(dbfPath).c_str(), F_OK) == 0; }

std::string PackIndexAsidePath(const std::string& dbfPath) { return dbfPath + ".pack-cdx"; }

namespace {

// The empty file made to take the index's name.
std::string EmptyIndexPath(const std::string& aside) { return aside + ".empty"; }

std::string FolderPart(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// True when the file at path holds an index (an empty one only keeps the
// name of one aside).
bool HoldsIndex(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// The structural index at cdx out of every engine's sight before the rows
// move: a second name for it first (aside), then an empty file renamed over
// its own. An open index of this object still writes it through its file.
Status HidePackIndex(const std::string& cdx, const std::string& aside, int likeFd) {
  const std::string empty = EmptyIndexPath(aside);
  // What a stopped pack left: its index put back first (an opening that
  // opened none left it aside), or a name of it beside the index let go.
  if (!HoldsIndex(cdx) && ::access(aside.c_str(), F_OK) == 0) {
    if (::rename(aside.c_str(), cdx.c_str()) != 0) return IoError("Cannot rename", aside);
  } else {
    ::unlink(aside.c_str());
  }
  if (::link(cdx.c_str(), aside.c_str()) != 0) return IoError("Cannot link", cdx);
  const int fd = ::open(empty.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    ::unlink(aside.c_str());
    return IoError("Cannot create", empty);
  }
  struct stat st {};
  if (::fstat(likeFd, &st) == 0 &&
      (::fchmod(fd, st.st_mode & 07777) != 0 || ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0)) {
    // as made: the process's mask and the folder's group
  }
  ::close(fd);
  Status s = BeforeWrite(WriteKind::kIndex, cdx);
  if (s.ok() && ::rename(empty.c_str(), cdx.c_str()) != 0) s = IoError("Cannot rename", empty);
  if (s.ok()) s = FlushFolder(FolderPart(cdx));
  if (!s.ok()) {
    ::unlink(empty.c_str());
    if (HoldsIndex(cdx)) ::unlink(aside.c_str());
  }
  return s;
}

// The index back in its name once it follows the rows: the one aside
// renamed over the empty file, or, when a rebuild beside it already took
// the name, the one aside taken away.
Status ShowPackIndex(const std::string& cdx, const std::string& aside) {
  Status s = BeforeWrite(WriteKind::kIndex, cdx);
  if (!s.ok()) return s;
  if (HoldsIndex(cdx)) {
    ::unlink(aside.c_str());
    return Status::Ok();
  }
  if (::rename(aside.c_str(), cdx.c_str()) != 0) return IoError("Cannot rename", aside);
  return FlushFolder(FolderPart(cdx));
}

}  // namespace

Status PutBackPackIndex(DbfFile& dbf, const std::string& dbfPath, bool shared) {
  const std::string aside = PackIndexAsidePath(dbfPath);
  // The packer holds the table to its end: exclusively (no opening gets
  // here) or under the file lock.
  const bool locked = shared && dbf.tryLockFile();
  // Refused the file lock for another's record lock alone, the pack is not
  // under way: it is finished once that lets go.
  if (shared && !locked)
    return Status(Code::kLocked, "\"" + dbfPath + "\": " +
                                     (RangeHeldElsewhere(dbf.fd(), kFileLockProbe, 1)
                                          ? "a pack of the table is under way on another workstation"
                                          : "a pack of the table stopped part way, and is finished once no other "
                                            "workstation holds a record of it"));
  std::string cdx = os::ResolvePath(WithoutExtension(dbfPath) + ".cdx");
  if (cdx.empty()) cdx = WithoutExtension(dbfPath) + ".cdx";
  Status s;
  if (::access(aside.c_str(), F_OK) == 0) {
    if (HoldsIndex(cdx)) {
      ::unlink(aside.c_str());
    } else if (::rename(aside.c_str(), cdx.c_str()) != 0 && errno != ENOENT) {
      s = IoError("Cannot rename", aside);
    } else {
      s = FlushFolder(FolderPart(cdx));
    }
  }
  ::unlink(EmptyIndexPath(aside).c_str());
  ::unlink((aside + ".new").c_str());  // its rebuild beside it, stopped
  if (locked) dbf.unlockFile();
  return s;
}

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

namespace {

// The table's structural index file, opened by this object or not; empty
// when there is none.
std::string StructuralIndexOf(const Table::Impl& m) {
  for (const auto& f : m.indexes)
    if (f->structural) return f->path;
  return os::ResolvePath(WithoutExtension(m.path) + ".cdx");
}

bool IndexOpened(const Table::Impl& m, const std::string& file) {
  for (const auto& f : m.indexes)
    if (f->path == file) return true;
  return false;
}

// The structural index when this object has not opened it (a pack before
// its orders are built into a file of their own): marked too, so that a
// stop before that file takes its place leaves it rebuilt by the next
// writer rather than pointing at rows that moved.
Status MarkClosedStructuralIndex(Table::Impl& m) {
  const std::string cdx = StructuralIndexOf(m);
  if (cdx.empty() || IndexOpened(m, cdx)) return Status::Ok();
  CdxOptions o;
  o.exclusive = !m.options.shared;
  std::unique_ptr<CdxFile> file;
  if (!CdxFile::Open(cdx, o, &file).ok()) return Status::Ok();  // a damaged one is rebuilt by whoever opens it
  if (!TryShareMode(file->fd(), !m.options.shared))
    return Status(Code::kLocked, "\"" + cdx + "\" is in use by another user");
  Status s = file->LockWrite();
  if (!s.ok()) return s;
  s = file->MarkChanging();
  file->KeepMarked();
  file->UnlockWrite();
  return s;
}

// The structural index this object has not opened, lying at file (aside),
// rebuilt to follow the packed rows before any engine sees it again: opened
// for that alone (its marks rebuild it as it opens), then closed.
Status RebuildClosedIndex(Table::Impl& m, const std::string& file) {
  const std::string keep = m.currentOrderName();
  const size_t before = m.indexes.size();
  Status s = m.openIndexFile(file, true);
  if (m.indexes.size() == before) return Status::Ok();  // one this program cannot read comes back as it was
  if (s.ok() && m.indexes.back()->cdx->Interrupted()) s = m.rewriteFile(*m.indexes.back(), false);
  m.indexes.pop_back();
  m.rebuildOrderList(keep);
  return s;
}

}  // namespace

Status Table::Impl::showStoppedPackIndex() {
  const std::string aside = PackIndexAsidePath(path);
  if (::access(aside.c_str(), F_OK) != 0 || PackNoteStands(path)) return Status::Ok();
  std::string cdx = os::ResolvePath(WithoutExtension(path) + ".cdx");
  if (cdx.empty()) cdx = WithoutExtension(path) + ".cdx";
  // Shared: as the rows were finished, only with nobody else at work.
  const bool locked = options.shared && !fileLock;
  if (locked && !dbf.tryLockFile())
    return Status(Code::kLocked, "\"" + path +
                                     "\": a pack of the table stopped part way, and its index is put back once no "
                                     "other workstation holds a record of it");
  Status s = HoldsIndex(cdx) ? Status::Ok() : RebuildClosedIndex(*this, aside);
  if (s.ok()) s = ShowPackIndex(cdx, aside);
  if (s.ok()) {
    ::unlink(EmptyIndexPath(aside).c_str());
    ::unlink((aside + ".new").c_str());  // its rebuild beside it, stopped
  }
  if (locked) dbf.unlockFile();
  return s;
}

Status Table::pack() {
  Impl& m = *impl_;
  if (!m.checkOpen()) return m.status;
  if (m.options.readOnly) return m.status = Status(Code::kReadOnly, "\"" + m.path + "\" is open read-only");
  if (!m.holdsFileOrExclusive()) return m.status = NeedsSole(m, "Packing a table");
  m.flush();
  Status s = m.dbf.refuseHiddenRows(m.placeholder);
  if (!s.ok()) return m.status = s;
  const uint32_t n = m.count();
  // The kept rows from the first deleted one on, with their old numbers,
  // go into the note beside the table before any of them moves: a pack
  // stopped at any write is finished from it by the next opening.
  PackNote note;
  note.count = n;
  note.recordLength = m.dbf.recordLength();
  note.headerLength = m.dbf.header().headerLength;
  std::string buf;
  for (uint32_t r = 1; r <= n && s.ok(); ++r) {
    s = m.loadInto(r, &buf);
    if (!s.ok()) break;
    if (buf[0] == kRecordDeleted) {
      if (note.first == 0) note.first = note.kept + 1;
      continue;
    }
    ++note.kept;
    if (note.first != 0) note.add(r, buf);
  }
  const bool moves = note.first != 0 || m.dbf.heldPastCount();
  if (note.first == 0) note.first = note.kept + 1;
  const std::string notePath = PackNotePath(m.path);
  const std::string cdx = moves ? StructuralIndexOf(m) : std::string();
  const std::string aside = PackIndexAsidePath(m.path);
  bool hidden = false;
  if (s.ok() && !moves) s = m.dbf.truncateTo(note.kept);  // the header and end byte as a pack leaves them
  if (s.ok() && moves) {
    // Every index file marked first: tags that follow no record from here
    // on are rebuilt by whoever takes them next, and the opening that finds
    // a mark looks for the note (and takes away one never finished).
    for (auto& f : m.indexes) {
      if (f->slots.empty()) continue;
      s = f->cdx->LockWrite();
      if (!s.ok()) break;
      s = f->cdx->MarkChanging();
      f->cdx->KeepMarked();
      f->cdx->UnlockWrite();
      if (!s.ok()) break;
    }
    if (s.ok()) s = MarkClosedStructuralIndex(m);
    if (s.ok()) s = WritePackNote(notePath, note, m.dbf.fd());
    // Other engines know nothing of the marks: the index goes out of their
    // sight before the first row moves, and comes back rebuilt.
    if (s.ok() && !cdx.empty()) s = HidePackIndex(cdx, aside, m.dbf.fd());
    hidden = s.ok() && !cdx.empty();
    if (s.ok()) s = ApplyPackNote(m.dbf, note);
    // Every row in place: the marks alone see the tags rebuilt.
    if (s.ok()) ::unlink(notePath.c_str());
  }
  if (s.ok()) s = m.rebuildAll();
  if (s.ok() && hidden && !IndexOpened(m, cdx)) s = RebuildClosedIndex(m, aside);
  if (s.ok() && hidden) s = ShowPackIndex(cdx, aside);
  m.locks.clear();
  goTop();
  m.tell(kNotifyFileChange);
  return m.status = s;
}

Status Table::checkRowsPastCount() {
  Impl& m = *impl_;
  if (!m.checkOpen()) return m.status;
  return m.dbf.refuseHiddenRows(m.placeholder);
}

Status Table::takeBackRowsPastCount(uint32_t* taken) {
  *taken = 0;
  Impl& m = *impl_;
  if (!m.checkOpen()) return m.status;
  if (m.options.readOnly) return m.status = Status(Code::kReadOnly, "\"" + m.path + "\" is open read-only");
  if (!m.holdsFileOrExclusive()) return m.status = NeedsSole(m, "Counting the rows past a table's count");
  m.flush();
  // Our own placeholders alone are left for the next append.
  if (m.dbf.refuseHiddenRows(m.placeholder).ok()) return m.status = Status::Ok();
  Status s = m.dbf.takeBackHiddenRows(m.placeholder, taken);
  if (s.ok() && *taken > 0) s = m.rebuildAll();
  goTop();
  m.tell(kNotifyFileChange);
  return m.status = s;
}

Status Table::checkMemos() {
  Impl& m = *impl_;
  if (!m.checkOpen()) return m.status;
  if (!m.memo) return Status::Ok();
  m.flush();
  Status s = m.memo->checkEnd();
  if (!s.ok()) return m.status = s;
  std::vector<int> memos;
  for (size_t i = 0; i < m.fields.size(); ++i)
    if (m.fields[i].type == 'M') memos.push_back(static_cast<int>(i));
  std::string buf, bytes;
  const uint32_t n = m.count();
  for (uint32_t r = 1; r <= n; ++r) {
    s = m.loadInto(r, &buf);
    if (!s.ok()) return m.status = s;
    for (int i : memos) {
      const FieldSpec& f = m.fields[static_cast<size_t>(i)];
      const uint32_t block =
          MemoPointer(std::string_view(buf).substr(m.offsets[static_cast<size_t>(i)], static_cast<size_t>(f.length)));
      s = m.memo->read(block, &bytes);
      if (!s.ok())
        return m.status = Status(s.code(), s.message() + " (record " + std::to_string(r) + ", " + f.name + ")");
    }
  }
  return Status::Ok();
}

Status Table::mendMemoEnd(bool* mended) {
  *mended = false;
  Impl& m = *impl_;
  if (!m.checkOpen()) return m.status;
  if (!m.memo) return Status::Ok();
  if (m.options.readOnly) return m.status = Status(Code::kReadOnly, "\"" + m.path + "\" is open read-only");
  if (!m.holdsFileOrExclusive()) return m.status = NeedsSole(m, "Mending a memo file");
  m.flush();
  return m.status = m.memo->endAtFile(mended);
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
