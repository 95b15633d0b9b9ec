// An order's goods leave stock once, whichever way it is delivered: tagged
// for invoicing, delivered from the order list, tagged out at its despatch
// station, tagged by its running sheet's print or as it is placed on the
// sheet, tagged in the delivery diary, or part of it at despatch and the
// rest tagged; with stock taken at delivery and with stock taken at
// the cutting ticket. Each way through the functions its command calls,
// then the stock size, its movements and what the lines show delivered.
#include <gtest/gtest.h>

#include <iterator>
#include <tuple>
#include <memory>
#include <string>

#include "didodevo/app/corvan_app.h"
#include "didodevo/business/app_getters.h"
#include "didodevo/data/production/proditem.h"
#include "didodevo/data/production/runningsheet.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "didodevo/delivery/diary_booking.h"
#include "didodevo/delivery/sheet_entries.h"
#include "didodevo/delivery/sheet_print.h"
#include "didodevo/orders/order_commands.h"
#include "didodevo/orders/item_actions.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/orders/windows/order_list_actions.h"
#include "didodevo/data/production/prodbat.h"
#include "didodevo/production/station_tagging.h"
#include "didodevo/production/windows/batch_tagging.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "helpers/pel2dll/record_edit.h"
#include "tests/didodevo/orders/orders_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/support/crash_points.h"
#include "tests/support/two_at_once.h"

namespace didodevo::delivery {
namespace delivery_stock_test {

using orders_testing::AddRow;
using orders_testing::Num;
using runtime::Date;
using runtime::Value;

constexpr double kOrder = 500, kSheet = 120, kSize = 55, kDespatch = 40;

// Order 500, its cutting ticket printed, running sheet 120 open: item 1001 of
// 1 piece and item 1002 of 2 pieces with an edging service, both cut from
// stock size 55 (10 in stock) and standing at despatch station 40.
class DeliveryStock : public orders_testing::OrdersFolder {
 public:
  void SetUp() override {
    OrdersFolder::SetUp();
    for (const peldll::TableDesc* d : {&didodevo::STOCKSIZE::Description(), &didodevo::STORE::Description(),
                                       &didodevo::STOCKLEVEL::Description(), &didodevo::PRODITEM::Description(),
                                       &didodevo::STATION::Description(), &didodevo::RUNNINGSHEET::Description()})
      folder_.Create(*d);
    windows_testing::App();
    app_ = std::make_unique<didodevo::CORVANAPP>();
    app_->nSecurity = 0;
    orders::ResetWorkingInvoiceDate();
    AddRow<didodevo::STOCKSIZE>({{"ITEMCODE", kSize}, {"QUANTITY", 10.0}});
    AddRow<didodevo::STATION>(
        {{"STATIONREF", 10.0}, {"DESCRIPT", std::string("Cutting")}, {"STATTYPE", std::string("1")}, {"STATSEQ", 1.0}});
    AddRow<didodevo::STATION>(
        {{"STATIONREF", 20.0}, {"DESCRIPT", std::string("Edger")}, {"STATTYPE", std::string("2")}, {"STATSEQ", 2.0}});
    AddRow<didodevo::STATION>({{"STATIONREF", kDespatch},
                               {"DESCRIPT", std::string("Despatch")},
                               {"STATTYPE", std::string("4")},
                               {"STATSEQ", 9.0},
                               {"LMOVEMENT", true},
                               {"LMONOUT", true}});
    AddRow<didodevo::RUNNINGSHEET>({{"RUNREF", kSheet}, {"RUNDATE", Value(Date::Today())}});
    AddClient(7, {{"LIMIT", 100000.0}});
    AddOrder(kOrder, {{"CLIENTREF", 7.0}, {"PRINTEDC", Value(Date::Today().addDays(-3))}});
    for (const auto& [delref, pieces] : {std::pair{1001.0, 1.0}, std::pair{1002.0, 2.0}}) {
      AddRow<didodevo::DELIVERYBASE>({{"ORDER", kOrder},
                                      {"DELREF", delref},
                                      {"TRANTYPE", 3.0},
                                      {"PIECES", pieces},
                                      {"PRODUCTREF", 7.0},
                                      {"ITEMCODE", kSize},
                                      {"CUTSTAT", 10.0},
                                      {"CUTDATE", Value(Date::Today().addDays(-2))},
                                      {"DESSTAT", kDespatch},
                                      {"DSREQ", pieces},
                                      {"DSAVAIL", pieces},
                                      {"STATCURR", kDespatch}});
    }
    AddRow<didodevo::DELSERV>(
        {{"DELREF", 1002.0}, {"STATIONREF", 20.0}, {"STATSEQ", 2.0}, {"SSREQ", 2.0}, {"SSPROC", 2.0}});
  }
  void TearDown() override {
    app_.reset();
    orders::ResetWorkingInvoiceDate();
    OrdersFolder::TearDown();
  }

