#include "platform/xbase/change_log.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "platform/xbase/cdx_map.h"
#include "platform/xbase/file_lock.h"
#include "platform/xbase/fnv_hash.h"

namespace xbase {

namespace {

constexpr char kMagic[8] = {'G', 'L', 'S', 'C', 'H', 'G', '0', '1'};
constexpr off_t kSequenceAt = 16;
constexpr off_t kEntriesAt = 64;
constexpr off_t kFileSize = kEntriesAt + off_t{ChangeLog::kCapacity} * 4;
// The tail: the mark of the boot that made the mutex, the sequence the last
// writer in turn left, when a writer not in turn was last seen, the mutex.
constexpr off_t kMarkAt = kFileSize;
constexpr off_t kLeftAt = kFileSize + 8;
constexpr off_t kOtherSeenAt = kFileSize + 16;
constexpr off_t kMutexAt = kFileSize + 64;
constexpr off_t kWholeSize = kFileSize + 128;
constexpr bool kMutexFits = sizeof(pthread_mutex_t) <= kWholeSize - kMutexAt && alignof(pthread_mutex_t) <= 64;
// How long after a note not in turn writers in turn take the fcntl lock too.
constexpr uint64_t kOthersFor = 600;

ChangeLog::NoteStepHook stepHook = nullptr;

void Step(int step) {
  if (stepHook != nullptr) stepHook(step);
}

// Waits for a lock on [start, start+length) of the log, with no bound: its
// holders keep it for a few system calls only.
bool WaitLogRange(int fd, short type, off_t start, off_t length) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  int rc;
  do {
    rc = fcntl(fd, F_OFD_SETLKW, &fl);
  } while (rc == -1 && errno == EINTR);
  return rc == 0;
}

bool LockSequence(int fd, short type) { return WaitLogRange(fd, type, kSequenceAt, 8); }
void UnlockSequence(int fd) { UnlockRange(fd, kSequenceAt, 8); }

bool ReadExact(int fd, void* out, size_t n, off_t at) {
  char* p = static_cast<char*>(out);
  while (n > 0) {
    const ssize_t got = ::pread(fd, p, n, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
    at += got;
  }
  return true;
}

bool WriteExact(int fd, const void* in, size_t n, off_t at) {
  const char* p = static_cast<const char*>(in);
  while (n > 0) {
    const ssize_t put = ::pwrite(fd, p, n, at);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    p += put;
    n -= static_cast<size_t>(put);
    at += put;
  }
  return true;
}

uint64_t Load64(const unsigned char* b) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
  return v;
}

void Store64(uint64_t v, unsigned char* b) {
  for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
}

template <typename T>
T LittleEndian(T v) {
  if constexpr (std::endian::native == std::endian::little) return v;
  if constexpr (sizeof(T) == 8) return __builtin_bswap64(v);
  return __builtin_bswap32(v);
}

// Words of the mapping, each read or written in one access.
uint64_t* Word64(unsigned char* map, off_t at) { return reinterpret_cast<uint64_t*>(map + at); }

uint64_t LoadSequence(unsigned char* map, int order = __ATOMIC_ACQUIRE) {
  return LittleEndian(__atomic_load_n(Word64(map, kSequenceAt), order));
}

void StoreSequence(unsigned char* map, uint64_t seq) {
  __atomic_store_n(Word64(map, kSequenceAt), LittleEndian(seq), __ATOMIC_RELEASE);
}

uint32_t* Entry(unsigned char* map, uint64_t seq) {
  return reinterpret_cast<uint32_t*>(map + kEntriesAt) + seq % ChangeLog::kCapacity;
}

pthread_mutex_t* Mutex(unsigned char* map) { return reinterpret_cast<pthread_mutex_t*>(map + kMutexAt); }

// This boot of the machine, never 0 (0 when it cannot be known).
uint64_t BootMark() {
  static const uint64_t mark = [] {
    const int fd = ::open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return uint64_t{0};
    char id[64];
    const ssize_t n = ::read(fd, id, sizeof id);
    ::close(fd);
    if (n <= 0) return uint64_t{0};
    const uint64_t h = Fnv1a64(std::string_view(id, static_cast<size_t>(n)));
    return h == 0 ? 1 : h;
  }();
  return mark;
}

// Seconds of the machine's clock since its boot, plus one: read without a
// system call.
uint64_t NowSeen() {
  struct timespec ts {};
  (void)::clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<uint64_t>(ts.tv_sec) + 1;
}

}  // namespace

