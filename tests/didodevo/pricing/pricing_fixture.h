/*
 * Prepares the tables a pricing test reads and gives it helpers to change them and to drive
 * widgets. Constructing PricingFolder creates and fills the basic tables, after which a test can
 * add services or alter the settings. The order, purchase and stock tables are made only when
 * their own functions are called, and that has to happen before anything opens them. Helpers that
 * write open the table, finish the row and let the table object go before returning. The free
 * functions at the end act on a window the way a user's keyboard and focus would.
 */
#pragma once
// The pricing window tests' fixture: a data folder with the service,
// settings and code tables made from their descriptions, one settings
// record each (band limits 7, 13, 19, 25, 25 and the level percentages),
// the rate names of the price levels, and a recording message sink.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/pricing/stock_price_grid.h"
#include "peldll/tables/row_lock.h"
#include "peldll/tables/tables.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace pricing_testing {

using didodevo::testing::AddRow;
using didodevo::testing::Cells;

// Reads the row the server currently stands on, so position it first.
inline double Num(xbase::DataServer& s, const std::string& column) {
  const runtime::Value v = s.fieldGet(column);
  // Anything that is not a number reads as 0, so an expected 0 does not prove that the column held
  // a number.
  return v.isNumber() ? v.number() : 0;
}

// Minimal tables of the order side, with the columns a service link reads:
// item services "DELSERV.DBF", items "DELIVERY.DBF", order headers
// "INVOICE.DBF" and clients "CLIENT.DBF".
inline void CreateOrderTables(const didodevo::testing::DataFolder& folder) {
  // Each column gives name, type, width and decimals. The width includes the decimal point, so N
  // 12.4 leaves 7 whole digits.
  folder.Create(xbase::TableSpec{"DELSERV.DBF",
                                 {{"DELREF", 'N', 10, 0},
                                  {"SERVICEREF", 'N', 4, 0},
                                  {"STATIONREF", 'N', 6, 0},
                                  {"SERVCOST", 'N', 12, 2},
                                  {"UNITS", 'N', 12, 4},
                                  {"COST", 'N', 12, 2},
                                  {"EDGES", 'N', 2, 0},
                                  {"COMMENTS", 'C', 50, 0},
                                  {"COMMENT2", 'C', 50, 0},
                                  {"PRIORITY", 'N', 2, 0},
                                  {"OLENGTH", 'N', 4, 0},
                                  {"OWIDTH", 'N', 4, 0},
                                  {"LNOLABEL", 'L', 1, 0}},
                                 {}});
  // DELREF has the same type and width as in the service lines, so a reference that fits one table
  // fits the other. Lengths and widths are whole numbers of up to four digits.
  folder.Create(xbase::TableSpec{"DELIVERY.DBF",
                                 {{"DELREF", 'N', 10, 0},
                                  {"LENGTH", 'N', 4, 0},
                                  {"WIDTH", 'N', 4, 0},
                                  {"PIECES", 'N', 4, 0},
                                  {"OLENGTH", 'N', 4, 0},
                                  {"OWIDTH", 'N', 4, 0},
                                  {"NETT", 'N', 12, 2},
                                  {"SERVICES", 'N', 12, 2},
                                  {"DEBIT", 'N', 12, 2},
                                  {"PRIORITY", 'N', 2, 0},
                                  {"TOUGHSTAT", 'N', 6, 0},
                                  {"NTYPE", 'N', 2, 0},
                                  {"CUTSTAT", 'N', 6, 0},
                                  {"ASSEMSTAT", 'N', 6, 0},
                                  {"DESSTAT", 'N', 6, 0},
                                  {"PSCUTREF", 'N', 4, 0},
                                  {"PSTOUGHREF", 'N', 4, 0},
                                  {"PSASSEMREF", 'N', 4, 0}},
                                 {}});
  // Date columns are 8 wide because the DBF format stores a date as eight digits, year first.
  folder.Create(xbase::TableSpec{"INVOICE.DBF",
                                 {{"ORDER", 'N', 8, 0},
                                  {"COST", 'N', 12, 2},
                                  {"INTERNET", 'C', 10, 0},
                                  {"PRINTEDC", 'D', 8, 0},
                                  {"PRINTEDI", 'D', 8, 0}},
                                 {}});
  // The three columns that are one digit wide can hold only 0 to 9; a test value of 10 would not
  // fit.
  folder.Create(xbase::TableSpec{"CLIENT.DBF",
                                 {{"CLIENTREF", 'N', 6, 0},
                                  {"BALANCE", 'N', 12, 2},
                                  {"SERV1", 'N', 1, 0},
                                  {"SERVL1", 'N', 1, 0},
                                  {"SERVT1", 'N', 1, 0},
                                  {"LIMIT", 'N', 12, 2},
                                  {"MLIMIT", 'N', 12, 2},
                                  {"COVERDUE2", 'N', 12, 2},
                                  {"COVERDUE", 'N', 12, 2},
                                  {"CDUE", 'N', 12, 2},
                                  {"CCURRENT", 'N', 12, 2},
                                  {"BOOKED", 'N', 12, 2}},
                                 {}});
}

