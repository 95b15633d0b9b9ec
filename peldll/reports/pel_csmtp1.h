#pragma once
// PelCSMTP1: the system's SMTP sender for the send dialog. Every send
// takes the outgoing server's port, log-on flag, user name and password
// from the application's settings as they are at that moment, so a change
// of the settings applies from the next send on. The SMTP dialogue itself
// (greeting, EHLO, STARTTLS, AUTH, the mail transaction) is the mail
// client's: TLS whenever the server offers it, certificates checked, and
// credentials only over TLS unless the transport settings allow a plain
// local relay.
//
// After a failed SendMail, Error() gives the system's error number:
//   11001  the host name cannot be resolved
//   10061  the connection was refused       10060  it timed out
//   10054  the connection broke
//   213    the server refused the greeting, EHLO/HELO or the log-on
//   17193  the server refused the message as too large
//   any other failure: the mail client's own error number.
#include <optional>
#include <string>

#include "peldll/tables/pel_csmtp.h"

namespace peldll {

// How the mail client reaches the outgoing server, beyond host, port and
// log-on. The defaults are the safe ones.
struct MailTransport {
  bool implicitTls = false;     // TLS from the first byte (also whenever the port is 465)
  bool allowPlainAuth = false;  // a local relay may take the password without TLS
  std::string caFile;           // certificates to trust; empty: the system's store
};
// The process-wide transport settings (start-up sets them once).
MailTransport SysRemoteTransport();
void SetRemoteTransport(MailTransport transport);
// The workstation's transport settings from its environment:
// GLASS_SMTP_IMPLICIT_TLS=1, GLASS_SMTP_PLAIN_AUTH=1 (a local relay only)
// and GLASS_SMTP_CA_FILE=<certificates>. Unset or any other value: the
// safe default.
MailTransport MailTransportFromEnvironment();

// The system's error number for a client failure (see above); 0 for 0.
int SmtpErrorNumber(int clientError, int replyCode);

class PelCSMTP1 : public PelCSMTP {
 public:
  PelCSMTP1(net::MailMessage message, std::string host, std::optional<int> port = std::nullopt);

  // Reads port (its low 16 bits; 0: the standard port), log-on flag, user
  // and password (as stored, blanks kept) from the settings, then sends as
  // PelCSMTP does. The password is dropped again before this returns.
  bool SendMail() override;

  // The last failure, as the send dialog reports it.
  int Error() const;
  int ReplyCode() const { return replyCode(); }
  // The server's last reply line; the client's own reason when the server
  // said nothing (no connection, say).
  const std::string& ReplyString() const { return serverReply().empty() ? replyText() : serverReply(); }
  // True when the last reply accepted what was asked (a 2xx or 3xx code).
  bool CheckReply() const { return replyCode() >= 200 && replyCode() < 400; }
};

}  // namespace peldll
