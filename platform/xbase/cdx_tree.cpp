// Changes to one tag's tree: insert and remove with page splits, merges of
// thin pages with a sibling under the same parent, and a root that grows and
// shrinks, keeping every branch key equal to its child's last entry and the
// siblings of every level linked both ways. Every page a change touches is
// planned in memory first, so a damaged page found on the way leaves the
// file unwritten.
#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <set>

#include "platform/xbase/cdx_impl.h"

namespace xbase::cdx {

namespace {

class Change {
 public:
  Change(FileImpl& f, TagState& t)
      : f_(f), t_(t), kl_(t.header.keyLength), pad_(t.pad), root_(t.header.root), sizeBefore_(f.fileSize()) {}

  // Loads the path from the root to the leaf where (key, recno) belongs.
  Status Find(std::string_view key, uint32_t recno, size_t* index);
  Node& leaf() { return nodes_.at(path_.back()); }
  void Dirty(uint32_t offset) { dirty_.insert(offset); }
  // The leaf took one entry at index at; unless it splits or merges, its
  // page is patched rather than encoded again.
  void Inserted(uint32_t leaf, size_t at) {
    insertedLeaf_ = leaf;
    insertedAt_ = at;
  }
  // Restores every level after the leaf changed; fillLeft: the leaf changed at its end.
  Status Fix(bool fillLeft);
  Status Commit();
  void Abandon() { f_.setFileSize(sizeBefore_); }
  // Replays on the tag's key counts what the change did to the leaf level.
  bool ReplayOn(KeyIndex* keys) const;

 private:
  Status Get(uint32_t offset, Node** out);
  Status SetLink(uint32_t offset, bool left, uint32_t value);
  Status FixLevel(size_t k, std::vector<bool>* fill);
  Status Split(size_t k, const std::vector<size_t>& runs, bool* fillParent);
  Status TryMerge(size_t k, bool* merged);
  // Entry and key bytes of a leaf, entries of a branch; and what one page holds.
  size_t Used(const Node& n) const { return n.leaf() ? LeafBytes(n, pad_) : n.count(); }
  size_t Room(const Node& n) const { return n.leaf() ? kLeafSpace : BranchCapacity(kl_); }
  bool FitsTogether(const Node& a, const Node& b) const;
  Status FixRoot();
  // Makes the entry at of the branch at path_[level] name n's last entry
  // (key, recno), and so on upwards while it is the branch's last entry.
  Status SetParentKey(size_t level, size_t at, const Node& n);
  Status SetBranchKey(size_t level, size_t at, std::string_view key, uint32_t recno);

  FileImpl& f_;
  TagState& t_;
  const uint16_t kl_;
  const char pad_;
  uint32_t root_;
  bool rootChanged_ = false;
  const uint64_t sizeBefore_;
  std::map<uint32_t, Node> nodes_;
  std::vector<uint32_t> path_;  // root first
  std::vector<size_t> taken_;   // taken_[k]: index of path_[k + 1] in path_[k]
  std::set<uint32_t> dirty_;
  std::map<uint32_t, std::vector<uint8_t>> raw_;  // pages whose sibling links alone change
  std::vector<uint32_t> freed_;                   // pages the change leaves unreferenced
  uint32_t insertedLeaf_ = kNoPage;
  size_t insertedAt_ = 0;

