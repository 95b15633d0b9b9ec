#pragma once
// WEBEMAIL: the e-mail addresses clients typed on the portal, waiting for
// the office to confirm them in the client window, one row per client in
// "WEBEMAIL.DBF" with the index file "WEBEMAIL.CDX" (tag "CLIENTREF").
// Until a row is confirmed, documents go to the client's EMAIL on file.
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS WEBEMAIL, "didodevo/data/clients/webemail.def"
#include "peldll/tables/table_columns.h"

class WEBEMAIL : public peldll::dbServerData {
 public:
  explicit WEBEMAIL(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return WEBEMAILDescription(); }
};

}  // namespace didodevo
