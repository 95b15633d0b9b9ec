#include "platform/xbase/cdx_format.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace xbase::cdx {

namespace {

Status Corrupt(const std::string& where, uint32_t offset, const char* what) {
  return Status(Code::kCorrupt, where + ": " + PageName(offset) + ": " + what);
}

// Copies of a few key bytes (the two ranges apart), in words that overlap
// at the end rather than a tail of single bytes: the string instructions
// compilers emit for short variable-length copies start slowly, and a tail
// by bits costs a mispredicted branch or two per key.
[[gnu::always_inline]] inline void CopySmall(char* to, const char* from, size_t n) {
  if (n >= 16) {
    for (; n > 16; n -= 16, to += 16, from += 16) std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

// A leaf entry of bpe bytes (low byte first) at e, on a page ending at end.
[[gnu::always_inline]] inline uint64_t LoadEntry(const uint8_t* e, unsigned bpe, const uint8_t* end) {
  uint64_t v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    if (e + 8 <= end) {
      std::memcpy(&v, e, 8);
      return bpe >= 8 ? v : v & ((uint64_t(1) << (8 * bpe)) - 1);
    }
  }
  for (unsigned b = 0; b < bpe; ++b) v |= uint64_t(e[b]) << (8 * b);
  return v;
}

// REQUIRES: v < 2^(8 * bpe), so a wide store writes zeros past the entry.
[[gnu::always_inline]] inline void StoreEntry(uint8_t* e, unsigned bpe, uint64_t v, const uint8_t* end) {
  if constexpr (std::endian::native == std::endian::little) {
    if (e + 8 <= end) {
      std::memcpy(e, &v, 8);
      return;
    }
  }
  for (unsigned b = 0; b < bpe; ++b) e[b] = uint8_t(v >> (8 * b));
}

unsigned BitLength(uint32_t v) { return unsigned(std::bit_width(v)); }

// Duplicate and trailing bit counts: enough for a count of keyLength.
unsigned CountBits(uint16_t keyLength) { return BitLength(keyLength); }

// The ten bytes at 14 of a leaf page that describe its entries (record
// number mask, count masks, bit widths, entry width), for entries of bpe
// bytes of key length kl.
void PutLeafLayout(uint8_t* at, uint16_t kl, unsigned bpe) {
  const unsigned db = CountBits(kl), tb = db, rb = bpe * 8 - db - tb;
  PutLe32(at, rb >= 32 ? 0xFFFFFFFFu : (1u << rb) - 1);
  at[4] = uint8_t((1u << db) - 1);
  at[5] = uint8_t((1u << tb) - 1);
  at[6] = uint8_t(rb);
  at[7] = uint8_t(db);
  at[8] = uint8_t(tb);
  at[9] = uint8_t(bpe);
}

// Whether leaf page p describes its entries as our encoder does for bpe.
bool HasLeafLayout(const uint8_t* p, uint16_t kl, unsigned bpe) {
  uint8_t layout[10];
  PutLeafLayout(layout, kl, bpe);
  return std::memcmp(p + 14, layout, sizeof layout) == 0;
}

// The entry layout of a leaf page that an insert or split may work on in
// place: a leaf with entries, for a key of kl bytes, laid out as our
// encoder lays out its width; else false (the page is decoded instead).
struct LeafHead {
  size_t count;
  unsigned bpe, db, tb, rb;
  uint32_t rmask;
  unsigned cmask;
};
bool ReadLeafHead(const uint8_t* p, uint16_t kl, std::string_view key, LeafHead* h) {
  const uint16_t attr = Le16(p);
  h->count = Le16(p + 2);
  if (attr > 3 || !(attr & kAttrLeaf) || h->count == 0 || key.size() != kl || kl == 0 || kl > kMaxKeyLength)
    return false;
  h->bpe = p[23];
  h->db = h->tb = CountBits(kl);
  if (h->bpe < 3 || h->bpe > 8 || h->bpe * 8 <= h->db + h->tb || h->count * h->bpe > kLeafSpace) return false;
  h->rb = h->bpe * 8 - h->db - h->tb;
  h->rmask = h->rb >= 32 ? 0xFFFFFFFFu : (1u << h->rb) - 1;
  h->cmask = (1u << h->db) - 1;
  return HasLeafLayout(p, kl, h->bpe);
}

}  // namespace

namespace {
// KeyTrail, inline where a leaf insert measures its key.
[[gnu::always_inline]] inline size_t PadBytesAtEnd(const char* key, size_t size, char pad) {
  const uint64_t word = 0x0101010101010101ull * static_cast<unsigned char>(pad);
  size_t n = 0;
  while (n + 8 <= size) {
    uint64_t w;
    std::memcpy(&w, key + size - n - 8, 8);
    if (w != word) break;
    n += 8;
  }
  while (n < size && key[size - 1 - n] == pad) ++n;
  return n;
}
}  // namespace

// Both scan a word at a time: keys are compared and measured on every change.
size_t KeyTrail(std::string_view key, char pad) { return PadBytesAtEnd(key.data(), key.size(), pad); }

namespace {
// The leading bytes of a and b (m each) that agree.
[[gnu::always_inline]] inline size_t SharedBytes(const char* a, const char* b, size_t m) {
  size_t n = 0;
  for (; n + 8 <= m; n += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) {
      if constexpr (std::endian::native == std::endian::little)
        return n + size_t(__builtin_ctzll(x ^ y) / 8);  // the lowest differing byte
      break;
    }
  }
  while (n < m && a[n] == b[n]) ++n;
  return n;
}
}  // namespace

size_t SharedPrefix(std::string_view a, std::string_view b) {
  return SharedBytes(a.data(), b.data(), std::min(a.size(), b.size()));
}

std::string PageName(uint32_t offset) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "page 0x%X", offset);
  return buf;
}

Status ParseHeader(const uint8_t* b, const std::string& where, Header* h) {
  h->root = Le32(b);
  h->freeList = Le32(b + 4);
  h->version = Le32(b + 8);
  h->keyLength = Le16(b + 12);
  h->options = b[14];
  h->descending = Le16(b + 502) != 0;
  if (!(h->options & kOptCompact)) return Status(Code::kNotSupported, where + ": not a compact index header");
  if (h->keyLength == 0 || h->keyLength > kMaxKeyLength)
    return Status(Code::kCorrupt, where + ": key length " + std::to_string(h->keyLength) + " out of range");
  auto text = [b](uint16_t pos, uint16_t len, std::string* out) {
    if (pos > kPoolSize || len > kPoolSize - pos) return false;
    const char* s = reinterpret_cast<const char*>(b) + 512 + pos;
    out->assign(s, strnlen(s, len));
    return true;
  };
  if (!text(Le16(b + 504), Le16(b + 506), &h->condition) || !text(Le16(b + 508), Le16(b + 510), &h->key))
    return Status(Code::kCorrupt, where + ": expression texts lie outside the header");
  return Status::Ok();
}

void FormatHeader(const Header& h, uint8_t* b) {
  std::memset(b, 0, kHeaderSize);
  PutLe32(b, h.root);
  PutLe32(b + 4, h.freeList);
  PutLe32(b + 8, h.version);
  PutLe16(b + 12, h.keyLength);
  b[14] = h.options;
  b[15] = 1;                               // signature
  PutLe16(b + 16, uint16_t(kHeaderSize));  // header and page sizes, as other engines note them
  PutLe16(b + 18, uint16_t(kPageSize));
  PutLe16(b + 502, h.descending ? 1 : 0);
  uint16_t keyLen = uint16_t(h.key.size() + 1);
  std::memcpy(b + 512, h.key.data(), h.key.size());
  std::memcpy(b + 512 + keyLen, h.condition.data(), h.condition.size());
  PutLe16(b + 504, keyLen);
  PutLe16(b + 506, uint16_t(h.condition.size() + 1));
  PutLe16(b + 508, 0);
  PutLe16(b + 510, keyLen);
}

const Node::Sizes& Measured(const Node& n, char pad) {
  Node::Sizes& m = n.sizes;
  if (m.valid && m.pad == pad && m.trail.size() == n.count()) return m;
  const size_t count = n.count();
  m.trail.resize(count);
  m.stored.resize(count);
  for (size_t i = 0; i < count; ++i) {
    std::string_view k = n.key(i);
    size_t trail = KeyTrail(k, pad);
    size_t dup = i == 0 ? 0 : DuplicateCount(n.key(i - 1), m.trail[i - 1], k, trail);
    m.trail[i] = uint16_t(trail);
    m.stored[i] = uint16_t(k.size() - trail - dup);
  }
  m.pad = pad;
  m.valid = true;
  return m;
}

void Node::Remeasure(size_t i) {
  const std::string_view k = key(i);
  const size_t dup = i == 0 ? 0 : DuplicateCount(key(i - 1), sizes.trail[i - 1], k, sizes.trail[i]);
  sizes.stored[i] = uint16_t(k.size() - sizes.trail[i] - dup);
}

void Node::Insert(size_t i, std::string_view k, uint32_t recno, uint32_t child) {
  keys.insert(i * keyLength, k.data(), keyLength);
  recnos.insert(recnos.begin() + long(i), recno);
  if (!leaf()) children.insert(children.begin() + long(i), child);
  if (!sizes.valid) return;
  sizes.trail.insert(sizes.trail.begin() + long(i), uint16_t(KeyTrail(key(i), sizes.pad)));
  sizes.stored.insert(sizes.stored.begin() + long(i), 0);
  Remeasure(i);
  if (i + 1 < count()) Remeasure(i + 1);
}

void Node::Erase(size_t i) {
  keys.erase(i * keyLength, keyLength);
  recnos.erase(recnos.begin() + long(i));
  if (!leaf()) children.erase(children.begin() + long(i));
  if (!sizes.valid) return;
  sizes.trail.erase(sizes.trail.begin() + long(i));
  sizes.stored.erase(sizes.stored.begin() + long(i));
  if (i < count()) Remeasure(i);
}

