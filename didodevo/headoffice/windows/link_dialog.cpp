/*
 * Builds a settings dialog from rows that a derived class adds, and sends the link test. The
 * constructor lays an empty grid, the add functions fill it and record each widget with its
 * column, and finish, called last, adds the buttons and loads the values. Each row keeps the value
 * it was loaded with, and SAVEBUTTON compares the widget against it to decide what to write.
 * TESTBUTTON reads the widgets directly, so it touches neither the settings record nor those kept
 * values.
 */
#include "didodevo/headoffice/windows/link_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "didodevo/data/column_number.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/headoffice/windows/head_office_add.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pelweb/field_record.h"
#include "peldll/app/web_engine_request.h"
#include "peldll/windows/number_validator.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::headoffice {

namespace {

using runtime::Value;

// Zero shows as an empty field, which SAVEBUTTON reads back as 0, so a number never set counts as
// unchanged; 8080.0 shows as "8080".
QString Shown(double n) { return n != 0 ? QString::number(static_cast<long long>(n)) : QString(); }

}  // namespace

std::string LinkTestRequest() {
  return pelweb::EncodeAction({{"G000", "0"}}).value_or("") +
         pelweb::EncodeHeader({{"G046", "Connection Successful!"}}).value_or("");
}

std::string TestLink(const std::string& program, int port, const std::string& host) {
  // The head office runs this system: it answers only a request sealed for
  // this branch under the branch's own key.
  if (program == kHeadOfficeProgram) return HeadOfficeRequest(LinkTestRequest(), port, host);
  return peldll::WebEngineRequest(LinkTestRequest(), program, port, runtime::AllTrim(host),
                                  peldll::WebScheme::kHttpsOnly);
}

// The program pointer is kept, not copied, so the text must outlive the dialog, as a constant or
// literal does.
LinkDialog::LinkDialog(QObject* owner, const char* name, const char* title, const char* program)
    : PelDialog(owner), program_(program), grid_(new QGridLayout(this)) {
  setObjectName(name);
  setWindowTitle(title);
}

void LinkDialog::addRow(Kind kind, const char* column, QWidget* widget, const char* caption) {
  const int at = static_cast<int>(rows_.size());
  if (caption == nullptr) {
    grid_->addWidget(widget, at, 0, 1, 2, Qt::AlignLeft);
  } else {
    auto* label = new QLabel(caption, this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid_->addWidget(label, at, 0);
    grid_->addWidget(widget, at, 1);
  }
  Row row;
  row.kind = kind;
  row.column = column;
  row.widget = widget;
  rows_.push_back(std::move(row));
}

QCheckBox* LinkDialog::addFlag(const char* name, const char* caption, const char* column) {
  auto* box = new QCheckBox(caption, this);
  box->setObjectName(name);
  // Right to left puts the caption before the box, in keeping with the labelled rows.
  box->setLayoutDirection(Qt::RightToLeft);
  addRow(Kind::kFlag, column, box, nullptr);
  return box;
}

QLineEdit* LinkDialog::addAddress(const char* name, const char* caption, const char* column) {
  auto* e = new QLineEdit(this);
  e->setObjectName(name);
  e->setMaxLength(20);
  // An address or a host name: nothing a request line could be bent with.
  e->setValidator(new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9.:\\-]*"), e));
  addRow(Kind::kText, column, e, caption);
  // A later address row would replace this one as the test's host, whereas addNumber keeps the
  // first.
  address_ = e;
  return e;
}

QLineEdit* LinkDialog::addNumber(const char* name, const char* caption, const char* column, int width) {
  auto* e = new QLineEdit(this);
  e->setObjectName(name);
  e->setValidator(new peldll::NumberValidator(width, 0, false, e));
  e->setAlignment(Qt::AlignRight);
  addRow(Kind::kNumber, column, e, caption);
  if (port_ == nullptr) port_ = e;
  return e;
}

void LinkDialog::finish() {
  auto* test = new QPushButton("Test Connection", this);
  test->setObjectName("TESTBUTTON");
  auto* save = new QPushButton("Save", this);
  save->setObjectName("SAVEBUTTON");
  save->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CANCELBUTTON");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(test);
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  grid_->addLayout(buttons, static_cast<int>(rows_.size()), 0, 1, 2);
  setMinimumWidth(400);
  connect(save, &QPushButton::clicked, this, &LinkDialog::SAVEBUTTON);
  connect(cancel, &QPushButton::clicked, this, &LinkDialog::CANCELBUTTON);
  connect(test, &QPushButton::clicked, this, [this] { (void)TESTBUTTON(); });
  GCP settings;
  // Without a record to read, the rows keep their defaults and show as unticked or empty.
  const bool loaded = settings.isOpen() && settings.goTop() && !settings.eof();
  for (Row& r : rows_) {
    switch (r.kind) {
      case Kind::kFlag:
        // The loaded value stays in the row as the baseline for SAVEBUTTON, here and in the cases
        // below.
        if (loaded) r.flag = settings.fieldGet(r.column).logic();
        static_cast<QCheckBox*>(r.widget)->setChecked(r.flag);
        break;
      case Kind::kText:
        if (loaded) r.text = runtime::AllTrim(settings.fieldGet(r.column).text());
        static_cast<QLineEdit*>(r.widget)->setText(QString::fromStdString(r.text));
        break;
      case Kind::kNumber:
        if (loaded) r.number = Num(settings, r.column);
        static_cast<QLineEdit*>(r.widget)->setText(Shown(r.number));
        break;
    }
  }
}

// Opens the settings afresh, so no lock is held while the user types.
void LinkDialog::SAVEBUTTON() {
  GCP settings;
  if (settings.isOpen() && settings.goTop() && !settings.eof()) {
    pel2dll::RecordEdit edit(settings, pel2dll::EditMode::kLock);
    // A held record or a refused write is told by the edit: the window
    // stays with what was typed.
    if (!edit) return;
    // Only what was changed here: another workstation's change stays.
    for (const Row& r : rows_) {
      switch (r.kind) {
        case Kind::kFlag: {
          const bool flag = static_cast<QCheckBox*>(r.widget)->isChecked();
          if (flag != r.flag) edit.put(r.column, Value(flag));
          break;
        }
        case Kind::kText: {
          // Trimmed as on loading, so blanks typed around an unchanged text cause no write.
          const std::string text = runtime::AllTrim(static_cast<QLineEdit*>(r.widget)->text().toStdString());
          if (text != r.text) edit.put(r.column, Value(text));
          break;
        }
        case Kind::kNumber: {
          const double number = static_cast<QLineEdit*>(r.widget)->text().trimmed().toDouble();
          // If 8080 was loaded and left alone while another workstation saved 9090, 8080 equals
          // the baseline, nothing is put and 9090 stays.
          if (number != r.number) edit.put(r.column, Value(number));
          break;
        }
      }
    }
    // A failed commit leaves the window open with its entries, so Save can be pressed again.
    if (!edit.commit()) return;
  }
  done(0);
}

void LinkDialog::CANCELBUTTON() { done(0); }

std::string LinkDialog::TESTBUTTON() {
  // An empty port field, or no port row, gives port 0; without an address row the host is empty.
  const std::string reply = TestLink(program_, port_ != nullptr ? port_->text().trimmed().toInt() : 0,
                                     address_ != nullptr ? address_->text().toStdString() : std::string());
  pel2dll::InfoMessage(reply);
  return reply;
}

}  // namespace didodevo::headoffice
