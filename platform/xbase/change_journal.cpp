#include "platform/xbase/change_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <unordered_map>
#include <utility>

#include "platform/xbase/cdx_map.h"
#include "platform/xbase/file_io.h"
#include "platform/xbase/flush_together.h"
#include "platform/xbase/fnv_hash.h"
#include "platform/xbase/table.h"
#include "platform/xbase/write_hook.h"

namespace xbase {

namespace {

// The header: the magic, the epoch every entry's check sum starts from,
// how far the file may still hold the entries of an earlier change (a file
// used again: see below), and how far its entries were on the disk before
// anything of its change was written. A file that does not read back that
// far was damaged since: only entries past it can be a torn tail. A
// checkpoint moves the epoch on and clears the entries it committed. Each entry ends with its check sum and
// an end mark: an entry cut short by its writer's death (a torn tail) ends
// in the zeros past the entries, while a whole entry ends with the mark,
// so an entry that does not read back and is followed by written bytes, or
// ends with its mark, was damaged after it was written.
constexpr char kMagic[8] = {'G', 'L', 'J', 'N', 'L', '0', '0', '5'};
constexpr uint64_t kHeaderSize = sizeof kMagic + 12;
// Journals of the engine before the header said how far its entries were
// durable, before files were used again (a header of magic and epoch), and
// before the end marks and the written digests.
constexpr char kMagicUnsealed[8] = {'G', 'L', 'J', 'N', 'L', '0', '0', '4'};
constexpr uint64_t kUnsealedHeaderSize = sizeof kMagic + 8;
constexpr char kMagicOnce[8] = {'G', 'L', 'J', 'N', 'L', '0', '0', '3'};
constexpr char kMagicUnmarked[8] = {'G', 'L', 'J', 'N', 'L', '0', '0', '2'};
constexpr uint64_t kShortHeaderSize = sizeof kMagic + 4;
constexpr char kEndMark[2] = {'\xE5', '\x5E'};
// Entry kinds: a record's bytes before the change, a record the change
// appended, and a digest of bytes the change wrote into a record (so that
// a rollback puts back only records that still hold what it wrote).
constexpr char kBefore = 'R', kAppended = 'A', kWritten = 'W';

constexpr std::string_view kPackNoteSuffix = ".pack";  // beside a table a pack of it stopped part way
constexpr off_t kOwnerByte = 0;                        // held by the change's process for the change's life
constexpr off_t kRecoveryByte = 1;                     // held by whoever rolls the journal back
constexpr std::string_view kSuffix = ".jnl";
constexpr std::string_view kTempSuffix = ".new";
// A journal file whose change committed, kept for the process's next
// change: no journal (its header is zeros), and so not looked at by a lock.
constexpr std::string_view kIdleSuffix = ".idle";
// Such files a process keeps per folder (one per change it runs at once),
// and the largest it keeps.
constexpr size_t kIdleMost = 8;
constexpr uint64_t kIdleLargest = uint64_t{1} << 30;
// Notes of record rewrites across a page boundary (TearGuard): a note
// under the name locks look at (in use, or waiting between rewrites on a
// local disk), and one put aside, which none does.
constexpr char kTearMagic[8] = {'G', 'L', 'T', 'E', 'A', 'R', '0', '1'};
constexpr uint64_t kTearHeaderSize = sizeof kTearMagic + 4;
constexpr std::string_view kTearSuffix = ".tear";
constexpr std::string_view kSpareSuffix = ".tear-spare";
constexpr size_t kSparesMost = 8;
// Room a new journal is made with past its first entries, and the step its
// size is rounded up to.
constexpr uint64_t kRoom = 8192;
constexpr uint64_t kRoomStep = 4096;

thread_local bool t_recovering = false;

struct RecoveryScope {
  RecoveryScope() : was(t_recovering) { t_recovering = true; }
  ~RecoveryScope() { t_recovering = was; }
  bool was;
};

std::string Normal(const std::string& path) {
  // An absolute path with no empty, "." or ".." part is its own normal
  // form: every opening names its table so, and asks this.
  bool plain = !path.empty() && path[0] == '/' && path.back() != '/';
  for (size_t at = 0; plain && at < path.size(); ++at) {
    if (path[at] != '/') continue;
    const size_t end = std::min(path.find('/', at + 1), path.size());
    const std::string_view part(path.data() + at + 1, end - at - 1);
    plain = !part.empty() && part != "." && part != "..";
  }
  if (plain) return path;
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  if (ec) p = path;
  return p.lexically_normal().string();
}

// A normalised path without its extension, in capitals: a table's DBF,
// its structural index and its memo file share it.
std::string StemOf(const std::string& normal) {
  const size_t slash = normal.rfind('/');
  const size_t dot = normal.rfind('.');
  std::string stem =
      normal.substr(0, dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : normal.size());
  for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return stem;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A table's path as a journal names it: relative to the data folder when
// it lies inside it.
std::string RelativeTo(const std::string& dataFolder, const std::string& table) {
  if (table.size() > dataFolder.size() + 1 && table.compare(0, dataFolder.size(), dataFolder) == 0 &&
      table[dataFolder.size()] == '/')
    return table.substr(dataFolder.size() + 1);
  return table;
}

uint32_t Fnv(std::string_view bytes, uint32_t epoch) {
  uint32_t h = 2166136261u ^ epoch;
  for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
  return h;
}

std::string DigestBytes(std::string_view bytes) {
  const uint64_t d = Fnv1a64(bytes);
  std::string out(8, '\0');
  for (int i = 0; i < 8; ++i) out[static_cast<size_t>(i)] = static_cast<char>((d >> (8 * i)) & 0xFF);
  return out;
}

void Put32(std::string* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint32_t Get32(const std::string& in, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[at + static_cast<size_t>(i)]);
  return v;
}

uint64_t Get64(const std::string& in, size_t at) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[at + static_cast<size_t>(i)]);
  return v;
}

// The parts of a record's bytes that lie on pages of their own, the record
// starting `start` bytes into a page of `page` bytes.
std::vector<std::string_view> PageParts(std::string_view bytes, uint64_t page, uint64_t start) {
  std::vector<std::string_view> parts;
  if (page == 0) return parts;
  for (uint64_t from = 0, end = page - start % page; from < bytes.size(); from = end, end += page)
    parts.push_back(bytes.substr(from, std::min<uint64_t>(end, bytes.size()) - from));
  return parts;
}

// What a written note holds: the digest of the bytes written. A write that
// crosses a page boundary can be cut there by its writer's death (the
// kernel looks for a fatal signal before each page it copies), so such a
// note also holds the page size, where the record starts in its page and a
// digest of each part: a rollback then knows a record cut so as one the
// change was writing. A reader of the digest alone reads its first 8 bytes.
std::string WrittenNote(std::string_view bytes, uint64_t at) {
  std::string note = DigestBytes(bytes);
  static const uint64_t page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
  if (page == 0 || at % page + bytes.size() <= page) return note;
  Put32(&note, static_cast<uint32_t>(page));
  Put32(&note, static_cast<uint32_t>(at % page));
  for (std::string_view part : PageParts(bytes, page, at % page)) note += DigestBytes(part);
  return note;
}

Status SyncFolder(const std::string& folder) { return FlushFolder(folder); }

// One entry as written: kind, table (relative to the data folder), record,
// bytes, check sum, end mark.
std::string Entry(char kind, const std::string& rel, uint32_t recno, std::string_view bytes, uint32_t epoch) {
  std::string e;
  e.reserve(1 + 4 + rel.size() + 8 + bytes.size() + 4 + sizeof kEndMark);
  e.push_back(kind);
  Put32(&e, static_cast<uint32_t>(rel.size()));
  e += rel;
  Put32(&e, recno);
  Put32(&e, static_cast<uint32_t>(bytes.size()));
  e.append(bytes);
  Put32(&e, Fnv(e, epoch));
  e.append(kEndMark, sizeof kEndMark);
  return e;
}

// The header: magic, epoch, how far an earlier change's entries may lie,
// and how far the entries were durable before the change wrote anything.
std::string Header(uint32_t epoch, uint64_t stale, uint64_t sealed) {
  std::string h(kMagic, sizeof kMagic);
  Put32(&h, epoch);
  Put32(&h, static_cast<uint32_t>(stale));
  Put32(&h, static_cast<uint32_t>(sealed));
  return h;
}

// Takes (or, with take false, only looks at) one lock byte: true when it
// is free (and taken).
bool LockByte(int fd, off_t at, bool take) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = at;
  fl.l_len = 1;
  if (take) return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
  if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
  return fl.l_type == F_UNLCK;
}

// Takes the owner's lock of a file just made under name: true when it is
// taken and the file still holds that name. Another process's opening of
// the folder removes such a file when it can lock it, and one just made is
// not locked yet: a file taken or removed before its lock is given up for
// another name.
bool LockedUnderName(int fd, const std::string& name) {
  struct stat held {
  }, named{};
  return LockByte(fd, kOwnerByte, true) && ::fstat(fd, &held) == 0 && ::stat(name.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// The names of this process's journals being written (never hot).
std::mutex g_mutex;
std::vector<ChangeJournal*> g_live;

// Journals found hot that could not be rolled back, by path: what they name
// and the text told, so a lock needs not try them again.
// A journal kept as damaged, or over records changed since by another
// program, refuses every record of the tables it names (whole).
struct Kept {
  std::vector<std::pair<std::string, uint32_t>> names;
  std::string text;
  bool whole = false;
  std::string why;    // whole: what is wrong with it
  std::string named;  // whole: its tables, as told
};
std::map<std::string, Kept> g_kept;
std::atomic<bool> g_keptWhole{false};

// Journals of this process holding records: a record write looks for
// its change's journal only then.
std::atomic<int> g_holding{0};

// The files of committed changes this process keeps (locked, their header
// zeros) for its next changes, by journal folder. Using one again costs
// one flush of a file whose size and name do not change, where a new one
// costs its name and its folder on the disk, at its start and its end.
struct Idle {
  int fd = -1;
  std::string path;    // its name as a journal (without kIdleSuffix)
  uint64_t made = 0;   // its size
  uint64_t stale = 0;  // where the entries of its last change end
};
std::map<std::string, std::vector<Idle>> g_idle;

// The notes this process keeps between uses (locked, by journal folder).
// On a local file system a note stays under its listed name between
// rewrites, its header zeros (naming nothing), so that rewrites close
// together change nothing in the folder; it goes back to its spare name
// once unused for a while (RetireIdleNotes). On a share it goes back at
// once: every other workstation's lock reads each name it finds there.
struct Spare {
  int fd = -1;
  std::string path;       // without its suffix
  uint64_t used = 0;      // how far its last note reached
  bool local = false;     // on a local file system
  bool listed = false;    // under its listed name (kTearSuffix)
  int64_t idleSince = 0;  // listed: when its last rewrite ended (steady clock)
};
std::map<std::string, std::vector<Spare>> g_spares;
// How many spares wait under their listed names.
std::atomic<int> g_listedSpares{0};
// The listed names of this process's own notes, in use or waiting: never a
// dead writer's, so a lock here passes them by.
std::set<std::string> g_ownNotes;
// A note unused this long goes back to its spare name.
constexpr int64_t kNoteIdleNs = 20'000'000;

// Journal folders found holding nothing, with their status then (QuietLook).
std::mutex g_quietMutex;
std::map<std::string, struct statx> g_quiet;

// This process's own journals, by path, given their names as journals and
// not yet seen by the notice queue (OwnName): a lock's quiet mark stays
// through them, as a lock passes its own live journals by. A name of
// another process is never among them. Kept small: a name dropped here
// only clears the mark, as any name made does.
std::mutex g_ownNamesMutex;
std::set<std::string> g_ownNames;

void ExpectOwnName(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_ownNamesMutex);
  if (g_ownNames.size() > 64) g_ownNames.clear();
  g_ownNames.insert(path);
}

void ForgetOwnName(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_ownNamesMutex);
  g_ownNames.erase(path);
}

