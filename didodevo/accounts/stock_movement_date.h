#pragma once
// The stock movement date: kept beside the invoice printing date in the
// settings record of GCP (STMOVDATE, the date for all users) and, for this
// workstation, for the rest of the run.
#include <string>

#include "platform/runtime/date.h"

namespace didodevo::accounts {

// mode 0 reads the date, 1 makes date this workstation's date for the run,
// 2 stores date for all users (an empty date keeps the stored one, or today
// when none is stored) and makes it this run's. Whenever neither the run
// nor the record holds a date, any mode stores as mode 2 does. A settings
// record that cannot be locked or written is logged (and told in *failure
// when given: "Stock Movement Date Not Saved - " and why) and nothing
// stored; the date worked out is still returned.
runtime::Date GETSTOCKMOVEMENTDATE(runtime::Date date, int mode, std::string* failure = nullptr);
// Forgets this workstation's date (as at start).
void ResetWorkingStockMovementDate();

}  // namespace didodevo::accounts
