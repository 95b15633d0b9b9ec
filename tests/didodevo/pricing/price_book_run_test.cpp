// The global stock price update over a real stock file: thousands of items
// left as the pricing page derives them, the scope filters, Abort, a record
// held by another user and a price too large for its column.
#include "didodevo/pricing/windows/price_book_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>

#include "didodevo/pricing/windows/run_progress.h"

#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/pricepen.h"
#include "didodevo/pricing/windows/special_price_import.h"
#include "didodevo/pricing/special_transfer.h"
#include "didodevo/pricing/stock_choices.h"
#include "platform/runtime/strfuncs.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock.h"
#include "peldll/tables/row_lock.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/data_folder_recovery.h"
#include "platform/xbase/table.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/support/crash_points.h"
#include "tests/support/two_at_once.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::pricing {
namespace {

using didodevo::testing::AddRow;
using didodevo::testing::Cells;

// Gives each test its own data folder with an empty stock file and one settings row. The derived
// prices depend on that row, so expected values are either worked out with Settings() or limited
// to the purchase price and entered unit prices.
class GlobalStockRun : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Create(didodevo::STOCK::Description());
    folder_.Create(didodevo::GCP::Description());
    didodevo::GCP gcp;
    AddRow(gcp, {{"STOCKMART", -150.0},
                 {"STOCKMAR1", 5.0},
                 {"STOCKMAR2", 10.0},
                 {"STROUNDUP", 3.0},
                 {"STOCKXCUT", std::string("2")},
                 {"STOCKXWAS", std::string("1")},
                 {"STOCKXMAR", std::string("2")},
                 {"STOCKXMAN", std::string("1")},
                 {"STOCKXPRO", std::string("2")},
                 {"STOCKPROL", true},
                 {"STOCKXTOU", std::string("1")},
                 {"STOCKTOUL1", true},
                 {"STOCKXBLO", std::string("3")},
                 {"STOCKXSIZ", std::string("1")}});
  }
  // The stock table is opened at the first item, after SetUp has created its file, and stays open
  // for later ones. The returned record number is what Stored and the run's row lists use.
  uint32_t AddItem(Cells cells) {
    if (!stock_) stock_ = std::make_unique<didodevo::STOCK>();
    return AddRow(*stock_, cells);
  }
  StockPrices Stored(uint32_t rec) {
    // Reads through a table object of its own, so the prices come from the record the run wrote
    // and not from the position of the adding table.
    didodevo::STOCK s;
    EXPECT_TRUE(s.goTo(rec));
    return ReadStockPrices(s);
  }
  BookSettings Settings() {
    didodevo::GCP gcp;
    return ReadBookSettings(gcp);
  }

  // Members are destroyed in reverse order: stock_ closes its table before folder_ goes. Keep
  // folder_ declared first.
  didodevo::testing::DataFolder folder_;
  windows_testing::FastLocks fast_;
  std::unique_ptr<didodevo::STOCK> stock_;
};

TEST_F(GlobalStockRun, ThousandsOfItemsEndAsThePageDerivesThem) {
  constexpr int kItems = 3000;
  std::vector<uint32_t> recs;
  // The remainders 97, 7 and 11 share no factor, so purchase price, CTS2PC and block price vary
  // independently and neighbouring items differ in what has to be derived.
  for (int i = 0; i < kItems; ++i) {
    recs.push_back(AddItem({{"PRODUCTREF", 1.0 + i},
                            {"TYPE", 1.0},
                            {"PRODUCT", std::string("Clear")},
                            {"PURCHASE", 10.0 + i % 97},
                            {"CUTTINGPC", 12.0},
                            {"WASTE", 1.5},
                            {"MARGINPC", 30.0},
                            {"CTS2PC", 40.0 + i % 7},
                            {"TOUGH2", 20.0},
                            {"BLOCKVAL20", 50.0 + i % 11},
                            {"SHEET02", 3.0}}));
  }
  // Added last on purpose: it becomes record kItems + 1, which is how the final check finds it.
  AddItem({{"PRODUCTREF", 9001.0}, {"TYPE", 5.0}, {"PURCHASE", 10.0}});  // another type
  GlobalStockEntries e;
  // Two kinds of change in one run: a purchase price, from which other prices follow, and one
  // block unit price raised directly. For item 1 that is 11 to 11.55 and 51 to 56.10.
  e.purchasePercent = 5;
  e.percent[static_cast<int>(StockKind::kBlocks)][1] = 10;
  int steps = 0;
  // The callback is called once per item in scope, with positions from 1 and the count of items in
  // scope, so the type 5 item is not in the count. Returning true lets the run go on.
  const StockRunOutcome out = RunGlobalStockUpdate(e, {1}, [&](int position, int count, const std::string& caption) {
    ++steps;
    EXPECT_EQ(count, kItems);
    EXPECT_EQ(position, steps);
    if (position == 1) {
      EXPECT_EQ(caption, "1 - Clear");
    }
    return true;
  });
  EXPECT_EQ(steps, kItems);
  EXPECT_EQ(out.changed, kItems);
  EXPECT_FALSE(out.aborted);
  EXPECT_EQ(out.Summary(), "3000 stock items changed, 0 unchanged.");
  const BookSettings s = Settings();
  for (int i = 0; i < kItems; i += 1) {
    const StockPrices got = Stored(recs[i]);
    // Deriving from the stored prices must give the same prices again. A run that raised the
    // purchase price but left an old derived price beside it would fail here.
    ASSERT_EQ(got, DeriveStockPrices(got, s)) << "item " << i;
    ASSERT_DOUBLE_EQ(got.cost.purchase, runtime::Round((10.0 + i % 97) * 1.05, 2)) << i;
    ASSERT_DOUBLE_EQ(got.kind(StockKind::kBlocks)[1].unit, runtime::Round((50.0 + i % 11) * 1.1, 2)) << i;
    // The same test kind by kind, each from its own base, so a failure points at the kind that was
    // left underived.
    for (StockKind kind : kStockKinds) {
      const KindCells& k = got.kind(kind);
      ASSERT_EQ(k, DerivePriceKind(k, kind, KindBase(got.cost, kind), s)) << i;
    }
  }
  EXPECT_DOUBLE_EQ(Stored(kItems + 1).cost.purchase, 10) << "another type is not touched";
}

