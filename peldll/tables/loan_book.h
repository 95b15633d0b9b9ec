#pragma once
// LoanBook: the loan book ("Loanbook.dbf" with its memo file in the data
// folder). No part of the system reads it; the class fixes its layout.
#include "peldll/tables/db_server.h"

namespace peldll {

inline constexpr ColumnFormat LoanBook_LOANNAME = Character50;
inline constexpr ColumnFormat LoanBook_Loanref = Numeric6;
inline constexpr ColumnFormat LoanBook_BANKREF = Numeric6;
inline constexpr ColumnFormat LoanBook_CREATED = OwnFormat("CREATED", "Created", "LoanBook_CREATED", 'D', 8);
inline constexpr ColumnFormat LoanBook_current = OwnFormat("CURRENT", "Current", "LoanBook_current", 'L', 1);
inline constexpr ColumnFormat LoanBook_LOANOWNER = Character50;
inline constexpr ColumnFormat LoanBook_LOCATION = Character50;
inline constexpr ColumnFormat LoanBook_NOTES = OwnFormat("NOTES", "Notes", "LoanBook_NOTES", 'M', 10);
inline constexpr ColumnFormat LoanBook_cteluserid = Numeric6;
inline constexpr ColumnFormat LoanBook_COMPREF = Numeric8;
inline constexpr ColumnFormat LoanBook_RATE = Percent63;
inline constexpr ColumnFormat LoanBook_PERCENTAGE = Percent84;
// A two-digit number, not a date.
inline constexpr ColumnFormat LoanBook_PAYDATE = OwnFormat("PAYDATE", "Paydate", "LoanBook_PAYDATE", 'N', 2);
inline constexpr ColumnFormat LoanBook_PAYMONTH = Numeric2;
inline constexpr ColumnFormat LoanBook_SELLPAY = Numeric2;
inline constexpr ColumnFormat LoanBook_REFREF = Numeric8;
inline constexpr ColumnFormat LoanBook_VRATE = OwnFormat("VRATE", "Vrate", "LoanBook_VRATE", 'L', 1);
inline constexpr ColumnFormat LoanBook_LIQRES = Percent84;
inline constexpr ColumnFormat LoanBook_BESTFEE = Percent84;
inline constexpr ColumnFormat LoanBook_LPRIVATE = OwnFormat("LPRIVATE", "Lprivate", "LoanBook_LPRIVATE", 'L', 1);
inline constexpr ColumnFormat LoanBook_INVOICERPT = Character50;
inline constexpr ColumnFormat LoanBook_ABN = Character20;
inline constexpr ColumnFormat LoanBook_OWNERREF = Numeric8;

class LoanBook : public dbServerCommon {
 public:
  explicit LoanBook(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description();
};

}  // namespace peldll
