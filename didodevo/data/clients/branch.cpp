/*
 * Answers from the columns of the record the table stands on, so each result changes when the
 * caller moves the table.
 */
#include "didodevo/data/clients/branch.h"

#include "didodevo/data/clients/client_rules.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

std::string BRANCH::SHOWADDRESS() {
  const std::string a1 = fieldGet("ADDR1").text(), a2 = fieldGet("ADDR2").text(), a3 = fieldGet("ADDR3").text();
  const std::string a4 = fieldGet("ADDR4").text(), a5 = fieldGet("ADDR5").text();
  return BranchAddressText({a1, a2, a3, a4, a5, fieldGet("POSTCODE").number()});
}

// The column test comes before the read because an older file may lack the column; the two methods
// below guard alike.
std::string BRANCH::SHOWLABEL() {
  return fieldPos("LABELFILE") ? runtime::AllTrim(fieldGet("LABELFILE").text()) : std::string();
}

std::string BRANCH::SHOWTICKET() {
  return fieldPos("TICKETFILE") ? runtime::AllTrim(fieldGet("TICKETFILE").text()) : std::string();
}

bool BRANCH::SHOWBRANCH() { return fieldPos("LUSEBRANCH") && fieldGet("LUSEBRANCH").logic(); }

}  // namespace didodevo
