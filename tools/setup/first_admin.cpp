#include "tools/setup/first_admin.h"

#include <istream>
#include <ostream>

#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/logon.h"
#include "didodevo/data/settings/pay_numbers.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/data/settings/users.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace setup {

using xbase::Code;
using xbase::Status;

namespace {

constexpr size_t kUserIdWidth = 8;

Status Failed(const std::string& what, const xbase::Status& status) {
  return Status(status.ok() ? Code::kIo : status.code(), what + (status.ok() ? "" : " : " + status.message()));
}

// A password someone can type at the logon: a character that is neither a
// blank nor a control character.
bool TypablePassword(const std::string& password) {
  for (const char c : password) {
    const auto u = static_cast<unsigned char>(c);
    if (u > 0x20 && u != 0x7F) return true;
  }
  return false;
}

}  // namespace

Status MakeFirstAdministrator(const std::string& folder, const std::string& userIdIn, const std::string& password) {
  const std::string userId = runtime::AllTrim(userIdIn);
  if (userId.empty()) return Status(Code::kInvalidArgument, "The user id is empty");
  if (userId.size() > kUserIdWidth) {
    return Status(Code::kInvalidArgument, "The user id \"" + userId + "\" is longer than 8 characters");
  }
  // Decided before anything is written: a password the users' scheme
  // would not store, or one of blanks and control characters that no one
  // can type at the logon, leaves the folder as it was.
  if (password.empty()) return Status(Code::kInvalidArgument, "The password is empty");
  if (!TypablePassword(password)) {
    return Status(Code::kInvalidArgument, "The password is blank (only spaces, tabs or control characters)");
  }
  pel3dll::SetDataPath(folder);
  didodevo::USERS users;
  if (!users.isOpen()) return Status(Code::kNotFound, "No users table in " + folder);
  // As the logon compares them: letter case aside.
  if (didodevo::UserIdTakenByAnother(userId, 0)) {
    return Status(Code::kExists, "A user \"" + userId + "\" is there already; nothing was changed");
  }
  didodevo::GLASS glass;
  if (!glass.isOpen() || glass.eof()) {
    return Status(Code::kNotFound, "No settings record in " + folder + " (run glass-setup --repair first)");
  }
  didodevo::GCP gcp;
  if (!gcp.isOpen() || gcp.eof()) {
    return Status(Code::kNotFound, "No settings record in " + folder + " (run glass-setup --repair first)");
  }
  // The counter, the user and the security switch in one change: the
  // administrator is made whole or not at all. The pay number comes from
  // the counter, which then holds it, so the users window goes on from it:
  // past every number in use, the counter first.
  pel3dll::ScopedChange change(nullptr);
  const uint32_t counter = change.lock(gcp, pel3dll::Rank::kHeader);
  const uint32_t settings = change.lock(glass, pel3dll::Rank::kHeader);
  if (!change) return Status(Code::kLocked, "The settings record is in use; no user was added");
  std::string refusal;
  const double payNo = static_cast<double>(didodevo::NextPayNo(gcp, &refusal));
  if (payNo <= 0) return Status(Code::kIo, "Cannot give the user a pay number: " + refusal);
  if (!change.wrote(true, gcp)) return Failed("Cannot add the user", change.failure());
  const uint32_t user = change.append(users, pel3dll::Rank::kDetail);
  if (user == 0) return Failed("Cannot add the user", change.failure());
  const bool put = users.fieldPut("USERID", userId) && users.fieldPut("SURNAME", "ADMINISTRATOR") &&
                   users.fieldPut("PAY_NO", payNo) &&
                   users.fieldPut("SECMODULE", static_cast<double>(didodevo::rights::kAllRights)) &&
                   didodevo::SetPassword(users, password);
  if (!put) return Status(Code::kIo, "Cannot add the user : Cannot write the user's record");
  if (!change.wrote(true, users) || !change.put(glass, settings, "SECURITY", runtime::Value(true))) {
    return Failed("Cannot add the user", change.failure());
  }
  (void)counter;
  if (!change.commit()) return Failed("Cannot add the user", change.failure());
  return Status::Ok();
}

std::optional<std::string> ReadNewPassword(std::istream& in, std::ostream& err, bool terminal) {
  std::string first;
  if (terminal) err << "Password: " << std::flush;
  if (!std::getline(in, first)) {
    err << (terminal ? "\n" : "") << "no password read\n";
    return std::nullopt;
  }
  if (!first.empty() && first.back() == '\r') first.pop_back();
  if (first.empty()) {
    err << (terminal ? "\n" : "") << "the password is empty\n";
    return std::nullopt;
  }
  if (!terminal) return first;
  std::string second;
  err << "\nPassword again: " << std::flush;
  const bool read = static_cast<bool>(std::getline(in, second));
  err << "\n";
  if (!read || second != first) {
    err << "the two passwords differ\n";
    return std::nullopt;
  }
  return first;
}

}  // namespace setup
