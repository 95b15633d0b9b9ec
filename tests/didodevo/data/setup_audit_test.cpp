// The setup tool's audit beside an item table it cannot read: held by
// another workstation (as a Re-index holds it), missing from the folder, or
// damaged. What it did not read is no answer: --check names the table and
// what it could not check, and --repair deletes no service line on its
// strength.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "platform/runtime/value.h"
#include "platform/xbase/table.h"
#include "tests/didodevo/data/data_folder_fixture.h"
#include "tests/didodevo/data/setup_run.h"
#include "tests/support/held_elsewhere.h"
#include "tests/support/missing_table.h"

namespace didodevo {
namespace {

namespace fs = std::filesystem;

using testing::RunSetup;
using testing::ToolRun;

// Each item table with the service lines that belong to its items.
struct ItemLines {
  const char* items;
  const char* lines;
};
constexpr ItemLines kItemLines[] = {
    {"DELIVERY", "DELSERV"}, {"QDELIV", "DELSERVQ"}, {"JOBITEM", "DELSERVJ"}, {"CONSTRUC", "DELSERVS"}};

enum class Unreadable { kHeld, kMissing, kDamaged };
constexpr Unreadable kUnreadable[] = {Unreadable::kHeld, Unreadable::kMissing, Unreadable::kDamaged};
const char* UnreadableName(Unreadable u) {
  switch (u) {
    case Unreadable::kHeld:
      return "held by another workstation";
    case Unreadable::kMissing:
      return "missing from the folder";
    case Unreadable::kDamaged:
      return "damaged";
  }
  return "";
}

constexpr int kItemsEach = 3;

class SetupAudit : public ::testing::Test {
 protected:
  std::string Demo() const { return root_.path() + "demo/"; }
  std::string File(const std::string& name) const { return os::FindFileNoCase(Demo() + name + ".DBF"); }

  // Items numbered from 5001 in every item table, two service lines each,
  // the item counter past them all: a folder --check finds sound.
  void MakeFolder() {
    ASSERT_EQ(RunSetup(Demo()).exit, 0);
    double next = 5001;
    for (const ItemLines& t : kItemLines) {
      xbase::Table items, lines;
      ASSERT_TRUE(items.open(File(t.items)).ok()) << t.items;
      ASSERT_TRUE(lines.open(File(t.lines)).ok()) << t.lines;
      for (int i = 0; i < kItemsEach; ++i, ++next) {
        ASSERT_TRUE(items.append() && items.fieldPut("DELREF", runtime::Value(next)) && items.commit().ok());
        for (double service : {1.0, 2.0})
          ASSERT_TRUE(lines.append() && lines.fieldPut("DELREF", runtime::Value(next)) &&
                      lines.fieldPut("SERVICEREF", runtime::Value(service)) && lines.commit().ok());
      }
      ASSERT_TRUE(items.unlock() && lines.unlock());
    }
    xbase::Table gcp;
    ASSERT_TRUE(gcp.open(File("GCP")).ok());
    ASSERT_TRUE(gcp.goTo(1) && gcp.lockRecord() && gcp.fieldPut("DELREF", runtime::Value(next)) && gcp.commit().ok());
    ASSERT_TRUE(gcp.unlock());
  }

  // The live service lines of every service line table.
  int LiveLines() const {
    int live = 0;
    for (const ItemLines& t : kItemLines) {
      xbase::Table lines;
      if (!lines.open(File(t.lines), {.shared = true, .readOnly = true, .structuralIndex = false}).ok()) return -1;
      for (bool more = lines.goTop(); more && !lines.eof(); more = lines.skip(1)) live += lines.deleted() ? 0 : 1;
    }
    return live;
  }

