// The price ripples on a fixture folder: the derived levels a level 2 gives
// (a table of cases), the counts and the writes, a stock row held on another
// workstation refusing the stock ripple before any write, a stop half way,
// a held service left as it was while the others change, and the commands'
// question and right.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "didodevo/commands/windows/price_ripple.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/tables/row_lock.h"
#include "platform/xbase/change_journal.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo::commands {
namespace {

using didodevo::testing::AddRow;
using didodevo::testing::DataFolder;

// Each case gives the level 2 price, the percentage taken off it (a negative one adds) and the
// rounding code. The result is brought to whole cents first and then raised to the code's step:
// 12.26 with code 4 becomes 12.50, 12.01 with code 5 becomes 13.00, and code 1 leaves 90 as it is.
// A cut of 150 % on 100 gives 0, not -50.
TEST(RippleStockLevel, DerivesALevelFromLevelTwoAndRoundsItUp) {
  struct Case {
    double level2, percentage;
    int round;
    double expected;
    const char* rule;
  } cases[] = {
      {47.31, -10, 2, 52.10, "a level above 2: 52.041 -> 52.04 -> 52.10"},
      {47.31, 5, 2, 45.00, "a level below 2: 44.9445 -> 44.94 -> 45.00"},
      {1.99, -10, 1, 0, "a base below 2.00 counts as 0"},
      {2.00, 0, 1, 2.00, "2.00 is priced"},
      {100, 10, 1, 90, "no rounding code"},
      {100, 150, 2, 0, "a cut past the base gives 0"},
      {12.01, 0, 5, 13.00, "up to a whole dollar"},
      {12.26, 0, 4, 12.50, "up to 50 cents"},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(RippleStockLevel(c.level2, c.percentage, c.round), c.expected) << c.rule;
  }
}

// The counts the tests expect follow from the rows laid down here: 52 stock items of which two
// have prices, and three services of which two have prices. Another price or row in SetUp moves
// the 18 prices, 2 items and 52 walked that several tests spell out.
class PriceRipple : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)guitest::App();
    // This switch outlives the fixture's tables, so TearDown turns it off again; otherwise the
    // tests that run later in the same process would start with it on.
    xbase::SetDeletedHidden(true);
    for (const peldll::TableDesc* d :
         {&didodevo::STOCK::Description(), &didodevo::SERVICE::Description(), &didodevo::GCP::Description()}) {
      folder_.Create(*d);
    }
    // STOCKMART is the cut for level 1, and its -10 makes that level dearer than level 2.
    // STOCKMAR1 to STOCKMAR7 are the cuts for levels 3 to 9, so STOCKMAR7's 35 belongs to level 9.
    // Rounding code 2 raises stock prices to the next 10 cents.
    didodevo::GCP gcp;
    AddRow(gcp, {{"STOCKMART", -10.0},
                 {"STOCKMAR1", 5.0},
                 {"STOCKMAR2", 10.0},
                 {"STOCKMAR3", 15.0},
                 {"STOCKMAR4", 20.0},
                 {"STOCKMAR5", 25.0},
                 {"STOCKMAR6", 30.0},
                 {"STOCKMAR7", 35.0},
                 {"STROUNDUP", 2}});
    didodevo::STOCK s;
    // The level is the first digit in CTSVAL20 but the last in SHEETVAL02; both hold level 2 here.
    // CTSVAL90 starts at a wrong 5.00, so the ripple has to replace a price already there as well
    // as fill empty ones.
    float_ = AddRow(s, {{"PRODUCTREF", 1}, {"CTSVAL20", 47.31}, {"SHEETVAL02", 100.0}, {"CTSVAL90", 5.0}});
    // A level 2 of 1.99 is under the 2.00 floor, so the ripple clears levels 1 and 3, which start
    // at 7.00 and 3.00. The other levels are 0 already and do not count as changes.
    cheap_ = AddRow(s, {{"PRODUCTREF", 2}, {"CTSVAL20", 1.99}, {"CTSVAL10", 7.0}, {"CTSVAL30", 3.0}});
    for (long i = 0; i < 50; ++i) AddRow(s, {{"PRODUCTREF", 100 + i}});  // no prices: nothing to change
    didodevo::SERVICE v;
    edging_ = AddRow(v, {{"SERVICEREF", 1}, {"TYPE", std::string("EDGING")}, {"AN21", 100.0}, {"TOUGH25", 40.0}});
    holes_ = AddRow(v, {{"SERVICEREF", 2}, {"TYPE", std::string("HOLES")}, {"LAM23", 20.0}});
    // With no level 2 price in its matrices, this service must stay out of the ripple's count of
    // records.
    AddRow(v, {{"SERVICEREF", 3}, {"TYPE", std::string("NOTHING")}});
  }
  void TearDown() override { xbase::SetDeletedHidden(false); }

  // A table object of its own is opened for each read and moved to the record number, so the tests
  // see what reached the file and not what another object still has in its buffer.
  template <class T>
  static double Cell(uint32_t rec, const char* column) {
    T t;
    EXPECT_TRUE(t.goTo(rec));
    return t.fieldGet(column).number();
  }
  double Stock(uint32_t rec, const char* column) { return Cell<didodevo::STOCK>(rec, column); }
  double Service(uint32_t rec, const char* column) { return Cell<didodevo::SERVICE>(rec, column); }

  // The float's level 4 is 47.31 less 10 %, 42.579, which becomes 42.58 and then 42.60; its level
  // 9 is 30.7515, then 30.75, then 30.80. BLOCKVAL10 stays 0 because the float has no Block price
  // at level 2 to work from.
  void ExpectStockRippled() {
    struct Case {
      uint32_t rec;
      const char* column;
      double value;
    } cases[] = {
        {float_, "CTSVAL10", 52.10},   {float_, "CTSVAL20", 47.31},   {float_, "CTSVAL30", 45.00},
        {float_, "CTSVAL40", 42.60},   {float_, "CTSVAL90", 30.80},   {float_, "SHEETVAL01", 110.00},
        {float_, "SHEETVAL03", 95.00}, {float_, "SHEETVAL09", 65.00}, {float_, "BLOCKVAL10", 0},
        {cheap_, "CTSVAL10", 0},       {cheap_, "CTSVAL20", 1.99},    {cheap_, "CTSVAL30", 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Stock(c.rec, c.column), c.value) << c.column;
  }

  windows_testing::FastLocks fast_;
  DataFolder folder_;
  uint32_t float_ = 0, cheap_ = 0, edging_ = 0, holes_ = 0;
};

