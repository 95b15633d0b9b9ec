// The production batch list and details windows on a fixture folder: the
// list opens a batch on the page asked for, the details form saves what the
// user changed and keeps what another workstation changed, the items page
// lists the batch's items and works on those ticked.
#include "didodevo/production/windows/batch_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "tests/support/another_workstation.h"
#include "helpers/pel3dll/loaded_row.h"
#include "helpers/pel3dll/record_lock.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "didodevo/data/production/location.h"
#include "didodevo/data/production/machine.h"
#include "didodevo/data/production/optjob.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/settings/users.h"
#include "peldll/windows/bbrowser_color.h"
#include "platform/grid/glass_grid.h"
#include "platform/grid/grid_table_view.h"
#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::production {
namespace batch_window_test {

using runtime::Value;
using testing::AddTo;

// Qt allows one QApplication in a process, so one made elsewhere is taken over and otherwise one
// is made on the first call. argc and argv are static because QApplication keeps references to
// them for as long as it lives.
QApplication& App() {
  static int argc = 1;
  static char name[] = "didodevo_production_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = qApp != nullptr ? qApp : new QApplication(argc, argv);
  return *app;
}

// Batch 900 at station 10 holds items 1001 and 1002; item 1003 belongs to no batch, so a test can
// tell the batch's rows from the rest. Batch 901 at station 30 carries SREFNUM 4 and PREFNUM 66.
// Stock tables are left to the tests that need them.
class BatchWindows : public testing::ProductionFolder {
 protected:
  void SetUp() override {
    // The application has to exist before the first widget is built: Qt aborts on a QWidget made
    // without one.
    App();
    ProductionFolder::SetUp();
    for (const peldll::TableDesc* d :
         {&PRODBAT::Description(), &MACHINE::Description(), &USERS::Description(), &LOCATION::Description()})
      folder_.Create(*d);
    PRODBAT b;
    AddTo(b, {{"PRODBATCH", 900.0}, {"STATIONREF", 10.0}, {"DESCRIPT", "Morning cut"}});
    AddTo(b, {{"PRODBATCH", 901.0}, {"STATIONREF", 30.0}, {"SREFNUM", 4.0}, {"PREFNUM", 66.0}});
    MACHINE m;
    // One machine at each of two stations: a batch at station 10 should offer Table A and not
    // Furnace Line.
    AddTo(m, {{"MACHINEREF", 3.0}, {"STATIONREF", 10.0}, {"DESCRIPT", "Table A"}});
    AddTo(m, {{"MACHINEREF", 4.0}, {"STATIONREF", 30.0}, {"DESCRIPT", "Furnace Line"}});
    LOCATION l;
    AddTo(l, {{"LOCREF", 7.0}, {"DESCRIPT", "Trolley 7"}});
    for (double ref : {1001.0, 1002.0, 1003.0}) {
      AddItem(500, ref, 1);
      if (ref == 1003) continue;
      DELIVERY d;
      // The chain stops at its first failure, so nothing is put into a row that was not found and
      // locked, and the lock is given up only after the commit.
      ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(ref)) && d.table().lockRecord());
      ASSERT_TRUE(d.fieldPut("PRODBATCHC", 900.0) && d.table().commit().ok() && d.table().unlock());
    }
  }
  // Reads through a PRODBAT of its own, so the answer comes from the table and not from an open
  // window's fields. EXPECT is used because ASSERT cannot stand in a function that returns a
  // value.
  static std::string BatchText(double batch, const char* column) {
    PRODBAT b;
    EXPECT_TRUE(b.setOrder("ProdBatch") && b.seek(Value(batch)));
    return runtime::AllTrim(b.fieldGet(column).text());
  }
};

