// The peer engine's tags: each walked both ways equals the sort of keys our
// compiler computes from the records; every key seeks; key numbers count;
// and after our changes with the tags open a fresh walk still equals the sort.
#include <gtest/gtest.h>

#include <map>

#include "platform/xbase/codepage.h"
#include "table_order_util.h"
#include "table_test_util.h"

namespace xbase {
namespace {

using runtime::Value;

// Checks index tags that were built outside this code against the records they index. Each
// parameterised test opens the table at the path SetUp got from CopyPeer and compares a tag's
// walk, seeks or key numbers with entries worked out from the records. The default code page is
// shared by all tables, so SetUp must change it before a test opens one. TearDown resets the
// shared settings even when an ASSERT ends a test early.
class PeerOrders : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    SetDefaultCodePage(CodePage::kRaw);  // seek with the stored bytes
    path = testing::CopyPeer(dir, GetParam());
  }
  void TearDown() override {
    SetDefaultCodePage(CodePage::kWin1252);
    SetDeletedHidden(false);
  }
  testing::TempDir dir;
  std::string path;
};

TEST_P(PeerOrders, TagsWalkInTheOrderOfTheirKeys) {
  Table t;
  ASSERT_TRUE(t.open(path).ok()) << t.status().message();
  // With no tags there would be nothing to compare and the check would pass emptily, so even the
  // table without records must bring one.
  ASSERT_GT(t.orderCount(), 0);
  testing::ExpectTagsMatchRecords(t);
}

TEST_P(PeerOrders, EveryKeySeeksAndCounts) {
  Table t;
  ASSERT_TRUE(t.open(path).ok()) << t.status().message();
  for (int o = 1; o <= t.orderCount(); ++o) {
    const TagSpec tag = t.orderInfo(o).tag;
    // The expected entries are gathered with no tag in control; the tag under test takes over only
    // afterwards.
    ASSERT_TRUE(t.setOrder(0));
    std::vector<testing::Entry> want = testing::ExpectedWalk(t, tag, testing::KeyLengthOf(t, tag));
    ASSERT_TRUE(t.setOrder(o));
    // Key numbers follow the walk.
    uint32_t n = 0;
    // At most the first 300 positions are compared. An empty table skips the loop.
    for (t.goTop(); !t.eof() && n < 300; t.skip()) ASSERT_EQ(t.keyNo(), ++n) << tag.name;
    // Each distinct key finds its first record in walk order.
    std::map<std::string, uint32_t> first;
    // emplace keeps an entry that is already there, so entries A/5 then A/9 leave A at 5, and the
    // loop below passes over record 9.
    for (const testing::Entry& e : want) first.emplace(e.key, e.recno);
    for (const testing::Entry& e : want) {
      if (first.at(e.key) != e.recno) continue;
      ASSERT_TRUE(t.seek(e.value)) << tag.name << " recno " << e.recno;
      EXPECT_EQ(t.recNo(), e.recno) << tag.name;
    }
  }
}

TEST_P(PeerOrders, OurChangesKeepEveryTagInOrder) {
  Table t;
  ASSERT_TRUE(t.open(path).ok()) << t.status().message();
  ASSERT_TRUE(t.setOrder(1));
  // fieldPos gives 0 for a name the table lacks, which selects SKU.
  const int name = t.fieldPos(t.fieldPos("NAME") ? "NAME" : "SKU");
  // Change keys of some records, delete others, append new ones.
  for (uint32_t r = 1; r <= t.recCount(); r += 97) {
    // The stride visits records 1, 98, 195 and so on.
    ASSERT_TRUE(t.goTo(r));
    ASSERT_TRUE(t.lockRecord());
    ASSERT_TRUE(t.fieldPut(name, Value("changed " + std::to_string(r))));
    for (int i = 1; i <= t.fieldCount(); ++i) {
      const char type = t.field(i).type;
      if (type == 'N') {
        // The cast precedes the subtraction because r is unsigned: record 1 gives -499, where 1 -
        // 500 would wrap. Values run from -500 to 499, so keys of both signs occur.
        ASSERT_TRUE(t.fieldPut(i, Value(static_cast<double>(r % 1000) - 500))) << t.status().message();
      }
      if (type == 'L') {
        ASSERT_TRUE(t.fieldPut(i, Value(r % 2 == 0)));
      }
      if (type == 'D') {
        ASSERT_TRUE(t.fieldPut(i, Value(runtime::Date::FromYmd(2000 + static_cast<int>(r % 20), 1, 1))));
      }
    }
    // Of the visited records, 195 is the first deleted, then every third one.
    if (r % 3 == 0) {
      ASSERT_TRUE(t.deleteRecord());
    }
    ASSERT_TRUE(t.unlock());
  }
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(t.append()) << t.status().message();
    // Fifty appends share seven names, so equal keys are inserted repeatedly.
    ASSERT_TRUE(t.fieldPut(name, Value("new " + std::to_string(i % 7))));
    ASSERT_TRUE(t.unlock());
  }
  testing::ExpectTagsMatchRecords(t);
  t.close();
  Table fresh;
  // A new Table must find the order in the files, not in what the changing one held in memory.
  ASSERT_TRUE(fresh.open(path).ok());
  testing::ExpectTagsMatchRecords(fresh);
}

INSTANTIATE_TEST_SUITE_P(Peer, PeerOrders, ::testing::Values("clients", "items", "empty"));

TEST(PeerOrdersManifest, KeyCountsEqualTheManifest) {
  testing::TempDir dir;
  struct Want {
    const char* table;
    const char* tag;
    uint32_t keys;
    bool descending, unique;
  };
  // The counts are tag entries, not records: the unique SKU tag has 2447 where DESCR in the same
  // table has 5000.
  const Want wants[] = {{"clients", "NAME", 10000, false, false},  {"clients", "CODEDAT", 10000, false, false},
                        {"clients", "ACTID", 7031, false, false},  {"items", "SKU", 2447, false, true},
                        {"items", "DESCR", 5000, false, false},    {"items", "PRICED", 5000, true, false},
                        {"items", "ADDED", 5000, false, false},    {"items", "INSTOCK", 5000, false, false},
                        {"items", "STOCKSKU", 2197, false, false}, {"empty", "CODEDAT", 0, false, false}};
  for (const Want& w : wants) {
    Table t;
    ASSERT_TRUE(t.open(testing::CopyPeer(dir, w.table)).ok());
    ASSERT_TRUE(t.setOrder(w.tag)) << w.tag;
    EXPECT_EQ(t.orderName(), w.tag);
    EXPECT_EQ(t.keyCount(), w.keys) << w.tag;
    EXPECT_EQ(t.descending(), w.descending) << w.tag;
    EXPECT_EQ(t.orderInfo(t.orderNumber()).tag.unique, w.unique) << w.tag;
  }
}

}  // namespace
}  // namespace xbase
