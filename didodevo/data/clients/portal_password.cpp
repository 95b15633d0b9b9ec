#include "didodevo/data/clients/portal_password.h"

#include <optional>

#include "helpers/pel3dll/record_edit.h"
#include "peldll/tables/column_row.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

bool StorePortalPassword(peldll::TableObject& table, std::string_view column, std::string_view password,
                         std::string* message) {
  auto refuse = [&](std::string text) {
    if (message) *message = std::move(text);
    return false;
  };
  const int pos = table.fieldPos(column);
  if (pos == 0) return refuse(table.cName + " Lacks The Column " + std::string(column));
  const std::string clear = runtime::AllTrim(password);
  if (clear.empty()) {
    if (!table.fieldPut(pos, runtime::Value(std::string()))) return refuse("Unable To Clear The Password");
    return true;
  }
  std::optional<std::string> stored = HashPassword(clear);
  if (!stored) return refuse("Unable To Store The Password");
  const int width = table.field(pos).length;
  if (width < static_cast<int>(stored->size())) {
    return refuse(table.cName + " Column " + std::string(column) + " Holds " + std::to_string(width) +
                  " Characters - The Password Hash Needs " + std::to_string(stored->size()) +
                  " - Run \"glass-setup --repair\" On The Data Folder");
  }
  if (!peldll::PutWholeText(table, column, *stored)) return refuse("Unable To Store The Password");
  return true;
}

Verdict CheckPortalPassword(peldll::TableObject& table, std::string_view column, std::string_view password) {
  const std::string stored = runtime::AllTrim(table.fieldGet(column).text());
  const std::string entered = runtime::AllTrim(password);
  if (stored.empty() || entered.empty()) return Verdict::kRefused;
  Verdict verdict = Verdict::kRefused;
  if (IsStoredForm(stored)) {
    verdict = VerifyPassword(stored, entered);
    // A hash with the limits of another version is stored again with today's.
    if (verdict == Verdict::kRefused || !HashedWithOtherLimits(stored)) return verdict;
  } else {
    // A password an older data folder kept in the clear: compared as the
    // portal always compared it (both trimmed, case kept), and stored as its
    // hash from now on.
    if (stored != entered) return Verdict::kRefused;
    verdict = Verdict::kVerifiedClear;
  }
  // A caller that holds the record is editing it: its own save stores what
  // it stores, and the next use upgrades the password.
  xbase::Table& t = table.table();
  if (!t.recordLocked(t.recNo()) && !t.fileLocked()) {
    pel3dll::RecordEdit edit(table, pel3dll::EditMode::kLock, nullptr, false);
    // Quiet: the log-on goes on with what was stored when the record is held elsewhere.
    if (edit && edit.wrote(StorePortalPassword(table, column, entered, nullptr))) (void)edit.commit();
  }
  return verdict;
}

}  // namespace didodevo