TEST_F(BatchWindows, TheListOpensABatchAndItsFormSavesWhatWasChanged) {
  PRODBATLIST list(nullptr);
  EXPECT_EQ(list.windowTitle(), "List of Production Batches");
  // VIEWFORM opens the batch the list's own server stands on, so the server is moved to 900 first.
  ASSERT_TRUE(list.batches().setOrder("ProdBatch") && list.batches().seek(Value(900.0)));
  list.VIEWFORM();
  PRODUCTIONBATCHDETAILS* w = list.details();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->pages()->currentIndex(), 0);
  EXPECT_EQ(w->MDESCRIPT()->text(), "Morning cut");
  EXPECT_EQ(w->MMACHINE()->count(), 2) << "none, and the one machine of the station";
  w->MDESCRIPT()->setText("Morning cut, 6mm");
  // Index 0 is the empty choice, so index 1 is Table A, whose MACHINEREF 3 is looked for below.
  w->MMACHINE()->setCurrentIndex(1);
  // Dates are typed dd/mm/yyyy: this is 3 January 2027. Day and month differ, so a swap would show
  // up as 1 March.
  w->MBDATE()->setText("03/01/2027");
  // Enter is pressed in a field that was not edited, so the save has to take in the changes made
  // in the others.
  QTest::keyClick(w->MCASEID(), Qt::Key_Return);  // Enter saves
  EXPECT_EQ(BatchText(900, "DESCRIPT"), "Morning cut, 6mm");
  PRODBAT b;
  ASSERT_TRUE(b.setOrder("ProdBatch") && b.seek(Value(900.0)));
  EXPECT_EQ(b.fieldGet("MACHINEREF").number(), 3);
  EXPECT_EQ(b.fieldGet("BDATE").date(), runtime::Date::FromYmd(2027, 1, 3));
  w->close();
}

// The batch's form saved while another workstation deletes the batch or
// saves a field of it: deleted, or the same field, refused in words with the
// typing kept and nothing written (a second Save writes the user's); a field
// only the other saved stays theirs beside the user's; a date that is no
// date is refused before anything is written.
TEST_F(BatchWindows, AFieldChangedOnAnotherWorkstationIsToldAndKept) {
  struct Case {
    const char* name;
    bool deleted;
    // Null for the deleted batch; the other workstation's step returns before it would build a
    // string from it.
    const char* theirs;  // the other's DESCRIPT, or CASEID when the user's is DESCRIPT only
    // Chooses the column the other workstation writes: DESCRIPT, which the user also typed in, or
    // CASEID, which the user left alone.
    bool same;
    // Empty when the save should go through at once; otherwise the exact message that refuses it.
    std::string told;
  };
  // The cases share batch 900 and run in this order, so each has to leave the batch there for the
  // next one to open.
  const Case cases[] = {
      {"the batch deleted", true, nullptr, false, pel3dll::kDeletedElsewhereText},
      {"the description saved on both", false, "Theirs", true, pel3dll::ChangedElsewhereText("Description")},
      {"their case beside the user's description", false, "C-9", false, ""},
  };
  // The path outlives the PRODBAT it is read from; the inner block closes that table before the
  // cases begin.
  std::string path;
  {
    PRODBAT b;
    path = b.table().path();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The form is opened before the other process writes, so it holds the row as it was. Opened
    // afterwards, it would already show the other's value and there would be nothing to refuse.
    PRODUCTIONBATCHDETAILS w(nullptr, 900);
    w.MDESCRIPT()->setText("Mine");
    // Kept for the deleted case, where the row is reached again by record number and not by a seek
    // on its batch number.
    uint32_t rec = 0;
    {
      PRODBAT b;
      ASSERT_TRUE(b.setOrder("ProdBatch") && b.seek(Value(900.0)));
      rec = b.recNo();
    }
    ASSERT_TRUE(glass_testing::InAnotherProcess(path, rec, [&c](xbase::Table& t) {
      if (c.deleted) return t.deleteRecord();
      return t.fieldPut(c.same ? "DESCRIPT" : "CASEID", Value(std::string(c.theirs)));
    }));
    // Taken after the other's write, so a difference found later can only come from this form's
    // save.
    const std::string before = glass_testing::FileBytes(path);
    sink_.shown.clear();
    if (!c.told.empty()) {
      EXPECT_FALSE(w.SAVEBUTTON());
      ASSERT_EQ(sink_.shown.size(), 1u);
      EXPECT_EQ(sink_.shown[0], c.told);
      EXPECT_EQ(glass_testing::FileBytes(path), before) << "nothing written";
      EXPECT_EQ(w.MDESCRIPT()->text(), "Mine") << "the typing kept";
      if (c.deleted) {
        PRODBAT b;
        // With deleted rows hidden the row could not be reached, so hiding is turned off on this
        // table before going to the record. The recall brings batch 900 back for the next case;
        // there is no second save to try here.
        b.table().setDeletedHidden(false);
        ASSERT_TRUE(b.goTo(rec) && b.table().lockRecord() && b.table().recall() && b.table().commit().ok());
        (void)b.table().unlock();
        continue;
      }
      EXPECT_TRUE(w.SAVEBUTTON()) << (sink_.shown.empty() ? "" : sink_.shown.back());
      EXPECT_EQ(BatchText(900, "DESCRIPT"), "Mine") << "saved again: the user's";
    } else {
      EXPECT_TRUE(w.SAVEBUTTON()) << (sink_.shown.empty() ? "" : sink_.shown.back());
      EXPECT_EQ(BatchText(900, "DESCRIPT"), "Mine");
      EXPECT_EQ(BatchText(900, "CASEID"), "C-9") << "theirs beside";
    }
  }
  PRODUCTIONBATCHDETAILS w(nullptr, 900);
  const std::string before = glass_testing::FileBytes(path);
  // The first has neither a possible day nor a possible month. The second is well formed, but 2027
  // is not a leap year, so February ends on the 28th: checking day and month ranges alone would
  // let it through.
  for (const char* typed : {"32/13/2026", "29/02/2027"}) {
    w.MBDATE()->setText(typed);
    // Emptied on each pass, so the count of one message belongs to this date alone.
    sink_.shown.clear();
    EXPECT_FALSE(w.SAVEBUTTON()) << typed;
    ASSERT_EQ(sink_.shown.size(), 1u);
    EXPECT_EQ(sink_.shown[0], std::string("Not A Date: ") + typed + " - Dates Are dd/mm/yyyy");
    EXPECT_EQ(glass_testing::FileBytes(path), before);
  }
}