  static didodevo::INVOICE& At(didodevo::INVOICE& inv) {
    EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(kOrder)));
    return inv;
  }
  // Tag For Invoicing of the order list: what it hands TAGORDERDELIVERED.
  static bool TagForInvoicing() {
    didodevo::INVOICE inv;
    didodevo::DELIVERY lines;
    return orders::TAGORDERDELIVERED(lines, At(inv), false, didodevo::GETSTOCKDECREMENT());
  }
  static bool DeliverSelected() {
    didodevo::INVOICE inv;
    return orders::DeliverOrder(At(inv), orders::GETINVOICEDATE(Date(), 0)) == orders::Delivery::kDelivered;
  }
  // Every piece of the item tagged out at the despatch station.
  static bool Despatch(double delref) {
    production::StationTagging despatch(kDespatch, false);
    bool completed = false;
    for (int piece = 0; piece < 3 && !completed; ++piece) {
      const production::TagResult r = despatch.TagOut(delref, 0);
      if (!r.booked) return false;
      completed = r.completed;
    }
    return completed;
  }
  // The cutting ticket's print takes each goods line's pieces, as it does
  // with stock taken at the cutting ticket.
  static void CuttingTicketTakesStock() {
    didodevo::DELIVERY lines;
    ASSERT_TRUE(lines.setOrder("DELREF"));
    for (const double delref : {1001.0, 1002.0}) {
      ASSERT_TRUE(lines.seek(Value(delref)));
      ASSERT_TRUE(orders::STOCKSIZEDECREMENT(kSize, static_cast<int>(Num(lines, "PIECES")), &lines));
    }
  }

  struct Stock {
    double quantity = 0, out = 0;
    int movements = 0;
  };
  static Stock StockNow() {
    Stock s;
    didodevo::STOCKSIZE sizes;
    EXPECT_TRUE(sizes.setOrder("ITEMCODE") && sizes.seek(Value(kSize)));
    s.quantity = Num(sizes, "QUANTITY");
    didodevo::STORE moves;
    for (bool more = moves.goTop(); more && !moves.eof(); more = moves.skip(1)) {
      if (moves.deleted() || Num(moves, "ITEMCODE") != kSize) continue;
      ++s.movements;
      s.out += Num(moves, "QUANTITY");
    }
    return s;
  }
  // What each goods line shows delivered: "delivered/pieces dated statcurr".
  static std::string Lines() {
    didodevo::DELIVERY lines;
    std::string shown;
    EXPECT_TRUE(lines.setOrder("DELREF"));
    for (const double delref : {1001.0, 1002.0}) {
      EXPECT_TRUE(lines.seek(Value(delref)));
      shown += runtime::NTrim(Num(lines, "DELIVERED")) + "/" + runtime::NTrim(Num(lines, "PIECES")) +
               (lines.fieldGet("DELDATE").isEmpty() ? " undated" : " dated") + " at " +
               runtime::NTrim(Num(lines, "STATCURR")) + ";";
    }
    return shown;
  }
  // The units the invoice and the invoice volumes count: delivered pieces.
  static double Units() {
    didodevo::DELIVERY lines;
    double units = 0;
    if (lines.setOrder("DORDER") && lines.seek(Value(kOrder)))
      for (; !lines.eof() && Num(lines, "ORDER") == kOrder; (void)lines.skip(1)) units += Num(lines, "DELIVERED");
    return units;
  }
  static bool ServiceDone() {
    didodevo::DELSERV s;
    (void)s.setOrder(0);
    return s.goTop() && !s.fieldGet("ACTUAL").isEmpty();
  }

  std::unique_ptr<didodevo::CORVANAPP> app_;
};

