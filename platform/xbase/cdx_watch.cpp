/*
 * Watches 32-bit counters at given file offsets and tells whether they differ from an earlier
 * snapshot. Reset picks the descriptor, Add registers offsets, Read takes a snapshot and
 * ChangedRead compares against one. Counters start out fetched with pread; once enough reads have
 * gone through Counted, their pages are mapped shared and later checks load from memory without a
 * system call. Offsets and pointers are parallel arrays, and a null pointer means that counter
 * still needs pread.
 */
#include "platform/xbase/cdx_watch.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace xbase::cdx {

namespace {
uint64_t OsPageSize() {
  static const uint64_t size = uint64_t(sysconf(_SC_PAGESIZE));
  return size;
}
}  // namespace

CounterWatch::~CounterWatch() { Reset(-1); }

void CounterWatch::Reset(int fd, bool mapped) {
  mapped_ = mapped;
  for (const Mapping& m : maps_) munmap(m.addr, OsPageSize());
  maps_.clear();
  offsets_.clear();
  ptrs_.clear();
  mappedAll_ = true;
  // The read count survives a Reset to the same descriptor, so a file already past the threshold
  // gets its new counters mapped as they are added.
  if (fd != fd_) reads_ = 0;
  fd_ = fd;
}

void CounterWatch::Add(uint64_t offset) {
  offsets_.push_back(offset);
  ptrs_.push_back(nullptr);
  mappedAll_ = false;
  if (reads_ > kReadsBeforeMapping) Map(offsets_.size() - 1);
}

void CounterWatch::Map(size_t i) const {
  const uint64_t offset = offsets_[i];
  const uint64_t base = offset & ~(OsPageSize() - 1);
  void* addr = nullptr;
  for (const Mapping& m : maps_)
    if (m.base == base) addr = m.addr;
  // A 4-byte aligned counter cannot straddle two pages, so one mapping covers it. A misaligned one
  // keeps its null pointer and stays on pread, as does one whose mmap fails.
  if (!addr && mapped_ && (offset & 3) == 0) {
    void* p = mmap(nullptr, OsPageSize(), PROT_READ, MAP_SHARED, fd_, off_t(base));
    if (p != MAP_FAILED) {
      maps_.push_back({base, p});
      addr = p;
    }
  }
  if (addr) ptrs_[i] = reinterpret_cast<const volatile uint32_t*>(static_cast<const char*>(addr) + (offset - base));
  mappedAll_ = std::all_of(ptrs_.begin(), ptrs_.end(), [](const volatile uint32_t* p) { return p != nullptr; });
}

void CounterWatch::Counted() const {
  // The count stops one past the threshold, so the mapping pass below runs once, on the read that
  // crosses it.
  if (!mapped_ || reads_ > kReadsBeforeMapping || ++reads_ <= kReadsBeforeMapping) return;
  for (size_t i = 0; i < ptrs_.size(); ++i)
    if (!ptrs_[i]) Map(i);
}

// Returns a direct pointer when the range sits in one page, else gathers it into spare, which must
// hold n bytes. With 4096-byte pages, 10 bytes at 4090 are copied as 6 and then 4. Null means some
// page is not mapped, and spare may then be partly written.
const uint8_t* CounterWatch::Mapped(uint64_t offset, size_t n, uint8_t* spare) const {
  auto page = [this](uint64_t base) -> const uint8_t* {
    for (const Mapping& m : maps_)
      if (m.base == base) return static_cast<const uint8_t*>(m.addr);
    return nullptr;
  };
  const uint64_t base = offset & ~(OsPageSize() - 1);
  if (offset + n <= base + OsPageSize()) {
    const uint8_t* p = page(base);
    return p ? p + (offset - base) : nullptr;
  }
  for (size_t done = 0; done < n;) {
    const uint64_t at = offset + done;
    const uint64_t from = at & ~(OsPageSize() - 1);
    const uint8_t* p = page(from);
    if (p == nullptr) return nullptr;
    const size_t take = std::min<uint64_t>(n - done, from + OsPageSize() - at);
    std::memcpy(spare + done, p + (at - from), take);
    done += take;
  }
  return spare;
}

uint32_t CounterWatch::Read(size_t i) const {
  uint32_t v = 0;
  ssize_t n;
  do {
    n = pread(fd_, &v, sizeof v, off_t(offsets_[i]));
  } while (n < 0 && errno == EINTR);
  // A failed or short read counts as 0, the same value ReadAll gives.
  return n == sizeof v ? v : 0;
}

void CounterWatch::ReadAll(uint32_t* out) const {
  // Counters that lie within a page of the first of their run (a file
  // whose tag headers follow its directory) come in one read.
  constexpr uint64_t kRun = 4096;
  for (size_t i = 0; i < offsets_.size();) {
    if (ptrs_[i]) {
      out[i] = *ptrs_[i];
      ++i;
      continue;
    }
    size_t j = i + 1;
    // Offsets must not descend within a run, so the last one sets its length: 0, 512 and 1024 take
    // one read of 1028 bytes. The limit keeps that inside the buffer.
    while (j < offsets_.size() && !ptrs_[j] && offsets_[j] >= offsets_[j - 1] && offsets_[j] + 4 - offsets_[i] <= kRun)
      ++j;
    if (j == i + 1) {
      out[i] = Read(i);
      ++i;
      continue;
    }
    uint8_t run[kRun];
    const size_t n = size_t(offsets_[j - 1] + 4 - offsets_[i]);
    ssize_t got;
    do {
      got = pread(fd_, run, n, off_t(offsets_[i]));
    } while (got < 0 && errno == EINTR);
    for (size_t k = i; k < j; ++k) {
      const size_t at = size_t(offsets_[k] - offsets_[i]);
      out[k] = 0;
      if (got >= 0 && at + 4 <= size_t(got)) std::memcpy(&out[k], run + at, 4);
    }
    i = j;
  }
}

bool CounterWatch::ChangedRead(const std::vector<uint32_t>& snapshot) const {
  Counted();
  if (!mappedAll_) {
    uint32_t now[kMostUnmapped];
    if (offsets_.size() <= kMostUnmapped) {
      ReadAll(now);
      if (std::memcmp(now, snapshot.data(), 4 * offsets_.size()) != 0) return true;
      // Keeps the caller's later loads from moving ahead of the counter reads.
      std::atomic_thread_fence(std::memory_order_acquire);
      return false;
    }
  }
  for (size_t i = 0; i < offsets_.size(); ++i)
    if (Value(i) != snapshot[i]) return true;
  std::atomic_thread_fence(std::memory_order_acquire);
  return false;
}

void CounterWatch::Read(std::vector<uint32_t>* out) const {
  if (!mappedAll_) Counted();
  out->resize(offsets_.size());
  if (!mappedAll_) {
    ReadAll(out->data());
  } else {
    for (size_t i = 0; i < offsets_.size(); ++i) (*out)[i] = Value(i);
  }
  std::atomic_thread_fence(std::memory_order_acquire);
}

}  // namespace xbase::cdx
