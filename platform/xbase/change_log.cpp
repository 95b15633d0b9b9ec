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
// After the tail, the tags as this program's writers left them (see
// ChangeLog::kept): the state they were found whole at with a generation
// that every fresh start bumps, the rows they hold, a bit for each tag.
constexpr off_t kMarksAt = kWholeSize;
constexpr off_t kMarkRowsAt = kMarksAt + 8;
constexpr off_t kMarkBitsAt = kMarksAt + 16;
constexpr unsigned kMarkWords = ChangeLog::kTagsKept / 64;
// Then the rows as this program's writers left them: the table's written
// mark with the generation of the marks it goes with.
constexpr off_t kRowsMarkAt = kMarkBitsAt + off_t{kMarkWords} * 8;
constexpr off_t kFullSize = kRowsMarkAt + 8;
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

void ChangeLog::bind(const std::string& dbfPath, bool readOnly, bool makes) {
  close();
  path_ = PathFor(dbfPath);
  readOnly_ = readOnly;
  makes_ = makes;
}

void ChangeLog::close() {
  if (map_ != nullptr) ::munmap(map_, static_cast<size_t>(mapped_));
  map_ = nullptr;
  mapped_ = 0;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  writable_ = local_ = turn_ = false;
  triedCreate_ = rowsTried_ = looked_ = false;
}

bool ChangeLog::openFile(bool create) {
  if (fd_ >= 0) return true;
  if (path_.empty() || (!makes_ && looked_)) return false;
  looked_ = true;
  create = create && makes_;
  fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0 && errno == EACCES) fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0 && create && !readOnly_ && !triedCreate_) {
    triedCreate_ = true;
    // Made whole under a temporary name, so a reader never meets half a header.
    const std::string temp = path_ + "." + std::to_string(::getpid()) + ".new";
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      // Written whole, not left with holes: a store through the mapping into
      // a hole the disk has no room for kills the writer instead of failing.
      std::vector<unsigned char> file(kFullSize, 0);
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
  // A ring an earlier build made ends before the tags' marks: they are
  // added (zeros: nothing known) under the lock, as the tail was.
  if (writable_ && st.st_size < kFullSize && LockSequence(fd_, F_WRLCK)) {
    struct stat now {};
    if (::fstat(fd_, &now) == 0 && now.st_size < kFullSize) {
      const std::vector<unsigned char> zeros(static_cast<size_t>(kFullSize - now.st_size), 0);
      (void)WriteExact(fd_, zeros.data(), zeros.size(), now.st_size);
    }
    UnlockSequence(fd_);
    if (::fstat(fd_, &st) != 0) st.st_size = kFileSize;
  }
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
  turn_ = writable_ && mapped_ >= kWholeSize && readyTurn();
  return true;
}

bool ChangeLog::mapFile(uint64_t size) {
  // A file an earlier build made and this opening cannot write is mapped as
  // far as it goes.
  const uint64_t length = size >= kFullSize ? kFullSize : size >= kWholeSize ? kWholeSize : kFileSize;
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

// The marks' word: 40 bits of the state the marks hold at, 24 of the
// generation. A state's bits are never 0: a word of 0 bits holds nothing.
constexpr unsigned kStateShift = 24;
constexpr uint64_t kGenerationMask = (uint64_t{1} << kStateShift) - 1;

uint64_t StateBits(uint64_t state) {
  const uint64_t bits = state >> kStateShift << kStateShift;
  return bits == 0 ? uint64_t{1} << kStateShift : bits;
}

uint64_t NextGeneration(uint64_t word) { return ((word & kGenerationMask) + 1) & kGenerationMask; }

off_t BitsWordAt(unsigned tag) { return kMarkBitsAt + off_t{tag / 64} * 8; }
uint64_t TagBit(unsigned tag) { return uint64_t{1} << (tag % 64); }

// Taken, in the fcntl form, by writers of the table's rows not in turn.
bool LockRowsTurn(int fd) { return WaitLogRange(fd, F_WRLCK, kRowsMarkAt, 8); }
void UnlockRowsTurn(int fd) { UnlockRange(fd, kRowsMarkAt, 8); }

// Taken by every writer that starts the marks afresh or sets a tag's bit,
// and by every writer that cannot store through the mapping; a writer in
// the mapping moving them on to its own change does not wait for it.
bool LockMarks(int fd) { return WaitLogRange(fd, F_WRLCK, kMarksAt, 8); }
void UnlockMarks(int fd) { UnlockRange(fd, kMarksAt, 8); }

bool Read64(int fd, off_t at, uint64_t* v) {
  unsigned char b[8];
  if (!ReadExact(fd, b, sizeof b, at)) return false;
  *v = Load64(b);
  return true;
}

bool Write64(int fd, off_t at, uint64_t v) {
  unsigned char b[8];
  Store64(v, b);
  return WriteExact(fd, b, sizeof b, at);
}

}  // namespace

