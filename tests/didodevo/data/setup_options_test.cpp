// The setup tool's options beyond making a folder, run as a new
// installation and the quick start run them: the first administrator (the
// password on standard input; the user can then log on and security is on;
// a taken user id or an empty password changes nothing), the example
// layouts registered for the designer, and --help naming every option.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/logon.h"
#include "didodevo/data/settings/users.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/reports.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/data_folder_fixture.h"
#include "tests/support/test_paths.h"
#include "tools/setup/example_layouts.h"
#include "tools/setup/first_admin.h"
#include "tests/didodevo/data/setup_run.h"

namespace didodevo {
namespace {

using testing::RunSetup;
using testing::ToolRun;

// Checks the setup tool by running it as a separate process against a scratch folder, then opening
// that folder's tables in this process to see what was written. The SetupAdmin tests share one
// start: SetUp makes a data folder, and a fatal failure there keeps the test body from running.
// The helpers point the data path at the folder before they open a table, since table objects name
// no folder themselves. The later suites need no such start: they make their own folder, ask for
// the help text, or call the layout title and password functions directly.
class SetupAdmin : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(RunSetup(Demo()).exit, 0); }
  // The trailing slash matters: file and folder names such as "layouts/" are appended to this
  // string directly.
  std::string Demo() const { return root_.path() + "demo/"; }
  // Opens the table afresh on each call, so the count reflects what the last run of the tool left
  // on disk.
  uint32_t Users() {
    pel3dll::SetDataPath(Demo());
    USERS users;
    return users.recCount();
  }
  bool SecurityOn() {
    pel3dll::SetDataPath(Demo());
    GLASS glass;
    return glass.fieldGet("SECURITY").logic();
  }
  testing::DataFolder root_;
};

TEST_F(SetupAdmin, ANewFolderNamesTheCodeTablesThatMeanSomethingToTheProgram) {
  pel3dll::SetDataPath(Demo());
  const struct {
    const char* title;
    size_t count;
    double position;
    // Position counts from 1: element 4 of the five service stations is "Toughening". The second
    // row asks for the first row's list in lower case, so a title is found whatever its case.
    const char* text;
  } lists[] = {{"SERVICE STATION", 5, 1, "Cutting"},   {"service station", 5, 4, "Toughening"},
               {"CUT TO SIZE PRICING", 9, 2, "Trade"}, {"LINEAR SERVICES", 8, 8, "All Four Edges"},
               {"PAYMENT TYPE", 7, 1, "Cash"},            // a payment's first choice
               {"NCR REASON", 2, 1, "Add To Tables 1"}};  // no fixed names: left to its first use
  for (const auto& l : lists) {
    const runtime::Array list = pel3dll::TableExpand(l.title);
    EXPECT_EQ(list.size(), l.count) << l.title;
    EXPECT_EQ(pel3dll::TableGet(list, l.position), l.text) << l.title;
  }
  // The repair meets a folder that has its lists already. Were they added a second time, the
  // expansion below could exceed five elements.
  ASSERT_EQ(RunSetup("--repair " + Demo()).exit, 0);
  EXPECT_EQ(pel3dll::TableExpand("SERVICE STATION").size(), 5u) << "a repair adds no second list";
}

