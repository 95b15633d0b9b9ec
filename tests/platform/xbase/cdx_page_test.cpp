// A leaf page patched for one inserted entry against the same leaf encoded
// whole: the bytes must agree, whatever the keys share or the gap held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/xbase/cdx_cache.h"
#include "platform/xbase/cdx_format.h"

namespace cdx_page_test {

using namespace xbase::cdx;

constexpr uint16_t kKeyLength = 10;

// Keys with long shared beginnings, trailing blanks, and many twins.
std::string KeyOf(std::mt19937& g) {
  static const char* const kStems[] = {"", "A", "AB", "ABC", "ABCD", "ABCDEFGHIJ", "B", "BA"};
  std::string k = kStems[g() % 8];
  while (k.size() < kKeyLength && g() % 3 != 0) k.push_back(char('A' + g() % 3));
  k.resize(kKeyLength, ' ');
  return k;
}

// The same, with blanks inside keys too: a key then shares blanks with its
// neighbour that are the pad of one and key bytes of the other.
std::string KeyWithBlanksOf(std::mt19937& g) {
  std::string k = KeyOf(g);
  for (char& c : k)
    if (c != ' ' && g() % 4 == 0) c = ' ';
  return k;
}

// An empty leaf of kKeyLength-byte keys at offset.
Node EmptyLeaf(uint32_t offset) {
  Node n;
  n.attr = kAttrLeaf;
  n.keyLength = kKeyLength;
  n.offset = offset;
  return n;
}

// A leaf at 512 of five keys, "BBB…" to "FFF…", records 1 to 5.
Node FiveKeyLeaf() {
  Node n = EmptyLeaf(512);
  for (uint32_t r = 1; r <= 5; ++r) n.Insert(n.count(), std::string(kKeyLength - 1, char('A' + r)) + ' ', r);
  return n;
}

size_t Where(const Node& n, const std::string& key, uint32_t recno) {
  size_t lo = 0, hi = n.count();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (CompareEntry(n.key(mid), n.recnos[mid], key, recno) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

TEST(CdxLeafPatch, EqualsTheWholeEncodingOrDeclines) {
  std::mt19937 g(11);
  size_t patched = 0, declined = 0;
  for (int round = 0; round < 60; ++round) {
    Node n;
    n.attr = kAttrLeaf | (round % 2 ? kAttrRoot : 0);
    n.keyLength = kKeyLength;
    n.offset = 1024;
    n.left = round % 3 ? 512 : kNoPage;
    // Record numbers cross a byte of entry width now and then.
    const uint32_t recnoSpan = round % 4 == 0 ? 70000 : 200;
    uint8_t before[kPageSize], patch[kPageSize], whole[kPageSize];
    for (;;) {
      const std::string key = KeyOf(g);
      const uint32_t recno = 1 + g() % recnoSpan;
      const size_t at = Where(n, key, recno);
      if (at < n.count() && n.key(at) == key && n.recnos[at] == recno) continue;
      EncodePage(n, ' ', before);
      if (round % 5 == 0)  // another writer's page: the free gap is not blank
        std::fill(before + 24 + n.count() * before[23], before + 24 + n.count() * before[23] + Le16(before + 12), 0xEE);
      n.Insert(at, key, recno);
      if (LeafBytes(n, ' ') > kLeafSpace) break;
      EncodePage(n, ' ', whole);
      if (!PatchLeafInsert(before, n, at, ' ', patch)) {
        ++declined;
        continue;
      }
      ++patched;
      ASSERT_EQ(std::string(patch, patch + kPageSize), std::string(whole, whole + kPageSize))
          << "round " << round << ", entry " << at << " of " << n.count();
    }
  }
  EXPECT_GT(patched, 1000u);
  EXPECT_GT(declined, 0u);  // the entry width grew
}

TEST(CdxLeafPatch, DeclinesAPageThatIsNotTheLeafBefore) {
  Node n = FiveKeyLeaf();
  uint8_t before[kPageSize], patch[kPageSize];
  EncodePage(n, ' ', before);
  n.Insert(2, std::string(kKeyLength, 'C'), 9);
  n.Insert(2, std::string(kKeyLength, 'C'), 8);  // two entries more than the page holds
  EXPECT_FALSE(PatchLeafInsert(before, n, 2, ' ', patch));
  Node branch = n;
  branch.attr = 0;
  EXPECT_FALSE(PatchLeafInsert(before, branch, 2, ' ', patch));
}

// A node measured afresh: what a split or an adopted page must encode as.
std::string FreshEncoding(const Node& n) {
  Node fresh = n;
  fresh.sizes = {};
  uint8_t page[kPageSize];
  EncodePage(fresh, ' ', page);
  return std::string(page, page + kPageSize);
}

std::string EncodingOf(const Node& n) {
  uint8_t page[kPageSize];
  EncodePage(n, ' ', page);
  return std::string(page, page + kPageSize);
}

// A split keeps the sizes its halves had, and a decoded page lends its
// counts; either way each page must be the bytes a fresh measure encodes.
TEST(CdxLeafSplit, EqualsTheWholeEncodingOfEachHalf) {
  std::mt19937 g(13);
  size_t splits = 0, adopted = 0;
  for (int round = 0; round < 120; ++round) {
    std::string (*keyOf)(std::mt19937&) = round % 3 == 2 ? KeyWithBlanksOf : KeyOf;
    const uint32_t recnoSpan = round % 4 == 0 ? 70000 : 200;
    Node n = EmptyLeaf(1024);
    n.left = round % 3 ? 512 : kNoPage;
    n.right = round % 7 ? 1536 : kNoPage;
    uint8_t page[kPageSize];
    for (;;) {
      const std::string key = keyOf(g);
      const uint32_t recno = 1 + g() % recnoSpan;
      const size_t at = Where(n, key, recno);
      if (at < n.count() && n.key(at) == key && n.recnos[at] == recno) continue;
      if (LeafBytes(n, ' ') + kKeyLength + 8 > kLeafSpace) {
        EncodePage(n, ' ', page);
        break;
      }
      n.Insert(at, key, recno);
    }
    // The page decoded as a writer decodes it, then the insert that splits it.
    Node d;
    ASSERT_TRUE(DecodePage(page, n.offset, kKeyLength, ' ', "t", &d).ok());
    AdoptLeafSizes(page, ' ', &d);
    ASSERT_TRUE(d.sizes.valid) << "round " << round << ": our own page's counts not adopted";
    ++adopted;
    ASSERT_EQ(EncodingOf(d), FreshEncoding(d)) << "round " << round;
    while (LeafBytes(d, ' ') <= kLeafSpace) {
      const std::string key = keyOf(g);
      const uint32_t recno = 1 + g() % recnoSpan;
      const size_t at = Where(d, key, recno);
      if (at < d.count() && d.key(at) == key && d.recnos[at] == recno) continue;
      d.Insert(at, key, recno);
    }
    for (const bool fillLeft : {false, true}) {
      Node left = d;
      const std::vector<size_t> runs = PackNode(left, ' ', fillLeft);
      ASSERT_GE(runs.size(), 2u);
      std::vector<Node> pieces(runs.size() - 1);
      for (size_t i = runs.size() - 1; i >= 1; --i) {
        pieces[i - 1].attr = left.attr;
        pieces[i - 1].keyLength = kKeyLength;
        left.MoveTail(runs[i], &pieces[i - 1]);
      }
      ASSERT_EQ(EncodingOf(left), FreshEncoding(left)) << "round " << round << ", left";
      for (const Node& p : pieces) {
        ASSERT_LE(LeafBytes(p, ' '), kLeafSpace);
        ASSERT_EQ(EncodingOf(p), FreshEncoding(p)) << "round " << round << ", piece of " << p.count();
      }
      ++splits;
    }
  }
  EXPECT_EQ(splits, 240u);
  EXPECT_EQ(adopted, 120u);
}

// A full leaf cut in two straight from its page, against the general
// change's split (decode, insert, PackNode, MoveTail, each half encoded
// whole): the same halves, links, cut and last entries, wherever the entry
// goes (the first, the last, the middle) and when the halves' record
// numbers take fewer bytes than the page's.
TEST(CdxLeafSplit, StraightFromThePageEqualsTheGeneralSplit) {
  std::mt19937 g(14);
  size_t splits = 0, appends = 0, present = 0, narrower = 0;
  constexpr uint32_t kOffset = 1024, kNew = 4096;
  for (int round = 0; round < 400; ++round) {
    std::string (*keyOf)(std::mt19937&) = round % 3 == 2 ? KeyWithBlanksOf : KeyOf;
    const uint32_t recnoSpan = round % 4 == 0 ? 70000 : round % 4 == 1 ? 20000000 : 200;
    Node n = EmptyLeaf(kOffset);
    n.left = round % 3 ? 512 : kNoPage;
    n.right = round % 7 ? 1536 : kNoPage;
    uint8_t before[kPageSize];
    std::string key;
    uint32_t recno = 0;
    for (;;) {
      key = keyOf(g);
      recno = 1 + g() % recnoSpan;
      if (round % 5 == 1 && n.count() > 0) key = std::string(n.lastKey()), recno = n.recnos.back() + 1;  // appends
      const size_t at = Where(n, key, recno);
      if (at < n.count() && n.key(at) == key && n.recnos[at] == recno) continue;
      Node grown = n;
      grown.Insert(at, key, recno);
      if (LeafBytes(grown, ' ') > kLeafSpace) break;
      n = std::move(grown);
    }
    EncodePage(n, ' ', before);
    if (round % 6 == 0) {  // another writer's page: the free gap is not blank
      const size_t gap = 24 + n.count() * before[23];
      std::fill(before + gap, before + gap + Le16(before + 12), 0xEE);
    }
    if (round % 8 == 0) {  // an entry the page holds
      const size_t i = g() % n.count();
      uint8_t l[kPageSize], r[kPageSize];
      const LeafSplit again = SplitLeafPage(before, kOffset, kKeyLength, ' ', n.key(i), n.recnos[i], l, r);
      ASSERT_EQ(again.result, LeafSplit::kPresent) << "round " << round;
      EXPECT_EQ(again.at, i);
      ++present;
    }
    // The general change.
    Node d;
    ASSERT_TRUE(DecodePage(before, kOffset, kKeyLength, ' ', "t", &d).ok());
    AdoptLeafSizes(before, ' ', &d);
    const size_t at = Where(d, key, recno);
    d.Insert(at, key, recno);
    const bool fillLeft = at + 1 == d.count();
    const std::vector<size_t> runs = PackNode(d, ' ', fillLeft);
    ASSERT_EQ(runs.size(), 2u) << "round " << round;
    Node right;
    right.attr = d.attr;
    right.keyLength = kKeyLength;
    d.MoveTail(runs[1], &right);
    right.offset = kNew;
    right.left = kOffset;
    right.right = d.right;
    d.right = kNew;
    // Straight from the page.
    uint8_t l[kPageSize], r[kPageSize];
    const LeafSplit cut = SplitLeafPage(before, kOffset, kKeyLength, ' ', key, recno, l, r);
    ASSERT_EQ(cut.result, LeafSplit::kSplit) << "round " << round;
    PutLe32(l + 8, kNew);
    EXPECT_EQ(cut.at, at);
    EXPECT_EQ(cut.cut, runs[1]) << "round " << round;
    EXPECT_EQ(cut.count, d.count() + right.count());
    ASSERT_EQ(std::string(l, l + kPageSize), EncodingOf(d)) << "round " << round << ", left half";
    ASSERT_EQ(std::string(r, r + kPageSize), EncodingOf(right)) << "round " << round << ", right half";
    EXPECT_EQ(std::string(cut.leftLast, kKeyLength), d.lastKey());
    EXPECT_EQ(cut.leftLastRecno, d.recnos.back());
    EXPECT_EQ(std::string(cut.rightLast, kKeyLength), right.lastKey());
    EXPECT_EQ(cut.rightLastRecno, right.recnos.back());
    ++splits;
    appends += fillLeft;
    narrower += l[23] < before[23] || r[23] < before[23];
  }
  EXPECT_EQ(splits, 400u);
  EXPECT_GT(appends, 50u);
  EXPECT_GT(present, 30u);
  EXPECT_GT(narrower, 3u);
}

// The same for every key length (keys moved a word at a time, short keys
// in whole words) and both pads, with keys that share much, little or all.
TEST(CdxLeafSplit, StraightFromThePageEqualsTheGeneralSplitForEveryKeyLength) {
  std::mt19937 g(15);
  size_t splits = 0, present = 0;
  constexpr uint32_t kOffset = 1024, kNew = 4096;
  for (const uint16_t kl : {1, 3, 7, 8, 9, 15, 16, 17, 24, 30, 32, 33, 40, 64, 100, 240}) {
    for (int round = 0; round < 16; ++round) {
      const char pad = round % 2 ? '\0' : ' ';
      const bool twins = round % 4 < 2;
      std::vector<std::string> pool;
      for (int i = 0; i < 6; ++i) {
        std::string k(kl, pad);
        const size_t len = g() % (kl + 1);
        for (size_t c = 0; c < len; ++c) k[c] = g() % 5 == 0 ? pad : char('A' + g() % 3);
        pool.push_back(k);
      }
      auto keyOf = [&]() {
        std::string k = pool[g() % pool.size()];
        if (twins) return k;
        for (size_t c = g() % (kl + 1); c < kl; ++c) k[c] = g() % 4 == 0 ? pad : char('A' + g() % 26);
        if (g() % 3 == 0) std::fill(k.begin() + long(g() % (kl + 1)), k.end(), pad);
        return k;
      };
      const uint32_t recnoSpan = round % 3 == 0 ? 70000 : round % 3 == 1 ? 1u << 24 : 300;
      Node n;
      n.attr = kAttrLeaf;
      n.keyLength = kl;
      n.offset = kOffset;
      n.left = round % 5 ? 512 : kNoPage;
      n.right = round % 7 ? 1536 : kNoPage;
      std::string key;
      uint32_t recno = 0;
      for (;;) {
        key = keyOf();
        recno = 1 + g() % recnoSpan;
        const size_t at = Where(n, key, recno);
        if (at < n.count() && n.key(at) == key && n.recnos[at] == recno) continue;
        Node grown = n;
        grown.Insert(at, key, recno);
        if (LeafBytes(grown, pad) > kLeafSpace) break;
        n = std::move(grown);
      }
      uint8_t before[kPageSize];
      EncodePage(n, pad, before);
      const std::string where = "length " + std::to_string(kl) + ", round " + std::to_string(round);
      uint8_t l[kPageSize], r[kPageSize];
      {
        const size_t i = g() % n.count();
        const LeafSplit again = SplitLeafPage(before, kOffset, kl, pad, n.key(i), n.recnos[i], l, r);
        ASSERT_EQ(again.result, LeafSplit::kPresent) << where;
        EXPECT_EQ(again.at, i) << where;
        ++present;
      }
      Node d;
      ASSERT_TRUE(DecodePage(before, kOffset, kl, pad, "t", &d).ok()) << where;
      AdoptLeafSizes(before, pad, &d);
      const size_t at = Where(d, key, recno);
      d.Insert(at, key, recno);
      const std::vector<size_t> runs = PackNode(d, pad, at + 1 == d.count());
      ASSERT_EQ(runs.size(), 2u) << where;
      Node right;
      right.attr = d.attr;
      right.keyLength = kl;
      d.MoveTail(runs[1], &right);
      right.offset = kNew;
      right.left = kOffset;
      right.right = d.right;
      d.right = kNew;
      const LeafSplit cut = SplitLeafPage(before, kOffset, kl, pad, key, recno, l, r);
      ASSERT_EQ(cut.result, LeafSplit::kSplit) << where;
      PutLe32(l + 8, kNew);
      EXPECT_EQ(cut.at, at) << where;
      EXPECT_EQ(cut.cut, runs[1]) << where;
      uint8_t whole[kPageSize];
      EncodePage(d, pad, whole);
      ASSERT_EQ(std::string(l, l + kPageSize), std::string(whole, whole + kPageSize)) << where << ", left half";
      EncodePage(right, pad, whole);
      ASSERT_EQ(std::string(r, r + kPageSize), std::string(whole, whole + kPageSize)) << where << ", right half";
      EXPECT_EQ(std::string(cut.leftLast, kl), d.lastKey()) << where;
      EXPECT_EQ(cut.leftLastRecno, d.recnos.back()) << where;
      EXPECT_EQ(std::string(cut.rightLast, kl), right.lastKey()) << where;
      EXPECT_EQ(cut.rightLastRecno, right.recnos.back()) << where;
      ++splits;
    }
  }
  EXPECT_EQ(splits, 16u * 16u);
  EXPECT_EQ(present, 16u * 16u);
}

// A leaf decodes to the entries it was encoded from for every key length
// (short keys are built a word at a time, longer ones in vector registers
// where the processor has them, or byte by byte), and entries that do not
// ascend, by key or by record among equal keys, are damage, wherever they
// stand.
TEST(CdxLeafDecode, GivesTheEncodedEntriesAndRefusesEntriesOutOfOrderForEveryKeyLength) {
  for (const bool vectors : {true, false}) {
    const bool before = DecodeLeavesInVectors(vectors);
    std::mt19937 g(27);
    for (uint16_t kl = 1; kl <= 33; ++kl) {
      for (int round = 0; round < 6; ++round) {
        const char pad = round % 2 ? '\0' : ' ';
        const std::string where = std::string(vectors ? "vectors, " : "bytes, ") + "length " + std::to_string(kl) +
                                  ", round " + std::to_string(round);
        Node n;
        n.attr = kAttrLeaf;
        n.keyLength = kl;
        n.offset = 1024;
        for (;;) {
          // Keys sharing beginnings, pad inside and at the end, some twins.
          std::string key(kl, pad);
          const size_t len = g() % (kl + 1);
          for (size_t c = 0; c < len; ++c) key[c] = g() % 6 == 0 ? pad : char(round < 4 ? 'A' + g() % 3 : g() % 256);
          const uint32_t recno = 1 + g() % (round % 3 == 0 ? 300u : 1u << 24);
          const size_t at = Where(n, key, recno);
          if (at < n.count() && n.key(at) == key && n.recnos[at] == recno) continue;
          Node grown = n;
          grown.Insert(at, key, recno);
          if (LeafBytes(grown, pad) > kLeafSpace) break;
          n = std::move(grown);
        }
        ASSERT_GE(n.count(), 3u) << where;
        uint8_t page[kPageSize];
        EncodePage(n, pad, page);
        Node d;
        ASSERT_TRUE(DecodePage(page, 1024, kl, pad, "t", &d).ok()) << where;
        ASSERT_EQ(d.keys, n.keys) << where;
        ASSERT_EQ(d.recnos, n.recnos) << where;
        // Two neighbours swapped: at the start, inside, at the end.
        for (const size_t i : {size_t{0}, n.count() / 2, n.count() - 2}) {
          Node bad = n;
          const std::string a(n.key(i)), b(n.key(i + 1));
          bad.Set(i, b, n.recnos[i + 1]);
          bad.Set(i + 1, a, n.recnos[i]);
          uint8_t p[kPageSize];
          EncodePage(bad, pad, p);
          const xbase::Status s = DecodePage(p, 1024, kl, pad, "t", &d);
          EXPECT_EQ(s.code(), xbase::Code::kCorrupt) << where << ", entry " << i;
          // Where the swapped entries still fit the page's bit counts, it is their order that is refused.
          if (LeafBytes(bad, pad) <= kLeafSpace && s.message().find("count") == std::string::npos) {
            EXPECT_NE(s.message().find("leaf keys out of order"), std::string::npos) << where << ": " << s.message();
          }
        }
      }
    }
    DecodeLeavesInVectors(before);
  }
}

// Pages it cannot read with confidence, and leaves that need no split or
// not one in two, are left to the general change.
TEST(CdxLeafSplit, StraightFromThePageDeclinesWhatItCannotReadWithConfidence) {
  Node n = EmptyLeaf(512);
  for (uint32_t r = 1;; ++r) {
    Node grown = n;
    const std::string key = "K" + std::to_string(1000 + r * 7) + std::string(kKeyLength - 5, ' ');
    grown.Insert(grown.count(), key, r);
    if (LeafBytes(grown, ' ') > kLeafSpace) break;
    n = std::move(grown);
  }
  uint8_t good[kPageSize], page[kPageSize], l[kPageSize], r[kPageSize];
  EncodePage(n, ' ', good);
  const std::string key = "K1003" + std::string(kKeyLength - 5, ' ');
  ASSERT_EQ(SplitLeafPage(good, 512, kKeyLength, ' ', key, 9999, l, r).result, LeafSplit::kSplit);
  const unsigned bpe = good[23], rb = good[20], db = good[21];
  auto entry = [&](uint8_t* p, size_t i) {
    uint64_t v = 0;
    for (unsigned b = 0; b < bpe; ++b) v |= uint64_t(p[24 + i * bpe + b]) << (8 * b);
    return v;
  };
  auto putEntry = [&](uint8_t* p, size_t i, uint64_t v) {
    for (unsigned b = 0; b < bpe; ++b) p[24 + i * bpe + b] = uint8_t(v >> (8 * b));
  };
  auto storedOf = [&](uint8_t* p, size_t i) {
    const uint64_t v = entry(p, i);
    const size_t mask = (1u << db) - 1;
    return kKeyLength - (size_t(v >> rb) & mask) - (size_t(v >> (rb + db)) & mask);
  };
  struct Damage {
    const char* what;
    std::function<void(uint8_t*)> apply;
  };
  const Damage damages[] = {
      {"a branch page", [](uint8_t* p) { PutLe16(p, 0); }},
      {"unknown attributes", [](uint8_t* p) { PutLe16(p, 6); }},
      {"no entries", [](uint8_t* p) { PutLe16(p + 2, 0); }},
      {"a count past the page", [](uint8_t* p) { PutLe16(p + 2, 400); }},
      {"another entry layout", [](uint8_t* p) { p[23] = 5; }},
      {"a record mask that is not the layout's", [](uint8_t* p) { p[14] ^= 1; }},
      {"a free space that is not what the keys leave", [](uint8_t* p) { PutLe16(p + 12, uint16_t(Le16(p + 12) + 1)); }},
      {"a duplicate count on the first entry", [&](uint8_t* p) { putEntry(p, 0, entry(p, 0) | uint64_t(1) << rb); }},
      {"keys out of order",
       [&](uint8_t* p) {  // entry 2's first own byte made lower than entry 1's there
         p[kPageSize - storedOf(p, 0) - storedOf(p, 1) - storedOf(p, 2)] = '0';
       }},
      {"a trail short of the key's blanks",
       [&](uint8_t* p) {  // the last entry stores one of its blanks
         const size_t last = Le16(p + 2) - 1, st = storedOf(p, last);
         const size_t pos = 24 + (last + 1) * bpe + Le16(p + 12);
         ASSERT_GT(Le16(p + 12), 0u);
         std::memmove(p + pos - 1, p + pos, st);
         p[pos - 1 + st] = ' ';
         PutLe16(p + 12, uint16_t(Le16(p + 12) - 1));
         putEntry(p, last, entry(p, last) - (uint64_t(1) << (rb + db)));
       }},
  };
  for (const Damage& d : damages) {
    std::copy(good, good + kPageSize, page);
    d.apply(page);
    EXPECT_EQ(SplitLeafPage(page, 512, kKeyLength, ' ', key, 9999, l, r).result, LeafSplit::kDeclined) << d.what;
  }
  EXPECT_EQ(SplitLeafPage(good, 512, kKeyLength, ' ', key + "X", 9999, l, r).result, LeafSplit::kDeclined)
      << "a key of another length";
  {  // record numbers of 31 bits with one-byte keys: entries of five bytes, bits past the 32 no reader takes
    Node wide;
    wide.attr = kAttrLeaf;
    wide.keyLength = 1;
    for (uint32_t r = 0x7FFF0000u;; ++r) {
      Node grown = wide;
      grown.Insert(grown.count(), "T", r);
      if (LeafBytes(grown, ' ') > kLeafSpace) break;
      wide = std::move(grown);
    }
    EncodePage(wide, ' ', page);
    ASSERT_EQ(page[23], 5);
    ASSERT_GT(page[20], 32);
    ASSERT_EQ(SplitLeafPage(page, 512, 1, ' ', "F", 7, l, r).result, LeafSplit::kSplit);
    page[24 + 3 * 5 + 4] |= 0x01;  // bit 32 of entry 3
    Node d;
    ASSERT_TRUE(DecodePage(page, 512, 1, ' ', "t", &d).ok());
    EXPECT_EQ(d.recnos, wide.recnos) << "the decoder leaves the bit out, the encoder writes it zero";
    EXPECT_EQ(SplitLeafPage(page, 512, 1, ' ', "F", 7, l, r).result, LeafSplit::kDeclined)
        << "a bit past the record number";
  }
  Node small;
  small.attr = kAttrLeaf;
  small.keyLength = kKeyLength;
  small.Insert(0, key, 1);
  EncodePage(small, ' ', page);
  EXPECT_EQ(SplitLeafPage(page, 512, kKeyLength, ' ', key, 2, l, r).result, LeafSplit::kDeclined) << "a leaf with room";
}

// Counts the encoder would not write (another engine counting the previous
// key's pad as shared, or fewer shared bytes than there are, or a trail
// short of the key's blanks) are not adopted.
TEST(CdxLeafSplit, LeavesOtherCountsToBeMeasured) {
  Node n = EmptyLeaf(0);
  n.Insert(0, "AB        ", 1);
  n.Insert(1, "AB   C    ", 2);
  uint8_t page[kPageSize];
  EncodePage(n, ' ', page);
  const unsigned rb = page[20], db = page[21], bpe = page[23];
  auto entry = [&](size_t i) {
    uint64_t v = 0;
    for (unsigned b = 0; b < bpe; ++b) v |= uint64_t(page[24 + i * bpe + b]) << (8 * b);
    return v;
  };
  auto putEntry = [&](size_t i, uint64_t v) {
    for (unsigned b = 0; b < bpe; ++b) page[24 + i * bpe + b] = uint8_t(v >> (8 * b));
  };
  const uint64_t trailBits = entry(1) >> (rb + db);
  uint8_t ours[kPageSize];
  std::memcpy(ours, page, kPageSize);
  {  // "AB   C" after "AB": five bytes shared, "C" stored
    putEntry(1, 2 | uint64_t(5) << rb | trailBits << (rb + db));
    const size_t pos = kPageSize - 2 - 1;
    page[pos] = 'C';
    PutLe16(page + 12, uint16_t(pos - 24 - 2 * bpe));
    Node d;
    ASSERT_TRUE(DecodePage(page, 0, kKeyLength, ' ', "t", &d).ok());
    ASSERT_EQ(d.key(1), "AB   C    ");
    AdoptLeafSizes(page, ' ', &d);
    EXPECT_FALSE(d.sizes.valid);
    EXPECT_EQ(EncodingOf(d), EncodingOf(n));
    std::memcpy(page, ours, kPageSize);
  }
  {  // fewer bytes counted shared than the keys share
    putEntry(1, 2 | uint64_t(1) << rb | trailBits << (rb + db));
    const size_t pos = kPageSize - 2 - 5;
    std::memcpy(page + pos, "B   C", 5);
    PutLe16(page + 12, uint16_t(pos - 24 - 2 * bpe));
    Node d;
    ASSERT_TRUE(DecodePage(page, 0, kKeyLength, ' ', "t", &d).ok());
    ASSERT_EQ(d.key(1), "AB   C    ");
    AdoptLeafSizes(page, ' ', &d);
    EXPECT_FALSE(d.sizes.valid);
    EXPECT_EQ(EncodingOf(d), EncodingOf(n));
    std::memcpy(page, ours, kPageSize);
  }
  {  // the second key's last blank stored rather than counted as trail
    putEntry(1, 2 | uint64_t(2) << rb | (trailBits - 1) << (rb + db));
    const size_t pos = kPageSize - 2 - 5;
    std::memcpy(page + pos, "   C ", 5);
    PutLe16(page + 12, uint16_t(pos - 24 - 2 * bpe));
    Node d;
    ASSERT_TRUE(DecodePage(page, 0, kKeyLength, ' ', "t", &d).ok());
    ASSERT_EQ(d.key(1), "AB   C    ");
    AdoptLeafSizes(page, ' ', &d);
    EXPECT_FALSE(d.sizes.valid);
    EXPECT_EQ(EncodingOf(d), EncodingOf(n));
  }
}

// The same inserts straight into the encoded page: the page the whole
// encoding gives (every entry moved to a wider layout when the new record
// number needs it), or full when the leaf overflows; an entry already there
// is found, not added.
TEST(CdxLeafPageInsert, EqualsTheWholeEncodingOrSaysWhyNot) {
  std::mt19937 g(12);
  size_t inserted = 0, widened = 0, full = 0, present = 0;
  for (int round = 0; round < 120; ++round) {
    std::string (*keyOf)(std::mt19937&) = round % 3 == 2 ? KeyWithBlanksOf : KeyOf;
    Node n;
    n.attr = kAttrLeaf | (round % 2 ? kAttrRoot : 0);
    n.keyLength = kKeyLength;
    n.offset = 1024;
    n.left = round % 3 ? 512 : kNoPage;
    n.right = round % 7 ? 1536 : kNoPage;
    const uint32_t recnoSpan = round % 4 == 0 ? 70000 : 200;
    uint8_t before[kPageSize], raw[kPageSize], whole[kPageSize];
    n.Insert(0, keyOf(g), 1 + g() % recnoSpan);
    for (;;) {
      EncodePage(n, ' ', before);
      if (round % 5 == 0)  // another writer's page: the free gap is not blank
        std::fill(before + 24 + n.count() * before[23], before + 24 + n.count() * before[23] + Le16(before + 12), 0xEE);
      if (g() % 8 == 0) {  // an entry the leaf holds
        const size_t at = g() % n.count();
        const LeafInsert again = InsertIntoLeafPage(before, kKeyLength, ' ', n.key(at), n.recnos[at], raw);
        ASSERT_EQ(again.result, LeafInsert::kPresent) << "round " << round << ", entry " << at;
        EXPECT_EQ(again.at, at);
        ++present;
        continue;
      }
      const std::string key = keyOf(g);
      const uint32_t recno = 1 + g() % recnoSpan;
      const size_t at = Where(n, key, recno);
      if (at < n.count() && n.key(at) == key && n.recnos[at] == recno) continue;
      const LeafInsert r = InsertIntoLeafPage(before, kKeyLength, ' ', key, recno, raw);
      n.Insert(at, key, recno);
      const size_t bytes = LeafBytes(n, ' ');
      ASSERT_NE(r.result, LeafInsert::kDeclined) << "round " << round << ", entry " << at;
      const bool wider = before[23] != LeafEntryBytes(kKeyLength, *std::max_element(n.recnos.begin(), n.recnos.end()));
      ASSERT_EQ(r.at, at) << "round " << round;
      ASSERT_EQ(r.count, n.count());
      ASSERT_EQ(r.used, bytes) << "round " << round << ", entry " << at;
      if (bytes > kLeafSpace) {
        EXPECT_EQ(r.result, LeafInsert::kFull);
        ++full;
        break;
      }
      ASSERT_EQ(r.result, LeafInsert::kInserted);
      ++inserted;
      widened += wider;
      EncodePage(n, ' ', whole);
      ASSERT_EQ(std::string(raw, raw + kPageSize), std::string(whole, whole + kPageSize))
          << "round " << round << ", entry " << at << " of " << n.count() << (wider ? ", wider" : "");
    }
  }
  EXPECT_GT(inserted, 1000u);
  EXPECT_GT(widened, 10u);
  EXPECT_GT(full, 40u);
  EXPECT_GT(present, 100u);
}

// A leaf page's damage that a change straight on the page must decline.
struct PageDamage {
  const char* what;
  void (*apply)(uint8_t*);
};
std::vector<PageDamage> LeafDamages() {
  return {
      {"a branch page", [](uint8_t* p) { PutLe16(p, 0); }},
      {"unknown attributes", [](uint8_t* p) { PutLe16(p, 6); }},
      {"no entries", [](uint8_t* p) { PutLe16(p + 2, 0); }},
      {"a count past the page", [](uint8_t* p) { PutLe16(p + 2, 400); }},
      {"another entry layout", [](uint8_t* p) { p[23] = 4; }},
      {"a record mask that is not the layout's", [](uint8_t* p) { p[14] ^= 1; }},
      {"a duplicate count on the first entry", [](uint8_t* p) { p[24 + 2] |= 0x01; }},
  };
}

// Pages it cannot read with confidence are left to the decoder.
TEST(CdxLeafPageInsert, DeclinesPagesItCannotReadWithConfidence) {
  Node n = FiveKeyLeaf();
  uint8_t good[kPageSize], page[kPageSize], out[kPageSize];
  EncodePage(n, ' ', good);
  const std::string key(kKeyLength, 'C');
  ASSERT_EQ(InsertIntoLeafPage(good, kKeyLength, ' ', key, 9, out).result, LeafInsert::kInserted);
  std::vector<PageDamage> damages = LeafDamages();
  damages.push_back({"key bytes past the entries", [](uint8_t* p) { PutLe16(p + 2, 160); }});
  for (const PageDamage& d : damages) {
    std::copy(good, good + kPageSize, page);
    d.apply(page);
    EXPECT_EQ(InsertIntoLeafPage(page, kKeyLength, ' ', key, 9, out).result, LeafInsert::kDeclined) << d.what;
  }
  EXPECT_EQ(InsertIntoLeafPage(good, kKeyLength, ' ', key + "C", 9, out).result, LeafInsert::kDeclined)
      << "a key of another length";
}

// The same over key lengths from 1 to the longest, blank and NUL pads, and
// leaves of many twins (keys all but whole shared, so that the entries fill
// most of the page): the scan reads entries a word at a time and moves the
// next entry's bytes straight from the page, which must give the bytes of
// the whole encoding whatever the key length and however little is stored.
TEST(CdxLeafPageInsert, EqualsTheWholeEncodingForEveryKeyLength) {
  std::mt19937 g(13);
  size_t inserted = 0, crowded = 0, widened = 0, full = 0, present = 0;
  for (const uint16_t kl : {1, 3, 4, 5, 7, 8, 9, 13, 20, 31, 32, 64, 100, 240}) {
    for (int round = 0; round < 24; ++round) {
      const char pad = round % 2 ? '\0' : ' ';
      // Few distinct keys (twins), or keys from a small alphabet with pad bytes inside.
      const bool twins = round % 4 < 2;
      std::vector<std::string> pool;
      for (int i = 0; i < 6; ++i) {
        std::string k(kl, pad);
        const size_t len = g() % (kl + 1);
        for (size_t c = 0; c < len; ++c) k[c] = g() % 5 == 0 ? pad : char('A' + g() % 3);
        pool.push_back(k);
      }
      auto keyOf = [&]() {
        if (twins) return pool[g() % pool.size()];
        std::string k = pool[g() % pool.size()];
        for (size_t c = g() % (kl + 1); c < kl; ++c) k[c] = g() % 4 == 0 ? pad : char('A' + g() % 3);
        if (g() % 3 == 0) std::fill(k.begin() + long(g() % (kl + 1)), k.end(), pad);
        return k;
      };
      Node n;
      n.attr = kAttrLeaf | (round % 3 ? kAttrRoot : 0);
      n.keyLength = kl;
      n.offset = 1024;
      n.left = round % 5 ? 512 : kNoPage;
      n.right = kNoPage;
      const uint32_t recnoSpan = round % 6 == 0 ? 70000 : round % 6 == 3 ? 1u << 21 : 5000;
      uint8_t before[kPageSize], raw[kPageSize], whole[kPageSize];
      n.Insert(0, keyOf(), 1 + g() % recnoSpan);
      for (int step = 0; step < 2000; ++step) {
        EncodePage(n, pad, before);
        if (g() % 8 == 0) {
          const size_t at = g() % n.count();
          const LeafInsert again = InsertIntoLeafPage(before, kl, pad, n.key(at), n.recnos[at], raw);
          ASSERT_EQ(again.result, LeafInsert::kPresent) << "length " << kl << ", round " << round << ", entry " << at;
          EXPECT_EQ(again.at, at);
          ++present;
          continue;
        }
        const std::string key = keyOf();
        const uint32_t recno = 1 + g() % recnoSpan;
        const size_t at = Where(n, key, recno);
        if (at < n.count() && n.key(at) == key && n.recnos[at] == recno) continue;
        const unsigned bpe = before[23];
        const size_t entriesEnd = 24 + n.count() * bpe;
        const LeafInsert r = InsertIntoLeafPage(before, kl, pad, key, recno, raw);
        n.Insert(at, key, recno);
        const size_t bytes = LeafBytes(n, pad);
        crowded += entriesEnd + 8 > kPageSize;
        widened += bpe != LeafEntryBytes(kl, *std::max_element(n.recnos.begin(), n.recnos.end()));
        ASSERT_NE(r.result, LeafInsert::kDeclined) << "length " << kl << ", round " << round << ", entry " << at;
        ASSERT_EQ(r.at, at) << "length " << kl << ", round " << round;
        ASSERT_EQ(r.count, n.count());
        ASSERT_EQ(r.used, bytes) << "length " << kl << ", round " << round << ", entry " << at;
        if (bytes > kLeafSpace) {
          EXPECT_EQ(r.result, LeafInsert::kFull);
          ++full;
          break;
        }
        ASSERT_EQ(r.result, LeafInsert::kInserted);
        ++inserted;
        EncodePage(n, pad, whole);
        ASSERT_EQ(std::string(raw, raw + kPageSize), std::string(whole, whole + kPageSize))
            << "length " << kl << ", round " << round << ", entry " << at << " of " << n.count();
      }
    }
  }
  EXPECT_GT(inserted, 20000u);
  EXPECT_GT(full, 200u);
  EXPECT_GT(present, 2000u);
  EXPECT_GT(crowded, 0u);  // entries up to the page's last word
  EXPECT_GT(widened, 10u);
}

// Entries taken straight out of the encoded page, over key lengths and both
// pads: the page the whole encoding gives without the entry (the next entry
// sharing with the one before now), the entry not found when absent, and
// the page left to the decoder when the entries would narrow.
TEST(CdxLeafPageRemove, EqualsTheWholeEncodingOrSaysWhyNot) {
  std::mt19937 g(14);
  size_t removed = 0, firsts = 0, lasts = 0, absent = 0, narrowed = 0;
  for (const uint16_t kl : {1, 3, 5, 8, 9, 10, 20, 31, 64, 240}) {
    for (int round = 0; round < 16; ++round) {
      const char pad = round % 2 ? '\0' : ' ';
      auto keyOf = [&]() {
        std::string k(kl, pad);
        const size_t len = g() % (kl + 1);
        for (size_t c = 0; c < len; ++c) k[c] = g() % 5 == 0 ? pad : char('A' + g() % 3);
        return k;
      };
      Node n;
      n.attr = kAttrLeaf | (round % 3 ? kAttrRoot : 0);
      n.keyLength = kl;
      n.offset = 1024;
      n.left = round % 5 ? 512 : kNoPage;
      n.right = round % 7 ? 1536 : kNoPage;
      const uint32_t recnoSpan = round % 4 == 0 ? 70000 : 5000;
      for (int i = 0; i < 400; ++i) {
        const std::string key = keyOf();
        const uint32_t recno = 1 + g() % recnoSpan;
        const size_t at = Where(n, key, recno);
        if (at < n.count() && n.key(at) == key && n.recnos[at] == recno) continue;
        n.Insert(at, key, recno);
        if (LeafBytes(n, pad) > kLeafSpace) {
          n.Erase(at);
          break;
        }
      }
      uint8_t before[kPageSize], raw[kPageSize], whole[kPageSize];
      while (n.count() > 1) {
        EncodePage(n, pad, before);
        if (round % 5 == 0)  // another writer's page: the free gap is not blank
          std::fill(before + 24 + n.count() * before[23], before + 24 + n.count() * before[23] + Le16(before + 12),
                    0xEE);
        if (g() % 6 == 0) {
          const std::string key = keyOf();
          const uint32_t recno = 1 + g() % recnoSpan;
          const size_t at = Where(n, key, recno);
          if (at < n.count() && n.key(at) == key && n.recnos[at] == recno) continue;
          EXPECT_EQ(RemoveFromLeafPage(before, kl, pad, key, recno, raw).result, LeafRemove::kAbsent)
              << "length " << kl << ", round " << round;
          ++absent;
          continue;
        }
        const size_t at = g() % n.count();
        const unsigned bpe = before[23];
        const LeafRemove r = RemoveFromLeafPage(before, kl, pad, n.key(at), n.recnos[at], raw);
        firsts += at == 0;
        lasts += at + 1 == n.count();
        n.Erase(at);
        if (bpe != LeafEntryBytes(kl, *std::max_element(n.recnos.begin(), n.recnos.end()))) {
          EXPECT_EQ(r.result, LeafRemove::kDeclined) << "length " << kl << ", round " << round;
          ++narrowed;
          continue;
        }
        ASSERT_EQ(r.result, LeafRemove::kRemoved) << "length " << kl << ", round " << round << ", entry " << at;
        ASSERT_EQ(r.at, at);
        ASSERT_EQ(r.count, n.count());
        ASSERT_EQ(r.used, LeafBytes(n, pad)) << "length " << kl << ", round " << round << ", entry " << at;
        EncodePage(n, pad, whole);
        ASSERT_EQ(std::string(raw, raw + kPageSize), std::string(whole, whole + kPageSize))
            << "length " << kl << ", round " << round << ", entry " << at << " of " << n.count() + 1;
        ++removed;
      }
      EncodePage(n, pad, before);
      EXPECT_EQ(RemoveFromLeafPage(before, kl, pad, n.key(0), n.recnos[0], raw).result, LeafRemove::kDeclined)
          << "the only entry";
    }
  }
  EXPECT_GT(removed, 5000u);
  EXPECT_GT(firsts, 100u);
  EXPECT_GT(lasts, 100u);
  EXPECT_GT(absent, 500u);
  EXPECT_GT(narrowed, 0u);
}

// Another engine's page whose entry stores its trailing blanks, the entry
// after it sharing them: when the entry before both is taken out, the one
// that moves up keeps its trail, so a reader that rebuilds a key's cut-off
// pad as NULs still reads the entry after it right.
TEST(CdxLeafPageRemove, TheEntryThatMovesUpKeepsItsTrail) {
  Node n = EmptyLeaf(0);
  n.Insert(0, "AA        ", 1);
  n.Insert(1, "ABC       ", 2);
  n.Insert(2, "ABC      X", 3);
  uint8_t page[kPageSize], out[kPageSize];
  EncodePage(n, ' ', page);
  const unsigned rb = page[20], db = page[21], bpe = page[23];
  auto putEntry = [&](size_t i, uint64_t recno, uint64_t dup, uint64_t trail) {
    const uint64_t v = recno | dup << rb | trail << (rb + db);
    for (unsigned b = 0; b < bpe; ++b) page[24 + i * bpe + b] = uint8_t(v >> (8 * b));
  };
  // "AA" (trail 8) at the end, then "BC" and its seven blanks stored (one
  // shared, no trail), then "X" sharing nine.
  putEntry(1, 2, 1, 0);
  putEntry(2, 3, 9, 0);
  std::memcpy(page + kPageSize - 2 - 9, "BC       ", 9);
  page[kPageSize - 2 - 9 - 1] = 'X';
  const size_t pos = kPageSize - 12;
  std::memset(page + 24 + 3 * bpe, 0, pos - 24 - 3 * bpe);
  PutLe16(page + 12, uint16_t(pos - 24 - 3 * bpe));
  Node d;
  ASSERT_TRUE(DecodePage(page, 0, kKeyLength, ' ', "t", &d).ok());
  ASSERT_EQ(d.key(2), "ABC      X");

  ASSERT_EQ(RemoveFromLeafPage(page, kKeyLength, ' ', "AA        ", 1, out).result, LeafRemove::kRemoved);
  Node blanks, nuls;
  ASSERT_TRUE(DecodePage(out, 0, kKeyLength, ' ', "t", &blanks).ok());
  ASSERT_EQ(blanks.count(), 2u);
  EXPECT_EQ(blanks.key(0), "ABC       ");
  EXPECT_EQ(blanks.key(1), "ABC      X");
  ASSERT_TRUE(DecodePage(out, 0, kKeyLength, '\0', "t", &nuls).ok());
  EXPECT_EQ(nuls.key(1), "ABC      X");
}

// Pages it cannot read with confidence are left to the decoder.
TEST(CdxLeafPageRemove, DeclinesPagesItCannotReadWithConfidence) {
  Node n = FiveKeyLeaf();
  uint8_t good[kPageSize], page[kPageSize], out[kPageSize];
  EncodePage(n, ' ', good);
  const std::string key(n.key(2));
  ASSERT_EQ(RemoveFromLeafPage(good, kKeyLength, ' ', key, 3, out).result, LeafRemove::kRemoved);
  std::vector<PageDamage> damages = LeafDamages();
  damages.push_back(
      {"free space that is not the keys' start", [](uint8_t* p) { PutLe16(p + 12, uint16_t(Le16(p + 12) - 1)); }});
  for (const PageDamage& d : damages) {
    std::copy(good, good + kPageSize, page);
    d.apply(page);
    EXPECT_EQ(RemoveFromLeafPage(page, kKeyLength, ' ', key, 3, out).result, LeafRemove::kDeclined) << d.what;
  }
  EXPECT_EQ(RemoveFromLeafPage(good, kKeyLength, ' ', key + "C", 3, out).result, LeafRemove::kDeclined)
      << "a key of another length";
}

// A page built in the cache's spare buffer becomes the cached page without a
// copy, in place of an older copy or in a new slot, through evictions and
// clears: every page shows the bytes last stored for it, and the spare is
// never a buffer the cache still shows.
TEST(CdxPageCache, TheSpareBecomesThePageAndNeverAliasesOne) {
  PageCache cache(16 * (kPageSize + 32));  // the smallest: 16 pages
  std::mt19937 g(5);
  std::map<uint32_t, uint8_t> model;  // offset -> the byte its page was filled with
  for (int step = 0; step < 4000; ++step) {
    const uint32_t offset = 1024 + 512 * uint32_t(g() % 40);
    const uint8_t fill = uint8_t(g());
    if (g() % 50 == 0) {
      cache.Clear();
      model.clear();
    }
    if (g() % 2) {
      uint8_t page[kPageSize];
      std::fill(page, page + kPageSize, fill);
      cache.Store(offset, page);
    } else {
      uint8_t* spare = cache.Spare();
      std::fill(spare, spare + kPageSize, fill);
      ASSERT_EQ(cache.StoreSpare(offset), spare);
      ASSERT_NE(cache.Spare(), spare);
    }
    model[offset] = fill;
    for (auto it = model.begin(); it != model.end();) {
      const uint8_t* p = cache.Find(it->first);
      if (!p) {  // given up for another page
        it = model.erase(it);
        continue;
      }
      ASSERT_NE(p, cache.Spare()) << "step " << step;
      ASSERT_EQ(p[0], it->second) << "step " << step;
      ASSERT_EQ(p[kPageSize - 1], it->second) << "step " << step;
      ++it;
    }
  }
  // A page built in the spare survives a clear, to be written after it.
  uint8_t* spare = cache.Spare();
  std::fill(spare, spare + kPageSize, 0x5A);
  cache.Clear();
  EXPECT_EQ(cache.Spare()[100], 0x5A);
  EXPECT_EQ(cache.StoreSpare(2048)[511], 0x5A);
}

// Leaves go in and out of the cache's slots, whose key buffers stay behind
// and are handed from one leaf to the next; what the cache counts must go
// back to nothing once every leaf is out, or it would end up dropping
// leaves that are not there, for ever.
TEST(CdxLeafCache, CountsWhatItHoldsWhateverTheSlotsKeptBefore) {
  auto leaf = [](uint32_t offset, size_t entries) {
    Node n;
    n.attr = kAttrLeaf;
    n.keyLength = 8;
    n.offset = offset;
    for (size_t i = 0; i < entries; ++i)
      n.Insert(i, std::string(7, char('A' + i % 26)) + char('a' + i / 26), uint32_t(i + 1));
    return n;
  };
  LeafCache cache(1 << 16);
  Node out = leaf(4096, 120);  // a taker with a large key buffer of its own
  for (const size_t entries : {60u, 1u, 90u, 1u, 2u, 1u}) {
    Node n = leaf(1024, entries);
    cache.Keep(std::move(n));
    ASSERT_TRUE(cache.Take(1024, &out));
    EXPECT_EQ(out.count(), entries);
    EXPECT_EQ(cache.bytes(), 0u) << "after a leaf of " << entries << " entries";
  }
  for (const size_t entries : {1u, 70u, 1u}) {
    cache.Keep(leaf(1024, entries));
    cache.Erase(1024);
    EXPECT_EQ(cache.bytes(), 0u) << "after a leaf of " << entries << " entries";
  }
  // Over the budget, the leaves kept longest ago go, and nothing else.
  LeafCache small(3000);
  for (uint32_t page = 1; page <= 40; ++page) small.Keep(leaf(512 * page, page % 3 ? 1 : 40));
  EXPECT_LE(small.bytes(), 3000u + 2048u);
  EXPECT_TRUE(small.Take(512 * 40, &out));
}

}  // namespace cdx_page_test
