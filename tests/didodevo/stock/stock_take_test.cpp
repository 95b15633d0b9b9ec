// The stock take window through the real window: lines by item code, a
// save posting one movement a line (the size ends at the count saved
// last), the take times, whole items, unknown sizes kept unsaved, and
// Cancel asking while a line is unsaved.
#include "didodevo/stock/windows/stock_take.h"

#include <gtest/gtest.h>
#include <QTest>
#include <QPushButton>
#include <QPointer>
#include <QLabel>
#include <QApplication>

#include <map>
#include <vector>

#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/store.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/decision.h"
#include "peldll/tables/data_folder_recovery.h"
#include "tests/support/crash_points.h"
#include "tests/didodevo/stock/stock_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo::stock {
namespace stock_take_test {

using namespace stock_testing;

int Live(const std::string& path) {
  xbase::Table t;
  EXPECT_TRUE(t.open(path).ok()) << path;
  int n = 0;
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) n += t.deleted() ? 0 : 1;
  return n;
}

class StockTake : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.AddStock({{"PRODUCTREF", 3.0},
                    {"TYPE", 1.0},
                    {"PRODUCT", std::string("Clear Float")},
                    {"THICK", 6.0},
                    {"PURCHASE", 9.0}});
    data_.AddStock({{"PRODUCTREF", 4.0}, {"TYPE", 2.0}, {"PRODUCT", std::string("Handle")}, {"QUANTITY", 10.0}});
    didodevo::STOCKSIZE sizes;
    AddRow(sizes, {{"PRODUCTREF", 3.0}, {"ITEMCODE", 11.0}, {"HEIGHT", 1200.0}, {"WIDTH", 800.0}, {"QUANTITY", 2.0}});
  }
  double SizeQuantity() {
    didodevo::STOCKSIZE s;
    EXPECT_TRUE(s.setOrder("ITEMCODE"));
    EXPECT_TRUE(s.seek(runtime::Value(11.0)));
    return Num(s, "QUANTITY");
  }
  std::string Path(const char* f) { return data_.folder().path() + f; }

  StockFolder data_;
  windows_testing::RecordingSink sink_;
};

TEST_F(StockTake, ATakeIsPostedOneMovementALine) {
  STOCKTAKE w(nullptr);
  EXPECT_EQ(w.windowTitle(), "Stock Take");
  w.itemCode->setValue(runtime::Value(11.0));
  w.quantity->setValue(runtime::Value(7.0));
  w.ADDRECORD();
  ASSERT_TRUE(w.AddItem(11, 5));
  ASSERT_EQ(w.lines().size(), 2u);
  EXPECT_EQ(w.lines()[0].stock, "6.00mm Clear Float");
  EXPECT_EQ(w.lines()[0].height, 1200);
  EXPECT_EQ(w.SAVEDATA(), 2);
  EXPECT_EQ(Live(Path("Store.dbf")), 2);
  EXPECT_EQ(SizeQuantity(), 5) << "the count saved last, not the sum";
  didodevo::STORE store;
  store.goTop();
  EXPECT_EQ(Num(store, "MOVETYPE"), didodevo::kMoveTake);
  EXPECT_EQ(Num(store, "STOCKRATE"), 9);
  EXPECT_TRUE(w.lines()[1].saved);
  // Saved lines are not written again.
  EXPECT_EQ(w.SAVEDATA(), 0);
  EXPECT_EQ(Live(Path("Store.dbf")), 2);
}

// A take date that is no date is refused in words, nothing posted and the
// lines kept unsaved, never taken as today.
TEST_F(StockTake, ATakeDateThatIsNoDateIsRefused) {
  STOCKTAKE w(nullptr);
  ASSERT_TRUE(w.AddItem(11, 5));
  // "250" as the date's mask shows it.
  for (const char* typed : {"32/13/2026", "25/0/", "29/02/2027"}) {
    SCOPED_TRACE(typed);
    w.DTAKE->setText(typed);
    sink_.boxes.clear();
    EXPECT_EQ(w.SAVEDATA(), 0);
    EXPECT_TRUE(sink_.saw(std::string("Not A Date: ") + typed + " - Dates Are dd/mm/yyyy"));
    EXPECT_EQ(Live(Path("Store.dbf")), 0) << "nothing posted";
    EXPECT_FALSE(w.lines()[0].saved);
    EXPECT_EQ(w.focusWidget(), w.DTAKE);
  }
}

