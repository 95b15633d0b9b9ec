/*
 * Computes working hours, daily capacity and size fit from plain numbers, without touching a
 * table.
 */
#include "didodevo/production/station_rules.h"

#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

double GETPROCESSTIME(const StationRates& s, double thickness, double quantity, const std::array<double, 4>& limits) {
  // With limits 4, 6, 10 and 12, thickness 6 takes upd[1] and thickness 15 keeps upd[4]; 50 units
  // at 20 per hour then give 2.5 hours. The limits must ascend, because the first match wins.
  double rate = s.upd[4];
  for (size_t k = 0; k < limits.size(); ++k) {
    if (thickness <= limits[k]) {
      rate = s.upd[k];
      break;
    }
  }
  if (rate > 0 && quantity > 0) return runtime::Round(quantity / rate, 2);
  return 0;
}

long DAILYCAPACITY(const StationRates& s) {
  return static_cast<long>(runtime::Round(s.shiftDay * s.shiftHours * s.upd[0], 0));
}

namespace {
bool Fits(int len, int wid, const StationSizes& s) {
  const bool lenOk = len >= s.minLen && (s.maxLen == 0 || len <= s.maxLen);
  const bool widOk = wid >= s.minWid && (s.maxWid == 0 || wid <= s.maxWid);
  return lenOk && widOk;
}
}  // namespace

bool SIZESCHECK(const StationSizes& s, int length, int width) {
  if (!((s.maxLen != 0 && length != 0) || (s.maxWid != 0 && width != 0))) return true;
  // With maximums 2000 x 1000 and no minimums, a piece of 800 x 1500 fails as given but fits when
  // turned to 1500 x 800.
  return Fits(length, width, s) || Fits(width, length, s);
}

}  // namespace didodevo::production