  // What happened to leaves, for the key counts.
  struct LeafEvent {
    enum Kind { kCount, kAddAfter, kGone, kRebuild } kind;
    uint32_t leaf = 0, added = 0, count = 0;
  };
  std::vector<LeafEvent> events_;
};

bool Change::ReplayOn(KeyIndex* keys) const {
  for (const LeafEvent& e : events_) {
    bool ok = e.kind == LeafEvent::kCount      ? keys->SetCount(e.leaf, e.count)
              : e.kind == LeafEvent::kAddAfter ? keys->InsertAfter(e.leaf, e.added, e.count)
              : e.kind == LeafEvent::kGone     ? keys->Remove(e.leaf)
                                               : false;
    if (!ok) return false;
  }
  return true;
}

Status Change::Find(std::string_view key, uint32_t recno, size_t* index) {
  Probe probe{Probe::Kind::kLowerEntry, key, recno};
  Node leaf;
  path_.reserve(8);
  taken_.reserve(8);
  Status s = f_.Descend(t_, probe, &leaf, index, &path_, &taken_);
  if (!s.ok()) return s;
  path_.push_back(leaf.offset);
  // A page met twice on the way down is a loop (paths are a few pages long).
  for (size_t i = 1; i < path_.size(); ++i)
    if (std::find(path_.begin(), path_.begin() + long(i), path_[i]) != path_.begin() + long(i))
      return Status(Code::kCorrupt, t_.where + ": the tree loops");
  nodes_.emplace(leaf.offset, std::move(leaf));
  return Status::Ok();
}

Status Change::Get(uint32_t offset, Node** out) {
  auto it = nodes_.find(offset);
  if (it == nodes_.end()) {
    Node n;
    Status s;
    auto raw = raw_.find(offset);
    if (raw != raw_.end()) {
      s = DecodePage(raw->second.data(), offset, kl_, pad_, t_.where, &n);
      raw_.erase(raw);
      dirty_.insert(offset);
    } else {
      s = f_.Load(t_, offset, &n);
    }
    if (!s.ok()) return s;
    it = nodes_.emplace(offset, std::move(n)).first;
  }
  *out = &it->second;
  return Status::Ok();
}

Status Change::SetLink(uint32_t offset, bool left, uint32_t value) {
  if (offset == kNoPage) return Status::Ok();
  auto it = nodes_.find(offset);
  if (it != nodes_.end()) {
    (left ? it->second.left : it->second.right) = value;
    dirty_.insert(offset);
    return Status::Ok();
  }
  auto raw = raw_.find(offset);
  if (raw == raw_.end()) {
    const uint8_t* p;
    Status s = f_.Page(offset, &p);
    if (!s.ok()) return s;
    raw = raw_.emplace(offset, std::vector<uint8_t>(p, p + kPageSize)).first;
  }
  PutLe32(raw->second.data() + (left ? 4 : 8), value);
  return Status::Ok();
}

bool Change::FitsTogether(const Node& a, const Node& b) const {
  if (a.leaf() != b.leaf()) return false;
  if (!a.leaf()) return a.count() + b.count() <= BranchCapacity(kl_);
  Node both = a;
  both.Append(b);
  return LeafBytes(both, pad_) <= kLeafSpace;
}

Status Change::SetParentKey(size_t level, size_t at, const Node& n) {
  return SetBranchKey(level, at, n.lastKey(), n.recnos.back());
}

Status Change::SetBranchKey(size_t level, size_t at, std::string_view key, uint32_t recno) {
  const uint32_t off = path_[level];
  if (auto it = nodes_.find(off); it != nodes_.end()) {
    Node& parent = it->second;
    if (at >= parent.count())
      return Status(Code::kCorrupt, t_.where + ": " + PageName(off) + ": the tree changed under the writer");
    if (parent.key(at) != key || parent.recnos[at] != recno) {
      parent.Set(at, key, recno);
      dirty_.insert(off);
    }
    return Status::Ok();
  }
  // Not decoded: the entry is patched on the page, fixed-size as branch entries are.
  auto raw = raw_.find(off);
  if (raw == raw_.end()) {
    const uint8_t* p;
    Status s = f_.Page(off, &p);
    if (!s.ok()) return s;
    raw = raw_.emplace(off, std::vector<uint8_t>(p, p + kPageSize)).first;
  }
  uint8_t* page = raw->second.data();
  const size_t count = Le16(page + 2);
  if (at >= count || (Le16(page) & kAttrLeaf))
    return Status(Code::kCorrupt, t_.where + ": " + PageName(off) + ": the tree changed under the writer");
  uint8_t* e = page + 12 + at * (size_t(kl_) + 8);
  if (std::memcmp(e, key.data(), kl_) == 0 && Be32(e + kl_) == recno) return Status::Ok();
  std::memcpy(e, key.data(), kl_);
  PutBe32(e + kl_, recno);
  // A new last entry changes what the grandparent says of this page.
  if (at + 1 == count && level > 0) return SetBranchKey(level - 1, taken_[level - 1], key, recno);
  return Status::Ok();
}

Status Change::Fix(bool fillLeft) {
  std::vector<bool> fill(path_.size(), false);
  fill.back() = fillLeft;
  size_t k = path_.size() - 1;
  for (;;) {
    if (!dirty_.count(path_[k])) break;  // unchanged here: nothing above changes
    if (k == 0) {
      Node* rootp;
      Status s = Get(path_[0], &rootp);
      if (!s.ok()) return s;
      Node& root = *rootp;
      if (Used(root) <= Room(root)) {
        if (root.leaf()) events_.push_back({LeafEvent::kCount, root.offset, 0, uint32_t(root.count())});
        break;
      }
      // The root splits: a new root grows above it.
      Node top;
      top.attr = kAttrRoot;
      top.keyLength = kl_;
      s = f_.AllocateReused(&top.offset);
      if (!s.ok()) return s;
      top.Insert(0, root.lastKey(), root.recnos.back(), root.offset);
      root.attr &= uint16_t(~kAttrRoot);
      dirty_.insert(root.offset);
      dirty_.insert(top.offset);
      root_ = top.offset;
      rootChanged_ = true;
      path_.insert(path_.begin(), top.offset);
      taken_.insert(taken_.begin(), 0);
      fill.insert(fill.begin(), false);
      nodes_.emplace(top.offset, std::move(top));
      k = 1;
    }
    Status s = FixLevel(k, &fill);
    if (!s.ok()) return s;
    --k;
  }
  return FixRoot();
}

Status Change::FixLevel(size_t k, std::vector<bool>* fill) {
  Node& n = nodes_.at(path_[k]);  // dirty, so loaded
  const size_t at = taken_[k - 1];
  const size_t used = Used(n);
  if (n.leaf() && used > 0) events_.push_back({LeafEvent::kCount, n.offset, 0, uint32_t(n.count())});
  if (used > 0 && used <= Room(n) && used * 4 >= Room(n)) return SetParentKey(k - 1, at, n);  // the common case
  if (n.offset == insertedLeaf_) insertedLeaf_ = kNoPage;
  Node* pp;
  Status got = Get(path_[k - 1], &pp);
  if (!got.ok()) return got;
  Node& parent = *pp;
  if (at >= parent.count())
    return Status(Code::kCorrupt, t_.where + ": " + PageName(parent.offset) + ": the tree changed under the writer");
  if (n.count() == 0) {
    Status s = SetLink(n.left, false, n.right);
    if (s.ok()) s = SetLink(n.right, true, n.left);
    if (!s.ok()) return s;
    parent.Erase(at);
    dirty_.insert(parent.offset);
    dirty_.erase(n.offset);
    freed_.push_back(n.offset);
    if (n.leaf()) events_.push_back({LeafEvent::kGone, n.offset});
    return Status::Ok();
  }
  if (used > Room(n)) {
    bool fillParent = false;
    Status s = Split(k, PackNode(n, pad_, (*fill)[k]), &fillParent);
    (*fill)[k - 1] = fillParent;
    return s;
  }
  bool merged = false;
  if (used * 4 < Room(n)) {  // thin: try to share a page with a sibling
    Status s = TryMerge(k, &merged);
    if (!s.ok()) return s;
  }
  return merged ? Status::Ok() : SetParentKey(k - 1, at, n);
}

Status Change::Split(size_t k, const std::vector<size_t>& runs, bool* fillParent) {
  Node& n = nodes_.at(path_[k]);
  Node& parent = nodes_.at(path_[k - 1]);
  const size_t at = taken_[k - 1];
  std::vector<Node> pieces(runs.size() - 1);
  for (size_t i = runs.size() - 1; i >= 1; --i) {
    Node& p = pieces[i - 1];
    p.attr = n.attr;
    p.keyLength = kl_;
    n.MoveTail(runs[i], &p);
  }
  for (Node& p : pieces) {
    Status s = f_.AllocateReused(&p.offset);
    if (!s.ok()) return s;
  }
  const uint32_t oldRight = n.right;
  Node* prev = &n;
  for (Node& p : pieces) {
    p.left = prev->offset;
    prev->right = p.offset;
    prev = &p;
  }
  prev->right = oldRight;
  Status s = SetLink(oldRight, true, prev->offset);
  if (!s.ok()) return s;
  parent.Set(at, n.lastKey(), n.recnos.back());
  for (size_t i = 0; i < pieces.size(); ++i)
    parent.Insert(at + 1 + i, pieces[i].lastKey(), pieces[i].recnos.back(), pieces[i].offset);
  *fillParent = at + pieces.size() == parent.count() - 1;
  dirty_.insert(parent.offset);
  dirty_.insert(n.offset);
  if (n.leaf()) {
    events_.push_back({LeafEvent::kCount, n.offset, 0, uint32_t(n.count())});
    for (size_t i = 0; i < pieces.size(); ++i)
      events_.push_back({LeafEvent::kAddAfter, i == 0 ? n.offset : pieces[i - 1].offset, pieces[i].offset,
                         uint32_t(pieces[i].count())});
  }
  for (Node& p : pieces) {
    dirty_.insert(p.offset);
    uint32_t off = p.offset;
    nodes_.emplace(off, std::move(p));
  }
  return Status::Ok();
}

Status Change::TryMerge(size_t k, bool* merged) {
  Node& n = nodes_.at(path_[k]);
  Node& parent = nodes_.at(path_[k - 1]);
  const size_t at = taken_[k - 1];
  // Into n from its right sibling, or into its left sibling from n.
  for (int side = 0; side < 2 && !*merged; ++side) {
    const bool right = side == 0;
    if (right ? at + 1 >= parent.count() : at == 0) continue;
    const uint32_t other = parent.children[right ? at + 1 : at - 1];
    if (other != (right ? n.right : n.left)) continue;  // links disagree with the parent: leave as is
    Node* s;
    Status st = Get(other, &s);
    if (!st.ok()) return st;
    if ((right ? s->left : s->right) != n.offset || !FitsTogether(right ? n : *s, right ? *s : n)) continue;
    Node& keep = right ? n : *s;
    Node& gone = right ? *s : n;
    const size_t keepAt = right ? at : at - 1;
    keep.Append(gone);
    keep.right = gone.right;
    st = SetLink(gone.right, true, keep.offset);
    if (!st.ok()) return st;
    parent.Set(keepAt, keep.lastKey(), keep.recnos.back());
    parent.Erase(keepAt + 1);
    dirty_.insert(parent.offset);
    dirty_.insert(keep.offset);
    dirty_.erase(gone.offset);
    freed_.push_back(gone.offset);
    if (keep.leaf()) {
      events_.push_back({LeafEvent::kCount, keep.offset, 0, uint32_t(keep.count())});
      events_.push_back({LeafEvent::kGone, gone.offset});
    }
    *merged = true;
  }
  return Status::Ok();
}

Status Change::FixRoot() {
  if (!dirty_.count(root_)) return Status::Ok();  // only a changed root can empty or thin out
  Node* root;
  Status s = Get(root_, &root);
  if (!s.ok()) return s;
  if (!root->leaf() && root->count() == 0) {
    root->attr = kAttrRoot | kAttrLeaf;
    root->children.clear();
    dirty_.insert(root_);
    events_.push_back({LeafEvent::kRebuild});  // a branch page became the only leaf
  }
  for (int depth = 0; !root->leaf() && root->count() == 1; ++depth) {
    if (depth > kMaxDepth) return Status(Code::kCorrupt, t_.where + ": the tree loops");
    Node* child;
    s = Get(root->children[0], &child);
    if (!s.ok()) return s;
    dirty_.erase(root_);
    freed_.push_back(root_);
    child->attr |= kAttrRoot;
    root_ = child->offset;
    rootChanged_ = true;
    dirty_.insert(root_);
    root = child;
  }
  return Status::Ok();
}

Status Change::Commit() {
  if (dirty_.empty() && raw_.empty() && !rootChanged_) return Status::Ok();
  Status s = f_.Bump(t_);
  if (!s.ok()) return s;
  uint8_t page[kPageSize];
  // New pages first, the pages pointing at them after, the header last.
  for (auto it = dirty_.rbegin(); it != dirty_.rend() && s.ok(); ++it) {
    Node& n = nodes_.at(*it);
    const uint8_t* before = *it == insertedLeaf_ ? f_.CachedPage(*it) : nullptr;
    if (!before || !PatchLeafInsert(before, n, insertedAt_, pad_, page)) EncodePage(n, pad_, page);
    s = f_.WritePage(*it, page);
    if (s.ok() && n.leaf()) f_.KeepLeaf(std::move(n));  // nodes_ is not read after Commit
  }
  for (auto it = raw_.begin(); it != raw_.end() && s.ok(); ++it) s = f_.WritePage(it->first, it->second.data());
  if (s.ok() && rootChanged_) {
    uint8_t b[4];
    PutLe32(b, root_);
    s = f_.WriteAt(b, 4, t_.headerOffset);
    if (s.ok()) t_.header.root = root_;
  }
  // Only once nothing points at them.
  for (size_t i = 0; i < freed_.size() && s.ok(); ++i)
    if (!dirty_.count(freed_[i]) && !raw_.count(freed_[i])) s = f_.FreePage(freed_[i]);
  f_.Touched();
  return s;
}

// Moves the tag's key counts along with this object's change, so they need
// not be built again; when they do not fit the change they are dropped.
void KeepKeyCounts(FileImpl& f, TagState& t, const Change& c, uint64_t epochBefore) {
  if (t.keys.epoch != epochBefore) return;
  t.keys.epoch = c.ReplayOn(&t.keys) ? f.epoch() : 0;
}

}  // namespace

namespace {

// Branch entries begin with the key and the big-endian record number, so an
// entry compares with (key, recno) as the bytes key + BE32(recno) do; here a
// word at a time, the last word overlapping the one before. REQUIRES: n >= 8.
[[gnu::always_inline]] inline bool BytesAtOrAfter(const uint8_t* a, const uint8_t* b, size_t n) {
  auto word = [](const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return __builtin_bswap64(w);  // x86 and arm64 read little-endian words: the first byte the most significant
  };
  for (size_t i = 0; i + 8 < n; i += 8) {
    const uint64_t x = word(a + i), y = word(b + i);
    if (x != y) return x > y;
  }
  return word(a + n - 8) >= word(b + n - 8);
}

// FastSplit's descent: the pages from the root to the leaf, the entry taken
// on each branch page and that page's count. FastInsert hands over its own
// when the leaf has no room (handed), so a split need not go down again.
constexpr size_t kMostSplitLevels = 8;
struct SplitDescent {
  uint32_t path[kMostSplitLevels + 1];
  size_t taken[kMostSplitLevels + 1], counts[kMostSplitLevels + 1];
  size_t depth = 0;
  const uint8_t* leaf = nullptr;  // the leaf's page, until the next Page call
  bool handed = false;
};

// The common insert: the leaf takes the entry without splitting or thinning
// out. The entry goes straight into the leaf's page (a page not read with
// confidence there is decoded into the file's scratch node first); when the
// entry becomes the leaf's last, the branch entries that name it change too
// (each page written after the page it points at). Any other case (*done
// false) is left to the general change, which then finds the file as it was.
Status FastInsert(FileImpl& f, TagState& t, std::string_view key, uint32_t recno, bool* done, SplitDescent* way) {
  *done = false;
  way->handed = false;
  const uint16_t kl = t.header.keyLength;
  if (key.size() != kl) return Status::Ok();
  const size_t esz = size_t(kl) + 8;
  const Probe probe{Probe::Kind::kLowerEntry, key, recno};
  uint8_t sought[kMaxKeyLength + 4];  // the entry as branch pages hold it
  std::memcpy(sought, key.data(), kl);
  PutBe32(sought + kl, recno);
  const bool wordwise = std::endian::native == std::endian::little && kl + 4 >= 8;
  uint32_t path[kMaxDepth + 1];
  size_t taken[kMaxDepth + 1];
  size_t depth = 0;
  uint32_t off = t.header.root;
  const uint8_t* p = nullptr;
  for (;; ++depth) {
    if (depth > kMaxDepth) return Status(Code::kCorrupt, t.where + ": the tree loops (deeper than 32 levels)");
    Status s = f.Page(off, &p);
    if (!s.ok()) return s;
    const uint16_t attr = Le16(p);
    if (attr > 3) return Status(Code::kCorrupt, t.where + ": " + PageName(off) + ": unknown page attributes");
    path[depth] = off;
    if (attr & kAttrLeaf) break;
    const size_t count = Le16(p + 2);
    if (count == 0 || count * esz > kBranchSpace)
      return Status(Code::kCorrupt, t.where + ": " + PageName(off) + ": a branch page with a bad key count");
    size_t lo = 0, hi = count;
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2;
      const uint8_t* e = p + 12 + mid * esz;
      if (wordwise ? BytesAtOrAfter(e, sought, kl + 4u) : probe.Holds(reinterpret_cast<const char*>(e), Be32(e + kl)))
        hi = mid;
      else
        lo = mid + 1;
    }
    if (lo == count) lo = count - 1;
    taken[depth] = lo;
    if (depth < kMostSplitLevels) way->counts[depth] = count;
    off = Be32(p + 12 + lo * esz + kl + 4);
  }
  // Patched straight on the page as it is, before the next Page call ends
  // its pointer; only a page the patch cannot read with confidence is decoded.
  // Built in the cache's spare page, which becomes the leaf's cached page
  // once written.
  uint8_t* const page = f.SparePage();
  const LeafInsert raw = InsertIntoLeafPage(p, kl, t.pad, key, recno, page);
  if (raw.result == LeafInsert::kPresent) {
    *done = true;
    return Status::Ok();
  }
  size_t used = raw.used, count = raw.count, idx = raw.at;
  Node& n = f.Scratch();
  const bool decoded = raw.result == LeafInsert::kDeclined;
  Status s;
  if (decoded) {
    if (!f.TakeLeaf(off, &n) || n.keyLength != kl || n.offset != off) s = DecodePage(p, off, kl, t.pad, t.where, &n);
    if (!s.ok()) return s;
    idx = probe.FirstIn(n);
    if (idx < n.count() && CompareEntry(n.key(idx), n.recnos[idx], key, recno) == 0) {
      *done = true;  // there already
      f.KeepLeaf(std::move(n));
      return Status::Ok();
    }
    n.Insert(idx, key, recno);
    count = n.count();
    if (PatchLeafInsert(p, n, idx, t.pad, page)) {
      used = kLeafSpace - Le16(page + 12);
    } else {
      used = LeafBytes(n, t.pad);
      if (used <= kLeafSpace) EncodePage(n, t.pad, page);
    }
  }
  const bool last = idx + 1 == count;
  if (used > kLeafSpace && depth <= kMostSplitLevels) {
    std::copy(path, path + depth + 1, way->path);
    std::copy(taken, taken + depth, way->taken);
    way->depth = depth;
    way->leaf = nullptr;
    way->handed = true;
  }
  if (used > kLeafSpace || (depth > 0 && used * 4 < kLeafSpace)) return Status::Ok();
  // The branch pages whose entry for the leaf's side changes: the parent,
  // and above it while the entry is its page's last.
  struct Patch {
    uint32_t offset;
    uint8_t page[kPageSize];
  };
  constexpr size_t kMostPatched = 8;
  if (last && depth > kMostPatched) return Status::Ok();
  Patch branches[kMostPatched];
  size_t patched = 0;
  if (last) {
    for (size_t level = depth; level-- > 0;) {
      const uint8_t* bp;
      s = f.Page(path[level], &bp);
      if (!s.ok()) return s;
      const size_t count = Le16(bp + 2);
      if ((Le16(bp) & kAttrLeaf) || taken[level] >= count)
        return Status(Code::kCorrupt, t.where + ": " + PageName(path[level]) + ": the tree changed under the writer");
      Patch& b = branches[patched++];
      b.offset = path[level];
      std::memcpy(b.page, bp, kPageSize);
      uint8_t* e = b.page + 12 + taken[level] * esz;
      std::memcpy(e, key.data(), kl);
      PutBe32(e + kl, recno);
      if (taken[level] + 1 != count) break;
    }
  }
  s = f.Bump(t);
  if (!s.ok()) return s;
  const uint64_t epoch = f.epoch();
  s = f.WriteSpare(off);
  for (size_t i = 0; s.ok() && i < patched; ++i) s = f.WritePage(branches[i].offset, branches[i].page);
  f.Touched();
  if (!s.ok()) return s;
  if (t.keys.epoch == epoch) t.keys.epoch = t.keys.SetCount(off, uint32_t(count)) ? f.epoch() : 0;
  if (decoded) f.KeepLeaf(std::move(n));
  *done = true;
  return Status::Ok();
}

// The common removal: the leaf keeps enough entries not to be merged. The
// leaf's page is written, and where the entry was the leaf's last, the
// branch entries that named it. Any other case (*done false), an entry not
// found included, is left to the general change.
Status FastRemove(FileImpl& f, TagState& t, std::string_view key, uint32_t recno, bool* done) {
  *done = false;
  const uint16_t kl = t.header.keyLength;
  if (key.size() != kl) return Status::Ok();
  const size_t esz = size_t(kl) + 8;
  const Probe probe{Probe::Kind::kLowerEntry, key, recno};
  uint8_t sought[kMaxKeyLength + 4];
  std::memcpy(sought, key.data(), kl);
  PutBe32(sought + kl, recno);
  const bool wordwise = std::endian::native == std::endian::little && kl + 4 >= 8;
  uint32_t path[kMaxDepth + 1];
  size_t taken[kMaxDepth + 1];
  size_t depth = 0;
  uint32_t off = t.header.root;
  const uint8_t* p = nullptr;
  for (;; ++depth) {
    if (depth > kMaxDepth) return Status(Code::kCorrupt, t.where + ": the tree loops (deeper than 32 levels)");
    Status s = f.Page(off, &p);
    if (!s.ok()) return s;
    const uint16_t attr = Le16(p);
    if (attr > 3) return Status(Code::kCorrupt, t.where + ": " + PageName(off) + ": unknown page attributes");
    path[depth] = off;
    if (attr & kAttrLeaf) break;
    const size_t count = Le16(p + 2);
    if (count == 0 || count * esz > kBranchSpace)
      return Status(Code::kCorrupt, t.where + ": " + PageName(off) + ": a branch page with a bad key count");
    size_t lo = 0, hi = count;
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2;
      const uint8_t* e = p + 12 + mid * esz;
      if (wordwise ? BytesAtOrAfter(e, sought, kl + 4u) : probe.Holds(reinterpret_cast<const char*>(e), Be32(e + kl)))
        hi = mid;
      else
        lo = mid + 1;
    }
    if (lo == count) lo = count - 1;
    taken[depth] = lo;
    off = Be32(p + 12 + lo * esz + kl + 4);
  }
  // Taken straight out of the leaf's page; only a page the removal cannot
  // read with confidence is decoded (or one kept decoded is taken).
  uint8_t* const page = f.SparePage();
  Node& n = f.Scratch();
  const bool kept = f.TakeLeaf(off, &n) && n.keyLength == kl && n.offset == off;
  const LeafRemove raw = kept ? LeafRemove() : RemoveFromLeafPage(p, kl, t.pad, key, recno, page);
  if (raw.result == LeafRemove::kAbsent) return Status::Ok();
  size_t used = raw.used, count = raw.count;
  const bool decoded = raw.result == LeafRemove::kDeclined;
  bool lastGone = !decoded && raw.at >= count;
  if (decoded) {
    if (!kept) {
      Status s = DecodePage(p, off, kl, t.pad, t.where, &n);
      if (!s.ok()) return s;
      AdoptLeafSizes(p, t.pad, &n);  // measured next
    }
    const size_t idx = probe.FirstIn(n);
    // The leaf's only entry is left to the general change, which takes the leaf out.
    if (idx >= n.count() || n.count() < 2 || CompareEntry(n.key(idx), n.recnos[idx], key, recno) != 0) {
      f.KeepLeaf(std::move(n));  // as the file holds it
      return Status::Ok();
    }
    lastGone = idx + 1 == n.count();
    n.Erase(idx);
    used = LeafBytes(n, t.pad);
    count = n.count();
    if (used > kLeafSpace || (depth > 0 && used * 4 < kLeafSpace)) return Status::Ok();  // the leaf is not kept
    EncodePage(n, t.pad, page);
  } else if (depth > 0 && used * 4 < kLeafSpace) {
    return Status::Ok();  // a leaf to be merged
  }
  // The leaf's last entry: the branch entries that name it take the leaf's
  // new last, the parent's and above it while the entry is its page's last
  // (each page written after the page it points at), as the general change
  // sets them.
  constexpr size_t kMostPatched = 8;
  struct Patch {
    uint32_t offset;
    uint8_t page[kPageSize];
  };
  Patch branches[kMostPatched];
  size_t patched = 0;
  if (lastGone) {
    if (depth > kMostPatched) return Status::Ok();
    uint8_t last[kMaxKeyLength + 4];  // as branch pages hold it
    uint32_t lastRecno = 0;
    if (decoded) {
      std::memcpy(last, n.key(count - 1).data(), kl);
      lastRecno = n.recnos[count - 1];
    } else if (!LeafLastEntry(page, kl, t.pad, reinterpret_cast<char*>(last), &lastRecno)) {
      return Status::Ok();
    }
    PutBe32(last + kl, lastRecno);
    for (size_t level = depth; level-- > 0;) {
      const uint8_t* bp;
      Status s = f.Page(path[level], &bp);
      if (!s.ok()) return s;
      const size_t bcount = Le16(bp + 2);
      if ((Le16(bp) & kAttrLeaf) || taken[level] >= bcount)
        return Status(Code::kCorrupt, t.where + ": " + PageName(path[level]) + ": the tree changed under the writer");
      const uint8_t* e = bp + 12 + taken[level] * esz;
      if (std::memcmp(e, last, kl + 4) == 0) break;
      Patch& b = branches[patched++];
      b.offset = path[level];
      std::memcpy(b.page, bp, kPageSize);
      std::memcpy(b.page + 12 + taken[level] * esz, last, kl + 4);
      if (taken[level] + 1 != bcount) break;
    }
  }
  Status s = f.Bump(t);
  if (!s.ok()) return s;
  const uint64_t epoch = f.epoch();
  s = f.WriteSpare(off);
  for (size_t i = 0; s.ok() && i < patched; ++i) s = f.WritePage(branches[i].offset, branches[i].page);
  f.Touched();
  if (!s.ok()) return s;
  if (t.keys.epoch == epoch) t.keys.epoch = t.keys.SetCount(off, uint32_t(count)) ? f.epoch() : 0;
  if (decoded) f.KeepLeaf(std::move(n));
  *done = true;
  return Status::Ok();
}

