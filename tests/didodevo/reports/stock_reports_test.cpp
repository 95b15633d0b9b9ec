// The stock reports of the Stock bar over one small folder: the stock take
// sheet's lines, the stock on hand with real volumes and values, the stock
// list of a cutting station with its carried balances, the re-order
// proposals and printed lines, and the usage in and out by month. None of
// them writes the ledger.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/reports/repprice.h"
#include "peldll/tables/reports.h"
#include "peldll/tables/supplier.h"
#include "didodevo/data/reports/repsoh.h"
#include "didodevo/data/reports/repssale.h"
#include "didodevo/stock/stock_balances.h"
#include "didodevo/purchasing/windows/goods_on_order.h"
#include "didodevo/reports/windows/stock_on_hand.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/purchasing/windows/stock_reorder.h"
#include "didodevo/reports/windows/stock_sales_rates.h"
#include "didodevo/reports/windows/stock_special_prices.h"
#include "didodevo/reports/windows/stock_station_list.h"
#include "didodevo/reports/windows/stock_take_sheet.h"
#include "didodevo/reports/windows/stock_usage_report.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/graphs/report_centre_graph.h"
#include "platform/report/layout_json.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/pdf_text.h"
#include "tests/didodevo/stock/stock_fixture.h"
#include "tests/support/failed_read_sweep.h"
#include "tests/support/test_paths.h"