struct Way {
  const char* name;
  bool (*steps)();
};
// Each way as its user goes it; true when each step did what it told.
const Way kWays[] = {
    {"TagForInvoicing", [] { return DeliveryStock::TagForInvoicing(); }},
    // Then tagged for invoicing: "not tagged", delivered already.
    {"DeliverSelectedThenTag", [] { return DeliveryStock::DeliverSelected() && !DeliveryStock::TagForInvoicing(); }},
    {"DespatchedThenTag",
     [] { return DeliveryStock::Despatch(1001) && DeliveryStock::Despatch(1002) && DeliveryStock::TagForInvoicing(); }},
    {"RunningSheetPrint", [] { return AddOrderToSheet(kSheet, kOrder, false) && TagSheetDelivered(kSheet) == 1; }},
    {"DiaryTagsIt", [] { return TagDiaryOrderDelivered(kOrder, Date::Today()); }},
    // "Auto Tag Orders Delivered When Placed On Running Sheet".
    {"PlacedOnASheetThatTagsIt", [] { return AddOrderToSheet(kSheet, kOrder, true); }},
    {"PartDespatchedThenTheRest", [] { return DeliveryStock::Despatch(1002) && DeliveryStock::TagForInvoicing(); }},
};

// Each way with stock taken at the cutting ticket or at delivery, and with
// the setting switched between the ticket and the delivery: the lines'
// own usage records say what has left, whatever the setting says then.
class EveryWay : public DeliveryStock, public ::testing::WithParamInterface<std::tuple<int, bool, bool>> {};

TEST_P(EveryWay, TakesTheGoodsOnce) {
  const auto [way, atCutting, switched] = GetParam();
  app_->settings.LSTOCKDEC = atCutting;
  if (atCutting) CuttingTicketTakesStock();
  if (switched) app_->settings.LSTOCKDEC = !atCutting;
  ASSERT_TRUE(kWays[way].steps());
  const Stock s = StockNow();
  EXPECT_EQ(s.quantity, 7) << "10 less the 1 + 2 pieces, once";
  EXPECT_EQ(s.movements, 2) << "one movement a line";
  EXPECT_EQ(s.out, 3);
  EXPECT_EQ(Lines(), "1/1 dated at 0;2/2 dated at 0;");
  EXPECT_EQ(Units(), 3) << "the invoice's units";
  EXPECT_TRUE(ServiceDone()) << "the service's units";
  didodevo::INVOICE inv;
  EXPECT_FALSE(At(inv).fieldGet("DELDATE").isEmpty());
  // Tagged again, and delivered again from the list: nothing taken twice.
  EXPECT_FALSE(TagForInvoicing());
  EXPECT_FALSE(DeliverSelected());
  EXPECT_EQ(StockNow().quantity, 7);
  EXPECT_EQ(StockNow().movements, 2);
}

INSTANTIATE_TEST_SUITE_P(DeliveryStock, EveryWay,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kWays))), ::testing::Bool(),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool, bool>>& info) {
                           return std::string(kWays[std::get<0>(info.param)].name) +
                                  (std::get<1>(info.param) ? "_StockAtCuttingTicket" : "_StockAtDelivery") +
                                  (std::get<2>(info.param) ? "_SettingSwitchedBefore" : "");
                         });

// An item tagged out at despatch is delivered with its stock in that same
// tag: a later refusal of the order's tag (another line held elsewhere)
// leaves it taken once, and the order's tag afterwards takes only the rest.
TEST_F(DeliveryStock, ADespatchTagOutTakesItsItemsStockItself) {
  ASSERT_TRUE(Despatch(1001));
  EXPECT_EQ(StockNow().quantity, 9);
  EXPECT_EQ(StockNow().movements, 1);
  {
    didodevo::DELIVERY other;
    ASSERT_TRUE(other.setOrder("DELREF") && other.seek(Value(1002.0)) && other.table().lockRecord());
    EXPECT_FALSE(TagForInvoicing()) << "a line held elsewhere leaves the order for a later pass";
    ASSERT_TRUE(other.table().unlock());
  }
  EXPECT_EQ(StockNow().quantity, 9);
  ASSERT_TRUE(TagForInvoicing());
  EXPECT_EQ(StockNow().quantity, 7);
  EXPECT_EQ(StockNow().movements, 2);
  EXPECT_EQ(Lines(), "1/1 dated at 0;2/2 dated at 0;");
}

