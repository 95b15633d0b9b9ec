#pragma once
// SalesReportBase: what the sales, banking and volume report windows share
// beyond the report centre. A run stopped with "Abort Process" shows the
// rows read so far and says so, and its print asks first; the work table is
// filled and printed under the report's turn (report_turn.h), so two workstations
// printing one report over one report data folder never mix their rows.
#include <functional>
#include <memory>
#include <string>

#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_turn.h"
#include "peldll/tables/report_server.h"

namespace didodevo::reports {

// The texts the windows show.
inline constexpr char kAbortedPrint[] = "The Process Was Aborted - Print Only The Rows Read So Far?";
inline constexpr const char* kWorkTableInUse = peldll::kReportTurnRefusedText;

// Whether a print of the rows of a stopped run goes ahead: the user asked.
bool PrintAbortedRows();

class SalesReportBase : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit SalesReportBase(QObject* owner = nullptr);

  // Run of the report centre that remembers an aborted run (the abort is
  // told as it is pressed); the bar is served every 50 ms.
  bool RunReport(const peldll::ReportStructure& shape,
                 const std::function<peldll::ReportRows(const peldll::RunProgress&)>& run);
  // The same for a run that hands its rows to a sink as it finds them
  // (true when it stopped early): the grid shows them while it goes on.
  bool RunReportStreamed(const peldll::ReportStructure& shape,
                         const std::function<bool(const peldll::RunProgress&, const peldll::RowSink&)>& run);
  bool lastRunAborted() const { return aborted_; }

  // The print shape of the report windows: the rows copied into a new work
  // table of Server (made under its guard), then the layout through
  // AEmailgoprint with the titles and headings. Nothing when a stopped
  // run's print is declined, the work table is in use elsewhere or there
  // are no rows. True when the layout went out.
  template <class Server>
  bool PrintThrough(const std::string& layout, int mode, const runtime::Array& titles, const runtime::Array& headings,
                    const std::string& outputName) {
    return PrintWork(
        std::string(Server::Description().file), [] { return std::make_unique<Server>(); }, layout, mode, titles,
        headings, outputName);
  }
  bool PrintWork(const std::string& file, const std::function<std::unique_ptr<peldll::ReportServer>()>& make,
                 const std::string& layout, int mode, const runtime::Array& titles, const runtime::Array& headings,
                 const std::string& outputName);

 private:
  bool aborted_ = false;
};

}  // namespace didodevo::reports
