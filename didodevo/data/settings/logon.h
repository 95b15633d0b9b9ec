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
  bool upgraded = false;  // what an earlier version stored was replaced by a hash of the password as typed, or
                          // a hash with other limits by one with today's
  SecurityWord word = 0;  // the accepted user's SECMODULE, for AdmitsEdition and the rights
};

// Selects the tag "USERIDX" (active users only), visits the users whose user
// id equals the entered one (letter case and trailing blanks aside) and
// accepts the first whose stored password verifies the entered password,
// whole and case-sensitive without its trailing blanks (password_hash.h); a
// blank password is refused at once. What an earlier version stored is
// accepted by its own rule this once and replaced by a hash of the password
// as typed (upgraded): a clear password (first 8 characters, any case) and
// a hash of an earlier version (of the password as typed, or of its first 8
// characters upper-cased); a hash with other limits than today's is stored
// again with today's. The replacement is made under the record's lock;
// when the lock cannot be had the logon still succeeds and the hash is
// stored at a later logon. Refused when the table has no index file or no
// such user.
LogonResult VerifyLogon(USERS& users, std::string_view userId, std::string_view password);

// Whether a user other than the record `self` (0: none) has a user id the
// logon takes for this one (equal but for letter case and trailing blanks),
// inactive users included: they may be made active again.
bool UserIdTakenByAnother(std::string_view userId, uint32_t self);

// Writes the stored form of a new password (as typed, without trailing
// blanks) into the current record; false, with nothing written, for a blank
// password.
// REQUIRES: the caller holds the record's lock (shared table).
// False when the hash cannot be made or the write fails.
bool SetPassword(USERS& users, std::string_view password);

}  // namespace didodevo
