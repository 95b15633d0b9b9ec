// The re-index and pack run over real files: the index made again from the
// description (also when it was lost), deleted records packed away, and a
// table open elsewhere told and left whole, its index included.
#include "peldll/tables/reindex_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "peldll/tables/diary.h"
#include "peldll/tables/letter.h"
#include "peldll/tables/loan_book.h"
#include "peldll/tables/post_code.h"
#include "peldll/tables/supplier.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/value.h"
#include "platform/xbase/write_hook.h"
#include "tests/peldll/tables/table_fixture.h"
#include "tests/support/test_paths.h"

namespace peldll {
namespace {

namespace fs = std::filesystem;

// Each test starts from a Suppliers table with five records, one of them deleted, and an index
// made from its description.
class ReIndexRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const xbase::TableSpec spec = Supplier::Description().Spec();
    file_ = folders_.data + spec.file;
    ASSERT_TRUE(xbase::Table::Create(file_, spec).ok());
    xbase::Table t;
    // The table is opened for this process alone and closes when SetUp returns, so that the run
    // under test can take the file for itself.
    ASSERT_TRUE(t.open(file_, {.shared = false}).ok());
    for (int i = 1; i <= 5; ++i) {
      ASSERT_TRUE(t.append());
      // The numbers run against the record numbers: records 1 to 5 hold 9, 8, 7, 6, 5. A seek that
      // lands on the right record thus shows that the key was used and not the file order.
      ASSERT_TRUE(t.fieldPut("SREFNUM", runtime::Value(10 - i)));
      ASSERT_TRUE(t.fieldPut("SUPPNAME", runtime::Value("Supplier " + std::to_string(i))));
    }
    // Record 2, which holds number 8, is only marked as deleted. It stays in the file until a
    // pack.
    ASSERT_TRUE(t.goTo(2) && t.deleteRecord());
    ASSERT_TRUE(t.commit().ok());
  }
  std::vector<ReIndexTable> Rows() { return {{"Suppliers", file_, &Supplier::Description()}}; }
  // The extension is replaced and the file looked up in any letter case. The result is the name as
  // the disk spells it, or empty when there is no index.
  std::string Cdx() { return os::FindFileNoCase(file_.substr(0, file_.rfind('.')) + ".cdx"); }

  testing::TableFolders folders_;
  std::string file_;
};

TEST_F(ReIndexRun, ALostIndexIsMadeAgainFromTheDescription) {
  ASSERT_FALSE(Cdx().empty());
  fs::remove(Cdx());
  std::vector<std::string> steps;
  const ReIndexOutcome out =
      ReIndexTables(Rows(), false, [&](int n, int count, const std::string& file, const std::string& tag) {
        // Each progress call is kept as one line of text, so the first and the last step can be
        // compared whole.
        steps.push_back(std::to_string(n) + "/" + std::to_string(count) + " " + file + " " + tag);
      });
  EXPECT_TRUE(out.good);
  EXPECT_TRUE(out.warnings.empty()) << out.warnings.front();
  EXPECT_EQ(out.currentFile, "Re-Indexing : Completed");
  EXPECT_EQ(out.currentTag, "System Ready For Use");
  // The first call for a table comes before any tag is being made, so its tag is empty and the
  // line ends in a blank.
  EXPECT_EQ(steps.front(), "1/1 Re-Indexing : Suppliers ");
  EXPECT_EQ(steps.back(), "1/1 Re-Indexing : Suppliers priority");
  ASSERT_FALSE(Cdx().empty());
  xbase::Table t;
  ASSERT_TRUE(t.open(file_).ok());
  EXPECT_EQ(t.orderCount(), 3);
  ASSERT_TRUE(t.setOrder("SSREFNUM"));
  EXPECT_TRUE(t.seek(runtime::Value(6)));
  // Number 6 was given to the fourth record, since 10 - 4 = 6.
  EXPECT_EQ(t.recNo(), 4u);
  EXPECT_EQ(t.recCount(), 5u) << "re-indexing keeps the deleted records";
}