void Node::Set(size_t i, std::string_view k, uint32_t recno) {
  keys.replace(i * keyLength, keyLength, k.data(), keyLength);
  recnos[i] = recno;
  if (!sizes.valid) return;
  sizes.trail[i] = uint16_t(KeyTrail(key(i), sizes.pad));
  Remeasure(i);
  if (i + 1 < count()) Remeasure(i + 1);
}

void Node::MoveTail(size_t from, Node* other) {
  // A split moves the tail into an empty leaf: its sizes go along, and only
  // its new first entry stores its key whole. Anything else is measured again.
  const bool keep = sizes.valid && leaf() && other->count() == 0 && from < count();
  if (keep) {
    other->sizes.trail.assign(sizes.trail.begin() + long(from), sizes.trail.end());
    other->sizes.stored.assign(sizes.stored.begin() + long(from), sizes.stored.end());
    other->sizes.stored[0] = uint16_t(keyLength - other->sizes.trail[0]);
    other->sizes.pad = sizes.pad;
    sizes.trail.resize(from);
    sizes.stored.resize(from);
  }
  sizes.valid = other->sizes.valid = keep;
  other->keys.append(keys, from * keyLength, std::string::npos);
  other->recnos.insert(other->recnos.end(), recnos.begin() + long(from), recnos.end());
  keys.resize(from * keyLength);
  recnos.resize(from);
  if (!leaf()) {
    other->children.insert(other->children.end(), children.begin() + long(from), children.end());
    children.resize(from);
  }
}

void Node::Append(const Node& other) {
  sizes.valid = false;
  keys += other.keys;
  recnos.insert(recnos.end(), other.recnos.begin(), other.recnos.end());
  if (!leaf()) children.insert(children.end(), other.children.begin(), other.children.end());
}

void Node::Clear() {
  sizes.valid = false;
  keys.clear();
  recnos.clear();
  children.clear();
}

int CompareEntry(std::string_view a, uint32_t ra, std::string_view b, uint32_t rb) {
  size_t n = std::min(a.size(), b.size());
  int c = std::memcmp(a.data(), b.data(), n);
  if (c != 0) return c;
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return ra < rb ? -1 : ra > rb ? 1 : 0;
}

namespace {

// The low n bytes of a word set, n clamped to 0..8.
constexpr uint64_t kLowBytes[9] = {
    0, 0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF, 0xFFFFFFFFFF, 0xFFFFFFFFFFFF, 0xFFFFFFFFFFFFFF, ~uint64_t{0}};
[[gnu::always_inline]] inline uint64_t LowBytes(ptrdiff_t n) { return kLowBytes[std::clamp<ptrdiff_t>(n, 0, 8)]; }

// The counts of entry i of a leaf: its record number, the bytes it shares
// with the key before (dup) and those it stores, which end at *pos, moved
// down past them; the fault when they do not fit the key or the page.
struct LeafEntry {
  uint32_t recno;
  size_t dup, trail, stored;
};
[[gnu::always_inline]] inline const char* TakeEntry(const uint8_t* page, size_t i, uint16_t kl, unsigned bpe,
                                                    uint32_t rmask, unsigned rb, unsigned db, unsigned dmask,
                                                    unsigned tmask, size_t floor, size_t* pos, LeafEntry* e) {
  const uint64_t v = LoadEntry(page + 24 + i * bpe, bpe, page + kPageSize);
  e->recno = uint32_t(v & rmask);
  e->dup = (v >> rb) & dmask;
  e->trail = (v >> (rb + db)) & tmask;
  if (e->dup + e->trail > kl || (i == 0 && e->dup != 0)) return "bad duplicate or trailing count in the leaf page";
  e->stored = kl - e->dup - e->trail;
  if (e->stored > *pos - floor) return "key bytes overflow the leaf page";
  *pos -= e->stored;
  return nullptr;
}

// The entries of a leaf whose keys are at most 8 * W bytes, each key built
// in W words (byte i of the key is byte i % 8 of word i / 8, the rest pad)
// from the previous key's words, the stored bytes and the pad, with no
// branch on the counts: a copy of the counts' own length costs a
// mispredicted branch or two per key, a seek's decode most of its time.
// Keys of up to 8 bytes (numbers, dates) decode so; longer ones were no
// faster in two or three words. The checks and their order are the
// general loop's. REQUIRES: a little-endian processor; room for 8 * W
// bytes past the last key at keys.
template <int W>
const char* DecodeLeafWords(const uint8_t* page, size_t count, uint16_t kl, char pad, unsigned bpe, uint32_t rmask,
                            unsigned rb, unsigned db, unsigned dmask, unsigned tmask, char* keys, uint32_t* recnos,
                            size_t* end) {
  // The page's last words with room after them: a stored range is loaded
  // in whole words, which near the page's end would read past it.
  constexpr size_t kTail = 8 * W;
  uint8_t tail[2 * kTail];
  std::memcpy(tail, page + kPageSize - kTail, kTail);
  std::memset(tail + kTail, 0, kTail);
  uint64_t padWord;
  std::memset(&padWord, static_cast<unsigned char>(pad), 8);
  const size_t floor = 24 + count * bpe;
  size_t pos = kPageSize;
  uint64_t prev[W], cur[W];
#pragma GCC unroll 4
  for (int w = 0; w < W; ++w) prev[w] = padWord;
  for (size_t i = 0; i < count; ++i) {
    LeafEntry e;
    if (const char* fault = TakeEntry(page, i, kl, bpe, rmask, rb, db, dmask, tmask, floor, &pos, &e)) return fault;
    const uint32_t recno = e.recno;
    const size_t dup = e.dup, trail = e.trail;
    // Byte j of the key (dup <= j < dup + stored) is the page's byte pos - dup + j.
    const size_t at = pos - dup;
    const uint8_t* from = at + kTail <= kPageSize ? page + at : tail + (at - (kPageSize - kTail));
    const ptrdiff_t kept = static_cast<ptrdiff_t>(dup), filled = static_cast<ptrdiff_t>(kl - trail);
    char* const k = keys + i * kl;  // the bytes past the key are the next key's, or room
#pragma GCC unroll 4
    for (int w = 0; w < W; ++w) {
      uint64_t bytes;
      std::memcpy(&bytes, from + 8 * w, 8);
      const uint64_t fromPrev = LowBytes(kept - 8 * w), fromPage = LowBytes(filled - 8 * w) & ~fromPrev;
      cur[w] = (prev[w] & fromPrev) | (bytes & fromPage) | (padWord & ~(fromPrev | fromPage));
      std::memcpy(k + 8 * w, &cur[w], 8);  // word by word: a wider load of them would wait for the stores
    }
    recnos[i] = recno;
    if (i > 0) {  // ascending: the first word that differs, compared as the bytes read
      int c = 0;
#pragma GCC unroll 4
      for (int w = 0; w < W; ++w) {
        if (c != 0 || cur[w] == prev[w]) continue;
        const uint64_t a = __builtin_bswap64(cur[w]), b = __builtin_bswap64(prev[w]);
        c = a < b ? -1 : 1;
      }
      if (c < 0 || (c == 0 && recno <= recnos[i - 1])) return "leaf keys out of order";
    }
#pragma GCC unroll 4
    for (int w = 0; w < W; ++w) prev[w] = cur[w];
  }
  *end = pos;
  return nullptr;
}

#if defined(__x86_64__)
// The entries of a leaf whose keys are 9 to 32 bytes, each key built in a
// vector register from the previous key's, the stored bytes and the pad.
// A key copied from the previous one as it lies in memory waits on the
// stores that just wrote it (a load across two of them is not forwarded),
// most of a seek's decode on longer keys. The checks and their order are
// the general loop's. REQUIRES: room for 32 bytes past the last key at keys.
[[gnu::target("avx2")]] const char* DecodeLeafVectors(const uint8_t* page, size_t count, uint16_t kl, char pad,
                                                      unsigned bpe, uint32_t rmask, unsigned rb, unsigned db,
                                                      unsigned dmask, unsigned tmask, char* keys, uint32_t* recnos,
                                                      size_t* end) {
  // A key's 32 bytes are loaded from where its first byte would lie, which
  // near either end of the page is past it: copies of both ends with room.
  constexpr ptrdiff_t kSpan = 32;
  alignas(32) uint8_t head[2 * kSpan], tail[2 * kSpan];
  std::memset(head, 0, kSpan);
  std::memcpy(head + kSpan, page, kSpan);
  std::memcpy(tail, page + kPageSize - kSpan, kSpan);
  std::memset(tail + kSpan, 0, kSpan);
  const __m256i padv = _mm256_set1_epi8(pad);
  const __m256i index = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                         22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
  const size_t floor = 24 + count * bpe;
  size_t pos = kPageSize;
  __m256i prev = padv;
  for (size_t i = 0; i < count; ++i) {
    LeafEntry e;
    if (const char* fault = TakeEntry(page, i, kl, bpe, rmask, rb, db, dmask, tmask, floor, &pos, &e)) return fault;
    const uint32_t recno = e.recno;
    const size_t dup = e.dup, trail = e.trail;
    const ptrdiff_t at = static_cast<ptrdiff_t>(pos) - static_cast<ptrdiff_t>(dup);
    const uint8_t* from = at < 0                              ? head + kSpan + at
                          : at + kSpan > ptrdiff_t(kPageSize) ? tail + (at - (ptrdiff_t(kPageSize) - kSpan))
                                                              : page + at;
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    // Below dup the previous key's bytes, below kl - trail the page's, past them the pad.
    const __m256i fromPrev = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(dup)), index);
    const __m256i notPad = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(kl - trail)), index);
    const __m256i cur = _mm256_blendv_epi8(_mm256_blendv_epi8(padv, bytes, notPad), prev, fromPrev);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(keys + i * kl), cur);
    recnos[i] = recno;
    if (i > 0) {
      const unsigned differ = ~unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(cur, prev)));
      const unsigned notAbove = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(cur, prev), cur)));
      if ((notAbove & differ & (0u - differ)) != 0 || (differ == 0 && recno <= recnos[i - 1]))
        return "leaf keys out of order";
    }
    prev = cur;
  }
  *end = pos;
  return nullptr;
}

