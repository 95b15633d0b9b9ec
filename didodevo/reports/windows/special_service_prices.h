#pragma once
// REPSERVICERATESSPECIAL ("Client Special Services"): each client special
// service price of the chosen services (offered by the ticked service
// types), its five thickness bands for annealed, laminated and toughened
// glass; for viewing and Export To CSV only. Reading changes nothing.
#include "didodevo/reports/special_service_prices_run.h"
#include "peldll/reports/report_centre.h"

namespace didodevo::reports {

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
