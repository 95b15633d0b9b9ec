#include "didodevo/stock/stock_sales_base.h"

#include "platform/runtime/strfuncs.h"

namespace stock {

namespace {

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

int MonthFromJuly(int calendarMonth) { return calendarMonth >= 7 ? calendarMonth - 7 : calendarMonth + 5; }

const peldll::ReportStructure& StockSalesStructure() {
  static const peldll::ReportStructure s = Build();
  return s;
}

std::vector<std::string> StockSalesGroups(runtime::Date end) {
  std::vector<std::string> groups;
  const int year = end.isBlank() ? runtime::Date::Today().year() : end.year();
  for (int m = 0; m < 12; ++m) {
    const int calendar = m < 6 ? m + 7 : m - 5;
    groups.push_back(std::string(kMonthNames[calendar - 1]) + ", " + std::to_string(m < 6 ? year - 1 : year));
  }
  groups.push_back("Totals");
  return groups;
}

std::string MonthColumn(const std::string& measure, int calendarMonth) {
  return runtime::Upper(measure) + runtime::Upper(kSalesMonths[MonthFromJuly(calendarMonth)]);
}

}  // namespace stock