// Unquiets the watch of a journal folder (defined with the watches).
void UnquietFolder(const std::string& folder);

// A child made by fork shares the parent's kept files and their locks: it
// keeps none of them, or its own changes would be written where its death
// leaves them looking alive.
void ForgetIdleFilesInChild() {
  for (auto& [folder, files] : g_idle)
    for (const Idle& f : files) ::close(f.fd);
  g_idle.clear();
  for (auto& [folder, files] : g_spares)
    for (const Spare& f : files) ::close(f.fd);
  g_spares.clear();
  g_listedSpares = 0;
  g_ownNotes.clear();
  {
    // The parent's journals are not the child's: their names tell its looks.
    std::lock_guard<std::mutex> lock(g_ownNamesMutex);
    g_ownNames.clear();
  }
  g_mutex.unlock();
}

// At the process's end its kept files go: none of them holds a change.
void RemoveIdleFiles() {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (auto& [folder, files] : g_idle) {
    for (const Idle& f : files) {
      ::unlink((f.path + std::string(kIdleSuffix)).c_str());
      ::close(f.fd);
    }
  }
  g_idle.clear();
  for (auto& [folder, files] : g_spares) {
    for (const Spare& f : files) {
      ::unlink((f.path + std::string(f.listed ? kTearSuffix : kSpareSuffix)).c_str());
      ::close(f.fd);
    }
  }
  g_spares.clear();
  g_listedSpares = 0;
  g_ownNotes.clear();
}

// Files kept for the process's next changes go at its end, and a child
// made by fork keeps none of them. Called with g_mutex held.
void KeepFilesForTheProcess() {
  static const bool cleared = [] {
    ::pthread_atfork([] { g_mutex.lock(); }, [] { g_mutex.unlock(); }, &ForgetIdleFilesInChild);
    return std::atexit(&RemoveIdleFiles) == 0;
  }();
  (void)cleared;
}

std::string UniqueName() {
  static std::atomic<uint64_t> counter{0};
  static const uint64_t salt = [] {
    std::random_device rd;
    return (static_cast<uint64_t>(rd()) << 32) ^ rd();
  }();
  const uint64_t n = ++counter;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%ld-%llu-%08llx%s", static_cast<long>(::getpid()), static_cast<unsigned long long>(n),
                static_cast<unsigned long long>((salt ^ (n * 0x9E3779B97F4A7C15ull)) & 0xFFFFFFFFull), ".jnl");
  return buf;
}

// A failure to write or flush a journal, as the change tells it.
Status JournalFailure(const Status& s) {
  std::string text;
  text.reserve(kJournalWriteFailure.size() + 2 + s.message().size());
  text.append(kJournalWriteFailure).append(": ").append(s.message());
  return Status(s.code(), text);
}

struct Registered {
  static void Add(ChangeJournal* j) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_live.push_back(j);
  }
  static void Drop(ChangeJournal* j) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_live.erase(std::remove(g_live.begin(), g_live.end(), j), g_live.end());
  }
};

}  // namespace

std::string JournalFolderOf(const std::string& dataFolder) {
  std::string f = dataFolder.empty() ? std::string(".") : dataFolder;
  if (f.back() != '/') f += '/';
  return f + std::string(kJournalFolderName);
}

bool InJournalRecovery() { return t_recovering; }

// --- the writer

struct ChangeJournal::Impl {
  std::string dataFolder;
  std::string path;
  int fd = -1;
  uint64_t size = 0;
  std::string pending;
  bool dirty = false;
  // Pending entries that must be on the disk before the next write: the
  // first entries (before anything of the change is written), and then an
  // entry whose own record is about to be written. Every other entry, and
  // every digest of a write, need only be written ahead of the next write.
  bool durable = false;
  // How far the file is on the disk, and how far it is made (its room).
  uint64_t flushed = 0;
  uint64_t made = 0;
  uint32_t epoch = 0;
  // The records taken, by the table's path as given and as the journal
  // names it (relative to the data folder): for each, where its entry ends
  // in the file and whether it was appended.
  struct Record {
    uint64_t end = 0;
    bool appended = false;
  };
  struct Taken {
    std::string rel;
    std::string stem;  // the table's normalised path without its extension, in capitals
    std::unordered_map<uint32_t, Record> recs;
  };
  std::unordered_map<std::string, Taken> taken;
  bool holding = false;

  void hold(bool on) {
    if (on == holding) return;
    holding = on;
    g_holding.fetch_add(on ? 1 : -1);
  }
  // The change ends: its unwritten entries and the tables it took are let go.
  void endChange() {
    pending.clear();
    dirty = false;
    durable = false;
    taken.clear();
    hold(false);
  }
};

ChangeJournal::ChangeJournal() : impl_(new Impl) {
  static std::atomic<uint32_t> epochs{static_cast<uint32_t>(std::random_device{}())};
  impl_->epoch = epochs.fetch_add(0x9E3779B9u);
  static const bool barrierSet = [] {
    SetWriteBarrier(&ChangeJournal::SyncAll);
    SetRecordWriteNote(&ChangeJournal::NoteWrite);
    return true;
  }();
  (void)barrierSet;
  Registered::Add(this);
}

ChangeJournal::~ChangeJournal() {
  Registered::Drop(this);
  keep();
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    impl_->hold(false);
  }
  delete impl_;
}

void ChangeJournal::add(const std::string& tablePath, uint32_t recno, std::string_view bytes, bool appended) {
  Impl& m = *impl_;
  std::lock_guard<std::mutex> lock(g_mutex);
  auto found = m.taken.find(tablePath);
  if (found == m.taken.end()) {
    const std::string table = Normal(tablePath);
    if (m.dataFolder.empty()) m.dataFolder = FolderOf(table);
    found = m.taken.emplace(tablePath, Impl::Taken{RelativeTo(m.dataFolder, table), StemOf(table), {}}).first;
  }
  m.pending += Entry(appended ? kAppended : kBefore, found->second.rel, recno, bytes, m.epoch);
  found->second.recs.emplace(recno, Impl::Record{m.size + m.pending.size(), appended});
  m.dirty = true;
  // Once the change has begun writing, a record taken waits for the flush
  // of its entry only when it is itself written (NoteWrite): a change that
  // takes many records on the way flushes its journal once for them, not
  // once each.
  if (m.fd < 0) m.durable = true;
  m.hold(true);
  ArmWriteBarrier();
}

// Before a record write: the change that holds the record notes a digest
// of what it writes, written to its journal ahead of the write.
bool ChangeJournal::NoteWrite(const std::string& file, uint32_t rec, std::string_view bytes, uint64_t at) {
  if (g_holding.load(std::memory_order_acquire) <= 0) return false;
  std::lock_guard<std::mutex> lock(g_mutex);
  for (ChangeJournal* j : g_live) {
    Impl& m = *j->impl_;
    if (m.taken.empty()) continue;
    const auto found = m.taken.find(file);
    if (found == m.taken.end()) continue;
    const auto taken = found->second.recs.find(rec);
    if (taken == found->second.recs.end()) continue;
    // Its bytes before the change (or its mark as appended) on the disk
    // before the record moves; an appended row written deleted, as its
    // placeholder is, names nothing a crash could leave live.
    const bool live = !(taken->second.appended && !bytes.empty() && bytes[0] == '*');
    if (taken->second.end > m.flushed && live) m.durable = true;
    m.pending += Entry(kWritten, found->second.rel, rec, WrittenNote(bytes, at), m.epoch);
    m.dirty = true;
    ArmWriteBarrier();
    return true;
  }
  return false;
}

// The first entries of a change written into a file a committed change
// left: its header and entries over the old ones, zeros over the rest of
// those, then its name as a journal, and one flush (its size unchanged
// while the entries fit). Until that flush nothing of the change moves, so
// a power cut in it may leave old entries past the new ones: the header
// says how far they may lie, and a reader takes nothing there for damage.
Status ChangeJournal::startIn(int fd, std::string path, uint64_t made, uint64_t stale) {
  Impl& m = *impl_;
  const uint64_t used = kHeaderSize + m.pending.size();
  std::string first = Header(m.epoch, stale, used);
  first += m.pending;
  const uint64_t room = used > made ? (used + kRoom + kRoomStep - 1) / kRoomStep * kRoomStep : made;
  first.resize(std::max({used, std::min(stale, room), room > made ? room : 0}), '\0');
  const std::string idleName = path + std::string(kIdleSuffix);
  // The entries before the header that says how far they reach: a death
  // in between leaves a header of zeros, which names nothing.
  Status s = PwriteAll(fd, first.data() + kHeaderSize, first.size() - kHeaderSize, kHeaderSize, path);
  if (s.ok()) s = PwriteAll(fd, first.data(), kHeaderSize, 0, path);
  if (s.ok()) {
    ExpectOwnName(path);
    if (::rename(idleName.c_str(), path.c_str()) != 0) {
      ForgetOwnName(path);
      s = IoError("Cannot rename", idleName);
    }
  }
  if (s.ok()) s = FlushTogether({{fd, path, false}});
  if (!s.ok()) {
    ::unlink(idleName.c_str());
    ::unlink(path.c_str());
    ::close(fd);
    return JournalFailure(s);
  }
  m.fd = fd;
  m.path = std::move(path);
  m.size = used;
  m.flushed = used;
  m.made = room;
  m.pending.clear();
  m.dirty = false;
  m.durable = false;
  return Status::Ok();
}

