/*
 * Builds the statement dialog and turns its controls into the options of a StatementRun. The
 * buttons go through PROCESSREPORT, which copies the date, the zero balance options and the ticked
 * notes into run, then makes one client's statement or a range and reports what was not made or
 * not emailed. LoadNotes ties each note box to a record number at opening, and TickedNotes uses
 * those numbers to read the text when a run starts. While a run works, it calls back to show the
 * current client's name.
 */
#include "didodevo/reports/windows/statement_dialog.h"

#include <QGridLayout>
#include <QPushButton>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/state_not.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {
namespace {

constexpr int kSearchNameWidth = 50;

QCheckBox* Box(QWidget* parent, const QString& caption, const QString& name) {
  auto* c = new peldll::PelCheckBox(parent, caption);
  c->setObjectName(name);
  return c;
}
QLineEdit* NameEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setMaxLength(kSearchNameWidth);
  return e;
}
QLabel* Fixed(QWidget* parent, const char* text, const char* name) {
  auto* l = new QLabel(QString::fromLatin1(text), parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

}  // namespace

REPSTATEMENT::REPSTATEMENT(QWidget* owner, double clientRef) : QDialog(owner), clientRef_(clientRef) {
  setObjectName(QStringLiteral("REPSTATEMENT"));
  setWindowTitle(QStringLiteral("Statement(s)"));
  SDATE = new QCalendarWidget(this);
  SDATE->setObjectName(QStringLiteral("SDATE"));
  SCLIENT = NameEdit(this, "SCLIENT");
  ECLIENT = NameEdit(this, "ECLIENT");
  PRINTZERO = Box(this, QStringLiteral("Print Invoices With Balance = $0.00 - (Non Current)"), "PRINTZERO");
  PRINTZEROCURRENT =
      Box(this, QStringLiteral("Print Invoices With Balance = $0.00 - (Current Month)"), "PRINTZEROCURRENT");
  PREVIEWBUTTON_ = new peldll::ButtonPreview(this);
  PRINTBUTTON_ = new peldll::ButtonPrint(this);
  CANCELBUTTON_ = new peldll::ButtonCancel(this);
  auto* fixed1 = Fixed(this, "Statement Date:", "FIXEDTEXT1");
  auto* fixed3 = Fixed(this, "Start Client:", "FIXEDTEXT3");
  auto* fixed4 = Fixed(this, "End Client:", "FIXEDTEXT4");
  auto* fixed5 =
      Fixed(this, "Notes to Appear on Statements (Maximum of 5 active notes will appear).....", "FIXEDTEXT5");
  auto* fixed6 = Fixed(this, "Processing Client :", "FIXEDTEXT6");
  CLIENTNAME = NameEdit(this, "CLIENTNAME");
  // Display only: the run writes the client being processed here, and the user cannot type in it.
  CLIENTNAME->setEnabled(false);
  CLIENTNAME->setAutoFillBackground(true);
  QPalette p = CLIENTNAME->palette();
  p.setColor(QPalette::Base, QColor(255, 255, 204));
  CLIENTNAME->setPalette(p);
  EMAILBUTTON_ = new QPushButton(QStringLiteral("Email"), this);
  EMAILBUTTON_->setObjectName(QStringLiteral("EMAILBUTTON"));
  // The caption is a placeholder: LoadNotes replaces it with the note's title or hides the box.
  // The object names run from MSTATEMENTNOTE1 to MSTATEMENTNOTE5.
  for (int n = 0; n < 5; ++n)
    MSTATEMENTNOTE[n] = Box(this, QStringLiteral("Statement Note 1"), QStringLiteral("MSTATEMENTNOTE%1").arg(n + 1));

  auto* grid = new QGridLayout(this);
  grid->addWidget(fixed1, 0, 0);
  grid->addWidget(SDATE, 0, 1, 1, 2);
  grid->addWidget(fixed3, 1, 0);
  grid->addWidget(SCLIENT, 1, 1, 1, 2);
  grid->addWidget(fixed4, 2, 0);
  grid->addWidget(ECLIENT, 2, 1, 1, 2);
  grid->addWidget(PRINTZERO, 3, 0, 1, 3);
  grid->addWidget(PRINTZEROCURRENT, 4, 0, 1, 3);
  grid->addWidget(fixed5, 5, 0, 1, 3);
  // The five notes take rows 6 to 10, so the client name on row 11 and the buttons on row 12 must
  // move if the number of notes changes.
  for (int n = 0; n < 5; ++n) grid->addWidget(MSTATEMENTNOTE[n], 6 + n, 0, 1, 3);
  grid->addWidget(fixed6, 11, 0);
  grid->addWidget(CLIENTNAME, 11, 1, 1, 2);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {PREVIEWBUTTON_, PRINTBUTTON_, EMAILBUTTON_, CANCELBUTTON_}) buttons->addWidget(b);
  grid->addLayout(buttons, 12, 0, 1, 3);
  connect(PREVIEWBUTTON_, &QPushButton::clicked, this, [this] { PREVIEWBUTTON(); });
  connect(PRINTBUTTON_, &QPushButton::clicked, this, [this] { PRINTBUTTON(); });
  connect(EMAILBUTTON_, &QPushButton::clicked, this, [this] { EMAILBUTTON(); });
  connect(CANCELBUTTON_, &QPushButton::clicked, this, [this] { CANCELBUTTON(); });
  PRINTBUTTON_->setDefault(true);

  setWindowTitle(QStringLiteral("Statement(s) Print"));
  // The send function keeps its own copy of the title, so the final title has to be set before
  // this line.
  run.send = DefaultStatementSend(windowTitle().toStdString());
  // The run works inside the button's click, so control does not return to the event loop between
  // clients. repaint() draws the name at once, where update() would only queue it. The callback
  // holds this, which is valid because run is a member of the dialog.
  run.processing = [this](const std::string& name) {
    CLIENTNAME->setText(QString::fromStdString(name));
    CLIENTNAME->repaint();
  };
  LoadNotes();
  SDATE->setFocus();
}