// The purchase order number is shown on the form but cannot be edited. Asking for kItems also
// opens the window on the page at index 1.
TEST_F(BatchWindows, ASuppliersBatchKeepsItsPurchaseOrder) {
  PRODUCTIONBATCHDETAILS w(nullptr, 901, PRODUCTIONBATCHDETAILS::kItems);
  EXPECT_EQ(w.pages()->currentIndex(), 1);
  EXPECT_EQ(w.MPREFNUM()->text(), "66");
  EXPECT_FALSE(w.MPREFNUM()->isEnabled());
}

TEST_F(BatchWindows, TheItemsPageListsTheBatchAndWorksOnTheTickedRows) {
  PRODUCTIONBATCHDETAILS w(nullptr, 900, PRODUCTIONBATCHDETAILS::kItems);
  xbase::DataServer* rows = w.items()->server();
  ASSERT_NE(rows, nullptr);
  std::vector<double> shown;
  for (rows->goTop(); !rows->eof(); rows->skip()) shown.push_back(rows->fieldGet("DELREF").number());
  EXPECT_EQ(shown, (std::vector<double>{1001, 1002}));
  // The loop above left the server past its last row; a record has to be current before its number
  // can be ticked.
  ASSERT_TRUE(rows->goTop());
  w.items()->selectRecord(rows->recNo(), true);
  w.TagIntoLocation(7);
  // The sum holds whichever row came first: one row tagged gives 7 + 0 = 7, both would give 14.
  EXPECT_EQ(ItemNum(1001, "LOCREF") + ItemNum(1002, "LOCREF"), 7) << "only the ticked row";

  PRODBATLIST list(nullptr);
  ASSERT_TRUE(list.batches().setOrder("ProdBatch") && list.batches().seek(Value(900.0)));
  // Works on the whole batch the list stands on, so both items are booked although only one was
  // ticked in the details window.
  list.TAGBATCHCOMPLETE();
  EXPECT_EQ(ItemNum(1001, "CSPROC"), 1);
  EXPECT_EQ(ItemNum(1002, "CSPROC"), 1);
  EXPECT_EQ(ItemNum(1003, "CSPROC"), 0) << "not on the batch";
  PRODBAT b;
  ASSERT_TRUE(b.setOrder("ProdBatch") && b.seek(Value(900.0)));
  EXPECT_TRUE(b.fieldGet("COMPLETED").logic());
}

