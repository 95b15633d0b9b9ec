// The users table: its name methods, the logon's look-up with hashed and
// older clear passwords, and supervisor authorisation codes.
#include <gtest/gtest.h>
#include <sodium.h>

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

// Tests fill this by position, so a later member can be given only with those before it spelled
// out: {20, "B", "Boss", "Ben", "", false, false, "5555"} passes three defaults again to reach
// authCode.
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

// The fixture makes a fresh USERS table per test. Add and StoredPassword open a USERS of their
// own, so neither moves the record or changes the order of the object a test is working with.
class UsersTable : public ::testing::Test {
 protected:
  void SetUp() override { folder_.Create(USERS::Description()); }

  // Fills one row field by field. A failed ASSERT_TRUE here returns from Add alone; the calling
  // test is marked failed but runs on.
  void Add(const User& u) {
    USERS users;
    ASSERT_TRUE(peldll::AppendRow(users.table()));
    ASSERT_TRUE(users.fieldPut("PAY_NO", u.payNo));
    ASSERT_TRUE(users.fieldPut("USERID", u.userId));
    ASSERT_TRUE(users.fieldPut("SURNAME", u.surname));
    ASSERT_TRUE(users.fieldPut("CNAMES", u.givenNames));
    ASSERT_TRUE(users.fieldPut("INACTIVE", u.inactive));
    ASSERT_TRUE(users.fieldPut("AUTHCODE", u.authCode));
    // A clear password goes into the column as it is, any other non-empty one through SetPassword,
    // which stores a hash. With neither, PASSWORD stays as the append left it.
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
    // "?" marks an unknown pay number, so it can't be mistaken for a user whose column is empty.
    return users.seek(payNo) ? runtime::AllTrim(users.fieldGet("PASSWORD").text()) : "?";
  }

  DataFolder folder_;
};

// The three rows cover both names, a surname alone and no name at all.
TEST_F(UsersTable, ComposesNames) {
  Add({7, "ANNE", "SMITH", "ANNE MARIE"});
  Add({8, "BOB", "JONES", ""});
  Add({9, "NOBODY", "", ""});
  USERS users;
  ASSERT_TRUE(users.setOrder("PAY_NO"));
  // composed puts the given names first and turns capitals into mixed case; names keeps the stored
  // case, surname first. Without given names the comma goes too: pay number 8 gives "JONES", not
  // "JONES, ".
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
  // Zero, a negative number and an unused pay number give an empty name, not an error or the name
  // of the current record.
  EXPECT_EQ(users.GETNAMESBYREF(0), "");
  EXPECT_EQ(users.GETNAMESBYREF(-7), "");
  EXPECT_EQ(users.GETNAMESBYREF(55), "");
}

// The rows go in as ZOE, AL, MIA, so neither file order nor an unfiltered walk gives the expected
// list: with the inactive user let through, AL would lead it.
TEST_F(UsersTable, OpensOnActiveUsersInUserIdOrder) {
  Add({1, "ZOE", "Z", ""});
  Add({2, "AL", "A", "", "", false, true});
  Add({3, "MIA", "M", ""});
  USERS users;
  // No setOrder comes first: order 1 is what a newly opened USERS stands on.
  EXPECT_EQ(users.orderNumber(), 1);
  std::vector<std::string> walked;
  for (users.goTop(); !users.eof(); users.skip()) walked.push_back(runtime::AllTrim(users.fieldGet("USERID").text()));
  EXPECT_EQ(walked, (std::vector<std::string>{"MIA", "ZOE"}));
}

