#pragma once
// The logged-on user and look-ups of users by pay number, for the windows
// that stamp or show who did something.
#include <string>
#include <string_view>

#include "platform/runtime/value.h"

namespace didodevo {

// The logged-on user's id: a non-empty text becomes it (the logon sets it);
// an empty text only reads. Empty until a logon.
std::string SETUSERID(std::string_view userId = {});
// A field of the user with this pay number (inactive users included), on a
// users table of its own; the field's empty value for a pay number below 1,
// an unknown pay number or an unknown field.
runtime::Value USERFIELD(double payNo, std::string_view field);
// The user's USERID, trimmed; empty for a pay number below 1 or unknown.
std::string SHOWUSERID(double payNo);
// The given names, a blank and the surname as stored (trimmed); the surname
// alone without given names; empty for a pay number below 1 or unknown.
std::string USERNAME(double payNo);

}  // namespace didodevo