TEST_F(GlobalStockRun, ScopeAbortAndAccount) {
  const uint32_t a =
      AddItem({{"PRODUCTREF", 1.0}, {"TYPE", 1.0}, {"PURCHASE", 10.0}, {"DEPART", 3.0}, {"OVERSEAS", true}});
  const uint32_t b = AddItem({{"PRODUCTREF", 2.0}, {"TYPE", 1.0}, {"PURCHASE", 10.0}, {"DEPART", 3.0}});
  const uint32_t c =
      AddItem({{"PRODUCTREF", 3.0}, {"TYPE", 1.0}, {"PURCHASE", 10.0}, {"DEPART", 4.0}, {"OVERSEAS", true}});
  GlobalStockEntries e;
  e.purchaseDollar = 1;
  // The scope is {type, product, department, overseas only}. A 0 for product or department sets no
  // filter, and false lets overseas items through as well: product 3 is from overseas and is still
  // found with it.
  StockScope scope{1, 0, 3, true};
  EXPECT_EQ(StockInScope(scope), std::vector<uint32_t>{a});
  scope = {1, 3, 0, false};
  EXPECT_EQ(StockInScope(scope), std::vector<uint32_t>{c}) << "one product";
  scope = {1, 77, 0, false};
  EXPECT_TRUE(StockInScope(scope).empty()) << "no such product";
  // The filters hold for one product too.
  scope = {1, 3, 3, false};
  EXPECT_TRUE(StockInScope(scope).empty()) << "one product of another department";
  scope = {1, 2, 0, true};
  EXPECT_TRUE(StockInScope(scope).empty()) << "one product not from overseas";
  scope = {1, 3, 4, true};
  EXPECT_EQ(StockInScope(scope), std::vector<uint32_t>{c}) << "one product inside both filters";

  const StockRunOutcome out =
      RunGlobalStockUpdate(e, {1}, [](int position, int, const std::string&) { return position < 3; });
  EXPECT_TRUE(out.aborted);
  EXPECT_EQ(out.changed, 2);
  EXPECT_DOUBLE_EQ(Stored(a).cost.purchase, 11);
  EXPECT_DOUBLE_EQ(Stored(b).cost.purchase, 11);
  EXPECT_DOUBLE_EQ(Stored(c).cost.purchase, 10) << "stopped before it";
  EXPECT_EQ(out.Summary(), "2 stock items changed, 0 unchanged. The update was stopped before the end.");
}

TEST_F(GlobalStockRun, HeldAndTooWideRecordsStayWhole) {
  const uint32_t held = AddItem({{"PRODUCTREF", 1.0}, {"TYPE", 1.0}, {"PURCHASE", 10.0}});
  const uint32_t wide =
      AddItem({{"PRODUCTREF", 2.0}, {"TYPE", 1.0}, {"PURCHASE", 9999000.0}, {"CUTTINGPC", 10.0}, {"CTS2PC", 5.0}});
  const uint32_t fine = AddItem({{"PRODUCTREF", 3.0}, {"TYPE", 1.0}, {"PURCHASE", 10.0}});
  const StockPrices wideBefore = Stored(wide);
  // A second table object stands in for the other user. Its lock is held through the whole run and
  // let go only afterwards, so the run cannot get the row by waiting.
  didodevo::STOCK other;
  ASSERT_TRUE(other.goTo(held));
  ASSERT_TRUE(peldll::LockRow(other.table()));
  GlobalStockEntries e;
  e.purchaseDollar = 2;
  const StockRunOutcome out = RunGlobalStockUpdate(e, {1});
  ASSERT_TRUE(peldll::Release(other.table()));
  EXPECT_EQ(out.locked, 1);
  EXPECT_EQ(out.tooWide, 1);
  EXPECT_EQ(out.changed, 1);
  EXPECT_DOUBLE_EQ(Stored(held).cost.purchase, 10);
  EXPECT_EQ(Stored(wide), wideBefore) << "nothing of it written";
  // The item after the two refused ones is still changed, 10 + 2 = 12: neither a held row nor a
  // price that is too large ends the run.
  EXPECT_DOUBLE_EQ(Stored(fine).cost.purchase, 12);
  EXPECT_EQ(out.Summary(),
            "1 stock item changed, 0 unchanged, 1 held by another user and left as it was, 1 left as it was "
            "because a new price is too large.");
}

// A run stopped halfway leaves its record in the data folder; the next run
// finishes it on the same records and raises none of them twice.
TEST_F(GlobalStockRun, AStoppedRunIsFinishedWithoutRaisingARowTwice) {
  // The turn is taken once and used both for writing the record and for looking it up. Turn,
  // record and lookup have to use the same run name, or the stopped run is not found.
  const RunTurn turn(StockRunName(1));
  std::vector<uint32_t> recs;
  for (int i = 1; i <= 5; ++i) recs.push_back(AddItem({{"PRODUCTREF", 1.0 * i}, {"TYPE", 1.0}, {"PURCHASE", 10.0}}));
  GlobalStockEntries e;
  e.purchaseDollar = 1;
  {
    // The inner block ends the first run's progress object before the record is looked up, so what
    // follows rests on the file alone, as it would after a restart.
    RunProgress record(turn, StockRunName(1), ChangeNumbers(e));
    const StockRunOutcome out = RunGlobalStockUpdate(
        e, {1}, [](int position, int, const std::string&) { return position < 3; }, &record);
    EXPECT_TRUE(out.aborted);
    EXPECT_EQ(out.changed, 2);
  }
  std::optional<RunProgress> stopped = RunProgress::Stopped(turn, StockRunName(1));
  ASSERT_TRUE(stopped.has_value()) << "an aborted run leaves its record";
  // The record lists all five rows, not just the two written; the finishing run needs the full
  // list to know what is left.
  EXPECT_EQ(stopped->rows(), recs);
  EXPECT_EQ(stopped->written(), 2);
  ASSERT_TRUE(StockEntriesOf(stopped->change()).has_value());
  EXPECT_DOUBLE_EQ(StockEntriesOf(stopped->change())->purchaseDollar, 1);
  // Another item joins the type meanwhile: the finishing run keeps to the
  // stopped run's records.
  const uint32_t later = AddItem({{"PRODUCTREF", 9.0}, {"TYPE", 1.0}, {"PURCHASE", 10.0}});
  // Scope and callback are empty here: the rows come from the stopped run's record and the entries
  // from its stored change. Three rows are left of five. A row raised twice would show 12 instead
  // of 11.
  const StockRunOutcome out = RunGlobalStockUpdate(*StockEntriesOf(stopped->change()), {}, {}, &*stopped);
  EXPECT_FALSE(out.aborted);
  EXPECT_EQ(out.changed, 3);
  for (uint32_t rec : recs) EXPECT_DOUBLE_EQ(Stored(rec).cost.purchase, 11) << "record " << rec;
  EXPECT_DOUBLE_EQ(Stored(later).cost.purchase, 10);
  EXPECT_FALSE(RunProgress::Stopped(turn, StockRunName(1)).has_value()) << "a finished run leaves no record";
}

