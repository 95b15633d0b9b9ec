// Tags built from (key, record) pairs: read back by a fresh object, laid
// out as the peer engine lays out its leaves, and their headers as stored.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "platform/xbase/cdx_impl.h"
#include "platform/xbase/cdx_key.h"
#include "tests/platform/xbase/cdx_test_util.h"
#include "tests/support/crash_points.h"

namespace {

using namespace cdxtest;
using xbase::CdxCursor;
using xbase::CdxKeyEntry;
using xbase::CdxKeyKind;
using xbase::CdxNewTag;
using xbase::Code;
using xbase::Status;

CdxNewTag TagSpec(const std::string& name, uint16_t keyLength, CdxKeyKind kind = CdxKeyKind::kCharacter) {
  CdxNewTag t;
  t.name = name;
  t.key = "KEY_" + name;
  t.keyLength = keyLength;
  t.kind = kind;
  return t;
}

std::unique_ptr<xbase::CdxFile> CreateFile(const std::string& path) {
  std::unique_ptr<xbase::CdxFile> f;
  Status s = xbase::CdxFile::Create(path, true, xbase::CdxOptions{}, &f);
  EXPECT_TRUE(s.ok()) << s.message();
  return f;
}

// Leaf pages of a tag in key order, as stored.
std::vector<std::string> RawLeaves(xbase::CdxFile& f, size_t tag) {
  auto& impl = f.impl();
  std::vector<std::string> out;
  xbase::cdx::KeyIndex* k = nullptr;
  EXPECT_TRUE(impl.Run([&] { return impl.Keys(impl.tags()[tag], &k); }).ok());
  for (size_t i = 0; i < k->size(); ++i) {
    const uint32_t off = k->leaf(i);
    const uint8_t* p = nullptr;
    EXPECT_TRUE(impl.Run([&] { return impl.Page(off, &p); }).ok());
    out.emplace_back(reinterpret_cast<const char*>(p), 512);
  }
  return out;
}

// The same without their sibling links (which depend on where pages lie).
std::vector<std::string> LeafPages(xbase::CdxFile& f, size_t tag) {
  std::vector<std::string> out;
  for (const std::string& page : RawLeaves(f, tag)) out.push_back(page.substr(0, 4) + page.substr(12));
  return out;
}

// Our leaves are packed as the peer engine packs its leaves, byte for byte
// where both count shared key bytes alike. (The peer also counts bytes
// shared with the previous key's cut-off pad, which happens in these files
// only for a few numeric keys; we never do, see the next test.)
TEST(CdxBuildTest, LeavesAreLaidOutAsThePeerEngineLaysThemOut) {
  TempDir dir;
  for (const std::string table : {"clients", "items"}) {
    auto peer = Open(CopyFixture(table + ".cdx", dir), true);
    auto mine = CreateFile(dir.file(table + "-ours.cdx"));
    ASSERT_TRUE(peer && mine);
    for (size_t i = 0; i < peer->tagCount(); ++i) {
      const xbase::CdxTagInfo info = peer->tag(i);
      SCOPED_TRACE(table + " " + info.name);
      CdxKeyKind kind = info.keyLength == 1                             ? CdxKeyKind::kLogical
                        : info.name == "ACTID" || info.name == "PRICED" ? CdxKeyKind::kNumeric
                        : info.name == "ADDED"                          ? CdxKeyKind::kDate
                                                                        : CdxKeyKind::kCharacter;
      peer->SetKeyKind(i, kind);
      std::vector<CdxKeyEntry> entries;
      for (const Entry& e : Walk(*peer, i)) entries.push_back({e.key, e.recno});
      CdxNewTag spec = TagSpec(info.name, info.keyLength, kind);
      spec.key = info.key;
      spec.condition = info.condition;
      spec.unique = info.unique;
      spec.descending = info.descending;
      ASSERT_TRUE(mine->AddTag(spec, entries).ok());
      std::vector<std::string> ours = LeafPages(*mine, i), theirs = LeafPages(*peer, i);
      ASSERT_EQ(ours.size(), theirs.size());
      if (kind == CdxKeyKind::kCharacter || kind == CdxKeyKind::kLogical) {
        size_t differing = 0;
        for (size_t n = 0; n < ours.size(); ++n) differing += ours[n] != theirs[n];
        EXPECT_EQ(differing, 0u) << "leaf pages that differ from the peer's";
      }
      EXPECT_TRUE(mine->Check(i).ok());
    }
  }
}

// Duplicate counts (bytes taken from the previous key) of a leaf's entries.
std::vector<unsigned> DuplicateCounts(const std::string& page) {
  auto u8 = [&](size_t o) { return unsigned(uint8_t(page[o])); };
  const unsigned count = u8(2) | u8(3) << 8, rb = u8(20), db = u8(21), bpe = u8(23);
  std::vector<unsigned> out;
  for (unsigned i = 0; i < count; ++i) {
    uint64_t v = 0;
    for (unsigned b = 0; b < bpe; ++b) v |= uint64_t(u8(24 + i * bpe + b)) << (8 * b);
    out.push_back(unsigned(v >> rb) & ((1u << db) - 1));
  }
  return out;
}

// A key never takes bytes from the previous key's cut-off pad: readers that
// rebuild that pad with NULs (Perl's XBase among them) read such keys wrong.
TEST(CdxBuildTest, SharedBytesNeverComeFromThePreviousKeysPad) {
  TempDir dir;
  auto f = CreateFile(dir.file("t.cdx"));
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->AddTag(TagSpec("T", 6), {{"", 1}, {"   X", 2}, {"  Y", 3}, {"  YZ", 4}}).ok());
  ASSERT_TRUE(f->Insert(0, "    Q", 5).ok());  // and so does a change
  std::vector<std::string> leaves = RawLeaves(*f, 0);
  ASSERT_EQ(leaves.size(), 1u);
  // "    Q " follows the blank key: it shares 4 blanks, all of them pad there.
  EXPECT_EQ(DuplicateCounts(leaves[0]), (std::vector<unsigned>{0, 0, 3, 2, 3}));
  EXPECT_EQ(Walk(*f, 0),
            (std::vector<Entry>{{"      ", 1}, {"    Q ", 5}, {"   X  ", 2}, {"  Y   ", 3}, {"  YZ  ", 4}}));
}

