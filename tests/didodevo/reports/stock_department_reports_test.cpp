// The stock purchases and stock values by stock department: one row per
// chosen department (a department without stock keeps its zeros), the
// month of a receipt or a value date choosing its column, real areas and
// lengths, items without a department and inactive items and sizes never
// counted, and the value dates carrying their day number.
#include "didodevo/reports/windows/stock_department_reports.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include "didodevo/data/reports/reptop50.h"
#include "platform/report/layout_json.h"
#include "tests/didodevo/stock/stock_fixture.h"
#include "tests/support/test_paths.h"

namespace didodevo::reports {
namespace stock_department_reports_test {

using namespace stock_testing;
using runtime::Date;

// Twelve significant digits in the default float format drop trailing zeros and hide binary
// rounding, so 2 x 5.8 x 1.5 compares as "17.4" and 240.0 as "240".
std::string Plain(double n) {
  std::ostringstream s;
  s << std::setprecision(12) << n;
  return s.str();
}

// "<department>: <month>=<amount> ... TOTAL=<total>", the months that hold an amount.
std::vector<std::string> Rows(const peldll::ReportRows& rows) {
  const peldll::ReportStructure& shape = DepartmentShape();
  std::vector<std::string> out;
  for (const auto& row : rows.rows) {
    std::string line = runtime::AllTrim(row[0].text()) + ":";
    for (size_t i = 1; i < shape.size(); ++i) {
      // TOTAL is printed even at zero, which is how a department without stock still shows a
      // figure. A month left out of an expected line is thereby asserted to be zero.
      if (shape[i].name == "DEPART" || (shape[i].name != "TOTAL" && row[i].number() == 0)) continue;
      line += " " + shape[i].name + "=" + Plain(row[i].number());
    }
    out.push_back(line);
  }
  return out;
}

class DepartmentReports : public ::testing::Test {
 protected:
  // Items 3, 4 and 5 are the ones expected to count: glass by area, a hinge by the piece and a bar
  // by length. Item 6 has no department and item 7 is inactive, so any amount from them would show
  // up as a wrong total.
  void SetUp() override {
    data_.AddStock(
        {{"PRODUCTREF", 3.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Clear")}, {"DEPART", 1.0}, {"PURCHASE", 20.0}});
    data_.AddStock({{"PRODUCTREF", 4.0},
                    {"TYPE", 2.0},
                    {"PRODUCT", std::string("Hinge")},
                    {"DEPART", 1.0},
                    {"QUANTITY", 7.0},
                    {"PURCHASE", 4.0}});
    data_.AddStock(
        {{"PRODUCTREF", 5.0}, {"TYPE", 4.0}, {"PRODUCT", std::string("Bar")}, {"DEPART", 2.0}, {"PURCHASE", 3.0}});
    data_.AddStock({{"PRODUCTREF", 6.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Loose")}, {"PURCHASE", 9.0}});
    data_.AddStock({{"PRODUCTREF", 7.0},
                    {"TYPE", 1.0},
                    {"PRODUCT", std::string("Old")},
                    {"DEPART", 1.0},
                    {"INACTIVE", true},
                    {"PURCHASE", 9.0}});
    // Sizes are in millimetres: 1200 x 800 gives 0.96 m2 and a length of 5800 gives 5.8 m. Item 4
    // gets no size row, so its movements use item code 0 and its quantity is multiplied by the
    // price alone.
    Size(3, 11, 1200, 800, 0, false);
    Size(3, 12, 1000, 1000, 0, true);
    Size(5, 31, 0, 0, 5800, false);
    Size(6, 61, 1000, 1000, 0, false);
    Size(7, 71, 1000, 1000, 0, false);
  }
  void Size(double ref, double code, double height, double width, double length, bool inactive) {
    data_.AddTo("PRODUCT2.dbf", {{"PRODUCTREF", ref},
                                 {"ITEMCODE", code},
                                 {"HEIGHT", height},
                                 {"WIDTH", width},
                                 {"LENGTH", length},
                                 {"INACTIVE", inactive}});
  }
  // The quantity is passed as a positive number for every movement type, so the type alone tells a
  // receipt from an issue or a count.
  void Move(double ref, double code, int type, Date day, double quantity, double rate) {
    data_.AddTo("Store.dbf", {{"PRODUCTREF", ref},
                              {"ITEMCODE", code},
                              {"MOVETYPE", static_cast<double>(type)},
                              {"MOVEDATE", day},
                              {"MOVETIME", std::string("09:00:00")},
                              {"QUANTITY", quantity},
                              {"STOCKRATE", rate}});
  }
  // A price of 0 makes the report fall back on the item's PURCHASE cost; any other price here is
  // used as it stands.
  void Level(double ref, double code, Date day, double balance, double price) {
    data_.AddTo("Stocklvl.dbf", {{"PRODUCTREF", ref},
                                 {"ITEMCODE", code},
                                 {"LEVELDATE", day},
                                 {"MOVETYPE", 1.0},
                                 {"STOCKBAL", balance},
                                 {"STOCKPRICE", price}});
  }
  // An empty type list means every type. The departments include number 0, "Not Specified", to
  // show that items without a department are not gathered under it.
  static DepartmentCriteria Criteria(Date start, Date end, std::vector<int> types = {}) {
    return {start, end, {{"Not Specified", 0}, {"Add To Tables 1", 1}, {"Add To Tables 2", 2}}, std::move(types)};
  }
  StockFolder data_;
};

// A month is valued when its last day falls within the period. Starting on 10 December still gives
// 31 December, while ending on 15 November gives nothing for November.
TEST(DepartmentDates, EachMonthIsValuedOnItsLastDay) {
  auto texts = [](Date start, Date end) {
    std::vector<std::string> out;
    for (const Date d : ValueDates(start, end)) out.push_back(runtime::DTOC(d));
    return out;
  };
  EXPECT_EQ(texts(Date::FromYmd(2023, 7, 1), Date::FromYmd(2023, 11, 15)),
            (std::vector<std::string>{"31/07/2023", "31/08/2023", "30/09/2023", "31/10/2023"}))
      << "October after a 30-day September still ends on the 31st";
  EXPECT_EQ(texts(Date::FromYmd(2023, 12, 10), Date::FromYmd(2024, 3, 31)),
            (std::vector<std::string>{"31/12/2023", "31/01/2024", "29/02/2024", "31/03/2024"}))
      << "across the year end and a leap February";
  // The period stops one day short of the month's end, so there is no value date at all and the
  // list is empty.
  EXPECT_TRUE(ValueDates(Date::FromYmd(2023, 7, 1), Date::FromYmd(2023, 7, 30)).empty());
}

TEST(DepartmentDates, ShapeAgreesWithTheWorkTableAndTheLayout) {
  report::Layout layout;
  // The comparison below needs a layout that was really read, so a failed read ends the test here.
  ASSERT_TRUE(report::ReadLayoutFile(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repsps.rpt", &layout).ok());
  std::vector<std::string> problems =
      peldll::ReportShapeProblems("repsps", DepartmentShape(), didodevo::REPTOP50::Description(), &layout);
  // No report fills the ratio.
  std::erase_if(problems, [](const std::string& p) { return p.find("RATIO") != std::string::npos; });
  // Comparing with an empty list, not just testing for emptiness, prints the remaining problems
  // when the test fails.
  EXPECT_EQ(problems, std::vector<std::string>{});
}

// Each receipt is worth quantity x size x its own STOCKRATE, added to the column of its month. The
// rows that must not count have amounts of their own, apart from the zero receipt, so counting one
// by mistake would change a total.
TEST_F(DepartmentReports, PurchasesByTheMonthOfEachReceipt) {
  Move(3, 11, didodevo::kMoveIn, Date::FromYmd(2025, 8, 5), 10, 25);   // 10 x 0.96 m2 x 25
  // Same month as the receipt above but a year earlier: matching on the month without the year
  // would add 24 to AUGUST.
  Move(3, 11, didodevo::kMoveIn, Date::FromYmd(2024, 8, 5), 1, 25);    // before the period
  Move(3, 11, didodevo::kMoveIn, Date::FromYmd(2025, 8, 6), 0, 25);    // nothing received
  Move(3, 11, didodevo::kMoveOut, Date::FromYmd(2025, 8, 7), 4, 25);   // no receipt
  Move(3, 12, didodevo::kMoveIn, Date::FromYmd(2025, 9, 1), 5, 25);    // an inactive size
  // This receipt and the one on 30 June sit on the two ends of the period, which are both
  // included. It is worth 3 x 2.5 = 7.5.
  Move(4, 0, didodevo::kMoveIn, Date::FromYmd(2025, 7, 1), 3, 2.5);    // on the first day
  Move(5, 31, didodevo::kMoveIn, Date::FromYmd(2026, 6, 30), 2, 1.5);  // on the last: 2 x 5.8 m
  Move(6, 61, didodevo::kMoveIn, Date::FromYmd(2025, 8, 5), 100, 1);   // no department
  Move(7, 71, didodevo::kMoveIn, Date::FromYmd(2025, 8, 5), 100, 1);   // an inactive item
  const Date start = Date::FromYmd(2025, 7, 1), end = Date::FromYmd(2026, 6, 30);
  const struct {
    const char* name;
    DepartmentCriteria criteria;
    std::vector<std::string> rows;
  } cases[] = {
      {"every type",
       Criteria(start, end),
       {"Not Specified: TOTAL=0", "Add To Tables 1: JULY=7.5 AUGUST=240 TOTAL=247.5",
        "Add To Tables 2: JUNE=17.4 TOTAL=17.4"}},
      {"lengths only",
       Criteria(start, end, {4}),
       {"Not Specified: TOTAL=0", "Add To Tables 1: TOTAL=0", "Add To Tables 2: JUNE=17.4 TOTAL=17.4"}},
      {"one department chosen", {start, end, {{"Add To Tables 2", 2}}}, {"Add To Tables 2: JUNE=17.4 TOTAL=17.4"}},
  };
  // The same data is run under three criteria. Choosing type 4 leaves the bar alone but keeps the
  // rows of the other departments at zero, whereas leaving a department out of the criteria
  // removes its row.
  for (const auto& c : cases) EXPECT_EQ(Rows(RunDepartmentPurchases(c.criteria, peldll::NoProgress)), c.rows) << c.name;
}

// A size's value on a date comes from its latest level on or before that date, so a balance
// carries forward until a newer one replaces it. TOTAL is the sum over the value dates, not the
// closing value.
TEST_F(DepartmentReports, ValuesOnEachValueDate) {
  Level(3, 11, Date::FromYmd(2025, 7, 15), 5, 0);                     // at the item's purchase cost
  Level(3, 11, Date::FromYmd(2025, 9, 10), 10, 30);                   // at its own price
  Level(3, 12, Date::FromYmd(2025, 7, 15), 50, 1);                    // an inactive size
  Level(5, 31, Date::FromYmd(2025, 7, 1), 10, 0);                     // 10 x 5.8 m x 3.00
  Level(6, 61, Date::FromYmd(2025, 7, 1), 10, 1);                     // no department
  // A count enters the value when it falls exactly on a value date: 7 x 4.00 = 28 is added for 31
  // August, but the count on 29 September adds nothing to 30 September.
  Move(4, 0, didodevo::kMoveTake, Date::FromYmd(2025, 8, 31), 7, 0);  // counted on a value date
  Move(4, 0, didodevo::kMoveTake, Date::FromYmd(2025, 9, 29), 7, 0);  // counted on another day
  // For department 1, July is 5 x 0.96 x 20 = 96, August is 96 + 28 = 124, and September and
  // October are 10 x 0.96 x 30 = 288 each, making 796.
  EXPECT_EQ(
      Rows(RunDepartmentValues(Criteria(Date::FromYmd(2025, 7, 1), Date::FromYmd(2025, 10, 31)), peldll::NoProgress)),
      (std::vector<std::string>{
          "Not Specified: TOTAL=0",
          "Add To Tables 1: JULY=96 AUGUST=124 SEPTEMBER=288 OCTOBER=288 TOTAL=796",
          "Add To Tables 2: JULY=174 AUGUST=174 SEPTEMBER=174 OCTOBER=174 TOTAL=696",
      }));
}

}  // namespace stock_department_reports_test
}  // namespace didodevo::reports
