#pragma once
// One request from the web server to its reply: the transport checked
// (TLS), the settings read from folder, and the entry chosen by the name the
// program was called under. Never throws; every failure is a reply and a
// log line.
#include <string>
#include <string_view>

#include "didodevo/web/cgi/portal.h"

namespace didodevo::web {

enum class PortalEntry { kNone, kPortal, kGlazier, kInternal };

// "Brandlow.exe" kPortal, "Tremwick.exe" kGlazier, "CorvanCGI.exe"
// kInternal, from the last part of the address, letter case ignored.
PortalEntry EntryForProgram(std::string_view scriptName);

// Refused unless the request came over TLS, or from 127.0.0.1 while the
// installation allows plain requests from there (its own tests).
bool TransportAllowed(const net::CgiRequest& request, const PortalSettings& settings);

PortalReply AnswerRequest(net::CgiRequest request, const std::string& folder);

}  // namespace didodevo::web