// A reserve leaves room in every leaf (free space at byte 12 of the page),
// so one insert into each leaf after the build adds no page.
TEST(CdxBuildTest, AReserveLeavesRoomForInsertsIntoEveryLeaf) {
  TempDir dir;
  auto f = CreateFile(dir.file("t.cdx"));
  ASSERT_TRUE(f);
  CdxNewTag spec = TagSpec("NAME", 20);
  spec.leafReserve = 96;
  std::vector<CdxKeyEntry> entries;
  for (uint32_t r = 1; r <= 3000; ++r) entries.push_back({"CLIENT" + std::to_string(100000 + 2 * r), r});
  ASSERT_TRUE(f->AddTag(spec, entries).ok());
  const std::vector<std::string> leaves = RawLeaves(*f, 0);
  ASSERT_GT(leaves.size(), 10u);
  for (const std::string& page : leaves) {
    const unsigned freeBytes = uint8_t(page[12]) | uint8_t(page[13]) << 8;
    EXPECT_GE(freeBytes, 96u);
  }
  // About one insert per leaf, each just above a key the leaf holds.
  const std::vector<Entry> all = Walk(*f, 0);
  const size_t perLeaf = all.size() / leaves.size();
  for (size_t i = 0; i < all.size(); i += perLeaf) {
    std::string k = all[i].key;
    k[k.find_last_not_of(' ') + 1] = '5';  // between this key and the next
    ASSERT_TRUE(f->Insert(0, k, 5000 + uint32_t(i)).ok());
  }
  EXPECT_EQ(RawLeaves(*f, 0).size(), leaves.size());
  Status s = f->Check(0);
  EXPECT_TRUE(s.ok()) << s.message();
}

