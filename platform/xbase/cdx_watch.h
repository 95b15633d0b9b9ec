#pragma once
// Watches the 4-byte version counters of a CDX file (the tag directory's
// and each tag's) that writers bump, so a reader can tell in a few memory
// loads, without a system call, whether its cached pages are still current.
// The counters are read through small read-only shared mappings of the
// pages holding them once they have been read a few times (pread before,
// and where the file cannot be mapped): a table opened for a command's few
// seeks reads them fewer times than a mapping of their pages costs.
//
// The file must not shrink below a watched counter while it is watched:
// only a re-index with exclusive use truncates a CDX.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace xbase::cdx {

class CounterWatch {
 public:
  CounterWatch() = default;
  CounterWatch(const CounterWatch&) = delete;
  CounterWatch& operator=(const CounterWatch&) = delete;
  ~CounterWatch();

  // Drops every counter and mapping; later counters are read from fd,
  // through mappings when mapped (a file system where they are coherent).
  // The reads made so far on fd still count towards mapping them.
  void Reset(int fd, bool mapped = true);
  // Watches the counter at offset. REQUIRES: offset + 4 <= the file's size.
  void Add(uint64_t offset);

  // The current values, in the order added.
  void Read(std::vector<uint32_t>* out) const;
  // The n bytes at offset where the mappings of watched counters' pages
  // hold them all, else null: in one mapping, or copied into spare (n
  // bytes) from the mappings of adjacent pages.
  const uint8_t* Mapped(uint64_t offset, size_t n, uint8_t* spare) const;
  // True when any counter differs from snapshot (as filled by Read).
  // Inline: every step of a walk asks it.
  [[gnu::always_inline]] bool Changed(const std::vector<uint32_t>& snapshot) const {
    const size_t n = ptrs_.size();
    if (snapshot.size() != n) return true;
    if (!mappedAll_) return ChangedRead(snapshot);
    const volatile uint32_t* const* p = ptrs_.data();
    const uint32_t* was = snapshot.data();
    for (size_t i = 0; i < n; ++i)
      if (*p[i] != was[i]) return true;
    std::atomic_thread_fence(std::memory_order_acquire);
    return false;
  }

 private:
  uint32_t Value(size_t i) const { return ptrs_[i] ? *ptrs_[i] : Read(i); }
  // Counts a read of every counter; maps their pages once enough were made.
  void Counted() const;
  void Map(size_t i) const;
  // Every counter into out, those not mapped with as few preads as their places allow.
  void ReadAll(uint32_t* out) const;
  static constexpr size_t kMostUnmapped = 64;  // counters ChangedRead reads together
  static constexpr uint32_t kReadsBeforeMapping = 8;
  uint32_t Read(size_t i) const;                                  // with pread
  bool ChangedRead(const std::vector<uint32_t>& snapshot) const;  // Changed, some counters read with pread

  struct Mapping {
    uint64_t base;
    void* addr;
  };
  // The mappings are made as the counters are read (const): a cache of them.
  int fd_ = -1;
  bool mapped_ = true;
  mutable uint32_t reads_ = 0;  // reads of every counter with pread on fd_
  mutable std::vector<Mapping> maps_;
  std::vector<uint64_t> offsets_;
  mutable std::vector<const volatile uint32_t*> ptrs_;  // nullptr: read with pread
  mutable bool mappedAll_ = true;                       // no nullptr in ptrs_
};

}  // namespace xbase::cdx
