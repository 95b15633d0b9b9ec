#pragma once
// The web-portal passwords of clients (INETPWORD) and contacts (PASSWORD):
// a salted Argon2id hash of the password, trimmed at both ends, never the
// password itself.
#include <string>
#include <string_view>

#include "didodevo/data/settings/password_hash.h"
#include "peldll/tables/table_object.h"

namespace didodevo {

// Writes the hash of password into column of the current row (the caller
// holds its lock); an empty password clears the column. False with the
// reason in *message, nothing written, when the hash cannot be made, the
// write fails, or the file's column is narrower than the hash (an older
// data folder: the message names the column and the repair that widens it).
bool StorePortalPassword(peldll::TableObject& table, std::string_view column, std::string_view password,
                         std::string* message);

// The entered password, trimmed, against the column's stored hash; a clear
// value of an older data folder matches when equal (kVerifiedClear), and is
// then replaced by its hash under the record's lock, so a clear password
// lasts only until its first use (it stays, quietly, while the record is
// held, here or elsewhere, or the column is too narrow for the hash). A hash
// with other limits than today's verifies (kVerified) and is stored again
// with today's the same way.
Verdict CheckPortalPassword(peldll::TableObject& table, std::string_view column, std::string_view password);

}  // namespace didodevo
