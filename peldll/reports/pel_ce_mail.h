#pragma once
// PELCeMail: the system's e-mail message as the send dialog fills it:
// recipients, sender, reply-to, subject, a plain or an HTML body and the
// files to attach by their full names. Build() turns it into the wire
// message of the mail client (the files read whole); HeaderProblem() is
// the check every message passes before it may be sent, because these
// texts end up in the message headers and the SMTP commands.
#include <string>
#include <vector>

#include "platform/net/mail_message.h"
#include "platform/runtime/value.h"

namespace peldll {

class PELCeMail {
 public:
  std::vector<std::string> DestList;  // recipient addresses
  std::string FromAddress;
  std::string FromName;
  std::string ReplyTo;                          // empty: no Reply-To header
  std::string Subject;                          // sent as it stands
  std::string MailBody;                         // plain text
  std::string BodyHtml;                         // when not empty, sent instead of MailBody as HTML
  std::vector<std::string> AttachmentFileList;  // full names, in the order sent

  // Appends one file to the attachments (the same file may come twice).
  void AddAttachment(const std::string& path) { AttachmentFileList.push_back(path); }

  // Fills the main fields at once: destinations, sender address and name,
  // plain body, subject and attachments. The fifth argument is accepted
  // and ignored.
  void SetMail(std::vector<std::string> attachments, std::string body, std::string subject,
               std::vector<std::string> destinations, const runtime::Value& unused, std::string fromName,
               std::string fromAddress);

  // Empty when the message may go out; otherwise the text to tell the user.
  // Refused: a line break in the sender's name or address, the reply-to
  // address, the subject or a destination; a sender, reply-to or
  // destination that is not a mail address. An empty destination list is
  // not refused here (the send fails with "No recipient").
  std::string HeaderProblem() const;

  // The wire message: From "name" <address>, To the destinations (the
  // names of "Name <address>" entries quoted the same way; a name that is
  // not plain ASCII encoded instead), Reply-To, Subject, the body and every
  // attachment read from its file. False, with the reason in *error, when
  // an attachment cannot be read.
  bool Build(net::MailMessage& out, std::string* error) const;
};

// A mail address on its own ("local@domain") or as "Name <local@domain>":
// printable ASCII, one "@", a local part of atoms joined by single dots, a
// domain of letters, digits and hyphens in dot-separated labels.
bool ValidMailAddress(const std::string& text);

// The texts of a value that is a list of texts (other elements and other
// kinds of value give nothing).
std::vector<std::string> TextList(const runtime::Value& value);

}  // namespace peldll
