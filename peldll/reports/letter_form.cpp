#include "peldll/reports/letter_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <string>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_helpers.h"
#include "peldll/codetables/table_keeper.h"
#include "peldll/reports/printer_device.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

QLineEdit* TextField(QWidget* parent, const ColumnFormat& format) {
  auto* e = new QLineEdit(parent);
  e->setMaxLength(format.width);
  return e;
}

// An editable drop-down whose typed text fits its column.
PelcomboBox* NameBox(QWidget* parent, const ColumnFormat& format) {
  auto* c = new PelcomboBox(parent);
  c->setEditable(true);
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

// Shows a stored name: its item when the box lists it, else as typed text.
void ShowName(QComboBox* box, const std::string& stored) {
  const QString name = QString::fromStdString(runtime::AllTrim(stored));
  const int index = box->findText(name);
  if (index >= 0) {
    box->setCurrentIndex(index);
  } else {
    box->setEditText(name);
  }
}

QString Shown(const runtime::Value& v) { return QString::fromStdString(runtime::Trim(v.text())); }

runtime::Value Typed(const QString& text) { return runtime::Value(text.toStdString()); }

}  // namespace

LetterForm::LetterForm(QObject* owner, std::shared_ptr<Letter> letters, bool newRecord, BBROWSERCOLOR* grid)
    : PelDataWindow(owner, (letters ? letters : (letters = std::make_shared<Letter>())).get(), {newRecord}),
      table_(letters.get()),
      grid_(grid) {
  new TableKeeper(this, std::move(letters));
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
  letterText = new QTextEdit(this);
  letterText->setAcceptRichText(false);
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

  connect(saveButton, &QPushButton::clicked, this, [this] { savebutton(); });
  connect(cancelButton, &QPushButton::clicked, this, [this] { cancelbutton(); });
  FillPrinterBox(*PrinterBox);
  PrinterBox->setCurrentIndex(-1);  // a new template names no printer
  PostInit({saveButton});
}

void LetterForm::GetData() {
  // Read once: the list may move its table object while the form is open.
  if (loadedOnce_ || lAction || !table_) return;
  loadedOnce_ = true;
  Letter& t = *table_;
  if (t.eof() || t.recNo() == 0) return;
  loaded_ = t.recNo();
  letterText->setPlainText(QString::fromStdString(t.fieldGet("LETTER").text()));
  mNAME->setText(Shown(t.fieldGet("LETTERNAME")));
  mfile->setText(Shown(t.fieldGet("LETTERFILE")));
  mesubject->setText(Shown(t.fieldGet("ESUBJECT")));
  ExtBox->setChecked(t.fieldGet("PRINTEXT").logic());
  mAddToHist->setChecked(t.fieldGet("ADDTOHIST").logic());
  ShowName(PrinterBox, t.fieldGet("PNAME").text());
  ShowName(PaperBox, t.fieldGet("PBIN").text());
}

void LetterForm::Notify(int) {}

void LetterForm::ButtonClick(QWidget* control) {
  PelDataWindow::ButtonClick(control);
  if (!lSuspend) ButtonEnable();
}

void LetterForm::ListBoxSelect(QWidget* control) {
  PelDataWindow::ListBoxSelect(control);
  if (!lSuspend) ButtonEnable();
  if (control == PrinterBox) FillPaperBox(*PaperBox, PrinterBox->currentText().toStdString());
}

bool LetterForm::WriteRecord(Letter& t, bool withKey) {
  bool ok = t.fieldPut("LETTER", Typed(letterText->toPlainText()));
  ok = ok && t.fieldPut("LETTERNAME", Typed(mNAME->text()));
  ok = ok && t.fieldPut("ESUBJECT", Typed(mesubject->text()));
  ok = ok && t.fieldPut("LETTERFILE", Typed(mfile->text()));
  ok = ok && t.fieldPut("PRINTEXT", runtime::Value(ExtBox->isChecked()));
  ok = ok && t.fieldPut("ADDTOHIST", runtime::Value(mAddToHist->isChecked()));
  // The number is the row's own record number, so it is never given twice.
  if (withKey) ok = ok && t.fieldPut("KEY", runtime::Value(static_cast<double>(t.recNo())));
  ok = ok && t.fieldPut("PNAME", Typed(PrinterBox->currentText()));
  ok = ok && t.fieldPut("PBIN", Typed(PaperBox->currentText()));
  return ok;
}

bool LetterForm::savebutton() {
  Letter t;
  t.setOrder(0);
  const bool held = lAction ? pel2dll::AddRecS(t) : (loaded_ != 0 && t.goTo(loaded_) && pel2dll::RecLockS(t));
  bool saved = false;
  if (held) {
    const bool written = WriteRecord(t, lAction);
    if (!written) pel2dll::WarningMessage(t.status().message());
    saved = pel2dll::DbRelease(t) && written;
  } else {
    pel2dll::DbRelease(t);
  }
  t.close();
  if (!saved) return false;
  if (grid_) grid_->refresh();
  close();
  return true;
}

}  // namespace peldll
