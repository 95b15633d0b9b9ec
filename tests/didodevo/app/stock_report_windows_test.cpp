// The Stock bar's report lines in the running program: each opens its
// window from its enabled line, and over a sheet item and a units item
// the stock take sheet, the station list, the stock on hand, the re-order
// list and the usage print to PDF, read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "didodevo/clients/windows/client_details.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "didodevo/reports/windows/stock_department_reports.h"
#include "didodevo/stock/windows/stock_details.h"
#include "didodevo/stock/stock_pages.h"
#include "didodevo/reports/windows/stock_on_hand.h"
#include "didodevo/purchasing/windows/stock_reorder.h"
#include "didodevo/reports/windows/stock_sales_volumes.h"
#include "didodevo/reports/windows/stock_special_prices.h"
#include "didodevo/reports/windows/stock_station_list.h"
#include "didodevo/reports/windows/stock_take_sheet.h"
#include "didodevo/reports/windows/stock_usage_report.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/tables/row_lock.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/pdf_text.h"
#include "tests/didodevo/app/stock_bar_shell.h"
#include "tests/didodevo/data/services/services_fixture.h"

namespace {

namespace fs = std::filesystem;
using didodevo::testing::AddRow;
using runtime::Date;
using shelltest::PdfText;

// The line of a menu path "Stock Take > Report" under the menu bar.
QAction* LineAt(QMenu* menu, const QStringList& path, int at) {
  // Ampersands mark keyboard shortcuts in menu texts, so they are dropped, and both sides are
  // trimmed: the path "Reports > Re Order " matches with or without its trailing space. Each call
  // matches one part of the path; for "Stock Take > Report" the caller has matched "Stock Take"
  // and passes at = 1.
  for (QAction* a : menu->actions()) {
    if (a->text().remove('&').trimmed() != path[at].trimmed()) continue;
    // The last part must be a plain line. A submenu with that caption gives null, because
    // triggering it would open no window.
    if (at + 1 == path.size()) return a->menu() == nullptr ? a : nullptr;
    // The first submenu with the right caption decides the answer, null included. A plain line
    // that shares a middle part's caption is passed over and the search goes on.
    if (a->menu() != nullptr) return LineAt(a->menu(), path, at + 1);
  }
  return nullptr;
}

// Tests seed tables through Stock() where they need rows, open a window through Choose() and read
// its printed output through ExpectPdf(). The expected figures all come from the rows in Stock(),
// so a change there moves numbers in several tests.
class StockReportWindows : public shelltest::StockBarShell {
 protected:
  // These are the names ExpectPdf later looks for as "<name>.pdf", spelled the same, capitals
  // included ("RepSSale").
  void SetUp() override { StartOnStockBar({"repstake", "repsoh", "repsro", "repssur", "RepSSale", "repsps"}); }
  // A 6 mm Clear Float sheet (station 7) with a 1200 x 800 size counted at
  // 10 and 4 cut since, and Silicone units below their re-order level.
  void Stock() {
    // Dates are counted back from today so that the rows stay inside the ranges the tests ask for,
    // whatever day they run. The count has to come before the cut for the balances 10 and then 6
    // to make sense.
    const Date counted = Date::Today().addDays(-3), cut = Date::Today().addDays(-1);
    didodevo::STOCK stock;
    // PURCHASE 20 is the price behind the expected values, and STATIONREF 7 ties the item to the
    // station added at the end. The sheet carries no QUANTITY here because its count sits on its
    // size row.
    AddRow(stock, {{"PRODUCTREF", 3.0},
                   {"TYPE", 1.0},
                   {"PRODUCT", std::string("Clear Float")},
                   {"THICK", 6.0},
                   {"PRODTYPE", 1.0},  // sold as sheets: it has sizes
                   {"PURCHASE", 20.0},
                   {"STATIONREF", 7.0}});
    // A units item holds its quantity on its own row. With 3 in stock, a re-order level of 5 and a
    // maximum of 12, the re-order list is expected to ask for 12 - 3 = 9.
    AddRow(stock, {{"PRODUCTREF", 4.0},
                   {"TYPE", 2.0},
                   {"PRODUCT", std::string("Silicone")},
                   {"QUANTITY", 3.0},
                   {"MAXQTY", 12.0},
                   {"REORDER", 5.0}});
    didodevo::STOCKSIZE sizes;
    // QUANTITY must equal the last balance in the ledger below, 10 - 4 = 6. It is under the
    // re-order level of 8, so this size is also due for ordering: 20 - 6 = 14.
    AddRow(sizes, {{"PRODUCTREF", 3.0},
                   {"ITEMCODE", 11.0},
                   {"HEIGHT", 1200.0},
                   {"WIDTH", 800.0},
                   {"QUANTITY", 6.0},
                   {"MAXQTY", 20.0},
                   {"REORDER", 8.0}});
    didodevo::STOCKLVL ledger;
    // The count sets the balance to 10 rather than adding to it, which is why STOCKTAKE and
    // STOCKBAL hold the same figure.
    AddRow(ledger, {{"PRODUCTREF", 3.0},
                    {"ITEMCODE", 11.0},
                    {"LEVELDATE", counted},
                    {"MOVETYPE", 4.0},
                    {"STOCKTAKE", 10.0},
                    {"STOCKBAL", 10.0}});
    // Four sheets of 1.2 x 0.8 = 0.96 m2 are cut, so the usage report must show 4 x 0.96 = 3.84
    // m2.
    AddRow(ledger, {{"PRODUCTREF", 3.0},
                    {"ITEMCODE", 11.0},
                    {"LEVELDATE", cut},
                    {"MOVETYPE", 8.0},
                    {"STOCKCUT", 4.0},
                    {"STOCKBAL", 6.0}});
    didodevo::STATION stations;
    AddRow(stations, {{"STATIONREF", 7.0}, {"DESCRIPT", std::string("Cutting Table")}, {"STATTYPE", std::string("1")}});
  }
  // Finds the line by its path, triggers it and returns the window that came up, or null when the
  // line is not in the menus. Callers cast the result with qobject_cast, which passes null
  // through, so one ASSERT_NE covers a missing line and a window of the wrong class.
  QWidget* Choose(const QString& path) {
    const QStringList parts = path.split(" > ");
    QAction* line = nullptr;
    // The search goes on to a later menu with the same title if the first one does not hold the
    // path.
    for (QAction* a : Shell().menuBar()->actions()) {
      if (a->menu() != nullptr && a->text().remove('&').trimmed() == parts[0]) line = LineAt(a->menu(), parts, 1);
      if (line) break;
    }
    // An ASSERT macro returns without a value and cannot be used in a function that returns a
    // pointer, so the check is an EXPECT followed by a plain return.
    EXPECT_NE(line, nullptr) << path.toStdString();
    if (line == nullptr) return nullptr;
    EXPECT_TRUE(line->isEnabled()) << path.toStdString();
    line->trigger();
    QApplication::processEvents();
    // A plain dialog stands over the shell, not in its area.
    for (QDialog* d : Shell().findChildren<QDialog*>())
      if (d->isVisible()) return d;
    // Reached when no dialog is visible. The dialog search above comes first and covers all
    // descendants of the shell, so a dialog left open from an earlier line would be returned
    // instead; the tests therefore close one window before choosing the next.
    return Shell().activeChildWindow();
  }
  // The assertion on the file returns from this helper only, and the calling test carries on after
  // it.
  void ExpectPdf(const std::string& name, const std::vector<std::string>& shown) {
    const std::string pdf = pel3dll::SetTempPath() + name + ".pdf";
    ASSERT_TRUE(fs::exists(pdf)) << pdf;
    const std::string text = PdfText(pdf);
    // Each string is looked for on its own, anywhere in the text, so the order and layout on the
    // page are not checked. A failure shows the whole extracted text.
    for (const std::string& s : shown) EXPECT_NE(text.find(s), std::string::npos) << s << " in:\n" << text;
  }
};

// No rows are seeded here: the windows have to open with the stock tables as the fixture leaves
// them, and without a message.
TEST_F(StockReportWindows, EachLineOpensItsWindow) {
  // The Stock bar's own lines, then the Reports menu's of Accounts Receivable.
  const struct {
    // The module command is run before the path is looked up. The window column is compared with
    // the widget's object name and the caption with its title before any processing.
    const char* module;
    const char* path;
    const char* window;
    const char* caption;
  } lines[] = {
      {"MODULESTOCK", "Stock Take > Report", "REPSTOCKTAKE", "Stock Take"},
      {"MODULESTOCK", "Reports > Cutting Station Stock List", "REPSTOCKSTATION", "Stock List"},
      {"MODULESTOCK", "Reports > Re Order ", "REPSTOCKREORDER", "Stock Re-Order"},
      {"MODULESTOCK", "Reports > Stock Usage", "REPSTOCKUSAGE", "Stock Usage"},
      {"MODULESTOCK", "Reports > Value of Stock on Hand", "STOCKONHAND", "Stock On Hand"},
      {"MODULESTOCK", "Reports > Goods On Order", "REPGOODSONORDER", "Goods On Order"},
      {"MODULEAR", "Reports > Stock > Stock Sales Analysis", "REPSTOCKSALESRATES", "Stock Sales Analysis"},
      {"MODULEAR", "Reports > Stock > Stock Sales Analysis - Special Prices Only", "REPSTOCKSPECIALRATES",
       "Stock Sales Special Rates"},
      {"MODULEAR", "Reports > Stock > Stock Sales Volumes", "REPSTOCKSALESVOLUMES", "Stock Sales Volumes"},
      {"MODULEAR", "Reports > Stock > Stock Size Sales Volumes", "REPSTOCKSIZEVOLUMES", "Stock Sales - Sizes"},
      {"MODULEAR", "Reports > Stock > Stock Usage", "REPSTOCKUSAGE", "Stock Usage"},
      {"MODULEAR", "Reports > Stock > Value of Stock on Hand", "STOCKONHAND", "Stock On Hand"},
      {"MODULEAR", "Reports > Special Prices > Client Special Stock", "REPSTOCKRATESSPECIAL", "Stock Special Prices"},
      {"MODULEAR", "Reports > Stock > Stock Purchases By Stock Department", "REPSTOCKDEPARTMENTPURCHASE",
       "Stock - Purchases"},
      {"MODULEAR", "Reports > Stock > Stock Value By Stock Department", "REPSTOCKDEPARTMENTVALUE", "Stock - Value"},
  };
  for (const auto& l : lines) {
    // The command brings up the menu bar that holds the line. It is run for each row, so the rows
    // can stand in any order.
    ASSERT_EQ(Shell().runCommand(l.module), gui::Answered::kShell) << l.module;
    QWidget* w = Choose(l.path);
    ASSERT_NE(w, nullptr) << l.path;
    EXPECT_EQ(w->objectName().toStdString(), l.window) << l.path;
    EXPECT_EQ(w->windowTitle().toStdString(), l.caption) << l.path;
    // Closed and its events run before the next row, so that the following Choose cannot pick up
    // this window.
    w->close();
    QApplication::processEvents();
  }
  // The sink collects the message boxes the program would have shown. None is expected, and the
  // first text is printed if there was one.
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

TEST_F(StockReportWindows, TheStockTakeSheetPrints) {
  Stock();
  auto* sheet = qobject_cast<didodevo::reports::REPSTOCKTAKE*>(Choose("Stock Take > Report"));
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->MSTOCKDATE->value().date(), Date::Today());
  sheet->PRODUCTTYPE->item(0)->setSelected(true);  // Sheets
  Picture("stock-take-sheet.png");
  // Output 3 is the PDF, the file ExpectPdf reads.
  ASSERT_TRUE(sheet->PrintReport(3));
  // The ten digits are the product reference followed by a six-digit item code: 3 and 11 give 0003
  // and 000011. Silicone below has no size, so its product 4 is followed by six zeros.
  ExpectPdf("repstake", {"Stock Take", "6.00mm Clear Float", "1200 x 800", "0003000011", "Sheets"});
  sheet->STOCKTAKEBOX->setChecked(true);
  // Sheets is switched off before Units is switched on, so the second print is for units alone. It
  // goes to the same file name as the first.
  sheet->PRODUCTTYPE->item(0)->setSelected(false);
  sheet->PRODUCTTYPE->item(2)->setSelected(true);  // Units
  ASSERT_TRUE(sheet->PrintReport(3)) << "the dialog stays for the next type";
  ExpectPdf("repstake", {"Silicone", "0004000000"});
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

TEST_F(StockReportWindows, TheStationListAndTheStockOnHandPrint) {
  Stock();
  auto* station = qobject_cast<didodevo::reports::REPSTOCKSTATION*>(Choose("Reports > Cutting Station Stock List"));
  ASSERT_NE(station, nullptr);
  // The single station in the table is already chosen when the window opens, so ProcessButton can
  // run without a choice.
  EXPECT_EQ(station->ComboBox2(), 7);
  station->ProcessButton();
  EXPECT_EQ(station->windowTitle(), "Stock List - Cutting Table");
  // One row is expected, the counted size of Clear Float. Silicone was seeded without a station.
  ASSERT_EQ(station->Table()->keyCount(), 1u);
  Picture("stock-station-list.png");
  ASSERT_TRUE(station->PrintReport(3));
  // This list prints under the same name as the stock take sheet, "repstake".
  ExpectPdf("repstake", {"Stock List - Cutting Table", "Clear Float", "6.00 mm", "0003000011", "6"});
  station->close();
  QApplication::processEvents();

  auto* onHand = qobject_cast<didodevo::reports::STOCKONHAND*>(Choose("Reports > Value of Stock on Hand"));
  ASSERT_NE(onHand, nullptr);
  // With today as the closing date both ledger rows count, so the balance is 6 and not the 10 of
  // the stock take.
  onHand->eDate(Date::Today());
  onHand->ProcessButton();
  // 6 pieces of 0.96 m2 at 20.00.
  xbase::MemTable* t = onHand->Table();
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(t->goTop());
  // The metres are 6 x 0.96 = 5.76, and at 20 a metre the value is 115.2. The comparison allows
  // for the rounding of binary fractions.
  EXPECT_DOUBLE_EQ(t->fieldGet("METRES").number(), 5.76);
  EXPECT_DOUBLE_EQ(t->fieldGet("VALUE").number(), 115.2);
  Picture("stock-on-hand.png");
  ASSERT_TRUE(onHand->PrintReport(3));
  ExpectPdf("repsoh", {"Stock On Hand", "As At : " + runtime::DTOC(Date::Today()), "Clear Float", "1200 x 800",
                       "5.7600", "115.20"});
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

TEST_F(StockReportWindows, TheReorderListAndTheUsagePrint) {
  Stock();
  auto* reorder = qobject_cast<didodevo::purchasing::REPSTOCKREORDER*>(Choose("Reports > Re Order "));
  ASSERT_NE(reorder, nullptr);
  EXPECT_EQ(reorder->oSpareButton1->text(), "Purchase Order");
  EXPECT_FALSE(reorder->oSpareButton1->isHidden());
  // The number is the item's TYPE, 2 for Silicone and 1 for Clear Float. It has to be set before
  // ProcessButton, which fills the table.
  reorder->ListBox2(runtime::Value(2.0));  // Units
  reorder->ProcessButton();
  ASSERT_EQ(reorder->Table()->keyCount(), 1u);
  ASSERT_TRUE(reorder->Table()->goTop());
  EXPECT_EQ(reorder->Table()->fieldGet("QUANTITY").number(), 9) << "12 - 3";
  ASSERT_TRUE(reorder->PrintReport(3));
  ExpectPdf("repsro", {"Stock Re-Order Report", "Silicone", "9", "Units"});
  reorder->ListBox2(runtime::Value(1.0));  // Sheets
  // Processing again gives the rows for the new type, so the table is asked for afresh and moved
  // to its top before it is read.
  reorder->ProcessButton();
  Picture("stock-reorder.png");
  ASSERT_TRUE(reorder->Table()->goTop());
  EXPECT_EQ(reorder->Table()->fieldGet("QUANTITY").number(), 14) << "20 - 6";
  // The row's stock opens on its sizes.
  ASSERT_TRUE(reorder->CDCSTOCK());
  auto* details = qobject_cast<didodevo::stock::STOCKDETAILS*>(Shell().activeChildWindow());
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->mREFERENCE->text().toDouble(), 3);
  EXPECT_NE(details->pageOfId(didodevo::stock::kSizesPage), nullptr);
  // The details window goes first and the report after it, leaving the shell clear for the usage
  // report.
  details->close();
  QApplication::processEvents();
  reorder->close();
  QApplication::processEvents();

  auto* usage = qobject_cast<didodevo::reports::REPSTOCKUSAGE*>(Choose("Reports > Stock Usage"));
  ASSERT_NE(usage, nullptr);
  // Forty days back takes in both the count of three days ago and the cut of yesterday.
  usage->sDate(Date::Today().addDays(-40));
  usage->eDate(Date::Today());
  usage->ProcessButton();
  ASSERT_EQ(usage->Table()->keyCount(), 1u);
  ASSERT_TRUE(usage->Table()->goTop());
  EXPECT_DOUBLE_EQ(usage->Table()->fieldGet("SERVTOT").number(), 3.84) << "4 cut of 0.96 m2";
  Picture("stock-usage.png");
  ASSERT_TRUE(usage->PrintReport(3));
  ExpectPdf("repssur", {"Stock Usage", "6.00mm Clear Float", "3.84", "-3.84"});
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

TEST_F(StockReportWindows, TheSalesVolumesPrint) {
  Stock();
  const Date day = Date::Today();
  didodevo::INVOICE orders;
  // The order and its item are joined by ORDER 100. No client row is added for CLIENTREF 1.
  AddRow(orders, {{"ORDER", 100.0}, {"CLIENTREF", 1.0}, {"INVDATE", day}, {"PRINTEDC", day}, {"PRINTEDI", day}});
  didodevo::DELIVERYBASE items;
  // Two pieces of 0.96 m2 make the 1.92 metres, and NETT is the 96.00 looked for in the print.
  AddRow(items, {{"ORDER", 100.0},
                 {"PRODUCTREF", 3.0},
                 {"NTYPE", 1.0},
                 {"ITEMCODE", 11.0},
                 {"PIECES", 2.0},
                 {"METRES", 1.92},
                 {"NETT", 96.0}});
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  auto* volumes =
      qobject_cast<didodevo::reports::REPSTOCKSALESVOLUMES*>(Choose("Reports > Stock > Stock Sales Volumes"));
  ASSERT_NE(volumes, nullptr);
  // Choice 2 goes by the invoice date, as the title shows after processing. The order carries
  // today's date there.
  volumes->ComboBox2(2);
  volumes->ProcessButton();
  EXPECT_EQ(volumes->windowTitle(), "Stock Sales Volumes Invoiced Date");
  ASSERT_EQ(volumes->Table()->keyCount(), 1u);
  EXPECT_FALSE(volumes->CDCACCOUNT()) << "a row of no client opens none";
  Picture("stock-sales-volumes.png");
  ASSERT_TRUE(volumes->PrintReport(3));
  ExpectPdf("RepSSale", {"Stock Sales Volumes Invoiced Date", "Clear Float", "96.00"});
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

TEST_F(StockReportWindows, TheStockValueByDepartmentPrints) {
  Stock();
  {
    didodevo::STOCK stock;
    // The seek needs the product reference order to be set first, and && stops before the seek if
    // that fails.
    ASSERT_TRUE(stock.setOrder("PPRODREF") && stock.seek(runtime::Value(3.0)));
    // The row is locked before the write and released after it. The block then ends the table
    // object before the report opens.
    ASSERT_TRUE(peldll::LockRow(stock.table()));
    ASSERT_TRUE(stock.fieldPut("DEPART", runtime::Value(1.0)));
    ASSERT_TRUE(peldll::Release(stock.table()));
  }
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  auto* value = qobject_cast<didodevo::reports::REPSTOCKDEPARTMENTVALUE*>(
      Choose("Reports > Stock > Stock Value By Stock Department"));
  ASSERT_NE(value, nullptr);
  // This month alone: its one value date is its last day.
  value->sDate(runtime::EndOfMonth(Date::Today()).addDays(-1));
  value->eDate(runtime::EndOfMonth(Date::Today()));
  value->ProcessButton();
  xbase::MemTable* t = value->Table();
  ASSERT_NE(t, nullptr);
  double total = 0;
  // Adding up all rows keeps the check independent of how many lines the report makes. goTop
  // returns false on an empty table, which leaves the total at 0 and fails the comparison.
  for (bool more = t->goTop(); more && !t->eof(); more = t->skip(1)) total += t->fieldGet("TOTAL").number();
  // 6 pieces of 0.96 m2 at 20.00 at the end of this month.
  EXPECT_DOUBLE_EQ(total, 115.2);
  Picture("stock-department-value.png");
  ASSERT_TRUE(value->PrintReport(3));
  ExpectPdf("repsps", {"Stock - Value", "115.20"});
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

TEST_F(StockReportWindows, AClientSpecialPriceRowOpensItsClient) {
  Stock();
  didodevo::CLIENT clients;
  AddRow(clients, {{"CLIENTREF", 41.0}, {"SEARCHNAME", std::string("Acme Glazing")}});
  didodevo::SPECIALPRICE prices;
  // The price row joins product 3 to client 41, and the report is expected to turn that reference
  // into the client's SEARCHNAME.
  AddRow(prices, {{"PRODUCTREF", 3.0}, {"CLIENTREF", 41.0}, {"CASES", 30.0}});
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  auto* special =
      qobject_cast<didodevo::reports::REPSTOCKRATESSPECIAL*>(Choose("Reports > Special Prices > Client Special Stock"));
  ASSERT_NE(special, nullptr);
  special->ListBox2(runtime::Value(1.0));  // Sheets
  special->ProcessButton();
  ASSERT_EQ(special->Table()->keyCount(), 1u);
  ASSERT_TRUE(special->Table()->goTop());
  EXPECT_EQ(runtime::AllTrim(special->Table()->fieldGet("CLIENT").text()), "Acme Glazing");
  EXPECT_TRUE(special->oPrintButton->isHidden()) << "not printed";
  // Opens the client of the current row, so the table has to stand on that row, as goTop left it.
  ASSERT_TRUE(special->CDCSHOWCLIENT());
  auto* details = qobject_cast<didodevo::clients::CLIENTDETAILS*>(Shell().activeChildWindow());
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->client().fieldGet("CLIENTREF").number(), 41);
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

}  // namespace
