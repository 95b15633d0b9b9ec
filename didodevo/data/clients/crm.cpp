#include "didodevo/data/clients/crm.h"

#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/web_record.h"

namespace didodevo {

bool CRM::EnsureRecord() {
  if (recCount() > 0) return true;
  if (!pel3dll::WebFileLockNS(*this)) return false;
  // Looked at again under the lock: another workstation may have added it.
  bool ok = recCount() > 0 || table().append(false);
  ok = pel3dll::WebDbRelease(*this) && ok;
  if (ok) (void)goTop();
  return ok && recCount() > 0;
}

void CRM::PostInit() {
  if (isOpen()) (void)EnsureRecord();
}

int64_t CRM::GETCOUNTER(std::string_view field, std::string* refusal) {
  if (!isOpen() || !EnsureRecord()) return 0;
  if (eof() && !goTop()) return 0;
  if (!pel3dll::WebRecLockNS(*this)) return 0;
  const int64_t number = pel3dll::WebGetNextReference(*this, field, refusal);
  // A release that cannot commit keeps nothing: the number is not given out.
  if (!pel3dll::WebDbRelease(*this)) return 0;
  return number;
}

}  // namespace didodevo
