#include "didodevo/data/clients/crm.h"

#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/web_record.h"

namespace didodevo {

bool CRM::EnsureRecord() {
  if (recCount() > 0) return true;
  {
    // Under the file lock, so that two workstations never both add it.
    pel3dll::WebScopedChange change;
    if (!change.holdFile(*this)) return false;  // logged
    // Looked at again under the lock: another workstation may have added it.
    if (recCount() == 0 && change.append(*this) == 0) return false;
    if (!change.commit()) return false;
  }
  (void)goTop();
  return recCount() > 0;
}

void CRM::PostInit() {
  if (isOpen()) (void)EnsureRecord();
}

int64_t CRM::GETCOUNTER(std::string_view field, std::string* refusal) {
  if (!isOpen() || !EnsureRecord()) return 0;
  if (eof() && !goTop()) return 0;
  pel3dll::WebRecordEdit edit(*this, pel3dll::EditMode::kLock, false);
  if (!edit) return 0;  // logged
  const int64_t number = pel3dll::WebGetNextReference(*this, field, refusal);
  // A commit that fails keeps nothing: the number is not given out.
  if (!edit.commit()) return 0;
  return number;
}

}  // namespace didodevo
