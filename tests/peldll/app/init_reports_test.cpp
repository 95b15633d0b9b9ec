// Refreshing the report data folder from the work-table templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "helpers/pel3dll/paths.h"
#include "peldll/app/init_reports.h"
#include "peldll/tables/work_folder.h"
#include "platform/os/file_spec.h"
#include "tests/peldll/app/app_fixture.h"

namespace {

namespace fs = std::filesystem;

// The work table the tests refresh, as a subsystem registers it.
const peldll::TableDesc& Oecut() {
  // Shared by every test here. The name is held in mixed case and the file in lower case, while
  // the tests write the template as OECUT.dbf, so the template has to be found whatever its case,
  // and the copy takes the lower-case name.
  static const peldll::TableDesc desc{"Oecut", "oecut.dbf", peldll::Folder::Report, false, 0, {}, {}};
  return desc;
}
const peldll::TableRegistry& Registered() {
  // Built once by the lambda and then shared. The registry is given the function that returns the
  // description, not the description itself.
  static const peldll::TableRegistry tables = [] {
    peldll::TableRegistry r;
    r.Add({&Oecut});
    return r;
  }();
  return tables;
}

// Each test gets a template folder and a report folder, both empty of OECUT files until Template()
// writes a set. Paths are joined to file names with a plain +, so both folder strings must end in
// a separator.
class InitReports : public apptest::AppTest {
 protected:
  void SetUp() override {
    templates_ = data_.sub("program");
    // Called without an argument, SetRepPath only reads the report folder; the missing-folder test
    // passes one to change it.
    reports_ = pel3dll::SetRepPath();
    peldll::SetWorkFolder(templates_);
    // InitReportsFolder moves the process into the report folder, so the starting folder is kept
    // here and TearDown goes back to it. Otherwise the move would carry over into later tests of
    // the same run.
    original_ = fs::current_path();
  }
  void TearDown() override { fs::current_path(original_); }

  // A small table with an index, as a template.
  void Template(const std::string& base) {
    // The memo field brings an .fpt file and the index a .cdx file, so one template is a set of
    // three files that has to be refreshed together.
    xbase::TableSpec spec;
    spec.fields = {xbase::FieldSpec{"NAME", 'C', 10, 0}, xbase::FieldSpec{"NOTES", 'M', 10, 0}};
    spec.indexes = {xbase::IndexSpec{"", {xbase::TagSpec{"NAME", "NAME", "", false, false}}}};
    xbase::CreateOptions options;
    // Lets a template be written again over one of the same name.
    options.overwrite = true;
    ASSERT_TRUE(xbase::Table::Create(templates_ + base + ".dbf", spec, options).ok());
  }
  // Moves a file's write time back by the given hours. Call it after the last write to the file,
  // since a later write sets the time to now again.
  static void Age(const std::string& file, std::chrono::hours by) {
    fs::last_write_time(file, fs::last_write_time(file) - by);
  }
  // Reads in binary mode, so two results are equal only when the files match byte for byte.
  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }

  std::string templates_;
  std::string reports_;
  fs::path original_;
};

// The template is OECUT in capitals and the copies are looked for as oecut, which checks the
// change of case on a file system that tells the two apart.
TEST_F(InitReports, CopiesMissingTablesWithTheirFilesAndMovesIntoTheFolder) {
  Template("OECUT");
  auto& sink = Record();
  peldll::InitReportsFolder(Registered());
  EXPECT_TRUE(sink.boxes.empty());
  EXPECT_EQ(os::CurrentFolder(), reports_);
  for (const char* f : {"oecut.dbf", "oecut.fpt", "oecut.cdx"}) {
    EXPECT_TRUE(fs::exists(reports_ + f)) << f;
  }
  // A new file is first written under its name plus .refresh and then put in place, so none may be
  // left after a good run.
  EXPECT_FALSE(fs::exists(reports_ + "oecut.dbf.refresh"));
}

