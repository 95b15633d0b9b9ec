// Inserts and removes against a model (a sorted set): walks, structure,
// key numbers and ranges stay right through splits, merges and a root that
// grows and shrinks, and a fresh object reads the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <cstring>
#include <set>

#include "platform/xbase/cdx_key.h"
#include "tests/platform/xbase/cdx_test_util.h"

namespace cdx_change_test {

using namespace cdxtest;
using xbase::CdxCursor;
using xbase::CdxKeyKind;
using xbase::Code;
using xbase::Status;

// A kind of key and how random keys of it look.
struct Shape {
  const char* name;
  CdxKeyKind kind;
  uint16_t keyLength;
  uint32_t maxRecno;
  std::function<std::string(std::mt19937&)> key;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

std::string Pick(std::mt19937& rng, const char* letters, size_t n) {
  std::string s;
  size_t len = std::strlen(letters);
  for (size_t i = 0; i < n; ++i) s += letters[rng() % len];
  return s;
}

const Shape kShapes[] = {
    // Blanks inside keys and shared prefixes stress duplicate/trailing counts.
    {"short_text", CdxKeyKind::kCharacter, 10, 50000,
     [](std::mt19937& r) { return "AB" + Pick(r, "A B", 1 + r() % 6); }},
    {"numbers", CdxKeyKind::kNumeric, 8, 100000,
     [](std::mt19937& r) { return xbase::CdxNumericKey(double(int(r() % 801) - 400) / 4); }},
    // Four keys to a branch page: a deep tree.
    {"long_text", CdxKeyKind::kCharacter, 100, 9000,
     [](std::mt19937& r) { return std::string(60, 'P') + Pick(r, "XYZ ", 1 + r() % 30); }},
    // Record numbers past 2^24 widen the leaf entries.
    {"logic_big_recnos", CdxKeyKind::kLogical, 1, 0x7FFFFFFF,
     [](std::mt19937& r) { return std::string(1, r() % 2 ? 'T' : 'F'); }},
    {"longest_keys", CdxKeyKind::kCharacter, 240, 1u << 30,
     [](std::mt19937& r) { return Pick(r, "MN", 1 + r() % 240); }},
    // Names of a few stems and a number, blank-padded: many entries to a leaf.
    {"names", CdxKeyKind::kCharacter, 20, 300000,
     [](std::mt19937& r) {
       static const char* const kStems[] = {"GLAS", "BERG", "MANN", "VITR", "HOLM", "STEIN", "FELD", "KRAN"};
       return std::string(kStems[r() % 8]) + kStems[r() % 8] + std::to_string(r() % 1000003);
     }},
};

class ChangeTest : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    std::unique_ptr<xbase::CdxFile> f;
    ASSERT_TRUE(xbase::CdxFile::Create(path(), true, xbase::CdxOptions{}, &f).ok());
    xbase::CdxNewTag t;
    t.name = "T";
    t.key = "K";
    t.keyLength = GetParam().keyLength;
    t.kind = GetParam().kind;
    ASSERT_TRUE(f->AddTag(t, {}).ok());
    file_ = std::move(f);
  }
  std::string path() const { return dir_.file("t.cdx"); }
  Entry Random(std::mt19937& rng) {
    std::string k = GetParam().key(rng);
    k.resize(GetParam().keyLength, xbase::CdxPadByte(GetParam().kind));
    return {k, 1 + uint32_t(rng() % GetParam().maxRecno)};
  }
  void ExpectMatches(xbase::CdxFile& f, const std::set<Entry>& model) {
    EXPECT_EQ(Walk(f, 0), std::vector<Entry>(model.begin(), model.end()));
    CdxCursor c(&f, 0);
    std::vector<Entry> back = WalkBackward(c);
    EXPECT_TRUE(std::equal(back.begin(), back.end(), model.rbegin(), model.rend()));
    Status s = f.Check(0);
    EXPECT_TRUE(s.ok()) << s.message();
    uint64_t n = 0;
    EXPECT_TRUE(f.KeyCount(0, &n).ok());
    EXPECT_EQ(n, model.size());
  }

  TempDir dir_;
  std::unique_ptr<xbase::CdxFile> file_;
};

