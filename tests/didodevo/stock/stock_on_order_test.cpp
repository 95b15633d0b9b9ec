// The purchase pages of the stock details window: each lists only the
// item's lines, on order by latest arrival or received by latest receipt,
// under its headings; a double click on the purchase-order or order column
// opens that order or warns that it is gone, and elsewhere does nothing.
#include "didodevo/stock/windows/stock_on_order.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "didodevo/orders/common_openers.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/purchasing/container.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/stock/windows/stock_details.h"
#include "didodevo/stock/stock_pages.h"
#include "tests/didodevo/stock/stock_fixture.h"

namespace didodevo::stock {
namespace stock_on_order_test {

using namespace stock_testing;
using runtime::Date;

// Columns are numbered from 1, so the loop runs up to and including the count. Because the
// captions come back in grid order, comparing the whole list checks the order and number of
// columns as well as their texts.
QStringList Captions(peldll::BBROWSERCOLOR& g) {
  QStringList captions;
  for (int i = 1; i <= g.openColumnCount(); ++i) captions << g.getOpenColumn(i)->caption();
  return captions;
}

// One item with five purchase lines, plus one line of another item, served to both pages. Opening
// an order is replaced by two handlers that only note the call in opened_, so a test can tell
// which order was asked for and on which page, without a real order window.
class StockOnOrderPages : public ::testing::Test {
 protected:
  void SetUp() override {
    // The four tables are created before any row is added to them.
    for (const peldll::TableDesc* d : {&didodevo::PITEMS::Description(), &didodevo::PURCHASEORDER::Description(),
                                       &didodevo::CONTAINER::Description(), &didodevo::INVOICE::Description()}) {
      data_.folder().Create(*d);
    }
    data_.AddStock({{"PRODUCTREF", 3.0}, {"TYPE", 1.0}, {"PRODTYPE", 1.0}, {"PRODUCT", std::string("Clear Float")}});
    // Only purchase order 50 and order 700 get a row of their own. The lines below also name
    // purchase order 123 and order 701, which have none, and those two numbers bring up the "not
    // found" warnings.
    didodevo::CONTAINER c;
    AddRow(c, {{"CONTAINREF", 2.0}, {"NUMBER", std::string("MSKU77")}});
    didodevo::PURCHASEORDER po;
    AddRow(po, {{"PREFNUM", 50.0}});
    didodevo::INVOICE orders;
    AddRow(orders, {{"ORDER", 700.0}});
    didodevo::PITEMS p;
    // Every line has a different quantity, which serves as its name in the tests: Quantities()
    // lists lines by it and DoubleClick() finds them by it. Give a new line a quantity not yet
    // used. Lines of purchase order 50 are in container 2, the others in none.
    const auto line = [&](double product, double prefnum, double quant, Date eta, Date received, double order) {
      AddRow(p, {{"PRODUCTREF", product},
                 {"PREFNUM", prefnum},
                 {"QUANT", quant},
                 {"ETA", eta},
                 {"RECDATE", received},
                 {"ORDER", order},
                 {"CONTAINREF", prefnum == 50 ? 2.0 : 0.0},
                 {"LENGTH", 2440.0},
                 {"WIDTH", 1830.0}});
    };
    // An empty receipt date puts a line on order and a filled one moves it to the received page.
    // By arrival the first three sort as 20 (1 February 2027), 10 (10 January) and 30 (1 December
    // 2026); by receipt the next two sort as 50 (5 December) and 40 (5 November).
    line(3, 50, 10, Date::FromYmd(2027, 1, 10), Date(), 700);
    line(3, 123, 20, Date::FromYmd(2027, 2, 1), Date(), 701);
    line(3, 0, 30, Date::FromYmd(2026, 12, 1), Date(), 0);
    line(3, 50, 40, Date(), Date::FromYmd(2026, 11, 5), 0);
    line(3, 50, 50, Date(), Date::FromYmd(2026, 12, 5), 0);
    line(4, 50, 60, Date::FromYmd(2027, 3, 1), Date(), 0);  // another item's
    stock_ = std::make_shared<didodevo::ISTOCKS>(1);
    // The window is handed this list as it stands, so it must be on item 3 before a test starts.
    ASSERT_TRUE(stock_->goTop() && !stock_->eof());
    // The handler writes its arguments as text, so opening purchase order 50 on page 3 leaves "PO
    // 50 page 3" in opened_.
    purchaseOrders_.emplace(didodevo::orders::kOpenPurchaseOrder, [this](double n, int page) {
      opened_.push_back("PO " + runtime::NTrim(n) + " page " + std::to_string(page));
    });
    orders_.emplace(didodevo::orders::kOpenOrderNumber, [this](double n, int page) {
      opened_.push_back("Order " + runtime::NTrim(n) + " page " + std::to_string(page));
    });
  }
  // Both handlers hold a pointer to this fixture and write to opened_, so they are withdrawn while
  // the fixture is still whole.
  void TearDown() override {
    purchaseOrders_.reset();
    orders_.reset();
  }
  // Shows the page before fetching it. The cast gives nullptr when the page is missing or of
  // another class, so callers check the result before using it.
  template <class Page>
  Page* PageOf(STOCKDETAILS& w, int page) {
    w.ShowPage(page);
    return qobject_cast<Page*>(w.pageOfId(page));
  }
  // Walks the list from the top and leaves it past its last row; a test that needs a current line
  // afterwards has to call goTop() again. An empty list gives an empty vector.
  static std::vector<double> Quantities(didodevo::PITEMSLIST& lines) {
    std::vector<double> q;
    for (bool on = lines.goTop(); on && !lines.eof(); on = lines.skip(1)) q.push_back(Num(lines, "QUANT"));
    return q;
  }
  // The line of that quantity made current, then a double click on a column.
  void DoubleClick(STOCKPORDERS& page, double quant, const char* column) {
    didodevo::PITEMSLIST& lines = page.lines();
    // Breaking out of the loop leaves the list on the matching line, the one the click is to act
    // on. With no match the list ends at eof.
    for (bool on = lines.goTop(); on && !lines.eof(); on = lines.skip(1)) {
      if (Num(lines, "QUANT") == quant) break;
    }
    // A failed assertion leaves only this helper: the click is not sent, but the calling test
    // carries on with its next checks.
    ASSERT_FALSE(lines.eof());
    page.CellDoubleClick(page.oGrid->getColumn(column));
  }

