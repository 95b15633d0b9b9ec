#pragma once
// The NCR year-to-date windows ("NCR YTD By Reason", "By Origin", "By
// Action"): the remake (NCR) orders of a period month by month over a July
// to June year, one row per NCR reason, origin or action, with the value
// the remade items were first sold at, their services, square metres and
// pieces, the year's totals and monthly averages. Print copies the grid
// into REPSSALE and prints "repncrytd".
#include "didodevo/reports/ncr_ytd_run.h"
#include "didodevo/reports/windows/ytd_volumes.h"

namespace didodevo::reports {

class REPNCRYTD : public REPYTDVOLUMESBASE {
  Q_OBJECT

 public:
  REPNCRYTD(QObject* owner, NcrYtdBy by);

  NcrYtdCriteria NcrCriteria();
  void ProcessButton() override;
  void GraphButton() override;

 private:
  NcrYtdBy by_;
};

class REPNCRYTDR : public REPNCRYTD {
  Q_OBJECT
 public:
  explicit REPNCRYTDR(QObject* owner = nullptr) : REPNCRYTD(owner, NcrYtdBy::kReason) {}
};
class REPNCRYTDO : public REPNCRYTD {
  Q_OBJECT
 public:
  explicit REPNCRYTDO(QObject* owner = nullptr) : REPNCRYTD(owner, NcrYtdBy::kOrigin) {}
};
class REPNCRYTDA : public REPNCRYTD {
  Q_OBJECT
 public:
  explicit REPNCRYTDA(QObject* owner = nullptr) : REPNCRYTD(owner, NcrYtdBy::kAction) {}
};

}  // namespace didodevo::reports