// Killed while a row was being written: the record says which row and what
// it held. A row that no longer holds that is left alone (the change
// reached it); one that still does is changed once. A line the kill cut
// short names no row.
TEST_F(GlobalStockRun, ARowBeingWrittenWhenTheRunWasKilledIsChangedOnce) {
  // Three rows, three states: the first already holds the new 11, the second still holds the
  // recorded 10, and the third has only a cut line in the record. All must end at 11, with two of
  // them changed by the finishing run.
  const RunTurn turn(StockRunName(1));
  const uint32_t reached = AddItem({{"PRODUCTREF", 1.0}, {"TYPE", 1.0}, {"PURCHASE", 11.0}});
  const uint32_t notYet = AddItem({{"PRODUCTREF", 2.0}, {"TYPE", 1.0}, {"PURCHASE", 10.0}});
  const uint32_t cut = AddItem({{"PRODUCTREF", 3.0}, {"TYPE", 1.0}, {"PURCHASE", 10.0}});
  GlobalStockEntries e;
  e.purchaseDollar = 1;
  {
    RunProgress record(turn, StockRunName(1), ChangeNumbers(e));
    // Start puts down the row list before any Writing line, and each Writing line gives the row's
    // value from before its change. The stored price is compared with that value to tell whether
    // the change arrived.
    ASSERT_TRUE(record.Start({reached, notYet, cut}));
    ASSERT_TRUE(record.Writing(reached, {{"PURCHASE", 10}}));
    ASSERT_TRUE(record.Writing(notYet, {{"PURCHASE", 10}}));
  }
  {
    // Appended only after the progress object is gone, so the cut line is the last thing in the
    // file, as a kill would leave it.
    std::ofstream tail(folder_.path() + StockRunName(1) + ".progress", std::ios::app);
    // If this line were taken as complete, the recorded value would be 1. The stored 10 differs
    // from that, so the row would pass for already changed and stay at 10.
    tail << "writing " << cut << " PURCHASE=1";  // no closing mark: cut short
  }
  std::optional<RunProgress> stopped = RunProgress::Stopped(turn, StockRunName(1));
  ASSERT_TRUE(stopped.has_value());
  const StockRunOutcome out = RunGlobalStockUpdate(e, {}, {}, &*stopped);
  EXPECT_EQ(out.changed, 2);
  EXPECT_DOUBLE_EQ(Stored(reached).cost.purchase, 11) << "not raised a second time";
  EXPECT_DOUBLE_EQ(Stored(notYet).cost.purchase, 11);
  EXPECT_DOUBLE_EQ(Stored(cut).cost.purchase, 11);
  // A record that does not read is no stopped run.
  {
    std::ofstream bad(folder_.path() + StockRunName(2) + ".progress");
    bad << "change 1 x\nrows 1 2\n";
  }
  EXPECT_FALSE(RunProgress::Stopped(turn, StockRunName(2)).has_value());
}

// Each change is turned into a list of numbers and back, which is how a stopped run finds its
// entries again. The values sit at different places in the arrays and include negatives and
// fractions, so a shifted or rounded number shows.
TEST(RunChanges, EachRunsChangeReadsBackTheSame) {
  GlobalStockEntries e;
  e.purchasePercent = 2.5;
  e.adjustTough = true;
  e.keepUnitPrices = true;
  e.processDollar = {0.1, 0.2, 0.3};
  e.manufPercent = {-4, 7};
  e.percent[static_cast<int>(StockKind::kBlocks)][8] = 12.345;
  e.dollar[static_cast<int>(StockKind::kIguToughened)][0] = 0.07;
  const std::optional<GlobalStockEntries> back = StockEntriesOf(ChangeNumbers(e));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(ChangeNumbers(*back), ChangeNumbers(e));
  // The flags are read directly as well: one missing from the number list would still compare
  // equal on both sides above.
  EXPECT_TRUE(back->adjustTough && back->keepUnitPrices && !back->adjustTrade);
  ServicePriceChange c;
  c.percent = {10, 0, -2.5};
  c.roundUp = true;
  EXPECT_EQ(ChangeNumbers(*ServiceChangeOf(ChangeNumbers(c))), ChangeNumbers(c));
  SpecialStockChange sc;
  sc.percent[3] = 5;
  sc.dollar[7] = -1.5;
  sc.roundCode = 3;
  EXPECT_EQ(SpecialStockChangeOf(ChangeNumbers(sc))->roundCode, 3);
  EXPECT_EQ(ChangeNumbers(*SpecialStockChangeOf(ChangeNumbers(sc))), ChangeNumbers(sc));
  EXPECT_FALSE(ServiceChangeOf({1, 2}).has_value()) << "too few numbers";
  // A service change's numbers must not be taken for a stock change, or a record could be finished
  // with the wrong kind of entries.
  EXPECT_FALSE(StockEntriesOf(ChangeNumbers(c)).has_value());
}

