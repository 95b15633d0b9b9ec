// An older data folder keeps the portal passwords of clients and contacts
// in ten characters, too few for a password hash: the setup tool's repair
// widens both columns and keeps every row, and a hash then fits.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/contact.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/row_lock.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"
#include "tests/didodevo/data/data_folder_fixture.h"
#include "tests/didodevo/data/setup_run.h"

namespace didodevo {
namespace {

namespace fs = std::filesystem;
using runtime::Value;

using testing::RunSetup;
using testing::ToolRun;

// The table of desc as an older folder has it: column `narrow` ten wide,
// with three rows whose clear passwords are "clear1" .. "clear3", the
// second deleted.
void MakeOlder(const std::string& folder, const peldll::TableDesc& desc, const char* narrow, const char* name,
               const char* ref) {
  // The columns and orders come from the current description and just one width is changed, so the
  // repair has a single difference to find.
  xbase::TableSpec older = desc.Spec();
  for (xbase::FieldSpec& f : older.fields) {
    if (f.name == narrow) f.length = 10;
  }
  ASSERT_TRUE(xbase::Table::Create(folder + older.file, older).ok());
  xbase::Table t;
  // The table is opened by its path and for this object alone, so the rows below are written
  // without row locks.
  ASSERT_TRUE(t.open(folder + older.file, {.shared = false}).ok());
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(t.append());
    ASSERT_TRUE(t.fieldPut(ref, Value(i)));
    ASSERT_TRUE(t.fieldPut(name, Value("Name " + std::to_string(i))));
    ASSERT_TRUE(t.fieldPut(narrow, Value("clear" + std::to_string(i))));
  }
  // Deleting only marks the row. It stays in the file, so the repair has to carry over three rows
  // and the mark on the second.
  ASSERT_TRUE(t.goTo(2) && t.deleteRecord());
  // The setup tool runs on its own and reads the files, so the rows must be written out before it
  // starts.
  ASSERT_TRUE(t.commit().ok());
}

TEST(ClientTablesRepair, WidensThePortalPasswordColumnsKeepingTheRows) {
  testing::DataFolder root;
  const std::string demo = root.path() + "demo/";
  fs::create_directories(demo);
  MakeOlder(demo, CLIENT::Description(), "INETPWORD", "SEARCHNAME", "CLIENTREF");
  MakeOlder(demo, CONTACT::Description(), "PASSWORD", "SEARCHNAME", "CONTACTREF");

  ToolRun run = RunSetup("--repair " + demo);
  EXPECT_EQ(run.exit, 0) << run.output;
  // Three rows are reported, which includes the one marked as deleted.
  EXPECT_NE(run.output.find("CLIENT.dbf: Widened INETPWORD From 10 To 128, Its 3 Rows Kept"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("Contact.dbf: Widened PASSWORD From 10 To 128, Its 3 Rows Kept"), std::string::npos)
      << run.output;

  // The table objects take no path; this is what points them at the repaired folder.
  pel3dll::SetDataPath(demo);
  const bool hidden = xbase::DeletedHidden();
  // With deleted rows hidden, the check of record 2 could not be relied on. The setting is shared
  // by the whole program, so the old value is kept and put back at the end.
  xbase::SetDeletedHidden(false);
  {
    CLIENT c;
    ASSERT_TRUE(c.isOpen()) << c.status().message();
    EXPECT_TRUE(c.table().checkStructure(CLIENT::Description().Spec()).ok());
    ASSERT_EQ(c.recCount(), 3u);
    for (uint32_t i = 1; i <= 3; ++i) {
      ASSERT_TRUE(c.goTo(i));
      EXPECT_EQ(c.fieldGet("CLIENTREF").number(), i);
      EXPECT_EQ(runtime::AllTrim(c.fieldGet("INETPWORD").text()), "clear" + std::to_string(i));
      EXPECT_EQ(c.deleted(), i == 2);
    }
    ASSERT_TRUE(c.setOrder("clref"));
    // The search also leaves the object on client 3, the row that is locked and given a new
    // password next.
    EXPECT_TRUE(c.seek(Value(3))) << "the index holds the copied rows";
    ASSERT_TRUE(peldll::LockRow(c.table()));
    // After the widening the column still holds clear text; the repair does not hash it. Setting
    // the same password again replaces it with a hash, and the verdict changes from kVerifiedClear
    // to kVerified.
    EXPECT_EQ(c.VerifyPortalPassword("clear3"), Verdict::kVerifiedClear);
    std::string message;
    EXPECT_TRUE(c.SetPortalPassword("clear3", &message)) << message;
    ASSERT_TRUE(peldll::Release(c.table()));
    EXPECT_EQ(c.VerifyPortalPassword("clear3"), Verdict::kVerified);
  }
  {
    CONTACT c;
    ASSERT_TRUE(c.isOpen()) << c.status().message();
    ASSERT_EQ(c.recCount(), 3u);
    ASSERT_TRUE(c.goTo(1));
    EXPECT_EQ(runtime::AllTrim(c.fieldGet("PASSWORD").text()), "clear1");
    EXPECT_EQ(c.field(c.fieldPos("PASSWORD")).length, 128);
    ASSERT_TRUE(peldll::LockRow(c.table()));
    EXPECT_TRUE(c.SetPassword("n3w-Pass"));
    ASSERT_TRUE(peldll::Release(c.table()));
    EXPECT_EQ(c.VerifyPortalPassword("n3w-Pass"), Verdict::kVerified);
  }
  xbase::SetDeletedHidden(hidden);
}

// An older folder's client index keys "SalesLO" on the day-first date
// text; the repair builds that order again on the calendar date.
TEST(ClientTablesRepair, RebuildsAnOrderKeptUnderAnOlderKey) {
  testing::DataFolder root;
  const std::string demo = root.path() + "demo/";
  fs::create_directories(demo);
  xbase::TableSpec older = CLIENT::Description().Spec();
  for (xbase::TagSpec& tag : older.indexes[0].tags) {
    // Only the key expression differs from the description; the tag's name and the columns stay
    // the same.
    if (tag.name == "SalesLO") tag.key = "str(pay_no,6) + dtoc(lastorder)";
  }
  ASSERT_TRUE(xbase::Table::Create(demo + older.file, older).ok());
  {
    xbase::Table t;
    ASSERT_TRUE(t.open(demo + older.file, {.shared = false}).ok());
    // The later date is added first. The text key would put day 05 before day 20 and start on
    // record 1, the calendar key starts on record 2, so the first record of the tag shows which
    // key built it.
    const runtime::Date days[] = {runtime::Date::FromYmd(2025, 1, 5), runtime::Date::FromYmd(2024, 12, 20)};
    for (const runtime::Date& d : days) {
      ASSERT_TRUE(t.append());
      // The order leaves out closed clients, so the rows get a limit above 0 to be in it.
      ASSERT_TRUE(t.fieldPut("PAY_NO", Value(7)) && t.fieldPut("LASTORDER", Value(d)) && t.fieldPut("LIMIT", Value(1)));
    }
    ASSERT_TRUE(t.commit().ok());
    // The structure check compares the key expressions too; with all columns right it still
    // refuses this table.
    EXPECT_FALSE(t.checkStructure(CLIENT::Description().Spec()).ok());
  }
  ToolRun run = RunSetup("--repair " + demo);
  EXPECT_EQ(run.exit, 0) << run.output;
  EXPECT_NE(run.output.find("CLIENT.cdx: Built Again The Orders Keyed Otherwise SalesLO"), std::string::npos)
      << run.output;
  pel3dll::SetDataPath(demo);
  CLIENT c;
  ASSERT_TRUE(c.isOpen()) << c.status().message();
  EXPECT_TRUE(c.table().checkStructure(CLIENT::Description().Spec()).ok())
      << c.table().checkStructure(CLIENT::Description().Spec()).message();
  ASSERT_TRUE(c.setOrder("saleslo") && c.goTop());
  EXPECT_EQ(c.recNo(), 2u) << "December 2024 before January 2025";
  // A second run must find nothing to rebuild, which shows that the new key was stored with the
  // index.
  EXPECT_EQ(RunSetup("--repair " + demo).output.find("Keyed Otherwise"), std::string::npos) << "once is enough";
}

}  // namespace
}  // namespace didodevo
