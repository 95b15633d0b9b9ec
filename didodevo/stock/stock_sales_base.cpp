/*
 * Lays out one wide grid for stock sales and works out the figures that fill it. Build names the
 * month columns from a measure and a month in July-first order, and MonthColumn makes the same
 * names from a calendar month, so the two must stay in step. AddSale gathers items into a month;
 * SetSaleYear takes twelve such months, January first, and hands them and their totals to the
 * caller's set by column name.
 */
#include "didodevo/stock/stock_sales_base.h"

#include <algorithm>
#include <utility>

#include "platform/runtime/strfuncs.h"

namespace didodevo::stock {

namespace {

// Groups 1 to 12 are the months, so this one comes after them, just as "Totals" is the last
// heading in StockSalesGroups.
constexpr int kTotalsGroup = 13;

peldll::ReportStructure Build() {
  using peldll::ReportColumn;
  peldll::ReportStructure s = {
      ReportColumn("PRODUCT", 'C', 60, 0, "Stock").Width(260),
      ReportColumn("THICK", 'C', 9, 0, "Thick").Width(50),
      ReportColumn("LENGTH", 'N', 4, 0, "Length").Width(50).Total(0),
      ReportColumn("WIDTH", 'N', 4, 0, "Width").Width(50).Total(0),
      ReportColumn("SEARCHNAME", 'C', 30, 0, "Stock Item"),
      ReportColumn("PSTATUS", 'C', 20, 0, "Status"),
      ReportColumn("DEPART", 'C', 20, 0, "Department"),
      ReportColumn("LIMIT", 'N', 12, 2, "Cr Limit").Total(0),
      ReportColumn("MLIMIT", 'N', 12, 2, "Mth Limit").Total(0),
      ReportColumn("PCODE", 'C', 10, 0, "Post Code"),
  };
  const struct {
    const char* name;
    int length, decimals;
    const char* heading;
    int total;
  } totals[] = {{"VALTOT", 12, 2, "Value $", 1}, {"SERVTOT", 12, 2, "Services $", 1}, {"VOLTOT", 12, 4, "Volume", 1},
                {"UNITTOT", 10, 0, "Units", 1},  {"PURTOT", 12, 2, "Purchase $", 1},  {"PROTOT", 12, 2, "Profit $", 1},
                {"AVEVAL", 10, 2, "Ave $", 1},   {"AVEVOL", 10, 2, "Ave Ms", 1},      {"AVEUNIT", 10, 2, "Ave Unit", 1},
                {"PCENT", 8, 3, "%", 0}};
  for (const auto& t : totals) {
    s.push_back(ReportColumn(t.name, 'N', t.length, t.decimals, t.heading).Group(kTotalsGroup).Total(t.total));
  }
  const struct {
    const char* measure;
    int length, decimals;
    const char* heading;
    int total;
  } perMonth[] = {{"VAL", 12, 2, "Value $", 1}, {"SERV", 12, 2, "Services $", 1}, {"VOL", 12, 4, "Volume", 1},
                  {"UNIT", 8, 0, "Units", 1},   {"PUR", 12, 2, "Purchase $", 1},  {"PRO", 12, 2, "Profit $", 1},
                  {"HIGH", 10, 2, "High", 0},   {"LOW", 10, 2, "Low", 0}};
  // Eight columns a month, 96 in all, from VALJUL in group 1 to LOWJUN in group 12.
  for (int m = 0; m < 12; ++m) {
    for (const auto& c : perMonth) {
      s.push_back(
          ReportColumn(std::string(c.measure) + runtime::Upper(kSalesMonths[m]), 'N', c.length, c.decimals, c.heading)
              .Group(m + 1)
              .Total(c.total));
    }
  }
  for (const auto& [name, length] :
       {std::pair{"PRODUCTREF", 4}, {"CLIENTREF", 6}, {"STATIONREF", 6}, {"ITEMCODE", 6}}) {
    s.push_back(ReportColumn(name, 'N', length, 0, name).Closed().Total(0));
  }
  return s;
}

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

}  // namespace

const peldll::ReportStructure& StockSalesStructure() {
  // Built once, on the first call; every caller is given the same object.
  static const peldll::ReportStructure s = Build();
  return s;
}

std::vector<std::string> StockSalesGroups(runtime::Date end) {
  std::vector<std::string> groups;
  const int year = end.isBlank() ? runtime::Date::Today().year() : end.year();
  for (int m = 0; m < 12; ++m) {
    // Position 0 becomes 7, July, and position 6 becomes 1, January. The six positions before
    // January take the year before.
    const int calendar = m < 6 ? m + 7 : m - 5;
    groups.push_back(std::string(kMonthNames[calendar - 1]) + ", " + std::to_string(m < 6 ? year - 1 : year));
  }
  groups.push_back("Totals");
  return groups;
}

std::string MonthColumn(const std::string& measure, int calendarMonth) {
  return runtime::Upper(measure) + runtime::Upper(kSalesMonths[MonthFromJuly(calendarMonth)]);
}

// A nett of 250 for 12.5 metres at a purchase price of 11.20 adds a purchase of 140.00 and a
// profit of 110.00, at a rate of 20.00. Services are summed on their own and stay out of the
// profit.
void AddSale(SaleMonth& m, const SaleItem& item) {
  const double purchase = runtime::Round(item.purchasePrice * item.metres, 2);
  m.val += item.nett;
  m.vol += item.metres;
  m.serv += item.services;
  m.unit += item.units;
  const double rate = item.nett != 0 && item.metres != 0 ? runtime::Round(item.nett / item.metres, 2) : 0;
  m.high = std::max(m.high, rate);
  // A low of 0 stands for no rate yet, so the first rate replaces it; a plain minimum would stay
  // at 0. A negative rate can become the low but not the high, which starts at 0.
  if (rate != 0) m.low = m.low == 0 ? rate : std::min(m.low, rate);
  m.pur += purchase;
  m.pro += item.nett - purchase;
}

// months divides the three averages and must not be 0. It is separate from the twelve entries: a
// value of 6000 over 6 months gives an AVEVAL of 1000.
void SetSaleYear(const std::array<SaleMonth, 12>& year, double months,
                 const std::function<void(const std::string&, runtime::Value)>& set) {
  SaleMonth total;
  for (int m = 1; m <= 12; ++m) {
    const SaleMonth& s = year[m - 1];
    const std::pair<const char*, double> measures[] = {{"VAL", s.val},   {"SERV", s.serv}, {"VOL", s.vol},
                                                       {"UNIT", s.unit}, {"PUR", s.pur},   {"PRO", s.pro},
                                                       {"HIGH", s.high}, {"LOW", s.low}};
    // Columns are reached by name, so a year that starts in January fits a grid that starts in
    // July.
    for (const auto& [measure, v] : measures) set(MonthColumn(measure, m), runtime::Value(v));
    total.val += s.val;
    total.serv += s.serv;
    total.vol += s.vol;
    total.unit += s.unit;
    total.pur += s.pur;
    total.pro += s.pro;
  }
  // High and low are rates and get no total; PCENT is not set here.
  const std::pair<const char*, double> totals[] = {
      {"VALTOT", total.val},          {"SERVTOT", total.serv},        {"VOLTOT", total.vol},
      {"UNITTOT", total.unit},        {"PURTOT", total.pur},          {"PROTOT", total.pro},
      {"AVEVAL", total.val / months}, {"AVEVOL", total.vol / months}, {"AVEUNIT", total.unit / months}};
  for (const auto& [column, v] : totals) set(column, runtime::Value(v));
}

}  // namespace didodevo::stock