Status ChangeJournal::sync() {
  std::lock_guard<std::mutex> lock(g_mutex);
  Impl& m = *impl_;
  if (!m.dirty) return Status::Ok();
  auto failed = [&](const char* what, const std::string& file) { return JournalFailure(IoError(what, file)); };
  if (m.fd < 0) {
    const std::string folder = JournalFolderOf(m.dataFolder);
    for (auto idle = g_idle.find(folder); idle != g_idle.end() && !idle->second.empty();) {
      Idle file = std::move(idle->second.back());
      idle->second.pop_back();
      // One whose name went meanwhile (its folder removed) is no use.
      struct stat st {};
      if (::fstat(file.fd, &st) == 0 && st.st_nlink > 0)
        return startIn(file.fd, std::move(file.path), file.made, file.stale);
      ::close(file.fd);
    }
    if (::mkdir(folder.c_str(), 0777) == 0) {
      if (Status s = SyncFolder(m.dataFolder); !s.ok()) return failed("Cannot flush", m.dataFolder);
    } else if (errno != EEXIST) {
      return failed("Cannot make", folder);
    }
    // Made whole and locked under a name no one reads, then renamed: a
    // journal found under its own name is always its owner's whole start.
    std::string path, temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 20; ++attempt) {
      path = folder + "/" + UniqueName();
      temp = path + std::string(kTempSuffix);
      fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0) return failed("Cannot make", temp);
      if (LockedUnderName(fd, temp)) break;
      ::close(fd);
      fd = -1;
    }
    if (fd < 0) return failed("Cannot lock", temp);
    const uint64_t used = kHeaderSize + m.pending.size();
    std::string first = Header(m.epoch, 0, used);
    first += m.pending;
    // Zeros past the entries (a reader stops at the first): the records a
    // change takes after its first write then land in blocks the file has
    // already, and their flush writes no size or block map.
    first.resize((used + kRoom + kRoomStep - 1) / kRoomStep * kRoomStep, '\0');
    Status s = PwriteAll(fd, first.data(), first.size(), 0, temp);
    bool renamed = false;
    // Its entries on the disk before it takes its name, and then its name:
    // a journal found by its name holds its first entries whole, so one
    // shorter than its header says is damage, never a power cut. (Its
    // process's next changes use the file again, with one flush.)
    if (s.ok()) s = FlushTogether({{fd, temp, false}});
    if (s.ok()) {
      renamed = ::rename(temp.c_str(), path.c_str()) == 0;
      if (!renamed) s = failed("Cannot rename", temp);
    }
    if (s.ok()) {
      const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (dir < 0) s = failed("Cannot open", folder);
      if (s.ok()) s = FlushTogether({{dir, folder, true}});
      if (dir >= 0) ::close(dir);
    }
    if (!s.ok()) {
      ::unlink(renamed ? path.c_str() : temp.c_str());
      ::close(fd);
      return s.message().rfind(kJournalWriteFailure, 0) == 0 ? s : JournalFailure(s);
    }
    m.fd = fd;
    m.path = path;
    m.size = used;
    m.flushed = used;
    m.made = first.size();
    m.pending.clear();
    m.dirty = false;
    m.durable = false;
    return Status::Ok();
  }
  // Digests alone are only written: a write they precede cannot overtake
  // them in a process that dies, and one lost to a power cut leaves its
  // record unaccounted, which keeps the journal rather than undo a change
  // of another program.
  // Past its room, the file grows by room again at once: the flushes after
  // this one then keep its size and write no block map.
  const uint64_t end = m.size + m.pending.size();
  const uint64_t made = end > m.made ? (end + kRoom + kRoomStep - 1) / kRoomStep * kRoomStep : m.made;
  m.pending.resize(made > m.made ? made - m.size : m.pending.size(), '\0');
  Status s = PwriteAll(m.fd, m.pending.data(), m.pending.size(), m.size, m.path);
  if (s.ok() && m.durable) s = FlushTogether({{m.fd, m.path, false}});
  m.pending.resize(end - m.size);
  if (!s.ok()) return JournalFailure(s);
  m.made = made;
  m.size = end;
  if (m.durable) m.flushed = end;
  m.pending.clear();
  m.dirty = false;
  m.durable = false;
  return Status::Ok();
}

Status ChangeJournal::clear() {
  std::lock_guard<std::mutex> lock(g_mutex);
  Impl& m = *impl_;
  m.endChange();
  ++m.epoch;
  if (m.fd < 0) return Status::Ok();
  // The new epoch, and zeros over the entries it ends: what follows the
  // next entries is then the zeros of a journal's end, not old entries.
  // The old entries past this change's were made zeros by its first flush.
  // Nothing of the next entries is durable before a write of the change.
  std::string head = Header(m.epoch, 0, kHeaderSize).substr(sizeof kMagic);
  head.resize(head.size() + (m.size - kHeaderSize), '\0');
  Status s = PwriteAll(m.fd, head.data(), head.size(), sizeof kMagic, m.path);
  if (s.ok()) s = FlushTogether({{m.fd, m.path, false}});
  if (s.ok()) m.size = m.flushed = kHeaderSize;
  return s;
}

Status ChangeJournal::remove() {
  std::lock_guard<std::mutex> lock(g_mutex);
  Impl& m = *impl_;
  m.endChange();
  if (m.fd < 0) return Status::Ok();
  // The header made zeros in place and flushed: one write inside the
  // file's first sector, whole or not there after a power cut, and a
  // journal whose header is zeros names nothing. The file then waits, still
  // locked, for the process's next change in its folder.
  const std::string zeros(kHeaderSize, '\0');
  Status s = PwriteAll(m.fd, zeros.data(), zeros.size(), 0, m.path);
  if (s.ok()) s = FlushTogether({{m.fd, m.path, false}});
  if (!s.ok()) {
    // The way a journal that cannot be written goes: its name.
    s = ::unlink(m.path.c_str()) == 0 ? Status::Ok() : IoError("Cannot remove", m.path);
    if (s.ok()) s = SyncFolder(FolderOf(m.path));
    ::close(m.fd);
    m.fd = -1;
    return s;
  }
  const std::string folder = FolderOf(m.path);
  std::vector<Idle>& idle = g_idle[folder];
  const std::string idleName = m.path + std::string(kIdleSuffix);
  if (idle.size() < kIdleMost && m.size < kIdleLargest && ::rename(m.path.c_str(), idleName.c_str()) == 0) {
    KeepFilesForTheProcess();
    idle.push_back({m.fd, m.path, m.made, m.size});
  } else {
    // Its header is zeros: should its name come back after a power cut, it
    // names nothing.
    ::unlink(m.path.c_str());
    ::close(m.fd);
  }
  m.fd = -1;
  return Status::Ok();
}

void ChangeJournal::keep() {
  std::string folder;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    Impl& m = *impl_;
    // What was never written before a file moved names nothing that moved.
    m.endChange();
    if (m.fd < 0) return;
    ::close(m.fd);
    m.fd = -1;
    folder = FolderOf(m.path);
  }
  // Left under its name, a change to put back: no longer this process's
  // own, so a lock here reads the folder again.
  UnquietFolder(folder);
}

bool ChangeJournal::written() const { return !impl_->path.empty(); }

bool ChangeJournal::held() const { return impl_->fd >= 0; }

const std::string& ChangeJournal::path() const { return impl_->path; }

Status ChangeJournal::SyncAll(WriteKind kind, const std::string& file) {
  std::vector<ChangeJournal*> live;
  bool left = false;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::string stem;
    for (ChangeJournal* j : g_live) {
      Impl& m = *j->impl_;
      if (!m.dirty) continue;
      // A change that has written nothing yet waits for no write of a
      // table it does not hold (another change's, committed on its own, as
      // an item save's counter take): its journal goes to the disk before
      // the first write of one of its own tables' files instead (its
      // record, or an index's change mark before it).
      if (m.fd < 0 && m.taken.count(file) == 0) {
        if (stem.empty()) stem = StemOf(Normal(file));
        const bool held =
            std::any_of(m.taken.begin(), m.taken.end(), [&](const auto& t) { return t.second.stem == stem; });
        if (!held) {
          left = true;
          continue;
        }
      }
      live.push_back(j);
    }
  }
  if (left) ArmWriteBarrier();
  for (ChangeJournal* j : live)
    if (Status s = j->sync(); !s.ok()) return s;
  return Status::Ok();
}

// --- notes of rewrites across a page boundary

namespace {

int64_t SteadyNowNs() {
  struct timespec ts {};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

// A spare note file of this process in folder, made when it has none
// under its spare name and locked there.
Status TakeSpare(const std::string& folder, Spare* out) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto found = g_spares.find(folder);
    if (found != g_spares.end() && !found->second.empty()) {
      *out = std::move(found->second.back());
      found->second.pop_back();
      if (out->listed) --g_listedSpares;
      return Status::Ok();
    }
  }
  if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return IoError("Cannot make", folder);
  for (int attempt = 0; attempt < 20; ++attempt) {
    std::string stem = folder + "/" + UniqueName();
    stem.resize(stem.size() - kSuffix.size());
    const std::string name = stem + std::string(kSpareSuffix);
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return IoError("Cannot make", name);
    if (LockedUnderName(fd, name)) {
      *out = Spare{fd, std::move(stem), 0, cdx::TraitsOf(fd).coherentMapping, false, 0};
      return Status::Ok();
    }
    ::close(fd);
  }
  return IoError("Cannot lock", folder);
}

// Lets a note file go: its name, then the file.
void DropSpare(const Spare& spare) {
  const std::string name = spare.path + std::string(spare.listed ? kTearSuffix : kSpareSuffix);
  if (::unlink(name.c_str()) != 0 && spare.listed) {
    // A listed name that cannot go is made to name nothing.
    const std::string zeros(kTearHeaderSize, '\0');
    (void)PwriteAll(spare.fd, zeros.data(), zeros.size(), 0, name);
  }
  ::close(spare.fd);
  std::lock_guard<std::mutex> lock(g_mutex);
  g_ownNotes.erase(spare.path + std::string(kTearSuffix));
}

// Keeps a spare for the next note, or lets it go.
void GiveBackSpare(const std::string& folder, Spare spare) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<Spare>& kept = g_spares[folder];
    if (kept.size() < kSparesMost) {
      KeepFilesForTheProcess();
      if (spare.listed) ++g_listedSpares;
      kept.push_back(std::move(spare));
      return;
    }
  }
  DropSpare(spare);
}

// Moves this process's notes in folder that waited long enough under their
// listed names back to their spare names.
void RetireIdleNotes(const std::string& folder) {
  if (g_listedSpares.load(std::memory_order_relaxed) <= 0) return;
  const int64_t now = SteadyNowNs();
  std::vector<Spare> due;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto found = g_spares.find(folder);
    if (found == g_spares.end()) return;
    std::vector<Spare>& kept = found->second;
    for (auto it = kept.begin(); it != kept.end();) {
      if (!it->listed || now - it->idleSince < kNoteIdleNs) {
        ++it;
        continue;
      }
      --g_listedSpares;
      due.push_back(std::move(*it));
      it = kept.erase(it);
    }
  }
  for (Spare& spare : due) {
    const std::string tearName = spare.path + std::string(kTearSuffix);
    if (::rename(tearName.c_str(), (spare.path + std::string(kSpareSuffix)).c_str()) != 0) {
      DropSpare(spare);
      continue;
    }
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      g_ownNotes.erase(tearName);
    }
    spare.listed = false;
    GiveBackSpare(folder, std::move(spare));
  }
}

}  // namespace

