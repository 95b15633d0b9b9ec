/*
 * Checks the reading of a special price CSV in two layers: text split into records of cells, then
 * records turned into priced rows and a list of problems. The splitter reports an unclosed quote
 * through its flag yet still returns the cells it has, while the price reader turns the same
 * condition into a problem line. Neither layer needs tables or a window, so the input is plain
 * strings.
 */
#include "didodevo/pricing/special_price_csv.h"

#include <gtest/gtest.h>

namespace didodevo::pricing {
namespace {

using Records = std::vector<std::vector<std::string>>;

TEST(SpecialPriceCsv, FieldsAndQuotes) {
  struct Case {
    const char* name;
    const char* text;
    Records want;
    bool ok;
  };
  const Case cases[] = {
      {"plain", "a,b,c\r\n1,2,3\r\n", {{"a", "b", "c"}, {"1", "2", "3"}}, true},
      {"no final line end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}, true},
      {"empty cells", "1,,3,\n", {{"1", "", "3", ""}}, true},
      {"quoted comma", "\"Clear, 4mm\",2\n", {{"Clear, 4mm", "2"}}, true},
      {"doubled quote", "\"6\"\" wide\",1\n", {{"6\" wide", "1"}}, true},
      {"line end in quotes", "\"two\nlines\",1\n", {{"two\nlines", "1"}}, true},
      {"open quote", "1,\"never closed\n", {{"1", "never closed\n"}}, false},
  };
  for (const Case& c : cases) {
    bool ok = true;
    EXPECT_EQ(SplitCsv(c.text, &ok), c.want) << c.name;
    EXPECT_EQ(ok, c.ok) << c.name;
  }
}

TEST(SpecialPriceCsv, BlankCellsKeepPricesAndBadLinesAreTold) {
  const CsvPriceFile f = ReadSpecialPriceCsv(
      "Client,Product,Sqs,Blocks,IGU,Tough,Sheets,IGUT\r\n"
      "123,45,10.50,,,25.00,12,\r\n"
      "\r\n"
      "123,46,\"1,5\",1,1,1,1,1\r\n"
      "abc,46,1\r\n"
      "123,4.5,1\r\n"
      "123,47,-2\r\n"
      "123,48,$7.25, 0 ,,,,,ignored\r\n"
      "99,45,3\r\n");
  ASSERT_EQ(f.rows.size(), 3u);
  const CsvPriceRow& a = f.rows[0];
  EXPECT_EQ(a.line, 2);
  EXPECT_EQ(a.client, 123);
  EXPECT_EQ(a.product, 45);
  // The prices follow the heading from its third column: index 0 is Sqs, 3 is Tough and 4 is
  // Sheets.
  EXPECT_EQ(a.prices[0], 10.5);
  EXPECT_FALSE(a.prices[1].has_value()) << "blank: unchanged, not 0";
  EXPECT_EQ(a.prices[3], 25.0);
  EXPECT_EQ(a.prices[4], 12.0);
  EXPECT_FALSE(a.prices[5].has_value());
  const CsvPriceRow& b = f.rows[1];
  EXPECT_EQ(b.line, 8);
  EXPECT_EQ(b.prices[0], 7.25);
  EXPECT_EQ(b.prices[1], 0.0) << "a 0 is a price";
  EXPECT_EQ(f.rows[2].client, 99);
  const std::vector<std::string> want = {
      "Line 4: the Sqs Cts price \"1,5\" is not a number",
      "Line 5: the client number \"abc\" is not a client number",
      "Line 6: the product number \"4.5\" is not a product number",
      "Line 7: the Sqs Cts price -2 is outside 0 to 9999.99",
  };
  EXPECT_EQ(f.problems, want);
}

TEST(SpecialPriceCsv, HeadingOnlyAndAnOpenQuote) {
  EXPECT_TRUE(ReadSpecialPriceCsv("123,45,1\n").rows.empty()) << "the first line is the heading";
  const CsvPriceFile f = ReadSpecialPriceCsv("h\n123,45,\"1\n");
  EXPECT_TRUE(f.rows.empty());
  EXPECT_EQ(f.problems, std::vector<std::string>{"Line 2: a quote is not closed"});
}

}  // namespace
}  // namespace didodevo::pricing
