/*
 * Runs and prints two remake reports that share their criteria, and charts one of them. The base
 * class turns the controls into an NcrCriteria, and each window's ProcessButton runs its report
 * with it. Printing puts a work table in oReportServer, calls the ReportCentre version of
 * PrintReport, sends the layout only if that succeeds, and then drops the table. The statistics
 * window also keeps the origin names and totals of its last run for later use.
 */
#include "didodevo/reports/windows/ncr_reports.h"

#include <QRect>
#include <map>

#include "didodevo/business/lookup_lists.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/production/ncr.h"
#include "didodevo/data/reports/repncrs.h"
#include "didodevo/data/reports/repncrv.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/graphs/report_chart_open.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

}  // namespace

// The caption and title set here are only defaults: both derived constructors run after this one
// and set their own.
REPNCRBASE::REPNCRBASE(QObject* owner) : ReportCentre(owner) {
  SetComboBox1("Report Type",
               {Value(runtime::Array{Value(std::string("Date NCR Created")), Value(1.0)}),
                Value(runtime::Array{Value(std::string("Date NCR Invoice Printed")), Value(2.0)})},
               1);
  SetCheckBox2("Include NCRs Not Delivered");
  caption_ = "NCR Statistics";
  setWindowTitle(QString::fromStdString(caption_));
  SetDatesLastMonth();
}

NcrCriteria REPNCRBASE::Criteria() {
  NcrCriteria c;
  c.start = sDate();
  c.end = eDate();
  // Any choice but 1 counts as the invoice print date, so dateBasis is 1 or 2 and nothing else.
  c.dateBasis = ComboBox1() == 1 ? 1 : 2;
  c.includeUndelivered = Box2();
  const int category = ComboBox2();
  // 0 becomes 2, "NCR Action", which is also the starting choice of the box in REPNCRSTATS.
  // REPNCRVOL does not set this box up.
  c.category = category == 0 ? 2 : category;
  return c;
}

void REPNCRBASE::CaptionFor(int dateBasis) {
  // Starts from caption_ and not from the current title, so repeated runs do not pile up suffixes.
  setWindowTitle(QString::fromStdString(caption_ + NcrDateSuffix(dateBasis)));
}

REPNCRVOL::REPNCRVOL(QObject* owner) : REPNCRBASE(owner) {
  setObjectName("REPNCRVOL");
  caption_ = "NCR Volumes";
  setWindowTitle(QString::fromStdString(caption_));
  cExportName = caption_;
  lNoGraph = true;
}

void REPNCRVOL::ProcessButton() {
  cReportName = kNcrVolumesLayout;
  // Read once before the run, so the title and the rows rest on the same choices.
  const NcrCriteria c = Criteria();
  CaptionFor(c.dateBasis);
  (void)RunStreamed(NcrVolumesShape(), [&](const peldll::RunProgress& progress, const peldll::RowSink& sink) {
    return RunNcrVolumes(c, progress, sink);
  });
}

namespace {

// The period heading: "dd/mm/yyyy to dd/mm/yyyy".
std::string Period(peldll::ReportCentre& w) { return runtime::DTOC(w.sDate()) + " to " + runtime::DTOC(w.eDate()); }

}  // namespace

bool REPNCRVOL::PrintReport(int mode) {
  oReportServer = std::make_unique<REPNCRV>();
  // The qualified name calls the base version; without it this override would call itself without
  // end.
  if (ReportCentre::PrintReport(mode)) {
    const std::string title = windowTitle().toStdString();
    peldll::AEmailgoprint({Value(title)}, 1, kNcrVolumesLayout, mode,
                          {Value(peldll::LicenceName()), Value(title), Value(title), Value(Period(*this))},
                          kNcrVolumesLayout, 1, false);
  }
  oReportServer.reset();
  return true;
}

