// A client's special stock prices as the order item form lists them:
// PRICESEEK's structured lines, with and without special prices, and the
// stock names of the live and pending lists.
#include <gtest/gtest.h>

#include "didodevo/data/services/pricepen.h"
#include "didodevo/data/services/prices.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/services/services_fixture.h"

namespace didodevo {
namespace {

using testing::AddRow;
using testing::DataFolder;

struct Expected {
  const char* label;
  PriceKind kind;
  // 0 on every line that is not a toughened band.
  int band;
  double price;
  // The complete line as it is listed, with its padding.
  const char* text;
};

class SpecialPrices : public ::testing::Test {
 protected:
  // Both tables are created but only the live one gets rows. The lookup is left to each test, so
  // that a test can change the rows before opening it.
  void SetUp() override {
    folder_.Create(SPECIALPRICE::Description());
    folder_.Create(PRICEPEN::Description());
    SPECIALPRICE p;
    // Client 1234, product 7: Blocks and Blocks Cut To Size only, bands 7 and 3, both IGU prices.
    AddRow(p, {{"CLIENTREF", 1234},
               {"PRODUCTREF", 7},
               {"PACK", 12.5},
               {"CUT", 1234.56},
               {"TOUGH7", 70},
               {"LABEL7", "  Over 10 "},
               {"TOUGH3", 30.25},
               {"LABEL3", "Small"},
               {"LABEL4", "No price"},
               {"IGUANN", 40},
               {"IGUTOUGH", 45}});
    // Client 1234, product 8: every annealed price, a negative one, a band with no label; no IGU.
    AddRow(p, {{"CLIENTREF", 1234},
               {"PRODUCTREF", 8},
               {"CASES", 1},
               {"PACK", 2},
               {"BLOCK", 3},
               {"SHEETS", -4},
               {"CUT", 9999.99},
               {"TOUGH12", 5}});
    // Client 1234, product 9: nothing priced.
    AddRow(p, {{"CLIENTREF", 1234}, {"PRODUCTREF", 9}});
    // Client 12, product 347: a key that unpadded text would take for product 34, client 71234.
    AddRow(p, {{"CLIENTREF", 12}, {"PRODUCTREF", 347}, {"CASES", 3}});
  }

  // Runs one seek and compares each field of each line; look_ must be set first. A failed
  // ASSERT_EQ leaves this helper before expected[i] can run out of range, but the calling test
  // goes on.
  void Check(double client, double product, int type, int igu, const std::vector<Expected>& expected, const char* why) {
    std::vector<PriceLine> lines = look_->PRICESEEK(client, product, type, igu);
    ASSERT_EQ(lines.size(), expected.size()) << why;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].label, expected[i].label) << why;
      EXPECT_EQ(lines[i].kind, expected[i].kind) << why;
      EXPECT_EQ(lines[i].band, expected[i].band) << why;
      EXPECT_DOUBLE_EQ(lines[i].price, expected[i].price) << why;
      EXPECT_EQ(lines[i].text, expected[i].text) << why;
    }
  }

  DataFolder folder_;
  std::unique_ptr<PRICELOOKUP> look_;
};

