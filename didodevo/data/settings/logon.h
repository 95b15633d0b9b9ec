#pragma once
// The users table's side of the logon: finding the user an entered user id
// and password belong to, and storing a new password. The logon dialog, the
// edition's module mask (AdmitsEdition) and what the application keeps of
// the user are the logon's own.
#include <string_view>

#include "didodevo/data/settings/security_word.h"
#include "didodevo/data/settings/users.h"

namespace didodevo {

struct LogonResult {
  bool accepted = false;  // the user's record is current
  bool upgraded = false;  // a clear password from an older data folder was replaced by its hash
  SecurityWord word = 0;  // the accepted user's SECMODULE, for AdmitsEdition and the rights
};

// What a password counts as: its first 8 characters, upper-cased, without
// trailing blanks (the stored credentials of existing data folders were made
// so). Empty for a blank password, which is never stored nor accepted.
std::string NormalisedPassword(std::string_view password);

// Selects the tag "USERIDX" (active users only), visits the users whose user
// id equals the entered one (letter case and trailing blanks aside) and
// accepts the first whose stored password verifies the normalised entered
// password (password_hash.h); a blank password is refused at once. A hash
// of the password as typed (stored by an earlier version) verifies too and
// is replaced by the normalised form. A clear password that verifies is hashed in place
// under the record's lock; when the lock cannot be had the logon still
// succeeds and the hash is stored at a later logon. Refused when the table
// has no index file or no such user.
LogonResult VerifyLogon(USERS& users, std::string_view userId, std::string_view password);

// Writes the stored form of a new password (normalised) into the current
// record; false, with nothing written, for a blank password.
// REQUIRES: the caller holds the record's lock (shared table).
// False when the hash cannot be made or the write fails.
bool SetPassword(USERS& users, std::string_view password);

}  // namespace didodevo
