// Bulk build of a new tag: leaves packed in key order (full, or leaving the
// spec's reserve free), then each branch level over the one below, all
// written in large contiguous writes at the end of the file, the header last.
// A new tag directory is built the same way and named by one 4-byte write.
#include <algorithm>
#include <cstring>

#include "platform/xbase/cdx_impl.h"

namespace xbase::cdx {

namespace {

// Collects pages at consecutive offsets and writes them in large pieces.
class PageSink {
 public:
  explicit PageSink(FileImpl& f) : f_(f) {}
  Status Add(uint32_t offset, const uint8_t* page) {
    if (!buf_.empty() && offset != start_ + buf_.size()) {
      Status s = Flush();
      if (!s.ok()) return s;
    }
    if (buf_.empty()) start_ = offset;
    buf_.insert(buf_.end(), page, page + kPageSize);
    return buf_.size() >= (size_t(1) << 20) ? Flush() : Status::Ok();
  }
  Status Flush() {
    Status s = buf_.empty() ? Status::Ok() : f_.WriteAt(buf_.data(), buf_.size(), start_);
    buf_.clear();
    return s;
  }

 private:
  FileImpl& f_;
  uint64_t start_ = 0;
  std::vector<uint8_t> buf_;
};

// One level of the tree being built: pages are finished left to right; a
// finished page waits until the next one starts, which gives its right link.
class LevelWriter {
 public:
  LevelWriter(FileImpl& f, PageSink& sink, uint16_t kl, char pad, bool leaf) : f_(f), sink_(sink), pad_(pad) {
    node_.attr = leaf ? kAttrLeaf : 0;
    node_.keyLength = kl;
  }
  Node& node() { return node_; }
  // Finishes the current page; more: another page follows on this level.
  Status Finish(bool more, Node* up) {
    if (node_.offset == 0) {
      Status s = f_.Allocate(&node_.offset);
      if (!s.ok()) return s;
    }
    uint32_t next = kNoPage;
    if (more) {
      Status s = f_.Allocate(&next);
      if (!s.ok()) return s;
    }
    node_.right = next;
    if (!more && pages_ == 0) node_.attr |= kAttrRoot;
    if (node_.count() > 0) up->Insert(up->count(), node_.lastKey(), node_.recnos.back(), node_.offset);
    root_ = node_.offset;
    uint8_t page[kPageSize];
    EncodePage(node_, pad_, page);
    Status s = sink_.Add(node_.offset, page);
    ++pages_;
    node_.left = node_.offset;
    node_.offset = next;
    node_.Clear();
    return s;
  }
  size_t pages() const { return pages_; }
  uint32_t root() const { return root_; }

 private:
  FileImpl& f_;
  PageSink& sink_;
  char pad_;
  Node node_;
  size_t pages_ = 0;
  uint32_t root_ = 0;
};

}  // namespace

namespace {

// The tree of entries written at the end of the file; *root gets its root page.
Status BuildTree(FileImpl& f, uint16_t kl, char pad, uint16_t leafReserve, const std::vector<CdxKeyEntry>& entries,
                 uint32_t* rootOut) {
  PageSink sink(f);
  Status s;

  // Leaves, each packed while the next entry fits.
  const size_t leafRoom = kLeafSpace - std::min<size_t>(leafReserve, kLeafSpace / 2);
  Node up;
  up.keyLength = kl;
  LevelWriter leaves(f, sink, kl, pad, true);
  size_t bytes = 0;
  uint32_t maxRecno = 0;
  std::string_view prev;
  size_t prevTrail = 0;
  for (const CdxKeyEntry& e : entries) {
    Node& n = leaves.node();
    size_t trail = KeyTrail(e.key, pad);
    size_t stored = n.count() == 0 ? kl - trail : kl - trail - DuplicateCount(prev, prevTrail, e.key, trail);
    uint32_t mr = std::max(maxRecno, e.recno);
    if (n.count() > 0 && bytes + stored + (n.count() + 1) * LeafEntryBytes(kl, mr) > leafRoom) {
      s = leaves.Finish(true, &up);
      if (!s.ok()) return s;
      stored = kl - trail;
      mr = e.recno;
      bytes = 0;
    }
    n.Insert(n.count(), e.key, e.recno);
    bytes += stored;
    maxRecno = mr;
    prev = e.key;
    prevTrail = trail;
  }
  s = leaves.Finish(false, &up);
  if (!s.ok()) return s;
  uint32_t root = leaves.root();

  // Branch levels until one page holds the level.
  const size_t cap = BranchCapacity(kl) - (leafReserve ? BranchCapacity(kl) / 8 : 0);
  while (up.count() > 1) {
    Node level = std::move(up);
    up = Node();
    up.keyLength = kl;
    LevelWriter branches(f, sink, kl, pad, false);
    for (size_t i = 0; i < level.count(); ++i) {
      Node& n = branches.node();
      if (n.count() == cap) {
        s = branches.Finish(true, &up);
        if (!s.ok()) return s;
      }
      n.Insert(n.count(), level.key(i), level.recnos[i], level.children[i]);
    }
    s = branches.Finish(false, &up);
    if (!s.ok()) return s;
    root = branches.root();
  }
  s = sink.Flush();
  if (s.ok()) *rootOut = root;
  return s;
}

}  // namespace

Status BuildTag(FileImpl& f, const CdxNewTag& spec, const std::vector<CdxKeyEntry>& entries, uint32_t* header) {
  const uint64_t sizeBefore = f.fileSize();
  auto fail = [&](Status s) {
    f.setFileSize(sizeBefore);
    return s;
  };
  uint32_t second, root = 0;
  Status s = f.Allocate(header);
  if (s.ok()) s = f.Allocate(&second);
  if (s.ok()) s = BuildTree(f, spec.keyLength, CdxPadByte(spec.kind), spec.leafReserve, entries, &root);
  if (!s.ok()) return fail(s);

  Header h;
  h.root = root;
  h.keyLength = spec.keyLength;
  h.options = kOptCompact | kOptCompound | (spec.unique ? kOptUnique : 0) | (spec.condition.empty() ? 0 : kOptFor);
  h.descending = spec.descending;
  h.key = spec.key;
  h.condition = spec.condition;
  uint8_t buf[kHeaderSize];
  FormatHeader(h, buf);
  s = f.WriteAt(buf, kHeaderSize, *header);
  return s.ok() ? s : fail(s);
}

Status WriteDirectory(FileImpl& f, std::vector<CdxKeyEntry> named) {
  std::sort(named.begin(), named.end(), [](const CdxKeyEntry& a, const CdxKeyEntry& b) {
    return CompareEntry(a.key, a.recno, b.key, b.recno) < 0;
  });
  const uint64_t sizeBefore = f.fileSize();
  uint32_t root = 0;
  Status s = BuildTree(f, f.dir().header.keyLength, ' ', 0, named, &root);
  if (!s.ok()) {
    f.setFileSize(sizeBefore);
    return s;
  }
  s = f.Bump(f.dir());  // readers drop what they know of the tag list
  if (s.ok()) s = f.PutDirectoryRoot(root);
  return s;
}

}  // namespace xbase::cdx