#endif

bool VectorsAllowed() {
#if defined(__x86_64__)
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}
std::atomic<bool> vectorsOff{false};

}  // namespace

bool DecodeLeavesInVectors(bool on) { return !vectorsOff.exchange(!on); }

Status DecodePage(const uint8_t* page, uint32_t offset, uint16_t kl, char pad, const std::string& where, Node* out) {
  uint16_t attr = Le16(page);
  size_t count = Le16(page + 2);
  if (attr > 3) return Corrupt(where, offset, "unknown page attributes");
  out->offset = offset;
  out->attr = attr;
  out->left = Le32(page + 4);
  out->right = Le32(page + 8);
  out->keyLength = kl;
  out->Clear();
  out->recnos.resize(count);
  if (!(attr & kAttrLeaf)) {
    out->keys.resize(count * kl);
    size_t size = size_t(kl) + 8;
    if (count * size > kBranchSpace) return Corrupt(where, offset, "key count overflows the branch page");
    out->children.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* e = page + 12 + i * size;
      std::memcpy(&out->keys[i * kl], e, kl);
      out->recnos[i] = Be32(e + kl);
      out->children[i] = Be32(e + kl + 4);
      if (i > 0 && CompareEntry(out->key(i - 1), out->recnos[i - 1], out->key(i), out->recnos[i]) >= 0)
        return Corrupt(where, offset, "branch keys out of order");
    }
    return Status::Ok();
  }
  // Filled with the pad first: an entry's trailing pad bytes are then in place.
  out->keys.assign(count * kl, pad);
  if (count == 0) return Status::Ok();
  uint32_t rmask = Le32(page + 14);
  unsigned dmask = page[18], tmask = page[19];
  unsigned rb = page[20], db = page[21], tb = page[22], bpe = page[23];
  bool bitsOk = bpe >= 1 && bpe <= 8 && rb >= 1 && db <= 8 && tb <= 8 && rb + db + tb <= bpe * 8 &&
                dmask == (1u << db) - 1 && tmask == (1u << tb) - 1 &&
                rmask == (rb >= 32 ? 0xFFFFFFFFu : (1u << rb) - 1);
  if (!bitsOk) return Corrupt(where, offset, "bad bit counts in the leaf page");
  if (count * bpe > kLeafSpace) return Corrupt(where, offset, "key count overflows the leaf page");
  const size_t floor = 24 + count * bpe;
  size_t pos = kPageSize;
  char* const keys = out->keys.data();
  uint32_t* const recnos = out->recnos.data();
  if (std::endian::native == std::endian::little && kl >= 1 && kl <= 8) {
    out->keys.resize(count * kl + 8);
    char* const keys = out->keys.data();
    const char* const fault =
        DecodeLeafWords<1>(page, count, kl, pad, bpe, rmask, rb, db, dmask, tmask, keys, recnos, &pos);
    out->keys.resize(count * kl);
    if (fault) return Corrupt(where, offset, fault);
    if (Le16(page + 12) != pos - floor) return Corrupt(where, offset, "wrong free space");
    return Status::Ok();
  }
#if defined(__x86_64__)
  if (kl > 8 && kl <= 32 && VectorsAllowed() && !vectorsOff.load(std::memory_order_relaxed)) {
    out->keys.resize(count * kl + 32);
    const char* const fault =
        DecodeLeafVectors(page, count, kl, pad, bpe, rmask, rb, db, dmask, tmask, out->keys.data(), recnos, &pos);
    out->keys.resize(count * kl);
    if (fault) return Corrupt(where, offset, fault);
    if (Le16(page + 12) != pos - floor) return Corrupt(where, offset, "wrong free space");
    return Status::Ok();
  }
#endif
  for (size_t i = 0; i < count; ++i) {
    LeafEntry e;
    if (const char* fault = TakeEntry(page, i, kl, bpe, rmask, rb, db, dmask, tmask, floor, &pos, &e))
      return Corrupt(where, offset, fault);
    const uint32_t recno = e.recno;
    const size_t dup = e.dup, stored = e.stored;
    char* k = keys + i * kl;
    CopySmall(k, k - kl, dup);
    CopySmall(k + dup, reinterpret_cast<const char*>(page) + pos, stored);
    recnos[i] = recno;
    if (i > 0) {  // ascending: the keys agree on dup bytes, compare the rest
      const char* prev = k - kl;
      int c = dup < kl && k[dup] != prev[dup]
                  ? (static_cast<unsigned char>(k[dup]) < static_cast<unsigned char>(prev[dup]) ? -1 : 1)
                  : std::memcmp(k + dup, prev + dup, kl - dup);
      if (c < 0 || (c == 0 && recno <= recnos[i - 1])) return Corrupt(where, offset, "leaf keys out of order");
    }
  }
  // The free space every writer keeps: a key count changed by damage
  // decodes as fewer (or other) entries that still ascend.
  if (Le16(page + 12) != pos - floor) return Corrupt(where, offset, "wrong free space");
  return Status::Ok();
}

bool LeafRecnos(const uint8_t* page, std::vector<uint32_t>* recnos, uint32_t* left, uint32_t* right) {
  const uint16_t attr = Le16(page);
  const size_t count = Le16(page + 2);
  if (attr > 3 || !(attr & kAttrLeaf)) return false;
  *left = Le32(page + 4);
  *right = Le32(page + 8);
  recnos->resize(count);
  if (count == 0) return true;
  const uint32_t rmask = Le32(page + 14);
  const unsigned rb = page[20], db = page[21], tb = page[22], bpe = page[23];
  if (bpe < 1 || bpe > 8 || rb < 1 || db > 8 || tb > 8 || rb + db + tb > bpe * 8 ||
      rmask != (rb >= 32 ? 0xFFFFFFFFu : (1u << rb) - 1) || count * bpe > kLeafSpace)
    return false;
  uint32_t* out = recnos->data();
  for (size_t i = 0; i < count; ++i) out[i] = uint32_t(LoadEntry(page + 24 + i * bpe, bpe, page + kPageSize) & rmask);
  return true;
}

void AdoptLeafSizes(const uint8_t* page, char pad, Node* n) {
  const size_t count = n->count();
  if (!n->leaf() || count == 0 || Le16(page + 2) != count || n->sizes.valid) return;
  const size_t kl = n->keyLength;
  const unsigned rb = page[20], db = page[21], tb = page[22], bpe = page[23];
  Node::Sizes& m = n->sizes;
  m.trail.resize(count);
  m.stored.resize(count);
  const char* keys = n->keys.data();
  size_t prevTrail = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint64_t v = LoadEntry(page + 24 + i * bpe, bpe, page + kPageSize);
    const size_t dup = size_t(v >> rb) & ((1u << db) - 1), trail = size_t(v >> (rb + db)) & ((1u << tb) - 1);
    const char* k = keys + i * kl;
    // The page's trail is KeyTrail's when the byte before it is no pad.
    if (dup + trail > kl || (trail < kl && k[kl - trail - 1] == pad)) return;
    if (i > 0) {
      // DuplicateCount's: the shared bytes end at dup, or its limit does.
      const size_t limit = kl - std::max(trail, prevTrail);
      const char* prev = k - kl;
      if (dup > limit || (dup < limit && k[dup] == prev[dup])) return;
    } else if (dup != 0) {
      return;
    }
    m.trail[i] = uint16_t(trail);
    m.stored[i] = uint16_t(kl - trail - dup);
    prevTrail = trail;
  }
  m.pad = pad;
  m.valid = true;
}

size_t BranchCapacity(uint16_t keyLength) { return kBranchSpace / (size_t(keyLength) + 8); }

unsigned LeafEntryBytes(uint16_t keyLength, uint32_t maxRecno) {
  unsigned bits = 2 * CountBits(keyLength) + BitLength(maxRecno);
  return std::max(3u, (bits + 7) / 8);
}

size_t LeafBytes(const Node& n, char pad) {
  if (n.count() == 0) return 0;
  const Node::Sizes& m = Measured(n, pad);
  size_t bytes = n.keyLength - m.trail[0];
  for (size_t i = 1; i < n.count(); ++i) bytes += m.stored[i];
  uint32_t maxRecno = *std::max_element(n.recnos.begin(), n.recnos.end());
  return bytes + n.count() * LeafEntryBytes(n.keyLength, maxRecno);
}

