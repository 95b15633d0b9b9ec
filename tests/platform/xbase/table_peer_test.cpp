// Tables written by another engine: every record and memo reads back, and
// the counts equal the manifest that came with the files.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/xbase/codepage.h"
#include "table_test_util.h"
#include "tests/support/test_paths.h"

namespace xbase {
namespace table_peer_test {

// Compares what a full read of each table yields with totals parsed from a text manifest.
// ReadManifest builds a map from table name to ManifestTable, and the parameterised test looks its
// table up there, then walks the records adding up the same three figures. A total that a manifest
// line doesn't give stays zero. The last test needs no manifest: it holds field descriptions and
// values of two records as literals.
struct ManifestTable {
  uint32_t rows = 0, deleted = 0;
  uint64_t memoBytes = 0;
};

std::map<std::string, ManifestTable> ReadManifest() {
  // If the file can't be opened the map stays empty, and the caller's at() throws, which fails the
  // test.
  std::ifstream in(std::string(GLASS_FIXTURE_DIR) + "/xbase-peer/MANIFEST.txt");
  std::map<std::string, ManifestTable> out;
  std::string line;
  while (std::getline(in, line)) {
    // Searching back from position 0 can match only at the line's start; the prefix is six
    // characters, hence substr(6).
    if (line.rfind("table ", 0) != 0) continue;
    std::istringstream words(line.substr(6));
    std::string name, w;
    words >> name;
    ManifestTable t;
    while (words >> w) {
      // For rows=12, eq is 4, giving key rows and value 12. Keys other than the three below are
      // ignored.
      const size_t eq = w.find('=');
      const std::string key = w.substr(0, eq), value = w.substr(eq + 1);
      if (key == "rows") t.rows = static_cast<uint32_t>(std::stoul(value));
      if (key == "deleted") t.deleted = static_cast<uint32_t>(std::stoul(value));
      if (key == "memo_bytes") t.memoBytes = std::stoull(value);
    }
    out[name] = t;
  }
  return out;
}

class PeerTables : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { SetDefaultCodePage(CodePage::kRaw); }  // memo sizes count stored bytes
  void TearDown() override { SetDefaultCodePage(CodePage::kWin1252); }
};

TEST_P(PeerTables, EveryRecordAndMemoMatchesTheManifest) {
  const std::string name = GetParam();
  const ManifestTable want = ReadManifest().at(name);
  testing::TempDir dir;
  const std::string path = testing::CopyPeer(dir, name);
  OpenOptions o;
  o.readOnly = true;
  Table t;
  ASSERT_TRUE(t.open(path, o).ok()) << t.status().message();
  EXPECT_EQ(t.version(), 0xF5);
  EXPECT_EQ(t.recCount(), want.rows);
  // Fields are numbered from 1, so 0 can mean that no memo field was found.
  int memo = 0;
  for (int i = 1; i <= t.fieldCount(); ++i)
    if (t.field(i).type == 'M') memo = i;
  ASSERT_GT(memo, 0);
  uint32_t rows = 0, deleted = 0;
  uint64_t memoBytes = 0;
  // Deleted records have to turn up in this walk, since they count in both rows and deleted.
  for (t.goTop(); !t.eof(); t.skip()) {
    ++rows;
    if (t.deleted()) ++deleted;
    memoBytes += t.fieldGet(memo).text().size();
    for (int i = 1; i <= t.fieldCount(); ++i) EXPECT_FALSE(t.fieldGet(i).isNil());
    // Checked per record, so a failed read stops at its record instead of surfacing later as a
    // wrong total.
    ASSERT_TRUE(t.status().ok()) << t.status().message();
  }
  EXPECT_EQ(rows, want.rows);
  EXPECT_EQ(deleted, want.deleted);
  EXPECT_EQ(memoBytes, want.memoBytes);
}

INSTANTIATE_TEST_SUITE_P(Peer, PeerTables, ::testing::Values("clients", "items", "empty"));

// A plain TEST doesn't run the fixture's SetUp, so the raw code page isn't set here.
TEST(PeerTables, FieldsAreDescribedAsStored) {
  testing::TempDir dir;
  Table t;
  ASSERT_TRUE(t.open(testing::CopyPeer(dir, "clients")).ok());
  struct Want {
    const char* name;
    char type;
    int length, decimals;
  };
  const Want want[] = {{"ID", 'N', 8, 0},       {"NAME", 'C', 30, 0}, {"CITY", 'C', 20, 0},  {"CODE", 'N', 6, 0},
                       {"BALANCE", 'N', 12, 2}, {"DAT", 'D', 8, 0},   {"ACTIVE", 'L', 1, 0}, {"NOTES", 'M', 10, 0}};
  ASSERT_EQ(t.fieldCount(), 8);
  for (int i = 0; i < 8; ++i) {
    // The array counts from 0, the table's fields from 1.
    EXPECT_EQ(t.field(i + 1).name, want[i].name);
    EXPECT_EQ(t.field(i + 1).type, want[i].type);
    EXPECT_EQ(t.field(i + 1).length, want[i].length);
    EXPECT_EQ(t.field(i + 1).decimals, want[i].decimals);
  }
  EXPECT_EQ(t.name(), "CLIENTS");
  ASSERT_TRUE(t.goTo(1));
  EXPECT_EQ(t.fieldGet("ID").number(), 7919);
  // Character fields come back padded with blanks to their full length, here 30.
  EXPECT_EQ(t.fieldGet("NAME").text(), "hugo Vize                     ");
  EXPECT_EQ(t.fieldGet("BALANCE").number(), -4922.53);
  EXPECT_EQ(t.fieldGet("DAT").date(), runtime::Date::FromYmd(1999, 9, 13));
  EXPECT_FALSE(t.fieldGet("ACTIVE").logic());
  // A deleted record can still be reached by its number.
  ASSERT_TRUE(t.goTo(2));
  EXPECT_TRUE(t.deleted());
}

}  // namespace table_peer_test
}  // namespace xbase
