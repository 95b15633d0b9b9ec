// The order-item and re-batch pages of the stock windows on a fixture
// folder: which order items each usage page lists and where it opens, the
// re-batch columns, and a size window's own purchase lines and order items
// (the item's other sizes' rows left out).
#include "didodevo/stock/windows/stock_usage_pages.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/purchasing/container.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/stock/windows/stock_details.h"
#include "didodevo/stock/windows/stock_on_order.h"
#include "didodevo/stock/stock_pages.h"
#include "didodevo/stock/windows/stock_sizes.h"
#include "tests/didodevo/stock/stock_fixture.h"

namespace didodevo::stock {
namespace stock_usage_pages_test {

using namespace stock_testing;
using runtime::Date;

QStringList Captions(peldll::BBROWSERCOLOR& g) {
  QStringList captions;
  for (int i = 1; i <= g.openColumnCount(); ++i) captions << g.getOpenColumn(i)->caption();
  return captions;
}

template <class T>
std::vector<double> Column(T& rows, const char* column) {
  std::vector<double> values;
  for (bool on = rows.goTop(); on && !rows.eof(); on = rows.skip(1)) values.push_back(Num(rows, column));
  return values;
}

class StockUsagePages : public ::testing::Test {
 protected:
  void SetUp() override {
    // The real order-item table in place of the fixture's two-column one.
    std::filesystem::remove(data_.folder().path() + "DELIVERY.DBF");
    for (const peldll::TableDesc* d :
         {&didodevo::DELIVERYBASE::Description(), &didodevo::INVOICE::Description(), &didodevo::REBATCH::Description(),
          &didodevo::STATION::Description(), &didodevo::PITEMS::Description(), &didodevo::PURCHASEORDER::Description(),
          &didodevo::CONTAINER::Description()}) {
      data_.folder().Create(*d);
    }
    data_.AddStock({{"PRODUCTREF", 3.0}, {"TYPE", 1.0}, {"PRODTYPE", 1.0}, {"PRODUCT", std::string("Clear Float")}});
    data_.AddTo("PRODUCT2.dbf", {{"PRODUCTREF", 3.0}, {"ITEMCODE", 11.0}, {"HEIGHT", 1200.0}, {"WIDTH", 800.0}});
    data_.AddTo("PRODUCT2.dbf", {{"PRODUCTREF", 3.0}, {"ITEMCODE", 12.0}, {"HEIGHT", 2440.0}, {"WIDTH", 1830.0}});
    didodevo::DELIVERY items;
    // DELREF tells the rows apart: 1-3 used, 4 booked without a cut
    // schedule, 5 scheduled for cutting, 6 another item's.
    const auto item = [&](double delref, double product, double code, Date cutsched, Date cut, Date delivered) {
      AddRow(items, {{"DELREF", delref},
                     {"ORDER", 900 + delref},
                     {"PRODUCTREF", product},
                     {"ITEMCODE", code},
                     {"PIECES", 1.0},
                     {"CUTSCHED", cutsched},
                     {"CUTDATE", cut},
                     {"DELDATE", delivered}});
    };
    item(1, 3, 11, Date::FromYmd(2026, 3, 1), Date::FromYmd(2026, 3, 2), Date());
    item(2, 3, 12, Date::FromYmd(2026, 5, 1), Date::FromYmd(2026, 5, 3), Date());
    item(3, 3, 11, Date(), Date(), Date::FromYmd(2026, 1, 9));
    item(4, 3, 12, Date(), Date(), Date());
    item(5, 3, 11, Date::FromYmd(2027, 1, 4), Date(), Date());
    item(6, 4, 11, Date(), Date::FromYmd(2026, 6, 1), Date());
    didodevo::STATION stations;
    AddRow(stations, {{"STATIONREF", 8.0}, {"DESCRIPT", std::string("Cutting Table")}});
    didodevo::REBATCH rebatches;
    AddRow(rebatches, {{"PRODUCTREF", 3.0},
                       {"STATIONREF", 8.0},
                       {"RBDATE", Date::FromYmd(2026, 4, 2)},
                       {"RBTIME", std::string("10:00:00")},
                       {"ORDER", 901.0},
                       {"DELREF", 20.0},
                       {"DELREFRB", 1.0},
                       {"RBREF", 1.0}});
    AddRow(rebatches, {{"PRODUCTREF", 3.0},
                       {"RBDATE", Date::FromYmd(2026, 2, 2)},
                       {"RBTIME", std::string("09:00:00")},
                       {"ORDER", 903.0},
                       {"DELREF", 21.0},
                       {"DELREFRB", 3.0},
                       {"RBREF", 2.0}});
    AddRow(rebatches, {{"PRODUCTREF", 4.0}, {"RBDATE", Date::FromYmd(2026, 1, 2)}, {"RBREF", 3.0}});
    stock_ = std::make_shared<didodevo::ISTOCKS>(1);
    ASSERT_TRUE(stock_->goTop() && !stock_->eof());
  }
  template <class Page>
  Page* PageOf(peldll::TabDataWindow& w, int page) {
    w.SETTAB = page;
    w.SelectTab();
    return qobject_cast<Page*>(w.pageOfId(page));
  }
  STOCKITEMDETAILS* SizeWindow(STOCKDETAILS& w, double itemCode, int page) {
    w.ShowPage(kSizesPage);
    auto* list = qobject_cast<STOCKSIZELIST*>(w.pageOfId(kSizesPage));
    if (!list) return nullptr;
    for (bool on = list->sizes()->goTop(); on && !list->sizes()->eof(); on = list->sizes()->skip(1)) {
      if (Num(*list->sizes(), "ITEMCODE") == itemCode) return list->SHOWDETAILS(page, false);
    }
    return nullptr;
  }