  // Makes the item table unreadable so; the guard keeps a hold alive.
  void MakeUnreadable(const std::string& items, Unreadable how, std::unique_ptr<glass_testing::HeldElsewhere>* hold) {
    const std::string path = File(items);
    ASSERT_FALSE(path.empty()) << items;
    switch (how) {
      case Unreadable::kHeld:
        *hold = std::make_unique<glass_testing::HeldElsewhere>(path);
        ASSERT_TRUE((*hold)->held()) << items;
        break;
      case Unreadable::kMissing:
        fs::rename(path, root_.path() + "moved-away.dbf");
        break;
      case Unreadable::kDamaged: {
        // A header torn as it was written: its record length too small.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(10);
        const char length[2] = {1, 0};
        f.write(length, 2);
        break;
      }
    }
  }

  testing::DataFolder root_;
};

TEST_F(SetupAudit, AnItemTableNotReadDecidesNoServiceLine) {
  for (const ItemLines& t : kItemLines) {
    for (Unreadable how : kUnreadable) {
      SCOPED_TRACE(std::string(t.items) + " " + UnreadableName(how));
      fs::remove_all(Demo());
      MakeFolder();
      ASSERT_EQ(RunSetup("--check " + Demo()).exit, 0);
      const int live = LiveLines();
      ASSERT_EQ(live, 2 * kItemsEach * 4);
      std::unique_ptr<glass_testing::HeldElsewhere> hold;
      MakeUnreadable(t.items, how, &hold);

      const std::string named = runtime::Upper("The Service Lines Of " + std::string(t.lines) +
                                               ".dbf Were Not Checked Against Their Items (6 Records Whose Item The "
                                               "Others Do Not Hold): " +
                                               t.items);
      const ToolRun check = RunSetup("--check " + Demo());
      EXPECT_EQ(check.exit, 1) << check.output;
      EXPECT_EQ(check.output.find("Which No Item Holds"), std::string::npos) << check.output;
      EXPECT_NE(runtime::Upper(check.output).find(named), std::string::npos) << check.output;

      const ToolRun repair = RunSetup("--repair " + Demo());
      EXPECT_EQ(repair.exit, 1) << repair.output;
      EXPECT_NE(runtime::Upper(repair.output).find(named), std::string::npos) << repair.output;
      EXPECT_NE(repair.output.find("Nothing Was Deleted"), std::string::npos) << repair.output;
      EXPECT_NE(repair.output.find("was not wholly repaired"), std::string::npos) << repair.output;
      hold.reset();
      EXPECT_EQ(LiveLines(), live) << repair.output;
    }
  }
}

// A service line table that cannot be read is named, and the others are
// still checked: a line of no item in another is found and deleted.
TEST_F(SetupAudit, AServiceLineTableNotReadIsNamedAndTheOthersChecked) {
  MakeFolder();
  {
    xbase::Table lines;
    ASSERT_TRUE(lines.open(File("DELSERVQ")).ok());
    ASSERT_TRUE(lines.append() && lines.fieldPut("DELREF", runtime::Value(5095.0)) && lines.commit().ok());
    ASSERT_TRUE(lines.unlock());
    xbase::Table gcp;
    ASSERT_TRUE(gcp.open(File("GCP")).ok());
    ASSERT_TRUE(gcp.goTo(1) && gcp.lockRecord() && gcp.fieldPut("DELREF", runtime::Value(5096.0)) && gcp.commit().ok());
    ASSERT_TRUE(gcp.unlock());
  }
  glass_testing::HeldElsewhere hold(File("DELSERV"));
  ASSERT_TRUE(hold.held());
  const ToolRun check = RunSetup("--check " + Demo());
  EXPECT_EQ(check.exit, 1) << check.output;
  EXPECT_NE(check.output.find("The Service Lines Of DELSERV.dbf Were Not Checked Against Their Items: DELSERV.dbf "
                              "Could Not Be Read"),
            std::string::npos)
      << check.output;
  EXPECT_NE(check.output.find("DELSERVQ.dbf Holds Item Number 5095, Which No Item Holds (1 Record)"), std::string::npos)
      << check.output;
  const ToolRun repair = RunSetup("--repair " + Demo());
  EXPECT_NE(repair.output.find("DELSERVQ.dbf Holds Item Number 5095, Which No Item Holds (1 Record): Deleted"),
            std::string::npos)
      << repair.output;
  EXPECT_EQ(repair.exit, 1) << repair.output;
}

// The counter is compared with every table it numbers: one not read is
// named, never taken for a table of no numbers.
TEST_F(SetupAudit, ACounterNotComparedWithATableIsSaid) {
  MakeFolder();
  glass_testing::HeldElsewhere hold(File("CONSTRUC"));
  ASSERT_TRUE(hold.held());
  const ToolRun check = RunSetup("--check " + Demo());
  EXPECT_EQ(check.exit, 1) << check.output;
  EXPECT_NE(check.output.find("GCP.dbf DELREF Was Not Checked Against CONSTRUC.dbf: CONSTRUC.dbf Could Not Be Read"),
            std::string::npos)
      << check.output;
  EXPECT_NE(check.output.find("The Index Of CONSTRUC.dbf Was Not Walked"), std::string::npos) << check.output;
}

// Every table the audit reads, with the column it reads: the counters'
// own tables, the items, the service lines and every table a counter
// numbers.
struct AuditedTable {
  const char* file;
  const char* settings;  // the counter's table ("" for the counters' own)
  const char* column;    // the counter, and the column it numbers
};
constexpr AuditedTable kAuditedTables[] = {{"GCP", "", ""},
                                           {"GLASS", "", ""},
                                           {"DELIVERY", "GCP", "DELREF"},
                                           {"QDELIV", "GCP", "DELREF"},
                                           {"JOBITEM", "GCP", "DELREF"},
                                           {"ITEMS", "GCP", "DELREF"},
                                           {"CONSTRUC", "GCP", "DELREF"},
                                           {"DELSERV", "GCP", "DELREF"},
                                           {"DELSERVQ", "GCP", "DELREF"},
                                           {"DELSERVJ", "GCP", "DELREF"},
                                           {"DELSERVS", "GCP", "DELREF"},
                                           {"PRODITEM", "GCP", "DELREF"},
                                           {"SLOTS", "GCP", "DELREF"},
                                           {"RACKSLOT", "GCP", "DELREF"},
                                           {"SCANNED", "GCP", "DELREF"},
                                           {"CLIHIST", "GCP", "DELREF"},
                                           {"REBATCH", "GCP", "DELREF"},
                                           {"CLIENT", "GCP", "CLIENTREF"},
                                           {"CONTACT", "GCP", "CONTACTREF"},
                                           {"STOCK", "GCP", "PRODUCTREF"},
                                           {"SERVICE", "GCP", "SERVICEREF"},
                                           {"STATION", "GCP", "STATIONREF"},
                                           {"INVOICE", "GLASS", "INVOICE"},
                                           {"QINVOICE", "GLASS", "QINVOICE"},
                                           {"JOB", "GLASS", "JOBNUM"},
                                           {"PAYMENT", "GLASS", "PAYREF"},
                                           {"RUNSHT", "GLASS", "RUNREF"}};

// The column a counter numbers, where its name is not the counter's.
std::string NumberedColumn(const AuditedTable& t) {
  const std::string file = t.file;
  if (file == "INVOICE" || file == "QINVOICE") return "ORDER";
  if (file == "JOB") return "JOBREF";
  return t.column;
}

class SetupAuditOfEachTable : public SetupAudit, public ::testing::WithParamInterface<AuditedTable> {
 protected:
  // Besides the items and their lines: an item with two lines in ITEMS, a
  // row under item 5001 in each table keyed on an item, a numbered row in
  // each other table a counter numbers, each counter at its number.
  void FillEveryTable() {
    MakeFolder();
    {
      xbase::Table items, lines;
      ASSERT_TRUE(items.open(File("ITEMS")).ok() && lines.open(File("DELSERV")).ok());
      ASSERT_TRUE(items.append() && items.fieldPut("DELREF", runtime::Value(5101.0)) && items.commit().ok());
      for (double service : {1.0, 2.0})
        ASSERT_TRUE(lines.append() && lines.fieldPut("DELREF", runtime::Value(5101.0)) &&
                    lines.fieldPut("SERVICEREF", runtime::Value(service)) && lines.commit().ok());
      ASSERT_TRUE(items.unlock() && lines.unlock());
    }
    std::map<std::string, std::map<std::string, double>> counters;
    for (const AuditedTable& t : kAuditedTables) {
      if (std::string(t.settings).empty() || std::string(t.column) == "DELREF") continue;
      xbase::Table table;
      ASSERT_TRUE(table.open(File(t.file)).ok()) << t.file;
      ASSERT_TRUE(table.append() && table.fieldPut(NumberedColumn(t), runtime::Value(7.0)) && table.commit().ok())
          << t.file;
      ASSERT_TRUE(table.unlock());
      counters[t.settings][t.column] = 7;
    }
    for (const char* file : {"PRODITEM", "SLOTS", "RACKSLOT", "SCANNED", "CLIHIST", "REBATCH"}) {
      xbase::Table table;
      ASSERT_TRUE(table.open(File(file)).ok()) << file;
      ASSERT_TRUE(table.append() && table.fieldPut("DELREF", runtime::Value(5001.0)) && table.commit().ok()) << file;
      ASSERT_TRUE(table.unlock());
    }
    counters["GCP"]["DELREF"] = 5102;
    for (const auto& [file, columns] : counters) {
      xbase::Table settings;
      ASSERT_TRUE(settings.open(File(file)).ok() && settings.goTo(1) && settings.lockRecord()) << file;
      for (const auto& [column, value] : columns) ASSERT_TRUE(settings.fieldPut(column, runtime::Value(value)));
      ASSERT_TRUE(settings.commit().ok() && settings.unlock()) << file;
    }
  }

