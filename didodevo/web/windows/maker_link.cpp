#include "didodevo/web/windows/maker_link.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "didodevo/data/settings/gcp.h"
#include "didodevo/headoffice/windows/head_office_link.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/windows/number_validator.h"
#include "platform/runtime/strfuncs.h"

namespace web {

namespace {

using runtime::Value;

QLabel* Label(const char* text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

double Num(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

QString Shown(double n) { return n != 0 ? QString::number(static_cast<long long>(n)) : QString(); }

QLineEdit* NumberEdit(const char* name, int width, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setValidator(new peldll::NumberValidator(width, 0, false, e));
  e->setAlignment(Qt::AlignRight);
  return e;
}

}  // namespace

CORVANIP::CORVANIP(QObject* owner) : PelDialog(owner) {
  setObjectName("CORVANIP");
  setWindowTitle("Corvan IP Details");
  MCORVANIP = new QLineEdit(this);
  MCORVANIP->setObjectName("MCORVANIP");
  MCORVANIP->setMaxLength(20);
  MCORVANIP->setValidator(new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9.:\\-]*"), MCORVANIP));
  MCORVANPORT = NumberEdit("MCORVANPORT", 6, this);
  MCORVANREF = NumberEdit("MCORVANREF", 8, this);
  auto* test = new QPushButton("Test Connection", this);
  test->setObjectName("TESTBUTTON");
  auto* save = new QPushButton("Save", this);
  save->setObjectName("SAVEBUTTON");
  save->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CANCELBUTTON");
  auto* grid = new QGridLayout(this);
  grid->addWidget(Label("Corvan IP Address :", this), 0, 0);
  grid->addWidget(MCORVANIP, 0, 1);
  grid->addWidget(Label("Corvan Port :", this), 1, 0);
  grid->addWidget(MCORVANPORT, 1, 1);
  grid->addWidget(Label("Corvan Reference :", this), 2, 0);
  grid->addWidget(MCORVANREF, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(test);
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, 3, 0, 1, 2);
  setMinimumWidth(400);
  connect(save, &QPushButton::clicked, this, &CORVANIP::SAVEBUTTON);
  connect(cancel, &QPushButton::clicked, this, &CORVANIP::CANCELBUTTON);
  connect(test, &QPushButton::clicked, this, [this] { (void)TESTBUTTON(); });
  didodevo::GCP settings;
  if (settings.isOpen() && settings.goTop() && !settings.eof()) {
    loadedAddress_ = runtime::AllTrim(settings.fieldGet("CORVANIP").text());
    loadedPort_ = Num(settings, "CORVANPORT");
    loadedRef_ = Num(settings, "CORVANREF");
  }
  MCORVANIP->setText(QString::fromStdString(loadedAddress_));
  MCORVANPORT->setText(Shown(loadedPort_));
  MCORVANREF->setText(Shown(loadedRef_));
}

void CORVANIP::SAVEBUTTON() {
  didodevo::GCP settings;
  if (settings.isOpen() && settings.goTop() && !settings.eof()) {
    pel2dll::RecordEdit edit(settings, pel2dll::EditMode::kLock);
    // A held record or a refused write is told by the edit: the window
    // stays with what was typed.
    if (!edit) return;
    const std::string address = runtime::AllTrim(MCORVANIP->text().toStdString());
    const double port = MCORVANPORT->text().trimmed().toDouble();
    const double ref = MCORVANREF->text().trimmed().toDouble();
    if (address != loadedAddress_) edit.put("CORVANIP", Value(address));
    if (port != loadedPort_) edit.put("CORVANPORT", Value(port));
    if (ref != loadedRef_) edit.put("CORVANREF", Value(ref));
    if (!edit.commit()) return;
  }
  done(0);
}

void CORVANIP::CANCELBUTTON() { done(0); }

std::string CORVANIP::TESTBUTTON() {
  const std::string reply =
      didodevo::TestLink(kMakerProgram, MCORVANPORT->text().trimmed().toInt(), MCORVANIP->text().toStdString());
  pel2dll::InfoMessage(reply);
  return reply;
}

}  // namespace web
