// The stock size reports: the movement history's rows in date and time
// order with the balance after each movement (takes stand on their count,
// nothing goes below 0, other sizes stay out), its shape against the work
// table and the layout, and the stock labels' lines and rows.
#include <gtest/gtest.h>

#include "didodevo/data/documents/label.h"
#include "didodevo/data/reports/repsmove.h"
#include "didodevo/stock/stock_balances.h"
#include "didodevo/stock/windows/stock_labels.h"
#include "didodevo/stock/windows/stock_movement_history.h"
#include "platform/report/layout_json.h"
#include "tests/didodevo/stock/stock_fixture.h"
#include "tests/support/test_paths.h"

namespace didodevo::stock {
namespace {

using namespace stock_testing;
using runtime::Date;

// Reads the real layout from the source tree, so a column changed in only one of the three places
// fails here. The problems come back as a list, and comparing it with an empty one prints each of
// them on failure.
TEST(MovementHistoryShapeTest, AgreesWithTheWorkTableAndTheLayout) {
  report::Layout layout;
  const xbase::Status read =
      report::ReadLayoutFile(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repsimh.rpt", &layout);
  ASSERT_TRUE(read.ok()) << read.message();
  EXPECT_EQ(peldll::ReportShapeProblems("repsimh", MovementHistoryShape(), didodevo::REPSMOVE::Description(), &layout),
            std::vector<std::string>{});
}

// Movements are stored in mixed order for two sizes, and the report is run for size 11 alone. Size
// 12's receipt of 99 is large enough to upset every later balance if it were let in.
TEST(MovementHistory, EachMovementInDateOrderWithTheBalanceAfterIt) {
  StockFolder data;
  didodevo::STORE store;
  struct Move {
    double itemCode;
    int type;
    Date date;
    const char* time;
    double quantity;
    double order;
  };
  // Appended out of order: the history sorts by date and time.
  const Move moves[] = {
      {11, didodevo::kMoveOut, Date::FromYmd(2026, 3, 2), "10:00:00", 3, 501},
      {11, didodevo::kMoveIn, Date::FromYmd(2026, 3, 1), "09:00:00", 10, 0},
      {12, didodevo::kMoveIn, Date::FromYmd(2026, 3, 1), "09:30:00", 99, 0},
      {11, didodevo::kMoveBreak, Date::FromYmd(2026, 3, 3), "08:00:00", 9, 0},
      {11, didodevo::kMoveTake, Date::FromYmd(2026, 3, 4), "23:59:00", 12, 0},
      {11, didodevo::kMoveCut, Date::FromYmd(2026, 3, 5), "07:15:00", 2, 0},
      {11, didodevo::kMoveIn, Date::FromYmd(2026, 3, 2), "08:00:00", 1, 0},
  };
  for (const Move& m : moves) {
    AddRow(store, {{"PRODUCTREF", 3.0},
                   {"ITEMCODE", m.itemCode},
                   {"MOVETYPE", static_cast<double>(m.type)},
                   {"MOVEDATE", m.date},
                   {"MOVETIME", std::string(m.time)},
                   {"QUANTITY", m.quantity},
                   {"ORDER", m.order}});
  }
  const peldll::ReportRows got = RunMovementHistory(11);
  EXPECT_FALSE(got.aborted);
  // The balance runs 0 + 10 = 10, + 1 = 11, - 3 = 8, then 9 broken stops at 0. The take sets it to
  // 12 whatever came before, and cutting 2 leaves 10. Each movement fills just one of the in, out
  // and take columns.
  const struct {
    const char* text;
    double in, out, take, balance, order;
  } want[] = {
      {"In", 10, 0, 0, 10, 0},          // 1 March
      {"In", 1, 0, 0, 11, 0},           // 2 March, 08:00
      {"Out", 0, 3, 0, 8, 501},         // 2 March, 10:00
      {"Breakage", 0, 9, 0, 0, 0},      // more broken than held: 0, not -1
      {"Stock Take", 0, 0, 12, 12, 0},  // the count stands
      {"Cut", 0, 2, 0, 10, 0},
  };
  // This has to stop the test when it fails, because the loop below indexes the report's rows by
  // the expected count.
  ASSERT_EQ(got.rows.size(), std::size(want)) << "size 12's receipt stays out";
  const peldll::ReportStructure& shape = MovementHistoryShape();
  // Finds a cell by column name, so the checks do not depend on the order of the columns. A name
  // the shape does not have gives an empty value.
  auto at = [&](size_t row, const std::string& name) {
    for (size_t i = 0; i < shape.size(); ++i) {
      if (shape[i].name == name) return got.rows[row][i];
    }
    return runtime::Value();
  };
  for (size_t r = 0; r < std::size(want); ++r) {
    SCOPED_TRACE("row " + std::to_string(r + 1));
    EXPECT_EQ(at(r, "MOVETEXT").text(), want[r].text);
    EXPECT_EQ(at(r, "QTYIN").number(), want[r].in);
    EXPECT_EQ(at(r, "QTYOUT").number(), want[r].out);
    EXPECT_EQ(at(r, "QTYTAKE").number(), want[r].take);
    EXPECT_EQ(at(r, "BALANCE").number(), want[r].balance);
    EXPECT_EQ(at(r, "ORDER").number(), want[r].order);
    EXPECT_EQ(at(r, "ITEMCODE").number(), 11);
  }
  // Rows count from 0 here, so row 2 is the issue of 3 at 10:00, placed after the receipt at 08:00
  // on the same day.
  EXPECT_EQ(at(2, "MOVEDATE").date(), Date::FromYmd(2026, 3, 2));
  EXPECT_EQ(at(2, "MOVETIME").text(), "10:00:00");
  EXPECT_TRUE(RunMovementHistory(13).rows.empty()) << "a size without movements";
  // An abort keeps the rows read so far.
  const peldll::ReportRows cut = RunMovementHistory(11, [](unsigned position, unsigned) { return position < 3; });
  EXPECT_TRUE(cut.aborted);
  EXPECT_EQ(cut.rows.size(), 2u);
}

// Covers the way from the chosen item and size to a filled grid. The window takes both from the
// current rows of the lookup and the size list it is given, so the test makes sure that each
// stands on a row first.
TEST(MovementHistory, TheWindowIsNamedAfterTheItemAndSizeAndFillsItsGrid) {
  StockFolder data;
  windows_testing::RecordingSink sink;
  data.AddStock({{"PRODUCTREF", 3.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Clear Float")}, {"THICK", 6.0}});
  data.AddTo("PRODUCT2.dbf", {{"PRODUCTREF", 3.0}, {"ITEMCODE", 11.0}, {"HEIGHT", 1200.0}, {"WIDTH", 800.0}});
  didodevo::STORE store;
  AddRow(store, {{"PRODUCTREF", 3.0},
                 {"ITEMCODE", 11.0},
                 {"MOVETYPE", 1.0},
                 {"MOVEDATE", Date::FromYmd(2026, 3, 1)},
                 {"QUANTITY", 4.0}});
  didodevo::STOCKLOOKUP stock;
  ASSERT_TRUE(stock.seek(runtime::Value(3.0)));
  didodevo::ISTOCKSIZE sizes(3);
  ASSERT_FALSE(sizes.eof());
  REPSTOCKITEMMOVEMENTHISTORY w(nullptr, stock, sizes);
  // The title joins the thickness with two decimals, the product name and the height by width
  // without decimals.
  EXPECT_EQ(w.windowTitle(), "Stock Size Movement History - 6.00mm Clear Float - 1200 x 800");
  EXPECT_EQ(w.cReportName, "repsimh");
  // Runs the report; the table is fetched and checked only after this.
  w.ProcessButton();
  xbase::MemTable* t = w.Table();
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->keyCount(), 1u);
  ASSERT_TRUE(t->goTop());
  // A single receipt of 4 with nothing before it, so the balance equals the quantity.
  EXPECT_EQ(Num(*t, "BALANCE"), 4);
  EXPECT_EQ(runtime::Trim(t->fieldGet("MOVETEXT").text()), "In");
  EXPECT_TRUE(sink.boxes.empty());
}

// A label always has six lines here: a size without a universal number keeps an empty fifth line,
// so the bar code stays in sixth place. The bar code is the product reference padded to four
// digits followed by the item code padded to six: 3 and 11 give 0003000011. The company name is
// trimmed on both sides.
TEST(StockLabelsTest, TheLinesOfALabel) {
  const struct {
    StockLabelSize size;
    std::vector<std::string> lines;
  } cases[] = {
      {{"6.00mm Clear Float", "1200 x 800", 11, "1208", 3},
       {"Glass Co", "6.00mm Clear Float", "1200 x 800", "Item Code 11", "Universal 1208", "0003000011"}},
      {{"Channel", "5400", 204, "", 1234}, {"Glass Co", "Channel", "5400", "Item Code 204", "", "1234000204"}},
  };
  for (const auto& c : cases) EXPECT_EQ(StockLabelLines(c.size, "  Glass Co "), c.lines) << c.size.stock;
  // One form of bar code on the label, the take sheet and the station list.
  EXPECT_EQ(StockLabelLines({"x", "", 11, "", 3}, "").back(), StockBarcode(3, 11));
}

// Two items: item 3 has two sizes and a layout name of its own, item 4 has one size and no layout
// name. The size of item 4 is there to show that "every size" stops at the chosen item.
class StockLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    // The report path is pointed at the test's own folder, which is where Rows() looks for
    // Label.dbf.
    pel3dll::SetRepPath(data_.folder().path());
    data_.folder().Create(didodevo::LABEL::Description());
    data_.AddStock({{"PRODUCTREF", 3.0},
                    {"TYPE", 1.0},
                    {"PRODUCT", std::string("Clear Float")},
                    {"THICK", 6.0},
                    {"LABELFILE", std::string("../elsewhere/evil")}});
    data_.AddStock({{"PRODUCTREF", 4.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Grey")}});
    // Appended out of item-code order.
    data_.AddTo("PRODUCT2.dbf", {{"PRODUCTREF", 3.0}, {"ITEMCODE", 12.0}, {"HEIGHT", 2440.0}, {"WIDTH", 1830.0}});
    // Item code 11 is added after 12, so labels coming out as 11, 12 prove a sort and not the
    // order of entry. Only this size has a universal number, 306.
    data_.AddTo("PRODUCT2.dbf",
                {{"PRODUCTREF", 3.0}, {"ITEMCODE", 11.0}, {"HEIGHT", 1200.0}, {"WIDTH", 800.0}, {"CORVANREF", 306.0}});
    data_.AddTo("PRODUCT2.dbf", {{"PRODUCTREF", 4.0}, {"ITEMCODE", 21.0}, {"HEIGHT", 1.0}, {"WIDTH", 1.0}});
    ASSERT_TRUE(stock_.seek(runtime::Value(3.0)));
  }
  // LINE2|LINE3|LINE4|LINE5|LINE20 of every LABEL row.
  std::vector<std::string> Rows() {
    // Read as it was left: opening the work table would empty it.
    xbase::Table label;
    EXPECT_TRUE(label.open(data_.folder().path() + "Label.dbf").ok());
    std::vector<std::string> rows;
    for (bool more = label.goTop(); more && !label.eof(); more = label.skip(1)) {
      std::string row;
      // Fields are trimmed because the table pads them to their width. An empty LINE5 still gets
      // its separator, so a size without a universal number shows as "||" before the bar code.
      for (const char* c : {"LINE2", "LINE3", "LINE4", "LINE5", "LINE20"})
        row += (row.empty() ? "" : "|") + runtime::Trim(label.fieldGet(c).text());
      rows.push_back(row);
    }
    return rows;
  }

  // The folder is declared before the lookup, so it is set up before the lookup is constructed and
  // goes away after it.
  StockFolder data_;
  didodevo::STOCKLOOKUP stock_;
};

TEST_F(StockLabels, TheCurrentSizeOrEverySizeOfTheItemCopiesEach) {
  didodevo::ISTOCKSIZE sizes(3);
  // The list stands on its second row.
  ASSERT_TRUE(sizes.goTop() && sizes.skip(1) && !sizes.eof());
  // Which size stands second depends on the list's own order, which is not under test here. The
  // current item code is read instead, and the first case picks its expected text by it.
  const double current = Num(sizes, "ITEMCODE");
  // Collecting the sizes must not move the caller's list, so its record number is kept and
  // compared after each run.
  const uint32_t at = sizes.recNo();
  // The cases run in this order on the same table: two copies of one size, one copy of both sizes,
  // then no copies. The last must leave the table empty, which would fail if the rows of the
  // second run were still there.
  const struct {
    bool all;
    int copies;
    std::vector<std::string> rows;
  } cases[] = {
      {false, 2,
       std::vector<std::string>(2, current == 11 ? "6.00mm Clear Float|1200 x 800|Item Code 11|Universal 306|0003000011"
                                                 : "6.00mm Clear Float|2440 x 1830|Item Code 12||0003000012")},
      {true,
       1,
       {"6.00mm Clear Float|1200 x 800|Item Code 11|Universal 306|0003000011",
        "6.00mm Clear Float|2440 x 1830|Item Code 12||0003000012"}},
      {true, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.all ? "all, " : "current, ") + std::to_string(c.copies));
    // The return value counts the rows written, copies included: one size in two copies gives 2,
    // and two sizes in one copy also give 2.
    const int written = WriteStockLabels(StockLabelSizes(stock_, sizes, c.all), c.copies, "Glass Co");
    EXPECT_EQ(written, static_cast<int>(c.rows.size()));
    EXPECT_EQ(Rows(), c.rows) << "each run starts from an empty table";
    EXPECT_EQ(sizes.recNo(), at) << "the list keeps its place";
  }
}

TEST_F(StockLabels, TheItemsOwnLayoutOnlyFromTheLayoutsFolder) {
  // Item 3's layout name climbs out of the folder with "..", so the standard layout is used in its
  // place. Item 4, which names none, ends with the same one.
  EXPECT_EQ(StockLabelLayout(stock_), "repslab") << "a name that leaves the folder is not taken";
  didodevo::STOCKLOOKUP other;
  ASSERT_TRUE(other.seek(runtime::Value(4.0)));
  EXPECT_EQ(StockLabelLayout(other), "repslab");
}

}  // namespace
}  // namespace didodevo::stock
