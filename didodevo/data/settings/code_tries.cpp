/*
 * Counts code tries per workstation and user in a table, and refuses codes for a time once the
 * count reaches its limit. CountCodeTry comes before the code check and CodeAccepted after a
 * success, while CodeTriesBarred and CodeTries only read. Each of these opens its own CODETRY and
 * finds the record through KeyOf, so no count is held in memory between calls.
 */
#include "didodevo/data/settings/code_tries.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/record_edit.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {

constexpr int kWorkstationWidth = 40;
constexpr int64_t kDay = 86400;

int32_t EpochDay() { return runtime::Date::FromYmd(1970, 1, 1).julian(); }

// Both parts are padded to a fixed width, so that Find can compare a caller's key with one rebuilt
// from a record.
std::string KeyOf(const std::string& workstation, double payNo) {
  return runtime::Upper(runtime::PadR(workstation, kWorkstationWidth)) + runtime::Str(payNo, 6);
}

// Seconds since 1970, or 0 for a blank date; 2 January 1970 at 01:00:00 gives 86400 + 3600 =
// 90000.
int64_t LastTryOf(CODETRY& t) {
  const runtime::Date date = t.fieldGet("LASTDATE").date();
  if (date.julian() == 0) return 0;
  int h = 0, m = 0, s = 0;
  (void)std::sscanf(t.fieldGet("LASTTIME").text().c_str(), "%d:%d:%d", &h, &m, &s);
  return (static_cast<int64_t>(date.julian()) - EpochDay()) * kDay + h * 3600 + m * 60 + s;
}

// Stands t on key's record; false when it has none.
bool Find(CODETRY& t, const std::string& key) {
  if (!t.seek(key) || t.eof()) return false;
  return KeyOf(t.fieldGet("WORKSTAT").text(), t.fieldGet("PAY_NO").number()) == key;
}

// With three tries and the last at second 1000, codes are refused up to second 1899 and taken
// again from 1900.
bool Barred(CODETRY& t, int64_t now) {
  // A clock set back counts as within the period.
  return t.fieldGet("TRIES").number() >= kCodeTriesAllowed && now - LastTryOf(t) < kCodeBarMinutes * 60;
}

}  // namespace

TryKey ThisWorkstationAndUser() {
  // Zero-filled and passed one byte short, so a truncated host name still ends in a null.
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  return {runtime::AllTrim(host), static_cast<double>(std::max<int64_t>(0, pel3dll::SetPayno()))};
}

TryStart CountCodeTry(const TryKey& key, int64_t now) {
  CODETRY t;
  if (!t.isOpen() || !t.setOrder("TRYKEY")) return TryStart::kNoTable;
  const std::string k = KeyOf(key.workstation, key.payNo);
  const bool found = Find(t, k);
  pel3dll::RecordEdit edit(t, found ? pel3dll::EditMode::kLock : pel3dll::EditMode::kAppend, nullptr, false);
  if (!edit) return TryStart::kNoTable;
  // As the record holds it now that it is locked.
  const int tries = found ? static_cast<int>(t.fieldGet("TRIES").number()) : 0;
  // Tested under the lock, so a try just counted by another program is seen; nothing has been put
  // yet.
  if (found && Barred(t, now)) return TryStart::kBarred;
  const int64_t day = now >= 0 ? now / kDay : 0;
  const int64_t second = now >= 0 ? now % kDay : 0;
  char time[16];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", static_cast<int>(second / 3600),
                static_cast<int>(second / 60 % 60), static_cast<int>(second % 60));
  if (!found) {
    edit.put("WORKSTAT", runtime::Value(runtime::PadR(key.workstation, kWorkstationWidth)));
    edit.put("PAY_NO", runtime::Value(key.payNo));
  }
  // The count is not reset when the period ends: 3 becomes 4, so one more failure bars again.
  edit.put("TRIES", runtime::Value(static_cast<double>(std::min(tries + 1, 999))));
  edit.put("LASTDATE", runtime::Value(runtime::Date(static_cast<int32_t>(EpochDay() + day))));
  edit.put("LASTTIME", runtime::Value(std::string(time)));
  return edit.commit() ? TryStart::kCounted : TryStart::kNoTable;
}

bool CodeTriesBarred(const TryKey& key, int64_t now) {
  CODETRY t;
  if (!t.isOpen() || !t.setOrder("TRYKEY") || !Find(t, KeyOf(key.workstation, key.payNo))) return false;
  return Barred(t, now);
}

bool CodeAccepted(const TryKey& key) {
  CODETRY t;
  if (!t.isOpen() || !t.setOrder("TRYKEY") || !Find(t, KeyOf(key.workstation, key.payNo))) return true;
  // A count already at 0 needs no lock or write.
  if (t.fieldGet("TRIES").number() == 0) return true;
  pel3dll::RecordEdit edit(t, pel3dll::EditMode::kLock, nullptr, false);
  if (!edit) return false;
  edit.put("TRIES", runtime::Value(0.0));
  return edit.commit();
}

int CodeTries(const TryKey& key) {
  CODETRY t;
  if (!t.isOpen() || !t.setOrder("TRYKEY") || !Find(t, KeyOf(key.workstation, key.payNo))) return 0;
  return static_cast<int>(t.fieldGet("TRIES").number());
}

}  // namespace didodevo
