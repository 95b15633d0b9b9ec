#pragma once
// The code tables a new data folder starts with: the lists whose elements
// have a fixed meaning in the program get their names at once, so the first
// order, docket, payment and price list show real names instead of the two
// placeholders a look-up leaves. Every other list is still made by its first
// look-up, for the users to fill.
#include <algorithm>
#include <string>
#include <vector>

#include "peldll/tables/tables.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/status.h"
#include "platform/xbase/table.h"

namespace setup {

struct FirstCodeTable {
  const char* title;  // as looked up, upper case
  std::vector<const char*> elements;
};

inline const std::vector<FirstCodeTable>& FirstCodeTables() {
  static const std::vector<FirstCodeTable> tables = {
      // The five ticket kinds of a docket, in their order.
      {"SERVICE STATION", {"Cutting", "Services", "Bevel", "Toughening", "Despatch"}},
      // The nine price levels; level 2 is the trade level.
      {"CUT TO SIZE PRICING",
       {"Retail", "Trade", "Discount # 1", "Discount # 2", "Discount # 3", "Discount # 4", "Discount # 5",
        "Discount # 6", "Discount # 7"}},
      // The edge sets the edge rule gives each code; 8 is every edge.
      {"LINEAR SERVICES",
       {"One Short Edge", "One Long Edge", "Two Short Edges", "Two Long Edges", "One Long And One Short Edge",
        "Two Long Edges And One Short Edge", "One Long Edge And Two Short Edges", "All Four Edges"}},
      // Where a user chooses and a window offers the first element at once.
      // The payment types the program gives a meaning stand where it looks:
      // 2 a new payment's, 4 a credit note's, 5 a dishonour's reversal.
      {"PAYMENT TYPE", {"Cash", "Cheque", "EFTPOS", "Credit Note", "Dishonour", "Card", "Direct Deposit"}},
      {"PAYMENT TERMS", {"30 Days", "Cash On Delivery", "7 Days", "End Of Month"}},
      // The service price rows of each glass kind, level 1 first.
      {"ANNEALED SERVICE RATES", {"Retail", "Trade"}},
      {"TOUGHENED SERVICE RATES", {"Retail", "Trade"}},
  };
  return tables;
}

// Appends the lists above to the code tables of the data folder (folder
// ends with its separator); a list already there is left as it is.
inline xbase::Status WriteFirstCodeTables(const std::string& folder) {
  xbase::Table table;
  const std::string path = folder + peldll::Tables::Description().Spec().file;
  if (xbase::Status s = table.open(path); !s.ok()) return s;
  std::vector<std::string> present;
  for (bool more = table.goTop(); more && !table.eof(); more = table.skip(1))
    present.push_back(runtime::Upper(runtime::AllTrim(table.fieldGet("TITLE").text())));
  for (const FirstCodeTable& list : FirstCodeTables()) {
    if (std::find(present.begin(), present.end(), list.title) != present.end()) continue;
    bool put = table.append() && table.fieldPut("TITLE", std::string(list.title)) &&
               table.fieldPut("ELEMENTS", static_cast<double>(list.elements.size()));
    for (size_t n = 0; put && n < list.elements.size(); ++n)
      put = table.fieldPut("A" + std::to_string(n + 1), std::string(list.elements[n]));
    if (!put) return xbase::Status(xbase::Code::kIo, "Cannot write the code table " + std::string(list.title));
    if (xbase::Status s = table.commit(); !s.ok()) return s;
  }
  table.close();
  return xbase::Status::Ok();
}

}  // namespace setup
