#pragma once
// The wall clock a filter's rows are judged by against the clock tick of
// the table's last write.
#include <cstdint>

namespace xbase {

// ns since 1970; nullptr: the system's clock (tests set their own).
void SetFilterClock(int64_t (*now)());

}  // namespace xbase
