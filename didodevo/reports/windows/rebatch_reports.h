#pragma once
// REPREBATCHVOL ("Rebatch Volumes"): each re-batch of the period, in date
// and time order, with the client, order, stock, station and reason of its
// remade line and that line's pieces, square metres and value; printed
// through REPNCRV and "RepRebatchv". Reading changes nothing.
#include "didodevo/reports/rebatch_reports_run.h"
#include "peldll/reports/report_centre.h"

namespace didodevo::reports {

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