// *reached false (with Ok) where the tree is not one the fast split takes:
// too deep, looping, or a page it would have to question.
Status DescendToLeaf(FileImpl& f, const TagState& t, const Probe& probe, SplitDescent* d, bool* reached) {
  *reached = false;
  const uint16_t kl = t.header.keyLength;
  const size_t esz = size_t(kl) + 8;
  uint32_t off = t.header.root;
  for (d->depth = 0;; ++d->depth) {
    const size_t depth = d->depth;
    if (depth > kMostSplitLevels) return Status::Ok();
    for (size_t i = 0; i < depth; ++i)
      if (d->path[i] == off) return Status::Ok();
    const uint8_t* p = nullptr;
    Status s = f.Page(off, &p);
    if (!s.ok()) return s;
    const uint16_t attr = Le16(p);
    if (attr > 3) return Status::Ok();
    d->path[depth] = off;
    if (attr & kAttrLeaf) {
      d->leaf = p;
      *reached = true;
      return Status::Ok();
    }
    const size_t count = Le16(p + 2);
    if (count == 0 || count * esz > kBranchSpace) return Status::Ok();
    size_t lo = 0, hi = count;
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2;
      const uint8_t* e = p + 12 + mid * esz;
      if (probe.Holds(reinterpret_cast<const char*>(e), Be32(e + kl)))
        hi = mid;
      else
        lo = mid + 1;
    }
    if (lo == count) lo = count - 1;
    d->taken[depth] = lo;
    d->counts[depth] = count;
    off = Be32(p + 12 + lo * esz + kl + 4);
  }
}

