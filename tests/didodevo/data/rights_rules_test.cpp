// The rules that keep the users' rights where EMPLOYEE and GLASS are
// written: the rule on plain rows, then every commit that writes the
// tables (an edit, a change of several records, the log-on's upgrade).
#include "didodevo/data/settings/rights_rules.h"

#include <gtest/gtest.h>

#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/logon.h"
#include "didodevo/data/settings/password_hash.h"
#include "didodevo/data/settings/users.h"
#include "helpers/pel3dll/record_edit.h"
#include "helpers/pel3dll/scoped_change.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/tables/row_lock.h"
#include "tests/didodevo/data/data_folder_fixture.h"

namespace didodevo {
namespace {

using r = rights;
// This editor may change employee details but lacks other rights, such as kOrderEntry. The word
// serves both as the editor's in the rule cases and as the one stored for CLERK in the fixture.
constexpr SecurityWord kEditor = r::kUtilities | r::kUpdateEmployeeDetails;

// The return fills UserRow by position, in a different order from the parameters: deleted comes
// second there and fourth here. A change to the members of UserRow has to be followed in this
// line. The word is a double, so a case can pass 4294967295, which is past the range of a signed
// 32-bit number.
UserRow Row(double word, const char* id = "ANNE", bool inactive = false, bool deleted = false,
            const char* password = "$argon2id$hash") {
  return {true, deleted, id, password, inactive, word};
}
// A row marked as not present, which is how the cases describe a user who is being added.
UserRow New(double word) {
  UserRow row = Row(word);
  row.present = false;
  return row;
}

// Three refusals are told apart. An editor may not give what he lacks, may not touch a user who
// holds more than he does, and may not take away the last user of every right who can log on.
// kDisableOrderPricing works the other way round: it restricts, so clearing it counts as giving,
// and an editor who carries it himself is refused.
TEST(UserChangeRule, AChangeStandsOnlyWithinWhatTheEditorHoldsAndKeepsAnAdministrator) {
  struct Case {
    const char* name;
    SecurityWord editor;
    UserRow before, after;
    bool another;  // another user of every right can log on
    // The text the rule must return; it is empty where the change stands.
    const char* refused;
  };
  const UserRow admin = Row(r::kAllRights, "BOSS");
  const Case cases[] = {
      {"every right gives every right", r::kAllRights, Row(r::kUtilities), Row(r::kAllRights), false, ""},
      {"an editor takes every right for himself", kEditor, Row(kEditor), Row(r::kAllRights), true, kNotYoursToGiveText},
      {"the word past 31 bits", kEditor, Row(kEditor), Row(4294967295.0), true, kNotYoursToGiveText},
      {"a right he holds, given", kEditor, Row(r::kUtilities), Row(kEditor), true, ""},
      {"a right he lacks, given", kEditor, Row(r::kUtilities), Row(r::kUtilities | r::kOrderEntry), true,
       kNotYoursToGiveText},
      {"a new user beyond him", kEditor, New(0), New(r::kAllRights), true, kNotYoursToGiveText},
      {"a new user within him", kEditor, New(0), New(r::kUtilities), true, ""},
      {"the administrator made inactive", kEditor, admin, Row(r::kAllRights, "BOSS", true), true, kHoldsMoreText},
      {"the administrator deleted", kEditor, admin, Row(r::kAllRights, "BOSS", false, true), true, kHoldsMoreText},
      {"a deleted administrator recalled", kEditor, Row(r::kAllRights, "BOSS", false, true), admin, true,
       kHoldsMoreText},
      {"the administrator's log-on id", kEditor, admin, Row(r::kAllRights, "ME"), true, kHoldsMoreText},
      {"a password over the administrator's", kEditor, admin, Row(r::kAllRights, "BOSS", false, false, "$mine"), true,
       kHoldsMoreText},
      {"nothing of the rule moved", kEditor, admin, admin, false, ""},
      {"lower rights of his own", kEditor, Row(kEditor), Row(r::kUtilities), true, ""},
      {"pricing freed by one it restricts", kEditor | r::kDisableOrderPricing, Row(r::kDisableOrderPricing), Row(0),
       true, kNotYoursToGiveText},
      {"pricing freed by one it does not", kEditor, Row(r::kDisableOrderPricing), Row(0), true, ""},
      {"the last administrator made inactive", r::kAllRights, admin, Row(r::kAllRights, "BOSS", true), false,
       kLastAdministratorText},
      {"the last administrator lowers himself", r::kAllRights, admin, Row(kEditor, "BOSS"), false,
       kLastAdministratorText},
      {"the last administrator loses his password", r::kAllRights, admin, Row(r::kAllRights, "BOSS", false, false, ""),
       false, kLastAdministratorText},
      {"one administrator of two made inactive", r::kAllRights, admin, Row(r::kAllRights, "BOSS", true), true, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UserChangeRefusal(c.before, c.after, c.editor, c.another), c.refused) << c.name;
}

// The folder holds one user of every right, one lesser editor, and a GLASS row with security on.
// The rows are written directly to the tables while no UsersEditor exists, so the tests start from
// a state that no editor was asked about.
class RightsRules : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Create(USERS::Description());
    folder_.Create(GLASS::Description());
    Add(1, "BOSS", r::kAllRights);
    Add(2, "CLERK", kEditor);
    GLASS glass;
    ASSERT_TRUE(peldll::AppendRow(glass.table()));
    ASSERT_TRUE(glass.fieldPut("SECURITY", true));
    ASSERT_TRUE(peldll::Release(glass.table()));
  }
  static void Add(double payNo, const char* id, double word) {
    USERS users;
    ASSERT_TRUE(peldll::AppendRow(users.table()));
    ASSERT_TRUE(users.fieldPut("PAY_NO", payNo));
    ASSERT_TRUE(users.fieldPut("USERID", id));
    ASSERT_TRUE(users.fieldPut("SECMODULE", word));
    // The password is made from the id by the same pattern that LogsOn uses, so the two must be
    // changed together.
    ASSERT_TRUE(SetPassword(users, std::string(id) + "-Pass-1"));
    ASSERT_TRUE(peldll::Release(users.table()));
  }
  // The order is set before the seek, because a seek looks its key up in the current order.
  static bool On(USERS& users, double payNo) { return users.setOrder("PAY_NO") && users.seek(payNo); }
  // A missing user gives -1, since 0 is a valid word for a user without rights.
  static double Word(double payNo) {
    USERS users;
    return On(users, payNo) ? users.fieldGet("SECMODULE").number() : -1;
  }
  // An edit of one column of the user, as the list's cell and the pages make it.
  static bool Edit(double payNo, const char* column, const runtime::Value& v) {
    // The table is opened anew for each edit, and nothing is passed in about who is editing: the
    // rule learns that from the UsersEditor alive in the test. False can also mean that the user
    // was not found or the lock not obtained, so a refusal is best checked together with what is
    // stored afterwards.
    USERS users;
    if (!On(users, payNo)) return false;
    pel3dll::RecordEdit edit(users, pel3dll::EditMode::kLock, nullptr, false);
    return edit && edit.put(column, v) && edit.commit();
  }
  static bool LogsOn(const char* id, SecurityWord word) {
    USERS users;
    // Inside this function r is the log-on result and hides the alias for rights.
    const LogonResult r = VerifyLogon(users, id, std::string(id) + "-Pass-1");
    return r.accepted && r.word == word;
  }

