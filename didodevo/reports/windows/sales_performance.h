#pragma once
// REPSALESPERSONPERFORMANCE ("Order Entry Person Performance", the reports
// menu's "Performance (O/E and Sales)"): per person who entered orders and
// quotes (DEUSER), or per sales rep recorded on them (PAY_NO), the orders
// of a period (into production or invoiced; remakes left out) and the
// quotes dated in it, with their lines (order lines without a payment),
// services, lines and services per document, share of all of them and nett
// value. One row per person by pay number, printed through REPSPPR and
// "repsppr".
#include "didodevo/reports/sales_performance_run.h"
#include "didodevo/reports/windows/sales_report_base.h"

namespace didodevo::reports {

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