bool ChangeLog::marksReady() {
  if (!openFile(true) || !writable_) return false;
  struct stat st {};
  return map_ != nullptr ? mapped_ >= uint64_t{kFullSize} : ::fstat(fd_, &st) == 0 && st.st_size >= kFullSize;
}

uint64_t ChangeLog::loadMarks(off_t at) {
  if (map_ != nullptr) return LittleEndian(__atomic_load_n(Word64(map_, at), __ATOMIC_ACQUIRE));
  uint64_t v = 0;
  return Read64(fd_, at, &v) ? v : 0;
}

void ChangeLog::storeMarks(off_t at, uint64_t v) {
  if (map_ != nullptr)
    __atomic_store_n(Word64(map_, at), LittleEndian(v), __ATOMIC_RELEASE);
  else
    (void)Write64(fd_, at, v);
}

// Under the marks' lock. Readers see the word 0 while the rest is written,
// and the new generation after it, so a reader that finds the same word
// before and after its reading read marks of that word.
void ChangeLog::startMarks(uint64_t state, uint64_t rowsState, uint32_t rows, bool every, unsigned tag) {
  const uint64_t generation = NextGeneration(loadMarks(kMarksAt));
  storeMarks(kMarksAt, generation);
  __atomic_thread_fence(__ATOMIC_SEQ_CST);
  storeMarks(kRowsMarkAt, StateBits(rowsState) | generation);
  storeMarks(kMarkRowsAt, rows);
  if (map_ != nullptr) {
    for (unsigned w = 0; w < kMarkWords; ++w) {
      const uint64_t bits = every ? ~uint64_t{0} : tag / 64 == w ? TagBit(tag) : 0;
      __atomic_store_n(Word64(map_, kMarkBitsAt + off_t{w} * 8), LittleEndian(bits), __ATOMIC_RELAXED);
    }
  } else {
    std::vector<unsigned char> bits(size_t{kMarkWords} * 8, every ? 0xFF : 0);
    if (!every && tag < kTagsKept) Store64(TagBit(tag), bits.data() + size_t{tag / 64} * 8);
    if (!WriteExact(fd_, bits.data(), bits.size(), kMarkBitsAt)) return;  // the word stays 0: nothing known
  }
  storeMarks(kMarksAt, StateBits(state) | generation);
}

