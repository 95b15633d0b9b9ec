/*
 * Holds an outgoing message, checks its header texts and turns it into the mail client's message.
 * Build does not repeat the checks of HeaderProblem, so a caller must run HeaderProblem first and
 * go on only when it returns an empty text. Build lets the web sender read the attachments and
 * then sets the subject, sender, recipients and reply address itself. The address checks work
 * inwards: the brackets, the single "@", then the part on each side.
 */
#include "peldll/reports/pel_ce_mail.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>

#include "helpers/pelweb/email_send_web.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

bool Ascii(const std::string& s) {
  return std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool AtomChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the terminating null of its list, so without the first test a null character
  // would count as allowed.
  return c != '\0' && std::strchr("!#$%&'*+-/=?^_`{|}~", c) != nullptr;
}

bool ValidLocalPart(const std::string& s) {
  if (s.empty() || s.size() > 64 || s.front() == '.' || s.back() == '.') return false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '.') {
      // Reading s[i + 1] stays inside the text because a dot in last place was refused above.
      // "a.b" passes and "a..b" fails here.
      if (s[i + 1] == '.') return false;
    } else if (!AtomChar(s[i])) {
      return false;
    }
  }
  return true;
}

// Walks the domain label by label: "mail.example.com" is checked as "mail", "example" and "com". A
// trailing or doubled dot leaves an empty label and fails, while a domain of one label, such as
// "localhost", passes.
bool ValidDomain(const std::string& s) {
  if (s.empty() || s.size() > 253) return false;
  size_t start = 0;
  while (true) {
    size_t dot = s.find('.', start);
    std::string label = s.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label) {
      bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
      if (!ok) return false;
    }
    if (dot == std::string::npos) return true;
    start = dot + 1;
  }
}

bool ValidBareAddress(const std::string& a) {
  size_t at = a.find('@');
  if (at == std::string::npos || a.find('@', at + 1) != std::string::npos) return false;
  return ValidLocalPart(a.substr(0, at)) && ValidDomain(a.substr(at + 1));
}

// A mailbox for the headers: the name quoted, or encoded (RFC 2047) when it
// is not plain ASCII, so that commas and brackets in it stay part of it.
std::string Mailbox(const std::string& name, const std::string& address) {
  const std::string n = runtime::AllTrim(name);
  const std::string a = net::MailAddress(address);
  if (n.empty()) return a;
  // The encoded name stays outside quotes, because an encoded word inside a quoted string is not
  // decoded. Base64 has no commas or brackets that could split the header.
  if (!Ascii(n)) return "=?UTF-8?B?" + QByteArray::fromStdString(n).toBase64().toStdString() + "?= <" + a + ">";
  std::string quoted = "\"";
  for (char c : n) {
    // A quote or backslash would otherwise end or alter the quoted name: Sales "East" becomes
    // "Sales \"East\"".
    if (c == '"' || c == '\\') quoted.push_back('\\');
    quoted.push_back(c);
  }
  return quoted + "\" <" + a + ">";
}

// "Name <address>" split into its name and address; a bare address has no name.
std::string NameOf(const std::string& text) {
  const size_t lt = text.find('<');
  return lt == std::string::npos ? std::string() : runtime::AllTrim(text.substr(0, lt));
}

}  // namespace

bool ValidMailAddress(const std::string& text) {
  std::string t = runtime::AllTrim(text);
  if (HasLineBreak(t)) return false;
  size_t lt = t.find('<');
  // An empty text leaves here too and fails for want of an "@", so back() below has at least one
  // character to read.
  if (lt == std::string::npos) return ValidBareAddress(t);
  // "Name <address>": the address in the one pair of brackets that ends the text.
  if (t.back() != '>' || t.find('<', lt + 1) != std::string::npos || t.find('>') != t.size() - 1) return false;
  return ValidBareAddress(t.substr(lt + 1, t.size() - lt - 2));
}

std::vector<std::string> TextList(const runtime::Value& value) {
  std::vector<std::string> out;
  for (const runtime::Value& v : value.array()) {
    if (v.isText()) out.push_back(v.text());
  }
  return out;
}

// ReplyTo and BodyHtml are left as they are. On an object used again, an earlier BodyHtml
// therefore still takes the place of the new plain body in Build.
void PELCeMail::SetMail(std::vector<std::string> attachments, std::string body, std::string subject,
                        std::vector<std::string> destinations, const runtime::Value&, std::string fromName,
                        std::string fromAddress) {
  DestList = std::move(destinations);
  FromAddress = std::move(fromAddress);
  FromName = std::move(fromName);
  MailBody = std::move(body);
  Subject = std::move(subject);
  AttachmentFileList = std::move(attachments);
}

std::string PELCeMail::HeaderProblem() const {
  // Tested before the addresses because a line break ends a header line, and the text after it
  // would be read as another header. For the subject and the sender's name this is the only check
  // made.
  bool breaks = HasLineBreak(FromName) || HasLineBreak(FromAddress) || HasLineBreak(ReplyTo) || HasLineBreak(Subject) ||
                std::any_of(DestList.begin(), DestList.end(), HasLineBreak);
  if (breaks) return "Line Breaks Are Not Allowed In The Sender, Subject Or Addresses - Nothing Sent";
  if (!ValidMailAddress(FromAddress)) return "Invalid Sender Address: " + FromAddress + " - Nothing Sent";
  // A blank reply address means none is wanted; Build applies the same test and then leaves
  // replyTo empty.
  if (!runtime::AllTrim(ReplyTo).empty() && !ValidMailAddress(ReplyTo)) {
    return "Invalid Reply Address: " + ReplyTo + " - Nothing Sent";
  }
  for (const std::string& d : DestList) {
    if (!ValidMailAddress(d)) return "Invalid Destination Address: " + d + " - Nothing Sent";
  }
  return {};
}

bool PELCeMail::Build(net::MailMessage& out, std::string* error) const {
  // The web sender already knows how to read the files.
  const bool html = !BodyHtml.empty();
  pelweb::WebMail mail;
  mail.attachments = AttachmentFileList;
  mail.body = html ? BodyHtml : MailBody;
  mail.subject = Subject;
  mail.to = DestList;
  mail.fromName = FromName;
  mail.fromAddress = FromAddress;
  pelweb::EmailSendWeb builder(mail, {});
  if (!builder.BuildMessage(out)) {
    // The caller may pass null when the reason is not needed. On this path the header fields below
    // have not been set, so out is not ready to send.
    if (error != nullptr) *error = builder.error();
    return false;
  }
  out.subject = Subject;
  out.html = html;
  out.replyTo = runtime::AllTrim(ReplyTo).empty() ? std::string() : net::MailAddress(ReplyTo);
  out.from = Mailbox(FromName, FromAddress);
  // The list is rebuilt from DestList with the names quoted or encoded; without clear(),
  // recipients already in out would stay beside the new ones.
  out.to.clear();
  for (const std::string& d : DestList) out.to.push_back(Mailbox(NameOf(d), d));
  return true;
}

}  // namespace peldll
