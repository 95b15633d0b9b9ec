#pragma once
// REPREBATCHVOL ("Rebatch Volumes"): each re-batch of the period, in date
// and time order, with the client, order, stock, station and reason of its
// remade line and that line's pieces, square metres and value; printed
// through REPNCRV and "RepRebatchv". Reading changes nothing.
#include "didodevo/reports/rebatch_reports_run.h"
#include "didodevo/reports/rebatch_ytd_run.h"
#include "didodevo/reports/windows/ytd_volumes.h"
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

// "Rebatch YTD By Reason" and "Rebatch YTD By Station": the re-batches of
// a July to June year month by month, one row per re-batch reason or per
// station, with the value, square metres and pieces of their remade lines,
// the year's totals and monthly averages. Print copies the grid into
// REPSSALE and prints "reprbytd"; Graph charts the chosen rows.
class REPRBYTD : public REPYTDVOLUMESBASE {
  Q_OBJECT

 public:
  REPRBYTD(QObject* owner, RebatchYtdBy by);

  RebatchYtdCriteria RebatchCriteria();
  void ProcessButton() override;
  void GraphButton() override;

 private:
  RebatchYtdBy by_;
};

class REPRBYTDREASON : public REPRBYTD {
  Q_OBJECT

 public:
  explicit REPRBYTDREASON(QObject* owner = nullptr) : REPRBYTD(owner, RebatchYtdBy::kReason) {}
};

class REPRBYTDSTATION : public REPRBYTD {
  Q_OBJECT

 public:
  explicit REPRBYTDSTATION(QObject* owner = nullptr) : REPRBYTD(owner, RebatchYtdBy::kStation) {}
};

}  // namespace didodevo::reports