// Walks the notes in "active" order and keeps the title and record number of the first five active
// ones. With seven active notes the last two are not offered; with three, slots 4 and 5 keep a
// blank title and record 0, and their boxes are hidden. It needs the boxes to exist already.
void REPSTATEMENT::LoadNotes() {
  STATENOT notes;
  std::size_t filled = 0;
  if (notes.table().isOpen() && notes.setOrder("active")) {
    for (notes.goTop(); !notes.eof() && filled < notes_.size(); notes.skip()) {
      if (!notes.fieldGet("ISACTIVE").logic()) continue;
      notes_[filled++] = NoteEntry{runtime::Trim(notes.fieldGet("TITLE").text()), notes.recNo()};
    }
  }
  for (std::size_t n = 0; n < notes_.size(); ++n) {
    MSTATEMENTNOTE[n]->setChecked(false);
    // A note with a blank title keeps its place but can never be ticked.
    if (notes_[n].title.empty()) {
      MSTATEMENTNOTE[n]->hide();
    } else {
      MSTATEMENTNOTE[n]->setText(QString::fromStdString(notes_[n].title));
    }
  }
}

void REPSTATEMENT::SETDATE(runtime::Date date) {
  // QDate cannot stand for a blank date as a day to select, so the calendar keeps its current
  // choice.
  if (date.isBlank()) return;
  SDATE->setSelectedDate(QDate(date.year(), date.month(), date.day()));
}

runtime::Date REPSTATEMENT::statementDate() const {
  const QDate d = SDATE->selectedDate();
  return runtime::Date::FromYmd(d.year(), d.month(), d.day());
}

// Reads the text from the table at each run, not at opening, so an edit made to a note while the
// dialog is open is used. A slot with record 0 holds no note, and a note whose record cannot be
// reached is left out.
std::string REPSTATEMENT::TickedNotes() const {
  std::string text;
  STATENOT notes;
  if (!notes.table().isOpen()) return text;
  for (std::size_t n = 0; n < notes_.size(); ++n) {
    if (notes_[n].record == 0 || !MSTATEMENTNOTE[n]->isChecked()) continue;
    if (notes.goTo(notes_[n].record)) text += notes.fieldGet("NOTES").text();
  }
  return text;
}

void REPSTATEMENT::PROCESSREPORT(int kind) {
  run.options.date = statementDate();
  run.options.zeroNonCurrent = PRINTZERO->isChecked();
  run.options.zeroCurrent = PRINTZEROCURRENT->isChecked();
  run.notes = TickedNotes();
  // A client reference other than 0 makes that client's statement and ignores the end client; 0
  // walks the range.
  made_ = clientRef_ != 0 ? run.ProcessOne(clientRef_, kind) : run.ProcessRange(ECLIENT->text().toStdString(), kind);
  // Nothing to list: said, never a preview that does not come (a client
  // not on file has no statement to speak of). A statement that failed was
  // told where it failed, and owes what it owes.
  if (made_ == 0 && run.outcome == StatementOutcome::kNoLines && (clientRef_ == 0 || KnownClient(clientRef_)))
    pel2dll::InfoMessage(NoStatementText(clientRef_ != 0, run.options.date));
  // Separate from the message above, since a range can make most statements and still fail to
  // email a few.
  if (!run.notEmailed.empty()) pel2dll::WarningMessage(NotEmailedText(run.notEmailed));
}

// Tells apart two cases that ProcessOne reports alike: a client who owes nothing and a reference
// that is not on file both leave kNoLines and a count of 0. It opens its own CLIENT table, so it
// does not disturb another one's position.
bool REPSTATEMENT::KnownClient(double clientRef) {
  CLIENT client;
  return client.setOrder("CLREF") && client.seek(runtime::Value(clientRef));
}

std::string NoStatementText(bool oneClient, runtime::Date date) {
  return std::string(oneClient ? "No Statement: The Client Owes Nothing As At "
                               : "No Statement: No Client Owes Anything As At ") +
         runtime::DTOC(date);
}

void REPSTATEMENT::PRINTBUTTON() {
  PROCESSREPORT(kPrint);
  // Closes the dialog whatever the run's result was. The close goes through reject(), so a caller
  // of exec() gets Rejected after a print too and cannot use that to tell whether statements were
  // made.
  CANCELBUTTON();
}

void REPSTATEMENT::EMAILBUTTON() {
  PROCESSREPORT(kEmailPdf);
  CANCELBUTTON();
}

}  // namespace didodevo::reports
