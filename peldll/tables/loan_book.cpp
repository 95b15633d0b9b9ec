#include "peldll/tables/loan_book.h"

namespace peldll {

const TableDesc& LoanBook::Description() {
  static const TableDesc desc = MakeTableDesc(
      {.className = "LoanBook", .file = "Loanbook.dbf"}, LoanBookColumns(), LoanBookIndexes());
  return desc;
}

}  // namespace peldll
