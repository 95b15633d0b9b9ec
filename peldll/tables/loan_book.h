#pragma once
// LoanBook: the loan book ("Loanbook.dbf" with its memo file in the data
// folder). No part of the system reads it; the class fixes its layout.
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace peldll {

#define TABLE_COLUMNS LoanBook, "peldll/tables/loan_book.def"
#include "peldll/tables/table_columns.h"

class LoanBook : public dbServerCommon {
 public:
  explicit LoanBook(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description() { return LoanBookDescription(); }
};

}  // namespace peldll
