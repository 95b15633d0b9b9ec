// The structure check and alignment on a fixture folder: a missing table
// created, a column missing, one too narrow, one of another type and a lost
// memo file aligned with every row kept; a table in use left alone; a run
// killed at each stage leaves a whole table.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "peldll/datatools/structure_check.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/date.h"
#include "platform/xbase/table.h"
#include "tests/support/peer_readers.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace peldll;
using runtime::Value;

// These differ on purpose from the columns MakeOld writes: QTY is a number 8 wide with 2 decimals
// where the old table holds text, and WHEN has no old column at all. NOTES is a memo in both.
inline constexpr ColumnFormat Stock_NOTES = OwnFormat("NOTES", "Notes", "Stock_NOTES", 'M', 10);
inline constexpr ColumnFormat Stock_WHEN = OwnFormat("WHEN", "When", "Stock_WHEN", 'D', 8);
inline constexpr ColumnFormat Stock_QTY = OwnFormat("QTY", "Qty", "Stock_QTY", 'N', 8, 2);

// The static is built on the first call and lives until the process ends, so the pointers that Row
// and the direct DataBaseCheck calls pass on stay valid. The field order here is the one
// ExpectAligned counts by: 1 NAME, 2 QTY, 3 WHEN, 4 NOTES.
const TableDesc& StockDesc() {
  static const TableDesc d{
      "Stock",
      "Stock.dbf",
      Folder::Data,
      true,
      1,
      {Col("NAME", Character20), Col("QTY", Stock_QTY), Col("WHEN", Stock_WHEN), Col("NOTES", Stock_NOTES)},
      {{"Stock", "", {{"NAME", "UPPER(NAME)", "", true}}}}};
  return d;
}

class Alignment : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder.path() + "/" + name; }
  // The old shape: NAME 8 wide, QTY as text, no WHEN, NOTES kept.
  std::string MakeOld(const std::string& name, int rows) {
    xbase::TableSpec spec;
    // The field numbers used below follow this list, so NOTES is field 3 here and becomes field 4
    // once WHEN stands before it.
    spec.fields = {{"NAME", 'C', 8, 0}, {"QTY", 'C', 6, 0}, {"NOTES", 'M', 10, 0}};
    const std::string path = Path(name);
    EXPECT_TRUE(xbase::Table::Create(path, spec).ok());
    xbase::Table t;
    EXPECT_TRUE(t.open(path).ok());
    for (int i = 1; i <= rows; ++i) {
      EXPECT_TRUE(t.append());
      EXPECT_TRUE(t.fieldPut(1, Value("Pane" + std::to_string(i))));
      // Row 3 gets the text "3.25", which must come out of the alignment as the number 3.25. A
      // quarter is exact in binary, so no rounding enters the comparison.
      EXPECT_TRUE(t.fieldPut(2, Value(std::to_string(i) + ".25")));
      EXPECT_TRUE(t.fieldPut(3, Value("note " + std::to_string(i))));
      // One deleted row shows whether the deletion mark is carried over along with the values.
      if (i == 2) {
        EXPECT_TRUE(t.deleteRecord());
      }
      EXPECT_TRUE(t.commit().ok());
    }
    // The table must not stay open here, since a check leaves a table in use as it was.
    t.close();
    return path;
  }
  // Every row of the aligned table, as the new structure holds it.
  void ExpectAligned(const std::string& path, int rows, bool memos = true) {
    xbase::Table t;
    ASSERT_TRUE(t.open(path).ok()) << t.status().message();
    EXPECT_TRUE(AEqual(t.fields(), StockDesc().Spec().fields));
    ASSERT_EQ(t.recCount(), static_cast<uint32_t>(rows));
    // Row 2 is deleted, so hiding is turned off to reach it. The setting lives outside the table
    // object, which is why the old value is kept and put back at the end.
    const bool hidden = xbase::DeletedHidden();
    xbase::SetDeletedHidden(false);
    for (int i = 1; i <= rows; ++i) {
      ASSERT_TRUE(t.goTo(i));
      // NAME grew from 8 to 20, so only the old width is compared. Row 1 gives "Pane1" and 4 - 1 =
      // 3 blanks, 8 in all. The subtraction is unsigned, so the row number may have at most four
      // digits.
      EXPECT_EQ(t.fieldGet(1).text().substr(0, 8),
                "Pane" + std::to_string(i) + std::string(4 - std::to_string(i).size(), ' '));
      EXPECT_DOUBLE_EQ(t.fieldGet(2).number(), i + 0.25);
      // The old table had no WHEN, so there is no value to carry and the date has to be blank.
      EXPECT_TRUE(t.fieldGet(3).date().isBlank());
      // With the memo file lost the rows are still checked, but their old notes cannot be
      // expected.
      if (memos) {
        EXPECT_EQ(t.fieldGet(4).text(), "note " + std::to_string(i));
      }
      EXPECT_EQ(t.deleted(), i == 2);
    }
    xbase::SetDeletedHidden(hidden);
  }
  // The caption "Stock Items", not the file name, is what the progress steps and the failure
  // message show.
  std::vector<ReIndexTable> Row(const std::string& path) { return {{"Stock Items", path, &StockDesc()}}; }

  glass_testing::TempFolder folder;
};

