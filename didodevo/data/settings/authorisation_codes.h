#pragma once
// Supervisor authorisation codes: whole numbers 1 to 99,999,999 that let a
// user save an order item below its minimum rate. USERS column AUTHCODE
// keeps each user's code as a salted hash (password_hash.h); empty, no code.
#include <string>
#include <vector>

#include "didodevo/data/settings/users.h"

namespace didodevo {

// Writes the stored form of the code into the current record; a code of 0
// removes the user's code. REQUIRES: the caller holds the record's lock
// (shared table). False when the code is outside 0 to 99,999,999 or the
// write fails.
bool SetAuthCode(USERS& users, double code);

struct AuthorisationEntry {
  double payNo = 0;
  std::string storedForm;
  std::string name;  // USERNAMECOMPOSED
};

// The active users with a code, in the order of tag "AUTHORISE" (pay
// number); users marked inactive give no entry. Empty
// when the file has no AUTHCODE column or no index file. A clear code from
// an older data folder (an inactive user's too) is hashed in place as it is read (when its record
// can be locked; otherwise it still verifies, and is hashed next time).
std::vector<AuthorisationEntry> AuthorisationList(USERS& users);

// Whether an active user other than the one with pay number `self` holds
// this code (read from the users table now). Such a code is refused: the
// authorisation must name who gave it.
bool AuthCodeHeldByAnother(double code, double self);

// The first entry whose stored form verifies the entered code; nullptr for
// none, and for a code below 1 (the dialog's Cancel).
const AuthorisationEntry* Authorise(const std::vector<AuthorisationEntry>& list, double code);

}  // namespace didodevo
