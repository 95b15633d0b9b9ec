/*
 * Lists the special prices that clients hold for the chosen stock, one row per price whose client
 * is still found. RunSpecialPrices walks the stock table, follows each item's prices and looks up
 * the client, then builds the cells from SpecialRatesShape. In the window the stock list depends
 * on the type list: ListBoxSelect refills it when types are picked, and Criteria() reads both.
 * Opening a row's client goes through ShowReportClient, shared with the sales volume windows.
 */
#include "didodevo/reports/windows/stock_special_prices.h"

#include "didodevo/data/clients/client.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/stock/windows/stock_report_common.h"
#include "didodevo/reports/windows/stock_sales_rates.h"
#include "didodevo/reports/windows/stock_sales_volumes.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

// The grid's column and the special price's column it takes.
const std::pair<const char*, const char*> kRates[] = {
    {"ANN1", "CASES"},    {"ANN2", "PACK"},         {"ANN3", "BLOCK"},      {"ANN4", "SHEETS"},    {"ANN5", "CUT"},
    {"IGUANN", "IGUANN"}, {"IGUTOUGH", "IGUTOUGH"}, {"TOUGH1", "TOUGH1"},   {"TOUGH2", "TOUGH2"},  {"TOUGH3", "TOUGH3"},
    {"TOUGH4", "TOUGH4"}, {"TOUGH5", "TOUGH5"},     {"TOUGH6", "TOUGH6"},   {"TOUGH7", "TOUGH7"},  {"TOUGH8", "TOUGH8"},
    {"TOUGH9", "TOUGH9"}, {"TOUGH10", "TOUGH10"},   {"TOUGH11", "TOUGH11"}, {"TOUGH12", "TOUGH12"}};

}  // namespace

peldll::ReportRows RunSpecialPrices(const SpecialPricesCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  const peldll::ReportStructure& shape = SpecialRatesShape();
  // This local shares its name with the namespace. C++ ignores variables when it looks up a name
  // before "::", so stock::Number still means the namespace.
  didodevo::STOCK stock;
  didodevo::SPECIALPRICE prices;
  didodevo::CLIENT clients;
  // Type 5 is tested before 12: {5, 12} takes PTTYPE2, {12} takes STOCKLAMI and {1} takes PTYPE.
  // The types do no more than pick the index; the loop itself filters by the stock list and by
  // inactive items.
  const std::string order = stock::Chosen(c.types, 5) ? "PTTYPE2" : stock::Chosen(c.types, 12) ? "STOCKLAMI" : "PTYPE";
  if (!stock.isOpen() || !stock.setOrder(order) || !prices.isOpen() || !prices.setOrder("PREF") || !clients.isOpen() ||
      !clients.setOrder("CLREF"))
    return out;
  const unsigned count = stock.keyCount();
  unsigned position = 0;
  for (bool more = stock.goTop(); more && !stock.eof(); more = stock.skip(1)) {
    if (!progress(++position, count)) {
      // The rows built so far are kept and returned with the mark.
      out.aborted = true;
      break;
    }
    const double ref = didodevo::stock::Number(stock, "PRODUCTREF");
    if (!didodevo::stock::Chosen(c.stock, static_cast<int>(ref)) || didodevo::stock::Inactive(stock)) continue;
    // Goes from the item's first price through those that follow it in the index. The check on
    // PRODUCTREF ends the loop where the next item's prices begin.
    for (bool on = prices.seek(Value(ref)); on && !prices.eof(); on = prices.skip(1)) {
      if (stock::Number(prices, "PRODUCTREF") != ref) break;
      const double clientRef = stock::Number(prices, "CLIENTREF");
      // A price whose client can't be found gives no row, and the loop moves on to the item's next
      // price.
      if (!clients.seek(Value(clientRef)) || clients.eof()) continue;
      peldll::ReportRow row;
      // The row is built in the order of the shape, so each branch must add exactly one cell; a
      // missing or extra one would shift the cells after it.
      for (const peldll::ReportColumn& col : shape) {
        if (col.name == "CLIENTREF") {
          row.emplace_back(clientRef);
        } else if (col.name == "CLIENT") {
          row.emplace_back(runtime::Trim(clients.fieldGet("SEARCHNAME").text()));
        } else if (col.name == "THICK") {
          const double thick = didodevo::stock::Number(stock, "THICK");
          row.emplace_back(thick == 0 ? std::string() : runtime::NTrim(thick) + " mm");
        } else if (col.name == "PRODUCT") {
          row.emplace_back(runtime::Trim(stock.fieldGet("PRODUCT").text()));
        } else if (col.name == "PRODUCTREF") {
          row.emplace_back(ref);
        } else {
          // Stays 0 for a column that kRates does not list, so a rate column added to the shape
          // needs its pair there to show a price. ANN1, for example, is filled from CASES.
          double rate = 0;
          for (const auto& [grid, column] : kRates) {
            if (col.name == grid) rate = stock::Number(prices, column);
          }
          row.emplace_back(rate);
        }
      }
      out.rows.push_back(std::move(row));
    }
  }
  return out;
}

