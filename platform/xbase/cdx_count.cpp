// CdxFile: a tag's entries counted from its pages, a level at a time, and
// the change mark as the file holds it now.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/xbase/cdx_file.h"
#include "platform/xbase/cdx_format.h"
#include "platform/xbase/cdx_impl.h"
#include "platform/xbase/file_lock.h"

namespace xbase {

namespace cdx {

bool FileImpl::MarkedNow() {
  uint8_t mark[4];
  if (map_.Covers(kChangeMarkOffset, sizeof mark)) {
    map_.Read(kChangeMarkOffset, mark, sizeof mark);
  } else if (!ReadAt(mark, sizeof mark, kChangeMarkOffset).ok()) {
    return true;
  }
  return std::memcmp(mark, kChangeMark, sizeof mark) == 0;
}

}  // namespace cdx

namespace {

// Pages closer than this are read in one run, the gap with them: a read
// costs more than the few pages between.
constexpr uint64_t kGapReadThrough = 64 * cdx::kPageSize;
constexpr uint64_t kRunMost = uint64_t{4} << 20;

}  // namespace

namespace cdx {

Status CountByLevel(FileImpl& f, const TagState& t, uint64_t* count) {
  *count = 0;
  f.MapNow();  // the level is read where the file is mapped, with no copy
  const uint64_t size = f.fileSize();
  const size_t entry = size_t{t.header.keyLength} + 8;
  std::vector<uint32_t> level{t.header.root};
  std::vector<uint32_t> below;
  std::vector<uint8_t> run;
  uint64_t pagesSeen = 0, total = 0;
  for (int depth = 0; depth < cdx::kMaxDepth; ++depth) {
    std::sort(level.begin(), level.end());
    if (std::adjacent_find(level.begin(), level.end()) != level.end())
      return f.Corrupt(t.where + ": a page is a child twice");
    pagesSeen += level.size();
    if (pagesSeen > f.pageLimit()) return f.Corrupt(t.where + ": more pages than the file holds");
    below.clear();
    int leaves = -1;  // unknown until the level's first page
    for (size_t i = 0; i < level.size();) {
      const uint64_t first = level[i];
      size_t j = i + 1;
      while (j < level.size() && level[j] - (uint64_t{level[j - 1]} + cdx::kPageSize) <= kGapReadThrough &&
             uint64_t{level[j]} + cdx::kPageSize - first <= kRunMost)
        ++j;
      const uint64_t end = uint64_t{level[j - 1]} + cdx::kPageSize;
      for (size_t k = i; k < j; ++k)
        if (level[k] % cdx::kPageSize != 0 || level[k] < cdx::kHeaderSize || uint64_t{level[k]} + cdx::kPageSize > size)
          return f.Corrupt(t.where + ": page " + std::to_string(level[k]) + " out of the file");
      // Where the file is mapped its pages are read there, with no copy.
      const uint8_t* base = f.MappedNow(first, end - first);
      if (base == nullptr) {
        run.resize(end - first);
        Status s = f.ReadAt(run.data(), run.size(), first);
        if (!s.ok()) return s;
        base = run.data();
      }
      for (size_t k = i; k < j; ++k) {
        const uint8_t* p = base + (level[k] - first);
        const bool leaf = (cdx::Le16(p) & cdx::kAttrLeaf) != 0;
        if (leaves >= 0 && leaf != (leaves == 1)) return f.Corrupt(t.where + ": leaf and branch pages on one level");
        leaves = leaf ? 1 : 0;
        const uint16_t n = cdx::Le16(p + 2);
        if (leaf) {
          total += n;
          continue;
        }
        if (n == 0 || size_t{n} * entry > cdx::kBranchSpace)
          return f.Corrupt(t.where + ": branch page " + std::to_string(level[k]) + " holds " + std::to_string(n) +
                           " entries");
        for (uint16_t e = 0; e < n; ++e) below.push_back(cdx::Be32(p + 12 + e * entry + t.header.keyLength + 4));
      }
      i = j;
    }
    if (leaves != 0) {
      *count = total;
      return Status::Ok();
    }
    level.swap(below);
  }
  return f.Corrupt(t.where + ": deeper than any tag");
}

}  // namespace cdx

Status CdxFile::CountKeysByLevel(size_t tag, uint64_t* count) {
  *count = 0;
  return impl_->Run([&] {
    if (tag >= impl_->tags().size()) return Status(Code::kInvalidArgument, "no tag number " + std::to_string(tag));
    return cdx::CountByLevel(*impl_, impl_->tags()[tag], count);
  });
}

bool CdxFile::ChangeLeftNow() const {
  if (!impl_->MarkedNow()) return false;
  // A writer at work holds the index lock for its whole change.
  return !RangeHeldElsewhere(impl_->fd(), kIndexLockOffset, 1) && !impl_->writeLocked();
}

}  // namespace xbase
