/*
 * Turns one web request into one reply, passing it through a fixed series of checks that each end
 * in a plain reply when they fail. Portal settings come first because the transport check needs
 * them, then the web settings, then the entry chosen by program name. Only after that is the
 * request object built and run, and its reply can still be replaced if a read failed on the way.
 */
#include "didodevo/web/cgi/portal_dispatch.h"

#include <exception>

#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/output_door.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/read_failure.h"

namespace didodevo::web {

PortalEntry EntryForProgram(std::string_view scriptName) {
  // Both slash kinds count, so "/cgi/Brandlow.exe" and "cgi\Brandlow.exe" both give BRANDLOW.EXE;
  // a name without a slash is used whole.
  size_t slash = scriptName.find_last_of("/\\");
  std::string name = runtime::Upper(slash == std::string_view::npos ? scriptName : scriptName.substr(slash + 1));
  if (name == "BRANDLOW.EXE") return PortalEntry::kPortal;
  if (name == "TREMWICK.EXE") return PortalEntry::kGlazier;
  if (name == "CORVANCGI.EXE") return PortalEntry::kInternal;
  return PortalEntry::kNone;
}

bool TransportAllowed(const net::CgiRequest& request, const PortalSettings& settings) {
  if (request.https) return true;
  return settings.plainLocal && request.remoteAddr == "127.0.0.1";
}

PortalReply AnswerRequest(net::CgiRequest request, const std::string& folder) {
  // A request is one command: what it reads decides what it may write.
  const xbase::CommandStart command;
  try {
    PortalSettings portal;
    xbase::Status read = ReadPortalSettings(folder + "/portal.ini", portal);
    if (!read.ok()) {
      // The detail goes to the log alone; the client gets a fixed text.
      pel3dll::LogMessage(read.message());
      return PlainReply(500, "The portal is not configured.");
    }
    if (!TransportAllowed(request, portal)) {
      pel3dll::LogMessage("Portal: a request without TLS from " + request.remoteAddr + " refused");
      return PlainReply(403, "HTTPS Required");
    }
    pelweb::WebSettings settings;
    read = pelweb::ReadWebSettings(folder + "/web.ini", settings);
    if (!read.ok()) {
      pel3dll::LogMessage(read.message());
      return PlainReply(500, "The portal is not configured.");
    }
    // Must come before the request is moved into the handler below, after which its fields can no
    // longer be relied on.
    PortalEntry entry = EntryForProgram(request.scriptName.empty() ? request.scriptPath : request.scriptName);
    if (entry == PortalEntry::kNone) return PlainReply(404, "Not Found");
    PELHTTPGLASS portalRequest(std::move(request), std::move(settings), portal);
    PortalReply reply = PlainReply(404, "Not Found");
    switch (entry) {
      case PortalEntry::kPortal:
        reply = portalRequest.DESPATCH();
        break;
      case PortalEntry::kGlazier:
        // Trading partners are answered on POST only; another method gets 405 and DESPATCHGLAZIER
        // does not run.
        reply = portalRequest.method() != "POST" ? PlainReply(405, "Request Not Available")
                                                 : PlainReply(200, portalRequest.DESPATCHGLAZIER());
        break;
      case PortalEntry::kInternal:
        reply = portalRequest.DESPATCHINTERNAL();
        break;
      case PortalEntry::kNone:
        break;
    }
    // What the page did not refuse itself (a partner's answer, another
    // installation's) goes no further beside a read that failed either.
    if (const std::string refused = pel3dll::OutputRefused(); !refused.empty() && reply.status != kPageNotShownStatus) {
      pel3dll::LogMessage("Portal: answer not given - " + refused);
      reply = PlainReply(kPageNotShownStatus, kPageNotShown);
    }
    // Comes last so that the pause a log-on check set also applies to a reply replaced just above.
    portalRequest.HoldAnswer(reply, folder + "/" + kFrontSettingsFile);
    return reply;
  } catch (const std::exception& e) {
    pel3dll::LogMessage(std::string("Portal: request failed - ") + e.what());
  } catch (...) {
    pel3dll::LogMessage("Portal: request failed");
  }
  // Reached only after an exception was caught and logged, so the caller still gets a reply.
  return PlainReply(500, "The request could not be answered.");
}

}  // namespace didodevo::web