TEST(CdxBuildTest, AFreshObjectReadsBuiltTagsBack) {
  TempDir dir;
  std::mt19937 rng(7);
  std::vector<CdxKeyEntry> names, prices;
  for (uint32_t r = 1; r <= 20000; ++r) {
    std::string name = "N" + std::to_string(rng() % 3000);  // duplicates and shared prefixes
    names.push_back({name, r});
    prices.push_back({xbase::CdxNumericKey(double(int(rng() % 20001) - 10000) / 4), r});
  }
  std::vector<Entry> wantNames, wantPrices, wantUnique;
  for (const auto& e : names) wantNames.push_back({xbase::CdxCharacterKey(e.key, 12), e.recno});
  for (const auto& e : prices) wantPrices.push_back({e.key, e.recno});
  std::sort(wantNames.begin(), wantNames.end());
  std::sort(wantPrices.begin(), wantPrices.end());
  wantUnique = wantNames;
  wantUnique.erase(
      std::unique(wantUnique.begin(), wantUnique.end(), [](const Entry& a, const Entry& b) { return a.key == b.key; }),
      wantUnique.end());
  {
    auto f = CreateFile(dir.file("t.cdx"));
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->AddTag(TagSpec("NAME", 12), names).ok());
    ASSERT_TRUE(f->AddTag(TagSpec("PRICE", 8, CdxKeyKind::kNumeric), prices).ok());
    CdxNewTag unique = TagSpec("UNAME", 12);
    unique.unique = true;
    unique.descending = true;
    unique.condition = "PRICE > 0";
    ASSERT_TRUE(f->AddTag(unique, names).ok());
    ASSERT_TRUE(f->AddTag(TagSpec("EMPTY", 5), {}).ok());
  }
  auto f = Open(dir.file("t.cdx"));
  ASSERT_TRUE(f);
  ASSERT_EQ(f->tagCount(), 4u);
  f->SetKeyKind(1, CdxKeyKind::kNumeric);
  EXPECT_EQ(Walk(*f, 0), wantNames);
  EXPECT_EQ(Walk(*f, 1), wantPrices);
  EXPECT_EQ(Walk(*f, 2), wantUnique);
  EXPECT_TRUE(Walk(*f, 3).empty());
  for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(f->Check(i).ok()) << f->tag(i).name;
  const xbase::CdxTagInfo& u = f->tag(2);
  EXPECT_EQ(u.name, "UNAME");
  EXPECT_EQ(u.key, "KEY_UNAME");
  EXPECT_EQ(u.condition, "PRICE > 0");
  EXPECT_TRUE(u.unique);
  EXPECT_TRUE(u.descending);
  EXPECT_EQ(u.keyLength, 12);
}

TEST(CdxBuildTest, HeadersCarryTheFlagsAndTextsWhereOtherEnginesLook) {
  TempDir dir;
  {
    auto f = CreateFile(dir.file("t.cdx"));
    ASSERT_TRUE(f);
    CdxNewTag t = TagSpec("stock", 20);
    t.key = "SKU + DTOS(ADDED)";
    t.condition = "INSTOCK";
    t.unique = true;
    t.descending = true;
    ASSERT_TRUE(f->AddTag(t, {{"A", 1}}).ok());
  }
  std::string b = ReadBytes(dir.file("t.cdx"));
  auto u8 = [&](size_t o) { return unsigned(uint8_t(b[o])); };
  auto u16 = [&](size_t o) { return u8(o) | u8(o + 1) << 8; };
  EXPECT_EQ(u8(14), 0xE0u);  // the directory: compact, compound, structural
  EXPECT_EQ(u16(12), 10u);
  const size_t h = 0x600;  // the first tag's header follows the directory's root page
  EXPECT_EQ(u16(h + 12), 20u);
  EXPECT_EQ(u8(h + 14), 0x69u);  // compact, compound, FOR, unique
  EXPECT_EQ(u8(h + 15), 1u);
  EXPECT_EQ(u16(h + 502), 1u);  // descending
  EXPECT_EQ(b.substr(h + 512 + u16(h + 508), u16(h + 510)), std::string("SKU + DTOS(ADDED)\0", 18));
  EXPECT_EQ(b.substr(h + 512 + u16(h + 504), u16(h + 506)), std::string("INSTOCK\0", 8));
  EXPECT_EQ(b.substr(0x5FB, 5), "STOCK");  // the directory's one key, its pad cut off, at the page end
}

