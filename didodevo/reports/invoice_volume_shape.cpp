/*
 * Describes one grid shared by reference: it is built on the first call and handed out unchanged
 * afterwards. RunInvoiceVolumes fills it by position, so a column added, removed or moved here
 * needs the same change in the row it builds.
 */
#include "didodevo/reports/invoice_volume_shape.h"

#include <memory>

#include "didodevo/business/lookup_lists.h"
#include "didodevo/data/orders/invoice.h"
#include "peldll/tables/column_formats.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Value;

}  // namespace

// VOLUME and UNITS keep four decimals, which matches the rounding of the rows, and the amounts
// keep two. ORDER is numeric but is given Total(0), where the amounts and quantities have
// Total(1). Each column names CDCORDER as its drill-down.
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

}  // namespace didodevo::reports
