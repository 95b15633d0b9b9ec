// The setup tool's audit beside an item table it cannot read: held by
// another workstation (as a Re-index holds it), missing from the folder, or
// damaged. What it did not read is no answer: --check names the table and
// what it could not check, and --repair deletes no service line on its
// strength.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "platform/runtime/value.h"
#include "platform/xbase/table.h"
#include "tests/didodevo/data/data_folder_fixture.h"
#include "tests/didodevo/data/setup_run.h"
#include "tests/support/held_elsewhere.h"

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
