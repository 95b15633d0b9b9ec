#pragma once
// DELSERVQUOTE: the services on quote lines ("DELSERVQ.dbf" with its index
// "DELSERVQ"), one record per service on one line, joined by the line's
// DELREF; a line's services are found by seeking its DELREF as an 8-character
// number in order "DELSERV" and come in STATSEQ order. Opens in order
// "DELSERV" on the first record.
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS DELSERVQUOTE, "didodevo/data/quotes/delservquote.def"
#include "peldll/tables/table_columns.h"

class DELSERVQUOTE : public peldll::dbServerData {
 public:
  explicit DELSERVQUOTE(const peldll::OpenArgs& args = {}) : DELSERVQUOTE(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return DELSERVQUOTEDescription(); }

 protected:
  explicit DELSERVQUOTE(peldll::DeferOpen) : dbServerData(Description()) {}
};

}  // namespace didodevo
