// The CDX files another engine wrote (tests/fixtures/xbase-peer): their
// tags, walks, seeks and key numbers, and the keys they should hold,
// computed from the DBF records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/runtime/date.h"
#include "platform/xbase/cdx_key.h"
#include "tests/platform/xbase/cdx_test_util.h"
#include "tests/support/test_paths.h"

namespace cdx_peer_test {

using namespace cdxtest;
using xbase::CdxCursor;
using xbase::CdxKeyKind;

// One tag line of the manifest, with the table named by the nearest "table" line above it. The
// texts stay exactly as written, since they are compared with what the CDX file holds.
struct ManifestTag {
  std::string table, name, key, condition;
  uint64_t keys = 0;
  bool unique = false, descending = false;
};

// "  tag NAME keys=N [unique] [descending] key=TEXT [for=TEXT]" lines.
std::vector<ManifestTag> ReadManifest() {
  std::ifstream in(std::string(GLASS_FIXTURE_DIR) + "/xbase-peer/MANIFEST.txt");
  std::vector<ManifestTag> tags;
  std::string line, table;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    // A table line applies to the tag lines after it, until the next one.
    if (first == "table") {
      words >> table;
      continue;
    }
    if (first != "tag") continue;
    ManifestTag t;
    t.table = table;
    words >> t.name;
    std::string rest;
    std::getline(words, rest);
    // The leading space matters: " key=" does not match inside " keys=", because an "s" follows
    // there.
    size_t key = rest.find(" key="), cond = rest.find(" for=");
    // Both markers are 5 characters long. In " keys=3 key=NAME for=ACTIVE" key is 7 and cond is
    // 16, so the text starts at 12 and runs 16 - 7 - 5 = 4 characters, "NAME". Without a condition
    // the key text runs to the end of the line, blanks included.
    t.key = rest.substr(key + 5, cond == std::string::npos ? std::string::npos : cond - key - 5);
    if (cond != std::string::npos) t.condition = rest.substr(cond + 5);
    t.keys = std::stoull(rest.substr(rest.find("keys=") + 5));
    // A flag counts only when it stands before the key text, so the same word inside an expression
    // sets nothing. A missing flag gives npos, the largest size_t, which is never below key.
    t.unique = rest.find(" unique") < key;
    t.descending = rest.find(" descending") < key;
    tags.push_back(t);
  }
  return tags;
}

// The kinds of the peer tags that are not character keys.
CdxKeyKind KindOf(const std::string& tag) {
  // The kind goes by tag name alone, so a new fixture tag with numeric, date or logical keys must
  // be added here or it is treated as character.
  if (tag == "ACTID" || tag == "PRICED") return CdxKeyKind::kNumeric;
  if (tag == "ADDED") return CdxKeyKind::kDate;
  if (tag == "INSTOCK") return CdxKeyKind::kLogical;
  return CdxKeyKind::kCharacter;
}

// Each test gets its own temporary directory and works on copies there, so no test changes the
// fixtures or sees another's file.
class PeerTest : public ::testing::Test {
 protected:
  // Sets the kind of every tag before a test makes a cursor or seeks. The loop tests f first, so a
  // null file is passed on for the caller's ASSERT_TRUE to catch.
  std::unique_ptr<xbase::CdxFile> OpenPeer(const std::string& table) {
    auto f = Open(CopyFixture(table + ".cdx", dir_));
    for (size_t i = 0; f && i < f->tagCount(); ++i) f->SetKeyKind(i, KindOf(f->tag(i).name));
    return f;
  }
  // A missing tag fails the test but yields 0 instead of -1 turned into a huge size_t, so the
  // caller goes on with the first tag.
  size_t TagNo(xbase::CdxFile& f, const std::string& name) {
    int i = f.FindTag(name);
    EXPECT_GE(i, 0) << name;
    return size_t(std::max(i, 0));
  }
  TempDir dir_;
};