// A take of a size and of a whole item killed at each of its writes in
// turn, and one line's take with each write refused in turn: put back by
// the next opening of the folder (or restored and told once), each line has
// its movement and its count or neither, never one without the other.
TEST_F(StockTake, ATakeKilledOrRefusedAtAnyWritePostsEachLineWholeOrNot) {
  struct Hidden {
    Hidden() { xbase::SetDeletedHidden(true); }
    ~Hidden() { xbase::SetDeletedHidden(false); }
  } hidden;
  const std::string data = pel3dll::SetDataPath();
  // The take movements on file by item code (0: the whole item).
  auto taken = [] {
    std::map<double, std::vector<double>> out;
    didodevo::STORE store;
    (void)store.setOrder(0);
    for (bool more = store.goTop(); more && !store.eof(); more = store.skip(1))
      if (!store.table().deleted() && Num(store, "MOVETYPE") == didodevo::kMoveTake)
        out[Num(store, "ITEMCODE")].push_back(Num(store, "QUANTITY"));
    return out;
  };
  auto sums = [&] {
    const auto moves = taken();
    const bool size = moves.count(11), whole = moves.count(0);
    if (size) {
      EXPECT_EQ(moves.at(11), std::vector<double>{7}) << "one movement of the count";
    }
    if (whole) {
      EXPECT_EQ(moves.at(0), std::vector<double>{6});
    }
    EXPECT_EQ(SizeQuantity(), size ? 7 : 2) << "the size's count with its movement";
    didodevo::STOCKLOOKUP s;
    ASSERT_TRUE(s.seek(runtime::Value(4.0)));
    EXPECT_EQ(Num(s, "QUANTITY"), whole ? 6 : 10) << "the item's count with its movement";
  };
  // The lines not yet taken (a killed run may have posted the first).
  auto take = [&](bool both) {
    const auto moves = taken();
    std::vector<StockTakeLine> lines;
    if (!moves.count(11)) lines.push_back({3, "", 1200, 800, 7, false, 11});
    if (both && !moves.count(0)) lines.push_back({4, "", 0, 0, 6, false, 0});
    return SaveStockTake(lines, didodevo::kMoveTake, 0, runtime::Date::Today()) == static_cast<int>(lines.size());
  };
  const glass_testing::FolderSnapshot fresh(data);
  glass_testing::KillTable t;
  t.folder = data;
  t.op = [&] {
    pel2dll::SetMessageSink(nullptr);
    return take(true);
  };
  t.recover = [&](int) { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
  t.check = sums;
  t.state = [&] { return glass_testing::FolderStateTimeless(data); };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  EXPECT_GT(run.killed, 5);
  EXPECT_TRUE(run.states.count(run.before));
  EXPECT_LE(run.states.size(), 2u) << "before, and the first line taken: nothing between";
  EXPECT_EQ(taken().size(), 2u);

  fresh.restore();
  glass_testing::RefusalTable r;
  r.folder = data;
  r.op = [&] { return take(false); };
  r.told = [&] {
    std::vector<std::string> out;
    for (const auto& b : sink_.boxes) out.push_back(b.text);
    return out;
  };
  r.recover = [&] { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
  r.check = sums;
  r.state = t.state;
  const glass_testing::RefusalRun refused = glass_testing::RefuseEveryWrite(r);
  EXPECT_GT(refused.refused, refused.writes / 2);
  EXPECT_GT(refused.kept, 0);
}

// A cutting station's usage of three lines of 2 sheets, on three sizes of
// 5 each, killed at each of its writes in turn and put back: the window's
// list is gone with the program, and the operator enters the three lines
// again until a save holds. Every size ends at 3, each sheet taken once.
TEST_F(StockTake, ACuttingUsageKilledAtAnyWriteAndEnteredAgainTakesEachSheetOnce) {
  struct Hidden {
    Hidden() { xbase::SetDeletedHidden(true); }
    ~Hidden() { xbase::SetDeletedHidden(false); }
  } hidden;
  const std::string data = pel3dll::SetDataPath();
  const double codes[] = {21, 22, 23};
  {
    didodevo::STOCKSIZE sizes;
    for (const double code : codes) AddRow(sizes, {{"PRODUCTREF", 3.0}, {"ITEMCODE", code}, {"QUANTITY", 5.0}});
  }
  auto quantities = [&] {
    std::vector<double> out;
    didodevo::STOCKSIZE s;
    EXPECT_TRUE(s.setOrder("ITEMCODE"));
    for (const double code : codes) out.push_back(s.seek(runtime::Value(code)) ? Num(s, "QUANTITY") : -1);
    return out;
  };
  const std::vector<double> before{5, 5, 5}, after{3, 3, 3};
  auto enter = [&] {
    std::vector<StockTakeLine> lines;
    for (const double code : codes) lines.push_back({3, "", 0, 0, 2, false, code});
    return SaveStockTake(lines, didodevo::kMoveCut, 5, runtime::Date::Today()) == 3;
  };
  glass_testing::KillTable t;
  t.folder = data;
  t.op = [&] {
    pel2dll::SetMessageSink(nullptr);
    return enter();
  };
  t.recover = [&](int) { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
  t.check = [&] {
    const std::vector<double> now = quantities();
    EXPECT_TRUE(now == before || now == after) << ::testing::PrintToString(now);
  };
  t.made = [&](const std::string&) { return quantities() == after; };
  t.state = [&] { return glass_testing::FolderStateTimeless(data); };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  EXPECT_GT(run.killed, 5);
  if (quantities() == before) {
    EXPECT_TRUE(enter());
  }
  EXPECT_EQ(quantities(), after);
}

// A size another workstation holds refuses the whole save, told: no line
// is saved and no sheet taken; the next save takes them all.
TEST_F(StockTake, ASaveBesideAHeldSizeSavesNoLine) {
  {
    didodevo::STOCKSIZE sizes;
    AddRow(sizes, {{"PRODUCTREF", 3.0}, {"ITEMCODE", 12.0}, {"QUANTITY", 5.0}});
  }
  std::vector<StockTakeLine> lines{{3, "", 0, 0, 2, false, 11}, {3, "", 0, 0, 2, false, 12}};
  {
    didodevo::STOCKSIZE other;
    ASSERT_TRUE(other.setOrder("ITEMCODE") && other.seek(runtime::Value(12.0)) && other.table().lockRecord());
    EXPECT_EQ(SaveStockTake(lines, didodevo::kMoveCut, 5, runtime::Date::Today()), 0);
    EXPECT_FALSE(sink_.boxes.empty()) << "the refusal is told";
    ASSERT_TRUE(other.table().unlock());
  }
  EXPECT_FALSE(lines[0].saved);
  EXPECT_EQ(SizeQuantity(), 2) << "the first line's sheets stay with the second's";
  EXPECT_EQ(Live(Path("Store.dbf")), 0);
  EXPECT_EQ(SaveStockTake(lines, didodevo::kMoveCut, 5, runtime::Date::Today()), 2);
  EXPECT_EQ(SizeQuantity(), 0);
  EXPECT_EQ(Live(Path("Store.dbf")), 2);
}

TEST_F(StockTake, TheTakeTimes) {
  const runtime::Date today = runtime::Date::Today();
  const struct {
    runtime::Date date;
    bool lateTime;
  } cases[] = {{today, false}, {today.addDays(-1), true}};
  for (const auto& c : cases) {
    std::vector<StockTakeLine> lines{{3, "", 0, 0, 4, false, 11}};
    ASSERT_EQ(SaveStockTake(lines, didodevo::kMoveTake, 0, c.date), 1);
    didodevo::STORE store;
    ASSERT_TRUE(store.goTo(store.recCount()));  // the one just written
    EXPECT_EQ(store.fieldGet("MOVEDATE").date(), c.date);
    EXPECT_EQ(runtime::Trim(store.fieldGet("MOVETIME").text()) == "23:59:00", c.lateTime);
  }
}

TEST_F(StockTake, WholeItemsAndUnknownSizes) {
  std::vector<StockTakeLine> lines{{4, "", 0, 0, 6, false, 0}, {3, "", 0, 0, 1, false, 99}, {0, "", 0, 0, 1, false, 0}};
  EXPECT_EQ(SaveStockTake(lines, didodevo::kMoveTake, 0, runtime::Date::Today()), 1);
  EXPECT_TRUE(lines[0].saved);
  EXPECT_FALSE(lines[1].saved);
  EXPECT_FALSE(lines[2].saved) << "a line without a stock reference is skipped";
  EXPECT_TRUE(sink_.saw("Stock Item 99 Not Found"));
  didodevo::STOCKLOOKUP s;
  ASSERT_TRUE(s.seek(runtime::Value(4.0)));
  EXPECT_EQ(Num(s, "QUANTITY"), 6);
  // Cutting usage takes a whole item's quantity off.
  std::vector<StockTakeLine> cut{{4, "", 0, 0, 2, false, 0}};
  EXPECT_EQ(SaveStockTake(cut, didodevo::kMoveCut, 5, runtime::Date::Today()), 1);
  ASSERT_TRUE(s.seek(runtime::Value(4.0)));
  EXPECT_EQ(Num(s, "QUANTITY"), 4);
}

TEST_F(StockTake, AnUnknownItemCodeAddsNoLine) {
  STOCKTAKE w(nullptr);
  EXPECT_FALSE(w.AddItem(55, 1));
  EXPECT_TRUE(sink_.saw("Item Code : 55 Not Found"));
  EXPECT_TRUE(w.lines().empty());
}

TEST_F(StockTake, CancelAsksWhileALineIsUnsaved) {
  STOCKTAKE w(nullptr);
  w.show();
  ASSERT_TRUE(w.AddItem(11, 3));
  {
    guitest::GuiScript script;
    script.On<peldll::Decision>([](peldll::Decision* d) { d->done(0); });
    EXPECT_FALSE(w.CANCELBUTTON());
    EXPECT_TRUE(script.Done()) << script.failure();
  }
  EXPECT_TRUE(w.isVisible());
  w.SAVEDATA();
  EXPECT_TRUE(w.CANCELBUTTON()) << "every line saved: no question";
}

// The question takes Enter on its focused button: Exit as it opens, Cancel
// once Tab has moved to it.
TEST_F(StockTake, TheUnsavedStockQuestionTakesEnterOnItsFocusedButton) {
  const struct {
    const char* name;
    std::vector<Qt::Key> keys;
    bool exits;
  } cases[] = {{"Tab to Cancel, Enter", {Qt::Key_Tab, Qt::Key_Return}, false}, {"Enter", {Qt::Key_Return}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    STOCKTAKE w(nullptr);
    w.show();
    ASSERT_TRUE(w.AddItem(11, 3));
    bool closedByKeys = false;
    {
      guitest::GuiScript script;
      script.On<peldll::Decision>([&](peldll::Decision* d) {
        EXPECT_EQ(d->explanation()->text(), "Stock Has Not Been Saved - Confirm Exit");
        d->continueButton()->setFocus();
        QPointer<peldll::Decision> alive(d);
        for (Qt::Key key : c.keys) {
          if (!alive || !alive->isVisible()) break;
          QWidget* at = QApplication::focusWidget();
          QTest::keyClick(at != nullptr && d->isAncestorOf(at) ? at : d->focusWidget(), key);
        }
        closedByKeys = !alive || !alive->isVisible();
        if (!closedByKeys) d->done(0);
      });
      EXPECT_EQ(w.CANCELBUTTON(), c.exits);
      EXPECT_TRUE(script.Done()) << script.failure();
    }
    EXPECT_TRUE(closedByKeys) << "the keys answered the question";
  }
}

}  // namespace stock_take_test
}  // namespace didodevo::stock
