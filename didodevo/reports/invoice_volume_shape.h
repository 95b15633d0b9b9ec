#pragma once
// The grid of the order volume reports (windows/invoice_volume_base.h).
#include "peldll/reports/report_run.h"

namespace didodevo::reports {

// The grid: Client, Email, Created, Into Prod, Required, Invoiced, Into
// Despatch, Value $, GST, Invoice, Volume, Units, Sales Rep.
const peldll::ReportStructure& InvoiceVolumeShape();

}  // namespace didodevo::reports
