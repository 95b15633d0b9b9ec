#include "platform/xbase/change_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <utility>

#include "platform/xbase/file_io.h"
#include "platform/xbase/flush_together.h"
#include "platform/xbase/table.h"
#include "platform/xbase/write_hook.h"

namespace xbase {

namespace {

// The header: the magic, then the epoch every entry's check sum starts
// from. A checkpoint moves the epoch on, so the entries it committed no
// longer read back even where later entries have not yet covered them.
constexpr char kMagic[8] = {'G', 'L', 'J', 'N', 'L', '0', '0', '2'};
constexpr uint64_t kHeaderSize = sizeof kMagic + 4;

constexpr off_t kOwnerByte = 0;     // held by the change's process for the change's life
constexpr off_t kRecoveryByte = 1;  // held by whoever rolls the journal back
constexpr std::string_view kSuffix = ".jnl";
constexpr std::string_view kTempSuffix = ".new";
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
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  if (ec) p = path;
  return p.lexically_normal().string();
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

uint32_t Fnv(std::string_view bytes, uint32_t epoch) {
  uint32_t h = 2166136261u ^ epoch;
  for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
  return h;
}

void Put32(std::string* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint32_t Get32(const std::string& in, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[at + static_cast<size_t>(i)]);
  return v;
}

Status SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return IoError("Cannot open", folder);
  const int rc = ::fsync(fd);
  Status s = rc == 0 ? Status::Ok() : IoError("Cannot flush", folder);
  ::close(fd);
  return s;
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

// The names of this process's journals being written (never hot).
std::mutex g_mutex;
std::vector<ChangeJournal*> g_live;

// Journals found hot that could not be rolled back, by path: what they name
// and the text told, so a lock needs not try them again.
struct Kept {
  std::vector<std::pair<std::string, uint32_t>> names;
  std::string text;
};
std::map<std::string, Kept> g_kept;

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
  uint32_t epoch = 0;
};

ChangeJournal::ChangeJournal() : impl_(new Impl) {
  static std::atomic<uint32_t> epochs{static_cast<uint32_t>(std::random_device{}())};
  impl_->epoch = epochs.fetch_add(0x9E3779B9u);
  static const bool barrierSet = [] {
    SetWriteBarrier(&ChangeJournal::SyncAll);
    return true;
  }();
  (void)barrierSet;
  Registered::Add(this);
}

ChangeJournal::~ChangeJournal() {
  Registered::Drop(this);
  keep();
  delete impl_;
}

void ChangeJournal::add(const std::string& tablePath, uint32_t recno, std::string_view bytes, bool appended) {
  Impl& m = *impl_;
  const std::string table = Normal(tablePath);
  if (m.dataFolder.empty()) m.dataFolder = FolderOf(table);
  std::string rel = table;
  if (rel.size() > m.dataFolder.size() + 1 && rel.compare(0, m.dataFolder.size(), m.dataFolder) == 0 &&
      rel[m.dataFolder.size()] == '/')
    rel = rel.substr(m.dataFolder.size() + 1);
  std::string e;
  e.push_back(appended ? 'A' : 'R');
  Put32(&e, static_cast<uint32_t>(rel.size()));
  e += rel;
  Put32(&e, recno);
  Put32(&e, static_cast<uint32_t>(bytes.size()));
  e.append(bytes);
  Put32(&e, Fnv(e, m.epoch));
  std::lock_guard<std::mutex> lock(g_mutex);
  m.pending += e;
  m.dirty = true;
  ArmWriteBarrier();
}

Status ChangeJournal::sync() {
  std::lock_guard<std::mutex> lock(g_mutex);
  Impl& m = *impl_;
  if (!m.dirty) return Status::Ok();
  auto failed = [&](const char* what, const std::string& file) { return JournalFailure(IoError(what, file)); };
  if (m.fd < 0) {
    const std::string folder = JournalFolderOf(m.dataFolder);
    if (::mkdir(folder.c_str(), 0777) == 0) {
      if (Status s = SyncFolder(m.dataFolder); !s.ok()) return failed("Cannot flush", m.dataFolder);
    } else if (errno != EEXIST) {
      return failed("Cannot make", folder);
    }
    // Made whole and locked under a name no one reads, then renamed: a
    // journal found under its own name is always its owner's whole start.
    // Another process's recovery removes a temporary file it can lock, and
    // one just made is not locked yet: a file taken or removed before its
    // lock is given up for another name. Once locked and still there, it
    // is ours.
    std::string path, temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 20; ++attempt) {
      path = folder + "/" + UniqueName();
      temp = path + std::string(kTempSuffix);
      fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0) return failed("Cannot make", temp);
      struct stat held {
      }, named{};
      if (LockByte(fd, kOwnerByte, true) && ::fstat(fd, &held) == 0 && ::stat(temp.c_str(), &named) == 0 &&
          held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        break;
      ::close(fd);
      fd = -1;
    }
    if (fd < 0) return failed("Cannot lock", temp);
    std::string first(kMagic, sizeof kMagic);
    Put32(&first, m.epoch);
    first += m.pending;
    const uint64_t used = first.size();
    // Zeros past the entries (a reader stops at the first): the records a
    // change takes after its first write then land in blocks the file has
    // already, and their flush writes no size or block map.
    first.resize((used + kRoom + kRoomStep - 1) / kRoomStep * kRoomStep, '\0');
    Status s = PwriteAll(fd, first.data(), first.size(), 0, temp);
    bool renamed = false;
    if (s.ok()) {
      renamed = ::rename(temp.c_str(), path.c_str()) == 0;
      if (!renamed) s = failed("Cannot rename", temp);
    }
    if (s.ok()) {
      // Its entries and its name flushed together, one wait. No file of
      // the change moves before both are on the disk, so a power cut
      // between them leaves at most an empty journal (its entries not yet
      // there), which names nothing that moved (RecoverOne removes it).
      const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (dir < 0) s = failed("Cannot open", folder);
      if (s.ok()) s = FlushTogether({{fd, path, false}, {dir, folder, true}});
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
    m.pending.clear();
    m.dirty = false;
    return Status::Ok();
  }
  Status s = PwriteAll(m.fd, m.pending.data(), m.pending.size(), m.size, m.path);
  if (s.ok()) s = FlushTogether({{m.fd, m.path, false}});
  if (!s.ok()) return JournalFailure(s);
  m.size += m.pending.size();
  m.pending.clear();
  m.dirty = false;
  return Status::Ok();
}

Status ChangeJournal::clear() {
  std::lock_guard<std::mutex> lock(g_mutex);
  Impl& m = *impl_;
  m.pending.clear();
  m.dirty = false;
  ++m.epoch;
  if (m.fd < 0) return Status::Ok();
  std::string epoch;
  Put32(&epoch, m.epoch);
  Status s = PwriteAll(m.fd, epoch.data(), epoch.size(), sizeof kMagic, m.path);
  if (s.ok() && ::fdatasync(m.fd) != 0) s = IoError("Cannot flush", m.path);
  if (s.ok()) m.size = kHeaderSize;
  return s;
}

Status ChangeJournal::remove() {
  std::lock_guard<std::mutex> lock(g_mutex);
  Impl& m = *impl_;
  m.pending.clear();
  m.dirty = false;
  if (m.fd < 0) return Status::Ok();
  Status s = ::unlink(m.path.c_str()) == 0 ? Status::Ok() : IoError("Cannot remove", m.path);
  if (s.ok()) s = SyncFolder(FolderOf(m.path));
  ::close(m.fd);
  m.fd = -1;
  return s;
}

void ChangeJournal::keep() {
  std::lock_guard<std::mutex> lock(g_mutex);
  Impl& m = *impl_;
  // What was never written before a file moved names nothing that moved.
  m.pending.clear();
  m.dirty = false;
  if (m.fd < 0) return;
  ::close(m.fd);
  m.fd = -1;
}

bool ChangeJournal::written() const { return !impl_->path.empty(); }

bool ChangeJournal::held() const { return impl_->fd >= 0; }

const std::string& ChangeJournal::path() const { return impl_->path; }

Status ChangeJournal::SyncAll() {
  std::vector<ChangeJournal*> live;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (ChangeJournal* j : g_live)
      if (j->impl_->dirty) live.push_back(j);
  }
  for (ChangeJournal* j : live)
    if (Status s = j->sync(); !s.ok()) return s;
  return Status::Ok();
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

Status Parse(const std::string& text, const std::string& path, const std::string& dataFolder,
             std::vector<JournalEntry>* out) {
  out->clear();
  if (text.size() < kHeaderSize || text.compare(0, sizeof kMagic, std::string_view(kMagic, sizeof kMagic)) != 0)
    return Status(Code::kCorrupt, "\"" + path + "\" is not a change journal");
  const uint32_t epoch = Get32(text, sizeof kMagic);
  size_t at = kHeaderSize;
  while (at + 1 + 4 <= text.size()) {
    const size_t start = at;
    const char kind = text[at];
    if (kind != 'R' && kind != 'A') break;
    const uint32_t plen = Get32(text, at + 1);
    at += 5;
    if (at + plen + 8 > text.size()) break;
    std::string table = text.substr(at, plen);
    at += plen;
    const uint32_t rec = Get32(text, at);
    const uint32_t blen = Get32(text, at + 4);
    at += 8;
    if (at + blen + 4 > text.size()) break;
    std::string bytes = text.substr(at, blen);
    at += blen;
    if (Get32(text, at) != Fnv(std::string_view(text).substr(start, at - start), epoch)) break;
    at += 4;
    JournalEntry e;
    e.table = !table.empty() && table[0] == '/' ? table : Normal(dataFolder + "/" + table);
    e.rec = rec;
    e.appended = kind == 'A';
    e.bytes = std::move(bytes);
    out->push_back(std::move(e));
  }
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
  const size_t n = std::min<size_t>(text.size(), kHeaderSize);
  for (size_t i = 0; i < n; ++i)
    if (text[i] != '\0') return false;
  return true;
}

// Rolls back the journal at path when it is hot.
Outcome RecoverOne(const std::string& path, const std::string& dataFolder, RecoveryReport* report,
                   std::vector<std::pair<std::string, uint32_t>>* names) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Outcome::kGone : Outcome::kBusy;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (!LockByte(fd, kRecoveryByte, true)) return Outcome::kBusy;
  if (!LockByte(fd, kOwnerByte, true)) return Outcome::kLive;
  // The journal may have gone between the listing and the lock.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_nlink == 0) return Outcome::kGone;
  const std::string name = BaseName(path);
  auto keep = [&](const std::string& why) {
    std::string text = "The change journal \"" + name + "\" in \"" + FolderOf(path) + "\" could not be put back (" +
                       why + "): it is kept and put back when the data folder is next opened";
    report->kept.push_back(text);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_kept[path] = {*names, text};
    return Outcome::kKept;
  };
  std::string text;
  std::vector<JournalEntry> entries;
  Status s = ReadWhole(fd, path, &text);
  if (s.ok() && NothingWritten(text)) {
    // A power cut took its owner before its first entries reached the
    // disk, and so before anything of its change was written.
    if (::unlink(path.c_str()) != 0) return keep(IoError("Cannot remove", path).message());
    SyncFolder(FolderOf(path));
    return Outcome::kGone;
  }
  if (s.ok()) s = Parse(text, path, dataFolder, &entries);
  if (!s.ok()) return keep(s.message());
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
  // Every record under its lock first: a second workstation waits rather
  // than reads half a change.
  std::vector<const JournalEntry*> present;
  for (const JournalEntry& e : entries) {
    Table& t = *tables[e.table];
    if (e.rec > t.recCount()) {
      if (e.appended) continue;  // its append never reached the header
      return keep("record " + std::to_string(e.rec) + " of \"" + e.table + "\" is missing");
    }
    if (!LockOfTheDead(t, e.rec)) {
      if (t.status().code() == Code::kLocked) return Outcome::kBusy;
      return keep(t.status().message());
    }
    present.push_back(&e);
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

// The journal files of a journal folder, this process's own live ones left out.
std::vector<std::string> Listed(const std::string& folder) {
  std::vector<std::string> out;
  DIR* d = ::opendir(folder.c_str());
  if (d == nullptr) return out;
  while (dirent* e = ::readdir(d)) {
    const std::string_view n(e->d_name);
    if (n.size() > kSuffix.size() && n.substr(n.size() - kSuffix.size()) == kSuffix) out.emplace_back(n);
  }
  ::closedir(d);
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

bool Names(const std::vector<std::pair<std::string, uint32_t>>& names, const std::string& table, uint32_t rec) {
  for (const auto& [t, r] : names)
    if (t == table && (rec == 0 || r == rec)) return true;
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
  return Parse(text, path, Normal(dataFolder), out);
}

RecoveryReport RecoverJournals(const std::string& dataFolder) {
  RecoveryReport report;
  const std::string data = Normal(dataFolder);
  const std::string folder = JournalFolderOf(data);
  // A journal a process died making names nothing that was written.
  if (DIR* d = ::opendir(folder.c_str())) {
    std::vector<std::string> temps;
    while (dirent* e = ::readdir(d)) {
      const std::string_view n(e->d_name);
      if (n.size() > kTempSuffix.size() && n.substr(n.size() - kTempSuffix.size()) == kTempSuffix)
        temps.emplace_back(n);
    }
    ::closedir(d);
    for (const std::string& name : temps) {
      const std::string path = folder + "/" + name;
      const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
      if (fd < 0) continue;
      if (LockByte(fd, kOwnerByte, true)) ::unlink(path.c_str());
      ::close(fd);
    }
  }
  for (const std::string& name : Listed(folder)) {
    std::vector<std::pair<std::string, uint32_t>> names;
    if (RecoverOne(folder + "/" + name, data, &report, &names) == Outcome::kBusy) report.busy = true;
  }
  return report;
}

Status SettleJournalsBeforeLock(const std::string& tablePath, uint32_t rec, bool (*release)(void*),
                                bool (*retake)(void*), void* lockHolder) {
  if (t_recovering) return Status::Ok();
  const std::string data = FolderOf(tablePath);
  const std::string folder = JournalFolderOf(data);
  std::vector<std::string> listed = Listed(folder);
  if (listed.empty()) return Status::Ok();
  const std::string table = Normal(tablePath);
  const Status inUse(Code::kLocked, "\"" + tablePath + "\": a change of a workstation that stopped is being put back");
  std::vector<std::string> hot;
  for (const std::string& name : listed) {
    const std::string path = folder + "/" + name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    const bool recovering = !LockByte(fd, kRecoveryByte, false);
    const bool live = !LockByte(fd, kOwnerByte, false);
    ::close(fd);
    if (recovering) {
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
  const std::string normalData = Normal(data);
  for (const std::string& path : hot) {
    std::vector<std::pair<std::string, uint32_t>> names;
    const Outcome o = RecoverOne(path, normalData, &report, &names);
    if ((o == Outcome::kBusy || o == Outcome::kLive) && Names(names, table, rec)) return inUse;
    if (o == Outcome::kKept && Names(names, table, rec)) return Status(Code::kCorrupt, report.kept.back());
  }
  if (!retake(lockHolder)) return Status(Code::kLocked, "\"" + tablePath + "\" is in use by another user");
  return Status::Ok();
}

}  // namespace xbase