TEST_F(PeerTest, TagsListTheManifestsTextsFlagsAndCounts) {
  std::vector<ManifestTag> manifest = ReadManifest();
  // A manifest that cannot be opened reads as an empty list, and this stops the test there.
  ASSERT_EQ(manifest.size(), 11u);
  for (const std::string table : {"clients", "items", "empty"}) {
    auto f = OpenPeer(table);
    ASSERT_TRUE(f);
    std::vector<ManifestTag> want;
    for (const ManifestTag& t : manifest)
      if (t.table == table) want.push_back(t);
    ASSERT_EQ(f->tagCount(), want.size()) << table;
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(table + " " + want[i].name);
      const xbase::CdxTagInfo& info = f->tag(i);  // creation order, as the manifest lists them
      EXPECT_EQ(info.name, want[i].name);
      EXPECT_EQ(info.key, want[i].key);
      EXPECT_EQ(info.condition, want[i].condition);
      EXPECT_EQ(info.unique, want[i].unique);
      EXPECT_EQ(info.descending, want[i].descending);
      uint64_t count = 0;
      ASSERT_TRUE(f->KeyCount(i, &count).ok());
      EXPECT_EQ(count, want[i].keys);
      xbase::Status s = f->Check(i);
      EXPECT_TRUE(s.ok()) << s.message();
    }
  }
}

TEST_F(PeerTest, FindTagIgnoresCaseAndLooksAtTenCharacters) {
  auto f = OpenPeer("items");
  ASSERT_TRUE(f);
  // The result is a position counted from 0: the sixth tag.
  EXPECT_EQ(f->FindTag("stocksku"), 5);
  // Cut to ten characters this is "StockSkuAn", still longer than the tag's eight.
  EXPECT_EQ(f->FindTag("StockSkuAndMore"), -1);  // differs within the first 10
  EXPECT_EQ(f->FindTag("descr"), 1);
  EXPECT_EQ(f->FindTag("NOSUCH"), -1);
}

TEST_F(PeerTest, WalksBothWaysInKeyThenRecordOrder) {
  for (const std::string table : {"clients", "items"}) {
    auto f = OpenPeer(table);
    ASSERT_TRUE(f);
    for (size_t i = 0; i < f->tagCount(); ++i) {
      SCOPED_TRACE(table + " " + f->tag(i).name);
      CdxCursor c(f.get(), i);
      std::vector<Entry> forward = WalkForward(c);
      std::vector<Entry> backward = WalkBackward(c);
      std::reverse(backward.begin(), backward.end());
      EXPECT_EQ(forward, backward);
      // Sorting alone would allow equal neighbours; with the next check the entries must rise
      // strictly. Tags flagged descending are held to the same order.
      EXPECT_TRUE(std::is_sorted(forward.begin(), forward.end()));
      EXPECT_EQ(std::adjacent_find(forward.begin(), forward.end()), forward.end());
      for (const Entry& e : forward) ASSERT_EQ(e.key.size(), f->tag(i).keyLength);
    }
  }
}