TEST_P(ChangeTest, RandomInsertsAndRemovesKeepTheTagEqualToTheModel) {
  std::mt19937 rng(42);
  std::set<Entry> model;
  CdxCursor cursor(file_.get(), 0);
  for (int op = 1; op <= 4000; ++op) {
    if (model.empty() || rng() % 100 < 65) {
      Entry e = Random(rng);
      bool added = false;
      ASSERT_TRUE(file_->Insert(0, e.key, e.recno, &added).ok());
      ASSERT_EQ(added, model.insert(e).second);
    } else {
      auto it = model.begin();
      std::advance(it, rng() % model.size());
      Status s = file_->Remove(0, it->key, it->recno);
      ASSERT_TRUE(s.ok()) << s.message();
      model.erase(it);
    }
    if (op % 1000 == 0) ExpectMatches(*file_, model);
    if (op % 40 == 0) {  // key numbers kept up to date through splits, merges and removals
      uint64_t count = 0;
      ASSERT_TRUE(cursor.KeyCount(&count).ok());
      ASSERT_EQ(count, model.size());
      if (count > 0) {
        uint64_t n = 1 + rng() % count;
        ASSERT_TRUE(cursor.GoToKeyNo(n).ok());
        auto it = model.begin();
        std::advance(it, n - 1);
        ASSERT_TRUE(cursor.Valid());
        ASSERT_EQ(Entry({std::string(cursor.key()), cursor.recno()}), *it) << "key number " << n;
        uint64_t back = 0;
        ASSERT_TRUE(cursor.KeyNo(&back).ok());
        ASSERT_EQ(back, n);
      }
    }
  }
  Entry absent{std::string(GetParam().keyLength, '\x01'), 7};
  EXPECT_EQ(file_->Remove(0, absent.key, absent.recno).code(), Code::kNotFound);
  file_.reset();
  auto fresh = Open(path());
  ASSERT_TRUE(fresh);
  fresh->SetKeyKind(0, GetParam().kind);
  ExpectMatches(*fresh, model);
}

// Every entry inserted again, the last of each leaf too (which its branch
// entries name): found where it is, nothing added.
TEST_P(ChangeTest, InsertingEveryEntryAgainAddsNothing) {
  std::mt19937 rng(7);
  std::set<Entry> model;
  while (model.size() < 3000) {
    Entry e = Random(rng);
    if (!model.insert(e).second) continue;
    ASSERT_TRUE(file_->Insert(0, e.key, e.recno).ok());
  }
  for (const Entry& e : model) {
    bool added = true;
    ASSERT_TRUE(file_->Insert(0, e.key, e.recno, &added).ok());
    ASSERT_FALSE(added) << "record " << e.recno;
  }
  ExpectMatches(*file_, model);
}

TEST_P(ChangeTest, RemovingEveryEntryLeavesAnEmptyTreeThatGrowsAgain) {
  std::mt19937 rng(5);
  std::set<Entry> model;
  while (model.size() < 3000) {
    Entry e = Random(rng);
    if (model.insert(e).second) {
      ASSERT_TRUE(file_->Insert(0, e.key, e.recno).ok());
    }
  }
  ExpectMatches(*file_, model);
  std::vector<Entry> order(model.begin(), model.end());
  std::shuffle(order.begin(), order.end(), rng);
  CdxCursor cursor(file_.get(), 0);
  for (size_t i = 0; i < order.size(); ++i) {
    ASSERT_TRUE(file_->Remove(0, order[i].key, order[i].recno).ok());
    if (i % 100 == 0) {
      uint64_t count = 0;
      ASSERT_TRUE(cursor.KeyCount(&count).ok());
      ASSERT_EQ(count, order.size() - i - 1);
    }
  }
  model.clear();
  ExpectMatches(*file_, model);
  for (int i = 0; i < 500; ++i) {
    Entry e = Random(rng);
    if (model.insert(e).second) {
      ASSERT_TRUE(file_->Insert(0, e.key, e.recno).ok());
    }
  }
  ExpectMatches(*file_, model);
}