REPNCRSTATS::REPNCRSTATS(QObject* owner) : REPNCRBASE(owner) {
  setObjectName("REPNCRSTATS");
  SetComboBox2("NCR Category",
               {Value(runtime::Array{Value(std::string("NCR Reason")), Value(1.0)}),
                Value(runtime::Array{Value(std::string("NCR Action")), Value(2.0)})},
               2);
  // "NCR Category : " is wider than the criteria's label column: the label
  // grows to the left, over the empty space beside it.
  const QRect at = oCOMBOTEXT2->geometry();
  const int wanted = oCOMBOTEXT2->fontMetrics().horizontalAdvance(oCOMBOTEXT2->text()) + 8;
  // Keeps the right edge in place. QRect::right() is x + width - 1, so with x 50, width 100 and
  // wanted 130 the new x is 149 + 1 - 130 = 20, and the label still ends at 150.
  if (wanted > at.width()) oCOMBOTEXT2->setGeometry(at.right() + 1 - wanted, at.y(), wanted, at.height());
  caption_ = "NCR Statistics";
  setWindowTitle(QString::fromStdString(caption_));
  cExportName = caption_;
}

void REPNCRSTATS::ProcessButton() {
  // Two fixed names come first, so origin n lands at index n + 1. GraphButton relies on this when
  // it starts at index 2.
  aGroupNames = {"NCR Reason", "Totals"};
  const runtime::Array& origins = ANCRORIGIN(1);
  for (int n = 1; n <= 9; ++n) aGroupNames.push_back(CodeTableText(origins, n));
  cReportName = kNcrStatsLayout;
  const NcrCriteria c = Criteria();
  // Cleared first, so a run that ends before it has statistics does not leave the totals of the
  // run before.
  nNcrCount = 0;
  nNcrValue = 0;
  (void)Run(NcrStatsShape(), [&](const peldll::RunProgress& progress) {
    NcrStatistics s = RunNcrStats(c, progress);
    nNcrCount = s.count;
    nNcrValue = s.value;
    // The move avoids copying the rows, since returning a member of a local does not move it by
    // itself.
    return std::move(s.rows);
  });
}

bool REPNCRSTATS::PrintReport(int mode) {
  oReportServer = std::make_unique<REPNCRS>();
  if (ReportCentre::PrintReport(mode)) {
    const std::string title = windowTitle().toStdString();
    // The headings go by position: these four, the nine origins, then the value and the count,
    // fifteen in all.
    runtime::Array headings = {Value(peldll::LicenceName()), Value(title), Value(title), Value(Period(*this))};
    const runtime::Array& origins = ANCRORIGIN(1);
    for (int n = 1; n <= 9; ++n) headings.push_back(Value(CodeTableText(origins, n)));
    headings.push_back(Value(nNcrValue));
    headings.push_back(Value(static_cast<double>(nNcrCount)));
    peldll::AEmailgoprint({Value(title)}, 1, kNcrStatsLayout, mode, headings, kNcrStatsLayout, 1, false);
  }
  oReportServer.reset();
  return true;
}

void REPNCRSTATS::GraphButton() {
  runtime::Array rows = peldll::SelectedRowChoices(
      *oBBROWSER1, [](xbase::DataServer& t) { return runtime::AllTrim(t.fieldGet("REASON").text()); });
  runtime::Array measures = {Value(runtime::Array{Value(std::string("Value $")), Value(1.0)}),
                             Value(runtime::Array{Value(std::string("Qty")), Value(2.0)})};
  runtime::Array series;
  // Skips the reason and total names. Each series pairs an origin's full name with its first five
  // characters, so "Workshop" would go with "Works".
  for (size_t g = 2; g < aGroupNames.size(); ++g)
    series.push_back(Value(runtime::Array{Value(aGroupNames[g]), Value(runtime::Left(aGroupNames[g], 5))}));
  (void)peldll::OpenReportChart(*this, std::move(rows), 1, std::move(measures), 2, series, 0, peldll::kConfigAnnual, 0,
                                {}, 12);
}

}  // namespace didodevo::reports