Status TearGuard::begin(const std::string& tablePath, uint32_t rec, std::string_view onDisk, std::string_view bytes,
                        uint64_t at) {
  end();
  const std::string table = Normal(tablePath);
  const std::string data = FolderOf(table);
  const std::string folder = JournalFolderOf(data);
  static std::atomic<uint32_t> epochs{static_cast<uint32_t>(std::random_device{}())};
  const uint32_t epoch = epochs.fetch_add(0x9E3779B9u);
  const std::string rel = RelativeTo(data, table);
  std::string note(kTearMagic, sizeof kTearMagic);
  Put32(&note, epoch);
  note += Entry(kBefore, rel, rec, onDisk, epoch);
  note += Entry(kWritten, rel, rec, WrittenNote(bytes, at), epoch);
  const uint64_t used = note.size();
  // A spare whose name went meanwhile (its folder removed) is let go, and
  // one made afresh.
  Status s;
  for (int attempt = 0; attempt < 2; ++attempt) {
    Spare spare;
    s = TakeSpare(folder, &spare);
    if (!s.ok()) return s;
    const std::string spareName = spare.path + std::string(kSpareSuffix);
    const std::string tearName = spare.path + std::string(kTearSuffix);
    if (spare.listed) {
      struct stat st {};
      if (::fstat(spare.fd, &st) != 0 || st.st_nlink == 0) {
        s = IoError("Cannot find", tearName);
        DropSpare(spare);
        continue;
      }
    }
    // Zeros over what the last note left past this one.
    note.resize(std::max(used, spare.used), '\0');
    s = PwriteAll(spare.fd, note.data(), note.size(), 0, spare.listed ? tearName : spareName);
    note.resize(used);
    if (s.ok() && !spare.listed) {
      if (::rename(spareName.c_str(), tearName.c_str()) == 0) {
        spare.listed = true;
        std::lock_guard<std::mutex> lock(g_mutex);
        g_ownNotes.insert(tearName);
      } else {
        s = IoError("Cannot rename", spareName);
      }
    }
    if (s.ok()) {
      fd_ = spare.fd;
      path_ = std::move(spare.path);
      used_ = used;
      local_ = spare.local;
      return Status::Ok();
    }
    DropSpare(spare);
  }
  return s;
}

void TearGuard::end() {
  if (fd_ < 0) return;
  const std::string folder = FolderOf(path_);
  const std::string tearName = path_ + std::string(kTearSuffix);
  Spare spare{fd_, std::move(path_), used_, local_, true, 0};
  fd_ = -1;
  path_.clear();
  used_ = 0;
  // A note must not outlive its write: a later opening would take the
  // record for one cut. Locally it stays listed, naming nothing; on a share
  // it takes its spare name again.
  if (spare.local) {
    const std::string zeros(kTearHeaderSize, '\0');
    if (!PwriteAll(spare.fd, zeros.data(), zeros.size(), 0, tearName).ok()) return DropSpare(spare);
    spare.idleSince = SteadyNowNs();
  } else {
    if (::rename(tearName.c_str(), (spare.path + std::string(kSpareSuffix)).c_str()) != 0) return DropSpare(spare);
    spare.listed = false;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_ownNotes.erase(tearName);
  }
  GiveBackSpare(folder, std::move(spare));
}

// --- reading and rolling back

namespace {

Status ReadWhole(int fd, const std::string& path, std::string* out) {
  uint64_t size = 0;
  Status s = FileSize(fd, &size, path);
  if (!s.ok()) return s;
  out->resize(size);
  size_t got = 0;
  s = PreadSome(fd, out->data(), size, 0, &got, path);
  out->resize(got);
  return s;
}

// The parts' digests of a write that crossed a page boundary.
struct WrittenParts {
  uint32_t page = 0, start = 0;
  std::vector<uint64_t> digests;
};

// The fields of an entry that reads back (EntryAt): its kind, its table
// (a full path), its record and its bytes.
struct EntryFields {
  char kind = 0;
  std::string table;
  uint32_t rec = 0;
  std::string bytes;
};
EntryFields FieldsAt(const std::string& text, size_t at, const std::string& dataFolder) {
  EntryFields f;
  f.kind = text[at];
  const uint32_t plen = Get32(text, at + 1);
  f.table = text.substr(at + 5, plen);
  if (f.table.empty() || f.table[0] != '/') f.table = Normal(dataFolder + "/" + f.table);
  const size_t recAt = at + 5 + plen;
  f.rec = Get32(text, recAt);
  f.bytes = text.substr(recAt + 8, Get32(text, recAt + 4));
  return f;
}

// A written note (WrittenNote) as read back: the digest of the bytes
// written, and of their parts when the write crossed a page boundary.
uint64_t WrittenDigest(const std::string& note, WrittenParts* parts, bool* crossed) {
  uint64_t d = 0;
  for (size_t i = std::min<size_t>(note.size(), 8); i-- > 0;) d = (d << 8) | static_cast<unsigned char>(note[i]);
  *crossed = note.size() >= 24 && (note.size() - 16) % 8 == 0;
  if (*crossed) {
    *parts = WrittenParts{};
    parts->page = Get32(note, 8);
    parts->start = Get32(note, 12);
    for (size_t i = 16; i < note.size(); i += 8) parts->digests.push_back(Get64(note, i));
  }
  return d;
}

// A journal as read back: its records before the change (in the order
// taken), the digests of what the change wrote into each (and of their
// parts), and whether an entry was damaged after it was written.
struct Parsed {
  std::vector<JournalEntry> entries;
  std::map<std::pair<std::string, uint32_t>, std::vector<uint64_t>> written;
  std::map<std::pair<std::string, uint32_t>, std::vector<WrittenParts>> parts;
  bool marked = false;              // the journal notes what its change wrote
  bool damaged = false;             // an entry that does not read back has written bytes after it
  bool cut = false;                 // the entries end before where they were durable
  std::vector<std::string> tables;  // every table named, past the damage too
};

// The entry at `at` when it reads back: its end in *next.
bool EntryAt(const std::string& text, size_t at, uint32_t epoch, bool marked, size_t* next) {
  const size_t start = at;
  if (at + 5 > text.size()) return false;
  const char kind = text[at];
  if (kind != kBefore && kind != kAppended && !(marked && kind == kWritten)) return false;
  const uint32_t plen = Get32(text, at + 1);
  at += 5;
  if (plen > text.size() || at + plen + 8 > text.size()) return false;
  at += plen;
  const uint32_t blen = Get32(text, at + 4);
  at += 8;
  if (blen > text.size() || at + blen + 4 > text.size()) return false;
  at += blen;
  if (Get32(text, at) != Fnv(std::string_view(text).substr(start, at - start), epoch)) return false;
  at += 4;
  if (marked) {
    if (at + sizeof kEndMark > text.size() || text.compare(at, sizeof kEndMark, kEndMark, sizeof kEndMark) != 0)
      return false;
    at += sizeof kEndMark;
  }
  *next = at;
  return true;
}

// Where the entry at `at` ends by its own lengths: 0 when no entry starts
// there, or its lengths reach past the file.
size_t DeclaredEnd(const std::string& text, size_t at) {
  if (at + 5 > text.size()) return 0;
  const char kind = text[at];
  if (kind != kBefore && kind != kAppended && kind != kWritten) return 0;
  const uint64_t plen = Get32(text, at + 1);
  const uint64_t lengths = at + 5 + plen + 8;
  if (lengths > text.size()) return 0;
  const uint64_t end = lengths + Get32(text, static_cast<size_t>(lengths) - 4) + 4 + sizeof kEndMark;
  return end > text.size() ? 0 : static_cast<size_t>(end);
}

Status Parse(const std::string& text, const std::string& path, const std::string& dataFolder, Parsed* out) {
  *out = Parsed{};
  const Status foreign(Code::kCorrupt, "\"" + path + "\" is not a change journal");
  // Shorter than any header: a journal is on the disk from its header on
  // before it takes its name, so it was cut since.
  if (text.size() < sizeof kMagic) {
    out->marked = out->cut = out->damaged = true;
    return Status::Ok();
  }
  auto is = [&](const char(&magic)[8]) {
    return text.size() >= sizeof magic && text.compare(0, sizeof magic, std::string_view(magic, sizeof magic)) == 0;
  };
  // Where the entries start, and how far entries of the file's last change
  // may lie (none in a file made for its change).
  size_t header = kShortHeaderSize;
  uint64_t stale = 0, sealed = 0;
  if (is(kMagic)) {
    out->marked = true;
    header = kHeaderSize;
  } else if (is(kMagicUnsealed)) {
    out->marked = true;
    header = kUnsealedHeaderSize;
  } else if (is(kMagicOnce)) {
    out->marked = true;
  } else if (!is(kMagicUnmarked)) {
    return foreign;
  }
  if (text.size() < header) {
    if (header != kHeaderSize) return foreign;
    out->marked = out->cut = out->damaged = true;  // cut inside its header
    return Status::Ok();
  }
  if (header >= kUnsealedHeaderSize) stale = Get32(text, sizeof kMagic + 4);
  if (header == kHeaderSize) sealed = Get32(text, sizeof kMagic + 8);
  const uint32_t epoch = Get32(text, sizeof kMagic);
  auto name = [&](const std::string& table) {
    if (std::find(out->tables.begin(), out->tables.end(), table) == out->tables.end()) out->tables.push_back(table);
  };
  size_t at = header, next = 0;
  while (EntryAt(text, at, epoch, out->marked, &next)) {
    EntryFields f = FieldsAt(text, at, dataFolder);
    name(f.table);
    if (f.kind == kWritten) {
      WrittenParts w;
      bool crossed = false;
      out->written[{f.table, f.rec}].push_back(WrittenDigest(f.bytes, &w, &crossed));
      if (crossed) out->parts[{f.table, f.rec}].push_back(std::move(w));
    } else {
      JournalEntry e;
      e.table = std::move(f.table);
      e.rec = f.rec;
      e.appended = f.kind == kAppended;
      e.bytes = std::move(f.bytes);
      out->entries.push_back(std::move(e));
    }
    at = next;
  }
  if (!out->marked) return Status::Ok();  // such journals stop at the first entry that does not read back
  // Entries that were on the disk before the change wrote anything and do
  // not read back: cut or changed since, whatever follows them.
  out->cut = out->damaged = at < sealed;
  // Where the entries end: zeros to the end of the file, or a tail cut
  // short (its last written byte no end mark). Anything else was damaged.
  size_t last = text.size();
  while (last > at && text[last - 1] == '\0') --last;
  if (last == at) return Status::Ok();
  const unsigned char end = static_cast<unsigned char>(text[last - 1]);
  // The entry that does not read back is there whole when written bytes
  // reach where its lengths say it ends: a tail cut short stops before,
  // whatever its last written byte. Without lengths to go by, its last
  // bytes tell. An earlier change's entries lie past it whole too.
  const size_t declared = DeclaredEnd(text, at);
  const bool endsMarked = last > stale && (declared != 0 ? last >= declared
                                                         : end == static_cast<unsigned char>(kEndMark[1]) ||
                                                               end == static_cast<unsigned char>(kEndMark[0]) ||
                                                               (last >= 2 && text[last - 2] == kEndMark[0]));
  // A tail cut short is one entry: a whole entry past it means damage.
  bool entryPast = false;
  for (size_t from = at + 1; from < last; ++from) {
    if (!EntryAt(text, from, epoch, true, &next)) continue;
    entryPast = true;
    name(FieldsAt(text, from, dataFolder).table);
    from = next - 1;
  }
  out->damaged = out->cut || endsMarked || entryPast;
  return Status::Ok();
}

enum class Outcome { kGone, kLive, kBusy, kRestored, kKept };

// Locks record rec of a hot journal, whose owner is dead. The kernel gives
// back a killed process's record locks as its threads finish, which can be
// a moment after its journal's lock went: a refused lock is tried again for
// about two seconds before the journal is left for later.
bool LockOfTheDead(Table& t, uint32_t rec) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    if (t.lockRecord(rec)) return true;
    if (t.status().code() != Code::kLocked) return false;
    struct timespec ts {
      0, 2000000
    };  // 2 ms
    ::nanosleep(&ts, nullptr);
  }
  return false;
}

