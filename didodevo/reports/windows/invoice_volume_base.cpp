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

using peldll::ReportColumn;
using runtime::Value;

}  // namespace

const peldll::ReportStructure& InvoiceVolumeShape() {
  static const peldll::ReportStructure shape = {
      ReportColumn("CLIENT", 'C', 40, 0, "Client").Width(220).DrillDown("CDCORDER"),
      ReportColumn("EMAIL", 'C', 1, 0, "Email").Width(40).DrillDown("CDCORDER"),
      ReportColumn("INVDATE", 'D', 8, 0, "Created").Width(84).DrillDown("CDCORDER"),
      ReportColumn("PRINTEDC", 'D', 8, 0, "Into Prod").Width(84).DrillDown("CDCORDER"),
      ReportColumn("TOBEDEL", 'D', 8, 0, "Required").Width(84).DrillDown("CDCORDER"),
      ReportColumn("PRINTEDI", 'D', 8, 0, "Invoiced").Width(84).DrillDown("CDCORDER"),
      ReportColumn("DINDESP", 'D', 8, 0, "Into Despatch").Width(84).DrillDown("CDCORDER"),
      ReportColumn("VALUE", 'N', 12, 2, "Value $").Spec(peldll::Dollar12).Total(1).DrillDown("CDCORDER"),
      ReportColumn("GST", 'N', 10, 2, "GST").Spec(peldll::Dollar12).Total(1).DrillDown("CDCORDER"),
      ReportColumn("ORDER", 'N', 8, 0, "Invoice").Total(0).DrillDown("CDCORDER"),
      ReportColumn("VOLUME", 'N', 12, 4, "Volume").Spec(peldll::Percent12).Total(1).DrillDown("CDCORDER"),
      ReportColumn("UNITS", 'N', 12, 4, "Units").Spec(peldll::Percent12).Total(1).DrillDown("CDCORDER"),
      ReportColumn("SALESREP", 'C', 25, 0, "Sales Rep").Width(160).DrillDown("CDCORDER"),
  };
  return shape;
}

REPINVVOLBASE::REPINVVOLBASE(QObject* owner) : SalesReportBase(owner) {}

xbase::MemTable* REPINVVOLBASE::BROWSERCREATE2() {
  aStructure = InvoiceVolumeShape();
  xbase::MemTable* t = BrowserCreate();
  SetOrderMenu();
  return t;
}

void REPINVVOLBASE::SetOrderMenu() {
  if (oBrowser) oBrowser->ContextMenuSet({{"CDCORDER", "Order"}});
}

QWidget* REPINVVOLBASE::CDCORDER() { return OpenOrderOfRow(*this); }

void REPINVVOLBASE::GraphButton() {
  if (!oBBROWSER1) return;
  const bool production = GraphByProduction();
  const Value dateColumn = runtime::Array(peldll::ColumnChoice(*oBBROWSER1, production ? "PRINTEDC" : "PRINTEDI"));
  runtime::Array dates;
  if (dateColumn.array().size() == 2) {
    dates.emplace_back(runtime::Array{Value(production ? "Into Production" : "Invoiced"), dateColumn.array()[1]});
  }
  runtime::Array quantities;
  for (const char* name : {"VALUE", "VOLUME", "UNITS"}) {
    runtime::Array choice = peldll::ColumnChoice(*oBBROWSER1, name);
    if (!choice.empty()) quantities.emplace_back(std::move(choice));
  }
  const runtime::Array rep = peldll::ColumnChoice(*oBBROWSER1, "SALESREP");
  const int split = rep.size() == 2 ? static_cast<int>(rep[1].number()) : 0;
  peldll::OpenReportChart(*this, dates, 1, quantities, 1, {}, 3, peldll::kConfigConsolidateComplex, split,
                          SALESPERSONARRAY(), 0);
}

}  // namespace didodevo::reports
