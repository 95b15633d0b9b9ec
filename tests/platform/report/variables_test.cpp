// Report variables: the always-known names, the declared types a caller's
// value is taken in, and values set before or after connecting.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/report/report.h"
#include "platform/report/variables.h"
#include "platform/runtime/strfuncs.h"
#include "tests/platform/report/report_fixture.h"

using namespace report;
using runtime::Value;

namespace {

// Names match in any case. "head" needs a number from 1 up and nothing after it. The table below
// declares nothing, yet has a slot for "head12"; an unknown name gives -1.
TEST(Variables, PelfooterAndHeadNumbersAreKnownToEveryLayout) {
  const struct {
    const char* name;
    bool standard;
  } cases[] = {{"pelfooter", true}, {"PELFOOTER", true}, {"head1", true},    {"Head18", true}, {"head", false},
               {"head0", false},    {"head1a", false},   {"heading", false}, {"footer", false}};
  for (const auto& c : cases) EXPECT_EQ(IsStandardVariable(c.name), c.standard) << c.name;
  VariableTable table;
  EXPECT_GE(table.slot("head12"), 0);
  EXPECT_EQ(table.slot("heading"), -1);
  EXPECT_EQ(table.value(table.slot("head12")).text(), "");  // nobody set it
}

TEST(Variables, ADeclaredVariableTakesTheCallersValueInItsType) {
  VariableTable table({{"rate", 'N', "10"}, {"due", 'D', ""}, {"paid", 'L', "F"}, {"note", 'C', "x"}});
  EXPECT_EQ(table.value(table.slot("rate")).number(), 10);
  table.set("RATE", Value("12.5"));
  EXPECT_EQ(table.value(table.slot("rate")).number(), 12.5);
  // Day first: 31 could not be a month.
  table.set("due", Value("31/01/2024"));
  EXPECT_EQ(table.value(table.slot("due")).date(), runtime::Date::FromYmd(2024, 1, 31));
  table.set("paid", Value("Y"));
  EXPECT_TRUE(table.value(table.slot("paid")).logic());
  table.set("note", Value(3.5));
  EXPECT_EQ(table.value(table.slot("note")).text(), "3.50");
  // An always-known variable keeps what the caller gives.
  table.set("head12", Value(42.0));
  // Still a number, although an unset one reads as empty text.
  EXPECT_EQ(table.value(table.slot("head12")).number(), 42);
}

TEST(Variables, ValuesSetBeforeConnectingAndChangedAfterShow) {
  report_test::EnsureApp();
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  report_test::WriteTable(folder + "/repsoh.dbf", report_test::StockRows(1, {"Annealed"}));
  Report r;
  ASSERT_TRUE(r.open(report_test::ExampleLayout("grouped_list.rpt"), folder).ok());
  r.setVariable("head1", Value("Before"));
  ASSERT_TRUE(r.connect().ok());
  // Renders anew on each call and takes the first item of the first page, where this layout prints
  // head1. EXPECT is used because ASSERT cannot return from a lambda that gives a value.
  auto heading = [&] {
    Document doc;
    EXPECT_TRUE(r.render(&doc).ok());
    return runtime::AllTrim(std::get<TextItem>(doc.pages.front().items.front()).text);
  };
  EXPECT_EQ(heading(), "Before");
  // No second connect is needed: the next render takes the new value.
  r.setVariable("HEAD1", Value("After"));
  EXPECT_EQ(heading(), "After");
}

}  // namespace