  // Members are destroyed in reverse order, so the folder is declared first to outlive the tables
  // opened on it.
  StockFolder data_;
  windows_testing::RecordingSink sink_;
  std::shared_ptr<didodevo::ISTOCKS> stock_;
  std::vector<std::string> opened_;
  std::optional<gui::ScopedService<void(double, int)>> purchaseOrders_, orders_;
};

TEST_F(StockOnOrderPages, EachPageListsTheItemsLinesInItsOrderUnderItsHeadings) {
  STOCKDETAILS w(nullptr, stock_, false, kAttributesPage, 1);
  auto* onOrder = PageOf<STOCKONORDER>(w, kOnOrderPage);
  auto* received = PageOf<STOCKRECEIVED>(w, kReceivedPage);
  ASSERT_NE(onOrder, nullptr);
  ASSERT_NE(received, nullptr);
  EXPECT_EQ(onOrder->windowTitle(), "P.O. - On Order");
  EXPECT_EQ(received->windowTitle(), "P.O. - Received");
  // Quantity 60 belongs to item 4 and has the latest arrival of all. If the item filter failed, it
  // would stand first here.
  EXPECT_EQ(Quantities(onOrder->lines()), (std::vector<double>{20, 10, 30})) << "latest arrival first";
  EXPECT_EQ(Quantities(received->lines()), (std::vector<double>{50, 40})) << "latest receipt first";
  const QStringList headings{"Quantity", "Purchase Order", "E.T.A.", "Received", "Length",
                             "Width",    "Container",      "Order",  "Metres"};
  EXPECT_EQ(Captions(*onOrder->oGrid), headings);
  EXPECT_EQ(Captions(*received->oGrid), headings);
  EXPECT_GE(onOrder->oGrid->getColumn("QUANT")->width(), 60) << "widened only to hold its caption";
  grid::GridColumn* container = onOrder->oGrid->getColumn("SHOWCONTAINER");
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->width(), 120);
  // Quantities() has run to the end of the list, so it is rewound first; one step down from 20
  // then reaches 10.
  ASSERT_TRUE(onOrder->lines().goTop());
  (void)onOrder->lines().skip(1);  // quantity 10, in container 2
  EXPECT_EQ(runtime::Trim(onOrder->lines().SHOWCONTAINER()), "MSKU77");
}

TEST_F(StockOnOrderPages, ADoubleClickOpensTheOrderOrWarnsThatItIsGone) {
  STOCKDETAILS w(nullptr, stock_, false, kAttributesPage, 1);
  auto* page = PageOf<STOCKONORDER>(w, kOnOrderPage);
  ASSERT_NE(page, nullptr);
  // The line of 30 has 0 for both its purchase order and its order, so even the two clickable
  // columns neither open nor warn there.
  const struct {
    double quant;
    const char* column;
    std::vector<std::string> opened;
    const char* warning;  // nullptr: none
  } cases[] = {
      {10, "PREFNUM", {"PO 50 page 3"}, nullptr},
      {20, "PREFNUM", {}, "Purchase Order : 123 not found."},
      {30, "PREFNUM", {}, nullptr},  // an empty cell
      {10, "ORDER", {"Order 700 page 2"}, nullptr},
      {20, "ORDER", {}, "Order : 701 not found."},
      {30, "ORDER", {}, nullptr},
      {10, "QUANT", {}, nullptr},  // any other column does nothing
      {10, "ETA", {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " of the line of " + runtime::NTrim(c.quant));
    // Both records grow with each click, so they are emptied first; otherwise a case would also
    // see what the earlier ones left.
    opened_.clear();
    sink_.boxes.clear();
    DoubleClick(*page, c.quant, c.column);
    // The whole list is compared, so a case that warns also proves that nothing was opened.
    EXPECT_EQ(opened_, c.opened);
    if (c.warning) {
      EXPECT_TRUE(sink_.saw(c.warning));
    } else {
      EXPECT_TRUE(sink_.boxes.empty());
    }
  }
}

}  // namespace stock_on_order_test
}  // namespace didodevo::stock
