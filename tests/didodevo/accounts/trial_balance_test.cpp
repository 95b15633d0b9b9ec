// The debtors' trial balance posting on a data folder: the ageing by
// calendar month against a hand count, a branch's figures summed on its
// parent account, the client filter; one posting at a time; an abort, a
// client in use and a kill half-way through the writes, each leaving every
// client as before (the next posting redoing a killed one whole).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "didodevo/accounts/trial_balance.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/reports/repatb.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/scoped_change.h"
#include "peldll/tables/row_lock.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/didodevo/accounts/trial_balance_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/platform/gui/gui_script.h"
#include "tests/support/account_check.h"
#include "tests/support/failed_read_sweep.h"
#include "tests/support/no_room.h"

namespace didodevo::accounts {
namespace trial_balance_test {

using atbtest::kAtb;
using atbtest::Num;
using runtime::Date;
using runtime::Value;

constexpr const char* kFigures[] = {"CURRENTA",  "DUEA",  "OVERDUEA",  "OVERDUE2A", "DEPOSIT",  "OD120",
                                    "OD150",     "OD180", "OD210",     "OD240",     "NOTALLOC", "BOOKEDA",
                                    "CCURRENTA", "CDUEA", "COVERDUEA", "COVERDUE2A"};

// Every figure of every client, and the stamped date.
std::string Figures() {
  std::ostringstream out;
  didodevo::CLIENT c;
  for (bool more = c.goTop(); more && !c.eof(); more = c.skip(1)) {
    out << Num(c, "CLIENTREF") << ":";
    for (const char* f : kFigures) out << " " << f << "=" << Num(c, f);
    const Value d = c.fieldGet("ATBDATEA");
    out << " ATBDATEA=" << (d.isDate() ? runtime::DTOC(d.date()) : "") << "\n";
  }
  didodevo::GLASS g;
  const Value d = g.goTop() ? g.fieldGet("ATBDATE") : Value();
  out << "GLASS.ATBDATE=" << (d.isDate() ? runtime::DTOC(d.date()) : "") << "\n";
  return out.str();
}

double Figure(double client, const char* column) {
  didodevo::CLIENT c;
  EXPECT_TRUE(c.setOrder("CLREF") && c.seek(Value(client)));
  return Num(c, column);
}

class TrialBalance : public atbtest::TrialBalanceFolder {};

TEST_F(TrialBalance, TheAgeingByCalendarMonth) {
  struct Case {
    Date printed, atb;
    const char* period;
  } cases[] = {
      {Date::FromYmd(2026, 1, 31), Date::FromYmd(2026, 2, 1), "30"},
      {Date::FromYmd(2026, 1, 1), Date::FromYmd(2026, 2, 1), "30"},
      {Date::FromYmd(2026, 2, 1), Date::FromYmd(2026, 2, 1), "current"},
      {Date::FromYmd(2025, 12, 1), Date::FromYmd(2026, 3, 1), "OD120"},
      {Date::FromYmd(2025, 7, 1), Date::FromYmd(2026, 3, 1), "OD240"},
      {Date::FromYmd(2024, 1, 1), Date::FromYmd(2026, 3, 1), "OD240"},
  };
  for (const Case& c : cases) {
    AtbFigures f;
    AddAged(f, 10, didodevo::MonthsBetween(c.printed, c.atb));
    const std::string p = c.period;
    EXPECT_EQ(f.current, p == "current" ? 10 : 0) << p;
    EXPECT_EQ(f.days30, p == "30" ? 10 : 0) << p;
    EXPECT_EQ(f.days90, p.rfind("OD", 0) == 0 ? 10 : 0) << p;
    EXPECT_EQ(f.months[0], p == "OD120" ? 10 : 0) << p;
    EXPECT_EQ(f.months[4], p == "OD240" ? 10 : 0) << p;
  }
  AtbFigures zero;
  AddAged(zero, 0.004, 1);
  EXPECT_EQ(zero.days30, 0) << "a balance of nothing after rounding adds nothing";
  struct Filter {
    int type;
    bool trade, retail, passes;
  } filters[] = {{0, false, false, true}, {1, false, false, true}, {0, true, false, true}, {1, true, false, false},
                 {1, false, true, true},  {0, false, true, false}, {0, true, true, false}, {1, true, true, false}};
  for (const Filter& f : filters) EXPECT_EQ(PassesAtbFilter(f.type, f.trade, f.retail), f.passes) << f.type;
}

// Each table the posting opens made unreadable in turn and each of its
// tags damaged each way: the posting is refused naming a table with every
// client as it was, or posts what it posts on the sound folder.
TEST_F(TrialBalance, EveryFailedReadOfAPostingIsRefusedByNameOrPostsAsSound) {
  glass_testing::FailedReadSweep sweep(folder_.path());
  sweep.Run("a posting", [] {
    const AtbRun run = PostTrialBalance({kAtb, true, false, false});
    return glass_testing::SweepOutcome{
        std::to_string(static_cast<int>(run.outcome)) + " " + std::to_string(run.clients), ""};
  });
}

TEST_F(TrialBalance, APostingAgesEveryClientAgainstAHandCount) {
  const AtbRun run = PostTrialBalance({kAtb, true, false, false});
  ASSERT_EQ(run.outcome, AtbOutcome::kPosted);
  EXPECT_EQ(run.clients, 4);
  struct Expect {
    double client;
    const char* column;
    double value;
  } expected[] = {
      {1, "CURRENTA", 100},  // 1001, its April payment not counted
      {1, "DUEA", 120},      // 1002 less the 80
      {1, "OVERDUEA", 300},
      {1, "OVERDUE2A", 90},  // 40 + 50
      {1, "OD120", 40},
      {1, "OD240", 50},
      {1, "OD150", 0},
      {1, "BOOKEDA", 0},    // 1006 printed after the date: invoiced, so not booked
      {1, "DEPOSIT", 30},   // the row on 1006
      {1, "NOTALLOC", 40},  // 150 less 80 and 30
      // Now: 1001 paid in April, 1006 in the current month less its deposit.
      {1, "CCURRENTA", 30},
      {1, "CDUEA", 120},
      // The branch's figures are the head office's, with its own.
      {3, "CURRENTA", 500},
      {3, "DUEA", 250},
      {3, "NOTALLOC", 25},
      {3, "DEPOSIT", 0},
      {2, "CURRENTA", 0},
      {4, "CURRENTA", 33},
      {4, "DUEA", 0},
  };
  for (const Expect& e : expected) EXPECT_DOUBLE_EQ(Figure(e.client, e.column), e.value) << e.client << " " << e.column;
  didodevo::GLASS g;
  ASSERT_TRUE(g.goTop());
  EXPECT_EQ(g.fieldGet("ATBDATE").date(), kAtb);
  EXPECT_FALSE(AtbPostingIncomplete());
  // Posting again gives the same figures: they are rebuilt, never added up.
  const std::string once = Figures();
  ASSERT_EQ(PostTrialBalance({kAtb, true, false, false}).outcome, AtbOutcome::kPosted);
  EXPECT_EQ(Figures(), once);
}

TEST_F(TrialBalance, TheFilterLeavesTheOthersAndTheRealTimeBalancesStayUnlessAsked) {
  ASSERT_EQ(PostTrialBalance({kAtb, false, true, false}).outcome, AtbOutcome::kPosted);
  EXPECT_DOUBLE_EQ(Figure(4, "DUEA"), 12) << "the retail client keeps its figures";
  EXPECT_DOUBLE_EQ(Figure(1, "CURRENTA"), 100);
  EXPECT_DOUBLE_EQ(Figure(1, "CCURRENTA"), 0) << "not asked to update the current balances";
  EXPECT_DOUBLE_EQ(Figure(1, "BOOKEDA"), 0);
  const std::string before = Figures();
  ASSERT_EQ(PostTrialBalance({kAtb.addDays(-1), false, true, true}).outcome, AtbOutcome::kPosted);
  std::string after = Figures();
  // Both boxes: no client passes; only the date moves.
  EXPECT_NE(after.find("GLASS.ATBDATE=30/03/2026"), std::string::npos);
  EXPECT_EQ(after.substr(0, after.find("GLASS")), before.substr(0, before.find("GLASS")));
}

TEST_F(TrialBalance, AnAbortOrAClientInUseLeavesEveryClientAsBefore) {
  const std::string before = Figures();
  int seen = 0;
  const AtbRun aborted = PostTrialBalance({kAtb, true, false, false}, [&seen](int, int, const std::string&) {
    return ++seen < 3;  // stopped at the third client
  });
  EXPECT_EQ(aborted.outcome, AtbOutcome::kAborted);
  EXPECT_EQ(Figures(), before) << "no client cleared, no date stamped";
  {
    didodevo::CLIENT held;
    ASSERT_TRUE(held.setOrder("CLREF") && held.seek(Value(3.0)) && held.table().lockRecord());
    EXPECT_EQ(PostTrialBalance({kAtb, true, false, false}).outcome, AtbOutcome::kHeld);
    EXPECT_EQ(Figures(), before);
    EXPECT_TRUE(held.table().unlock());
  }
  EXPECT_FALSE(AtbPostingIncomplete());
  EXPECT_EQ(PostTrialBalance({kAtb, true, false, false}).outcome, AtbOutcome::kPosted);
}

// A full disk: the posting is told in its own words with the system's
// reason, not the engine's commit frame, and leaves every client as before;
// with room again it posts.
TEST_F(TrialBalance, AFullDiskIsToldInThePostingsWordsAndChangesNothing) {
  const std::string before = Figures();
  AtbRun run;
  {
    const glass_testing::NoRoom full;
    run = PostTrialBalance({kAtb, true, false, false});
  }
  EXPECT_EQ(run.outcome, AtbOutcome::kFailed);
  ASSERT_EQ(sink_.boxes.size(), 1u) << "told once";
  const std::string& told = sink_.boxes[0].text;
  EXPECT_EQ(told.rfind(kAtbNotPosted, 0), 0u) << told;
  EXPECT_NE(told.find(std::strerror(EFBIG)), std::string::npos) << told << ": the reason";
  for (const char* engine : {"Commit Failed", "to its journal", "File error"})
    EXPECT_EQ(told.find(engine), std::string::npos) << told << ": " << engine;
  EXPECT_EQ(Figures(), before);
  EXPECT_FALSE(AtbPostingIncomplete());
  EXPECT_EQ(PostTrialBalance({kAtb, true, false, false}).outcome, AtbOutcome::kPosted);
}

TEST_F(TrialBalance, OnePostingAtATime) {
  // A second workstation starts while the first is working out its figures.
  AtbOutcome second = AtbOutcome::kPosted;
  bool asked = false;
  const AtbRun first = PostTrialBalance({kAtb, true, false, false}, [&](int, int, const std::string&) {
    if (!asked) {
      asked = true;
      second = PostTrialBalance({kAtb.addDays(-10), true, false, false}).outcome;
    }
    return true;
  });
  EXPECT_EQ(second, AtbOutcome::kBusy);
  EXPECT_TRUE(sink_.saw(kAtbBusy));
  EXPECT_EQ(first.outcome, AtbOutcome::kPosted);
  didodevo::GLASS g;
  ASSERT_TRUE(g.goTop());
  EXPECT_EQ(g.fieldGet("ATBDATE").date(), kAtb) << "the first one's date";
}

TEST_F(TrialBalance, AKilledPostingIsFoundAndPostedAgainWhole) {
  // A killed posting is put back by the next opener, unseen by the commits here.
  glass_test::AccountsLeftOff leftOff("A killed posting is put back by the next opener, unseen by the commits here.");
  ASSERT_EQ(PostTrialBalance({kAtb, true, false, false}).outcome, AtbOutcome::kPosted);
  const std::string whole = Figures();
  // Spoil the figures, as a month of payments would, then kill a posting
  // after its second commit.
  ASSERT_EQ(PostTrialBalance({kAtb.addDays(-40), true, false, false}).outcome, AtbOutcome::kPosted);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    pel3dll::SetCommitPause([](int made) {
      if (made == 2) ::raise(SIGKILL);
    });
    (void)PostTrialBalance({kAtb, true, false, false});
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "killed during the writes";
  EXPECT_TRUE(AtbPostingIncomplete());
  EXPECT_NE(Figures(), whole) << "cut short";
  const AtbRun again = PostTrialBalance({kAtb, true, false, false});
  EXPECT_EQ(again.outcome, AtbOutcome::kPosted);
  EXPECT_TRUE(again.finishedEarlier);
  EXPECT_FALSE(AtbPostingIncomplete());
  EXPECT_EQ(Figures(), whole);
}

TEST_F(TrialBalance, TheHeadingsAndTheAccountLine) {
  EXPECT_EQ(AtbMonthLabels(Date::FromYmd(2024, 1, 15)),
            (std::array<std::string, 4>{"Jan-Current", "Dec-30 Days", "Nov-60 Days", "Oct-90 Days+"}));
  EXPECT_EQ(AtbMonthLabels(Date::FromYmd(2024, 3, 31)),
            (std::array<std::string, 4>{"Mar-Current", "Feb-30 Days", "Jan-60 Days", "Dec-90 Days+"}));
  EXPECT_EQ(AtbHeadings("Corvan", Date::FromYmd(2024, 3, 31), true),
            (std::vector<std::string>{"Corvan", "Debtor's Trial Balance", "As at 31/03/2024"}));
  EXPECT_EQ(AtbAccountLine(12, " 9555 1234 ", "30 Days", 5000, 0, 40, "SMITH, ANNE"),
            "A/c : 12;  Ph : 9555 1234;  Terms : 30 Days;  Limits - T $5000 M $0;  Payments Not Allocated:$40.00;  "
            "Sales : SMITH, ANNE");
  EXPECT_EQ(AtbAccountLine(3, "", "", 0, 0, 0, ""),
            "A/c : 3;  Ph : ;  Terms : ;  Limits - T $0 M $0;  Sales :  - Refer");
  EXPECT_TRUE(AtbAccountLine(3, "", "", -1, 0, 0, "").ends_with("Sales :  - Stop Credit"));
  EXPECT_EQ(AtbAccountLine(3, std::string(200, '9'), "", 0, 0, 0, "").size(), 150u);
}

// The listing's work table from the posted figures, read back against a
// hand count, as the report kit reads it (the documents' tests print it).
TEST_F(TrialBalance, TheListingReadsBackAsPosted) {
  const std::string report = folder_.path() + "rep/";
  std::filesystem::create_directory(report);
  pel3dll::SetRepPath(report);
  ASSERT_EQ(PostTrialBalance({kAtb, true, false, false}).outcome, AtbOutcome::kPosted);
  struct Listed {
    std::string name;
    double current, d30, d60, d90, total, deposit, lastPay;
    bool operator==(const Listed&) const = default;
  };
  // Read as the report kit reads it: the file itself.
  const auto listed = [&report] {
    std::vector<Listed> out;
    xbase::Table rep;
    EXPECT_TRUE(rep.open(report + "Repatb.dbf").ok());
    for (bool more = rep.goTop(); more && !rep.eof(); more = rep.skip(1))
      out.push_back({runtime::Trim(rep.fieldGet("SEARCHNAME").text()), Num(rep, "CURRENT"), Num(rep, "DAYS30"),
                     Num(rep, "DAYS60"), Num(rep, "DAYS90"), Num(rep, "TOTALDUE"), Num(rep, "DEPOSIT"),
                     Num(rep, "LASTPAY")});
    return out;
  };
  ASSERT_EQ(ListTrialBalance({false, false, false, false, kAtb}), 3);
  // By hand: Alpha 100 + 120 + 300 + 90 = 610, its 150 on 20 March the last
  // payment; the head office carries its branch; no row for the branch.
  const std::vector<Listed> expected = {{"Alpha Glass", 100, 120, 300, 90, 610, 30, 150},
                                        {"Beta Head Office", 500, 250, 0, 0, 750, 0, 5},
                                        {"Cash Sales", 33, 0, 0, 0, 33, 0, 0}};
  EXPECT_EQ(listed(), expected);
  ASSERT_EQ(ListTrialBalance({false, false, true, false, kAtb}), 2) << "trade clients only";
  ASSERT_EQ(ListTrialBalance({true, false, false, false, kAtb}), 1) << "extended: a 90-day balance only";
  {
    xbase::Table rep;
    ASSERT_TRUE(rep.open(report + "Repatb.dbf").ok());
    ASSERT_TRUE(rep.goTop() && !rep.eof());
    EXPECT_EQ(Num(rep, "DAYS120"), 40);
    EXPECT_EQ(Num(rep, "DAYS240"), 50);
    EXPECT_EQ(Num(rep, "DAYS90"), 520) << "the total less the older months";
  }
  pel3dll::SetRepPath("");
}

}  // namespace trial_balance_test
}  // namespace didodevo::accounts
