#include "peldll/tables/loan_book.h"

namespace peldll {

const TableDesc& LoanBook::Description() {
  static const TableDesc desc = MakeTableDesc(
      {.className = "LoanBook", .file = "Loanbook.dbf"}, LoanBookColumns(),
      {{"LOANBOOK.CDX", "", {
          {"LBNAME", "UPPER(LOANNAME)", "", true},
          {"LBREF", "LOANREF", "", true},
          {"REFREF", "str(refref,8) + upper(loanname)", "", true},
          {"COMPREF", "str(compref,8) + upper(loanname)", "", true},
          {"bankref", "str(bankref,6) + loanname", "", true},
      }}});
  return desc;
}

}  // namespace peldll
