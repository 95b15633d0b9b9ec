#pragma once
// The NCR reports over NCR orders: the remake orders whose NCRREF is set,
// counted by their own creation or invoice-print date.
//  - REPNCRVOL ("NCR Volumes"): one row per NCR order with its client, its
//    original order, the NCR's reason, origin, action and notes, its pieces,
//    square metres, value without tax and the remade items' first sale value;
//    printed through REPNCRV and the layout "repncrv".
//  - REPNCRSTATS ("NCR Statistics"): one row per NCR reason text with the
//    value and pieces of its orders for each of the nine NCR origins (an
//    origin outside 1 to 9 counts as 8) and in total; " Not Specified" is
//    always the first row. Printed through REPNCRS and "RepNCRS".
// Both read the tables without locks and change nothing.
#include "didodevo/reports/ncr_reports_run.h"
#include "peldll/reports/report_centre.h"

namespace didodevo::reports {

class REPNCRBASE : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPNCRBASE(QObject* owner = nullptr);
  NcrCriteria Criteria();

 protected:
  // The caption with the suffix of the date basis, once.
  void CaptionFor(int dateBasis);
  std::string caption_;
};

class REPNCRVOL : public REPNCRBASE {
  Q_OBJECT

 public:
  explicit REPNCRVOL(QObject* owner = nullptr);
  void ProcessButton() override;
  bool PrintReport(int mode) override;
};

class REPNCRSTATS : public REPNCRBASE {
  Q_OBJECT

 public:
  explicit REPNCRSTATS(QObject* owner = nullptr);
  void ProcessButton() override;
  bool PrintReport(int mode) override;
  void GraphButton() override;
  int ncrCount() const { return nNcrCount; }
  double ncrValue() const { return nNcrValue; }

 private:
  int nNcrCount = 0;
  double nNcrValue = 0;
};

}  // namespace didodevo::reports
