// The key counts of a tag's leaves, kept through the writer's own edits of
// the leaf level: every answer matches a plain list of the leaves, across
// the borders of the blocks the leaves are held in.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/xbase/cdx_keyindex.h"

namespace {

using xbase::cdx::KeyIndex;

struct Leaf {
  uint32_t offset, count;
};

// Every question the index answers, asked of the plain list too.
void ExpectMatches(KeyIndex& k, const std::vector<Leaf>& model) {
  ASSERT_EQ(k.size(), model.size());
  uint64_t before = 0;
  for (size_t i = 0; i < model.size(); ++i) {
    SCOPED_TRACE("leaf " + std::to_string(i));
    ASSERT_EQ(k.leaf(i), model[i].offset);
    ASSERT_EQ(k.Ordinal(model[i].offset), int64_t(i));
    ASSERT_EQ(k.Before(i), before);
    ASSERT_EQ(k.EntriesBefore(model[i].offset), int64_t(before));
    for (uint64_t n = before; n < before + model[i].count; ++n) ASSERT_EQ(k.LeafOf(n), i) << "entry " << n;
    before += model[i].count;
  }
  EXPECT_EQ(k.Before(model.size()), before);
  EXPECT_EQ(k.Total(), before);
}

void AssignFrom(KeyIndex& k, const std::vector<Leaf>& model) {
  std::vector<uint32_t> leaves, counts;
  for (const Leaf& l : model) {
    leaves.push_back(l.offset);
    counts.push_back(l.count);
  }
  ASSERT_TRUE(k.Assign(leaves, counts));
}

std::vector<Leaf> Leaves(size_t n, uint32_t count = 3) {
  std::vector<Leaf> out;
  for (size_t i = 0; i < n; ++i) out.push_back({uint32_t(512 * (i + 1)), count + uint32_t(i % 4)});
  return out;
}

TEST(CdxKeyIndexTest, AnEmptyTagAnswersWithoutLeavesAndRefusesEdits) {
  KeyIndex k(4);
  ASSERT_TRUE(k.Assign({}, {}));
  EXPECT_EQ(k.size(), 0u);
  EXPECT_EQ(k.Total(), 0u);
  EXPECT_EQ(k.Before(0), 0u);
  EXPECT_EQ(k.Ordinal(512), -1);
  EXPECT_EQ(k.EntriesBefore(512), -1);
  EXPECT_FALSE(k.SetCount(512, 1));
  EXPECT_FALSE(k.InsertAfter(512, 1024, 1));
  EXPECT_FALSE(k.Remove(512));

  // The tag as a file holds it empty: one leaf, no keys.
  ASSERT_TRUE(k.Assign({512}, {0}));
  ExpectMatches(k, {{512, 0}});
  ASSERT_TRUE(k.SetCount(512, 1));
  ExpectMatches(k, {{512, 1}});
}

TEST(CdxKeyIndexTest, ALeafTwiceIsDamage) {
  KeyIndex k(4);
  EXPECT_FALSE(k.Assign({512, 1024, 512}, {1, 1, 1}));
  ASSERT_TRUE(k.Assign({512, 1024, 1536}, {1, 1, 1}));
  // A page handed out as a new leaf while the tag still reaches it.
  EXPECT_FALSE(k.InsertAfter(512, 1536, 1));
  EXPECT_FALSE(k.InsertAfter(2048, 2560, 1));  // after a leaf not there
}

// Leaves added and taken out where blocks begin and end, and at the tag's
// first and last leaf: blocks split, empty and join their neighbours.
TEST(CdxKeyIndexTest, EditsAtBlockBordersKeepEveryPositionAndSum) {
  struct Edit {
    char what;  // '+' a leaf after it, '-' it taken out, '0' its keys all gone
    int at;     // the leaf's place; -1: the last
    int times;
  };
  struct Case {
    const char* name;
    size_t leaves;
    std::vector<Edit> edits;
  };
  // Blocks of 8: a block splits past 16 leaves, one of fewer than 2 joins a
  // neighbour it fits in.
  const std::vector<Case> cases = {
      {"adds after a block's last leaf until it splits", 16, {{'+', 7, 10}}},
      {"adds after the tag's last leaf until the last block splits", 8, {{'+', -1, 20}}},
      {"adds after the first leaf until the first block splits twice", 8, {{'+', 0, 30}}},
      {"takes out a whole block", 24, {{'-', 8, 8}, {'+', 7, 1}}},
      {"takes out the first leaves", 20, {{'-', 0, 12}}},
      {"takes out the last leaves", 20, {{'-', -1, 12}}},
      {"thins the first block until it joins the next", 24, {{'-', 0, 7}, {'0', 0, 1}, {'+', 0, 1}}},
      {"thins the last block until it joins the one before", 24, {{'-', 16, 7}, {'+', -1, 1}, {'-', -1, 2}}},
      {"thins a middle block whose neighbours are full",
       24,
       {{'+', 0, 8}, {'+', -1, 8}, {'-', 16, 7}, {'-', 16, 1}, {'+', 15, 1}}},
      {"takes out every leaf", 10, {{'-', 0, 10}}},
      {"keys gone at block borders", 24, {{'0', 7, 1}, {'0', 8, 1}, {'0', 15, 1}, {'0', 16, 1}, {'0', -1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyIndex k(8);
    std::vector<Leaf> model = Leaves(c.leaves);
    AssignFrom(k, model);
    uint32_t fresh = 1 << 20;
    for (const Edit& e : c.edits) {
      for (int n = 0; n < e.times; ++n) {
        SCOPED_TRACE(std::string(1, e.what) + " at " + std::to_string(e.at) + " #" + std::to_string(n));
        ASSERT_FALSE(model.empty());
        const size_t at = e.at < 0 ? model.size() - 1 : size_t(e.at);
        ASSERT_LT(at, model.size());
        if (e.what == '+') {
          ASSERT_TRUE(k.InsertAfter(model[at].offset, fresh, 2));
          model.insert(model.begin() + long(at) + 1, {fresh, 2});
          fresh += 512;
        } else if (e.what == '-') {
          ASSERT_TRUE(k.Remove(model[at].offset));
          model.erase(model.begin() + long(at));
        } else {
          ASSERT_TRUE(k.SetCount(model[at].offset, 0));
          model[at].count = 0;
        }
        ExpectMatches(k, model);
      }
    }
    if (!model.empty()) {
      const uint32_t gone = model.back().offset;
      ASSERT_TRUE(k.Remove(gone));
      EXPECT_EQ(k.Ordinal(gone), -1);
      EXPECT_EQ(k.EntriesBefore(gone), -1);
      EXPECT_FALSE(k.SetCount(gone, 1));
    }
  }
}

// Many edits as a tag grown by use sees them, leaves with no keys among
// them, against the plain list; the blocks stay few.
TEST(CdxKeyIndexTest, RandomEditsMatchAPlainList) {
  for (size_t block : {2u, 3u, 8u}) {
    SCOPED_TRACE("blocks of " + std::to_string(block));
    std::mt19937 rng{uint32_t(block)};
    KeyIndex k(block);
    std::vector<Leaf> model = Leaves(40, 0);
    AssignFrom(k, model);
    uint32_t fresh = 1 << 20;
    for (int step = 0; step < 3000; ++step) {
      const size_t at = rng() % model.size();
      const unsigned what = rng() % 10;
      if (what < 4) {
        const uint32_t count = rng() % 5;
        ASSERT_TRUE(k.InsertAfter(model[at].offset, fresh, count));
        model.insert(model.begin() + long(at) + 1, {fresh, count});
        fresh += 512;
      } else if (what < 7 && model.size() > 1) {
        ASSERT_TRUE(k.Remove(model[at].offset));
        model.erase(model.begin() + long(at));
      } else {
        const uint32_t count = rng() % 5;
        ASSERT_TRUE(k.SetCount(model[at].offset, count));
        model[at].count = count;
      }
      if (step % 97 == 0) ExpectMatches(k, model);
      ASSERT_LE(k.blocks(), 2 + 2 * model.size() / block + model.size() / (block / 4 + 1)) << "step " << step;
    }
    ExpectMatches(k, model);
  }
}

}  // namespace
