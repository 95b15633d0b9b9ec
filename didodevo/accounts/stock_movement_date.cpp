/*
 * Settles which stock movement date applies, from a copy held for the run and the STMOVDATE field
 * shared by all users. The copy is filled on first need and then preferred, so a date stored later
 * by another workstation is not seen until ResetWorkingStockMovementDate or mode 2 with an empty
 * date.
 */
#include "didodevo/accounts/stock_movement_date.h"

#include "didodevo/data/settings/gcp.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/web_record.h"
#include "platform/runtime/value.h"

namespace didodevo::accounts {

namespace {
runtime::Date& WorkingDate() {
  static runtime::Date date;
  return date;
}
}  // namespace

void ResetWorkingStockMovementDate() { WorkingDate() = runtime::Date(); }

runtime::Date GETSTOCKMOVEMENTDATE(runtime::Date date, int mode, std::string* failure) {
  runtime::Date& working = WorkingDate();
  didodevo::GCP gcp;
  // Without the settings table nothing is kept, not even the run's copy: the fallback to date or
  // today serves this call alone.
  if (!gcp.isOpen()) return working.isBlank() ? (date.isBlank() ? runtime::Date::Today() : date) : working;
  const auto stored = [&] { return gcp.fieldGet("STMOVDATE").date(); };
  if (working.isBlank()) working = stored();
  if (mode == 2 || working.isBlank()) {
    working = stored().isBlank() ? runtime::Date::Today() : stored();
    if (!date.isBlank()) working = date;
    const std::string why = pel3dll::WebPut(gcp, "STMOVDATE", runtime::Value(working), xbase::kNotifyFieldChange);
    if (!why.empty() && failure != nullptr) *failure = "Stock Movement Date Not Saved - " + why;
  } else if (mode == 1) {
    working = date;
  }
  return working;
}

}  // namespace didodevo::accounts
