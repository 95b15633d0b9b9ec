/*
 * Handles the logon dialog's button: checks the typed user against the users table, then either
 * fills the application object and closes with 1, or counts a failed attempt. The user's fields
 * are copied to locals while the table is open and handed on after both the password and the
 * edition mask have been accepted.
 */
#include "didodevo/app/logon.h"

#include <QLineEdit>
#include <array>

#include "didodevo/app/corvan_app.h"
#include "didodevo/app/settings/current_user.h"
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
// Number of refusals after which the dialog closes itself.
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
  std::string name, email, storedId;
  std::array<int, 6> stations{};
  // The id was padded to 8 characters, so it is trimmed for this test. A blank id skips the table
  // and leaves result as constructed.
  if (!runtime::AllTrim(userId).empty()) {
    USERS users;
    result = VerifyLogon(users, userId, password);
    if (result.accepted) {
      payNo = static_cast<int>(users.fieldGet("PAY_NO").number());
      name = users.USERNAMECOMPOSED();
      email = runtime::AllTrim(users.fieldGet("EMAIL").text());
      storedId = runtime::AllTrim(users.fieldGet("USERID").text());
      static constexpr const char* kStations[] = {"PRODSTAT",  "PRODSTAT1", "PRODSTAT2",
                                                  "PRODSTAT3", "PRODSTAT4", "PRODSTAT5"};
      for (size_t i = 0; i < stations.size(); ++i) {
        // A station field the table lacks leaves its number at 0.
        if (users.fieldPos(kStations[i]) > 0) stations[i] = static_cast<int>(users.fieldGet(kStations[i]).number());
      }
    }
    users.close();
  }
  password.assign(password.size(), ' ');
  // Done before the outcome is known, so a refused user starts again with an empty field.
  passwordEdit()->clear();

  // A user outside the edition's mask hears what a wrong password hears:
  // the refusal never tells that the password was right.
  if (!result.accepted || !AdmitsEdition(result.word, mask_)) {
    pel2dll::WarningMessage("Invalid User Id or Password!");
    SetAttempt(Attempt() + 1);
  } else {
    action = true;
    peldll::CorvanAppBase* app = peldll::CurrentApp();
    if (app != nullptr) {
      app->nSecurity = static_cast<int32_t>(result.word);
      app->cUserName = name;
      app->cEmailUser = email;
    }
    // The station numbers exist just on CORVANAPP; with another application object, or none, they
    // are dropped.
    if (auto* corvan = dynamic_cast<CORVANAPP*>(app)) {
      corvan->NPRODSTAT = stations[0];
      corvan->NPRODSTAT1 = stations[1];
      corvan->NPRODSTAT2 = stations[2];
      corvan->NPRODSTAT3 = stations[3];
      corvan->NPRODSTAT4 = stations[4];
      corvan->NPRODSTAT5 = stations[5];
    }
    // A pay number of 0 leaves the current one in place, and nUser below reads back whichever is
    // set.
    if (payNo != 0) pel3dll::SetPayno(payNo);
    SETUSERID(storedId);
    if (app != nullptr && app->oGWin != nullptr) {
      app->oGWin->nUser = static_cast<int>(pel3dll::SetPayno());
      app->oGWin->SetColourSettings(pel3dll::SetDataPath(), false);
    }
  }
  if (action) {
    done(1);
  } else if (Attempt() >= kAttempts) {
    // Reached when the count raised above gets to 3, so this warning follows the one for the wrong
    // password.
    pel2dll::WarningMessage("Access Denied - Contact Your Supervisor!");
    done(0);
  }
}

}  // namespace didodevo
