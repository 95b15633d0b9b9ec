#pragma once
// GLASS: the branch settings and counters, one record in "GLASS.DBF" in the
// data folder; no index, natural order.
#include "didodevo/data/glass_columns.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

class GLASS : public peldll::dbServerData {
 public:
  // Opens shared and read-write on the one record; see peldll::TableObject.
  explicit GLASS(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  // Label "Glass" (caption and help context).
  static const peldll::TableDesc& Description();
};

}  // namespace didodevo
