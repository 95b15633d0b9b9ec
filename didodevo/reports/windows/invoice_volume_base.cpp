/*
 * Gives the order volume windows their shared grid set-up, row-to-order link and chart.
 * BROWSERCREATE2 sets the column structure before it makes the grid, and adds the context menu
 * after it. The chart takes its columns from that grid, so it does nothing while there is none.
 */
#include "didodevo/reports/windows/invoice_volume_base.h"

#include <memory>

#include "didodevo/business/lookup_lists.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_open.h"
#include "didodevo/reports/windows/order_row.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/shell_window.h"
#include "peldll/graphs/report_chart_data.h"
#include "peldll/graphs/report_chart_open.h"
#include "peldll/tables/column_formats.h"
#include "peldll/windows/window_services.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

}  // namespace

REPINVVOLBASE::REPINVVOLBASE(QObject* owner) : SalesReportBase(owner) {}

xbase::MemTable* REPINVVOLBASE::BROWSERCREATE2() {
  aStructure = InvoiceVolumeShape();
  xbase::MemTable* t = BrowserCreate();
  SetOrderMenu();
  return t;
}

void REPINVVOLBASE::SetOrderMenu() {
  // CDCORDER matches the name of the Q_INVOKABLE method, so a rename has to touch both.
  if (oBrowser) oBrowser->ContextMenuSet({{"CDCORDER", "Order"}});
}

QWidget* REPINVVOLBASE::CDCORDER() { return OpenOrderOfRow(*this); }

void REPINVVOLBASE::GraphButton() {
  if (!oBBROWSER1) return;
  const bool production = GraphByProduction();
  const Value dateColumn = runtime::Array(peldll::ColumnChoice(*oBBROWSER1, production ? "PRINTEDC" : "PRINTEDI"));
  runtime::Array dates;
  // Keeps the second element of the pair and puts a short heading in place of the first. With any
  // other size dates stays empty, and the chart is still opened.
  if (dateColumn.array().size() == 2) {
    dates.emplace_back(runtime::Array{Value(production ? "Into Production" : "Invoiced"), dateColumn.array()[1]});
  }
  runtime::Array quantities;
  for (const char* name : {"VALUE", "VOLUME", "UNITS"}) {
    runtime::Array choice = peldll::ColumnChoice(*oBBROWSER1, name);
    if (!choice.empty()) quantities.emplace_back(std::move(choice));
  }
  const runtime::Array rep = peldll::ColumnChoice(*oBBROWSER1, "SALESREP");
  // The second element of the SALESREP choice, or 0 when the grid offers no such column.
  const int split = rep.size() == 2 ? static_cast<int>(rep[1].number()) : 0;
  peldll::OpenReportChart(*this, dates, 1, quantities, 1, {}, 3, peldll::kConfigConsolidateComplex, split,
                          SALESPERSONARRAY(), 0);
}

}  // namespace didodevo::reports
