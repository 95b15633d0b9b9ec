// The full structural check of a tag: what other engines rely on when they
// read a tree we wrote.
#include <set>

#include "platform/xbase/cdx_impl.h"

namespace xbase::cdx {

namespace {

// Key bytes a leaf page stores, summed from its raw entries.
size_t StoredKeyBytes(const uint8_t* page, uint16_t kl) {
  const size_t count = Le16(page + 2);
  const unsigned rb = page[20], db = page[21], bpe = page[23];
  const uint32_t dmask = page[18], tmask = page[19];
  size_t total = 0;
  for (size_t i = 0; i < count; ++i) {
    // An entry is a little-endian number of bpe bytes: rb bits of record number, then the count of
    // leading bytes shared with the entry before, then the count of trailing bytes left out. With
    // kl 10, 3 shared and 2 trailing, the page stores 5 bytes for that entry.
    uint64_t v = 0;
    for (unsigned b = 0; b < bpe; ++b) v |= uint64_t(page[24 + i * bpe + b]) << (8 * b);
    total += kl - ((v >> rb) & dmask) - ((v >> (rb + db)) & tmask);
  }
  return total;
}

}  // namespace

// Goes down the tree a whole level at a time. The offsets in level run left to right, so the
// neighbours there are what a page's sibling links must name. The first fault found ends the
// check.
Status CheckTree(FileImpl& f, const TagState& t) {
  auto fault = [&](uint32_t off, const std::string& what) {
    return Status(Code::kCorrupt, t.where + ": " + PageName(off) + ": " + what);
  };
  std::set<uint32_t> seen;
  std::vector<uint32_t> level{t.header.root};
  bool first = true;
  for (int depth = 0;; ++depth) {
    if (depth > kMaxDepth) return Status(Code::kCorrupt, t.where + ": the tree loops");
    std::vector<uint32_t> below;
    // Order is tracked afresh on each level, since the branches repeat keys of the leaves below.
    std::string lastKey;
    uint32_t lastRecno = 0;
    bool any = false;
    bool leaves = false;
    for (size_t i = 0; i < level.size(); ++i) {
      const uint32_t off = level[i];
      // The set spans all levels, so a child that points back up is caught as well as one shared
      // by two parents.
      if (!seen.insert(off).second) return fault(off, "a page reached twice");
      Node n;
      Status s = f.Load(t, off, &n);
      if (!s.ok()) return s;
      if (n.root() != first)
        return fault(off, first ? "the root lacks the root attribute" : "a root attribute below the root");
      if (i == 0) leaves = n.leaf();
      if (n.leaf() != leaves) return fault(off, "leaves at different depths");
      if (n.left != (i == 0 ? kNoPage : level[i - 1])) return fault(off, "wrong left sibling");
      if (n.right != (i + 1 == level.size() ? kNoPage : level[i + 1])) return fault(off, "wrong right sibling");
      if (n.count() == 0 && !first) return fault(off, "an empty page below the root");
      if (n.count() > 0) {
        // Equal counts as a fault too: under one key the record numbers must rise from page to
        // page.
        if (any && CompareEntry(n.key(0), n.recnos[0], lastKey, lastRecno) <= 0)
          return fault(off, "keys out of order across pages");
        lastKey.assign(n.lastKey());
        lastRecno = n.recnos.back();
        any = true;
      }
      if (n.leaf()) {
        const uint8_t* p;
        s = f.Page(off, &p);
        if (!s.ok()) return s;
        // Ten entries of 3 bytes with 40 stored key bytes must leave kLeafSpace - 70 free. An
        // empty root leaf is exempt.
        if (n.count() > 0 && Le16(p + 12) != kLeafSpace - n.count() * p[23] - StoredKeyBytes(p, t.header.keyLength))
          return fault(off, "wrong free space");
        continue;
      }
      // A branch entry carries both the key and the record number of its child's last entry; a
      // descent picks its child by them, so both must match exactly.
      for (size_t c = 0; c < n.count(); ++c) {
        Node child;
        s = f.Load(t, n.children[c], &child);
        if (!s.ok()) return s;
        if (child.count() == 0 || child.lastKey() != n.key(c) || child.recnos.back() != n.recnos[c])
          return fault(off, "a branch key that is not its child's last key");
        below.push_back(n.children[c]);
      }
    }
    if (leaves) return Status::Ok();
    level = std::move(below);
    first = false;
  }
}

}  // namespace xbase::cdx
