// A report's run outside its window, and the agreement of its row shape
// with its work table and its layout.
#include <gtest/gtest.h>

#include "peldll/reports/report_run.h"
#include "peldll/tables/field_fit.h"
#include "tests/peldll/reports/report_centre_fixture.h"

namespace {

using namespace report_testing;

// Runs a stock report without a window and checks the three things its column shape must agree
// with: the rows produced, the table they are filled into and the printed layout. RunStock turns
// source rows and criteria into ReportRows, FillReportTable and ReportTableFill store them by
// column name, and ReportShapeProblems compares shape, work table and layout. Rows are read by
// index in the shape's column order, with the product at 0 and the value at 3, so a change to
// StockShape's order affects several tests.
std::vector<std::string> Products(const peldll::ReportRows& rows) {
  std::vector<std::string> out;
  for (const peldll::ReportRow& r : rows.rows) out.push_back(r[0].text());
  return out;
}

TEST(ReportRun, TheRunIsAFunctionOfItsCriteriaWithoutAWindow) {
  struct Case {
    const char* name;
    runtime::Array types;
    std::vector<std::string> products;
  };
  const std::vector<StockRow> stock = {{"Clear 4mm", 1, 10, 100.5}, {"Tough 6mm", 2, 3, 120}, {"Lam 6.38", 3, 7, 210}};
  // The types are a filter, not a sort: asking for 3 and then 1 still gives "Clear 4mm" before
  // "Lam 6.38", as in the stock. An empty choice means every type, whereas a type without rows
  // gives an empty result that is not an abort.
  const Case cases[] = {
      {"nothing chosen: every type", {}, {"Clear 4mm", "Tough 6mm", "Lam 6.38"}},
      {"one type", {runtime::Value(2)}, {"Tough 6mm"}},
      {"two types, source order", {runtime::Value(3), runtime::Value(1)}, {"Clear 4mm", "Lam 6.38"}},
      {"a type no row has", {runtime::Value(9)}, {}},
  };
  for (const Case& c : cases) {
    peldll::ReportRows rows = RunStock(stock, StockCriteria{c.types}, peldll::NoProgress);
    EXPECT_EQ(Products(rows), c.products) << c.name;
    EXPECT_FALSE(rows.aborted) << c.name;
    for (const peldll::ReportRow& r : rows.rows) EXPECT_EQ(r.size(), StockShape().size()) << c.name;
  }
  // A progress that says stop ends the run with what it has.
  peldll::ReportRows stopped =
      RunStock(stock, StockCriteria{}, [](unsigned position, unsigned count) { return position < 3 && count == 3; });
  // The callback refuses at position 3, so the two rows already taken stay and the third is never
  // added. It also demands a count of 3; any other total would stop the run earlier and fail the
  // next check.
  EXPECT_TRUE(stopped.aborted);
  EXPECT_EQ(Products(stopped), (std::vector<std::string>{"Clear 4mm", "Tough 6mm"}));
}

TEST(ReportRun, RowsFillTheGridsTableByColumnName) {
  // The table starts with BRANCH but the rows start with the product, so filling by position would
  // put "Clear 4mm" into BRANCH. Filling by name leaves BRANCH blank.
  xbase::MemTable t({{"BRANCH", 'C', 20, 0},
                     {"PRODUCT", 'C', 30, 0},
                     {"TYPE", 'N', 2, 0},
                     {"QTY", 'N', 8, 0},
                     {"VALUE", 'N', 12, 2}});
  peldll::ReportRows rows = RunStock({{"Clear 4mm", 1, 10, 100.5}}, StockCriteria{}, peldll::NoProgress);
  ASSERT_TRUE(peldll::FillReportTable(t, StockShape(), rows));
  ASSERT_EQ(t.recCount(), 1u);
  t.goTop();
  EXPECT_EQ(runtime::Trim(t.fieldGet("PRODUCT").text()), "Clear 4mm");
  EXPECT_EQ(t.fieldGet("VALUE").number(), 100.5);
  EXPECT_EQ(runtime::Trim(t.fieldGet("BRANCH").text()), "");
  // A value too wide for its column is refused, not cut.
  rows.rows[0][3] = runtime::Value(123456789012.0);
  // With two decimals the value needs 12 digits, a point and 2 more digits, 15 characters against
  // a width of 12.
  EXPECT_FALSE(peldll::FillReportTable(t, StockShape(), rows));
}

// The grid's table made from the shape, as the window makes it: each value
// is kept or refused as FitProblem judges it, at the edges of its width.
TEST(ReportRun, AValueFitsTheGridAsTheWorkTableWouldTakeIt) {
  using runtime::Value;
  struct Case {
    char type;
    int length, decimals;
    Value value;
  };
  // The numbers sit on both sides of a width, where the sign, the point and rounding all count. In
  // N 5.2, 99.994 is written 99.99 and takes five characters, but 99.996 becomes 100.00 and takes
  // six. In N 4.0, -999 takes four and -1000 five. The accented text is four characters but six
  // bytes in UTF-8.
  const Case cases[] = {
      {'N', 4, 0, Value(9999.0)},
      {'N', 4, 0, Value(10000.0)},
      {'N', 4, 0, Value(-999.0)},
      {'N', 4, 0, Value(-1000.0)},
      {'N', 4, 0, Value(98.6)},
      {'N', 5, 2, Value(99.99)},
      {'N', 5, 2, Value(99.996)},
      {'N', 5, 2, Value(-9.99)},
      {'N', 5, 2, Value(-10.0)},
      {'N', 5, 2, Value(12.0)},
      {'N', 5, 2, Value(98.99)},
      {'N', 5, 2, Value(99.994)},
      {'N', 5, 2, Value(100.0)},
      {'N', 5, 2, Value(-8.99)},
      {'N', 5, 2, Value(-9.996)},
      {'N', 3, 1, Value(9.94)},
      {'N', 3, 1, Value(9.96)},
      {'N', 3, 1, Value(-0.5)},
      {'N', 4, 0, Value(9998.6)},
      {'N', 4, 0, Value(9999.5)},
      {'N', 4, 0, Value(-999.5)},
      {'N', 12, 2, Value(1e8)},
      {'N', 12, 2, Value(1e9)},
      {'N', 1, 0, Value(7.0)},
      {'N', 2, 1, Value(1.0)},
      {'C', 4, 0, Value("abcd")},
      {'C', 4, 0, Value("abcde")},
      {'C', 4, 0, Value("ab    ")},
      {'C', 4, 0, Value("\xC3\xA9t\xC3\xA9s")},
      {'C', 4, 0, Value(3.0)},
      {'N', 4, 0, Value("12")},
      {'D', 8, 0, Value(runtime::Date::FromYmd(2026, 1, 2))},
      {'D', 8, 0, Value(true)},
      {'L', 1, 0, Value(true)},
      {'N', 4, 0, Value()},
  };
  for (const Case& c : cases) {
    // KEPT comes before the tested column so that a refusal of X happens after a good value has
    // been stored in the same row.
    const peldll::ReportStructure shape = {peldll::ReportColumn("KEPT", 'N', 4, 0, "Kept"),
                                           peldll::ReportColumn("X", c.type, c.length, c.decimals, "X")};
    std::vector<xbase::FieldSpec> fields;
    for (const peldll::ReportColumn& column : shape)
      fields.push_back({column.name, column.type, column.length, column.decimals});
    xbase::MemTable t(fields);
    // The cases carry no verdict of their own: FitProblem gives the expected answer, and the fill
    // must agree with it.
    const bool fits = peldll::FitProblem(c.value, fields[1]).empty();
    peldll::ReportTableFill fill(t, shape);
    // The cases have no names, so the distance from the start of the array gives the index to
    // report.
    const std::string name = "case " + std::to_string(&c - cases);
    EXPECT_EQ(fill({Value(5.0), c.value}), fits) << name;
    EXPECT_EQ(fill.ok(), fits) << name;
    // The record is appended even when a value is refused, so the count is 1 either way.
    ASSERT_EQ(t.recCount(), 1u) << name;
    ASSERT_TRUE(t.goTop());
    // A refused row keeps the values before the one refused.
    EXPECT_EQ(t.fieldGet("KEPT").number(), 5.0) << name;
    // A refused column must look like one never written. Comparing with a freshly appended record
    // gives the right blank for each field type without spelling it out.
    if (!fits) {
      xbase::MemTable blank(fields);
      ASSERT_TRUE(blank.append());
      EXPECT_TRUE(runtime::ExactEqual(t.fieldGet("X"), blank.fieldGet("X"))) << name;
    }
  }
}

report::Layout StockLayout(std::vector<std::string> fields) {
  report::Layout layout;
  // The source has the alias STOCK and the file reptest.dbf; a layout field may be prefixed with
  // either.
  layout.sources.push_back(report::Source{"STOCK", "reptest.dbf"});
  layout.body.source = "STOCK";
  for (const std::string& f : fields) {
    report::Element e;
    e.kind = report::ElementKind::kField;
    e.field = f;
    layout.body.detail.elements.push_back(e);
  }
  return layout;
}

TEST(ReportShape, TheGridTheWorkTableAndTheLayoutAgree) {
  // Covers a bare name, the alias and the file's base name. The last field belongs to a source
  // other than the work table, so it must raise no problem.
  const report::Layout layout = StockLayout({"PRODUCT", "STOCK->QTY", "reptest->VALUE", "OTHER->ANYTHING"});
  EXPECT_EQ(peldll::ReportShapeProblems("Stock On Hand", StockShape(), RepTest::Description(), &layout),
            std::vector<std::string>{});
}

TEST(ReportShape, ADisagreementNamesTheReportAndTheColumn) {
  struct Case {
    const char* name;
    peldll::ReportStructure shape;
    std::vector<std::string> layoutFields;
    std::vector<std::string> problems;
  };
  // Both variants are edited by index and rely on QTY being column 2 and VALUE column 3 of
  // StockShape.
  peldll::ReportStructure narrow = StockShape();
  narrow[3].length = 10;  // VALUE N 10.2 in the grid
  peldll::ReportStructure missing = StockShape();
  missing.erase(missing.begin() + 2);  // no QTY in the grid
  // The last case keeps the shape intact, since the layout is checked against the work table.
  // QTYTOTAL begins with the real column QTY and is still reported, so names are compared whole;
  // the message drops the STOCK prefix.
  const Case cases[] = {
      {"a width differs",
       narrow,
       {"VALUE"},
       {"Stock On Hand: column VALUE is N 10.2 in the grid but N 12.2 in the work table reptest.dbf"}},
      {"the grid lacks a work-table column",
       missing,
       {},
       {"Stock On Hand: column QTY of the work table reptest.dbf is not in the grid"}},
      {"the layout prints a field the work table lacks",
       StockShape(),
       {"STOCK->QTYTOTAL", "PRICE"},
       {"Stock On Hand: the layout prints QTYTOTAL, which the work table reptest.dbf lacks",
        "Stock On Hand: the layout prints PRICE, which the work table reptest.dbf lacks"}},
  };
  for (const Case& c : cases) {
    const report::Layout layout = StockLayout(c.layoutFields);
    // The full list is compared, so an extra problem or a different order fails as well as a
    // missing one.
    EXPECT_EQ(peldll::ReportShapeProblems("Stock On Hand", c.shape, RepTest::Description(), &layout), c.problems)
        << c.name;
  }
}

}  // namespace
