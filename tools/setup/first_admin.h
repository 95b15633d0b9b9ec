#pragma once
// The first administrator of a data folder: a user with every right and a
// password, made by the setup tool so that security can be switched on
// before anyone has logged on.
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/xbase/status.h"

namespace setup {

// Appends to the folder's users table a user with the user id, every right
// (the word of a session without logon) and the stored form of the password
// (the users' own scheme, didodevo/data/settings/logon.h), with the next pay
// number drawn from the GCP counter (didodevo/data/settings/pay_numbers.h),
// which then holds it, and switches security on in the settings record, so
// the programs ask for a logon from then on: the counter, the user and the
// switch in one change, all written or none.
// Refuses (kExists, nothing changed) a user id a user already has (letter
// case aside), and (kInvalid, nothing changed) an empty user id or password,
// a password of nothing but blanks and control characters, or a user id
// over 8 characters.
// REQUIRES: folder as FolderPath gives it, holding a data folder.
xbase::Status MakeFirstAdministrator(const std::string& folder, const std::string& userId, const std::string& password);

// Reads the new password: from a terminal twice without echo (prompts on
// err), the two entries having to agree; from anything else one line.
// nullopt, with the reason on err, when it is empty, the entries differ or
// nothing could be read.
std::optional<std::string> ReadNewPassword(std::istream& in, std::ostream& err, bool terminal);

}  // namespace setup
