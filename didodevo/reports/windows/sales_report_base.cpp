#include "didodevo/reports/windows/sales_report_base.h"

#include <QElapsedTimer>

#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/report_print.h"

namespace didodevo::reports {

bool PrintAbortedRows() {
  return pel2dll::CurrentMessageSink().AskDecision(pel2dll::kWarningCaption, kAbortedPrint, "Print", "Cancel");
}

SalesReportBase::SalesReportBase(QObject* owner) : ReportCentre(owner) {}

namespace {

// The bar and the Abort button are served every 50 ms, not on every
// record: repainting for each of 200,000 orders would cost more than
// reading them.
peldll::RunProgress Served(const peldll::RunProgress& progress, QElapsedTimer& since, bool& goOn) {
  since.start();
  return [&progress, &since, &goOn](unsigned position, unsigned count) {
    if (position <= 1 || position >= count || since.elapsed() >= 50) {
      goOn = progress(position, count);
      since.restart();
    }
    return goOn;
  };
}

}  // namespace

bool SalesReportBase::RunReport(const peldll::ReportStructure& shape,
                                const std::function<peldll::ReportRows(const peldll::RunProgress&)>& run) {
  aborted_ = false;
  const bool filled = Run(shape, [&](const peldll::RunProgress& progress) {
    QElapsedTimer since;
    bool goOn = true;
    peldll::ReportRows rows = run(Served(progress, since, goOn));
    aborted_ = rows.aborted;
    return rows;
  });
  // The abort itself was told ("Processing Aborted - Data May Not Be Complete.").
  return filled;
}

bool SalesReportBase::RunReportStreamed(
    const peldll::ReportStructure& shape,
    const std::function<bool(const peldll::RunProgress&, const peldll::RowSink&)>& run) {
  aborted_ = false;
  const bool filled = RunStreamed(shape, [&](const peldll::RunProgress& progress, const peldll::RowSink& sink) {
    QElapsedTimer since;
    bool goOn = true;
    // A row the grid refused stops the run too, but is no abort.
    aborted_ = run(Served(progress, since, goOn), sink) && !goOn;
    return aborted_;
  });
  return filled;
}

bool SalesReportBase::PrintWork(const std::string& file,
                                const std::function<std::unique_ptr<peldll::ReportServer>()>& make,
                                const std::string& layout, int mode, const runtime::Array& titles,
                                const runtime::Array& headings, const std::string& outputName) {
  if (aborted_ && Table() && Table()->recCount() > 0 && !PrintAbortedRows()) return false;
  const peldll::ReportPrint print;
  if (!peldll::TakeReportTurn(file)) return false;
  // The table opens (exclusively, emptied) only once the turn is held.
  oReportServer = make();
  bool went = false;
  if (ReportCentre::PrintReport(mode)) {
    went = peldll::AEmailgoprint(titles, 1, layout, mode, headings, outputName, 1, false);
  }
  oReportServer.reset();
  return went;
}

}  // namespace didodevo::reports