TEST_P(ChangeTest, AscendingAppendsFillPagesAndStayValid) {
  std::set<Entry> model;
  std::mt19937 rng(9);
  std::vector<Entry> batch;
  for (int i = 0; i < 3000; ++i) batch.push_back(Random(rng));
  std::sort(batch.begin(), batch.end());
  for (const Entry& e : batch)
    if (model.insert(e).second) {
      ASSERT_TRUE(file_->Insert(0, e.key, e.recno).ok());
    }
  ExpectMatches(*file_, model);
}

// The shortcuts for a leaf split and for a removal (a leaf's last entry
// too) against the general change alone, on twin files taking the same
// inserts and removes (the removes thin pages out and free them, so splits
// take freed pages again): after every change both
// files hold the same bytes, halves, parents, sibling links, free list and
// header alike, also after both are opened afresh.
TEST_P(ChangeTest, LeafSplitsWriteWhatTheGeneralChangeWrites) {
  const std::string twin = dir_.file("twin.cdx");
  std::unique_ptr<xbase::CdxFile> general;
  xbase::CdxOptions plain;
  plain.generalSplits = true;
  ASSERT_TRUE(xbase::CdxFile::Create(twin, true, plain, &general).ok());
  xbase::CdxNewTag t;
  t.name = "T";
  t.key = "K";
  t.keyLength = GetParam().keyLength;
  t.kind = GetParam().kind;
  ASSERT_TRUE(general->AddTag(t, {}).ok());
  std::string before = ReadBytes(path());
  ASSERT_EQ(before, ReadBytes(twin));
  // A split puts a leaf on a page that was past the end or freed (zero but
  // for the link to the next free page).
  auto newLeaves = [](const std::string& was, const std::string& now) {
    size_t n = 0;
    for (size_t at = 0; at + 512 <= now.size(); at += 512) {
      const bool fresh = at + 512 > was.size() || was.find_first_not_of('\0', at + 4) >= at + 512;
      if (fresh && (now[at] & 2) && now.compare(at, 512, was, std::min(at, was.size()), 512) != 0) ++n;
    }
    return n;
  };
  std::mt19937 rng(77);
  std::set<Entry> model;
  size_t splits = 0;
  const int ops = GetParam().keyLength >= 100 ? 2000 : 8000;  // short keys: many to a leaf
  for (int op = 1; op <= ops; ++op) {
    const bool insert = model.empty() || rng() % 100 < (op % 1000 < 700 ? 85 : 30);
    if (insert) {
      Entry e = Random(rng);
      if (op % 3 == 0 && !model.empty()) e = {model.rbegin()->key, model.rbegin()->recno + 1};  // appends at the end
      bool a = false, b = false;
      ASSERT_TRUE(file_->Insert(0, e.key, e.recno, &a).ok());
      ASSERT_TRUE(general->Insert(0, e.key, e.recno, &b).ok());
      ASSERT_EQ(a, b);
      model.insert(e);
    } else {
      auto it = model.begin();
      std::advance(it, rng() % model.size());
      ASSERT_TRUE(file_->Remove(0, it->key, it->recno).ok());
      ASSERT_TRUE(general->Remove(0, it->key, it->recno).ok());
      model.erase(it);
    }
    std::string now = ReadBytes(path());
    ASSERT_EQ(now, ReadBytes(twin)) << "after change " << op << (insert ? ", an insert" : ", a remove");
    if (insert) splits += newLeaves(before, now);
    before = std::move(now);
    if (op % 1500 == 0) {
      file_.reset();
      general.reset();
      file_ = Open(path());
      ASSERT_TRUE(xbase::CdxFile::Open(twin, plain, &general).ok());
      ASSERT_TRUE(file_);
      file_->SetKeyKind(0, GetParam().kind);
      general->SetKeyKind(0, GetParam().kind);
    }
  }
  ExpectMatches(*file_, model);
  EXPECT_GT(splits, 30u);
}

// Where a and b first differ (a.size() when they do not).
size_t FirstDifference(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  const size_t at = size_t(std::mismatch(a.begin(), a.begin() + long(n), b.begin()).first - a.begin());
  return at < n || a.size() == b.size() ? at : n;
}

