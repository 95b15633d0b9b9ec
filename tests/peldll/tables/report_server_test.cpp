// The work-table base: refreshed from its template only when the rule says,
// opened exclusively and empty, and the adding operations.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <filesystem>

#include "peldll/tables/db_server.h"
#include "platform/os/file_spec.h"
#include "peldll/tables/report_server.h"
#include "peldll/tables/table_make.h"
#include "platform/runtime/strfuncs.h"
#include "table_fixture.h"
#include "tests/support/no_room.h"
#include "tests/support/two_at_once.h"

namespace peldll {
namespace report_server_test {

namespace fs = std::filesystem;
using runtime::Value;
using testing::TableFolders;

inline constexpr ColumnFormat Work_NOTES = OwnFormat("NOTES", "Notes", "Work_NOTES", 'M', 10);

// SMALL is stored 12 wide but carries the 2-wide Numeric2 format.
const TableDesc& WorkDesc() {
  static const TableDesc d{"Work",
                           "Work.dbf",
                           Folder::Report,
                           false,
                           0,
                           {Col("NAME", CHARACTER10), Col("QTY", Numeric4), Col("AMOUNT", Dollar10),
                            Col("NOTES", Work_NOTES), Col("SMALL", 'N', 12, 0, Numeric2)},
                           {}};
  return d;
}
// The same table with an index: its template has a memo and an index file.
const TableDesc& IndexedWorkDesc() {
  static const TableDesc d{
      "Work",
      "Work.dbf",
      Folder::Report,
      false,
      0,
      {Col("NAME", CHARACTER10), Col("QTY", Numeric4), Col("AMOUNT", Dollar10), Col("NOTES", Work_NOTES)},
      {{"Work", "", {{"NAME", "upper(name)", "", true}}}}};
  return d;
}
// An older layout of the work table, one column short.
const TableDesc& OldWorkDesc() {
  static const TableDesc d{
      "Work", "Work.dbf", Folder::Report, false, 0, {Col("NAME", CHARACTER10), Col("QTY", Numeric4)}, {}};
  return d;
}
// A data-folder source with numbers to add from.
const TableDesc& SourceDesc() {
  static const TableDesc d{"Source",
                           "Source.dbf",
                           Folder::Data,
                           true,
                           0,
                           {Col("NAME", CHARACTER10), Col("QTY", Numeric6), Col("AMOUNT", Dollar10),
                            Col("NOTES", Work_NOTES), Col("SMALL", 'N', 12, 0, Numeric2)},
                           {}};
  return d;
}

class Work : public ReportServer {
 public:
  explicit Work(const OpenArgs& a = {}) : ReportServer(WorkDesc()) { Init(a); }
};
class KeptWork : public ReportServer {
 public:
  explicit KeptWork(const OpenArgs& a = {}) : ReportServer(WorkDesc(), true) { Init(a); }
};
class Source : public dbServerCommon {
 public:
  explicit Source(const OpenArgs& a = {}) : dbServerCommon(SourceDesc()) { Init(a); }
};

void AddRow(TableObject& t, const RecordArray& values) {
  ASSERT_TRUE(t.table().append()) << t.status().message();
  for (const auto& [name, v] : values) ASSERT_TRUE(t.fieldPut(name, v)) << name;
  ASSERT_TRUE(t.table().commit().ok());
}

void SetDate(const std::string& path, std::chrono::hours shift) {
  fs::last_write_time(path, fs::file_time_type::clock::now() + shift);
}

TEST(ReportServer, OpensExclusiveAndEmptyUnlessKept) {
  TableFolders f;
  ASSERT_TRUE(MakeTemplate(WorkDesc(), f.rep).ok());
  {
    KeptWork w;
    ASSERT_TRUE(w.isOpen()) << w.status().message();
    AddRow(w, {{"NAME", Value("a")}});
    AddRow(w, {{"NAME", Value("b")}});
  }
  {
    KeptWork w;
    EXPECT_EQ(w.recCount(), 2u) << "keep leaves the rows";
    Work other;
    EXPECT_FALSE(other.isOpen()) << "a work table is held exclusively";
  }
  Work w({.shared = true});
  ASSERT_TRUE(w.isOpen());
  EXPECT_FALSE(w.table().shared()) << "the share argument is not used";
  EXPECT_EQ(w.recCount(), 0u) << "every opening starts empty";
  EXPECT_EQ(w.cDBFPath, f.rep);
  EXPECT_EQ(w.cName, "Work.dbf") << "no extension rule";
}

TEST(ReportServer, WithoutTableOrTemplateTheTableIsMadeFromItsDescription) {
  TableFolders f;  // no template in the work folder, no table in the report folder
  Work w;
  ASSERT_TRUE(w.isOpen()) << w.status().message();
  EXPECT_TRUE(fs::exists(f.rep + "Work.dbf") || fs::exists(f.rep + "WORK.DBF"));
  EXPECT_EQ(w.recCount(), 0u);
  EXPECT_EQ(w.fieldCount(), 5);
  EXPECT_NE(w.fieldPos("NOTES"), 0) << "the memo column too";
  AddRow(w, {{"NAME", Value("a")}, {"NOTES", Value("memo text")}});
}

class IndexedWork : public ReportServer {
 public:
  IndexedWork() : ReportServer(IndexedWorkDesc()) { Init(); }
};

// What an earlier making cut short leaves, before the next opening.
struct Leftover {
  const char* what;
  std::function<void(const std::string& rep)> leave;
};
const Leftover kLeftovers[] = {
    {"nothing", [](const std::string&) {}},
    {"an empty table", [](const std::string& rep) { std::ofstream{rep + "Work.dbf"}; }},
    {"an empty table beside a memo of its own",
     [](const std::string& rep) {
       std::ofstream{rep + "Work.dbf"};
       std::ofstream{rep + "Work.fpt"} << "old";
     }},
    {"a whole table with an empty memo",
     [](const std::string& rep) {
       ASSERT_TRUE(xbase::Table::Create(rep + "Work.dbf", IndexedWorkDesc().Spec()).ok());
       fs::resize_file(rep + "Work.fpt", 0);
     }},
    {"a whole table with an empty index",
     [](const std::string& rep) {
       ASSERT_TRUE(xbase::Table::Create(rep + "Work.dbf", IndexedWorkDesc().Spec()).ok());
       fs::resize_file(rep + "Work.cdx", 0);
     }},
    {"a whole table with its index cut after its header",
     [](const std::string& rep) {
       ASSERT_TRUE(xbase::Table::Create(rep + "Work.dbf", IndexedWorkDesc().Spec()).ok());
       ASSERT_GT(fs::file_size(rep + "Work.cdx"), 1024u);
       fs::resize_file(rep + "Work.cdx", 1024);  // its tag's pages gone: no opening gets past it
     }},
    {"a table cut short of the rows its header counts",
     [](const std::string& rep) {
       ASSERT_TRUE(xbase::Table::Create(rep + "Work.dbf", IndexedWorkDesc().Spec()).ok());
       std::fstream f(rep + "Work.dbf", std::ios::in | std::ios::out | std::ios::binary);
       f.seekp(4);
       f.put(3);  // three rows counted, none there
     }},
};

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A work table is made whole or not at all: whatever an earlier making left,
// it opens, holds rows and memos; on a full disk it does not open, says which
// file and why, and leaves nothing behind for the next opener.
TEST(ReportServer, AWorkTableIsMadeWholeOrNotAtAll) {
  for (const Leftover& left : kLeftovers) {
    SCOPED_TRACE(left.what);
    {
      TableFolders f;
      left.leave(f.rep);
      IndexedWork w;
      ASSERT_TRUE(w.isOpen()) << w.status().message();
      AddRow(w, {{"NAME", Value("b")}, {"NOTES", Value("memo text")}});
      AddRow(w, {{"NAME", Value("a")}});
      ASSERT_TRUE(w.setOrder("NAME"));
      ASSERT_TRUE(w.goTop());
      EXPECT_EQ(runtime::Trim(w.fieldGet("NAME").text()), "a");
      ASSERT_TRUE(w.goTo(1));
      EXPECT_EQ(w.fieldGet("NOTES").text(), "memo text");
    }
    {
      TableFolders f;
      left.leave(f.rep);
      {
        const glass_testing::NoRoom full;
        IndexedWork w;
        EXPECT_FALSE(w.isOpen());
        const std::string told = w.status().message();
        EXPECT_NE(told.find(f.rep + "Work.dbf"), std::string::npos) << told;
        EXPECT_NE(told.find(std::strerror(EFBIG)), std::string::npos) << told;
        EXPECT_EQ(FilesIn(f.rep), std::vector<std::string>{});
      }
      IndexedWork w;
      EXPECT_TRUE(w.isOpen()) << "with room again: " << w.status().message();
    }
  }
}

// Two workstations make the same table on first use at once, the first
// one's moves slowed: the second waits for it, or its making takes nothing
// of the first's, and the row the second writes stays in the index.
TEST(ReportServer, TwoFirstMakingsAtOnceLeaveOneWholeTableWithEveryRowInItsIndex) {
  TableFolders f;
  const std::string table = f.data + "Work.dbf";
  const std::string moving = f.root + "first-moving", wrote = f.root + "second-wrote";
  const auto seen = [](const std::string& file, std::chrono::milliseconds most) {
    const auto until = std::chrono::steady_clock::now() + most;
    while (!fs::exists(file) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return fs::exists(file);
  };
  const glass_testing::AtOnce both = glass_testing::TwoAtOnce(f.root, [&](int i) -> std::string {
    if (i == 0) {
      // Slowed in its first move until the second has written its row (or
      // has waited its turn long enough to show it waits).
      SetMakingMoveHook([&](const std::string&) {
        if (fs::exists(moving)) return;
        std::ofstream{moving};
        seen(wrote, std::chrono::milliseconds(1500));
      });
      const xbase::Status s = MakeTableWhole(table, IndexedWorkDesc().Spec(), TableMaking::kData);
      return s.ok() ? "" : s.message();
    }
    if (!seen(moving, std::chrono::seconds(10))) return "the first making never moved";
    xbase::Status s = MakeTableWhole(table, IndexedWorkDesc().Spec(), TableMaking::kData);
    if (!s.ok()) return s.message();
    xbase::Table t;
    s = t.open(table);
    if (!s.ok()) return s.message();
    if (!t.append() || !t.fieldPut("NAME", Value("second")) || !t.commit().ok() || !t.unlock())
      return t.status().message();
    t.close();
    std::ofstream{wrote};
    return "";
  });
  EXPECT_EQ(both.done, 2) << both.told[0] << " / " << both.told[1];
  ASSERT_TRUE(TableWhole(table));
  xbase::Table t;
  ASSERT_TRUE(t.open(table).ok());
  EXPECT_EQ(t.recCount(), 1u);
  ASSERT_TRUE(t.setOrder("NAME"));
  EXPECT_TRUE(t.seek(Value("SECOND"))) << "the row is not in the index";
  const xbase::Status check = t.checkOrder(1);
  EXPECT_TRUE(check.ok()) << check.message();
  EXPECT_TRUE(LeftMakings(f.data).empty());
}

// A making killed before its end leaves its folder: the next making in the
// folder removes it, but never the folder of a making at work.
TEST(ReportServer, TheNextMakingRemovesTheFolderAKilledMakingLeft) {
  TableFolders f;
  const std::string killed = f.data + ".Other.dbf-making-" + std::to_string(0x7FFFFFF0);
  fs::create_directories(killed);
  std::ofstream{killed + "/Other.dbf"} << "half";
  const std::string working = f.data + ".Busy.dbf-making-" + std::to_string(::getpid());
  fs::create_directories(working);
  const int held = ::open(working.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);  // its maker at work
  EXPECT_EQ(LeftMakings(f.data), std::vector<std::string>{killed});
  ASSERT_TRUE(MakeTableWhole(f.data + "Work.dbf", IndexedWorkDesc().Spec(), TableMaking::kData).ok());
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_TRUE(fs::exists(working));
  ::close(held);
  EXPECT_EQ(LeftMakings(f.data), std::vector<std::string>{working}) << "its maker gone";
}

// A table of the data folder made on first use the same way: an empty file
// is made again, but one that holds anything, even cut short, is never made
// over (its rows would be lost); the open that follows tells what is wrong.
TEST(ReportServer, ADataTableMadeOnFirstUseIsNeverMadeOverItsRows) {
  TableFolders f;
  const std::string table = f.data + "Work.dbf";
  std::ofstream{table};
  ASSERT_TRUE(MakeTableWhole(table, IndexedWorkDesc().Spec(), TableMaking::kData).ok());
  EXPECT_TRUE(TableWhole(table)) << "an empty file made whole";
  {
    std::fstream cut(table, std::ios::in | std::ios::out | std::ios::binary);
    cut.seekp(4);
    cut.put(3);  // three rows counted, none there
  }
  std::ifstream in(table, std::ios::binary);
  const std::string before{std::istreambuf_iterator<char>(in), {}};
  EXPECT_TRUE(MakeTableWhole(table, IndexedWorkDesc().Spec(), TableMaking::kData).ok());
  std::ifstream again(table, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), before) << "cut short, kept as it is";
}

TEST(ReportServer, GetcNameStoresTheNameUnchanged) {
  TableFolders f;
  ASSERT_TRUE(MakeTemplate(WorkDesc(), f.rep).ok());
  Work w;
  EXPECT_EQ(w.GetcName("OECUT.DBF"), "OECUT.DBF");
  EXPECT_EQ(w.GetcName(""), "OECUT.DBF");
}

TEST(ReportServer, CopyOriginalRefreshesOnlyWhenTheRuleSays) {
  struct Case {
    const char* rule;
    bool target;               // a target (older layout) lies in the report folder
    std::chrono::hours shift;  // of the target's date against the template's
    bool refreshed;            // the target has the template's layout afterwards
  };
  const Case cases[] = {
      {"a missing target is copied", false, std::chrono::hours(0), true},
      {"a target of the same day is copied over", true, std::chrono::hours(0), true},
      {"a target dated earlier is copied over", true, std::chrono::hours(-48), true},
      {"a target dated later is left alone", true, std::chrono::hours(48), false},
  };
  for (const Case& c : cases) {
    TableFolders f;
    ASSERT_TRUE(MakeTemplate(WorkDesc(), f.work).ok());
    if (c.target) {
      ASSERT_TRUE(MakeTemplate(OldWorkDesc(), f.rep).ok());
      SetDate(f.rep + "WORK.DBF", c.shift);
    }
    Work w;
    ASSERT_TRUE(w.isOpen()) << c.rule << ": " << w.status().message();
    EXPECT_EQ(w.fieldCount(), c.refreshed ? 5 : 2) << c.rule;
    EXPECT_EQ(fs::exists(f.rep + "WORK.FPT"), c.refreshed) << c.rule << ": the memo file goes with the table";
  }
}

TEST(ReportServer, CopyOriginalLeavesTheTablesWhereTheyAre) {
  TableFolders f;
  ASSERT_TRUE(MakeTemplate(WorkDesc(), f.work).ok());
  pel3dll::SetRepPath(f.work.substr(0, f.work.size() - 1));  // the same folder without its separator
  Work w;
  ASSERT_TRUE(w.isOpen()) << "used in place, from the work folder";
  EXPECT_FALSE(fs::exists(f.rep + "WORK.DBF"));
}

TEST(ReportServer, CopyOriginalTakesMemoAndIndexOnlyWhenTheTemplateHasThem) {
  TableFolders f;
  ASSERT_TRUE(MakeTemplate(OldWorkDesc(), f.work).ok());
  Work plain;
  EXPECT_TRUE(fs::exists(f.rep + "WORK.DBF"));
  EXPECT_FALSE(fs::exists(f.rep + "WORK.FPT"));
  EXPECT_FALSE(fs::exists(f.rep + "WORK.CDX"));
  plain.close();

  TableFolders g;
  ASSERT_TRUE(MakeTemplate(IndexedWorkDesc(), g.work).ok());
  Work indexed;
  EXPECT_FALSE(os::FindFileNoCase(g.rep + "WORK.FPT").empty());
  EXPECT_FALSE(os::FindFileNoCase(g.rep + "WORK.CDX").empty());
}

TEST(ReportServer, CopyOriginalChangesTheSetAsOneAndSaysWhyItFailed) {
  TableFolders f;
  ASSERT_TRUE(MakeTemplate(WorkDesc(), f.work).ok());
  ASSERT_TRUE(MakeTemplate(OldWorkDesc(), f.rep).ok());
  SetDate(f.rep + "WORK.DBF", std::chrono::hours(-48));
  // The memo cannot be written beside the table (a folder holds its place).
  fs::create_directory(f.rep + "WORK.FPT.refresh");
  Work w;
  ASSERT_TRUE(w.isOpen()) << w.status().message();
  EXPECT_EQ(w.fieldCount(), 2) << "the old table stands, not a new table without its memo";
  EXPECT_NE(runtime::Upper(w.RefreshError()).find("WORK.FPT"), std::string::npos) << w.RefreshError();
  EXPECT_FALSE(fs::exists(f.rep + "WORK.DBF.refresh"));
  w.close();
  fs::remove(f.rep + "WORK.FPT.refresh");
  Work later;
  EXPECT_EQ(later.fieldCount(), 5);
  EXPECT_EQ(later.RefreshError(), "");
  EXPECT_TRUE(fs::exists(f.rep + "WORK.FPT"));
}

TEST(ReportServer, CopyOriginalNeverOverwritesATableInUse) {
  TableFolders f;
  ASSERT_TRUE(MakeTemplate(WorkDesc(), f.work).ok());
  ASSERT_TRUE(MakeTemplate(OldWorkDesc(), f.rep).ok());
  SetDate(f.rep + "WORK.DBF", std::chrono::hours(-48));
  xbase::Table holder;
  xbase::OpenOptions exclusive;
  exclusive.shared = false;
  ASSERT_TRUE(holder.open(f.rep + "WORK.DBF", exclusive).ok());
  Work w;
  EXPECT_FALSE(w.isOpen());
  EXPECT_EQ(holder.fieldCount(), 2);
  holder.close();
  Work later;
  EXPECT_EQ(later.fieldCount(), 5) << "refreshed once it is free";
}

TEST(ReportServer, RecordPutPlusAddsNonEmptyValuesToNumericColumns) {
  struct Case {
    const char* rule;
    RecordArray pairs;
    double qty;
    double amount;
    const char* name;
  };
  const Case cases[] = {
      {"5 onto 7 leaves 12", {{"QTY", Value(5)}}, 12, 1.5, "x"},
      {"0 changes nothing", {{"QTY", Value(0)}}, 7, 1.5, "x"},
      {"a text column is skipped", {{"NAME", Value("y")}}, 7, 1.5, "x"},
      {"a column the table lacks is skipped", {{"NOSUCH", Value(1)}, {"AMOUNT", Value(2.25)}}, 7, 3.75, "x"},
      {"negative values subtract", {{"QTY", Value(-10)}}, -3, 1.5, "x"},
  };
  for (const Case& c : cases) {
    TableFolders f;
    ASSERT_TRUE(MakeTemplate(WorkDesc(), f.rep).ok());
    Work w;
    AddRow(w, {{"NAME", Value("x")}, {"QTY", Value(7)}, {"AMOUNT", Value(1.5)}});
    w.RecordPutPlus(c.pairs);
    EXPECT_EQ(w.fieldGet("QTY").number(), c.qty) << c.rule;
    EXPECT_DOUBLE_EQ(w.fieldGet("AMOUNT").number(), c.amount) << c.rule;
    EXPECT_EQ(runtime::AllTrim(w.fieldGet("NAME").text()), c.name) << c.rule;
  }
}

TEST(ReportServer, RecordPut2PlusWritesSumsWithinTheRangeGuard) {
  // SMALL's format is 2 wide with no decimals: the guard runs from -99 to
  // 999, though the 12-wide column could hold more.
  struct Case {
    const char* rule;
    double start;
    double add;
    double result;
  };
  const Case cases[] = {
      {"a sum within the guard", 100, 23, 123}, {"999 is the upper bound", 990, 9, 999},
      {"1000 is not written", 990, 10, 990},    {"-99 is the lower bound", -90, -9, -99},
      {"-100 is not written", -90, -10, -90},
  };
  for (const Case& c : cases) {
    TableFolders f;
    ASSERT_TRUE(MakeTemplate(WorkDesc(), f.rep).ok());
    f.Create(SourceDesc());
    Work w;
    AddRow(w, {{"SMALL", Value(c.start)}, {"QTY", Value(1)}});
    Source s;
    AddRow(s, {{"SMALL", Value(c.add)}, {"QTY", Value(5)}});
    w.RecordPut2Plus(s, {"small", "NOSUCH"});
    EXPECT_EQ(w.fieldGet("SMALL").number(), c.result) << c.rule;
    EXPECT_EQ(w.fieldGet("QTY").number(), 1) << c.rule << ": unlisted columns stay";
  }
}

TEST(ReportServer, RecordPut2PlusSumTheColumnCannotHoldStays) {
  // QTY (Numeric4): 10,000 passes the guard of -9,999 to 99,999, but the
  // 4-wide column cannot hold it; the engine refuses and the value stays.
  TableFolders f;
  ASSERT_TRUE(MakeTemplate(WorkDesc(), f.rep).ok());
  f.Create(SourceDesc());
  Work w;
  AddRow(w, {{"QTY", Value(9999)}});
  Source s;
  AddRow(s, {{"QTY", Value(1)}});
  w.RecordPut2Plus(s, {"QTY"});
  EXPECT_EQ(w.fieldGet("QTY").number(), 9999);
}

TEST(ReportServer, RecordPut3PlusAddsEveryNumericColumnTheSourceHas) {
  TableFolders f;
  ASSERT_TRUE(MakeTemplate(WorkDesc(), f.rep).ok());
  f.Create(SourceDesc());
  Work w;
  AddRow(w, {{"NAME", Value("keep")}, {"QTY", Value(2)}, {"AMOUNT", Value(1.25)}});
  Source s;
  AddRow(s, {{"NAME", Value("other")}, {"QTY", Value(3)}, {"AMOUNT", Value(0)}});
  w.RecordPut3Plus(s);
  EXPECT_EQ(w.fieldGet("QTY").number(), 5);
  EXPECT_DOUBLE_EQ(w.fieldGet("AMOUNT").number(), 1.25);
  EXPECT_EQ(runtime::AllTrim(w.fieldGet("NAME").text()), "keep");
}

TEST(ReportServer, RecordPut2CopiesEveryValueEvenEmptyOnes) {
  TableFolders f;
  ASSERT_TRUE(MakeTemplate(WorkDesc(), f.rep).ok());
  f.Create(SourceDesc());
  Work w;
  AddRow(w, {{"NAME", Value("filled")}, {"QTY", Value(8)}, {"NOTES", Value("long notes")}});
  Source s;
  AddRow(s, {{"NOTES", Value("long")}});
  w.RecordPut2(s);
  EXPECT_EQ(runtime::AllTrim(w.fieldGet("NAME").text()), "");
  EXPECT_EQ(w.fieldGet("QTY").number(), 0);
  EXPECT_EQ(w.fieldGet("NOTES").text(), "long");
}

}  // namespace report_server_test
}  // namespace peldll