// True when a journal's header never reached the disk: the file is empty,
// or its first bytes are still zeros.
bool NothingWritten(const std::string& text) {
  // Made whole before it took its name: a file shorter than a header was
  // cut since (Parse).
  if (text.size() < kShortHeaderSize) return false;
  const size_t n = kShortHeaderSize;
  for (size_t i = 0; i < n; ++i)
    if (text[i] != '\0') return false;
  return true;
}

// A journal or note opened for its recovery: its recovery byte and its
// owner's byte taken (the owner is dead), and still under its name.
struct TakenForRecovery {
  explicit TakenForRecovery(const std::string& path) : fd(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    struct stat st {};
    if (fd < 0)
      outcome = errno == ENOENT ? Outcome::kGone : Outcome::kBusy;
    else if (!LockByte(fd, kRecoveryByte, true))
      outcome = Outcome::kBusy;
    else if (!LockByte(fd, kOwnerByte, true))
      outcome = Outcome::kLive;
    else if (::fstat(fd, &st) != 0 || st.st_nlink == 0)  // gone between the listing and the lock
      outcome = Outcome::kGone;
    else
      taken = true;
  }
  ~TakenForRecovery() {
    if (fd >= 0) ::close(fd);
  }
  TakenForRecovery(const TakenForRecovery&) = delete;
  TakenForRecovery& operator=(const TakenForRecovery&) = delete;
  int fd;
  bool taken = false;
  Outcome outcome = Outcome::kBusy;  // when not taken
};

// Rolls back the journal at path when it is hot.
Outcome RecoverOne(const std::string& path, const std::string& dataFolder, RecoveryReport* report,
                   std::vector<std::pair<std::string, uint32_t>>* names) {
  const TakenForRecovery held(path);
  if (!held.taken) return held.outcome;
  const int fd = held.fd;
  const std::string name = BaseName(path);
  auto keep = [&](const std::string& why) {
    std::string text = "The change journal \"" + name + "\" in \"" + FolderOf(path) + "\" could not be put back (" +
                       why + "): it is kept and put back when the data folder is next opened";
    report->kept.push_back(text);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_kept[path] = {*names, text, false, {}, {}};
    return Outcome::kKept;
  };
  // A journal that cannot be trusted to put its change back whole: kept,
  // and every table it names refused for writing until the setup tool's
  // repair sets it aside (or it is put back as it was written).
  auto refuse = [&](const std::string& why, const std::vector<std::string>& tables) {
    std::string named;
    for (const std::string& t : tables) {
      named += named.empty() ? "" : ", ";
      named += "\"" + BaseName(t) + "\"";
      names->emplace_back(t, 0);
    }
    std::string text =
        "The change journal \"" + name + "\" in \"" + FolderOf(path) + "\" " + why + ": it is kept, and ";
    if (named.empty()) {
      // What it names was lost with the cut: nothing can be refused.
      named = "the tables it named (none could be read)";
      text += "it names no table it could read; it stays until glass-setup --repair sets it aside";
    } else {
      text += named + " cannot be written until it is put back or set aside by glass-setup --repair";
    }
    report->kept.push_back(text);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_kept[path] = {*names, text, true, why, named};
    g_keptWhole = true;
    return Outcome::kKept;
  };
  std::string text;
  Parsed parsed;
  Status s = ReadWhole(fd, path, &text);
  // A file kept for a next change holds none unless it became a journal
  // again: cut short, it holds nothing.
  const bool idle = name.size() > kIdleSuffix.size() &&
                    std::string_view(name).substr(name.size() - kIdleSuffix.size()) == kIdleSuffix;
  if (s.ok() && (NothingWritten(text) || (idle && text.size() < kHeaderSize))) {
    // A power cut took its owner before its first entries reached the
    // disk, and so before anything of its change was written.
    if (::unlink(path.c_str()) != 0) return keep(IoError("Cannot remove", path).message());
    SyncFolder(FolderOf(path));
    return Outcome::kGone;
  }
  if (s.ok()) s = Parse(text, path, dataFolder, &parsed);
  if (!s.ok()) return keep(s.message());
  if (parsed.cut)
    return refuse("is damaged (it ends inside the entries it held on the disk before its change wrote anything)",
                  parsed.tables);
  if (parsed.damaged) return refuse("is damaged (an entry does not read back and more follows it)", parsed.tables);
  const std::vector<JournalEntry>& entries = parsed.entries;
  for (const JournalEntry& e : entries) names->emplace_back(e.table, e.rec);

  RecoveryScope scope;
  std::map<std::string, std::unique_ptr<Table>> tables;
  for (const JournalEntry& e : entries) {
    auto& t = tables[e.table];
    if (t) continue;
    t = std::make_unique<Table>();
    s = t->open(e.table);
    if (!s.ok()) return keep(s.message());
  }
  // What the dead change wrote into a record, as its digests say.
  auto wroteIt = [&](const JournalEntry& e, const std::string& now) {
    const auto w = parsed.written.find({e.table, e.rec});
    if (w == parsed.written.end()) return false;
    return std::find(w->second.begin(), w->second.end(), Fnv1a64(now)) != w->second.end();
  };
  // A record the change was writing when it died, cut at a page boundary:
  // each part holds what it held before or what one of the change's writes
  // put there.
  auto cutWhileWritten = [&](const JournalEntry& e, const std::string& now) {
    if (e.appended || e.bytes.size() != now.size()) return false;
    const auto w = parsed.parts.find({e.table, e.rec});
    if (w == parsed.parts.end()) return false;
    const WrittenParts& first = w->second.front();
    const std::vector<std::string_view> parts = PageParts(now, first.page, first.start);
    const std::vector<std::string_view> before = PageParts(e.bytes, first.page, first.start);
    for (size_t i = 0; i < parts.size(); ++i) {
      if (parts[i] == before[i]) continue;
      bool ours = false;
      for (const WrittenParts& p : w->second)
        ours = ours || (p.page == first.page && p.start == first.start && p.digests.size() == parts.size() &&
                        p.digests[i] == Fnv1a64(parts[i]));
      if (!ours) return false;
    }
    return true;
  };
  auto changedSince = [&](const JournalEntry& e) {
    return refuse("could not be put back (record " + std::to_string(e.rec) + " of \"" + BaseName(e.table) +
                      "\" was changed since by another program)",
                  parsed.tables);
  };
  // Every record under its lock first: a second workstation waits rather
  // than reads half a change.
  std::vector<const JournalEntry*> present;
  for (const JournalEntry& e : entries) {
    Table& t = *tables[e.table];
    if (e.rec > t.recCount()) {
      // An append that never reached the header, or whose row was only
      // ever its deleted placeholder; one the change wrote has gone since.
      if (e.appended && !(parsed.marked && parsed.written.count({e.table, e.rec}) != 0)) continue;
      if (parsed.marked) return changedSince(e);
      return keep("record " + std::to_string(e.rec) + " of \"" + e.table + "\" is missing");
    }
    if (!LockOfTheDead(t, e.rec)) {
      if (t.status().code() == Code::kLocked) return Outcome::kBusy;
      return keep(t.status().message());
    }
    present.push_back(&e);
  }
  // A file kept for a next change that never took its name again (its
  // owner died becoming a journal, before its first flush) had written
  // nothing of its change, unless a power cut took the name back, after
  // which nobody writes before the next opening puts it back. No record
  // showing one of its writes: what another program wrote since stays, and
  // the file names nothing.
  if (idle && parsed.marked) {
    bool ours = false;
    for (const JournalEntry* e : present) {
      Table& t = *tables[e->table];
      if (!t.goTo(e->rec)) return keep(t.status().message());
      const std::string now = t.recordBytes();
      ours = ours || wroteIt(*e, now) || cutWhileWritten(*e, now);
    }
    if (!ours) {
      if (::unlink(path.c_str()) != 0) return keep(IoError("Cannot remove", path).message());
      SyncFolder(FolderOf(path));
      return Outcome::kGone;
    }
  }
  // A record restored only when it still holds what the change wrote (or
  // already what it held before): anything else another program wrote
  // since, and nothing is put back over it.
  if (parsed.marked) {
    for (const JournalEntry* e : present) {
      Table& t = *tables[e->table];
      if (!t.goTo(e->rec)) return keep(t.status().message());
      const std::string now = t.recordBytes();
      if (now.empty()) return keep(t.status().message());
      const bool asBefore = e->appended ? now[0] == '*' : now == e->bytes;
      if (!asBefore && !wroteIt(*e, now) && !cutWhileWritten(*e, now)) return changedSince(*e);
    }
  }
  int records = 0;
  for (auto it = present.rbegin(); it != present.rend(); ++it) {
    const JournalEntry& e = **it;
    Table& t = *tables[e.table];
    if (!t.goTo(e.rec)) return keep(t.status().message());
    std::string now = t.recordBytes();
    if (now.empty()) return keep(t.status().message());
    std::string want = e.appended ? now : e.bytes;
    if (e.appended) want[0] = '*';
    if (want == now) continue;
    if (!t.putRecordBytes(want)) return keep(t.status().message());
    s = t.commit();
    if (!s.ok()) return keep(s.message());
    ++records;
  }
  std::vector<Table*> restored;
  for (auto& [file, t] : tables) restored.push_back(t.get());
  s = Table::SyncTogether(restored);
  if (!s.ok()) return keep(s.message());
  if (::unlink(path.c_str()) != 0) return keep(IoError("Cannot remove", path).message());
  SyncFolder(FolderOf(path));
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_kept.erase(path);
  }
  for (auto& [file, t] : tables) t->close();
  ++report->restored;
  report->records += records;
  return Outcome::kRestored;
}

bool EndsWith(std::string_view name, std::string_view suffix) {
  return name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
}