TEST(CdxBuildTest, BadTagDescriptionsAreRefused) {
  TempDir dir;
  auto f = CreateFile(dir.file("t.cdx"));
  ASSERT_TRUE(f);
  struct Case {
    const char* what;
    CdxNewTag spec;
  } cases[] = {
      {"empty name", TagSpec("", 5)},           {"name too long", TagSpec("ELEVENCHARS", 5)},
      {"name with a blank", TagSpec("A B", 5)}, {"key length 0", TagSpec("A", 0)},
      {"key length 241", TagSpec("A", 241)},    {"numeric key of 4 bytes", TagSpec("A", 4, CdxKeyKind::kNumeric)},
  };
  for (const Case& c : cases) EXPECT_EQ(f->AddTag(c.spec, {}).code(), Code::kInvalidArgument) << c.what;
  CdxNewTag longText = TagSpec("A", 5);
  longText.key = std::string(400, 'K');
  longText.condition = std::string(111, 'F');  // 513 bytes with the NULs
  EXPECT_EQ(f->AddTag(longText, {}).code(), Code::kInvalidArgument);
  EXPECT_EQ(f->AddTag(TagSpec("A", 3), {{"TOOLONG", 1}}).code(), Code::kInvalidArgument);
  EXPECT_EQ(f->tagCount(), 0u);
}

TEST(CdxBuildTest, AddTagReplacesATagOfTheSameNameAndDropAllTagsEmpties) {
  TempDir dir;
  auto f = CreateFile(dir.file("t.cdx"));
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->AddTag(TagSpec("A", 4), {{"X", 1}, {"Y", 2}}).ok());
  ASSERT_TRUE(f->AddTag(TagSpec("B", 4), {{"Z", 3}}).ok());
  CdxCursor a(f.get(), 0);
  ASSERT_TRUE(f->AddTag(TagSpec("a", 4), {{"Q", 9}}).ok());
  ASSERT_EQ(f->tagCount(), 2u);
  EXPECT_EQ(f->tag(0).name, "B");
  EXPECT_EQ(f->tag(1).name, "A");
  EXPECT_EQ(Walk(*f, 1), (std::vector<Entry>{{"Q   ", 9}}));

  const size_t grown = ReadBytes(dir.file("t.cdx")).size();
  ASSERT_TRUE(f->DropAllTags(false).ok());
  EXPECT_EQ(f->tagCount(), 0u);
  EXPECT_EQ(ReadBytes(dir.file("t.cdx")).size(), grown);  // shared use: no shrinking under others
  ASSERT_TRUE(f->AddTag(TagSpec("B", 4), {{"Z", 3}}).ok());
  ASSERT_TRUE(f->DropAllTags(true).ok());
  EXPECT_EQ(ReadBytes(dir.file("t.cdx")).size(), 1536u);
  ASSERT_TRUE(f->AddTag(TagSpec("B", 4), {{"W", 4}}).ok());
  auto fresh = Open(dir.file("t.cdx"));
  ASSERT_TRUE(fresh);
  ASSERT_EQ(fresh->tagCount(), 1u);
  EXPECT_EQ(Walk(*fresh, 0), (std::vector<Entry>{{"W   ", 4}}));
}

// A tag replaced by one of the same name, and every tag rebuilt in place,
// killed at each write in turn: the directory names every tag, the old one
// or its replacement, each walking as one of the two.
TEST(CdxBuildTest, AReplacedTagStaysNamedUntilItsReplacementIs) {
  const std::vector<Entry> oldA{{"X   ", 1}, {"Y   ", 2}}, newA{{"Q   ", 9}}, oldB{{"Z   ", 3}}, newB{{"W   ", 4}};
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all ? "every tag rebuilt" : "one tag replaced");
    TempDir dir;
    const std::string path = dir.file("t.cdx");
    {
      auto f = CreateFile(path);
      ASSERT_TRUE(f);
      ASSERT_TRUE(f->AddTag(TagSpec("A", 4), {{"X", 1}, {"Y", 2}}).ok());
      ASSERT_TRUE(f->AddTag(TagSpec("B", 4), {{"Z", 3}}).ok());
    }
    const glass_testing::FolderSnapshot before(dir.path());
    auto change = [&] {
      auto f = Open(path);
      if (!f) return false;
      if (!all) return f->AddTag(TagSpec("A", 4), {{"Q", 9}}).ok();
      return f
          ->RebuildTags(
              {TagSpec("A", 4), TagSpec("B", 4)},
              [](size_t i, std::vector<CdxKeyEntry>* out) {
                *out = i == 0 ? std::vector<CdxKeyEntry>{{"Q", 9}} : std::vector<CdxKeyEntry>{{"W", 4}};
                return Status::Ok();
              },
              false)
          .ok();
    };
    int kills = 0;
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE("killed at write " + std::to_string(nth));
      before.restore();
      const glass_testing::ChildEnd end = glass_testing::RunKilledAt(nth, change);
      ASSERT_NE(end, glass_testing::ChildEnd::kFailed);
      auto f = Open(path, true);
      ASSERT_TRUE(f);
      ASSERT_EQ(f->tagCount(), 2u);
      const int a = f->FindTag("A"), b = f->FindTag("B");
      ASSERT_TRUE(a >= 0 && b >= 0);
      const std::vector<Entry> walkA = Walk(*f, size_t(a)), walkB = Walk(*f, size_t(b));
      EXPECT_TRUE(walkA == oldA || walkA == newA);
      EXPECT_TRUE(walkB == oldB || walkB == (all ? newB : oldB));
      if (end == glass_testing::ChildEnd::kFinished) {
        EXPECT_EQ(walkA, newA);
        break;
      }
      ++kills;
    }
    EXPECT_GE(kills, 3);
  }
}