TEST_F(InitReports, RefreshesOnlyWhenTheTemplateIsNewer) {
  Template("OECUT");
  Record();
  peldll::InitReportsFolder(Registered());
  // A work table written on a later day than the template is left alone.
  std::ofstream(reports_ + "oecut.dbf", std::ios::app) << "filled";
  const std::string filled = Read(reports_ + "oecut.dbf");
  // Two whole days back puts the template on an earlier date at whatever hour the test runs. A
  // shift of a few hours might stay on the same date, and the table would then be refreshed.
  Age(templates_ + "OECUT.dbf", std::chrono::hours(48));
  peldll::InitReportsFolder(Registered());
  EXPECT_EQ(Read(reports_ + "oecut.dbf"), filled);
  // The same rule as a work table opening: dates only, so a table of the
  // template's day is refreshed.
  fs::last_write_time(reports_ + "oecut.dbf", fs::last_write_time(templates_ + "OECUT.dbf"));
  peldll::InitReportsFolder(Registered());
  EXPECT_EQ(Read(reports_ + "oecut.dbf"), Read(templates_ + "OECUT.dbf"));
  std::ofstream(reports_ + "oecut.dbf", std::ios::app) << "filled";
  // A newer template replaces it, with its index.
  Age(reports_ + "oecut.dbf", std::chrono::hours(96));
  peldll::InitReportsFolder(Registered());
  EXPECT_EQ(Read(reports_ + "oecut.dbf"), Read(templates_ + "OECUT.dbf"));
}

// The table is made due for a refresh, so that its being open is the one thing that can keep the
// template from replacing it.
TEST_F(InitReports, LeavesATableSomeoneHasOpen) {
  Template("OECUT");
  Record();
  peldll::InitReportsFolder(Registered());
  xbase::Table filling;
  xbase::OpenOptions exclusive;
  // Opened for exclusive use, as by a program that is filling the table.
  exclusive.shared = false;
  ASSERT_TRUE(filling.open(reports_ + "oecut.dbf", exclusive).ok());
  ASSERT_TRUE(filling.append());
  ASSERT_TRUE(filling.fieldPut("NAME", "IN USE"));
  // Committed before the file is aged and read: the row must be on disk for the byte comparison,
  // and a later write would undo the ageing.
  ASSERT_TRUE(filling.commit().ok());
  Age(reports_ + "oecut.dbf", std::chrono::hours(2));
  const std::string before = Read(reports_ + "oecut.dbf");
  peldll::InitReportsFolder(Registered());
  EXPECT_EQ(Read(reports_ + "oecut.dbf"), before);
}

TEST_F(InitReports, AFailedCopyIsReportedAndKeepsTheOldTable) {
  Template("OECUT");
  Record();
  peldll::InitReportsFolder(Registered());
  const std::string before = Read(reports_ + "oecut.dbf");
  Age(reports_ + "oecut.dbf", std::chrono::hours(2));
  // The memo cannot be written (a folder holds its place): nothing of the
  // set is put in place.
  fs::create_directory(reports_ + "oecut.fpt.refresh");
  // The refresh is called directly first, to see its result and error text; InitReportsFolder is
  // run afterwards to see the message box. The blocking folder still stands then, so the second
  // run fails in the same way.
  std::string error;
  EXPECT_FALSE(peldll::RefreshWorkTable(templates_, reports_, "OECUT.dbf", error));
  // The error names the file that failed, with the template's own spelling.
  EXPECT_NE(error.find("OECUT.fpt"), std::string::npos);
  EXPECT_EQ(Read(reports_ + "oecut.dbf"), before);
  EXPECT_FALSE(fs::exists(reports_ + "oecut.dbf.refresh")) << "the part already written is taken back";
  auto& sink = Record();
  peldll::InitReportsFolder(Registered());
  ASSERT_EQ(sink.texts().size(), 1u);
  // rfind with position 0 matches only at the start of the text, so this tests the opening words
  // and leaves the reason after them free.
  EXPECT_EQ(sink.texts()[0].rfind("Cannot Refresh Report Table OECUT.dbf", 0), 0u);
}

