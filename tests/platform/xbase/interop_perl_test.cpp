// CDX files our engine writes, read by Perl's XBase::Index: every tag lists
// its keys in the order our own walk gives, and both equal a fresh sort of
// the keys computed from the records: after the first build and again after
// changes, deletions and appends through the open tags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/xbase/codepage.h"
#include "tests/platform/xbase/interop_support.h"
#include "tests/platform/xbase/table_test_util.h"

namespace xbase::interop {
namespace interop_perl_test {

using testing::TempDir;

// A key as both sides can print it: character keys as hex of their bytes
// without trailing blanks (the peer drops them), others as a number.
struct Key {
  std::string text;
  double number = 0;
  bool operator==(const Key&) const = default;
};

void PrintTo(const Key& k, std::ostream* os) { *os << (k.text.empty() ? std::to_string(k.number) : k.text); }

struct Entry {
  uint32_t recno;
  Key key;
};

struct TagCase {
  const char* tag;
  char type;  // C or N, as the peer needs it
  bool descending;
};

const TagCase kTags[] = {
    {"NAME", 'C', false}, {"CODEDAT", 'C', false}, {"BALDESC", 'N', true}, {"FLAGDAT", 'N', false}};

std::string Hex(const std::string& bytes) {
  static const char* const kDigits = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    out += kDigits[(static_cast<unsigned char>(c) >> 4) & 15];
    out += kDigits[static_cast<unsigned char>(c) & 15];
  }
  return out;
}

std::string TrimRight(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string AsciiUpper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// The key the tag must hold for row, computed here from the values (not by
// the engine's expressions); false when the FOR condition excludes the row.
bool KeyOf(const TagCase& tag, const SampleRow& row, Key* key) {
  const std::string name(tag.tag);
  if (name == "NAME") {
    key->text = Hex(TrimRight(AsciiUpper(FromUtf8(row.name, CodePage::kWin1252))));
  } else if (name == "CODEDAT") {
    char code[16];
    std::snprintf(code, sizeof code, "%6d", row.code);
    key->text = Hex(TrimRight(code + runtime::DTOS(row.dat)));
  } else if (name == "BALDESC") {
    key->number = row.bal;
  } else {
    if (!row.flag) return false;
    key->number = row.dat.julian();
  }
  return true;
}

// Sorted as the tag stores its keys: by key bytes (hex keeps their order,
// trailing blanks aside, which sort lowest), ties by record number.
std::vector<Entry> ExpectedOrder(const TagCase& tag, const std::vector<SampleRow>& rows) {
  std::vector<Entry> entries;
  for (size_t i = 0; i < rows.size(); ++i) {
    Entry e{static_cast<uint32_t>(i + 1), {}};
    if (KeyOf(tag, rows[i], &e.key)) entries.push_back(e);
  }
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    return tag.type == 'C' ? a.key.text < b.key.text : a.key.number < b.key.number;
  });
  return entries;
}

std::vector<std::string> PeerTags(const std::string& cdx, std::string* err) {
  const RunResult r = Run({"/usr/bin/perl", Script("interop_cdx_dump.pl"), cdx});
  *err = r.err;
  std::vector<std::string> tags = Lines(r.out);
  std::sort(tags.begin(), tags.end());
  return tags;
}

// The peer's walk in stored order.
std::vector<Entry> PeerOrder(const std::string& cdx, const TagCase& tag, std::string* err) {
  const RunResult r = Run({"/usr/bin/perl", Script("interop_cdx_dump.pl"), cdx, tag.tag, std::string(1, tag.type)});
  *err = r.exitCode == 0 ? std::string() : "exit " + std::to_string(r.exitCode) + ": " + r.err;
  std::vector<Entry> entries;
  for (const std::string& line : Lines(r.out)) {
    const size_t tab = line.find('\t');
    Entry e{static_cast<uint32_t>(std::strtoul(line.c_str(), nullptr, 10)), {}};
    const std::string key = tab == std::string::npos ? std::string() : line.substr(tab + 1);
    if (tag.type == 'C') {
      e.key.text = key;
    } else {
      e.key.number = std::strtod(key.c_str(), nullptr);
    }
    entries.push_back(e);
  }
  return entries;
}

// Our walk of the tag (deleted rows shown), as record numbers.
std::vector<uint32_t> OurWalk(Table& t, const char* tag) {
  std::vector<uint32_t> recnos;
  if (!t.setOrder(std::string_view(tag))) return recnos;
  for (bool ok = t.goTop(); ok && !t.eof(); ok = t.skip(1)) recnos.push_back(t.recNo());
  return recnos;
}

std::vector<uint32_t> Recnos(const std::vector<Entry>& entries) {
  std::vector<uint32_t> out;
  for (const Entry& e : entries) out.push_back(e.recno);
  return out;
}

class PerlPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = PerlXbaseMissing();
    if (!missing.empty()) GTEST_SKIP() << missing;
    SetDeletedHidden(false);
  }
  void TearDown() override { SetDeletedHidden(false); }

  // Every tag: the peer's keys and order, ours, and the sort of rows agree.
  void ExpectTagsMatch(const std::vector<SampleRow>& rows, const char* stage) {
    std::string err;
    EXPECT_EQ(PeerTags(cdx_, &err), (std::vector<std::string>{"BALDESC", "CODEDAT", "FLAGDAT", "NAME"}))
        << stage << ": " << err;
    Table t;
    OpenOptions ro;
    ro.readOnly = true;
    ASSERT_TRUE(t.open(path_, ro).ok()) << t.status().message();
    for (const TagCase& tag : kTags) {
      SCOPED_TRACE(std::string(stage) + ", tag " + tag.tag);
      const std::vector<Entry> expected = ExpectedOrder(tag, rows);
      std::vector<Entry> peer = PeerOrder(cdx_, tag, &err);
      ASSERT_EQ(err, "");
      EXPECT_EQ(peer.size(), expected.size());
      for (size_t i = 0; i < std::min(peer.size(), expected.size()); ++i) {
        if (peer[i].recno == expected[i].recno && peer[i].key == expected[i].key) continue;
        ADD_FAILURE() << "stored position " << i + 1 << ": the peer reads record " << peer[i].recno << " key "
                      << ::testing::PrintToString(peer[i].key) << ", expected record " << expected[i].recno << " key "
                      << ::testing::PrintToString(expected[i].key);
        break;
      }
      std::vector<uint32_t> walk = Recnos(expected);
      if (tag.descending) std::reverse(walk.begin(), walk.end());
      EXPECT_EQ(OurWalk(t, tag.tag), walk) << t.status().message();
      EXPECT_EQ(t.keyCount(), walk.size());
    }
  }

  TempDir dir_;
  std::string path_ = dir_.file("interop.dbf");
  std::string cdx_ = dir_.file("interop.cdx");
};

// Enough rows for branch pages on every tag (the 20-byte NAME and 14-byte
// CODEDAT keys fill a leaf page within a few hundred keys).
TEST_F(PerlPeer, TagsBuiltByAppendsAreReadInOurOrder) {
  std::vector<SampleRow> rows = SampleRows(3000, 11);
  const TableSpec spec = SampleSpec(true, true);
  ASSERT_TRUE(Table::Create(path_, spec).ok());
  {
    Table t;
    ASSERT_TRUE(t.open(path_).ok()) << t.status().message();
    ASSERT_EQ(AppendRows(t, rows), "");
  }
  ExpectTagsMatch(rows, "after the appends");

  // Change keys in place (into other pages), delete and recall, append more.
  {
    Table t;
    ASSERT_TRUE(t.open(path_).ok()) << t.status().message();
    const std::vector<SampleRow> fresh = SampleRows(600, 12);
    for (uint32_t r = 7; r <= 3000; r += 13) {
      SampleRow& row = rows[r - 1];
      const SampleRow& from = fresh[r % fresh.size()];
      row.name = from.name;
      row.code = from.code;
      row.bal = from.bal;
      row.dat = from.dat;
      row.flag = !row.flag;
      row.deleted = r % 2 == 0;
      ASSERT_TRUE(t.goTo(r));
      ASSERT_TRUE(t.lockRecord()) << t.status().message();
      ASSERT_EQ(PutRow(t, row), "");
      ASSERT_TRUE(row.deleted ? t.deleteRecord() : t.recall()) << t.status().message();
      ASSERT_TRUE(t.commit().ok()) << t.status().message();
      ASSERT_TRUE(t.unlock());
    }
    ASSERT_EQ(AppendRows(t, fresh), "");
    rows.insert(rows.end(), fresh.begin(), fresh.end());
  }
  ExpectTagsMatch(rows, "after changes and more appends");
}

// A leaf key that begins with blanks after a key of blanks only: the peer
// rebuilds the shared leading bytes from the previous key's stored part, so
// a duplicate count reaching into that key's trailing blanks reads wrong.
TEST_F(PerlPeer, LeadingBlanksAfterABlankKeyReadBack) {
  TableSpec spec = SampleSpec(false, false);
  spec.indexes.push_back({"", {{"NAME", "NAME", "", false, false}}});
  ASSERT_TRUE(Table::Create(path_, spec).ok());
  {
    Table t;
    ASSERT_TRUE(t.open(path_).ok()) << t.status().message();
    for (const char* name : {"", "   X", "  Y"}) testing::AppendRow(t, {{"NAME", runtime::Value(name)}});
  }
  std::string err;
  const std::vector<Entry> peer = PeerOrder(cdx_, {"NAME", 'C', false}, &err);
  ASSERT_EQ(err, "");
  ASSERT_EQ(peer.size(), 3u);
  EXPECT_EQ(peer[0].key.text, "");
  EXPECT_EQ(peer[1].key.text, Hex("   X"));
  EXPECT_EQ(peer[2].key.text, Hex("  Y"));
}

// The same tags built in one go by re-index on a table filled without them,
// in exclusive use and then in shared use.
TEST_F(PerlPeer, TagsBuiltByReindexAreReadInOurOrder) {
  const std::vector<SampleRow> rows = SampleRows(2500, 13);
  ASSERT_TRUE(Table::Create(path_, SampleSpec(true, false)).ok());
  {
    Table t;
    ASSERT_TRUE(t.open(path_, testing::Exclusive()).ok()) << t.status().message();
    ASSERT_EQ(AppendRows(t, rows), "");
    const TableSpec tagged = SampleSpec(true, true);
    for (const TagSpec& tag : tagged.indexes[0].tags) {
      const Status s = t.createOrder(tag);
      ASSERT_TRUE(s.ok()) << tag.name << ": " << s.message();
    }
    const Status s = t.reindex();
    ASSERT_TRUE(s.ok()) << s.message();
  }
  ExpectTagsMatch(rows, "after re-index");
  {  // in shared use the new tags follow the old pages and the directory's tree moves
    Table t;
    ASSERT_TRUE(t.open(path_).ok()) << t.status().message();
    ASSERT_TRUE(t.lockFile()) << t.status().message();
    const Status s = t.reindex();
    ASSERT_TRUE(s.ok()) << s.message();
  }
  ExpectTagsMatch(rows, "after a re-index in shared use");
}

}  // namespace interop_perl_test
}  // namespace xbase::interop
