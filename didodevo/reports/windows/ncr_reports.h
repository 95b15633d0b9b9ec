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
#include <string>

#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kNcrVolumesLayout[] = "repncrv";
inline constexpr char kNcrStatsLayout[] = "RepNCRS";
inline constexpr char kNotSpecified[] = " Not Specified";

struct NcrCriteria {
  runtime::Date start, end;
  int dateBasis = 1;  // 1 created (INVDATE), 2 invoice printed (PRINTEDI)
  bool includeUndelivered = false;
  int category = 2;  // statistics: 1 "NCR Reason", 2 "NCR Action"; kept in TYPE
};

// The text of code `code` in a code table's {text, element} pairs; empty
// when it has none.
std::string CodeTableText(const runtime::Array& pairs, double code);
// The caption suffix of the date basis: " - Creation Date" or " - Printed Date".
std::string NcrDateSuffix(int dateBasis);

const peldll::ReportStructure& NcrVolumesShape();
peldll::ReportRows RunNcrVolumes(const NcrCriteria& criteria, const peldll::RunProgress& progress);

const peldll::ReportStructure& NcrStatsShape();
struct NcrStatistics {
  peldll::ReportRows rows;  // by reason text, " Not Specified" first
  int count = 0;            // NCR orders counted
  double value = 0;         // and their value
};
NcrStatistics RunNcrStats(const NcrCriteria& criteria, const peldll::RunProgress& progress);

// The criteria both NCR windows share: the date basis, undelivered NCR
// orders, last month's period.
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
