/*
 * Runs, prints and charts the work in progress report on top of the shared invoice volume window.
 * ProcessButton turns the date boxes and the basis into a WipCriteria and streams the rows of
 * RunWorkInProgress into the base class's columns. It also stores title_, which the print headings
 * use afterwards, so a run has to come before a print.
 */
#include "didodevo/reports/windows/work_in_progress.h"

#include <map>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/reports/repsales.h"
#include "didodevo/reports/report_fields.h"
#include "peldll/app/app_accessors.h"
#include "peldll/graphs/report_chart_open.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

constexpr char kLayout[] = "repivol";

// Anything that is neither of the two named bases ends up as " Not Invoiced".
const char* Suffix(WipBasis b) {
  return b == WipBasis::kIntoProduction ? " Into Production"
         : b == WipBasis::kRequired     ? " Delivery Required"
                                        : " Not Invoiced";
}

}  // namespace

REPWIP::REPWIP(QObject* owner) : REPINVVOLBASE(owner) {
  setObjectName("REPWIP");
  setWindowTitle("Work In Progress");
  cExportName = "Work In Progress";
  cReportName = kLayout;
  SetDatesThisMOnth();
  SetComboBox2("Date",
               {Value(runtime::Array{Value("Into Production"), Value(4.0)}),
                Value(runtime::Array{Value("Required"), Value(5.0)})},
               4);
}

WipCriteria REPWIP::Criteria() {
  WipCriteria c;
  const int basis = ComboBox2();
  // The codes 4 and 5 are those given to the "Date" box in the constructor and must change
  // together with it; GraphButton tests 5 as well.
  c.basis = basis == 4 ? WipBasis::kIntoProduction : basis == 5 ? WipBasis::kRequired : WipBasis::kNotInvoiced;
  c.first = sDate();
  c.last = eDate();
  return c;
}

void REPWIP::ProcessButton() {
  const WipCriteria c = Criteria();
  cReportName = kLayout;
  // Kept for printing, so the title still names the basis of the last run after the box is
  // changed. Code 5 gives "Work In Progress Delivery Required".
  title_ = "Work In Progress" + std::string(Suffix(c.basis));
  (void)RunReportStreamed(InvoiceVolumeShape(), [&](const peldll::RunProgress& progress, const peldll::RowSink& sink) {
    return RunWorkInProgress(c, progress, sink);
  });
  SetOrderMenu();
}

runtime::Array REPWIP::PrintHeadings() const {
  return {Value(peldll::LicenceName()), Value(title_), Value(runtime::DTOC(sDate()) + " - " + runtime::DTOC(eDate())),
          Value(std::string(kLayout)), Value("Invoiced")};
}

bool REPWIP::PrintReport(int mode) {
  (void)PrintThrough<REPSALES>(kLayout, mode, {Value(title_)}, PrintHeadings(), kLayout);
  return true;
}

void REPWIP::GraphButton() {
  if (!oBBROWSER1) return;
  // The chart's date column follows the basis: TOBEDEL for required, PRINTEDC otherwise.
  const bool required = ComboBox2() == 5;
  const runtime::Array column = peldll::ColumnChoice(*oBBROWSER1, required ? "TOBEDEL" : "PRINTEDC");
  runtime::Array dates;
  // Only the second element of the choice is used, under a label of its own; the size test guards
  // that access and leaves dates empty when the column is not found.
  if (column.size() == 2)
    dates.emplace_back(runtime::Array{Value(required ? "Required" : "Into Production"), column[1]});
  runtime::Array quantities;
  for (const char* name : {"VALUE", "VOLUME", "UNITS"}) {
    runtime::Array choice = peldll::ColumnChoice(*oBBROWSER1, name);
    // A quantity that yields no choice is left out, so the chart offers just the others.
    if (!choice.empty()) quantities.emplace_back(std::move(choice));
  }
  peldll::OpenReportChart(*this, dates, 1, quantities, 1, {}, 3, peldll::kConfigConsolidate, 0, {}, 0);
}

}  // namespace didodevo::reports
