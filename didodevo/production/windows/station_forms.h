#pragma once
// The station windows of a production user: at start-up and from
// "Production Items Monitor" one window per station of the user's six.
#include <array>
#include <functional>
#include <vector>

namespace gui {
class ShellFrame;
}

namespace didodevo::production {

struct StationToOpen {
  double station = 0;
  int page = 9;               // 9 "Movement", 5 "Available", 4 "Total Pending"
  bool tagOutAtOnce = false;  // a station that monitors out but not in
};

// Which windows open for the user's stations: one station (the second
// empty) on its "Movement" page, tagging out at once when it monitors
// pieces out but not in; several on the page given. Stations the table
// does not hold are left out, silently.
std::vector<StationToOpen> StationsToOpen(const std::array<double, 6>& stations, int page);

// What "Production Items Monitor" says when no station of the user opens.
inline constexpr char kNoStationsToMonitor[] =
    "No Production Station To Open: Give Your Team Member Details The Production Station(s) To Be Opened On Logon";

// Opens them in the shell (tiled when several); false when none opened.
bool PRODUCTIONSTATIONFORM(const std::array<double, 6>& stations, gui::ShellFrame& shell, int page);

// The user's six stations, set by the program at start-up.
using UserStations = std::function<std::array<double, 6>()>;
void SetUserStations(UserStations stations);
// The user's stations now; none while the program set no source.
std::array<double, 6> UserStationsNow();

}  // namespace didodevo::production
