/*
 * Turns a user's six station numbers into open station windows. StationsToOpen settles which
 * stations and pages qualify, PRODUCTIONSTATIONFORM builds a window for each, and one program-wide
 * callable supplies the numbers. Until SetUserStations has stored that callable, UserStationsNow
 * answers six zeros.
 */
#include "didodevo/production/windows/station_forms.h"

#include <QMdiArea>

#include "didodevo/data/production/station.h"
#include "didodevo/production/windows/station_window.h"
#include "platform/gui/shell_frame.h"

namespace didodevo::production {

std::vector<StationToOpen> StationsToOpen(const std::array<double, 6>& stations, int page) {
  std::vector<StationToOpen> open;
  STATIONLOOKUP table;
  if (!table.isOpen()) return open;
  // The second slot alone picks the single-station case: {12, 0, 7, 0, 0, 0} opens just station
  // 12, on page 9 whatever page was asked for.
  if (stations[1] == 0) {
    if (stations[0] == 0 || !table.seek(runtime::Value(stations[0]))) return open;
    const bool tagOut = table.fieldGet("LMONOUT").logic() && !table.fieldGet("LMONIN").logic();
    open.push_back({stations[0], 9, tagOut});
    return open;
  }
  for (double s : stations) {
    if (s != 0 && table.seek(runtime::Value(s))) open.push_back({s, page, false});
  }
  return open;
}

bool PRODUCTIONSTATIONFORM(const std::array<double, 6>& stations, gui::ShellFrame& shell, int page) {
  const std::vector<StationToOpen> open = StationsToOpen(stations, page);
  for (const StationToOpen& s : open) {
    auto* w = new STATIONDETAILS(nullptr, s.station, s.page);
    shell.addChildWindow(w);
    w->show();
    if (s.tagOutAtOnce) w->TAGOUTOFSTATION();
  }
  if (open.size() > 1 && stations[1] != 0) shell.mdiArea()->tileSubWindows();
  return !open.empty();
}

namespace {
// The static is built on first use, so it exists whichever of the setter and getter runs first.
UserStations& Stations() {
  static UserStations stations;
  return stations;
}
}  // namespace

void SetUserStations(UserStations stations) { Stations() = std::move(stations); }

std::array<double, 6> UserStationsNow() { return Stations() ? Stations()() : std::array<double, 6>{}; }

}  // namespace didodevo::production
