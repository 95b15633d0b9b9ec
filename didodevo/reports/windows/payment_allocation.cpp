/*
 * Collects a period and payment types, streams the matching allocation rows into the grid, and
 * prints or charts them. The payment type pairs are loaded once at construction and then serve the
 * list box, the run, the printed headings and the chart. A run also receives the totals by type,
 * which the headings read later, so processing has to come before printing for them to hold
 * figures.
 */
#include "didodevo/reports/windows/payment_allocation.h"

#include <map>

#include "didodevo/business/app_getters.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/reports/repbank.h"
#include "didodevo/reports/windows/client_row.h"
#include "didodevo/reports/windows/criteria_label.h"
#include "didodevo/reports/report_fields.h"
#include "peldll/app/app_accessors.h"
#include "peldll/graphs/report_chart_data.h"
#include "peldll/graphs/report_chart_open.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

}  // namespace

PAYALLOCATION::PAYALLOCATION(QObject* owner) : SalesReportBase(owner) {
  setObjectName("PAYALLOCATION");
  {
    // The block ends the PAYMENT object's life as soon as the type pairs are read.
    PAYMENT payments;
    types_ = payments.SHOWTYPE();
  }
  cReportName = kPaymentAllocationLayout;
  runtime::Array types = types_;
  SetListBox3("Payment Type", types, 0);
  FitListCaption(oLISTTEXT3, oListBox3, oAllButton3, oClearButton3);
  SetDatesThisMOnth();
  setWindowTitle("Payment Allocation Report");
  cExportName = "Payment Allocation Report";
}

AllocationCriteria PAYALLOCATION::Criteria() {
  AllocationCriteria c;
  c.first = sDate();
  c.last = eDate();
  c.types = ListBoxSelection3();
  c.taxRate = GSTRATE();
  return c;
}

void PAYALLOCATION::ProcessButton() {
  const AllocationCriteria c = Criteria();
  (void)RunReportStreamed(PaymentAllocationShape(),
                          [&](const peldll::RunProgress& progress, const peldll::RowSink& sink) {
                            return RunPaymentAllocation(c, types_, totals_, progress, sink);
                          });
  // The entry's symbol leads to CDCACCOUNT, which opens the row's client at tab 7.
  if (oBrowser) oBrowser->ContextMenuSet({{"CDCACCOUNT", "Client Payment(s)"}});
}

runtime::Array PAYALLOCATION::PrintHeadings() const {
  // The layout receives these by position: three fixed texts, nine type names, then the totals
  // rounded to cents. Adding or dropping one shifts all that follow.
  runtime::Array heads{Value(peldll::LicenceName()), Value(windowTitle().toStdString()),
                       Value(runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate()))};
  for (int type = 1; type <= 9; ++type) heads.emplace_back(TypeName(types_, type));
  for (double total : totals_) heads.emplace_back(runtime::Round(total, 2));
  return heads;
}

bool PAYALLOCATION::PrintReport(int mode) {
  (void)PrintThrough<REPBANK>(kPaymentAllocationLayout, mode, {Value(windowTitle().toStdString())}, PrintHeadings(),
                              kPaymentAllocationLayout);
  return true;
}

void PAYALLOCATION::GraphButton() {
  if (!oBBROWSER1) return;
  runtime::Array allocated;
  if (runtime::Array a = peldll::ColumnChoice(*oBBROWSER1, "ALLOCATED"); !a.empty())
    allocated.emplace_back(std::move(a));
  const runtime::Array type = peldll::ColumnChoice(*oBBROWSER1, "TYPE");
  // A column choice is a pair of caption and position; without a TYPE column the split stays 0.
  const int split = type.size() == 2 ? static_cast<int>(type[1].number()) : 0;
  peldll::OpenReportChart(*this, {Value(runtime::Array{Value("Date"), Value(4.0)})}, 1, allocated, 1, {}, 3,
                          peldll::kConfigConsolidateSplit, split, types_, 10);
}

QWidget* PAYALLOCATION::CDCBASE(int tab) { return OpenClientOfRow(*this, tab); }

}  // namespace didodevo::reports