// A branch page as the general change decodes it: in order, the count the
// descent saw. Most keys differ in their first eight bytes, compared as
// one number.
bool BranchAsSeen(const uint8_t* bp, size_t seen, uint16_t kl) {
  const size_t esz = size_t(kl) + 8;
  const size_t count = Le16(bp + 2);
  if ((Le16(bp) & kAttrLeaf) || count != seen) return false;
  for (size_t i = 1; i < count; ++i) {
    const uint8_t* a = bp + 12 + (i - 1) * esz;
    const uint8_t* b = a + esz;
    if (kl >= 8) {
      const uint64_t x = uint64_t(Be32(a)) << 32 | Be32(a + 4), y = uint64_t(Be32(b)) << 32 | Be32(b + 4);
      if (x != y) {
        if (x > y) return false;
        continue;
      }
    }
    const int c = std::memcmp(a, b, kl);
    if (c > 0 || (c == 0 && Be32(a + kl) >= Be32(b + kl))) return false;
  }
  return true;
}

// Entries of a branch page that takes one after entry at: entry at names
// (lastA, recno) and the new one (lastB, recno), its child still to come.
void WidenBranch(const uint8_t* bp, size_t at, const uint8_t* lastA, const uint8_t* lastB, uint16_t kl, uint8_t* out) {
  const size_t esz = size_t(kl) + 8;
  const size_t count = Le16(bp + 2);
  std::memcpy(out, bp + 12, (at + 1) * esz);
  std::memcpy(out + (at + 2) * esz, bp + 12 + (at + 1) * esz, (count - at - 1) * esz);
  std::memcpy(out + at * esz, lastA, kl + 4);
  std::memcpy(out + (at + 1) * esz, lastB, kl + 4);
}

