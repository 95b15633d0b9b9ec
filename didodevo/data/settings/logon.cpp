#include "didodevo/data/settings/logon.h"

#include "didodevo/data/settings/password_hash.h"
#include "didodevo/data/settings/rights_rules.h"
#include "helpers/pel3dll/record_edit.h"
#include "peldll/tables/row_lock.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {
std::string UserIdKey(std::string_view userId) { return runtime::Upper(runtime::PadR(runtime::Trim(userId), 8)); }
}  // namespace

LogonResult VerifyLogon(USERS& users, std::string_view userId, std::string_view password) {
  LogonResult result;
  // No one logs on without a password, whatever an older record holds.
  if (PasswordKey(password).empty()) return result;
  if (!users.isOpen() || !users.setOrder("USERIDX")) return result;
  const std::string key = UserIdKey(userId);
  for (bool more = users.seek(key); more && !users.eof(); more = users.skip()) {
    if (UserIdKey(users.fieldGet("USERID").text()) != key) break;
    const std::string stored = users.fieldGet("PASSWORD").text();
    Verdict verdict = VerifyPassword(stored, password);
    if (HashedByAnEarlierVersion(stored)) {
      // It may hold the first 8 characters upper-cased: taken so this once,
      // then stored again as typed, so the rule ends with it.
      if (verdict == Verdict::kRefused && VerifyPassword(stored, EightCharacterKey(password)) == Verdict::kVerified)
        verdict = Verdict::kVerifiedClear;
      else if (verdict == Verdict::kVerified)
        verdict = Verdict::kVerifiedClear;
    } else if (verdict == Verdict::kVerified && HashedWithOtherLimits(stored)) {
      // Stored with the limits of another version: stored again with today's.
      verdict = Verdict::kVerifiedClear;
    }
    if (verdict == Verdict::kRefused) continue;
    result.accepted = true;
    result.word = SecurityWordFromValue(users.fieldGet("SECMODULE").number());
    if (verdict == Verdict::kVerifiedClear) {
      xbase::Table& t = users.table();
      uint32_t recno = t.recNo();
      {
        // Quiet: the log-on goes on with the clear word when the upgrade fails.
        // The user just verified changes his own hash.
        const UsersEditor self(result.word);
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

bool UserIdTakenByAnother(std::string_view userId, uint32_t self) {
  const std::string key = UserIdKey(userId);
  USERS users;
  bool taken = false;
  // "USERONLY": every user by the upper-cased user id.
  if (users.isOpen() && users.setOrder("USERONLY")) {
    for (bool more = users.seek(key); more && !users.eof() && !taken; more = users.skip()) {
      if (UserIdKey(users.fieldGet("USERID").text()) != key) break;
      taken = users.recNo() != self;
    }
  }
  users.close();
  return taken;
}

bool SetPassword(USERS& users, std::string_view password) {
  if (PasswordKey(password).empty()) return false;
  std::optional<std::string> stored = HashPassword(password);
  return stored && peldll::PutWholeText(users, "PASSWORD", *stored);
}

}  // namespace didodevo