// Settles the note at path (TearGuard) when its writer is dead: the record
// it names put back as it was when the write left it cut, the note gone.
Outcome RecoverTear(const std::string& path, const std::string& dataFolder, RecoveryReport* report,
                    std::vector<std::pair<std::string, uint32_t>>* names) {
  const TakenForRecovery held(path);
  if (!held.taken) return held.outcome;
  const int fd = held.fd;
  auto gone = [&] {
    ::unlink(path.c_str());
    return Outcome::kGone;
  };
  std::string text;
  if (!ReadWhole(fd, path, &text).ok()) return Outcome::kBusy;
  // Whole before its record is written: one that does not read back (cut
  // as it was written, zeros between rewrites, a power cut) names nothing.
  if (text.size() < kTearHeaderSize || text.compare(0, sizeof kTearMagic, kTearMagic, sizeof kTearMagic) != 0)
    return gone();
  const uint32_t epoch = Get32(text, sizeof kTearMagic);
  size_t written = 0, end = 0;
  if (!EntryAt(text, kTearHeaderSize, epoch, true, &written) || text[kTearHeaderSize] != kBefore ||
      !EntryAt(text, written, epoch, true, &end) || text[written] != kWritten)
    return gone();
  const EntryFields before = FieldsAt(text, kTearHeaderSize, dataFolder);
  const EntryFields note = FieldsAt(text, written, dataFolder);
  WrittenParts parts;
  bool crossed = false;
  const uint64_t digest = WrittenDigest(note.bytes, &parts, &crossed);
  if (note.table != before.table || note.rec != before.rec || !crossed) return gone();
  names->emplace_back(before.table, before.rec);
  if (::access(before.table.c_str(), F_OK) != 0 && errno == ENOENT) return gone();
  RecoveryScope scope;
  Table t;
  if (!t.open(before.table).ok()) return Outcome::kBusy;
  if (before.rec > t.recCount()) return gone();
  if (!LockOfTheDead(t, before.rec) || !t.goTo(before.rec)) return Outcome::kBusy;
  const std::string now = t.recordBytes();
  if (now.empty()) return Outcome::kBusy;
  // Cut: each part holds what it held or what the write put there, and the
  // whole is neither. Anything else is a record whole, or another
  // program's since: left as it stands.
  bool cut = now.size() == before.bytes.size() && now != before.bytes && Fnv1a64(now) != digest;
  const std::vector<std::string_view> nowParts = PageParts(now, parts.page, parts.start);
  const std::vector<std::string_view> oldParts = PageParts(before.bytes, parts.page, parts.start);
  cut = cut && nowParts.size() == parts.digests.size() && oldParts.size() == nowParts.size();
  for (size_t i = 0; cut && i < nowParts.size(); ++i) {
    cut = nowParts[i] == oldParts[i] || Fnv1a64(nowParts[i]) == parts.digests[i];
  }
  if (cut) {
    if (!t.putRecordBytes(before.bytes) || !t.commit().ok()) return Outcome::kBusy;
    ++report->cut;
  }
  (void)t.unlock();
  t.close();
  return gone();
}

// The journal files and notes (TearGuard) of a journal folder, this
// process's own live journals left out. *none (when given) tells whether
// the folder held none at all, this process's own included.
std::vector<std::string> Listed(const std::string& folder, bool* none = nullptr) {
  std::vector<std::string> out;
  DIR* d = ::opendir(folder.c_str());
  if (d == nullptr) return out;
  while (dirent* e = ::readdir(d)) {
    const std::string_view n(e->d_name);
    if (EndsWith(n, kSuffix) || EndsWith(n, kTearSuffix)) out.emplace_back(n);
  }
  ::closedir(d);
  if (!out.empty()) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_ownNotes.empty())
      out.erase(std::remove_if(out.begin(), out.end(),
                               [&](const std::string& n) { return g_ownNotes.count(folder + "/" + n) != 0; }),
                out.end());
  }
  // This process's own notes are never a dead writer's; its own journals
  // count, as one it gave up keeps its name.
  if (none) *none = out.empty();
  if (out.empty()) return out;
  std::vector<std::string> own;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (ChangeJournal* j : g_live)
      if (j->held()) own.push_back(BaseName(j->path()));
  }
  for (const std::string& name : own) out.erase(std::remove(out.begin(), out.end(), name), out.end());
  std::sort(out.begin(), out.end());
  return out;
}

