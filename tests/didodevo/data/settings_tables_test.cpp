// GCP, GLASS and USERS created from their descriptions: the files hold the
// columns of the second transcription, the counters restart after the
// largest number of their width, and a settings table without its record
// is found out and mended.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/settings_record.h"
#include "didodevo/data/settings/structure_check.h"
#include "didodevo/data/settings/users.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/tables/glob_set.h"
#include "peldll/tables/row_lock.h"
#include "tests/didodevo/data/data_folder_fixture.h"
#include "tests/didodevo/data/expected_columns.h"

namespace didodevo {
namespace {

using testing::DataFolder;

// Exercises the settings tables in a folder that GoogleTest builds afresh for each test, so no
// record, lock or altered file carries over. The tables start without a settings record: a test
// that needs one adds it through AddSettingsRecord, then reads it back through the table objects.
// The later tests take records, locks and columns away and expect the start-up checks to notice.
class SettingsTables : public ::testing::Test {
 protected:
  void SetUp() override {
    // USERS is not created here; the one test that opens it creates it first.
    folder_.Create(GCP::Description());
    folder_.Create(GLASS::Description());
    folder_.Create(peldll::GlobSet::Description());
  }
  DataFolder folder_;
};

TEST_F(SettingsTables, EachFileHoldsExactlyTheTranscribedColumns) {
  folder_.Create(USERS::Description());
  GCP gcp;
  GLASS glass;
  USERS users;
  struct Case {
    peldll::TableObject& table;
    std::span<const std::string_view> expected;
  } cases[] = {{gcp, testing::kGcpExpected}, {glass, testing::kGlassExpected}, {users, testing::kUsersExpected}};
  for (const Case& c : cases) {
    ASSERT_TRUE(c.table.isOpen()) << c.table.status().message();
    // The counts must agree before the loop, which indexes by the expected list. Fields are
    // numbered from 1, hence the i + 1 below.
    ASSERT_EQ(static_cast<size_t>(c.table.fieldCount()), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
      const xbase::FieldSpec& f = c.table.field(static_cast<int>(i) + 1);
      std::ostringstream actual;
      actual << f.name << ' ' << f.type << ' ' << f.length << ' ' << f.decimals;
      // Only as many characters as the actual description has are compared, so an expected line
      // may carry further text after the decimals.
      EXPECT_EQ(c.expected[i].substr(0, actual.str().size()), actual.str()) << c.expected[i];
    }
  }
}

// The counter service reads each counter's width from its column: after the
// largest number the width holds it refuses, naming the counter, since the
// numbers from 1 are in use.
TEST_F(SettingsTables, CountersRefuseAfterTheLargestNumberOfTheirWidth) {
  // The temporary GCP lasts until the end of this statement; the objects opened below find the
  // record already in the file.
  ASSERT_TRUE(AddSettingsRecord(GCP().table(), GCPColumns()).ok());
  ASSERT_TRUE(AddSettingsRecord(GLASS().table(), GLASSColumns()).ok());
  GCP gcp;
  GLASS glass;
  struct Case {
    peldll::TableObject& table;
    std::span<const peldll::ColumnRow> rows;
  } cases[] = {{gcp, GCPColumns()}, {glass, GLASSColumns()}};
  for (const Case& c : cases) {
    // One record lock covers all the counters of a table and is released after the last of them.
    ASSERT_TRUE(c.table.table().lockRecord());
    for (const peldll::ColumnRow& row : c.rows) {
      if (row.role != peldll::ColumnRole::kCounter) continue;
      std::string name(row.column.name);
      int pos = c.table.fieldPos(name);
      ASSERT_GT(pos, 0) << name;
      EXPECT_EQ(c.table.columnFormat(pos).width, c.table.field(pos).length) << name;
      // The largest number is all nines: a width of 5 gives 100000 - 1 = 99999.
      const int64_t largest = static_cast<int64_t>(std::pow(10.0, c.table.field(pos).length)) - 1;
      EXPECT_EQ(pel3dll::GetNextReference(c.table, name), 1) << name << " starts at 1";
      // Set one short of the limit, the counter has a single number left. With width 5, 99998 is
      // stored, the next call returns 99999 and the one after returns 0, leaving 99999 in the
      // column.
      ASSERT_TRUE(c.table.fieldPut(name, static_cast<double>(largest - 1)));
      EXPECT_EQ(pel3dll::GetNextReference(c.table, name), largest) << name;
      std::string refusal;
      EXPECT_EQ(pel3dll::GetNextReference(c.table, name, &refusal), 0) << name << " after " << largest;
      EXPECT_NE(refusal.find("Counter " + name + " - File : "), std::string::npos) << refusal;
      EXPECT_EQ(c.table.fieldGet(name).number(), static_cast<double>(largest)) << name;
    }
    ASSERT_TRUE(peldll::Release(c.table.table()));
  }
}

TEST_F(SettingsTables, AMissingRecordIsFoundAtStartUp) {
  GCP gcp;
  GLASS glass;
  // Both tables are empty, yet the message names GCP alone; GLASS is reported only once GCP has
  // its record.
  xbase::Status status = CheckSettingsRecords(gcp, glass);
  EXPECT_EQ(status.code(), xbase::Code::kNotFound);
  EXPECT_EQ(status.message(), "GCP.dbf Holds No Settings Record - Run \"glass-setup --repair " + folder_.path() + "\"");

  ASSERT_TRUE(AddSettingsRecord(gcp.table(), GCPColumns()).ok());
  status = CheckSettingsRecords(gcp, glass);
  EXPECT_EQ(status.message(),
            "GLASS.dbf Holds No Settings Record - Run \"glass-setup --repair " + folder_.path() + "\"");

  ASSERT_TRUE(AddSettingsRecord(glass.table(), GLASSColumns()).ok());
  EXPECT_TRUE(CheckSettingsRecords(gcp, glass).ok());
}

TEST_F(SettingsTables, TheAddedRecordHoldsTheValuesOfANewInstallation) {
  ASSERT_TRUE(AddSettingsRecord(GCP().table(), GCPColumns()).ok());
  ASSERT_TRUE(AddSettingsRecord(GLASS().table(), GLASSColumns()).ok());
  GCP gcp;
  GLASS glass;
  EXPECT_EQ(gcp.recCount(), 1u);
  EXPECT_EQ(gcp.fieldGet("DYNMEMORY").number(), 4);
  EXPECT_EQ(gcp.fieldGet("N1288BACK").number(), 330);
  EXPECT_EQ(gcp.fieldGet("N1288STB").number(), 2);
  EXPECT_EQ(gcp.fieldGet("PAY_NO").number(), 0);
  EXPECT_FALSE(gcp.fieldGet("LMINMAX").logic());
  EXPECT_EQ(glass.fieldGet("STAX1").number(), 10);
  EXPECT_EQ(glass.fieldGet("ITEMDEL").text(), "1");
  EXPECT_FALSE(glass.fieldGet("SECURITY").logic());
}

TEST_F(SettingsTables, MendingKeepsTheOneRecord) {
  GCP gcp;
  ASSERT_TRUE(AddSettingsRecord(gcp.table(), GCPColumns()).ok());
  ASSERT_TRUE(gcp.table().lockRecord());
  ASSERT_TRUE(gcp.fieldPut("CLIENTREF", 417));
  // Deleting only marks the record, so its numbers stay in the file and can come back.
  ASSERT_TRUE(gcp.table().deleteRecord());
  gcp.table().unlock();
  EXPECT_EQ(CheckSettingsRecord(gcp.table()).code(), xbase::Code::kNotFound) << "a deleted record is no record";

  // A deleted record comes back with its numbers; a sound one is left alone.
  ASSERT_TRUE(AddSettingsRecord(gcp.table(), GCPColumns()).ok());
  ASSERT_TRUE(AddSettingsRecord(gcp.table(), GCPColumns()).ok());
  // A deleted record still counts in recCount, so 1 shows that the old record was recalled and no
  // second one appended. The 417 below shows that it was not reset to starting values either.
  EXPECT_EQ(gcp.recCount(), 1u);
  EXPECT_FALSE(gcp.deleted());
  EXPECT_EQ(gcp.fieldGet("CLIENTREF").number(), 417);
}

TEST_F(SettingsTables, MendingWaitsForNoOne) {
  GCP other;
  ASSERT_TRUE(AddSettingsRecord(other.table(), GCPColumns()).ok());
  ASSERT_TRUE(other.table().lockRecord());
  GCP gcp;
  // The lock is released only further down in this same test, so a call that waited for it would
  // never return.
  xbase::Status status = AddSettingsRecord(gcp.table(), GCPColumns());
  EXPECT_EQ(status.code(), xbase::Code::kLocked);
  EXPECT_EQ(status.message(), "Unable to Lock File - File : GCP.dbf is Already in Use - Please Try Again");
  other.table().unlock();
}

TEST_F(SettingsTables, StructureCheckNeedsEveryDescribedColumn) {
  {
    // The inner scope destroys both objects before the GLASS file is removed and created again.
    GCP gcp;
    GLASS glass;
    EXPECT_TRUE(CHECKGCPFIELDS(&gcp, &glass));
  }
  // A GLASS file from an older data folder that lacks its last column.
  xbase::TableSpec older = GLASS::Description().Spec();
  older.fields.pop_back();
  std::filesystem::remove(folder_.path() + older.file);
  folder_.Create(older);
  GCP gcp;
  GLASS glass;
  // With a null GLASS the check passes on GCP, so the failure on the next line comes from the
  // shortened GLASS.
  EXPECT_TRUE(CHECKGCPFIELDS(&gcp, nullptr));
  EXPECT_FALSE(CHECKGCPFIELDS(&gcp, &glass));
}

// Stands outside the fixture because SetUp would create the GlobSet table. GCP and GLASS are
// complete here, so its absence alone makes the check fail.
TEST(SettingsTablesStructure, NeedsTheDisplaySettingsTableToo) {
  DataFolder folder;
  folder.Create(GCP::Description());
  folder.Create(GLASS::Description());
  GCP gcp;
  GLASS glass;
  EXPECT_FALSE(CHECKGCPFIELDS(&gcp, &glass));
}

}  // namespace
}  // namespace didodevo