void EncodePage(const Node& n, char pad, uint8_t* page) {
  std::memset(page, 0, kPageSize);
  PutLe16(page, n.attr);
  PutLe16(page + 2, uint16_t(n.count()));
  PutLe32(page + 4, n.left);
  PutLe32(page + 8, n.right);
  const uint16_t kl = n.keyLength;
  if (!n.leaf()) {
    for (size_t i = 0; i < n.count(); ++i) {
      uint8_t* e = page + 12 + i * (size_t(kl) + 8);
      std::memcpy(e, n.keys.data() + i * kl, kl);
      PutBe32(e + kl, n.recnos[i]);
      PutBe32(e + kl + 4, n.children[i]);
    }
    return;
  }
  uint32_t maxRecno = n.count() ? *std::max_element(n.recnos.begin(), n.recnos.end()) : 0;
  unsigned bpe = LeafEntryBytes(kl, maxRecno);
  unsigned db = CountBits(kl), tb = db, rb = bpe * 8 - db - tb;
  PutLeafLayout(page + 14, kl, bpe);
  const Node::Sizes& m = Measured(n, pad);
  // Entries first: a wide store may spill zeros past its entry, which later
  // entries and the key bytes overwrite.
  for (size_t i = 0; i < n.count(); ++i) {
    size_t trail = m.trail[i];
    size_t stored = i == 0 ? kl - trail : m.stored[i];
    size_t dup = kl - trail - stored;
    uint64_t v = uint64_t(n.recnos[i]) | uint64_t(dup) << rb | uint64_t(trail) << (rb + db);
    StoreEntry(page + 24 + i * bpe, bpe, v, page + kPageSize);
  }
  size_t pos = kPageSize;
  for (size_t i = 0; i < n.count(); ++i) {
    size_t stored = i == 0 ? kl - m.trail[i] : m.stored[i];
    pos -= stored;
    CopySmall(reinterpret_cast<char*>(page) + pos, n.keys.data() + (i + 1) * kl - m.trail[i] - stored, stored);
  }
  PutLe16(page + 12, uint16_t(pos - 24 - n.count() * bpe));
}

bool PatchLeafInsert(const uint8_t* before, const Node& n, size_t i, char pad, uint8_t* page) {
  const size_t count = n.count();
  if (!n.leaf() || i >= count || !(Le16(before) & kAttrLeaf) || Le16(before + 2) + size_t{1} != count) return false;
  const uint16_t kl = n.keyLength;
  const uint32_t maxRecno = *std::max_element(n.recnos.begin(), n.recnos.end());
  const unsigned bpe = LeafEntryBytes(kl, maxRecno);
  const unsigned db = CountBits(kl), tb = db, rb = bpe * 8 - db - tb;
  // The same entry layout, or the whole page changes.
  if (!HasLeafLayout(before, kl, bpe)) return false;
  const uint8_t* end = before + kPageSize;
  const size_t oldCount = count - 1;
  const size_t oldPos = 24 + oldCount * bpe + Le16(before + 12);
  if (oldPos > kPageSize) return false;
  // Stored key bytes of an entry of the old page, as the page tells them.
  auto storedAt = [&](size_t j, size_t* stored) {
    const uint64_t v = LoadEntry(before + 24 + j * bpe, bpe, end);
    const size_t dup = size_t(v >> rb) & ((1u << db) - 1), trail = size_t(v >> (rb + db)) & ((1u << tb) - 1);
    if (dup + trail > kl) return false;
    *stored = kl - dup - trail;
    return true;
  };
  // Keys go from the page's end down: the first i keep their place. Where
  // key i ends is counted from the nearer end of the page's keys.
  size_t oldStored = 0;
  if (i < oldCount && !storedAt(i, &oldStored)) return false;
  size_t keyEnd = kPageSize;
  if (i <= oldCount / 2) {
    for (size_t j = 0; j < i; ++j) {
      size_t stored;
      if (!storedAt(j, &stored) || stored > keyEnd) return false;
      keyEnd -= stored;
    }
  } else {
    keyEnd = oldPos + oldStored;
    for (size_t j = i + 1; j < oldCount; ++j) {
      size_t stored;
      if (!storedAt(j, &stored)) return false;
      keyEnd += stored;
    }
    if (keyEnd > kPageSize) return false;
  }
  if (keyEnd < oldPos + oldStored) return false;
  const size_t rest = keyEnd - oldStored - oldPos;  // keys of the entries after the one that moves up
  const Node::Sizes& m = Measured(n, pad);
  const size_t stored = i == 0 ? kl - m.trail[0] : m.stored[i];
  const size_t nextStored = i + 1 < count ? m.stored[i + 1] : 0;
  const size_t entriesEnd = 24 + count * bpe;
  if (keyEnd < entriesEnd + stored + nextStored + rest) return false;
  const size_t pos = keyEnd - stored - nextStored - rest;

  std::memcpy(page, before, 24 + i * bpe);
  PutLe16(page, n.attr);
  PutLe16(page + 2, uint16_t(count));
  PutLe32(page + 4, n.left);
  PutLe32(page + 8, n.right);
  std::memcpy(page + 24 + (i + 1) * bpe, before + 24 + i * bpe, (oldCount - i) * bpe);
  auto putEntry = [&](size_t j) {
    const size_t trail = m.trail[j], st = j == 0 ? kl - trail : m.stored[j];
    const uint64_t v = uint64_t(n.recnos[j]) | uint64_t(kl - trail - st) << rb | uint64_t(trail) << (rb + db);
    for (unsigned b = 0; b < bpe; ++b) page[24 + j * bpe + b] = uint8_t(v >> (8 * b));
  };
  putEntry(i);
  if (i + 1 < count) putEntry(i + 1);
  std::memset(page + entriesEnd, 0, pos - entriesEnd);
  std::memcpy(page + pos, before + oldPos, rest);
  auto putKey = [&](size_t j, size_t st, size_t at) {
    std::memcpy(page + at, n.keys.data() + (j + 1) * kl - m.trail[j] - st, st);
  };
  if (i + 1 < count) putKey(i + 1, nextStored, keyEnd - stored - nextStored);
  putKey(i, stored, keyEnd - stored);
  std::memcpy(page + keyEnd, before + keyEnd, kPageSize - keyEnd);
  PutLe16(page + 12, uint16_t(pos - entriesEnd));
  return true;
}

namespace {

// Where a probe goes in a leaf page, as InsertIntoLeafPage scans for it.
struct LeafScan {
  bool present;   // the entry is there already, at at
  size_t at;      // the first entry at or after the probe (next), or the count
  size_t pos;     // where next's key bytes begin (the page's keys' start when none; present: the entry's)
  size_t shared;  // bytes the probe shares with the greatest entry before next (present: before the entry)
  size_t nextShared, nextDup, nextStored, nextTrail;  // next's (when at < count; present: nextStored only, the entry's)
  uint32_t nextRecno;
};

// The scan on its own, so that its few values stay in registers, and made
// for each count width (DB bits, from the key length). Each entry is read
// as the word that ends with it, whose top bits are then its two counts:
// constant shifts and masks, and never a byte past the entries. REQUIRES:
// the first entry's duplicate count 0, oldPos <= kPageSize, probe readable
// for kl + 8 bytes. False: an entry's counts exceed the key, or key bytes
// reach below oldPos.
template <unsigned DB>
bool ScanLeaf(const uint8_t* before, size_t count, unsigned bpe, size_t kl, char pad, const char* probe, uint32_t recno,
              size_t oldPos, LeafScan* out) {
  constexpr size_t cmask = (size_t(1) << DB) - 1;
  const unsigned rb = bpe * 8 - 2 * DB;
  const uint64_t rmask = (uint64_t(1) << rb) - 1;
  const uint8_t* const first = before + 24 + bpe - 8;  // the word that ends with the first entry
  const uint8_t* const last = first + count * bpe;
  const uint8_t* const end = before + kPageSize;
  // Key bytes go down from the page's end, to pos; as no entry stores more
  // than the key, pos only falls, and is checked where key bytes are read
  // and once after the scan.
  ptrdiff_t pos = kPageSize;
  size_t shared = 0;
  const uint8_t* e = first;
  for (;;) {
    uint64_t w;
    size_t dup, trail, stored;
    // Entries sharing more with the entry before than the probe does hold
    // the same bytes up to where the probe is greater: only counted.
    do {
      if (e == last) {
        if (pos < ptrdiff_t(oldPos)) return false;
        out->present = false;
        out->at = count;
        out->pos = size_t(pos);
        out->shared = shared;
        return true;
      }
      std::memcpy(&w, e, 8);
      e += bpe;
      if constexpr (std::endian::native != std::endian::little) w = __builtin_bswap64(w);
      dup = size_t(w >> (64 - 2 * DB)) & cmask;
      trail = size_t(w >> (64 - DB));
      stored = kl - dup - trail;  // wraps round when the counts exceed the key
      if (stored > kl) return false;
      pos -= ptrdiff_t(stored);
    } while (dup > shared);
    if (pos < ptrdiff_t(oldPos)) return false;
    const char* bytes = reinterpret_cast<const char*>(before) + pos;
    const char* q = probe + dup;
    size_t same;
    if (std::endian::native == std::endian::little && stored <= 8 && bytes + 8 <= reinterpret_cast<const char*>(end)) {
      // Most keys differ within a word: one masked comparison.
      uint64_t x, y;
      std::memcpy(&x, bytes, 8);
      std::memcpy(&y, q, 8);
      uint64_t diff = x ^ y;
      if (stored < 8) diff &= (uint64_t(1) << (8 * stored)) - 1;
      same = diff ? size_t(__builtin_ctzll(diff) / 8) : stored;
    } else {
      same = SharedBytes(bytes, q, stored);
    }
    int c = 0;
    if (same < stored) {
      c = static_cast<unsigned char>(bytes[same]) < static_cast<unsigned char>(q[same]) ? -1 : 1;
    } else {
      while (same < stored + trail && q[same] == pad) ++same;
      if (same < stored + trail) c = static_cast<unsigned char>(pad) < static_cast<unsigned char>(q[same]) ? -1 : 1;
    }
    const uint32_t r = uint32_t(w >> (64 - 8 * bpe)) & rmask;
    if (c < 0 || (c == 0 && r < recno)) {
      shared = dup + same;
      continue;
    }
    out->at = size_t(e - first) / bpe - 1;
    if (c == 0 && r == recno) {
      out->present = true;
      out->pos = size_t(pos);  // for a removal: the entry's own key bytes, and what it shares with the one before
      out->shared = shared;
      out->nextStored = stored;
      return true;
    }
    out->present = false;
    out->pos = size_t(pos);
    out->shared = shared;
    out->nextShared = dup + same;
    out->nextDup = dup;
    out->nextStored = stored;
    out->nextTrail = trail;
    out->nextRecno = r;
    return true;
  }
}

using ScanFn = bool (*)(const uint8_t*, size_t, unsigned, size_t, char, const char*, uint32_t, size_t, LeafScan*);
// By the count width: key lengths 1 to 240 take 1 to 8 bits.
constexpr ScanFn kScans[9] = {nullptr,     ScanLeaf<1>, ScanLeaf<2>, ScanLeaf<3>, ScanLeaf<4>,
                              ScanLeaf<5>, ScanLeaf<6>, ScanLeaf<7>, ScanLeaf<8>};

// The key bytes entries [from, to) store, added to *bytes, and the greatest
// of their record numbers masked by rmask into *most; false where an
// entry's counts exceed the key. Made for each count width, each entry read
// as the word that ends with it, as ScanLeaf reads them.
template <unsigned DB>
bool MeasureEntries(const uint8_t* before, size_t from, size_t to, unsigned bpe, size_t kl, uint32_t rmask,
                    size_t* bytes, uint32_t* most) {
  constexpr uint64_t kCountMask = (uint64_t(1) << DB) - 1;
  const unsigned valueShift = 64 - 8 * bpe;
  const uint8_t* e = before + 24 + (from + 1) * bpe - 8;
  size_t sum = 0, over = 0;
  uint32_t m = 0;
  for (size_t j = from; j < to; ++j, e += bpe) {
    uint64_t w;
    std::memcpy(&w, e, 8);
    if constexpr (std::endian::native != std::endian::little) w = __builtin_bswap64(w);
    const size_t counts = (size_t(w >> (64 - 2 * DB)) & kCountMask) + size_t(w >> (64 - DB));
    over |= counts > kl;
    sum += kl - counts;
    m = std::max(m, uint32_t(w >> valueShift) & rmask);
  }
  *bytes += sum;
  *most = std::max(*most, m);
  return over == 0;
}
using MeasureFn = bool (*)(const uint8_t*, size_t, size_t, unsigned, size_t, uint32_t, size_t*, uint32_t*);
constexpr MeasureFn kMeasures[9] = {nullptr,           MeasureEntries<1>, MeasureEntries<2>,
                                    MeasureEntries<3>, MeasureEntries<4>, MeasureEntries<5>,
                                    MeasureEntries<6>, MeasureEntries<7>, MeasureEntries<8>};

}  // namespace

