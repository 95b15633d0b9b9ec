#include "didodevo/headoffice/windows/head_office_link.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "didodevo/data/settings/gcp.h"
#include "didodevo/headoffice/windows/head_office_add.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pelweb/field_record.h"
#include "peldll/app/web_engine_request.h"
#include "peldll/windows/number_validator.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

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

}  // namespace

std::string LinkTestRequest() {
  return pelweb::EncodeAction({{"G000", "0"}}).value_or("") +
         pelweb::EncodeHeader({{"G046", "Connection Successful!"}}).value_or("");
}

std::string TestLink(const std::string& program, int port, const std::string& host) {
  return peldll::WebEngineRequest(LinkTestRequest(), program, port, runtime::AllTrim(host),
                                  peldll::WebScheme::kHttpsOnly);
}

HEADOFFICEIP::HEADOFFICEIP(QObject* owner) : PelDialog(owner) {
  setObjectName("HEADOFFICEIP");
  setWindowTitle("Head Office IP ");
  HEADOFFICEBOX = new QCheckBox("Use Head Office Stock : ", this);
  HEADOFFICEBOX->setObjectName("HEADOFFICEBOX");
  HEADOFFICEBOX->setLayoutDirection(Qt::RightToLeft);
  MHOIPADDR = new QLineEdit(this);
  MHOIPADDR->setObjectName("MHOIPADDR");
  MHOIPADDR->setMaxLength(20);
  // An address or a host name: nothing a request line could be bent with.
  MHOIPADDR->setValidator(new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9.:\\-]*"), MHOIPADDR));
  MHOIPPORT = new QLineEdit(this);
  MHOIPPORT->setObjectName("MHOIPPORT");
  MHOIPPORT->setValidator(new peldll::NumberValidator(6, 0, false, MHOIPPORT));
  MHOIPPORT->setAlignment(Qt::AlignRight);
  auto* save = new QPushButton("Save", this);
  save->setObjectName("SAVEBUTTON");
  save->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CANCELBUTTON");
  auto* test = new QPushButton("Test Connection", this);
  test->setObjectName("TESTBUTTON");
  auto* grid = new QGridLayout(this);
  grid->addWidget(HEADOFFICEBOX, 0, 0, 1, 2, Qt::AlignLeft);
  grid->addWidget(Label("Head Office IP Address :", this), 1, 0);
  grid->addWidget(MHOIPADDR, 1, 1);
  grid->addWidget(Label("Head Office Port :", this), 2, 0);
  grid->addWidget(MHOIPPORT, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(test);
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, 3, 0, 1, 2);
  setMinimumWidth(400);
  connect(save, &QPushButton::clicked, this, &HEADOFFICEIP::SAVEBUTTON);
  connect(cancel, &QPushButton::clicked, this, &HEADOFFICEIP::CANCELBUTTON);
  connect(test, &QPushButton::clicked, this, [this] { (void)TESTBUTTON(); });
  GCP settings;
  if (settings.isOpen() && settings.goTop() && !settings.eof()) {
    loadedFlag_ = settings.fieldGet("HEADOFFICE").logic();
    loadedAddress_ = runtime::AllTrim(settings.fieldGet("HOIPADDR").text());
    loadedPort_ = Num(settings, "HOIPPORT");
  }
  HEADOFFICEBOX->setChecked(loadedFlag_);
  MHOIPADDR->setText(QString::fromStdString(loadedAddress_));
  MHOIPPORT->setText(loadedPort_ != 0 ? QString::number(static_cast<long long>(loadedPort_)) : QString());
}

void HEADOFFICEIP::SAVEBUTTON() {
  GCP settings;
  if (settings.isOpen() && settings.goTop() && !settings.eof()) {
    pel2dll::RecordEdit edit(settings, pel2dll::EditMode::kLock);
    // A held record or a refused write is told by the edit: the window
    // stays with what was typed.
    if (!edit) return;
    // Only what was changed here: another workstation's change stays.
    const std::string address = runtime::AllTrim(MHOIPADDR->text().toStdString());
    const double port = MHOIPPORT->text().trimmed().toDouble();
    if (HEADOFFICEBOX->isChecked() != loadedFlag_) edit.put("HEADOFFICE", Value(HEADOFFICEBOX->isChecked()));
    if (address != loadedAddress_) edit.put("HOIPADDR", Value(address));
    if (port != loadedPort_) edit.put("HOIPPORT", Value(port));
    if (!edit.commit()) return;
  }
  done(0);
}

void HEADOFFICEIP::CANCELBUTTON() { done(0); }

std::string HEADOFFICEIP::TESTBUTTON() {
  const std::string reply =
      TestLink(kHeadOfficeProgram, MHOIPPORT->text().trimmed().toInt(), MHOIPADDR->text().toStdString());
  pel2dll::InfoMessage(reply);
  return reply;
}

}  // namespace didodevo
