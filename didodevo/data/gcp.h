#pragma once
// GCP: the common settings and counters of the glass system, one record in
// "GCP.DBF" in the data folder; no index, natural order.
#include "didodevo/data/gcp_columns.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

class GCP : public peldll::dbServerData {
 public:
  // Opens shared and read-write on the one record; see peldll::TableObject.
  explicit GCP(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  static const peldll::TableDesc& Description();
};

}  // namespace didodevo