TEST_F(SetupAdmin, MakesAUserWhoLogsOnAndSwitchesSecurityOn) {
  ASSERT_FALSE(SecurityOn());
  // The doubled backslash hands printf a backslash and an n, which it turns into the newline that
  // ends the password.
  ToolRun run = RunSetup("--admin boss " + Demo(), "Glass-Works 7\\n");
  ASSERT_EQ(run.exit, 0) << run.output;
  EXPECT_NE(run.output.find("security is on"), std::string::npos) << run.output;
  EXPECT_TRUE(SecurityOn());
  pel3dll::SetDataPath(Demo());
  USERS users;
  ASSERT_EQ(users.recCount(), 1u);
  users.goTop();
  EXPECT_NE(users.fieldGet("PASSWORD").text().find("$argon2id$"), std::string::npos) << "stored as a hash";
  EXPECT_EQ(users.fieldGet("PAY_NO").number(), 1);
  // The user was made as "boss" and logs on as "BOSS", so the case of the user id must not matter
  // to the logon.
  const LogonResult ok = VerifyLogon(users, "BOSS", "Glass-Works 7");
  EXPECT_TRUE(ok.accepted);
  EXPECT_EQ(ok.word, rights::kAllRights);
  EXPECT_FALSE(VerifyLogon(users, "BOSS", "wrong").accepted);
  users.close();
  // The counter holds the administrator's number: the users window goes on from it.
  GCP gcp;
  EXPECT_EQ(gcp.fieldGet("PAY_NO").number(), 1);
  gcp.close();
  // A second administrator shows the counter being used: the first user and the counter both hold
  // 1, so this one must take 2 and leave the counter at 2.
  ASSERT_EQ(RunSetup("--admin second " + Demo(), "other\\n").exit, 0);
  pel3dll::SetDataPath(Demo());
  USERS again;
  // In PAY_NO order the bottom record has the highest number, which is how the newest user is
  // found without a search by name.
  ASSERT_TRUE(again.setOrder("PAY_NO"));
  ASSERT_TRUE(again.goBottom());
  EXPECT_EQ(again.fieldGet("PAY_NO").number(), 2);
  again.close();
  GCP after;
  EXPECT_EQ(after.fieldGet("PAY_NO").number(), 2);
}

TEST_F(SetupAdmin, RefusesWhatWouldMakeABadUserAndChangesNothing) {
  ASSERT_EQ(RunSetup("--admin boss " + Demo(), "first\\n").exit, 0);
  // The cases share one folder that already holds "boss", so the user count must stay at 1
  // throughout. "administrator" has 13 characters against the limit of 8.
  const struct {
    const char* name;
    std::string args;
    std::string input;
    const char* says;
  } cases[] = {
      {"a taken user id, in any case", "--admin BOSS " + Demo(), "second\\n", "is there already"},
      {"an empty password", "--admin anne " + Demo(), "\\n", "the password is empty"},
      {"no input at all", "--admin anne " + Demo(), "", "no password read"},
      {"a user id over 8 characters", "--admin administrator " + Demo(), "pw\\n", "longer than 8"},
  };
  for (const auto& c : cases) {
    ToolRun run = RunSetup(c.args, c.input);
    EXPECT_EQ(run.exit, 1) << c.name << ": " << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << ": " << run.output;
    EXPECT_EQ(Users(), 1u) << c.name;
  }
  // Exit code 2 marks options that do not go together; 1 marks a run that was understood but
  // refused, as in the cases above and for the absent folder below.
  EXPECT_EQ(RunSetup("--admin boss --repair " + Demo(), "x\\n").exit, 2) << "one job at a time";
  EXPECT_EQ(RunSetup("--admin boss " + root_.path() + "none/", "x\\n").exit, 1) << "no data folder there";
}