  testing::DataFolder folder_;
};

TEST_F(RightsRules, AnEditFromEveryRoadIsJudgedByItsEditor) {
  {
    // The editor counts for as long as this object lives, so the block marks which edits are
    // judged as the clerk's.
    const UsersEditor clerk(kEditor);
    EXPECT_FALSE(Edit(2, "SECMODULE", runtime::Value(static_cast<double>(r::kAllRights)))) << "himself";
    EXPECT_FALSE(Edit(1, "INACTIVE", runtime::Value(true))) << "a user who holds more";
    EXPECT_FALSE(Edit(1, "SECMODULE", runtime::Value(0.0)));
    EXPECT_TRUE(Edit(2, "SECMODULE", runtime::Value(static_cast<double>(r::kUtilities)))) << "less for himself";
  }
  // Logging on with the full word shows that the refused edits left BOSS active and his rights
  // unchanged.
  EXPECT_TRUE(LogsOn("BOSS", r::kAllRights));
  EXPECT_TRUE(LogsOn("CLERK", r::kUtilities));
  {
    const UsersEditor boss(r::kAllRights);
    // The order of these three edits is the point. BOSS cannot be made inactive while he alone
    // holds every right; once CLERK has been raised to every right, the very same edit goes
    // through.
    EXPECT_FALSE(Edit(1, "INACTIVE", runtime::Value(true))) << "the last administrator";
    EXPECT_TRUE(Edit(2, "SECMODULE", runtime::Value(static_cast<double>(r::kAllRights))));
    EXPECT_TRUE(Edit(1, "INACTIVE", runtime::Value(true))) << "another can log on now";
  }
  EXPECT_FALSE(LogsOn("BOSS", r::kAllRights));
  EXPECT_TRUE(LogsOn("CLERK", r::kAllRights));
}

TEST_F(RightsRules, AChangeOfSeveralUsersNeverLeavesTheFolderWithoutAnAdministrator) {
  Add(3, "OWNER", r::kAllRights);
  const UsersEditor boss(r::kAllRights);
  // Lowers the given users in one change and returns an empty text on success or the reason for
  // failure. If a lock or a put fails the loop stops, and the text still comes from the commit and
  // its failure.
  const auto demote = [](const std::vector<double>& payNos) {
    USERS users;
    pel3dll::ScopedChange change(nullptr);
    for (double payNo : payNos) {
      if (!On(users, payNo)) return std::string("not found");
      // The record number is kept because users moves on to the next person while the change still
      // refers to this one; 0 means that no lock was obtained.
      const uint32_t rec = change.lock(users);
      if (rec == 0 || !change.put(users, rec, "SECMODULE", runtime::Value(static_cast<double>(kEditor)))) break;
    }
    return change.commit() ? std::string() : change.failure().message();
  };
  // Taken singly, either user could be lowered because the other remains; together they would
  // leave nobody, so the whole change is refused and both words stay. The rule's text is searched
  // for within the message, which may hold more than that.
  EXPECT_NE(demote({1, 3}).find(kLastAdministratorText), std::string::npos);
  EXPECT_DOUBLE_EQ(Word(1), r::kAllRights);
  EXPECT_DOUBLE_EQ(Word(3), r::kAllRights);
  // OWNER still holds every right, so lowering BOSS alone is accepted.
  EXPECT_EQ(demote({1}), "");
  EXPECT_DOUBLE_EQ(Word(1), kEditor);
}

TEST_F(RightsRules, OnlyAUserOfEveryRightSwitchesSecurityOff) {
  const auto security = [](bool on) {
    GLASS glass;
    if (!glass.goTop()) return false;
    pel3dll::RecordEdit edit(glass, pel3dll::EditMode::kLock, nullptr, false);
    return edit && edit.put("SECURITY", runtime::Value(on)) && edit.commit();
  };
  // The value is read through a new GLASS object, so it shows what was stored rather than what an
  // edit still holds.
  const auto stored = [] {
    GLASS glass;
    return glass.goTop() && glass.fieldGet("SECURITY").logic();
  };
  {
    const UsersEditor clerk(kEditor);
    EXPECT_FALSE(security(false));
    EXPECT_TRUE(stored());
  }
  const UsersEditor boss(r::kAllRights);
  EXPECT_TRUE(security(false));
  EXPECT_FALSE(stored());
  const UsersEditor clerk(kEditor);
  EXPECT_TRUE(security(true)) << "anyone may switch it on";
}

// The upgrade writes to USERS while the session's word is still 0, so it must not be judged by the
// rights of a session that has yet to begin.
TEST_F(RightsRules, TheLogOnUpgradesTheHashOfTheUserItVerifiedBeforeHisSessionHoldsHisWord) {
  {
    USERS users;
    ASSERT_TRUE(On(users, 2));
    ASSERT_TRUE(users.table().lockRecord());
    ASSERT_TRUE(users.fieldPut("PASSWORD", "CLERK-Pass-1"));  // an older clear password
    ASSERT_TRUE(peldll::Release(users.table()));
  }
  peldll::CorvanAppBase app;  // before the log-on: no right
  app.nSecurity = 0;
  USERS users;
  const LogonResult logon = VerifyLogon(users, "CLERK", "CLERK-Pass-1");
  EXPECT_TRUE(logon.accepted);
  EXPECT_TRUE(logon.upgraded);
  // The user is sought again before the password is read, so the check does not depend on where
  // VerifyLogon left the table.
  ASSERT_TRUE(On(users, 2));
  EXPECT_TRUE(IsStoredForm(users.fieldGet("PASSWORD").text()));
}

}  // namespace
}  // namespace didodevo