// A stock file written without one of the price columns: the table layer
// gives no position (0) for it, and the run leaves it out rather than
// calling the item's prices too large.
TEST(GlobalStockRunColumns, AColumnTheFileLacksIsLeftOut) {
  didodevo::testing::DataFolder folder;
  windows_testing::FastLocks fast;
  folder.Create(didodevo::GCP::Description());
  {
    didodevo::GCP gcp;
    AddRow(gcp, {{"STROUNDUP", 1.0}});
  }
  xbase::TableSpec spec = didodevo::STOCK::Description().Spec();
  // The stock file is created from the usual layout with this one column taken out; everything
  // else about the run stays ordinary, so the result can only differ because of that column.
  std::erase_if(spec.fields, [](const xbase::FieldSpec& f) { return f.name == "IGUTPC40"; });
  folder.Create(spec);
  uint32_t rec = 0;
  {
    didodevo::STOCK stock;
    // Makes sure the column really is absent. Without this the test would also pass on a complete
    // file and show nothing.
    ASSERT_EQ(stock.fieldPos("IGUTPC40"), 0);
    rec = AddRow(stock, {{"PRODUCTREF", 1.0}, {"TYPE", 1.0}, {"PURCHASE", 10.0}});
  }
  GlobalStockEntries e;
  e.purchaseDollar = 1;
  const StockRunOutcome out = RunGlobalStockUpdate(e, {1});
  // Position 0 must be passed over before the width is tested. The item is then written as usual,
  // its purchase price going from 10 to 11.
  EXPECT_EQ(out.tooWide, 0);
  EXPECT_EQ(out.changed, 1);
  didodevo::STOCK stock;
  ASSERT_TRUE(stock.goTo(rec));
  EXPECT_DOUBLE_EQ(stock.fieldGet("PURCHASE").number(), 11);
}

// The service counterpart of the stock fixture. It needs no settings file, because a service price
// is changed by its percentage and rounding alone. The table opens at the first Add and is closed
// before the folder goes.
class GlobalServiceRun : public ::testing::Test {
 protected:
  void SetUp() override { folder_.Create(didodevo::SERVICE::Description()); }
  uint32_t Add(Cells cells) {
    if (!service_) service_ = std::make_unique<didodevo::SERVICE>();
    return AddRow(*service_, cells);
  }
  double Stored(uint32_t rec, const char* column) {
    didodevo::SERVICE s;
    EXPECT_TRUE(s.goTo(rec));
    return s.fieldGet(column).number();
  }

  didodevo::testing::DataFolder folder_;
  windows_testing::FastLocks fast_;
  std::unique_ptr<didodevo::SERVICE> service_;
};

// One service matches both filters; the second has another pricing and the third another station,
// so each filter has a row that it alone keeps out.
TEST_F(GlobalServiceRun, OnlyTheGlassWithAPercentageAndTheFiltersMatch) {
  const uint32_t area = Add({{"TYPE", std::string("Polish")},
                             {"SERVICEREF", 1.0},
                             {"PRICING", 2.0},
                             {"STATIONREF", 7.0},
                             {"AN11", 12.34},
                             {"AN95", 10.0},
                             {"ANM30", 5.01},
                             {"TOUGH23", 12.34},
                             {"LAM11", 3.33}});
  const uint32_t each =
      Add({{"TYPE", std::string("Hole")}, {"SERVICEREF", 2.0}, {"PRICING", 1.0}, {"STATIONREF", 7.0}, {"AN11", 10.0}});
  const uint32_t other =
      Add({{"TYPE", std::string("Edge")}, {"SERVICEREF", 3.0}, {"PRICING", 2.0}, {"STATIONREF", 8.0}, {"AN11", 10.0}});
  ServicePriceChange change;
  change.percent[kServiceAnnealed] = 10;
  // Rounding up goes to the next tenth: 12.34 x 1.1 = 13.574 becomes 13.6 and 5.01 x 1.1 = 5.511
  // becomes 5.6, where the nearest tenth would be 5.5. A product already on a tenth, 10 x 1.1 =
  // 11, must not be pushed to 11.1.
  change.roundUp = true;
  std::vector<std::string> captions;
  const ServiceRunOutcome out = RunGlobalServiceUpdate(change, {2, 7}, [&](int, int, const std::string& c) {
    captions.push_back(c);
    return true;
  });
  EXPECT_EQ(captions, std::vector<std::string>{"Polish - 1"});
  EXPECT_EQ(out.changed, 1);
  EXPECT_DOUBLE_EQ(Stored(area, "AN11"), 13.6);
  EXPECT_DOUBLE_EQ(Stored(area, "AN95"), 11);
  EXPECT_DOUBLE_EQ(Stored(area, "ANM30"), 5.6) << "minimums by the same percentage";
  // Rounding touches only prices whose glass has a percentage; rounded on its own, 12.34 would
  // have become 12.4.
  EXPECT_DOUBLE_EQ(Stored(area, "TOUGH23"), 12.34) << "no toughened percentage: left, not rounded";
  EXPECT_DOUBLE_EQ(Stored(area, "LAM11"), 3.33);
  EXPECT_DOUBLE_EQ(Stored(each, "AN11"), 10);
  EXPECT_DOUBLE_EQ(Stored(other, "AN11"), 10);
  EXPECT_EQ(out.Summary(), "1 service changed, 0 unchanged.");
}

