#pragma once
// STATION: the production stations ("Station.dbf" with its CDX), one record
// per station: its kind, sequence, rates, size limits, labels and
// monitoring switches. Opens in order "reference" (STATIONREF).
//
// STATIONLOOKUP: the look-up the other subsystems read a station through,
// in order "reference". A folder without the station table gives a look-up
// that is not open: it finds no station and checks no size.
#include <string>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS STATION, "didodevo/data/production/station.def"
#include "peldll/tables/table_columns.h"

class STATION : public peldll::dbServerData {
 public:
  explicit STATION(const peldll::OpenArgs& args = {}) : STATION(peldll::DeferOpen{}) { Init(args); }
  // Label "Station".
  static const peldll::TableDesc& Description() { return STATIONDescription(); }

 protected:
  explicit STATION(peldll::DeferOpen) : dbServerData(Description()) {}
};

class STATIONLOOKUP : public STATION {
 public:
  STATIONLOOKUP() { (void)setOrder("reference"); }
};

}  // namespace didodevo