// With exclusive use a rebuild gives back the pages of the tags it replaces
// (the file beside takes the old one's place, with its mode); in shared use
// they stay, unused, under the others' mappings.
TEST(CdxBuildTest, AnExclusiveRebuildGivesTheSpaceBack) {
  TempDir dir;
  const std::string path = dir.file("t.cdx");
  std::vector<CdxKeyEntry> entries;
  for (uint32_t r = 1; r <= 3000; ++r) entries.push_back({"key " + std::to_string(r * 7919 % 3001), r});
  auto keys = [&](size_t, std::vector<CdxKeyEntry>* out) {
    *out = entries;
    return Status::Ok();
  };
  {
    auto f = CreateFile(path);
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->AddTag(TagSpec("A", 12), entries).ok());
    ASSERT_TRUE(f->AddTag(TagSpec("B", 12), entries).ok());
  }
  const uintmax_t built = std::filesystem::file_size(path);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  {
    auto shared = Open(path);
    ASSERT_TRUE(shared);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(shared->RebuildTags({TagSpec("A", 12), TagSpec("B", 12)}, keys, true).ok());
    EXPECT_GE(std::filesystem::file_size(path), 3 * built - 4096) << "no exclusive use: nothing given back";
  }
  xbase::CdxOptions o;
  o.exclusive = true;
  std::unique_ptr<xbase::CdxFile> f;
  ASSERT_TRUE(xbase::CdxFile::Open(path, o, &f).ok());
  ASSERT_TRUE(f->RebuildTags({TagSpec("A", 12), TagSpec("B", 12)}, keys, true).ok());
  EXPECT_LE(std::filesystem::file_size(path), built + 1024);
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write |
                                                             std::filesystem::perms::group_read);
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
  ASSERT_TRUE(f->Insert(0, "key 0", 3001).ok());  // writes go to the file now in place
  f.reset();
  auto fresh = Open(path, true);
  ASSERT_TRUE(fresh);
  ASSERT_EQ(fresh->tagCount(), 2u);
  uint64_t n = 0;
  ASSERT_TRUE(fresh->KeyCount(0, &n).ok());
  EXPECT_EQ(n, 3001u);
  EXPECT_TRUE(fresh->Check(0).ok());
  EXPECT_TRUE(fresh->Check(1).ok());
}

TEST(CdxBuildTest, ACursorFollowsItsTagThroughARebuild) {
  TempDir dir;
  auto f = CreateFile(dir.file("t.cdx"));
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->AddTag(TagSpec("A", 4), {{"X", 1}}).ok());
  CdxCursor c(f.get(), 0);
  ASSERT_TRUE(c.First().ok());
  ASSERT_TRUE(f->DropAllTags(true).ok());
  EXPECT_EQ(c.First().code(), Code::kNotFound);
  ASSERT_TRUE(f->AddTag(TagSpec("A", 4), {{"Y", 2}}).ok());
  ASSERT_TRUE(c.First().ok());
  ASSERT_TRUE(c.Valid());
  EXPECT_EQ(c.recno(), 2u);
}

}  // namespace
