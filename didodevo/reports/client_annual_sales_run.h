#pragma once
// The run of a client's annual sales (windows/client_annual_sales.h): its
// sales month by month over a July to June year, by kind of sale, by stock
// item or by service.
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kAnnualSalesLayout[] = "repcliann";

enum class AnnualData { kTotals = 1, kStock = 2, kServices = 3 };
enum class AnnualDate { kInvoiced = 1, kIntoProduction = 2 };

struct AnnualSalesCriteria {
  double clientRef = 0;
  AnnualData data = AnnualData::kServices;
  AnnualDate date = AnnualDate::kIntoProduction;
  runtime::Date start, end;
};

// The stock sales grid as this report shows it: the item's name ("Item"),
// the post code, the year's value, volume and units with the averages, and
// per month value, volume and units; the reference stays closed. No column
// has a footer total: the grid's first row is the total.
const peldll::ReportStructure& AnnualSalesShape();
// The rows: "Totals" the ten kinds of sale in their order; "Stock" and
// "Services" their total row (reference 0) first, then one row per stock
// item or service met, by reference.
peldll::ReportRows RunAnnualSales(const AnnualSalesCriteria& criteria, const peldll::RunProgress& progress);

}  // namespace didodevo::reports