// One USERS object serves all the cases, so a logon has to find its user wherever the case before
// left the record.
TEST_F(UsersTable, LogonVerifiesTheHashedPassword) {
  Add({1, "anne", "Smith", "Anne", "Secret"});
  // This user's password is right in the case below, so the refusal there can come only from the
  // inactive flag.
  Add({2, "BOB", "Jones", "Bob", "other", false, true});
  USERS users;
  // Trailing blanks don't count, in the id or the password: "Secret  " is taken as "Secret".
  // Blanks followed by more text do: "Secret  extra" is refused.
  struct Case {
    const char* userId;
    const char* password;
    bool accepted;
  } cases[] = {
      {"anne", "Secret", true},
      {"ANNE", "Secret", true},  // user ids ignore letter case
      {"anne  ", "Secret  ", true},
      {"anne", "secret", false},  // passwords do not
      {"anne", "SECRET", false},
      {"anne", "Secret  extra", false},  // they count whole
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
    // Add has already stored the current kind of hash, so there is nothing to store again on an
    // accepted logon either.
    EXPECT_FALSE(r.upgraded);
    if (r.accepted) {
      // An accepted logon leaves the caller's USERS on the record of the user who logged on, and
      // callers read the other columns from there.
      EXPECT_EQ(users.fieldGet("PAY_NO").number(), 1);
    }
  }
  EXPECT_TRUE(IsStoredForm(StoredPassword(1)));
}

// Both rows match the id "shop", so the look-up can't stop at the first one when its password
// fails: "night" has to reach pay number 2 and "day" pay number 1.
TEST_F(UsersTable, TwoUsersOfOneIdAreToldApartByPassword) {
  Add({1, "SHOP", "Counter", "Day", "day"});
  Add({2, "SHOP", "Counter", "Night", "night"});
  {
    USERS users;
    users.setOrder("PAY_NO");
    ASSERT_TRUE(users.seek(2.0));
    // A row already in the table is locked before a field is put, and released after.
    ASSERT_TRUE(peldll::LockRow(users.table()));
    // 2048 + 256 = 2304, which the logon has to hand back as its word, compared below with
    // kSelectionEdition | kStock.
    ASSERT_TRUE(users.fieldPut("SECMODULE", 2048.0 + 256.0));
    ASSERT_TRUE(peldll::Release(users.table()));
  }
  USERS users;
  LogonResult night = VerifyLogon(users, "shop", "night");
  ASSERT_TRUE(night.accepted);
  EXPECT_EQ(users.fieldGet("PAY_NO").number(), 2);
  // The word belongs to the row whose password matched; the other SHOP row had no SECMODULE put.
  EXPECT_EQ(night.word, rights::kSelectionEdition | rights::kStock);
  EXPECT_TRUE(AdmitsEdition(night.word, rights::kSelectionEdition));
  // The record now stands on pay number 2, so this logon also shows that the search starts afresh.
  ASSERT_TRUE(VerifyLogon(users, "shop", "day").accepted);
  EXPECT_EQ(users.fieldGet("PAY_NO").number(), 1);
}

// A clear password is compared without regard to letter case, so "oldpass" matches the stored
// "OLDPASS". What is then hashed is the text typed, and from there on letter case counts.
TEST_F(UsersTable, AnOldClearPasswordIsHashedOnItsFirstLogon) {
  Add({4, "CARL", "Brown", "Carl", "OLDPASS", true});
  Add({5, "DORA", "White", "Dora", "KEEPME", true});
  USERS users;
  EXPECT_FALSE(VerifyLogon(users, "carl", "wrong").accepted);
  EXPECT_EQ(StoredPassword(4), "OLDPASS") << "a refused logon changes nothing";

  LogonResult first = VerifyLogon(users, "carl", "oldpass");
  EXPECT_TRUE(first.accepted);
  // upgraded says that this call replaced what was stored, not merely that the logon passed.
  EXPECT_TRUE(first.upgraded);
  EXPECT_EQ(users.fieldGet("PAY_NO").number(), 4);
  std::string stored = StoredPassword(4);
  EXPECT_TRUE(IsStoredForm(stored));
  EXPECT_EQ(stored.find("OLDPASS"), std::string::npos);

  // This time the hash is checked, and being current it is not written again.
  LogonResult second = VerifyLogon(users, "CARL", "oldpass");
  EXPECT_TRUE(second.accepted);
  EXPECT_FALSE(second.upgraded);
  EXPECT_FALSE(VerifyLogon(users, "carl", "OLDPAS").accepted);
  EXPECT_FALSE(VerifyLogon(users, "carl", "OldPass").accepted) << "hashed as typed: the old rule held once";
  EXPECT_EQ(StoredPassword(5), "KEEPME") << "only the user who logged on is changed";
}

