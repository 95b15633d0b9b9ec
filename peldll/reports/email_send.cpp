/*
 * Composes one message in a dialog and hands it to a mail server, with or without showing the
 * outcome. The constructor copies positional parameters into fields, builds the controls, then
 * fills them from the fields. After that a send reads sender, subject and text from the controls,
 * but destinations and attachments from aDestinations and aAttachments, which the handlers keep in
 * step with the boxes. The four send methods set cSendMode and meet in SendProc, which checks,
 * builds, tries and reports, and leaves the reason for a failure in cFailure.
 */
#include "peldll/reports/email_send.h"

#include <QLineEdit>
#include <chrono>
#include <thread>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/output_door.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/app_dialog.h"
#include "peldll/reports/pel_csmtp1.h"
#include "peldll/tables/loan_book.h"
#include "peldll/windows/styled_labels.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

// Gives a shared empty value for a position past the end, so a caller may pass a short params
// array. The reference into params is valid only while that array lives unchanged.
const runtime::Value& Element(const runtime::Array& params, size_t i) {
  static const runtime::Value kNil;
  return i < params.size() ? params[i] : kNil;
}

// Build's coordinates are layout units, not pixels; the horizontal and vertical ones are converted
// separately.
void Place(QWidget* w, int x, int y, int width, int height) {
  w->setGeometry(UnitsX(x), UnitsY(y), UnitsX(width), UnitsY(height));
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The first 20 characters (not bytes) hold the tag, in any case.
bool LooksLikeHtml(const std::string& text) { return Q(text).left(20).toLower().contains(QStringLiteral("<html>")); }

// The button class is a template parameter so that Cancel can be a ButtonCancel and still come
// back with its own type, without a cast.
template <class Button>
Button* MakeButton(QWidget* dialog, const char* name, const char* caption, int x, int y, int w, int h) {
  auto* b = new Button(dialog, caption);
  b->setObjectName(name);
  b->SetLabel(caption);
  Place(b, x, y, w, h);
  return b;
}

}  // namespace

EmailSend::EmailSend(QObject* owner, int, xbase::DataServer* server, const runtime::Array& params)
    : PelDataDialog(owner, server) {
  PreInit(params);
  Build();
  PostInit();
}

EmailSend::~EmailSend() = default;

// The positions are the contract with the callers: a new parameter belongs after index 6, or
// existing calls would fill the wrong fields.
void EmailSend::PreInit(const runtime::Array& params) {
  aAttachments = TextList(Element(params, 0));
  cBodyText = Element(params, 1).text();
  cSubjectText = Element(params, 2).text();
  aDestinations = TextList(Element(params, 3));
  cFromName = Element(params, 4).text();
  cFromAddress = Element(params, 5).text();
  aHistoryTargets = Element(params, 6).array();
}

