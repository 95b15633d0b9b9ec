#pragma once
// The on-time reports: how many items each monitored station finished
// before, on or after the day they were scheduled there (REPPRODONTIME,
// "reppiot"), and whether each order due in the period reached its client
// (or went into despatch, where its area counts that) before, on or after
// its required date, one row an order or a client (REPDELONTIME,
// "repdelot"). Both print through REPPVOL with the whole report's shares in
// the headings. Reading changes nothing.
#include "didodevo/reports/on_time_reports_run.h"
#include "didodevo/reports/windows/station_reports.h"

namespace didodevo::reports {

class REPPRODONTIMEBASE : public REPPRODVOLBASE {
  Q_OBJECT

 public:
  explicit REPPRODONTIMEBASE(QObject* owner = nullptr);
  bool PrintReport(int mode) override;
  // A row's order (a double click, or the grid's "Order"); nothing for a
  // station's row.
  Q_INVOKABLE QWidget* CDCORDER();
  // The on-time, early and late shares over every row of the grid.
  std::vector<std::string> ShareHeadings();
};

class REPPRODONTIME : public REPPRODONTIMEBASE {
  Q_OBJECT

 public:
  explicit REPPRODONTIME(QObject* owner = nullptr);
  void ProcessButton() override;
};

class REPDELONTIME : public REPPRODONTIMEBASE {
  Q_OBJECT

 public:
  explicit REPDELONTIME(QObject* owner = nullptr);
  void ProcessButton() override;
};

}  // namespace didodevo::reports
