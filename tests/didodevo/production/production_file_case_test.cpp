// A folder written by other programs names its files in any letter case:
// the optimiser jobs and the slots open through their table classes, keep
// their rows and index, take new rows, and the setup tool's repair mends
// them in place, whatever the case of "OPTOM.dbf" / "OPTOM.CDX" and
// "Slots.dbf" / "slots.CDX" on a file system that tells cases apart. An
// index that is missing is made again under its own name, once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "didodevo/data/production/optjob.h"
#include "didodevo/data/production/slots.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "platform/runtime/symbol.h"
#include "tests/didodevo/data/data_folder_fixture.h"
#include "tools/setup/data_folder_setup.h"

namespace didodevo::production {
namespace production_file_case_test {

namespace fs = std::filesystem;
using runtime::Value;

// The files of folder whose names, in any case, are one of names.
std::vector<std::string> FilesNamed(const std::string& folder, std::initializer_list<const char*> names) {
  // Names come back as they are spelt on disk, so two files that differ in case alone give two
  // entries, which is what shows up a stray second copy.
  std::vector<std::string> found;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    for (const char* n : names)
      if (runtime::SameName(name, n)) found.push_back(name);
  }
  // A directory walk has no fixed order, so the names are sorted here and in the expected lists
  // before the two are compared.
  std::sort(found.begin(), found.end());
  return found;
}

// Counts the rows not marked deleted by walking the table under order 0, so the count does not
// lean on the index whose state is being tested. It leaves the table at its end with order 0
// chosen; a caller must choose an order again before it seeks.
template <class T>
int Rows(T& t) {
  int n = 0;
  (void)t.setOrder(0);
  for (t.goTop(); !t.eof(); t.skip()) n += t.deleted() ? 0 : 1;
  return n;
}

TEST(ProductionFileCase, MixedCaseFilesOpenKeepTheirRowsAndAreRepairedInPlace) {
  const struct {
    const char* rule;
    const char *optomDbf, *optomCdx, *slotsDbf, *slotsCdx;  // nullptr: the index is missing
  } cases[] = {
      {"as the tables name them", "OPTOM.dbf", "OPTOM.CDX", "Slots.dbf", "slots.CDX"},
      {"table and index in different cases", "OPTOM.dbf", "optom.cdx", "Slots.dbf", "SLOTS.cdx"},
      {"all lower case", "optom.dbf", "optom.cdx", "slots.dbf", "slots.cdx"},
      {"all upper case", "OPTOM.DBF", "OPTOM.CDX", "SLOTS.DBF", "SLOTS.CDX"},
      {"lower case without their indexes", "optom.dbf", nullptr, "slots.dbf", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    // A new folder for each case, so files renamed for one case cannot be found by the next.
    testing::DataFolder root;
    const std::string folder = setup::FolderPath(root.path());
    ASSERT_TRUE(setup::MakeDataFolder(folder).ok());
    {
      // The two table objects live in this block so that they are gone before their files are
      // renamed or removed below.
      OPTJOB jobs;
      ASSERT_TRUE(jobs.table().append());
      ASSERT_TRUE(jobs.fieldPut("OPTJOB", 7.0) && jobs.fieldPut("PRODUCT", "FLOAT 4MM"));
      ASSERT_TRUE(jobs.table().commit().ok());
      SLOTS slotRows;
      ASSERT_TRUE(slotRows.table().append());
      ASSERT_TRUE(slotRows.fieldPut("RACKREF", 3.0) && slotRows.fieldPut("SLOTREF", 31.0) &&
                  slotRows.fieldPut("ITEMNUMBER", 1001.0) && slotRows.fieldPut("ORDER", 12345678.0));
      ASSERT_TRUE(slotRows.table().commit().ok());
    }
    const struct {
      const char *made, *as;
    } renames[] = {
        {"OPTOM.dbf", c.optomDbf}, {"OPTOM.CDX", c.optomCdx}, {"Slots.dbf", c.slotsDbf}, {"slots.CDX", c.slotsCdx}};
    for (const auto& r : renames) {
      // The file is looked up without regard to case, because the setup tool may have spelt it
      // otherwise than the table does.
      const std::string made = os::FindFileNoCase(folder + r.made);
      ASSERT_FALSE(made.empty()) << r.made;
      if (r.as == nullptr) {
        fs::remove(made);
      } else {
        fs::rename(made, folder + r.as);
      }
    }
    // Gives the two names that must be on disk, sorted. With the index removed, the name it is
    // made again under stands in: "optom.dbf" and nullptr give {"OPTOM.CDX", "optom.dbf"},
    // capitals sorting first.
    auto expected = [&](const char* dbf, const char* cdx, const char* made) {
      std::vector<std::string> names{dbf, cdx != nullptr ? cdx : made};
      std::sort(names.begin(), names.end());
      return names;
    };
    const auto optomFiles = expected(c.optomDbf, c.optomCdx, "OPTOM.CDX");
    const auto slotsFiles = expected(c.slotsDbf, c.slotsCdx, "slots.CDX");
    // Opens both tables anew on every call, so it sees what reached the files and not what an
    // earlier object still held. A failed ASSERT in here leaves the lambda, not the test, and the
    // steps after the call still run.
    auto check = [&](const char* when, int rows) {
      SCOPED_TRACE(when);
      OPTJOB jobs;
      ASSERT_TRUE(jobs.isOpen());
      EXPECT_EQ(Rows(jobs), rows);
      ASSERT_TRUE(jobs.setOrder("JOB"));
      EXPECT_TRUE(jobs.seek(Value(7.0)));
      EXPECT_EQ(runtime::AllTrim(jobs.fieldGet("PRODUCT").text()), "FLOAT 4MM");
      SLOTS slotRows;
      ASSERT_TRUE(slotRows.isOpen());
      EXPECT_EQ(Rows(slotRows), rows);
      ASSERT_TRUE(slotRows.setOrder("item"));
      ASSERT_TRUE(slotRows.seek(Value(1001.0)));
      EXPECT_EQ(slotRows.fieldGet("ORDER").number(), 12345678);
      // Read while both tables are open: an index missing from the case must exist by now, and a
      // table or index made beside the old one would be a third name.
      EXPECT_EQ(FilesNamed(folder, {"OPTOM.dbf", "OPTOM.CDX"}), optomFiles) << "no second file in another case";
      EXPECT_EQ(FilesNamed(folder, {"Slots.dbf", "slots.CDX"}), slotsFiles);
    };
    check("opened through the table classes", 1);
    {
      OPTJOB jobs;
      ASSERT_TRUE(jobs.table().append());
      ASSERT_TRUE(jobs.fieldPut("OPTJOB", 8.0) && jobs.table().commit().ok());
      SLOTS slotRows;
      ASSERT_TRUE(slotRows.table().append());
      ASSERT_TRUE(slotRows.fieldPut("SLOTREF", 32.0) && slotRows.fieldPut("ITEMNUMBER", 1002.0) &&
                  slotRows.table().commit().ok());
    }
    check("a row added", 2);
    {
      OPTJOB jobs;
      ASSERT_TRUE(jobs.setOrder("JOB") && jobs.seek(Value(8.0))) << "the new row is in the index opened";
      SLOTS slotRows;
      ASSERT_TRUE(slotRows.setOrder("item") && slotRows.seek(Value(1002.0)));
    }
    setup::RepairReport report;
    ASSERT_TRUE(setup::RepairDataFolder(folder, &report).ok());
    // A "Made" line for either table would mean that the repair did not recognise the file already
    // there under another spelling and started an empty one.
    for (const std::string& line : report.done) {
      EXPECT_FALSE(runtime::SameName(line, "OPTOM.dbf Made") || runtime::SameName(line, "Slots.dbf Made")) << line;
    }
    for (const std::string& line : report.notDone) ADD_FAILURE() << line;
    check("after the setup tool's repair", 2);
    // Other findings of the check are let through; a message fails the test when it names one of
    // these two tables, in any case.
    for (const xbase::Status& s : setup::CheckDataFolder(folder)) {
      const std::string m = s.message();
      EXPECT_TRUE(runtime::Upper(m).find("OPTOM") == std::string::npos &&
                  runtime::Upper(m).find("SLOTS") == std::string::npos)
          << m;
    }
  }
}

}  // namespace production_file_case_test
}  // namespace didodevo::production
