#include "platform/xbase/cdx_keyindex.h"

#include <algorithm>
#include <numeric>

#include "platform/xbase/cdx_impl.h"

namespace xbase::cdx {

KeyIndex::KeyIndex(size_t blockLeaves) : fill_(std::clamp<size_t>(blockLeaves, 2, kMostFill)) {}

const std::vector<uint64_t>& KeyIndex::Block::Sums() {
  if (!summed) {
    sums.resize(counts.size());
    uint64_t before = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
      sums[i] = before;
      before += counts[i];
    }
    summed = true;
  }
  return sums;
}

bool KeyIndex::Assign(std::vector<uint32_t> leaves, std::vector<uint32_t> counts) {
  blocks_.clear();
  order_.clear();
  rank_.clear();
  free_.clear();
  size_ = leaves.size();
  block_ = OffsetMap(leaves.size());
  bool unique = true;
  for (size_t from = 0; from < leaves.size(); from += fill_) {
    const size_t to = std::min(leaves.size(), from + fill_);
    const uint32_t id = uint32_t(blocks_.size());
    Block& b = blocks_.emplace_back();
    b.leaves.assign(leaves.begin() + long(from), leaves.begin() + long(to));
    b.counts.assign(counts.begin() + long(from), counts.begin() + long(to));
    b.entries = std::accumulate(b.counts.begin(), b.counts.end(), uint64_t(0));
    for (size_t i = 0; i < b.leaves.size(); ++i) unique = block_.Add(b.leaves[i], Where(id, i)) && unique;
    order_.push_back(id);
    rank_.push_back(id);
  }
  first_.assign(order_.size() + 1, 0);
  before_.assign(order_.size() + 1, 0);
  valid_ = 0;
  return unique;
}

bool KeyIndex::Locate(uint32_t leaf, uint32_t* id, size_t* at) {
  const int64_t found = block_.Find(leaf);
  if (found < 0) return false;
  *id = uint32_t(found) >> kPlaceBits;
  *at = uint32_t(found) & ((1u << kPlaceBits) - 1);
  if (*id >= blocks_.size()) return false;
  const std::vector<uint32_t>& in = blocks_[*id].leaves;
  if (*at < in.size() && in[*at] == leaf) return true;
  const auto it = std::find(in.begin(), in.end(), leaf);
  if (it == in.end()) return false;
  *at = size_t(it - in.begin());
  block_.Put(leaf, Where(*id, *at));
  return true;
}

void KeyIndex::Sum(size_t upTo) {
  for (; valid_ < upTo; ++valid_) {
    const Block& b = blocks_[order_[valid_]];
    first_[valid_ + 1] = first_[valid_] + b.leaves.size();
    before_[valid_ + 1] = before_[valid_] + b.entries;
  }
}

int64_t KeyIndex::Ordinal(uint32_t leaf) {
  uint32_t id;
  size_t at;
  if (!Locate(leaf, &id, &at)) return -1;
  const size_t pos = rank_[id];
  Sum(pos);
  return int64_t(first_[pos] + at);
}

size_t KeyIndex::BlockOf(size_t ord) {
  Sum(order_.size());
  return size_t(std::upper_bound(first_.begin(), first_.end() - 1, ord) - first_.begin()) - 1;
}

uint32_t KeyIndex::leaf(size_t ord) {
  const size_t pos = BlockOf(ord);
  return blocks_[order_[pos]].leaves[ord - first_[pos]];
}

uint64_t KeyIndex::Total() {
  Sum(order_.size());
  return before_[order_.size()];
}

int64_t KeyIndex::EntriesBefore(uint32_t leaf) {
  uint32_t id;
  size_t at;
  if (!Locate(leaf, &id, &at)) return -1;
  const size_t pos = rank_[id];
  Sum(pos);
  return int64_t(before_[pos] + blocks_[id].Sums()[at]);
}

uint64_t KeyIndex::Before(size_t ord) {
  if (ord >= size_) return Total();
  const size_t pos = BlockOf(ord);
  return before_[pos] + blocks_[order_[pos]].Sums()[ord - first_[pos]];
}

size_t KeyIndex::LeafOf(uint64_t n) {
  Sum(order_.size());
  const size_t pos = size_t(std::upper_bound(before_.begin(), before_.end() - 1, n) - before_.begin()) - 1;
  const std::vector<uint64_t>& sums = blocks_[order_[pos]].Sums();
  const uint64_t in = n - before_[pos];
  return first_[pos] + size_t(std::upper_bound(sums.begin(), sums.end(), in) - sums.begin()) - 1;
}

