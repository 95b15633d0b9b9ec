/*
 * Turns the column list in runningsheet.def into a table class whose public constructor runs Init
 * with the given arguments.
 */
#pragma once
// RUNNINGSHEET: the delivery runs ("RUNSHT.dbf"); opens in order "runref".
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

// The included table_columns.h works from this macro, so the define has to come first.
#define TABLE_COLUMNS RUNNINGSHEET, "didodevo/data/production/runningsheet.def"
#include "peldll/tables/table_columns.h"

class RUNNINGSHEET : public peldll::dbServerData {
 public:
  explicit RUNNINGSHEET(const peldll::OpenArgs& args = {}) : RUNNINGSHEET(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return RUNNINGSHEETDescription(); }

 protected:
  explicit RUNNINGSHEET(peldll::DeferOpen) : dbServerData(Description()) {}
};

}  // namespace didodevo