ChangeLog::~ChangeLog() { close(); }

void ChangeLog::SetNoteStepHook(NoteStepHook hook) { stepHook = hook; }

std::string ChangeLog::PathFor(const std::string& dbfPath) {
  const size_t slash = dbfPath.find_last_of('/');
  const size_t dot = dbfPath.find_last_of('.');
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasExt ? dbfPath.substr(0, dot) : dbfPath;
  const std::string ext = hasExt ? dbfPath.substr(dot + 1) : std::string();
  const bool upper = !ext.empty() && std::all_of(ext.begin(), ext.end(), [](char c) { return c < 'a' || c > 'z'; });
  return stem + (upper ? ".CHG" : ".chg");
}

void ChangeLog::bind(const std::string& dbfPath) {
  close();
  path_ = PathFor(dbfPath);
}

void ChangeLog::close() {
  if (map_ != nullptr) ::munmap(map_, static_cast<size_t>(mapped_));
  map_ = nullptr;
  mapped_ = 0;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  writable_ = local_ = turn_ = false;
  triedCreate_ = false;
}

bool ChangeLog::openFile(bool create) {
  if (fd_ >= 0) return true;
  if (path_.empty()) return false;
  fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0 && errno == EACCES) fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0 && create && !triedCreate_) {
    triedCreate_ = true;
    // Made whole under a temporary name, so a reader never meets half a header.
    const std::string temp = path_ + "." + std::to_string(::getpid()) + ".new";
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      // Written whole, not left with holes: a store through the mapping into
      // a hole the disk has no room for kills the writer instead of failing.
      std::vector<unsigned char> file(kWholeSize, 0);
      std::memcpy(file.data(), kMagic, sizeof kMagic);
      file[8] = static_cast<unsigned char>(kCapacity & 0xFF);
      file[9] = static_cast<unsigned char>((kCapacity >> 8) & 0xFF);
      file[10] = static_cast<unsigned char>((kCapacity >> 16) & 0xFF);
      file[11] = static_cast<unsigned char>((kCapacity >> 24) & 0xFF);
      const bool ok = WriteExact(fd, file.data(), file.size(), 0);
      ::close(fd);
      // Another writer may have made it meanwhile: the first one stays.
      if (ok) (void)::link(temp.c_str(), path_.c_str());
      ::unlink(temp.c_str());
    }
    fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
  }
  if (fd_ < 0) return false;
  char magic[sizeof kMagic];
  struct stat st {};
  if (!ReadExact(fd_, magic, sizeof magic, 0) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 ||
      ::fstat(fd_, &st) != 0 || st.st_size < kFileSize) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  writable_ = (::fcntl(fd_, F_GETFL) & O_ACCMODE) == O_RDWR;
  // Where a mapping shows every process's writes (a local file system), a
  // note is a few stores in turn rather than system calls: it lies on every
  // record write's path. The ring never shrinks.
  local_ = cdx::TraitsOf(fd_).coherentMapping;
  // A ring an earlier build made with holes gets its blocks before notes
  // are stored into it through the mapping; where the disk has no room for
  // them, notes go by pwrite, which can fail.
  if (local_ && writable_ && st.st_blocks * 512 < st.st_size && ::fallocate(fd_, 0, 0, st.st_size) != 0 &&
      errno == ENOSPC)
    local_ = false;
  if (!local_ || !mapFile(static_cast<uint64_t>(st.st_size))) return true;
  turn_ = writable_ && mapped_ == kWholeSize && readyTurn();
  return true;
}

bool ChangeLog::mapFile(uint64_t size) {
  // A file made by an earlier build has no tail yet: it is added (written,
  // under the lock) by the first writer that would take turns.
  if (size < kWholeSize && writable_ && kMutexFits && BootMark() != 0 && LockSequence(fd_, F_WRLCK)) {
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && st.st_size >= kFileSize) {
      size = static_cast<uint64_t>(st.st_size);
      const unsigned char zeros[kWholeSize - kFileSize] = {};
      if (size < kWholeSize && WriteExact(fd_, zeros, kWholeSize - size, static_cast<off_t>(size))) size = kWholeSize;
    }
    UnlockSequence(fd_);
  }
  const uint64_t length = size >= kWholeSize ? kWholeSize : kFileSize;
  void* p = ::mmap(nullptr, length, PROT_READ | (writable_ ? PROT_WRITE : 0), MAP_SHARED, fd_, 0);
  if (p == MAP_FAILED) return false;
  map_ = static_cast<unsigned char*>(p);
  mapped_ = length;
  return true;
}

