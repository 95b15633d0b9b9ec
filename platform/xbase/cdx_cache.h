#pragma once
// A bounded cache of 512-byte index pages for the cdx_* files, evicting by
// the clock (second chance) rule. The owner clears it whenever the file's
// version counters show that another writer changed the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace xbase::cdx {

// Page offset -> small number, open addressing; offset 0 is never a page.
class OffsetMap {
 public:
  explicit OffsetMap(size_t expected = 16);
  // The value for offset, or -1.
  int64_t Find(uint32_t offset) const;
  // Inserts or replaces.
  void Put(uint32_t offset, uint32_t value);
  // false when offset was there already (value untouched).
  bool Add(uint32_t offset, uint32_t value);
  void Erase(uint32_t offset);
  void Clear();

 private:
  size_t Slot(uint32_t offset) const { return (offset / 512u * 0x9E3779B1u) & mask_; }
  void Grow();
  std::vector<uint32_t> keys_;
  std::vector<uint32_t> values_;
  size_t mask_ = 0;
  size_t size_ = 0;
};

class PageCache {
 public:
  explicit PageCache(size_t budgetBytes);

  // The cached page at offset, or nullptr. The pointer stays valid until the
  // next Store or Clear.
  const uint8_t* Find(uint32_t offset);
  // Keeps a copy of the 512 bytes at page for offset (replacing an older copy).
  const uint8_t* Store(uint32_t offset, const uint8_t* page);
  void Clear();

 private:
  static constexpr size_t kChunkPages = 256;
  struct Slot {
    uint32_t offset = 0;
    bool referenced = false;
  };
  uint8_t* SlotData(size_t slot);

  size_t capacity_;
  std::vector<Slot> slots_;
  std::vector<std::unique_ptr<uint8_t[]>> chunks_;
  OffsetMap index_;
  size_t hand_ = 0;
};

}  // namespace xbase::cdx