// A tag its description marks unique is built unique again: one record a
// key, the lowest record number of a key kept; the others stay as they are.
TEST_F(ReIndexRun, ATagMarkedUniqueStaysUnique) {
  {
    // The block closes the table before the re-index starts, because a table still open elsewhere
    // is refused.
    xbase::Table t;
    ASSERT_TRUE(t.open(file_, {.shared = false}).ok());
    ASSERT_TRUE(t.append());
    ASSERT_TRUE(t.fieldPut("SREFNUM", runtime::Value(7)));  // the number of record 3
    ASSERT_TRUE(t.fieldPut("SUPPNAME", runtime::Value(std::string("Supplier Again"))));
    ASSERT_TRUE(t.commit().ok());
  }
  // The same columns but only two tags, the first marked unique. It is static because the run is
  // handed a pointer to it.
  static const TableDesc marked{
      "Marked",
      "Suppliers.dbf",
      Folder::Data,
      true,
      1,
      Supplier::Description().columns,
      {{"Suppliers", "", {{"SSREFNUM", "SREFNUM", "", true, true}, {"SNAME", "UPPER(SUPPNAME)", "", true}}}}};
  EXPECT_TRUE(marked.Spec().indexes.at(0).tags.at(0).unique);
  const ReIndexOutcome out = ReIndexTables({{"Suppliers", file_, &marked}}, false);
  ASSERT_TRUE(out.good) << (out.warnings.empty() ? "" : out.warnings.front());
  xbase::Table t;
  ASSERT_TRUE(t.open(file_).ok());
  // The index is made anew from the description given, so the three orders it had before are
  // replaced by these two.
  ASSERT_EQ(t.orderCount(), 2);
  EXPECT_TRUE(t.orderInfo(1).tag.unique) << "as the file holds it";
  EXPECT_FALSE(t.orderInfo(2).tag.unique);
  ASSERT_TRUE(t.setOrder("SSREFNUM"));
  int keys = 0;
  // Walking the order counts its keys: 9, 8, 7, 6 and 5, with the deleted record's 8 among them.
  // The second 7, in record 6, has no entry.
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) ++keys;
  EXPECT_EQ(keys, 5) << "six records, one key twice";
  ASSERT_TRUE(t.seek(runtime::Value(7)));
  EXPECT_EQ(t.recNo(), 3u);
  ASSERT_TRUE(t.setOrder("SNAME"));
  // SNAME is not unique, so all six records are found through it, also the one the unique tag
  // leaves out.
  keys = 0;
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) ++keys;
  EXPECT_EQ(keys, 6);
}

// The orders are made in a file of their own: one that cannot be made
// leaves the old index whole, and a good run leaves nothing beside it.
TEST_F(ReIndexRun, AFailedRunLeavesTheOldIndexWhole) {
  // The first tag can be made and the second has an expression that cannot be read. The run
  // therefore fails when part of the new index may already exist.
  static const TableDesc broken{"Broken",
                                "Suppliers.dbf",
                                Folder::Data,
                                true,
                                1,
                                Supplier::Description().columns,
                                {{"Suppliers", "", {{"FIRST", "SUPPNAME", "", true}, {"BAD", "NOSUCH(", "", true}}}}};
  const auto before = fs::file_size(Cdx());
  const ReIndexOutcome failed = ReIndexTables({{"Suppliers", file_, &broken}}, false);
  EXPECT_FALSE(failed.good);
  EXPECT_EQ(fs::file_size(Cdx()), before);
  {
    xbase::Table t;
    ASSERT_TRUE(t.open(file_).ok());
    EXPECT_EQ(t.orderCount(), 3) << "the old orders, not the half-made ones";
  }
  // A good run straight after the failed one shows that the failure left nothing that stands in
  // its way.
  EXPECT_TRUE(ReIndexTables(Rows(), false).good);
  int beside = 0;
  for (const auto& e : fs::directory_iterator(fs::path(file_).parent_path()))
    beside += e.path().string().find("-idx") != std::string::npos ? 1 : 0;
  EXPECT_EQ(beside, 0);
}

// A full disk is no user in the system: the warning names the index and
// the cause, and the old index stays whole.
TEST_F(ReIndexRun, AFullDiskIsToldWithItsIndexAndTheOldIndexIsKept) {
  const auto before = fs::file_size(Cdx());
  // Only index writes fail, with the text of a full disk; other writes go through.
  xbase::SetWriteHook([](xbase::WriteKind kind, const std::string&) {
    return kind == xbase::WriteKind::kIndex ? xbase::Status(xbase::Code::kIo, "No Space Left On Device")
                                            : xbase::Status::Ok();
  });
  const ReIndexOutcome out = ReIndexTables(Rows(), false);
  // The hook stays in force until it is replaced, so it is taken out before the checks open the
  // table again and before later tests write.
  xbase::SetWriteHook({});
  EXPECT_FALSE(out.good);
  ASSERT_FALSE(out.warnings.empty());
  // The name is taken from the disk, because the warning spells the index file as it is found
  // there.
  const std::string cdx = fs::path(Cdx()).filename().string();
  EXPECT_EQ(out.warnings.front(), "Cannot Proceed With Selected File - Suppliers (" + cdx +
                                      ") : No Space Left On Device - Its Old Index Is Kept As It Was");
  EXPECT_EQ(fs::file_size(Cdx()), before);
  xbase::Table t;
  ASSERT_TRUE(t.open(file_).ok());
  EXPECT_EQ(t.orderCount(), 3);
}