// The keys of the simple tags, computed from the records as the other
// engine did: every record (deleted ones too) and the FOR condition.
TEST_F(PeerTest, SimpleTagsHoldTheRecordsKeys) {
  std::vector<DbfRecord> items = ReadDbf(std::string(GLASS_FIXTURE_DIR) + "/xbase-peer/items.dbf");
  std::vector<DbfRecord> clients = ReadDbf(std::string(GLASS_FIXTURE_DIR) + "/xbase-peer/clients.dbf");
  ASSERT_EQ(items.size(), 5000u);
  auto dateKey = [](const std::string& s) { return xbase::CdxDateKey(runtime::STOD(s)); };
  struct Case {
    std::string table, tag;
    std::vector<Entry> want;
  };
  // The loops below fill these by index, so the order here must match cases[0] to cases[4].
  std::vector<Case> cases = {{"items", "SKU", {}},
                             {"items", "PRICED", {}},
                             {"items", "ADDED", {}},
                             {"items", "INSTOCK", {}},
                             {"clients", "ACTID", {}}};
  for (const DbfRecord& r : items) {
    // The field's raw text is the key, with its padding, because ReadDbf trims nothing.
    cases[0].want.push_back({r.fields.at("SKU"), r.recno});
    // std::stod skips the blanks that pad a number on the left, but throws on a field that is all
    // blanks.
    cases[1].want.push_back({xbase::CdxNumericKey(std::stod(r.fields.at("PRICE"))), r.recno});
    cases[2].want.push_back({dateKey(r.fields.at("ADDED")), r.recno});
    cases[3].want.push_back({r.fields.at("INSTOCK"), r.recno});
  }
  for (const DbfRecord& r : clients)
    if (r.fields.at("ACTIVE") == "T")
      cases[4].want.push_back({xbase::CdxNumericKey(std::stod(r.fields.at("ID"))), r.recno});
  for (Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Sorting must come first: std::unique drops only neighbours and keeps the first of each run.
    // (A,7), (A,3) becomes (A,3), (A,7), and then only (A,3) is left.
    std::sort(c.want.begin(), c.want.end());
    if (c.tag == "SKU")  // unique: the lowest record number of each key
      c.want.erase(
          std::unique(c.want.begin(), c.want.end(), [](const Entry& a, const Entry& b) { return a.key == b.key; }),
          c.want.end());
    auto f = OpenPeer(c.table);
    ASSERT_TRUE(f);
    EXPECT_EQ(Walk(*f, TagNo(*f, c.tag)), c.want);
  }
}

TEST_F(PeerTest, NumericAndDateKeysDecodeToTheRecordsValues) {
  auto f = OpenPeer("items");
  ASSERT_TRUE(f);
  std::vector<DbfRecord> items = ReadDbf(std::string(GLASS_FIXTURE_DIR) + "/xbase-peer/items.dbf");
  // Record numbers start at 1 and ReadDbf keeps deleted records, so record n is always items[n -
  // 1].
  for (const Entry& e : Walk(*f, TagNo(*f, "PRICED")))
    ASSERT_DOUBLE_EQ(xbase::CdxNumericValue(e.key), std::stod(items[e.recno - 1].fields.at("PRICE")));
  for (const Entry& e : Walk(*f, TagNo(*f, "ADDED")))
    ASSERT_EQ(runtime::DTOS(xbase::CdxDateValue(e.key)), items[e.recno - 1].fields.at("ADDED"));
}

TEST_F(PeerTest, EveryKeyIsFoundBySeekAndEveryEntryBySeekEntry) {
  for (const std::string table : {"clients", "items"}) {
    auto f = OpenPeer(table);
    ASSERT_TRUE(f);
    for (size_t i = 0; i < f->tagCount(); ++i) {
      SCOPED_TRACE(table + " " + f->tag(i).name);
      std::vector<Entry> all = Walk(*f, i);
      // One cursor serves the whole tag, so each seek starts from wherever the last one left it.
      CdxCursor c(f.get(), i);
      for (size_t n = 0; n < all.size(); ++n) {
        const Entry& e = all[n];
        // For keys A, A, B, entry 0 is the first of its key, entry 1 the last, and entry 2 both.
        // The tests on n come first and keep the index inside the list at either end.
        bool firstOfKey = n == 0 || all[n - 1].key != e.key;
        bool lastOfKey = n + 1 == all.size() || all[n + 1].key != e.key;
        if (firstOfKey) {
          ASSERT_TRUE(c.Seek(e.key).ok());
          ASSERT_TRUE(c.Valid());
          ASSERT_EQ(c.recno(), e.recno);
        }
        if (lastOfKey) {
          ASSERT_TRUE(c.SeekLast(e.key).ok());
          ASSERT_TRUE(c.Valid());
          ASSERT_EQ(c.recno(), e.recno);
        }
        // Runs for entries in the middle of a run of equal keys too, which neither Seek nor
        // SeekLast is expected to reach.
        ASSERT_TRUE(c.SeekEntry(e.key, e.recno).ok());
        uint64_t keyNo = 0;
        ASSERT_TRUE(c.KeyNo(&keyNo).ok());
        ASSERT_EQ(keyNo, n + 1);
      }
    }
  }
}

