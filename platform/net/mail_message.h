#pragma once
// An e-mail message and its wire form (RFC 5322 with MIME): UTF-8 texts,
// attachments in base64. Header values never carry a line break, so no
// text of a message can add a header or a recipient.
#include <string>
#include <string_view>
#include <vector>

namespace net {

struct MailAttachment {
  std::string fileName;     // as the recipient sees it
  std::string contentType;  // empty: application/octet-stream
  std::string data;
};

struct MailMessage {
  std::string from;
  std::vector<std::string> to;
  std::vector<std::string> cc;
  std::vector<std::string> bcc;  // envelope only, never in the headers
  std::string replyTo;
  std::string subject;
  std::string body;
  bool html = false;
  std::vector<MailAttachment> attachments;

  // Every envelope recipient: to, cc and bcc.
  std::vector<std::string> recipients() const;
};

// The message as sent: headers (Date, From, To, Cc, Reply-To, Subject,
// MIME-Version, Message-ID) and a body part, multipart/mixed when there are
// attachments. Lines end in CR LF.
std::string FormatMessage(const MailMessage& message);

// The address part of "Name <addr>" (or the text itself), without blanks
// and line breaks.
std::string MailAddress(const std::string& text);

// Whether text (an address, or "Name <address>") holds no control
// character (below a blank, or DEL): a line break, a tab or a NUL in an
// address would end its header or its command where it stands. An address
// that holds one is refused, never mended.
bool MailAddressSafe(std::string_view text);
inline constexpr const char* kMailAddressNotValid =
    "Email Address Not Valid - It Holds A Line Break Or Another Control Character";

}  // namespace net