bool ChangeLog::readyTurn() {
  if (!kMutexFits || BootMark() == 0) return false;
  uint64_t* mark = Word64(map_, kMarkAt);
  if (__atomic_load_n(mark, __ATOMIC_ACQUIRE) == BootMark()) return true;
  // Made once per boot: no writer of this boot takes turns before the mark
  // says the mutex is made, so none holds the state written over here.
  if (!LockSequence(fd_, F_WRLCK)) return false;
  if (__atomic_load_n(mark, __ATOMIC_ACQUIRE) != BootMark()) {
    pthread_mutexattr_t attr;
    bool made = pthread_mutexattr_init(&attr) == 0;
    made = made && pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED) == 0 &&
           pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST) == 0 && pthread_mutex_init(Mutex(map_), &attr) == 0;
    (void)pthread_mutexattr_destroy(&attr);
    if (made) {
      __atomic_store_n(Word64(map_, kLeftAt), LoadSequence(map_), __ATOMIC_RELAXED);
      __atomic_store_n(Word64(map_, kOtherSeenAt), uint64_t{0}, __ATOMIC_RELAXED);
      __atomic_store_n(mark, BootMark(), __ATOMIC_RELEASE);
    }
  }
  const bool ready = __atomic_load_n(mark, __ATOMIC_ACQUIRE) == BootMark();
  UnlockSequence(fd_);
  return ready;
}

bool ChangeLog::noteInTurn(uint32_t r) {
  pthread_mutex_t* m = Mutex(map_);
  uint64_t* left = Word64(map_, kLeftAt);
  uint64_t* otherSeen = Word64(map_, kOtherSeenAt);
  int rc = pthread_mutex_lock(m);
  // Its holder died: what the mutex keeps is whole after every store, so
  // nothing needs mending. It was in turn, so the sequence it may have
  // written is not another writer's.
  if (rc == EOWNERDEAD) {
    rc = pthread_mutex_consistent(m);
    __atomic_store_n(left, LoadSequence(map_), __ATOMIC_RELAXED);
  }
  if (rc != 0) return false;
  Step(1);
  uint64_t seq = LoadSequence(map_);
  // A writer not in turn noted since the last writer in turn: for a while
  // every writer in turn takes its lock too.
  if (seq != __atomic_load_n(left, __ATOMIC_RELAXED)) __atomic_store_n(otherSeen, NowSeen(), __ATOMIC_RELAXED);
  bool locked = false;
  if (const uint64_t seen = __atomic_load_n(otherSeen, __ATOMIC_RELAXED); seen != 0) {
    if (NowSeen() - seen >= kOthersFor)
      __atomic_store_n(otherSeen, uint64_t{0}, __ATOMIC_RELAXED);
    else
      locked = LockSequence(fd_, F_WRLCK);
  }
  if (locked) seq = LoadSequence(map_);
  // Ordered before the entry: a reader that sees the entry sees every
  // sequence written before this turn began.
  __atomic_thread_fence(__ATOMIC_RELEASE);
  __atomic_store_n(Entry(map_, seq), LittleEndian(r), __ATOMIC_RELAXED);
  Step(2);
  StoreSequence(map_, seq + 1);
  __atomic_store_n(left, seq + 1, __ATOMIC_RELAXED);
  Step(3);
  if (locked) UnlockSequence(fd_);
  pthread_mutex_unlock(m);
  return true;
}

void ChangeLog::note(uint32_t r) {
  if (!openFile(true) || !writable_) return;
  if (turn_ && noteInTurn(r)) return;
  if (!LockSequence(fd_, F_WRLCK)) return;
  if (map_ != nullptr) {
    const uint64_t seq = LoadSequence(map_);
    __atomic_store_n(Entry(map_, seq), LittleEndian(r), __ATOMIC_RELAXED);
    StoreSequence(map_, seq + 1);
    UnlockSequence(fd_);
    return;
  }
  unsigned char b[8];
  if (ReadExact(fd_, b, sizeof b, kSequenceAt)) {
    const uint64_t seq = Load64(b);
    unsigned char e[4] = {static_cast<unsigned char>(r), static_cast<unsigned char>(r >> 8),
                          static_cast<unsigned char>(r >> 16), static_cast<unsigned char>(r >> 24)};
    if (WriteExact(fd_, e, sizeof e, kEntriesAt + static_cast<off_t>(seq % kCapacity) * 4)) {
      Store64(seq + 1, b);
      (void)WriteExact(fd_, b, sizeof b, kSequenceAt);
    }
  }
  UnlockSequence(fd_);
}