TEST(AEqualRule, NamesAndTypesAnyCase) {
  // Names and types compare without regard to case, while order, width, decimals and the number of
  // fields must agree exactly. Each refusal below changes just one of these.
  const std::vector<xbase::FieldSpec> a{{"NAME", 'C', 20, 0}, {"QTY", 'N', 8, 2}};
  EXPECT_TRUE(AEqual(a, {{"name", 'c', 20, 0}, {"Qty", 'n', 8, 2}}));
  EXPECT_FALSE(AEqual(a, {{"QTY", 'N', 8, 2}, {"NAME", 'C', 20, 0}})) << "another order";
  EXPECT_FALSE(AEqual(a, {{"NAME", 'C', 21, 0}, {"QTY", 'N', 8, 2}})) << "a width";
  EXPECT_FALSE(AEqual(a, {{"NAME", 'C', 20, 0}, {"QTY", 'N', 8, 3}})) << "decimals";
  EXPECT_FALSE(AEqual(a, {{"NAME", 'C', 20, 0}})) << "a field fewer";
  EXPECT_FALSE(AEqual({}, a)) << "no fields never equals fields";
}

TEST_F(Alignment, MissingTableIsCreatedWhole) {
  const StructureOutcome out = CheckStructures(Row(Path("stock.dbf")));
  EXPECT_TRUE(out.good);
  EXPECT_EQ(out.currentFile, "Structure Check Complete");
  EXPECT_EQ(out.currentTag, "Re-Index Is Required");
  xbase::Table t;
  ASSERT_TRUE(t.open(Path("stock.dbf")).ok());
  EXPECT_TRUE(AEqual(t.fields(), StockDesc().Spec().fields));
  EXPECT_EQ(t.recCount(), 0u);
}

TEST_F(Alignment, EveryRowKeptAndPeersReadIt) {
  const std::string path = MakeOld("stock.dbf", 5);
  std::vector<std::string> steps;
  // The callback joins the file and tag texts with a bar. A table that needs aligning reports
  // twice, first with an empty tag and then with the updating one.
  const StructureOutcome out = CheckStructures(
      Row(path), [&](int, int, const std::string& file, const std::string& tag) { steps.push_back(file + "|" + tag); });
  ASSERT_TRUE(out.good) << (out.warnings.empty() ? "" : out.warnings.front());
  EXPECT_EQ(steps, (std::vector<std::string>{"Checking Stock Items|", "Checking Stock Items|Updating....."}));
  ExpectAligned(path, 5);
  // Nothing of the rebuild is left beside the table (its change log, which
  // names written rows for other workstations, is the table's own).
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(folder.path())) {
    if (e.path().extension() != ".chg") files.push_back(e.path().filename().string());
  }
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"stock.cdx", "stock.dbf", "stock.fpt"}));
  // The index was built with the rows: a seek finds them.
  xbase::Table t;
  ASSERT_TRUE(t.open(path).ok());
  ASSERT_TRUE(t.setOrder(1));
  // The tag's key is UPPER(NAME), so "Pane4" is sought in capitals.
  EXPECT_TRUE(t.seek(Value("PANE4")));
  t.close();
  const std::string peer = glass_testing::PeerCheck(" " + path);
  // The count is 5 because the deleted row 2 is still a record of the file.
  EXPECT_EQ(peer, "stock.dbf NAME,QTY,WHEN,NOTES 5\n");
  // A second check finds nothing to do and changes nothing.
  const auto before = fs::last_write_time(path);
  EXPECT_TRUE(CheckStructures(Row(path)).good);
  EXPECT_EQ(fs::last_write_time(path), before);
}

TEST_F(Alignment, LostMemoFileKeepsTheRows) {
  const std::string path = MakeOld("stock.dbf", 3);
  fs::remove(Path("stock.fpt"));
  // A lost memo file is reported as a warning while the result stays good, so both are tested, and
  // the rows are then compared without their notes.
  const TableCheck c = DataBaseCheck(path, &StockDesc());
  ASSERT_TRUE(c.good) << (c.warnings.empty() ? "" : c.warnings.back());
  ASSERT_FALSE(c.warnings.empty());
  EXPECT_NE(c.warnings.front().find("memo file"), std::string::npos);
  ExpectAligned(path, 3, false);
}

