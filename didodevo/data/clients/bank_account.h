#pragma once
// BANKACCOUNT: the company's bank accounts, "BankAcc.dbf" with
// "BankAcc.CDX"; opens in "accname". New accounts are numbered from
// GCP.ACCREF.
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS BANKACCOUNT, "didodevo/data/clients/bank_account.def"
#include "peldll/tables/table_columns.h"

class BANKACCOUNT : public peldll::dbServerData {
 public:
  explicit BANKACCOUNT(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return BANKACCOUNTDescription(); }
};

}  // namespace didodevo