TEST_F(PeerTest, PartialSeekFindsTheFirstKeyBeginningWithTheText) {
  auto f = OpenPeer("items");
  ASSERT_TRUE(f);
  size_t sku = TagNo(*f, "SKU");
  std::vector<Entry> all = Walk(*f, sku);
  CdxCursor c(f.get(), sku);
  for (const std::string prefix : {"SKU-0001", "SKU-002", "SKU-00299", "SKU-0029999", "A", "Z"}) {
    SCOPED_TRACE(prefix);
    // The expected entry is the first whose leading characters are not below the prefix, so it
    // need not begin with it. For "SKU-002", "SKU-00199" is below and "SKU-00200" matches. If none
    // qualifies, the cursor must end up invalid.
    auto want = std::find_if(all.begin(), all.end(),
                             [&](const Entry& e) { return e.key.compare(0, prefix.size(), prefix) >= 0; });
    ASSERT_TRUE(c.Seek(prefix).ok());
    ASSERT_EQ(c.Valid(), want != all.end());
    if (c.Valid()) {
      EXPECT_EQ(c.key(), want->key);
    }
  }
}

TEST_F(PeerTest, KeyNumbersMatchPositionsAndGoToKeyNo) {
  auto f = OpenPeer("clients");
  ASSERT_TRUE(f);
  size_t name = TagNo(*f, "NAME");
  std::vector<Entry> all = Walk(*f, name);
  CdxCursor c(f.get(), name);
  uint64_t count = 0;
  ASSERT_TRUE(c.KeyCount(&count).ok());
  ASSERT_EQ(count, all.size());
  // Key numbers start at 1, so number n is all[n - 1]. Reading number 10000 here and expecting
  // nothing at 10001 below means the fixture's NAME tag must hold exactly 10000 entries.
  for (uint64_t n : {uint64_t(1), uint64_t(2), uint64_t(101), uint64_t(5000), uint64_t(9999), uint64_t(10000)}) {
    ASSERT_TRUE(c.GoToKeyNo(n).ok());
    ASSERT_TRUE(c.Valid());
    EXPECT_EQ(Entry({std::string(c.key()), c.recno()}), all[n - 1]);
    uint64_t back = 0;
    ASSERT_TRUE(c.KeyNo(&back).ok());
    EXPECT_EQ(back, n);
  }
  // A number outside 1 to the count is no error: the call succeeds and leaves the cursor invalid.
  ASSERT_TRUE(c.GoToKeyNo(10001).ok());
  EXPECT_FALSE(c.Valid());
  ASSERT_TRUE(c.GoToKeyNo(0).ok());
  EXPECT_FALSE(c.Valid());
}

TEST_F(PeerTest, EmptyTagsHaveNoEntries) {
  auto f = OpenPeer("empty");
  ASSERT_TRUE(f);
  for (size_t i = 0; i < f->tagCount(); ++i) {
    CdxCursor c(f.get(), i);
    // Finding nothing must show as a good status with an invalid cursor, not as a failure.
    ASSERT_TRUE(c.First().ok());
    EXPECT_FALSE(c.Valid());
    ASSERT_TRUE(c.Seek("A").ok());
    EXPECT_FALSE(c.Valid());
    // Starts at 1 so that the check passes only if KeyCount really writes the zero.
    uint64_t n = 1;
    ASSERT_TRUE(c.KeyCount(&n).ok());
    EXPECT_EQ(n, 0u);
  }
}

}  // namespace cdx_peer_test