void EncodeBranch(uint8_t* page, const uint8_t* head, uint32_t leftLink, uint32_t rightLink, const uint8_t* from,
                  size_t n, uint16_t kl) {
  const size_t esz = size_t(kl) + 8;
  std::memset(page, 0, kPageSize);
  std::memcpy(page, head, 2);  // attributes
  PutLe16(page + 2, uint16_t(n));
  PutLe32(page + 4, leftLink);
  PutLe32(page + 8, rightLink);
  std::memcpy(page + 12, from, n * esz);
}

struct PatchedBranch {
  uint32_t offset;
  uint8_t page[kPageSize];
};

// Above the highest page taking an entry: each entry naming the page below
// takes that page's last entry, upwards while it is its own page's last.
// *fits false (with Ok) where a page is not as the descent saw it.
Status PatchAbove(FileImpl& f, const SplitDescent& d, size_t top, const uint8_t* last, uint16_t kl,
                  PatchedBranch* above, size_t* patched, bool* fits) {
  const size_t esz = size_t(kl) + 8;
  *fits = false;
  *patched = 0;
  for (size_t lv = top; lv-- > 0;) {
    const uint8_t* bp;
    Status s = f.Page(d.path[lv], &bp);
    if (!s.ok()) return s;
    const size_t bcount = Le16(bp + 2);
    if ((Le16(bp) & kAttrLeaf) || d.taken[lv] >= bcount) return Status::Ok();
    const uint8_t* e = bp + 12 + d.taken[lv] * esz;
    if (std::memcmp(e, last, kl + 4) == 0) break;
    PatchedBranch& b = above[(*patched)++];
    b.offset = d.path[lv];
    std::memcpy(b.page, bp, kPageSize);
    std::memcpy(b.page + 12 + d.taken[lv] * esz, last, kl + 4);
    last = b.page + 12 + d.taken[lv] * esz;
    if (d.taken[lv] + 1 != bcount) break;
  }
  *fits = true;
  return Status::Ok();
}

