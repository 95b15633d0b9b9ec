// The cutting docket as the office meets it: a proof of order 500's
// docket, then the docket printed, which renumbers its items and puts the
// order into production, then printed again. Each step is a row: what the
// clerk does and what the docket and the order then show.
//
// The folder has a history: the order's items were numbered 3, 7 and 9
// before, and its item counter stands at 9.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "didodevo/documents/docket_rules.h"
#include "didodevo/documents/windows/ticket_run.h"
#include "tests/didodevo/documents/ticket_run_fixture.h"

namespace didodevo::documents {
namespace documents_scenario_test {

using runtime::Date;

struct Figures {
  int lines, pieces;           // on the docket
  bool firstPrint;             // the docket says it is the first print
  std::vector<double> blocks;  // the items' numbers
  double itemCount;            // the order's item counter
  bool inProduction;           // the order's made date is today
  Date due;                    // the order's due date
};

class DocumentsScenario : public tickettest::TicketTables {};

TEST_F(DocumentsScenario, ProofPrintReprint) {
  const Date today = Date::Today();
  TicketRunResult run;
  const struct {
    const char* step;
    std::function<void()> act;
    Figures after;
  } steps[] = {
      {"proof the cutting docket",
       [&] { run = PRINTTICKETS(Call(kProof), Input(true)); },
       // Nothing on the order moves.
       {3, 7, false, {3, 7, 9}, 9, false, Date()}},
      {"print it, renumbering the items",
       [&] { run = PRINTTICKETS(Call(kPrint), Input(true)); },
       // Due five days on, as proposed.
       {3, 7, true, {1, 2, 3}, 3, true, today.addDays(5)}},
      {"print it again",
       [&] { run = PRINTTICKETS(Call(kPrint), Input(true)); },
       {3, 7, false, {1, 2, 3}, 3, true, today.addDays(5)}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    ASSERT_TRUE(run.ran && run.filled);
    EXPECT_EQ(run.lines, s.after.lines);
    EXPECT_EQ(run.pieces, s.after.pieces);
    EXPECT_EQ(run.firstPrint, s.after.firstPrint);
    EXPECT_EQ(Blocks(), s.after.blocks);
    EXPECT_EQ(OrderNum("ITEMCNT"), s.after.itemCount);
    EXPECT_EQ(OrderDate("PRINTEDC") == today, s.after.inProduction);
    EXPECT_EQ(OrderDate("TOBEDEL"), s.after.due);
  }
}

}  // namespace documents_scenario_test
}  // namespace didodevo::documents
