#pragma once
// GCP: the common settings and counters of the glass system, one record in
// "GCP.DBF" in the data folder; no index, natural order.
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS GCP, "didodevo/data/settings/gcp.def"
#include "peldll/tables/table_columns.h"

class GCP : public peldll::dbServerData {
 public:
  // Opens shared and read-write on the one record; see peldll::TableObject.
  explicit GCP(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return GCPDescription(); }
};

}  // namespace didodevo
