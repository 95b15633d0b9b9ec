// Receiving purchase-order items into stock and reversing the receipt: the
// size's quantity (written by the ledger) and on-order quantity, the
// movements and ledger rows on the receiving date, the re-averaged price
// and its restoration, and the items refused whole; a receipt killed at
// any commit or write is rolled back whole by the engine's journal.
#include "didodevo/purchasing/purchasing_receive.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "didodevo/purchasing/older_receipt_journals.h"
#include "didodevo/purchasing/purchase_item_save.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/scoped_change.h"
#include "peldll/tables/data_folder_recovery.h"
#include "tests/support/crash_points.h"
#include "tests/didodevo/purchasing/purchasing_fixture.h"
#include "tests/support/two_at_once.h"

namespace didodevo::purchasing {
namespace {

using namespace purchasing_testing;

class Receiving : public ::testing::Test {
 protected:
  void SetUp() override { Build(); }
  void Build() {
    data_ = nullptr;
    data_ = std::make_unique<PurchasingFolder>();
    data_->AddSupplier(1, "Glass Supplies");
    data_->AddStock(
        {{"PRODUCTREF", 1.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Clear")}, {"PURCHASE", 10.0}, {"ONORDER", 4.0}});
    size_ = data_->AddSize({{"PRODUCTREF", 1.0},
                            {"ITEMCODE", 11.0},
                            {"HEIGHT", 1000.0},
                            {"WIDTH", 1000.0},
                            {"QUANTITY", 5.0},
                            {"ONORDER", 10.0}});
    data_->AddOrder({{"PREFNUM", 200.0}, {"SREFNUM", 1.0}, {"CREDIT", 200.0}});
    item_ = data_->AddItem({{"PREFNUM", 200.0},
                            {"SREFNUM", 1.0},
                            {"DELREF", 601.0},
                            {"PRODUCTREF", 1.0},
                            {"ITEMCODE", 11.0},
                            {"QUANT", 10.0},
                            {"UCOST", 20.0},
                            {"METRES", 10.0},
                            {"CREDIT", 200.0}});
    data_->Settings({{"STOCKPRICE", true}});
  }

  struct State {
    double quantity, onOrder, purchase;
    int movements;
    double movedSum, stockIn;
    bool received;
  };
  State Now() {
    State s{};
    STOCKSIZE sizes;
    (void)sizes.goTo(size_);
    s.quantity = Num(sizes, "QUANTITY");
    s.onOrder = Num(sizes, "ONORDER");
    STOCKLOOKUP stock;
    (void)stock.seek(runtime::Value(1.0));
    s.purchase = Num(stock, "PURCHASE");
    STORE moves;
    for (bool more = moves.goTop(); more && !moves.eof(); more = moves.skip(1)) {
      if (moves.deleted() || Num(moves, "ITEMCODE") != 11) continue;
      ++s.movements;
      s.movedSum += Num(moves, "QUANTITY");
    }
    STOCKLVL level;
    for (bool more = level.goTop(); more && !level.eof(); more = level.skip(1)) {
      if (!level.deleted() && Num(level, "ITEMCODE") == 11) s.stockIn += Num(level, "STOCKIN");
    }
    PITEMS items;
    (void)items.goTo(item_);
    s.received = !DateOf(items, "RECDATE").isBlank();
    return s;
  }

  std::unique_ptr<PurchasingFolder> data_;
  windows_testing::RecordingSink sink_;
  uint32_t size_ = 0, item_ = 0;
};

// A folder whose received item an older version let its form change (the
// quantity or the size written with no stock moved): its reversal takes
// out of the size it came into what the receipt's movement brought in,
// never what the item says now, and the item goes back on order as it
// says now.
TEST_F(Receiving, AReversalTakesOutWhatItsReceiptBroughtInAfterAnOlderEdit) {
  const struct {
    const char* name;
    const char* field;
    double value;
  } edits[] = {{"quantity up", "QUANT", 12}, {"quantity down", "QUANT", 7}, {"size changed", "ITEMCODE", 12}};
  for (const auto& e : edits) {
    SCOPED_TRACE(e.name);
    Build();
    const uint32_t other = data_->AddSize({{"PRODUCTREF", 1.0},
                                           {"ITEMCODE", 12.0},
                                           {"HEIGHT", 1000.0},
                                           {"WIDTH", 1000.0},
                                           {"QUANTITY", 5.0},
                                           {"ONORDER", 0.0}});
    ASSERT_TRUE(ReceivePurchaseItem(item_, ReceiptAct::kReceive).done);
    ASSERT_EQ(Now().quantity, 15);
    {
      PITEMS items;  // the older version's save
      ASSERT_TRUE(items.goTo(item_) && peldll::LockRow(items.table()));
      ASSERT_TRUE(items.fieldPut(e.field, e.value) && peldll::Release(items.table()));
    }
    const ReceiptResult r = ReceivePurchaseItem(item_, ReceiptAct::kReverse);
    ASSERT_TRUE(r.done) << r.refusal;
    const State s = Now();
    EXPECT_EQ(s.quantity, 5) << "the 10 that came in go out";
    EXPECT_EQ(s.movedSum, 0);
    STOCKSIZE sizes;
    ASSERT_TRUE(sizes.goTo(other));
    EXPECT_EQ(Num(sizes, "QUANTITY"), 5) << "the other size keeps its own";
    const bool moved = std::string(e.field) == "ITEMCODE";
    EXPECT_EQ(s.onOrder, moved ? 0 : e.value) << "on order again for what the item says";
    EXPECT_EQ(Num(sizes, "ONORDER"), moved ? 10 : 0);
  }
}

// The older edit moved the item onto a size another received item of the
// order came in on: that item's receipt accounts for what is there, so the
// reversal takes what came in out of the size it came into.
TEST_F(Receiving, AReversalAfterAnOlderMoveOntoAnotherItemsSizeTakesFromTheSizeItCameInto) {
  const uint32_t other = data_->AddSize({{"PRODUCTREF", 1.0},
                                         {"ITEMCODE", 12.0},
                                         {"HEIGHT", 1000.0},
                                         {"WIDTH", 1000.0},
                                         {"QUANTITY", 5.0},
                                         {"ONORDER", 4.0}});
  const uint32_t second = data_->AddItem({{"PREFNUM", 200.0},
                                          {"SREFNUM", 1.0},
                                          {"DELREF", 602.0},
                                          {"PRODUCTREF", 1.0},
                                          {"ITEMCODE", 12.0},
                                          {"QUANT", 4.0},
                                          {"UCOST", 20.0},
                                          {"METRES", 4.0},
                                          {"CREDIT", 80.0}});
  const auto onHand = [](uint32_t rec) {
    STOCKSIZE sizes;
    return sizes.goTo(rec) ? Num(sizes, "QUANTITY") : -1;
  };
  ASSERT_TRUE(ReceivePurchaseItem(item_, ReceiptAct::kReceive).done);
  ASSERT_TRUE(ReceivePurchaseItem(second, ReceiptAct::kReceive).done);
  ASSERT_EQ(onHand(size_), 15);
  ASSERT_EQ(onHand(other), 9);
  {
    PITEMS items;  // the older version's save: the first item onto size 12
    ASSERT_TRUE(items.goTo(item_) && peldll::LockRow(items.table()));
    ASSERT_TRUE(items.fieldPut("ITEMCODE", 12.0) && peldll::Release(items.table()));
  }
  const ReceiptResult r = ReceivePurchaseItem(item_, ReceiptAct::kReverse);
  ASSERT_TRUE(r.done) << r.refusal;
  EXPECT_EQ(onHand(size_), 5) << "the 10 that came in go out";
  EXPECT_EQ(onHand(other), 9) << "size 12 keeps the second item's 4";
}

TEST_F(Receiving, ReceiveReverseAndReceiveAgainOnOneSize) {
  const runtime::Date day = runtime::Date::Today().addDays(-3);
  const struct {
    const char* what;
    ReceiptAct act;
    State after;
  } steps[] = {
      // (5 x 10.00 + 10 m2 x 20.00) / (5 + 10) = 16.67
      {"received", ReceiptAct::kReceive, {15, 0, 16.67, 1, 10, 10, true}},
      // The price from before the receipt comes back.
      {"reversed", ReceiptAct::kReverse, {5, 10, 10.00, 2, 0, 0, false}},
      {"received again", ReceiptAct::kReceive, {15, 0, 16.67, 3, 10, 10, true}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    const ReceiptResult r = ReceivePurchaseItem(item_, step.act, day);
    ASSERT_TRUE(r.done) << r.refusal;
    const State s = Now();
    EXPECT_EQ(s.quantity, step.after.quantity);
    EXPECT_EQ(s.onOrder, step.after.onOrder);
    EXPECT_DOUBLE_EQ(s.purchase, step.after.purchase);
    EXPECT_EQ(s.movements, step.after.movements);
    EXPECT_EQ(s.movedSum, step.after.movedSum);
    EXPECT_EQ(s.stockIn, step.after.stockIn);
    EXPECT_EQ(s.received, step.after.received);
  }
  // Every movement carries the day it was made, not the received date.
  STORE moves;
  for (bool more = moves.goTop(); more && !moves.eof(); more = moves.skip(1))
    EXPECT_EQ(DateOf(moves, "MOVEDATE"), runtime::Date::Today());
  EXPECT_TRUE(sink_.boxes.empty());
}

TEST_F(Receiving, CasesThatChangeLessOrNothing) {
  const struct Case {
    const char* what;
    Cells item;  // put into the item first
    bool priceOn;
    double stocked;  // the size's quantity before
    bool done;
    std::string refusal;
    double quantity, onOrder, purchase, stockOnOrder;
  } cases[] = {
      {"an item without a code: its stock item's on-order falls", {{"ITEMCODE", 0.0}}, true, 5, true, "", 5, 10, 10, 0},
      {"an unknown code stays on order",
       {{"ITEMCODE", 99.0}},
       true,
       5,
       false,
       "Stock Item Code 99 Not Found - Stock Not Updated",
       5,
       10,
       10,
       4},
      {"the price setting off", {}, false, 5, true, "", 15, 0, 10, 4},
      {"nothing in stock: the price stays", {}, true, 0, true, "", 10, 0, 10, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build();
    {
      PITEMS items;
      ASSERT_TRUE(items.goTo(item_) && peldll::LockRow(items.table()));
      for (const auto& [column, value] : c.item) ASSERT_TRUE(items.fieldPut(column, value));
      ASSERT_TRUE(peldll::Release(items.table()));
      STOCKSIZE sizes;
      ASSERT_TRUE(sizes.goTo(size_) && peldll::LockRow(sizes.table()) && sizes.fieldPut("QUANTITY", c.stocked) &&
                  peldll::Release(sizes.table()));
    }
    data_->Settings({{"STOCKPRICE", c.priceOn}});
    const ReceiptResult r = ReceivePurchaseItem(item_, ReceiptAct::kReceive);
    EXPECT_EQ(r.done, c.done);
    EXPECT_EQ(r.refusal, c.refusal);
    const State s = Now();
    EXPECT_EQ(s.received, c.done);
    EXPECT_EQ(s.quantity, c.quantity);
    EXPECT_EQ(s.onOrder, c.onOrder);
    EXPECT_DOUBLE_EQ(s.purchase, c.purchase);
    STOCKLOOKUP stock;
    ASSERT_TRUE(stock.seek(runtime::Value(1.0)));
    EXPECT_EQ(Num(stock, "ONORDER"), c.stockOnOrder);
  }
}

TEST_F(Receiving, AHeldSizeRefusesItsItemAndTheOrderIsNotStamped) {
  const uint32_t other = data_->AddItem({{"PREFNUM", 200.0}, {"DELREF", 602.0}, {"QUANT", 1.0}});
  STOCKSIZE elsewhere;
  ASSERT_TRUE(elsewhere.goTo(size_) && peldll::LockRow(elsewhere.table()));
  const TagResult r = TagAllItems(200);
  EXPECT_EQ(r.received, 1);
  ASSERT_EQ(r.refused.size(), 1u);
  EXPECT_NE(r.refused[0].find("Item 601"), std::string::npos) << r.refused[0];
  EXPECT_FALSE(r.stamped);
  ASSERT_TRUE(peldll::Release(elsewhere.table()));
  const State s = Now();
  EXPECT_FALSE(s.received) << "the held item is whole: not received";
  EXPECT_EQ(s.quantity, 5);
  EXPECT_EQ(s.movements, 0);
  PITEMS items;
  ASSERT_TRUE(items.goTo(other));
  EXPECT_FALSE(DateOf(items, "RECDATE").isBlank());
  PURCHASEORDER order;
  ASSERT_TRUE(order.setOrder("PPREFNUM") && order.seek(runtime::Value(200.0)));
  EXPECT_TRUE(DateOf(order, "RECDATE").isBlank());
  // Once the size is free, the rest comes in and the order is stamped.
  const TagResult again = TagAllItems(200);
  EXPECT_TRUE(again.stamped);
  EXPECT_EQ(again.received, 1);
}

TEST_F(Receiving, TaggingTheOrderLeavesAnItemAnotherWorkstationReceivedInBetween) {
  const uint32_t other = data_->AddItem({{"PREFNUM", 200.0}, {"DELREF", 602.0}, {"QUANT", 1.0}});
  // The other workstation holds the second item while it receives it; the
  // tagging waits for it, and finds it received once it may lock it.
  PITEMS elsewhere;
  ASSERT_TRUE(elsewhere.goTo(other) && peldll::LockRow(elsewhere.table()));
  const runtime::Date theirs = runtime::Date::Today().addDays(-3);
  bool received = false;
  pel3dll::SetLockPause([&](int) {
    if (received) return;
    received = true;
    ASSERT_TRUE(elsewhere.fieldPut("RECDATE", runtime::Value(theirs)));
    ASSERT_TRUE(peldll::Release(elsewhere.table()));
  });
  const TagResult r = TagAllItems(200);
  pel3dll::SetLockPause([](int) {});
  ASSERT_TRUE(received) << "the tagging never waited for the held item";
  EXPECT_EQ(r.received, 1);
  EXPECT_EQ(r.receivedElsewhere, 1);
  EXPECT_TRUE(r.refused.empty());
  EXPECT_TRUE(r.stamped) << "every item is received";
  PITEMS items;
  ASSERT_TRUE(items.goTo(other));
  EXPECT_EQ(DateOf(items, "RECDATE"), theirs) << "received there, not reversed here";
  EXPECT_TRUE(Now().received);
  // Received alone, a receipt leaves an item already in stock as it is.
  const State before = Now();
  const ReceiptResult again = ReceivePurchaseItem(item_, ReceiptAct::kReceive);
  EXPECT_FALSE(again.done);
  EXPECT_TRUE(again.alreadyReceived);
  const State after = Now();
  EXPECT_EQ(after.quantity, before.quantity);
  EXPECT_EQ(after.movements, before.movements);
  EXPECT_TRUE(after.received);
}

// Whether a receipt took in the order's last open item is decided holding
// the order: a receipt of the other item, made on another workstation
// while this one waits for the order, counts.
TEST_F(Receiving, TheLastOpenItemOfTheOrderIsFoundHoldingTheOrder) {
  const uint32_t other = data_->AddItem({{"PREFNUM", 200.0}, {"DELREF", 602.0}, {"QUANT", 1.0}});
  data_->AddItem({{"PREFNUM", 201.0}, {"DELREF", 603.0}, {"QUANT", 1.0}});  // another order's, open
  ReceiptResult r = ReceivePurchaseItem(item_, ReceiptAct::kReceive);
  ASSERT_TRUE(r.done) << r.refusal;
  EXPECT_FALSE(r.fullyReceived) << "602 is still on order";
  r = ReceivePurchaseItem(item_, ReceiptAct::kReverse);
  ASSERT_TRUE(r.done) << r.refusal;
  EXPECT_FALSE(r.fullyReceived) << "a reversal never completes an order";

  PURCHASEORDER order;
  ASSERT_TRUE(order.setOrder("PPREFNUM") && order.seek(runtime::Value(200.0)) && peldll::LockRow(order.table()));
  bool receivedThere = false;
  pel3dll::SetLockPause([&](int) {
    if (receivedThere) return;
    receivedThere = true;
    PITEMS there;
    ASSERT_TRUE(there.goTo(other) && peldll::LockRow(there.table()));
    ASSERT_TRUE(there.fieldPut("RECDATE", runtime::Value(runtime::Date::Today())));
    ASSERT_TRUE(peldll::Release(there.table()));
    ASSERT_TRUE(peldll::Release(order.table()));
  });
  r = ReceivePurchaseItem(item_, ReceiptAct::kReceive);
  pel3dll::SetLockPause([](int) {});
  ASSERT_TRUE(receivedThere) << "the receipt never waited for the order";
  ASSERT_TRUE(r.done) << r.refusal;
  EXPECT_TRUE(r.fullyReceived) << "the other item came in while this receipt waited";
}

// A receipt an older version left half made, with its own journal file
// beside the tables: the opening of the folder puts it back whole; a file
// it cannot finish is kept and named, and one that may still be running is
// left alone.
TEST_F(Receiving, AnOlderVersionsReceiptJournalIsFinishedAtTheOpening) {
  FinishOlderReceiptJournalsOnOpening();
  const std::string folder = pel3dll::SetDataPath();
  uint32_t moves = 0;
  {
    STORE store;
    moves = store.recCount();
  }
  const auto write = [&](const std::string& name, const std::string& text, bool old) {
    const std::string path = folder + name;
    std::ofstream(path) << text;
    if (old)
      std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    return path;
  };
  const std::string journal = "R items " + std::to_string(item_) + " RECDATE D\nR sizes " + std::to_string(size_) +
                              " QUANTITY N5 ONORDER N10\nA store " + std::to_string(moves) + " ITEMCODE N11\n";
  // Half received: the item dated, the size's on-order lowered, a movement.
  const auto halfReceive = [&] {
    PITEMS items;
    ASSERT_TRUE(items.goTo(item_) && peldll::LockRow(items.table()));
    ASSERT_TRUE(items.fieldPut("RECDATE", runtime::Value(runtime::Date::Today())));
    ASSERT_TRUE(peldll::Release(items.table()));
    STOCKSIZE sizes;
    ASSERT_TRUE(sizes.goTo(size_) && peldll::LockRow(sizes.table()));
    ASSERT_TRUE(sizes.fieldPut("ONORDER", runtime::Value(0.0)));
    ASSERT_TRUE(peldll::Release(sizes.table()));
    STORE store;
    AddRow(store, {{"ITEMCODE", 11.0}, {"QUANTITY", 10.0}});
  };
  halfReceive();
  const std::string young = write("poreceipt-elsewhere-1-1.jnl", "R items 1 Nonsense\n", false);
  const std::string left = write("poreceipt-elsewhere-77-1.jnl", journal, true);
  xbase::RecoveryReport report = peldll::RecoverDataFolder(folder);
  EXPECT_TRUE(report.kept.empty()) << report.kept.front();
  EXPECT_FALSE(std::filesystem::exists(left));
  EXPECT_TRUE(std::filesystem::exists(young)) << "a receipt that may still run is its own";
  const State s = Now();
  EXPECT_FALSE(s.received);
  EXPECT_EQ(s.onOrder, 10);
  EXPECT_EQ(s.quantity, 5);
  EXPECT_EQ(s.movements, 0) << "the appended movement is gone";
  std::filesystem::remove(young);
  // One whose size is held elsewhere, and one not understood: kept, named,
  // and nothing of them changed.
  halfReceive();
  const std::string held = write("poreceipt-elsewhere-78-1.jnl", journal, true);
  const std::string bad =
      write("poreceipt-elsewhere-79-1.jnl", "R items " + std::to_string(item_) + " RECDATE X\n", true);
  STOCKSIZE elsewhere;
  ASSERT_TRUE(elsewhere.goTo(size_) && peldll::LockRow(elsewhere.table()));
  report = peldll::RecoverDataFolder(folder);
  ASSERT_TRUE(peldll::Release(elsewhere.table()));
  ASSERT_EQ(report.kept.size(), 2u);
  for (const std::string& path : {held, bad}) {
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(std::any_of(report.kept.begin(), report.kept.end(), [&](const std::string& t) {
      return t.find("Receipt Journal Of An Older Version Not Finished - " + path) == 0;
    })) << path;
  }
  EXPECT_TRUE(Now().received) << "a kept file changed nothing";
  std::filesystem::remove(bad);
  report = peldll::RecoverDataFolder(folder);
  EXPECT_TRUE(report.kept.empty());
  EXPECT_FALSE(Now().received) << "finished once the size is free";
  peldll::SetFolderFinisher("poreceipt", {});
}

TEST_F(Receiving, AnEarlierHeaderDateDatesTheItemsNotTheirMovements) {
  const runtime::Date earlier = runtime::Date::Today().addDays(-10);
  {
    PURCHASEORDER order;
    ASSERT_TRUE(order.setOrder("PPREFNUM") && order.seek(runtime::Value(200.0)) && peldll::LockRow(order.table()) &&
                order.fieldPut("RECDATE", runtime::Value(earlier)) && peldll::Release(order.table()));
  }
  const TagResult r = TagAllItems(200);
  EXPECT_TRUE(r.stamped);
  PITEMS items;
  ASSERT_TRUE(items.goTo(item_));
  EXPECT_EQ(DateOf(items, "RECDATE"), earlier);
  STORE moves;
  ASSERT_TRUE(moves.goTop() && !moves.eof());
  EXPECT_EQ(DateOf(moves, "MOVEDATE"), runtime::Date::Today()) << "the day the receipt was made";
  STOCKLVL level;
  ASSERT_TRUE(level.goTop() && !level.eof());
  EXPECT_EQ(DateOf(level, "LEVELDATE"), runtime::Date::Today());
}

// Tag Order Received stamps the order; one item's reversal takes the stamp
// off with it, and the order is stamped again when tagged again.
TEST_F(Receiving, AReversalTakesTheOrdersReceivedStampOff) {
  const auto stamped = [] {
    PURCHASEORDER order;
    return order.setOrder("PPREFNUM") && order.seek(runtime::Value(200.0)) && !DateOf(order, "RECDATE").isBlank();
  };
  const TagResult tagged = TagAllItems(200);
  ASSERT_TRUE(tagged.stamped);
  ASSERT_TRUE(stamped());
  const ReceiptResult r = ReceivePurchaseItem(item_, ReceiptAct::kReverse);
  ASSERT_TRUE(r.done) << r.refusal;
  EXPECT_FALSE(Now().received);
  EXPECT_FALSE(stamped()) << "an order with an open item is not received";
  EXPECT_TRUE(TagAllItems(200).stamped);
  EXPECT_TRUE(stamped());
  EXPECT_TRUE(Now().received);
}

TEST_F(Receiving, APrintedOrderChangesOnlyWithTheRight) {
  {
    PURCHASEORDER order;
    ASSERT_TRUE(order.setOrder("PPREFNUM") && order.seek(runtime::Value(200.0)) && peldll::LockRow(order.table()) &&
                order.fieldPut("PRINTED", runtime::Value(runtime::Date::Today())) && peldll::Release(order.table()));
  }
  data_->Rights(didodevo::rights::kPurchaseOrders);
  EXPECT_FALSE(ReceivePurchaseItem(item_, ReceiptAct::kReceive).done);
  PurchaseItemInput in;
  in.quant = 2;
  std::string refusal;
  EXPECT_EQ(SavePurchaseItem(200, 0, in, &refusal), 0u);
  EXPECT_FALSE(DeletePurchaseItem(item_, &refusal));
  EXPECT_FALSE(Now().received);
  data_->Rights(didodevo::rights::kPurchaseOrders | didodevo::rights::kAlterPurchaseOrdersPostPrinting);
  EXPECT_TRUE(ReceivePurchaseItem(item_, ReceiptAct::kReceive).done);
}

// The states a receipt of the fixture's item leaves: none of it, or all.
constexpr struct {
  double quantity, onOrder, purchase;
  int movements;
  double movedSum, stockIn;
  bool received;
} kNotReceived{5, 10, 10.00, 0, 0, 0, false}, kReceived{15, 0, 16.67, 1, 10, 10, true};

// A receipt killed after any of its commits is rolled back whole by the
// next receipt's lock of the item (the change's journal is still hot):
// that receipt then runs whole, a receipt and not a reversal.
TEST_F(Receiving, AKillAtEachCommitLeavesTheItemWholeOrNotReceived) {
  int killedAt = 0;
  for (int killAt = 1; killAt <= 12; ++killAt) {
    SCOPED_TRACE(killAt);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      pel3dll::SetCommitPause([killAt](int made) {
        if (made == killAt) ::raise(SIGKILL);
      });
      ::_exit(ReceivePurchaseItem(item_, ReceiptAct::kReceive).done ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (!WIFSIGNALED(status)) {
      // Fewer commits than that: the receipt ran through.
      ASSERT_EQ(WEXITSTATUS(status), 0);
      EXPECT_TRUE(Now().received);
      break;
    }
    killedAt = killAt;
    EXPECT_GT(glass_testing::JournalsIn(pel3dll::SetDataPath()), 0) << "the killed change's journal stays";
    const ReceiptResult r = ReceivePurchaseItem(item_, ReceiptAct::kReceive);
    ASSERT_TRUE(r.done) << r.refusal;
    EXPECT_EQ(glass_testing::JournalsIn(pel3dll::SetDataPath()), 0);
    const State s = Now();
    EXPECT_EQ(s.received, kReceived.received);
    EXPECT_EQ(s.quantity, kReceived.quantity);
    EXPECT_EQ(s.onOrder, kReceived.onOrder);
    EXPECT_DOUBLE_EQ(s.purchase, kReceived.purchase);
    EXPECT_EQ(s.movements, kReceived.movements);
    EXPECT_EQ(s.movedSum, kReceived.movedSum);
    EXPECT_EQ(s.stockIn, kReceived.stockIn);
    Build();
  }
  EXPECT_GE(killedAt, 2) << "a receipt commits several records";
}

// Tagging the whole order after a receipt killed at any commit: the item
// it left half received is put back first, then received with the order
// stamped, never passed over as received.
TEST_F(Receiving, TaggingTheOrderAfterAKilledReceiptReceivesTheItemWhole) {
  int killedAt = 0;
  for (int killAt = 1; killAt <= 12; ++killAt) {
    SCOPED_TRACE(killAt);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      pel3dll::SetCommitPause([killAt](int made) {
        if (made == killAt) ::raise(SIGKILL);
      });
      ::_exit(ReceivePurchaseItem(item_, ReceiptAct::kReceive).done ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (!WIFSIGNALED(status)) break;
    killedAt = killAt;
    const TagResult r = TagAllItems(200);
    EXPECT_EQ(r.received, 1);
    EXPECT_TRUE(r.refused.empty());
    EXPECT_TRUE(r.stamped);
    const State s = Now();
    EXPECT_TRUE(s.received);
    EXPECT_EQ(s.quantity, kReceived.quantity);
    EXPECT_EQ(s.movements, kReceived.movements);
    EXPECT_EQ(s.stockIn, kReceived.stockIn);
    EXPECT_DOUBLE_EQ(s.purchase, kReceived.purchase);
    Build();
  }
  EXPECT_GE(killedAt, 2);
}

// Killed at each write in turn (records, index pages, memos), and then with
// each write refused in turn, and recovered by the next opening of the data
// folder: the item is wholly received or
// not at all, every tag walks as a re-index does, and no journal is left.
TEST_F(Receiving, AKillAtEveryWriteLeavesTheItemWholeOrNotReceived) {
  auto expect = [&](const auto& want) {
    const State s = Now();
    EXPECT_EQ(s.received, want.received);
    EXPECT_EQ(s.quantity, want.quantity);
    EXPECT_EQ(s.onOrder, want.onOrder);
    EXPECT_DOUBLE_EQ(s.purchase, want.purchase);
    EXPECT_EQ(s.movements, want.movements);
    EXPECT_EQ(s.movedSum, want.movedSum);
    EXPECT_EQ(s.stockIn, want.stockIn);
  };
  const glass_testing::FolderSnapshot fresh(pel3dll::SetDataPath());
  glass_testing::KillTable t;
  t.folder = pel3dll::SetDataPath();
  t.op = [&] { return ReceivePurchaseItem(item_, ReceiptAct::kReceive).done; };
  t.recover = [&](int) { EXPECT_TRUE(peldll::RecoverDataFolder(t.folder).kept.empty()); };
  // The commit point is the journal's removal, after the last write.
  t.check = [&] { expect(kNotReceived); };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  EXPECT_GT(run.killed, 10) << "a receipt makes many writes";
  expect(kReceived);

  // Each write refused in turn: restored and told once, or the journal
  // kept for the next opening.
  fresh.restore();
  // The receipt gives its refusal to its window, which shows it.
  std::vector<std::string> told;
  glass_testing::RefusalTable r;
  r.folder = t.folder;
  r.op = [&] {
    const ReceiptResult done = ReceivePurchaseItem(item_, ReceiptAct::kReceive);
    if (!done.done) told.push_back(done.refusal);
    return done.done;
  };
  r.told = [&] {
    std::vector<std::string> out = told;
    for (const auto& b : sink_.boxes) out.push_back(b.text);
    return out;
  };
  r.recover = [&] { EXPECT_TRUE(peldll::RecoverDataFolder(r.folder).kept.empty()); };
  r.check = [&] { expect(Now().received ? kReceived : kNotReceived); };
  r.state = [&] { return glass_testing::FolderStateTimeless(r.folder); };
  const glass_testing::RefusalRun refused = glass_testing::RefuseEveryWrite(r);
  EXPECT_GT(refused.refused, refused.writes / 2);
  EXPECT_GT(refused.kept, 0);
}

// Two workstations press "Item Received" on the same open line at once:
// one receives it, the other is refused and told who received it; the line
// ends received and the stock rises once.
TEST_F(Receiving, OneLineReceivedTwiceAtOnceIsReceivedOnceAndTheSecondIsTold) {
  {
    USERS users;
    AddRow(users, {{"PAY_NO", 7.0}, {"CNAMES", std::string("ANNE")}, {"SURNAME", std::string("SMITH")}});
    AddRow(users, {{"PAY_NO", 8.0}, {"CNAMES", std::string("BEN")}, {"SURNAME", std::string("JONES")}});
  }
  const glass_testing::AtOnce r = glass_testing::TwoAtOnce(pel3dll::SetDataPath(), [this](int i) {
    pel3dll::SetPayno(7 + i);
    pel3dll::SetLockPause({});  // a workstation's own retries: it waits for the other's receipt
    // However slowly the other's receipt runs on a loaded machine: the wait
    // is not what this shows.
    pel3dll::SetLockWait(pel3dll::kServerLockWait);
    const ReceiptResult got = ReceivePurchaseItem(item_, ReceiptAct::kReceive);
    return got.done ? std::string() : got.refusal;
  });
  EXPECT_EQ(r.done, 1) << "exactly one workstation receives the line";
  const int refusedOne = r.Refused();
  const std::string receiver = refusedOne == 1 ? "Anne Smith" : "Ben Jones";
  EXPECT_EQ(r.told[refusedOne],
            "Item Already Received By " + receiver + " On " + runtime::DTOC(runtime::Date::Today()));
  const State s = Now();
  EXPECT_TRUE(s.received);
  EXPECT_EQ(s.quantity, kReceived.quantity);
  EXPECT_EQ(s.onOrder, kReceived.onOrder);
  EXPECT_EQ(s.movements, 1);
  EXPECT_DOUBLE_EQ(s.purchase, kReceived.purchase);
}

// A reversal is its own act: it reverses only an item found received, and
// a receipt never reverses.
TEST_F(Receiving, EachActIsRefusedOnAnItemNotAsTheUserSawIt) {
  const ReceiptResult back = ReceivePurchaseItem(item_, ReceiptAct::kReverse);
  EXPECT_FALSE(back.done);
  EXPECT_TRUE(back.notReceived);
  EXPECT_EQ(back.refusal, "Item Not Received - Nothing To Reverse");
  EXPECT_EQ(Now().quantity, kNotReceived.quantity);
  ASSERT_TRUE(ReceivePurchaseItem(item_, ReceiptAct::kReceive).done);
  const ReceiptResult again = ReceivePurchaseItem(item_, ReceiptAct::kReceive);
  EXPECT_FALSE(again.done);
  EXPECT_TRUE(again.alreadyReceived);
  EXPECT_EQ(again.refusal.rfind("Item Already Received", 0), 0u) << again.refusal;
  EXPECT_TRUE(Now().received);
  EXPECT_EQ(Now().quantity, kReceived.quantity);
}

// Reversing the first of two receipts of one stock item keeps the second's
// share of the price: the price is re-averaged from the price before the
// first through the receipt that remains, not put back to before both.
TEST_F(Receiving, AReversalReaveragesFromTheReceiptsThatRemain) {
  const uint32_t second = data_->AddItem({{"PREFNUM", 200.0},
                                          {"SREFNUM", 1.0},
                                          {"DELREF", 602.0},
                                          {"PRODUCTREF", 1.0},
                                          {"ITEMCODE", 11.0},
                                          {"QUANT", 5.0},
                                          {"UCOST", 40.0},
                                          {"METRES", 5.0},
                                          {"CREDIT", 0.0}});
  ASSERT_TRUE(ReceivePurchaseItem(item_, ReceiptAct::kReceive).done);  // 16.67 on 15 m2
  ASSERT_TRUE(ReceivePurchaseItem(second, ReceiptAct::kReceive).done);
  // (15 x 16.67 + 5 x 40.00) / 20 = 22.50
  EXPECT_DOUBLE_EQ(Now().purchase, 22.50);
  ASSERT_TRUE(ReceivePurchaseItem(item_, ReceiptAct::kReverse).done);
  // As if only the second came: (5 x 10.00 + 5 x 40.00) / 10 = 25.00
  EXPECT_DOUBLE_EQ(Now().purchase, 25.00);
  EXPECT_EQ(Now().quantity, 10);
  // Reversing the second too gives back the price before both.
  ASSERT_TRUE(ReceivePurchaseItem(second, ReceiptAct::kReverse).done);
  EXPECT_DOUBLE_EQ(Now().purchase, 10.00);
}

// The items of an order tagged together are received in one change: killed
// after any of its commits, the next tagging finds every item whole (all of
// them received once, or none), and the order stamped.
TEST_F(Receiving, TaggingAWholeOrderKilledAtEachCommitLeavesEveryItemWholeOrAbsent) {
  auto addSecond = [&] {
    return data_->AddItem({{"PREFNUM", 200.0},
                           {"SREFNUM", 1.0},
                           {"DELREF", 602.0},
                           {"PRODUCTREF", 1.0},
                           {"ITEMCODE", 11.0},
                           {"QUANT", 2.0},
                           {"UCOST", 20.0},
                           {"METRES", 2.0}});
  };
  (void)addSecond();
  int killedAt = 0;
  for (int killAt = 1; killAt <= 40; ++killAt) {
    SCOPED_TRACE(killAt);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      pel3dll::SetCommitPause([killAt](int made) {
        if (made == killAt) ::raise(SIGKILL);
      });
      ::_exit(TagAllItems(200).stamped ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (!WIFSIGNALED(status)) {
      ASSERT_EQ(WEXITSTATUS(status), 0);
      break;
    }
    killedAt = killAt;
    {
      // Whatever the kill left, after the folder's recovery: both lines or
      // neither, the stock as the received lines say.
      ASSERT_TRUE(peldll::RecoverDataFolder(pel3dll::SetDataPath()).kept.empty());
      PITEMS items;
      int received = 0;
      for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1))
        received += !DateOf(items, "RECDATE").isBlank();
      EXPECT_TRUE(received == 0 || received == 2) << received;
      EXPECT_EQ(Now().quantity, received == 0 ? 5 : 17);
    }
    const TagResult r = TagAllItems(200);
    EXPECT_TRUE(r.refused.empty());
    EXPECT_TRUE(r.stamped);
    const State s = Now();
    EXPECT_EQ(s.quantity, 17);
    EXPECT_EQ(s.movements, 2);
    EXPECT_EQ(s.stockIn, 12);
    Build();
    (void)addSecond();
  }
  EXPECT_GE(killedAt, 2) << "the order's change commits several records";
}

// Receipts and reversals on one stock item of 1 m2 sizes, with the price
// after each step: the price is re-averaged from the stock's quantities and
// values, never from a rounded price, so that reversing a receipt gives the
// price as if it had never come.
TEST_F(Receiving, ThePriceIsReaveragedFromQuantitiesAndValues) {
  struct Receipt {
    double quant, ucost;
  };
  struct Step {
    bool reverse;
    int receipt;
    double price;
  };
  const struct Case {
    const char* what;
    double stocked, price;
    std::vector<Receipt> receipts;
    std::vector<Step> steps;
  } cases[] = {
      {"the first of two reversed: as if only the second came",
       10,
       20.00,
       {{10, 15.00}, {10, 30.00}},
       {{false, 0, 17.50}, {false, 1, 21.67}, {true, 0, 25.00}, {true, 1, 20.00}}},
      {"the latest reversed: the price before it",
       10,
       20.00,
       {{10, 15.00}, {10, 30.00}},
       {{false, 0, 17.50}, {false, 1, 21.67}, {true, 1, 17.50}, {true, 0, 20.00}}},
      {"a third received onto a rounded price",
       5,
       10.00,
       {{10, 20.00}, {5, 40.00}},
       {{false, 0, 16.67}, {false, 1, 22.50}, {true, 0, 25.00}, {true, 1, 10.00}}},
      {"thirds", 3, 10.00, {{3, 11.00}, {3, 13.00}}, {{false, 0, 10.50}, {false, 1, 11.33}, {true, 0, 11.50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build();
    {
      STOCKLOOKUP stock;
      ASSERT_TRUE(stock.seek(runtime::Value(1.0)) && peldll::LockRow(stock.table()) &&
                  stock.fieldPut("PURCHASE", c.price) && peldll::Release(stock.table()));
      STOCKSIZE sizes;
      ASSERT_TRUE(sizes.goTo(size_) && peldll::LockRow(sizes.table()) && sizes.fieldPut("QUANTITY", c.stocked) &&
                  peldll::Release(sizes.table()));
    }
    std::vector<uint32_t> items;
    for (size_t i = 0; i < c.receipts.size(); ++i)
      items.push_back(data_->AddItem({{"PREFNUM", 200.0},
                                      {"SREFNUM", 1.0},
                                      {"DELREF", 700.0 + static_cast<double>(i)},
                                      {"PRODUCTREF", 1.0},
                                      {"ITEMCODE", 11.0},
                                      {"QUANT", c.receipts[i].quant},
                                      {"UCOST", c.receipts[i].ucost},
                                      {"METRES", c.receipts[i].quant},
                                      {"CREDIT", 0.0}}));
    for (const Step& step : c.steps) {
      SCOPED_TRACE((step.reverse ? "reversing " : "receiving ") + std::to_string(step.receipt));
      ASSERT_TRUE(ReceivePurchaseItem(items[static_cast<size_t>(step.receipt)],
                                      step.reverse ? ReceiptAct::kReverse : ReceiptAct::kReceive)
                      .done);
      EXPECT_DOUBLE_EQ(Now().purchase, step.price);
    }
  }
}

TEST(ReceivingPrice, AveragesInTheStockUnit) {
  EXPECT_EQ(StockPriceUnit(1), 1);
  EXPECT_EQ(StockPriceUnit(4), 2);
  EXPECT_EQ(StockPriceUnit(5), 0);
  EXPECT_DOUBLE_EQ(AveragedPurchasePrice(10, 5, 10, 200, 0), 16.67);
  EXPECT_DOUBLE_EQ(AveragedPurchasePrice(10, 5, 10, 200, 15), 17.67);
  EXPECT_DOUBLE_EQ(AveragedPurchasePrice(10, 0, 10, 200, 0), 10) << "nothing in stock";
  EXPECT_DOUBLE_EQ(AveragedPurchasePrice(10, 5, 0, 200, 0), 10) << "nothing arrives (area 0)";
}

}  // namespace
}  // namespace didodevo::purchasing
