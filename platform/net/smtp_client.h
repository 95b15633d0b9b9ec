#pragma once
// An SMTP client over libcurl: sends one message to its envelope recipients.
//
// Transport security: TLS is used whenever the server offers it (STARTTLS),
// with the server's certificate checked; implicitTls speaks TLS from the
// start (port 465). Credentials are sent (AUTH) only when secureSmtp is set,
// and only over TLS, unless allowPlainAuth is set for a local relay; a
// server that offers no TLS then fails the send before any credential
// leaves this machine.
#include <optional>
#include <string>

#include "platform/net/mail_message.h"

namespace net {

class SmtpClient {
 public:
  explicit SmtpClient(MailMessage message) : message_(std::move(message)) {}
  virtual ~SmtpClient() = default;

  std::string remoteHost;
  std::optional<int> remotePort;  // absent: 25, or 465 with implicitTls
  bool secureSmtp = false;        // log on with userName and password
  bool implicitTls = false;
  bool allowPlainAuth = false;  // a local relay may take credentials without TLS
  std::string userName;
  std::string password;    // never logged, never in an error text
  std::string caFile;      // empty: the system's certificate store
  long timeoutMs = 20000;  // for connecting and for the whole dialogue

  const MailMessage& message() const { return message_; }

  // Sends the message; true when the server accepted it. After false,
  // errorCode(), replyCode() and replyText() tell why. Refused at once,
  // contacting no server, while a read of the command running stands failed
  // (UnreadRefusal, in replyText()).
  virtual bool SendMail();

  // 0 after a success; otherwise the transport's error number.
  int errorCode() const { return errorCode_; }
  // The server's last reply code (e.g. 250, 535); 0 when none came.
  int replyCode() const { return replyCode_; }
  const std::string& replyText() const { return replyText_; }
  // The server's first refusal as it came (e.g. "535 5.7.8 Authentication
  // failed"), else its last reply line; empty when the server said nothing.
  const std::string& serverReply() const { return serverReply_; }

 private:
  MailMessage message_;
  int errorCode_ = 0;
  int replyCode_ = 0;
  std::string replyText_;
  std::string serverReply_;
};

}  // namespace net
