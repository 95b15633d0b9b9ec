#pragma once
// The station look-up's rules over plain values of one station record:
// hours for a quantity, daily capacity and the size check.
#include <array>
#include <string>

namespace didodevo::production {

struct StationRates {
  std::array<double, 5> upd{};  // UPD1 .. UPD5, units per hour
  double shiftDay = 0;          // SHIFTDAY
  double shiftHours = 0;        // SHIFTHOURS
};

struct StationSizes {
  int minLen = 0, minWid = 0, maxLen = 0, maxWid = 0;
};

// The hours the station needs for quantity at thickness: the rate of the
// first band whose upper limit (limits[0..3]) is not below the thickness,
// else UPD5; quantity / rate to 2 decimals, 0 without rate or quantity.
double GETPROCESSTIME(const StationRates& s, double thickness, double quantity, const std::array<double, 4>& limits);

// SHIFTDAY x SHIFTHOURS x UPD1, rounded to the nearest unit.
long DAILYCAPACITY(const StationRates& s);

// True when the station takes a piece of length x width, either way round.
// A maximum of 0 is no limit for that dimension (a limit of 0 would refuse
// every real piece); the minimums hold whenever some maximum is set.
bool SIZESCHECK(const StationSizes& s, int length, int width);

}  // namespace didodevo::production
