#pragma once
// The on-disk layout of a CDX file, for the cdx_* files only: tag headers,
// branch pages and compressed leaf pages, decoded into Node and encoded back.
//
// Layout (all pages 512 bytes; header fields little-endian, branch record
// numbers and child offsets big-endian):
// - A tag header is 1,024 bytes: root (0), free list (4), version counter (8),
//   key length (12), options (14), signature (15), descending flag (502), then
//   the offset and length of the FOR text (504, 506) and of the key text
//   (508, 510) inside the expression pool (512..1023), lengths counting the NUL.
//   The file begins with the tag directory's header: a tag whose keys are the
//   tag names (10 bytes) and whose record numbers are their header offsets.
// - Every page begins with attributes (0 branch, 1 root, 2 leaf), key count,
//   left and right siblings (-1 for none).
// - Branch entries from byte 12: key, record number, child offset; the key
//   and record number are those of the child's last (greatest) entry.
// - Leaf pages: free space (12), record mask (14, 4 bytes), duplicate and
//   trailing masks (18, 19), their bit counts (20..22), bytes per entry (23);
//   entries from byte 24 (record number, duplicate count, trailing count, low
//   bits first); key bytes packed from the page end backwards, each key
//   storing what is not shared with the previous key nor trailing pad.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/status.h"

namespace xbase::cdx {

inline constexpr uint32_t kPageSize = 512;
inline constexpr uint32_t kHeaderSize = 1024;
inline constexpr uint32_t kNoPage = 0xFFFFFFFFu;
inline constexpr uint16_t kMaxKeyLength = 240;
inline constexpr uint16_t kTagNameLength = 10;
inline constexpr uint16_t kAttrRoot = 1;
inline constexpr uint16_t kAttrLeaf = 2;
inline constexpr size_t kLeafSpace = kPageSize - 24;
inline constexpr size_t kBranchSpace = kPageSize - 12;
inline constexpr size_t kPoolSize = 512;

inline constexpr uint8_t kOptUnique = 0x01;
inline constexpr uint8_t kOptFor = 0x08;
inline constexpr uint8_t kOptCompact = 0x20;
inline constexpr uint8_t kOptCompound = 0x40;
inline constexpr uint8_t kOptStructural = 0x80;

inline constexpr uint32_t kVersionOffset = 8;   // inside a tag header
inline constexpr uint32_t kOptionsOffset = 14;  // inside a tag header
// The change mark: 4 bytes in the directory header's reserved area, "CHNG"
// while a writer is changing the file, zero otherwise. Other engines leave
// the area alone (or zero it when they rewrite the header).
inline constexpr uint32_t kChangeMarkOffset = 0x100;
inline constexpr char kChangeMark[4] = {'C', 'H', 'N', 'G'};
// Our list of pages that changes freed, for later changes to take again: the
// first (0 for none) at this offset of the directory header, each free page
// holding the next in its first 4 bytes (little-endian). Other engines
// neither read nor take these pages; one that zeroes the header only leaves
// them unused.
inline constexpr uint32_t kFreeListOffset = 0x104;
// Rows appended and not yet committed, whose keys come at their commit: up
// to kPendingSlots record numbers (little-endian, 0 for a free slot) from
// this offset of the directory header.
inline constexpr uint32_t kPendingOffset = 0x108;
inline constexpr size_t kPendingSlots = 32;

struct Header {
  uint32_t root = 0;
  uint32_t freeList = 0;
  uint32_t version = 0;
  uint16_t keyLength = 0;
  uint8_t options = 0;
  bool descending = false;
  std::string key;  // expression texts, without the NUL
  std::string condition;
};

// Parses a 1,024-byte header; where names it in messages.
Status ParseHeader(const uint8_t* buf, const std::string& where, Header* out);
// REQUIRES: key.size() + condition.size() + 2 <= kPoolSize.
void FormatHeader(const Header& h, uint8_t* buf);

struct Node {
  uint32_t offset = 0;
  uint16_t attr = 0;
  uint32_t left = kNoPage;
  uint32_t right = kNoPage;
  uint16_t keyLength = 0;
  std::string keys;  // count() keys of keyLength bytes, back to back
  std::vector<uint32_t> recnos;
  std::vector<uint32_t> children;  // branch pages only
  // Leaves: per entry the pad bytes cut off and the key bytes stored after
  // the previous entry, as the encoder counts them (Measured). Insert, Erase
  // and Set keep them current; other changes drop them.
  struct Sizes {
    std::vector<uint16_t> trail, stored;
    char pad = 0;
    bool valid = false;
  };
  mutable Sizes sizes;

