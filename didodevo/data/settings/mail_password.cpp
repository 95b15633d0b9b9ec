#include "didodevo/data/settings/mail_password.h"

#include "helpers/pel3dll/record_edit.h"
#include "peldll/tables/row_lock.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

peldll::SecretResult SetRemotePassword(GLASS& glass, std::string_view password) {
  peldll::SecretResult result;
  std::string stored;
  if (!password.empty()) {
    peldll::SecretResult sealed = peldll::ProtectSecret(password);
    if (!sealed.ok) return sealed;
    stored = sealed.text;
  }
  result.ok = peldll::PutWholeText(glass, "REMPASS", stored);
  if (result.ok) return result;
  int pos = glass.fieldPos("REMPASS");
  int width = pos > 0 ? glass.field(pos).length : 0;
  if (pos > 0 && width < static_cast<int>(stored.size())) {
    // An older file's column: the setup tool's repair widens it first.
    result.message = peldll::NarrowSecretColumn(glass.cName, "REMPASS", width, stored.size(), glass.cDBFPath);
  } else {
    result.message = glass.status().message();
  }
  return result;
}

peldll::SecretResult RemotePassword(GLASS& glass) {
  std::string stored = glass.fieldGet("REMPASS").text();
  peldll::SecretResult clear = peldll::RevealSecret(stored);
  if (!clear.ok || clear.text.empty() || peldll::IsProtected(stored)) return clear;
  // Best effort: the clear word is used this time either way, and a refused
  // protection is tried again at the next read.
  pel3dll::RecordEdit edit(glass, pel3dll::EditMode::kLock, nullptr, false);
  if (edit) {
    edit.wrote(SetRemotePassword(glass, clear.text).ok);
    (void)edit.commit();
  }
  return clear;
}

}  // namespace didodevo