// The Items page's commands work on every ticked row: ticking one row
// (Space) keeps the rows ticked before.
TEST_F(BatchWindows, TheItemsPageTicksSeveralRows) {
  PRODUCTIONBATCHDETAILS w(nullptr, 900, PRODUCTIONBATCHDETAILS::kItems);
  // Shown, and its events run, so that the grid is laid out and can take the focus before keys are
  // sent to it.
  w.show();
  QApplication::processEvents();
  QWidget* view = w.items()->tableView();
  ASSERT_NE(view, nullptr);
  view->setFocus();
  QTest::keyClick(view, Qt::Key_Space);
  // Ctrl+Down moves the current row without changing what is ticked; in Qt's extended selection a
  // plain Down would drop the first tick and leave one row at the end.
  QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
  QTest::keyClick(view, Qt::Key_Space);
  EXPECT_EQ(w.items()->selectedRecnos().size(), 2u) << "both rows ticked";
  w.TagIntoLocation(7);
  EXPECT_EQ(ItemNum(1001, "LOCREF"), 7);
  EXPECT_EQ(ItemNum(1002, "LOCREF"), 7);
}

// The Stock Usage page lists the batch product's sizes in stock; what is
// entered is saved into the batch's positions, and no stock moves.
TEST_F(BatchWindows, TheStockUsagePageSavesTheSheetsUsedBySize) {
  folder_.Create(STOCKSIZE::Description());
  {
    // Sizes 55 and 57 are the two the page should list. Size 56 has no quantity, and 58 is in
    // stock but belongs to product 8, while the batch is given product 7 below.
    STOCKSIZE s;
    AddTo(s, {{"ITEMCODE", 55.0}, {"PRODUCTREF", 7.0}, {"HEIGHT", 1000.0}, {"WIDTH", 800.0}, {"QUANTITY", 3.0}});
    AddTo(s, {{"ITEMCODE", 56.0}, {"PRODUCTREF", 7.0}, {"HEIGHT", 2000.0}, {"WIDTH", 800.0}});  // none in stock
    AddTo(s, {{"ITEMCODE", 57.0}, {"PRODUCTREF", 7.0}, {"HEIGHT", 3000.0}, {"WIDTH", 800.0}, {"QUANTITY", 2.0}});
    AddTo(s, {{"ITEMCODE", 58.0}, {"PRODUCTREF", 8.0}, {"HEIGHT", 1000.0}, {"WIDTH", 800.0}, {"QUANTITY", 9.0}});
    PRODBAT b;
    ASSERT_TRUE(b.setOrder("ProdBatch") && b.seek(Value(900.0)) && b.table().lockRecord());
    ASSERT_TRUE(b.fieldPut("PRODUCTREF", 7.0) && b.table().commit().ok() && b.table().unlock());
  }
  PRODUCTIONBATCHDETAILS w(nullptr, 900, PRODUCTIONBATCHDETAILS::kUsage);
  EXPECT_EQ(w.pages()->currentIndex(), 3);
  ASSERT_EQ(w.usageRows(), 2) << "only the sizes in stock, of the batch's product";
  // Page rows count from 1 and skip size 56, so row 1 is size 55 and row 2 is size 57.
  EXPECT_EQ(w.inStock(1), "3");
  EXPECT_EQ(w.inStock(2), "2");
  w.MQTY(1)->setText("2");
  QTest::keyClick(w.MQTY(1), Qt::Key_Return);  // Enter saves
  PRODBAT b;
  ASSERT_TRUE(b.setOrder("ProdBatch") && b.seek(Value(900.0)));
  // The 2 sheets typed in row 1 are stored as the pair ITEMCODE1 = 55 and USAGE1 = 2; size 57 had
  // no entry, so the second pair stays at 0.
  EXPECT_EQ(b.fieldGet("ITEMCODE1").number(), 55);
  EXPECT_EQ(b.fieldGet("USAGE1").number(), 2);
  EXPECT_EQ(b.fieldGet("ITEMCODE2").number(), 0) << "a row left as it was writes nothing";
  EXPECT_EQ(b.fieldGet("USAGE2").number(), 0);
  STOCKSIZE s;
  ASSERT_TRUE(s.setOrder("ITEMCODE") && s.seek(Value(55.0)));
  EXPECT_EQ(s.fieldGet("QUANTITY").number(), 3) << "the stock moves only when the batch is completed";
}