// A password the logon could never take is refused before anything is
// written: the users' and the settings' files stay byte for byte as they
// were, and the sound command then makes the user.
TEST_F(SetupAdmin, ARefusedPasswordLeavesTheFolderAsItWas) {
  // Maps each file name to its whole contents. Subfolders are skipped, so the comparison covers
  // the files directly in the data folder.
  const auto files = [this] {
    std::map<std::string, std::string> bytes;
    for (const auto& e : std::filesystem::directory_iterator(Demo())) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      bytes[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return bytes;
  };
  const auto before = files();
  // Guards the comparison itself: with an empty snapshot the loop over the earlier files would
  // pass without checking anything.
  ASSERT_GT(before.size(), 3u);
  // The messages separate two refusals. "\r\n" loses its line ending and is empty, while "  \r\n"
  // still has two blanks after that and is called blank.
  const struct {
    const char* name;
    const char* input;
    const char* says;
  } cases[] = {
      {"empty", "\n", "the password is empty"},
      {"blanks", "   \n", "The password is blank"},
      {"a tab", "\t\n", "The password is blank"},
      {"CR only", "\r\n", "the password is empty"},
      {"blanks and a CR", "  \r\n", "The password is blank"},
  };
  for (const auto& c : cases) {
    ToolRun run = RunSetup("--admin boss " + Demo(), c.input);
    EXPECT_EQ(run.exit, 1) << c.name << ": " << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << ": " << run.output;
    const auto after = files();
    // Equal counts catch an added file, such as a leftover temporary one; the loop below catches a
    // file removed or altered.
    EXPECT_EQ(after.size(), before.size()) << c.name;
    for (const auto& [file, bytes] : before) {
      const auto it = after.find(file);
      EXPECT_TRUE(it != after.end() && it->second == bytes) << c.name << ": " << file << " changed";
    }
  }
  ToolRun sound = RunSetup("--admin boss " + Demo(), " Glass 7 \n");
  ASSERT_EQ(sound.exit, 0) << sound.output;
  EXPECT_TRUE(SecurityOn());
  pel3dll::SetDataPath(Demo());
  USERS users;
  ASSERT_EQ(users.recCount(), 1u);
  // The password was entered with a blank at both ends. This logon gives the leading blank but not
  // the trailing one, and must still be accepted.
  EXPECT_TRUE(VerifyLogon(users, "boss", " Glass 7").accepted);
  users.close();
}

TEST_F(SetupAdmin, RegistersTheExampleLayoutsOnceUnderTheirTitles) {
  const std::string examples = std::string(GLASS_SOURCE_DIR) + "/platform/report/examples";
  // The second run meets the rows and layout files of the first, and must succeed without adding
  // to them.
  for (int run = 0; run < 2; ++run) {
    ToolRun tool = RunSetup("--examples " + examples + " " + Demo());
    ASSERT_EQ(tool.exit, 0) << tool.output;
  }
  pel3dll::SetDataPath(Demo());
  peldll::Reports reports;
  std::vector<std::pair<std::string, std::string>> rows;
  // Order 0 walks the table in record order, so the expected list below also fixes the sequence in
  // which the layouts were registered.
  for (reports.setOrder(0), reports.goTop(); !reports.eof(); reports.skip()) {
    rows.emplace_back(runtime::Trim(reports.fieldGet("TITLE").text()),
                      runtime::Trim(reports.fieldGet("ORIGNAME").text()));
  }
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{
                      {"Stock On Hand", "grouped_list"}, {"Tax Invoice", "invoice"}, {"Stock Labels", "labels"}}))
      << "each once, though run twice";
  for (const char* f : {"grouped_list.rpt", "invoice.rpt", "labels.rpt"}) {
    EXPECT_TRUE(std::filesystem::exists(Demo() + "layouts/" + f)) << f;
  }
}

// Dockets and invoices print the company name, which no window edits: the
// tool sets it on a new folder and on an existing one, and refuses what the
// column cannot hold without changing the name on file.
TEST(SetupCompany, SetsTheNameThatDocumentsPrintOnANewFolderAndWithRepair) {
  // Uses no fixture, because the first run must itself make the folder with --company given.
  testing::DataFolder root;
  const std::string demo = root.path() + "demo/";
  // Reopens the settings table on each call to see the tool's latest write, and trims both ends,
  // so the checks compare the name without padding.
  auto company = [&]() {
    pel3dll::SetDataPath(demo);
    GLASS glass;
    return runtime::AllTrim(glass.fieldGet("COMPANY").text());
  };
  ToolRun made = RunSetup("--company \"  Harbour Glass Pty Ltd \" " + demo);
  ASSERT_EQ(made.exit, 0) << made.output;
  EXPECT_EQ(company(), "Harbour Glass Pty Ltd");
  ToolRun repaired = RunSetup("--repair --company \"Bay Glass\" " + demo);
  EXPECT_EQ(repaired.exit, 0) << repaired.output;
  EXPECT_EQ(company(), "Bay Glass");
  // The first two are values the tool refuses, with exit code 1: 51 characters is one case, blanks
  // the other. The last two are option clashes, with exit code 2.
  const struct {
    const char* name;
    std::string args;
    int exit;
  } refused[] = {
      {"wider than its column", "--repair --company " + std::string(51, 'X') + " " + demo, 1},
      {"blank", "--repair --company \"  \" " + demo, 1},
      {"with --check", "--check --company Other " + demo, 2},
      {"with --admin", "--admin boss --company Other " + demo, 2},
  };
  for (const auto& c : refused) {
    // A password is supplied so that the --admin case cannot fail merely for want of one; its exit
    // code 2 must come from the clash.
    EXPECT_EQ(RunSetup(c.args, "pw\n").exit, c.exit) << c.name;
    EXPECT_EQ(company(), "Bay Glass") << c.name;
  }
}

