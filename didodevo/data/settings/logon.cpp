#include "didodevo/data/settings/logon.h"

#include "didodevo/data/settings/password_hash.h"
#include "helpers/pel3dll/record_edit.h"
#include "peldll/tables/row_lock.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {
std::string UserIdKey(std::string_view userId) { return runtime::Upper(runtime::PadR(runtime::Trim(userId), 8)); }
}  // namespace

LogonResult VerifyLogon(USERS& users, std::string_view userId, std::string_view password) {
  LogonResult result;
  if (!users.isOpen() || !users.setOrder("USERIDX")) return result;
  const std::string key = UserIdKey(userId);
  for (bool more = users.seek(key); more && !users.eof(); more = users.skip()) {
    if (UserIdKey(users.fieldGet("USERID").text()) != key) break;
    Verdict verdict = VerifyPassword(users.fieldGet("PASSWORD").text(), password);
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
  std::optional<std::string> stored = HashPassword(password);
  return stored && peldll::PutWholeText(users, "PASSWORD", *stored);
}

}  // namespace didodevo
