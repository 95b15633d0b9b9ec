#include "tools/setup/first_admin.h"

#include <istream>
#include <ostream>

#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/logon.h"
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

// The next free pay number: one above the largest in use.
double NextPayNo(didodevo::USERS& users) {
  if (!users.setOrder("PAY_NO") || !users.goBottom() || users.eof()) return 1;
  return users.fieldGet("PAY_NO").number() + 1;
}

bool UserIdTaken(didodevo::USERS& users, const std::string& userId) {
  if (!users.setOrder("USERONLY")) return false;
  const std::string key = runtime::Upper(runtime::PadR(userId, kUserIdWidth));
  return users.seek(key) && !users.eof();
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
  if (UserIdTaken(users, userId)) {
    return Status(Code::kExists, "A user \"" + userId + "\" is there already; nothing was changed");
  }
  didodevo::GLASS glass;
  if (!glass.isOpen() || glass.eof()) {
    return Status(Code::kNotFound, "No settings record in " + folder + " (run glass-setup --repair first)");
  }
  const double payNo = NextPayNo(users);
  xbase::Table& t = users.table();
  if (!t.append()) return Failed("Cannot add the user", t.status());
  const bool put = users.fieldPut("USERID", userId) && users.fieldPut("SURNAME", "ADMINISTRATOR") &&
                   users.fieldPut("PAY_NO", payNo) &&
                   users.fieldPut("SECMODULE", static_cast<double>(didodevo::rights::kAllRights)) &&
                   didodevo::SetPassword(users, password);
  Status status = put ? t.commit() : Status(Code::kIo, "Cannot write the user's record");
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
