// The item list's actions on a small folder: deleting a line, cancelling,
// copying, moving lines and re-scheduling an order, and tagging lines.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "didodevo/orders/invoice_balance.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/orders/item_actions.h"
#include "didodevo/orders/item_actions_tags.h"
#include "didodevo/orders/windows/service_link_list.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/tables/data_folder_recovery.h"
#include "tests/support/crash_points.h"
#include "tests/didodevo/orders/item_fixture.h"
#include "tests/support/account_check.h"

namespace didodevo::orders {
namespace {

using items_testing::ItemsFolder;
using orders_testing::Num;
using orders_testing::Text;

// Because leftOff_ is a member, it is in force from before the first row is written until the
// fixture is destroyed. The tests need that: they book round figures such as 100.00 on a client
// whose orders come to something else, which the commit check would report as a failure.
class ItemActions : public ItemsFolder {
  // Its orders and booked values are written as rows.
  glass_test::AccountsLeftOff leftOff_{"Its orders and booked values are written as rows."};
};

// The client is booked at 100.00 although the two lines come to 62.50. A deletion that recomputed
// the booked value from the order would end at 20.00, so the expected 57.50 shows that the line's
// own value is subtracted from whatever the client held.
TEST_F(ItemActions, DeletingALineTakesItsServicesAndItsDebitOffTheClientAndReTotals) {
  AddOrder(10, {{"CLIENTREF", 7.0}});
  AddLine(10, 101, 30.00, {5.00, 7.50});
  AddLine(10, 102, 20.00, {});
  Retotal(10);
  SetBooked(7, 100.00);
  auto order = Order(10);
  auto client = Client(7);
  didodevo::DELIVERYLIST lines;
  // DELETEORDERITEM is given no line number: it deletes the line that the server passed to it
  // stands on, so the position has to be set first.
  ASSERT_TRUE(StandOnLine(lines, 101));
  didodevo::DELSERV services;
  EXPECT_TRUE(DELETEORDERITEM(*order, client.get(), services, lines));
  EXPECT_FALSE(LineExists(101));
  EXPECT_EQ(ServiceCount(101), 0);
  // The line's value is its goods plus its services: 30.00 + 5.00 + 7.50 = 42.50, which leaves
  // 57.50 booked.
  EXPECT_DOUBLE_EQ(Booked(7), 100.00 - 42.50);
  ExpectFreshTotals(10);
  EXPECT_DOUBLE_EQ(Num(*Order(10), "COST"), 20.00);
}

// Payments and goods are rows of the same table, so the deletion itself has to tell them apart. It
// returns false, leaves the row and says why in a message box.
TEST_F(ItemActions, APaymentLineIsNotDeletedAsAnItem) {
  AddOrder(10, {{"CLIENTREF", 7.0}});
  AddLine(10, 101, 30.00, {});
  AddPayment(10, 103, 50.00);
  auto order = Order(10);
  auto client = Client(7);
  didodevo::DELIVERYLIST lines;
  ASSERT_TRUE(StandOnLine(lines, 103));
  didodevo::DELSERV services;
  EXPECT_FALSE(DELETEORDERITEM(*order, client.get(), services, lines));
  EXPECT_TRUE(LineExists(103));
  EXPECT_TRUE(sink_.saw(kPaymentLineText));
}

// A second server on the same line plays the other workstation. The services and the client are
// free here, so a deletion that worked through them before meeting the locked line would leave a
// line without its services or a client booked too low.
TEST_F(ItemActions, ALineHeldElsewhereKeepsItsServicesAndTheClientsBooked) {
  AddOrder(10, {{"CLIENTREF", 7.0}});
  AddLine(10, 101, 30.00, {5.00});
  SetBooked(7, 100.00);
  didodevo::DELIVERYLIST other;
  ASSERT_TRUE(StandOnLine(other, 101));
  pel2dll::RecordEdit held(other, pel2dll::EditMode::kLock);
  ASSERT_TRUE(held);
  auto order = Order(10);
  auto client = Client(7);
  didodevo::DELIVERYLIST lines;
  ASSERT_TRUE(StandOnLine(lines, 101));
  didodevo::DELSERV services;
  EXPECT_FALSE(DELETEORDERITEM(*order, client.get(), services, lines));
  held.abandon();
  EXPECT_TRUE(LineExists(101));
  EXPECT_EQ(ServiceCount(101), 1);
  EXPECT_DOUBLE_EQ(Booked(7), 100.00);
}

// A deletion touches four kinds of record, and each is locked in turn while the other three are
// free. The rows are set up once for the four rounds, which works only because a refused round
// changes nothing; a round that did would make the later ones fail too.
TEST_F(ItemActions, EachRecordOfADeletionHeldElsewhereLeavesEverythingAsItWas) {
  AddOrder(10, {{"CLIENTREF", 7.0}});
  AddLine(10, 101, 30.00, {5.00, 7.50});
  AddLine(10, 102, 20.00, {});
  Retotal(10);
  // This time the booked value is what the two lines come to: 30.00 + 5.00 + 7.50 + 20.00 = 62.50.
  SetBooked(7, 62.50);
  const double cost = Num(*Order(10), "COST");
  for (const char* which : {"service", "line", "client", "order"}) {
    std::unique_ptr<xbase::DataServer> other;
    if (std::string(which) == "service") {
      auto s = std::make_unique<didodevo::DELSERV>();
      (void)s->setOrder(0);
      (void)s->goTop();
      other = std::move(s);
    } else if (std::string(which) == "line") {
      auto l = std::make_unique<didodevo::DELIVERY>();
      (void)l->goTo(RecOf(101));
      other = std::move(l);
    } else if (std::string(which) == "client") {
      other = Client(7);
    } else {
      other = Order(10);
    }
    // The edit is opened on a dbServerData, while the four kinds of server are kept as a plain
    // DataServer. The cast bridges the two, and the check stops the test before a null pointer is
    // dereferenced.
    auto* held = dynamic_cast<peldll::dbServerData*>(other.get());
    ASSERT_NE(held, nullptr);
    // It is declared after the server it locks, so it is destroyed first; the other way round the
    // edit would outlive its server.
    pel2dll::RecordEdit hold(*held, pel2dll::EditMode::kLock);
    ASSERT_TRUE(hold) << which;
    auto order = Order(10);
    auto client = Client(7);
    didodevo::DELIVERYLIST lines;
    ASSERT_TRUE(StandOnLine(lines, 101));
    didodevo::DELSERV services;
    EXPECT_FALSE(DELETEORDERITEM(*order, client.get(), services, lines)) << which;
    hold.abandon();
    EXPECT_TRUE(LineExists(101)) << which;
    EXPECT_EQ(ServiceCount(101), 2) << which;
    EXPECT_DOUBLE_EQ(Booked(7), 62.50) << which;
    EXPECT_DOUBLE_EQ(Num(*Order(10), "COST"), cost) << which;
  }
}

// The order has two goods lines worth 35.00 and 20.00, booked at 55.00, and a payment row of
// 10.00. Cancelling takes off the 55.00 of goods and leaves the payment row, which does not count
// as a line left over and so does not stop the order being marked.
TEST_F(ItemActions, CancellingDeletesTheGoodsLinesKeepsPaymentsAndMarksTheOrderOnlyWhenNoneIsLeft) {
  AddOrder(10, {{"CLIENTREF", 7.0}, {"CUSTORDNO", std::string("PO-778")}});
  AddLine(10, 101, 30.00, {5.00});
  AddLine(10, 102, 20.00, {});
  AddPayment(10, 103, 10.00);
  Retotal(10);
  SetBooked(7, 55.00);
  auto order = Order(10);
  auto client = Client(7);
  didodevo::DELIVERYLIST lines;
  const CancelOutcome out = CancelOrder(*order, client.get(), lines);
  EXPECT_EQ(out.deleted, 2);
  EXPECT_EQ(out.left, 0);
  EXPECT_TRUE(out.marked);
  auto after = Order(10);
  EXPECT_TRUE(StateOf(*after).cancelled);
  // The customer's order number has to survive the cancelling, since it is also where an order
  // names its quote, as in the delivery charge tests below.
  EXPECT_EQ(runtime::AllTrim(Text(*after, "CUSTORDNO")), "PO-778");
  EXPECT_FALSE(StateOf(*after).delivered);
  EXPECT_FALSE(StateOf(*after).inProduction);
  EXPECT_FALSE(StateOf(*after).invoiced);
  EXPECT_TRUE(LineExists(103));
  EXPECT_FALSE(LineExists(101));
  EXPECT_DOUBLE_EQ(Booked(7), 0.00);
  EXPECT_DOUBLE_EQ(Num(*after, "COST"), 0.00);
  EXPECT_EQ(HistoryCount("Order Cancelled : "), 1);
  // The state read back after the cancel is enough to refuse a second one, without going to the
  // lines.
  EXPECT_EQ(CancelRefusal(10, StateOf(*after)), "Order : 10 Already Cancelled");
}

TEST_F(ItemActions, ACancelThatLeavesALineDoesNotMarkTheOrder) {
  AddOrder(10, {{"CLIENTREF", 7.0}});
  AddLine(10, 101, 30.00, {});
  AddLine(10, 102, 20.00, {});
  didodevo::DELIVERYLIST other;
  ASSERT_TRUE(StandOnLine(other, 102));
  pel2dll::RecordEdit held(other, pel2dll::EditMode::kLock);
  ASSERT_TRUE(held);
  auto order = Order(10);
  auto client = Client(7);
  didodevo::DELIVERYLIST lines;
  const CancelOutcome out = CancelOrder(*order, client.get(), lines);
  held.abandon();
  EXPECT_EQ(out.deleted, 0) << "the cancel is one change: no line goes while one stays";
  EXPECT_EQ(out.left, 2);
  EXPECT_FALSE(out.marked);
  EXPECT_FALSE(StateOf(*Order(10)).cancelled);
  EXPECT_TRUE(LineExists(101));
  EXPECT_TRUE(LineExists(102));
  EXPECT_TRUE(sink_.saw("Order : 10 Not Cancelled - Item(s) In Use - Please Try Again"));
}

// Cancel Order pressed on an order cancelled already (here, or on another
// workstation since the list read it) is refused in words under the order's
// lock: no second mark, no second history line.
TEST_F(ItemActions, ACancelOfAnOrderCancelledAlreadyIsRefusedInWords) {
  AddOrder(10, {{"CLIENTREF", 7.0}});
  AddLine(10, 101, 30.00, {});
  Retotal(10);
  // This server is opened before the other cancel, as an order window that was already on screen
  // would be. The refusal therefore has to come from the order as it is when the cancel locks it.
  auto page = Order(10);
  auto client = Client(7);
  didodevo::DELIVERYLIST lines;
  {
    // The block closes the other workstation's order and lines before the second cancel, so a
    // refusal there comes from the order's state and not from a lock still held.
    auto elsewhere = Order(10);
    didodevo::DELIVERYLIST theirs;
    ASSERT_TRUE(CancelOrder(*elsewhere, Client(7).get(), theirs).marked);
  }
  const CancelOutcome again = CancelOrder(*page, client.get(), lines);
  EXPECT_FALSE(again.marked);
  EXPECT_EQ(again.refusal, "Order : 10 Already Cancelled");
  EXPECT_TRUE(sink_.saw("Order : 10 Already Cancelled"));
  EXPECT_EQ(HistoryCount("Order Cancelled : "), 1);
}

// Cancel Order on the order that carries its quote's delivery charge moves
// the charge to another live order of the quote and says so; with the
// quote's other order invoiced it stays on none, told where it went.
TEST_F(ItemActions, ACancelMovesItsQuotesDeliveryChargeOrSaysWhereItWent) {
  // The order and quote numbers inside told depend on the row's place in the table. The first row
  // runs with orders 10 and 11 of quote 5, the second with 20 and 21 of quote 6, because the loop
  // adds 10 and 1 at its end. Moving or inserting a row means changing these texts.
  const struct {
    const char* name;
    bool otherInvoiced;
    double otherCharge;
    const char* told;
  } cases[] = {{"another order open", false, 25, "Delivery Charge Of Quote 5 : $25.00 Now On Order 11"},
               {"the other order invoiced", true, 0,
                "Delivery Charge Of Quote 6 : $25.00 Now On No Order - Order 21 Cannot Take It (Invoiced Or Locked)"}};
  double first = 10, quote = 5;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double other = first + 1;
    // This text is what ties the two orders to one quote: the rows share nothing else but the
    // client. For the first case it reads "Q:5, PO 9".
    const std::string custOrdNo = "Q:" + runtime::NTrim(quote) + ", PO 9";
    AddOrder(first, {{"CLIENTREF", 7.0}, {"DELIVCHG", 25.0}, {"CUSTORDNO", custOrdNo}});
    AddLine(first, first * 10 + 1, 30.00, {});
    orders_testing::Cells more = {{"CLIENTREF", 7.0}, {"CUSTORDNO", custOrdNo}};
    // A print date makes the other order an invoice, which may not take the charge. The 25.00 then
    // ends on neither order, and the message is what tells the user.
    if (c.otherInvoiced) more.push_back({"PRINTEDI", runtime::Date::FromYmd(2027, 1, 2)});
    AddOrder(other, more);
    AddLine(other, other * 10 + 1, 40.00, {});
    Retotal(first);
    Retotal(other);
    auto order = Order(first);
    auto client = Client(7);
    didodevo::DELIVERYLIST lines;
    ASSERT_TRUE(CancelOrder(*order, client.get(), lines).marked);
    EXPECT_DOUBLE_EQ(Num(*Order(first), "DELIVCHG"), 0);
    EXPECT_DOUBLE_EQ(Num(*Order(other), "DELIVCHG"), c.otherCharge);
    EXPECT_TRUE(sink_.saw(c.told));
    // The receiving order has to be re-totalled by the cancel itself; if the charge were only
    // written into its header, its totals would no longer match.
    ExpectFreshTotals(other);
    first += 10;
    ++quote;
  }
}

// Cancel Order killed at each of its writes: after the next opening the
// order is as it was (its lines, services, delivery charge and booked value)
// or cancelled whole (no goods line, marked, no charge, nothing booked);
// pressed again after a kill it ends cancelled.
TEST_F(ItemActions, ACancelKilledAtAnyWriteLeavesTheOrderWholeOrCancelledWhole) {
  // The setting outlives the test, so a destructor turns it off again, also when an ASSERT leaves
  // the test early.
  struct Hidden {
    Hidden() { xbase::SetDeletedHidden(true); }
    ~Hidden() { xbase::SetDeletedHidden(false); }
  } hidden;
  // Order 10 carries its quote's delivery charge; order 11, made from the
  // same quote, takes it when 10 is cancelled, in the same change.
  AddOrder(10, {{"CLIENTREF", 7.0}, {"DELIVCHG", 25.0}, {"CUSTORDNO", std::string("Q:5, PO 9")}});
  AddLine(10, 101, 30.00, {5.00});
  AddLine(10, 102, 20.00, {});
  AddPayment(10, 103, 10.00);
  AddOrder(11, {{"CLIENTREF", 7.0}, {"CUSTORDNO", std::string("Q:5, PO 9")}});
  AddLine(11, 111, 40.00, {});
  Retotal(10);
  Retotal(11);
  // The client starts with exactly the balances of the two orders, so that after a completed
  // cancel the expected booked value can be worked out again from the orders instead of being
  // written here as a number.
  SetBooked(7, Order(10)->BalanceAmount() + Order(11)->BalanceAmount());
  const double booked = Booked(7);
  const std::string data = pel3dll::SetDataPath();
  // Each attempt opens its own servers and closes them on return, so no position or lock of one
  // attempt is carried over the recovery into the next.
  const auto cancel = [] {
    auto order = Order(10);
    auto client = Client(7);
    didodevo::DELIVERYLIST lines;
    return CancelOrder(*order, client.get(), lines).marked;
  };
  const auto whole = [&] {
    auto order = Order(10);
    const bool cancelled = StateOf(*order).cancelled;
    EXPECT_EQ(LineExists(101), !cancelled);
    EXPECT_EQ(LineExists(102), !cancelled);
    EXPECT_EQ(ServiceCount(101), cancelled ? 0 : 1);
    EXPECT_TRUE(LineExists(103)) << "the payment line stays";
    EXPECT_DOUBLE_EQ(Num(*order, "DELIVCHG"), cancelled ? 0 : 25);
    // Together with the check above, this holds the 25.00 to one place: on order 10 while it is
    // open, on order 11 once it is cancelled. Both holding it, or neither, would mean the two
    // headers were not written as one change.
    EXPECT_DOUBLE_EQ(Num(*Order(11), "DELIVCHG"), cancelled ? 25 : 0) << "the quote's charge once, on a live order";
    EXPECT_DOUBLE_EQ(Booked(7), cancelled ? Order(10)->BalanceAmount() + Order(11)->BalanceAmount() : booked);
    ExpectFreshTotals(10);
    ExpectFreshTotals(11);
  };
  // The table gives the kill run its parts: the action to interrupt, the recovery that stands for
  // the next opening, the check made on the result and a way to read the folder's state. Recovery
  // must also report that it kept nothing back.
  glass_testing::KillTable t;
  t.folder = data;
  t.op = cancel;
  t.recover = [&](int) { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
  t.check = whole;
  t.state = [&] { return glass_testing::FolderStateTimeless(data); };
  const std::string before = t.stateNow();
  // Any difference from the state before the first attempt counts as the change having been made.
  // The lambda holds before by reference, so before has to stay alive until the run is over.
  t.made = [&](const std::string& state) { return state != before; };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  // A late kill can still leave the order cancelled, so either ending is accepted. The count below
  // guards against a run that passes because it hardly killed anything.
  EXPECT_TRUE(run.finished || StateOf(*Order(10)).cancelled);
  EXPECT_GT(run.killed, 5);
  if (!StateOf(*Order(10)).cancelled) {
    EXPECT_TRUE(cancel()) << "pressed again";
  }
  EXPECT_TRUE(StateOf(*Order(10)).cancelled);
  whole();
}

TEST_F(ItemActions, ACopyStartsAsANewOrderWithItsLinesAndServicesAndEqualTotals) {
  const runtime::Date t = runtime::Date::Today();
  AddOrder(10, {{"CLIENTREF", 7.0},
                {"CUSTORDNO", std::string("PO-1")},
                {"PRINTEDC", t},
                {"DELDATE", t},
                {"PRINTEDI", t},
                {"COMPLETED", true},
                {"INTERNET", std::string("Internet")}});
  AddLine(10, 101, 30.00, {5.00, 2.50}, {{"CUTFLAG", true}, {"DELIVERED", 1.0}, {"PROV", true}, {"STATRB", 1.0}});
  AddLine(10, 102, 12.00, {}, {{"ITEMFLAG", true}, {"DELREFA", 101.0}, {"ASSEMSTAT", 4.0}, {"OPTJOB", 9.0}});
  AddPayment(10, 103, 10.00);
  // New lines are numbered on from this counter, so the copies are 501 and 502.
  SetCounter("DELREF", 500);
  SetBooked(7, 0);
  auto order = Order(10);
  auto client = Client(7);
  didodevo::DELIVERYLIST lines;
  (void)lines.setOrder("DORDER");
  const int64_t copy = CopyOrder(*order, lines, client.get());
  ASSERT_NE(copy, 0);
  auto c = Order(static_cast<double>(copy));
  EXPECT_EQ(runtime::AllTrim(Text(*c, "CUSTORDNO")), "PO-1(C)");
  const OrderState s = StateOf(*c);
  EXPECT_FALSE(s.inProduction || s.delivered || s.invoiced || s.locked);
  EXPECT_EQ(runtime::AllTrim(Text(*c, "INTERNET")), "");
  EXPECT_DOUBLE_EQ(Num(*c, "PAID"), 0.00) << "the source's payment is not the copy's";
  const std::vector<std::map<std::string, double>> got = LinesOf(static_cast<double>(copy));
  ASSERT_EQ(got.size(), 2u) << "the payment line stays with the source";
  EXPECT_EQ(got[0].at("DELREF"), 501);
  EXPECT_EQ(got[0].at("DEBIT"), 37.50);
  EXPECT_EQ(got[0].at("DELIVERED"), 0);
  EXPECT_EQ(got[0].at("STATRB"), 0);
  EXPECT_EQ(got[1].at("DELREF"), 502);
  // The source's component points to 101. Copied as it stands, it would still belong to the
  // source's line, so the reference has to be translated to 501.
  EXPECT_EQ(got[1].at("DELREFA"), 501) << "the component follows its header's copy";
  EXPECT_EQ(got[1].at("OPTJOB"), 0);
  EXPECT_EQ(ServiceCount(501), 2);
  EXPECT_EQ(ServiceCount(101), 2) << "the source keeps its own";
  ExpectFreshTotals(static_cast<double>(copy));
  // The lines come to 30.00 + 5.00 + 2.50 = 37.50 and 12.00, together 49.50. The client started at
  // nothing, so the same figure is what the copy books.
  EXPECT_DOUBLE_EQ(Num(*c, "COST"), 49.50);
  EXPECT_DOUBLE_EQ(Booked(7), 49.50);
}

// CopyOrder reads the lines through the index order set on the server it is given. DORDERF shows
// one of these two rows, so one is copied, where DORDER in the test above gave both.
TEST_F(ItemActions, ACopyOfAFilteredListCopiesTheLinesShown) {
  AddOrder(10, {{"CLIENTREF", 7.0}});
  AddLine(10, 101, 30.00, {}, {{"CUTFLAG", true}});
  AddLine(10, 102, 12.00, {}, {{"ITEMFLAG", true}, {"DELREFA", 101.0}, {"ASSEMSTAT", 4.0}});
  auto order = Order(10);
  didodevo::DELIVERYLIST lines;
  (void)lines.setOrder("DORDERF");
  const int64_t copy = CopyOrder(*order, lines, nullptr);
  ASSERT_NE(copy, 0);
  EXPECT_EQ(LinesOf(static_cast<double>(copy)).size(), 1u);
}

TEST_F(ItemActions, ACopyOfACancelledOrderIsOpenAndAHeldCounterCopiesNothing) {
  // The customer's number is 28 characters long. With "(C)" added it would be 31, one more than
  // the field holds, so the closing bracket is lost.
  AddOrder(10, {{"CLIENTREF", 7.0},
                {"CUSTORDNO", std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ12")},
                {"TAGGED", std::string(kCancelledMark)}});
  AddLine(10, 101, 30.00, {});
  const auto orderCount = [] {
    didodevo::INVOICE all;
    int n = 0;
    for (bool more = all.goTop(); more && !all.eof(); more = all.skip(1)) ++n;
    return n;
  };
  auto order = Order(10);
  didodevo::DELIVERYLIST lines;
  {
    // The new order's number is drawn from the GLASS record. With that record locked the copy
    // cannot start, and 0 is the answer that stands for nothing made.
    didodevo::GLASS glass;
    ASSERT_TRUE(glass.goTop());
    pel2dll::RecordEdit held(glass, pel2dll::EditMode::kLock);
    ASSERT_TRUE(held);
    EXPECT_EQ(CopyOrder(*order, lines, nullptr), 0);
    held.abandon();
  }
  EXPECT_FALSE(sink_.boxes.empty()) << "the refusal is told";
  EXPECT_EQ(orderCount(), 1) << "nothing copied";
  EXPECT_EQ(LinesOf(10).size(), 1u);

  // The same order and lines servers are used again after the refusal, so a failed copy must leave
  // them fit for another try.
  const int64_t copy = CopyOrder(*order, lines, nullptr);
  ASSERT_NE(copy, 0);
  auto c = Order(static_cast<double>(copy));
  EXPECT_FALSE(StateOf(*c).cancelled) << "the copy is an order of its own";
  EXPECT_EQ(Text(*c, "CUSTORDNO"), "ABCDEFGHIJKLMNOPQRSTUVWXYZ12(C") << "cut to the field's 30 characters";
  EXPECT_EQ(orderCount(), 2);
}

TEST_F(ItemActions, LinesMoveOnlyToAnOpenOrderOfTheSameClientAndBothAreReTotalled) {
  AddOrder(10, {{"CLIENTREF", 7.0}});
  AddOrder(20, {{"CLIENTREF", 7.0}});
  AddOrder(30, {{"CLIENTREF", 8.0}});
  AddOrder(40, {{"CLIENTREF", 7.0}, {"PRINTEDI", runtime::Date::Today()}});
  AddLine(10, 101, 30.00, {});
  AddLine(10, 102, 20.00, {});
  AddLine(20, 201, 5.00, {});
  Retotal(10);
  Retotal(20);
  struct Case {
    double recipient;
    bool moved;
  };
  for (const Case& c : std::vector<Case>{{30, false}, {40, false}, {99, false}, {10, false}, {20, true}}) {
    auto order = Order(10);
    didodevo::DELIVERYLIST lines;
    const int64_t to = TransferItems(*order, lines, {RecOf(101)}, c.recipient);
    EXPECT_EQ(to != 0, c.moved) << c.recipient;
  }
  EXPECT_EQ(LinesOf(20).size(), 2u);
  EXPECT_DOUBLE_EQ(Num(*Order(10), "COST"), 20.00);
  EXPECT_DOUBLE_EQ(Num(*Order(20), "COST"), 35.00);
  ExpectFreshTotals(10);
  ExpectFreshTotals(20);
}

// The post-printing right judged on the orders as the transfer holds them:
// a printed invoice gives its lines up (to a new order or an open one) only
// to a user holding "Allow Alterations To An Invoice Post Printing", no
// later than INVDAYS after its printing; a locked one never; a refusal
// leaves the lines, the totals and the client's booked value as they were.
TEST_F(ItemActions, APrintedInvoiceGivesUpItsLinesOnlyAsThePostPrintingRightAllows) {
  {
    didodevo::GLASS glass;
    ASSERT_TRUE(glass.goTop());
    // With INVDAYS at 10, an invoice printed today is within its days and one printed 30 days ago
    // is past them.
    pel2dll::RecordEdit edit(glass, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit && edit.put("INVDAYS", 10.0) && edit.commit());
  }
  peldll::CorvanAppBase app;
  const runtime::Date today = runtime::Date::Today();
  struct State {
    const char* name;
    orders_testing::Cells cells;
    bool movesWithTheRight;
  };
  // The last column is the outcome for a user who holds the right. Without it, just the open order
  // gives its lines up, which the loop adds when it works out moves.
  const State states[] = {
      {"open", {}, true},
      {"printed today", {{"PRINTEDI", today}}, true},
      {"printed past its days", {{"PRINTEDI", today.addDays(-30)}}, false},
      {"delivered and printed", {{"PRINTEDI", today.addDays(-30)}, {"DELDATE", today}}, false},
      {"locked", {{"COMPLETED", true}}, false},
  };
  // Both users hold these ordinary rights, so the one bit that differs between them is what
  // decides the printed cases.
  constexpr uint32_t kClerk = didodevo::rights::kOrderEntry | didodevo::rights::kAccountsReceivable;
  const uint32_t words[] = {kClerk, kClerk | didodevo::rights::kAlterInvoicePostPrinting};
  double number = 100;
  for (const State& st : states) {
    for (uint32_t word : words) {
      for (bool toNew : {true, false}) {
        const bool right = (word & didodevo::rights::kAlterInvoicePostPrinting) != 0;
        const bool moves = st.movesWithTheRight && (right || std::string(st.name) == "open");
        SCOPED_TRACE(std::string(st.name) + (right ? ", with the right" : ", without it") +
                     (toNew ? ", to a new order" : ", to an open order"));
        // TransferItems takes no user as an argument; the rights reach it through the application
        // object.
        app.nSecurity = static_cast<int32_t>(word);
        const double from = number, open = number + 1;
        // Each of the 20 rounds gets its own pair of orders, 100 and 101, then 110 and 111, so
        // that lines moved in one round cannot disturb the next.
        number += 10;
        AddOrder(from, {{"CLIENTREF", 7.0}});
        AddOrder(open, {{"CLIENTREF", 7.0}});
        AddLine(from, from * 10 + 1, 30.00, {});
        AddLine(from, from * 10 + 2, 10.00, {});
        Retotal(from);
        {
          auto held = Order(from);
          pel2dll::RecordEdit edit(*held, pel2dll::EditMode::kLock);
          for (const auto& [column, value] : st.cells) ASSERT_TRUE(edit.put(column, value)) << column;
          ASSERT_TRUE(edit.commit());
        }
        SetBooked(7, 100.00);
        const double cost = Num(*Order(from), "COST"), bal = Num(*Order(from), "BAL");

        // Messages from earlier rounds are dropped first; otherwise an old refusal would satisfy
        // the check that this one was told.
        sink_.boxes.clear();
        auto order = Order(from);
        didodevo::DELIVERYLIST lines;
        // A recipient of 0 asks for a new order to be made.
        const int64_t to = TransferItems(*order, lines, {RecOf(from * 10 + 1)}, toNew ? 0 : open);
        EXPECT_EQ(to != 0, moves);
        if (moves) continue;
        EXPECT_FALSE(sink_.boxes.empty()) << "told";
        EXPECT_EQ(LinesOf(from).size(), 2u);
        EXPECT_TRUE(LinesOf(open).empty());
        EXPECT_DOUBLE_EQ(Num(*Order(from), "COST"), cost);
        EXPECT_DOUBLE_EQ(Num(*Order(from), "BAL"), bal);
        EXPECT_DOUBLE_EQ(Booked(7), 100.00);
      }
    }
  }
}

// The new header comes from the source but starts clean: the production date and the 25.00 paid
// are not carried over, and its COST is that of the moved line alone. The source may be left with
// no lines.
TEST_F(ItemActions, MovingToANewOrderMakesAFreshCopyOfTheHeader) {
  AddOrder(10, {{"CLIENTREF", 7.0}, {"PRINTEDC", runtime::Date::Today()}, {"PAID", 25.0}});
  AddLine(10, 101, 30.00, {});
  auto order = Order(10);
  didodevo::DELIVERYLIST lines;
  const int64_t to = TransferItems(*order, lines, {RecOf(101)}, 0);
  ASSERT_NE(to, 0);
  auto n = Order(static_cast<double>(to));
  EXPECT_EQ(runtime::AllTrim(Text(*n, "CUSTORDNO")), "Transfer From 10");
  EXPECT_FALSE(StateOf(*n).inProduction);
  EXPECT_DOUBLE_EQ(Num(*n, "PAID"), 0.00);
  EXPECT_DOUBLE_EQ(Num(*n, "COST"), 30.00);
  EXPECT_EQ(LinesOf(10).size(), 0u);
}

TEST_F(ItemActions, ReSchedulingKeepsTheDateWithoutStationsAndTellsAnSmsClientBySms) {
  const runtime::Date est = runtime::Date::Today().addDays(4);
  AddOrder(10, {{"CLIENTREF", 7.0}, {"PRINTEDC", runtime::Date::Today()}, {"ESTDEL", est}});
  AddLine(10, 101, 30.00, {});
  AddLine(10, 102, 30.00, {});
  SetClient(7, {{"SMSDCH", true}, {"EMAILDCH", false}});
  auto client = Client(7);
  {
    auto order = Order(10);
    didodevo::DELIVERYLIST lines;
    const RescheduleOutcome out = RescheduleOrder(*order, client.get(), lines);
    EXPECT_TRUE(out.held);
    EXPECT_FALSE(out.dateChanged);
  }
  EXPECT_EQ(Order(10)->fieldGet("ESTDEL").date(), est);

  const runtime::Date later = runtime::Date::Today().addDays(9);
  {
    // The scheduler is registered for this block only, so it has to be in place before
    // RescheduleOrder is called and is gone afterwards.
    gui::ScopedService scheduler(
        kLineScheduler, [&](pel3dll::ScopedChange&, didodevo::DELIVERY& line, didodevo::DELSERV&, didodevo::INVOICE&) {
          return Num(line, "DELREF") == 102 ? later : later.addDays(-3);
        });
    auto order = Order(10);
    didodevo::DELIVERYLIST lines;
    const RescheduleOutcome out = RescheduleOrder(*order, client.get(), lines);
    EXPECT_EQ(out.scheduled, 2);
    EXPECT_TRUE(out.dateChanged);
  }
  auto after = Order(10);
  EXPECT_EQ(after->fieldGet("ESTDEL").date(), later);
  // The client has SMSDCH on and EMAILDCH off, so of the two bits under the mask just 0x4000 may
  // be set.
  EXPECT_EQ(static_cast<int64_t>(Num(*after, "EMAILFLAG")) & 0x6000, 0x4000);
}

TEST_F(ItemActions, TaggingFollowsPiecesNcrsAndMadeUpItems) {
  AddOrder(10, {{"CLIENTREF", 7.0}});
  // Of 5 pieces 2 are accounted for in PIECESRB, so 3 are open, and 3 is the count that tagging
  // writes.
  AddLine(10, 101, 1, {}, {{"PIECES", 5.0}, {"PIECESRB", 2.0}});
  AddLine(10, 102, 1, {}, {{"NCRREF", 44.0}});
  AddPayment(10, 103, 5);
  AddLine(10, 104, 1, {}, {{"CUTFLAG", true}, {"ASSEMDATE", runtime::Date::Today()}});
  AddLine(10, 105, 1, {}, {{"ITEMFLAG", true}, {"DELREFA", 104.0}});
  AddLine(10, 106, 1, {}, {{"ITEMFLAG", true}, {"DELREFA", 104.0}, {"PROV", true}, {"STATRB", 1.0}});
  AddLine(10, 107, 1, {});
  didodevo::DELIVERYLIST lines;
  (void)lines.setOrder("DORDER");
  ASSERT_TRUE(StandOnLine(lines, 101));
  TagOne(lines, true);
  EXPECT_EQ(Tag(101), std::make_pair(true, 3));
  TagOne(lines, false);
  EXPECT_EQ(Tag(101), std::make_pair(false, 0));
  ASSERT_TRUE(StandOnLine(lines, 102));
  TagOne(lines, true);
  EXPECT_EQ(Tag(102), std::make_pair(false, 0));
  EXPECT_TRUE(sink_.saw("This Item Re Batched on NCR : 44"));
  ASSERT_TRUE(StandOnLine(lines, 103));
  const size_t boxes = sink_.boxes.size();
  TagOne(lines, true);
  EXPECT_EQ(Tag(103), std::make_pair(false, 0));
  EXPECT_EQ(sink_.boxes.size(), boxes) << "a payment line is passed over silently";

  // The header toggles each component on its own state, then stands after
  // the last of them.
  (void)lines.setOrder("DORDER");
  // The header is reached by walking the order's lines in DORDER, so that its components 105 and
  // 106 are the next records.
  ASSERT_TRUE(lines.seek(runtime::Value(10.0)));
  while (Num(lines, "DELREF") != 104) lines.skip(1);
  TagItem(lines, false);
  EXPECT_EQ(Tag(104), std::make_pair(true, 1));
  EXPECT_EQ(Tag(105), std::make_pair(true, 1));
  EXPECT_EQ(Tag(106), std::make_pair(false, 0));
  EXPECT_EQ(Num(lines, "DELREF"), 107);

  ASSERT_TRUE(StandOnLine(lines, 101));
  // Asking for 9 gives the 3 open pieces, and asking for 0 takes the tag off.
  EXPECT_TRUE(TagCount(lines, 9));
  EXPECT_EQ(Tag(101), std::make_pair(true, 3)) << "at most the open pieces";
  EXPECT_TRUE(TagCount(lines, 0));
  EXPECT_EQ(Tag(101), std::make_pair(false, 0));
}

TEST_F(ItemActions, TheTagCountIsNotWrittenUnderAnotherWorkstationsLock) {
  AddOrder(10, {{"CLIENTREF", 7.0}});
  AddLine(10, 101, 1, {}, {{"PIECES", 4.0}});
  didodevo::DELIVERYLIST other;
  ASSERT_TRUE(StandOnLine(other, 101));
  pel2dll::RecordEdit held(other, pel2dll::EditMode::kLock);
  ASSERT_TRUE(held);
  didodevo::DELIVERYLIST lines;
  ASSERT_TRUE(StandOnLine(lines, 101));
  EXPECT_FALSE(TagCount(lines, 2));
  held.abandon();
  EXPECT_EQ(Tag(101), std::make_pair(false, 0));
}

TEST_F(ItemActions, LinesAlreadyOnAPurchaseOrderAreNotTransferredAgain) {
  AddOrder(10, {{"CLIENTREF", 7.0}});
  AddLine(10, 101, 1, {});
  AddLine(10, 102, 1, {});
  didodevo::DELIVERY lines;
  const std::vector<uint32_t> recs = {RecOf(101), RecOf(102), RecOf(102)};
  EXPECT_EQ(LinesNotYetTransferred(lines, recs, {}), (std::vector<uint32_t>{RecOf(101), RecOf(102)}));
  EXPECT_EQ(LinesNotYetTransferred(lines, recs, {101}), (std::vector<uint32_t>{RecOf(102)}));
}

TEST_F(ItemActions, AServiceGoesWithItsAllowancesCostAndBookingAndTheOrderIsReTotalled) {
  EXPECT_EQ(ServiceDeleteRefusal(false, false), "");
  EXPECT_EQ(ServiceDeleteRefusal(true, false), "Invoice Printed - Cannot Delete");
  EXPECT_EQ(ServiceDeleteRefusal(true, true), "");

  AddOrder(10, {{"CLIENTREF", 7.0}});
  // The line's allowances of 10 by 6 are the sum of what two of its services ask for, 5 by 3 each,
  // written further down. Its debit is 30.00 + 14.50 = 44.50.
  AddLine(10, 101, 30.00, {5.00, 7.50, 2.00}, {{"OLENGTH", 10.0}, {"OWIDTH", 6.0}});
  Retotal(10);
  SetBooked(7, 44.50);
  std::vector<uint32_t> recs;
  {
    didodevo::DELSERV s;
    (void)s.setOrder(0);
    for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1)) {
      // The cost tells the services apart: the two that are not 2.00 get an allowance and are put
      // on the list to delete.
      if (Num(s, "COST") != 2.00) {
        pel2dll::RecordEdit e(s, pel2dll::EditMode::kLock);
        EXPECT_TRUE(e.put("OLENGTH", 5.0) && e.put("OWIDTH", 3.0));
        EXPECT_TRUE(e.commit());
        recs.push_back(s.recNo());
      }
    }
  }
  auto order = Order(10);
  auto client = Client(7);
  didodevo::DELIVERYLIST items;
  ASSERT_TRUE(StandOnLine(items, 101));
  didodevo::DELSERV services;
  EXPECT_EQ(DeleteItemServices(items, *order, client.get(), services, recs), 2);
  EXPECT_EQ(ServiceCount(101), 1);
  const auto line = LinesOf(10).at(0);
  // Each deleted service takes back its own share: 10 - 5 - 5 = 0 and 6 - 3 - 3 = 0.
  EXPECT_EQ(line.at("OLENGTH"), 0);
  EXPECT_EQ(line.at("OWIDTH"), 0);
  EXPECT_EQ(line.at("SERVICES"), 2.00);
  EXPECT_EQ(line.at("DEBIT"), 32.00);
  // The services cost 5.00 + 7.50 = 12.50, so 44.50 booked becomes 32.00, the same figure as the
  // line's debit.
  EXPECT_DOUBLE_EQ(Booked(7), 32.00);
  ExpectFreshTotals(10);
  EXPECT_DOUBLE_EQ(Num(*Order(10), "COST"), 32.00);
}

// A branch's order is booked on its head office: what a deleted service or
// line took comes off there, and the branch's own record stays at nothing.
TEST_F(ItemActions, ABranchsDeletedServiceAndLineComeOffItsHeadOffice) {
  AddClient(9);
  SetClient(8, {{"PARENT", 9.0}});
  AddOrder(11, {{"CLIENTREF", 8.0}});
  AddLine(11, 111, 30.00, {5.00, 2.00});
  Retotal(11);
  // The whole 37.00 of the order, 30.00 + 5.00 + 2.00, stands on head office 9. The service takes
  // off 5.00 and the line then its remaining 32.00, so the line's debit must already be lowered
  // when it is deleted.
  SetBooked(9, 37.00);
  std::vector<uint32_t> recs;
  {
    didodevo::DELSERV s;
    (void)s.setOrder(0);
    for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1))
      if (Num(s, "COST") == 5.00) recs.push_back(s.recNo());
  }
  auto order = Order(11);
  auto branch = Client(8);
  didodevo::DELIVERYLIST items;
  ASSERT_TRUE(StandOnLine(items, 111));
  didodevo::DELSERV services;
  EXPECT_EQ(DeleteItemServices(items, *order, branch.get(), services, recs), 1);
  EXPECT_DOUBLE_EQ(Booked(9), 32.00) << "the service's cost off the head office";
  EXPECT_DOUBLE_EQ(Booked(8), 0);
  ASSERT_TRUE(StandOnLine(items, 111));
  // The order and branch are opened anew, so the deletion works from the totals that the service's
  // removal wrote.
  EXPECT_TRUE(DELETEORDERITEM(*Order(11), Client(8).get(), services, items));
  EXPECT_DOUBLE_EQ(Booked(9), 0) << "the line's debit off the head office";
  EXPECT_DOUBLE_EQ(Booked(8), 0);
}

// The client's record has to be lockable before a service may go, because the service's cost comes
// off the booked value. With it held, the count returned is 0 and the line still carries 5.00 +
// 7.50 = 12.50 of services.
TEST_F(ItemActions, WithTheClientHeldElsewhereNoServiceIsDeleted) {
  AddOrder(10, {{"CLIENTREF", 7.0}});
  AddLine(10, 101, 30.00, {5.00, 7.50});
  auto other = Client(7);
  pel2dll::RecordEdit held(*other, pel2dll::EditMode::kLock);
  ASSERT_TRUE(held);
  auto order = Order(10);
  auto client = Client(7);
  didodevo::DELIVERYLIST items;
  ASSERT_TRUE(StandOnLine(items, 101));
  didodevo::DELSERV services;
  std::vector<uint32_t> recs = {1, 2};
  EXPECT_EQ(DeleteItemServices(items, *order, client.get(), services, recs), 0);
  held.abandon();
  EXPECT_EQ(ServiceCount(101), 2);
  EXPECT_EQ(LinesOf(10).at(0).at("SERVICES"), 12.50);
}

}  // namespace
}  // namespace didodevo::orders
