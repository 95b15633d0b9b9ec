// Branches, contacts, the follow-up counters, lock-out dates and the client
// history: the branch texts, unique portal user ids, the contact tags and
// password, counters that refuse to wrap, and the history line.
#include <gtest/gtest.h>
#include <sodium.h>

#include <string>
#include <vector>

#include "didodevo/data/clients/branch.h"
#include "didodevo/data/clients/branch_data.h"
#include "didodevo/data/clients/state_not.h"
#include "didodevo/data/clients/speedpay.h"
#include "didodevo/data/clients/scanned.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/clients/bank_account.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/contact.h"
#include "didodevo/data/clients/crm.h"
#include "didodevo/data/clients/dates.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/password_hash.h"
#include "didodevo/data/settings/users.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/tables/column_row.h"
#include "peldll/tables/row_lock.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/data_folder_fixture.h"

namespace didodevo {
namespace {

using runtime::Date;
using runtime::Value;
using testing::DataFolder;

// Each class opens in the order its callers rely on (none: natural order).
TEST(ClientTableClasses, EachOpensInItsFirstOrder) {
  DataFolder folder;
  // Eleven files serve the fourteen objects below: CLIENTLOOKUP, CLIENTPARENT and CONTACTCLI get
  // none of their own here. All files must exist before the first object is opened.
  for (const peldll::TableDesc* d :
       {&CLIENT::Description(), &BRANCH::Description(), &CONTACT::Description(), &CRM::Description(),
        &DATES::Description(), &HISTORY::Description(), &PAYMENT::Description(), &SPEEDPAY::Description(),
        &BANKACCOUNT::Description(), &STATENOT::Description(), &SCANNED::Description()}) {
    folder.Create(*d);
  }
  // A table that did not open gives its status message in place of a tag, so the comparison fails
  // with the reason shown. Order number 0 is answered with an empty string before orderInfo is
  // asked, as it has no tag.
  auto tag = [](peldll::TableObject& t) -> std::string {
    if (!t.isOpen()) return "not open: " + t.status().message();
    return t.orderNumber() == 0 ? std::string() : t.table().orderInfo(t.orderNumber()).tag.name;
  };
  CLIENT client;
  CLIENTLOOKUP lookup;
  CLIENTPARENT parent;
  BRANCH branch;
  CONTACT contact;
  CONTACTCLI contacts;
  CRM crm;
  DATES dates;
  HISTORY history;
  PAYMENT payment;
  SPEEDPAY speedpay;
  BANKACCOUNT bank;
  STATENOT notes;
  SCANNED scanned;
  const std::pair<peldll::TableObject*, const char*> cases[] = {
      {&client, "CLNAME"},     {&lookup, "CLREF"}, {&parent, "CLREF"},   {&branch, "CLIENTREF"}, {&contact, "CONAME"},
      {&contacts, "CCONTREF"}, {&crm, ""},         {&dates, "LOCKDATE"}, {&history, ""},         {&payment, "PPREF"},
      {&speedpay, ""},         {&bank, "ACCNAME"}, {&notes, "TITLE"},    {&scanned, "CLIREF"}};
  for (const auto& [table, expected] : cases) {
    // Compared in capitals, so the letter case of a tag's name does not matter.
    EXPECT_EQ(runtime::Upper(tag(*table)), expected) << table->cName;
  }
}

// The five address lines and the postcode of one branch, with the line expected from them. The
// postcode is a number, and 0 stands for none.
struct BranchCase {
  const char *addr1, *addr2, *addr3, *addr4, *addr5;
  double postcode;
  const char* address;
};

// The first case joins ADDR1 and ADDR2 with a blank, sets ", " before ADDR4, and adds ADDR5 and
// the postcode with blanks. The comma appears only when something stands before ADDR4: Penrith
// alone stays "Penrith". The blank before ADDR2 and before the postcode stays even when nothing
// precedes it, so trimming the finished line would fail the cases " 14 Smith Street" and " 800".
// Postcode 800 is not filled up to four digits.
TEST(BranchTable, ShowsTheAddressAsOneLine) {
  DataFolder folder;
  folder.Create(BRANCH::Description());
  const BranchCase cases[] = {
      {"Unit 2", "14 Smith Street", "", "Penrith", "NSW", 2750, "Unit 2 14 Smith Street, Penrith NSW 2750"},
      {"", "", "", "Penrith", "", 0, "Penrith"},
      {"Unit 2", "", "", "", "NSW", 0, "Unit 2 NSW"},
      {"", "14 Smith Street", "", "", "", 0, " 14 Smith Street"},
      {"", "", "", "", "", 800, " 800"},
      {"", "", "", "", "", 0, ""},
      {"  Dock 3 ", "", " Gate B", " Botany ", "NSW", 2019, "Dock 3 Gate B, Botany NSW 2019"},
  };
  BRANCH b;
  ASSERT_TRUE(b.isOpen()) << b.status().message();
  for (const BranchCase& k : cases) {
    ASSERT_TRUE(peldll::AppendRow(b.table()));
    ASSERT_TRUE(b.fieldPut("ADDR1", Value(std::string(k.addr1))) && b.fieldPut("ADDR2", Value(std::string(k.addr2))) &&
                b.fieldPut("ADDR3", Value(std::string(k.addr3))) && b.fieldPut("ADDR4", Value(std::string(k.addr4))) &&
                b.fieldPut("ADDR5", Value(std::string(k.addr5))) && b.fieldPut("POSTCODE", Value(k.postcode)));
    EXPECT_EQ(b.SHOWADDRESS(), k.address) << k.address;
    // Each case is appended, filled, read while its row is current, and then released before the
    // next one is appended.
    ASSERT_TRUE(peldll::Release(b.table()));
  }
}

// The three answers must also work on a file made before their columns existed: a missing text
// column reads as empty and a missing logical one as false, so such a file can be used without
// being rebuilt.
TEST(BranchTable, LabelTicketAndCorrespondenceTrimmedAndEmptyOnAnOlderFile) {
  DataFolder folder;
  folder.Create(BRANCH::Description());
  {
    BRANCH b;
    ASSERT_TRUE(peldll::AppendRow(b.table()));
    ASSERT_TRUE(b.fieldPut("LABELFILE", Value(std::string("  labels/north.lbl  "))) &&
                b.fieldPut("TICKETFILE", Value(std::string(" tickets/north.tkt"))) &&
                b.fieldPut("LUSEBRANCH", Value(true)));
    EXPECT_EQ(b.SHOWLABEL(), "labels/north.lbl");
    EXPECT_EQ(b.SHOWTICKET(), "tickets/north.tkt");
    EXPECT_TRUE(b.SHOWBRANCH());
    ASSERT_TRUE(peldll::Release(b.table()));
  }
  DataFolder older;
  xbase::TableSpec spec = BRANCH::Description().Spec();
  // Keeps the first 13 columns of today's description, so this depends on columns being added at
  // its end and not among these 13.
  spec.fields.resize(13);  // before the label, ticket and correspondence columns
  older.Create(spec);
  BRANCH b;
  ASSERT_TRUE(b.isOpen()) << b.status().message();
  ASSERT_TRUE(peldll::AppendRow(b.table()));
  ASSERT_TRUE(b.fieldPut("BRANCHNAME", Value(std::string("Old"))));
  EXPECT_EQ(b.SHOWLABEL(), "");
  EXPECT_EQ(b.SHOWTICKET(), "");
  EXPECT_FALSE(b.SHOWBRANCH());
  ASSERT_TRUE(peldll::Release(b.table()));
}

// The branches as the program holds them: one entry per live record in
// record order, whatever order the table opens in; lookups by reference.
TEST(BranchData, EntriesInRecordOrderAndLookupsByReference) {
  DataFolder folder;
  folder.Create(BRANCH::Description());
  {
    // A file without records gives no entries, and is not an error.
    BRANCHDATA none;
    EXPECT_EQ(none.GETBRANCHCOUNT(), 0);
    EXPECT_TRUE(none.GETBRANCHARRAY().empty());
  }
  {
    BRANCH b;
    const struct {
      const char* name;
      double ref;
      const char* label;
    } rows[] = {{" Zeta ", 5, " z.lbl "}, {"Alpha", 3, ""}, {"Gone", 9, ""}, {"Mid", 4, "m.lbl"}};
    // The references 5, 3, 9, 4 and the names are deliberately unsorted: sorted by name or by
    // reference the result would be Alpha, Mid, Zeta, while record order gives Zeta, Alpha, Mid.
    for (const auto& r : rows) {
      ASSERT_TRUE(peldll::AppendRow(b.table()));
      ASSERT_TRUE(b.fieldPut("BRANCHNAME", Value(std::string(r.name))) && b.fieldPut("BRANCHREF", Value(r.ref)) &&
                  b.fieldPut("LABELFILE", Value(std::string(r.label))));
      // Deleted while the row is still held, before the release below.
      if (r.ref == 9) {
        ASSERT_TRUE(b.table().deleteRecord());
      }
      ASSERT_TRUE(peldll::Release(b.table()));
    }
  }
  BRANCHDATA data;
  ASSERT_EQ(data.GETBRANCHCOUNT(), 3);
  EXPECT_EQ(data.GETBRANCHARRAY(),
            (std::vector<std::pair<std::string, double>>{{"Zeta", 5}, {"Alpha", 3}, {"Mid", 4}}));
  EXPECT_EQ(data.GETLABELFILE(5), "z.lbl");
  // GETPOINTER tells which entry the last lookup found, counted from 1 among the entries and not
  // by record number: Mid is record 4 but entry 3, since the deleted record has no entry. A lookup
  // that finds nothing sets it to 0, so it must be read before the next lookup.
  EXPECT_EQ(data.GETPOINTER(), 1);
  EXPECT_EQ(data.GETBRANCHNAME(4), "Mid");
  EXPECT_EQ(data.GETPOINTER(), 3);
  EXPECT_EQ(data.GETBRANCHNAME(9), "") << "a deleted branch has no entry";
  EXPECT_EQ(data.GETPOINTER(), 0);
  EXPECT_EQ(data.GETCUTTINGTICKETFILE(77), "");
}

// Gives each test a new folder with an empty CONTACT file. Add and InTag open a CONTACT of their
// own, so what they write and read goes through the file and not through the object a test holds.
class ContactTable : public ::testing::Test {
 protected:
  void SetUp() override { folder_.Create(CONTACT::Description()); }