// A leaf split in its common shapes: a leaf below the root overflows by the
// new entry into two pages, and its parent takes the new page's entry; a
// full parent splits in two as well (never the root), its own parent then
// taking an entry, without splitting or thinning out. The leaf's halves are
// cut straight from its page; the branch pages that take an entry are
// written as their encodings, and the right siblings and the branch pages
// above whose entry for this side changes are patched on copies, as the
// general change does it all. New pages are written first, the pages
// pointing at them after. Any other case (*done false, nothing written) is
// left to the general change, which also says what is wrong with a damaged
// page. d: FastInsert's descent when it handed one over, else made here.
Status FastSplit(FileImpl& f, TagState& t, std::string_view key, uint32_t recno, bool* done, SplitDescent& d) {
  *done = false;
  const uint16_t kl = t.header.keyLength;
  if (key.size() != kl) return Status::Ok();
  const size_t esz = size_t(kl) + 8;
  const size_t cap = BranchCapacity(kl);
  const Probe probe{Probe::Kind::kLowerEntry, key, recno};
  bool reached = false;
  Status s;
  if (d.handed) {
    // FastInsert's way down: the pages as it found them, none twice.
    for (size_t i = 1; i <= d.depth; ++i)
      if (std::find(d.path, d.path + i, d.path[i]) != d.path + i) return Status::Ok();
    s = f.Page(d.path[d.depth], &d.leaf);
    reached = s.ok();
  } else {
    s = DescendToLeaf(f, t, probe, &d, &reached);
  }
  if (!s.ok() || !reached) return s;
  const size_t depth = d.depth;
  const uint32_t* const path = d.path;
  const size_t* const taken = d.taken;
  const size_t* const counts = d.counts;
  const uint32_t off = path[depth];
  const uint8_t* const p = d.leaf;
  if (depth == 0) return Status::Ok();  // the root splits: a new root grows above it
  const size_t level = depth - 1;
  const bool parentSplits = counts[level] + 1 > cap;
  if (parentSplits && level == 0) return Status::Ok();  // the same
  // The highest page taking an entry must neither split nor thin out.
  const size_t top = parentSplits ? level - 1 : level;
  if (counts[top] + 1 > cap || (top > 0 && (counts[top] + 1) * 4 < cap)) return Status::Ok();
  uint8_t left[kPageSize], right[kPageSize];
  const uint32_t sibling = Le32(p + 8);
  const LeafSplit cut = SplitLeafPage(p, off, kl, t.pad, key, recno, left, right);
  if (cut.result != LeafSplit::kSplit) return Status::Ok();
  auto onPath = [&](uint32_t page) { return std::find(path, path + depth + 1, page) != path + depth + 1; };
  if (onPath(sibling)) return Status::Ok();

  uint8_t leafLast[2][kMaxKeyLength + 4];  // the halves' last entries, as branch entries name them
  std::memcpy(leafLast[0], cut.leftLast, kl);
  PutBe32(leafLast[0] + kl, cut.leftLastRecno);
  std::memcpy(leafLast[1], cut.rightLast, kl);
  PutBe32(leafLast[1] + kl, cut.rightLastRecno);

  const uint8_t* bp;
  s = f.Page(path[level], &bp);
  if (!s.ok()) return s;
  if (!BranchAsSeen(bp, counts[level], kl)) return Status::Ok();
  const size_t at = taken[level], pcount = counts[level];
  uint8_t entries[kBranchSpace + kMaxKeyLength + 8];  // the parent's, one more than a page may hold
  WidenBranch(bp, at, leafLast[0], leafLast[1], kl, entries);
  uint8_t head[12];
  std::memcpy(head, bp, 12);
  const uint32_t parentRight = Le32(bp + 8);
  // A parent that splits: PackNode's cut of a branch, a full first page
  // when the new entry is the last.
  const size_t kept = parentSplits ? (at + 1 == pcount ? cap : (pcount + 2) / 2) : pcount + 1;
  uint8_t grand[kPageSize], parentLinked[kPageSize];
  const uint8_t* last = entries + pcount * esz;  // the last entry of the highest page taking one
  if (parentSplits) {
    if (parentRight != kNoPage && (onPath(parentRight) || parentRight == sibling)) return Status::Ok();
    s = f.Page(path[top], &bp);
    if (!s.ok()) return s;
    if (!BranchAsSeen(bp, counts[top], kl)) return Status::Ok();
    uint8_t wider[kBranchSpace + kMaxKeyLength + 8];
    WidenBranch(bp, taken[top], entries + (kept - 1) * esz, entries + pcount * esz, kl, wider);
    EncodeBranch(grand, bp, Le32(bp + 4), Le32(bp + 8), wider, counts[top] + 1, kl);
    last = grand + 12 + counts[top] * esz;
    if (parentRight != kNoPage) {
      s = f.Page(parentRight, &bp);
      if (!s.ok()) return s;
      std::memcpy(parentLinked, bp, kPageSize);
    }
  }

  PatchedBranch above[kMostSplitLevels];
  size_t patched = 0;
  bool fits = false;
  s = PatchAbove(f, d, top, last, kl, above, &patched, &fits);
  if (!s.ok() || !fits) return s;
  uint8_t linked[kPageSize];
  if (sibling != kNoPage) {
    s = f.Page(sibling, &bp);
    if (!s.ok()) return s;
    std::memcpy(linked, bp, kPageSize);
  }

  // New pages in the order the general change takes them.
  const uint64_t sizeBefore = f.fileSize();
  uint32_t fresh = 0, freshBranch = 0;
  s = f.AllocateReused(&fresh);
  if (s.ok() && parentSplits) s = f.AllocateReused(&freshBranch);
  if (s.ok())
    for (const uint32_t page : {fresh, freshBranch})
      if (page != 0 && (onPath(page) || page == sibling || (parentSplits && page == parentRight) ||
                        (page == freshBranch && page == fresh)))
        s = Status(Code::kCorrupt, t.where + ": " + PageName(page) + ": the free list hands out a page in use");
  if (!s.ok()) {
    f.setFileSize(sizeBefore);
    return s;
  }
  PutBe32(entries + (at + 1) * esz + kl + 4, fresh);
  PutLe32(left + 8, fresh);
  if (sibling != kNoPage) PutLe32(linked + 4, fresh);
  uint8_t parent[kPageSize], parentHalf[kPageSize];
  EncodeBranch(parent, head, Le32(head + 4), parentSplits ? freshBranch : parentRight, entries, kept, kl);
  if (parentSplits) {
    EncodeBranch(parentHalf, head, path[level], parentRight, entries + kept * esz, pcount + 1 - kept, kl);
    PutBe32(grand + 12 + (taken[top] + 1) * esz + kl + 4, freshBranch);
    if (parentRight != kNoPage) PutLe32(parentLinked + 4, freshBranch);
  }

  s = f.Bump(t);
  if (!s.ok()) return s;
  const uint64_t epoch = f.epoch();
  s = f.WritePage(fresh, right);
  if (s.ok() && parentSplits) s = f.WritePage(freshBranch, parentHalf);
  if (s.ok()) s = f.WritePage(off, left);
  if (s.ok()) s = f.WritePage(path[level], parent);
  if (s.ok() && parentSplits) s = f.WritePage(path[top], grand);
  if (s.ok() && sibling != kNoPage) s = f.WritePage(sibling, linked);
  if (s.ok() && parentSplits && parentRight != kNoPage) s = f.WritePage(parentRight, parentLinked);
  for (size_t i = 0; s.ok() && i < patched; ++i) s = f.WritePage(above[i].offset, above[i].page);
  f.Touched();
  if (!s.ok()) return s;
  if (t.keys.epoch == epoch)
    t.keys.epoch =
        t.keys.SetCount(off, uint32_t(cut.cut)) && t.keys.InsertAfter(off, fresh, uint32_t(cut.count - cut.cut))
            ? f.epoch()
            : 0;
  *done = true;
  return Status::Ok();
}

}  // namespace