TEST_F(SpecialPrices, PriceSeekLinesByKind) {
  look_ = std::make_unique<PRICELOOKUP>();
  // The lookup opens on the product and client tag, not on the table's first tag, PRCLIREF.
  EXPECT_EQ(look_->table().orderName(), "PRPRODUC");
  // An annealed line pads its label to ten characters and sets the amount in nine places after the
  // dollar sign, so 1,234.56 gets one blank before it and 12.50 gets four.
  Check(1234, 7, 1, 0,
        {{"Blocks", PriceKind::kBlocks, 0, 12.5, "Blocks     : $    12.50"},
         {"Blocks Cts", PriceKind::kBlocksCut, 0, 1234.56, "Blocks Cts : $ 1,234.56"}},
        "annealed: only the prices set, in kind order");
  // Price type 5 asks for the toughened bands. Their labels are trimmed and not padded, and they
  // follow the band number, not the order in which the row was filled.
  Check(1234, 7, 5, 0,
        {{"Small", PriceKind::kToughBand, 3, 30.25, "Small : $    30.25"},
         {"Over 10", PriceKind::kToughBand, 7, 70, "Over 10 : $    70.00"}},
        "toughened: bands with a price in band order; a label alone is no line");
  // A non-zero igu is looked at before the price type: 1 gives the IGUANN price and 2 the IGUTOUGH
  // price, even with type 5.
  Check(1234, 7, 5, 1, {{"IGU Annealed", PriceKind::kIguAnnealed, 0, 40, "IGU Annealed: $    40.00"}},
        "IGU annealed before the price type");
  Check(1234, 7, 1, 2, {{"IGU Tough", PriceKind::kIguToughened, 0, 45, "IGU Tough: $    45.00"}}, "IGU toughened");
  // The columns do not carry the names of the lines they feed: PACK prices Blocks, BLOCK prices
  // Sheets, SHEETS prices Sqs Cts and CUT prices Blocks Cts.
  Check(1234, 8, 2, 0,
        {{"Cases", PriceKind::kCases, 0, 1, "Cases      : $     1.00"},
         {"Blocks", PriceKind::kBlocks, 0, 2, "Blocks     : $     2.00"},
         {"Sheets", PriceKind::kSheets, 0, 3, "Sheets     : $     3.00"},
         {"Sqs Cts", PriceKind::kSquaresCut, 0, -4, "Sqs Cts    : $    -4.00"},
         {"Blocks Cts", PriceKind::kBlocksCut, 0, 9999.99, "Blocks Cts : $ 9,999.99"}},
        "every other price type is annealed; a negative price is listed");
  Check(1234, 8, 5, 0, {{"", PriceKind::kToughBand, 12, 5, " : $     5.00"}}, "a band without a label");
  Check(1234, 8, 1, 2, {}, "IGU item with no IGU price: nothing, not the annealed lines");
  Check(1234, 9, 1, 0, {}, "a row with no prices");
  // An empty list has two causes, and eof() tells them apart: false when the row exists but has no
  // price of the kind asked for, true when no row was found.
  EXPECT_FALSE(look_->eof()) << "the row found stays current";
  Check(1234, 6, 1, 0, {}, "no row for the product");
  EXPECT_TRUE(look_->eof());
  // This asks for "  34 71234", while the stored row has the key " 347    12".
  Check(71234, 34, 1, 0, {}, "keys are padded per number");
  Check(12, 347, 1, 0, {{"Cases", PriceKind::kCases, 0, 3, "Cases      : $     3.00"}}, "product 347 client 12");
  // Eight digits do not fit the six places that STR(CLIENTREF,6) gives a client.
  Check(12345678, 347, 1, 0, {}, "a client too wide for its key finds nothing");
  // After a seek the caller reads further prices from the row.
  ASSERT_FALSE(look_->PRICESEEK(1234, 7, 1, 0).empty());
  // The lines just listed were annealed ones, yet the IGU price of the same row can be read.
  EXPECT_DOUBLE_EQ(look_->IGUTOUGH(), 45);
}

TEST_F(SpecialPrices, PriceSeekReadsTheFirstLiveRowOfAPair) {
  {
    SPECIALPRICE p;
    ASSERT_TRUE(p.setOrder("prproduc"));
    // Product 7 in four places and client 1234 in six, as the PRPRODUC key is built.
    ASSERT_TRUE(p.seek(runtime::Value("   7  1234")));
    ASSERT_TRUE(peldll::LockRow(p.table()));
    ASSERT_TRUE(p.table().deleteRecord());
    ASSERT_TRUE(peldll::Release(p.table()));
    // Two live rows now share the key of the deleted one; the row added first, priced 8, is the
    // one expected.
    AddRow(p, {{"CLIENTREF", 1234}, {"PRODUCTREF", 7}, {"CASES", 8}});
    AddRow(p, {{"CLIENTREF", 1234}, {"PRODUCTREF", 7}, {"CASES", 9}});
  }
  look_ = std::make_unique<PRICELOOKUP>();
  // The deleted row priced PACK and CUT, so Blocks lines here would mean that it had been read.
  Check(1234, 7, 1, 0, {{"Cases", PriceKind::kCases, 0, 8, "Cases      : $     8.00"}}, "deleted row passed over");
}