// Qt's default tab order follows the order in which the controls are created, so moving a block
// here also changes where the Tab key goes.
void EmailSend::Build() {
  setObjectName("EmailSend");
  setWindowTitle("E-Mail");
  setModal(true);
  setFixedSize(UnitsX(346), UnitsY(215));

  auto label = [this](const char* text, int x, int y, int w, int h) {
    auto* l = new PelFixedText(this, text);
    Place(l, x, y, w, h);
    return l;
  };
  auto edit = [this](const char* name, int x, int y, int w, int h) {
    auto* e = new quil::quillet(this);
    e->setObjectName(name);
    Place(e, x, y, w, h);
    return e;
  };
  label("From:", 9, 8, 33, 12);
  oDCmFrom = edit("mFrom", 52, 8, 214, 12);
  label("Address:", 9, 20, 41, 13);
  oDCmFromAddress = edit("mFromAddress", 52, 20, 214, 13);
  label("To:", 9, 33, 33, 12);
  oDCmDestList = new QComboBox(this);
  oDCmDestList->setObjectName("mDestList");
  oDCmDestList->setEditable(true);
  // Typed text edits the shown entry; Return adds no entry of its own.
  oDCmDestList->setInsertPolicy(QComboBox::NoInsert);
  // The drop-down's height (72) is the list's; the box itself is one line.
  Place(oDCmDestList, 52, 33, 214, 12);
  label("Subject:", 9, 44, 33, 13);
  oDCmSubject = edit("mSubject", 52, 45, 214, 12);
  label("Message:", 9, 57, 40, 13);
  oDCmBody = new QPlainTextEdit(this);
  oDCmBody->setObjectName("mBody");
  // A memo: the text has no width limit.
  oDCmBody->setProperty("fieldSpec", Q(std::string(LoanBook_NOTES.label.helpContext)));
  Place(oDCmBody, 52, 57, 214, 68);
  auto* attachLabel = label("Attachments:", 0, 125, 50, 12);
  attachLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
  oDCAttachbox = new QListWidget(this);
  oDCAttachbox->setObjectName("Attachbox");
  // The box sorts its entries itself, so a row number in it is no index into aAttachments.
  oDCAttachbox->setSortingEnabled(true);
  oDCAttachbox->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Place(oDCAttachbox, 52, 125, 214, 80);

  oCCSMSButton = MakeButton<ButtonBase>(this, "SMSButton", "SMS", 279, 12, 53, 16);
  oCCSendButton = MakeButton<ButtonBase>(this, "SendButton", "Email", 279, 43, 53, 15);
  oCCAttachButton = MakeButton<ButtonBase>(this, "AttachButton", "Attach", 279, 73, 53, 16);
  oCCAttachButton1 = MakeButton<ButtonBase>(this, "AttachButton1", "Attach Associated Files", 279, 104, 53, 31);
  // The caption on two centred lines.
  oCCAttachButton1->setText("Attach\nAssociated Files");
  oCCRemoveButton = MakeButton<ButtonBase>(this, "RemoveButton", "Remove", 279, 150, 53, 15);
  oCCCancelButton = MakeButton<ButtonCancel>(this, "CancelButton", "Cancel", 280, 180, 53, 16);

  // The lambdas call virtual handlers at click time, so a subclass's override runs without
  // connecting anything again.
  connect(oCCSMSButton, &QPushButton::clicked, this, [this] { SMSButton(); });
  connect(oCCSendButton, &QPushButton::clicked, this, [this] { SendButton(); });
  connect(oCCAttachButton, &QPushButton::clicked, this, [this] { AttachButton(); });
  connect(oCCRemoveButton, &QPushButton::clicked, this, [this] { RemoveButton(); });
  connect(oCCCancelButton, &QPushButton::clicked, this, [this] { CancelButton(); });
}

// Copies the fields into the controls once. Assigning cSubjectText, cBodyText, cFromName or
// cFromAddress later does not reach the message; the control setters such as mSubject do.
void EmailSend::PostInit() {
  oDCmFrom->setText(Q(cFromName));
  oDCmFromAddress->setText(Q(cFromAddress));
  for (const std::string& d : aDestinations) oDCmDestList->addItem(Q(d));
  oDCmDestList->setCurrentIndex(aDestinations.empty() ? -1 : 0);
  shownDest_ = oDCmDestList->currentIndex();
  // Connected only after the list is filled and shownDest_ is set, so that filling the box does
  // not run the handlers and write into aDestinations while it is being read.
  connect(oDCmDestList, &QComboBox::editTextChanged, this, [this](const QString& t) { DestEdited(t.toStdString()); });
  connect(oDCmDestList, &QComboBox::currentIndexChanged, this, [this](int i) { DestShown(i); });
  oDCmSubject->setText(Q(cSubjectText));
  oDCmBody->setPlainText(Q(cBodyText));
  FillAttachbox();
}

void EmailSend::Show() { exec(); }

bool EmailSend::SendButton() {
  cSendMode = "EMail";
  return SendProc(true);
}

// The SMS path differs from e-mail only in cSendMode, which SendProc uses for the wording of its
// messages and log lines.
bool EmailSend::SMSButton() {
  cSendMode = "SMS";
  return SendProc(true);
}

bool EmailSend::SendNoWindow() {
  cSendMode = "EMail";
  return SendProc(false);
}

bool EmailSend::SendSMSNoWindow() {
  cSendMode = "SMS";
  return SendProc(false);
}

// Writes the trimmed text into the entry the box shows: with entry 1 of {"a@x", "b@x"} shown,
// typing " c@x " makes the list {"a@x", "c@x"}. It also runs when another entry is chosen, as that
// changes the edit's text as well.
void EmailSend::DestEdited(const std::string& text) {
  const std::string typed = runtime::AllTrim(text);
  const int shown = oDCmDestList->currentIndex();
  if (shown >= 0 && shown < static_cast<int>(aDestinations.size())) {
    aDestinations[shown] = typed;
  } else if (oDCmDestList->count() == 0) {
    aDestinations.clear();
    if (!typed.empty()) aDestinations.push_back(typed);
  }
}

