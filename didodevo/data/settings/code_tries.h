#pragma once
// CODETRY: the supervisor code tries of each workstation and user, one
// record each in "CODETRY.DBF" (tag "TRYKEY"), kept in the data folder so
// that a restart does not give a guesser three more tries.
//
// A try is counted before its code is checked, so ending the program while
// a code is checked does not lose it. After three tries without an accepted
// code, codes are refused on that workstation for that user until
// kCodeBarMinutes have passed since the last try; then each further try
// that fails starts the period again. An accepted code starts the count
// again from 0.
#include <cstdint>
#include <string>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS CODETRY, "didodevo/data/settings/code_tries.def"
#include "peldll/tables/table_columns.h"

class CODETRY : public peldll::dbServerData {
 public:
  explicit CODETRY(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return CODETRYDescription(); }
};

inline constexpr int kCodeTriesAllowed = 3;
inline constexpr int kCodeBarMinutes = 15;

// Whose tries: the workstation (its host name) and the logged-on user.
struct TryKey {
  std::string workstation;
  double payNo = 0;
};
// This workstation and the user logged on now (pay number 0 without logon).
TryKey ThisWorkstationAndUser();

enum class TryStart {
  kCounted,  // the try is counted: check the code
  kBarred,   // codes are refused now: nothing was counted
  kNoTable,  // the tries cannot be kept (no table, or its record is held): refuse the code
};

// Counts a try of key at `now` (seconds since 1970, UTC) unless codes are
// refused for key now.
TryStart CountCodeTry(const TryKey& key, int64_t now);
// Whether codes are refused for key at `now`, without counting a try.
bool CodeTriesBarred(const TryKey& key, int64_t now);
// The code was accepted: the count of key starts again. False when the
// record could not be written (the tries then stand until the next code
// accepted).
bool CodeAccepted(const TryKey& key);
// The tries of key since the last accepted code.
int CodeTries(const TryKey& key);

}  // namespace didodevo