TEST_F(SpecialPrices, ListsNameTheirStockItems) {
  // The stock table has to exist before the lists open, because they take names and thicknesses
  // from it. The handles that fill the tables close at the end of the next block.
  testing::CreateStock(folder_);
  {
    xbase::Table stock;
    testing::OpenData(stock, folder_, "STOCK.DBF");
    AddRow(stock, {{"PRODUCTREF", 7}, {"PRODUCT", "Float Clear"}, {"TYPE", 1}, {"THICK", 6}});
    AddRow(stock, {{"PRODUCTREF", 8}, {"PRODUCT", "Mirror"}, {"TYPE", 2}, {"THICK", 6}});
    AddRow(stock, {{"PRODUCTREF", 9}, {"PRODUCT", "Laminate"}, {"TYPE", 4}, {"THICK", 0}});
    SPECIALPRICE p;
    PRICEPEN pen;
    // 0 and 55 have no stock row: 0 is listed as an adjustment, and 55 as an item that is not
    // found.
    for (double product : {7.0, 8.0, 9.0, 0.0, 55.0}) {
      AddRow(p, {{"CLIENTREF", 5}, {"PRODUCTREF", product}});
      AddRow(pen, {{"CLIENTREF", 5}, {"PRODUCTREF", product}});
    }
  }
  // Thickness appears only for the item of type 1; Mirror is 6 thick too but is listed by name
  // alone. The live list puts the thickness after the name and the pending list before it.
  struct Case {
    double product;
    const char* live;
    const char* pending;
    const char* name;
  } cases[] = {
      {7, "Float Clear - 6.00mm", "6.00mm Float Clear", "Float Clear"},
      {8, "Mirror", "Mirror", "Mirror"},
      {9, "Laminate", "Laminate", "Laminate"},
      {0, "Adjustment", "Adjustment", "Adjustment"},
      {55, "n/a", "n/a", ""},
  };
  SPECIALPRICEI live;
  SPECIALPRICEP pending;
  for (const Case& c : cases) {
    ASSERT_TRUE(live.setOrder("PRPRODUC") && pending.setOrder("prproduc"));
    // Product 7 for client 5 gives the key "   7     5".
    ASSERT_TRUE(live.seek(runtime::Value(runtime::Str(c.product, 4) + "     5"))) << c.product;
    ASSERT_TRUE(pending.seek(runtime::Value(runtime::Str(c.product, 4) + "     5"))) << c.product;
    EXPECT_EQ(live.SHOWSTOCK(), c.live);
    EXPECT_EQ(pending.SHOWSTOCK(), c.pending);
    // The name comes back padded, hence the Trim, which leaves nothing for product 55.
    EXPECT_EQ(runtime::Trim(live.STOCKNAME()), c.name);
    EXPECT_EQ(runtime::Trim(pending.STOCKNAME()), c.name);
  }
  live.CLOSE();
  // A list that is already closed must accept a second CLOSE.
  live.CLOSE();
  pending.CLOSE();
}

TEST_F(SpecialPrices, WithoutTheStockTableEveryItemIsNotFound) {
  {
    SPECIALPRICE p;
    AddRow(p, {{"CLIENTREF", 5}, {"PRODUCTREF", 7}});
  }
  SPECIALPRICEI live;
  // This test creates no stock table, and the list must still open and answer as it does for an
  // unknown product.
  EXPECT_EQ(live.SHOWSTOCK(), "n/a");
  // A missing name is fifty blanks, the width of the product column, and not an empty text.
  EXPECT_EQ(live.STOCKNAME(), std::string(50, ' '));
}

}  // namespace
}  // namespace didodevo
