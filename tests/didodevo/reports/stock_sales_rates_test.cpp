// The "Stock Sales Rate Analysis" report: one row per stock item and
// client on the invoices of the period (a pair bought twice is one row),
// remakes and NCR orders left out, the stock, type and status choices,
// the Stock list following the types chosen, and the shape against the
// work table and the layout it prints through.
#include "didodevo/reports/windows/stock_sales_rates.h"

#include <gtest/gtest.h>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/reports/repprsch.h"
#include "platform/report/layout_json.h"
#include "tests/didodevo/stock/stock_fixture.h"
#include "tests/support/test_paths.h"

namespace didodevo::reports {
namespace {

using namespace stock_testing;
using runtime::Date;

// Three descriptions of the same report have to agree: the shape the code prints from, the leading
// columns of the work table, and the layout file. A column added to or moved in one of them
// without the others should show up here before it reaches a printed page.
TEST(SalesRatesShape, AgreesWithTheWorkTableAndTheLayout) {
  report::Layout layout;
  const xbase::Status read =
      report::ReadLayoutFile(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/RepSAnal.rpt", &layout);
  ASSERT_TRUE(read.ok()) << read.message();
  // Repprsch.dbf is a pool of columns the production batch sheets share:
  // the rate reports answer for theirs, up to PRODUCTREF.
  std::vector<xbase::FieldSpec> rates;
  // PRODUCTREF is pushed before the break, so it is the last column kept. With the break first,
  // the shape's PRODUCTREF would have no column to be matched with.
  for (const peldll::ColumnDesc& c : didodevo::REPPRSCH::Description().columns) {
    rates.push_back({std::string(c.name), c.type, c.width, c.decimals});
    if (c.name == std::string_view("PRODUCTREF")) break;
  }
  // Comparing the returned list with an empty one, not just testing its size, makes a failure
  // print the problems themselves.
  EXPECT_EQ(peldll::ReportShapeProblems("RepSAnal", SpecialRatesShape(), rates, "Repprsch.dbf", &layout),
            std::vector<std::string>{});
  std::vector<std::string> heads;
  for (const auto& c : SpecialRatesShape()) {
    // Closed columns and those of groups above 3 are left out, so the list below pins the
    // remaining headings and their left-to-right order.
    if (!c.closed && c.group <= 3) heads.push_back(c.heading);
  }
  EXPECT_EQ(heads, (std::vector<std::string>{"Ref.", "Client", "Thick", "Stock", "Cases", "Blocks", "Sheets",
                                             "Squares Cts", "Blocks Cts", "Anneal", "Tough"}));
  EXPECT_EQ(SpecialRatesShape()[SpecialRatesShape().size() - 2].heading, "Tough 12");
}

// Seven items go in and four count: item 1 on orders 100 and 101, item 2 on 101, and item 1 on
// 102. The first two share item 1 and client 40, so three rows are expected. Each item left out
// has one reason of its own: a REBATCH number, an NCR order, or an order with no invoice date. A
// new row should keep to that, or a broken rule could hide behind another.
class SalesRates : public ::testing::Test {
 protected:
  void SetUp() override {
    windows_testing::App();
    didodevo::ForgetStockLists();
    folder_.Create(didodevo::STOCK::Description());
    folder_.Create(didodevo::INVOICE::Description());
    folder_.Create(didodevo::DELIVERYBASE::Description());
    folder_.Create(didodevo::CLIENT::Description());
    folder_.Create(peldll::Tables::Description());
    didodevo::STOCK stock;
    AddRow(stock, {{"PRODUCTREF", 1.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Clear Float")}, {"THICK", 6.0}});
    AddRow(stock, {{"PRODUCTREF", 2.0}, {"TYPE", 2.0}, {"PRODUCT", std::string("Hinge")}});
    // This item is on no order. It is here for the window test, where choosing type 2 must list
    // Hinge but not this inactive item.
    AddRow(stock, {{"PRODUCTREF", 3.0}, {"TYPE", 2.0}, {"PRODUCT", std::string("Old Hinge")}, {"INACTIVE", true}});
    didodevo::CLIENT clients;
    AddRow(clients, {{"CLIENTREF", 40.0}, {"SEARCHNAME", std::string("ALPHA GLAZING")}});
    AddRow(clients, {{"CLIENTREF", 41.0}, {"SEARCHNAME", std::string("BETA WINDOWS")}});
    Order(100, 40, Date::FromYmd(2026, 3, 10), 0);
    Order(101, 40, Date::FromYmd(2026, 4, 2), 0);
    Order(102, 41, Date::FromYmd(2026, 4, 3), 0);
    Order(103, 41, Date::FromYmd(2026, 4, 4), 55);  // an NCR remake order
    Order(104, 41, Date(), 0);                      // not invoiced
    Item(100, 1, 0, 0);
    Item(101, 1, 0, 0);  // the same pair again
    Item(101, 2, 0, 0);
    Item(102, 1, 0, 7);   // toughened
    Item(102, 2, 12, 0);  // a remake
    Item(103, 2, 0, 0);
    Item(104, 2, 0, 0);
  }
  // The date goes to PRINTEDI, and an empty Date stands for an order not yet invoiced. A non-zero
  // ncr makes it an NCR order.
  void Order(double order, double client, Date invoiced, double ncr) {
    didodevo::INVOICE o;
    AddRow(o, {{"ORDER", order}, {"CLIENTREF", client}, {"PRINTEDI", invoiced}, {"NCRREF", ncr}});
  }
  // A non-zero rebatch marks a remake and a non-zero tough a toughened sheet. PIECES is fixed at 1
  // because the tests compare pairs, not quantities.
  void Item(double order, double ref, double rebatch, double tough) {
    didodevo::DELIVERYBASE d;
    AddRow(d, {{"ORDER", order}, {"PRODUCTREF", ref}, {"REBATCH", rebatch}, {"TOUGHSTAT", tough}, {"PIECES", 1.0}});
  }
  // Types and stock stay empty, which leaves both unrestricted, as the first case of the pair test
  // shows.
  static SalesRatesCriteria Year() {
    SalesRatesCriteria c;
    c.start = Date::FromYmd(2026, 1, 1);
    c.end = Date::FromYmd(2026, 12, 31);
    return c;
  }
  // "<stock ref>/<client ref> <client>" per row.
  static std::vector<std::string> Pairs(const peldll::ReportRows& r) {
    std::vector<std::string> out;
    const auto& shape = SpecialRatesShape();
    // Cells are found by the column's name in the shape, which relies on row[i] belonging to
    // shape[i]. Moving a column in the shape therefore needs no change here.
    for (const auto& row : r.rows) {
      std::string ref, client, name;
      for (size_t i = 0; i < shape.size(); ++i) {
        if (shape[i].name == "PRODUCTREF") ref = runtime::NTrim(row[i].number());
        if (shape[i].name == "CLIENTREF") client = runtime::NTrim(row[i].number());
        if (shape[i].name == "CLIENT") name = row[i].text();
      }
      out.push_back(ref + "/" + client + " " + name);
    }
    return out;
  }

  didodevo::testing::DataFolder folder_;
  // As a member it is in place before SetUp runs and lasts until after the test body, and so
  // outlives a window made in that body.
  windows_testing::RecordingSink sink_;
};

TEST_F(SalesRates, OneRowAPairOfItemAndClient) {
  // Row order is compared too. Type 2 leaves 2/40 alone, because client 41's three lines of item 2
  // are a remake, an NCR order and an order not invoiced. Type 5 finds item 1 on order 102 through
  // its TOUGHSTAT of 7, although the stock item itself has type 1.
  const struct {
    std::vector<int> types, stock;
    std::vector<std::string> pairs;
  } cases[] = {
      {{}, {}, {"1/40 ALPHA GLAZING", "2/40 ALPHA GLAZING", "1/41 BETA WINDOWS"}},
      {{2}, {}, {"2/40 ALPHA GLAZING"}},
      {{5}, {}, {"1/41 BETA WINDOWS"}},  // the sheet sold toughened
      {{}, {1}, {"1/40 ALPHA GLAZING", "1/41 BETA WINDOWS"}},
  };
  for (const auto& c : cases) {
    SalesRatesCriteria k = Year();
    k.types = c.types;
    k.stock = c.stock;
    EXPECT_EQ(Pairs(RunSalesRates(k, peldll::NoProgress)), c.pairs) << c.types.size() << " " << c.stock.size();
  }
}

TEST_F(SalesRates, TheWindowFillsItsStockListFromTheTypesAndRuns) {
  REPSTOCKSALESRATEANALYSIS w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Stock Sales Rate Analysis");
  EXPECT_EQ(w.cReportName, "RepSAnal");
  EXPECT_EQ(w.oListBox3->count(), 0) << "no type chosen yet";
  w.ListBox2(runtime::Value(2.0));
  // Setting the list's value comes first, then the selection handler, which fills the Stock list
  // from the types chosen by then.
  w.ListBoxSelect(w.oListBox2);
  QStringList stock;
  for (int i = 0; i < w.oListBox3->count(); ++i) stock << w.oListBox3->item(i)->text().trimmed();
  EXPECT_EQ(stock, (QStringList{"Not Specified", "Hinge"})) << "the active units only";
  w.sDate(Date::FromYmd(2026, 1, 1));
  w.eDate(Date::FromYmd(2026, 12, 31));
  w.ProcessButton();
  ASSERT_NE(w.Table(), nullptr);
  // Type 2 is still chosen and no stock item is picked, so the run gives the single pair 2/40, as
  // in the second case of the test above.
  EXPECT_EQ(w.Table()->keyCount(), 1u);
  EXPECT_EQ(w.aGroupNames, (std::vector<std::string>{"Product", "Annealed", "IGU", "Toughened"}));
}

}  // namespace
}  // namespace didodevo::reports
