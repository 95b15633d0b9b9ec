#pragma once
// The numbers of the stock details window's pages.
namespace didodevo::stock {

// The pages of the details window, by the numbers its tabs carry.
enum StockPage {
  kAttributesPage = 1,
  kProcessingPage = 2,
  kPricingPage = 3,
  kOnOrderPage = 4,
  kSizesPage = 5,
  kComponentsPage = 6,
  kMoveInPage = 7,
  kMoveOutPage = 8,
  kQuantityPage = 9,
  kStockTakePage = 10,
  kUsedPage = 11,
  kBookedPage = 12,
  kRebatchPage = 13,
  kTemplatePage = 14,
  kStationsPage = 15,
  kReceivedPage = 16,
  kBreakagesPage = 17,
  kLevelsPage = 18,
  kOrderItemsPage = 20,  // of a stock size
};

}  // namespace didodevo::stock