bool ChangeLog::readSequence(uint64_t* seq) {
  if (map_ != nullptr) {
    *seq = LoadSequence(map_);
    return true;
  }
  unsigned char b[8];
  if (!ReadExact(fd_, b, sizeof b, kSequenceAt)) return false;
  *seq = Load64(b);
  return true;
}

bool ChangeLog::sequence(uint64_t* seq) {
  if (!openFile(false)) return false;
  // The read lock keeps a writer of an earlier build from writing the
  // sequence byte by byte meanwhile.
  if (!LockSequence(fd_, F_RDLCK)) return false;
  const bool ok = readSequence(seq);
  UnlockSequence(fd_);
  return ok;
}

bool ChangeLog::stillHolds(uint64_t from) {
  // The s-th entry is written over by the (s + capacity)-th note, whose
  // writer may be at it before the sequence shows it.
  __atomic_thread_fence(__ATOMIC_ACQUIRE);
  uint64_t now = 0;
  if (!readSequence(&now)) return false;
  if (now - from < kCapacity) return true;
  if (now - from > kCapacity || !turn_) return false;
  // Exactly a ring's worth: whole unless a writer is at the oldest entry's
  // slot now, or died there.
  pthread_mutex_t* m = Mutex(map_);
  const int rc = pthread_mutex_trylock(m);
  if (rc == EOWNERDEAD) {
    (void)pthread_mutex_consistent(m);
    pthread_mutex_unlock(m);
    return false;
  }
  if (rc != 0) return false;
  const bool same = LoadSequence(map_) == now;
  pthread_mutex_unlock(m);
  return same;
}

bool ChangeLog::since(uint64_t from, uint64_t* to, std::vector<uint32_t>* rows) {
  rows->clear();
  if (!openFile(false)) return false;
  if (!LockSequence(fd_, F_RDLCK)) return false;
  uint64_t seq = 0;
  bool ok = readSequence(&seq);
  ok = ok && seq >= from && seq - from <= kCapacity;
  if (ok && seq > from) {
    const uint64_t n = seq - from;
    rows->resize(n);
    if (map_ != nullptr) {
      for (uint64_t i = 0; i < n; ++i)
        (*rows)[i] = LittleEndian(__atomic_load_n(Entry(map_, from + i), __ATOMIC_RELAXED));
    } else {
      std::vector<unsigned char> raw(n * 4);
      const uint64_t first = from % kCapacity;
      const uint64_t head = std::min<uint64_t>(n, kCapacity - first);
      ok = ReadExact(fd_, raw.data(), head * 4, kEntriesAt + static_cast<off_t>(first) * 4) &&
           (head == n || ReadExact(fd_, raw.data() + head * 4, (n - head) * 4, kEntriesAt));
      for (uint64_t i = 0; ok && i < n; ++i) {
        const unsigned char* e = raw.data() + i * 4;
        (*rows)[i] = uint32_t{e[0]} | uint32_t{e[1]} << 8 | uint32_t{e[2]} << 16 | uint32_t{e[3]} << 24;
      }
    }
    // Writers in turn do not wait for the read lock.
    ok = ok && (!local_ || stillHolds(from));
  }
  UnlockSequence(fd_);
  if (!ok) {
    rows->clear();
    return false;
  }
  std::sort(rows->begin(), rows->end());
  rows->erase(std::unique(rows->begin(), rows->end()), rows->end());
  *to = seq;
  return true;
}

}  // namespace xbase