bool KeyIndex::SetCount(uint32_t leaf, uint32_t count) {
  uint32_t id;
  size_t at;
  if (!Locate(leaf, &id, &at)) return false;
  Block& b = blocks_[id];
  b.entries = b.entries - b.counts[at] + count;
  b.counts[at] = count;
  b.Changed();
  Touch(rank_[id]);
  return true;
}

uint32_t KeyIndex::NewBlock() {
  if (!free_.empty()) {
    const uint32_t id = free_.back();
    free_.pop_back();
    return id;
  }
  blocks_.emplace_back();
  rank_.push_back(0);
  return uint32_t(blocks_.size() - 1);
}

void KeyIndex::Rerank(size_t pos) {
  for (; pos < order_.size(); ++pos) rank_[order_[pos]] = uint32_t(pos);
  first_.resize(order_.size() + 1);
  before_.resize(order_.size() + 1);
}

// The upper half of a full block becomes a block of its own after it.
void KeyIndex::Split(uint32_t id) {
  const uint32_t added = NewBlock();
  Block& b = blocks_[id];
  Block& upper = blocks_[added];
  const size_t half = b.leaves.size() / 2;
  upper.leaves.assign(b.leaves.begin() + long(half), b.leaves.end());
  upper.counts.assign(b.counts.begin() + long(half), b.counts.end());
  upper.entries = std::accumulate(upper.counts.begin(), upper.counts.end(), uint64_t(0));
  b.leaves.resize(half);
  b.counts.resize(half);
  b.entries -= upper.entries;
  b.Changed();
  upper.Changed();
  for (size_t i = 0; i < upper.leaves.size(); ++i) block_.Put(upper.leaves[i], Where(added, i));
  const size_t pos = rank_[id];
  order_.insert(order_.begin() + long(pos) + 1, added);
  Rerank(pos + 1);
  Touch(pos);
}

void KeyIndex::Drop(size_t pos) {
  const uint32_t id = order_[pos];
  Block& b = blocks_[id];
  b.leaves.clear();
  b.counts.clear();
  b.entries = 0;
  b.Changed();
  free_.push_back(id);
  order_.erase(order_.begin() + long(pos));
  Rerank(pos);
  Touch(pos);
}

// The block after left joins it.
void KeyIndex::MergeInto(size_t left) {
  const uint32_t id = order_[left];
  Block& b = blocks_[id];
  Block& right = blocks_[order_[left + 1]];
  for (size_t i = 0; i < right.leaves.size(); ++i) block_.Put(right.leaves[i], Where(id, b.leaves.size() + i));
  b.Changed();
  b.leaves.insert(b.leaves.end(), right.leaves.begin(), right.leaves.end());
  b.counts.insert(b.counts.end(), right.counts.begin(), right.counts.end());
  b.entries += right.entries;
  Drop(left + 1);
  Touch(left);
}

bool KeyIndex::InsertAfter(uint32_t leaf, uint32_t added, uint32_t count) {
  uint32_t id;
  size_t at;
  if (!Locate(leaf, &id, &at) || block_.Find(added) >= 0) return false;
  Block& b = blocks_[id];
  b.leaves.insert(b.leaves.begin() + long(at) + 1, added);
  b.counts.insert(b.counts.begin() + long(at) + 1, count);
  b.entries += count;
  b.Changed();
  block_.Put(added, Where(id, at + 1));
  ++size_;
  Touch(rank_[id]);
  if (b.leaves.size() > 2 * fill_) Split(id);
  return true;
}

bool KeyIndex::Remove(uint32_t leaf) {
  uint32_t id;
  size_t at;
  if (!Locate(leaf, &id, &at)) return false;
  Block& b = blocks_[id];
  b.entries -= b.counts[at];
  b.leaves.erase(b.leaves.begin() + long(at));
  b.counts.erase(b.counts.begin() + long(at));
  b.Changed();
  block_.Erase(leaf);
  --size_;
  const size_t pos = rank_[id];
  Touch(pos);
  if (b.leaves.empty()) {
    Drop(pos);
  } else if (b.leaves.size() < fill_ / 4) {
    // A thin block joins a neighbour it fits in, so blocks stay few.
    const auto fits = [&](size_t other) { return blocks_[order_[other]].leaves.size() + b.leaves.size() <= 2 * fill_; };
    if (pos + 1 < order_.size() && fits(pos + 1))
      MergeInto(pos);
    else if (pos > 0 && fits(pos - 1))
      MergeInto(pos - 1);
  }
  return true;
}

