/*
 * Lists which clients bought which stock items by walking the sold lines of a period and keeping
 * the first accepted line of each pair. RunSalesRates filters each line, looks up the client's
 * name and fills a row in the column order of SpecialRatesShape. In the window, choosing stock
 * types refills the stock list through ActiveStockOf, and Criteria then gathers the boxes for
 * ProcessButton.
 */
#include "didodevo/reports/windows/stock_sales_rates.h"

#include <algorithm>
#include <map>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/reports/repprsch.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/reports/windows/stock_sold_lines.h"
#include "didodevo/stock/windows/stock_report_common.h"
#include "didodevo/reports/windows/stock_sales_volumes.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

peldll::ReportStructure Build() {
  using peldll::ReportColumn;
  // The Group numbers are positions in SpecialRatesGroups: 1 Product, 2 Annealed, 3 IGU, 4
  // Toughened. Change the two together.
  peldll::ReportStructure s = {
      ReportColumn("CLIENTREF", 'N', 6, 0, "Ref.").Group(1).Total(0),
      ReportColumn("CLIENT", 'C', 50, 0, "Client").Group(1).Width(200),
      ReportColumn("THICK", 'C', 9, 0, "Thick").Group(1),
      ReportColumn("PRODUCT", 'C', 60, 0, "Stock").Group(1).Width(200),
  };
  const char* annealed[] = {"Cases", "Blocks", "Sheets", "Squares Cts", "Blocks Cts"};
  // Names count from 1 and the headings from 0, so ANN1 is "Cases" and ANN5 is "Blocks Cts".
  for (int i = 0; i < 5; ++i) {
    s.push_back(ReportColumn("ANN" + std::to_string(i + 1), 'N', 10, 2, annealed[i]).Group(2).Total(0));
  }
  s.push_back(ReportColumn("IGUANN", 'N', 10, 2, "Anneal").Group(3).Total(0));
  s.push_back(ReportColumn("IGUTOUGH", 'N', 10, 2, "Tough").Group(3).Total(0));
  for (int i = 1; i <= 12; ++i) {
    s.push_back(ReportColumn("TOUGH" + std::to_string(i), 'N', 10, 2, "Tough " + std::to_string(i)).Group(4).Total(0));
  }
  s.push_back(ReportColumn("PRODUCTREF", 'N', 4, 0, "Stock Ref.").Closed().Total(0));
  return s;
}

}  // namespace

const peldll::ReportStructure& SpecialRatesShape() {
  static const peldll::ReportStructure s = Build();
  return s;
}

std::vector<std::string> SpecialRatesGroups() { return {"Product", "Annealed", "IGU", "Toughened"}; }

peldll::ReportRows RunSalesRates(const SalesRatesCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  const peldll::ReportStructure& shape = SpecialRatesShape();
  didodevo::INVOICE orders;
  didodevo::DELIVERYLIST items;
  didodevo::CLIENT clients;
  // The printed date: the window offers no choice of the date.
  if (!orders.isOpen() || !items.isOpen() || !orders.setOrder("IDATE") || !items.setOrder("DORDER")) return out;
  // The client table is optional: without it, or without its order, the rows are still made with a
  // blank client name.
  const bool named = clients.isOpen() && clients.setOrder("CLREF");
  std::map<std::string, size_t> byKey;
  // The callback reads the current records of orders and items, so the walk must stand on the sold
  // line's order and item when it calls. A false result marks the run aborted, and the rows found
  // so far are kept.
  out.aborted = !EachSoldLine(orders, items, c.start, c.end, nullptr, progress, [&](runtime::Date, double ref) {
    const double clientRef = stock::Number(orders, "CLIENTREF");
    if (!didodevo::stock::Chosen(c.stock, static_cast<int>(ref)) ||
        !didodevo::stock::Chosen(c.statuses, items.STOCKSTATUS()))
      return;
    if (!StockTypeChosen(c.types, items.STOCKTYPE(), stock::Number(items, "TOUGHSTAT") != 0)) return;
    // Fixed widths keep the two numbers apart: item 12 with client 345 and item 123 with client 45
    // give different keys, though their digits run together alike.
    const std::string key = runtime::Str(ref, 4) + runtime::Str(clientRef, 6);
    // A pair seen before ends here. The filters come first, so a rejected line does not use up the
    // pair and a later accepted line can still make its row.
    if (!byKey.try_emplace(key, out.rows.size()).second) return;
    std::string client;
    if (named && clients.seek(runtime::Value(clientRef)) && !clients.eof()) {
      client = runtime::Trim(clients.fieldGet("SEARCHNAME").text());
    }
    const double thick = items.STOCKTHICKMM();
    peldll::ReportRow row;
    // Cells are appended in shape order, so each column must add exactly one. The last branch
    // gives the rate columns their zeros.
    for (const peldll::ReportColumn& col : shape) {
      if (col.name == "CLIENTREF") {
        row.emplace_back(clientRef);
      } else if (col.name == "CLIENT") {
        row.emplace_back(client);
      } else if (col.name == "THICK") {
        // A thickness of 6 shows as "6 mm", and zero as blank text.
        row.emplace_back(thick == 0 ? std::string() : runtime::NTrim(thick) + " mm");
      } else if (col.name == "PRODUCT") {
        row.emplace_back(runtime::Trim(items.SHOWSTOCKNAME(0)));
      } else if (col.name == "PRODUCTREF") {
        row.emplace_back(ref);
      } else {
        row.emplace_back(0.0);
      }
    }
    out.rows.push_back(std::move(row));
  });
  return out;
}