Status TreeInsert(FileImpl& f, TagState& t, std::string_view key, uint32_t recno, bool* added) {
  if (added) *added = false;
  bool done = false;
  const uint64_t epochBefore = f.epoch();
  SplitDescent way;
  Status fast = FastInsert(f, t, key, recno, &done, &way);
  if (!fast.ok() || done) {
    if (fast.ok() && added) *added = f.epoch() != epochBefore;
    return fast;
  }
  if (!f.generalSplits()) {
    Status split = FastSplit(f, t, key, recno, &done, way);
    if (!split.ok() || done) {
      if (split.ok() && added) *added = true;
      return split;
    }
  }
  Change c(f, t);
  size_t idx;
  Status s = c.Find(key, recno, &idx);
  if (!s.ok()) return s;
  Node& leaf = c.leaf();
  if (idx < leaf.count() && CompareEntry(leaf.key(idx), leaf.recnos[idx], key, recno) == 0) return Status::Ok();
  leaf.Insert(idx, key, recno);
  c.Dirty(leaf.offset);
  c.Inserted(leaf.offset, idx);
  s = c.Fix(idx == leaf.count() - 1);
  if (!s.ok()) {
    c.Abandon();
    return s;
  }
  const uint64_t epoch = f.epoch();
  s = c.Commit();
  if (s.ok() && added) *added = true;
  if (s.ok()) KeepKeyCounts(f, t, c, epoch);
  return s;
}

Status TreeRemove(FileImpl& f, TagState& t, std::string_view key, uint32_t recno) {
  if (!f.generalSplits()) {
    bool done = false;
    Status fast = FastRemove(f, t, key, recno, &done);
    if (!fast.ok() || done) return fast;
  }
  Change c(f, t);
  size_t idx;
  Status s = c.Find(key, recno, &idx);
  if (!s.ok()) return s;
  Node& leaf = c.leaf();
  if (idx >= leaf.count() || CompareEntry(leaf.key(idx), leaf.recnos[idx], key, recno) != 0)
    return Status(Code::kNotFound, t.where + ": no entry for record " + std::to_string(recno) + " with that key");
  leaf.Erase(idx);
  c.Dirty(leaf.offset);
  s = c.Fix(false);
  if (!s.ok()) {
    c.Abandon();
    return s;
  }
  const uint64_t epoch = f.epoch();
  s = c.Commit();
  if (s.ok()) KeepKeyCounts(f, t, c, epoch);
  return s;
}

}  // namespace xbase::cdx