// "LongPassword1" cut to 8 characters and upper-cased is "LONGPASS", which matches the clear
// column. The hash then stored covers all 13 characters typed.
TEST_F(UsersTable, ALongClearPasswordIsTakenOverWholeAsTyped) {
  // The old rule saw 8 characters: the first logon decides the whole password.
  Add({4, "CARL", "Brown", "Carl", "LONGPASS", true});
  USERS users;
  LogonResult first = VerifyLogon(users, "carl", "LongPassword1");
  EXPECT_TRUE(first.accepted);
  EXPECT_TRUE(first.upgraded);
  EXPECT_TRUE(IsStoredForm(StoredPassword(4)));
  EXPECT_TRUE(VerifyLogon(users, "carl", "LongPassword1").accepted);
  // By the 8-character rule each of these comes down to "LONGPASS" and would have passed before
  // the first logon.
  for (const char* other : {"longpass", "LONGPASS", "LongPass", "longpassword1"}) {
    EXPECT_FALSE(VerifyLogon(users, "carl", other).accepted) << other;
  }
}

// A hash an earlier version stored (libsodium's interactive limits): of the
// first 8 characters upper-cased, or of the password as typed.
std::string EarlierHash(const std::string& key) {
  // STRBYTES counts the closing zero that libsodium writes, so the buffer can be returned as a C
  // string.
  char out[crypto_pwhash_argon2id_STRBYTES];
  // The call gives 0 on success and can fail for lack of memory. EXPECT_EQ is used as ASSERT_EQ
  // needs a function that returns void.
  EXPECT_EQ(crypto_pwhash_argon2id_str(out, key.data(), key.size(), crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                       crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE),
            0);
  return out;
}

TEST_F(UsersTable, AnEarlierVersionsHashIsTakenByItsRuleOnceAndStoredAgainAsTyped) {
  // In the first case "LongPassword1" becomes "LONGPASS" and matches, while "LONGPASX" differs in
  // its eighth character. In the second, "Secret" is shorter than 8 and is just upper-cased. In
  // the third the hash matches the nine characters as typed, and "Secret12" matches it neither as
  // typed nor as "SECRET12".
  struct Case {
    const char* name;
    std::string hashed;   // what the earlier version hashed
    const char* typed;    // the first logon, taken
    const char* refused;  // refused before the first logon
    std::vector<const char*> refusedAfter;
  } cases[] = {
      {"the 8-character rule", "LONGPASS", "LongPassword1", "LONGPASX", {"longpass", "LONGPASS", "LongPassword2"}},
      {"the 8-character rule, a short password", "SECRET", "Secret", "Secre", {"secret", "SECRET"}},
      {"the whole password", "Secret12x", "Secret12x", "Secret12", {"SECRET12X", "secret12"}},
  };
  double payNo = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Raised before use, so the cases get pay numbers 11, 12 and 13 and a user each.
    ++payNo;
    const std::string id = "U" + runtime::NTrim(payNo);
    Add({payNo, id.c_str(), "Earlier", ""});
    {
      USERS users;
      ASSERT_TRUE(users.setOrder("PAY_NO"));
      ASSERT_TRUE(users.seek(payNo));
      ASSERT_TRUE(peldll::LockRow(users.table()));
      // The hash is put straight into the column, since SetPassword would store one of the current
      // kind.
      ASSERT_TRUE(peldll::PutWholeText(users, "PASSWORD", EarlierHash(c.hashed)));
      ASSERT_TRUE(peldll::Release(users.table()));
    }
    // Makes sure the row is taken for an earlier hash; otherwise the upgrade below would prove
    // nothing.
    ASSERT_TRUE(HashedByAnEarlierVersion(StoredPassword(payNo)));
    USERS users;
    EXPECT_FALSE(VerifyLogon(users, id, c.refused).accepted);
    LogonResult first = VerifyLogon(users, id, c.typed);
    EXPECT_TRUE(first.accepted);
    EXPECT_TRUE(first.upgraded);
    EXPECT_FALSE(HashedByAnEarlierVersion(StoredPassword(payNo))) << "stored again with the current hash";
    LogonResult second = VerifyLogon(users, id, c.typed);
    EXPECT_TRUE(second.accepted);
    EXPECT_FALSE(second.upgraded);
    for (const char* other : c.refusedAfter) EXPECT_FALSE(VerifyLogon(users, id, other).accepted) << other;
  }
}

