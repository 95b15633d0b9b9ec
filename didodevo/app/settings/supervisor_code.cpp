#include "didodevo/app/settings/supervisor_code.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "didodevo/business/client_history.h"
#include "didodevo/data/settings/authorisation_codes.h"
#include "didodevo/data/settings/password_hash.h"
#include "didodevo/data/settings/users.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/record_edit.h"
#include "peldll/tables/row_lock.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::settings {

namespace {
int& WrongCount() {
  static int wrong = 0;
  return wrong;
}
}  // namespace

CodeCheck VerifySupervisorCode(double code) {
  CodeCheck check;
  if (!(code >= 1)) return check;
  if (WrongCount() >= kWrongCodesAllowed) {
    check.verdict = CodeVerdict::kBarred;
    return check;
  }
  USERS users;
  if (users.fieldPos("AUTHCODE") > 0 && users.setOrder("AUTHORISE")) {
    for (users.goTop(); !users.eof(); users.skip()) {
      if (users.fieldGet("INACTIVE").logic()) continue;
      const std::string stored = runtime::AllTrim(users.fieldGet("AUTHCODE").text());
      // A plain number is never compared: only a hash verifies.
      if (!IsStoredForm(stored) || VerifyAuthCode(stored, code) != Verdict::kVerified) continue;
      check.verdict = CodeVerdict::kAuthorised;
      check.payNo = users.fieldGet("PAY_NO").number();
      check.name = users.USERNAMECOMPOSED();
      users.close();
      return check;
    }
  }
  users.close();
  ++WrongCount();
  check.verdict = CodeVerdict::kWrong;
  return check;
}

std::string AuthorisedHistoryText(const std::string& name, const std::string& stockCode) {
  return "Minimum Rate Authorisation By : " + name + ".  " + stockCode;
}

std::function<void(const RateHistory&)> ClientRateHistory(xbase::DataServer* client, xbase::DataServer* order,
                                                          xbase::DataServer* items) {
  return [client, order, items](const RateHistory& h) {
    double delref = 0;
    if (h.itemReference && items != nullptr && items->isOpen() && !items->eof())
      delref = items->fieldGet("DELREF").number();
    // A line that cannot be written is logged; the check's answer stands.
    (void)HISTORYADD(client, order, h.text, h.amount, true, false, delref, 0, false);
  };
}

bool MinimumRateAuthorised(bool authorisationOn, double rate, double minimumRate, const std::string& stockCode,
                           const std::function<double()>& askCode,
                           const std::function<void(const RateHistory&)>& history) {
  if (!authorisationOn || !(rate < minimumRate) || !(minimumRate > 0)) return true;
  if (WrongCount() >= kWrongCodesAllowed) {
    pel2dll::WarningMessage(kCodesBarredText);
    if (history) history({kFailedAuthorisationText, rate, false});
    return false;
  }
  const double code = askCode ? askCode() : 0;
  const CodeCheck check = VerifySupervisorCode(code);
  switch (check.verdict) {
    case CodeVerdict::kNoCode:
      return false;
    case CodeVerdict::kAuthorised:
      if (history) history({AuthorisedHistoryText(check.name, stockCode), rate, true});
      return true;
    case CodeVerdict::kWrong:
    case CodeVerdict::kBarred:
      if (history) history({kFailedAuthorisationText, rate, false});
      return false;
  }
  return false;
}

int WrongSupervisorCodes() { return WrongCount(); }
void ResetSupervisorCodeCount() { WrongCount() = 0; }

int HashClearSupervisorCodes() {
  USERS users;
  int left = 0;
  if (users.fieldPos("AUTHCODE") > 0) {
    users.setOrder(0);
    for (users.goTop(); !users.eof(); users.skip()) {
      const std::string stored = runtime::AllTrim(users.fieldGet("AUTHCODE").text());
      if (stored.empty() || IsStoredForm(stored)) continue;
      pel3dll::RecordEdit edit(users, pel3dll::EditMode::kLock, nullptr, false);
      bool done = false;
      if (edit) {
        edit.wrote(SetAuthCode(users, runtime::Val(stored)));
        done = edit.commit();
      }
      if (!done) ++left;
    }
  }
  users.close();
  return left;
}

SECURITYCODE::SECURITYCODE(QWidget* owner) : QDialog(owner) {
  setObjectName("SECURITYCODE");
  setWindowTitle("Security Code Required");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel("Security Code Required - Please Enter", this);
  text->setObjectName("CODETEXT");
  QFont bold = text->font();
  bold.setBold(true);
  text->setFont(bold);
  text->setAlignment(Qt::AlignCenter);
  MCODE = new QLineEdit(this);
  MCODE->setObjectName("MCODE");
  MCODE->setEchoMode(QLineEdit::Password);
  MCODE->setMaxLength(8);
  MCODE->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,8}"), MCODE));
  authoriseButton = new QPushButton("Authorise", this);
  cancelButton = new QPushButton("Cancel", this);
  authoriseButton->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(authoriseButton);
  buttons->addWidget(cancelButton);
  layout->addWidget(text);
  layout->addWidget(MCODE);
  layout->addLayout(buttons);
  connect(authoriseButton, &QPushButton::clicked, this, &SECURITYCODE::AUTHBUTTON);
  connect(cancelButton, &QPushButton::clicked, this, &SECURITYCODE::CANCELBUTTON);
}

void SECURITYCODE::AUTHBUTTON() {
  const int code = MCODE->text().toInt();
  MCODE->clear();
  done(code);
}

double AskSupervisorCode(QWidget* owner) {
  SECURITYCODE dialog(owner);
  const int result = dialog.exec();
  return result > 0 ? result : 0;
}

}  // namespace didodevo::settings