TEST_F(GlobalServiceRun, TooLargeHeldAndAborted) {
  // 9000 x 1.2 = 10800 does not fit AN11. AN12 would fit at 12 but has to stay at 10, so all of a
  // service's new prices are tested before the first is written.
  const uint32_t big = Add({{"SERVICEREF", 1.0}, {"AN11", 9000.0}, {"AN12", 10.0}});
  const uint32_t held = Add({{"SERVICEREF", 2.0}, {"AN11", 10.0}});
  const uint32_t last = Add({{"SERVICEREF", 3.0}, {"AN11", 10.0}});
  didodevo::SERVICE other;
  ASSERT_TRUE(other.goTo(held));
  ASSERT_TRUE(peldll::LockRow(other.table()));
  ServicePriceChange change;
  change.percent[kServiceAnnealed] = 20;
  // The empty scope takes in all three services. A refused or held service still uses up a
  // position, so returning false at 3 stops the run before the last one and nothing at all is
  // changed.
  const ServiceRunOutcome out =
      RunGlobalServiceUpdate(change, {}, [](int position, int, const std::string&) { return position < 3; });
  ASSERT_TRUE(peldll::Release(other.table()));
  EXPECT_EQ(out.tooWide, 1);
  EXPECT_EQ(out.locked, 1);
  EXPECT_TRUE(out.aborted);
  EXPECT_DOUBLE_EQ(Stored(big, "AN12"), 10) << "nothing of a service that does not fit";
  EXPECT_DOUBLE_EQ(Stored(held, "AN11"), 10);
  EXPECT_DOUBLE_EQ(Stored(last, "AN11"), 10);
  EXPECT_EQ(out.Summary(),
            "0 services changed, 0 unchanged, 1 held by another user and left as it was, 1 left as it was because "
            "a new price is too large. The update was stopped before the end.");
}

// Stock holds products 45 and 46 only, so a line for any other product number is refused. The
// tests read results back through Rows and Price, which open the price file afresh each time.
class SpecialPriceImport : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Create(didodevo::STOCK::Description());
    folder_.Create(didodevo::SPECIALPRICE::Description());
    didodevo::STOCK stock;
    AddRow(stock, {{"PRODUCTREF", 45.0}, {"PRODUCT", std::string("4mm Clear")}});
    AddRow(stock, {{"PRODUCTREF", 46.0}, {"PRODUCT", std::string("6mm Grey")}});
  }
  // The client's row for a product: {SHEETS, PACK, TOUGH1}, LABEL1; count.
  int Rows(double client, double product) {
    // Counts instead of stopping at the first match, so that a second row for the same client and
    // product is noticed.
    didodevo::SPECIALPRICE p;
    int n = 0;
    for (p.goTop(); !p.eof(); p.skip()) {
      if (p.table().deleted()) continue;  // as the program shows the table
      if (p.fieldGet("CLIENTREF").number() == client && p.fieldGet("PRODUCTREF").number() == product) ++n;
    }
    return n;
  }
  double Price(double client, double product, const char* column) {
    didodevo::SPECIALPRICE p;
    for (p.goTop(); !p.eof(); p.skip()) {
      if (p.table().deleted()) continue;
      if (p.fieldGet("CLIENTREF").number() == client && p.fieldGet("PRODUCTREF").number() == product) {
        return p.fieldGet(column).number();
      }
    }
    // Means no row was found. It is a value no test expects as a price, so a missing row cannot be
    // mistaken for a price of 0.
    return -99;
  }

  didodevo::testing::DataFolder folder_;
  windows_testing::FastLocks fast_;
};

TEST_F(SpecialPriceImport, AddsChangesKeepsBlanksAndCounts) {
  {
    didodevo::SPECIALPRICE p;
    // The existing row has prices the file leaves blank and a label of its own, to show what an
    // import must not overwrite.
    AddRow(p, {{"CLIENTREF", 123.0},
               {"PRODUCTREF", 46.0},
               {"SHEETS", 5.0},
               {"PACK", 6.0},
               {"CUT", 9.0},
               {"LABEL1", std::string("Band A")}});
  }
  // Mind the column names: the file's Sqs goes to SHEETS and its Sheets goes to BLOCK. So for
  // product 45 the 10.50 is read back from SHEETS, the 12 from BLOCK and the 25.00 from TOUGH1.
  const char* csv =
      "Client,Product,Sqs,Blocks,IGU,Tough,Sheets,IGUT\n"
      "123,45,10.50,,,25.00,12,\n"
      "123,46,7,,,,,\n"
      "123,77,1,1,1,1,1,1\n"
      "124,45,1,1,1,1,1,1\n"
      "123,x,1\n";
  CsvImportOutcome out = ImportSpecialPrices(ReadSpecialPriceCsv(csv), 123);
  EXPECT_EQ(out.added, 1);
  EXPECT_EQ(out.changed, 1);
  EXPECT_EQ(out.otherClients, 1);
  // The unknown product 77 and the unreadable number x are skipped. The line for client 124 is
  // counted apart, as it belongs to somebody else's prices.
  EXPECT_EQ(out.skipped, 2);
  EXPECT_EQ(out.Summary(),
            "1 special price added, 1 changed, 0 unchanged, 2 skipped.\n"
            "Line 6: the product number \"x\" is not a product number\n"
            "Line 4: product 77 is not in stock");
  EXPECT_DOUBLE_EQ(Price(123, 45, "SHEETS"), 10.5);
  EXPECT_DOUBLE_EQ(Price(123, 45, "TOUGH1"), 25);
  EXPECT_DOUBLE_EQ(Price(123, 45, "BLOCK"), 12);
  EXPECT_DOUBLE_EQ(Price(123, 46, "SHEETS"), 7);
  EXPECT_DOUBLE_EQ(Price(123, 46, "PACK"), 6) << "a blank cell keeps the price";
  EXPECT_DOUBLE_EQ(Price(123, 46, "CUT"), 9);
  EXPECT_EQ(Rows(124, 45), 0);
  {
    didodevo::SPECIALPRICE p;
    for (p.goTop(); !p.eof(); p.skip()) {
      if (p.fieldGet("PRODUCTREF").number() == 45) {
        // A toughened price in the file sets this label, and the product name is taken from stock,
        // since the file carries only the number.
        EXPECT_EQ(runtime::AllTrim(p.fieldGet("LABEL1").text()), "Toughened");
        EXPECT_EQ(runtime::AllTrim(p.fieldGet("PRODUCT").text()), "4mm Clear");
      }
      if (p.fieldGet("PRODUCTREF").number() == 46) {
        EXPECT_EQ(runtime::AllTrim(p.fieldGet("LABEL1").text()), "Band A") << "no toughened price: label kept";
      }
    }
  }
  // Again: one row per client and product, nothing changed.
  out = ImportSpecialPrices(ReadSpecialPriceCsv(csv), 123);
  // Product 45 now has its row and both rows hold the file's prices, so the second import finds
  // them and has nothing to write.
  EXPECT_EQ(out.added, 0);
  EXPECT_EQ(out.changed, 0);
  EXPECT_EQ(out.unchanged, 2);
  EXPECT_EQ(Rows(123, 45), 1);
  EXPECT_EQ(Rows(123, 46), 1);
}