// A hash of the whole password with the limits of the version before
// today's (one pass more over 64 MiB): taken as typed only, never by the
// 8-character rule, and stored again with today's limits.
TEST_F(UsersTable, AHashWithOtherLimitsIsStoredAgainWithTodaysAtItsLogon) {
  Add({12, "ERIC", "Earlier", ""});
  {
    USERS users;
    ASSERT_TRUE(users.setOrder("PAY_NO"));
    ASSERT_TRUE(users.seek(12.0));
    ASSERT_TRUE(peldll::LockRow(users.table()));
    char out[crypto_pwhash_argon2id_STRBYTES];
    // 9 is the length of "Secret12x". The one pass added to the limit is what sets this hash apart
    // from those EarlierHash makes.
    ASSERT_EQ(crypto_pwhash_argon2id_str(out, "Secret12x", 9, crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE + 1,
                                         crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE),
              0);
    ASSERT_TRUE(peldll::PutWholeText(users, "PASSWORD", out));
    ASSERT_TRUE(peldll::Release(users.table()));
  }
  ASSERT_TRUE(HashedWithOtherLimits(StoredPassword(12)));
  USERS users;
  for (const char* other : {"SECRET12X", "SECRET12", "secret12x"})
    EXPECT_FALSE(VerifyLogon(users, "eric", other).accepted) << other;
  EXPECT_TRUE(HashedWithOtherLimits(StoredPassword(12))) << "a refused logon changes nothing";
  LogonResult first = VerifyLogon(users, "eric", "Secret12x");
  EXPECT_TRUE(first.accepted);
  EXPECT_TRUE(first.upgraded);
  // Storing the hash again writes to the record, yet the caller's USERS has to stay on it.
  EXPECT_EQ(users.fieldGet("PAY_NO").number(), 12) << "the record stays current";
  EXPECT_FALSE(HashedWithOtherLimits(StoredPassword(12)));
  LogonResult second = VerifyLogon(users, "eric", "Secret12x");
  EXPECT_TRUE(second.accepted);
  EXPECT_FALSE(second.upgraded);
}

TEST_F(UsersTable, AnOldClearPasswordStillLogsOnWhileItsRecordIsLocked) {
  Add({4, "CARL", "Brown", "Carl", "OLDPASS", true});
  USERS holder;
  holder.setOrder("PAY_NO");
  ASSERT_TRUE(holder.seek(4.0));
  // With the record locked through another USERS, the logon can't replace the clear password. It
  // accepts the user all the same and leaves upgraded false.
  ASSERT_TRUE(holder.table().lockRecord());
  USERS users;
  LogonResult r = VerifyLogon(users, "carl", "oldpass");
  EXPECT_TRUE(r.accepted);
  EXPECT_FALSE(r.upgraded);
  holder.table().unlock();
  EXPECT_EQ(StoredPassword(4), "OLDPASS");
  // Once the lock is gone, the next logon does the hashing that was put off.
  EXPECT_TRUE(VerifyLogon(users, "carl", "oldpass").upgraded);
}

// Rows go in as 30, 10, 20, 40, so the list's order can't come from file order. Pay number 40 has
// no code and must be absent.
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
      // Pay number 30 gets the code 5555 that 20 already has in clear, which sets up the shared
      // code tested below.
      ASSERT_TRUE(SetAuthCode(users, payNo == 30 ? 5555 : 1234));
      ASSERT_TRUE(peldll::Release(users.table()));
    }
    EXPECT_FALSE(SetAuthCode(users, 100000000));
  }
  USERS users;
  // Building the list also writes: a code found in clear, here that of pay number 20, is hashed in
  // its record, so every entry below carries the stored form.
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
  // A near miss, no code, a negative number and an unused eight-digit code all give null.
  for (double wrong : {1235.0, 0.0, -1234.0, 99999999.0}) EXPECT_EQ(Authorise(list, wrong), nullptr) << wrong;

  // The clear code was hashed in its record; the list read again still works.
  USERS again;
  again.setOrder("PAY_NO");
  ASSERT_TRUE(again.seek(20.0));
  EXPECT_TRUE(IsStoredForm(again.fieldGet("AUTHCODE").text()));
  EXPECT_NE(Authorise(AuthorisationList(again), 5555), nullptr);
}

