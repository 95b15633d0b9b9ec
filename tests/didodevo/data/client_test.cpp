// The client table: remaining credit, the conditional tags (a closed
// client, refer and stop credit, sales person by last order date), the
// ageing buckets and their twins, notification bits, price levels and the
// portal password; the rules over plain values as tables of cases.
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/client_rules.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/settings/users.h"
#include "peldll/tables/tables.h"
#include "peldll/tables/row_lock.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/data_folder_fixture.h"

namespace didodevo {
namespace client_test {

using runtime::Date;
using runtime::Value;
using testing::DataFolder;

using Fields = std::map<std::string, Value>;

// Runs the client table and its rules against a new, empty table for each test. Add writes one
// record, releases it and returns its number; the test then opens an object of its own and moves
// to that number, so values are read back from the table. InTag walks one index order and returns
// the names it holds. Tests that change an existing row lock it first and release it afterwards.
// Those that need code lists, users or payments create these tables before adding rows to them.
// The last tests call the plain rule functions and need no table at all.
class ClientTable : public ::testing::Test {
 protected:
  void SetUp() override { folder_.Create(CLIENT::Description()); }

  // Appends a client with these fields; returns its record number.
  uint32_t Add(const Fields& fields) {
    CLIENT c;
    // A function that returns a value cannot use the ASSERT macros of googletest, so a failed open
    // or append is recorded here and the code runs on.
    EXPECT_TRUE(c.isOpen()) << c.status().message();
    EXPECT_TRUE(peldll::AppendRow(c.table()));
    // Columns the caller leaves out keep the blank value of the appended row, which reads back as
    // 0 or as empty text; several tests lean on that, such as the price levels and the tooltip.
    for (const auto& [name, value] : fields) EXPECT_TRUE(c.fieldPut(name, value)) << name;
    // The number is taken while the object still stands on the new row; it is the handle by which
    // the test finds the row again.
    const uint32_t recno = c.recNo();
    EXPECT_TRUE(peldll::Release(c.table()));
    return recno;
  }

  // The names of the clients a tag holds, in its order.
  std::vector<std::string> InTag(const char* tag) {
    CLIENT c;
    std::vector<std::string> names;
    EXPECT_TRUE(c.setOrder(std::string_view(tag))) << tag;
    // The walk ends on a failed move as well as at the end of the tag. A tag without entries gives
    // an empty list, which the tests on closed clients rely on.
    for (bool ok = c.goTop(); ok && !c.eof(); ok = c.skip(1)) {
      // Text columns have a fixed width and come back padded with blanks, so names are trimmed
      // before they are compared.
      names.push_back(runtime::AllTrim(c.fieldGet("SEARCHNAME").text()));
    }
    return names;
  }

