#pragma once
// Leaf key counts of a tag in key order, with the sums of the counts before
// each leaf, for key numbers: built once per version of the file and kept
// up to date by this object's own changes that add or remove one entry
// without reshaping the tree.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/xbase/cdx_cache.h"

namespace xbase::cdx {

class KeyIndex {
 public:
  uint64_t epoch = 0;  // the file epoch it describes; 0: not built

  // False when a leaf appears twice (a damaged tree).
  bool Assign(std::vector<uint32_t> leaves, std::vector<uint32_t> counts);
  // Position of a leaf, or -1.
  int64_t Ordinal(uint32_t leaf);
  uint32_t leaf(size_t ord) const { return leaves_[ord]; }
  size_t size() const { return leaves_.size(); }
  // Entries in the leaves before leaf ord; REQUIRES: ord <= leaves.
  uint64_t Before(size_t ord);
  uint64_t Total() { return Before(leaves_.size()); }
  // The leaf holding entry n (0-based). REQUIRES: n < Total().
  size_t LeafOf(uint64_t n);

  // This object's own changes of the leaf level; false when leaf is not
  // there (the caller then drops the index).
  bool SetCount(uint32_t leaf, uint32_t count);
  bool InsertAfter(uint32_t leaf, uint32_t added, uint32_t count);
  bool Remove(uint32_t leaf);

 private:
  void Sum(size_t upTo);
  void Touch(size_t ord) { valid_ = std::min(valid_, ord); }

  std::vector<uint32_t> leaves_, counts_;
  std::vector<uint64_t> before_{0};
  size_t valid_ = 0;  // before_[0..valid_] are right
  // Each leaf's position as last seen. A leaf added or removed since moves
  // the leaves after it by one, so a leaf lies within added_ after or
  // removed_ before its hint; ordinal_ is filled again once that window
  // costs more to search than a fill shared among the edits since.
  void Fill();
  OffsetMap ordinal_;
  size_t added_ = 0, removed_ = 0;
};

}  // namespace xbase::cdx
