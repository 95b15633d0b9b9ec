#pragma once
// USERS: the people who work with the system, one record each in
// "EMPLOYEE.DBF" with the index file "EMPLOYEE.CDX" (nine tags). PAY_NO is
// the user's key everywhere. Opening without arguments selects the first
// tag, "USERIDX" (active users by user id), when the index file is there,
// and stands on the first record; without the index file the table is in
// record order with no tags.
#include <string>

#include "didodevo/data/users_columns.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

class USERS : public peldll::dbServerData {
 public:
  explicit USERS(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  // Label "Users" (caption and help context).
  static const peldll::TableDesc& Description();

  // The current user's name in proper case: given names, a blank and the
  // surname, trimmed ("Anne Marie Smith"); the surname alone when there are
  // no given names; empty when both are blank.
  std::string USERNAMECOMPOSED();
  // "SURNAME, GIVEN NAMES" as stored (trimmed); the surname alone when there
  // are no given names.
  std::string GETNAMES();
  // GETNAMES of the user with this pay number, sought in the current order
  // (the caller selects "PAY_NO" or "PAYNOACT"); the found record stays
  // current. Empty, without a seek, for a number below 1; empty when no
  // user has it.
  std::string GETNAMESBYREF(double payNo);
};

}  // namespace didodevo
