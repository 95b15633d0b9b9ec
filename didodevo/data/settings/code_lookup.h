#pragma once
// CODELOOK: beside each supervisor code's slow hash (USERS.AUTHCODE), a
// keyed look-up value of the code, one row per holder in "CODELOOK.DBF"
// (tags "LOOKUP" and "PAY_NO"): an HMAC under the installation key of a
// memory-hard hash of the code under the installation's salt (a row of its
// own, PAY_NO -1), so one try costs someone holding the table and the key
// what the look-up of a check costs. Rows of the earlier form (the plain
// HMAC of the code) are blanked and deleted at a process's first look-up;
// their holders are found by the walk once and given rows anew. A typed
// code finds its holder in one step; the holder's slow hash is still
// verified, so a stale or forged row authorises nothing. Rows are kept up
// to date where codes are set and whenever a code verifies by the walk over
// all holders (a holder with no row yet, a workstation with another key).
#include <optional>
#include <string>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS CODELOOK, "didodevo/data/settings/code_lookup.def"
#include "peldll/tables/table_columns.h"

class CODELOOK : public peldll::dbServerData {
 public:
  explicit CODELOOK(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return CODELOOKDescription(); }
};

// The look-up value of a code 1 to 99,999,999 (one memory-hard hash; the
// salt is made at the table's first use); nullopt for any other value or
// when the installation key or the table cannot be read.
std::optional<std::string> AuthCodeLookup(double code);

// The pay number of the holder whose row carries the code's look-up value,
// nullopt when none does (or the table or key is missing).
std::optional<double> LookedUpHolder(double code);

// Records (lookup non-empty) or removes (empty) the look-up value of the
// holder; the table is made when the folder has none yet. False when it
// could not be written (the walk still finds the holder).
bool RecordAuthCodeLookup(double payNo, const std::string& lookup);

}  // namespace didodevo