// The same on damaged twins: whatever a damaged page makes of the inserts
// that follow (a status, or changes written), both files end up with the
// same status and the same bytes: the shortcut takes no page it cannot read
// with confidence, and leaves it to the general change to say what is wrong.
TEST_P(ChangeTest, LeafSplitsOfDamagedTreesDoWhatTheGeneralChangeDoes) {
  std::mt19937 rng(101);
  for (int i = 0; i < 1500; ++i) {
    const Entry e = Random(rng);
    ASSERT_TRUE(file_->Insert(0, e.key, e.recno).ok());
  }
  file_.reset();
  const std::string whole = ReadBytes(path()), twin = dir_.file("twin.cdx");
  xbase::CdxOptions plain;
  plain.generalSplits = true;
  size_t failed = 0, written = 0;
  const int rounds = GetParam().keyLength >= 100 ? 12 : 60;  // long keys: large files
  for (int round = 0; round < rounds; ++round) {
    std::string b = whole;
    for (int i = 0; i < 3; ++i) b[2048 + rng() % (b.size() - 2048)] = char(rng());
    b[(2 + rng() % (b.size() / 512 - 2)) * 512 + rng() % 24] = char(rng());  // a page head
    WriteBytes(path(), b);
    WriteBytes(twin, b);
    std::unique_ptr<xbase::CdxFile> fast, general;
    const Status a = xbase::CdxFile::Open(path(), xbase::CdxOptions{}, &fast);
    const Status g = xbase::CdxFile::Open(twin, plain, &general);
    ASSERT_EQ(a.code(), g.code());
    if (!a.ok()) continue;
    for (int i = 0; i < 60; ++i) {
      const Entry e = Random(rng);
      const Status x = fast->Insert(0, e.key, e.recno), y = general->Insert(0, e.key, e.recno);
      ASSERT_EQ(x.code(), y.code()) << "round " << round << ", insert " << i << ": " << x.message() << " / "
                                    << y.message();
      std::string said = x.message();  // the same words, of the other file
      if (const size_t at = said.find(path()); at != std::string::npos) said.replace(at, path().size(), twin);
      ASSERT_EQ(said, y.message());
      const std::string mine = ReadBytes(path()), theirs = ReadBytes(twin);
      ASSERT_EQ(FirstDifference(mine, theirs), mine.size())
          << "round " << round << ", insert " << i << " (" << mine.size() << " and " << theirs.size() << " bytes)";
      if (!x.ok()) {
        ++failed;
        break;
      }
      ++written;
    }
  }
  EXPECT_GT(written, 0u);
  RecordProperty("failed", int(failed));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ChangeTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& p) { return std::string(p.param.name); });

class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::mt19937 rng(3);
    std::vector<xbase::CdxKeyEntry> entries;
    for (uint32_t r = 1; r <= 6000; ++r) {
      std::string k = Pick(rng, "ABC", 1 + rng() % 4);
      entries.push_back({k, r});
      model_.insert({xbase::CdxCharacterKey(k, 6), r});
    }
    ASSERT_TRUE(xbase::CdxFile::Create(dir_.file("t.cdx"), true, xbase::CdxOptions{}, &file_).ok());
    xbase::CdxNewTag t;
    t.name = "T";
    t.key = "K";
    t.keyLength = 6;
    ASSERT_TRUE(file_->AddTag(t, entries).ok());
    all_.assign(model_.begin(), model_.end());
  }
  TempDir dir_;
  std::unique_ptr<xbase::CdxFile> file_;
  std::set<Entry> model_;
  std::vector<Entry> all_;
};

