#pragma once
// The on-time reports: how many items each monitored station finished
// before, on or after the day they were scheduled there (REPPRODONTIME,
// "reppiot"), and whether each order due in the period reached its client
// (or went into despatch, where its area counts that) before, on or after
// its required date, one row an order or a client (REPDELONTIME,
// "repdelot"). Both print through REPPVOL with the whole report's shares in
// the headings. Reading changes nothing.
#include <string>

#include "didodevo/reports/windows/station_reports.h"

namespace didodevo::reports {

inline constexpr char kProductionOnTimeLayout[] = "reppiot";
inline constexpr char kDeliveryOnTimeLayout[] = "repdelot";

// "Early", "On Time" or "Late" of a date done against its due date: an
// empty done date is late once the due date has passed (today), else early.
std::string OnTimeVerdict(runtime::Date due, runtime::Date done, runtime::Date today);
// count x 100 / total rounded to cents; 0 for a zero count or total.
double OnTimeShare(double count, double total);
// The share as the printed heading shows it ("999.99%"); empty for 0.
std::string OnTimeShareText(double count, double total);

// The on-time grid; the delivery report captions its first columns "Client"
// and "Pieces".
const peldll::ReportStructure& OnTimeShape(bool delivery = false);

struct OnTimeCriteria {
  runtime::Date start, end;
  runtime::Date today = runtime::Date::Today();
  bool consolidate = false;  // delivery: a row a client
};
// A row per monitored station, in station order.
peldll::ReportRows RunProductionOnTime(const OnTimeCriteria& criteria, const peldll::RunProgress& progress);
// A row per order due in the period (required date, then order number), or
// per client in the order of its first order.
peldll::ReportRows RunDeliveryOnTime(const OnTimeCriteria& criteria, const peldll::RunProgress& progress);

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
