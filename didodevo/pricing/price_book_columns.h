#pragma once
// A price book as the stock and settings tables hold it.
#include <string>
#include <utility>
#include <vector>

#include "didodevo/pricing/price_book.h"

namespace xbase {
class DataServer;
}

namespace didodevo::pricing {

// The settings the price book reads, from the positioned settings record.
BookSettings ReadBookSettings(xbase::DataServer& gcp);
// The price book of the current stock record.
StockPrices ReadStockPrices(xbase::DataServer& stock);
// The stock columns of a price book and their values.
std::vector<std::pair<std::string, double>> StockPriceColumns(const StockPrices& prices);

}  // namespace didodevo::pricing
