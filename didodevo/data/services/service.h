#pragma once
// SERVICE: the processing services ("SERVICE.DBF" with "SERVICE.CDX"), one
// row per service: name and number, pricing method, price matrices by
// level (1-9) and thickness band (1-5) for annealed, laminated and
// toughened glass, manufactured, supplier and minimum prices, stations,
// machines, allowances and flags. Opens in name order ("SERVICE"); callers
// switch to "servref" for look-ups by number. Columns are read and written
// by name (no typed accessors).
//
// SERVICELIST: the service table as lists and item forms use it, with its
// own station look-up for the station named in a service's column.
// SERVICER: the service table in number order.
#include <string>
#include <utility>
#include <vector>

#include "didodevo/data/services/foreign_lookups.h"
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS SERVICE, "didodevo/data/services/service.def"
#include "peldll/tables/table_columns.h"

// The pricing methods, codes 1 to 7, in code order: form 1 the texts
// ("Each" ... "Flat Per Item"); form 2 (any other) pairs {text, code}.
std::vector<std::string> ASERVICEPRICING();
std::vector<std::pair<std::string, int>> ASERVICEPRICINGPAIRS();
// The text of a pricing code; empty for 0 or a code outside 1 to 7.
std::string PricingText(double code);

class SERVICE : public peldll::dbServerData {
 public:
  explicit SERVICE(const peldll::OpenArgs& args = {}) : SERVICE(peldll::DeferOpen{}) { Init(args); }
  // Label "Service".
  static const peldll::TableDesc& Description() { return SERVICEDescription(); }

  // The current row's pricing method as text (PricingText of PRICING).
  std::string SHOWPRICE();

 protected:
  explicit SERVICE(peldll::DeferOpen) : dbServerData(Description()) {}
};

class SERVICELIST : public SERVICE {
 public:
  explicit SERVICELIST(const peldll::OpenArgs& args = {});

  // For the station whose reference is in the current service's column
  // (STATIONREF, STATIONT): its description as stored (40 wide), "Nil" for
  // reference 0 or no such station.
  std::string SHOWSTATION(std::string_view column);
  // Its sequence number; 0 for reference 0 or no such station.
  long SHOWSTATIONSEQUENCE(std::string_view column);
  // Whether a piece of that size may go to the station: true for reference
  // 0 and in a folder without the station table, false for no such
  // station, else the station's own size check.
  bool STATIONSIZESCHECK(std::string_view column, long length, long width);
  // Closes the station look-up, then the service table.
  void CLOSE();

 private:
  // Seeks the column's station; the reference, or 0 for none.
  long StationOf(std::string_view column, bool* found);
  services::StationLookup oStation;
};

class SERVICER : public SERVICE {
 public:
  // Arguments are ignored: the defaults, in order "servref".
  explicit SERVICER(const peldll::OpenArgs& = {});
};

}  // namespace didodevo