void ChangeLog::keepChange(uint64_t before, uint64_t after) {
  const uint64_t from = StateBits(before), to = StateBits(after);
  if (from == to || !marksReady()) return;
  if (map_ != nullptr) {
    // The marks move on with the state in one compare-and-swap: this
    // program's change leaves whole what was whole.
    uint64_t* word = Word64(map_, kMarksAt);
    uint64_t was = __atomic_load_n(word, __ATOMIC_ACQUIRE);
    while ((LittleEndian(was) & ~kGenerationMask) == from) {
      const uint64_t now = LittleEndian(to | (LittleEndian(was) & kGenerationMask));
      if (__atomic_compare_exchange_n(word, &was, now, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) return;
    }
    return;
  }
  if (!LockMarks(fd_)) return;
  uint64_t was = 0;
  if (Read64(fd_, kMarksAt, &was) && (was & ~kGenerationMask) == from)
    (void)Write64(fd_, kMarksAt, to | (was & kGenerationMask));
  UnlockMarks(fd_);
}

void ChangeLog::keepWhole(uint64_t state, uint64_t rowsState, uint32_t rows) {
  if (!marksReady() || !LockMarks(fd_)) return;
  startMarks(state, rowsState, rows, true, 0);
  UnlockMarks(fd_);
}

bool ChangeLog::beginCheck(uint64_t state, uint64_t rowsState, uint32_t rows, uint64_t* generation) {
  *generation = 0;
  if (!marksReady() || !LockMarks(fd_)) return false;
  const uint64_t word = loadMarks(kMarksAt);
  // Marks standing there already keep the bits of the tags found whole
  // there; any others say nothing of these rows.
  if ((word & ~kGenerationMask) != StateBits(state) ||
      loadMarks(kRowsMarkAt) != (StateBits(rowsState) | (word & kGenerationMask)))
    startMarks(state, rowsState, rows, false, kTagsKept);
  const uint64_t now = loadMarks(kMarksAt);
  UnlockMarks(fd_);
  // Started afresh but not written (the word 0): nothing can be kept.
  if ((now & ~kGenerationMask) != StateBits(state)) return false;
  *generation = now & kGenerationMask;
  return true;
}

bool ChangeLog::keepChecked(uint64_t generation, uint64_t state, uint64_t rowsState, unsigned tag, uint32_t rows,
                            bool exact) {
  if (tag >= kTagsKept || !marksReady() || !LockMarks(fd_)) return false;
  // Moved on by our writes alone since the check began: the same
  // generation, at the states now.
  const bool ours = loadMarks(kMarksAt) == (StateBits(state) | generation) &&
                    loadMarks(kRowsMarkAt) == (StateBits(rowsState) | generation);
  if (ours && map_ != nullptr) {
    // A writer moving the marks on meanwhile moves them on from this state,
    // by a change of its own: what was whole here stays so.
    __atomic_fetch_or(Word64(map_, BitsWordAt(tag)), LittleEndian(TagBit(tag)), __ATOMIC_ACQ_REL);
    uint64_t* held = Word64(map_, kMarkRowsAt);
    uint64_t was = __atomic_load_n(held, __ATOMIC_ACQUIRE);
    while ((exact ? LittleEndian(was) != rows : LittleEndian(was) < rows) &&
           !__atomic_compare_exchange_n(held, &was, LittleEndian(uint64_t{rows}), false, __ATOMIC_ACQ_REL,
                                        __ATOMIC_ACQUIRE)) {
    }
  } else if (ours) {
    uint64_t bits = 0, held = 0;
    if (Read64(fd_, BitsWordAt(tag), &bits) && Write64(fd_, BitsWordAt(tag), bits | TagBit(tag)) &&
        Read64(fd_, kMarkRowsAt, &held) && (exact ? held != rows : held < rows))
      (void)Write64(fd_, kMarkRowsAt, rows);
  }
  UnlockMarks(fd_);
  return ours;
}

int ChangeLog::beginRows() {
  // Never made here: a table no shared opening checked has no marks to move
  // (a work table's writes ask once, not at each write).
  if (fd_ < 0 && (rowsTried_ || (rowsTried_ = true, !openFile(false)))) return kNoTurn;
  if (!writable_) return kNoTurn;
  if (turn_) {
    pthread_mutex_t* m = Mutex(map_);
    int rc = pthread_mutex_lock(m);
    // Its holder died: the rows mark it left is at worst behind the file,
    // which only makes the tags checked once.
    if (rc == EOWNERDEAD) rc = pthread_mutex_consistent(m);
    if (rc == 0) {
      // Writers not in turn take the lock alone: while one was seen lately,
      // writers in turn take it too.
      const uint64_t seen = __atomic_load_n(Word64(map_, kOtherSeenAt), __ATOMIC_RELAXED);
      if (seen == 0 || NowSeen() - seen >= kOthersFor) return kInTurn;
      if (LockRowsTurn(fd_)) return kInTurnLocked;
      pthread_mutex_unlock(m);
      return kNoTurn;
    }
  }
  return LockRowsTurn(fd_) ? kLocked : kNoTurn;
}

void ChangeLog::endRows(int turn, uint64_t before, uint64_t after) {
  const uint64_t from = StateBits(before), to = StateBits(after);
  if (turn == kAlone && ((fd_ < 0 && !openFile(false)) || !writable_)) return;
  if (turn != kNoTurn && from != to) {
    if (map_ != nullptr && mapped_ >= uint64_t{kFullSize}) {
      uint64_t* word = Word64(map_, kRowsMarkAt);
      uint64_t was = __atomic_load_n(word, __ATOMIC_ACQUIRE);
      while ((LittleEndian(was) & ~kGenerationMask) == from) {
        const uint64_t now = LittleEndian(to | (LittleEndian(was) & kGenerationMask));
        if (__atomic_compare_exchange_n(word, &was, now, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) break;
      }
    } else {
      uint64_t was = 0;
      if (Read64(fd_, kRowsMarkAt, &was) && (was & ~kGenerationMask) == from)
        (void)Write64(fd_, kRowsMarkAt, to | (was & kGenerationMask));
    }
  }
  if (turn == kLocked || turn == kInTurnLocked) UnlockRowsTurn(fd_);
  if (turn == kInTurn || turn == kInTurnLocked) pthread_mutex_unlock(Mutex(map_));
}

void ChangeLog::keepRows(uint32_t r) {
  if (!marksReady()) return;
  // Only the next row: one another program appended before it is not vouched for.
  if (map_ != nullptr) {
    uint64_t expected = LittleEndian(uint64_t{r} - 1);
    (void)__atomic_compare_exchange_n(Word64(map_, kMarkRowsAt), &expected, LittleEndian(uint64_t{r}), false,
                                      __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE);
    return;
  }
  if (!LockMarks(fd_)) return;
  uint64_t held = 0;
  if (Read64(fd_, kMarkRowsAt, &held) && held + 1 == r) (void)Write64(fd_, kMarkRowsAt, r);
  UnlockMarks(fd_);
}

bool ChangeLog::kept(uint64_t state, uint64_t rowsState, unsigned tag, uint32_t* rows) {
  *rows = 0;
  if (tag >= kTagsKept || path_.empty()) return false;
  const uint64_t bits = StateBits(state);
  uint64_t word = 0, held = 0, tags = 0, again = 0, rowsMark = 0;
  if (map_ != nullptr && mapped_ >= uint64_t{kFullSize}) {
    word = LittleEndian(__atomic_load_n(Word64(map_, kMarksAt), __ATOMIC_ACQUIRE));
    if ((word & ~kGenerationMask) != bits) return false;
    rowsMark = LittleEndian(__atomic_load_n(Word64(map_, kRowsMarkAt), __ATOMIC_ACQUIRE));
    held = LittleEndian(__atomic_load_n(Word64(map_, kMarkRowsAt), __ATOMIC_ACQUIRE));
    tags = LittleEndian(__atomic_load_n(Word64(map_, BitsWordAt(tag)), __ATOMIC_ACQUIRE));
    __atomic_thread_fence(__ATOMIC_ACQUIRE);
    again = LittleEndian(__atomic_load_n(Word64(map_, kMarksAt), __ATOMIC_RELAXED));
  } else {
    // Asked at every opening: the words read, not the log made ready for
    // notes and walks (its mapping, its turn).
    const bool own = fd_ >= 0;
    const int fd = own ? fd_ : ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const size_t upTo = static_cast<size_t>(BitsWordAt(tag) + 8 - kMarksAt);
    unsigned char magic[sizeof kMagic];
    std::vector<unsigned char> b(upTo);
    const bool read = ReadExact(fd, magic, sizeof magic, 0) && std::memcmp(magic, kMagic, sizeof kMagic) == 0 &&
                      ReadExact(fd, b.data(), b.size(), kMarksAt) && Read64(fd, kRowsMarkAt, &rowsMark) &&
                      Read64(fd, kMarksAt, &again);
    if (!own) ::close(fd);
    if (!read) return false;
    word = Load64(b.data());
    held = Load64(b.data() + 8);
    tags = Load64(b.data() + upTo - 8);
  }
  if (word != again || (word & ~kGenerationMask) != bits || (tags & TagBit(tag)) == 0) return false;
  // The rows as the marks' writers left them, or another program changed them since.
  if (rowsMark != (StateBits(rowsState) | (word & kGenerationMask))) return false;
  *rows = static_cast<uint32_t>(std::min<uint64_t>(held, UINT32_MAX));
  return true;
}

}  // namespace xbase
