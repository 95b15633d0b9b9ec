/*
 * Declares a table class over the columns in tsample.def, with a single description shared through
 * a static function.
 */
#pragma once
// TSAMPLE: the toughening samples ("TSample.dbf"); opens in order "tsref".
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS TSAMPLE, "didodevo/data/production/tsample.def"
#include "peldll/tables/table_columns.h"

class TSAMPLE : public peldll::dbServerData {
 public:
  // Delegates to the tagged constructor first, so the base holds its description before Init runs.
  explicit TSAMPLE(const peldll::OpenArgs& args = {}) : TSAMPLE(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return TSAMPLEDescription(); }

 protected:
  explicit TSAMPLE(peldll::DeferOpen) : dbServerData(Description()) {}
};

}  // namespace didodevo
