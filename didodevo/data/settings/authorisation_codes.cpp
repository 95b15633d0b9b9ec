/*
 * Stores users' authorisation codes as hashes and finds the holder of a code that is entered.
 * AuthorisationList walks the table once, hashing clear codes it meets, and Authorise then checks
 * codes against that list without reading the table. AuthCodeHeldByAnother does its own walk
 * through a separate USERS object.
 */
#include "didodevo/data/settings/authorisation_codes.h"

#include "didodevo/data/settings/code_lookup.h"
#include "didodevo/data/settings/password_hash.h"
#include "helpers/pel3dll/record_edit.h"
#include "peldll/tables/row_lock.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {
// Replaces a clear code in the current record by its hash; the stored form
// in force afterwards.
std::string HashInPlace(USERS& users, const std::string& clear) {
  std::optional<std::string> stored = HashAuthCode(runtime::Val(clear));
  if (!stored) return clear;
  pel3dll::RecordEdit edit(users, pel3dll::EditMode::kLock, nullptr, false);
  if (!edit) return clear;
  edit.wrote(peldll::PutWholeText(users, "AUTHCODE", *stored));
  return edit.commit() ? *stored : clear;
}
}  // namespace

bool SetAuthCode(USERS& users, double code) {
  // The look-up row is recorded under this number, so the current row must already carry its final
  // PAY_NO.
  const double payNo = users.fieldGet("PAY_NO").number();
  if (code == 0) {
    (void)RecordAuthCodeLookup(payNo, "");
    return users.fieldPut("AUTHCODE", "");
  }
  std::optional<std::string> stored = HashAuthCode(code);
  // The column is written before the look-up row, so a failure here leaves the look-up as it was.
  if (!stored || !peldll::PutWholeText(users, "AUTHCODE", *stored)) return false;
  // The holder's look-up row; without one the code still verifies, found by the walk.
  if (const std::optional<std::string> lookup = AuthCodeLookup(code)) (void)RecordAuthCodeLookup(payNo, *lookup);
  return true;
}

std::vector<AuthorisationEntry> AuthorisationList(USERS& users) {
  std::vector<AuthorisationEntry> list;
  if (!users.isOpen() || users.fieldPos("AUTHCODE") == 0 || !users.setOrder("AUTHORISE")) return list;
  // The walk leaves the table at its end and in this order; a caller that needs its former row
  // must return to it.
  for (users.goTop(); !users.eof(); users.skip()) {
    std::string stored = runtime::AllTrim(users.fieldGet("AUTHCODE").text());
    if (stored.empty()) continue;
    // Hashed whoever holds it: an inactive user may be made active again.
    if (!IsStoredForm(stored)) stored = HashInPlace(users, stored);
    if (users.fieldGet("INACTIVE").logic()) continue;
    list.push_back({users.fieldGet("PAY_NO").number(), stored, users.USERNAMECOMPOSED()});
  }
  return list;
}

bool AuthCodeHeldByAnother(double code, double self) {
  // The negated test also stops NaN, which a plain code < 1 would let through.
  if (!(code >= 1)) return false;
  USERS users;
  bool held = false;
  if (users.isOpen() && users.fieldPos("AUTHCODE") > 0 && users.setOrder("AUTHORISE")) {
    for (users.goTop(); !users.eof() && !held; users.skip()) {
      // Skipping self lets a user keep the code already held, and an inactive user's code does not
      // count as taken.
      if (users.fieldGet("INACTIVE").logic() || users.fieldGet("PAY_NO").number() == self) continue;
      held = VerifyAuthCode(users.fieldGet("AUTHCODE").text(), code) != Verdict::kRefused;
    }
  }
  users.close();
  return held;
}

// The first match wins. The result points into the caller's list, so it is valid only while that
// list lives unchanged.
const AuthorisationEntry* Authorise(const std::vector<AuthorisationEntry>& list, double code) {
  if (!(code >= 1)) return nullptr;
  for (const AuthorisationEntry& entry : list) {
    if (VerifyAuthCode(entry.storedForm, code) != Verdict::kRefused) return &entry;
  }
  return nullptr;
}

}  // namespace didodevo
