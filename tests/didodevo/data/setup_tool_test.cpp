// The setup tool, run as installers and the quick start run it: it makes a
// data folder the program can start on, refuses a folder that has one, and
// mends a settings table that lost its record.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/settings_record.h"
#include "didodevo/data/settings/structure_check.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/data/table_subsystems.h"
#include "helpers/pel3dll/paths_file.h"
#include "peldll/tables/post_code.h"
#include "platform/os/file_spec.h"
#include "tests/didodevo/data/data_folder_fixture.h"

namespace didodevo {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int exit = -1;
  std::string output;
};

ToolRun RunSetup(const std::string& args) {
  ToolRun run;
  std::string command = std::string(GLASS_SETUP_EXE) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  int status = pclose(pipe);
  run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class SetupTool : public ::testing::Test {
 protected:
  std::string Demo() const { return root_.path() + "demo/"; }
  testing::DataFolder root_;
};

TEST_F(SetupTool, MakesADataFolderTheProgramStartsOn) {
  ToolRun run = RunSetup(Demo());
  ASSERT_EQ(run.exit, 0) << run.output;

  for (const peldll::RegisteredTable& entry : ProgramTables().InFolder(peldll::Folder::Data)) {
    xbase::TableSpec spec = entry.description().Spec();
    xbase::Table table;
    ASSERT_TRUE(table.open(Demo() + spec.file).ok()) << spec.file;
    EXPECT_TRUE(table.checkStructure(spec).ok()) << table.checkStructure(spec).message();
    EXPECT_EQ(table.recCount(), entry.firstRecord ? 1u : 0u) << spec.file;
    if (!spec.indexes.empty()) {
      std::string base = spec.file.substr(0, spec.file.find('.'));
      EXPECT_FALSE(os::FindFileNoCase(Demo() + base + ".cdx").empty()) << spec.file;
    }
  }
  for (const char* sub : {"reports", "layouts", "temp", "attachments"}) EXPECT_TRUE(fs::is_directory(Demo() + sub)) << sub;
  EXPECT_EQ(Read(Demo() + "glass.ini"), "DD=" + Demo() + "FP=" + Demo() + "CP=RP=" + Demo() + "reports/RD=" + Demo() +
                                            "layouts/TP=" + Demo() + "temp/AP=" + Demo() + "attachments/");
  std::optional<pel3dll::PathsList> paths = pel3dll::PathsGet(Read(Demo() + "glass.ini"));
  ASSERT_TRUE(paths.has_value());
  EXPECT_EQ(paths->data, Demo());
  EXPECT_EQ(paths->reportData, Demo() + "reports/");
  EXPECT_EQ(paths->attachments, Demo() + "attachments/");

  // What start-up does with the folder: settings tables sound and with their
  // record, the users table on its index.
  pel3dll::SetDataPath(Demo());
  GCP gcp;
  GLASS glass;
  EXPECT_TRUE(CheckSettingsRecords(gcp, glass).ok());
  EXPECT_TRUE(CHECKGCPFIELDS(&gcp, &glass));
  EXPECT_EQ(gcp.fieldGet("DYNMEMORY").number(), 4);
  EXPECT_EQ(glass.fieldGet("STAX1").number(), 10);
  USERS users;
  ASSERT_TRUE(users.isOpen());
  EXPECT_EQ(users.orderNumber(), 1);
  EXPECT_EQ(users.orderCount(), 9);
}

TEST_F(SetupTool, RefusesAFolderThatHoldsOne) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  pel3dll::SetDataPath(Demo());
  {
    GCP gcp;
    ASSERT_TRUE(gcp.table().lockRecord());
    ASSERT_TRUE(gcp.fieldPut("CLIENTREF", 812));
    gcp.table().unlock();
  }
  fs::remove(Demo() + "glass.ini");
  ToolRun again = RunSetup(Demo());
  EXPECT_EQ(again.exit, 1);
  EXPECT_NE(again.output.find(Demo() + " already holds a data folder (GCP.dbf); nothing was changed"), std::string::npos)
      << again.output;
  EXPECT_NE(again.output.find("glass-setup --repair " + Demo()), std::string::npos) << again.output;
  GCP gcp;
  EXPECT_EQ(gcp.fieldGet("CLIENTREF").number(), 812);
  EXPECT_FALSE(fs::exists(Demo() + "glass.ini"));
}