LeafInsert InsertIntoLeafPage(const uint8_t* before, uint16_t kl, char pad, std::string_view key, uint32_t recno,
                              uint8_t* page) {
  LeafInsert out;
  // The entry layout the encoder gives this width, or the page is encoded whole.
  LeafHead h;
  if (!ReadLeafHead(before, kl, key, &h)) return out;
  const size_t oldCount = h.count;
  const unsigned bpe = h.bpe, db = h.db, tb = h.tb, rb = h.rb, cmask = h.cmask;
  const uint32_t rmask = h.rmask;
  const uint8_t* end = before + kPageSize;
  const size_t floor = 24 + oldCount * bpe;
  // The entries are read up to the first at or after the new one (next),
  // rebuilding no key: the probe is compared with an entry only from its
  // duplicate count on, knowing how many bytes it shares with the greatest
  // entry before it (an entry sharing more with that one is smaller too).
  // The keys of the entries after next are moved as they are, where the
  // page's free space says they begin.
  const char* probe = key.data();
  const size_t oldPos = floor + Le16(before + 12);
  if (oldPos > kPageSize) return out;
  if ((size_t(LoadEntry(before + 24, bpe, end) >> rb) & cmask) != 0) return out;  // the first entry shares nothing
  LeafScan scan;
  char padded[kMaxKeyLength + 8];  // the probe, readable a word past its end
  std::memcpy(padded, probe, kl);
  std::memset(padded + kl, 0, 8);
  if (db > 8 || !kScans[db](before, oldCount, bpe, kl, pad, padded, recno, oldPos, &scan)) return out;
  if (scan.present) {
    out.result = LeafInsert::kPresent;
    out.at = scan.at;
    return out;
  }
  const size_t at = scan.at, shared = scan.shared, nextShared = scan.nextShared, nextStored = scan.nextStored;
  size_t nextDup = scan.nextDup, nextTrail = scan.nextTrail;
  const uint32_t nextRecno = scan.nextRecno;
  const size_t nextPos = scan.pos;  // where next's key bytes begin
  // The trail of the greatest entry before the new one.
  const size_t prevTrail = at == 0 ? 0 : size_t(LoadEntry(before + 24 + (at - 1) * bpe, bpe, end) >> (rb + db)) & cmask;
  // The width the encoder gives the page's greatest record number: wider
  // when the new one does not fit the page's (and every entry moves).
  const unsigned wide = std::max(bpe, LeafEntryBytes(kl, recno));
  const unsigned wrb = wide * 8 - db - tb;
  const size_t keyEnd = at == oldCount ? nextPos : nextPos + nextStored;  // where next's key bytes end
  if (at == oldCount && nextPos != oldPos) return out;
  const size_t rest = nextPos - oldPos;  // key bytes of the entries after next
  const size_t trail = PadBytesAtEnd(key.data(), kl, pad);
  const size_t dup = at == 0 ? 0 : std::min(shared, kl - std::max(trail, prevTrail));
  const size_t stored = kl - trail - dup;
  // next's bytes after the new entry: those it shares with the probe, its
  // own, its pad. Where its own end in no pad byte its trail stays, and
  // where it shares no fewer bytes than before, what it stores now is the
  // end of what it stored; else it is rebuilt whole.
  char next[kMaxKeyLength];
  const char* nextBytes = next;  // what next stores now
  size_t nextNow = 0;
  if (at < oldCount) {
    const size_t oldDup = nextDup;
    const bool trailStays = nextStored > 0 && before[nextPos + nextStored - 1] != static_cast<uint8_t>(pad);
    const size_t dupNow = std::min(nextShared, kl - std::max(trail, nextTrail));
    if (trailStays && dupNow >= oldDup) {
      nextDup = dupNow;
      nextNow = kl - nextTrail - nextDup;
      nextBytes = reinterpret_cast<const char*>(before) + nextPos + (nextDup - oldDup);
    } else {
      std::memcpy(next, probe, nextDup);
      std::memcpy(next + nextDup, before + nextPos, nextStored);
      std::memset(next + nextDup + nextStored, pad, nextTrail);
      nextTrail = KeyTrail(std::string_view(next, kl), pad);
      nextDup = std::min(nextShared, kl - std::max(trail, nextTrail));
      nextNow = kl - nextTrail - nextDup;
      nextBytes = next + nextDup;
    }
  }
  const size_t count = oldCount + 1;
  const size_t entriesEnd = 24 + count * wide;
  const size_t keyBytes = (kPageSize - keyEnd) + stored + nextNow + rest;
  out.at = at;
  out.count = count;
  out.used = count * wide + keyBytes;
  if (out.used > kLeafSpace) {
    out.result = LeafInsert::kFull;
    return out;
  }
  const size_t newPos = kPageSize - keyBytes;
  // Entry by entry, a wide store spilling zeros over what comes after it,
  // which is written after it.
  auto putEntry = [&](size_t j, uint64_t r, size_t d, size_t t) __attribute__((always_inline)) {
    StoreEntry(page + 24 + j * wide, wide, r | uint64_t(d) << wrb | uint64_t(t) << (wrb + db), page + kPageSize);
  };
  // The entries of before [from, to), at j on: moved as they are, or each
  // taken apart and put together again in the wider layout.
  auto moveEntries = [&](size_t from, size_t to, size_t j) __attribute__((always_inline)) {
    if (wide == bpe) {
      std::memcpy(page + 24 + j * bpe, before + 24 + from * bpe, (to - from) * bpe);
      return;
    }
    for (size_t i = from; i < to; ++i, ++j) {
      const uint64_t v = LoadEntry(before + 24 + i * bpe, bpe, end);
      putEntry(j, v & rmask, size_t(v >> rb) & cmask, size_t(v >> (rb + db)) & cmask);
    }
  };
  if (wide == bpe) {
    std::memcpy(page, before, 24 + at * bpe);
  } else {
    std::memcpy(page, before, 24);
    PutLeafLayout(page + 14, kl, wide);
    moveEntries(0, at, 0);
  }
  PutLe16(page + 2, uint16_t(count));
  putEntry(at, recno, dup, trail);
  if (at < oldCount) {
    putEntry(at + 1, nextRecno, nextDup, nextTrail);
    moveEntries(at + 1, oldCount, at + 2);
  }
  std::memset(page + entriesEnd, 0, newPos - entriesEnd);
  std::memcpy(page + newPos, before + oldPos, rest);
  std::memcpy(page + newPos + rest, nextBytes, nextNow);
  std::memcpy(page + keyEnd - stored, key.data() + dup, stored);
  std::memcpy(page + keyEnd, before + keyEnd, kPageSize - keyEnd);
  PutLe16(page + 12, uint16_t(newPos - entriesEnd));
  out.result = LeafInsert::kInserted;
  return out;
}

