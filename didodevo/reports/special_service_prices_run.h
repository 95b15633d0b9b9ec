#pragma once
// The rows of the special service rates report (windows/special_service_prices.h).
#include <string>
#include <vector>

#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

// "<=  4.000mm" for bands 1 to 4 and ">  19.000mm" for band 5, from the
// band limits.
std::vector<std::string> ThicknessBandLabels(const std::vector<double>& limits);
peldll::ReportStructure SpecialServicesShape(const std::vector<std::string>& bandLabels);
// {TYPE, SERVICEREF} of each service (by name) whose pricing method passes.
runtime::Array ServicesOfPricing(const runtime::Array& pricing);
peldll::ReportRows RunSpecialServices(const runtime::Array& services, const peldll::RunProgress& progress);

}  // namespace didodevo::reports
