#include "helpers/pelweb/email_send_web.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "helpers/pel3dll/output_door.h"
#include "platform/net/smtp_client.h"
#include "platform/runtime/strfuncs.h"

namespace pelweb {

namespace {
// "Name" <address>, the name quoted so its commas and brackets stay a name.
std::string Sender(const std::string& name, const std::string& address) {
  std::string n = runtime::AllTrim(name);
  std::string a = net::MailAddress(address);
  if (n.empty()) return a;
  std::string quoted = "\"";
  for (char c : n) {
    if (c == '"' || c == '\\') quoted.push_back('\\');
    quoted.push_back(c);
  }
  return quoted + "\" <" + a + ">";
}
}  // namespace

EmailSendWeb::EmailSendWeb(WebMail mail, MailServerSettings server)
    : mail_(std::move(mail)), server_(std::move(server)) {}

bool EmailSendWeb::BuildMessage(net::MailMessage& m) {
  m = net::MailMessage();
  m.from = Sender(mail_.fromName, mail_.fromAddress);
  m.replyTo = net::MailAddress(mail_.fromAddress);
  m.to = mail_.to;
  m.bcc = mail_.bcc;
  m.subject = mail_.subject;  // as written: "PO 12 ABC" is not "Po 12 Abc"
  m.html = runtime::Lower(runtime::Left(mail_.body, 20)).find("<html>") != std::string::npos;
  m.body = mail_.body;
  for (const std::string& file : mail_.attachments) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      error_ = "Cannot read the attachment " + file;
      return false;
    }
    net::MailAttachment a;
    a.fileName = std::filesystem::path(file).filename().string();
    a.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    m.attachments.push_back(std::move(a));
  }
  return true;
}

bool EmailSendWeb::SendProc() {
  error_ = pel3dll::OutputRefused();
  if (!error_.empty()) return false;
  if (mail_.to.empty()) {
    error_ = "No destination address";
    return false;
  }
  if (runtime::AllTrim(server_.host).empty()) {
    error_ = "No mail server in the mail settings";
    return false;
  }
  // The sender's address is cleaned of blanks for the envelope: one with a
  // line break or another control character is refused, never mended.
  if (!net::MailAddressSafe(mail_.fromAddress)) {
    error_ = net::kMailAddressNotValid;
    return false;
  }
  net::MailMessage message;
  if (!BuildMessage(message)) return false;
  net::SmtpClient client(std::move(message));
  client.remoteHost = runtime::AllTrim(server_.host);
  if (server_.port > 0) client.remotePort = server_.port;
  client.secureSmtp = server_.authenticate;
  client.userName = server_.user;
  client.password = server_.password;
  client.caFile = server_.caFile;
  if (client.SendMail()) return true;
  error_ = "The mail server did not take the message (" + std::to_string(client.replyCode()) + " " +
           client.replyText() + ")";
  return false;
}

}  // namespace pelweb