LeafRemove RemoveFromLeafPage(const uint8_t* before, uint16_t kl, char pad, std::string_view key, uint32_t recno,
                              uint8_t* page) {
  LeafRemove out;
  LeafHead h;
  if (!ReadLeafHead(before, kl, key, &h) || h.count < 2) return out;
  const size_t oldCount = h.count;
  const unsigned bpe = h.bpe, db = h.db, rb = h.rb, cmask = h.cmask;
  const uint32_t rmask = h.rmask;
  const uint8_t* end = before + kPageSize;
  const size_t oldPos = 24 + oldCount * bpe + Le16(before + 12);
  if (oldPos > kPageSize) return out;
  if ((size_t(LoadEntry(before + 24, bpe, end) >> rb) & cmask) != 0) return out;  // the first entry shares nothing
  // Found as an insert finds its place, rebuilding no key.
  LeafScan scan;
  char padded[kMaxKeyLength + 8];
  std::memcpy(padded, key.data(), kl);
  std::memset(padded + kl, 0, 8);
  if (db > 8 || !kScans[db](before, oldCount, bpe, kl, pad, padded, recno, oldPos, &scan)) return out;
  if (!scan.present) {
    out.result = LeafRemove::kAbsent;
    return out;
  }
  const size_t at = scan.at, pos = scan.pos, keyEnd = pos + scan.nextStored;
  // The entries after it: their key bytes must reach the page's free space
  // as it says. The entries stay as wide as they are, or the whole page is
  // encoded (the record number taken out may have been the widest).
  // The greatest record number after it counts only where the one taken
  // out may have been the widest.
  const bool widest = LeafEntryBytes(kl, recno) == bpe;
  uint32_t maxRecno = 0;
  size_t after = 0;
  if (db > 8 || !kMeasures[db](before, at + 1, oldCount, bpe, kl, widest ? rmask : 0, &after, &maxRecno)) return out;
  if (pos != oldPos + after) return out;
  if (widest && LeafEntryBytes(kl, maxRecno) != bpe) {
    for (size_t j = 0; j < at; ++j)
      maxRecno = std::max(maxRecno, uint32_t(LoadEntry(before + 24 + j * bpe, bpe, end)) & rmask);
    if (LeafEntryBytes(kl, maxRecno) != bpe) return out;
  }
  const size_t count = oldCount - 1;
  // The entry after it shares with the one before it now: as many bytes as
  // both share with the entry taken out, within either's pad.
  char next[kMaxKeyLength];
  size_t nextDup = 0, nextTrail = 0, nextNow = 0, nextOld = 0;
  uint32_t nextRecno = 0;
  if (at < count) {
    const uint64_t v = LoadEntry(before + 24 + (at + 1) * bpe, bpe, end);
    const size_t dup = size_t(v >> rb) & cmask, trail = size_t(v >> (rb + db)) & cmask;
    nextOld = kl - dup - trail;
    std::memcpy(next, key.data(), dup);
    std::memcpy(next + dup, before + pos - nextOld, nextOld);
    std::memset(next + dup + nextOld, pad, trail);
    // Its trail stays as the page has it: the entry after it may share
    // bytes of its that a shorter trail stores.
    nextTrail = trail;
    if (at > 0) {
      const size_t prevTrail = size_t(LoadEntry(before + 24 + (at - 1) * bpe, bpe, end) >> (rb + db)) & cmask;
      const size_t shared = std::min(scan.shared, SharedPrefix(key, std::string_view(next, kl)));
      nextDup = std::min(shared, kl - std::max(nextTrail, prevTrail));
    }
    nextNow = kl - nextTrail - nextDup;
    nextRecno = uint32_t(v) & rmask;
  }
  const size_t rest = after - nextOld;  // key bytes of the entries past the next, moved as they are
  const size_t entriesEnd = 24 + count * bpe;
  if (keyEnd < entriesEnd + nextNow + rest) return out;
  const size_t newPos = keyEnd - nextNow - rest;
  std::memcpy(page, before, 24 + at * bpe);
  PutLe16(page + 2, uint16_t(count));
  if (at < count) {
    // A wide store spills zeros past the entry; what follows is written after it.
    StoreEntry(page + 24 + at * bpe, bpe,
               uint64_t(nextRecno) | uint64_t(nextDup) << rb | uint64_t(nextTrail) << (rb + db), page + kPageSize);
    std::memcpy(page + 24 + (at + 1) * bpe, before + 24 + (at + 2) * bpe, (count - at - 1) * bpe);
  }
  std::memset(page + entriesEnd, 0, newPos - entriesEnd);
  std::memcpy(page + newPos, before + oldPos, rest);
  std::memcpy(page + newPos + rest, next + nextDup, nextNow);
  std::memcpy(page + keyEnd, before + keyEnd, kPageSize - keyEnd);
  PutLe16(page + 12, uint16_t(newPos - entriesEnd));
  out.result = LeafRemove::kRemoved;
  out.at = at;
  out.count = count;
  out.used = count * bpe + (kPageSize - newPos);
  return out;
}

bool LeafFirstEntry(const uint8_t* page, uint16_t kl, char pad, char* key, uint32_t* recno) {
  LeafHead h;
  if (!ReadLeafHead(page, kl, std::string_view(key, kl), &h)) return false;
  const uint64_t v = LoadEntry(page + 24, h.bpe, page + kPageSize);
  const size_t dup = size_t(v >> h.rb) & h.cmask, trail = size_t(v >> (h.rb + h.db)) & h.cmask;
  if (dup != 0 || trail > kl || kl - trail > kLeafSpace - h.count * h.bpe) return false;
  std::memcpy(key, page + kPageSize - (kl - trail), kl - trail);
  std::memset(key + kl - trail, pad, trail);
  *recno = uint32_t(v & h.rmask);
  return true;
}

bool LeafLastEntry(const uint8_t* page, uint16_t kl, char pad, char* key, uint32_t* recno) {
  LeafHead h;
  if (!ReadLeafHead(page, kl, std::string_view(key, kl), &h)) return false;
  const uint8_t* end = page + kPageSize;
  size_t p = 24 + h.count * h.bpe + Le16(page + 12);  // where the last entry's key bytes begin
  if (p > kPageSize) return false;
  // Bytes [0, need) of the last key are still to be found: each entry
  // before it holds those from its own duplicate count on.
  size_t need = kl;
  for (size_t i = h.count; i-- > 0 && need > 0;) {
    const uint64_t v = LoadEntry(page + 24 + i * h.bpe, h.bpe, end);
    const size_t dup = size_t(v >> h.rb) & h.cmask, trail = size_t(v >> (h.rb + h.db)) & h.cmask;
    if (dup + trail > kl || (i == 0 && dup != 0)) return false;
    const size_t st = kl - dup - trail;
    if (st > kPageSize - p) return false;
    if (i + 1 == h.count) {
      std::memset(key + st + dup, pad, trail);
      need = kl - trail;
      *recno = uint32_t(v & h.rmask);
    }
    if (dup < need) {
      if (need > dup + st) return false;
      std::memcpy(key + dup, page + p, need - dup);
      need = dup;
    }
    p += st;
  }
  return need == 0;
}

namespace {

// What cutting a leaf into pages reads of each entry: record number, pad
// bytes cut off, key bytes stored after the previous entry (the measure).
struct RunSizes {
  uint16_t kl;
  size_t count;
  const uint32_t* recnos;
  const uint16_t* trail;
  const uint16_t* stored;
  // The two counts' bits, rounded up to a byte with the record number's.
  unsigned countBits = 2 * CountBits(kl) + 7;
  // LeafEntryBytes(kl, maxRecno), inline: it is asked for every entry.
  unsigned Width(uint32_t maxRecno) const { return std::max(3u, (countBits + unsigned(std::bit_width(maxRecno))) / 8); }
};

// Greedy: each page takes entries while they fit. Calls start(i) for every
// run's start after the first; stops early when it returns false.
template <class Start>
void GreedyRuns(const RunSizes& r, Start start) {
  const uint16_t kl = r.kl;
  size_t bytes = kl - r.trail[0];
  uint32_t maxRecno = r.recnos[0];
  size_t inPage = 1;
  for (size_t i = 1; i < r.count; ++i) {
    uint32_t mr = std::max(maxRecno, r.recnos[i]);
    size_t grown = bytes + r.stored[i];
    if (grown + (inPage + 1) * r.Width(mr) <= kLeafSpace) {
      bytes = grown;
      maxRecno = mr;
      ++inPage;
    } else {
      if (!start(i)) return;
      bytes = kl - r.trail[i];
      maxRecno = r.recnos[i];
      inPage = 1;
    }
  }
}

// Of the splits into two pages, the one whose halves differ least in
// bytes; greedy is the greedy split's start (a split that fits).
size_t EvenSplit(const RunSizes& r, size_t greedy) {
  const uint16_t kl = r.kl;
  const size_t count = r.count;
  // right[s]: the bytes of entries [s, count) on a page of their own.
  size_t local[kLeafSpace / 3 + 2];
  std::vector<size_t> heap;
  size_t* right = local;
  if (count + 1 > std::size(local)) {
    heap.resize(count + 1);
    right = heap.data();
  }
  size_t sum = 0;
  uint32_t sufMax = 0;
  for (size_t s = count; s-- > 1;) {
    sufMax = std::max(sufMax, r.recnos[s]);
    right[s] = (kl - r.trail[s]) + sum + (count - s) * r.Width(sufMax);
    sum += r.stored[s];
  }
  size_t best = greedy, bestDiff = SIZE_MAX;
  size_t leftKeys = kl - r.trail[0];
  uint32_t preMax = r.recnos[0];
  for (size_t s = 1; s < count; ++s) {
    size_t left = leftKeys + s * r.Width(preMax);
    if (left <= kLeafSpace && right[s] <= kLeafSpace) {
      size_t diff = left > right[s] ? left - right[s] : right[s] - left;
      if (diff < bestDiff) {
        bestDiff = diff;
        best = s;
      }
    }
    leftKeys += r.stored[s];
    preMax = std::max(preMax, r.recnos[s]);
  }
  return best;
}

// The start of the second page when the entries go on exactly two, else 0:
// PackNode's cut, without its passes over every entry. The first page's
// bytes grow with its entries and the second's shrink, so the cuts where
// both fit are a range ending at the greedy cut (the longest first page),
// and their difference in bytes falls and then rises along it: the first
// cut of the least difference is found walking up to where the first page
// outgrows the second. total: the bytes of every key as stored (the first
// one whole). leftWidth(m): the entry width of a first page whose greatest
// record number is m; rightWidth(s): that of a second page from entry s.
template <class LeftWidth, class RightWidth>
size_t CutInTwo(const RunSizes& r, bool fillLeft, size_t total, LeftWidth leftWidth, RightWidth rightWidth) {
  const uint16_t kl = r.kl;
  const size_t count = r.count;
  size_t greedy = 0, best = 0, bestDiff = SIZE_MAX;
  size_t leftKeys = kl - r.trail[0];
  uint32_t preMax = r.recnos[0];
  for (size_t s = 1; s < count; ++s) {
    const size_t left = leftKeys + s * leftWidth(preMax);
    if (left > kLeafSpace) break;
    greedy = s;
    // Entries [s, count): the first key whole, the others as stored.
    const size_t right = (kl - r.trail[s]) + (total - leftKeys - r.stored[s]) + (count - s) * rightWidth(s);
    if (right <= kLeafSpace) {
      const size_t diff = left > right ? left - right : right - left;
      if (diff < bestDiff) {
        bestDiff = diff;
        best = s;
      }
      if (left >= right && !fillLeft) return best;  // the difference only grows from here
    }
    leftKeys += r.stored[s];
    preMax = std::max(preMax, r.recnos[s]);
  }
  if (greedy == 0) return 0;
  const size_t s = greedy;
  size_t rest = kl - r.trail[s];
  for (size_t i = s + 1; i < count; ++i) rest += r.stored[i];
  if (rest + (count - s) * rightWidth(s) > kLeafSpace) return 0;  // a third page
  return fillLeft ? greedy : best;
}

// most: the greatest record number of all the entries.
size_t SplitInTwo(const RunSizes& r, bool fillLeft, size_t total, uint32_t most) {
  const size_t count = r.count;
  // Each page holds the first entry or the last, so its entries are at
  // least as wide as the narrower of those two and at most as the widest:
  // where the two widths agree, neither page's width needs counting.
  if (count > 1) {
    const size_t w = r.Width(most);
    if (r.Width(std::min(r.recnos[0], r.recnos[count - 1])) == w) {
      auto same = [w](auto) { return w; };
      return CutInTwo(r, fillLeft, total, same, same);
    }
  }
  // sufMax[s]: the greatest record number of entries [s, count).
  uint32_t local[kLeafSpace / 3 + 2];
  std::vector<uint32_t> heap;
  uint32_t* sufMax = local;
  if (count + 1 > std::size(local)) {
    heap.resize(count + 1);
    sufMax = heap.data();
  }
  uint32_t suffix = 0;
  for (size_t s = count; s-- > 1;) sufMax[s] = suffix = std::max(suffix, r.recnos[s]);
  return CutInTwo(
      r, fillLeft, total, [&r](uint32_t m) { return size_t{r.Width(m)}; },
      [&r, sufMax](size_t s) { return size_t{r.Width(sufMax[s])}; });
}

}  // namespace

