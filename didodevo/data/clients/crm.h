#pragma once
// CRM: the follow-up settings, one record in "CRM.dbf" (no index): three
// running counters (PROREF, TASKREF, MEETREF) and the client, quote and
// transaction follow-up settings. Opening gives an empty file its record.
#include <cstdint>
#include <string>
#include <string_view>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS CRM, "didodevo/data/clients/crm.def"
#include "peldll/tables/table_columns.h"

class CRM : public peldll::dbServerData {
 public:
  explicit CRM(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return CRMDescription(); }

  // Raises the numeric column by one under the record lock and returns the
  // new value: 1 first on a fresh file. 0, with nothing changed, when the
  // lock is refused through all its tries (logged), the column is not a
  // counter of the record, or the counter is full: a counter never wraps
  // to numbers already in use; the refusal ("Counter PROREF - File : CRM
  // is full: ...") is logged and put in *refusal.
  int64_t GETCOUNTER(std::string_view field, std::string* refusal = nullptr);

 protected:
  // An empty file gets its one blank record, under the file lock; a
  // refused lock appends nothing (logged), and GETCOUNTER appends it later.
  void PostInit() override;

 private:
  bool EnsureRecord();
};

}  // namespace didodevo
