// The docket print's rules as tables of cases: the cash-on-delivery terms
// and REFNUM, the default copies, the refusals, the calls of one press,
// the layouts, the item numbers, what each mode changes, and the proposed
// delivery date over a lock-out calendar.
#include "didodevo/documents/docket_rules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "didodevo/data/clients/dates.h"
#include "didodevo/data/clients/lockout_dates.h"
#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::documents {
namespace {

using runtime::Date;

// The match ignores case and full stops and finds COD anywhere in the terms. REFNUM gives the
// first ten characters in capitals, so "Strictly COD" becomes "STRICTLY C" and no longer shows the
// COD; test the terms, not REFNUM. Other terms give a single space, not an empty string.
TEST(DocketRules, CashOnDeliveryComesFromTheTermsNotTheName) {
  struct Case {
    const char* terms;
    bool cod;
    const char* refnum;
  } cases[] = {
      {"C.O.D.", true, "C.O.D."},
      {"cod on delivery", true, "COD ON DEL"},
      {"Strictly COD", true, "STRICTLY C"},
      {"30 Days", false, " "},
      {"CASH", false, " "},  // a client named or termed cash is not COD by its name
      {"", false, " "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TermsAreCod(c.terms), c.cod) << c.terms;
    EXPECT_EQ(REFNUM(c.terms), c.refnum) << c.terms;
  }
}

TEST(DocketRules, DefaultCopies) {
  // Read by the results below: 2 cutting copies, no fixed services count (0), 3 toughening copies,
  // no invoice copies by default, and one services copy per service switched on.
  DocketDefaults d{2, 0, 1, 3, 1, 0, true};
  struct Case {
    DocketDefaults d;
    std::vector<int> services;
    bool tough;
    const char* terms;
    bool invGoods;
    // Expected copies. Services of 2, 0 and 1 give 3, while a fixed count of 5 replaces the sum.
    // The invoice count is the larger of the setting and 1 when the terms or the client call for
    // an invoice: setting 0 gives 1, setting 4 stays 4 and does not become 5.
    int cut, serv, tgh, inv;
    const char* rule;
  } cases[] = {
      {d, {2, 0, 1}, true, "30 Days", false, 2, 3, 3, 0, "services summed over the order"},
      {d, {2, 0, 0}, true, "30 Days", false, 2, 2, 3, 0, "the last item's count is not the order's"},
      {{2, 5, 1, 3, 1, 0, true}, {2}, true, "30 Days", false, 2, 5, 3, 0, "a fixed services count wins"},
      {{2, 0, 1, 3, 1, 0, false}, {2}, true, "30 Days", false, 2, 0, 3, 0, "no copy per service"},
      {d, {}, false, "30 Days", false, 2, 0, 0, 0, "no toughened item, no toughening ticket"},
      {d, {}, true, "C.O.D.", false, 2, 0, 3, 1, "terms with a full stop: an invoice"},
      {d, {}, true, "30 Days", true, 2, 0, 3, 1, "invoice goods: an invoice"},
      {{2, 0, 1, 3, 1, 4, false}, {}, true, "C.O.D.", false, 2, 0, 3, 4, "the setting when larger"},
  };
  for (const Case& c : cases) {
    const DocketCopies got = DefaultCopies(c.d, c.services, c.tough, c.terms, c.invGoods);
    EXPECT_EQ(got.cut, c.cut) << c.rule;
    EXPECT_EQ(got.services, c.serv) << c.rule;
    EXPECT_EQ(got.tough, c.tgh) << c.rule;
    EXPECT_EQ(got.invoice, c.inv) << c.rule;
  }
}

// Money still owing on a flagged client stops even a proof, and a balance of 0 lifts that. The
// late date stops a print only if copies are asked for and the order's first date is blank; a
// delivery due today is not late.
TEST(DocketRules, Refusals) {
  // Today is passed in as a fixed date, so the cases do not depend on the clock.
  const Date today = Date::FromYmd(2026, 12, 27);
  const Date past = today.addDays(-1);
  const std::string prepay =
      "Client Is Flagged \"Pay Before Production\" - Cannot Print Order Until Payment In Full Is Entered";
  const std::string late = "Scheduled Delivery Date Is Prior To Today - Cannot Print";
  DocketCopies one;
  one.cut = 1;
  struct Case {
    DocketOrder order;
    DocketCopies copies;
    int mode;
    std::string refusal;
  } cases[] = {
      {{true, 100, 50, {}, {}}, one, kProof, prepay},           {{true, 100, 0, {}, {}}, one, kPrint, ""},
      {{false, 100, 50, {}, past}, one, kPrint, late},          {{false, 100, 50, {}, past}, one, kProof, ""},
      {{false, 100, 50, {}, past}, one, kDespatchOnly, ""},     {{false, 100, 50, past, past}, one, kPrint, ""},
      {{false, 100, 50, {}, past}, DocketCopies{}, kPrint, ""}, {{false, 100, 50, {}, today}, one, kPrint, ""},
  };
  // No refusal comes back as an empty optional, turned into "" here so that the table can hold
  // both outcomes as text.
  for (const Case& c : cases) EXPECT_EQ(DocketRefusal(c.order, c.copies, c.mode, today).value_or(""), c.refusal);
}

// A kind with either routing flag needs a call of its own, because the flags apply to a whole
// call. The first three kinds are flagged and go out alone; the last two are plain and share the
// closing call.
TEST(DocketRules, OnePressIsSplitIntoCallsByTheKindsRouting) {
  // The first five counts are the ticket kinds in order, the sixth is the invoice and the seventh
  // the job copies.
  DocketCopies copies{1, 2, 3, 4, 5, 6, 7};
  KindRouting routing;
  routing.filterManufactured = {true, true, false, false, false};
  routing.hideRebatch = {true, false, true, false, false};
  const std::vector<TicketCall> calls = PlanTicketCalls(kPrint, copies, routing, true, true);
  // Must stop the test on a mismatch, since the lines below index the calls directly.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kinds, (std::array<int, 5>{1, 0, 0, 0, 0}));
  EXPECT_TRUE(calls[0].filterManufactured && calls[0].hideRebatch);
  EXPECT_EQ(calls[1].kinds, (std::array<int, 5>{0, 2, 0, 0, 0}));
  EXPECT_EQ(calls[2].kinds, (std::array<int, 5>{0, 0, 3, 0, 0}));
  EXPECT_EQ(calls[3].kinds, (std::array<int, 5>{0, 0, 0, 4, 5}));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(calls[i].final || calls[i].labels || calls[i].job || calls[i].invoice);
  // Labels, job and invoice copies ride on the last call only, so one press prints them once
  // however many calls it is split into.
  EXPECT_TRUE(calls[3].final && calls[3].labels);
  EXPECT_EQ(calls[3].job, 7);
  EXPECT_EQ(calls[3].invoice, 6);
  for (const TicketCall& c : calls) EXPECT_TRUE(c.reprint);

  // These modes make one call whatever the routing says, and the labels and reprint requests are
  // ignored. A proof cuts each count to 1 and prints no invoice, though 6 were asked for.
  struct Case {
    int mode;
    std::array<int, 5> kinds;
    int invoice;
  } single[] = {
      {kIntoProduction, {1, 0, 0, 0, 0}, 6},
      {kDespatchOnly, {0, 0, 0, 0, 5}, 6},
      {kProof, {1, 1, 1, 1, 1}, 0},
  };
  for (const Case& c : single) {
    const std::vector<TicketCall> one = PlanTicketCalls(c.mode, copies, routing, true, true);
    ASSERT_EQ(one.size(), 1u) << c.mode;
    EXPECT_EQ(one[0].kinds, c.kinds) << c.mode;
    EXPECT_EQ(one[0].invoice, c.invoice) << c.mode;
    EXPECT_FALSE(one[0].labels || one[0].final || one[0].reprint) << c.mode;
  }
  // Bevel is the third kind: its 2 copies become 1 on a proof, and the kinds with a count of 0
  // stay out, apart from the cutting ticket.
  DocketCopies none;
  none.bevel = 2;
  EXPECT_EQ(PlanTicketCalls(kProof, none, routing, false, false)[0].kinds, (std::array<int, 5>{1, 0, 1, 0, 0}))
      << "a proof prints one cutting ticket even with a count of 0";
}

// The two choices are independent: COD terms swap the b in the name for a g, and NCR adds an r
// before the extension.
TEST(DocketRules, CuttingTicketLayoutByTermsAndNcr) {
  struct Case {
    bool cod, ncr;
    const char* layout;
  } cases[] = {{false, false, "oecutb.rpt"},
               {true, false, "oecutg.rpt"},
               {false, true, "oecutbr.rpt"},
               {true, true, "oecutgr.rpt"}};
  for (const Case& c : cases) EXPECT_EQ(CuttingTicketLayout(c.cod, c.ncr), c.layout);
}

// A blank setting falls back to the cutting ticket's layouts. A named one is trimmed, loses its
// folder part with either kind of slash, gains .rpt if it lacks it and ignores COD. NCR puts the r
// after the text before the first dot, so "desp.old.rpt" gives "despr.rpt". A setting that is only
// a folder counts as blank.
TEST(DocketRules, DespatchTicketLayoutBySettingTermsAndNcr) {
  struct Case {
    const char* setting;
    bool cod, ncr;
    const char* layout;
  } cases[] = {
      {"", false, false, "oecutb.rpt"},
      {"", true, false, "oecutg.rpt"},
      {"", false, true, "oecutbr.rpt"},
      {"   ", true, true, "oecutgr.rpt"},
      {"despatch.rpt", false, false, "despatch.rpt"},
      {"despatch.rpt", true, true, "despatchr.rpt"},
      {" DESPATCH ", false, false, "DESPATCH.rpt"},
      {"desp.old.rpt", false, true, "despr.rpt"},
      {"..\\..\\evil.rpt", false, false, "evil.rpt"},
      {"../", false, false, "oecutb.rpt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DespatchTicketLayout(c.setting, c.cod, c.ncr), c.layout) << '"' << c.setting << '"' << c.cod << c.ncr;
}

// Renumbering counts from 1 and leaves the counter at the number of items, 0 for none. Otherwise
// existing numbers stay and each 0 takes the next one: with the counter at 9, the two zeros become
// 10 and 11.
TEST(DocketRules, ItemNumbers) {
  struct Case {
    std::vector<int> blocks;
    bool renumber;
    int counter;
    std::vector<int> numbers;
    int counterAfter;
  } cases[] = {
      {{3, 7, 9}, true, 9, {1, 2, 3}, 3},
      {{3, 0, 9, 0}, false, 9, {3, 10, 9, 11}, 11},
      {{3, 7}, false, 7, {3, 7}, 7},
      {{}, true, 5, {}, 0},
  };
  for (const Case& c : cases) {
    // ItemNumbers changes its counter argument, so it gets a copy and the table keeps the starting
    // value.
    int counter = c.counter;
    EXPECT_EQ(ItemNumbers(c.blocks, c.renumber, counter), c.numbers);
    EXPECT_EQ(counter, c.counterAfter);
  }
}

TEST(DocketRules, APreviewAProofAndADespatchRunChangeNothingAndTheDatesLineIsOncePerPress) {
  const Date today = Date::FromYmd(2026, 12, 27);
  struct Case {
    int mode;
    // One flag serves for all the effects: the modes that put an order into production also move
    // the due date, reset the item count and may write the dates line.
    bool production;
  } cases[] = {{kPreview, false},       {kPrint, true},  {kEmail, true},
               {kIntoProduction, true}, {kProof, false}, {kDespatchOnly, false}};
  for (const Case& c : cases) {
    const PressEffects e = EffectsOf(c.mode);
    EXPECT_EQ(e.intoProduction, c.production) << c.mode;
    EXPECT_EQ(e.moveDueDate, c.production) << c.mode;
    EXPECT_EQ(e.resetItemCount, c.production) << c.mode;
    EXPECT_EQ(WritesIncorrectDates(c.mode, today.addDays(1), today), c.production) << c.mode;
    // With the date equal to today there is nothing to record, even in the production modes.
    EXPECT_FALSE(WritesIncorrectDates(c.mode, today, today)) << c.mode;
  }
}

// The load is metres over capacity, rounded up: 10 / 4 gives 3 days, 8 / 4 exactly 2. A lead of 5
// beats a load of 3. With a capacity of 0 there is no load to work out and the lead stands alone.
TEST(DeliveryDays, EachStationTakesTheLargerOfItsLeadAndItsLoad) {
  struct Case {
    int capacity;
    double metres;
    int lead, days;
  } cases[] = {{4, 10, 3, 3}, {4, 10, 1, 3}, {4, 10, 5, 5}, {0, 10, 2, 2}, {4, 0, 1, 1}, {4, 8, 0, 2}};
  for (const Case& c : cases) EXPECT_EQ(GETPROCESSINGDAYS(c.capacity, c.metres, c.lead), c.days);
  EXPECT_EQ(INVOICECALCULATEDDELIVERYDAYS({}), 0);
  // The stations here are written lead, capacity, metres, unlike the argument order of
  // GETPROCESSINGDAYS. Their days add up: 3 (10 / 4 rounded up equals the lead), 1 (lead only) and
  // 3 (5 / 2 rounded up).
  EXPECT_EQ(INVOICECALCULATEDDELIVERYDAYS({{3, 4, 10}, {1, 0, 0}, {0, 2, 5}}), 3 + 1 + 3);
}

// The start day counts as day one if it is open, so a count of 1 and a count of 0 both end on
// Wednesday. With 4 days and Saturday locked, Wednesday to Friday make three and Sunday is the
// fourth.
TEST(DeliveryDays, TheProposedDateIsTheLastCountedDayAndNeverLockedOut) {
  const Date wed = Date::FromYmd(2026, 12, 30);  // a Monday plus two lead days
  const Date thu = wed.addDays(1), fri = wed.addDays(2), sat = wed.addDays(3), sun = wed.addDays(4);
  struct Case {
    int n;
    std::set<int> locked;  // julian days
    Date expected;
    const char* rule;
  } cases[] = {
      {2, {thu.julian()}, fri, "Wednesday counted, Thursday skipped, Friday counted"},
      {0, {}, wed, "no processing days"},
      {0, {wed.julian()}, thu, "never a locked-out day"},
      {1, {}, wed, "the first day counts"},
      {2, {thu.julian(), fri.julian(), sat.julian()}, sun, "a run of locked days"},
      {4, {sat.julian()}, sun, "the count ends past a locked day"},
  };
  for (const Case& c : cases) {
    auto locked = [&](Date d) { return c.locked.count(d.julian()) != 0; };
    EXPECT_EQ(SCHEDULEDDELIVERYDATE(wed, c.n, locked), c.expected) << c.rule;
  }
  // With each day locked the search must still give up and return some date; which one is not
  // checked.
  EXPECT_EQ(SCHEDULEDDELIVERYDATE(wed, 5, [](Date) { return true; }).isBlank(), false) << "a full calendar ends";
}

// This form takes the processing days and then the lead days from today, and reads the locked days
// from the DATES table.
TEST(DeliveryDays, TheLockOutCalendarOfTheDataFolder) {
  didodevo::testing::DataFolder folder;
  folder.Create(DATES::Description());
  const Date today = Date::Today();
  {
    // The block closes the table, so the rows are on file before the calendar is read.
    DATES d;
    didodevo::testing::AddTo(d, {{"LOCKDATE", today.addDays(2)}});
    didodevo::testing::AddTo(d, {{"LOCKDATE", today.addDays(3)}});
  }
  EXPECT_EQ(SCHEDULEDDELIVERYDATE(2, 1), today.addDays(4)) << "tomorrow counted, two locked, then the second";
  // The start is two days ahead, which is locked, as is the third, so the fourth is the first open
  // day.
  EXPECT_EQ(SCHEDULEDDELIVERYDATE(0, 2), today.addDays(4)) << "the start itself locked out";
}

// The calendar is held in memory: a day locked out after the first estimate
// is skipped by the next, whether this workstation's calendar windows said
// so or another workstation's change reached the calendar file.
TEST(DeliveryDays, ADayLockedOutWhileRunningIsSkipped) {
  didodevo::testing::DataFolder folder;
  folder.Create(DATES::Description());
  const Date today = Date::Today();
  // Besides checking the open calendar, this first call loads it into memory, without which the
  // later steps would not test a stale copy.
  EXPECT_EQ(SCHEDULEDDELIVERYDATE(2, 1), today.addDays(2));
  {
    DATES d;
    didodevo::testing::AddTo(d, {{"LOCKDATE", today.addDays(2)}});
  }
  // Drops the held calendar at once, so no wait is needed before the next estimate: tomorrow
  // counts, the locked day is skipped, and the third day is the second counted.
  didodevo::LockOutDatesChanged();
  EXPECT_EQ(SCHEDULEDDELIVERYDATE(2, 1), today.addDays(3)) << "told by this workstation";
  {
    // This time LockOutDatesChanged is deliberately not called, so only the change to the file
    // itself can reveal the new row.
    DATES d;
    didodevo::testing::AddTo(d, {{"LOCKDATE", today.addDays(3)}});
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the calendar file is looked at once a second
  EXPECT_EQ(SCHEDULEDDELIVERYDATE(2, 1), today.addDays(4)) << "changed by another workstation";
}

}  // namespace
}  // namespace didodevo::documents