// One object serves one test. Keep it alive for as long as any table made in its folder is open.
class PricingFolder {
 public:
  PricingFolder() {
    // Comes before any table work. Qt does not allow a widget to be built before the application
    // object exists.
    windows_testing::App();
    folder_.Create(didodevo::SERVICE::Description());
    folder_.Create(didodevo::GCP::Description());
    folder_.Create(didodevo::GLASS::Description());
    folder_.Create(peldll::Tables::Description());
    {
      // The braces end this object's life before the next table is filled, so no settings object
      // from the setup is still around when the test starts.
      didodevo::GCP gcp;
      // The percentages cover a markup (-150 and -5), no change (0), a plain discount, the whole
      // price off (100) and more than that (150). Tests that overwrite one through Settings leave
      // the others as they are here.
      AddRow(gcp, {{"SERVICEREF", 56.0},
                   {"STOCKMART", -150.0},
                   {"STOCKMAR1", 10.0},
                   {"STOCKMAR2", 20.0},
                   {"STOCKMAR3", 100.0},
                   {"STOCKMAR4", 150.0},
                   {"STOCKMAR5", 0.0},
                   {"STOCKMAR6", 5.0},
                   {"STOCKMAR7", -5.0},
                   {"STROUNDUP", 2.0}});
    }
    {
      didodevo::GLASS glass;
      // With the fourth and fifth limits equal, 25 is still band 4 by the rule of STOCKTHICKGET
      // and anything above it is band 5.
      AddRow(glass, {{"SWID1", 7.0}, {"SWID2", 13.0}, {"SWID3", 19.0}, {"SWID4", 25.0}, {"SWID5", 25.0}});
    }
    // Ten names, one more than the nine levels DeriveServiceLevels returns.
    AddList("ANNEALED SERVICE RATES", {"Retail", "Trade", "Level 3", "Level 4", "Level 5", "Level 6", "Level 7",
                                       "Level 8", "Level 9", "Level 10"});
    // Only three names, so this list is shorter than the number of levels.
    AddList("TOUGHENED SERVICE RATES", {"Retail", "Trade", "Contract"});
  }

  // Returns nothing because ASSERT needs a void function. A failure leaves only this function, and
  // the constructor calling it carries on with its next statement.
  void AddList(const std::string& title, const std::vector<std::string>& elements) {
    peldll::Tables t;
    // The new row must exist before the values are put, since they go into the current record.
    ASSERT_TRUE(t.table().append());
    ASSERT_TRUE(t.fieldPut("TITLE", runtime::Value(title)));
    // The count must match the names written below: three names give ELEMENTS 3 and fill A1 to A3.
    ASSERT_TRUE(t.fieldPut("ELEMENTS", runtime::Value(static_cast<int>(elements.size()))));
    for (size_t i = 0; i < elements.size(); ++i) {
      // Column numbers start at 1 while the vector starts at 0, hence the added one.
      ASSERT_TRUE(t.fieldPut("A" + std::to_string(i + 1), runtime::Value(elements[i])));
    }
    // Comes last, once the row is complete, so that code under test can lock it afterwards.
    ASSERT_TRUE(t.table().unlock());
  }

  // A service row; the record number.
  uint32_t AddService(Cells cells) {
    // The object lives only for this call, so the returned record number is what a test keeps to
    // find the row again.
    didodevo::SERVICE s;
    return AddRow(s, cells);
  }

  // Changes the settings record.
  void Settings(Cells cells) {
    didodevo::GCP gcp;
    // The row has to be locked before it is written. No record is looked up, which works because
    // the constructor adds just one settings record.
    ASSERT_TRUE(peldll::LockRow(gcp.table()));
    // Columns not named keep their present values. A refused column ends the function there and is
    // named in the message.
    for (const auto& [column, value] : cells) ASSERT_TRUE(gcp.fieldPut(column, value)) << column;
    ASSERT_TRUE(peldll::Release(gcp.table()));
  }