// The counting run and the writing run must agree, since the command puts the first one's numbers
// in its question. A price already at its derived value is not counted, which is why a run after
// the writing one finds 0.
TEST_F(PriceRipple, TheStockRippleSetsEveryDerivedLevelAndWritesOnlyWhatChanges) {
  const RippleCounts plan = StockPriceRipple(false);
  ASSERT_TRUE(plan.status.ok()) << plan.status.message();
  EXPECT_EQ(plan.walked, 52u);
  EXPECT_EQ(plan.records, 2u);
  // The float's eight Cut To Size and eight Sheets levels; the cheap item's two.
  EXPECT_EQ(plan.prices, 18u);
  EXPECT_DOUBLE_EQ(Stock(float_, "CTSVAL10"), 0) << "counting writes nothing";
  const RippleCounts done = StockPriceRipple(true);
  ASSERT_TRUE(done.status.ok()) << done.status.message();
  EXPECT_EQ(done.prices, plan.prices);
  ExpectStockRippled();
  EXPECT_EQ(StockPriceRipple(false).prices, 0u) << "a second run changes nothing";
}

TEST_F(PriceRipple, AStockRowHeldElsewhereRefusesTheRunBeforeAnyWrite) {
  didodevo::STOCK other;
  // The held row is the second priced item, and the float comes before it. A ripple that locked
  // and wrote row by row would have changed the float by the time it met the lock, so the float's
  // 0 below shows the refusal came first.
  ASSERT_TRUE(other.goTo(cheap_) && peldll::LockRow(other.table()));
  const RippleCounts r = StockPriceRipple(true);
  EXPECT_EQ(r.status.code(), xbase::Code::kLocked);
  EXPECT_EQ(r.status.message(), "Unable to Lock File - File : STOCK is Already in Use");
  EXPECT_DOUBLE_EQ(Stock(float_, "CTSVAL10"), 0);
  ASSERT_TRUE(peldll::Release(other.table()));
  // Taking and giving back the lock once more shows that the refused run kept none of its own on
  // the row.
  EXPECT_TRUE(peldll::LockRow(other.table()) && peldll::Release(other.table())) << "nothing is left locked";
}

