// A leaf page patched for one inserted entry against the same leaf encoded
// whole: the bytes must agree, whatever the keys share or the gap held.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "platform/xbase/cdx_format.h"

namespace {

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

size_t Where(const Node& n, const std::string& key, uint32_t recno) {
  size_t lo = 0, hi = n.count();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (CompareEntry(n.key(mid), n.recnos[mid], key, recno) < 0) lo = mid + 1;
    else hi = mid;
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
  Node n;
  n.attr = kAttrLeaf;
  n.keyLength = kKeyLength;
  n.offset = 512;
  for (uint32_t r = 1; r <= 5; ++r) n.Insert(n.count(), std::string(kKeyLength - 1, char('A' + r)) + ' ', r);
  uint8_t before[kPageSize], patch[kPageSize];
  EncodePage(n, ' ', before);
  n.Insert(2, std::string(kKeyLength, 'C'), 9);
  n.Insert(2, std::string(kKeyLength, 'C'), 8);  // two entries more than the page holds
  EXPECT_FALSE(PatchLeafInsert(before, n, 2, ' ', patch));
  Node branch = n;
  branch.attr = 0;
  EXPECT_FALSE(PatchLeafInsert(before, branch, 2, ' ', patch));
}

}  // namespace
