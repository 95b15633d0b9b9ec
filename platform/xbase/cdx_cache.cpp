#include "platform/xbase/cdx_cache.h"

#include <algorithm>
#include <cstring>

#include "platform/xbase/cdx_format.h"

namespace xbase::cdx {

OffsetMap::OffsetMap(size_t expected) {
  size_t n = 16;
  while (n < expected * 2) n *= 2;
  keys_.assign(n, 0);
  values_.assign(n, 0);
  mask_ = n - 1;
}

bool OffsetMap::Add(uint32_t offset, uint32_t value) {
  if (offset == UINT32_MAX) return false;
  return AddKey(offset + 1, value);
}

bool OffsetMap::AddKey(uint32_t key, uint32_t value) {
  if ((size_ + 1) * 2 > keys_.size()) Grow();
  for (size_t i = Slot(key);; i = (i + 1) & mask_) {
    if (keys_[i] == key) return false;
    if (keys_[i] == 0) {
      keys_[i] = key;
      values_[i] = value;
      ++size_;
      return true;
    }
  }
}

void OffsetMap::Put(uint32_t offset, uint32_t value) {
  if (offset == UINT32_MAX || Add(offset, value)) return;
  const uint32_t key = offset + 1;
  for (size_t i = Slot(key);; i = (i + 1) & mask_)
    if (keys_[i] == key) {
      values_[i] = value;
      return;
    }
}

void OffsetMap::Erase(uint32_t offset) {
  if (offset == UINT32_MAX) return;
  const uint32_t key = offset + 1;
  size_t i = Slot(key);
  while (keys_[i] != key) {
    if (keys_[i] == 0) return;
    i = (i + 1) & mask_;
  }
  // Backward shift: later entries of the run move into the hole when their
  // home slot does not lie between the hole and them.
  for (size_t j = (i + 1) & mask_; keys_[j] != 0; j = (j + 1) & mask_) {
    size_t home = Slot(keys_[j]);
    bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
    if (between) continue;
    keys_[i] = keys_[j];
    values_[i] = values_[j];
    i = j;
  }
  keys_[i] = 0;
  --size_;
}

void OffsetMap::Clear() {
  std::fill(keys_.begin(), keys_.end(), 0);
  size_ = 0;
}

void OffsetMap::Grow() {
  std::vector<uint32_t> keys = std::move(keys_), values = std::move(values_);
  keys_.assign(keys.size() * 2, 0);
  values_.assign(keys.size() * 2, 0);
  mask_ = keys_.size() - 1;
  size_ = 0;
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i]) AddKey(keys[i], values[i]);
}

PageCache::PageCache(size_t budgetBytes)
    : capacity_(std::max<size_t>(budgetBytes / (kPageSize + 32), 16)),
      firstSpare_(std::make_unique_for_overwrite<uint8_t[]>(kPageSize)),
      spare_(firstSpare_.get()) {}

size_t PageCache::TakeSlot(uint32_t offset) {
  size_t slot;
  int64_t found = index_.Find(offset);
  if (found >= 0) {
    slot = size_t(found);
  } else if (slots_.size() < capacity_) {
    slot = slots_.size();
    // Not zeroed: a slot is written before it is ever read. Every buffer
    // handed out since the last Clear belongs to a slot below this one or
    // is the spare, so this slot's own is free.
    if (slot % kChunkPages == 0 && slot / kChunkPages == chunks_.size())
      chunks_.push_back(std::make_unique_for_overwrite<uint8_t[]>(kChunkPages * kPageSize));
    slots_.push_back(Slot{0, false, chunks_[slot / kChunkPages].get() + (slot % kChunkPages) * kPageSize});
    index_.Add(offset, uint32_t(slot));
  } else {
    while (slots_[hand_].referenced) {
      slots_[hand_].referenced = false;
      hand_ = (hand_ + 1) % slots_.size();
    }
    slot = hand_;
    hand_ = (hand_ + 1) % slots_.size();
    index_.Erase(slots_[slot].offset);
    index_.Add(offset, uint32_t(slot));
  }
  slots_[slot].offset = offset;
  slots_[slot].referenced = true;
  return slot;
}

const uint8_t* PageCache::Store(uint32_t offset, const uint8_t* page) {
  uint8_t* data = slots_[TakeSlot(offset)].data;
  CopyBytes(data, page, kPageSize);
  return data;
}

const uint8_t* PageCache::StoreSpare(uint32_t offset) {
  Slot& s = slots_[TakeSlot(offset)];
  std::swap(s.data, spare_);
  return s.data;
}

void PageCache::Clear() {
  index_.Clear();
  slots_.clear();
  // Every chunk buffer is free again: the spare goes back to its own, bytes and all.
  if (spare_ != firstSpare_.get()) CopyBytes(firstSpare_.get(), spare_, kPageSize);
  spare_ = firstSpare_.get();
  hand_ = 0;
}

bool LeafCache::Take(uint32_t offset, Node* out) {
  const int64_t slot = index_.Find(offset);
  if (slot < 0) return false;
  Node& n = slots_[size_t(slot)];
  bytes_ -= Cost(n);
  *out = std::move(n);
  n = Node();
  index_.Erase(offset);
  free_.push_back(uint32_t(slot));
  return true;
}

void LeafCache::Drop(size_t slot) {
  Node& n = slots_[slot];
  bytes_ -= Cost(n);
  index_.Erase(n.offset);
  n = Node();
  free_.push_back(uint32_t(slot));
}

void LeafCache::Keep(Node&& n) {
  Erase(n.offset);
  const size_t cost = Cost(n);
  if (n.offset == 0 || cost > budget_) return;
  // At most once round: by then every leaf kept has gone.
  for (size_t seen = 0; bytes_ + cost > budget_ && seen < slots_.size(); ++seen) {
    hand_ = (hand_ + 1) % slots_.size();
    if (slots_[hand_].offset != 0) Drop(hand_);
  }
  size_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = slots_.size();
    slots_.emplace_back();
  }
  index_.Add(n.offset, uint32_t(slot));
  slots_[slot] = std::move(n);
  // Counted as the slot holds it: a short key text moved in is copied into
  // the buffer the slot kept from before, whose size Drop and Take count.
  bytes_ += Cost(slots_[slot]);
}

void LeafCache::Clear() {
  index_.Clear();
  slots_.clear();
  free_.clear();
  hand_ = 0;
  bytes_ = 0;
}

}  // namespace xbase::cdx