TEST_F(SetupTool, RefusesASettingsFileInAnyLetterCase) {
  fs::create_directories(Demo());
  std::ofstream(Demo() + "Gcp.Bak") << "x";
  ToolRun run = RunSetup(Demo());
  EXPECT_EQ(run.exit, 1);
  EXPECT_NE(run.output.find("(Gcp.Bak)"), std::string::npos) << run.output;
  EXPECT_EQ(std::distance(fs::directory_iterator(Demo()), fs::directory_iterator()), 1);
}

TEST_F(SetupTool, RepairGivesASettingsTableItsRecordBack) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  pel3dll::SetDataPath(Demo());
  {
    peldll::OpenArgs exclusive;
    exclusive.shared = false;
    GLASS glass(exclusive);
    ASSERT_TRUE(glass.table().zap().ok());
  }
  std::string tables = os::FindFileNoCase(Demo() + "TABLES.dbf");
  ASSERT_FALSE(tables.empty());
  fs::remove(tables);
  {
    GCP gcp;
    GLASS glass;
    EXPECT_EQ(CheckSettingsRecords(gcp, glass).code(), xbase::Code::kNotFound);
  }
  ToolRun run = RunSetup("--repair " + Demo());
  ASSERT_EQ(run.exit, 0) << run.output;
  GCP gcp;
  GLASS glass;
  EXPECT_TRUE(CheckSettingsRecords(gcp, glass).ok());
  EXPECT_EQ(glass.recCount(), 1u);
  EXPECT_EQ(glass.fieldGet("ITEMDEL").text(), "1");
  EXPECT_EQ(gcp.recCount(), 1u);
  EXPECT_FALSE(os::FindFileNoCase(Demo() + "TABLES.dbf").empty());
}

TEST_F(SetupTool, WritesThePathsFileWhereItIsTold) {
  std::string ini = root_.path() + "glass.ini";
  ASSERT_EQ(RunSetup("--ini " + ini + " " + Demo()).exit, 0);
  EXPECT_EQ(Read(ini).rfind("DD=" + Demo() + "FP=" + Demo() + "CP=RP=", 0), 0u);
  EXPECT_FALSE(fs::exists(Demo() + "glass.ini"));
}

TEST_F(SetupTool, RepairNeedsAFolderAndArgumentsMustBeRight) {
  EXPECT_EQ(RunSetup("--repair " + Demo()).exit, 1);
  EXPECT_EQ(RunSetup("").exit, 2);
  EXPECT_EQ(RunSetup("--bogus " + Demo()).exit, 2);
  EXPECT_EQ(RunSetup(Demo() + " " + Demo() + "x").exit, 2);
}

TEST_F(SetupTool, CheckNamesEachTableThatIsMissingOrNotAsDescribed) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  ToolRun sound = RunSetup("--check " + Demo());
  EXPECT_EQ(sound.exit, 0) << sound.output;

  // Two widths swapped keep the record length: still a fault. A missing
  // table is named too; nothing is changed or made.
  xbase::TableSpec swapped = peldll::Post_Code::Description().Spec();
  std::swap(swapped.fields[1].length, swapped.fields[2].length);
  swapped.indexes.clear();
  xbase::CreateOptions overwrite;
  overwrite.overwrite = true;
  ASSERT_TRUE(xbase::Table::Create(os::FindFileNoCase(Demo() + "pcode.dbf"), swapped, overwrite).ok());
  fs::remove(os::FindFileNoCase(Demo() + "diary.dbf"));
  ToolRun faulty = RunSetup("--check " + Demo());
  EXPECT_EQ(faulty.exit, 1);
  EXPECT_NE(faulty.output.find("SUBURB"), std::string::npos) << faulty.output;
  EXPECT_NE(faulty.output.find("Missing " + Demo() + "Diary.dbf"), std::string::npos) << faulty.output;
  EXPECT_TRUE(os::FindFileNoCase(Demo() + "diary.dbf").empty());
  EXPECT_EQ(RunSetup("--check --repair " + Demo()).exit, 2);
}

}  // namespace
}  // namespace didodevo