// The box's own item still holds the old text after typing, because DestEdited changes only
// aDestinations. Without this write-back, returning to the entry would show the old text, and
// DestEdited would then store it over the typed one.
void EmailSend::DestShown(int index) {
  // The entry left behind shows what was typed into it; the shown one is
  // not touched, as that would reset the edit under the user's cursor.
  if (shownDest_ >= 0 && shownDest_ != index && shownDest_ < oDCmDestList->count() &&
      shownDest_ < static_cast<int>(aDestinations.size())) {
    oDCmDestList->setItemText(shownDest_, Q(aDestinations[shownDest_]));
  }
  shownDest_ = index;
}

PELCeMail EmailSend::BuildMail() const {
  PELCeMail mail;
  mail.FromAddress = mFromAddress();
  mail.FromName = mFrom();
  mail.ReplyTo = mFromAddress();
  mail.DestList = aDestinations;
  // As written: proper case would spoil order codes ("PO 12 ABC") and "(s)".
  mail.Subject = mSubject();
  const std::string text = mBody();
  if (LooksLikeHtml(text)) {
    mail.BodyHtml = text + cBodyFooter;
  } else {
    mail.MailBody = text + cBodyFooter;
  }
  // Taken from the field, not the list box, so paths in aAttachments are sent even if the box was
  // not refilled.
  for (const std::string& a : aAttachments) mail.AddAttachment(a);
  return mail;
}

// Returns false in every case, so SendProc can refuse and leave in one statement. The reason is
// stored in cFailure whether it is shown or logged.
bool EmailSend::Refuse(const std::string& text, bool showResult) {
  cFailure = text;
  if (showResult) {
    pel2dll::WarningMessage(text);
  } else {
    pel3dll::LogMessage("Error Sending " + cSendMode + " - " + text);
  }
  return false;
}

// Each way out either clears cFailure or sets it, so it describes the latest call. Both refusals
// come before the message is built, so nothing has gone to the server by then.
bool EmailSend::SendProc(bool showResult) {
  if (const std::string refused = pel3dll::OutputRefused(); !refused.empty()) return Refuse(refused, showResult);
  const PELCeMail mail = BuildMail();
  if (const std::string problem = mail.HeaderProblem(); !problem.empty()) return Refuse(problem, showResult);

  net::MailMessage message;
  std::string unreadable;
  const bool built = mail.Build(message, &unreadable);
  // The sender is made even when Build failed, because the reporting below uses it; the attempts
  // are skipped in that case. The message is moved into it, so it must not be used here
  // afterwards.
  PelCSMTP1 sender(std::move(message), SysRemoteHost(), SysRemotePort());
  bool sent = false;
  if (built) {
    // A count of 0 or less still gives one attempt. With nSendTries at 3 and no success there are
    // three attempts and three pauses, as the pause follows the last failure too.
    const int tries = nSendTries < 1 ? 1 : nSendTries;
    for (int i = 0; i < tries && !sent; ++i) {
      sent = sender.SendMail();
      if (!sent) HaveARest();
    }
  }
  if (sent) {
    cFailure.clear();
    if (showResult) pel2dll::InfoMessage(cSendMode + "Sent");
    return true;
  }
  sender.CheckReply();
  std::string reason;
  // A failed build is tested first: no attempt was made, so the sender's error would say nothing
  // about the cause.
  if (!built) {
    reason = unreadable;
  } else if (sender.Error() == 11001) {
    reason = "Outgoing Mail Server Not Found - Check System Set Up - Remote EMail Server";
  } else if (sender.Error() == 17193) {
    reason = "Attachment File(s) Too Large";
  } else {
    reason = sender.ReplyString();
  }
  // Both numbers are reported as 0 when nothing was sent.
  const int code = built ? sender.ReplyCode() : 0;
  const int error = built ? sender.Error() : 0;
  const std::string to = aDestinations.empty() ? "" : aDestinations[0];
  // A reason "Mailbox full " with code 550 becomes "Mailbox full (Code 550)"; with code 0 the
  // bracket is left out.
  cFailure = runtime::AllTrim(reason) + (code != 0 ? " (Code " + std::to_string(code) + ")" : std::string());
  if (!showResult) {
    // A silent send's caller tells the user; the log keeps what the server said.
    pel3dll::LogMessage("Error Sending " + cSendMode + " To: " + to + " - Reply:" + runtime::AllTrim(reason) +
                        " Code:" + std::to_string(code) + " Error:" + std::to_string(error));
    return false;
  }
  pel2dll::WarningMessage("Error Sending " + cSendMode + " To: " + to + "\r\nReply:" + reason +
                          "\r\nCode:" + std::to_string(code) + "\r\nError:" + std::to_string(error));
  return false;
}

