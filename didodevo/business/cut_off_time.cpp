#include "didodevo/business/cut_off_time.h"

namespace didodevo {

QString CutOffText(int slot) {
  if (slot < 1 || slot > 96) return {};
  const int q = slot - 1;
  return QString("%1:%2").arg(q / 4, 2, 10, QChar('0')).arg((q % 4) * 15, 2, 10, QChar('0'));
}

int CutOffQuarter(double slot) {
  if (!(slot >= 1 && slot <= 96) || slot != static_cast<int>(slot)) return kNoCutOff;
  return static_cast<int>(slot) - 1;
}

int QuarterOfDay(int hour, int minute) { return hour * 4 + minute / 15; }

int LeadDays(int minimumLeadDays, int cutOffQuarter, int quarterNow) {
  if (cutOffQuarter == kNoCutOff) return minimumLeadDays;
  // The cut-off holds from its own moment on, the last quarter of the day too.
  return minimumLeadDays + (quarterNow >= cutOffQuarter ? 1 : 0);
}

}  // namespace didodevo