std::vector<size_t> PackNode(const Node& n, char pad, bool fillLeft) {
  const size_t count = n.count();
  if (!n.leaf()) {
    size_t cap = BranchCapacity(n.keyLength);
    if (count <= cap) return {0};
    size_t pages = (count + cap - 1) / cap;
    std::vector<size_t> starts;
    size_t base = count / pages, extra = count % pages, at = 0;
    for (size_t p = 0; p < pages; ++p) {
      starts.push_back(at);
      at += fillLeft ? cap : base + (p < extra ? 1 : 0);
    }
    return starts;
  }
  if (count == 0) return {0};
  const Node::Sizes& m = Measured(n, pad);
  const RunSizes r{n.keyLength, count, n.recnos.data(), m.trail.data(), m.stored.data()};
  std::vector<size_t> starts{0};
  GreedyRuns(r, [&](size_t i) {
    starts.push_back(i);
    return true;
  });
  if (starts.size() != 2 || fillLeft) return starts;
  return {0, EvenSplit(r, starts[1])};
}

namespace {

// A leaf split's entries in their new order, the new one at at: what
// WriteLeafHalf reads.
struct SplitEntries {
  const uint8_t* before;  // the page as it was
  uint16_t attr;
  uint16_t kl;
  unsigned bpe, db, tb;  // the page's entry width and its count bits
  size_t at;             // the new entry's place
  const char* key;       // the new entry's key
  const char* keys;      // the page's keys rebuilt, in their old order
  const uint32_t* recnos;
  const uint16_t* trails;
  const uint16_t* stored;
  const char* const* bytes;  // each entry's stored key bytes
  const RunSizes& sizes;
  const char* keyOf(size_t i) const { return i == at ? key : keys + (i < at ? i : i - 1) * kl; }
};

// Each half as EncodePage writes it; a half's first key is stored whole.
// Entries the page holds as they stay are copied as runs (in the page's
// width), and so are their key bytes, which lie together on the page.
void WriteLeafHalf(const SplitEntries& src, uint8_t* page, size_t from, size_t to, uint32_t leftLink,
                   uint32_t rightLink) {
  const uint8_t* const before = src.before;
  const uint16_t kl = src.kl;
  const unsigned bpe = src.bpe, db = src.db, tb = src.tb;
  const size_t at = src.at;
  const uint32_t* const recnos = src.recnos;
  const uint16_t* const trails = src.trails;
  const uint16_t* const stored = src.stored;
  const char* const* const bytes = src.bytes;
  const RunSizes& sizes = src.sizes;
  const uint16_t attr = src.attr;
  std::memset(page, 0, kPageSize);
  PutLe16(page, attr);
  PutLe16(page + 2, uint16_t(to - from));
  PutLe32(page + 4, leftLink);
  PutLe32(page + 8, rightLink);
  const uint32_t most = *std::max_element(recnos + from, recnos + to);
  const unsigned w = sizes.Width(most), wr = w * 8 - db - tb;
  PutLeafLayout(page + 14, kl, w);
  // Written one by one: the first entry, the new one and the one after it
  // (ascending); every entry when the width changes.
  size_t marks[3], marked = 0;
  marks[marked++] = from;
  if (at > from && at < to) marks[marked++] = at;
  if (at + 1 > from && at + 1 < to) marks[marked++] = at + 1;
  const bool same = w == bpe;
  auto putEntry = [&](size_t i) {
    const size_t t = trails[i], st = i == from ? kl - t : stored[i];
    StoreEntry(page + 24 + (i - from) * w, w,
               uint64_t(recnos[i]) | uint64_t(kl - t - st) << wr | uint64_t(t) << (wr + db), page + kPageSize);
  };
  // Entries first: a wide store may spill zeros past its entry, which later
  // entries and the key bytes overwrite.
  for (size_t m = 0; m < marked; ++m) {
    const size_t i = marks[m], e = m + 1 < marked ? marks[m + 1] : to;
    putEntry(i);
    if (i + 1 >= e) continue;
    if (same)
      std::memcpy(page + 24 + (i + 1 - from) * w, before + 24 + (i + 1 < at ? i + 1 : i) * bpe, (e - i - 1) * bpe);
    else
      for (size_t j = i + 1; j < e; ++j) putEntry(j);
  }
  size_t p = kPageSize;
  for (size_t m = 0; m < marked; ++m) {
    const size_t i = marks[m], e = m + 1 < marked ? marks[m + 1] : to;
    const size_t st = i == from ? kl - trails[i] : stored[i];
    p -= st;
    CopySmall(reinterpret_cast<char*>(page) + p, i == from ? src.keyOf(i) : bytes[i], st);
    if (i + 1 >= e) continue;
    // Entries (i, e) are the page's, their key bytes together on it.
    const char* low = bytes[e - 1];
    const size_t n = size_t(bytes[i + 1] + stored[i + 1] - low);
    p -= n;
    std::memcpy(page + p, low, n);
  }
  PutLe16(page + 12, uint16_t(p - 24 - (to - from) * w));
}

}  // namespace