// A damaged journal kept over the stock: the run is refused naming the
// journal and what to run, not as the stock being in use.
TEST_F(PriceRipple, AKeptJournalOverTheStockRefusesTheRunNamingTheJournal) {
  std::string journal;
  {
    didodevo::STOCK stock;
    xbase::Table& t = stock.table();
    xbase::ChangeJournal j;
    ASSERT_TRUE(t.goTo(cheap_) && t.lockRecord());
    // The journal takes the record's bytes before fieldPut changes them, so the entry holds the
    // row as it was. keep() then leaves the journal on disk for the ripple to find.
    j.add(t.path(), cheap_, t.recordBytes(), false);
    ASSERT_TRUE(t.fieldPut("CTSVAL10", runtime::Value(1.0)) && t.commit().ok());
    journal = j.path();
    j.keep();
    ASSERT_TRUE(t.unlock());
  }
  ASSERT_FALSE(journal.empty());
  std::string bytes;
  {
    std::ifstream in(journal, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t entry = bytes.find("STOCK");
  ASSERT_NE(entry, std::string::npos);
  // Flipping the lowest bit turns the T of STOCK into a U, which damages the entry without
  // changing the file's length.
  bytes[entry + 1] ^= 0x01;  // its first entry, with more written after it
  std::ofstream(journal, std::ios::binary | std::ios::trunc) << bytes;
  const RippleCounts r = StockPriceRipple(true);
  EXPECT_FALSE(r.status.ok());
  const std::string name = std::filesystem::path(journal).filename().string();
  EXPECT_NE(r.status.message().find("STOCK waits on the kept change journal \"" + name + "\""), std::string::npos)
      << r.status.message();
  EXPECT_NE(r.status.message().find("glass-setup --repair"), std::string::npos) << r.status.message();
  EXPECT_DOUBLE_EQ(Stock(float_, "CTSVAL10"), 0);
}

TEST_F(PriceRipple, AStopKeepsTheItemsDone) {
  int steps = 0;
  // The first call answers true and the float is written; the second answers false before the
  // cheap item is touched. A stop is therefore no failure to be undone: what was written stays.
  const RippleCounts r = StockPriceRipple(true, [&] { return ++steps <= 1; });
  EXPECT_TRUE(r.stopped);
  EXPECT_DOUBLE_EQ(Stock(float_, "CTSVAL10"), 52.10);
  EXPECT_DOUBLE_EQ(Stock(cheap_, "CTSVAL10"), 7.0) << "after the stop";
}

// The ripple commits every kRecordsPerCheckpoint items it changes, the file
// still held: a failure later keeps those, puts back the rest, and says so.
TEST_F(PriceRipple, AFailureAfterACheckpointKeepsTheItemsCommittedAndSaysSo) {
  std::vector<uint32_t> more;
  {
    didodevo::STOCK s;
    // Each of these items gives eight changed prices, levels 1 and 3 to 9. The 50 unpriced items
    // lie between them and the first two but do not count towards a checkpoint, which goes by
    // items changed.
    for (long i = 0; i < 300; ++i) more.push_back(AddRow(s, {{"PRODUCTREF", 200 + i}, {"CTSVAL20", 10.0}}));
    // Its level 1 (10 % above level 2) is too wide for the column.
    AddRow(s, {{"PRODUCTREF", 600}, {"CTSVAL20", 9999999.0}});
  }
  windows_testing::RecordingSink sink;
  sink.answer = true;
  const RippleAnswer a = StockRippleCommand(nullptr);
  EXPECT_FALSE(a.done);
  EXPECT_TRUE(a.counts.saved);
  // The float and the cheap item, then 254 of the new ones, were committed.
  const std::string kept = " - Saved Before It: 2050 prices of 256 stock items re-set.";
  // Only the end of the message is compared, and the length is checked first because the
  // subtraction below would wrap round on a shorter text. The 2050 is the first two items' 18
  // prices plus 254 times 8.
  ASSERT_GE(a.told.size(), kept.size());
  EXPECT_EQ(a.told.substr(a.told.size() - kept.size()), kept) << a.told;
  EXPECT_TRUE(sink.saw(a.told));
  ExpectStockRippled();
  EXPECT_DOUBLE_EQ(Stock(more[0], "CTSVAL10"), 11.0);
  // Item 253 is the last one before the checkpoint, at 10.00 less 35 %. Item 254 was written after
  // it and is put back when the too wide price fails.
  EXPECT_DOUBLE_EQ(Stock(more[253], "CTSVAL90"), 6.5);
  EXPECT_DOUBLE_EQ(Stock(more[254], "CTSVAL10"), 0) << "after the last checkpoint: put back";
  EXPECT_DOUBLE_EQ(Stock(more[299], "CTSVAL10"), 0);
  didodevo::STOCK other;
  ASSERT_TRUE(other.goTo(more[0]));
  EXPECT_TRUE(peldll::LockRow(other.table()) && peldll::Release(other.table())) << "nothing is left locked";
}

// The first digit of a column is the level and the second the band, so AN21 feeds AN11 and AN31 to
// AN91. AN12 stays 0 because band 2 has no level 2 price. The percentages are the ones the stock
// ripple uses.
TEST_F(PriceRipple, TheServiceRippleSetsEachMatrixBandByBandWithoutRounding) {
  const RippleCounts r = ServicePriceRipple(true);
  ASSERT_TRUE(r.status.ok());
  EXPECT_EQ(r.records, 2u);
  struct Case {
    uint32_t rec;
    const char* column;
    double value;
  } cases[] = {
      {edging_, "AN11", 110},   {edging_, "AN21", 100},   {edging_, "AN31", 95}, {edging_, "AN91", 65},
      {edging_, "TOUGH15", 44}, {edging_, "TOUGH35", 38}, {edging_, "AN12", 0},  {holes_, "LAM13", 22},
      {holes_, "LAM33", 19},    {holes_, "LAM43", 18},    {holes_, "AN11", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Service(c.rec, c.column), c.value) << c.column;
}

// Unlike the stock ripple, this one does not refuse the whole run for one held row: it passes over
// the service, lists it by its TYPE and leaves it out of the count of records.
TEST_F(PriceRipple, AHeldServiceKeepsItsPricesAndTheOthersChange) {
  didodevo::SERVICE other;
  ASSERT_TRUE(other.goTo(edging_) && peldll::LockRow(other.table()));
  const RippleCounts r = ServicePriceRipple(true);
  ASSERT_TRUE(peldll::Release(other.table()));
  ASSERT_EQ(r.held.size(), 1u);
  EXPECT_EQ(r.held[0], "EDGING");
  EXPECT_EQ(r.records, 1u);
  EXPECT_DOUBLE_EQ(Service(edging_, "AN11"), 0);
  EXPECT_DOUBLE_EQ(Service(holes_, "LAM13"), 22);
}

TEST_F(PriceRipple, TheCommandsAskWithTheirNumbersAndNeedTheStockRight) {
  windows_testing::RecordingSink sink;
  {
    // The application object lives only in this block, so its rights apply to these two calls
    // alone. The empty list of questions shows that the right is checked before the user is asked.
    peldll::CorvanAppBase app;
    app.nSecurity = 0x2;  // accounts receivable only
    EXPECT_FALSE(StockRippleCommand(nullptr).done);
    EXPECT_FALSE(ServiceRippleCommand(nullptr).done);
    EXPECT_TRUE(sink.saw("You Do Not Have Access To The Stock Module"));
    EXPECT_TRUE(sink.questions.empty());
  }
  sink.answer = false;
  EXPECT_FALSE(StockRippleCommand(nullptr).done);
  ASSERT_EQ(sink.questions.size(), 1u);
  EXPECT_EQ(sink.questions[0].caption, "Stock Price Re-Set");
  EXPECT_EQ(sink.questions[0].text, "Confirm Re-Set Stock Prices? 18 prices of 2 stock items of 52 will change.");
  EXPECT_DOUBLE_EQ(Stock(float_, "CTSVAL10"), 0) << "declined: nothing changes";
  sink.answer = true;
  const RippleAnswer a = StockRippleCommand(nullptr);
  EXPECT_TRUE(a.done);
  EXPECT_EQ(a.told, "18 prices of 2 stock items re-set.");
  ExpectStockRippled();
  const RippleAnswer s = ServiceRippleCommand(nullptr);
  // The last question is taken because the two stock runs, one declined and one confirmed, have
  // each left theirs in the sink.
  EXPECT_EQ(sink.questions.back().caption, "Service Price Ripple From Trade");
  EXPECT_TRUE(s.done);
  EXPECT_EQ(s.told, std::to_string(s.counts.prices) + " prices of 2 services re-set.");
}

}  // namespace
}  // namespace didodevo::commands
