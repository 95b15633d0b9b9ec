// The special stock price form through the real window: one row per client
// and product on adding and on changing, the form kept open with what was
// typed after a refusal, and a saved row read back.
#include "didodevo/pricing/windows/special_stock_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "didodevo/data/services/prices.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/pricing/windows/special_price_update_run.h"
#include "peldll/tables/row_lock.h"
#include "quillet/quillet_edit.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::pricing {
namespace special_stock_form_test {

using didodevo::testing::AddRow;

// Focus, select, type: the new text replaces the old one key by key, so a field can refuse a
// single character and still take the next.
void TypeInto(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// Two products in stock and one price row, client 7 with product 1. Product 2 is therefore free
// for that client until a test adds a row for it.
class SpecialStockForm : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs its application object before the first widget is built, so this comes ahead of
    // everything else.
    windows_testing::App();
    folder_.Create(didodevo::STOCK::Description());
    folder_.Create(didodevo::SPECIALPRICE::Description());
    didodevo::STOCK stock;
    AddRow(stock, {{"PRODUCTREF", 1.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Clear Float")}});
    AddRow(stock, {{"PRODUCTREF", 2.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Grey Float")}});
    prices_ = std::make_unique<didodevo::SPECIALPRICE>();
    first_ = AddRow(*prices_, {{"CLIENTREF", 7.0}, {"PRODUCTREF", 1.0}, {"SHEETS", 4.0}, {"CUT", 2.0}});
  }
  // Counts client 7's undeleted rows for one product through a freshly opened table, so neither
  // the form nor prices_ is moved by the count.
  int Rows(double product) {
    didodevo::SPECIALPRICE p;
    int n = 0;
    for (p.goTop(); !p.eof(); p.skip()) {
      if (!p.deleted() && p.fieldGet("CLIENTREF").number() == 7 && p.fieldGet("PRODUCTREF").number() == product) ++n;
    }
    return n;
  }

  // Declared first and so destroyed last, after the table object in prices_.
  didodevo::testing::DataFolder folder_;
  windows_testing::FastLocks fast_;
  windows_testing::RecordingSink sink_;
  std::unique_ptr<didodevo::SPECIALPRICE> prices_;
  uint32_t first_ = 0;
};

TEST_F(SpecialStockForm, AddingAProductTheClientHasIsRefusedAndTheFormStays) {
  SPECIALSTOCKFORM form(nullptr, peldll::OwnRecordTable(prices_.get()), true, 7, "Acme Glass");
  form.show();
  EXPECT_EQ(form.windowTitle(), "Special Stock Price Details");
  EXPECT_EQ(form.MCLIENTREF->text(), "Acme Glass");
  // The first entry is not one of the stock rows added above, so list positions do not match
  // product references. That is why the tests look entries up by their data.
  EXPECT_EQ(form.MPRODUCTREF->itemText(0), "Adjustment");
  form.MPRODUCTREF->setCurrentIndex(form.MPRODUCTREF->findData(1.0));
  TypeInto(form.MSHEETS, "9.5");
  QTest::mouseClick(form.saveButton, Qt::LeftButton);
  EXPECT_TRUE(sink_.saw("Duplicate Stock Item Not Permitted"));
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Rows(1), 1);
  EXPECT_DOUBLE_EQ(form.MSHEETS->value().number(), 9.5) << "what was typed stays";
  // Another product: added, closed.
  form.MPRODUCTREF->setCurrentIndex(form.MPRODUCTREF->findData(2.0));
  // The same form goes on after the refusal. The 9.5 typed for the refused product is still in it
  // and is saved with product 2.
  TypeInto(form.MLABEL[0], "Band A");
  QTest::mouseClick(form.saveButton, Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(Rows(2), 1);
  didodevo::SPECIALPRICE p;
  ASSERT_TRUE(p.goTo(form.savedRecord()));
  EXPECT_DOUBLE_EQ(p.fieldGet("SHEETS").number(), 9.5);
  EXPECT_EQ(runtime::AllTrim(p.fieldGet("LABEL1").text()), "Band A");
  // The product's name was never typed; it comes with the chosen product.
  EXPECT_EQ(runtime::AllTrim(p.fieldGet("PRODUCT").text()), "Grey Float");
}

TEST_F(SpecialStockForm, ChangingToAProductTheClientHasIsRefused) {
  // Gives the client both products, so moving the first row onto product 2 would make a duplicate.
  AddRow(*prices_, {{"CLIENTREF", 7.0}, {"PRODUCTREF", 2.0}});
  ASSERT_TRUE(prices_->goTo(first_));
  SPECIALSTOCKFORM form(nullptr, peldll::OwnRecordTable(prices_.get()), false, 7, "Acme Glass");
  form.show();
  EXPECT_EQ(form.MPRODUCTREF->currentData().toDouble(), 1.0);
  EXPECT_DOUBLE_EQ(form.MSHEETS->value().number(), 4);
  form.MPRODUCTREF->setCurrentIndex(form.MPRODUCTREF->findData(2.0));
  EXPECT_FALSE(form.SAVEBUTTON());
  EXPECT_TRUE(sink_.saw("Duplicate Stock Item Not Permitted"));
  EXPECT_EQ(Rows(1), 1);
  EXPECT_EQ(Rows(2), 1);
  // Back on its own product the row must save: the search for duplicates may not count the very
  // row being changed.
  form.MPRODUCTREF->setCurrentIndex(form.MPRODUCTREF->findData(1.0));
  TypeInto(form.MCUT, "3");
  EXPECT_TRUE(form.SAVEBUTTON());
  didodevo::SPECIALPRICE p;
  ASSERT_TRUE(p.goTo(first_));
  EXPECT_DOUBLE_EQ(p.fieldGet("CUT").number(), 3);
  EXPECT_DOUBLE_EQ(p.fieldGet("SHEETS").number(), 4);
}

TEST_F(SpecialStockForm, AHeldRowKeepsTheForm) {
  didodevo::SPECIALPRICE other;
  ASSERT_TRUE(other.goTo(first_));
  // While this lock is held the form's save must fail, show a message and stay open.
  ASSERT_TRUE(peldll::LockRow(other.table()));
  ASSERT_TRUE(prices_->goTo(first_));
  SPECIALSTOCKFORM form(nullptr, peldll::OwnRecordTable(prices_.get()), false, 7, "Acme Glass");
  form.show();
  TypeInto(form.MCUT, "8");
  EXPECT_FALSE(form.SAVEBUTTON());
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(sink_.boxes.empty());
  ASSERT_TRUE(peldll::Release(other.table()));
  // The second attempt succeeds with the 8 typed before the refusal.
  EXPECT_TRUE(form.SAVEBUTTON());
  ASSERT_TRUE(other.goTo(first_));
  EXPECT_DOUBLE_EQ(other.fieldGet("CUT").number(), 8);
}

// The global +10 % special price update runs while a client's form is open
// on a row of ten prices; the user then changes the row's label (and, in
// the second case, one price too) and saves.
TEST_F(SpecialStockForm, ASaveKeepsThePricesTheGlobalUpdateChangedMeanwhile) {
  // In the order of the prices stored below, which run from 10 to 19, so entry i started at 10 +
  // i. CUT, for example, is entry 4 and started at 14.
  const char* prices[] = {"CASES",  "PACK",     "BLOCK",  "SHEETS", "CUT",
                          "IGUANN", "IGUTOUGH", "TOUGH1", "TOUGH2", "TOUGH3"};
  // A client of its own: the update is limited to client 8, so the fixture's row for client 7
  // stays out of it and the count of changed rows is exactly 1.
  const uint32_t row = AddRow(*prices_, {{"CLIENTREF", 8.0},
                                         {"PRODUCTREF", 1.0},
                                         {"CASES", 10.0},
                                         {"PACK", 11.0},
                                         {"BLOCK", 12.0},
                                         {"SHEETS", 13.0},
                                         {"CUT", 14.0},
                                         {"IGUANN", 15.0},
                                         {"IGUTOUGH", 16.0},
                                         {"TOUGH1", 17.0},
                                         {"TOUGH2", 18.0},
                                         {"TOUGH3", 19.0}});
  // Runs the update in its two steps: first find the rows whose prices would change, then change
  // them with the same function. Returns how many rows were changed.
  auto runUpdate = [] {
    SpecialStockChange change;
    for (int r = 0; r < kSpecialStockRows; ++r) change.percent[r] = 10;
    // Captures change by value, so the function holds its own copy of the percentages.
    const RowChange compute = [change](xbase::DataServer& r) { return SpecialStockChanges(r, change); };
    const std::vector<uint32_t> rows =
        RowsThatChange(SpecialTable::kStock, SpecialStockRows(SpecialTable::kStock, {}, 8), compute);
    return RunSpecialUpdate(SpecialTable::kStock, rows, compute).changed;
  };
  // Opens the table anew on each call, to read what is stored and not what a form holds. EXPECT is
  // used because gtest's ASSERT cannot stand in a function that returns a value.
  auto stored = [&](const char* column) {
    didodevo::SPECIALPRICE p;
    EXPECT_TRUE(p.goTo(row));
    return p.fieldGet(column);
  };

  ASSERT_TRUE(prices_->goTo(row));
  SPECIALSTOCKFORM form(nullptr, peldll::OwnRecordTable(prices_.get()), false, 8, "Bayside Windows");
  form.show();
  // The order matters: the form has read the old prices, then the update changes them, then the
  // form saves. A save that wrote every field back would undo the update.
  TypeInto(form.MLABEL[0], "Trade");
  ASSERT_EQ(runUpdate(), 1);
  ASSERT_TRUE(form.SAVEBUTTON());
  for (int i = 0; i < 10; ++i) {
    // The expected price comes from the pricing function itself, with the starting price and 10
    // percent.
    EXPECT_DOUBLE_EQ(stored(prices[i]).number(), SpecialStockPrice(10.0 + i, 0, 10, 0))
        << prices[i] << " kept the update";
  }
  EXPECT_EQ(runtime::AllTrim(stored("LABEL1").text()), "Trade");

  // A price changed both here and by the update is told, not overwritten.
  ASSERT_TRUE(prices_->goTo(row));
  SPECIALSTOCKFORM again(nullptr, peldll::OwnRecordTable(prices_.get()), false, 8, "Bayside Windows");
  again.show();
  // Read before the second update, as the starting point for the price expected after it.
  const double updated = stored("CUT").number();
  TypeInto(again.MCUT, "99");
  TypeInto(again.MLABEL[1], "Cash");
  // Emptied so that the last box looked at below belongs to this save.
  sink_.boxes.clear();
  ASSERT_EQ(runUpdate(), 1);
  EXPECT_FALSE(again.SAVEBUTTON());
  EXPECT_TRUE(again.isVisible());
  ASSERT_FALSE(sink_.boxes.empty());
  // Named as the form shows it, not by its column.
  EXPECT_NE(sink_.boxes.back().text.find("Blocks Cts"), std::string::npos) << sink_.boxes.back().text;
  EXPECT_DOUBLE_EQ(stored("CUT").number(), SpecialStockPrice(updated, 0, 10, 0)) << "the update's price stays";
  // The label was changed by nobody else, yet it is held back too: a save with a conflict writes
  // nothing at all.
  EXPECT_EQ(runtime::AllTrim(stored("LABEL2").text()), "") << "nothing of the save is written";
  EXPECT_DOUBLE_EQ(again.MCUT->value().number(), 99) << "what was typed stays";
  // Told once: saving again is the user's choice, and writes only what was typed.
  EXPECT_TRUE(again.SAVEBUTTON());
  EXPECT_DOUBLE_EQ(stored("CUT").number(), 99);
  EXPECT_EQ(runtime::AllTrim(stored("LABEL2").text()), "Cash");
  // CASES was not touched in the form, so both updates must show: the inner call is the first run
  // on 10, the outer one the second run on its result.
  EXPECT_DOUBLE_EQ(stored("CASES").number(), SpecialStockPrice(SpecialStockPrice(10, 0, 10, 0), 0, 10, 0));
}

// Typed prices and quantities: more decimals round, a minus or a digit too
// many is refused with what fits, and what is saved is what the form shows.
TEST_F(SpecialStockForm, TypedPricesAreRoundedOrRefusedNeverCut) {
  ASSERT_TRUE(prices_->goTo(first_));
  SPECIALSTOCKFORM form(nullptr, peldll::OwnRecordTable(prices_.get()), false, 7, "Acme Glass");
  form.show();
  TypeInto(form.MSHEETS, "12.34567");
  // The field takes four nines and refuses the fifth, since 99999 is over the limit. What remains
  // is 9999, and that is what is stored.
  TypeInto(form.MCUT, "99999999");
  EXPECT_EQ(form.MCUT->refusalText(), "Holds 0 To 9999.99");
  // Only the minus is refused; the 5 after it is taken, and the refusal text is still there to
  // read.
  TypeInto(form.MTOUGH[0], "-5");
  EXPECT_EQ(form.MTOUGH[0]->refusalText(), "Holds 0 To 9999.99");
  // A quantity has no decimals, so its limit reads 9999 and not 9999.99.
  TypeInto(form.MMIN[0], "-4");
  EXPECT_EQ(form.MMIN[0]->refusalText(), "Holds 0 To 9999");
  // A refused key leaves a valid value in the field, so it does not stand in the way of saving.
  ASSERT_TRUE(form.SAVEBUTTON());
  didodevo::SPECIALPRICE p;
  ASSERT_TRUE(p.goTo(first_));
  EXPECT_DOUBLE_EQ(p.fieldGet("SHEETS").number(), 12.35) << "rounded, not cut to 12.34";
  EXPECT_DOUBLE_EQ(p.fieldGet("CUT").number(), 9999);
  EXPECT_DOUBLE_EQ(p.fieldGet("TOUGH1").number(), 5);
  EXPECT_DOUBLE_EQ(p.fieldGet("MIN1").number(), 4);
}

// Skipped unless PRICEBOOK_SHOTS names an existing folder for the picture.
TEST_F(SpecialStockForm, Photograph) {
  const char* folder = std::getenv("PRICEBOOK_SHOTS");
  if (folder == nullptr) GTEST_SKIP() << "PRICEBOOK_SHOTS not set";
  ASSERT_TRUE(prices_->goTo(first_));
  SPECIALSTOCKFORM form(nullptr, peldll::OwnRecordTable(prices_.get()), false, 7, "Acme Glass");
  form.show();
  form.adjustSize();
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.grab().save(QString(folder) + "/special-stock-price.png"));
}

}  // namespace special_stock_form_test
}  // namespace didodevo::pricing
