#pragma once
// Watches the 4-byte version counters of a CDX file (the tag directory's
// and each tag's) that writers bump, so a reader can tell in a few memory
// loads, without a system call, whether its cached pages are still current.
// The counters are read through small read-only shared mappings of the
// pages holding them (pread where the file cannot be mapped).
//
// The file must not shrink below a watched counter while it is watched:
// only a re-index with exclusive use truncates a CDX.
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
  void Reset(int fd, bool mapped = true);
  // Watches the counter at offset. REQUIRES: offset + 4 <= the file's size.
  void Add(uint64_t offset);

  // The current values, in the order added.
  void Read(std::vector<uint32_t>* out) const;
  // True when any counter differs from snapshot (as filled by Read).
  bool Changed(const std::vector<uint32_t>& snapshot) const;

 private:
  uint32_t Value(size_t i) const;

  struct Mapping {
    uint64_t base;
    void* addr;
  };
  int fd_ = -1;
  bool mapped_ = true;
  std::vector<Mapping> maps_;
  std::vector<uint64_t> offsets_;
  std::vector<const volatile uint32_t*> ptrs_;  // nullptr: read with pread
};

}  // namespace xbase::cdx
