/*
 * Cuts single records out of blocks cached by their first record number; refusals for an early
 * read, a full budget or a failed block read all return false and change no cached block.
 */
#include "platform/xbase/read_ahead.h"

#include <algorithm>
#include <cstring>

namespace xbase {

bool ReadAhead::read(const DbfFile& dbf, uint32_t recno, std::string* out) {
  if (depth_ == 0 || ++reads_ <= kStartAfter) return false;
  const uint32_t length = dbf.recordLength();
  if (length == 0 || recno == 0 || recno > dbf.count()) return false;
  const uint32_t perBlock = static_cast<uint32_t>(std::max<size_t>(1, kBlockBytes / length));
  // With 200-byte records perBlock is 327, so record 1000 lies in the block from 982.
  const uint32_t first = (recno - 1) / perBlock * perBlock + 1;
  auto it = blocks_.find(first);
  if (it == blocks_.end()) {
    if (bytes_ + size_t{perBlock} * length > kMaxBytes) return false;
    const uint32_t n = std::min(perBlock, dbf.count() - first + 1);
    std::string block(size_t{n} * length, '\0');
    if (!dbf.readRecords(first, n, block.data()).ok()) return false;
    bytes_ += block.size();
    ++blocksRead_;
    it = blocks_.emplace(first, std::move(block)).first;
  }
  const size_t at = size_t{recno - first} * length;
  // Rows appended after the last block was read lie past its end.
  if (at + length > it->second.size()) return false;
  out->assign(it->second, at, length);
  return true;
}

void ReadAhead::drop() {
  blocks_.clear();
  bytes_ = 0;
  reads_ = 0;
}

}  // namespace xbase