// Usage entered on the Stock Usage page (3 sheets of size A, 2 of size B,
// 20 of each in stock), then the sizes in stock change and the batch is
// opened again, only its description typed and saved: the batch keeps each
// usage on the size it was entered for, the page shows it there (a size run
// out too), and completing the batch from the list takes the sheets from
// those sizes alone.
TEST_F(BatchWindows, TheStockUsageStaysOnTheSizesItWasEnteredFor) {
  // STORE and STOCKLEVEL are needed besides the sizes because this test goes on to complete the
  // batches, which books stock movements.
  for (const peldll::TableDesc* d : {&STOCKSIZE::Description(), &STORE::Description(), &STOCKLEVEL::Description()})
    folder_.Create(*d);
  // Each case on a product of its own: sizes A = code, B = code + 1.
  struct Case {
    const char* name;
    // Run after the form that entered the usage is gone and before a new one opens, so the new
    // form meets a stock list that no longer matches the stored positions.
    std::function<void(double product, double code)> change;  // the stock after the usage was entered
  };
  auto size = [](double product, double code, double height, double quantity) {
    STOCKSIZE s;
    AddTo(s,
          {{"ITEMCODE", code}, {"PRODUCTREF", product}, {"HEIGHT", height}, {"WIDTH", 800.0}, {"QUANTITY", quantity}});
  };
  auto quantity = [](double code) {
    STOCKSIZE s;
    EXPECT_TRUE(s.setOrder("ITEMCODE") && s.seek(Value(code))) << code;
    return s.fieldGet("QUANTITY").number();
  };
  // The new size, code - 1 with height 900, comes before A by code and by height, so row 1 is no
  // longer A. In the last case twelve sizes of heights 100 to 111 join the two used, making 14 for
  // a page of at most 12 rows; a page filled from the smallest up would lose both A and B.
  const Case cases[] = {
      {"a new size that sorts first", [&](double product, double code) { size(product, code - 1, 900, 5); }},
      {"a size used run out",
       [&](double, double code) {
         STOCKSIZE s;
         ASSERT_TRUE(s.setOrder("ITEMCODE") && s.seek(Value(code)) && s.table().lockRecord());
         ASSERT_TRUE(s.fieldPut("QUANTITY", 0.0) && s.table().commit().ok() && s.table().unlock());
       }},
      {"more sizes than the page shows",
       [&](double product, double code) {
         for (int n = 0; n < 12; ++n) size(product, code - 50 + n, 100 + n, 4);
       }},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The third case, for example, has k = 2: batch 912, product 73, code 1150 and item 9102.
    // Codes lie 100 apart, so its extra sizes, 1100 to 1111, stay clear of 1050 and 1051 from the
    // case before.
    const double batch = 910 + k, product = 71 + k, code = 950 + 100 * k, delref = 9100 + k;
    ++k;
    size(product, code, 1000, 20);
    size(product, code + 1, 1100, 20);
    // The batch gets one item of one piece, so that tagging it later has a row to book and can
    // complete the batch.
    AddItem(600, delref, 1);
    {
      PRODBAT b;
      AddTo(b, {{"PRODBATCH", batch}, {"STATIONREF", 10.0}, {"PRODUCTREF", product}});
      DELIVERY d;
      ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(delref)) && d.table().lockRecord());
      ASSERT_TRUE(d.fieldPut("PRODBATCHC", batch) && d.table().commit().ok() && d.table().unlock());
    }
    {
      // The block ends this window before the stock changes; the second one below has to read the
      // batch and the sizes afresh.
      PRODUCTIONBATCHDETAILS w(nullptr, batch, PRODUCTIONBATCHDETAILS::kUsage);
      ASSERT_EQ(w.usageRows(), 2);
      w.MQTY(1)->setText("3");
      w.MQTY(2)->setText("2");
      ASSERT_TRUE(w.SAVEBUTTON());
    }
    c.change(product, code);
    {
      PRODUCTIONBATCHDETAILS w(nullptr, batch, PRODUCTIONBATCHDETAILS::kUsage);
      ASSERT_LE(w.usageRows(), 12);
      std::vector<std::pair<std::string, std::string>> rows;
      // Rows are gathered by their size text because a size's row number may have moved since the
      // usage was entered.
      for (int n = 1; n <= w.usageRows(); ++n)
        rows.emplace_back(w.sizeText(n).toStdString(), w.MQTY(n)->text().toStdString());
      auto usedShown = [&](const std::string& height) {
        // A match at position 0 means the text starts with the height. The other heights, 900 and
        // 100 to 111, start with neither 1000 nor 1100, so only A and B can match.
        for (const auto& [text, used] : rows)
          if (text.rfind(height, 0) == 0) return used;
        return std::string("not shown");
      };
      EXPECT_EQ(usedShown("1000"), "3") << "size A keeps its usage on the page";
      EXPECT_EQ(usedShown("1100"), "2");
      // Only the description is typed, yet the save must leave the usage pairs on their sizes even
      // where the page's rows have shifted.
      w.MDESCRIPT()->setText("Second cut");
      ASSERT_TRUE(w.SAVEBUTTON());
    }
    // Added up by size over the twelve positions, so it does not matter which position holds a
    // size, but a usage stored twice would show: 3 + 3 gives 6 for A, not 3.
    std::map<double, double> stored;
    {
      PRODBAT b;
      ASSERT_TRUE(b.setOrder("ProdBatch") && b.seek(Value(batch)));
      EXPECT_EQ(runtime::AllTrim(b.fieldGet("DESCRIPT").text()), "Second cut");
      for (int n = 1; n <= 12; ++n)
        if (const double used = b.fieldGet("USAGE" + std::to_string(n)).number(); used != 0)
          stored[b.fieldGet("ITEMCODE" + std::to_string(n)).number()] += used;
    }
    EXPECT_EQ(stored, (std::map<double, double>{{code, 3}, {code + 1, 2}}));
    // The stock of the sizes not used, those of earlier cases included, noted before the
    // completion so that it can be compared afterwards.
    std::map<double, double> others;
    {
      STOCKSIZE s;
      for (s.goTop(); !s.eof(); s.skip())
        if (const double other = s.fieldGet("ITEMCODE").number(); other != code && other != code + 1)
          others[other] = s.fieldGet("QUANTITY").number();
    }
    const double hadA = quantity(code);
    PRODBATLIST list(nullptr);
    ASSERT_TRUE(list.batches().setOrder("ProdBatch") && list.batches().seek(Value(batch)));
    list.TAGBATCHCOMPLETE();
    // A had 20 and goes to 17; in the case where it ran out it had 0 and stays at 0, not -3. B
    // goes from 20 to 18 in all three cases.
    EXPECT_EQ(quantity(code), std::max(0.0, hadA - 3));
    EXPECT_EQ(quantity(code + 1), 18);
    for (const auto& [other, had] : others) EXPECT_EQ(quantity(other), had) << "size " << other << " untouched";
  }
}

