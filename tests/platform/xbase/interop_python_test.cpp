// Tables exchanged with python3-dbf: what our engine writes it reads value
// for value, memos included; what it writes (dBase III with DBT, FoxPro and
// Visual FoxPro with FPT) our engine reads and changes, and it reads our changes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/platform/xbase/interop_support.h"
#include "tests/platform/xbase/table_test_util.h"

namespace xbase::interop {
namespace interop_python_test {

using testing::TempDir;

RunResult Python(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"/usr/bin/python3", Script("interop_dbf_dump.py")};
  argv.insert(argv.end(), args.begin(), args.end());
  return Run(argv);
}

// Compares line by line, so a failure names the first record that differs.
void ExpectSameDump(const std::string& peer, const std::string& ours, const char* what) {
  const std::vector<std::string> a = Lines(peer), b = Lines(ours);
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    ASSERT_EQ(a[i], b[i]) << what << ", line " << i + 1 << " (python3-dbf first, ours second)";
  }
  EXPECT_EQ(a.size(), b.size()) << what;
}

std::string OurDump(const std::string& path) {
  Table t;
  OpenOptions ro;
  ro.readOnly = true;
  const Status s = t.open(path, ro);
  if (!s.ok()) return "open failed: " + s.message();
  return Dump(t);
}

class PythonPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = PythonDbfMissing();
    if (!missing.empty()) GTEST_SKIP() << missing;
  }
  TempDir dir_;
};

struct WrittenByUsCase {
  const char* name;
  uint8_t version;  // 0: the engine's choice
  uint8_t codePageByte;
  bool memo;
  bool tags;
};
void PrintTo(const WrittenByUsCase& c, std::ostream* os) { *os << c.name; }

class WrittenByUs : public PythonPeer, public ::testing::WithParamInterface<WrittenByUsCase> {};

// Memos are rewritten after the appends (grown, shrunk, emptied, filled) so
// the reused and the appended blocks are both read by the peer.
TEST_P(WrittenByUs, PeerReadsEveryValue) {
  const WrittenByUsCase& c = GetParam();
  const TableSpec spec = SampleSpec(c.memo, c.tags);
  std::vector<SampleRow> rows = SampleRows(240, 7);
  const std::string path = dir_.file("ours.dbf");
  CreateOptions co;
  co.version = c.version;
  co.codePageByte = c.codePageByte;
  ASSERT_TRUE(Table::Create(path, spec, co).ok());
  {
    Table t;
    ASSERT_TRUE(t.open(path).ok()) << t.status().message();
    ASSERT_EQ(AppendRows(t, rows), "");
    if (c.memo) {
      for (uint32_t r : {2u, 3u, 5u, 8u, 13u, 21u, 34u}) {
        SampleRow& row = rows[r - 1];
        row.notes = r % 2 ? row.notes + std::string(300, 'g') + "\r\nend" : std::string(r, 's');
        if (r == 21) row.notes.clear();
        ASSERT_TRUE(t.goTo(r));
        ASSERT_TRUE(t.lockRecord());
        ASSERT_TRUE(t.fieldPut("NOTES", row.notes)) << t.status().message();
        ASSERT_TRUE(t.commit().ok());
      }
      ASSERT_TRUE(t.unlock());
    }
  }
  const std::string expected = ExpectedDump(spec, rows);
  ExpectSameDump(OurDump(path), expected, "our engine reading back");
  const RunResult peer = Python({"dump", path});
  ASSERT_EQ(peer.exitCode, 0) << peer.err;
  ExpectSameDump(peer.out, expected, "python3-dbf reading our table");
}

INSTANTIATE_TEST_SUITE_P(Versions, WrittenByUs,
                         ::testing::Values(WrittenByUsCase{"dBase3", 0x03, 0x03, false, false},
                                           WrittenByUsCase{"dBase3Dbt", 0x83, 0x03, true, false},
                                           WrittenByUsCase{"FoxProDefault", 0, 0, true, false},
                                           WrittenByUsCase{"FoxProWithCdx", 0xF5, 0x03, true, true},
                                           WrittenByUsCase{"VisualFoxPro", 0x30, 0x03, true, false},
                                           WrittenByUsCase{"VisualFoxProWithCdx", 0x30, 0, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class WrittenByPeer : public PythonPeer, public ::testing::WithParamInterface<const char*> {
 protected:
  // The peer's sample table and its dump as the peer reads it.
  std::string writePeerTable(std::string* path) {
    *path = dir_.file(std::string("peer_") + GetParam() + ".dbf");
    const RunResult r = Python({"write", *path, GetParam()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
  }
};

TEST_P(WrittenByPeer, WeReadEveryValue) {
  std::string path;
  const std::string peer = writePeerTable(&path);
  ASSERT_FALSE(peer.empty());
  ExpectSameDump(peer, OurDump(path), "our engine reading the peer's table");
}

// Our writes into a file laid out by the peer (its block size, its header
// length, no end-of-file byte) must be read back by the peer and by us alike.
TEST_P(WrittenByPeer, PeerReadsOurChanges) {
  std::string path;
  ASSERT_FALSE(writePeerTable(&path).empty());
  const std::string longMemo = "grown\r\n" + std::string(2000, 'x') + "\r\näöü";
  {
    Table t;
    ASSERT_TRUE(t.open(path).ok()) << t.status().message();
    struct Change {
      uint32_t recno;
      const char* notes;  // nullptr: the long memo
    };
    for (const Change& ch : {Change{2, nullptr}, Change{4, "short"}, Change{5, ""}, Change{11, "on a blank row"}}) {
      ASSERT_TRUE(t.goTo(ch.recno));
      ASSERT_TRUE(t.lockRecord()) << t.status().message();
      ASSERT_TRUE(t.fieldPut("NOTES", ch.notes ? std::string(ch.notes) : longMemo)) << t.status().message();
      ASSERT_TRUE(t.fieldPut("NAME", "changed by us")) << t.status().message();
    }
    ASSERT_TRUE(t.goTo(3));
    ASSERT_TRUE(t.lockRecord());
    ASSERT_TRUE(t.recall());
    ASSERT_TRUE(t.goTo(6));
    ASSERT_TRUE(t.lockRecord());
    ASSERT_TRUE(t.deleteRecord());
    std::vector<SampleRow> extra = SampleRows(12, 99);
    extra.erase(extra.begin() + 1, extra.begin() + 10);  // keep the blank name, a long memo and a one-block one
    ASSERT_EQ(AppendRows(t, extra), "");
  }
  const std::string ours = OurDump(path);
  const std::vector<std::string> lines = Lines(ours);
  ASSERT_GE(lines.size(), 64u);
  EXPECT_NE(lines[2].find(Escape(longMemo)), std::string::npos) << lines[2];
  EXPECT_EQ(lines[3].substr(0, 4), "3\t-\t") << "recalled";
  EXPECT_EQ(lines[6].substr(0, 4), "6\t*\t") << "deleted";
  const RunResult peer = Python({"dump", path});
  ASSERT_EQ(peer.exitCode, 0) << peer.err;
  ExpectSameDump(peer.out, ours, "python3-dbf reading our changes");
}

INSTANTIATE_TEST_SUITE_P(Types, WrittenByPeer, ::testing::Values("db3", "fp", "vfp"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace interop_python_test
}  // namespace xbase::interop