  StockFolder data_;
  std::shared_ptr<didodevo::ISTOCKS> stock_;
};

// The usage and re-batch tabs belong to sheets, lengths and toughened
// sheets of the full edition, whatever they are sold as.
TEST(StockUsageTabs, OnlySheetLikeItemsOfTheFullEditionHaveThem) {
  const struct {
    int type, soldAs;
    bool full, expected;
  } cases[] = {{1, 1, true, true},  {1, 2, true, true},  {4, 3, true, true},  {5, 1, true, true},  {1, 1, false, false},
               {2, 0, true, false}, {3, 0, true, false}, {6, 0, true, false}, {12, 1, true, false}};
  for (const auto& c : cases) {
    int found = 0;
    for (const peldll::TabEntry& t : StockTabs(c.type, c.soldAs, c.full)) {
      if (t.id == kUsedPage || t.id == kBookedPage || t.id == kRebatchPage) ++found;
    }
    EXPECT_EQ(found, c.expected ? 3 : 0) << "type " << c.type << " sold as " << c.soldAs << " full " << c.full;
  }
}

// The two usage pages split the item's order items: cut or delivered by
// cut date (opening on the latest), and booked with no cut schedule date
// (one scheduled for cutting is on neither); another item's never show.
TEST_F(StockUsagePages, TheUsagePagesListTheItemsCutAndThoseStillToBeCut) {
  STOCKDETAILS w(nullptr, stock_, false, kAttributesPage, 1);
  auto* used = PageOf<STOCKUSED>(w, kUsedPage);
  ASSERT_NE(used, nullptr);
  EXPECT_EQ(used->windowTitle(), "Usage - Items Cut");
  EXPECT_EQ(Num(used->items(), "DELREF"), 2) << "opens on the most recent cut";
  EXPECT_EQ(Column(used->items(), "DELREF"), (std::vector<double>{3, 1, 2})) << "by cut date, delivered first";
  auto* booked = PageOf<STOCKBOOKED>(w, kBookedPage);
  ASSERT_NE(booked, nullptr);
  EXPECT_EQ(booked->windowTitle(), "Usage - Items To Be Cut");
  EXPECT_EQ(Num(booked->items(), "DELREF"), 4) << "opens on its first";
  EXPECT_EQ(Column(booked->items(), "DELREF"), (std::vector<double>{4})) << "not the one scheduled for cutting";
}

// The grids are the production's: the hook gets the cutting view with the
// location for the usage pages, the despatch view without it for a size's
// order items.
TEST_F(StockUsagePages, TheItemGridsComeFromTheHookWithTheirStationView) {
  std::vector<std::pair<bool, std::string>> asked;
  gui::ScopedService grid(kStationItemGrid, [&](peldll::BBROWSERCOLORBASE&, didodevo::DELIVERYLISTPROD&, bool location,
                                                const std::string& kind) { asked.emplace_back(location, kind); });
  STOCKDETAILS w(nullptr, stock_, false, kAttributesPage, 1);
  ASSERT_NE(PageOf<STOCKUSED>(w, kUsedPage), nullptr);
  ASSERT_NE(PageOf<STOCKBOOKED>(w, kBookedPage), nullptr);
  STOCKITEMDETAILS* size = SizeWindow(w, 11, kOrderItemsPage);
  ASSERT_NE(size, nullptr);
  ASSERT_NE(PageOf<STOCKSIZEORDER>(*size, kOrderItemsPage), nullptr);
  const std::vector<std::pair<bool, std::string>> expected{{true, "1"}, {true, "1"}, {false, "4"}};
  EXPECT_EQ(asked, expected);
  size->close();
}

TEST_F(StockUsagePages, TheRebatchPageListsTheItemsRebatchesNewestFirstWithTheirStation) {
  STOCKDETAILS w(nullptr, stock_, false, kAttributesPage, 1);
  auto* page = PageOf<STOCKREBATCH>(w, kRebatchPage);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->windowTitle(), "Re Batches");
  EXPECT_EQ(Captions(*page->oGrid),
            (QStringList{"Date", "Time", "Station", "Reason", "Order", "Item Ref.", "Orig. Item", "Ref."}));
  EXPECT_EQ(Column(page->rebatches(), "RBREF"), (std::vector<double>{1, 2})) << "the item's, newest first";
  ASSERT_TRUE(page->rebatches().goTop());
  auto* station = page->oGrid->getColumn("STATION");
  ASSERT_NE(station, nullptr);
  EXPECT_EQ(station->width(), 150);
  EXPECT_EQ(runtime::Trim(station->value(page->rebatches()).text()), "Cutting Table");
  ASSERT_TRUE(page->rebatches().skip(1));
  EXPECT_EQ(runtime::Trim(station->value(page->rebatches()).text()), "Nil") << "no station";
}

// Each size window lists the purchase lines and order items of its own
// size only: the item's other size has lines of its own.
TEST_F(StockUsagePages, TheSizeWindowListsItsOwnPurchaseLinesAndOrderItems) {
  didodevo::PITEMS p;
  const auto line = [&](double code, double quant, Date eta, Date received) {
    AddRow(p, {{"PRODUCTREF", 3.0}, {"ITEMCODE", code}, {"QUANT", quant}, {"ETA", eta}, {"RECDATE", received}});
  };
  line(11, 10, Date::FromYmd(2027, 1, 10), Date());
  line(12, 20, Date::FromYmd(2027, 2, 1), Date());
  line(11, 30, Date(), Date::FromYmd(2026, 11, 5));
  line(12, 40, Date(), Date::FromYmd(2026, 12, 5));
  STOCKDETAILS w(nullptr, stock_, false, kAttributesPage, 1);
  const struct {
    double code;
    std::vector<double> onOrder, received, items;
  } cases[] = {{11, {10}, {30}, {1, 3, 5}}, {12, {20}, {40}, {2, 4}}};
  for (const auto& c : cases) {
    STOCKITEMDETAILS* size = SizeWindow(w, c.code, kOnOrderPage);
    ASSERT_NE(size, nullptr) << c.code;
    auto* onOrder = PageOf<STOCKONORDER>(*size, kOnOrderPage);
    auto* received = PageOf<STOCKRECEIVED>(*size, kReceivedPage);
    auto* items = PageOf<STOCKSIZEORDER>(*size, kOrderItemsPage);
    ASSERT_TRUE(onOrder && received && items) << c.code;
    EXPECT_EQ(Column(onOrder->lines(), "QUANT"), c.onOrder) << c.code;
    EXPECT_EQ(Column(received->lines(), "QUANT"), c.received) << c.code;
    EXPECT_EQ(Column(items->items(), "DELREF"), c.items) << c.code;
    size->close();
  }
}

}  // namespace stock_usage_pages_test
}  // namespace didodevo::stock
