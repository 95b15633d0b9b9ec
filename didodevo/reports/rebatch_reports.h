#pragma once
// REPREBATCHVOL ("Rebatch Volumes"): each re-batch of the period, in date
// and time order, with the client, order, stock, station and reason of its
// remade line and that line's pieces, square metres and value; printed
// through REPNCRV and "RepRebatchv". Reading changes nothing.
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

class REPREBATCHVOL : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPREBATCHVOL(QObject* owner = nullptr);
  void ProcessButton() override;
  bool PrintReport(int mode) override;
};

}  // namespace didodevo::reports
