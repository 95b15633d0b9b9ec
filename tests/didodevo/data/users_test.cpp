// The users table: its name methods, the logon's look-up with hashed and
// older clear passwords, and supervisor authorisation codes.
#include <gtest/gtest.h>

#include "didodevo/data/settings/authorisation_codes.h"
#include "didodevo/data/settings/logon.h"
#include "didodevo/data/settings/password_hash.h"
#include "didodevo/data/settings/users.h"
#include "peldll/tables/row_lock.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/data_folder_fixture.h"

namespace didodevo {
namespace {

using testing::DataFolder;

struct User {
  double payNo;
  const char* userId;
  const char* surname;
  const char* givenNames;
  const char* password = "";   // hashed unless clear
  bool clearPassword = false;  // as an older data folder kept it
  bool inactive = false;
  const char* authCode = "";  // a clear code as an older data folder kept it
};

class UsersTable : public ::testing::Test {
 protected:
  void SetUp() override { folder_.Create(USERS::Description()); }

  void Add(const User& u) {
    USERS users;
    ASSERT_TRUE(peldll::AppendRow(users.table()));
    ASSERT_TRUE(users.fieldPut("PAY_NO", u.payNo));
    ASSERT_TRUE(users.fieldPut("USERID", u.userId));
    ASSERT_TRUE(users.fieldPut("SURNAME", u.surname));
    ASSERT_TRUE(users.fieldPut("CNAMES", u.givenNames));
    ASSERT_TRUE(users.fieldPut("INACTIVE", u.inactive));
    ASSERT_TRUE(users.fieldPut("AUTHCODE", u.authCode));
    if (u.clearPassword) {
      ASSERT_TRUE(users.fieldPut("PASSWORD", u.password));
    } else if (*u.password) {
      ASSERT_TRUE(SetPassword(users, u.password));
    }
    ASSERT_TRUE(peldll::Release(users.table()));
  }

  // The PASSWORD column of the user with this pay number, as stored.
  std::string StoredPassword(double payNo) {
    USERS users;
    users.setOrder("PAY_NO");
    return users.seek(payNo) ? runtime::AllTrim(users.fieldGet("PASSWORD").text()) : "?";
  }