  // Appends one contact and returns its record number. The checks are EXPECT and not ASSERT
  // because a function that returns a value cannot use ASSERT, so a failed write is reported but
  // the function carries on.
  uint32_t Add(double clientRef, double contactRef, const char* userId, const char* surname, const char* firstName = "",
               bool primary = false) {
    CONTACT c;
    EXPECT_TRUE(peldll::AppendRow(c.table()));
    EXPECT_TRUE(c.fieldPut("CLIENTREF", Value(clientRef)) && c.fieldPut("CONTACTREF", Value(contactRef)) &&
                c.fieldPut("USERID", Value(std::string(userId))) &&
                c.fieldPut("SEARCHNAME", Value(std::string(surname))) &&
                c.fieldPut("FIRSTNAME", Value(std::string(firstName))) && c.fieldPut("PRIMARY", Value(primary)));
    // Read before the release, while the new row is certainly the current one.
    const uint32_t recno = c.recNo();
    EXPECT_TRUE(peldll::Release(c.table()));
    return recno;
  }

  // Lists the record numbers a tag holds, in the tag's order. Records that don't meet the tag's
  // condition are missing from the list, which is how the tests see who qualifies.
  std::vector<uint32_t> InTag(const char* tag) {
    CONTACT c;
    std::vector<uint32_t> recnos;
    EXPECT_TRUE(c.setOrder(std::string_view(tag))) << tag;
    for (bool ok = c.goTop(); ok && !c.eof(); ok = c.skip(1)) recnos.push_back(c.recNo());
    return recnos;
  }