runtime::Array ActiveStockOf(const std::vector<int>& types) {
  std::vector<std::pair<std::string, double>> rows;
  didodevo::STOCK stock;
  // No types means no items here, whereas in the report criteria an empty list means every one.
  // The test on types keeps the whole stock file out of the list.
  if (!types.empty() && stock.isOpen()) {
    for (bool more = stock.goTop(); more && !stock.eof(); more = stock.skip(1)) {
      if (stock.deleted() ||
          !didodevo::stock::Chosen(types, static_cast<int>(didodevo::stock::Number(stock, "TYPE"))) ||
          didodevo::stock::Inactive(stock))
        continue;
      rows.emplace_back(runtime::Trim(stock.STOCKDISPLAY(false, false, true, false)),
                        didodevo::stock::Number(stock, "PRODUCTREF"));
    }
  }
  // Names are compared in upper case, so "clear" and "Clear" rank as equal, and equal names keep
  // their table order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return runtime::Upper(a.first) < runtime::Upper(b.first); });
  runtime::Array pairs;
  // The reference is the second element of the pair, the place where the list boxes set up here
  // carry their codes.
  for (const auto& [text, ref] : rows) pairs.push_back(runtime::Value(runtime::Array{text, ref}));
  return pairs;
}

REPSTOCKSALESRATEANALYSIS::REPSTOCKSALESRATEANALYSIS(QObject* owner) : ReportCentre(owner) {
  setObjectName("REPSTOCKSALESRATEANALYSIS");
  setWindowTitle("Stock Sales Rate Analysis");
  cReportName = kRatesLayout;
  cExportName = "Stock Sales Rate Analysis";
  lNoGraph = true;
  runtime::Array types = stock::StockTypeChoices(false);
  SetListBox2("Stock Type", types, 0);
  // "Stock" fills once a type is chosen.
  runtime::Array none{runtime::Value(runtime::Array{std::string(" "), 0.0})};
  // The placeholder entry sets the box up and is cleared at once, leaving the list empty until
  // ListBoxSelect fills it.
  SetListBox3("Stock", none, 0);
  oListBox3->clear();
  runtime::Array statuses = didodevo::ASTOCKSTATUS();
  SetListBox4("Stock Status", statuses, 0);
  SetDatesThisYear();
}

void REPSTOCKSALESRATEANALYSIS::ListBoxSelect(QWidget* control) {
  ReportCentre::ListBoxSelect(control);
  // Only a change in the types box refills the stock list. Without this test, picking a stock item
  // would clear the list it was picked from.
  if (control != oListBox2) return;
  runtime::Array stock = ActiveStockOf(didodevo::stock::Codes(ListBoxSelection(oListBox2)));
  // Clearing first means that items of types no longer chosen cannot linger, even when the new
  // list is empty.
  oListBox3->clear();
  if (!stock.empty()) SetListBox3("Stock", stock, 0);
}

SalesRatesCriteria REPSTOCKSALESRATEANALYSIS::Criteria() {
  SalesRatesCriteria c;
  c.start = sDate();
  c.end = eDate();
  c.types = stock::Codes(ListBoxSelection2());
  // With no stock item picked this is empty, which takes in every item of the chosen types.
  c.stock = didodevo::stock::Codes(ListBoxSelection3());
  c.statuses = stock::Codes(ListBoxSelection4());
  return c;
}

void REPSTOCKSALESRATEANALYSIS::ProcessButton() {
  // The criteria are read once, before the run, and the callback holds them by reference, so Run
  // must be done with it before this method returns.
  const SalesRatesCriteria criteria = Criteria();
  aGroupNames = SpecialRatesGroups();
  (void)Run(SpecialRatesShape(),
            [&](const peldll::RunProgress& progress) { return RunSalesRates(criteria, progress); });
}

bool REPSTOCKSALESRATEANALYSIS::PrintReport(int mode) {
  // Set before the base call and released on both returns, so the work table is not held between
  // prints.
  oReportServer = std::make_unique<didodevo::REPPRSCH>();
  if (!ReportCentre::PrintReport(mode)) {
    oReportServer.reset();
    return false;
  }
  const std::string title = windowTitle().toStdString();
  peldll::AEmailgoprint({runtime::Value(title)}, 1, cReportName, mode,
                        {runtime::Value(peldll::LicenceName()), runtime::Value(title), runtime::Value(DateRangeLabel()),
                         runtime::Value(title)},
                        cReportName, 1, false);
  oReportServer.reset();
  return true;
}

}  // namespace didodevo::reports