  DataFolder folder_;
};

// One record's limit and the five balances that count against it. Positive balances are owed and
// negative ones are credits; the order of the five is the one in which Exposure is filled.
struct CreditCase {
  const char* name;
  double limit, coverdue2, coverdue, cdue, ccurrent, booked;
  double expected;
};

TEST_F(ClientTable, CreditLimitIsTheLimitLessTheRealTimeExposureNeverBelowZero) {
  // The fifth case gives 5000 - (1000 + 500 + 500 + 1000 + 500) = 1500; with 2500 booked the sum
  // is 5500 and the -500 left becomes 0. The second shows that a negative limit is tested before
  // the subtraction: -1 - (-500) would otherwise offer 499 to a client on stop credit.
  const CreditCase cases[] = {
      {"refer", 0, 0, 0, 0, 0, 0, 0},
      {"stop credit whatever the balances", -1, -500, 0, 0, 0, 0, 0},
      {"closed", -2, 0, 0, 0, 0, 0, 0},
      {"below the closed value", -7, 0, 0, 0, 0, 0, 0},
      {"a limit with its exposure", 5000, 1000, 500, 500, 1000, 500, 1500},
      {"exposure past the limit gives 0, not -500", 5000, 1000, 500, 500, 1000, 2500, 0},
      {"credits raise what is left", 1000, 0, 0, 0, -250.5, 0, 1250.5},
      {"an empty record", 0, 0, 0, 0, 0, 0, 0},
  };
  for (const CreditCase& k : cases) {
    uint32_t recno = Add({{"SEARCHNAME", Value(std::string(k.name))},
                          {"LIMIT", Value(k.limit)},
                          {"COVERDUE2", Value(k.coverdue2)},
                          {"COVERDUE", Value(k.coverdue)},
                          {"CDUE", Value(k.cdue)},
                          {"CCURRENT", Value(k.ccurrent)},
                          {"BOOKED", Value(k.booked)}});
    CLIENT c;
    ASSERT_TRUE(c.goTo(recno));
    EXPECT_DOUBLE_EQ(c.CREDITLIMIT(), k.expected) << k.name;
    // The method on the record and the plain function get the same numbers, so a change to the
    // rule in one place alone fails here.
    EXPECT_DOUBLE_EQ(CreditLeft(k.limit, {k.coverdue2, k.coverdue, k.cdue, k.ccurrent, k.booked}), k.expected)
        << k.name;
  }
}

TEST_F(ClientTable, OpensOnTheNameTagAndTheLookupOnTheReference) {
  Add({{"CLIENTREF", Value(2)}, {"SEARCHNAME", Value(std::string("Alpha Glass"))}});
  // The lower reference goes to the client added second, so an object opened on the reference
  // order must start on Zulu Glazing and one opened on the names on Alpha Glass. Record order
  // could not give both.
  Add({{"CLIENTREF", Value(1)}, {"SEARCHNAME", Value(std::string("Zulu Glazing"))}});
  CLIENT c;
  EXPECT_EQ(runtime::AllTrim(c.fieldGet("SEARCHNAME").text()), "Alpha Glass");
  CLIENTLOOKUP lookup;
  EXPECT_EQ(lookup.CLIENTNAME(), "Zulu Glazing");
  EXPECT_EQ(lookup.SEEKCLIENT(2), "Alpha Glass");
  EXPECT_EQ(lookup.SEEKCLIENT(9), "n/a");
  // The answer is empty because the search for 9 just before missed and left the lookup on no
  // client. The order of these calls matters: straight after the search for 2, the same call would
  // stand on Alpha Glass.
  EXPECT_EQ(lookup.SEEKCLIENT(0), "") << "a reference of 0 names the client the table stands on";
}

TEST_F(ClientTable, RestrictedClientsAreThoseOnReferStopOrStrictlyBelowTheirExposure) {
  Add({{"SEARCHNAME", Value(std::string("Refer"))}, {"LIMIT", Value(0)}});
  Add({{"SEARCHNAME", Value(std::string("Stop"))}, {"LIMIT", Value(-1)}});
  Add({{"SEARCHNAME", Value(std::string("Closed"))}, {"LIMIT", Value(-2)}});
  // Exactly at the limit nothing is left, but the client is not over it: 5000 against 5000 stays
  // out of the tag, while 5000.01 in the next row gets in.
  Add({{"SEARCHNAME", Value(std::string("AtLimit"))}, {"LIMIT", Value(5000)}, {"CCURRENT", Value(5000)}});
  Add({{"SEARCHNAME", Value(std::string("Over"))}, {"LIMIT", Value(5000)}, {"CCURRENT", Value(5000.01)}});
  // A closed client is left out although its limit is negative like that of Stop. The names run
  // alphabetically; Over was added last and comes first.
  EXPECT_EQ(InTag("CLREFER"), (std::vector<std::string>{"Over", "Refer", "Stop"}));
}

TEST_F(ClientTable, AClosedClientIsReachedOnlyByNameReferencePostCodeSalesAndBranch) {
  // This client has a value in each column that the conditional tags look at and the next one has
  // none of them. Tags for a present value and tags for a missing one thus both have a candidate,
  // and only the limit of -2 can keep it out.
  Add({{"SEARCHNAME", Value(std::string("Closed"))},
       {"LIMIT", Value(-2)},
       {"INETUSERID", Value(std::string("CLOSED"))},
       {"POINTS", Value(3)},
       {"EMAILFLAG", Value(32)},
       {"PAY_NO", Value(4)},
       {"LASTORDER", Value(Date::FromYmd(2025, 1, 5))}});
  Add({{"SEARCHNAME", Value(std::string("Closed Too"))}, {"LIMIT", Value(-2)}});
  // These orders put no condition on the limit, so closed accounts can still be found through
  // them.
  for (const char* tag : {"CLNAME", "CLREF", "CLPOST", "CLYTD", "branch"}) {
    EXPECT_EQ(InTag(tag).size(), 2u) << tag;
  }
  // Tag names are matched without regard to case: SalesLO here is the tag that other tests select
  // as saleslo.
  for (const char* tag : {"CLREFER", "INET", "dareanot", "delarea", "cliemail", "nosalesrep", "salesrep", "LastOrd",
                          "SalesLO", "CLACTIVE"}) {
    EXPECT_TRUE(InTag(tag).empty()) << tag;
  }
}

// The last order date is keyed year first: within one sales person the
// clients run by calendar date, not by the day-first text.
TEST_F(ClientTable, ClientsOfASalesPersonRunByTheCalendarDateOfTheirLastOrder) {
  // The dates are picked so that the two ways of sorting disagree completely. By day-first text
  // the days 05, 20 and 31 would give January 2025, December 2024, March 2023, the exact reverse
  // of the calendar order expected below.
  Add({{"SEARCHNAME", Value(std::string("January 2025"))},
       {"PAY_NO", Value(7)},
       {"LASTORDER", Value(Date::FromYmd(2025, 1, 5))},
       {"LIMIT", Value(100)}});
  Add({{"SEARCHNAME", Value(std::string("December 2024"))},
       {"PAY_NO", Value(7)},
       {"LASTORDER", Value(Date::FromYmd(2024, 12, 20))},
       {"LIMIT", Value(100)}});
  Add({{"SEARCHNAME", Value(std::string("March 2023"))},
       {"PAY_NO", Value(7)},
       {"LASTORDER", Value(Date::FromYmd(2023, 3, 31))},
       {"LIMIT", Value(100)}});
  Add({{"SEARCHNAME", Value(std::string("Other rep"))},
       {"PAY_NO", Value(3)},
       {"LASTORDER", Value(Date::FromYmd(2026, 1, 1))},
       {"LIMIT", Value(100)}});
  // The pay number is the first part of the key, so sales person 3 comes before 7 although that
  // client has the latest order of all. Within 7 the dates rise; the lastord tag checked next runs
  // from the latest date back.
  EXPECT_EQ(InTag("saleslo"), (std::vector<std::string>{"Other rep", "March 2023", "December 2024", "January 2025"}));
  EXPECT_EQ(InTag("lastord"), (std::vector<std::string>{"Other rep", "January 2025", "December 2024", "March 2023"}));
  CLIENT c;
  ASSERT_TRUE(c.setOrder("saleslo"));
  // A search text must be built just like the key: the pay number right-aligned in six characters,
  // then the date as year, month and day. For 7 that is five blanks, a 7 and 20241220; a number
  // without its padding would not match.
  EXPECT_TRUE(c.seek(Value(runtime::Str(7, 6) + "20241220")));
  EXPECT_EQ(runtime::AllTrim(c.fieldGet("SEARCHNAME").text()), "December 2024");
}

TEST_F(ClientTable, ADeliveryAreaOrStatementMarkMovesTheClientBetweenTags) {
  uint32_t recno = Add({{"SEARCHNAME", Value(std::string("Harbour Glass"))}, {"LIMIT", Value(100)}});
  // Without a delivery area the client belongs to dareanot, and with no statement mark it is not
  // in cliemail.
  EXPECT_EQ(InTag("dareanot").size(), 1u);
  EXPECT_TRUE(InTag("delarea").empty());
  EXPECT_TRUE(InTag("cliemail").empty());
  {
    CLIENT c;
    ASSERT_TRUE(c.goTo(recno) && peldll::LockRow(c.table()));
    // Changing a column that a tag's condition tests must take the old entry out and put a new one
    // in. One write to POINTS moves the client from dareanot to delarea, and EMAILFLAG adds it to
    // cliemail.
    ASSERT_TRUE(c.fieldPut("POINTS", Value(12)) && c.fieldPut("EMAILFLAG", Value(32)));
    ASSERT_TRUE(peldll::Release(c.table()));
  }
  EXPECT_TRUE(InTag("dareanot").empty());
  EXPECT_EQ(InTag("delarea"), (std::vector<std::string>{"Harbour Glass"}));
  EXPECT_EQ(InTag("cliemail").size(), 1u);
  CLIENT c;
  ASSERT_TRUE(c.setOrder("delarea"));
  // The key holds the area number padded to three characters and then the name in capitals, so the
  // text sought must be in capitals too, though the column holds Harbour Glass.
  EXPECT_TRUE(c.seek(Value(std::string(" 12HARBOUR GLASS"))));
}

TEST_F(ClientTable, TheYearToDateTagListsTheLargestFirst) {
  Add({{"SEARCHNAME", Value(std::string("Small"))}, {"YTD", Value(10)}});
  Add({{"SEARCHNAME", Value(std::string("Large"))}, {"YTD", Value(90000)}});
  Add({{"SEARCHNAME", Value(std::string("Middle"))}, {"YTD", Value(500)}});
  EXPECT_EQ(InTag("clytd"), (std::vector<std::string>{"Large", "Middle", "Small"}));
}

TEST_F(ClientTable, EveryAgeingChangeCopiesTheTwinsAndTotalsTheBalances) {
  uint32_t recno = Add({{"SEARCHNAME", Value(std::string("Ageing"))}});
  COMPANYPARENT c;
  ASSERT_TRUE(c.goTo(recno) && peldll::LockRow(c.table()));
  using B = COMPANYPARENT::Bucket;
  // Only the four edits are called, yet the plain columns and both balances are up to date right
  // after: 100 + 50 + 25 + 10 = 185. No separate call to total them is needed.
  ASSERT_TRUE(c.OVERDUE2EDIT(100) && c.OVERDUEEDIT(50) && c.DUEEDIT(25) && c.CURRENTEDIT(10));
  EXPECT_EQ(c.fieldGet("OVERDUE2").number(), 100);
  EXPECT_EQ(c.fieldGet("OVERDUE").number(), 50);
  EXPECT_EQ(c.fieldGet("DUE").number(), 25);
  EXPECT_EQ(c.fieldGet("CURRENT").number(), 10);
  EXPECT_EQ(c.fieldGet("BALANCEA").number(), 185);
  EXPECT_EQ(c.fieldGet("BALANCE").number(), 185);

  // An edit adds to what is there, and a negative amount takes off: 40.25 - 0.25 = 40.
  ASSERT_TRUE(c.BOOKEDIT(40.25) && c.BOOKEDIT(-0.25));
  EXPECT_EQ(c.fieldGet("BOOKED").number(), 40);
  // Unlike the edits, this call sets the column, so 40 becomes 7 and not 47.
  ASSERT_TRUE(c.BOOKADD(7));
  EXPECT_EQ(c.fieldGet("BOOKED").number(), 7) << "BOOKADD replaces";
  // An edit with 0 succeeds and changes nothing, so it cannot be used to clear a bucket; that is
  // what the two zeroing calls below are for.
  ASSERT_TRUE(c.CURRENTEDIT(0));
  EXPECT_EQ(c.BucketValue(B::kCurrent), 10) << "an amount of 0 only reads";

  // The as-at buckets and the real-time ones are cleared by separate calls. The booked 7 outlives
  // the first, while BALANCE is already 0, so booked amounts are no part of that balance.
  ASSERT_TRUE(c.ZEROATB());
  EXPECT_EQ(c.fieldGet("BALANCE").number(), 0);
  EXPECT_EQ(c.fieldGet("BOOKED").number(), 7) << "the real-time family stays";
  ASSERT_TRUE(c.ZEROREALTIME());
  EXPECT_EQ(c.fieldGet("BOOKED").number(), 0);
  ASSERT_TRUE(peldll::Release(c.table()));
}

// One amount, positive for a charge and negative for a credit, with its own date and the date it
// is aged at.
struct AgeCase {
  const char* name;
  double amount;
  Date document, balance;
  const char* bucket;  // the twin that takes the amount, or "DEPOSIT"; "" for none
};

TEST_F(ClientTable, AmountsAgeByCalendarMonthsNotDays) {
  // The bucket follows the difference in calendar months: 0 is current, 1 due, 2 overdue, and 9
  // lands in the oldest. 31 January to 1 February is one day but one month; 1 to 31 January is
  // thirty days but no month. A credit with no date or a later one becomes a deposit, while a
  // later charge goes nowhere and the call still succeeds.
  const AgeCase cases[] = {
      {"31 January at 1 February is a month old", 80, Date::FromYmd(2025, 1, 31), Date::FromYmd(2025, 2, 1), "DUEA"},
      {"1 January at 31 January is current", 80, Date::FromYmd(2025, 1, 1), Date::FromYmd(2025, 1, 31), "CURRENTA"},
      {"two months", 80, Date::FromYmd(2024, 12, 15), Date::FromYmd(2025, 2, 1), "OVERDUEA"},
      {"nine months", 80, Date::FromYmd(2024, 5, 1), Date::FromYmd(2025, 2, 1), "OVERDUE2A"},
      {"an undated credit", -40, Date(), Date::FromYmd(2025, 2, 1), "DEPOSIT"},
      {"a credit after the balance date", -40, Date::FromYmd(2025, 3, 1), Date::FromYmd(2025, 2, 1), "DEPOSIT"},
      {"a charge after the balance date", 40, Date::FromYmd(2025, 3, 1), Date::FromYmd(2025, 2, 1), ""},
  };
  for (const AgeCase& k : cases) {
    uint32_t recno = Add({{"SEARCHNAME", Value(std::string(k.name))}});
    COMPANYPARENT c;
    ASSERT_TRUE(c.goTo(recno) && peldll::LockRow(c.table()));
    ASSERT_TRUE(c.AGEATBAMOUNT(k.amount, k.document, k.balance)) << k.name;
    for (const char* twin : {"CURRENTA", "DUEA", "OVERDUEA", "OVERDUE2A", "DEPOSIT"}) {
      // All five twins are checked, so an amount that also landed in a second one would fail. The
      // deposit is held with its sign turned: the credit of -40 is expected there as 40.
      const double expected = std::string(twin) != k.bucket ? 0 : std::string(twin) == "DEPOSIT" ? -k.amount : k.amount;
      EXPECT_EQ(c.fieldGet(twin).number(), expected) << k.name << ", " << twin;
    }
    ASSERT_TRUE(peldll::Release(c.table()));
  }
}

TEST_F(ClientTable, RealTimeAgeingBooksUndatedAmountsAndCountsLateOnesAsCurrent) {
  uint32_t recno = Add({{"SEARCHNAME", Value(std::string("Real time"))}});
  COMPANYPARENT c;
  ASSERT_TRUE(c.goTo(recno) && peldll::LockRow(c.table()));
  const Date at = Date::FromYmd(2025, 2, 10);
  // The real-time family has a place for each date. No date goes to BOOKED, 2 January is one month
  // before 10 February and goes to CDUE, 2 March is later and counts as current, and 2 January
  // 2024 is thirteen months back and goes to COVERDUE2. Even the credit of -15 leaves DEPOSIT
  // alone.
  ASSERT_TRUE(c.AGECURRENTAMOUNT(30, Date(), at));
  ASSERT_TRUE(c.AGECURRENTAMOUNT(20, Date::FromYmd(2025, 1, 2), at));
  ASSERT_TRUE(c.AGECURRENTAMOUNT(-15, Date::FromYmd(2025, 3, 2), at));
  ASSERT_TRUE(c.AGECURRENTAMOUNT(5, Date::FromYmd(2024, 1, 2), at));
  EXPECT_EQ(c.fieldGet("BOOKED").number(), 30);
  EXPECT_EQ(c.fieldGet("CDUE").number(), 20);
  EXPECT_EQ(c.fieldGet("COVERDUE2").number(), 5);
  EXPECT_EQ(c.fieldGet("CCURRENT").number(), -15) << "dated after the balance date: owed or paid now";
  EXPECT_EQ(c.fieldGet("DEPOSIT").number(), 0);
  // A month on, each amount moves one bucket older.
  ASSERT_TRUE(c.AGECURRENTTOTALS(at, Date::FromYmd(2025, 3, 1)));
  EXPECT_EQ(c.fieldGet("COVERDUE").number(), 20);
  EXPECT_EQ(c.fieldGet("CDUE").number(), -15);
  EXPECT_EQ(c.fieldGet("COVERDUE2").number(), 5);
  ASSERT_TRUE(peldll::Release(c.table()));
}

// An invoice's value and a credit on it by the one measure: where each goes,
// and that the negated call takes back exactly what the call put on.
TEST_F(ClientTable, AnInvoiceAndItsCreditsAgeByOneMeasureBothWays) {
  const Date at = Date::FromYmd(2025, 2, 10);
  // The later date lies in the same month as the balance date. Counting months alone would give 0
  // and call it current, so the as-at side has to compare the days as well.
  const Date before = Date::FromYmd(2025, 1, 20), sameMonthAfter = Date::FromYmd(2025, 2, 20);
  // The print date alone picks the real-time twin: none gives BOOKEDA, an older one CDUEA, a later
  // one CCURRENTA. On the as-at side the payment date counts too: a credit paid after the balance
  // date does not show there, and one paid on that very day does.
  struct Case {
    const char* name;
    bool credit;
    Date printed, paid;
    const char* asAt;  // the as-at twin that moves, "DEPOSIT", or ""
    const char* now;   // the real-time twin that moves
  } cases[] = {
      {"an unprinted order", false, Date(), Date(), "", "BOOKEDA"},
      {"an invoice a month old", false, before, Date(), "DUEA", "CDUEA"},
      {"an invoice printed after the balance date", false, sameMonthAfter, Date(), "", "CCURRENTA"},
      {"paid ahead on an order", true, Date(), before, "DEPOSIT", "BOOKEDA"},
      {"paid ahead, after the balance date", true, Date(), sameMonthAfter, "", "BOOKEDA"},
      {"paid by the date on an old invoice", true, before, at, "DUEA", "CDUEA"},
      {"paid after the date on an old invoice", true, before, sameMonthAfter, "", "CDUEA"},
      {"paid on an invoice printed after the date", true, sameMonthAfter, sameMonthAfter, "", "CCURRENTA"},
      {"paid, undated, on an invoice printed after", true, sameMonthAfter, Date(), "DEPOSIT", "CCURRENTA"},
  };
  // Both families are listed in full, so an amount that turns up in an extra twin is caught as
  // well as one that is missing.
  constexpr const char* kTwins[] = {"BOOKEDA", "CURRENTA",  "DUEA",  "OVERDUEA",  "OVERDUE2A",
                                    "DEPOSIT", "CCURRENTA", "CDUEA", "COVERDUEA", "COVERDUE2A"};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    uint32_t recno = Add({{"SEARCHNAME", Value(std::string(k.name))}});
    COMPANYPARENT c;
    ASSERT_TRUE(c.goTo(recno) && peldll::LockRow(c.table()));
    // Both signs are run on the same record. Each pass ends by taking its amount back, so the
    // second starts from zeros again.
    for (const double amount : {40.0, -25.0}) {
      ASSERT_TRUE(k.credit ? c.AGECREDITAMOUNT(amount, k.printed, k.paid, at)
                           : c.AGEINVOICEAMOUNT(amount, k.printed, at));
      for (const char* twin : kTwins) {
        // A credit lowers what is owed; a deposit is held as a positive amount.
        const double owed = k.credit ? -amount : amount;
        double expected = 0;
        if (std::string(twin) == k.now) expected += owed;
        // A credit of 40 on an order not yet printed has owed = -40, so BOOKEDA must hold -40 and
        // DEPOSIT 40. With the amount -25 both signs turn: BOOKEDA 25 and DEPOSIT -25.
        if (std::string(twin) == k.asAt) expected += std::string(twin) == "DEPOSIT" ? -owed : owed;
        EXPECT_EQ(c.fieldGet(twin).number(), expected) << twin << " after " << amount;
      }
      ASSERT_TRUE(k.credit ? c.AGECREDITAMOUNT(-amount, k.printed, k.paid, at)
                           : c.AGEINVOICEAMOUNT(-amount, k.printed, at));
      for (const char* twin : kTwins) EXPECT_EQ(c.fieldGet(twin).number(), 0) << twin << " taken back";
    }
    ASSERT_TRUE(peldll::Release(c.table()));
  }
}

// Notification columns to set on a client, and the masks expected from the five SENDMESS methods
// in the order of their checks below.
struct NotifyCase {
  const char* name;
  Fields flags;
  int64_t rec, ip, rdel, del, dch;
};

TEST_F(ClientTable, NotificationFlagsBecomeOrderNotificationBits) {
  // Each stage has a bit for e-mail and one for SMS, and no bit serves two stages. With both set,
  // receipt gives 1 + 128 = 129, the next two 2 + 256 and 4 + 512, delivery 8 + 1024 = 1032 and
  // the last 8192 + 16384 = 0x6000. A sales person adds 4096 to the receipt mask only, which is
  // why the last case, without a pay number, has 129.
  const NotifyCase cases[] = {
      {"none", {}, 0, 0, 0, 0, 0},
      {"e-mail on receipt, SMS on delivery, a sales person",
       {{"EMAILREC", Value(true)}, {"SMSDEL", Value(true)}, {"PAY_NO", Value(12)}},
       1 + 4096,
       0,
       0,
       1024,
       0},
      {"everything",
       {{"EMAILREC", Value(true)},
        {"SMSREC", Value(true)},
        {"EMAILIP", Value(true)},
        {"SMSIP", Value(true)},
        {"EMAILRDEL", Value(true)},
        {"SMSRDEL", Value(true)},
        {"EMAILDEL", Value(true)},
        {"SMSDEL", Value(true)},
        {"EMAILDCH", Value(true)},
        {"SMSDCH", Value(true)}},
       129,
       258,
       516,
       1032,
       0x6000},
  };
  for (const NotifyCase& k : cases) {
    Fields f = k.flags;
    f["SEARCHNAME"] = Value(std::string(k.name));
    uint32_t recno = Add(f);
    CLIENTLOOKUP c;
    ASSERT_TRUE(c.goTo(recno));
    EXPECT_EQ(c.SENDMESSREC(), k.rec) << k.name;
    EXPECT_EQ(c.SENDMESSIP(), k.ip) << k.name;
    EXPECT_EQ(c.SENDMESSRDEL(), k.rdel) << k.name;
    EXPECT_EQ(c.SENDMESSDEL(), k.del) << k.name;
    EXPECT_EQ(c.SENDMESSDCH(), k.dch) << k.name;
  }
}

TEST_F(ClientTable, APriceLevelOfZeroActsAsLevelTwo) {
  // Only two of the level columns are filled. Each rate must read its own column, so the 5 and the
  // 9 come back from one method each and the others find 0 and answer 2.
  uint32_t recno = Add({{"SEARCHNAME", Value(std::string("Levels"))}, {"BULK1", Value(5)}, {"SERVT1", Value(9)}});
  CLIENTPARENT c;
  ASSERT_TRUE(c.goTo(recno));
  EXPECT_EQ(c.STOCKRATEBULK(), 5);
  EXPECT_EQ(c.SERVICERATETOUGH(), 9);
  EXPECT_EQ(c.STOCKRATESHEET(), 2);
  EXPECT_EQ(c.STOCKRATEIGUT(), 2);
  EXPECT_EQ(c.SERVICERATELAM(), 2);
}

TEST_F(ClientTable, CreditTotalsAreNotClampedAndTheMonthOnlyCountsCurrentAndBooked) {
  uint32_t recno = Add({{"SEARCHNAME", Value(std::string("Totals"))},
                        {"LIMIT", Value(1000)},
                        {"MLIMIT", Value(400)},
                        {"COVERDUE2", Value(300)},
                        {"CCURRENT", Value(200)},
                        {"BOOKED", Value(100)}});
  CLIENTLOOKUP c;
  ASSERT_TRUE(c.goTo(recno));
  // The limit less the balances and the amount asked for: 1000 - (300 + 200 + 100) - 50 = 350.
  // With 900 the result stays at -500, so a caller can tell by how much the order goes over, which
  // CREDITLIMIT would hide as 0.
  EXPECT_DOUBLE_EQ(c.CREDITTOTAL(50), 350);
  EXPECT_DOUBLE_EQ(c.CREDITTOTAL(900), -500);
  // The month's limit is set against current and booked amounts: 400 - 200 - 100 - 50 = 50.
  // Counting the overdue 300 as well would give -250.
  EXPECT_DOUBLE_EQ(c.CREDITMONTH(50), 50);
}

TEST_F(ClientTable, TheAddressTelephonesAndContactsAsOneLine) {
  uint32_t recno = Add({{"SEARCHNAME", Value(std::string("Lines"))},
                        {"STREET1", Value(std::string("  1 High St "))},
                        {"SUBURB", Value(std::string("Penrith"))},
                        {"COUNTRY", Value(std::string("NSW"))},
                        {"POSTCODE", Value(2750)},
                        {"TELEPHONE1", Value(std::string("02 4700 0000"))},
                        {"CONTACT1", Value(std::string("Ann"))},
                        {"CONTACT2", Value(std::string("Bob"))}});
  CLIENTLOOKUP c;
  ASSERT_TRUE(c.goTo(recno));
  EXPECT_EQ(c.SHOWADDRESS(), "1 High St, Penrith NSW 2750");
  // Only one number is filled in, and no separator is left hanging after it.
  EXPECT_EQ(c.SHOWTELEPHONES(), "02 4700 0000");
  EXPECT_EQ(c.SHOWCONTACTS(), "Ann - Bob");
}

// The portal password column holds a salted hash; a file from before, with
// the ten-character column, refuses the hash instead of keeping a cut one.
TEST_F(ClientTable, ThePortalPasswordIsStoredAsAHashAndAnOldNarrowColumnRefusesIt) {
  uint32_t recno = Add({{"SEARCHNAME", Value(std::string("Portal"))}});
  {
    CLIENT c;
    ASSERT_TRUE(c.goTo(recno) && peldll::LockRow(c.table()));
    std::string message;
    // The blanks around the password are dropped before hashing, as the check without them
    // succeeds below. Letter case is kept and counts.
    ASSERT_TRUE(c.SetPortalPassword(" Secret9 ", &message)) << message;
    ASSERT_TRUE(peldll::Release(c.table()));
  }
  CLIENT c;
  ASSERT_TRUE(c.goTo(recno));
  const std::string stored = runtime::AllTrim(c.fieldGet("INETPWORD").text());
  EXPECT_TRUE(IsStoredForm(stored));
  EXPECT_EQ(stored.find("Secret9"), std::string::npos);
  EXPECT_EQ(c.VerifyPortalPassword("Secret9"), Verdict::kVerified);
  EXPECT_EQ(c.VerifyPortalPassword("secret9"), Verdict::kRefused);
  EXPECT_EQ(c.VerifyPortalPassword(""), Verdict::kRefused);
  c.close();

  DataFolder older;
  // This is a copy of the description's columns, so narrowing one here leaves the description
  // itself at full width.
  xbase::TableSpec spec = CLIENT::Description().Spec();
  for (xbase::FieldSpec& f : spec.fields) {
    if (f.name == "INETPWORD") f.length = 10;
  }
  older.Create(spec);
  CLIENT old;
  ASSERT_TRUE(old.isOpen()) << old.status().message();
  ASSERT_TRUE(peldll::AppendRow(old.table()));
  // Writing the column directly skips the hashing and puts clear text in it, as a row from an
  // older folder would have.
  ASSERT_TRUE(old.fieldPut("INETPWORD", Value(std::string("clearpw"))));
  std::string message;
  EXPECT_FALSE(old.SetPortalPassword("Secret9", &message));
  // The needed length is taken from a real hash instead of being written out. A hash of one
  // character serves, because the length does not depend on the password.
  EXPECT_EQ(message, "CLIENT.dbf Column INETPWORD Holds 10 Characters - The Password Hash Needs " +
                         std::to_string(HashPassword("x")->size()) +
                         " - Run \"glass-setup --repair\" On The Data Folder");
  EXPECT_EQ(runtime::AllTrim(old.fieldGet("INETPWORD").text()), "clearpw") << "nothing written";
  // A match against clear text has a verdict of its own, so the caller can tell it from a match
  // against a hash.
  EXPECT_EQ(old.VerifyPortalPassword("clearpw"), Verdict::kVerifiedClear);
  EXPECT_EQ(old.VerifyPortalPassword("CLEARPW"), Verdict::kRefused);
  ASSERT_TRUE(peldll::Release(old.table()));
}

// A code list as the code-table window keeps it.
void AddCodeList(const char* title, std::initializer_list<const char*> texts) {
  peldll::Tables t;
  // A failed ASSERT leaves only this helper, not the test that called it; the failure is still
  // recorded.
  ASSERT_TRUE(t.isOpen()) << t.status().message();
  ASSERT_TRUE(peldll::AppendRow(t.table()));
  ASSERT_TRUE(t.fieldPut("TITLE", Value(std::string(title))));
  int slot = 0;
  // The texts fill columns A1, A2 and so on, so a code is the position in the list counted from 1:
  // code 2 of the payment terms is C.O.D.
  for (const char* text : texts) ASSERT_TRUE(t.fieldPut("A" + std::to_string(++slot), Value(std::string(text))));
  // The slot counter has ended on the number of texts, which is the length the list must state.
  ASSERT_TRUE(t.fieldPut("ELEMENTS", Value(slot)));
  ASSERT_TRUE(peldll::Release(t.table()));
}

// A client whose terms are a code into the payment terms list, with the cash flag and status text
// expected for it.
struct LookupCase {
  const char* name;
  double terms;
  double limit;
  double ccurrent;
  bool cash;
  const char* status;
};

TEST_F(ClientTable, CashClientsCreditStatusCheckListAndSalesPersonFromTheirTables) {
  folder_.Create(peldll::Tables::Description());
  folder_.Create(USERS::Description());
  AddCodeList("PAYMENT TERMS", {"30 Days", "C.O.D.", "Cod On Pickup", "7 Days"});
  AddCodeList("CHECK LIST VALUES", {"Yes", "No", "Pending"});
  {
    USERS u;
    ASSERT_TRUE(peldll::AppendRow(u.table()));
    ASSERT_TRUE(u.fieldPut("PAY_NO", Value(12)) && u.fieldPut("SURNAME", Value(std::string("SMITH"))) &&
                u.fieldPut("CNAMES", Value(std::string("ANNE MARIE"))));
    ASSERT_TRUE(peldll::Release(u.table()));
  }
  // A client counts as cash by its terms or by its name. C.O.D. and Cod On Pickup both qualify;
  // Cash Sales does so despite its 7 Days, and Petty cashbook with no terms at all, as the word
  // may stand inside the name in any case. The status shows the terms only if the limit raises
  // nothing first, and terms of 0 give an empty text.
  const LookupCase cases[] = {
      {"Harbour Glass", 1, 5000, 100, false, "30 Days"},
      {"Harbour Glass", 2, 5000, 100, true, "C.O.D."},
      {"Harbour Glass", 3, 5000, 100, true, "Cod On Pickup"},
      {"Cash Sales", 4, 5000, 100, true, "7 Days"},
      {"Petty cashbook", 0, 5000, 100, true, ""},
      {"Harbour Glass", 9, 0, 0, false, "Refer:"},
      {"Harbour Glass", 1, -1, 0, false, "Stop Credit:"},
      {"Harbour Glass", 1, -2, 0, false, "Closed:"},
      {"Harbour Glass", 1, 100, 100.5, false, "Limit Exceeded:"},
  };
  for (const LookupCase& k : cases) {
    uint32_t recno = Add({{"SEARCHNAME", Value(std::string(k.name))},
                          {"TERMS", Value(k.terms)},
                          {"LIMIT", Value(k.limit)},
                          {"CCURRENT", Value(k.ccurrent)}});
    CLIENTLOOKUP c;
    ASSERT_TRUE(c.goTo(recno));
    EXPECT_EQ(c.SHOWCASH(), k.cash) << k.name << " terms " << k.terms;
    EXPECT_EQ(CLIENTCREDITSTATUS(c), k.status) << k.name << " terms " << k.terms;
  }
  uint32_t recno = Add({{"SEARCHNAME", Value(std::string("Checked"))},
                        {"PAY_NO", Value(12)},
                        {"LABEL1", Value(2)},
                        {"LABEL20", Value(3)},
                        {"LABEL5", Value(8)},
                        {"LIMIT", Value(2500)},
                        {"MLIMIT", Value(1000)},
                        {"TERMS", Value(1)}});
  CLIENTLOOKUP c;
  ASSERT_TRUE(c.goTo(recno));
  EXPECT_EQ(c.SHOWCHK(1), "No");
  EXPECT_EQ(c.SHOWCHK(20), "Pending");
  EXPECT_EQ(c.SHOWCHK(5), "") << "a code out of range";
  EXPECT_EQ(c.SHOWCHK(2), "") << "no answer";
  EXPECT_EQ(c.SHOWCHK(21), "");
  // With true the given names come first and capitals are turned into ordinary spelling; with
  // false the names are shown as stored, surname first.
  EXPECT_EQ(c.SHOWUSER(true), "Anne Marie Smith");
  EXPECT_EQ(c.SHOWUSER(false), "SMITH, ANNE MARIE");
  // The address line ends in two blanks because a client without an address gives a single blank,
  // not an empty text. The argument decides which parts appear: with 32 the account and limits are
  // listed, with 1 the account is left out.
  EXPECT_EQ(c.SHOWCLIENTTOOLTIP(32),
            "     Client: Checked\r\n    Address:  \r\n  Telephone: \r\n   Contacts: \r\n"
            "Team Member: Anne Marie Smith\r\n    Account: 30 Days\r\nTotal Limit: $     2,500\r\n"
            "Month Limit: $     1,000\r\n");
  EXPECT_EQ(c.SHOWCLIENTTOOLTIP(1).find("Account"), std::string::npos);
  ASSERT_TRUE(peldll::LockRow(c.table()) && c.fieldPut("PAY_NO", Value(99)));
  EXPECT_EQ(c.SHOWUSER(true), "") << "no user has that pay number";
  ASSERT_TRUE(peldll::Release(c.table()));
}

TEST_F(ClientTable, AClientPortalUserIdIsFreeOnlyWhenNoOtherAccountHasIt) {
  Add({{"CLIENTREF", Value(1)},
       {"SEARCHNAME", Value(std::string("One"))},
       {"LIMIT", Value(10)},
       {"INETUSERID", Value(std::string("Harbour"))}});
  Add({{"CLIENTREF", Value(2)},
       {"SEARCHNAME", Value(std::string("Closed"))},
       {"LIMIT", Value(-2)},
       {"INETUSERID", Value(std::string("OLDONE"))}});
  CLIENT c;
  // The second argument is the reference of the account that is asking, and its own row does not
  // count. Ids are compared trimmed and without regard to case, so account 2 is refused the id of
  // account 1 while account 1 may keep it.
  EXPECT_FALSE(c.INETUSERIDFREE("HARBOUR", 0));
  EXPECT_FALSE(c.INETUSERIDFREE(" harbour ", 2));
  EXPECT_TRUE(c.INETUSERIDFREE("harbour", 1)) << "its own id";
  // Only a whole id counts as taken; HARB is just the start of one.
  EXPECT_TRUE(c.INETUSERIDFREE("HARB", 0));
  // The INET tag holds no closed clients, so a search through that tag alone would report this id
  // as free.
  EXPECT_FALSE(c.INETUSERIDFREE("oldone", 0)) << "a closed account may be opened again";
  EXPECT_TRUE(c.INETUSERIDFREE("", 0));
}

TEST_F(ClientTable, PaymentsNameTheirTypeAndListAClientsLatestFirst) {
  folder_.Create(peldll::Tables::Description());
  folder_.Create(PAYMENT::Description());
  AddCodeList("PAYMENT TYPE", {"Cash", "Cheque", "EFT"});
  {
    PAYMENT p;
    // Reference, client, date, type code and amount. The types cover two valid codes, a 0 and a 9
    // beyond the three texts of the list; the last two must both give an empty text.
    const std::tuple<double, double, Date, double, double> rows[] = {{1, 10, Date::FromYmd(2025, 1, 5), 3, 100},
                                                                     {2, 10, Date::FromYmd(2025, 3, 1), 1, 50},
                                                                     {3, 11, Date::FromYmd(2025, 2, 1), 0, 70},
                                                                     {4, 10, Date::FromYmd(2024, 12, 1), 9, 20}};
    for (const auto& [ref, client, day, type, amount] : rows) {
      ASSERT_TRUE(peldll::AppendRow(p.table()));
      ASSERT_TRUE(p.fieldPut("PAYREF", Value(ref)) && p.fieldPut("CLIENTREF", Value(client)) &&
                  p.fieldPut("PAYDATE", Value(day)) && p.fieldPut("PTYPE", Value(type)) &&
                  p.fieldPut("AMOUNT", Value(amount)) && p.fieldPut("ALLOCATED", Value(ref == 2 ? 50.0 : 0.0)));
      ASSERT_TRUE(peldll::Release(p.table()));
    }
  }
  PAYMENT p;
  const std::pair<double, const char*> types[] = {{1, "EFT"}, {2, "Cash"}, {3, ""}, {4, ""}};
  for (const auto& [ref, text] : types) {
    // A payment table opens on its reference, so a bare number finds the payment without choosing
    // an order first.
    ASSERT_TRUE(p.seek(Value(ref))) << ref;
    EXPECT_EQ(p.TypeText(), text) << ref;
  }
  ASSERT_TRUE(p.setOrder("pcref"));
  std::vector<double> refs;
  for (bool ok = p.goTop(); ok && !p.eof(); ok = p.skip(1)) refs.push_back(p.fieldGet("PAYREF").number());
  // Client 11 comes before client 10, so client numbers run downwards as well as dates. Within
  // client 10 it goes from March 2025 to January 2025 to December 2024.
  EXPECT_EQ(refs, (std::vector<double>{3, 2, 1, 4})) << "client by client, the latest first";
  ASSERT_TRUE(p.setOrder("ppaybal"));
  refs.clear();
  for (bool ok = p.goTop(); ok && !p.eof(); ok = p.skip(1)) refs.push_back(p.fieldGet("PAYREF").number());
  // Payment 2 has its whole 50 allocated and drops out of this tag; the other three have nothing
  // allocated yet.
  EXPECT_EQ(refs, (std::vector<double>{1, 3, 4})) << "payments not wholly allocated";
}

struct StatusCase {
  double limit;
  Exposure exposure;
  const char* expected;
};

TEST(ClientRules, CreditStatusText) {
  // Only 0, -1 and -2 have a text of their own. Another negative limit such as -3 goes on to the
  // comparison, where even an exposure of 0 is above it. At exactly 5000 the terms still show, and
  // one cent more exceeds the limit.
  const StatusCase cases[] = {
      {0, {}, "Refer:"},
      {-1, {}, "Stop Credit:"},
      {-2, {}, "Closed:"},
      {5000, {0, 0, 0, 5000, 0}, "30 Days"},
      {5000, {0, 0, 0, 5000, 0.01}, "Limit Exceeded:"},
      {-3, {}, "Limit Exceeded:"},
  };
  for (const StatusCase& k : cases) {
    EXPECT_EQ(CreditStatusText(k.limit, k.exposure, "30 Days"), k.expected) << k.limit;
  }
}

TEST(ClientRules, MonthsBetweenCountsCalendarMonths) {
  // Days are ignored: November 2023 to February 2025 is 2 * 12 + 2 - 11 = 15. An empty date on
  // either side gives -1, the same as a start one month after the end, so -1 alone does not say
  // which of them it was.
  struct Case {
    Date from, to;
    int months;
  } cases[] = {
      {Date::FromYmd(2025, 1, 31), Date::FromYmd(2025, 2, 1), 1},
      {Date::FromYmd(2025, 1, 1), Date::FromYmd(2025, 1, 31), 0},
      {Date::FromYmd(2023, 11, 30), Date::FromYmd(2025, 2, 1), 15},
      {Date::FromYmd(2025, 3, 1), Date::FromYmd(2025, 2, 28), -1},
      {Date(), Date::FromYmd(2025, 2, 1), -1},
      {Date::FromYmd(2025, 2, 1), Date(), -1},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(MonthsBetween(k.from, k.to), k.months) << runtime::DTOC(k.from) << " to " << runtime::DTOC(k.to);
  }
}

struct AddressCase {
  const char *line1, *line2, *line3, *suburb, *state;
  double postcode;
  const char* branch;
  const char* client;  // line3 is not part of a client's address
};

TEST(ClientRules, AddressLines) {
  // Blanks are part of the expected texts, and the two functions differ in them: a lone suburb
  // ends in a blank for a client but not for a branch. The comma appears only between a street
  // part and a suburb, and a postcode of 0 is left out.
  const AddressCase cases[] = {
      {"Unit 2", "14 Smith Street", "", "Penrith", "NSW", 2750, "Unit 2 14 Smith Street, Penrith NSW 2750",
       "Unit 2 14 Smith Street, Penrith NSW 2750"},
      {"", "", "", "Penrith", "", 0, "Penrith", "Penrith "},
      {"Unit 2", "", "", "", "NSW", 0, "Unit 2 NSW", "Unit 2 NSW"},
      {"", "14 Smith Street", "", "", "", 0, " 14 Smith Street", "14 Smith Street "},
      {"", "", "", "", "", 800, " 800", "  800"},
      {"", "", "", "", "", 0, "", " "},
      {"Lot 4", "", "Rear", "Darwin", "NT", 820, "Lot 4 Rear, Darwin NT 820", "Lot 4, Darwin NT 820"},
  };
  for (const AddressCase& k : cases) {
    AddressLine a{k.line1, k.line2, k.line3, k.suburb, k.state, k.postcode};
    EXPECT_EQ(BranchAddressText(a), k.branch) << k.branch;
    // The same values serve both functions, so the third line is blanked before the second call:
    // Rear has to show in the branch's address and not in the client's.
    a.line3 = "";
    EXPECT_EQ(ClientAddressText(a), k.client) << k.client;
  }
}

}  // namespace client_test
}  // namespace didodevo
