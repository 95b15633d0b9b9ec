/*
 * Sends mail with the server settings read afresh for each SendMail and translates the mail
 * client's failures into the system's error numbers. The transport settings are one process-wide
 * record behind a mutex, handed out as a copy, so a change made during a send does not reach that
 * send. SendMail sets the inherited fields first and then leaves the dialogue to PelCSMTP.
 */
#include "peldll/reports/pel_csmtp1.h"

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>

#include "peldll/app/app_accessors.h"
#include "peldll/app/corvan_app_base.h"

namespace peldll {

namespace {

std::mutex& TransportLock() {
  static std::mutex m;
  return m;
}
MailTransport& Transport() {
  static MailTransport t;
  return t;
}

// The password exactly as stored: blanks may belong to it.
std::string StoredRemotePass() {
  const CorvanAppBase* app = CurrentApp();
  return app != nullptr ? app->cREmotePass : std::string();
}

}  // namespace

MailTransport SysRemoteTransport() {
  std::lock_guard<std::mutex> lock(TransportLock());
  return Transport();
}

void SetRemoteTransport(MailTransport transport) {
  std::lock_guard<std::mutex> lock(TransportLock());
  Transport() = std::move(transport);
}

MailTransport MailTransportFromEnvironment() {
  auto on = [](const char* name) {
    const char* v = std::getenv(name);
    // Only the exact text "1" turns a setting on; "true" or "01" leaves it off.
    return v != nullptr && std::string(v) == "1";
  };
  MailTransport t;
  t.implicitTls = on("GLASS_SMTP_IMPLICIT_TLS");
  t.allowPlainAuth = on("GLASS_SMTP_PLAIN_AUTH");
  if (const char* ca = std::getenv("GLASS_SMTP_CA_FILE")) t.caFile = ca;
  return t;
}

int SmtpErrorNumber(int clientError, int replyCode) {
  if (clientError == 0) return 0;
  // Tested before the switch so that a send error with reply 552 gives 17193 rather than the
  // client's own number.
  if (replyCode == 552 || clientError == CURLE_FILESIZE_EXCEEDED) return 17193;
  switch (clientError) {
    case CURLE_COULDNT_RESOLVE_HOST:
      return 11001;  // WSAHOST_NOT_FOUND
    case CURLE_COULDNT_CONNECT:
      return 10061;  // WSAECONNREFUSED
    case CURLE_OPERATION_TIMEDOUT:
      return 10060;  // WSAETIMEDOUT
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_LOGIN_DENIED:
      return 213;
    case CURLE_SEND_ERROR:
    // A receive error with reply 550 keeps the client's number; with reply 0 or 250 it becomes
    // 10054.
    case CURLE_RECV_ERROR:
      // A refused command is a reply; without one the connection broke.
      return replyCode >= 400 ? clientError : 10054;  // WSAECONNRESET
    default:
      return clientError;
  }
}

PelCSMTP1::PelCSMTP1(net::MailMessage message, std::string host, std::optional<int> port)
    : PelCSMTP(std::move(message), std::move(host), port) {}

bool PelCSMTP1::SendMail() {
  // Only the low 16 bits count: 65561 gives 25. A result of 0 clears remotePort, and either way
  // the port given to the constructor is replaced.
  const int port = SysRemotePort() & 0xFFFF;
  remotePort = port > 0 ? std::optional<int>(port) : std::nullopt;
  secureSmtp = SysRemoteSecure();
  userName = SysRemoteUser();
  password = StoredRemotePass();
  const MailTransport transport = SysRemoteTransport();
  // Port 465 expects TLS from the first byte, so it turns this on whatever the transport settings
  // say.
  implicitTls = transport.implicitTls || port == 465;
  allowPlainAuth = transport.allowPlainAuth;
  caFile = transport.caFile;
  const bool sent = PelCSMTP::SendMail();
  // The characters are overwritten first because clear() by itself only resets the length. The
  // result is already held in sent, so this runs after a failed send as well.
  password.assign(password.size(), '\0');
  password.clear();
  return sent;
}

int PelCSMTP1::Error() const { return SmtpErrorNumber(errorCode(), replyCode()); }

}  // namespace peldll