TEST_F(BatchWindows, FindMovesTheListOrTagsEachBatchEntered) {
  {
    PRODBAT b;
    // The only batch given a BDATE, so a search by 4 May 2026 can land nowhere else. With 900 and
    // 901 it also leaves a gap at 903.
    AddTo(b, {{"PRODBATCH", 905.0}, {"STATIONREF", 10.0}, {"BDATE", Value(runtime::Date::FromYmd(2026, 5, 4))}});
  }
  PRODBATLIST list(nullptr);
  auto find = [&](const char* number, const char* date, bool tag) {
    // The dialog is asked for anew on each call because a plain search closes it, after which
    // finder() is null.
    list.LOCATE();
    PBLISTFIND* f = list.finder();
    EXPECT_EQ(f->windowTitle(), "Find A Production Batch");
    f->TAGBOX()->setChecked(tag);
    f->MORDER()->setText(number);
    // A null date leaves the date field untouched, while an empty number is still typed in as
    // empty.
    if (date != nullptr) f->MPRINTEDI()->setText(date);
    QTest::keyClick(f->MORDER(), Qt::Key_Return);
    QApplication::processEvents();
    return list.batches().fieldGet("PRODBATCH").number();
  };
  // The third case gives the date of 905 together with number 900 and must land on 900. The last
  // then starts from 900, so reaching 905 shows that the date alone moved the list.
  const struct {
    const char* rule;
    const char* number;
    const char* date;
    double on;
  } cases[] = {
      {"by number", "901", nullptr, 901},
      {"a number not there: the next lower", "903", nullptr, 901},
      {"the number before the date", "900", "04/05/2026", 900},
      {"by date alone", "", "04/05/2026", 905},
  };
  for (const auto& c : cases) EXPECT_EQ(find(c.number, c.date, false), c.on) << c.rule;
  EXPECT_EQ(list.finder(), nullptr) << "a search closes the dialog";
  // With the tag box ticked the same Enter completes the batch; the dialog stays with its number
  // emptied, ready for the next one.
  find("900", nullptr, true);
  ASSERT_NE(list.finder(), nullptr) << "tagging keeps it open";
  EXPECT_TRUE(list.finder()->MORDER()->text().isEmpty());
  PRODBAT b;
  ASSERT_TRUE(b.setOrder("ProdBatch") && b.seek(Value(900.0)));
  EXPECT_TRUE(b.fieldGet("COMPLETED").logic());
  EXPECT_EQ(ItemNum(1001, "CSPROC"), 1);
}