// Deliver Selected Order(s) judges the order under its lock: one invoiced
// by another workstation while this one waited for the order is refused.
TEST_F(DeliveryStock, DeliverSelectedJudgesTheOrderAsHeld) {
  didodevo::INVOICE other;
  ASSERT_TRUE(At(other).table().lockRecord());
  bool invoiced = false;
  pel3dll::SetLockPause([&](int) {
    if (invoiced) return;
    invoiced = other.fieldPut("PRINTEDI", Value(Date::Today())) && other.table().unlock();
  });
  didodevo::INVOICE inv;
  EXPECT_EQ(orders::DeliverOrder(At(inv), Date::Today()), orders::Delivery::kInvoiced);
  pel3dll::SetLockPause([](int) {});
  EXPECT_TRUE(invoiced);
  EXPECT_TRUE(At(inv).fieldGet("DELDATE").isEmpty());
  EXPECT_EQ(StockNow().quantity, 10);
  EXPECT_EQ(Lines(), "0/1 undated at 40;0/2 undated at 40;");
}

// A tag-out holds its order's header before the item, as Tag For Invoicing
// holds the order before its lines: while it waits for the order held
// elsewhere it holds no line the other may wait for.
// A despatch batch holding both lines, tagged completed from the batch
// list once and again, or by two workstations at once: each line's goods
// leave stock once (10 less 3, one movement a line).
TEST_F(DeliveryStock, ADespatchBatchCompletedAgainOrAtOnceTakesItsLinesStockOnce) {
  folder_.Create(didodevo::PRODBAT::Description());
  AddRow<didodevo::PRODBAT>({{"PRODBATCH", 902.0}, {"STATIONREF", kDespatch}});
  {
    didodevo::DELIVERY lines;
    ASSERT_TRUE(lines.setOrder("DELREF"));
    for (const double delref : {1001.0, 1002.0}) {
      ASSERT_TRUE(lines.seek(Value(delref)));
      pel2dll::RecordEdit e(lines, pel3dll::EditMode::kLock);
      ASSERT_TRUE(e && e.put("PRODBATCHD", 902.0) && e.commit(0));
    }
  }
  auto complete = [] {
    didodevo::PRODBAT b;
    EXPECT_TRUE(b.setOrder("ProdBatch") && b.seek(Value(902.0)));
    return production::TAGBATCH(b, false);
  };
  const std::string folder = pel3dll::SetDataPath();
  const glass_testing::FolderSnapshot fresh(folder);
  struct Case {
    const char* name;
    bool atOnce;
  };
  for (const Case c : {Case{"once and again", false}, Case{"two at once", true}}) {
    SCOPED_TRACE(c.name);
    fresh.restore();
    if (c.atOnce) {
      (void)glass_testing::TwoAtOnce(folder, [&](int) {
        pel2dll::SetMessageSink(nullptr);
        pel3dll::SetLockPause({});
        pel3dll::SetLockWait(pel3dll::kServerLockWait);
        (void)complete();
        return std::string();
      });
    } else {
      EXPECT_EQ(complete().booked, 2);
      EXPECT_EQ(complete().booked, 0) << "nothing left to tag";
    }
    EXPECT_EQ(StockNow().quantity, 7);
    EXPECT_EQ(StockNow().movements, 2);
    EXPECT_EQ(Lines().find("undated"), std::string::npos) << Lines();
  }
}

TEST_F(DeliveryStock, ATagOutWaitingForItsOrderHoldsNoneOfItsLines) {
  didodevo::INVOICE other;
  ASSERT_TRUE(At(other).table().lockRecord());
  bool asked = false, lineFree = false;
  pel3dll::SetLockPause([&](int) {
    if (asked) return;
    asked = true;
    didodevo::DELIVERY line;
    lineFree =
        line.setOrder("DELREF") && line.seek(Value(1001.0)) && line.table().lockRecord() && line.table().unlock();
    (void)other.table().unlock();
  });
  const bool despatched = Despatch(1001);
  pel3dll::SetLockPause([](int) {});
  EXPECT_TRUE(asked);
  EXPECT_TRUE(lineFree) << "the item was held while its order was waited for";
  EXPECT_TRUE(despatched);
  EXPECT_EQ(StockNow().quantity, 9);
}