TEST_F(CursorTest, KeyNumbersFollowChangesByThisObject) {
  CdxCursor c(file_.get(), 0);
  std::mt19937 rng(11);
  for (int round = 0; round < 30; ++round) {
    Entry e{xbase::CdxCharacterKey(Pick(rng, "ABC", 1 + rng() % 4), 6), 10000 + uint32_t(round)};
    ASSERT_TRUE(file_->Insert(0, e.key, e.recno).ok());
    model_.insert(e);
    std::vector<Entry> all(model_.begin(), model_.end());
    uint64_t n = 1 + rng() % all.size();
    ASSERT_TRUE(c.GoToKeyNo(n).ok());
    ASSERT_TRUE(c.Valid());
    ASSERT_EQ(Entry({std::string(c.key()), c.recno()}), all[n - 1]);
    ASSERT_TRUE(c.SeekEntry(e.key, e.recno).ok());
    uint64_t at = 0, count = 0;
    ASSERT_TRUE(c.KeyNo(&at).ok());
    ASSERT_EQ(at, uint64_t(std::lower_bound(all.begin(), all.end(), e) - all.begin()) + 1);
    ASSERT_TRUE(c.KeyCount(&count).ok());
    ASSERT_EQ(count, all.size());
  }
}

// Ranges: low <= key and key's first high.size() bytes <= high.
TEST_F(CursorTest, RangesBoundWalksSeeksAndKeyNumbers) {
  struct Case {
    std::optional<std::string> low, high;
  } cases[] = {{"B", "B"}, {"AB", "BA"},  {std::nullopt, "AA"}, {"CC", std::nullopt}, {"ABC", "ABC"},
               {"C", "A"}, {"ACCC", "B"}, {"", "CCCCCC"},       {"D", std::nullopt}};
  for (const Case& r : cases) {
    SCOPED_TRACE((r.low ? *r.low : "-") + " .. " + (r.high ? *r.high : "-"));
    std::vector<Entry> want;
    for (const Entry& e : all_) {
      bool lowOk = !r.low || e.key.compare(0, std::string::npos, *r.low) >= 0;
      bool highOk = !r.high || e.key.compare(0, r.high->size(), *r.high) <= 0;
      if (lowOk && highOk) want.push_back(e);
    }
    CdxCursor c(file_.get(), 0);
    c.SetRange(r.low, r.high);
    EXPECT_EQ(WalkForward(c), want);
    std::vector<Entry> back = WalkBackward(c);
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, want);
    uint64_t count = 0;
    ASSERT_TRUE(c.KeyCount(&count).ok());
    EXPECT_EQ(count, want.size());
    for (size_t n = 1; n <= want.size(); n += 1 + want.size() / 7) {
      ASSERT_TRUE(c.GoToKeyNo(n).ok());
      ASSERT_TRUE(c.Valid());
      EXPECT_EQ(Entry({std::string(c.key()), c.recno()}), want[n - 1]);
      uint64_t at = 0;
      ASSERT_TRUE(c.KeyNo(&at).ok());
      EXPECT_EQ(at, n);
    }
    ASSERT_TRUE(c.GoToKeyNo(want.size() + 1).ok());
    EXPECT_FALSE(c.Valid());
    // A seek before the range lands on its first entry; after it, nowhere.
    ASSERT_TRUE(c.Seek("").ok());
    EXPECT_EQ(c.Valid(), !want.empty());
    if (c.Valid()) {
      EXPECT_EQ(c.recno(), want.front().recno);
    }
    ASSERT_TRUE(c.SeekLast("\xFF").ok());
    EXPECT_EQ(c.Valid(), !want.empty());
    if (c.Valid()) {
      EXPECT_EQ(c.recno(), want.back().recno);
    }
  }
}

TEST_F(CursorTest, SeekLastFindsTheLastKeyBeginningWithTheText) {
  CdxCursor c(file_.get(), 0);
  for (const std::string prefix : {"A", "AB", "BCA", "C", "CCCC", "0", "D"}) {
    SCOPED_TRACE(prefix);
    auto it = std::find_if(all_.rbegin(), all_.rend(),
                           [&](const Entry& e) { return e.key.compare(0, prefix.size(), prefix) <= 0; });
    ASSERT_TRUE(c.SeekLast(prefix).ok());
    ASSERT_EQ(c.Valid(), it != all_.rend());
    if (c.Valid()) {
      EXPECT_EQ(Entry({std::string(c.key()), c.recno()}), *it);
    }
  }
}

