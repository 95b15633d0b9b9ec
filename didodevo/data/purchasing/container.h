#pragma once
// CONTAINER: the import containers ("CONTAIN.DBF" with its compound index
// "CONTAIN"), one record per container carrying goods of a purchase order
// (PREFNUM); purchase lines name theirs by CONTAINREF. Opens in order
// "CTNPREF" on the first record. No operations beyond its layout.
//
// CONTAINERLOOKUP: the same table in order "CTNCREF" (by reference).
#include <string>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"
#include "platform/runtime/value.h"

namespace didodevo {

#define TABLE_COLUMNS CONTAINER, "didodevo/data/purchasing/container.def"
#include "peldll/tables/table_columns.h"

class CONTAINER : public peldll::dbServerData {
 public:
  explicit CONTAINER(const peldll::OpenArgs& args = {}) : CONTAINER(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return CONTAINERDescription(); }

 protected:
  explicit CONTAINER(peldll::DeferOpen) : dbServerData(Description()) {}
};

class CONTAINERLOOKUP : public CONTAINER {
 public:
  CONTAINERLOOKUP();
  // The container number of that reference as stored (not trimmed), or a
  // single space when there is none; the table stays where the seek left it.
  std::string SEEKREF(const runtime::Value& key);
};

}  // namespace didodevo