TEST_F(Alignment, ExistingTemporaryFilesAreNeverTouched) {
  const std::string path = MakeOld("stock.dbf", 2);
  // These names are taken before the check starts, so a rebuild that wrote over, renamed or
  // removed one of them would be caught by the text read back below.
  for (const char* name : {"stock-new1.dbf", "stock-old1.dbf", "dummy.dbf", "dummy.fpt"}) {
    std::ofstream(Path(name)) << "someone's file";
  }
  ASSERT_TRUE(DataBaseCheck(path, &StockDesc()).good);
  ExpectAligned(path, 2);
  for (const char* name : {"stock-new1.dbf", "stock-old1.dbf", "dummy.dbf", "dummy.fpt"}) {
    std::ifstream in(Path(name));
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "someone's file") << name;
  }
}

TEST_F(Alignment, TableInUseIsLeftAsItWas) {
  const std::string path = MakeOld("stock.dbf", 2);
  // This opening stays in place during the check, so the check has to fail without changing the
  // structure that it goes on reading afterwards.
  xbase::Table other;
  ASSERT_TRUE(other.open(path).ok());
  const StructureOutcome out = CheckStructures(Row(path));
  EXPECT_FALSE(out.good);
  EXPECT_EQ(out.currentFile, "Stock Items - Structure Check Failed");
  EXPECT_EQ(out.currentTag, "System Unsafe To Use");
  EXPECT_EQ(out.warnings.back(), "Structure Check Failed!  Data is Unsafe to Use!  Exit the Program and Re-Try");
  EXPECT_EQ(other.fields().size(), 3u);
  other.close();
  xbase::Table t;
  ASSERT_TRUE(t.open(path).ok());
  EXPECT_EQ(t.fields()[0].length, 8);
  EXPECT_EQ(t.recCount(), 2u);
}

TEST_F(Alignment, ValueTooWideForItsNewFieldLeavesTheTable) {
  xbase::TableSpec spec;
  spec.fields = {{"NAME", 'C', 8, 0}, {"QTY", 'N', 12, 2}};
  const std::string path = Path("stock.dbf");
  ASSERT_TRUE(xbase::Table::Create(path, spec).ok());
  {
    xbase::Table t;
    ASSERT_TRUE(t.open(path).ok());
    ASSERT_TRUE(t.append());
    // Written with two decimals, 123456789.50 takes 12 characters. That just fills the old N 12.2
    // column and cannot go into the new N 8.2 one.
    ASSERT_TRUE(t.fieldPut(2, Value(123456789.5)));
    ASSERT_TRUE(t.commit().ok());
  }
  const TableCheck c = DataBaseCheck(path, &StockDesc());
  EXPECT_FALSE(c.good);
  xbase::Table t;
  ASSERT_TRUE(t.open(path).ok());
  // Two fields mean that the old structure is still there: not even the missing WHEN and NOTES
  // were added.
  EXPECT_EQ(t.fields().size(), 2u);
  EXPECT_DOUBLE_EQ(t.fieldGet(2).number(), 123456789.5);
  EXPECT_EQ(fs::directory_iterator(folder.path())->path().filename().string().find("-new"), std::string::npos);
}

// A rebuild killed with SIGKILL at each stage: before the swap note the old
// table is whole; after it the next check finishes the new one. A peer that
// looks in between finds no table rather than a mixed one.
TEST_F(Alignment, KilledAtEveryStageLeavesAWholeTable) {
  for (AlignStage stage :
       {AlignStage::kCopied, AlignStage::kNoted, AlignStage::kMemoSwapped, AlignStage::kIndexSwapped}) {
    SCOPED_TRACE(static_cast<int>(stage));
    // Each stage gets a table of its own name, so nothing left by one kill can affect the next
    // round.
    const std::string made = MakeOld("stock" + std::to_string(static_cast<int>(stage)) + ".dbf", 4);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The hook is set after the fork, in the child alone, so the parent's later check of the
      // same table runs to its end. SIGKILL cannot be caught, so no destructor or cleanup runs in
      // the child.
      SetAlignStageHook([stage](AlignStage s) {
        if (s == stage) ::kill(::getpid(), SIGKILL);
      });
      (void)DataBaseCheck(made, &StockDesc());
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that never reached the stage would leave through _exit with 0. Asking for the signal
    // proves that the kill really took place.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // The copy is finished here but the swap is not yet noted, so the table must still open with
    // its three old fields, NOTES being the third.
    if (stage == AlignStage::kCopied) {
      xbase::Table t;
      ASSERT_TRUE(t.open(made).ok());
      EXPECT_EQ(t.fields().size(), 3u) << "the old table as it was";
      EXPECT_EQ(t.recCount(), 4u);
      ASSERT_TRUE(t.goTo(3));
      EXPECT_EQ(t.fieldGet(3).text(), "note 3");
    } else {
      xbase::Table t;
      EXPECT_FALSE(t.open(made).ok()) << "no DBF beside a memo file not its own";
    }
    // The same call covers both situations: it starts the rebuild again after kCopied and finishes
    // the noted swap after the later stages.
    ASSERT_TRUE(DataBaseCheck(made, &StockDesc()).good);
    ExpectAligned(made, 4);
  }
}

}  // namespace