TEST_F(ReIndexRun, PackRemovesTheDeletedRecordsAndIndexesTheRest) {
  const ReIndexOutcome out = ReIndexTables(Rows(), true);
  EXPECT_TRUE(out.good);
  EXPECT_EQ(out.currentFile, "Packing : Completed");
  xbase::Table t;
  ASSERT_TRUE(t.open(file_).ok());
  // Five records less the one marked in SetUp.
  EXPECT_EQ(t.recCount(), 4u);
  ASSERT_TRUE(t.setOrder("SSREFNUM"));
  EXPECT_FALSE(t.seek(runtime::Value(8))) << "the deleted supplier is gone";
  EXPECT_TRUE(t.seek(runtime::Value(5)));
}

// Another workstation has the file open: nothing of it is touched, the
// user is told which, and the run is marked unsafe.
TEST_F(ReIndexRun, ATableOpenElsewhereIsToldAndLeftWhole) {
  // Time and size are both kept: an index rewritten with the same length would show only in its
  // time.
  const auto before = fs::last_write_time(Cdx());
  const uintmax_t size = fs::file_size(Cdx());
  xbase::Table other;
  // Opened shared and held open through both runs, this table plays the other workstation.
  ASSERT_TRUE(other.open(file_).ok());
  for (bool pack : {false, true}) {
    const ReIndexOutcome out = ReIndexTables(Rows(), pack);
    EXPECT_FALSE(out.good);
    // One warning names the table, the other tells the state of the whole run.
    ASSERT_EQ(out.warnings.size(), 2u);
    EXPECT_EQ(
        out.warnings[0],
        "Cannot Open Selected File - Suppliers Is Open On Another Workstation Or In Another Window; Close It There "
        "And Try Again");
    EXPECT_EQ(out.warnings[1], std::string(pack ? "Packing : " : "Re-Indexing : ") +
                                   "Data is Unsafe to Use!  Exit the Program and Re-Try");
    EXPECT_EQ(out.currentTag, "System Unsafe To Use");
    EXPECT_EQ(fs::last_write_time(Cdx()), before);
    EXPECT_EQ(fs::file_size(Cdx()), size);
  }
  // All five records are still there, so the pack removed nothing, not even the one marked as
  // deleted.
  EXPECT_EQ(other.recCount(), 5u);
  ASSERT_TRUE(other.setOrder("SNAME"));
  EXPECT_TRUE(other.seek(runtime::Value("SUPPLIER 3"))) << "its index still serves the other workstation";
}

TEST_F(ReIndexRun, WithoutADescriptionTheFilesOwnOrdersAreRebuilt) {
  // With no description, the tags and their expressions are taken from the index file itself, so
  // it has to exist.
  const ReIndexOutcome out = ReIndexTables({{"Suppliers", file_, nullptr}}, false);
  EXPECT_TRUE(out.good) << (out.warnings.empty() ? "" : out.warnings.front());
  xbase::Table t;
  ASSERT_TRUE(t.open(file_).ok());
  EXPECT_EQ(t.orderCount(), 3);
  ASSERT_TRUE(t.setOrder("SNAME"));
  EXPECT_TRUE(t.seek(runtime::Value("SUPPLIER 5")));
  // A file that is not there stops the run.
  const ReIndexOutcome missing = ReIndexTables({{"Racks", folders_.data + "racks.dbf", nullptr}}, false);
  // A table that is not found makes the run fail with a warning; it is not passed over.
  EXPECT_FALSE(missing.good);
  EXPECT_EQ(missing.warnings.front(), "Cannot Open Selected File - Racks (racks.dbf) Is Not In The Data Folder");
}

TEST_F(ReIndexRun, NothingChosenTouchesNothing) {
  // An empty list counts as a completed run, so the caller sees the same closing texts as after
  // real work.
  const ReIndexOutcome out = ReIndexTables({}, false);
  EXPECT_TRUE(out.good);
  EXPECT_EQ(out.currentFile, "Re-Indexing : Completed");
  EXPECT_EQ(out.currentTag, "System Ready For Use");
}

// The options byte of an index file's directory header (0x80: the table's
// own structural index).
int IndexKindByte(const std::string& cdx) {
  std::ifstream in(cdx, std::ios::binary);
  // The buffer starts as zeros, so a file that is absent or too short gives 0, which lacks the
  // 0x80 flag.
  char head[16] = {};
  in.read(head, sizeof head);
  // Without the cast a byte of 0x80 or more could turn negative where char is signed, and the
  // numbers compared would be hard to read.
  return static_cast<unsigned char>(head[14]);
}

