// The stock description: the name or toughened name, the supplier's code,
// the thickness of sheets and lengths before or after the name, the record
// stood on or sought by number, and the number itself for a product not
// found.
#include "didodevo/data/quotes/stock_description.h"

#include <gtest/gtest.h>

#include "didodevo/data/stock/stock.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/data_folder_fixture.h"

namespace didodevo {
namespace {

class StockDescription : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Create(STOCK::Description());
    STOCK stock;
    struct Row {
      double ref, type, thick;
      const char *product, *tough, *pilks;
    };
    for (const Row& r : {Row{3, 1, 6, "  Clear Float ", "", "CF6"}, Row{4, 2, 6, "Silicone", "", ""},
                         Row{5, 4, 0, "Channel", "", ""}, Row{6, 1, 10, "Grey", "Grey Toughened", "GT10"}}) {
      ASSERT_TRUE(stock.table().append());
      ASSERT_TRUE(stock.fieldPut("PRODUCTREF", r.ref) && stock.fieldPut("TYPE", r.type) &&
                  stock.fieldPut("THICK", r.thick) && stock.fieldPut("PRODUCT", std::string(r.product)) &&
                  stock.fieldPut("TOUGHNAME", std::string(r.tough)) && stock.fieldPut("PILKS", std::string(r.pilks)));
      ASSERT_TRUE(stock.table().commit().ok());
      stock.table().unlock();
    }
  }
  testing::DataFolder folder_;
};

TEST_F(StockDescription, ByTheFlags) {
  STOCKLOOKUP stock;
  const std::string grey = runtime::PadR("Grey Toughened", 40);
  const struct {
    double ref;
    bool noThick, tough, after, code;
    std::string want;
  } cases[] = {
      {3, false, false, false, false, "6.00mm Clear Float"},
      {3, false, false, true, false, "Clear Float - 6.00mm "},
      {3, true, false, false, true, "Clear Float CF6"},
      {3, true, true, false, false, "Clear Float - Toughened "},
      {3, false, true, false, false, "6.00mm Clear Float - Toughened "},
      {4, false, false, true, false, "Silicone"},  // units: no thickness
      {5, false, false, false, false, "Channel"},  // a length without a thickness
      {6, true, true, false, false, "Grey Toughened"},
      {6, true, true, false, true, grey + " GT10"},  // the tough name keeps its width before the code
      {6, false, true, false, false, "10.00mm Grey Toughened"},
      {99, false, false, false, false, "99"},  // not found: the number
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GETSTOCKDESCRIPTION(stock, c.ref, c.noThick, c.tough, c.after, c.code), c.want)
        << c.ref << " no thick " << c.noThick << " tough " << c.tough << " after " << c.after << " code " << c.code;
  }
}

TEST_F(StockDescription, TheRecordStoodOnOrNone) {
  STOCKLOOKUP stock;
  ASSERT_TRUE(stock.seek(runtime::Value(4.0)));
  EXPECT_EQ(GETSTOCKDESCRIPTION(stock, 0, false, false), "Silicone");
  stock.goBottom();
  stock.skip(1);
  ASSERT_TRUE(stock.eof());
  EXPECT_EQ(GETSTOCKDESCRIPTION(stock, 0, false, false), "0");
}

}  // namespace
}  // namespace didodevo
