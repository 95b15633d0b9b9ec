#pragma once
// Diary: dated and timed notes about a company, contact, quote,
// transaction, account and user ("Diary.dbf" with its memo file in the data
// folder). Time of day is two numbers, hour and minute.
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace peldll {

#define TABLE_COLUMNS Diary, "peldll/tables/diary.def"
#include "peldll/tables/table_columns.h"

class Diary : public dbServerCommon {
 public:
  explicit Diary(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description() { return DiaryDescription(); }
};

}  // namespace peldll