  // Every table file of the folder, by name in capitals, as its bytes.
  std::map<std::string, std::string> Tables() const {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(Demo()))
      if (runtime::Upper(e.path().extension().string()) == ".DBF") {
        std::ifstream in(e.path(), std::ios::binary);
        out[runtime::Upper(e.path().stem().string())].assign(std::istreambuf_iterator<char>(in), {});
      }
    return out;
  }
};

// Held by another workstation, missing (its index and memo with it) or
// damaged, the table is named by --check and --repair, and --repair
// deletes or changes no record of any other table on its strength.
TEST_P(SetupAuditOfEachTable, ATableNotReadIsNamedAndDecidesNothing) {
  const AuditedTable& t = GetParam();
  for (Unreadable how : kUnreadable) {
    SCOPED_TRACE(std::string(t.file) + " " + UnreadableName(how));
    fs::remove_all(Demo());
    ASSERT_NO_FATAL_FAILURE(FillEveryTable());
    const ToolRun sound = RunSetup("--check " + Demo());
    ASSERT_EQ(sound.exit, 0) << sound.output;
    const std::map<std::string, std::string> before = Tables();
    const std::string name = runtime::Upper(std::string(t.file) + ".DBF");
    {
      std::unique_ptr<glass_testing::HeldElsewhere> hold;
      std::unique_ptr<glass_testing::MissingTable> missing;
      if (how == Unreadable::kMissing)
        missing = std::make_unique<glass_testing::MissingTable>(Demo(), t.file + std::string(".DBF"));
      else
        MakeUnreadable(t.file, how, &hold);
      const ToolRun check = RunSetup("--check " + Demo());
      EXPECT_EQ(check.exit, 1) << check.output;
      EXPECT_NE(runtime::Upper(check.output).find(name), std::string::npos) << check.output;
      if (how != Unreadable::kMissing) {
        // What it could not check for it is said.
        bool said = false;
        std::istringstream lines(runtime::Upper(check.output));
        for (std::string line; std::getline(lines, line);)
          said = said || (line.find(name) != std::string::npos &&
                          (line.find("WAS NOT") != std::string::npos || line.find("WERE NOT") != std::string::npos));
        EXPECT_TRUE(said) << check.output;
      }
      const ToolRun repair = RunSetup("--repair " + Demo());
      EXPECT_NE(runtime::Upper(repair.output).find(name), std::string::npos) << repair.output;
      if (how != Unreadable::kMissing) {
        EXPECT_EQ(repair.exit, 1) << repair.output;
      }
      const std::map<std::string, std::string> after = Tables();
      for (const auto& [file, bytes] : before) {
        if (file == t.file) continue;
        const auto now = after.find(file);
        EXPECT_TRUE(now != after.end() && now->second == bytes) << file << " changed\n" << repair.output;
      }
    }
    if (how == Unreadable::kHeld) {
      EXPECT_EQ(Tables().at(t.file), before.at(t.file)) << t.file << " changed";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryTableItReads, SetupAuditOfEachTable, ::testing::ValuesIn(kAuditedTables),
                         [](const ::testing::TestParamInfo<AuditedTable>& info) {
                           return std::string(info.param.file);
                         });

// The tables a counter numbers (the counters' own two first in the list).
class SetupAuditOfEachNumberedTable : public SetupAuditOfEachTable {};

// A number past its counter in any table the counter numbers is named, and
// --repair moves the counter past it.
TEST_P(SetupAuditOfEachNumberedTable, ANumberPastItsCounterIsNamed) {
  const AuditedTable& t = GetParam();
  ASSERT_NO_FATAL_FAILURE(FillEveryTable());
  const std::string counter = std::string(t.column) == "DELREF" ? "5102" : "7";
  {
    xbase::Table table;
    ASSERT_TRUE(table.open(File(t.file)).ok());
    ASSERT_TRUE(table.append() && table.fieldPut(NumberedColumn(t), runtime::Value(9000.0)) && table.commit().ok());
    ASSERT_TRUE(table.unlock());
  }
  const std::string behind = runtime::Upper(std::string(t.settings) + ".dbf " + t.column + " Is " + counter + " But " +
                                            t.file + ".dbf Holds 9000");
  const ToolRun check = RunSetup("--check " + Demo());
  EXPECT_EQ(check.exit, 1) << check.output;
  EXPECT_NE(runtime::Upper(check.output).find(behind), std::string::npos) << check.output;
  const ToolRun repair = RunSetup("--repair " + Demo());
  EXPECT_NE(
      runtime::Upper(repair.output)
          .find(runtime::Upper(std::string(t.settings) + ".dbf " + t.column + " Moved From " + counter + " To 9000")),
      std::string::npos)
      << repair.output;
}

INSTANTIATE_TEST_SUITE_P(EveryTableACounterNumbers, SetupAuditOfEachNumberedTable,
                         ::testing::ValuesIn(std::begin(kAuditedTables) + 2, std::end(kAuditedTables)),
                         [](const ::testing::TestParamInfo<AuditedTable>& info) {
                           return std::string(info.param.file);
                         });

// The selection edition's glass stock, which reaches the folder apart and
// may be missing: its numbers count for the counter of the stock items.
INSTANTIATE_TEST_SUITE_P(TheGlassStock, SetupAuditOfEachNumberedTable,
                         ::testing::Values(AuditedTable{"CGSTOCK", "GCP", "PRODUCTREF"}),
                         [](const ::testing::TestParamInfo<AuditedTable>& info) {
                           return std::string(info.param.file);
                         });

TEST_F(SetupAudit, CheckNamesAHeaderCountingRecordsTheFileLacks) {
  MakeFolder();
  {
    std::fstream f(File("DELIVERY"), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4);
    const char count[4] = {static_cast<char>(kItemsEach + 2), 0, 0, 0};
    f.write(count, 4);
  }
  const ToolRun check = RunSetup("--check " + Demo());
  EXPECT_EQ(check.exit, 1) << check.output;
  EXPECT_NE(check.output.find("DELIVERY.dbf: Its Header Counts 5 Records But The File Holds 3"), std::string::npos)
      << check.output;
}

}  // namespace
}  // namespace didodevo
