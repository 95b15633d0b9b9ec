#pragma once
// JOB: the contracts ("JOB.dbf" with its index "JOB"), one record per
// contract of a client. Both orders run descending: "clientref" keeps one
// client's contracts together (a relation on "Str(clientref,6)"), newest
// first; "jobref" finds a contract by its number. Opens in order
// "clientref" on the first record.
//
// JOBLOOKUP: the same table in order "jobref".
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS JOB, "didodevo/data/quotes/job.def"
#include "peldll/tables/table_columns.h"

class JOB : public peldll::dbServerData {
 public:
  explicit JOB(const peldll::OpenArgs& args = {}) : JOB(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return JOBDescription(); }

 protected:
  explicit JOB(peldll::DeferOpen) : dbServerData(Description()) {}
};

class JOBLOOKUP : public JOB {
 public:
  explicit JOBLOOKUP(const peldll::OpenArgs& args = {});
};

}  // namespace didodevo
