#pragma once
// DELSERV: the services done to order items, one row per service on an item
// in "DELSERV.dbf" with the index file "DELSERV.CDX" (seven tags). A row
// belongs to the item whose DELREF it carries; tag "DELSERV" lists each
// item's services in station-sequence order under the key
// Str(delref,8) + Str(statseq,3).
#include <memory>
#include <string>

#include "didodevo/data/orders/named_lookups.h"
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS DELSERV, "didodevo/data/orders/delserv.def"
#include "peldll/tables/table_columns.h"

class DELSERV : public peldll::dbServerData {
 public:
  explicit DELSERV(const peldll::OpenArgs& args = {}) : DELSERV(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return DELSERVDescription(); }

 protected:
  explicit DELSERV(peldll::DeferOpen) : dbServerData(Description()) {}
};

// DELSERV for grids and production code, with the station table
// ("Station.dbf", tag "reference") kept open for the current row's stations.
class DELSERVLIST : public DELSERV {
 public:
  explicit DELSERVLIST(const peldll::OpenArgs& args = {});
  ~DELSERVLIST() override;
  // The DESCRIPT of the station in the row's column (STATIONREF, STATPEND,
  // STATNEXT, STATCURR): "Nil" for 0, "<n> Not Found" for a missing one.
  std::string SHOWSTATION(std::string_view column);
  // A station column for the row's station column, or the blank of its type.
  runtime::Value STATIONFIELD(std::string_view rowColumn, std::string_view stationColumn);
  runtime::Value STATIONFIELDINT(double station, std::string_view stationColumn);
  int STATIONSEQUENCE();
  std::string STATIONLETTER();
  // COMMENTS trimmed, a blank, COMMENT2 trimmed.
  std::string SHOWCOMMENTS();

 private:
  std::unique_ptr<orders::StationLookup> station_;
};

}  // namespace didodevo
