#pragma once
// REPSERVICERATESSPECIAL ("Client Special Services"): each client special
// service price of the chosen services (offered by the ticked service
// types), its five thickness bands for annealed, laminated and toughened
// glass; for viewing and Export To CSV only. Reading changes nothing.
#include <string>
#include <vector>

#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"

namespace didodevo::reports {

// "<=  4.000mm" for bands 1 to 4 and ">  19.000mm" for band 5, from the
// band limits.
std::vector<std::string> ThicknessBandLabels(const std::vector<double>& limits);
peldll::ReportStructure SpecialServicesShape(const std::vector<std::string>& bandLabels);
// {TYPE, SERVICEREF} of each service (by name) whose pricing method passes.
runtime::Array ServicesOfPricing(const runtime::Array& pricing);
peldll::ReportRows RunSpecialServices(const runtime::Array& services, const peldll::RunProgress& progress);

class REPSERVICERATESSPECIAL : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPSERVICERATESSPECIAL(QObject* owner = nullptr);
  void ProcessButton() override;
  bool PrintReport(int mode) override {
    (void)mode;
    return true;
  }
  void ListBoxSelect(QWidget* control) override;
  runtime::Array SERVICELIST();
};

}  // namespace didodevo::reports
