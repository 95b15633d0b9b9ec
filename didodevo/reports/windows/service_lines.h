#pragma once
// What the service reports' windows (Service Items, Service Volumes) share:
// their criteria window's choices, which the walk of the service lines
// (service_lines_run.h) keeps. Reading changes nothing.
#include "didodevo/reports/service_lines_run.h"
#include "peldll/reports/report_centre.h"

namespace didodevo::reports {

// The criteria window's date basis and its station, service, pricing and
// stock type lists; and the criteria ticked on it.
void SetServiceLineChoices(peldll::ReportCentre& window);
ServiceLineCriteria ServiceLineCriteriaOf(peldll::ReportCentre& window);

}  // namespace didodevo::reports