namespace {

// A full leaf's entries read for its split: SplitLeafPage's first pass.
struct SplitRead {
  // The page and its layout, and the new entry.
  const uint8_t* before;
  size_t oldCount, oldPos;
  unsigned bpe, rb;
  uint32_t rmask;
  uint16_t kl;
  char pad;
  std::string_view key;
  uint32_t recno;
  // Filled: the keys rebuilt in their old order, and each entry's sizes in
  // the new order (the new entry's place left free).
  char* keys;
  uint32_t* recnos;
  uint16_t *trails, *stored;
  const char** bytes;
  size_t at = 0, pos = kPageSize;
  uint32_t maxRecno = 0;
  enum Result { kRead, kPresent, kDeclined } result = kDeclined;
};

// Key bytes copied and padded a word at a time, spilling past the bytes
// asked for into what is written next or the keys' slack. Keys of at most
// 8 * W bytes move in W words each, without a loop's count (W 0: as many
// words as the bytes need).
template <size_t... I>
[[gnu::always_inline]] inline void CopyEachWord(char* to, const char* from, std::index_sequence<I...>) {
  uint64_t w[sizeof...(I)];
  (std::memcpy(&w[I], from + 8 * I, 8), ...);
  (std::memcpy(to + 8 * I, &w[I], 8), ...);
}
template <size_t W>
[[gnu::always_inline]] inline void CopyWords(char* to, const char* from, size_t n) {
  if constexpr (W == 0) {
    for (size_t i = 0; i < n; i += 8) {
      uint64_t w;
      std::memcpy(&w, from + i, 8);
      std::memcpy(to + i, &w, 8);
    }
  } else {
    CopyEachWord(to, from, std::make_index_sequence<W>());
  }
}
template <size_t... I>
[[gnu::always_inline]] inline void FillEachWord(char* to, uint64_t word, std::index_sequence<I...>) {
  (std::memcpy(to + 8 * I, &word, 8), ...);
}
template <size_t W>
[[gnu::always_inline]] inline void FillWords(char* to, uint64_t word, size_t n) {
  if constexpr (W == 0) {
    for (size_t i = 0; i < n; i += 8) std::memcpy(to + i, &word, 8);
  } else {
    FillEachWord(to, word, std::make_index_sequence<W>());
  }
}

// The page's keys rebuilt, and its counts taken only where they are the
// ones the encoder would count (Measured), in ascending order: else the
// leaf is left to the decoder and the general change (kDeclined).
// Made for each count width DB (from the key length), as ScanLeaf is: each
// entry is read as the word that ends with it, whose top bits are its two
// counts.
template <size_t W, unsigned DB>
void ReadForSplit(SplitRead& io) {
  const uint8_t* const before = io.before;
  const size_t oldCount = io.oldCount, oldPos = io.oldPos;
  const unsigned bpe = io.bpe, rb = io.rb;
  const uint32_t rmask = io.rmask;
  constexpr uint64_t kCountMask = (uint64_t(1) << DB) - 1;
  const unsigned valueShift = 64 - 8 * bpe;
  // Record number bits past the 32 no reader takes.
  const uint64_t highBits = rb > 32 ? ((uint64_t(1) << (rb - 32)) - 1) << (32 + valueShift) : 0;
  const uint8_t* const ends = before + 24 + bpe - 8;  // the word that ends with the first entry
  const size_t kl = io.kl;
  const char pad = io.pad;
  const std::string_view key = io.key;
  const uint32_t recno = io.recno;
  char* const keys = io.keys;
  const uint64_t padWord = 0x0101010101010101ull * static_cast<unsigned char>(pad);
  size_t pos = kPageSize, at = oldCount, prevTrail = 0;
  size_t shared = 0;  // bytes the probe shares with the greatest entry before it
  uint32_t prevRecno = 0, maxRecno = 0;
  for (size_t j = 0; j < oldCount; ++j) {
    uint64_t w;
    std::memcpy(&w, ends + j * bpe, 8);
    if constexpr (std::endian::native != std::endian::little) w = __builtin_bswap64(w);
    const uint32_t r = uint32_t(w >> valueShift) & rmask;
    const size_t dup = size_t(w >> (64 - 2 * DB)) & kCountMask, trail = size_t(w >> (64 - DB));
    if (dup + trail > kl) return;
    if (w & highBits) return;
    const size_t st = kl - dup - trail;
    if (st > pos - oldPos) return;
    pos -= st;
    char* k = keys + j * kl;
    const char* prev = k - kl;
    const size_t limit = kl - std::max(trail, prevTrail);
    if (j == 0 ? dup != 0 : dup > limit) return;
    // The bytes before dup are the previous key's (a copy of all of it
    // spills only past dup, which what follows writes again).
    if (j > 0) CopyWords<W>(k, prev, dup);
    if (pos + (W == 0 ? st + 8 : 8 * W) <= kPageSize)
      CopyWords<W>(k + dup, reinterpret_cast<const char*>(before) + pos, st);
    else
      CopySmall(k + dup, reinterpret_cast<const char*>(before) + pos, st);
    FillWords<W>(k + dup + st, padWord, trail);
    if (trail < kl && k[kl - trail - 1] == pad) return;
    if (j > 0) {
      if (dup < limit) {
        if (static_cast<unsigned char>(k[dup]) <= static_cast<unsigned char>(prev[dup])) return;
      } else {
        const int c = std::memcmp(k + dup, prev + dup, kl - dup);
        if (c < 0 || (c == 0 && r <= prevRecno)) return;
      }
    }
    // The new entry's place: an entry sharing more with the one before than
    // the probe does is smaller than the probe, one sharing less greater
    // (where the two differ, it is greater than the one before); only the
    // rest is compared.
    if (at == oldCount) {
      if (j > 0 && dup < limit && dup != shared) {
        if (dup < shared) at = j;
      } else {
        const size_t from = j > 0 && dup < limit ? dup : 0;
        const size_t same = from + SharedPrefix(std::string_view(k + from, kl - from), key.substr(from));
        const int c = same == kl                                                                    ? 0
                      : static_cast<unsigned char>(k[same]) < static_cast<unsigned char>(key[same]) ? -1
                                                                                                    : 1;
        if (c < 0 || (c == 0 && r < recno)) {
          shared = same;
        } else if (c == 0 && r == recno) {
          io.result = SplitRead::kPresent;
          io.at = j;
          return;
        } else {
          at = j;
        }
      }
    }
    // Entries after the new one move up a place.
    const size_t i = j < at ? j : j + 1;
    io.recnos[i] = r;
    io.trails[i] = uint16_t(trail);
    io.stored[i] = uint16_t(st);
    io.bytes[i] = reinterpret_cast<const char*>(before) + pos;
    prevTrail = trail;
    prevRecno = r;
    maxRecno = std::max(maxRecno, r);
  }
  io.at = at;
  io.pos = pos;
  io.maxRecno = maxRecno;
  io.result = SplitRead::kRead;
}

}  // namespace

LeafSplit SplitLeafPage(const uint8_t* before, uint32_t offset, uint16_t kl, char pad, std::string_view key,
                        uint32_t recno, uint8_t* left, uint8_t* right) {
  LeafSplit out;
  // The encoder's layout for the page's width, as InsertIntoLeafPage reads it.
  LeafHead h;
  if (!ReadLeafHead(before, kl, key, &h)) return out;
  const uint16_t attr = Le16(before);
  const size_t oldCount = h.count;
  const unsigned bpe = h.bpe, db = h.db, tb = h.tb, rb = h.rb;
  const uint32_t rmask = h.rmask;
  const size_t oldPos = 24 + oldCount * bpe + Le16(before + 12);
  if (oldPos > kPageSize) return out;

  constexpr size_t kMost = kLeafSpace / 3 + 1;
  // Room for the words a copy spills past the last key.
  char keys[kMost * kMaxKeyLength + 8];
  uint32_t recnos[kMost];
  uint16_t trails[kMost], stored[kMost];
  const char* bytes[kMost];  // each entry's stored key bytes
  SplitRead read{before, oldCount, oldPos, bpe, rb, rmask, kl, pad, key, recno, keys, recnos, trails, stored, bytes};
  // Keys of up to 16 bytes have counts of 1 to 5 bits, of 17 to 32 bytes 5
  // or 6, longer ones 6 to 8 (ReadLeafHead gives db from the key length).
  switch (kl <= 16 ? db : kl <= 32 ? 10 + db : 20 + db) {
    case 1:
      ReadForSplit<2, 1>(read);
      break;
    case 2:
      ReadForSplit<2, 2>(read);
      break;
    case 3:
      ReadForSplit<2, 3>(read);
      break;
    case 4:
      ReadForSplit<2, 4>(read);
      break;
    case 5:
      ReadForSplit<2, 5>(read);
      break;
    case 15:
      ReadForSplit<4, 5>(read);
      break;
    case 16:
      ReadForSplit<4, 6>(read);
      break;
    case 26:
      ReadForSplit<0, 6>(read);
      break;
    case 27:
      ReadForSplit<0, 7>(read);
      break;
    case 28:
      ReadForSplit<0, 8>(read);
      break;
    default:
      return out;
  }
  if (read.result == SplitRead::kPresent) {
    out.result = LeafSplit::kPresent;
    out.at = read.at;
  }
  if (read.result != SplitRead::kRead) return out;
  const size_t at = read.at, pos = read.pos;
  const uint32_t maxRecno = read.maxRecno;
  if (pos != oldPos) return out;
  const size_t count = oldCount + 1;
  auto keyOf = [&](size_t i) { return i == at ? key.data() : keys + (i < at ? i : i - 1) * kl; };
  // The new entry, and what the one after it shares with it now.
  const size_t trail = KeyTrail(key, pad);
  const size_t dup = at == 0 ? 0 : DuplicateCount(std::string_view(keyOf(at - 1), kl), trails[at - 1], key, trail);
  recnos[at] = recno;
  trails[at] = uint16_t(trail);
  stored[at] = uint16_t(kl - trail - dup);
  bytes[at] = key.data() + dup;
  size_t oldNextStored = 0;
  if (at + 1 < count) {
    oldNextStored = stored[at + 1];
    const char* next = keyOf(at + 1);
    const size_t nextDup = DuplicateCount(key, trail, std::string_view(next, kl), trails[at + 1]);
    stored[at + 1] = uint16_t(kl - trails[at + 1] - nextDup);
    bytes[at + 1] = next + nextDup;
  }
  // Stored bytes of every key, the first whole: those of the page, the new
  // entry's, and what the next one stores now.
  const size_t used = (kPageSize - oldPos) + stored[at] + (at + 1 < count ? stored[at + 1] - oldNextStored : 0);
  const RunSizes sizes{kl, count, recnos, trails, stored};
  const uint32_t most = std::max(maxRecno, recno);
  if (used + count * sizes.Width(most) <= kLeafSpace) return out;  // no split
  const size_t cut = SplitInTwo(sizes, at + 1 == count, used, most);
  if (cut == 0) return out;

  const SplitEntries entries{before, attr, kl, bpe, db, tb, at, key.data(), keys, recnos, trails, stored, bytes, sizes};
  WriteLeafHalf(entries, left, 0, cut, Le32(before + 4), kNoPage);
  WriteLeafHalf(entries, right, cut, count, offset, Le32(before + 8));
  out.result = LeafSplit::kSplit;
  out.at = at;
  out.cut = cut;
  out.count = count;
  std::memcpy(out.leftLast, keyOf(cut - 1), kl);
  std::memcpy(out.rightLast, keyOf(count - 1), kl);
  out.leftLastRecno = recnos[cut - 1];
  out.rightLastRecno = recnos[count - 1];
  return out;
}

}  // namespace xbase::cdx
