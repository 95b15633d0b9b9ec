#pragma once
// Bounded caches for the cdx_* files: 512-byte index pages, evicting by the
// clock (second chance) rule, and decoded leaves for writers. The owner
// clears both whenever the file's version counters show that another writer
// changed the file, and drops a page from both when it writes the page.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/xbase/cdx_format.h"
#include "platform/xbase/cdx_map.h"

namespace xbase::cdx {

// Page offset -> small number, open addressing; offset 0 is never a page.
class OffsetMap {
 public:
  explicit OffsetMap(size_t expected = 16);
  // The value for offset, or -1. Inline: every page read and write asks it.
  int64_t Find(uint32_t offset) const {
    // Slots hold offset + 1, so 0 marks an empty slot and page 0 (the tag
    // directory) is a key like any other.
    if (offset == UINT32_MAX) return -1;
    const uint32_t key = offset + 1;
    for (size_t i = Slot(key);; i = (i + 1) & mask_) {
      if (keys_[i] == key) return values_[i];
      if (keys_[i] == 0) return -1;
    }
  }
  // Inserts or replaces.
  void Put(uint32_t offset, uint32_t value);
  // false when offset was there already (value untouched).
  bool Add(uint32_t offset, uint32_t value);
  void Erase(uint32_t offset);
  void Clear();

 private:
  size_t Slot(uint32_t key) const { return (key / 512u * 0x9E3779B1u) & mask_; }
  bool AddKey(uint32_t key, uint32_t value);
  void Grow();
  std::vector<uint32_t> keys_;
  std::vector<uint32_t> values_;
  size_t mask_ = 0;
  size_t size_ = 0;
};

class PageCache {
 public:
  explicit PageCache(size_t budgetBytes);

  // The pages held: it grows with every page stored anew until the cache is
  // full, and only Clear lowers it.
  size_t size() const { return slots_.size(); }
  // The cached page at offset, or nullptr. The pointer stays valid until the
  // next Store, StoreSpare or Clear.
  const uint8_t* Find(uint32_t offset) {
    const int64_t slot = index_.Find(offset);
    if (slot < 0) return nullptr;
    slots_[size_t(slot)].referenced = true;
    return slots_[size_t(slot)].data;
  }
  // Keeps a copy of the 512 bytes at page for offset (replacing an older copy).
  const uint8_t* Store(uint32_t offset, const uint8_t* page);
  // A page buffer of the cache's that holds no page: a writer builds a page
  // in it, and once the page is written StoreSpare makes those bytes the
  // cached page at offset, without copying them (the buffer they replace
  // becomes the spare).
  uint8_t* Spare() { return spare_; }
  const uint8_t* StoreSpare(uint32_t offset);
  // Store and StoreSpare for a page only when a copy of it is cached: a
  // page rewritten through the mapping is read there under the write lock,
  // and a copy it never had need not be made.
  void Update(uint32_t offset, const uint8_t* page) {
    if (const int64_t slot = index_.Find(offset); slot >= 0) CopyBytes(slots_[size_t(slot)].data, page, kPageSize);
  }
  void UpdateSpare(uint32_t offset) {
    if (const int64_t slot = index_.Find(offset); slot >= 0) std::swap(slots_[size_t(slot)].data, spare_);
  }
  void Clear();

 private:
  static constexpr size_t kChunkPages = 256;
  struct Slot {
    uint32_t offset = 0;
    bool referenced = false;
    uint8_t* data = nullptr;  // a page buffer of chunks_ or the first spare
  };
  size_t TakeSlot(uint32_t offset);  // the slot for offset, in the cache or given up for it

  size_t capacity_;
  std::vector<Slot> slots_;
  std::vector<std::unique_ptr<uint8_t[]>> chunks_;  // slot i's buffer at first: page i of them
  std::unique_ptr<uint8_t[]> firstSpare_;
  uint8_t* spare_;
  OffsetMap index_;
  size_t hand_ = 0;
};

// Leaves as a writer left them, decoded and measured, so the next change to
// the same leaf neither decodes nor measures it again. A leaf is taken out
// while a change works on it and kept again once it is written; past the
// budget, the leaves kept longest ago go first.
class LeafCache {
 public:
  explicit LeafCache(size_t budgetBytes) : budget_(budgetBytes) {}
  // Moves the leaf at offset into *out and forgets it; false when absent.
  bool Take(uint32_t offset, Node* out);
  // Keeps n, which must be what the file holds at n.offset.
  void Keep(Node&& n);
  void Erase(uint32_t offset) {
    const int64_t slot = index_.Find(offset);
    if (slot >= 0) Drop(size_t(slot));
  }
  void Clear();
  size_t bytes() const { return bytes_; }  // what the leaves kept take, as counted against the budget

 private:
  static size_t Cost(const Node& n) {
    return n.keys.capacity() + 4 * n.recnos.capacity() + 2 * (n.sizes.trail.capacity() + n.sizes.stored.capacity()) +
           sizeof(Node);
  }
  void Drop(size_t slot);
  OffsetMap index_;          // offset -> slot
  std::vector<Node> slots_;  // offset 0: free
  std::vector<uint32_t> free_;
  size_t hand_ = 0;  // next slot to give up when over budget
  size_t bytes_ = 0;
  size_t budget_;
};

}  // namespace xbase::cdx