void EmailSend::HaveARest() {
  // steady_clock: a pause across midnight is still one second.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  std::this_thread::sleep_until(until);
}

// A cancelled dialog and an empty selection both give an empty string, which AttachButton takes as
// no choice. Being virtual, it lets a subclass supply the path another way.
std::string EmailSend::ChooseAttachment() {
  OpenAFile dialog(this, "*.*", Q(os::MapPath("c:\\")));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front().toStdString();
}

void EmailSend::AttachButton() {
  const std::string file = ChooseAttachment();
  if (file.empty()) return;
  aAttachments.push_back(file);
  FillAttachbox();
}

// Rebuilds the box from aAttachments and must follow each change to it: RemoveButton reads the box
// back, so a path that was never shown would be dropped there.
void EmailSend::FillAttachbox() {
  oDCAttachbox->clear();
  for (const std::string& a : aAttachments) oDCAttachbox->addItem(Q(a));
}

std::vector<std::string> EmailSend::AttachFill() { return aAttachments; }

// The kept paths come back in the box's sorted order, so {"b.txt", "a.txt", "c.txt"} with c
// selected leaves {"a.txt", "b.txt"}. With nothing selected, all stay but take that order.
void EmailSend::RemoveButton() {
  std::vector<std::string> kept;
  for (int i = 0; i < oDCAttachbox->count(); ++i) {
    QListWidgetItem* item = oDCAttachbox->item(i);
    if (!item->isSelected()) kept.push_back(item->text().toStdString());
  }
  aAttachments = std::move(kept);
  FillAttachbox();
}

void EmailSend::CancelButton() { reject(); }

// Changes only the look and the mode, and sends nothing. The send methods set cSendMode again
// themselves.
void EmailSend::SetForSend(bool email) {
  cSendMode = email ? "EMail" : "SMS";
  oCCSMSButton->setVisible(!email);
  for (QWidget* w : std::initializer_list<QWidget*>{oCCSendButton, oCCAttachButton, oCCAttachButton1, oCCRemoveButton,
                                                    oDCmSubject}) {
    w->setVisible(email);
  }
}

// Replaces an earlier footer instead of adding to it. The blank line is part of the footer, so a
// message without one gets no trailing breaks.
void EmailSend::SetBodyFooter(const std::string& text) { cBodyFooter = "\r\n\r\n" + text; }

std::string EmailSend::mFrom() const { return oDCmFrom->text().toStdString(); }
void EmailSend::mFrom(const std::string& text) { oDCmFrom->setText(Q(text)); }
std::string EmailSend::mFromAddress() const { return oDCmFromAddress->text().toStdString(); }
void EmailSend::mFromAddress(const std::string& text) { oDCmFromAddress->setText(Q(text)); }
std::string EmailSend::mDestList() const { return oDCmDestList->currentText().toStdString(); }
// Setting the text raises editTextChanged, so DestEdited carries it into aDestinations just as if
// it had been typed.
void EmailSend::mDestList(const std::string& text) { oDCmDestList->setCurrentText(Q(text)); }
std::string EmailSend::mSubject() const { return oDCmSubject->text().toStdString(); }
void EmailSend::mSubject(const std::string& text) { oDCmSubject->setText(Q(text)); }
std::string EmailSend::mBody() const {
  // The edit keeps bare LF; the message's lines end in CR LF.
  return oDCmBody->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString();
}
void EmailSend::mBody(const std::string& text) { oDCmBody->setPlainText(Q(text)); }
std::string EmailSend::Attachbox() const {
  const QListWidgetItem* item = oDCAttachbox->currentItem();
  return item != nullptr ? item->text().toStdString() : std::string();
}
// A path that is not in the box leaves no current entry, and Attachbox() then returns an empty
// string.
void EmailSend::Attachbox(const std::string& path) {
  const QList<QListWidgetItem*> found = oDCAttachbox->findItems(Q(path), Qt::MatchExactly);
  oDCAttachbox->setCurrentItem(found.isEmpty() ? nullptr : found.front());
}

}  // namespace peldll