TEST_F(SpecialPriceImport, AHeldRowStopsTheImportWholeAndIsTold) {
  didodevo::SPECIALPRICE p;
  const uint32_t rec = AddRow(p, {{"CLIENTREF", 5.0}, {"PRODUCTREF", 45.0}, {"SHEETS", 5.0}});
  ASSERT_TRUE(p.goTo(rec));
  // Only product 45's row is held. Product 46 has no row yet and could be added, yet it has to
  // wait with the rest, which is why two lines are skipped but one problem is told.
  ASSERT_TRUE(peldll::LockRow(p.table()));
  const CsvImportOutcome out = ImportSpecialPrices(ReadSpecialPriceCsv("h\n5,45,9\n5,46,3\n"), 5);
  ASSERT_TRUE(peldll::Release(p.table()));
  // The file goes in whole or not at all: the held row is told and nothing
  // of the file is written; the next import brings it all.
  EXPECT_EQ(out.added, 0);
  EXPECT_EQ(out.changed, 0);
  EXPECT_EQ(out.skipped, 2);
  ASSERT_EQ(out.problems.size(), 1u);
  // Finding the text at position 0 checks that the message starts with it; what follows is left
  // open apart from the words looked for below.
  EXPECT_EQ(out.problems[0].rfind("Line 2: the client's price for this product is in use on another workstation", 0),
            0u)
      << out.problems[0];
  EXPECT_NE(out.problems[0].find("nothing imported"), std::string::npos) << out.problems[0];
  EXPECT_DOUBLE_EQ(Price(5, 45, "SHEETS"), 5);
  EXPECT_EQ(Rows(5, 46), 0);
  // With the lock gone the same file goes in completely: 46 is added and 45 goes from 5 to 9.
  EXPECT_EQ(ImportSpecialPrices(ReadSpecialPriceCsv("h\n5,45,9\n5,46,3\n"), 5).added, 1);
  EXPECT_DOUBLE_EQ(Price(5, 45, "SHEETS"), 9);
}

// Stopped at any write (the workstation lost), the import leaves every
// special price as it was; run again, each line of the file is written once.
TEST_F(SpecialPriceImport, AKillAtAnyWriteLeavesThePricesAsTheyWereAndTheNextRunWritesEachLineOnce) {
  didodevo::SPECIALPRICE p;
  // One row to change and one to add, so the kills fall among both kinds of write.
  AddRow(p, {{"CLIENTREF", 123.0}, {"PRODUCTREF", 46.0}, {"SHEETS", 5.0}});
  const char* csv =
      "Client,Product,Sqs,Blocks,IGU,Tough,Sheets,IGUT\n"
      "123,45,10.50,,,25.00,12,\n"
      "123,46,7,,,,,\n";
  glass_testing::KillTable t;
  t.folder = folder_.path();
  // Counts as done only when both lines went in; a run that skipped a line must not pass for a
  // finished one.
  t.op = [&] {
    const CsvImportOutcome out = ImportSpecialPrices(ReadSpecialPriceCsv(csv), 123);
    return out.added == 1 && out.changed == 1;
  };
  // Holds after each kill: the new row is absent and the old price is still 5. Either one alone
  // changing would be a half import.
  t.check = [&] {
    EXPECT_EQ(Rows(123, 45), 0);
    EXPECT_DOUBLE_EQ(Price(123, 46, "SHEETS"), 5);
  };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  // Guards against a table that hardly stopped anything, which would make the checks above pass
  // without meaning much.
  EXPECT_GT(run.killed, 5);
  // Compares the whole recorded state with the one before the import, so a change outside the two
  // prices looked at above is caught too.
  for (const std::string& state : run.states) EXPECT_EQ(state, run.before);
  EXPECT_EQ(Rows(123, 45), 1);
  EXPECT_DOUBLE_EQ(Price(123, 45, "SHEETS"), 10.5);
  EXPECT_DOUBLE_EQ(Price(123, 46, "SHEETS"), 7);
  const CsvImportOutcome again = ImportSpecialPrices(ReadSpecialPriceCsv(csv), 123);
  EXPECT_EQ(again.unchanged, 2);
  EXPECT_EQ(Rows(123, 45), 1);
  EXPECT_EQ(Rows(123, 46), 1);
}

// Two workstations importing the same file at the same moment: each
// client's product has one row, whichever added it, and both imports are
// whole (the second finds the first's rows and changes them, if at all).
TEST_F(SpecialPriceImport, TwoWorkstationsImportingOneFileAtOnceKeepOneRowAPair) {
  std::string csv = "Client,Product,Sqs,Blocks,IGU,Tough,Sheets,IGUT\n";
  {
    // Two hundred products, 100 to 299, keep both imports busy long enough to overlap. The block
    // closes the stock table before the two start.
    didodevo::STOCK stock;
    for (int product = 100; product < 300; ++product) {
      AddRow(stock, {{"PRODUCTREF", static_cast<double>(product)}, {"PRODUCT", "Glass " + std::to_string(product)}});
      csv += "123," + std::to_string(product) + ",10.50,,,25.00,12,\n";
    }
  }
  const glass_testing::AtOnce r = glass_testing::TwoAtOnce(folder_.path(), [&](int) {
    // However slowly the other's import runs on a loaded machine: the wait
    // is not what this shows.
    pel3dll::SetLockPause({});
    pel3dll::SetLockWait(pel3dll::kServerLockWait);
    const CsvImportOutcome out = ImportSpecialPrices(ReadSpecialPriceCsv(csv), 123);
    // Each import must account for all 200 lines as added or unchanged, however the adding is
    // split between them: both files carry equal prices, so a row the other one wrote needs no
    // change. An empty string reports success.
    return out.problems.empty() && out.added + out.unchanged == 200 ? std::string() : out.Summary();
  });
  EXPECT_EQ(r.done, 2) << r.told[0] << " / " << r.told[1];
  for (int product = 100; product < 300; ++product) EXPECT_EQ(Rows(123, product), 1) << product;
  EXPECT_DOUBLE_EQ(Price(123, 250, "SHEETS"), 10.5);
}

