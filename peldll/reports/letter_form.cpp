/*
 * Builds the letter template window, ties its controls to table columns and moves the letter text
 * between the editor and LETTER. The constructor makes the controls, binds them by column name,
 * fills the printer list and then calls PostInit on the base. The editor is not bound, so GetData
 * and SaveData extend the base's versions to carry its text. ButtonClick and ListBoxSelect let the
 * base handle the event first and then enable Save unless lSuspend is set.
 */
#include "peldll/reports/letter_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <string>

#include "peldll/reports/printer_device.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

QLineEdit* TextField(QWidget* parent, const ColumnFormat& format) {
  auto* e = new QLineEdit(parent);
  // Typing stops at the column's declared width, so an overlong value is cut off in the control
  // rather than met at save time.
  e->setMaxLength(format.width);
  return e;
}

// An editable drop-down whose typed text fits its column.
PelcomboBox* NameBox(QWidget* parent, const ColumnFormat& format) {
  auto* c = new PelcomboBox(parent);
  // Must come before the length limit: a combo box has no line edit until it is editable, and
  // lineEdit() would return null.
  c->setEditable(true);
  // Without this, pressing Enter would add the typed text to the drop-down, mixing it with the
  // entries filled in from the printer device.
  c->setInsertPolicy(QComboBox::NoInsert);
  c->lineEdit()->setMaxLength(format.width);
  return c;
}

// The caption on the left of the tick, as the form's other labels.
QCheckBox* TickBox(QWidget* parent, const char* caption) {
  auto* b = new QCheckBox(QString::fromUtf8(caption), parent);
  b->setLayoutDirection(Qt::RightToLeft);
  return b;
}

}  // namespace

// A null letter is replaced by a new Letter, so the base is given a table in either case.
LetterForm::LetterForm(QObject* owner, std::unique_ptr<Letter> letter, bool newRecord, BBROWSERCOLOR* grid)
    : PelDataWindow(owner, letter ? std::move(letter) : std::make_unique<Letter>(), {newRecord}), grid_(grid) {
  setObjectName(QStringLiteral("LetterForm"));
  setWindowTitle("Letter");
  resize(728, 656);

  mNAME = TextField(this, Letter_LETTERNAME);
  mfile = new quil::pbFileSLE(this);
  mfile->setMaxLength(Letter_LETTERFILE.width);
  mesubject = TextField(this, Letter_ESUBJECT);
  ExtBox = TickBox(this, "Print Letter From Exteral Program (eg Word Perfect) :");
  PrinterBox = NameBox(this, Letter_PNAME);
  PaperBox = NameBox(this, Letter_PBIN);
  mAddToHist = TickBox(this, "Copy Document To History When Printing:");
  mAddToHist->setToolTip("Generates and saves a copy of the letter to each recipient client.");
  letterText = new richtext::NotesEditor(this);
  letterText->setObjectName(QStringLiteral("letterText"));
  saveButton = new ButtonSaveExit(this, QStringLiteral("Save"));
  cancelButton = new ButtonCancel(this);

  auto* fields = new QGridLayout;
  fields->addWidget(new PelFixedText(this, "Title:"), 0, 0);
  fields->addWidget(mNAME, 0, 1, 1, 2);
  fields->addWidget(new PelFixedText(this, "File:"), 1, 0);
  fields->addWidget(mfile, 1, 1, 1, 2);
  fields->addWidget(new PelFixedText(this, "Email Subject:"), 2, 0);
  fields->addWidget(mesubject, 2, 1, 1, 2);
  fields->addWidget(ExtBox, 3, 1, Qt::AlignLeft);
  fields->addWidget(new PelFixedText(this, "Printer:"), 4, 0);
  fields->addWidget(PrinterBox, 4, 1);
  fields->addWidget(new PelFixedText(this, "Paper Tray:"), 5, 0);
  fields->addWidget(PaperBox, 5, 1);
  fields->addWidget(mAddToHist, 6, 1, Qt::AlignLeft);
  // Column 2 takes the spare width. The title, file and subject edits span columns 1 and 2 and so
  // widen with the window, while the drop-downs and ticks sit in column 1 alone.
  fields->setColumnStretch(2, 1);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(saveButton);
  buttons->addWidget(cancelButton);
  buttons->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addLayout(fields, 1);
  top->addLayout(buttons);
  auto* form = new QVBoxLayout(this);
  form->addLayout(top);
  form->addWidget(letterText, 1);  // the letter grows and shrinks with the window

  Bind(mNAME, "LETTERNAME");
  Bind(mfile, "LETTERFILE");
  Bind(mesubject, "ESUBJECT");
  Bind(ExtBox, "PRINTEXT");
  Bind(mAddToHist, "ADDTOHIST");
  Bind(PrinterBox, "PNAME");
  Bind(PaperBox, "PBIN");
  connect(saveButton, &QPushButton::clicked, this, [this] { savebutton(); });
  connect(cancelButton, &QPushButton::clicked, this, [this] { cancelbutton(); });
  FillPrinterBox(*PrinterBox);
  PrinterBox->setCurrentIndex(-1);  // a new template names no printer
  PostInit({saveButton});
}

void LetterForm::ButtonClick(QWidget* control) {
  PelDataWindow::ButtonClick(control);
  if (!lSuspend) ButtonEnable();
}

void LetterForm::ListBoxSelect(QWidget* control) {
  PelDataWindow::ListBoxSelect(control);
  if (!lSuspend) ButtonEnable();
  // The refill does not depend on lSuspend. Comparing the pointers limits it to the printer box,
  // so picking a tray does not rebuild the tray list under the user.
  if (control == PrinterBox) FillPaperBox(*PaperBox, PrinterBox->currentText().toStdString());
}

void LetterForm::GetData() {
  PelDataWindow::GetData();
  xbase::DataServer* t = server();
  // With no table or no current row there is no letter to read, and the editor keeps what it
  // holds.
  if (!t || t->eof()) return;
  // A damaged letter opens as far as it reads; saving it writes it sound.
  (void)letterText->setStoredText(t->fieldGet("LETTER").text());
}

// Writes the letter, then the bound columns, then KEY, and stops at the first write that fails.
// KEY is written only while lAction is set; otherwise the short circuit returns true and leaves it
// alone. The row must already be appended by then, since recNo() supplies the number: row 12 gets
// KEY 12.
bool LetterForm::SaveData(xbase::DataServer& t) {
  if (!t.fieldPut("LETTER", runtime::Value(letterText->storedText()))) return false;
  if (!PelDataWindow::SaveData(t)) return false;
  // The number is the row's own record number, so it is never given twice.
  return !lAction || t.fieldPut("KEY", runtime::Value(static_cast<double>(t.recNo())));
}

void LetterForm::Saved() {
  // The QPointer turns null when the grid is destroyed, so a form that outlives its list skips the
  // refresh.
  if (grid_) grid_->refresh();
}

}  // namespace peldll