// Rows of every column's type, a memo in each, every third deleted.
void FillRows(const std::string& file, const xbase::TableSpec& spec, int rows) {
  xbase::Table t;
  ASSERT_TRUE(t.open(file, {.shared = false}).ok());
  for (int i = 1; i <= rows; ++i) {
    ASSERT_TRUE(t.append());
    for (const xbase::FieldSpec& f : spec.fields) {
      runtime::Value v;
      switch (f.type) {
        case 'C':
          // As 7 and 26 have no common factor, the first letter goes through the whole alphabet
          // before it repeats. Row 1 begins with H, row 2 with O, row 3 with V, so key order
          // differs from record order.
          v = runtime::Value(std::string(1, char('A' + (i * 7) % 26)) + " row " + std::to_string(i));
          break;
        case 'N':
          // Columns up to 3 wide get 0 to 8, a single digit that fits them. Wider ones get i %
          // 997, which for 40 rows is the row number itself.
          v = runtime::Value(double(i % (f.length > 3 ? 997 : 9)));
          break;
        case 'D':
          // The month stays within 1 to 12 and the day within 1 to 28, so each date exists. Row 40
          // gives 13 May 2020.
          v = runtime::Value(runtime::Date::FromYmd(2020, 1 + i % 12, 1 + i % 28));
          break;
        case 'L':
          v = runtime::Value(i % 2 == 0);
          break;
        case 'M':
          v = runtime::Value("memo of row " + std::to_string(i));
          break;
      }
      (void)t.fieldPut(f.name, v);  // a text cut to its width is as good here
    }
    if (i % 3 == 0) {
      ASSERT_TRUE(t.deleteRecord());
    }
  }
  ASSERT_TRUE(t.commit().ok());
}

// The peer engine (Harbour's DBFCDX) beside the source tree, when there.
std::string PeerVerify() {
  const std::string verify = std::string(GLASS_SOURCE_DIR) + "/../shared/peer/verify";
  // An empty result tells the caller to leave out the peer's check, so the test can also run where
  // that program is not present.
  return fs::exists(verify) ? verify : std::string();
}

// After a re-index or a pack the table's index is its structural index, as
// the setup tool makes it: other engines open it, and so does ours.
TEST(ReIndexRunOfTables, LeavesEachTableItsOwnStructuralIndex) {
  const std::vector<const TableDesc*> descs = {&Supplier::Description(), &Diary::Description(), &Letter::Description(),
                                               &LoanBook::Description(), &Post_Code::Description()};
  const std::string verify = PeerVerify();
  if (verify.empty()) std::cout << "the peer's verify is not beside the source tree: its check is left out\n";
  for (const bool pack : {false, true}) {
    // Made anew for each pass, so the pack starts from freshly filled tables and not from the ones
    // the re-index has already rebuilt.
    testing::TableFolders folders;
    std::vector<ReIndexTable> rows;
    std::vector<int> madeKind;
    for (const TableDesc* desc : descs) {
      const xbase::TableSpec spec = desc->Spec();
      ASSERT_FALSE(spec.indexes.empty()) << spec.file;
      const std::string file = folders.Create(*desc);
      FillRows(file, spec, 40);
      rows.push_back(ReIndexTable{std::string(desc->file), file, desc});
      // The options byte is read before the run, while the index is still the one made at
      // creation, so the rebuilt index can be compared with it.
      madeKind.push_back(IndexKindByte(os::FindFileNoCase(file.substr(0, file.rfind('.')) + ".cdx")));
    }
    const ReIndexOutcome out = ReIndexTables(rows, pack);
    ASSERT_TRUE(out.good) << (out.warnings.empty() ? "" : out.warnings.front());
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(std::string(pack ? "pack " : "re-index ") + rows[i].file);
      const std::string cdx = os::FindFileNoCase(rows[i].file.substr(0, rows[i].file.rfind('.')) + ".cdx");
      ASSERT_FALSE(cdx.empty());
      EXPECT_EQ(IndexKindByte(cdx), madeKind[i]) << "the options byte the setup tool writes";
      // The comparison above would also hold if both bytes were 0, so the structural flag is
      // checked by itself.
      EXPECT_EQ(madeKind[i] & 0x80, 0x80);
      xbase::Table t;
      ASSERT_TRUE(t.open(rows[i].file).ok());
      EXPECT_TRUE(t.checkIndexKind().ok()) << t.checkIndexKind().message();
      // Orders are numbered from 1. Each one is checked against the table, so a single damaged tag
      // is reported with its own message.
      for (int o = 1; o <= t.orderCount(); ++o) EXPECT_TRUE(t.checkOrder(o).ok()) << t.checkOrder(o).message();
      // The table is closed first, since the next step lets another program open the same files.
      t.close();
      if (!verify.empty()) {
        const fs::path dbf(rows[i].file);
        // The peer takes the folder and the table name without its extension. The quotes keep a
        // path with blanks in one piece.
        const std::string command =
            "'" + verify + "' '" + dbf.parent_path().string() + "' '" + dbf.stem().string() + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
      }
    }
  }
}

}  // namespace
}  // namespace peldll
