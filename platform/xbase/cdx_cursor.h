#pragma once
// CdxCursor: a position in one tag of a CdxFile, in stored order (keys
// ascending by bytes, record numbers breaking ties). A descending tag is
// stored ascending too: the owner walks it backwards (Last, Prev) and counts
// key numbers from the other end.
//
// A cursor may be bounded to a range [low, high] (scopes): an entry is in
// range when its key is >= low and its first high.size() bytes are <= high.
// Every positioning call keeps to the range; key numbers and counts are
// counted within it.
//
// The cursor keeps its entry (key, record number). When another writer
// changes the tag, the next call finds that entry again; if it was removed,
// Next and Prev go to the entries that follow and precede where it was, and
// KeyNo counts it where it would stand. A cursor follows its tag when the
// tags are rebuilt (the same number and name); a call on a tag that is gone
// gives kNotFound.
//
// Speed: with the pages in the cache, Next and Prev cost a few loads, Seek a
// descent of the tree, KeyNo a lookup in a table of leaf key counts that is
// built once per version of the file and follows this object's own changes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xbase/cdx_file.h"
#include "platform/xbase/cdx_format.h"

namespace xbase {

class CdxCursor {
 public:
  // REQUIRES: file outlives the cursor; tag < file->tagCount().
  CdxCursor(CdxFile* file, size_t tag);

  size_t tag() const { return tag_; }

  // Bounds the cursor to [low, high] (nullopt: open on that side). The
  // position becomes invalid.
  void SetRange(std::optional<std::string> low, std::optional<std::string> high);

  // Every positioning that descends the tree (First, Last, Seek, SeekLast,
  // SeekEntry) hands hint, with context, the record number of the entry it
  // will stand on as soon as the leaf holding it is read, before its checks
  // and its settling are done: the owner starts bringing in the row it reads
  // next. Where the entry lies on a sibling leaf no hint is given; a hint is
  // no promise (range and checks may still move or fail the cursor). The
  // hint must not call the cursor or its file. nullptr: none.
  using RowHint = void (*)(void* context, uint32_t recno);
  void SetRowHint(RowHint hint, void* context) {
    hint_ = hint;
    hintContext_ = context;
  }

  // First / last entry of the range; !Valid() when it is empty.
  Status First();
  Status Last();
  // REQUIRES: Valid(). The following / preceding entry; !Valid() past the end.
  Status Next();
  Status Prev();

  // REQUIRES: Valid(). Steps forward (or backward) to the nearest entry
  // whose record number pass(context, recno) accepts; !Valid() when the
  // range ends first. Reads the leaves as Next and Prev do, without their
  // work per entry, so a walk over many refused entries costs a few loads
  // each.
  Status Find(bool forward, bool (*pass)(const void* context, uint32_t recno), const void* context);

  // The first entry whose key is >= key, comparing key.size() bytes (a
  // shorter key matches every key that begins with it). The caller tells an
  // exact, soft or partial match by comparing key() with what it sought.
  // !Valid() when no entry of the range follows.
  Status Seek(std::string_view key);
  // The last entry whose first key.size() bytes are <= key (for descending
  // walks and the top of a range); !Valid() when none precedes.
  Status SeekLast(std::string_view key);
  // The entry (key, recno) itself (key padded to the key length): ok on it;
  // kNotFound when absent, the cursor then on the entry that follows (or
  // !Valid()).
  Status SeekEntry(std::string_view key, uint32_t recno);

  // REQUIRES: 1 <= n <= KeyCount(): goes to the n-th entry of the range;
  // other n leave the cursor !Valid().
  Status GoToKeyNo(uint64_t n);

  bool Valid() const { return valid_; }
  // REQUIRES: Valid(). The full key (key length bytes) and record number.
  std::string_view key() const { return key_; }
  uint32_t recno() const { return recno_; }

  // REQUIRES: Valid(). 1-based number of the entry within the range.
  Status KeyNo(uint64_t* n);
  // Entries in the range.
  Status KeyCount(uint64_t* n);

 private:
  enum class Move { kForward, kBackward };
  Status CheckTag(cdx::FileImpl& f);
  Status Resync(cdx::FileImpl& f);
  // The root page of the cursor's tag as last read: where a seek descends from.
  uint32_t RootOf(cdx::FileImpl& f) const;
  Status Place(cdx::FileImpl& f, const void* probe, Move settle);
  Status Settle(cdx::FileImpl& f, Move dir);
  // Find's walk over the leaves past this one; *end when none passes.
  Status SkipLeaves(cdx::FileImpl& f, bool forward, bool (*pass)(const void*, uint32_t), const void* context,
                    uint32_t* seen, bool* end);
  Status Step(cdx::FileImpl& f, Move dir);
  Status RangeCounts(cdx::FileImpl& f, uint64_t* before, uint64_t* end);
  Status Position(cdx::FileImpl& f, uint64_t* before);
  void TakeCurrent();
  int Side() const;  // of leaf_.key(idx_): -1 below the range, 1 above, 0 in it

  CdxFile* file_;
  size_t tag_;
  RowHint hint_ = nullptr;
  void* hintContext_ = nullptr;
  uint32_t tagHeader_ = 0;
  std::string tagName_;
  std::optional<std::string> low_, high_;

  bool valid_ = false;
  std::string key_;
  uint32_t recno_ = 0;

  // Where the entry stands, as of file epoch epoch_: leaf_.key(idx_) is the
  // entry when exact_, else the first entry after it (idx_ may be count()).
  cdx::Node leaf_;
  size_t idx_ = 0;
  bool exact_ = false;
  uint64_t epoch_ = 0;

  std::vector<uint32_t> skipRecnos_;  // a skipped leaf's record numbers
  uint64_t rangeEpoch_ = 0;
  uint64_t rangeBefore_ = 0, rangeEnd_ = 0;
};

}  // namespace xbase
