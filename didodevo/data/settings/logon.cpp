#include "didodevo/data/settings/logon.h"

#include "didodevo/data/settings/password_hash.h"
#include "helpers/pel3dll/record_edit.h"
#include "peldll/tables/row_lock.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {
std::string UserIdKey(std::string_view userId) { return runtime::Upper(runtime::PadR(runtime::Trim(userId), 8)); }
}  // namespace

std::string NormalisedPassword(std::string_view password) {
  return runtime::Trim(runtime::Upper(runtime::PadR(password, 8).substr(0, 8)));
}

LogonResult VerifyLogon(USERS& users, std::string_view userId, std::string_view password) {
  LogonResult result;
  // No one logs on without a password, whatever an older record holds.
  const std::string normalised = NormalisedPassword(password);
  if (normalised.empty()) return result;
  if (!users.isOpen() || !users.setOrder("USERIDX")) return result;
  const std::string key = UserIdKey(userId);
  for (bool more = users.seek(key); more && !users.eof(); more = users.skip()) {
    if (UserIdKey(users.fieldGet("USERID").text()) != key) break;
    const std::string stored = users.fieldGet("PASSWORD").text();
    Verdict verdict = VerifyPassword(stored, normalised);
    if (verdict == Verdict::kRefused && IsStoredForm(stored)) {
      // A hash of the password as typed, from an earlier version: stored
      // again in the normalised form.
      if (VerifyPassword(stored, password) != Verdict::kRefused) verdict = Verdict::kVerifiedClear;
    }
    if (verdict == Verdict::kRefused) continue;
    result.accepted = true;
    result.word = SecurityWordFromValue(users.fieldGet("SECMODULE").number());
    if (verdict == Verdict::kVerifiedClear) {
      xbase::Table& t = users.table();
      uint32_t recno = t.recNo();
      {
        // Quiet: the log-on goes on with the clear word when the upgrade fails.
        pel3dll::RecordEdit edit(users, pel3dll::EditMode::kLock, nullptr, false);
        if (edit) {
          edit.wrote(SetPassword(users, password));
          result.upgraded = edit.commit();
        }
      }
      // The new key moves the record within the tag; keep it current.
      t.goTo(recno);
    }
    return result;
  }
  return result;
}

bool SetPassword(USERS& users, std::string_view password) {
  const std::string normalised = NormalisedPassword(password);
  if (normalised.empty()) return false;
  std::optional<std::string> stored = HashPassword(normalised);
  return stored && peldll::PutWholeText(users, "PASSWORD", *stored);
}

}  // namespace didodevo
