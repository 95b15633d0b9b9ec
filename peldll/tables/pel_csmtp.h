#pragma once
// PelCSMTP: the system's SMTP sender. It fixes how the outgoing server's
// host, port, log-on flag and time-out reach the client, and refuses to
// send when no host is known. Subclasses that make their own connection
// step (host, port, log-on from the settings) still get the time-out and
// the host check of SendMail.
#include <optional>
#include <string>

#include "platform/net/smtp_client.h"

namespace peldll {

class PelCSMTP : public net::SmtpClient {
 public:
  // Keeps the host and sets it as the remote host, the port as given
  // (absent: the client's default), and log-on off.
  PelCSMTP(net::MailMessage message, std::string host, std::optional<int> port = std::nullopt);

  static constexpr long kTimeoutMs = 20000;

  // Sets the time-out to 20000 ms; with an empty kept host, or while a read
  // of the command stands failed (pel3dll::OutputRefused), returns false at
  // once, contacting no server and setting no error; otherwise sets the
  // remote host to the kept host again and sends.
  bool SendMail() override;

 private:
  std::string host_;
};

}  // namespace peldll
