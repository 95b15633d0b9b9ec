#pragma once
// Record reads for walks that pass over many rows without stopping (a
// filter that few rows pass, deleted rows hidden): after the first
// kStartAfter records of a walk are read one at a time, records come from
// blocks of consecutive records read at once, kept until the walk ends. An
// order's records lie all over the file, so every block read is kept (up
// to kMaxBytes): a walk over the whole table reads the file about once, in
// blocks, instead of one read per record.
//
// What a walk reads is as of the moment its block was read; the blocks go
// when the walk ends, so the next move reads afresh.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/xbase/dbf_file.h"

namespace xbase {

class ReadAhead {
 public:
  static constexpr uint32_t kStartAfter = 64;
  static constexpr size_t kBlockBytes = size_t{64} << 10;
  static constexpr size_t kMaxBytes = size_t{64} << 20;

  // A walk: blocks are used from kStartAfter reads on, dropped at its end.
  class Walk {
   public:
    explicit Walk(ReadAhead& r) : r_(r) { ++r_.depth_; }
    ~Walk() {
      if (--r_.depth_ == 0) r_.drop();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

   private:
    ReadAhead& r_;
  };

  // Fills out with record recno from a block when a walk has gone far
  // enough; false: the caller reads the record itself.
  bool read(const DbfFile& dbf, uint32_t recno, std::string* out);
  // Blocks read since the walk began (tests and benchmarks).
  uint64_t blocksRead() const { return blocksRead_; }

 private:
  void drop();

  int depth_ = 0;
  uint32_t reads_ = 0;
  size_t bytes_ = 0;
  uint64_t blocksRead_ = 0;
  std::unordered_map<uint32_t, std::string> blocks_;  // by first record number
};

}  // namespace xbase
