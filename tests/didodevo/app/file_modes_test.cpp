// What the desktop makes in the data folder once it has started, under a
// login mask that would let others read it: the tables' change files, a
// change's rollback journal (which holds records' old bytes) and a table
// made on first use are all the folder group's only, of the folder's group.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "didodevo/data/settings/authorisation_codes.h"
#include "didodevo/data/settings/code_lookup.h"
#include "didodevo/data/settings/users.h"
#include "helpers/pel3dll/scoped_change.h"
#include "peldll/tables/secret_box.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/change_journal.h"
#include "tests/didodevo/app/settings_windows_fixture.h"
#include "tests/support/file_modes.h"

namespace {

class FileModes : public settingstest::SettingsPrograms {};

TEST_F(FileModes, EveryFileTheDesktopMakesInTheDataFolderIsItsGroupsOnly) {
  const glass_testing::LoginMask login(022);
  MakeFolder();
  ASSERT_TRUE(setup::ProtectDataFolder(data_, "").ok()) << "as the setup tool leaves the folder";
  // A table the program makes on first use.
  for (const auto& e : std::filesystem::directory_iterator(data_))
    if (runtime::Upper(e.path().stem().string()) == "CODELOOK") std::filesystem::remove(e.path());
  ASSERT_TRUE(StartPlain());
  peldll::SetInstallationKeyPath(folder_.path() + "keys/installation.key");

  // A change of two records, looked at between its commits: its journal is there.
  std::vector<std::string> during;
  int journals = 0;
  pel3dll::SetCommitPause([&](int) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(xbase::JournalFolderOf(data_), ec)) {
      (void)e;
      ++journals;
    }
    for (const std::string& open : glass_testing::OpenToOthers(data_)) during.push_back(open);
  });
  {
    didodevo::USERS users;
    pel3dll::ScopedChange change(nullptr);
    const uint32_t one = change.append(users);
    const uint32_t two = change.append(users);
    ASSERT_TRUE(change.put(users, one, "USERID", runtime::Value(std::string("ONE"))));
    ASSERT_TRUE(change.put(users, one, "PAY_NO", runtime::Value(51.0)));
    ASSERT_TRUE(change.put(users, two, "USERID", runtime::Value(std::string("TWO"))));
    ASSERT_TRUE(change.put(users, two, "PAY_NO", runtime::Value(52.0)));
    ASSERT_TRUE(change.commit());
  }
  pel3dll::SetCommitPause({});
  EXPECT_GT(journals, 0) << "the change kept a journal";
  EXPECT_EQ(during, std::vector<std::string>{});
  {
    didodevo::USERS users;
    ASSERT_TRUE(users.setOrder("PAY_NO") && users.seek(runtime::Value(51.0)) && !users.eof());
    ASSERT_TRUE(users.table().lockRecord());
    ASSERT_TRUE(didodevo::SetAuthCode(users, 5151));
    ASSERT_TRUE(users.table().commit().ok());
    ASSERT_TRUE(users.table().unlock());
  }
  EXPECT_EQ(didodevo::LookedUpHolder(5151), std::optional<double>(51)) << "the look-up table was made";
  EXPECT_EQ(glass_testing::OpenToOthers(data_), std::vector<std::string>{});
  EXPECT_EQ(glass_testing::FoldersKeepingNoGroup(data_), std::vector<std::string>{});
}

}  // namespace
