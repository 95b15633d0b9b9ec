#pragma once
// USERS: the people who work with the system, one record each in
// "EMPLOYEE.DBF" with the index file "EMPLOYEE.CDX" (nine tags). PAY_NO is
// the user's key everywhere. Opening without arguments selects the first
// tag, "USERIDX" (active users by user id), when the index file is there,
// and stands on the first record; without the index file the table is in
// record order with no tags.
//
// The pattern of a table class: users.def is its one description, a row for
// its file (TABLE_FILE), one per column with what it holds, then its index
// file and tags; this header makes the formats USERS_<FIELD>, USERSColumns()
// and USERSDescription() from it (table_columns.h) and declares the class's
// own methods, which users.cpp defines; one line in the subsystem's
// add_tables.cpp registers it. The layout test checks its columns against
// tests/didodevo/data/table_layouts.txt.
#include <string>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS USERS, "didodevo/data/settings/users.def"
#include "peldll/tables/table_columns.h"

class USERS : public peldll::dbServerData {
 public:
  explicit USERS(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  // Label "Users" (caption and help context).
  static const peldll::TableDesc& Description() { return USERSDescription(); }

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
