#pragma once
// The rows of "Client Product Sales", of one client or of chosen orders
// (windows/client_product_sales.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo {
class INVOICE;
}

namespace didodevo::reports {

inline constexpr char kProductSalesLayout[] = "reppsale";

// The grid: "Stock", the stock-size, cut-to-size, stock and services
// values, the total, the areas, the weight and the stock used.
const peldll::ReportStructure& ProductSalesShape();

// The client's orders invoiced (PRINTEDI) from first to last, both days
// included, in invoice date order.
peldll::ReportRows RunClientProductSales(double clientRef, runtime::Date first, runtime::Date last,
                                         const peldll::RunProgress& progress);
// The orders at the record numbers of orders, in that order, those invoiced
// from first to last. orders is the caller's table: its windows are not
// told while it is walked, and it stands where it stood after.
peldll::ReportRows RunChosenProductSales(INVOICE& orders, const std::vector<uint32_t>& recnos, runtime::Date first,
                                         runtime::Date last, const peldll::RunProgress& progress);

}  // namespace didodevo::reports
