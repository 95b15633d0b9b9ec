#pragma once
// One bit per record (1-based record numbers): the rows a filter passes,
// remembered so that the last row, paging back and the count need no
// second pass over the records. 1,000,000 records take 125 KB.
#include <bit>
#include <cstdint>
#include <vector>

namespace xbase {

class RowBits {
 public:
  // Every bit clear, covering records 1..records.
  void reset(uint32_t records) {
    records_ = records;
    count_ = 0;
    words_.assign((size_t{records} + 63) / 64, 0);
  }
  void clear() {
    records_ = count_ = 0;
    words_.clear();
    words_.shrink_to_fit();
  }
  uint32_t records() const { return records_; }
  uint32_t count() const { return count_; }
  size_t bytes() const { return words_.size() * sizeof(uint64_t); }

  bool test(uint32_t r) const {
    if (r == 0 || r > records_) return false;
    return (words_[(r - 1) >> 6] >> ((r - 1) & 63)) & 1u;
  }
  // Sets or clears r's bit; r == records() + 1 (an append) widens the range.
  // Other records past the range are left alone.
  void set(uint32_t r, bool on) {
    if (r == 0) return;
    if (r == records_ + 1) {
      records_ = r;
      if (words_.size() * 64 < records_) words_.push_back(0);
    }
    if (r > records_) return;
    uint64_t& w = words_[(r - 1) >> 6];
    const uint64_t bit = uint64_t{1} << ((r - 1) & 63);
    if (((w & bit) != 0) == on) return;
    w ^= bit;
    count_ = on ? count_ + 1 : count_ - 1;
  }

  // Sets r's bit. REQUIRES: 1 <= r <= records(), the bit clear.
  void mark(uint32_t r) {
    words_[(r - 1) >> 6] |= uint64_t{1} << ((r - 1) & 63);
    ++count_;
  }

  // The first record >= from whose bit is set; 0 when none in range.
  uint32_t next(uint32_t from) const {
    if (from == 0) from = 1;
    if (from > records_) return 0;
    size_t i = (from - 1) >> 6;
    uint64_t w = words_[i] & (~uint64_t{0} << ((from - 1) & 63));
    while (true) {
      if (w) {
        const uint64_t r = i * 64 + static_cast<uint64_t>(std::countr_zero(w)) + 1;
        return r <= records_ ? static_cast<uint32_t>(r) : 0;
      }
      if (++i >= words_.size()) return 0;
      w = words_[i];
    }
  }
  // The last record <= from whose bit is set; 0 when none.
  uint32_t prev(uint32_t from) const {
    if (from > records_) from = records_;
    if (from == 0) return 0;
    size_t i = (from - 1) >> 6;
    const unsigned keep = (from - 1) & 63;
    uint64_t w = words_[i] & (keep == 63 ? ~uint64_t{0} : ((uint64_t{1} << (keep + 1)) - 1));
    while (true) {
      if (w) return static_cast<uint32_t>(i * 64 + 63 - static_cast<uint64_t>(std::countl_zero(w)) + 1);
      if (i == 0) return 0;
      w = words_[--i];
    }
  }

 private:
  std::vector<uint64_t> words_;
  uint32_t records_ = 0;
  uint32_t count_ = 0;
};

}  // namespace xbase