namespace didodevo::reports {
namespace stock_reports_test {

using namespace stock_testing;
using runtime::Date;
using runtime::Value;

// Sheets 6 mm Clear Float (3): size 11 1200 x 800 with a take of 10 on
// 1 May and 12 out on 1 June (stored -2), inactive size 12; Lengths
// Aluminium Bar (5): size 31 of 2400 with a balance of 5; Units Silicone
// (4) holding 7, counted on 30 June; an inactive sheet item (6).
class StockReportsFolder : public StockFolder {
 public:
  // Each test builds its own copy of this folder, so the rows a test adds stay its own. Sizes go
  // in before the ledger rows, since Level looks up a size's PRODUCTREF by its item code and would
  // store 0 for a size not yet there.
  StockReportsFolder() {
    folder().Create(didodevo::STATION::Description());
    // The work tables in the folder of their own.
    pel3dll::SetRepPath(folder().path());
    // Its levels carry no price, so Stock On Hand costs the sheets at PURCHASE: 10 pieces x 0.96
    // m2 = 9.6 m2, and 9.6 x 20 = 192.
    AddStock({{"PRODUCTREF", 3.0},
              {"TYPE", 1.0},
              {"PRODUCT", std::string("Clear Float")},
              {"THICK", 6.0},
              {"DEPART", 1.0},
              {"PURCHASE", 20.0},
              {"STATIONREF", 7.0}});
    // A unit has no size row: its quantity and its re-order levels stand on the item itself. Stock
    // On Hand values it at STAKEVAL, 7 x 4.5 = 31.5, and the re-order list proposes 12 - (7 + 1) =
    // 4.
    AddStock({{"PRODUCTREF", 4.0},
              {"TYPE", 2.0},
              {"PRODUCT", std::string("Silicone")},
              {"QUANTITY", 7.0},
              {"MINQTY", 2.0},
              {"MAXQTY", 12.0},
              {"REORDER", 8.0},
              {"ONORDER", 1.0},
              {"STAKEVAL", 4.5},
              {"STATIONREF", 7.0}});
    // STATIONT alone names station 7, so the bar shows that a station's list goes by the item's
    // type as well as by its station. PURCHASE of 3 is its cost wherever no level price applies.
    AddStock({{"PRODUCTREF", 5.0},
              {"TYPE", 4.0},
              {"PRODUCT", std::string("Aluminium Bar")},
              {"DEPART", 2.0},
              {"PURCHASE", 3.0},
              {"STATIONT", 7.0}});
    // The inactive flag is on the item and not on its size 41. The stock take sheet lists the size
    // only when inactive stock is asked for, while the re-order list shows it with nothing
    // proposed.
    AddStock({{"PRODUCTREF", 6.0},
              {"TYPE", 1.0},
              {"PRODUCT", std::string("Old Bronze")},
              {"INACTIVE", true},
              {"STATIONREF", 7.0}});
    // QUANTITY repeats the last balance stored in the ledger below. The re-order list works from
    // this row, and the dated reports from the ledger, so a change to one of them needs the other
    // changed to match.
    AddTo("PRODUCT2.dbf", {{"PRODUCTREF", 3.0},
                           {"ITEMCODE", 11.0},
                           {"HEIGHT", 1200.0},
                           {"WIDTH", 800.0},
                           {"QUANTITY", -2.0},
                           {"MINQTY", 4.0},
                           {"MAXQTY", 10.0},
                           {"REORDER", 5.0}});
    // Inactive by its own flag under an active item. The stock take sheet leaves it out unless
    // asked, but the station list shows it with its balance of 5.
    AddTo("PRODUCT2.dbf", {{"PRODUCTREF", 3.0},
                           {"ITEMCODE", 12.0},
                           {"HEIGHT", 2440.0},
                           {"WIDTH", 1830.0},
                           {"QUANTITY", 5.0},
                           {"INACTIVE", true}});
    // 5 in stock is above the re-order level of 2, so the re-order list shows this size only when
    // all stock is asked for.
    AddTo("PRODUCT2.dbf",
          {{"PRODUCTREF", 5.0}, {"ITEMCODE", 31.0}, {"LENGTH", 2400.0}, {"QUANTITY", 5.0}, {"REORDER", 2.0}});
    // No quantity and no ledger row: a size that never moved still has to come out as 0.
    AddTo("PRODUCT2.dbf", {{"PRODUCTREF", 6.0}, {"ITEMCODE", 41.0}, {"HEIGHT", 1000.0}, {"WIDTH", 1000.0}});
    Level(11, Date::FromYmd(2026, 5, 1), didodevo::kMoveTake, 10, 10);
    // Stored stale: the rule gives 10 - 12 = -2, never below 0.
    Level(11, Date::FromYmd(2026, 6, 1), didodevo::kMoveOut, 12, -2);
    Level(12, Date::FromYmd(2026, 5, 1), didodevo::kMoveTake, 5, 5);
    // The price of 2.5 on this receipt outranks the item's PURCHASE of 3: 5 bars of 2.4 m are 12
    // m, worth 12 x 2.5 = 30.
    Level(31, Date::FromYmd(2026, 5, 3), didodevo::kMoveIn, 5, 5, 2.5);
    // The count of a unit is a row of the Store table and not of the size ledger. Its date
    // matters: Stock On Hand of 30 June finds the 7, that of 29 June finds no quantity.
    AddTo("Store.dbf", {{"PRODUCTREF", 4.0},
                        {"MOVETYPE", static_cast<double>(didodevo::kMoveTake)},
                        {"MOVEDATE", Date::FromYmd(2026, 6, 30)},
                        {"QUANTITY", 7.0}});
  }
  // A ledger row of the item: the quantity in the type's column.
  void Level(double itemCode, Date day, int type, double quantity, double balance = 0, double price = 0) {
    // The whole table is read with no index set. An item code that no size has leaves the
    // reference at 0, and of two sizes with one code the later would win.
    didodevo::STOCKSIZE sizes;
    double ref = 0;
    for (sizes.goTop(); !sizes.eof(); sizes.skip(1))
      if (Num(sizes, "ITEMCODE") == itemCode) ref = Num(sizes, "PRODUCTREF");
    // Any type other than a take, a receipt or a cut lands in STOCKOUT.
    const char* column = type == didodevo::kMoveTake  ? "STOCKTAKE"
                         : type == didodevo::kMoveIn  ? "STOCKIN"
                         : type == didodevo::kMoveCut ? "STOCKCUT"
                                                      : "STOCKOUT";
    didodevo::STOCKLVL ledger;
    // The balance is stored just as the caller gives it and is not worked out from the quantity,
    // which is what lets the fixture hold a stale -2. Left out, balance and price are 0.
    AddRow(ledger, {{"PRODUCTREF", ref},
                    {"ITEMCODE", itemCode},
                    {"LEVELDATE", day},
                    {"MOVETYPE", static_cast<double>(type)},
                    {column, quantity},
                    {"STOCKBAL", balance},
                    {"STOCKPRICE", price}});
  }
};

// A number without trailing zeros: 4.5, 12, -9.6.
std::string Plain(double n) {
  // Twelve significant digits are enough for each figure here and hide the rounding of a product
  // such as 12 x 0.96, which then reads 11.52.
  std::ostringstream s;
  s << std::setprecision(12) << n;
  return s.str();
}

// The rows as "column=value" texts of the named columns.
std::vector<std::string> Texts(const peldll::ReportStructure& shape, const peldll::ReportRows& rows,
                               const std::vector<std::string>& columns) {
  // The texts follow the order of the names asked for, not that of the shape. Cell i of a row
  // belongs to column i of the shape. A name the shape lacks adds nothing to the text, so a
  // misspelt column shows up as a missing part.
  std::vector<std::string> out;
  for (const peldll::ReportRow& row : rows.rows) {
    std::string line;
    for (const std::string& name : columns) {
      for (size_t i = 0; i < shape.size(); ++i) {
        if (shape[i].name != name) continue;
        const Value& v = row[i];
        // Text is trimmed at both ends, so a padded " 6.00 mm" compares as "6.00 mm" and an empty
        // size reads "SIZE=". The space goes before each part but the first.
        line +=
            (line.empty() ? "" : " ") + name + "=" + (v.isNumber() ? Plain(v.number()) : runtime::AllTrim(v.text()));
      }
    }
    out.push_back(line);
  }
  return out;
}

// The thickness is padded on the left, so 6 and 10 line up. A barcode is the product reference in
// four digits, then the item code in six: 3 and 11 give 0003 and 000011. A unit has item code 0,
// hence its six zeros.
TEST(StockReportTexts, ThicknessAndBarcode) {
  EXPECT_EQ(stock::ThickText(6), " 6.00 mm");
  EXPECT_EQ(stock::ThickText(10), "10.00 mm");
  EXPECT_EQ(stock::StockBarcode(3, 11), "0003000011");
  EXPECT_EQ(stock::StockBarcode(1234, 0), "1234000000");
}

TEST(StockTakeSheet, LinesFollowTheChoices) {
  StockReportsFolder data;
  // No row of the fixture is dated later, and the count of the units falls on this very day, so
  // the cases also show that the day asked for is included.
  const Date june = Date::FromYmd(2026, 6, 30);
  const struct {
    const char* name;
    // In order: the stock type, the day, the last stock take only, inactive stock too, negative
    // levels shown as they are. Flags left out are false.
    StockSheetCriteria criteria;
    // In order: the description, the size, the barcode, the quantity. The thickness leads the
    // description only where the item has one: "6.00mm Clear Float", but "Old Bronze" and
    // "Silicone".
    std::vector<StockSheetLine> lines;
  } cases[] = {
      {"the latest row, negative as 0, inactive left out",
       {1, june},
       {{"6.00mm Clear Float", "1200 x 800", "0003000011", 0}}},
      {"a negative level shown",
       {1, june, false, false, true},
       {{"6.00mm Clear Float", "1200 x 800", "0003000011", -2}}},
      {"the last stock take", {1, june, true}, {{"6.00mm Clear Float", "1200 x 800", "0003000011", 10}}},
      {"before the out", {1, Date::FromYmd(2026, 5, 15)}, {{"6.00mm Clear Float", "1200 x 800", "0003000011", 10}}},
      {"before any row", {1, Date::FromYmd(2026, 4, 1)}, {{"6.00mm Clear Float", "1200 x 800", "0003000011", 0}}},
      {"inactive items and sizes",
       {1, june, false, true},
       {{"6.00mm Clear Float", "1200 x 800", "0003000011", 0},
        {"6.00mm Clear Float", "2440 x 1830", "0003000012", 5},
        {"Old Bronze", "1000 x 1000", "0006000041", 0}}},
      {"Laminated reads the sheets", {12, june}, {{"6.00mm Clear Float", "1200 x 800", "0003000011", 0}}},
      {"units whole, six zeros", {2, june}, {{"Silicone", "", "0004000000", 7}}},
      {"lengths by their length", {4, june}, {{"Aluminium Bar", "2400", "0005000031", 5}}},
  };
  for (const auto& c : cases) EXPECT_EQ(StockSheetLines(c.criteria), c.lines) << c.name;
  // The result is the number of lines written. It has to be checked here, since opening the work
  // table through its class below empties it and the line could not be read back.
  EXPECT_EQ(WriteStockTakeSheet(StockSheetLines({2, june})), 1);
  didodevo::REPPRICE sheet;
  EXPECT_EQ(sheet.recCount(), 0u) << "emptied when opened";
}

// Cost, metres and value come by different roads for each kind of stock: sheets by area, lengths
// by metres, units by the piece.
TEST(StockOnHand, RowsValuesAndVolumes) {
  StockReportsFolder data;
  const Date june = Date::FromYmd(2026, 6, 30);
  // Only these columns are compared, so a change in another column of the shape does not disturb
  // the cases.
  const std::vector<std::string> columns{"STOCKNAME", "SIZE", "PIECES", "COST", "METRES", "VALUE", "MAXQTY"};
  const struct {
    const char* name;
    // In order: the day, the last stock take only, zero balances too, the stock types, the
    // departments. An empty list of types or departments leaves nothing out.
    OnHandCriteria criteria;
    // In the first case the sheet is missing because 10 - 12 counts as 0 and zero balances are not
    // asked for. In the department case the bar has a receipt but no take, so it shows 0 pieces,
    // and its cost is the PURCHASE of 3 instead of the receipt's 2.5.
    std::vector<std::string> rows;
  } cases[] = {
      {"nothing in stock of the sheet; the length at its level price; the units counted on the day",
       {june},
       {"STOCKNAME=Silicone SIZE= PIECES=7 COST=4.5 METRES=7 VALUE=31.5 MAXQTY=12",
        "STOCKNAME=Aluminium Bar SIZE=2400 PIECES=5 COST=2.5 METRES=12 VALUE=30 MAXQTY=0"}},
      {"the sheet's last take: real area 1200 x 800 = 0.96 m2 a piece",
       {june, true, false, {1}},
       {"STOCKNAME=Clear Float SIZE=1200 x 800 PIECES=10 COST=20 METRES=9.6 VALUE=192 MAXQTY=10"}},
      {"a zero balance listed when asked, value empty",
       {june, false, true, {1}},
       {"STOCKNAME=Clear Float SIZE=1200 x 800 PIECES=0 COST=20 METRES=0 VALUE=0 MAXQTY=10"}},
      {"units without a take on the day keep no quantities",
       {Date::FromYmd(2026, 6, 29), false, false, {2}},
       {"STOCKNAME=Silicone SIZE= PIECES=0 COST=4.5 METRES=0 VALUE=0 MAXQTY=0"}},
      {"by department",
       {june, true, true, {}, {2}},
       {"STOCKNAME=Aluminium Bar SIZE=2400 PIECES=0 COST=3 METRES=0 VALUE=0 MAXQTY=0"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Texts(OnHandShape(), RunStockOnHand(c.criteria, peldll::NoProgress), columns), c.rows) << c.name;
  }
}

TEST(StockOnHand, ALevelPriceStandsForItsOwnSizeOnly) {
  StockReportsFolder data;
  // A second bar, listed after the priced 2400, with a level of no price.
  data.AddTo("PRODUCT2.dbf", {{"PRODUCTREF", 5.0}, {"ITEMCODE", 32.0}, {"LENGTH", 3000.0}, {"QUANTITY", 4.0}});
  // No price is given, so it is stored as 0 and the cost has to come from the item's PURCHASE of
  // 3.
  data.Level(32, Date::FromYmd(2026, 5, 3), didodevo::kMoveIn, 4, 4);
  const std::vector<std::string> columns{"STOCKNAME", "SIZE", "PIECES", "COST", "METRES", "VALUE"};
  // Both bars come to 12 metres, 5 x 2.4 and 4 x 3.0, so only the cost can tell their values
  // apart. The second is 12 x 3 = 36; with the first bar's 2.5 carried over it would be 30.
  EXPECT_EQ(Texts(OnHandShape(),
                  RunStockOnHand({Date::FromYmd(2026, 6, 30), false, false, {4}, {}}, peldll::NoProgress), columns),
            (std::vector<std::string>{
                "STOCKNAME=Aluminium Bar SIZE=2400 PIECES=5 COST=2.5 METRES=12 VALUE=30",
                "STOCKNAME=Aluminium Bar SIZE=3000 PIECES=4 COST=3 METRES=12 VALUE=36",
            }))
      << "the 3000 bar at the item's purchase cost, not the 2400's level price";
}

// Holds three descriptions of one report together: the columns the code fills, the fields of the
// work table and the fields the printed layout names. A column changed in one of them has to be
// changed in the others.
TEST(StockOnHand, ShapeAgreesWithItsLayout) {
  report::Layout layout;
  ASSERT_TRUE(report::ReadLayoutFile(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repsoh.rpt", &layout).ok());
  std::vector<std::string> problems =
      peldll::ReportShapeProblems("repsoh", OnHandShape(), didodevo::REPSOH::Description(), &layout);
  // The work table's on-hand QUANTITY is the re-order sheet's; its THICK is wider.
  std::erase_if(problems, [](const std::string& p) {
    // The match is on the text of the problem, so each problem that mentions QUANTITY or THICK is
    // dropped, whatever it says about them.
    return p.find("QUANTITY") != std::string::npos || p.find("THICK") != std::string::npos;
  });
  // Compared with an empty list instead of asking for empty(), so a failure prints the problems
  // that are left.
  EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST(StationStockList, ListsTheStationsSheetsWithCarriedBalancesAndWritesNothing) {
  StockReportsFolder data;
  {
    // The block closes the station table before the lists are run.
    didodevo::STATION stations;
    AddRow(stations, {{"STATIONREF", 7.0}, {"DESCRIPT", std::string("Cutting Table")}, {"STATTYPE", std::string("1")}});
    AddRow(stations, {{"STATIONREF", 8.0}, {"DESCRIPT", std::string("Toughening")}, {"STATTYPE", std::string("3")}});
  }
  // The kind is matched against STATTYPE, so of the two stations only the Cutting Table counts.
  EXPECT_EQ(StationsOfKind("1").size(), 1u);
  // PRICE holds the carried balance of the size, not money: 0 for size 11, where 10 - 12 stops at
  // 0, and 5 for size 12.
  const std::vector<std::string> columns{"ITEM", "THICK", "SIZE", "BARCODE", "PRICE"};
  // The Lengths item uses the station for toughening only, but is no sheet;
  // the units and the inactive sheet are never listed.
  EXPECT_EQ(Texts(StationListShape(), RunStationList(7, Date::FromYmd(2026, 6, 30), peldll::NoProgress), columns),
            (std::vector<std::string>{
                "ITEM=Clear Float THICK=6.00 mm SIZE=1200 x 800 BARCODE=0003000011 PRICE=0",
                "ITEM=Clear Float THICK=6.00 mm SIZE=2440 x 1830 BARCODE=0003000012 PRICE=5",
            }));
  // No item of the fixture names station 8, which gives an empty list and no fallback to other
  // stock.
  EXPECT_TRUE(RunStationList(8, Date::FromYmd(2026, 6, 30), peldll::NoProgress).rows.empty());
  // Read in the order the rows were added. The stale -2 is the telling one: the list works it out
  // as 0, so a list that posted its balances would leave 0 here.
  didodevo::STOCKLVL ledger;
  std::vector<double> stored;
  for (ledger.goTop(); !ledger.eof(); ledger.skip(1)) stored.push_back(Num(ledger, "STOCKBAL"));
  EXPECT_EQ(stored, (std::vector<double>{10, -2, 5, 5})) << "the ledger is read, never posted";
}

TEST(StationStockList, ATougheningStationListsItsSheets) {
  StockReportsFolder data;
  // STATIONREF is another station's number, so the sheet can reach station 9 through STATIONT
  // alone. This test adds no STATION row for 9; the list goes by the numbers on the stock.
  data.AddStock(
      {{"PRODUCTREF", 8.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Grey")}, {"STATIONREF", 1.0}, {"STATIONT", 9.0}});
  // The size has no ledger row, and it is listed all the same.
  data.AddTo("PRODUCT2.dbf", {{"PRODUCTREF", 8.0}, {"ITEMCODE", 81.0}, {"HEIGHT", 600.0}, {"WIDTH", 400.0}});
  EXPECT_EQ(Texts(StationListShape(), RunStationList(9, Date::FromYmd(2026, 6, 30), peldll::NoProgress), {"BARCODE"}),
            std::vector<std::string>{"BARCODE=0008000081"});
}

TEST(StockReorder, ProposalsAndPrintedLines) {
  StockReportsFolder data;
  // Negative figures stop at 0 and others pass through. ONHAND shows the effect: a stock of -2
  // reads 0, though the proposal still counts the -2.
  EXPECT_EQ(purchasing::SETZEROMINIMUM(-3), 0);
  EXPECT_EQ(purchasing::SETZEROMINIMUM(4), 4);
  EXPECT_EQ(purchasing::COLORWIP(), QColor(0, 205, 0));
  const std::vector<std::string> columns{"SIZE", "QUANTITY", "METRES", "ONHAND", "MINIMUM", "ITEMCODE"};
  const struct {
    const char* name;
    // The proposal is MAXQTY less what is in stock and on order. METRES follows from it: the area
    // for sheets, the quantity itself for units.
    int type;
    // When false, stock above its re-order level is left out. Size 41 stays in the list with
    // false, as its 0 in stock is not above its level of 0.
    bool all;
    std::vector<std::string> rows;
  } cases[] = {
      {"a negative stock raises the proposal: 10 - (-2 + 0) = 12, 12 x 0.96 m2",
       1,
       false,
       {"SIZE=1200 x 800 QUANTITY=12 METRES=11.52 ONHAND=0 MINIMUM=4 ITEMCODE=11",
        "SIZE=1000 x 1000 QUANTITY=0 METRES=0 ONHAND=0 MINIMUM=0 ITEMCODE=41"}},
      {"tough sheets read the sheets",
       5,
       false,
       {"SIZE=1200 x 800 QUANTITY=12 METRES=11.52 ONHAND=0 MINIMUM=4 ITEMCODE=11",
        "SIZE=1000 x 1000 QUANTITY=0 METRES=0 ONHAND=0 MINIMUM=0 ITEMCODE=41"}},
      {"all stock: above its re-order level, nothing proposed",
       4,
       true,
       {"SIZE=2400 QUANTITY=0 METRES=0 ONHAND=5 MINIMUM=0 ITEMCODE=31"}},
      {"above its re-order level", 4, false, {}},
      {"units: metres are the quantity, no size",
       2,
       false,
       {"SIZE= QUANTITY=4 METRES=4 ONHAND=7 MINIMUM=2 ITEMCODE=0"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Texts(purchasing::ReorderShape(), purchasing::RunReorder(c.type, c.all, peldll::NoProgress), columns),
              c.rows)
        << c.name;
  }

  // The printed lines: only quantities above 0, as edited.
  std::vector<xbase::FieldSpec> fields;
  // The memory table takes its fields from the report's own shape, so it can be filled from a run
  // and its quantities then edited as they are in the window.
  for (const peldll::ReportColumn& c : purchasing::ReorderShape())
    fields.push_back({c.name, c.type, c.length, c.decimals});
  xbase::MemTable rows(fields);
  ASSERT_TRUE(
      peldll::FillReportTable(rows, purchasing::ReorderShape(), purchasing::RunReorder(1, false, peldll::NoProgress)));
  ASSERT_TRUE(rows.goTop());
  // This is the row of size 11, proposed at 12. The other row, size 41, already stands at 0, so no
  // line is left to print.
  ASSERT_TRUE(rows.fieldPut("QUANTITY", Value(0.0)));
  EXPECT_TRUE(purchasing::ReorderLines(rows, 1).empty()) << "an edited 0 is not printed";
  ASSERT_TRUE(rows.fieldPut("QUANTITY", Value(3.0)));
  // The last row is size 41. With 2 here and 3 in the first row there are two lines to print.
  ASSERT_TRUE(rows.goBottom());
  ASSERT_TRUE(rows.fieldPut("QUANTITY", Value(2.0)));
  // The table stands on its last row at this point, yet both rows come back, the first one first:
  // the lines are gathered from the whole table and not from the current row on.
  const std::vector<purchasing::ReorderLine> lines = purchasing::ReorderLines(rows, 1);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size, "1200 x 800");
  EXPECT_EQ(lines[0].order, 3);
  // The same rows read as type 3; only the type passed in decides whether the size is printed.
  EXPECT_EQ(purchasing::ReorderLines(rows, 3)[0].size, "") << "manufactured stock prints no size";
  EXPECT_EQ(purchasing::WriteReorderSheet(lines), 2);
}

TEST(StockReorder, RowsGoToAPurchaseOrderInOneChange) {
  StockReportsFolder data;
  data.folder().Create(didodevo::PURCHASEORDER::Description());
  data.folder().Create(didodevo::PITEMS::Description());
  {
    didodevo::GLASS glass;
    // The last purchase order number given out. A new order takes the next one, 501.
    AddRow(glass, {{"PREFNUM", 500.0}});
  }
  // The last line number given out, so the two lines of the first transfer become 901 and 902.
  data.Settings({{"DELREF", 900.0}});
  windows_testing::RecordingSink sink;
  // In order: quantity, metres, item code, product reference, height, width. Item code 0 marks a
  // unit, whose amount on order is kept on the item and not on a size.
  const std::vector<purchasing::ReorderRow> rows{{12, 11.52, 11, 3, 1200, 800}, {4, 4, 0, 4, 0, 0}};
  // The rows standing: a change given up leaves its appended rows deleted.
  auto live = [](xbase::DataServer& t) {
    uint32_t n = 0;
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) n += t.deleted() ? 0 : 1;
    return n;
  };
  // The tables are opened anew at each call, so the counts are of what is stored at that moment.
  // The first is of orders, the second of their lines.
  auto counts = [&] {
    didodevo::PURCHASEORDER po;
    didodevo::PITEMS items;
    return std::pair{live(po), live(items)};
  };
  // Refusals first: nothing is written by any of them.
  const struct {
    const char* name;
    // -1 asks for a new order and needs a supplier; any other number has to be an order that
    // exists.
    int choice;
    double supplier;
    bool holdSize;
    // Null where only the fact of a message is checked and not its words.
    const char* told;
  } refused[] = {
      {"a new order without a supplier", -1, 0, false, "Purchase Order: -1 Not Found."},
      {"an order that is not there", 77, 12, false, "Purchase Order: 77 Not Found."},
      {"a size held elsewhere", -1, 12, true, nullptr},
  };
  for (const auto& r : refused) {
    sink.boxes.clear();
    // Declared outside the if, so the server that holds the lock lives on through the transfer
    // below.
    didodevo::STOCKSIZE other;
    if (r.holdSize) {
      ASSERT_TRUE(other.setOrder("ITEMCODE") && other.seek(Value(11.0)));
      // The transfer has to raise ONORDER on this size. With the row held by another server it
      // cannot, and the order and the lines must be given up with it.
      ASSERT_TRUE(peldll::LockRow(other.table()));
    }
    EXPECT_EQ(purchasing::TransferReorderRows(rows, r.choice, r.supplier, false), 0) << r.name;
    // Let go before the transfer that is meant to succeed, which changes this same row.
    if (r.holdSize) (void)peldll::Release(other.table());
    EXPECT_EQ(counts(), (std::pair<uint32_t, uint32_t>{0, 0})) << r.name;
    ASSERT_FALSE(sink.boxes.empty()) << r.name;
    if (r.told) {
      EXPECT_EQ(sink.boxes.back().text, r.told) << r.name;
    }
    // A refused transfer must not use up an order number, or the first good one below would not be
    // 501.
    didodevo::GLASS glass;
    EXPECT_EQ(Num(glass, "PREFNUM"), 500) << r.name << ": the counter as it was";
  }

  sink.boxes.clear();
  // The last argument is true here, and the notes checked below say "Toughened".
  const double number = purchasing::TransferReorderRows(rows, -1, 12, true);
  EXPECT_EQ(number, 501);
  EXPECT_TRUE(sink.boxes.empty()) << (sink.boxes.empty() ? "" : sink.boxes.front().text);
  didodevo::PURCHASEORDER po;
  ASSERT_TRUE(po.setOrder("PPREFNUM") && po.seek(Value(501.0)));
  EXPECT_EQ(Num(po, "SREFNUM"), 12);
  EXPECT_EQ(po.fieldGet("DATEENT").date(), Date::Today());
  didodevo::PITEMS items;
  std::vector<std::string> lines;
  for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1)) {
    // The transfer given up over the held size may have left deleted rows in this table; they are
    // no lines of the order.
    if (items.deleted()) continue;
    lines.push_back(Plain(Num(items, "PREFNUM")) + " " + Plain(Num(items, "DELREF")) + " " +
                    Plain(Num(items, "ITEMCODE")) + " " + Plain(Num(items, "QUANT")) + " " +
                    Plain(Num(items, "METRES")) + " " + Plain(Num(items, "SREFNUM")) + " " +
                    runtime::AllTrim(items.fieldGet("NOTES").text()));
  }
  // In order: order, line number, item code, quantity, metres, supplier, note. The supplier is the
  // one passed in, copied to each line. The thickness closes the note only for the sheet, since
  // the unit has none.
  EXPECT_EQ(lines, (std::vector<std::string>{"501 901 11 12 11.52 12 Please Supply: Clear Float - Toughened  - 6.00mm",
                                             "501 902 0 4 4 12 Please Supply: Silicone - Toughened"}));
  didodevo::STOCKSIZE sizes;
  ASSERT_TRUE(sizes.setOrder("ITEMCODE") && sizes.seek(Value(11.0)));
  // The size had nothing on order before, so this is the 12 of its row alone.
  EXPECT_EQ(Num(sizes, "ONORDER"), 12);
  didodevo::STOCKLOOKUP stock;
  ASSERT_TRUE(stock.seek(Value(4.0)));
  EXPECT_EQ(Num(stock, "ONORDER"), 5) << "1 on order before";
  // Into the same order again: no new header.
  EXPECT_EQ(purchasing::TransferReorderRows({{2, 2, 0, 4, 0, 0}}, 501, 0, false), 501);
  // The order is still one and its lines are now three. Supplier 0 is accepted because the order
  // exists and has its own.
  EXPECT_EQ(counts(), (std::pair<uint32_t, uint32_t>{1, 3}));

  // A quantity edited to 0 or below orders nothing and moves nothing on order.
  sink.boxes.clear();
  // With no row left to order the result is 0, as for a refusal, although order 501 exists.
  EXPECT_EQ(purchasing::TransferReorderRows({{0, 0, 11, 3, 1200, 800}, {-3, 0, 0, 4, 0, 0}}, 501, 0, false), 0);
  EXPECT_EQ(counts(), (std::pair<uint32_t, uint32_t>{1, 3})) << "no line for nothing";
  ASSERT_FALSE(sink.boxes.empty());
  EXPECT_EQ(sink.boxes.back().text, "No Stock Detected.");
  // The rows are judged one by one: the -3 is passed over and the row after it is still ordered.
  EXPECT_EQ(purchasing::TransferReorderRows({{-3, 0, 0, 4, 0, 0}, {1, 0.96, 11, 3, 1200, 800}}, 501, 0, false), 501);
  EXPECT_EQ(counts(), (std::pair<uint32_t, uint32_t>{1, 4})) << "only the row to order";
  didodevo::STOCKSIZE after;
  ASSERT_TRUE(after.setOrder("ITEMCODE") && after.seek(Value(11.0)));
  // 12 from the first transfer and 1 from the last.
  EXPECT_EQ(Num(after, "ONORDER"), 13);
  didodevo::STOCKLOOKUP item;
  ASSERT_TRUE(item.seek(Value(4.0)));
  // 1 at the start, 4 from the first transfer and 2 from the second. Had the -3 been counted, it
  // would be 4.
  EXPECT_EQ(Num(item, "ONORDER"), 7) << "the 2 ordered above, not taken back by the -3";
}

// Purchase order 41 of supplier 8 (two lines, one received), 42 of
// supplier 9 not received, one line of a supplier no one has.
TEST(GoodsOnOrder, TheItemsReceivedOrNotWithTheirSuppliersPrintToPdf) {
  StockReportsFolder data;
  data.folder().Create(didodevo::PITEMS::Description());
  data.folder().Create(peldll::Supplier::Description());
  {
    peldll::Supplier suppliers;
    AddRow(suppliers,
           {{"SREFNUM", 8.0}, {"SUPPNAME", std::string("Pilkington Supply")}, {"PHONE", std::string("02 9999 1111")}});
    AddRow(suppliers, {{"SREFNUM", 9.0}, {"SUPPNAME", std::string("Viridian")}, {"PHONE", std::string("03 5555")}});
    didodevo::PITEMS items;
    // The description is 24 characters and 20 x's, 44 in all. Cut to 30 it keeps six x's, which is
    // what the rows below expect.
    AddRow(items, {{"PREFNUM", 41.0},
                   {"SREFNUM", 8.0},
                   {"DESCRIPT", std::string("6mm Clear Float sheets, " + std::string(20, 'x'))},
                   {"UCOST", 20.5},
                   {"ITOTAL", 205.0},
                   {"LENGTH", 2440.0},
                   {"WIDTH", 1830.0},
                   {"UNIT", 1.0},
                   {"PRODTYPE", 1.0}});
    // RECDATE is what makes a line received; the other three lines have none. Order 41 therefore
    // shows up in both reports, with a different line in each.
    AddRow(items, {{"PREFNUM", 41.0},
                   {"SREFNUM", 8.0},
                   {"DESCRIPT", std::string("Silicone")},
                   {"ITOTAL", 30.0},
                   {"RECDATE", Date::FromYmd(2026, 12, 2)}});
    AddRow(items, {{"PREFNUM", 42.0}, {"SREFNUM", 9.0}, {"DESCRIPT", std::string("Mirror")}, {"ITOTAL", 99.95}});
    // No supplier 77 is added. The line must still be reported, with the name and the phone empty.
    AddRow(items, {{"PREFNUM", 43.0}, {"SREFNUM", 77.0}, {"DESCRIPT", std::string("Spacer")}, {"ITOTAL", 1.0}});
  }
  // Reads the work table back as a plain table by its path. Each row becomes one text in which an
  // empty field leaves only its space: "43   Spacer 1 " has no supplier, no phone and no received
  // date.
  const auto written = [&] {
    std::vector<std::string> rows;
    xbase::Table t;
    EXPECT_TRUE(t.open(data.folder().path() + "REPGOO.DBF").ok());
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
      rows.push_back(Plain(t.fieldGet("PREFNUM").number()) + " " + runtime::Trim(t.fieldGet("SUPPLIER").text()) + " " +
                     runtime::Trim(t.fieldGet("PHONE").text()) + " " + runtime::Trim(t.fieldGet("DESCRIPT").text()) +
                     " " + Plain(t.fieldGet("ITOTAL").number()) + " " +
                     (t.fieldGet("RECDATE").date().isBlank() ? "" : runtime::DTOC(t.fieldGet("RECDATE").date())));
    return rows;
  };
  EXPECT_EQ(purchasing::WriteGoodsOnOrder(false), 3);
  EXPECT_EQ(written(),
            (std::vector<std::string>{"41 Pilkington Supply 02 9999 1111 6mm Clear Float sheets, xxxxxx 205 ",
                                      "42 Viridian 03 5555 Mirror 99.95 ", "43   Spacer 1 "}))
      << "the description cut to 30";
  // The second run replaces the rows of the first, as the single row read back shows. The date
  // prints day first: 2 December is 02/12/2026.
  EXPECT_EQ(purchasing::WriteGoodsOnOrder(true), 1);
  EXPECT_EQ(written(), (std::vector<std::string>{"41 Pilkington Supply 02 9999 1111 Silicone 30 02/12/2026"}));
  EXPECT_EQ(purchasing::GoodsOnOrderTitle(false), "Goods on Order - Not Received");

  // The window: goods not received at first; each print closes it.
  const std::string root = data.folder().path();
  // The folders are made first, as the layout is copied into one of them and the PDF is written to
  // the other.
  for (const char* sub : {"layouts", "tmp"}) std::filesystem::create_directories(root + sub);
  pel3dll::SetRptPath(root + "layouts/");
  pel3dll::SetTempPath(root + "tmp/");
  data.folder().Create(peldll::Reports::Description());
  std::filesystem::copy_file(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repgoo.rpt",
                             root + "layouts/repgoo.rpt", std::filesystem::copy_options::overwrite_existing);
  windows_testing::RecordingSink sink;
  // Created with new because the window deletes itself on closing; an object on the stack would be
  // destroyed twice. The QPointer beside it turns null at that moment and tells that it happened.
  auto* w = new purchasing::REPGOODSONORDER;
  w->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<purchasing::REPGOODSONORDER> open(w);
  w->show();
  EXPECT_EQ(w->windowTitle(), "Goods On Order");
  EXPECT_EQ(w->GOODSGROUP(), "2");
  EXPECT_TRUE(w->PrintReport(3));
  // Qt puts off the delete until its events are handled, and no event loop runs here, so it is
  // pushed through by hand. After this line w must not be used.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(open.isNull()) << "closed after printing";
  const std::string pdf = pel3dll::SetTempPath() + "repgoo.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
  const std::string text = shelltest::PdfText(pdf);
  // The grand total takes in the line without a supplier too: 205.00 + 99.95 + 1.00 = 305.95.
  for (const char* shown : {"Goods on Order - Not Received", "As At - ", "Pilkington Supply", "Viridian", "Total",
                            "Grand Total", "205.00", "99.95", "305.95"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  EXPECT_TRUE(sink.boxes.empty());
}

TEST(StockUsage, InOutAndNettByMonthWithRealAreas) {
  StockReportsFolder data;
  // The sheet: 3 in on 1 Jul 2025, 1 cut on 30 Jun 2026 (the period's
  // ends), and a take and an out of last year's August outside it.
  data.Level(11, Date::FromYmd(2025, 7, 1), didodevo::kMoveIn, 3);
  data.Level(11, Date::FromYmd(2026, 6, 30), didodevo::kMoveCut, 1);
  data.Level(11, Date::FromYmd(2024, 8, 1), didodevo::kMoveOut, 4);
  // Both ends count: the receipt of 1 July 2025 and the cut of 30 June 2026 are in the figures,
  // and the out of August 2024 is not.
  UsageCriteria c{Date::FromYmd(2025, 7, 1), Date::FromYmd(2026, 6, 30)};
  // VAL columns are what came in, SERV what went out, PRO the first less the second. The fixture's
  // out of 12 is dated 1 June, so it falls in June with the cut: 13 x 0.96 = 12.48, and May is 0.
  // Over the year 2.88 - 12.48 = -9.6.
  const std::vector<std::string> columns{"PRODUCT", "VALJUL", "SERVMAY", "SERVJUN",
                                         "PROJUN",  "VALTOT", "SERVTOT", "PROTOT"};
  // May's out of 12 pieces of 0.96 m2 and June's cut of 1; the takes count
  // neither way; the length's receipt is of no area.
  EXPECT_EQ(Texts(UsageShape(), RunStockUsage(c, peldll::NoProgress), columns),
            (std::vector<std::string>{
                "PRODUCT=6.00mm Clear Float VALJUL=2.88 SERVMAY=0 SERVJUN=12.48 PROJUN=-12.48 VALTOT=2.88 "
                "SERVTOT=12.48 PROTOT=-9.6",
                "PRODUCT=Aluminium Bar VALJUL=0 SERVMAY=0 SERVJUN=0 PROJUN=0 VALTOT=0 SERVTOT=0 PROTOT=0",
            }));
  c.departments = {2};
  EXPECT_EQ(RunStockUsage(c, peldll::NoProgress).rows.size(), 1u) << "the length's department only";
  // Collects the columns outside any group that are open from the start, each with its heading.
  // The month columns must not be among them.
  std::vector<std::string> open;
  for (const auto& col : UsageShape())
    if (!col.closed && col.group == 0) open.push_back(col.name + ":" + col.heading);
  EXPECT_EQ(open, (std::vector<std::string>{"PRODUCT:Stock Item", "THICK:Thick", "PCODE:Post Code"}));
  report::Layout layout;
  ASSERT_TRUE(report::ReadLayoutFile(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repssur.rpt", &layout).ok());
  EXPECT_EQ(peldll::ReportShapeProblems("repssur", UsageShape(), didodevo::REPSSALE::Description(), &layout),
            std::vector<std::string>{});
}

// Graph: the chosen items across the months, "In" or "Out" of each; with
// no row chosen it refuses.
// Each table the stock reports open made unreadable in turn and each of
// its tags damaged each way: a run is refused naming a table, or gives the
// sound folder's rows.
TEST(StockReports, EveryFailedReadOfARunIsRefusedByNameOrReadsAsSound) {
  StockReportsFolder data;
  data.Level(11, Date::FromYmd(2025, 7, 1), didodevo::kMoveIn, 3);
  data.Level(11, Date::FromYmd(2026, 6, 30), didodevo::kMoveCut, 1);
  // Puts each column of each row into one text, so a damaged read that alters a single cell is
  // seen. The refusal goes along with it, as a run may differ from the sound one only when it is
  // refused.
  const auto all = [](const peldll::ReportStructure& shape, const peldll::ReportRows& rows) {
    std::vector<std::string> columns;
    for (const peldll::ReportColumn& c : shape) columns.push_back(c.name);
    std::string out;
    for (const std::string& line : Texts(shape, rows, columns)) out += line + "\n";
    return glass_testing::SweepOutcome{out, rows.refused};
  };
  // A first look-up of a code list the folder lacks makes it (its two
  // placeholders), before anything can fail: made here first, as a folder
  // in use has it. Each run then reads the lists anew, as a workstation
  // starting on the folder does.
  (void)RunStockOnHand({Date::FromYmd(2026, 6, 30), true, true, {}, {}}, peldll::NoProgress);
  // Drops whatever the preparing run recorded, so a failure the sweep finds comes from the damage
  // it did.
  xbase::ClearReadFailures();
  glass_testing::FailedReadSweep sweep(data.folder().path());
  sweep.Run("stock on hand", [&] {
    // Forgotten inside the run and not once before the sweep: lists kept from an earlier sound run
    // would answer for a table that can no longer be read.
    didodevo::ForgetStockLists();
    // Last takes and zero balances are both asked for, with no type or department chosen, so that
    // the run reads widely.
    return all(OnHandShape(), RunStockOnHand({Date::FromYmd(2026, 6, 30), true, true, {}, {}}, peldll::NoProgress));
  });
  sweep.Run("the re-order list", [&] {
    didodevo::ForgetStockLists();
    return all(purchasing::ReorderShape(), purchasing::RunReorder(1, true, peldll::NoProgress));
  });
  sweep.Run("stock usage", [&] {
    didodevo::ForgetStockLists();
    return all(UsageShape(),
               RunStockUsage(UsageCriteria{Date::FromYmd(2025, 7, 1), Date::FromYmd(2026, 6, 30)}, peldll::NoProgress));
  });
}

TEST(StockUsage, GraphChartsTheChosenItemsInOrOutByMonth) {
  StockReportsFolder data;
  data.Level(11, Date::FromYmd(2025, 7, 1), didodevo::kMoveIn, 3);
  data.Level(11, Date::FromYmd(2026, 6, 30), didodevo::kMoveCut, 1);
  windows_testing::RecordingSink sink;
  REPSTOCKUSAGE w;
  w.show();
  // The period is set before the report is run. It also fixes the graph's months, the first being
  // July 2025.
  w.sDate(Date::FromYmd(2025, 7, 1));
  w.eDate(Date::FromYmd(2026, 6, 30));
  w.ProcessButton();
  ASSERT_NE(w.Table(), nullptr);
  // Record 1 is the sheet and record 2 the length; the selections below go by these numbers.
  ASSERT_EQ(w.Table()->recCount(), 2u) << "the sheet, then the length";
  EXPECT_TRUE(w.oGraphButtonSuper->isVisible());
  // The button returns nothing, so the graph is looked for among the open windows. Only a visible
  // one counts.
  const auto chart = []() -> peldll::ReportCentreGraph* {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* c = qobject_cast<peldll::ReportCentreGraph*>(top); c && c->isVisible()) return c;
    return nullptr;
  };
  w.GraphButtonSuper();
  EXPECT_TRUE(sink.saw("No Records - Or No Records Selected To Graph"));
  EXPECT_EQ(chart(), nullptr);

  // Record 2 is chosen before record 1 on purpose: the graph must keep the order of choosing and
  // not that of the table.
  w.Browser()->selectRecord(2, true);
  w.Browser()->selectRecord(1, true);
  w.GraphButtonSuper();
  peldll::ReportCentreGraph* c = chart();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->windowTitle(), "Stock Usage");
  ASSERT_EQ(c->oComboBox1->count(), 2) << "In and Out, not Nett";
  EXPECT_EQ(c->oComboBox1->currentText(), "In");
  ASSERT_EQ(c->oComboXColumn->count(), 2) << "the chosen rows only";
  // Looked up by the item's data, the place in the order of choosing, so the check does not lean
  // on how the box sorts its entries.
  const std::string length = c->oComboXColumn->itemText(c->oComboXColumn->findData(0)).toStdString();
  const std::string sheet = c->oComboXColumn->itemText(c->oComboXColumn->findData(1)).toStdString();
  EXPECT_EQ(runtime::AllTrim(length), "Aluminium Bar") << "the first chosen first";
  EXPECT_EQ(sheet.rfind("6.00mm Clear Float ", 0), 0u) << "the item and its thickness: " << sheet;

  // The sheet's 3 pieces of 0.96 m2 in in July; out 12 in June and 1 cut.
  const struct {
    const char* measure;
    // Counted from the start of the period: 0 is July 2025, 10 is May 2026, 11 is June 2026.
    size_t month;
    double value;
  } bars[] = {{"In", 0, 2.88}, {"In", 11, 0}, {"Out", 11, 12.48}, {"Out", 10, 0}};
  for (const auto& b : bars) {
    // The measure and the item have to be set before the button is pressed, as the chart data is
    // read straight after it.
    c->oComboBox1->setCurrentIndex(c->oComboBox1->findText(b.measure));
    c->oComboXColumn->setCurrentIndex(c->oComboXColumn->findText(QString::fromStdString(sheet)));
    c->GraphButton();
    ASSERT_EQ(c->data().aSeries.bars.size(), 12u);
    EXPECT_DOUBLE_EQ(c->data().aSeries.bars[b.month].value, b.value) << b.measure << " " << b.month;
    EXPECT_EQ(c->data().aXLabels[b.month], b.month == 0 ? "Jul 25" : b.month == 10 ? "May 26" : "Jun 26");
  }
  // The measure is still "Out" from the last bar case, so the lines show what went out: 12.48 in
  // June for the sheet and 0 for the length.
  c->ComboGraph(peldll::kGraphLine);
  c->SelectAllButton();
  c->GraphButton();
  const peldll::ReportChartData& d = c->data();
  ASSERT_EQ(d.aSeries.lines.size(), 2u) << "a series per chosen item";
  ASSERT_TRUE(d.aLegend.has_value());
  // Each line is matched to its item by the legend's text, so the order of the series is left
  // open.
  for (size_t i = 0; i < 2; ++i)
    EXPECT_DOUBLE_EQ(d.aSeries.lines[i][11].value, (*d.aLegend)[i].text == sheet ? 12.48 : 0) << (*d.aLegend)[i].text;
  c->close();
}

TEST(StockSpecialPrices, OneRowPerSpecialPriceOfAnExistingClient) {
  StockReportsFolder data;
  data.folder().Create(didodevo::CLIENT::Description());
  data.folder().Create(didodevo::SPECIALPRICE::Description());
  {
    didodevo::CLIENT clients;
    for (double ref : {1.0, 2.0, 3.0})
      AddRow(clients, {{"CLIENTREF", ref}, {"SEARCHNAME", std::string("Client ") + runtime::NTrim(ref)}});
    // Toughened names, so the toughening order holds them.
    didodevo::STOCK stock;
    // The only stock here given a toughening price. Clear Float has none, so its special price
    // stays out of the default list.
    AddRow(stock, {{"PRODUCTREF", 9.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Laminated Clear")}, {"TOUGH1", 30.0}});
    didodevo::SPECIALPRICE prices;
    // In order: product, client, price. The price is stored in CASES and comes out in the report's
    // ANN1 column. Client 99 does not exist, so the row priced 14 must not appear in any case.
    for (const auto& [ref, client, cases] :
         {std::tuple{9.0, 1.0, 11.0}, {9.0, 2.0, 12.0}, {9.0, 3.0, 13.0}, {9.0, 99.0, 14.0}, {3.0, 1.0, 15.0}})
      AddRow(prices, {{"PRODUCTREF", ref}, {"CLIENTREF", client}, {"CASES", cases}, {"TOUGH12", 2.5}});
  }
  const std::vector<std::string> columns{"CLIENT", "PRODUCT", "ANN1", "TOUGH12"};
  const struct {
    const char* name;
    // In order: the stock types, then the product references. With both empty the toughening stock
    // is taken; with types only, each fitting product of those types.
    SpecialPricesCriteria criteria;
    std::vector<std::string> rows;
  } cases[] = {
      {"the toughening stock by default; a gone client left out",
       {},
       {"CLIENT=Client 1 PRODUCT=Laminated Clear ANN1=11 TOUGH12=2.5",
        "CLIENT=Client 2 PRODUCT=Laminated Clear ANN1=12 TOUGH12=2.5",
        "CLIENT=Client 3 PRODUCT=Laminated Clear ANN1=13 TOUGH12=2.5"}},
      {"every typed stock by name", {{1}, {3}}, {"CLIENT=Client 1 PRODUCT=Clear Float ANN1=15 TOUGH12=2.5"}},
      {"laminated: by its name",
       {{12}, {}},
       {"CLIENT=Client 1 PRODUCT=Laminated Clear ANN1=11 TOUGH12=2.5",
        "CLIENT=Client 2 PRODUCT=Laminated Clear ANN1=12 TOUGH12=2.5",
        "CLIENT=Client 3 PRODUCT=Laminated Clear ANN1=13 TOUGH12=2.5"}},
      {"a stock without LAMI in its name is no laminate", {{12}, {3}}, {}},
  };
  // The rows are compared in order, so the cases also fix the order of the clients under a
  // product.
  for (const auto& c : cases) {
    EXPECT_EQ(Texts(SpecialRatesShape(), RunSpecialPrices(c.criteria, peldll::NoProgress), columns), c.rows) << c.name;
  }
}

}  // namespace stock_reports_test
}  // namespace didodevo::reports
