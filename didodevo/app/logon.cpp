#include "didodevo/app/logon.h"

#include <QLineEdit>

#include "didodevo/data/settings/logon.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/data/settings/users.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/app/shell_window.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {
constexpr int kAttempts = 3;

std::string Field8(const QLineEdit* edit) { return runtime::PadR(edit->text().toStdString(), 8); }
}  // namespace

LOGON::LOGON(QWidget* owner, uint32_t logonMask) : Logonwindow(owner, logonMask), mask_(logonMask) {}

void LOGON::LogonButton() {
  const std::string userId = Field8(userIdEdit());
  // The password counts whole, as typed.
  std::string password = passwordEdit()->text().toStdString();
  LogonResult result;
  int payNo = 0;
  std::string name, email;
  if (!runtime::AllTrim(userId).empty()) {
    USERS users;
    result = VerifyLogon(users, userId, password);
    if (result.accepted) {
      payNo = static_cast<int>(users.fieldGet("PAY_NO").number());
      name = users.USERNAMECOMPOSED();
      email = runtime::AllTrim(users.fieldGet("EMAIL").text());
    }
    users.close();
  }
  password.assign(password.size(), ' ');
  passwordEdit()->clear();

  if (!result.accepted) {
    pel2dll::WarningMessage("Invalid User Id or Password!");
    SetAttempt(Attempt() + 1);
  } else if (!AdmitsEdition(result.word, mask_)) {
    SetAttempt(kAttempts);
  } else {
    action = true;
    peldll::CorvanAppBase* app = peldll::CurrentApp();
    if (app != nullptr) {
      app->nSecurity = static_cast<int32_t>(result.word);
      app->cUserName = name;
      app->cEmailUser = email;
    }
    pel3dll::SetPayno(payNo);
    if (app != nullptr && app->oGWin != nullptr) {
      app->oGWin->nUser = payNo;
      app->oGWin->SetColourSettings(pel3dll::SetDataPath(), false);
    }
  }
  if (action) {
    done(1);
  } else if (Attempt() >= kAttempts) {
    pel2dll::WarningMessage("Access Denied - Contact Your Supervisor!");
    done(0);
  }
}

}  // namespace didodevo
