#pragma once
// The stock by stock department, one row per chosen department and one
// column per month of a July to June year (only the month of a date
// chooses its column): REPSTOCKDEPARTMENTPURCHASE ("Stock - Purchases")
// the cost of the stock received each month, REPSTOCKDEPARTMENTVALUE
// ("Stock - Value") the value of the stock held at one date each month.
// Items without a department, inactive items and inactive sizes never
// count. A size's quantity is measured in square metres (Sheets, Tough
// Sheets: the real area of its pieces), metres (Lengths) or units. The
// rows print through the work table REPTOP50 and the layout "repsps.rpt".
// Reading changes nothing.
#include <string>
#include <utility>
#include <vector>

#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kDepartmentLayout[] = "repsps.rpt";

struct DepartmentCriteria {
  runtime::Date start, end;
  // The rows: {name, department} in the list's order.
  std::vector<std::pair<std::string, int>> departments;
  std::vector<int> types{};  // empty: every one
};

// "Department", "July" to "June", "Total", and the department (closed).
const peldll::ReportStructure& DepartmentShape();
// The dates the value is taken on: the last day of the start's month and
// of each month after it, while not after end.
std::vector<runtime::Date> ValueDates(runtime::Date start, runtime::Date end);
peldll::ReportRows RunDepartmentPurchases(const DepartmentCriteria& criteria, const peldll::RunProgress& progress);
peldll::ReportRows RunDepartmentValues(const DepartmentCriteria& criteria, const peldll::RunProgress& progress);

class REPSTOCKDEPARTMENTBASE : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPSTOCKDEPARTMENTBASE(QObject* owner = nullptr);

  bool PrintReport(int mode) override;
  DepartmentCriteria Criteria();

 protected:
  // The heading lines after the company name.
  virtual runtime::Array Headings();
};

class REPSTOCKDEPARTMENTPURCHASE : public REPSTOCKDEPARTMENTBASE {
  Q_OBJECT

 public:
  explicit REPSTOCKDEPARTMENTPURCHASE(QObject* owner = nullptr);

  void ProcessButton() override;
  // Every row, selected or not.
  bool PrintReport(int mode) override;

 protected:
  runtime::Array Headings() override;
};

class REPSTOCKDEPARTMENTVALUE : public REPSTOCKDEPARTMENTBASE {
  Q_OBJECT

 public:
  explicit REPSTOCKDEPARTMENTVALUE(QObject* owner = nullptr);

  void ProcessButton() override;
};

}  // namespace didodevo::reports
