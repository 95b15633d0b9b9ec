/*
 * Finds contacts by user id, passes portal passwords to the shared hash functions, and composes
 * contact and client names. Both user id searches reduce ids to one trimmed, upper-case key and
 * walk the USERID order from the first key that begins with it. USERIDFREE does this on a table of
 * its own, while SeekUserId moves this one.
 */
#include "didodevo/data/clients/contact.h"

#include "didodevo/data/clients/portal_password.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {
std::string UserIdKey(std::string_view userId) { return runtime::Upper(runtime::AllTrim(userId)); }
}  // namespace

bool CONTACT::USERIDFREE(std::string_view userId, double ownRef) {
  const std::string key = UserIdKey(userId);
  if (key.empty()) return true;
  CONTACT other(peldll::OpenArgs{.file = cDBFPath + cName});
  if (!other.isOpen() || !other.setOrder("USERID")) return false;
  // The tag's key is the whole column upper-cased; a seek of the trimmed id
  // finds the ids that begin with it, so each found key is compared whole.
  for (bool at = other.seek(runtime::Value(key), true); at && !other.eof(); at = other.skip(1)) {
    // For "ann" the key is ANN: a found ANNA only shares the beginning and is passed over, while
    // BOB ends the walk, as no later key can match.
    const std::string found = UserIdKey(other.fieldGet("USERID").text());
    if (found != key) {
      if (found.compare(0, key.size(), key) != 0) break;
      continue;
    }
    // An ownRef of 0 exempts nobody, so a contact without a number yet cannot match another record
    // that also holds 0.
    if (other.fieldGet("CONTACTREF").number() != ownRef || ownRef == 0) return false;
  }
  return true;
}

bool CONTACT::SeekUserId(std::string_view userId) {
  const std::string key = UserIdKey(userId);
  if (key.empty() || !setOrder("USERID")) return false;
  for (bool at = seek(runtime::Value(key), true); at && !eof(); at = skip(1)) {
    const std::string found = UserIdKey(fieldGet("USERID").text());
    if (found == key) return true;
    // Leaving here can strand the table on some other contact, so the code below moves it past the
    // last record.
    if (found.compare(0, key.size(), key) != 0) break;
  }
  (void)goBottom();
  (void)skip(1);
  return false;
}

bool CONTACT::SetPassword(std::string_view password, std::string* message) {
  return StorePortalPassword(*this, "PASSWORD", password, message);
}

Verdict CONTACT::VerifyPortalPassword(std::string_view password) {
  return CheckPortalPassword(*this, "PASSWORD", password);
}

std::string CONTACT::FULLNAME() {
  std::string name = runtime::AllTrim(fieldGet("SEARCHNAME").text());
  const std::string given = runtime::AllTrim(fieldGet("FIRSTNAME").text());
  if (!given.empty()) name += ", " + given;
  return name;
}

// Init runs in this body because a virtual call made during CONTACT's own constructor would not
// reach this class's PostInit.
CONTACTCLI::CONTACTCLI(const peldll::OpenArgs& args) : CONTACT(peldll::DeferOpen{}) { Init(args); }
CONTACTCLI::~CONTACTCLI() = default;

void CONTACTCLI::PostInit() {
  if (isOpen() && setOrder("CCONTREF")) (void)goTop();
}

std::string CONTACTCLI::SHOWCLIENT() {
  const double ref = fieldGet("CLIENTREF").number();
  if (ref == 0) return {};
  if (!clients_) clients_ = std::make_unique<CLIENTLOOKUP>();
  if (!clients_->isOpen() || !clients_->seek(runtime::Value(ref))) return {};
  return clients_->CLIENTNAME();
}

}  // namespace didodevo
