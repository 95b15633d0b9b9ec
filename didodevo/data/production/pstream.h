/*
 * Builds a table class from the column list in pstream.def; constructing it with OpenArgs also
 * runs Init.
 */
#pragma once
// PSTREAM: the production streams ("PStream.dbf"); opens in order "streamname".
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS PSTREAM, "didodevo/data/production/pstream.def"
#include "peldll/tables/table_columns.h"

class PSTREAM : public peldll::dbServerData {
 public:
  explicit PSTREAM(const peldll::OpenArgs& args = {}) : PSTREAM(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return PSTREAMDescription(); }

 protected:
  // Leaves Init to the caller, so a derived class can finish its own construction first.
  explicit PSTREAM(peldll::DeferOpen) : dbServerData(Description()) {}
};

}  // namespace didodevo
