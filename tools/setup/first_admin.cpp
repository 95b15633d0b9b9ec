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
#include "platform/runtime/strfuncs.h"

namespace setup {

using xbase::Code;
using xbase::Status;

namespace {

constexpr size_t kUserIdWidth = 8;

Status Failed(const std::string& what, const xbase::Status& status) {
  return Status(status.ok() ? Code::kIo : status.code(), what + (status.ok() ? "" : " : " + status.message()));
}

}  // namespace

Status MakeFirstAdministrator(const std::string& folder, const std::string& userIdIn, const std::string& password) {
  const std::string userId = runtime::AllTrim(userIdIn);
  if (userId.empty()) return Status(Code::kInvalidArgument, "The user id is empty");
  if (userId.size() > kUserIdWidth) {
    return Status(Code::kInvalidArgument, "The user id \"" + userId + "\" is longer than 8 characters");
  }
  if (password.empty()) return Status(Code::kInvalidArgument, "The password is empty");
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
  // The pay number from the counter, which then holds it, so the users
  // window goes on from it: past every number in use, the counter first.
  didodevo::GCP gcp;
  if (!gcp.isOpen() || gcp.eof()) {
    return Status(Code::kNotFound, "No settings record in " + folder + " (run glass-setup --repair first)");
  }
  xbase::Table& c = gcp.table();
  if (!c.lockRecord()) return Status(Code::kLocked, "The settings record is in use; no user was added");
  std::string refusal;
  const double payNo = static_cast<double>(didodevo::NextPayNo(gcp, &refusal));
  Status status = payNo > 0 ? c.commit() : Status(Code::kIo, "Cannot give the user a pay number: " + refusal);
  c.unlock();
  if (!status.ok()) return Failed("Cannot add the user", status);
  xbase::Table& t = users.table();
  if (!t.append()) return Failed("Cannot add the user", t.status());
  const bool put = users.fieldPut("USERID", userId) && users.fieldPut("SURNAME", "ADMINISTRATOR") &&
                   users.fieldPut("PAY_NO", payNo) &&
                   users.fieldPut("SECMODULE", static_cast<double>(didodevo::rights::kAllRights)) &&
                   didodevo::SetPassword(users, password);
  status = put ? t.commit() : Status(Code::kIo, "Cannot write the user's record");
  t.unlock();
  if (!status.ok()) return Failed("Cannot add the user", status);

  xbase::Table& g = glass.table();
  if (!g.lockRecord()) return Status(Code::kLocked, "The settings record is in use; security was not switched on");
  status = glass.fieldPut("SECURITY", true) ? g.commit() : Status(Code::kIo, "Cannot write the settings record");
  g.unlock();
  return status.ok() ? status : Failed("Cannot switch security on", status);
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