  bool leaf() const { return (attr & kAttrLeaf) != 0; }
  bool root() const { return (attr & kAttrRoot) != 0; }
  size_t count() const { return recnos.size(); }
  std::string_view key(size_t i) const { return std::string_view(keys).substr(i * keyLength, keyLength); }
  std::string_view lastKey() const { return key(count() - 1); }

  void Insert(size_t i, std::string_view key, uint32_t recno, uint32_t child = 0);
  void Erase(size_t i);
  void Set(size_t i, std::string_view key, uint32_t recno);
  // Moves entries [from, count) to the end of other.
  void MoveTail(size_t from, Node* other);
  void Append(const Node& other);
  void Clear();

 private:
  void Remeasure(size_t i);  // stored[i] after key i or key i - 1 changed
};

// n's entry sizes for pad, measured when not current.
const Node::Sizes& Measured(const Node& n, char pad);

// Pad bytes at the end of key, and the leading bytes a and b share.
size_t KeyTrail(std::string_view key, char pad);
size_t SharedPrefix(std::string_view a, std::string_view b);
// The duplicate count a leaf entry stores for key after prev (each with the
// pad bytes it ends with): the shared leading bytes, but none of either
// key's trailing pad. Other engines may count prev's pad as shared too; not
// doing so costs a byte now and then and is read right by every reader,
// also those that rebuild a key's cut-off pad as NULs.
inline size_t DuplicateCount(std::string_view prev, size_t prevTrail, std::string_view key, size_t trail) {
  size_t limit = key.size() - (trail > prevTrail ? trail : prevTrail);
  size_t shared = SharedPrefix(prev, key);
  return shared < limit ? shared : limit;
}

// Compares (a, ra) with (b, rb): keys by bytes, then record numbers.
int CompareEntry(std::string_view a, uint32_t ra, std::string_view b, uint32_t rb);

// Decodes a page of a tag with keyLength and pad byte. Checks that counts,
// bit counts and key bytes fit the page and that entries ascend.
Status DecodePage(const uint8_t* page, uint32_t offset, uint16_t keyLength, char pad, const std::string& where,
                  Node* out);
// Whether DecodePage builds keys of 9 to 32 bytes in vector registers where
// the processor has them (the default) or byte by byte, as everywhere else;
// tests decode both ways. Returns the setting before.
bool DecodeLeavesInVectors(bool on);

// The record numbers of a leaf page alone (no keys), with its siblings;
// false when the page is not a leaf whose counts fit it (DecodePage tells
// what is wrong).
bool LeafRecnos(const uint8_t* page, std::vector<uint32_t>* recnos, uint32_t* left, uint32_t* right);

// Gives leaf n, just decoded from page, the entry sizes Measured would count,
// taken from the page's counts where they are the encoder's (they are not
// always on pages of other engines); else they stay to be measured.
void AdoptLeafSizes(const uint8_t* page, char pad, Node* n);

size_t BranchCapacity(uint16_t keyLength);
// Bytes per leaf entry for the largest record number of a page.
unsigned LeafEntryBytes(uint16_t keyLength, uint32_t maxRecno);
// Entry and key bytes the leaf takes; > kLeafSpace when it overflows a page.
size_t LeafBytes(const Node& n, char pad);

// Encodes n (leaf or branch by n.attr). REQUIRES it fits: LeafBytes <=
// kLeafSpace, or count <= BranchCapacity.
void EncodePage(const Node& n, char pad, uint8_t* page);
// The page of leaf n, whose entry i was inserted into the leaf whose page is
// before, written by moving the bytes of before instead of encoding every
// entry again. False (page unspecified) when the entry layout changes or
// before does not hold n's other entries.
bool PatchLeafInsert(const uint8_t* before, const Node& n, size_t i, char pad, uint8_t* page);

// Inserts (key, recno) straight into the encoded leaf page before, writing
// page as EncodePage would write the leaf with the entry added, without
// decoding the leaf. kPresent: the entry is there already; kFull: the leaf
// would overflow its page; kDeclined: the page is not one read with
// confidence here (the caller decodes it instead, and reports what is wrong
// with it). page is written only for kInserted.
struct LeafInsert {
  enum Result { kInserted, kPresent, kFull, kDeclined } result = kDeclined;
  size_t at = 0;     // the entry's index
  size_t count = 0;  // entries on the page after the insert
  size_t used = 0;   // entry and key bytes after the insert (kInserted, kFull)
};
LeafInsert InsertIntoLeafPage(const uint8_t* before, uint16_t keyLength, char pad, std::string_view key, uint32_t recno,
                              uint8_t* page);

// Removes (key, recno) straight from the encoded leaf page before, writing
// page as EncodePage would write the leaf without it, without decoding the
// leaf. kAbsent: no such entry; kDeclined: the page is not one read with
// confidence here, the entry is its only one, or the entries would narrow
// (the caller decodes it). page is written only for kRemoved.
struct LeafRemove {
  enum Result { kRemoved, kAbsent, kDeclined } result = kDeclined;
  size_t at = 0;     // the entry's index
  size_t count = 0;  // entries on the page after the removal
  size_t used = 0;   // entry and key bytes after the removal
};
LeafRemove RemoveFromLeafPage(const uint8_t* before, uint16_t keyLength, char pad, std::string_view key, uint32_t recno,
                              uint8_t* page);
// The last entry of a leaf page laid out as our encoder lays it out: its
// key (keyLength bytes, padded) into key, its record number into *recno.
// Read from the end, through the entries whose keys it shares bytes with.
// False for a page it cannot read with confidence.
bool LeafLastEntry(const uint8_t* page, uint16_t keyLength, char pad, char* key, uint32_t* recno);
// The first entry of such a page, in the same way.
bool LeafFirstEntry(const uint8_t* page, uint16_t keyLength, char pad, char* key, uint32_t* recno);

// Start indexes of runs of n's entries that each fit one page; {0} when all
// fit. fillLeft packs the first pages full (for appends at the end);
// otherwise two pages share the entries evenly.
std::vector<size_t> PackNode(const Node& n, char pad, bool fillLeft);

// Splits the full leaf page before for one more entry straight from its
// bytes, without decoding it into a Node: left and right get the pages
// EncodePage writes for the two halves PackNode cuts of the leaf with
// (key, recno) added (filling the first when the entry is the last). Links:
// left keeps before's left and points right at kNoPage (the caller's new
// page goes there); right points left at offset, right at before's right.
// kPresent: the entry is there already. kDeclined (pages unspecified): the
// leaf takes the entry without splitting or does not split in two, or the
// page is not one read with confidence here (another layout, counts the
// encoder would not write, keys out of order): the caller decodes it.
struct LeafSplit {
  enum Result { kSplit, kPresent, kDeclined } result = kDeclined;
  size_t at = 0;     // the new entry's index
  size_t cut = 0;    // entries on the left page
  size_t count = 0;  // entries on both
  // Each page's last entry, for the branch entries that name the pages.
  char leftLast[kMaxKeyLength], rightLast[kMaxKeyLength];
  uint32_t leftLastRecno = 0, rightLastRecno = 0;
};
LeafSplit SplitLeafPage(const uint8_t* before, uint32_t offset, uint16_t keyLength, char pad, std::string_view key,
                        uint32_t recno, uint8_t* left, uint8_t* right);

std::string PageName(uint32_t offset);  // "page 0x1A00"

// Little- and big-endian field access.
inline uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint32_t Be32(const uint8_t* p) {
  return uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
}
inline void PutLe16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void PutLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline void PutBe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[3 - i] = uint8_t(v >> (8 * i));
}

}  // namespace xbase::cdx
