#pragma once
// The run of the service volumes report (windows/service_volumes.h): per
// processing service, month by month, the amount charged and the volume of
// work of the lines the service reports' walk keeps.
#include "didodevo/reports/service_lines_run.h"
#include "peldll/reports/report_run.h"
#include "peldll/reports/report_structure.h"

namespace didodevo::reports {

inline constexpr char kServiceVolumesLayout[] = "repserv";

using ServiceVolumesCriteria = ServiceLineCriteria;

// What one service line adds to its month: the amount and the volume go
// to the annealed or the toughened columns; the rate (amount / volume to
// cents, 0 when either is 0) moves the month's high and low, line by line.
struct ServiceMonth {
  double annealed = 0, toughened = 0, volumeAnnealed = 0, volumeToughened = 0, high = 0, low = 0;
};
void AddServiceLine(ServiceMonth& month, double amount, double volume, bool toughened);

// The stock sales column set as this report shows it.
peldll::ReportStructure ServiceVolumesShape();
// One row per service met, in service order.
peldll::ReportRows RunServiceVolumes(const ServiceVolumesCriteria& criteria, const peldll::RunProgress& progress);

}  // namespace didodevo::reports
