/*
 * Builds a user's display names from the trimmed SURNAME and CNAMES of the current record, so a
 * caller places the table first or goes through the seek by pay number.
 */
#include "didodevo/data/settings/users.h"

#include "platform/runtime/strfuncs.h"

namespace didodevo {

std::string USERS::USERNAMECOMPOSED() {
  // The outer trim on the next line drops the joining blank when one part is empty: "" and "Smith"
  // give " Smith", then "Smith".
  std::string names = runtime::AllTrim(fieldGet("CNAMES").text()) + " " + fieldGet("SURNAME").text();
  return runtime::Proper(runtime::AllTrim(names));
}

std::string USERS::GETNAMES() {
  std::string names = runtime::AllTrim(fieldGet("SURNAME").text());
  std::string given = runtime::AllTrim(fieldGet("CNAMES").text());
  if (!given.empty()) names += ", " + given;
  return names;
}

std::string USERS::GETNAMESBYREF(double payNo) {
  if (!(payNo >= 1) || !seek(payNo)) return {};
  return GETNAMES();
}

}  // namespace didodevo