// Client 7 starts with three prices in force (11, 12 and 13) and none pending; client 8 has one of
// each. So client 7 gives an empty source and client 8 a replacement, and each shows whether the
// other was left alone.
class SpecialTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Create(didodevo::SPECIALPRICE::Description());
    folder_.Create(didodevo::PRICEPEN::Description());
    didodevo::SPECIALPRICE live;
    for (double product : {1.0, 2.0, 3.0}) {
      AddRow(live, {{"CLIENTREF", 7.0}, {"PRODUCTREF", product}, {"SHEETS", 10.0 + product}});
    }
    AddRow(live, {{"CLIENTREF", 8.0}, {"PRODUCTREF", 1.0}, {"SHEETS", 99.0}});
    didodevo::PRICEPEN pending;
    AddRow(pending, {{"CLIENTREF", 8.0}, {"PRODUCTREF", 5.0}, {"SHEETS", 55.0}});
  }
  didodevo::testing::DataFolder folder_;
  windows_testing::FastLocks fast_;
  windows_testing::RecordingSink sink_;
};

// With replacing as the rule, an empty source would wipe the client's prices. The transfer
// therefore ends before asking, and the three prices in force stay.
TEST_F(SpecialTransfer, AnEmptySourceIsToldAndChangesNothing) {
  const TransferAnswer a = TransferSpecialPrices(SpecialKind::kStock, TransferWay::kToLive, 7);
  EXPECT_FALSE(a.done);
  EXPECT_TRUE(sink_.questions.empty()) << "nothing to ask about";
  EXPECT_TRUE(sink_.saw("This Client Has No Pending Prices - Nothing Transferred"));
  EXPECT_EQ(SpecialRows(SpecialKind::kStock, false, 7), 3u) << "the prices in force stay";
}

TEST_F(SpecialTransfer, AsksWithTheCountsAndReplaces) {
  // Answering no comes first, so the same transfer can then be confirmed from an unchanged start.
  sink_.answer = false;
  EXPECT_FALSE(TransferSpecialPrices(SpecialKind::kStock, TransferWay::kToLive, 8).done);
  ASSERT_EQ(sink_.questions.size(), 1u);
  EXPECT_EQ(sink_.questions[0].text,
            "Transfer Pending Prices To Special Stock: 1 price will replace the client's 1 price.");
  EXPECT_EQ(SpecialRows(SpecialKind::kStock, false, 8), 1u);
  sink_.answer = true;
  const TransferAnswer a = TransferSpecialPrices(SpecialKind::kStock, TransferWay::kToLive, 8);
  EXPECT_TRUE(a.done);
  // Client 8 has one price in force before and after, so the count alone cannot show that anything
  // happened; the answer's text does.
  EXPECT_EQ(a.told, "1 price transferred, 1 price replaced.");
  EXPECT_EQ(SpecialRows(SpecialKind::kStock, false, 8), 1u);
  EXPECT_EQ(SpecialRows(SpecialKind::kStock, false, 7), 3u) << "other clients untouched";
  const TransferAnswer b = TransferSpecialPrices(SpecialKind::kStock, TransferWay::kToPending, 7);
  EXPECT_TRUE(b.done);
  EXPECT_EQ(SpecialRows(SpecialKind::kStock, true, 7), 3u);
  // Client 8's pending price is still there although it was put in force above: a transfer copies
  // its source and does not empty it.
  EXPECT_EQ(SpecialRows(SpecialKind::kStock, true, 8), 1u);
}

