/*
 * Builds a station report window in constructor layers: the station table in reference order, then
 * a default period, then titles, layout and the station combo. ProcessButton turns the window's
 * choices into criteria and streams the rows from RunProductionVolumes, while PrintReport hands a
 * fresh work table to the base class before calling the print path. The two are tied by the
 * position of oStation, which processing seeks and printing reads.
 */
#include "didodevo/reports/windows/station_reports.h"

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/reports/reppvol.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

}  // namespace

REPSTATIONBASE::REPSTATIONBASE(QObject* owner) : ReportCentre(owner) {
  (void)oStation.setOrder("reference");
  lNoGraph = true;
}

runtime::Array REPSTATIONBASE::STATIONFILL(const std::string& type) {
  runtime::Array out;
  if (!oStation.isOpen()) return out;
  for (bool more = oStation.goTop(); more && !oStation.eof(); more = oStation.skip(1)) {
    // STATTYPE is trimmed but the argument is not, so a type passed with padding matches no
    // station.
    if (!type.empty() && runtime::AllTrim(oStation.fieldGet("STATTYPE").text()) != type) continue;
    out.push_back(Value(runtime::Array{Value(runtime::Trim(oStation.fieldGet("DESCRIPT").text())),
                                       Value(Num(oStation, "STATIONREF"))}));
  }
  return out;
}

REPPRODVOLBASE::REPPRODVOLBASE(QObject* owner) : REPSTATIONBASE(owner) { SetDatesThisMOnth(); }

REPPRODVOL::REPPRODVOL(QObject* owner) : REPPRODVOLBASE(owner) {
  setObjectName("REPPRODVOL");
  setWindowTitle("Client Production Volumes Via Station ");
  cExportName = "Client Production Volumes";
  cReportName = kProductionVolumesLayout;
  // Filling the list leaves oStation at its end, so until ProcessButton seeks a station,
  // PrintReport finds eof and adds no name to the title.
  SetComboBox2("Station", STATIONFILL(""), 0);
}

void REPPRODVOL::ProcessButton() {
  StationVolumeCriteria c;
  c.station = ComboBox2();
  c.start = sDate();
  c.end = eDate();
  // Zero means no station was chosen: the run is given an empty row set, and no volumes are read.
  if (c.station == 0) {
    (void)Run(ProductionVolumesShape(), [](const peldll::RunProgress&) { return peldll::ReportRows{}; });
    pel2dll::WarningMessage("No Station Selected");
    return;
  }
  // The printed title names the station last processed.
  (void)oStation.seek(Value(c.station));
  (void)RunStreamed(ProductionVolumesShape(), [&](const peldll::RunProgress& progress, const peldll::RowSink& sink) {
    return RunProductionVolumes(c, progress, sink);
  });
}

bool REPPRODVOL::PrintReport(int mode) {
  oReportServer = std::make_unique<REPPVOL>();
  cReportName = kProductionVolumesLayout;
  if (ReportCentre::PrintReport(mode)) {
    const std::string caption = windowTitle().toStdString();
    const std::string station = oStation.eof() ? std::string() : runtime::Trim(oStation.fieldGet("DESCRIPT").text());
    // The caption ends in a space, so the name joins on directly: a station "Oven" gives "Client
    // Production Volumes Via Station Oven".
    peldll::AEmailgoprint({Value(caption + station)}, 1, kProductionVolumesLayout, mode,
                          {Value(peldll::LicenceName()), Value(caption),
                           Value(runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate())), Value(1.0)},
                          kProductionVolumesLayout, 1, false);
  }
  oReportServer.reset();
  return true;
}

}  // namespace didodevo::reports