TEST_F(UsersTable, InactiveHoldersAreNotOnTheAuthorisationList) {
  Add({10, "A", "Admin", "Ann", "", false, false, "1234"});
  Add({20, "B", "Boss", "Ben", "", false, true, "5555"});  // inactive
  USERS users;
  std::vector<AuthorisationEntry> list = AuthorisationList(users);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].payNo, 10);
  EXPECT_EQ(Authorise(list, 5555), nullptr);
  {
    USERS again;
    again.setOrder("PAY_NO");
    ASSERT_TRUE(again.seek(20.0));
    EXPECT_TRUE(IsStoredForm(again.fieldGet("AUTHCODE").text())) << "hashed all the same, for when Ben is back";
  }
  // The second argument is the pay number that asks: 1234 belongs to 10, so it is taken for 20 and
  // free for 10.
  EXPECT_TRUE(AuthCodeHeldByAnother(1234, 20));
  EXPECT_FALSE(AuthCodeHeldByAnother(1234, 10)) << "one's own code";
  EXPECT_FALSE(AuthCodeHeldByAnother(5555, 10)) << "an inactive holder's code counts for nobody";
  // Code 0 means no code, as in SetAuthCode(users, 0), so nobody holds it.
  EXPECT_FALSE(AuthCodeHeldByAnother(0, 10));
}

// An inactive user's id still counts as taken, as "old" shows, unlike an inactive holder's
// authorisation code.
TEST_F(UsersTable, AUserIdIsTakenAsTheLogonComparesIt) {
  Add({1, "anne", "Smith", "Anne"});
  Add({2, "OLD", "Gone", "Otto", "", false, true});
  uint32_t anne = 0;
  {
    USERS users;
    users.setOrder("PAY_NO");
    ASSERT_TRUE(users.seek(1.0));
    anne = users.recNo();
  }
  struct Case {
    const char* id;
    // The record to leave out of the comparison, by record number rather than pay number; 0 leaves
    // out none.
    uint32_t self;
    bool taken;
  } cases[] = {
      {"ANNE", 0, true}, {"Anne  ", 0, true}, {"anne", anne, false},  // anne's own
      {"old", 0, true},  {"ann", 0, false},   {"anne2", 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(UserIdTakenByAnother(c.id, c.self), c.taken) << c.id;
}

TEST_F(UsersTable, RemovingACodeTakesTheUserOffTheList) {
  Add({10, "A", "Admin", "Ann"});
  USERS users;
  users.setOrder("PAY_NO");
  ASSERT_TRUE(users.seek(10.0));
  ASSERT_TRUE(peldll::LockRow(users.table()));
  ASSERT_TRUE(SetAuthCode(users, 1234));
  // Code 0 clears the one just set, under the same row lock.
  ASSERT_TRUE(SetAuthCode(users, 0));
  ASSERT_TRUE(peldll::Release(users.table()));
  EXPECT_TRUE(AuthorisationList(users).empty());
}

TEST(UsersOfAnOlderDataFolder, KeepAClearPasswordTheirNarrowColumnCannotHash) {
  DataFolder folder;
  xbase::TableSpec older = USERS::Description().Spec();
  for (xbase::FieldSpec& f : older.fields) {
    // 10 characters hold a clear password but not a hash, so SetPassword has to refuse and the
    // logon has to leave the column as it is.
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
  // The clear rule goes on serving this user: accepted, not upgraded, and accepted again at the
  // next logon.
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
  // pop_back relies on AUTHORISE being the last tag of the first index. It goes before Create, as
  // its column is no longer in the table.
  older.indexes[0].tags.pop_back();  // its AUTHORISE tag too
  folder.Create(older);
  USERS users;
  // The table opens without the column, and the list comes back empty rather than failing.
  ASSERT_TRUE(users.isOpen());
  EXPECT_TRUE(AuthorisationList(users).empty());
}

}  // namespace
}  // namespace didodevo
