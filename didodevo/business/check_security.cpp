/*
 * A bit shared with the user's word grants in one function and restricts in the other, so the two
 * are not interchangeable.
 */
#include "didodevo/business/check_security.h"

#include "didodevo/data/settings/security_word.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/start_up.h"

namespace didodevo {

bool CHECKSECURITY(uint32_t right, bool warn) {
  if (right == rights::kAllRights) return true;
  if ((peldll::SetSecurity() & right) != 0) return true;
  if (warn) pel2dll::WarningMessage("Access Denied");
  return false;
}

bool CHECKSECURITYACCESS(uint32_t right) {
  const uint32_t word = peldll::SetSecurity();
  // Tested first, as the all-rights word holds restriction bits too.
  if (word == rights::kAllRights) return true;
  return (word & right) == 0;
}

}  // namespace didodevo
