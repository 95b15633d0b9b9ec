#pragma once
// The portal's own settings, "portal.ini" beside the CGI program
// ("Key=Value" lines; "#" starts a comment line; a missing file keeps the
// defaults):
//   PlainLocal         "Yes": a request from 127.0.0.1 is answered without
//                      TLS (the installation's own tests); default "No".
//   LogonDelayMs       the pause before a failed log-on is answered, times
//                      the failures counted so far; default 1000. One
//                      address's log-ons, and one user id's, are checked
//                      and paused one at a time (portal_session.h).
//   SessionSeconds     how long a session lasts without a request; default
//                      6000 (the life of a page).
//   SessionLifeSeconds how long a session lasts from its log-on, however
//                      busy; default 43200 (twelve hours: a working day).
#include <string>

#include "platform/xbase/status.h"

namespace didodevo::web {

struct PortalSettings {
  bool plainLocal = false;
  int logonDelayMs = 1000;
  int sessionSeconds = 6000;
  int sessionLifeSeconds = 43200;
};

// Reads the file into settings. A missing file is no failure; a line that
// is not "Key=Value" of a known key, or a value out of range, fails naming
// the file and the line.
xbase::Status ReadPortalSettings(const std::string& path, PortalSettings& settings);

// The front's word to the program, "front.ini" beside the CGI program: one
// line "FrontSecret=<text>", made anew by scripts/portal.sh at each start
// and handed to the front (PORTAL_FRONT_SECRET, front.cfg), which sends it
// in X-Portal-Front on every request it passes on. A request carrying it
// came through the front; no client knows it.
inline constexpr const char* kFrontSettingsFile = "front.ini";
inline constexpr size_t kMinFrontSecret = 16;

// The secret in the file; empty (no request is the front's) when the file
// is missing, others may read it, or it holds no secret of kMinFrontSecret
// characters or more. why, when given, tells which.
std::string ReadFrontSecret(const std::string& path, std::string* why = nullptr);

}  // namespace didodevo::web
