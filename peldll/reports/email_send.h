#pragma once
// EmailSend: the dialog ("E-Mail") that composes one message and sends it
// by e-mail, or as an SMS through the mail server (the destinations are
// then already addresses at the SMS gateway), to a list of destinations.
// Shown modally (Show returns when it has closed), or made and told to
// send at once (SendNoWindow, SendSMSNoWindow), which shows nothing.
//
// Every send builds a new message and a new sender from what the controls
// show at that moment: the sender, the subject, the text, the attachment
// list and the destinations. The To box and aDestinations agree: text typed
// into the box replaces the entry it shows (or, in an empty box, is the
// one destination) in aDestinations as it is typed. A message
// whose sender, subject or addresses hold a line break or are no mail
// address is refused before anything is sent. Sending blocks the window
// thread for each attempt and for the one-second pause after each failed
// one. Sending never closes the dialog.
#include <QComboBox>
#include <QListWidget>
#include <QObject>
#include <QPlainTextEdit>
#include <string>
#include <vector>

#include "peldll/reports/pel_ce_mail.h"
#include "peldll/windows/pel_dialog.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/runtime/value.h"
#include "platform/xbase/data_server.h"
#include "quillet/quillet_edit.h"

namespace peldll {

class EmailSend : public PelDataDialog {
  Q_OBJECT

 public:
  // params, by position: attachments (file paths), message text, subject,
  // destinations, sender name, sender address, history targets; further
  // elements are ignored, a missing one counts as empty. The controls show
  // them when the constructor returns. server, when given, is bound to the
  // dialog (the message never comes from it).
  EmailSend(QObject* owner, int controlId, xbase::DataServer* server, const runtime::Array& params);
  ~EmailSend() override;

  // Runs the dialog modally; returns when it has closed.
  void Show();

  // --- fields
  std::vector<std::string> aAttachments;  // full paths, in list order
  std::string cBodyText;
  std::string cBodyFooter;  // appended to the text when sent
  std::string cSubjectText;
  std::vector<std::string> aDestinations;  // as the To box shows them
  std::string cFromName;
  std::string cFromAddress;
  runtime::Array aHistoryTargets;  // kept for the subclasses' records
  int nSendTries = 0;              // below 1 counts as 1
  std::string cSendMode;           // "EMail" or "SMS"; empty until a send or SetForSend
  // Why the last send failed, in a line (the server's reply and its code, a
  // refused message or attachment); empty after a send the server took. A
  // silent send's caller tells it, the log has it too.
  std::string cFailure;

  // --- handlers, in the order of the dialog's operations. Each send
  // returns true when the server took the message.
  // Adds a file the user chooses (nothing when none is chosen).
  virtual void AttachButton();
  // The attachment list as the list box shows it after a refill.
  virtual std::vector<std::string> AttachFill();
  // Closes the dialog without sending.
  virtual void CancelButton();
  // Keeps the attachments that are not selected, in the list box's order.
  virtual void RemoveButton();
  // "EMail" mode, the outcome shown.
  virtual bool SendButton();
  // "SMS" mode, the outcome shown.
  virtual bool SMSButton();
  // As the buttons, showing nothing (also no refusal; it goes to the log
  // with the server's reply, and stays in cFailure).
  virtual bool SendNoWindow();
  virtual bool SendSMSNoWindow();
  // Builds and sends the message in up to nSendTries attempts, HaveARest
  // after each failed one; with showResult tells "<mode>Sent" or the
  // failure ("Error Sending <mode> To: ...", with the reason, the reply
  // code and the error number) or the refusal of the message.
  virtual bool SendProc(bool showResult);
  // The pause after a failed attempt: one second, nothing else runs.
  virtual void HaveARest();
  // true: e-mail look (SMS button hidden); false: SMS look (Email, Attach,
  // Attach Associated Files, Remove and the subject hidden, SMS shown).
  virtual void SetForSend(bool email);
  // cBodyFooter becomes "\r\n\r\n" and the text.
  virtual void SetBodyFooter(const std::string& text);

  // --- the controls' current values
  std::string mFrom() const;
  void mFrom(const std::string& text);
  std::string mFromAddress() const;
  void mFromAddress(const std::string& text);
  std::string mDestList() const;  // the To box's text
  void mDestList(const std::string& text);
  std::string mSubject() const;
  void mSubject(const std::string& text);
  // Line breaks read as CR LF, as the footer's and the message's are.
  std::string mBody() const;
  void mBody(const std::string& text);
  std::string Attachbox() const;  // the current entry
  void Attachbox(const std::string& path);

  // The message as SendProc builds it from the controls and fields: the
  // subject as written, the text as HTML when its first 20 characters hold
  // "<html>" in any case, the footer behind the text either way.
  PELCeMail BuildMail() const;

  // --- controls (numbers of the dialog template)
  quil::quillet* oDCmFrom = nullptr;         // 100
  quil::quillet* oDCmFromAddress = nullptr;  // 101
  QComboBox* oDCmDestList = nullptr;         // 102
  quil::quillet* oDCmSubject = nullptr;      // 103
  QPlainTextEdit* oDCmBody = nullptr;        // 104, LoanBook_NOTES
  QListWidget* oDCAttachbox = nullptr;       // 105
  ButtonBase* oCCSendButton = nullptr;       // 106
  ButtonBase* oCCAttachButton = nullptr;     // 107
  ButtonBase* oCCRemoveButton = nullptr;     // 108
  ButtonCancel* oCCCancelButton = nullptr;   // 109
  ButtonBase* oCCAttachButton1 = nullptr;    // 116
  ButtonBase* oCCSMSButton = nullptr;        // 117

 protected:
  // The file the user picks for AttachButton (the file-open dialog on
  // "*.*" in "c:\"); empty when none was chosen.
  virtual std::string ChooseAttachment();

 private:
  void Build();
  void PreInit(const runtime::Array& params);
  void PostInit();
  void FillAttachbox();
  void DestEdited(const std::string& text);
  void DestShown(int index);
  bool Refuse(const std::string& text, bool showResult);

  int shownDest_ = -1;
};

}  // namespace peldll
