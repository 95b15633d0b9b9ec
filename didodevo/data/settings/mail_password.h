#pragma once
// The outgoing mail server's password, GLASS column REMPASS. It must reach
// the server, so it is kept reversible, but only in the protected form of
// the installation key (peldll/tables/secret_box.h): the data folder alone
// never gives it away. The settings window shows it masked and stores a
// changed entry with SetRemotePassword; the mail sender alone reads it back.
#include <string_view>

#include "didodevo/data/settings/glass.h"
#include "peldll/tables/secret_box.h"

namespace didodevo {

// Writes the protected form of a new password into the current record; an
// empty password clears the column. REQUIRES: the caller holds the record's
// lock (shared table). Not ok, with a message and nothing written, when the
// password is too long for the protected form or the key cannot be had.
peldll::SecretResult SetRemotePassword(GLASS& glass, std::string_view password);

// For the mail sender: the clear password of the current record, to send at
// its logon on the server. A password that an older data folder kept in the
// clear is returned and protected in place under the record's lock (when
// that lock cannot be had, at a later read). Not ok when the stored value
// was protected with another installation's key or was altered.
peldll::SecretResult RemotePassword(GLASS& glass);

}  // namespace didodevo
