#pragma once
// The column structure of the stock sales report grids, one shape for
// every such report (the rows print through the work table REPSSALE, whose
// columns are these): the item's columns, the period's totals and
// averages, then per month July to June the value, services, square
// metres, units, purchase cost, profit and the high and low rates, then
// the references. A report closes what it does not show and renames
// headings on a copy. With it, what a sale adds to its month and a year of
// months as the grid's columns.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "didodevo/data/financial_year.h"
#include "peldll/reports/report_structure.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

namespace didodevo::stock {

// The months in the order of the columns: July first.
inline constexpr const char* kSalesMonths[12] = {"Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
                                                 "Jan", "Feb", "Mar", "Apr", "May", "Jun"};

// Counted from July as the financial year is (didodevo/data/financial_year.h).
using didodevo::MonthFromJuly;

// The structure; month n (1 to 12 in column order) is in group n, the
// totals and averages in group 13.
const peldll::ReportStructure& StockSalesStructure();
// The group headings for a period ending on end: "July, <year before>" to
// "December, <year before>", "January, <end's year>" to "June, <end's
// year>", then "Totals".
std::vector<std::string> StockSalesGroups(runtime::Date end);
// The column of a calendar month (1 January .. 12 December) of the
// measure ("VAL", "VOL", "UNIT" ...): "VALJAN".
std::string MonthColumn(const std::string& measure, int calendarMonth);

// What one sold item adds to its month.
struct SaleItem {
  double metres = 0, nett = 0, services = 0, units = 0, purchasePrice = 0;
};
struct SaleMonth {
  double val = 0, serv = 0, vol = 0, unit = 0, pur = 0, pro = 0, high = 0, low = 0;
};
// Adds the item: its purchase is the price x metres rounded to cents, its
// rate nett / metres rounded to cents (0 when either is 0, and a rate of 0
// changes neither high nor low).
void AddSale(SaleMonth& month, const SaleItem& item);
// A year of sales (January first) through set(column, value): each
// measure's twelve month columns, their totals, and the value, volume and
// units a month over months.
void SetSaleYear(const std::array<SaleMonth, 12>& year, double months,
                 const std::function<void(const std::string&, runtime::Value)>& set);

}  // namespace didodevo::stock
