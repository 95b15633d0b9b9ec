#include "platform/xbase/cdx_keyindex.h"

#include <algorithm>

#include "platform/xbase/cdx_impl.h"

namespace xbase::cdx {

bool KeyIndex::Assign(std::vector<uint32_t> leaves, std::vector<uint32_t> counts) {
  leaves_ = std::move(leaves);
  counts_ = std::move(counts);
  ordinal_ = OffsetMap(leaves_.size());
  for (size_t i = 0; i < leaves_.size(); ++i)
    if (!ordinal_.Add(leaves_[i], uint32_t(i))) return false;
  added_ = removed_ = 0;
  before_.assign(leaves_.size() + 1, 0);
  valid_ = 0;
  return true;
}

void KeyIndex::Fill() {
  ordinal_.Clear();
  for (size_t i = 0; i < leaves_.size(); ++i) ordinal_.Put(leaves_[i], uint32_t(i));
  added_ = removed_ = 0;
}

int64_t KeyIndex::Ordinal(uint32_t leaf) {
  const int64_t hint = ordinal_.Find(leaf);
  if (hint < 0) return -1;
  const size_t h = size_t(hint);
  if (h < leaves_.size() && leaves_[h] == leaf) return hint;
  const size_t from = h - std::min(h, removed_);
  const size_t to = std::min(leaves_.size(), h + added_ + 1);
  if (from >= to) return -1;
  const auto it = std::find(leaves_.begin() + long(from), leaves_.begin() + long(to), leaf);
  if (it == leaves_.begin() + long(to)) return -1;
  const size_t ord = size_t(it - leaves_.begin());
  // Exact now, so the window still bounds it after later edits.
  ordinal_.Put(leaf, uint32_t(ord));
  return int64_t(ord);
}

bool KeyIndex::SetCount(uint32_t leaf, uint32_t count) {
  int64_t ord = Ordinal(leaf);
  if (ord < 0) return false;
  counts_[size_t(ord)] = count;
  Touch(size_t(ord));
  return true;
}

namespace {
// Moves of the leaf level a fill of the positions is shared among: a
// search of a window this wide costs about what its share of a fill does.
size_t MovesBeforeFill(size_t leaves) {
  size_t root = 1;
  while (root * root < leaves) root *= 2;
  return std::max<size_t>(64, 2 * root);
}
}  // namespace

bool KeyIndex::InsertAfter(uint32_t leaf, uint32_t added, uint32_t count) {
  int64_t ord = Ordinal(leaf);
  if (ord < 0) return false;
  const size_t at = size_t(ord) + 1;
  leaves_.insert(leaves_.begin() + long(at), added);
  counts_.insert(counts_.begin() + long(at), count);
  before_.push_back(0);
  ++added_;
  ordinal_.Put(added, uint32_t(at));
  if (added_ + removed_ > MovesBeforeFill(leaves_.size())) Fill();
  Touch(at);
  return true;
}

bool KeyIndex::Remove(uint32_t leaf) {
  int64_t ord = Ordinal(leaf);
  if (ord < 0) return false;
  leaves_.erase(leaves_.begin() + ord);
  counts_.erase(counts_.begin() + ord);
  before_.pop_back();
  ordinal_.Erase(leaf);
  ++removed_;
  if (added_ + removed_ > MovesBeforeFill(leaves_.size())) Fill();
  Touch(size_t(ord));
  return true;
}

void KeyIndex::Sum(size_t upTo) {
  for (; valid_ < upTo; ++valid_) before_[valid_ + 1] = before_[valid_] + counts_[valid_];
}

uint64_t KeyIndex::Before(size_t ord) {
  Sum(ord);
  return before_[ord];
}

size_t KeyIndex::LeafOf(uint64_t n) {
  Sum(leaves_.size());
  return size_t(std::upper_bound(before_.begin(), before_.end() - 1, n) - before_.begin()) - 1;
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
