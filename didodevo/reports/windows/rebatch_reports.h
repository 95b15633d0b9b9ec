#pragma once
// REPREBATCHVOL ("Rebatch Volumes"): each re-batch of the period, in date
// and time order, with the client, order, stock, station and reason of its
// remade line and that line's pieces, square metres and value; printed
// through REPNCRV and "RepRebatchv". Reading changes nothing.
#include <string>
#include <utility>
#include <vector>

#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kRebatchVolumesLayout[] = "RepRebatchv";

struct RebatchCriteria {
  runtime::Date start, end;
};

const peldll::ReportStructure& RebatchVolumesShape();
peldll::ReportRows RunRebatchVolumes(const RebatchCriteria& criteria, const peldll::RunProgress& progress);

// {name, STATIONREF} of each monitored station in station sequence, the
// name trimmed and in proper case.
std::vector<std::pair<std::string, double>> MonitoredStations();
// The statistics grid: order (hidden), reason, the totals and a value,
// pieces and square metres group per monitored station (d1, q1, v1, ...).
peldll::ReportStructure RebatchStatsShape(size_t stations);
// A row per re-batch at a monitored station, its figures in the totals and
// in its station's columns; re-batches elsewhere are left out.
peldll::ReportRows RunRebatchStats(const RebatchCriteria& criteria,
                                   const std::vector<std::pair<std::string, double>>& stations,
                                   const peldll::RunProgress& progress);

class REPREBATCHVOL : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPREBATCHVOL(QObject* owner = nullptr);
  void ProcessButton() override;
  bool PrintReport(int mode) override;
};

// REPREBATCHSTATS ("Rebatch Statistics"): this financial year's re-batches
// spread over the monitored stations; printed through REPNCRS and
// "RepNCRS", the first nine stations' value and square metres.
class REPREBATCHSTATS : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPREBATCHSTATS(QObject* owner = nullptr);
  void ProcessButton() override;
  bool PrintReport(int mode) override;
};

// "Rebatch YTD By Reason" and "Rebatch YTD By Station": the financial year
// shown, nothing to process yet.
class REPRBYTDREASON : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPRBYTDREASON(QObject* owner = nullptr);
};

class REPRBYTDSTATION : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPRBYTDSTATION(QObject* owner = nullptr);
};

}  // namespace didodevo::reports