// Two workstations delivering the order at the same moment, each its own
// way: whichever comes first, the goods leave stock once. A way refused
// while the other held the order leaves nothing, and a later Tag For
// Invoicing finishes what is left.
struct Pair {
  const char* name;
  bool (*first)();
  bool (*second)();
};
const Pair kPairs[] = {
    {"TagForInvoicingOnBoth", DeliveryStock::TagForInvoicing, DeliveryStock::TagForInvoicing},
    {"DeliverSelectedBesideTag", DeliveryStock::DeliverSelected, DeliveryStock::TagForInvoicing},
    {"DespatchTagOutBesideTag", [] { return DeliveryStock::Despatch(1001); }, DeliveryStock::TagForInvoicing},
};

class TwoAtOnce : public DeliveryStock, public ::testing::WithParamInterface<int> {};

TEST_P(TwoAtOnce, TakeTheGoodsOnce) {
  const Pair& pair = kPairs[GetParam()];
  const glass_testing::AtOnce r = glass_testing::TwoAtOnce(pel3dll::SetDataPath(), [&](int i) {
    // However slowly the other's act runs on a loaded machine: the wait is
    // not what this shows.
    pel3dll::SetLockWait(pel3dll::kServerLockWait);
    return (i == 0 ? pair.first : pair.second)() ? std::string() : std::string("not delivered");
  });
  EXPECT_GE(r.done, 1) << r.told[0] << " / " << r.told[1];
  (void)TagForInvoicing();
  const Stock s = StockNow();
  EXPECT_EQ(s.quantity, 7);
  EXPECT_EQ(s.movements, 2);
  EXPECT_EQ(Lines(), "1/1 dated at 0;2/2 dated at 0;");
}

INSTANTIATE_TEST_SUITE_P(DeliveryStock, TwoAtOnce, ::testing::Range(0, static_cast<int>(std::size(kPairs))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kPairs[info.param].name);
                         });

// Stock comes back only where it left: a cancel or an item's delete gives
// back what the line's own usage records show out, and no more. Each case
// ends with the size where its own movements put it, at the figure a count
// of the goods gives.
class GiveBack : public DeliveryStock {
 public:
  static void NotInProduction() {
    didodevo::INVOICE inv;
    pel2dll::RecordEdit edit(At(inv), pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit);
    edit.put("PRINTEDC", Value(Date()));
    ASSERT_TRUE(edit.commit());
  }
  static bool Cancel() {
    didodevo::INVOICE inv;
    didodevo::DELIVERYLIST lines;
    return orders::CancelOrder(At(inv), nullptr, lines).marked;
  }
  // The item list's delete of item 1002, "Return" answered where it asks.
  static bool DeleteReturning() {
    didodevo::INVOICE inv;
    didodevo::DELIVERYLIST lines;
    didodevo::DELSERV services;
    if (!lines.setOrder("DELREF") || !lines.seek(Value(1002.0))) return false;
    const bool asked = orders::LinePiecesOut(lines) > 0;
    return orders::DELETEORDERITEM(At(inv), nullptr, services, lines, asked);
  }
  static void UnTag() {
    didodevo::INVOICE inv;
    orders::UntagDelivered(At(inv));
  }
};

struct GiveBackCase {
  const char* name;
  bool inProduction;
  void (*before)();
  bool (*act)();
  double atDelivery, atCutting;  // where the size ends with stock taken so
};
const GiveBackCase kGiveBacks[] = {
    {"CancelBeforeProduction", false, [] {}, GiveBack::Cancel, 10, 10},
    {"DeleteBeforeDelivery", true, [] {}, GiveBack::DeleteReturning, 10, 9},
    {"DeleteAfterDelivery", true, [] { ASSERT_TRUE(GiveBack::TagForInvoicing()); }, GiveBack::DeleteReturning, 9, 9},
    {"DeleteAfterUnTag", true,
     [] {
       ASSERT_TRUE(GiveBack::TagForInvoicing());
       GiveBack::UnTag();
     },
     GiveBack::DeleteReturning, 9, 9},
};