  DataFolder folder_;
};

TEST_F(UsersTable, ComposesNames) {
  Add({7, "ANNE", "SMITH", "ANNE MARIE"});
  Add({8, "BOB", "JONES", ""});
  Add({9, "NOBODY", "", ""});
  USERS users;
  ASSERT_TRUE(users.setOrder("PAY_NO"));
  struct Case {
    double payNo;
    const char* composed;
    const char* names;
  } cases[] = {
      {7, "Anne Marie Smith", "SMITH, ANNE MARIE"},
      {8, "Jones", "JONES"},
      {9, "", ""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(users.seek(c.payNo));
    EXPECT_EQ(users.USERNAMECOMPOSED(), c.composed);
    EXPECT_EQ(users.GETNAMES(), c.names);
    EXPECT_EQ(users.GETNAMESBYREF(c.payNo), c.names);
  }
  EXPECT_EQ(users.GETNAMESBYREF(0), "");
  EXPECT_EQ(users.GETNAMESBYREF(-7), "");
  EXPECT_EQ(users.GETNAMESBYREF(55), "");
}

TEST_F(UsersTable, OpensOnActiveUsersInUserIdOrder) {
  Add({1, "ZOE", "Z", ""});
  Add({2, "AL", "A", "", "", false, true});
  Add({3, "MIA", "M", ""});
  USERS users;
  EXPECT_EQ(users.orderNumber(), 1);
  std::vector<std::string> walked;
  for (users.goTop(); !users.eof(); users.skip()) walked.push_back(runtime::AllTrim(users.fieldGet("USERID").text()));
  EXPECT_EQ(walked, (std::vector<std::string>{"MIA", "ZOE"}));
}

TEST_F(UsersTable, LogonVerifiesTheHashedPassword) {
  Add({1, "anne", "Smith", "Anne", "Secret"});
  Add({2, "BOB", "Jones", "Bob", "other", false, true});
  USERS users;
  struct Case {
    const char* userId;
    const char* password;
    bool accepted;
  } cases[] = {
      {"anne", "Secret", true},
      {"ANNE", "Secret", true},  // user ids ignore letter case
      {"anne  ", "Secret  ", true},
      {"anne", "secret", true},  // nor do passwords: they count upper-cased
      {"anne", "SECRET", true},
      {"anne", "Secret  extra", true},  // on their first 8 characters
      {"anne", "Secre", false},
      {"anne", "Secret1", false},
      {"anne", "", false},
      {"ann", "Secret", false},
      {"bob", "other", false},  // inactive
      {"", "", false},
  };
  for (const Case& c : cases) {
    LogonResult r = VerifyLogon(users, c.userId, c.password);
    EXPECT_EQ(r.accepted, c.accepted) << c.userId << "/" << c.password;
    EXPECT_FALSE(r.upgraded);
    if (r.accepted) {
      EXPECT_EQ(users.fieldGet("PAY_NO").number(), 1);
    }
  }
  EXPECT_TRUE(IsStoredForm(StoredPassword(1)));
}

TEST_F(UsersTable, TwoUsersOfOneIdAreToldApartByPassword) {
  Add({1, "SHOP", "Counter", "Day", "day"});
  Add({2, "SHOP", "Counter", "Night", "night"});
  {
    USERS users;
    users.setOrder("PAY_NO");
    ASSERT_TRUE(users.seek(2.0));
    ASSERT_TRUE(peldll::LockRow(users.table()));
    ASSERT_TRUE(users.fieldPut("SECMODULE", 2048.0 + 256.0));
    ASSERT_TRUE(peldll::Release(users.table()));
  }
  USERS users;
  LogonResult night = VerifyLogon(users, "shop", "night");
  ASSERT_TRUE(night.accepted);
  EXPECT_EQ(users.fieldGet("PAY_NO").number(), 2);
  EXPECT_EQ(night.word, rights::kSelectionEdition | rights::kStock);
  EXPECT_TRUE(AdmitsEdition(night.word, rights::kSelectionEdition));
  ASSERT_TRUE(VerifyLogon(users, "shop", "day").accepted);
  EXPECT_EQ(users.fieldGet("PAY_NO").number(), 1);
}

TEST_F(UsersTable, AnOldClearPasswordIsHashedOnItsFirstLogon) {
  Add({4, "CARL", "Brown", "Carl", "OLDPASS", true});
  Add({5, "DORA", "White", "Dora", "KEEPME", true});
  USERS users;
  EXPECT_FALSE(VerifyLogon(users, "carl", "wrong").accepted);
  EXPECT_EQ(StoredPassword(4), "OLDPASS") << "a refused logon changes nothing";

  LogonResult first = VerifyLogon(users, "carl", "oldpass");
  EXPECT_TRUE(first.accepted);
  EXPECT_TRUE(first.upgraded);
  EXPECT_EQ(users.fieldGet("PAY_NO").number(), 4);
  std::string stored = StoredPassword(4);
  EXPECT_TRUE(IsStoredForm(stored));
  EXPECT_EQ(stored.find("OLDPASS"), std::string::npos);

  LogonResult second = VerifyLogon(users, "CARL", "oldpass");
  EXPECT_TRUE(second.accepted);
  EXPECT_FALSE(second.upgraded);
  EXPECT_FALSE(VerifyLogon(users, "carl", "OLDPAS").accepted);
  EXPECT_TRUE(VerifyLogon(users, "carl", "OldPass").accepted) << "the hash is of the normalised password";
  EXPECT_EQ(StoredPassword(5), "KEEPME") << "only the user who logged on is changed";
}

TEST_F(UsersTable, ALongPasswordCountsOnItsFirstEightCharacters) {
  // The stored credentials were made so: the hash keeps the rule.
  Add({4, "CARL", "Brown", "Carl", "LONGPASS", true});
  USERS users;
  LogonResult first = VerifyLogon(users, "carl", "LongPassword1");
  EXPECT_TRUE(first.accepted);
  EXPECT_TRUE(first.upgraded);
  EXPECT_TRUE(IsStoredForm(StoredPassword(4)));
  for (const char* same : {"longpass", "LONGPASS", "LongPass", "longpassword1"}) {
    EXPECT_TRUE(VerifyLogon(users, "carl", same).accepted) << same;
  }
  EXPECT_FALSE(VerifyLogon(users, "carl", "LONGPASX").accepted);
  EXPECT_FALSE(VerifyLogon(users, "carl", "LONGPAS").accepted);
}

TEST_F(UsersTable, AnOldClearPasswordStillLogsOnWhileItsRecordIsLocked) {
  Add({4, "CARL", "Brown", "Carl", "OLDPASS", true});
  USERS holder;
  holder.setOrder("PAY_NO");
  ASSERT_TRUE(holder.seek(4.0));
  ASSERT_TRUE(holder.table().lockRecord());
  USERS users;
  LogonResult r = VerifyLogon(users, "carl", "oldpass");
  EXPECT_TRUE(r.accepted);
  EXPECT_FALSE(r.upgraded);
  holder.table().unlock();
  EXPECT_EQ(StoredPassword(4), "OLDPASS");
  EXPECT_TRUE(VerifyLogon(users, "carl", "oldpass").upgraded);
}

TEST_F(UsersTable, AuthorisationCodesVerifyInPayNumberOrder) {
  Add({30, "C", "Chief", "Carol"});
  Add({10, "A", "Admin", "Ann"});
  Add({20, "B", "Boss", "Ben", "", false, false, "5555"});  // clear, from an older data folder
  Add({40, "D", "Nocode", "Dan"});
  {
    USERS users;
    users.setOrder("PAY_NO");
    for (double payNo : {30.0, 10.0}) {
      ASSERT_TRUE(users.seek(payNo));
      ASSERT_TRUE(peldll::LockRow(users.table()));
      ASSERT_TRUE(SetAuthCode(users, payNo == 30 ? 5555 : 1234));
      ASSERT_TRUE(peldll::Release(users.table()));
    }
    EXPECT_FALSE(SetAuthCode(users, 100000000));
  }
  USERS users;
  std::vector<AuthorisationEntry> list = AuthorisationList(users);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].payNo, 10);
  EXPECT_EQ(list[0].name, "Ann Admin");
  EXPECT_EQ(list[1].payNo, 20);
  EXPECT_EQ(list[2].payNo, 30);
  for (const AuthorisationEntry& e : list) EXPECT_TRUE(IsStoredForm(e.storedForm)) << e.payNo;