  // The purchase order tables the purchase service lines work on:
  // "DELSERVP.DBF" (the lines), "PITEMS.DBF" (the items) and "PURCHASE.DBF".
  void CreatePurchaseTables() {
    // SERVCOST and UNITS are narrower than in the order side's service lines: N 8.2 stops at
    // 99999.99, where N 12.2 takes 999999999.99. Figures that fit there may not fit here.
    folder_.Create(xbase::TableSpec{"DELSERVP.DBF",
                                    {{"DELREF", 'N', 10, 0},
                                     {"SERVICEREF", 'N', 4, 0},
                                     {"SERVCOST", 'N', 8, 2},
                                     {"UNITS", 'N', 10, 4},
                                     {"EDGES", 'N', 2, 0},
                                     {"COST", 'N', 12, 2},
                                     {"COMMENTS", 'C', 50, 0},
                                     {"COMMENT2", 'C', 50, 0},
                                     {"LNOLABEL", 'L', 1, 0}},
                                    {}});
    // SERVICES is N 10.2 and so stops at 9999999.99, while CREDIT and ITOTAL are two digits wider.
    folder_.Create(xbase::TableSpec{"PITEMS.DBF",
                                    {{"DELREF", 'N', 10, 0},
                                     {"QUANT", 'N', 5, 0},
                                     {"LENGTH", 'N', 4, 0},
                                     {"WIDTH", 'N', 4, 0},
                                     {"CREDIT", 'N', 12, 2},
                                     {"SERVICES", 'N', 10, 2},
                                     {"GSTRATE", 'N', 5, 2},
                                     {"GSTCR", 'N', 12, 2},
                                     {"ITOTAL", 'N', 12, 2}},
                                    {}});
    folder_.Create(xbase::TableSpec{"PURCHASE.DBF", {{"PONUMBER", 'N', 8, 0}, {"PRINTED", 'D', 8, 0}}, {}});
  }

  // "STOCK.DBF" with the cost columns and the 162 price columns, by name.
  // narrow: a column written narrower by another program (N 6.3).
  void CreateStock(const std::string& narrow = {}) {
    // Starts with the fixed columns; the price columns are appended below, and the file is created
    // only once the list is complete.
    xbase::TableSpec spec{"STOCK.DBF",
                          {{"PRODUCTREF", 'N', 4, 0},
                           {"PRODUCT", 'C', 50, 0},
                           {"PURCHASE", 'N', 12, 2},
                           {"CUTTING", 'N', 10, 2},
                           {"WASTE", 'N', 10, 2},
                           {"MARGIN", 'N', 10, 2},
                           {"MARGINVAL", 'N', 10, 2},
                           {"LTEMPPRICE", 'L', 1, 0},
                           {"SUPCTS", 'N', 10, 2},
                           {"SUPTOUGH", 'N', 10, 2},
                           {"SUPSHEETS", 'N', 10, 2},
                           {"SUPIGUCTS", 'N', 10, 2},
                           {"SUPIGUTGH", 'N', 10, 2}},
                          {}};
    for (didodevo::pricing::StockKind kind : didodevo::pricing::kStockKinds) {
      for (int l = 1; l <= 9; ++l) {
        // Takes the names from StockColumns, so the table follows the names the pricing code uses.
        // Levels count from 1 here.
        const didodevo::pricing::LevelColumns c = didodevo::pricing::StockColumns(kind, l);
        // Only percentage columns are compared with narrow; naming a dollar or unit column changes
        // nothing. At N 8.3 a column holds up to 9999.999, at N 6.3 only 99.999, so 150 per cent
        // no longer fits.
        spec.fields.push_back({c.percent, 'N', c.percent == narrow ? 6 : 8, 3});
        spec.fields.push_back({c.dollar, 'N', 10, 2});
        spec.fields.push_back({c.unit, 'N', 10, 2});
      }
    }
    folder_.Create(spec);
  }
  std::unique_ptr<xbase::Table> OpenStock() {
    // Each call opens the file anew and the caller owns the table. CreateStock must have run
    // first.
    auto t = std::make_unique<xbase::Table>();
    // EXPECT does not stop the function, so after a failed open the caller still receives a table
    // object, only not an open one.
    EXPECT_TRUE(t->open(folder_.path() + "STOCK.DBF").ok());
    return t;
  }

  const didodevo::testing::DataFolder& folder() const { return folder_; }

 private:
  // Declared before fast_, so it is built first and destroyed last.
  didodevo::testing::DataFolder folder_;
  // Already built when the constructor's body runs, so it also covers the rows added there.
  windows_testing::FastLocks fast_;
};

// Types text into an edit as the user would (select all, type).
inline void TypeInto(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  // Typed text replaces the selection; without this it would be inserted into the old contents.
  // Empty text sends no keys and so leaves the old contents in place.
  edit->selectAll();
  // Goes key by key, so validators, input masks and textEdited take part, which setText would
  // bypass. Focus stays in the edit, so editingFinished waits for Return or a change of focus.
  QTest::keyClicks(edit, text);
}

// Shows the window as the active one, so that focus moves between its
// controls as it does for the user.
inline void ShowActive(QWidget& w) {
  w.show();
  w.activateWindow();
  // Activation arrives through the event loop, so this has to wait for it; focus set earlier might
  // not take effect. A timeout is reported, but the test goes on.
  EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
}

}  // namespace pricing_testing
