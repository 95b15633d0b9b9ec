#pragma once
// The glass system's five senders over the framework's e-mail dialog: the
// company's details and a generated-by line under every message, the send
// attempts of the settings, and client history records after sending. The
// SMS sender turns mobile numbers into addresses of the e-mail-to-SMS
// gateway; anything that is not a mobile number is refused, so no
// destination can smuggle in further addresses.
//
// History rows (params element 7), one per document:
//   EMAILSENDGLASS, SMSSENDGLASS: {file name, client reference, order}
//     -> a notification record "Email Success" / "Failed To Email",
//        " - " and the subject as passed in
//   EMAILSENDGLASSQUOTE: {text, client reference, amount} -> a data record
//   EMAILSENDGLASSSTATEMENT: {text, client reference} -> a notification record
// The quote and statement records are written whether or not the message went.
#include <optional>
#include <string>

#include "peldll/reports/email_send.h"

namespace didodevo {

class EMAILSENDGLASSBASE : public peldll::EmailSend {
  Q_OBJECT

 public:
  EMAILSENDGLASSBASE(QObject* owner, int controlId, xbase::DataServer* server, const runtime::Array& params);
  // The subject as the caller passed it (the history quotes it).
  const std::string& subjectAsPassed() const { return subjectAsPassed_; }

 protected:
  // The framework's send; tests replace it.
  virtual bool Transmit(bool showResult) { return EmailSend::SendProc(showResult); }

 private:
  std::string subjectAsPassed_;
};

class EMAILSENDGLASS : public EMAILSENDGLASSBASE {
  Q_OBJECT

 public:
  EMAILSENDGLASS(QObject* owner, int controlId, xbase::DataServer* server, const runtime::Array& params);
  bool SendProc(bool showResult) override;

 protected:
  // One notification record per history row for the outcome.
  void RecordOutcome(bool sent);
};

class EMAILSENDGLASSQUOTE : public EMAILSENDGLASSBASE {
  Q_OBJECT

 public:
  using EMAILSENDGLASSBASE::EMAILSENDGLASSBASE;
  bool SendProc(bool showResult) override;
};

class EMAILSENDGLASSSTATEMENT : public EMAILSENDGLASSBASE {
  Q_OBJECT

 public:
  using EMAILSENDGLASSBASE::EMAILSENDGLASSBASE;
  bool SendProc(bool showResult) override;
};

class SMSSENDGLASS : public EMAILSENDGLASS {
  Q_OBJECT

 public:
  SMSSENDGLASS(QObject* owner, int controlId, xbase::DataServer* server, const runtime::Array& params);
  // Each destination becomes "<number>@<gateway domain>". A destination
  // that is not a mobile number (digits, a leading "+", blanks between) is
  // refused: nothing is sent and the history says "Failed To Email".
  bool SendProc(bool showResult) override;
};

// The mobile number of a destination: its digits with a leading "+" kept
// and blanks dropped; none when anything else is in it.
std::optional<std::string> MobileNumber(const std::string& destination);
// The body footer: the company name, its registration numbers, the three
// address lines and the telephone line of the e-mail header, then the
// generated-by line.
std::string GlassBodyFooter(const runtime::Array& header);

}  // namespace didodevo
