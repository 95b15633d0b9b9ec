/*
 * Deletes one of two services from a quote line and checks that line, service and quote total
 * change together or not at all. Each case builds the same quote, may hold a record through a
 * second table object, and passes a re-total callback that either writes the new header cost or
 * refuses. The tables are then opened again to compare stored figures, with FreshTotal as an
 * independent sum of the lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "didodevo/data/quotes/delservquote.h"
#include "didodevo/data/quotes/qdelivery.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "didodevo/orders/windows/service_link_list.h"
#include "helpers/pel3dll/web_record.h"
#include "tests/didodevo/orders/items/items_fixture.h"

namespace items_testing {
namespace {

using runtime::Value;

// The quote's total as a fresh re-total would make it: the sum of its
// lines' DEBIT.
double FreshTotal() {
  // Adds the live lines of quote 300 straight from the table, without using the header or the code
  // under test.
  didodevo::QDELIVERY t;
  (void)t.setOrder(0);
  double sum = 0;
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
    if (!t.deleted() && Num(t, "QORDER") == 300) sum += Num(t, "DEBIT");
  // Rounding to cents removes the binary remainder of the sum, so that 105.25 + 105.1 compares as
  // 210.35.
  return std::round(sum * 100) / 100;
}

// Counts the live services of the whole table: two at the start, one after a deletion.
int Services() {
  didodevo::DELSERVQUOTE t;
  (void)t.setOrder(0);
  int n = 0;
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
    if (!t.deleted()) ++n;
  return n;
}

// One way the deletion can go: what is held beforehand, whether the callback accepts, and whether
// the service should be gone afterwards.
struct Case {
  const char* name;
  const char* hold;  // "service", "line" or none
  bool retotalled;
  bool deleted;
};

// Takes the client and settings from ItemsFolder and adds the case as a parameter.
class QuoteServiceDelete : public ItemsFolder, public ::testing::WithParamInterface<Case> {};

// A quote line's service goes with its cost off the line to the cent and
// the quote re-totalled in the same change; a held record or a refused
// re-total writes nothing, and nothing is booked to the client.
TEST_P(QuoteServiceDelete, AQuoteLinesServiceIsDeletedToTheCentWithTheQuoteReTotalled) {
  {
    const Case& c = GetParam();
    // The instances are only numbered, so the trace puts the case's name into a failure message.
    SCOPED_TRACE(c.name);
    // ItemsFolder does not make the quote tables, so they must be created before any row is added.
    folder_.Create(didodevo::QINVOICE::Description());
    folder_.Create(didodevo::QDELIVERY::Description());
    folder_.Create(didodevo::DELSERVQUOTE::Description());
    // The header starts in line with its lines: 112.35 + 105.10 = 217.45.
    AddRow<didodevo::QINVOICE>({{"QORDER", 300.0}, {"CLIENTREF", 7.0}, {"COST", 217.45}});
    AddRow<didodevo::QDELIVERY>({{"QORDER", 300.0},
                                 {"DELREF", 500.0},
                                 {"NETT", 100.0},
                                 {"SERVICES", 12.35},
                                 {"DEBIT", 112.35},
                                 {"OLENGTH", 4.0},
                                 {"OWIDTH", 2.0}});
    AddRow<didodevo::QDELIVERY>({{"QORDER", 300.0}, {"DELREF", 501.0}, {"NETT", 105.1}, {"DEBIT", 105.1}});
    // Record 1, the service to be deleted. It and record 2 make up the line's SERVICES, 7.10 +
    // 5.25 = 12.35, and it alone carries the line's 4 by 2 size.
    AddRow<didodevo::DELSERVQUOTE>({{"DELREF", 500.0}, {"COST", 7.1}, {"OLENGTH", 4.0}, {"OWIDTH", 2.0}});
    AddRow<didodevo::DELSERVQUOTE>({{"DELREF", 500.0}, {"COST", 5.25}});
    didodevo::CLIENTPARENT client;
    ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
    const double booked = Num(client, "BOOKED");

    // Owns the table object whose lock stands in for another user. It must live until the release
    // below, so that the lock is in force during the deletion.
    std::unique_ptr<peldll::dbServerData> held;
    if (c.hold) {
      if (std::string(c.hold) == "service") {
        auto t = std::make_unique<didodevo::DELSERVQUOTE>();
        ASSERT_TRUE(t->goTo(1));
        held = std::move(t);
      } else {
        auto t = std::make_unique<didodevo::QDELIVERY>();
        ASSERT_TRUE(t->goTo(1));
        held = std::move(t);
      }
      ASSERT_TRUE(pel3dll::TryLock(*held, pel3dll::LockKind::kRecord, false));
    }

    didodevo::QDELIVERY items;
    didodevo::DELSERVQUOTE services;
    didodevo::QINVOICE header;
    ASSERT_TRUE(header.setOrder("QIQORDER") && header.seek(Value(300.0)));
    ASSERT_TRUE(items.goTo(1));
    bool asked = false;
    const didodevo::orders::items::QuoteRetotal retotal = [&](pel3dll::ScopedChange& change, peldll::dbServerData&,
                                                              peldll::dbServerData& lines, peldll::dbServerData&) {
      // Records that the deletion got as far as the re-total.
      asked = true;
      if (!c.retotalled) {
        // Failing the change and returning false must also undo the line and service work already
        // done in it.
        change.fail({xbase::Code::kOverflow, "Quote Balance Refused"});
        return false;
      }
      // The line's new figures must be visible inside the change before it is finished: 100 + 5.25
      // = 105.25.
      EXPECT_DOUBLE_EQ(Num(lines, "DEBIT"), 105.25) << "the re-total sees the line's new total";
      // The header is locked before it is written; if the lock is refused the callback returns
      // false and the deletion fails with it.
      if (!change.lock(header, pel3dll::Rank::kHeader)) return false;
      return change.put(header, header.recNo(), "COST", Value(105.25 + 105.1));
    };
    const int n = didodevo::orders::DeleteQuoteLineServices(items, header, services, {1}, retotal);
    EXPECT_EQ(n, c.deleted ? 1 : 0);
    // A held service or line must stop the deletion before the re-total is called, so the callback
    // runs only where nothing is held.
    EXPECT_EQ(asked, c.hold == nullptr);
    if (held) (void)pel3dll::ReleaseTable(*held, 0);

    // New table objects are opened so that the checks read stored records and not the buffers used
    // by the deletion.
    didodevo::QDELIVERY line;
    ASSERT_TRUE(line.goTo(1));
    didodevo::QINVOICE quote;
    ASSERT_TRUE(quote.setOrder("QIQORDER") && quote.seek(Value(300.0)));
    ASSERT_TRUE(client.seek(Value(7.0)));
    EXPECT_DOUBLE_EQ(Num(client, "BOOKED"), booked) << "a quote books nothing";
    // The remaining service costs 5.25 and has no size, so the line's OLENGTH and OWIDTH fall to
    // 0, and the quote comes to 105.25 + 105.10 = 210.35.
    if (c.deleted) {
      EXPECT_EQ(Services(), 1);
      EXPECT_DOUBLE_EQ(Num(line, "SERVICES"), 5.25);
      EXPECT_DOUBLE_EQ(Num(line, "DEBIT"), 105.25);
      EXPECT_DOUBLE_EQ(Num(line, "OLENGTH"), 0);
      EXPECT_DOUBLE_EQ(Num(line, "OWIDTH"), 0);
      EXPECT_DOUBLE_EQ(Num(quote, "COST"), FreshTotal());
    } else {
      // After a failure both services, the line's figures and the header must be just as they were
      // set up.
      EXPECT_EQ(Services(), 2);
      EXPECT_DOUBLE_EQ(Num(line, "SERVICES"), 12.35);
      EXPECT_DOUBLE_EQ(Num(line, "DEBIT"), 112.35);
      EXPECT_DOUBLE_EQ(Num(line, "OLENGTH"), 4);
      EXPECT_DOUBLE_EQ(Num(quote, "COST"), 217.45);
    }
  }
}

// The two held cases let the callback accept, so the lock alone causes their failure; the last
// holds nothing, so the refusal alone does.
INSTANTIATE_TEST_SUITE_P(Cases, QuoteServiceDelete,
                         ::testing::Values(Case{"deleted", nullptr, true, true},
                                           Case{"the service held", "service", true, false},
                                           Case{"the line held", "line", true, false},
                                           Case{"the re-total refused", nullptr, false, false}));

}  // namespace
}  // namespace items_testing