// A new folder can price stock and warns of a customer order number used
// twice without a trip to the settings windows first.
TEST(SetupDefaults, ANewFolderChoosesThePriceModesAndWarnsOfADuplicateOrderNumber) {
  testing::DataFolder root;
  const std::string demo = root.path() + "demo/";
  ASSERT_EQ(RunSetup(demo).exit, 0);
  pel3dll::SetDataPath(demo);
  GCP gcp;
  // The modes are compared as text, so the stored value must read exactly "2".
  for (const char* mode :
       {"STOCKXCUT", "STOCKXWAS", "STOCKXMAR", "STOCKXMAN", "STOCKXBLO", "STOCKXSIZ", "STOCKXTOU", "STOCKXPRO"}) {
    EXPECT_EQ(gcp.fieldGet(mode).text(), "2") << mode << ": % markup";
  }
  EXPECT_TRUE(gcp.fieldGet("DUPCUSTORD").logic());
  GLASS glass;
  EXPECT_EQ(glass.fieldGet("OECUT").number(), 1) << "one cutting docket, so a first Print prints";
}

TEST(SetupLayouts, TheTitleIsTheLayoutsTitleString) {
  // After the C++ escapes the layout has a blank before the colon and escaped quotes inside the
  // title; both must be read as JSON reads them. A missing title or a number in its place gives an
  // empty string.
  EXPECT_EQ(setup::LayoutTitle("{ \"glassReport\": 1,\n  \"title\" : \"Quote \\\"A\\\"\" }"), "Quote \"A\"");
  EXPECT_EQ(setup::LayoutTitle("{ \"page\": {} }"), "");
  EXPECT_EQ(setup::LayoutTitle("{ \"title\": 5 }"), "");
}

TEST(SetupHelp, NamesEveryOption) {
  ToolRun run = RunSetup("--help");
  EXPECT_EQ(run.exit, 0);
  // Options that take a value are looked for together with the word for it, so help that dropped
  // "DIR" after --examples would fail.
  for (const char* option : {"--ini FILE", "--repair", "--examples DIR", "--company NAME", "--admin USERID", "--help",
                             "glass-setup FOLDER"}) {
    EXPECT_NE(run.output.find(option), std::string::npos) << option;
  }
}

TEST(SetupPassword, ATerminalAsksTwiceAndTheEntriesMustAgree) {
  // At a terminal, differing entries or a missing second one yield no password. Otherwise one line
  // is enough, and "secret\r\n" reads as "secret" without its carriage return.
  const struct {
    std::string input;
    bool terminal;
    std::optional<std::string> read;
  } cases[] = {
      {"secret\nsecret\n", true, "secret"},
      {"secret\nsecreT\n", true, std::nullopt},
      {"secret\n", true, std::nullopt},
      {"secret\r\n", false, "secret"},
      {"", false, std::nullopt},
  };
  for (const auto& c : cases) {
    // String streams stand in for the console, and the flag says whether to act as at a terminal;
    // a run through a pipe could not exercise that branch.
    std::istringstream in(c.input);
    std::ostringstream err;
    EXPECT_EQ(setup::ReadNewPassword(in, err, c.terminal), c.read) << c.input << " " << err.str();
  }
}

}  // namespace
}  // namespace didodevo
