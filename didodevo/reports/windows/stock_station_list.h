#pragma once
// REPSTOCKSTATION ("Stock List"): the sizes of the active sheet stock one
// cutting station uses (as its main or its toughening station), each with
// its bar-code text and the quantity in stock today, so that the station's
// stock can be counted. The rows print through the work table REPPRICE and
// the layout "repstake". Reading the ledger changes nothing.
#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kStationListLayout[] = "repstake";

// "Stock", "Thick", "Size", "Barcode", "In Stock".
const peldll::ReportStructure& StationListShape();
// {DESCRIPT trimmed, STATIONREF} of the stations of the kind, in station order.
runtime::Array StationsOfKind(const std::string& kind);
// Every size (inactive ones too) of the active Sheets whose STATIONREF or
// STATIONT is the station, in name order, with the balance on day.
peldll::ReportRows RunStationList(double station, runtime::Date day, const peldll::RunProgress& progress);

class REPSTOCKSTATION : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPSTOCKSTATION(QObject* owner = nullptr);

  void ProcessButton() override;
  bool PrintReport(int mode) override;
};

}  // namespace didodevo::reports
