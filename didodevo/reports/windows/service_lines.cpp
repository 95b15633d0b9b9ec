/*
 * Fills the criteria window shared by the service reports and reads the ticked choices back.
 * SetServiceLineChoices gives each choice as a text and code pair, with stations and services from
 * their tables and pricing and stock types from code lists. ServiceLineCriteriaOf gathers the
 * period, date basis and selections into one ServiceLineCriteria. The list numbers tie the two
 * together: 1 is stations, 2 services, 3 pricing and 4 stock types in both.
 */
#include "didodevo/reports/windows/service_lines.h"

#include "didodevo/settings/windows/text_date_helpers.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/services/service.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

runtime::Array Pair(const std::string& text, double code) { return runtime::Array{Value(text), Value(code)}; }

}  // namespace

void SetServiceLineChoices(peldll::ReportCentre& window) {
  window.SetComboBox2("Date", {Value(Pair("Into Production Date", 1)), Value(Pair("Invoice Date", 2))}, 1);
  runtime::Array stations, services, pricing, stock;
  {
    STATIONLOOKUP s;
    if (s.isOpen() && s.setOrder("reference"))
      for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1)) {
        const std::string kind = runtime::AllTrim(s.fieldGet("STATTYPE").text());
        // Stations of other types are not offered. The type is trimmed on both sides first, so a
        // padded " 2" still matches.
        if (kind == "2" || kind == "6" || kind == "7")
          stations.push_back(Value(Pair(runtime::Trim(s.fieldGet("DESCRIPT").text()), Num(s, "STATIONREF"))));
      }
    SERVICE all;
    if (all.isOpen())
      for (bool more = all.goTop(); more && !all.eof(); more = all.skip(1))
        services.push_back(Value(Pair(runtime::Trim(all.fieldGet("TYPE").text()), Num(all, "SERVICEREF"))));
  }
  for (int code = 1; code <= 7; ++code) pricing.push_back(Value(Pair(PricingText(code), code)));
  for (const settings::CodePair& t : settings::ASTOCKTYPES(true)) stock.push_back(Value(Pair(t.text, t.code)));
  window.SetListBox1("Station", stations, 0);
  window.SetListBox2("Service", services, 0);
  window.SetListBox3("Pricing", pricing, 0);
  window.SetListBox4("Stock Type", stock, 0);
  window.SetDatesThisYear();
}

ServiceLineCriteria ServiceLineCriteriaOf(peldll::ReportCentre& window) {
  ServiceLineCriteria c;
  c.start = window.sDate();
  c.end = window.eDate();
  // Any value but 2 falls back to 1, so the criteria carry one of the two bases offered above.
  c.dateBasis = window.ComboBox2() == 2 ? 2 : 1;
  c.stations = window.ListBoxSelection1();
  c.services = window.ListBoxSelection2();
  c.pricing = window.ListBoxSelection3();
  c.stockTypes = window.ListBoxSelection4();
  return c;
}

}  // namespace didodevo::reports
