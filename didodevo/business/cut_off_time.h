#pragma once
// The daily production cut-off time. GCP.CUTOFFTIME holds a slot of the
// order-entry defaults' list, 1 for 00:00 up to 96 for 23:45 (0: none); the
// application object keeps it as the quarter-hour count of the day, slot - 1,
// or -1 when there is no cut-off. An order taken at or after the cut-off
// time gets one lead day more.
#include <QString>

namespace didodevo {

inline constexpr int kNoCutOff = -1;

// "00:00" for slot 1 ... "23:45" for slot 96; empty outside.
QString CutOffText(int slot);
// The quarter-hour count of a stored slot: slot - 1, kNoCutOff for 0 or any
// value outside 1 to 96.
int CutOffQuarter(double slot);
// The quarter-hour count of a time of day: hour x 4 plus the quarter.
int QuarterOfDay(int hour, int minute);
// The minimum lead days, one more when there is a cut-off and now is at or
// past it (its quarter-hour or a later one).
int LeadDays(int minimumLeadDays, int cutOffQuarter, int quarterNow);

}  // namespace didodevo
