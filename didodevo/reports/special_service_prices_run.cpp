/*
 * Builds a grid of special prices: one row per price record whose client exists, with three kinds
 * of price in five thickness bands each. ServicesOfPricing lists the services to choose from, and
 * RunSpecialServices takes the references chosen. A row carries no column names, so
 * SpecialServicesShape and RunSpecialServices must go through kKinds and the bands in the same
 * order. A table that cannot be opened or ordered gives an empty result.
 */
#include "didodevo/reports/special_service_prices_run.h"

#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/glass.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Value;

runtime::Array Pair(const std::string& text, double code) { return runtime::Array{Value(text), Value(code)}; }

// The price table's column prefix, then the report's. The band digit is added to both: band 3 of
// the first kind is read from AN13 and shown in ANN3.
constexpr const char* kKinds[][2] = {{"AN1", "ANN"}, {"LAM1", "LAM"}, {"TOUGH1", "TOUGH"}};

}  // namespace

// The last limit is taken as the open band, whatever their number: {4, 6, 19} gives two "<="
// labels, then ">" with 19.
std::vector<std::string> ThicknessBandLabels(const std::vector<double>& limits) {
  std::vector<std::string> out;
  for (size_t i = 0; i < limits.size(); ++i)
    out.push_back(std::string(i + 1 < limits.size() ? "<= " : "> ") + runtime::Str(limits[i], 6, 3) + "mm");
  return out;
}

peldll::ReportStructure SpecialServicesShape(const std::vector<std::string>& labels) {
  peldll::ReportStructure s = {
      ReportColumn("CLIENTREF", 'N', 8, 0, "Ref.").Group(1).Total(0),
      ReportColumn("CLIENT", 'C', 40, 0, "Client").Group(1),
      ReportColumn("SERVICE", 'C', 60, 0, "Service").Width(150).Group(1),
  };
  // Groups 2 to 4 hold one kind each. With fewer than five labels the bands left over get a blank
  // heading; labels past the fifth are ignored.
  for (int k = 0; k < 3; ++k)
    for (int b = 1; b <= 5; ++b)
      s.push_back(ReportColumn(std::string(kKinds[k][1]) + std::to_string(b), 'N', 8, 2,
                               b - 1 < static_cast<int>(labels.size()) ? labels[b - 1] : std::string())
                      .Group(k + 2)
                      .Total(0));
  return s;
}

runtime::Array ServicesOfPricing(const runtime::Array& pricing) {
  runtime::Array out;
  SERVICE services;
  if (!services.isOpen() || !services.setOrder("SERVICE")) return out;
  for (bool more = services.goTop(); more && !services.eof(); more = services.skip(1))
    if (peldll::IsInList(Value(Num(services, "PRICING")), pricing))
      out.push_back(Value(Pair(runtime::AllTrim(services.fieldGet("TYPE").text()), Num(services, "SERVICEREF"))));
  return out;
}

peldll::ReportRows RunSpecialServices(const runtime::Array& chosen, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  SERVICE services;
  SPECIALSERVICE prices;
  CLIENT clients;
  if (!services.isOpen() || !services.setOrder("SERVICE") || !prices.isOpen() || !prices.setOrder("serviceref") ||
      !clients.isOpen() || !clients.setOrder("CLREF"))
    return out;
  const unsigned count = services.recCount();
  unsigned position = 0;
  for (bool more = services.goTop(); more && !services.eof(); more = services.skip(1)) {
    // Counts every service passed, chosen or not, against the whole table. A stop keeps the rows
    // made so far.
    if (!progress(++position, count)) {
      out.aborted = true;
      break;
    }
    const double ref = Num(services, "SERVICEREF");
    if (!peldll::IsInList(Value(ref), chosen)) continue;
    const std::string name = runtime::Left(runtime::AllTrim(services.fieldGet("TYPE").text()), 60);
    // The order keeps a service's prices together, so the walk ends at the first other reference.
    // A service without special prices gives no row.
    for (bool on = prices.seek(Value(ref)); on && !prices.eof() && Num(prices, "SERVICEREF") == ref;
         on = prices.skip(1)) {
      // A price whose client is gone is left out.
      if (!clients.seek(prices.fieldGet("CLIENTREF")) || clients.eof()) continue;
      peldll::ReportRow row = {Value(Num(prices, "CLIENTREF")),
                               Value(runtime::Left(runtime::Trim(clients.fieldGet("SEARCHNAME").text()), 40)),
                               Value(name)};
      // Cells 4 to 18 of the row, after the three leading ones.
      for (const auto& kind : kKinds)
        for (int b = 1; b <= 5; ++b)
          row.push_back(Value(Num(prices, (std::string(kind[0]) + std::to_string(b)).c_str())));
      out.rows.push_back(std::move(row));
    }
  }
  return out;
}

}  // namespace didodevo::reports
