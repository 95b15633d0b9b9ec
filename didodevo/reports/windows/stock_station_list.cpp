/*
 * Lists the stock sizes of one cutting station with the balance held today, and prints that list.
 * The constructor fills the station box through StationsOfKind; ProcessButton takes the chosen
 * station and today's date and passes RunStationList to the base window's Run, with
 * StationListShape as the columns. The run walks the stock and, inside it, the sizes of each item
 * that belongs to the station. PrintReport keeps a REPPRICE object in oReportServer while the base
 * class and the layout do their part.
 */
#include "didodevo/reports/windows/stock_station_list.h"

#include "didodevo/data/production/station.h"
#include "didodevo/data/reports/repprice.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/stock/stock_balances.h"
#include "didodevo/stock/windows/stock_report_common.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

using runtime::Value;

// RunStationList fills its rows by position, so a column added or moved here needs the same change
// there. PRICE carries the stock balance, not money.
const peldll::ReportStructure& StationListShape() {
  using peldll::ReportColumn;
  static const peldll::ReportStructure shape = {
      ReportColumn("ITEM", 'C', 60, 0, "Stock").Width(180),
      ReportColumn("THICK", 'C', 8, 0, "Thick"),
      // Wide enough for "2440 x 1830".
      ReportColumn("SIZE", 'C', 15, 0, "Size"),
      ReportColumn("BARCODE", 'C', 10, 0, "Barcode"),
      ReportColumn("PRICE", 'N', 10, 0, "In Stock").Spec(peldll::NUMERIC10),
  };
  return shape;
}

runtime::Array StationsOfKind(const std::string& kind) {
  runtime::Array out;
  didodevo::STATIONLOOKUP stations;
  if (!stations.isOpen()) return out;
  for (bool more = stations.goTop(); more && !stations.eof(); more = stations.skip(1)) {
    // An empty kind lets every station through; otherwise the whole trimmed STATTYPE must match,
    // so "1" does not take in "10".
    if (!kind.empty() && runtime::AllTrim(stations.fieldGet("STATTYPE").text()) != kind) continue;
    out.push_back(Value(runtime::Array{Value(runtime::Trim(stations.fieldGet("DESCRIPT").text())),
                                       Value(stock::Number(stations, "STATIONREF"))}));
  }
  return out;
}

peldll::ReportRows RunStationList(double station, runtime::Date day, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  didodevo::ISTOCKSF stock(1);
  didodevo::STOCKLEVEL ledger;
  if (!stock.isOpen()) return out;
  const unsigned count = stock.keyCount();
  unsigned position = 0;
  for (bool more = !stock.eof(); more && !stock.eof(); more = stock.skip(1)) {
    // Asked before the station test, so the position runs over every item up to count, whichever
    // station it belongs to. A stop marks the rows as aborted but keeps those already gathered.
    if (!progress(++position, count)) {
      out.aborted = true;
      break;
    }
    // Either field is enough, and an item naming the station in both is still listed once.
    if (didodevo::stock::Number(stock, "STATIONREF") != station &&
        didodevo::stock::Number(stock, "STATIONT") != station)
      continue;
    const double ref = didodevo::stock::Number(stock, "PRODUCTREF");
    const std::string name = runtime::AllTrim(stock.STOCKDISPLAY(true));
    const std::string thick = didodevo::stock::ThickText(didodevo::stock::Number(stock, "THICK"));
    didodevo::ISTOCKSIZE sizes(ref);
    // An item whose sizes cannot be read adds no rows; the run goes on with the next one.
    if (!sizes.isOpen()) continue;
    for (bool on = !sizes.eof(); on && !sizes.eof(); on = sizes.skip(1)) {
      const double itemCode = stock::Number(sizes, "ITEMCODE");
      out.rows.push_back({Value(name), Value(thick), Value(runtime::AllTrim(sizes.SIZESTRING())),
                          Value(stock::StockBarcode(ref, itemCode)),
                          Value(stock::CarriedBalanceOn(ledger, day, itemCode))});
    }
  }
  return out;
}

REPSTOCKSTATION::REPSTOCKSTATION(QObject* owner) : ReportCentre(owner) {
  setObjectName("REPSTOCKSTATION");
  setWindowTitle("Stock List");
  cReportName = kStationListLayout;
  cExportName = "Stock List";
  lNoGraph = true;
  runtime::Array stations = StationsOfKind("1");
  SetComboBox2("Station", stations, 0);
  if (oComboBox2->count() > 0) oComboBox2->setCurrentIndex(0);
}

void REPSTOCKSTATION::ProcessButton() {
  const double station = ComboBox2();
  setWindowTitle(QString::fromStdString("Stock List - ") + oComboBox2->currentText().trimmed());
  // Read once before the run, so that every balance is for the same day even if the run passes
  // midnight.
  const runtime::Date today = runtime::Date::Today();
  (void)Run(StationListShape(),
            [&](const peldll::RunProgress& progress) { return RunStationList(station, today, progress); });
}

bool REPSTOCKSTATION::PrintReport(int mode) {
  // Set before the base class is called and dropped on both ways out, so no table object outlives
  // the print.
  oReportServer = std::make_unique<didodevo::REPPRICE>();
  if (!ReportCentre::PrintReport(mode)) {
    oReportServer.reset();
    return false;
  }
  const std::string title = windowTitle().toStdString();
  peldll::AEmailgoprint(
      {Value(title)}, 1, cReportName, mode,
      {Value(peldll::LicenceName()), Value(title), Value(runtime::DTOC(runtime::Date::Today())), Value(std::string())},
      cReportName, 1, false);
  oReportServer.reset();
  return true;
}

}  // namespace didodevo::reports