// A journal folder on a local file system that a lock found holding no
// journal and no note at all: while its change times stand as they were
// then it holds none still, since a name made, renamed or removed there
// moves them on. They move in clock ticks, so a look counts only when the
// folder's last change lies well before it: a change in the look's own
// tick then shows in the times. Folders on a network share are read afresh
// every time (their times may be cached).
class QuietLook {
 public:
  // True when the folder is missing or known to hold nothing; false when
  // it must be read.
  bool stillQuiet(const std::string& folder) {
    ::clock_gettime(CLOCK_REALTIME, &lookedAt_);
    constexpr unsigned kWanted = STATX_INO | STATX_MTIME | STATX_CTIME;
    if (::statx(AT_FDCWD, folder.c_str(), AT_STATX_SYNC_AS_STAT, kWanted, &now_) != 0) return errno == ENOENT;
    statted_ = (now_.stx_mask & kWanted) == kWanted;
    std::lock_guard<std::mutex> lock(g_quietMutex);
    const auto found = g_quiet.find(folder);
    if (found == g_quiet.end()) return false;
    if (statted_ && Same(found->second, now_)) return true;
    g_quiet.erase(found);
    return false;
  }
  // The folder was read, after stillQuiet, and held nothing.
  void remember(const std::string& folder) {
    if (!statted_) return;
    const int64_t at = int64_t{lookedAt_.tv_sec} * 1'000'000'000 + lookedAt_.tv_nsec;
    auto ns = [](const statx_timestamp& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
    if (at - std::max(ns(now_.stx_mtime), ns(now_.stx_ctime)) < kQuietMarginNs) return;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    const bool local = cdx::TraitsOf(fd).coherentMapping;
    ::close(fd);
    if (!local) return;
    std::lock_guard<std::mutex> lock(g_quietMutex);
    if (g_quiet.size() > 64) g_quiet.clear();
    g_quiet[folder] = now_;
  }

 private:
  // Several clock ticks of any kernel.
  static constexpr int64_t kQuietMarginNs = 20'000'000;
  static bool Same(const struct statx& a, const struct statx& b) {
    auto same = [](const statx_timestamp& x, const statx_timestamp& y) {
      return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec;
    };
    return a.stx_dev_major == b.stx_dev_major && a.stx_dev_minor == b.stx_dev_minor && a.stx_ino == b.stx_ino &&
           same(a.stx_mtime, b.stx_mtime) && same(a.stx_ctime, b.stx_ctime);
  }
  struct timespec lookedAt_ {};
  struct statx now_ {};
  bool statted_ = false;
};

// A journal folder on a local file system that a lock found holding no
// journal and no note of another process (or missing): the kernel tells of
// every name made in it, or of the folder itself made, removed or moved,
// from the moment its watch is in place, and each such notice waits in the
// process's one notice queue (inotify) until read. While the queue is
// empty the folder is as the look found it, so a lock then costs one
// question of the kernel and no path. A note made after the look is
// queued as its name is made, which is before its writer can die and
// before that writer's lock frees for ours.
struct Watches {
  std::mutex mutex;
  std::atomic<int> fd{-1};
  // The queue alone in a poll set: asking it whether the queue holds a
  // notice costs less than asking the queue.
  std::atomic<int> poll{-1};
  bool failed = false;  // no notice queue to be had: every look reads the folder
  // Reads of the queue under way: a lock that finds the queue empty while
  // one is does not trust a folder's quiet mark the read may yet clear.
  std::atomic<int> reading{0};
  // A notice queued raises a signal in one thread, the first to arm a look
  // (0: none yet), as the notice is queued, in the call that made the
  // name. A lock of that thread taken after another writer's lock freed has
  // run its handler on the way back from the kernel when a name was made
  // before, so while none was raised since the queue was last read, the
  // queue is empty without asking it. Each raise turns the signals off
  // until the queue is read again.
  std::atomic<uint64_t> signalThread{0};
  std::atomic<bool> signalled{true};
  bool signalsRefused = false;  // the signals are another's or are ignored
  std::map<std::string, std::unique_ptr<JournalFolderWatch>> byFolder;
  std::unordered_map<int, std::vector<JournalFolderWatch*>> byWatch;
};

Watches& TheWatches() {
  static Watches* const all = new Watches;  // kept past the process's exit handlers
  return *all;
}

// This thread's number in the process, never reused (a thread id is).
uint64_t ThreadNumber() {
  static std::atomic<uint64_t> next{1};
  thread_local const uint64_t mine = next.fetch_add(1);
  return mine;
}

int NoticeSignal() { return SIGRTMIN + 4; }

void OnNotice(int) {
  const int saved = errno;
  Watches& all = TheWatches();
  const int fd = all.fd.load();
  if (fd >= 0) (void)::fcntl(fd, F_SETFL, O_NONBLOCK);
  all.signalled.store(true);
  errno = saved;
}

// Whether the notices' signals reach OnNotice in this thread: handled by
// it and not blocked.
bool NoticeSignalsReachThisThread() {
  for (const int sig : {NoticeSignal(), SIGIO}) {
    struct sigaction now {};
    if (::sigaction(sig, nullptr, &now) != 0 || (now.sa_flags & SA_SIGINFO) != 0 || now.sa_handler != OnNotice)
      return false;
  }
  sigset_t blocked;
  return ::pthread_sigmask(SIG_BLOCK, nullptr, &blocked) == 0 && !sigismember(&blocked, NoticeSignal()) &&
         !sigismember(&blocked, SIGIO);
}

// Called with the watches' mutex held, the queue open and not yet read:
// the signals are given to this thread. Their handler is put in place when
// the signal has none; so is SIGIO's, which the kernel raises instead when
// the signal cannot be queued. The thread they signal checks at each look
// that they still reach it and lets them go when they do not (another
// handler put in their place, a mask); another thread's look takes them
// over (their thread may have ended).
void TakeNoticeSignals(Watches& all) {
  const uint64_t me = ThreadNumber();
  if (all.signalThread.load() == me) {
    if (NoticeSignalsReachThisThread()) return;
    all.signalThread.store(0);
    all.signalled.store(true);
    (void)::fcntl(all.fd.load(), F_SETFL, O_NONBLOCK);
    all.signalsRefused = true;
    return;
  }
  if (all.signalsRefused) return;
  static const bool handled = [] {
    for (const int sig : {NoticeSignal(), SIGIO}) {
      struct sigaction now {};
      if (::sigaction(sig, nullptr, &now) != 0) return false;
      const bool ours = (now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == OnNotice;
      if (!ours && ((now.sa_flags & SA_SIGINFO) != 0 || now.sa_handler != SIG_DFL)) return false;
      struct sigaction sa {};
      sa.sa_handler = OnNotice;
      sigemptyset(&sa.sa_mask);
      sa.sa_flags = SA_RESTART;
      if (::sigaction(sig, &sa, nullptr) != 0) return false;
    }
    return true;
  }();
  if (!handled) {
    all.signalsRefused = true;
    return;
  }
  if (!NoticeSignalsReachThisThread()) return;
  // Named first: the thread they signalled until now asks the queue from
  // before they turn away from it.
  all.signalThread.store(me);
  struct f_owner_ex target {};
  target.type = F_OWNER_TID;
  target.pid = static_cast<pid_t>(::syscall(SYS_gettid));
  const int fd = all.fd.load();
  if (::fcntl(fd, F_SETSIG, NoticeSignal()) != 0 || ::fcntl(fd, F_SETOWN_EX, &target) != 0) {
    all.signalThread.store(0);
    all.signalled.store(true);
  }
}

}  // namespace

struct JournalFolderWatch {
  std::string data;    // the data folder, normal
  std::string folder;  // its journal folder
  std::atomic<bool> quiet{false};
  // Under the watches' mutex: the folders' watches (-1: none), a count of
  // the notices that cleared the quiet mark, and whether the data folder
  // is local (0 unknown, 1 yes, -1 no).
  int dataWatch = -1, folderWatch = -1;
  uint64_t notices = 0;
  int local = 0;
  // Moves on at every name gone from the data folder, and whenever its
  // watch is put in place or lost.
  std::atomic<uint64_t> gone{0};
};

namespace {

void ForgetWatchesInChild() {
  Watches& all = TheWatches();
  for (std::atomic<int>* held : {&all.poll, &all.fd}) {
    const int fd = held->exchange(-1);
    if (fd >= 0) ::close(fd);
  }
  all.signalThread.store(0);
  all.signalled.store(true);
  all.failed = false;
  all.byWatch.clear();
  for (auto& [folder, w] : all.byFolder) {
    w->quiet = false;
    w->dataWatch = w->folderWatch = -1;
  }
  all.mutex.unlock();
}

constexpr uint32_t kDataFolderNotices =
    IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_MASK_ADD;
constexpr uint32_t kJournalFolderNotices =
    IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_MASK_ADD;

void Unquiet(JournalFolderWatch* w) {
  w->quiet.store(false);
  ++w->notices;
}

// True when name, just made in folder, is one of this process's own
// journals (ExpectOwnName), taken off the list.
bool OwnName(const std::string& folder, std::string_view name) {
  if (!EndsWith(name, kSuffix)) return false;
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  path.append(folder).append("/").append(name);
  std::lock_guard<std::mutex> lock(g_ownNamesMutex);
  return g_ownNames.erase(path) != 0;
}

void UnquietFolder(const std::string& folder) {
  Watches& all = TheWatches();
  std::lock_guard<std::mutex> lock(all.mutex);
  const auto found = all.byFolder.find(folder);
  if (found != all.byFolder.end()) Unquiet(found->second.get());
}

// One notice read from the queue. Called with the watches' mutex held.
void Notice(Watches& all, const inotify_event& e, std::string_view name) {
  if (e.mask & IN_Q_OVERFLOW) {
    for (auto& [folder, w] : all.byFolder) {
      Unquiet(w.get());
      w->gone.fetch_add(1);
    }
    return;
  }
  const auto found = all.byWatch.find(e.wd);
  if (found == all.byWatch.end()) return;
  const bool gone = (e.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) != 0;
  for (JournalFolderWatch* w : found->second) {
    if (e.wd == w->folderWatch) {
      // A name no lock reads (a spare, a file being made) changes nothing.
      const bool made =
          (e.mask & (IN_CREATE | IN_MOVED_TO)) != 0 && (EndsWith(name, kSuffix) || EndsWith(name, kTearSuffix));
      if (gone || (made && !OwnName(w->folder, name))) Unquiet(w);
      if (gone) w->folderWatch = -1;
    }
    if (e.wd == w->dataWatch) {
      if (gone || (e.mask & (IN_DELETE | IN_MOVED_FROM)) != 0) w->gone.fetch_add(1);
      // A pack's note made beside a table: the next lock looks for it.
      const bool packNote = (e.mask & (IN_CREATE | IN_MOVED_TO)) != 0 && EndsWith(name, kPackNoteSuffix);
      if (gone || name == kJournalFolderName || packNote) Unquiet(w);
      if (gone) w->dataWatch = -1;
      // The journal folder made, removed or moved: watched afresh.
      if (name == kJournalFolderName) w->folderWatch = -1;
    }
  }
  if (e.mask & IN_IGNORED) all.byWatch.erase(found);
}

// Reads every notice queued. Called with the watches' mutex held.
void ReadNotices(Watches& all) {
  const int fd = all.fd.load();
  if (fd < 0) return;
  all.reading.fetch_add(1);
  // Marked unraised, then raising again: a notice queued from here on
  // raises it, one queued before is read below.
  if (all.signalThread.load() != 0) {
    all.signalled.store(false);
    if (::fcntl(fd, F_SETFL, O_NONBLOCK | O_ASYNC) != 0) all.signalled.store(true);
  }
  alignas(inotify_event) char buf[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    // The kernel pads each notice so that the next one is aligned.
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
      Notice(all, *e, e->len > 0 ? std::string_view(e->name, ::strnlen(e->name, e->len)) : std::string_view());
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  all.reading.fetch_sub(1);
}

int AddWatch(Watches& all, JournalFolderWatch* w, const std::string& path, uint32_t mask) {
  const int wd = ::inotify_add_watch(all.fd.load(), path.c_str(), mask);
  if (wd < 0) return -1;
  std::vector<JournalFolderWatch*>& of = all.byWatch[wd];
  if (std::find(of.begin(), of.end(), w) == of.end()) of.push_back(w);
  return wd;
}

// The look before a lock through the watches: arm() reads the notices and
// puts the folder's watches in place; after a look found the folder
// holding nothing, settle() marks it quiet unless a notice came meanwhile.
class WatchedLook {
 public:
  explicit WatchedLook(JournalFolderWatch* w) : w_(w) {}
  // False when the folder cannot be watched (a share, no queue to be had).
  bool arm() {
    if (w_ == nullptr) return false;
    Watches& all = TheWatches();
    std::lock_guard<std::mutex> lock(all.mutex);
    if (all.failed || w_->local < 0) return false;
    if (all.fd.load() < 0) {
      static const bool forks = ::pthread_atfork([] { TheWatches().mutex.lock(); }, [] { TheWatches().mutex.unlock(); },
                                                 &ForgetWatchesInChild) == 0;
      const int fd = forks ? ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC) : -1;
      const int poll = fd >= 0 ? ::epoll_create1(EPOLL_CLOEXEC) : -1;
      struct epoll_event readable {};
      readable.events = EPOLLIN;
      if (poll < 0 || ::epoll_ctl(poll, EPOLL_CTL_ADD, fd, &readable) != 0) {
        if (poll >= 0) ::close(poll);
        if (fd >= 0) ::close(fd);
        all.failed = true;
        return false;
      }
      all.fd.store(fd);
      all.poll.store(poll);
    }
    TakeNoticeSignals(all);
    ReadNotices(all);
    if (w_->local == 0) {
      const int fd = ::open(w_->data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd < 0) return false;
      w_->local = cdx::TraitsOf(fd).coherentMapping ? 1 : -1;
      ::close(fd);
      if (w_->local < 0) return false;
    }
    // The data folder first: a journal folder made after it is noticed.
    if (w_->dataWatch < 0) {
      w_->dataWatch = AddWatch(all, w_, w_->data, kDataFolderNotices);
      w_->gone.fetch_add(1);
    }
    if (w_->dataWatch < 0) return false;
    if (w_->folderWatch < 0) {
      w_->folderWatch = AddWatch(all, w_, w_->folder, kJournalFolderNotices);
      if (w_->folderWatch < 0 && errno != ENOENT) return false;
    }
    missing_ = w_->folderWatch < 0;
    notices_ = w_->notices;
    // What was queued told of nothing here.
    quiet_ = w_->quiet.load();
    return true;
  }
  // The folder is still known quiet once the queue was read (arm() true).
  bool quiet() const { return quiet_; }
  // The folder is missing (arm() true): nothing to read.
  bool missing() const { return missing_; }
  void settle() {
    Watches& all = TheWatches();
    std::lock_guard<std::mutex> lock(all.mutex);
    ReadNotices(all);
    if (w_->notices == notices_ && all.fd.load() >= 0) w_->quiet.store(true);
  }

 private:
  JournalFolderWatch* w_;
  uint64_t notices_ = 0;
  bool missing_ = false;
  bool quiet_ = false;
};

// True when the folder is known to hold nothing still: its quiet mark set
// and no notice queued or being read. The thread the notices signal asks
// the kernel nothing while none was signalled.
bool StillQuiet(JournalFolderWatch* w) {
  if (w == nullptr || !w->quiet.load()) return false;
  Watches& all = TheWatches();
  if (all.signalled.load() || all.signalThread.load() != ThreadNumber()) {
    struct epoll_event ready {};
    if (::epoll_wait(all.poll.load(), &ready, 1, 0) != 0) return false;
  }
  return all.reading.load() == 0 && w->quiet.load();
}

// Rolls back a hot journal, or settles a dead writer's note.
Outcome Settle(const std::string& path, const std::string& dataFolder, RecoveryReport* report,
               std::vector<std::pair<std::string, uint32_t>>* names) {
  return EndsWith(path, kTearSuffix) ? RecoverTear(path, dataFolder, report, names)
                                     : RecoverOne(path, dataFolder, report, names);
}

bool Names(const std::vector<std::pair<std::string, uint32_t>>& names, const std::string& table, uint32_t rec) {
  for (const auto& [t, r] : names)
    if (t == table && (rec == 0 || r == rec || r == 0)) return true;
  return false;
}

// Whether the journal open on fd, whose owner still holds it, names record
// rec of table (0: any record of it). An owner holds the lock of every
// record its journal names until the journal goes, so a lock just taken of
// one it names means the owner is dying: the kernel gives its locks back
// one file at a time, the table's before the journal's perhaps.
bool LiveJournalNames(int fd, const std::string& path, const std::string& dataFolder, const std::string& table,
                      uint32_t rec) {
  std::string text;
  Parsed parsed;
  if (!ReadWhole(fd, path, &text).ok() || !Parse(text, path, dataFolder, &parsed).ok()) return false;
  for (const JournalEntry& e : parsed.entries)
    if (e.table == table && (rec == 0 || e.rec == rec)) return true;
  return false;
}

// Waits (a little) for the owner of a dying journal to let go of it.
bool OwnerGone(int fd) {
  for (int i = 0; i < 500; ++i) {
    if (LockByte(fd, kOwnerByte, false)) return true;
    ::usleep(1000);
  }
  return false;
}

}  // namespace

Status ReadJournal(const std::string& path, const std::string& dataFolder, std::vector<JournalEntry>* out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return IoError("Cannot open", path);
  std::string text;
  Status s = ReadWhole(fd, path, &text);
  ::close(fd);
  if (!s.ok()) return s;
  Parsed parsed;
  s = Parse(text, path, Normal(dataFolder), &parsed);
  *out = std::move(parsed.entries);
  if (s.ok() && parsed.damaged) s = Status(Code::kCorrupt, "\"" + path + "\" is damaged");
  return s;
}

RecoveryReport RecoverJournals(const std::string& dataFolder) {
  RecoveryReport report;
  const std::string data = Normal(dataFolder);
  const std::string folder = JournalFolderOf(data);
  // A journal a process died making names nothing that was written. A file
  // kept for a process's next change whose process died goes too; it holds
  // a change only when its process died as it became a journal again (or a
  // power cut took that name back), and that change is rolled back.
  if (DIR* d = ::opendir(folder.c_str())) {
    std::vector<std::string> temps, idle;
    while (dirent* e = ::readdir(d)) {
      const std::string_view n(e->d_name);
      // A spare note of a dead process names nothing either.
      if (EndsWith(n, kTempSuffix) || EndsWith(n, kSpareSuffix)) temps.emplace_back(n);
      if (EndsWith(n, kIdleSuffix)) idle.emplace_back(n);
    }
    ::closedir(d);
    for (const std::string& name : temps) {
      const std::string path = folder + "/" + name;
      const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
      if (fd < 0) continue;
      if (LockByte(fd, kOwnerByte, true)) ::unlink(path.c_str());
      ::close(fd);
    }
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      const auto own = g_idle.find(folder);
      if (own != g_idle.end())
        for (const Idle& f : own->second)
          idle.erase(std::remove(idle.begin(), idle.end(), BaseName(f.path) + std::string(kIdleSuffix)), idle.end());
    }
    for (const std::string& name : idle) {
      std::vector<std::pair<std::string, uint32_t>> names;
      if (RecoverOne(folder + "/" + name, data, &report, &names) == Outcome::kBusy) report.busy = true;
    }
  }
  for (const std::string& name : Listed(folder)) {
    std::vector<std::pair<std::string, uint32_t>> names;
    if (Settle(folder + "/" + name, data, &report, &names) == Outcome::kBusy) report.busy = true;
  }
  return report;
}

