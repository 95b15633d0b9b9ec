#pragma once
// REPWIP ("Work In Progress"): the orders not yet delivered that went into
// production, or are required, within the period, one row each with its
// value including tax and delivery, its tax, the square metres and pieces
// of its items that are no remakes, and the client's sales team member.
// The rows print through REPSALES and "repivol".
#include "didodevo/reports/windows/invoice_volume_base.h"
#include "didodevo/reports/work_in_progress_run.h"

namespace didodevo::reports {

class REPWIP : public REPINVVOLBASE {
  Q_OBJECT

 public:
  explicit REPWIP(QObject* owner = nullptr);

  WipCriteria Criteria();
  void ProcessButton() override;
  bool PrintReport(int mode) override;
  void GraphButton() override;
  runtime::Array PrintHeadings() const;
  const std::string& title() const { return title_; }

 private:
  std::string title_;  // the last run's caption and basis
};

}  // namespace didodevo::reports