  const AuthorisationEntry* who = Authorise(list, 1234);
  ASSERT_NE(who, nullptr);
  EXPECT_EQ(who->payNo, 10);
  who = Authorise(list, 5555);  // two users share it: the lower pay number authorises
  ASSERT_NE(who, nullptr);
  EXPECT_EQ(who->payNo, 20);
  for (double wrong : {1235.0, 0.0, -1234.0, 99999999.0}) EXPECT_EQ(Authorise(list, wrong), nullptr) << wrong;

  // The clear code was hashed in its record; the list read again still works.
  USERS again;
  again.setOrder("PAY_NO");
  ASSERT_TRUE(again.seek(20.0));
  EXPECT_TRUE(IsStoredForm(again.fieldGet("AUTHCODE").text()));
  EXPECT_NE(Authorise(AuthorisationList(again), 5555), nullptr);
}

TEST_F(UsersTable, RemovingACodeTakesTheUserOffTheList) {
  Add({10, "A", "Admin", "Ann"});
  USERS users;
  users.setOrder("PAY_NO");
  ASSERT_TRUE(users.seek(10.0));
  ASSERT_TRUE(peldll::LockRow(users.table()));
  ASSERT_TRUE(SetAuthCode(users, 1234));
  ASSERT_TRUE(SetAuthCode(users, 0));
  ASSERT_TRUE(peldll::Release(users.table()));
  EXPECT_TRUE(AuthorisationList(users).empty());
}

TEST(UsersOfAnOlderDataFolder, KeepAClearPasswordTheirNarrowColumnCannotHash) {
  DataFolder folder;
  xbase::TableSpec older = USERS::Description().Spec();
  for (xbase::FieldSpec& f : older.fields) {
    if (f.name == "PASSWORD") f.length = 10;
  }
  folder.Create(older);
  {
    USERS users;
    ASSERT_TRUE(peldll::AppendRow(users.table()));
    ASSERT_TRUE(users.fieldPut("PAY_NO", 3.0));
    ASSERT_TRUE(users.fieldPut("USERID", "EVE"));
    ASSERT_TRUE(users.fieldPut("PASSWORD", "APPLE"));
    EXPECT_FALSE(SetPassword(users, "pear")) << "a hash cut to 10 characters would lock the user out";
    ASSERT_TRUE(peldll::Release(users.table()));
  }
  USERS users;
  LogonResult r = VerifyLogon(users, "eve", "apple");
  EXPECT_TRUE(r.accepted);
  EXPECT_FALSE(r.upgraded);
  EXPECT_EQ(runtime::AllTrim(users.fieldGet("PASSWORD").text()), "APPLE");
  EXPECT_TRUE(VerifyLogon(users, "eve", "apple").accepted);
}

TEST(UsersWithoutAuthorisationColumn, GiveAnEmptyList) {
  DataFolder folder;
  xbase::TableSpec older = USERS::Description().Spec();
  std::erase_if(older.fields, [](const xbase::FieldSpec& f) { return f.name == "AUTHCODE"; });
  older.indexes[0].tags.pop_back();  // its AUTHORISE tag too
  folder.Create(older);
  USERS users;
  ASSERT_TRUE(users.isOpen());
  EXPECT_TRUE(AuthorisationList(users).empty());
}

}  // namespace
}  // namespace didodevo
