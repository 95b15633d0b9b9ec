// The outgoing mail password round-trips through its protected form and is
// never in the table file in the clear.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "didodevo/data/settings/mail_password.h"
#include "didodevo/data/settings/settings_record.h"
#include "peldll/tables/row_lock.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/data_folder_fixture.h"

namespace didodevo {
namespace {

using testing::DataFolder;

class MailPassword : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Create(GLASS::Description());
    ASSERT_TRUE(AddSettingsRecord(GLASS().table(), GLASSColumns()).ok());
    UseKey("installation.key");
  }
  // A key file outside the data folder, in the test's own key folder.
  void UseKey(const std::string& name) { peldll::SetInstallationKeyPath(keys_.path() + name); }

  std::string FileBytes() {
    std::ifstream in(folder_.path() + GLASS::Description().Spec().file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Store(std::string_view raw) {
    GLASS glass;
    ASSERT_TRUE(peldll::LockRow(glass.table()));
    ASSERT_TRUE(glass.fieldPut("REMPASS", raw));
    ASSERT_TRUE(peldll::Release(glass.table()));
  }

  DataFolder keys_;  // declared first: the data folder below is the one in force
  DataFolder folder_;
};

TEST_F(MailPassword, RoundTripsThroughTheProtectedForm) {
  {
    GLASS glass;
    ASSERT_TRUE(peldll::LockRow(glass.table()));
    peldll::SecretResult set = SetRemotePassword(glass, "Mail$ecret9");
    ASSERT_TRUE(set.ok) << set.message;
    ASSERT_TRUE(peldll::Release(glass.table()));
  }
  GLASS glass;
  std::string stored = glass.fieldGet("REMPASS").text();
  EXPECT_TRUE(peldll::IsProtected(stored));
  EXPECT_EQ(stored.find("Mail$ecret9"), std::string::npos);
  EXPECT_EQ(FileBytes().find("Mail$ecret9"), std::string::npos);
  peldll::SecretResult clear = RemotePassword(glass);
  ASSERT_TRUE(clear.ok) << clear.message;
  EXPECT_EQ(clear.text, "Mail$ecret9");
}

TEST_F(MailPassword, AClearPasswordOfAnOlderDataFolderIsProtectedWhenFirstRead) {
  Store("oldclearpw");
  ASSERT_NE(FileBytes().find("oldclearpw"), std::string::npos);
  {
    GLASS glass;
    peldll::SecretResult clear = RemotePassword(glass);
    ASSERT_TRUE(clear.ok) << clear.message;
    EXPECT_EQ(clear.text, "oldclearpw");
  }
  EXPECT_EQ(FileBytes().find("oldclearpw"), std::string::npos);
  GLASS glass;
  EXPECT_TRUE(peldll::IsProtected(glass.fieldGet("REMPASS").text()));
  EXPECT_EQ(RemotePassword(glass).text, "oldclearpw");
}

TEST_F(MailPassword, AnotherInstallationsKeyCannotReadIt) {
  {
    GLASS glass;
    ASSERT_TRUE(peldll::LockRow(glass.table()));
    ASSERT_TRUE(SetRemotePassword(glass, "Mail$ecret9").ok);
    ASSERT_TRUE(peldll::Release(glass.table()));
  }
  UseKey("other.key");
  GLASS glass;
  peldll::SecretResult clear = RemotePassword(glass);
  EXPECT_FALSE(clear.ok);
  EXPECT_FALSE(clear.message.empty());
  EXPECT_EQ(clear.message.find("Mail$ecret9"), std::string::npos);
}

TEST_F(MailPassword, RefusedPasswordsLeaveTheColumnAlone) {
  Store("");
  GLASS glass;
  ASSERT_TRUE(peldll::LockRow(glass.table()));
  peldll::SecretResult tooLong = SetRemotePassword(glass, std::string(peldll::kMaxSecretLength + 1, 'x'));
  EXPECT_FALSE(tooLong.ok);
  // A key inside the data folder would travel with the data: refused.
  peldll::SetInstallationKeyPath(folder_.path() + "installation.key");
  EXPECT_FALSE(SetRemotePassword(glass, "Mail$ecret9").ok);
  ASSERT_TRUE(peldll::Release(glass.table()));
  EXPECT_EQ(runtime::AllTrim(glass.fieldGet("REMPASS").text()), "");
  EXPECT_EQ(RemotePassword(glass).text, "");
}

TEST_F(MailPassword, AnEmptyPasswordClearsTheColumn) {
  GLASS glass;
  ASSERT_TRUE(peldll::LockRow(glass.table()));
  ASSERT_TRUE(SetRemotePassword(glass, "Mail$ecret9").ok);
  ASSERT_TRUE(SetRemotePassword(glass, "").ok);
  ASSERT_TRUE(peldll::Release(glass.table()));
  EXPECT_EQ(runtime::AllTrim(glass.fieldGet("REMPASS").text()), "");
}

TEST(MailPasswordOfAnOlderDataFolder, StaysUsableWhileItsColumnIsTooNarrow) {
  DataFolder keys;
  DataFolder folder;
  peldll::SetInstallationKeyPath(keys.path() + "installation.key");
  xbase::TableSpec older = GLASS::Description().Spec();
  for (xbase::FieldSpec& f : older.fields) {
    if (f.name == "REMPASS") f.length = 50;
  }
  folder.Create(older);
  ASSERT_TRUE(AddSettingsRecord(GLASS().table(), GLASSColumns()).ok());
  GLASS glass;
  ASSERT_TRUE(peldll::LockRow(glass.table()));
  ASSERT_TRUE(glass.fieldPut("REMPASS", "oldclearpw"));
  peldll::SecretResult set = SetRemotePassword(glass, "newpw");
  EXPECT_FALSE(set.ok);
  EXPECT_EQ(set.message,
            "GLASS.dbf Column REMPASS Holds 50 Characters - The Protected Password Needs 144 - Run "
            "\"glass-setup --repair " +
                folder.path() + "\" To Widen It");
  ASSERT_TRUE(peldll::Release(glass.table()));
  EXPECT_EQ(RemotePassword(glass).text, "oldclearpw");
  EXPECT_EQ(runtime::AllTrim(glass.fieldGet("REMPASS").text()), "oldclearpw");
}

}  // namespace
}  // namespace didodevo
