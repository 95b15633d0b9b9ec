#include "peldll/tables/loan_book.h"

namespace peldll {

const TableDesc& LoanBook::Description() {
  static const TableDesc desc{
      "LoanBook", "Loanbook.dbf", Folder::Data, true, 1,
      {
          Col("LOANNAME", LoanBook_LOANNAME),     Col("LOANREF", LoanBook_Loanref),
          Col("BANKREF", LoanBook_BANKREF),       Col("CREATED", LoanBook_CREATED),
          Col("CURRENT", LoanBook_current),       Col("LOANOWNER", LoanBook_LOANOWNER),
          Col("LOCATION", LoanBook_LOCATION),     Col("NOTES", LoanBook_NOTES),
          Col("CTELUSERID", LoanBook_cteluserid), Col("COMPREF", LoanBook_COMPREF),
          Col("RATE", LoanBook_RATE),             Col("PERCENTAGE", LoanBook_PERCENTAGE),
          Col("PAYDATE", LoanBook_PAYDATE),       Col("PAYMONTH", LoanBook_PAYMONTH),
          Col("SELLPAY", LoanBook_SELLPAY),       Col("REFREF", LoanBook_REFREF),
          Col("VRATE", LoanBook_VRATE),           Col("LIQRES", LoanBook_LIQRES),
          Col("BESTFEE", LoanBook_BESTFEE),       Col("LPRIVATE", LoanBook_LPRIVATE),
          Col("INVOICERPT", LoanBook_INVOICERPT), Col("ABN", LoanBook_ABN),
          Col("OWNERREF", LoanBook_OWNERREF),
      },
      {{"LOANBOOK.CDX", "", {
          {"LBNAME", "UPPER(LOANNAME)", "", true},
          {"LBREF", "LOANREF", "", true},
          {"REFREF", "str(refref,8) + upper(loanname)", "", true},
          {"COMPREF", "str(compref,8) + upper(loanname)", "", true},
          {"bankref", "str(bankref,6) + loanname", "", true},
      }}},
  };
  return desc;
}

}  // namespace peldll