TEST_F(InitReports, ARenameFailingLatePutsTheOldSetBack) {
  Template("OECUT");
  Record();
  peldll::InitReportsFolder(Registered());
  // The old bytes are kept before anything changes, to compare with what stands there after the
  // failed refresh.
  const std::string dbf = Read(reports_ + "oecut.dbf");
  const std::string fpt = Read(reports_ + "oecut.fpt");
  // Make the template differ, so a mixed set would show.
  {
    // The inner block closes the table before the refresh, so the template is not held open while
    // it is copied.
    xbase::Table t;
    ASSERT_TRUE(t.open(templates_ + "OECUT.dbf").ok());
    ASSERT_TRUE(t.append());
    ASSERT_TRUE(t.fieldPut("NAME", "NEWER"));
    ASSERT_TRUE(t.fieldPut("NOTES", "a memo of the newer template"));
    ASSERT_TRUE(t.commit().ok());
  }
  Age(reports_ + "oecut.dbf", std::chrono::hours(48));
  // The index cannot be put in place (a folder holds its place, and another
  // the place its old file would move to): the table and memo already moved
  // go back.
  fs::remove(reports_ + "oecut.cdx");
  // The folder x inside makes each of these folders non-empty. A file cannot be renamed over a
  // non-empty folder, and a plain remove does not delete one, so the block holds. The old index
  // file has to go first, as a folder cannot be made where a file has the name.
  fs::create_directories(reports_ + "oecut.cdx/x");
  fs::create_directories(reports_ + "oecut.cdx.replaced/x");
  std::string error;
  EXPECT_FALSE(peldll::RefreshWorkTable(templates_, reports_, "OECUT.dbf", error));
  EXPECT_NE(error.find("OECUT.cdx"), std::string::npos) << error;
  EXPECT_EQ(Read(reports_ + "oecut.dbf"), dbf) << "the old table is back";
  EXPECT_EQ(Read(reports_ + "oecut.fpt"), fpt) << "the old memo is back";
  // The list leaves out oecut.cdx.replaced, because the test's own blocking folder has that name.
  for (const char* f :
       {"oecut.dbf.refresh", "oecut.fpt.refresh", "oecut.cdx.refresh", "oecut.dbf.replaced", "oecut.fpt.replaced"}) {
    EXPECT_FALSE(fs::exists(reports_ + f)) << f;
  }
}

// With the work folder set to the shared data folder nothing is copied from it, yet the program
// still moves into the report folder.
TEST_F(InitReports, TheDataFolderIsNoTemplateFolder) {
  peldll::SetWorkFolder(data_.path());
  xbase::TableSpec spec;
  spec.fields = {xbase::FieldSpec{"NAME", 'C', 10, 0}};
  ASSERT_TRUE(xbase::Table::Create(data_.path() + "USERS.dbf", spec).ok());
  Record();
  peldll::InitReportsFolder(Registered());
  EXPECT_FALSE(fs::exists(reports_ + "users.dbf")) << "shared tables are not copied as templates";
  EXPECT_EQ(os::CurrentFolder(), reports_);
}

TEST_F(InitReports, AMissingFolderIsWarnedAndNothingChanges) {
  // Points the report path at a folder that does not exist. The member reports_ keeps the earlier
  // path.
  pel3dll::SetRepPath(data_.path() + "nowhere/");
  const fs::path before = fs::current_path();
  auto& sink = Record();
  peldll::InitReportsFolder(Registered());
  ASSERT_EQ(sink.texts().size(), 1u);
  EXPECT_EQ(sink.texts()[0],
            "Report Data Folder : " + data_.path() + "nowhere/ - Not Found.  Please Contact Corvan Software");
  EXPECT_EQ(fs::current_path(), before);
}

TEST_F(InitReports, CopiesOnlyTheTemplatesOfRegisteredWorkTables) {
  Template("OECUT");
  Template("STRAY");  // no subsystem registers it
  auto& sink = Record();
  peldll::TableRegistry none;
  // An empty registry copies nothing although both templates are there. The second run, with Oecut
  // registered, then brings over that one table and still leaves STRAY behind.
  peldll::InitReportsFolder(none);
  EXPECT_FALSE(fs::exists(reports_ + "oecut.dbf"));
  peldll::InitReportsFolder(Registered());
  EXPECT_TRUE(fs::exists(reports_ + "oecut.dbf"));
  EXPECT_FALSE(fs::exists(reports_ + "stray.dbf"));
  EXPECT_TRUE(sink.boxes.empty());
}

// No template is written here, so the registered table has no source: it is passed over without a
// message box.
TEST_F(InitReports, ARegisteredWorkTableWithoutATemplateIsNoFault) {
  auto& sink = Record();
  peldll::InitReportsFolder(Registered());
  EXPECT_TRUE(sink.boxes.empty());
  EXPECT_FALSE(fs::exists(reports_ + "oecut.dbf"));
}

}  // namespace