namespace xbase {

namespace {

constexpr off_t kKeptAt = 24;
constexpr off_t kRowsAt = 32;
constexpr unsigned kStateShift = ChangeLog::kTagsKept;
constexpr uint64_t kTagsMask = (uint64_t{1} << kStateShift) - 1;

uint64_t StateBits(uint64_t state) {
  const uint64_t bits = state >> kStateShift << kStateShift;
  return bits == 0 ? uint64_t{1} << kStateShift : bits;
}

uint64_t TagBit(unsigned tag) { return tag < ChangeLog::kTagsKept ? uint64_t{1} << tag : 0; }

// The kept words are locked apart from the sequence, so a keeping never
// waits for a reader of the ring.
bool LockKept(int fd, short type) { return WaitLogRange(fd, type, kKeptAt, 16); }
void UnlockKept(int fd) { UnlockRange(fd, kKeptAt, 16); }

}  // namespace

template <class Change>
void ChangeLog::updateKept(Change change) {
  if (!openFile(true) || !writable_) return;
  if (map_ != nullptr) {
    uint64_t* word = Word64(map_, kKeptAt);
    uint64_t* rowsWord = Word64(map_, kRowsAt);
    for (int tries = 0; tries < 64; ++tries) {
      const uint64_t was = LittleEndian(__atomic_load_n(word, __ATOMIC_ACQUIRE));
      uint64_t now = was;
      uint64_t rows = LittleEndian(__atomic_load_n(rowsWord, __ATOMIC_ACQUIRE));
      const uint64_t rowsWas = rows;
      if (!change(&now, &rows)) return;
      uint64_t expected = LittleEndian(was);
      if (__atomic_compare_exchange_n(word, &expected, LittleEndian(now), false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
        if (rows != rowsWas) __atomic_store_n(rowsWord, LittleEndian(rows), __ATOMIC_RELEASE);
        return;
      }
    }
    return;
  }
  if (!LockKept(fd_, F_WRLCK)) return;
  unsigned char b[16];
  if (ReadExact(fd_, b, sizeof b, kKeptAt)) {
    uint64_t now = Load64(b), rows = Load64(b + 8);
    if (change(&now, &rows)) {
      Store64(now, b);
      Store64(rows, b + 8);
      (void)WriteExact(fd_, b, sizeof b, kKeptAt);
    }
  }
  UnlockKept(fd_);
}

void ChangeLog::keepChange(uint64_t before, uint64_t after) {
  const uint64_t from = StateBits(before), to = StateBits(after);
  if (from == to) return;
  updateKept([&](uint64_t* word, uint64_t*) {
    if ((*word & ~kTagsMask) != from) return false;
    *word = to | (*word & kTagsMask);
    return true;
  });
}

void ChangeLog::keepWhole(uint64_t state, uint32_t rows) {
  updateKept([&](uint64_t* word, uint64_t* held) {
    *word = StateBits(state) | kTagsMask;
    *held = rows;
    return true;
  });
}

void ChangeLog::keepChecked(uint64_t state, unsigned tag, uint32_t rows) {
  const uint64_t bits = StateBits(state);
  updateKept([&](uint64_t* word, uint64_t* held) {
    if ((*word & ~kTagsMask) == bits) {
      *word |= TagBit(tag);
      *held = std::max<uint64_t>(*held, rows);
    } else {
      *word = bits | TagBit(tag);
      *held = rows;
    }
    return true;
  });
}

void ChangeLog::keepRows(uint32_t r) {
  updateKept([&](uint64_t*, uint64_t* held) {
    // Only the next row: one another program appended before it is not vouched for.
    if (*held + 1 != r) return false;
    *held = r;
    return true;
  });
}

bool ChangeLog::kept(uint64_t state, unsigned tag, uint32_t* rows) {
  *rows = 0;
  if (tag >= kTagsKept || path_.empty()) return false;
  uint64_t word = 0, held = 0;
  if (fd_ < 0) {
    // Asked at every opening: the two words read, not the log made ready
    // for notes and walks (its mapping, its turn).
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    unsigned char b[kRowsAt + 8];
    const bool read = ReadExact(fd, b, sizeof b, 0) && std::memcmp(b, kMagic, sizeof kMagic) == 0;
    ::close(fd);
    if (!read) return false;
    word = Load64(b + kKeptAt);
    held = Load64(b + kRowsAt);
  } else if (map_ != nullptr) {
    word = LittleEndian(__atomic_load_n(Word64(map_, kKeptAt), __ATOMIC_ACQUIRE));
    held = LittleEndian(__atomic_load_n(Word64(map_, kRowsAt), __ATOMIC_ACQUIRE));
  } else {
    unsigned char b[16];
    if (!LockKept(fd_, F_RDLCK)) return false;
    const bool read = ReadExact(fd_, b, sizeof b, kKeptAt);
    UnlockKept(fd_);
    if (!read) return false;
    word = Load64(b);
    held = Load64(b + 8);
  }
  if ((word & ~kTagsMask) != StateBits(state) || (word & TagBit(tag)) == 0) return false;
  *rows = static_cast<uint32_t>(std::min<uint64_t>(held, UINT32_MAX));
  return true;
}

}  // namespace xbase
