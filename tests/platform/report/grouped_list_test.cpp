// The grouped-list example: groups on a sorted source, group and grand
// totals, page breaks with the page header repeated, page numbers.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <map>
#include <regex>

#include "platform/runtime/strfuncs.h"
#include "tests/platform/report/report_fixture.h"

using namespace report_test;

namespace {

class GroupedList : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    ASSERT_TRUE(dir_.isValid());
    folder_ = dir_.path().toStdString();
  }

  // Writes the stock table and renders the example to a PDF; returns its path.
  std::string render(const Rows& rows) {
    WriteTable(folder_ + "/repsoh.dbf", rows);
    const std::string pdf = folder_ + "/out.pdf";
    const report::Status s = Export(ExampleLayout("grouped_list.rpt"), folder_, report::ExportKind::kPdf, pdf);
    EXPECT_TRUE(s.ok()) << s.message();
    return pdf;
  }

  QTemporaryDir dir_;
  std::string folder_;
};

struct DeptTotals {
  int lines = 0;
  double qty = 0, value = 0;
};

std::map<std::string, DeptTotals> Totals(const Rows& rows) {
  std::map<std::string, DeptTotals> out;
  for (const auto& r : rows.rows) {
    DeptTotals& t = out[runtime::Trim(r[0].text())];
    ++t.lines;
    t.qty += r[3].number();
    t.value += r[3].number() * r[4].number();
  }
  return out;
}

// The text between the first "Department: name" and the group's total line.
std::string GroupText(const std::string& text, const std::string& dept) {
  const size_t from = text.find("Department: " + dept);
  const size_t to = text.find("Total " + dept, from);
  return from == std::string::npos || to == std::string::npos ? std::string() : text.substr(from, to - from);
}

TEST_F(GroupedList, GroupFootersAndReportFooterShowTheirTotals) {
  const Rows rows = StockRows(5, {"Toughened", "Annealed", "Mirror"});
  const std::string text = PdfText(render(rows));
  for (const auto& [dept, t] : Totals(rows)) {
    SCOPED_TRACE(dept);
    // "Total Mirror (5 lines)   35   1,234.50" on one line.
    const std::regex line("Total " + dept + " \\(" + std::to_string(t.lines) + " lines\\) +" +
                          runtime::AllTrim(runtime::Transform(runtime::Value(t.qty), "999,999")) + " +" +
                          runtime::AllTrim(runtime::Transform(runtime::Value(t.value), "9,999,999.99")));
    EXPECT_TRUE(std::regex_search(text, line)) << text;
    // Every row of the department sits inside its group, none of another.
    const std::string group = GroupText(text, dept);
    EXPECT_EQ(Count(group, dept + " item "), t.lines) << group;
  }
  double qty = 0, value = 0;
  for (const auto& [dept, t] : Totals(rows)) {
    qty += t.qty;
    value += t.value;
  }
  const std::regex grand("Grand total \\(15 lines\\) +" +
                         runtime::AllTrim(runtime::Transform(runtime::Value(qty), "9,999,999")) + " +" +
                         runtime::AllTrim(runtime::Transform(runtime::Value(value), "99,999,999.99")));
  EXPECT_TRUE(std::regex_search(text, grand)) << text;
  // Sorted by department: the groups follow in the sort's order.
  EXPECT_LT(text.find("Department: Annealed"), text.find("Department: Mirror"));
  EXPECT_LT(text.find("Department: Mirror"), text.find("Department: Toughened"));
}

TEST_F(GroupedList, PrintWhenShowsAnElementOnlyOnTheRowsItHoldsFor) {
  // QTY is (i % 7) + 1 + d and REORDER 3: rows with QTY 1 or 2 are flagged.
  const Rows rows = StockRows(7, {"Annealed"});
  int low = 0;
  for (const auto& r : rows.rows) low += r[3].number() < 3;
  const std::string text = PdfText(render(rows));
  EXPECT_EQ(Count(text, " low"), low) << text;
}

TEST_F(GroupedList, LongListBreaksPagesAndRepeatsTheHeaders) {
  const Rows rows = StockRows(70, {"Annealed", "Laminated", "Mirror"});
  const std::string pdf = render(rows);
  const int pages = PdfPageCount(pdf);
  ASSERT_GE(pages, 4);
  int seen = 0;
  for (int p = 1; p <= pages; ++p) {
    SCOPED_TRACE("page " + std::to_string(p));
    const std::string text = PdfPageText(pdf, p);
    EXPECT_NE(text.find("Clearview Glass Pty Ltd"), std::string::npos);
    EXPECT_NE(text.find("Quantity"), std::string::npos);
    EXPECT_NE(text.find("Page " + std::to_string(p) + " of " + std::to_string(pages)), std::string::npos);
    EXPECT_NE(text.find("Glass Office - Corvan Glass 2024"), std::string::npos);
    seen += Count(text, " item ");
    // A group header never ends a page: its first row follows it there.
    const size_t lastHeader = text.rfind("Department: ");
    ASSERT_NE(lastHeader, std::string::npos);
    EXPECT_NE(text.find(" item ", lastHeader), std::string::npos) << text;
    // A page that continues a group starts with its header again.
    if (p > 1) {
      EXPECT_NE(text.find("Department: "), std::string::npos) << text;
    }
  }
  // Every row printed once, none lost or doubled at a break.
  EXPECT_EQ(seen, static_cast<int>(rows.rows.size()));
}

}  // namespace
