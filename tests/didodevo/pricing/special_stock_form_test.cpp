// The special stock price form through the real window: one row per client
// and product on adding and on changing, the form kept open with what was
// typed after a refusal, and a saved row read back.
#include "didodevo/pricing/special_stock_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "didodevo/data/services/prices.h"
#include "didodevo/data/stock/stock.h"
#include "peldll/tables/row_lock.h"
#include "quillet/quillet_edit.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace pricing {
namespace {

using didodevo::testing::AddRow;

void TypeInto(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

class SpecialStockForm : public ::testing::Test {
 protected:
  void SetUp() override {
    windows_testing::App();
    folder_.Create(didodevo::STOCK::Description());
    folder_.Create(didodevo::SPECIALPRICE::Description());
    didodevo::STOCK stock;
    AddRow(stock, {{"PRODUCTREF", 1.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Clear Float")}});
    AddRow(stock, {{"PRODUCTREF", 2.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Grey Float")}});
    prices_ = std::make_unique<didodevo::SPECIALPRICE>();
    first_ = AddRow(*prices_, {{"CLIENTREF", 7.0}, {"PRODUCTREF", 1.0}, {"SHEETS", 4.0}, {"CUT", 2.0}});
  }
  int Rows(double product) {
    didodevo::SPECIALPRICE p;
    int n = 0;
    for (p.goTop(); !p.eof(); p.skip()) {
      if (!p.deleted() && p.fieldGet("CLIENTREF").number() == 7 && p.fieldGet("PRODUCTREF").number() == product) ++n;
    }
    return n;
  }

  didodevo::testing::DataFolder folder_;
  windows_testing::FastLocks fast_;
  windows_testing::RecordingSink sink_;
  std::unique_ptr<didodevo::SPECIALPRICE> prices_;
  uint32_t first_ = 0;
};

TEST_F(SpecialStockForm, AddingAProductTheClientHasIsRefusedAndTheFormStays) {
  SPECIALSTOCKFORM form(nullptr, *prices_, true, 7, "Acme Glass");
  form.show();
  EXPECT_EQ(form.windowTitle(), "Special Stock Price Details");
  EXPECT_EQ(form.MCLIENTREF->text(), "Acme Glass");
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
  TypeInto(form.MLABEL[0], "Band A");
  QTest::mouseClick(form.saveButton, Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(Rows(2), 1);
  didodevo::SPECIALPRICE p;
  ASSERT_TRUE(p.goTo(form.savedRecord()));
  EXPECT_DOUBLE_EQ(p.fieldGet("SHEETS").number(), 9.5);
  EXPECT_EQ(runtime::AllTrim(p.fieldGet("LABEL1").text()), "Band A");
  EXPECT_EQ(runtime::AllTrim(p.fieldGet("PRODUCT").text()), "Grey Float");
}

TEST_F(SpecialStockForm, ChangingToAProductTheClientHasIsRefused) {
  AddRow(*prices_, {{"CLIENTREF", 7.0}, {"PRODUCTREF", 2.0}});
  ASSERT_TRUE(prices_->goTo(first_));
  SPECIALSTOCKFORM form(nullptr, *prices_, false, 7, "Acme Glass");
  form.show();
  EXPECT_EQ(form.MPRODUCTREF->currentData().toDouble(), 1.0);
  EXPECT_DOUBLE_EQ(form.MSHEETS->value().number(), 4);
  form.MPRODUCTREF->setCurrentIndex(form.MPRODUCTREF->findData(2.0));
  EXPECT_FALSE(form.SAVEBUTTON());
  EXPECT_TRUE(sink_.saw("Duplicate Stock Item Not Permitted"));
  EXPECT_EQ(Rows(1), 1);
  EXPECT_EQ(Rows(2), 1);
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
  ASSERT_TRUE(peldll::LockRow(other.table()));
  ASSERT_TRUE(prices_->goTo(first_));
  SPECIALSTOCKFORM form(nullptr, *prices_, false, 7, "Acme Glass");
  form.show();
  TypeInto(form.MCUT, "8");
  EXPECT_FALSE(form.SAVEBUTTON());
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(sink_.boxes.empty());
  ASSERT_TRUE(peldll::Release(other.table()));
  EXPECT_TRUE(form.SAVEBUTTON());
  ASSERT_TRUE(other.goTo(first_));
  EXPECT_DOUBLE_EQ(other.fieldGet("CUT").number(), 8);
}

TEST_F(SpecialStockForm, Photograph) {
  const char* folder = std::getenv("PRICEBOOK_SHOTS");
  if (folder == nullptr) GTEST_SKIP() << "PRICEBOOK_SHOTS not set";
  ASSERT_TRUE(prices_->goTo(first_));
  SPECIALSTOCKFORM form(nullptr, *prices_, false, 7, "Acme Glass");
  form.show();
  form.adjustSize();
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.grab().save(QString(folder) + "/special-stock-price.png"));
}

}  // namespace
}  // namespace pricing
