#include "didodevo/reports/station_reports_run.h"

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/reports/reppvol.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Value;

using didodevo::Num;

constexpr int kBands[] = {4, 5, 6, 8, 10, 12, 15, 19};

}  // namespace

int ThicknessBand(double t) {
  for (int band : kBands)
    if (band != 19 && t <= band) return band;
  return 19;
}

const peldll::ReportStructure& ProductionVolumesShape() {
  static const peldll::ReportStructure shape = [] {
    peldll::ReportStructure s = {
        ReportColumn("CLIENT", 'C', 40, 0, "Client"),
        ReportColumn("ORDER", 'N', 8, 0, "Invoice").Total(0),
        ReportColumn("PIECES", 'N', 8, 0, "Quantity").Spec(peldll::Numeric8).Total(1),
        ReportColumn("METRES", 'N', 12, 4, "Volume").Spec(peldll::Percent12).Total(1),
        ReportColumn("VALUE", 'N', 12, 2, "Value $").Spec(peldll::Dollar12).Total(1),
    };
    for (int band : kBands) {
      const std::string b = std::to_string(band);
      s.push_back(ReportColumn("MM" + b, 'N', 12, 4, "<= " + b + "mm").Spec(peldll::Percent12).Total(1));
      s.push_back(ReportColumn("VAL" + b, 'N', 12, 2, "<= " + b + "mm $").Spec(peldll::Dollar12).Total(1));
    }
    return s;
  }();
  return shape;
}

peldll::ReportRows RunProductionVolumes(const StationVolumeCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  STATIONLOOKUP stations;
  if (c.end.isBlank() || !stations.isOpen() || !stations.setOrder("reference") || !stations.seek(Value(c.station)) ||
      stations.eof())
    return out;
  const std::string kind = runtime::AllTrim(stations.fieldGet("STATTYPE").text());
  struct Walk {
    const char* tag;
    const char* stationField;
    const char* dateField;
  };
  Walk walk{};
  if (kind == "1") walk = {"CUTACTUAL", "CUTSTAT", "CUTDATE"};
  if (kind == "3") walk = {"TOUGHACTUA", "TOUGHSTAT", "TOUGHDATE"};
  if (kind == "4") walk = {"DELACTUAL", "DESSTAT", "DELDATE"};
  if (kind == "2") walk = {"STATACTUAL", "STATIONREF", "ACTUAL"};
  if (walk.tag == nullptr) return out;
  DELIVERYLIST items;
  INVOICEBLIST orders;
  DELSERV services;
  if (!items.isOpen() || !orders.isOpen() || !orders.setOrder("IORDER")) return out;
  const bool servicing = kind == "2";
  xbase::DataServer& lines = servicing ? static_cast<xbase::DataServer&>(services) : items;
  if (servicing ? (!services.isOpen() || !services.setOrder(walk.tag) || !items.setOrder("DELREF"))
                : !items.setOrder(walk.tag))
    return out;
  const std::string key = runtime::Str(c.station, 6);
  const unsigned count = lines.keyCount();
  unsigned position = 0;
  // A soft seek stands on the first key not below, found or not.
  (void)lines.seek(Value(key + (c.start.isBlank() ? std::string() : runtime::DTOS(c.start))), true);
  for (bool more = !lines.eof(); more && !lines.eof(); more = lines.skip(1)) {
    if (Num(lines, walk.stationField) != c.station) break;
    const runtime::Date done = DateOf(lines, walk.dateField);
    if (done > c.end) break;
    if (servicing && (!items.seek(lines.fieldGet("DELREF")) || items.eof())) continue;
    if (!items.ISMERCHCONTRACT()) continue;
    if (!progress(++position, count)) {
      out.aborted = true;
      break;
    }
    const double order = Num(items, "ORDER");
    const bool found = orders.seek(Value(order)) && !orders.eof();
    const bool remake = found && Num(orders, "NCRREF") != 0;
    const double value = remake ? 0 : Num(servicing ? lines : items, servicing ? "COST" : "NETT");
    const double metres = Num(items, "METRES");
    // Sized once: grown cell by cell a row would keep room for twice its cells.
    peldll::ReportRow row;
    row.reserve(ProductionVolumesShape().size());
    row.push_back(Value(found ? runtime::Left(runtime::AllTrim(orders.SHOWCLIENTNAME()), 40) : std::string()));
    row.push_back(Value(order));
    row.push_back(Value(Num(items, "PIECES")));
    row.push_back(Value(servicing ? Num(lines, "UNITS") : metres));
    row.push_back(Value(value));
    const int band = ThicknessBand(items.STOCKTHICKMM());
    for (int b : kBands) {
      row.push_back(Value(b == band ? metres : 0.0));
      row.push_back(Value(b == band ? value : 0.0));
    }
    out.rows.push_back(std::move(row));
  }
  return out;
}

}  // namespace didodevo::reports