TEST_F(BatchWindows, TickedItemsGoIntoOptimiserJobsUnlessDeliveredOrDeclined) {
  for (const peldll::TableDesc* d : {&GLASS::Description(), &OPTJOB::Description(), &STOCK::Description()})
    folder_.Create(*d);
  {
    GLASS g;
    // The job number starts from 0 here, and item 1001 is expected in job 1 below.
    AddTo(g, {{"OPTJOB", 0.0}});
    STOCK s;
    AddTo(s, {{"PRODUCTREF", 7.0}, {"PRODUCT", "CLEAR FLOAT"}, {"OPTIMISE", true}});
    DELIVERY d;
    ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(1002.0)) && d.table().lockRecord());
    // An OPDATE already on 1002 is what makes the window ask before optimising it again; 1001 has
    // none and goes through without a question.
    ASSERT_TRUE(d.fieldPut("OPDATE", Value(runtime::Date::FromYmd(2026, 12, 1))) && d.table().commit().ok() &&
                d.table().unlock());
  }
  PRODUCTIONBATCHDETAILS w(nullptr, 900, PRODUCTIONBATCHDETAILS::kItems);
  w.items()->selectAll();
  std::vector<std::string> asked;
  // Stands in for the question to the user: it notes the text and answers no, so 1002 must stay
  // out of the job while 1001 still goes in.
  w.askAgain = [&](const std::string& q) {
    asked.push_back(q);
    return false;
  };
  w.OPTIMISEORDER();
  EXPECT_EQ(asked, std::vector<std::string>{"Item 1002 Already Optimised on 01/12/2026"});
  EXPECT_EQ(ItemNum(1001, "OPTJOB"), 1);
  EXPECT_EQ(ItemNum(1002, "OPTJOB"), 0) << "declined";
}

// A batch of a servicing station lists its services with their items.
TEST_F(BatchWindows, AServiceStationsBatchListsItsServices) {
  {
    PRODBAT b;
    AddTo(b, {{"PRODBATCH", 902.0}, {"STATIONREF", 20.0}});
  }
  // Both items are added with a service, but only that of 1004 is put into batch 902 below; 1005
  // is there to show that the page leaves out services of no batch.
  AddItem(501, 1004, 2, true);
  AddItem(502, 1005, 1, true);
  {
    DELSERV s;
    // The order is sought by the item number as text 8 wide, so 1004 is looked for as four spaces
    // followed by its digits.
    ASSERT_TRUE(s.setOrder("DELSTAT") && s.seek(Value(runtime::Str(1004, 8)), true) && s.table().lockRecord());
    ASSERT_TRUE(s.fieldPut("PRODBATCH", 902.0) && s.fieldPut("COMMENTS", "Edge polish"));
    ASSERT_TRUE(s.table().commit().ok() && s.table().unlock());
  }
  PRODUCTIONBATCHDETAILS w(nullptr, 902, PRODUCTIONBATCHDETAILS::kItems);
  grid::GlassGrid* g = w.items();
  ASSERT_NE(g->server(), nullptr);
  EXPECT_EQ(g->rowCount(), 1u) << "only the service in the batch";
  // For this station the grid opens the service's COMMENTS as a column headed Service; DELREF,
  // read below, ties the row to its item.
  ASSERT_NE(g->getOpenColumn("COMMENTS"), nullptr);
  EXPECT_EQ(g->getOpenColumn("COMMENTS")->caption(), "Service");
  ASSERT_TRUE(g->server()->goTop());
  EXPECT_EQ(g->server()->fieldGet("DELREF").number(), 1004);
}

}  // namespace batch_window_test
}  // namespace didodevo::production