  DataFolder folder_;
};

// ownRef is the CONTACTREF of the contact the id is meant for, so that its own record does not
// count as taken; 0 matches none of the contacts in the test.
struct UserIdCase {
  const char* name;
  const char* userId;
  double ownRef;
  bool free;
};

// Blanks and letter case are ignored, but the whole id must match. "JSMITH" with ownRef 1 finds
// only contact 1 itself and is free; "  jsmith " with ownRef 9 finds contact 1, which is another,
// and is refused. The empty id is free although contact 3 already has it, because any number of
// contacts may have no log-on.
TEST_F(ContactTable, APortalUserIdIsFreeOnlyWhenNoOtherContactHasIt) {
  Add(10, 1, "jsmith", "Smith");
  Add(10, 2, "JSMITH2", "Smith");
  Add(11, 3, "", "Nobody");
  const UserIdCase cases[] = {
      {"taken, in another letter case", "JSmith", 0, false},
      {"taken, with blanks around it", "  jsmith ", 9, false},
      {"the contact's own id", "JSMITH", 1, true},
      {"an id that only begins another", "JSMIT", 0, true},
      {"an id another begins with", "jsmith2", 1, false},
      {"new", "ajones", 0, true},
      {"empty: no log-on", "", 0, true},
  };
  CONTACT c;
  // Sets an order and a record that the checks must leave alone: a form asking whether an id is
  // free would otherwise lose its place.
  ASSERT_TRUE(c.setOrder("CONAME"));
  ASSERT_TRUE(c.goTo(3));
  for (const UserIdCase& k : cases) EXPECT_EQ(c.USERIDFREE(k.userId, k.ownRef), k.free) << k.name;
  EXPECT_EQ(c.recNo(), 3u) << "the table stays where it was";
  EXPECT_EQ(c.orderNumber(), 1);
}

// An exact search: "ANN" does not find anne and leaves the table at its end. The contact without
// an id is not in the USERID tag at all, so an empty id typed at log-on cannot reach its record.
TEST_F(ContactTable, ThePortalFindsAUserIdInAnyCaseAndNeverAnEmptyOne) {
  Add(10, 1, "", "Blank");
  uint32_t anne = Add(10, 2, "anne", "Anne");
  CONTACT c;
  EXPECT_TRUE(c.SeekUserId("ANNE  "));
  EXPECT_EQ(c.recNo(), anne);
  EXPECT_FALSE(c.SeekUserId("ANN"));
  EXPECT_TRUE(c.eof());
  EXPECT_FALSE(c.SeekUserId(""));
  EXPECT_EQ(InTag("USERID"), (std::vector<uint32_t>{anne}));
}

// Of the four contacts, Brown is not primary and Orphan has no client, so the primary tag keeps
// two. Each given name tag must leave out one of the four.
TEST_F(ContactTable, PrimaryAndGivenNameTagsHoldOnlyTheContactsThatQualify) {
  uint32_t first = Add(10, 1, "", "Smith", "Ann", true);
  uint32_t second = Add(10, 2, "", "Jones", "", true);
  Add(10, 3, "", "Brown", "Cy", false);
  Add(0, 4, "", "Orphan", "Di", true);
  EXPECT_EQ(InTag("primary"), (std::vector<uint32_t>{first, second}));
  EXPECT_EQ(InTag("cofirst").size(), 3u);
  EXPECT_EQ(InTag("clfirst").size(), 3u);
  CONTACT c;
  ASSERT_TRUE(c.setOrder("primary"));
  // Smith and Jones are both primary for client 10 and share the key, so the seek has to choose
  // between them.
  EXPECT_TRUE(c.seek(Value(10)));
  EXPECT_EQ(c.recNo(), first) << "the lower record number";
  ASSERT_TRUE(c.goTo(first) && peldll::LockRow(c.table()));
  // Clearing the flag must take the record out of the tag at once, without a rebuild of the index.
  // InTag then looks with a fresh opening.
  ASSERT_TRUE(c.fieldPut("PRIMARY", Value(false)));
  ASSERT_TRUE(peldll::Release(c.table()));
  EXPECT_EQ(InTag("primary"), (std::vector<uint32_t>{second}));
  ASSERT_TRUE(c.setOrder("CLIENTREF"));
  // The key is the client number right-aligned in six places, followed by the surname in capitals:
  // "    10BROWN". A seek with the number unpadded would not match.
  EXPECT_TRUE(c.seek(Value(runtime::Str(10, 6) + "BROWN")));
}

TEST_F(ContactTable, TheContactListNamesEachContactsClient) {
  // The fixture creates only CONTACT, and this list also looks up names in CLIENT.
  folder_.Create(CLIENT::Description());
  {
    CLIENT c;
    ASSERT_TRUE(peldll::AppendRow(c.table()));
    ASSERT_TRUE(c.fieldPut("CLIENTREF", Value(10)) && c.fieldPut("SEARCHNAME", Value(std::string("Harbour Glass"))));
    ASSERT_TRUE(peldll::Release(c.table()));
  }
  Add(10, 2, "", "Zed");
  Add(11, 1, "", "Young");
  Add(0, 3, "", "Nobody's");
  CONTACTCLI c;
  // The contacts were added with the numbers 2, 1 and 3, so contact number order starts at the
  // second record, whose client 11 does not exist. An unknown client and client number 0 both show
  // an empty name.
  ASSERT_TRUE(c.isOpen());
  EXPECT_EQ(c.fieldGet("CONTACTREF").number(), 1) << "in contact number order";
  EXPECT_EQ(c.SHOWCLIENT(), "") << "client 11 is not found";
  ASSERT_TRUE(c.skip(1));
  EXPECT_EQ(c.SHOWCLIENT(), "Harbour Glass");
  ASSERT_TRUE(c.skip(1));
  EXPECT_EQ(c.SHOWCLIENT(), "");
}

TEST_F(ContactTable, ThePortalPasswordIsAHashTheFullNameJoinsBothNames) {
  uint32_t recno = Add(10, 1, "anne", "Smith", "Anne Marie");
  CONTACT c;
  ASSERT_TRUE(c.goTo(recno) && peldll::LockRow(c.table()));
  std::string message;
  // The new hash goes into the current row, so the row is locked before and released after.
  ASSERT_TRUE(c.SetPassword("Gl4ss!", &message)) << message;
  ASSERT_TRUE(peldll::Release(c.table()));
  EXPECT_TRUE(IsStoredForm(c.fieldGet("PASSWORD").text()));
  // Blanks around the typed password are ignored, its letter case is not.
  EXPECT_EQ(c.VerifyPortalPassword(" Gl4ss! "), Verdict::kVerified);
  EXPECT_EQ(c.VerifyPortalPassword("gl4ss!"), Verdict::kRefused);
  EXPECT_EQ(c.FULLNAME(), "Smith, Anne Marie");
  ASSERT_TRUE(peldll::LockRow(c.table()));
  // An empty password clears the stored one; after that the old password is refused.
  ASSERT_TRUE(c.SetPassword(""));
  ASSERT_TRUE(peldll::Release(c.table()));
  EXPECT_EQ(c.VerifyPortalPassword("Gl4ss!"), Verdict::kRefused) << "cleared";
}

// A password an older folder kept in the clear is taken once and stored as
// its hash: a wrong try leaves it, a record held elsewhere keeps it clear
// until a later use, and the hash then answers as any other.
TEST_F(ContactTable, AClearPortalPasswordBecomesItsHashAtItsFirstUse) {
  const struct {
    const char* name;
    const char* typed;
    bool heldElsewhere;
    Verdict first;
    bool hashedAfter;
  } cases[] = {{"the right password", " Old9 ", false, Verdict::kVerifiedClear, true},
               {"a wrong one", "old9", false, Verdict::kRefused, false},
               {"held on another workstation", "Old9", true, Verdict::kVerifiedClear, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case adds another contact with the same numbers and user id, so the record is reached
    // by its record number and not by a seek.
    const uint32_t recno = Add(10, 1, "anne", "Smith");
    {
      CONTACT t;
      ASSERT_TRUE(t.goTo(recno) && peldll::LockRow(t.table()));
      // Written straight into the column, as SetPassword would store a hash.
      ASSERT_TRUE(t.fieldPut("PASSWORD", runtime::Value(std::string("Old9"))));
      ASSERT_TRUE(peldll::Release(t.table()));
    }
    // Declared outside the condition so that its lock lasts while mine verifies. The log-on must
    // still succeed then; only storing the hash has to wait.
    CONTACT other;
    if (c.heldElsewhere) {
      ASSERT_TRUE(other.goTo(recno) && peldll::LockRow(other.table()));
    }
    CONTACT mine;
    ASSERT_TRUE(mine.goTo(recno));
    EXPECT_EQ(mine.VerifyPortalPassword(c.typed), c.first);
    if (c.heldElsewhere) {
      ASSERT_TRUE(peldll::Release(other.table()));
    }
    CONTACT fresh;
    ASSERT_TRUE(fresh.goTo(recno));
    EXPECT_EQ(IsStoredForm(runtime::AllTrim(fresh.fieldGet("PASSWORD").text())), c.hashedAfter);
    // This use stores the hash if the first did not. In the held case the password is still clear,
    // so the first call answers kVerifiedClear and, with the record now free, replaces it; the
    // second call then meets the hash and answers kVerified. After the wrong try it goes the same
    // way.
    EXPECT_EQ(fresh.VerifyPortalPassword("Old9"), c.hashedAfter ? Verdict::kVerified : Verdict::kVerifiedClear);
    EXPECT_EQ(fresh.VerifyPortalPassword("Old9"), Verdict::kVerified) << "hashed by now";
  }
}

// A hash with the limits of an earlier version verifies as it is and is
// stored again with today's at its use, unless the record is held elsewhere
// (then at a later use); a wrong try changes nothing.
TEST_F(ContactTable, AnEarlierHashIsStoredAgainWithTodaysLimitsAtItsUse) {
  char earlier[crypto_pwhash_argon2id_STRBYTES];
  // One more pass than the interactive limit makes this hash differ from today's limits. The text
  // libsodium writes carries its own salt and limits, so it can be verified whatever limits are in
  // use now. The 4 is the length of the password.
  ASSERT_EQ(crypto_pwhash_argon2id_str(earlier, "Old9", 4, crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE + 1,
                                       crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE),
            0);
  const struct {
    const char* name;
    const char* typed;
    bool heldElsewhere;
    Verdict first;
    bool todaysAfter;
  } cases[] = {{"the right password", " Old9 ", false, Verdict::kVerified, true},
               {"a wrong one", "old9", false, Verdict::kRefused, false},
               {"held on another workstation", "Old9", true, Verdict::kVerified, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t recno = Add(10, 1, "anne", "Smith");
    {
      CONTACT t;
      ASSERT_TRUE(t.goTo(recno) && peldll::LockRow(t.table()));
      // The complete text must reach the column, since a hash cut short does not verify.
      ASSERT_TRUE(peldll::PutWholeText(t, "PASSWORD", earlier));
      ASSERT_TRUE(peldll::Release(t.table()));
    }
    CONTACT other;
    if (c.heldElsewhere) {
      ASSERT_TRUE(other.goTo(recno) && peldll::LockRow(other.table()));
    }
    CONTACT mine;
    ASSERT_TRUE(mine.goTo(recno));
    // The verdict is kVerified whether or not the hash is stored again, so only the stored text
    // examined below shows the difference.
    EXPECT_EQ(mine.VerifyPortalPassword(c.typed), c.first);
    if (c.heldElsewhere) {
      ASSERT_TRUE(peldll::Release(other.table()));
    }
    CONTACT fresh;
    ASSERT_TRUE(fresh.goTo(recno));
    const std::string stored = runtime::AllTrim(fresh.fieldGet("PASSWORD").text());
    EXPECT_EQ(HashedWithOtherLimits(stored), !c.todaysAfter);
    // Where nothing was to be stored, the text must be the very same. A new hash always differs,
    // even for the same password, because it gets a new salt.
    EXPECT_EQ(stored == earlier, !c.todaysAfter);
    // For the two cases not yet stored again, this use does it, now that no one holds the record.
    // The later object reads the result from the file.
    EXPECT_EQ(fresh.VerifyPortalPassword("Old9"), Verdict::kVerified);
    CONTACT later;
    ASSERT_TRUE(later.goTo(recno));
    EXPECT_FALSE(HashedWithOtherLimits(later.fieldGet("PASSWORD").text())) << "stored again by now";
  }
}

// Keeps the log inside the test's folder and replaces the pause between lock tries by one that
// does nothing, so a test with a held lock does not wait.
class CrmTable : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Create(CRM::Description());
    pel3dll::SetLogFilePath(folder_.path() + "glass.log");
    pel3dll::SetLockPause([](int) {});
  }
  // The pause is kept outside the fixture and would otherwise stay in force for the tests that
  // follow.
  void TearDown() override { pel3dll::SetLockPause({}); }
  DataFolder folder_;
};

// The counters live in the single record of the file, which the first opening adds. A counter
// gives the stored number plus one and stores it, so two objects on the same file continue one
// count: after 1, 2 and 3 the other gets 4. Names work in any letter case. Since the first number
// is 1, an answer of 0 can mean that no number was given.
TEST_F(CrmTable, OpeningGivesTheFileItsRecordAndCountersRunFromOneEachOnItsOwn) {
  {
    CRM crm;
    ASSERT_TRUE(crm.isOpen()) << crm.status().message();
    EXPECT_EQ(crm.recCount(), 1u);
  }
  CRM crm;
  EXPECT_EQ(crm.recCount(), 1u) << "a second opening adds none";
  EXPECT_EQ(crm.GETCOUNTER("PROREF"), 1);
  EXPECT_EQ(crm.GETCOUNTER("PROREF"), 2);
  EXPECT_EQ(crm.GETCOUNTER("proref"), 3);
  EXPECT_EQ(crm.GETCOUNTER("TASKREF"), 1);
  CRM other;
  EXPECT_EQ(other.GETCOUNTER("PROREF"), 4) << "another workstation continues the count";
  EXPECT_EQ(crm.fieldGet("MEETREF").number(), 0);
  EXPECT_EQ(crm.GETCOUNTER("NOSUCH"), 0);
  EXPECT_EQ(crm.GETCOUNTER("FOLLBROK"), 0);
}

TEST_F(CrmTable, AFullCounterRefusesInsteadOfWrappingToNumbersInUse) {
  CRM crm;
  ASSERT_TRUE(peldll::LockRow(crm.table()));
  // One below the largest number the column can hold, so that the next call gives the last one and
  // the call after it must refuse.
  ASSERT_TRUE(crm.fieldPut("MEETREF", Value(99999998)));
  // Released so that the counter can be taken as in normal use, when the row is not already held.
  ASSERT_TRUE(peldll::Release(crm.table()));
  EXPECT_EQ(crm.GETCOUNTER("MEETREF"), 99999999);
  std::string refusal;
  EXPECT_EQ(crm.GETCOUNTER("MEETREF", &refusal), 0);
  EXPECT_EQ(refusal, "Counter MEETREF - File : CRM is full: its largest number 99999999 is given out");
  EXPECT_EQ(crm.fieldGet("MEETREF").number(), 99999999);
  EXPECT_EQ(crm.GETCOUNTER("MEETREF"), 0) << "and stays refused";
}

// The refused try must not use up a number: once the lock is gone, the count still starts at 1.
TEST_F(CrmTable, ALockHeldElsewhereGivesNoNumberAndChangesNothing) {
  CRM holder;
  ASSERT_TRUE(peldll::LockRow(holder.table()));
  CRM crm;
  EXPECT_EQ(crm.GETCOUNTER("PROREF"), 0);
  ASSERT_TRUE(peldll::Release(holder.table()));
  EXPECT_EQ(crm.GETCOUNTER("PROREF"), 1);
}

// The settings counters clients, contacts, branches and bank accounts are
// numbered from: each gives its largest number once and then refuses, with
// the counter named, instead of starting again at numbers in use.
TEST(SettingsCounters, TheNumbersOfClientsContactsBranchesAndAccountsNeverWrap) {
  DataFolder folder;
  folder.Create(GCP::Description());
  pel3dll::SetLogFilePath(folder.path() + "glass.log");
  GCP gcp;
  ASSERT_TRUE(peldll::AppendRow(gcp.table()));
  // The largest number follows from the column's width: BRANCHREF has four digits and ends at
  // 9999, the others have six.
  const std::pair<const char*, int64_t> counters[] = {
      {"CLIENTREF", 999999}, {"CONTACTREF", 999999}, {"BRANCHREF", 9999}, {"ACCREF", 999999}};
  for (const auto& [field, largest] : counters) {
    // Each counter is set one below its end, gives that last number, then refuses with 0 and keeps
    // its value, so the refusal repeats and does not lead back to 1.
    ASSERT_TRUE(gcp.fieldPut(field, Value(static_cast<double>(largest - 1))));
    EXPECT_EQ(pel3dll::GetNextReference(gcp, field), largest) << field;
    std::string refusal;
    EXPECT_EQ(pel3dll::GetNextReference(gcp, field, &refusal), 0) << field;
    EXPECT_EQ(refusal, "Counter " + std::string(field) + " - File : GCP is full: its largest number " +
                           std::to_string(largest) + " is given out");
    EXPECT_EQ(gcp.fieldGet(field).number(), largest) << field << " stays";
  }
  ASSERT_TRUE(peldll::Release(gcp.table()));
}

// A date is locked out simply by having a record. The 26th is appended before the 25th, so the
// last checks show that the walk follows the dates and not the record numbers.
TEST(DatesTable, ADateIsLockedOutWhenItsSeekSucceeds) {
  DataFolder folder;
  folder.Create(DATES::Description());
  DATES d;
  ASSERT_TRUE(d.isOpen());
  for (const Date& day : {Date::FromYmd(2025, 12, 26), Date::FromYmd(2025, 12, 25), Date::FromYmd(2026, 1, 1)}) {
    ASSERT_TRUE(peldll::AppendRow(d.table()));
    ASSERT_TRUE(d.fieldPut("LOCKDATE", Value(day)) && d.fieldPut("ROLLEX", Value(day.day() == 1)));
    ASSERT_TRUE(peldll::Release(d.table()));
  }
  EXPECT_FALSE(d.seek(Value(Date::FromYmd(2025, 12, 24))));
  // The seek also places the table on the day's record, so its other columns can be read at once.
  EXPECT_TRUE(d.seek(Value(Date::FromYmd(2025, 12, 25))));
  EXPECT_EQ(d.fieldGet("REASON").number(), 0);
  // A month's lock-outs from a soft seek on its first day, in date order.
  ASSERT_TRUE(d.seek(Value(Date::FromYmd(2025, 12, 1)), true) || !d.eof());
  EXPECT_EQ(d.fieldGet("LOCKDATE").date(), Date::FromYmd(2025, 12, 25));
  ASSERT_TRUE(d.skip(1));
  EXPECT_EQ(d.fieldGet("LOCKDATE").date(), Date::FromYmd(2025, 12, 26));
}

// An amount of 0 adds nothing to the text, which only loses its trailing blanks. Other amounts are
// right-aligned in 14 places after the $, enough for 999,999,999.99; a larger one gets 18 places,
// so 1,234,567,890.00 stands after two blanks and no digit is lost.
TEST(HistoryTable, ALineCarriesItsTextAmountUserAndTime) {
  EXPECT_EQ(HISTORY::LineText("Credit Limit Altered   ", 0), "Credit Limit Altered");
  EXPECT_EQ(HISTORY::LineText("Payment", 1234.5), "Payment - Amount : $      1,234.50");
  EXPECT_EQ(HISTORY::LineText("Refund", -20), "Refund - Amount : $        -20.00");
  EXPECT_EQ(HISTORY::LineText("Sale", 1234567890), "Sale - Amount : $  1,234,567,890.00") << "the $ kept";
  EXPECT_EQ(HISTORY::LineText("Sale", 999999999.99), "Sale - Amount : $999,999,999.99");

  DataFolder folder;
  folder.Create(HISTORY::Description());
  HISTORY h;
  ASSERT_TRUE(h.isOpen()) << h.status().message();
  // The pay number of the current user, which SAVEDATA writes into the line.
  pel3dll::SetPayno(42);
  xbase::Table client;  // any row source with a CLIENTREF stands for the client
  xbase::TableSpec spec;
  spec.fields = {{"CLIENTREF", 'N', 6, 0}};
  ASSERT_TRUE(xbase::Table::Create(folder.path() + "c.dbf", spec).ok());
  ASSERT_TRUE(client.open(folder.path() + "c.dbf").ok());
  ASSERT_TRUE(client.append() && client.fieldPut("CLIENTREF", Value(77)));

  ASSERT_TRUE(peldll::AppendRow(h.table()));
  // SAVEDATA fills the current row and leaves appending and releasing to the caller. Without an
  // order, ORDER is stored as 0; system = true leaves INTFLAG false.
  ASSERT_TRUE(h.SAVEDATA(&client, nullptr, "Stop Credit", {.amount = 0, .system = true, .alert = true}));
  ASSERT_TRUE(peldll::Release(h.table()));
  ASSERT_TRUE(peldll::AppendRow(h.table()));
  ASSERT_TRUE(h.SAVENOTIFICATION(77, 1001, "Order Delivered"));
  ASSERT_TRUE(peldll::Release(h.table()));

  ASSERT_TRUE(h.goTo(1));
  EXPECT_EQ(h.fieldGet("CLIENTREF").number(), 77);
  EXPECT_EQ(h.fieldGet("ORDER").number(), 0);
  EXPECT_EQ(h.fieldGet("DESCRIPT").text(), "Stop Credit");
  EXPECT_TRUE(h.fieldGet("ALERTFLAG").logic());
  EXPECT_FALSE(h.fieldGet("INTFLAG").logic()) << "written by the system";
  EXPECT_EQ(h.fieldGet("PAY_NO").number(), 42);
  EXPECT_EQ(h.fieldGet("EVENTDATE").date(), Date::Today());
  EXPECT_EQ(h.fieldGet("EVENTTIME").text().size(), 8u);
  // The alert line is found by its client's number in the tag of alerts.
  ASSERT_TRUE(h.setOrder("hisalert"));
  EXPECT_TRUE(h.seek(Value(77)));
  ASSERT_TRUE(h.setOrder("histnote"));
  ASSERT_TRUE(h.goTop());
  // The first line in histnote is the notification, record 2, and not the earlier line from
  // SAVEDATA.
  EXPECT_EQ(h.recNo(), 2u);
  EXPECT_EQ(h.fieldGet("ORDER").number(), 1001);
  ASSERT_TRUE(h.setOrder("hisorder"));
  // The order number is sought as text, right-aligned in eight places.
  EXPECT_TRUE(h.seek(Value(runtime::Str(1001, 8))));
}

TEST(HistoryTable, HistoryListsNameTheClientAndTheUser) {
  DataFolder folder;
  folder.Create(HISTORY::Description());
  folder.Create(CLIENT::Description());
  folder.Create(USERS::Description());
  {
    CLIENT c;
    ASSERT_TRUE(peldll::AppendRow(c.table()));
    ASSERT_TRUE(c.fieldPut("CLIENTREF", Value(77)) && c.fieldPut("SEARCHNAME", Value(std::string("Harbour Glass "))));
    ASSERT_TRUE(peldll::Release(c.table()));
    USERS u;
    ASSERT_TRUE(peldll::AppendRow(u.table()));
    ASSERT_TRUE(u.fieldPut("PAY_NO", Value(42)) && u.fieldPut("SURNAME", Value(std::string("JONES"))) &&
                u.fieldPut("CNAMES", Value(std::string("BOB"))));
    ASSERT_TRUE(peldll::Release(u.table()));
    HISTORY h;
    const std::pair<double, double> lines[] = {{77, 42}, {78, 0}, {0, 43}};
    for (const auto& [client, payNo] : lines) {
      ASSERT_TRUE(peldll::AppendRow(h.table()));
      ASSERT_TRUE(h.fieldPut("CLIENTREF", Value(client)) && h.fieldPut("PAY_NO", Value(payNo)));
      ASSERT_TRUE(peldll::Release(h.table()));
    }
  }
  HISTORYCLIENT h;
  const std::pair<const char*, const char*> expected[] = {
      {"Harbour Glass", "Bob Jones"}, {"Client Not Found", "System"}, {"Client Not Found", "System"}};
  // Record numbers start at 1 and the expected pairs at 0, hence i - 1.
  for (uint32_t i = 1; i <= 3; ++i) {
    ASSERT_TRUE(h.goTo(i));
    EXPECT_EQ(h.SHOWCLIENTNAME(), expected[i - 1].first) << i;
    EXPECT_EQ(h.SHOWUSERNAME(), expected[i - 1].second) << i;
  }
}

}  // namespace
}  // namespace didodevo