std::string NormalPath(const std::string& path) { return Normal(path); }

JournalFolderWatch* JournalFolderWatchOf(const std::string& normalPath) {
  const std::string data = FolderOf(normalPath);
  std::string folder = JournalFolderOf(data);
  Watches& all = TheWatches();
  std::lock_guard<std::mutex> lock(all.mutex);
  std::unique_ptr<JournalFolderWatch>& w = all.byFolder[folder];
  if (!w) {
    w = std::make_unique<JournalFolderWatch>();
    w->data = data;
    w->folder = std::move(folder);
  }
  return w.get();
}

uint64_t NamesGoneMark(const JournalFolderWatch* watch) {
  if (watch == nullptr || !watch->quiet.load()) return kNoNamesGoneMark;
  return watch->gone.load();
}

Status SettleJournalsBeforeLock(const std::string& tablePath, const std::string& normalPath, uint32_t rec,
                                bool (*release)(void*), bool (*retake)(void*), void* lockHolder,
                                JournalFolderWatch* watch, bool* quiet) {
  if (quiet) *quiet = false;
  if (t_recovering) return Status::Ok();
  if (watch != nullptr) {
    RetireIdleNotes(watch->folder);
    if (StillQuiet(watch)) {
      if (quiet) *quiet = true;
      return Status::Ok();
    }
  }
  // The folder by its one normal name: the name this process's own notes
  // are known by, and the look's.
  std::string ownData, ownFolder;
  if (watch == nullptr) {
    ownData = FolderOf(normalPath);
    ownFolder = JournalFolderOf(ownData);
  }
  const std::string& data = watch ? watch->data : ownData;
  const std::string& folder = watch ? watch->folder : ownFolder;
  if (watch == nullptr) RetireIdleNotes(folder);
  WatchedLook watched(watch);
  const bool armed = watched.arm();
  if (armed && watched.quiet()) {
    if (quiet) *quiet = true;
    return Status::Ok();
  }
  // A pack of the table stopped part way: nothing is written to it before
  // an opening finishes the pack (a workstation that kept the table open
  // through it would write rows that then stand twice).
  if (::access((tablePath + std::string(kPackNoteSuffix)).c_str(), F_OK) == 0) {
    release(lockHolder);
    return Status(Code::kLocked, "\"" + tablePath +
                                     "\": a pack of the table was stopped part way; it is finished when the table "
                                     "is next opened: close it and open it again");
  }
  QuietLook look;
  if (armed && watched.missing()) {
    watched.settle();
    return Status::Ok();
  }
  if (!armed && look.stillQuiet(folder)) return Status::Ok();
  bool none = false;
  std::vector<std::string> listed = Listed(folder, &none);
  if (none) armed ? watched.settle() : look.remember(folder);
  if (listed.empty()) return Status::Ok();
  const std::string& table = normalPath;
  const Status inUse(Code::kLocked, "\"" + tablePath + "\": a change of a workstation that stopped is being put back");
  std::vector<std::string> hot;
  for (const std::string& name : listed) {
    const std::string path = folder + "/" + name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    const bool recovering = !LockByte(fd, kRecoveryByte, false);
    bool live = !LockByte(fd, kOwnerByte, false);
    // One that names what this lock now holds is its owner dying: put back
    // once its owner has gone, before anything is written under the lock.
    bool dying = false;
    if (!recovering && live && !EndsWith(name, kTearSuffix) && LiveJournalNames(fd, path, data, table, rec)) {
      dying = true;
      live = !OwnerGone(fd);
    }
    ::close(fd);
    if (recovering || (dying && live)) {
      release(lockHolder);
      return inUse;
    }
    if (live) continue;
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      const auto k = g_kept.find(path);
      if (k != g_kept.end()) {
        if (!Names(k->second.names, table, rec)) continue;
        release(lockHolder);
        return Status(Code::kCorrupt, k->second.text);
      }
    }
    hot.push_back(path);
  }
  if (hot.empty()) return Status::Ok();
  // Rolled back with this lock given back: the journal's records are taken
  // by the recovery's own objects.
  release(lockHolder);
  RecoveryReport report;
  for (const std::string& path : hot) {
    std::vector<std::pair<std::string, uint32_t>> names;
    const Outcome o = Settle(path, data, &report, &names);
    if ((o == Outcome::kBusy || o == Outcome::kLive) && Names(names, table, rec)) return inUse;
    if (o == Outcome::kKept && Names(names, table, rec)) return Status(Code::kCorrupt, report.kept.back());
  }
  if (!retake(lockHolder)) return Status(Code::kLocked, "\"" + tablePath + "\" is in use by another user");
  return Status::Ok();
}

Status SettleJournalsBeforeOpen(const std::string& tablePath, const std::string& normalPath, JournalOpening opening,
                                bool (*release)(void*), bool (*retake)(void*), void* fileHolder,
                                JournalFolderWatch* watch) {
  if (t_recovering) return Status::Ok();
  if (watch != nullptr) {
    RetireIdleNotes(watch->folder);
    if (StillQuiet(watch)) return Status::Ok();
  }
  std::string ownData, ownFolder;
  if (watch == nullptr) {
    ownData = FolderOf(normalPath);
    ownFolder = JournalFolderOf(ownData);
    RetireIdleNotes(ownFolder);
  }
  const std::string& data = watch ? watch->data : ownData;
  const std::string& folder = watch ? watch->folder : ownFolder;
  WatchedLook watched(watch);
  const bool armed = watched.arm();
  if (armed && watched.quiet()) return Status::Ok();
  if (armed && watched.missing()) {
    watched.settle();
    return Status::Ok();
  }
  QuietLook look;
  if (!armed && look.stillQuiet(folder)) return Status::Ok();
  const std::string& table = normalPath;
  // A journal kept here that names the table: what it refuses this opening.
  auto refusal = [&](const std::string& path) {
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto k = g_kept.find(path);
    if (k == g_kept.end() || !Names(k->second.names, table, 0)) return Status::Ok();
    const bool refused = opening == JournalOpening::kSole || (opening == JournalOpening::kReadOnly && !k->second.whole);
    return refused ? Status(Code::kCorrupt, k->second.text) : Status::Ok();
  };
  bool released = false;
  auto done = [&](Status s) {
    if (released && !retake(fileHolder) && s.ok())
      s = Status(Code::kLocked, "\"" + tablePath + "\" is in use by another user");
    return s;
  };
  const Status inUse(Code::kLocked, "\"" + tablePath + "\": a change of a workstation that stopped is being put back");
  // Another workstation putting one back: waited for, about two seconds.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (int attempt = 0;; ++attempt) {
    bool none = false;
    const std::vector<std::string> listed = Listed(folder, &none);
    if (attempt == 0 && none) armed ? watched.settle() : look.remember(folder);
    if (listed.empty()) return done(Status::Ok());
    bool busy = false;
    std::vector<std::string> hot;
    for (const std::string& name : listed) {
      const std::string path = folder + "/" + name;
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) continue;
      const bool recovering = !LockByte(fd, kRecoveryByte, false);
      const bool live = !recovering && !LockByte(fd, kOwnerByte, false);
      // A live change's journal is its owner's: the table is open there.
      const bool names = recovering && LiveJournalNames(fd, path, data, table, 0);
      ::close(fd);
      if (recovering) {
        busy = busy || names;
        continue;
      }
      if (live) continue;
      {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_kept.count(path) != 0) {
          if (!Names(g_kept[path].names, table, 0)) continue;
        }
      }
      hot.push_back(path);
    }
    for (const std::string& path : hot) {
      std::vector<std::pair<std::string, uint32_t>> named;
      RecoveryReport report;
      bool kept = false;
      {
        std::lock_guard<std::mutex> lock(g_mutex);
        kept = g_kept.count(path) != 0;
      }
      Outcome o = Outcome::kKept;
      if (!kept) {
        // Its records are taken by the recovery's own objects: this
        // opening's hold of the file given back first.
        if (!released) released = release(fileHolder);
        o = Settle(path, data, &report, &named);
      }
      if (o == Outcome::kBusy || o == Outcome::kLive) {
        // Taken by another workstation's recovery meanwhile: waited for. One
        // whose records stay held elsewhere past the recovery's own wait
        // refuses the opening.
        if (named.empty()) busy = true;
        if (Names(named, table, 0)) return done(inUse);
      }
      if (o == Outcome::kKept) {
        const Status refused = refusal(path);
        if (!refused.ok()) return done(refused);
      }
    }
    if (!busy) return done(Status::Ok());
    if (std::chrono::steady_clock::now() >= until) return done(inUse);
    ::usleep(2000);
  }
}

Status KeptJournalRefusal(const std::string& tablePath) {
  if (t_recovering || !g_keptWhole.load(std::memory_order_acquire)) return Status::Ok();
  const std::string table = Normal(tablePath);
  std::lock_guard<std::mutex> lock(g_mutex);
  for (auto k = g_kept.begin(); k != g_kept.end();) {
    struct stat st {};
    if (::stat(k->first.c_str(), &st) != 0) {  // put back or set aside meanwhile
      k = g_kept.erase(k);
      continue;
    }
    if (k->second.whole && Names(k->second.names, table, 0)) return Status(Code::kCorrupt, k->second.text);
    ++k;
  }
  return Status::Ok();
}

std::string KeptJournalName(const Status& refusal) {
  static constexpr std::string_view kStart = "The change journal \"";
  const std::string& text = refusal.message();
  if (refusal.code() != Code::kCorrupt || text.rfind(kStart, 0) != 0) return {};
  const size_t end = text.find('"', kStart.size());
  return end == std::string::npos ? std::string() : text.substr(kStart.size(), end - kStart.size());
}

JournalRepair RepairJournals(const std::string& dataFolder) {
  JournalRepair out;
  const RecoveryReport report = RecoverJournals(dataFolder);
  if (report.restored > 0)
    out.done.push_back("Change journals put back: " + std::to_string(report.restored) + " (" +
                       std::to_string(report.records) + " records)");
  const std::string folder = JournalFolderOf(Normal(dataFolder));
  const std::string aside = folder + "/" + std::string(kSetAsideFolderName);
  for (const std::string& name : Listed(folder)) {
    const std::string path = folder + "/" + name;
    Kept k;
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      const auto found = g_kept.find(path);
      if (found == g_kept.end()) continue;
      k = found->second;
    }
    if (!k.whole) {
      out.notDone.push_back(k.text);
      continue;
    }
    const std::string to = aside + "/" + name;
    std::error_code ec;
    std::filesystem::create_directories(aside, ec);
    if (ec || ::rename(path.c_str(), to.c_str()) != 0) {
      out.notDone.push_back(IoError("Cannot move", path).message() + ": " + k.text);
      continue;
    }
    (void)SyncFolder(folder);
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      g_kept.erase(path);
    }
    out.done.push_back("Change journal \"" + name + "\" set aside as \"" + to + "\": it " + k.why +
                       "; nothing of it was put back, so " + k.named + " may hold part of its change");
  }
  if (report.busy) out.notDone.push_back("A change journal is being put back by another workstation: repair again");
  return out;
}

}  // namespace xbase