// A client's pending prices put in force, killed at each write in turn and
// then with each write refused in turn: put back by the next opening of
// the folder (or restored and told once), the client has its old prices or
// its new ones, never some of each, and the other client keeps his.
TEST_F(SpecialTransfer, ATransferKilledOrRefusedAtAnyWriteLeavesTheOldPricesOrTheNew) {
  // The setting is not tied to a table object, so it would carry over into later tests. The
  // destructor turns it off however the test ends.
  struct Hidden {
    Hidden() { xbase::SetDeletedHidden(true); }
    ~Hidden() { xbase::SetDeletedHidden(false); }
  } hidden;
  didodevo::PRICEPEN pending;
  // Product 1 is in both sets at different prices, 2 and 3 only in the old one and 4 only in the
  // new one. Any mixture therefore differs from both expected maps.
  AddRow(pending, {{"CLIENTREF", 7.0}, {"PRODUCTREF", 1.0}, {"SHEETS", 21.0}});
  AddRow(pending, {{"CLIENTREF", 7.0}, {"PRODUCTREF", 4.0}, {"SHEETS", 24.0}});
  const std::string data = pel3dll::SetDataPath();
  auto prices = [](double client) {
    std::map<double, double> out;
    didodevo::SPECIALPRICE live;
    (void)live.setOrder(0);
    for (bool more = live.goTop(); more && !live.eof(); more = live.skip(1))
      if (!live.table().deleted() && live.fieldGet("CLIENTREF").number() == client)
        out[live.fieldGet("PRODUCTREF").number()] = live.fieldGet("SHEETS").number();
    return out;
  };
  const std::map<double, double> before{{1, 11}, {2, 12}, {3, 13}}, after{{1, 21}, {4, 24}};
  // Run after each kill and each refusal. Besides the old-or-new rule it checks that client 8
  // keeps his 99 and that the two pending prices remain, so the transfer can be made again.
  auto sums = [&] {
    const std::map<double, double> now = prices(7);
    EXPECT_TRUE(now == before || now == after) << "some old prices and some new";
    EXPECT_EQ(prices(8), (std::map<double, double>{{1, 99}}));
    EXPECT_EQ(SpecialRows(SpecialKind::kStock, true, 7), 2u) << "the pending prices stay";
  };
  // The transfer asks before replacing prices, and this test relies on the sink answering yes
  // without being told to.
  auto transfer = [] { return TransferSpecialPrices(SpecialKind::kStock, TransferWay::kToLive, 7).done; };
  // Taken once the starting rows are in. The kill run ends with the new prices in force, so the
  // folder must be put back before the refusals, or there would be no old prices left to protect.
  const glass_testing::FolderSnapshot fresh(data);
  glass_testing::KillTable t;
  t.folder = data;
  t.op = transfer;
  // Recovery has to come before the check, since a kill may leave the files half changed until the
  // folder is next opened. It must also leave nothing behind as kept.
  t.recover = [&](int) { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
  t.check = sums;
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  EXPECT_GT(run.killed, 5);
  EXPECT_TRUE(run.wholeEachTime());
  EXPECT_EQ(prices(7), after);

  fresh.restore();
  glass_testing::RefusalTable r;
  r.folder = data;
  r.op = transfer;
  // Collects only the warnings, so that the transfer's questions and other messages are not taken
  // for a report of the refused write.
  r.told = [&] {
    std::vector<std::string> out;
    for (const auto& b : sink_.boxes)
      if (b.kind == pel2dll::MessageKind::kWarning) out.push_back(b.text);
    return out;
  };
  r.recover = [&] { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
  r.check = sums;
  const glass_testing::RefusalRun refused = glass_testing::RefuseEveryWrite(r);
  EXPECT_GT(refused.refused, refused.writes / 2);
  EXPECT_GT(refused.kept, 0);
}

// The two floats differ in letter case and thickness only. With case set aside, plain text order
// would put "10.00mm" ahead of "4.00mm"; the list has to show 4 first. Items without a thickness
// are listed by name alone.
TEST_F(GlobalStockRun, ChoiceListsByTypeNameAndThickness) {
  AddItem({{"PRODUCTREF", 1.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("clear Float")}, {"THICK", 10.0}});
  AddItem({{"PRODUCTREF", 2.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Clear float")}, {"THICK", 4.0}});
  AddItem({{"PRODUCTREF", 3.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Bronze")}, {"INACTIVE", true}});
  AddItem({{"PRODUCTREF", 4.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Grey")}, {"TOUGHNAME", std::string("Grey T")}});
  AddItem({{"PRODUCTREF", 5.0}, {"TYPE", 5.0}, {"PRODUCT", std::string("Plain Tough")}});
  AddItem({{"PRODUCTREF", 6.0}, {"TYPE", 4.0}, {"PRODUCT", std::string("")}, {"THICK", 6.0}});
  const std::vector<StockChoice> sheets = {
      {"Bronze", 3}, {"Clear float 4.00mm", 2}, {"clear Float 10.00mm", 1}, {"Grey", 4}};
  EXPECT_EQ(ASTOCKSHEET(), sheets) << "inactive listed, thickness as text in order";
  // What counts is a filled TOUGHNAME, not the type: product 4 is of type 1 and is listed, under
  // its ordinary name, while product 5 of type 5 has no such name and is not.
  EXPECT_EQ(ASTOCKTOUGH(), (std::vector<StockChoice>{{"Grey", 4}})) << "sold toughened, of any type";
  EXPECT_EQ(ASTOCKLENGTH(), (std::vector<StockChoice>{{" 6.00mm", 6}}));
  EXPECT_TRUE(ASTOCKUNIT().empty());
  EXPECT_TRUE(StockChoices(9).empty());
  // Added only now, because the type 2 item would have filled the unit list that was expected
  // empty above. The item with type 0 must stay out of the full list, leaving seven of eight.
  AddItem({{"PRODUCTREF", 7.0}, {"TYPE", 0.0}, {"PRODUCT", std::string("No Type")}});
  AddItem({{"PRODUCTREF", 8.0}, {"TYPE", 2.0}, {"PRODUCT", std::string("Spacer")}, {"THICK", 10.5}});
  const std::vector<StockChoice> all = ASTOCKALL();
  ASSERT_EQ(all.size(), 7u) << "every product with a type, inactive included";
  std::vector<double> refs;
  for (const StockChoice& c : all) refs.push_back(c.second);
  // Unlike the lists by type, this one is not sorted by name: Bronze is product 3 and stays behind
  // both floats.
  EXPECT_EQ(refs, (std::vector<double>{1, 2, 3, 4, 5, 6, 8})) << "in product-number order";
  EXPECT_EQ(all.back(), (StockChoice{"Spacer 10.50mm", 8}));
  for (const StockChoice& c : all) EXPECT_NE(c.first, "No Type");
}

TEST_F(GlobalServiceRun, ServicePickListByName) {
  // A service file without records gives an empty list.
  EXPECT_TRUE(ASERVICES().empty());
  // Names, reference numbers and order of entry all sort differently here, so only sorting by name
  // gives the expected list. The names are trimmed before comparing, as the list may carry them
  // padded.
  Add({{"TYPE", std::string("polish")}, {"SERVICEREF", 3.0}});
  Add({{"TYPE", std::string("Arris")}, {"SERVICEREF", 9.0}});
  Add({{"TYPE", std::string("Hole")}, {"SERVICEREF", 1.0}});
  const auto got = ASERVICES();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(runtime::AllTrim(got[0].first), "Arris");
  EXPECT_EQ(got[0].second, 9);
  EXPECT_EQ(runtime::AllTrim(got[1].first), "Hole");
  EXPECT_EQ(runtime::AllTrim(got[2].first), "polish");
}

}  // namespace
}  // namespace didodevo::pricing