// Leaves in key order come from the branch levels; their key counts from
// the page heads, read in runs of neighbouring pages with one read each.
Status FileImpl::Keys(TagState& t, KeyIndex** out) {
  *out = &t.keys;
  if (t.keys.epoch == epoch_) return Status::Ok();
  const uint16_t kl = t.header.keyLength;
  const size_t esz = size_t(kl) + 8;
  const uint64_t limit = pageLimit();
  std::vector<uint32_t> level{t.header.root};
  uint64_t visited = 0;
  for (int depth = 0;; ++depth) {
    if (depth > kMaxDepth) return Status(Code::kCorrupt, t.where + ": the tree loops (deeper than 32 levels)");
    const uint8_t* p;
    Status s = Page(level[0], &p);
    if (!s.ok()) return s;
    if (Le16(p) & kAttrLeaf) break;
    std::vector<uint32_t> below;
    for (uint32_t off : level) {
      if (++visited > limit) return Status(Code::kCorrupt, t.where + ": the tree loops");
      s = Page(off, &p);
      if (!s.ok()) return s;
      size_t count = Le16(p + 2);
      if ((Le16(p) & kAttrLeaf) || Le16(p) > 3)
        return Status(Code::kCorrupt, t.where + ": " + PageName(off) + ": leaves at different depths");
      if (count == 0 || count * esz > kBranchSpace)
        return Status(Code::kCorrupt, t.where + ": " + PageName(off) + ": a branch page with a bad key count");
      for (size_t i = 0; i < count; ++i) below.push_back(Be32(p + 12 + i * esz + kl + 4));
      if (below.size() > limit) return Status(Code::kCorrupt, t.where + ": the tree loops");
    }
    level = std::move(below);
  }

  std::vector<uint32_t> counts(level.size());
  auto take = [&](const uint8_t* p, size_t at) {
    const uint32_t off = level[at];
    size_t count = Le16(p + 2);
    if (!(Le16(p) & kAttrLeaf) || Le16(p) > 3)
      return Status(Code::kCorrupt, t.where + ": " + PageName(off) + ": leaves at different depths");
    if (count > 0 && (p[23] == 0 || count * p[23] > kLeafSpace))
      return Status(Code::kCorrupt, t.where + ": " + PageName(off) + ": key count overflows the leaf page");
    counts[at] = uint32_t(count);
    return Status::Ok();
  };
  // Cached leaves first; the others in offset order, neighbours read together.
  std::vector<size_t> missing;
  for (size_t i = 0; i < level.size(); ++i) {
    const uint32_t off = level[i];
    if (off % kPageSize || off < kHeaderSize || uint64_t(off) + kPageSize > fileSize_)
      return Status(Code::kCorrupt, t.where + ": " + PageName(off) + ": a page pointer that is not a page of the file");
    if (const uint8_t* p = CachedPage(off)) {
      Status s = take(p, i);
      if (!s.ok()) return s;
    } else {
      missing.push_back(i);
    }
  }
  std::sort(missing.begin(), missing.end(), [&](size_t a, size_t b) { return level[a] < level[b]; });
  std::vector<uint8_t> run;
  for (size_t i = 0; i < missing.size();) {
    size_t j = i + 1;
    while (j < missing.size() && j - i < 256 && level[missing[j]] == level[missing[j - 1]] + kPageSize) ++j;
    Status s = HoldLock();
    if (s.ok()) {
      run.resize((j - i) * kPageSize);
      s = ReadAt(run.data(), run.size(), level[missing[i]]);
    }
    for (size_t k = i; s.ok() && k < j; ++k) s = take(run.data() + (k - i) * kPageSize, missing[k]);
    if (!s.ok()) return s;
    i = j;
  }
  if (!t.keys.Assign(std::move(level), std::move(counts)))
    return Status(Code::kCorrupt, t.where + ": a leaf reached twice");
  t.keys.epoch = epoch_;
  return Status::Ok();
}

}  // namespace xbase::cdx