// The row hint names, before the cursor settles, the record of the entry
// each descent then stands on; one lying on a sibling leaf gets none.
TEST_F(CursorTest, ARowHintNamesTheRecordEachDescentStandsOn) {
  struct Hints {
    int given = 0;
    uint32_t last = 0;
  } hints;
  CdxCursor c(file_.get(), 0);
  c.SetRowHint(
      [](void* context, uint32_t recno) {
        auto* h = static_cast<Hints*>(context);
        ++h->given;
        h->last = recno;
      },
      &hints);
  struct Case {
    const char* name;
    std::function<Status(CdxCursor&)> place;
    bool forward;  // forward descents always get their hint
  };
  std::vector<Case> cases = {{"first", [](CdxCursor& k) { return k.First(); }, true},
                             {"last", [](CdxCursor& k) { return k.Last(); }, false}};
  for (const std::string prefix : {"A", "AB", "BCA", "C", "CCCC", "0", "D", ""}) {
    cases.push_back({"seek", [prefix](CdxCursor& k) { return k.Seek(prefix); }, true});
    cases.push_back({"seek last", [prefix](CdxCursor& k) { return k.SeekLast(prefix); }, false});
  }
  for (size_t i = 0; i < all_.size(); i += 97) {
    const Entry e = all_[i];
    cases.push_back({"entry", [e](CdxCursor& k) { return k.SeekEntry(e.key, e.recno); }, true});
    cases.push_back({"last of key", [e](CdxCursor& k) { return k.SeekLast(e.key); }, false});
  }
  int hinted = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    hints = Hints{};
    ASSERT_TRUE(k.place(c).ok());
    EXPECT_LE(hints.given, 1);
    if (!c.Valid()) continue;
    if (k.forward) {
      EXPECT_EQ(hints.given, 1);
    }
    if (hints.given == 0) continue;
    ++hinted;
    EXPECT_EQ(hints.last, c.recno());
  }
  EXPECT_GT(hinted, int(cases.size()) / 2);
  // Steps within or across leaves descend nothing and hint nothing.
  ASSERT_TRUE(c.First().ok());
  hints = Hints{};
  for (int i = 0; i < 500 && c.Valid(); ++i) ASSERT_TRUE(c.Next().ok());
  EXPECT_EQ(hints.given, 0);
}

TEST_F(CursorTest, UniqueTagsKeepTheLowestRecordNumber) {
  xbase::CdxNewTag t;
  t.name = "U";
  t.key = "K";
  t.keyLength = 3;
  t.unique = true;
  ASSERT_TRUE(file_->AddTag(t, {{"A", 5}, {"A", 2}, {"B", 4}}).ok());
  EXPECT_EQ(Walk(*file_, 1), (std::vector<Entry>{{"A  ", 2}, {"B  ", 4}}));
  bool added = true;
  ASSERT_TRUE(file_->Insert(1, "A", 9, &added).ok());
  EXPECT_FALSE(added);
  ASSERT_TRUE(file_->Insert(1, "B", 1, &added).ok());
  EXPECT_TRUE(added);
  ASSERT_TRUE(file_->Insert(1, "C", 3, &added).ok());
  EXPECT_TRUE(added);
  EXPECT_EQ(Walk(*file_, 1), (std::vector<Entry>{{"A  ", 2}, {"B  ", 1}, {"C  ", 3}}));
}

TEST_F(CursorTest, BadCallsGiveStatuses) {
  EXPECT_EQ(file_->Insert(0, "TOOLONGKEY", 1).code(), Code::kInvalidArgument);
  EXPECT_EQ(file_->Insert(5, "A", 1).code(), Code::kInvalidArgument);
  CdxCursor c(file_.get(), 0);
  EXPECT_EQ(c.SeekEntry("A", 999999).code(), Code::kNotFound);
  file_.reset();
  auto ro = Open(dir_.file("t.cdx"), true);
  ASSERT_TRUE(ro);
  EXPECT_EQ(ro->Insert(0, "A", 1).code(), Code::kReadOnly);
  EXPECT_EQ(ro->TryLockWrite().code(), Code::kReadOnly);
  std::unique_ptr<xbase::CdxFile> none;
  EXPECT_EQ(xbase::CdxFile::Open(dir_.file("absent.cdx"), xbase::CdxOptions{}, &none).code(), Code::kNotFound);
}

}  // namespace cdx_change_test