class GivesBackWhatLeft : public GiveBack, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(GivesBackWhatLeft, AndNoMore) {
  const auto [which, atCutting] = GetParam();
  const GiveBackCase& c = kGiveBacks[which];
  app_->settings.LSTOCKDEC = atCutting;
  if (!c.inProduction) NotInProduction();
  if (atCutting && c.inProduction) CuttingTicketTakesStock();
  c.before();
  ASSERT_TRUE(c.act());
  const Stock s = StockNow();
  EXPECT_EQ(s.quantity, atCutting ? c.atCutting : c.atDelivery);
  EXPECT_EQ(s.quantity, 10 - s.out) << "the size stands where its own movements put it";
  didodevo::PRODITEM usage;
  EXPECT_EQ(orders::LineStock::PiecesOut(usage, 1002), 0) << "the deleted item has nothing left out";
}

INSTANTIATE_TEST_SUITE_P(DeliveryStock, GivesBackWhatLeft,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kGiveBacks))),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
                           return std::string(kGiveBacks[std::get<0>(info.param)].name) +
                                  (std::get<1>(info.param) ? "_StockAtCuttingTicket" : "_StockAtDelivery");
                         });

// A return held elsewhere (the size locked by another workstation) leaves
// the item and the stock as they were: the delete and its return are one.
TEST_F(GiveBack, AReturnRefusedLeavesTheItemStanding) {
  ASSERT_TRUE(TagForInvoicing());
  {
    didodevo::STOCKSIZE other;
    ASSERT_TRUE(other.setOrder("ITEMCODE") && other.seek(Value(kSize)) && other.table().lockRecord());
    windows_testing::FastLocks fast;
    EXPECT_FALSE(DeleteReturning());
    ASSERT_TRUE(other.table().unlock());
  }
  didodevo::DELIVERY lines;
  EXPECT_TRUE(lines.setOrder("DELREF") && lines.seek(Value(1002.0)));
  EXPECT_EQ(StockNow().quantity, 7);
  EXPECT_EQ(StockNow().movements, 2);
}

// Whatever marks an order delivered takes its goods with it, or refuses an
// order whose goods were never made: none is left to be invoiced with its
// stock standing. An order delivered already keeps its own date.
struct Marking {
  const char* name;
  bool (*act)();
};
const Marking kMarkings[] = {
    {"DiaryTag", [] { return TagDiaryOrderDelivered(kOrder, Date::Today().addDays(1)); }},
    {"DeliverSelected", DeliveryStock::DeliverSelected},
    {"TagForInvoicing", DeliveryStock::TagForInvoicing},
    {"PlacedOnASheetThatTagsIt", [] { return AddOrderToSheet(kSheet, kOrder, true); }},
    {"RunningSheetPrint", [] { return AddOrderToSheet(kSheet, kOrder, false) && TagSheetDelivered(kSheet) == 1; }},
};

class MarksDelivered : public GiveBack, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(MarksDelivered, OnlyWithItsGoods) {
  const auto [which, inProduction] = GetParam();
  windows_testing::RecordingSink sink;
  if (!inProduction) NotInProduction();
  const bool done = kMarkings[which].act();
  didodevo::INVOICE inv;
  const bool dated = !At(inv).fieldGet("DELDATE").isEmpty();
  const Stock s = StockNow();
  if (dated) {
    EXPECT_EQ(s.quantity, 7) << "delivered with its goods";
    EXPECT_EQ(Lines(), "1/1 dated at 0;2/2 dated at 0;");
  } else {
    EXPECT_EQ(s.quantity, 10);
    EXPECT_EQ(s.movements, 0);
  }
  if (inProduction) {
    EXPECT_TRUE(done);
  }
  EXPECT_EQ(dated, inProduction) << "delivered exactly when it was made";
  if (!inProduction && std::string(kMarkings[which].name) == "DiaryTag") {
    EXPECT_TRUE(sink.saw(orders::kNotInProductionTagText));
  }
  // The diary's tag of an order delivered already keeps its date.
  if (inProduction) {
    const Value before = At(inv).fieldGet("DELDATE");
    (void)TagDiaryOrderDelivered(kOrder, Date::Today().addDays(5));
    EXPECT_EQ(At(inv).fieldGet("DELDATE").date(), before.date());
    EXPECT_EQ(StockNow().movements, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(DeliveryStock, MarksDelivered,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kMarkings))),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
                           return std::string(kMarkings[std::get<0>(info.param)].name) +
                                  (std::get<1>(info.param) ? "_InProduction" : "_NotInProduction");
                         });

}  // namespace delivery_stock_test
}  // namespace didodevo::delivery
