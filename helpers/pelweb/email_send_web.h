#pragma once
// EmailSendWeb: one e-mail sent without any window, for code that runs
// without a user (the web mode). The mail server comes from the
// application's mail settings; the reply-to address is the sender's.
#include <string>
#include <vector>

#include "platform/net/mail_message.h"

namespace pelweb {

// The message, in the order the callers give it.
struct WebMail {
  std::vector<std::string> attachments;  // full names of the files to attach
  std::string body;                      // plain text, or HTML when it starts with <html>
  std::string subject;                   // sent in proper case
  std::vector<std::string> to;
  std::string fromName;
  std::string fromAddress;
  std::vector<std::string> other;  // accepted, not sent
  std::vector<std::string> bcc;    // receive the message, shown to nobody
};

// The outgoing mail settings of the application (the branch settings'
// REMHOST, REMPORT, REMSECURE, REMUSER and REMPASS, the password already
// revealed from its protected form).
struct MailServerSettings {
  std::string host;
  int port = 0;               // 0: the standard port
  bool authenticate = false;  // log on with user and password (over TLS only)
  std::string user;
  std::string password;
  std::string caFile;  // certificates to trust instead of the system's
};

class EmailSendWeb {
 public:
  EmailSendWeb(WebMail mail, MailServerSettings server);

  // The message as it is sent: the sender with its name, reply-to the
  // sender, the subject in proper case, the body as HTML when its first 20
  // characters, lower-cased, hold "<html>", the attachments read whole.
  // False (see error()) when an attachment cannot be read.
  bool BuildMessage(net::MailMessage& message);

  // Sends the message once; true when the server accepted it. False with
  // nothing sent when there is no destination address, no mail host, or an
  // attachment cannot be read; false too when the server cannot be reached
  // or refuses. Nothing is shown or logged.
  bool SendProc();
  const std::string& error() const { return error_; }

 private:
  WebMail mail_;
  MailServerSettings server_;
  std::string error_;
};

}  // namespace pelweb