REPSTOCKRATESSPECIAL::REPSTOCKRATESSPECIAL(QObject* owner) : ReportCentre(owner) {
  setObjectName("REPSTOCKRATESSPECIAL");
  setWindowTitle("Stock Special Prices");
  cExportName = "Stock Special Prices";
  lNoGraph = true;
  lNoPrint = true;
  runtime::Array types = stock::StockTypeChoices(false);
  SetListBox2("Stock Type", types, 0);
  // "Stock" fills once a type is chosen.
  runtime::Array none{Value(runtime::Array{std::string(" "), 0.0})};
  SetListBox3("Stock", none, 0);
  // Takes the blank entry out again, so there is nothing to pick until ListBoxSelect fills the
  // list.
  oListBox3->clear();
  runtime::Array statuses = didodevo::ASTOCKSTATUS();
  SetListBox4("Stock Status", statuses, 0);
  // The first text names the method behind the menu entry, so it must match the invokable
  // CDCSHOWCLIENT.
  oBBROWSER1->ContextMenuSet({{"CDCSHOWCLIENT", "Client Details"}});
}

// The base class handles the selection first; only a change in the type list goes further. If the
// chosen types have no active stock, the stock list stays as it is.
void REPSTOCKRATESSPECIAL::ListBoxSelect(QWidget* control) {
  ReportCentre::ListBoxSelect(control);
  if (control != oListBox2) return;
  runtime::Array stock = ActiveStockOf(didodevo::stock::Codes(ListBoxSelection(oListBox2)));
  if (stock.empty()) return;
  oListBox3->clear();
  SetListBox3("Stock", stock, 1);
}

// The stock choice narrows the rows, while the types decide the index that the run walks.
SpecialPricesCriteria REPSTOCKRATESSPECIAL::Criteria() {
  SpecialPricesCriteria c;
  c.types = stock::Codes(ListBoxSelection2());
  c.stock = didodevo::stock::Codes(ListBoxSelection3());
  return c;
}

bool REPSTOCKRATESSPECIAL::CDCSHOWCLIENT() {
  xbase::MemTable* rows = Table();
  if (rows == nullptr || rows->eof()) return false;
  return ShowReportClient(stock::Number(*rows, "CLIENTREF"), this, oBBROWSER1);
}

void REPSTOCKRATESSPECIAL::ProcessButton() {
  const SpecialPricesCriteria criteria = Criteria();
  aGroupNames = SpecialRatesGroups();
  setWindowTitle("Special Stock Prices");
  // A copy, so the drill-down names set below stay out of the shape that RunSpecialPrices reads.
  // The columns and their order are unchanged, so its rows still fit.
  peldll::ReportStructure shape = SpecialRatesShape();
  for (peldll::ReportColumn& c : shape) c.drillDown = "CDCSHOWCLIENT";
  (void)Run(shape, [&](const peldll::RunProgress& progress) { return RunSpecialPrices(criteria, progress); });
  // Only Export To CSV takes the rows out.
  oExportButton->setEnabled(false);
}

}  // namespace didodevo::reports
