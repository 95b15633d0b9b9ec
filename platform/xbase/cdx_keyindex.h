#pragma once
// Leaf key counts of a tag in key order, with the sums of the counts before
// each leaf, for key numbers: built once per version of the file and kept
// up to date by this object's own changes of the leaf level.
//
// The leaves are held in blocks of a few hundred, so a leaf added or taken
// out moves the leaves of its block only, and a leaf's position is its
// block's start plus its place in the block: an edit costs the block, and
// the sums over the blocks, not the whole tag.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/xbase/cdx_cache.h"

namespace xbase::cdx {

class KeyIndex {
 public:
  // blockLeaves: the leaves a block is filled with (a block splits past
  // twice that many); at most kMostFill.
  static constexpr size_t kMostFill = 511;
  explicit KeyIndex(size_t blockLeaves = 256);

  uint64_t epoch = 0;  // the file epoch it describes; 0: not built

  // False when a leaf appears twice (a damaged tree).
  bool Assign(std::vector<uint32_t> leaves, std::vector<uint32_t> counts);
  // Position of a leaf, or -1.
  int64_t Ordinal(uint32_t leaf);
  // Entries in the leaves before a leaf, or -1 when it is not there.
  int64_t EntriesBefore(uint32_t leaf);
  // REQUIRES: ord < size().
  uint32_t leaf(size_t ord);
  size_t size() const { return size_; }
  // Entries in the leaves before leaf ord; REQUIRES: ord <= size().
  uint64_t Before(size_t ord);
  uint64_t Total();
  // The leaf holding entry n (0-based). REQUIRES: n < Total().
  size_t LeafOf(uint64_t n);

  // This object's own changes of the leaf level; false when leaf is not
  // there, or an added leaf is there already (the caller then drops the
  // index).
  bool SetCount(uint32_t leaf, uint32_t count);
  bool InsertAfter(uint32_t leaf, uint32_t added, uint32_t count);
  bool Remove(uint32_t leaf);

  size_t blocks() const { return order_.size(); }

 private:
  struct Block {
    std::vector<uint32_t> leaves, counts;
    uint64_t entries = 0;
    // sums[i]: entries before leaf i, made when asked after a change.
    std::vector<uint64_t> sums;
    bool summed = false;
    void Changed() { summed = false; }
    const std::vector<uint64_t>& Sums();
  };
  // A leaf's block id and place in it, as kept for it: the place is where
  // the leaf was last seen, looked for again when it moved.
  static uint32_t Where(uint32_t id, size_t at) { return id << kPlaceBits | uint32_t(at); }
  static constexpr unsigned kPlaceBits = 10;
  // The block (by id) and the place in it of a leaf; false when absent.
  bool Locate(uint32_t leaf, uint32_t* id, size_t* at);
  uint32_t NewBlock();
  void Split(uint32_t id);
  void Drop(size_t pos);
  void MergeInto(size_t left);
  // rank_ for the blocks from pos on, after order_ changed there.
  void Rerank(size_t pos);
  void Sum(size_t upTo);
  void Touch(size_t pos) { valid_ = valid_ < pos ? valid_ : pos; }
  // The block position holding leaf ord (ord < size_), sums made.
  size_t BlockOf(size_t ord);

  size_t fill_;
  std::vector<Block> blocks_;    // by id
  std::vector<uint32_t> order_;  // block ids in key order
  std::vector<uint32_t> rank_;   // rank_[id]: the block's place in order_
  std::vector<uint32_t> free_;   // ids of dropped blocks
  // Over order_: leaves and entries before each block (one more for the
  // end); right for positions up to valid_.
  std::vector<size_t> first_{0};
  std::vector<uint64_t> before_{0};
  size_t valid_ = 0;
  size_t size_ = 0;
  OffsetMap block_;  // leaf offset -> Where(block id, place)
};

}  // namespace xbase::cdx
