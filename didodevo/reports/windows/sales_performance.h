#pragma once
// REPSALESPERSONPERFORMANCE ("Order Entry Person Performance", the reports
// menu's "Performance (O/E and Sales)"): per person who entered orders and
// quotes (DEUSER), or per sales rep recorded on them (PAY_NO), the orders
// of a period (into production or invoiced; remakes left out) and the
// quotes dated in it, with their lines (order lines without a payment),
// services, lines and services per document, share of all of them and nett
// value. One row per person by pay number, printed through REPSPPR and
// "repsppr".
#include <string>

#include "didodevo/reports/windows/sales_report_base.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kPerformanceLayout[] = "repsppr";

struct PerformanceCriteria {
  runtime::Date first, last;
  bool salesReps = false;       // PAY_NO, else DEUSER
  bool intoProduction = false;  // by PRINTEDC, else by PRINTEDI
};

// The grid: Ref., Team Member; Orders, Transactions, Services, Items/Order,
// % Total, Value; Quotes, Transactions, Services, Items/Quote, % Total,
// Value.
const peldll::ReportStructure& PerformanceShape();
// " Invoiced" or " Order Into Production", then "- Order Entry" or "- Sales Rep".
std::string PerformanceSubtitle(const PerformanceCriteria& c);
peldll::ReportRows RunPerformance(const PerformanceCriteria& c, const peldll::RunProgress& progress);

class REPSALESPERSONPERFORMANCE : public SalesReportBase {
  Q_OBJECT

 public:
  explicit REPSALESPERSONPERFORMANCE(QObject* owner = nullptr);

  PerformanceCriteria Criteria();
  void ProcessButton() override;
  bool PrintReport(int mode) override;
  runtime::Array PrintHeadings() const;
  const std::string& subtitle() const { return subtitle_; }

 private:
  std::string subtitle_;
};

}  // namespace didodevo::reports
