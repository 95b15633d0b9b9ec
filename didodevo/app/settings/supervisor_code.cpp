/*
 * Decides whether a sale below the minimum rate may be saved, on the strength of a supervisor's
 * code. MinimumRateAuthorised first checks the bar on this workstation and user, then asks for a
 * code, has VerifySupervisorCode judge it, and saves the item only on approval. Tries are counted
 * in a table shared by these steps; an accepted code resets them. The dialog supplies the number,
 * and a separate pass turns codes still stored as plain numbers into hashes.
 */
#include "didodevo/app/settings/supervisor_code.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <ctime>

#include "didodevo/business/client_history.h"
#include "didodevo/data/settings/authorisation_codes.h"
#include "didodevo/data/settings/code_tries.h"
#include "didodevo/data/settings/password_hash.h"
#include "didodevo/data/settings/users.h"
#include "helpers/pel2dll/message_sink.h"
#include "didodevo/data/settings/code_lookup.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/record_edit.h"
#include "peldll/tables/row_lock.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

CodeCheck VerifySupervisorCode(double code) {
  CodeCheck check;
  // Zero, which stands for no code given, ends here without being counted as a try. Written this
  // way round, the test also turns away a value that is not a number.
  if (!(code >= 1)) return check;
  const TryKey here = ThisWorkstationAndUser();
  // Counted before the code is looked at: ending the program now loses nothing.
  switch (CountCodeTry(here, std::time(nullptr))) {
    case TryStart::kBarred:
      check.verdict = CodeVerdict::kBarred;
      return check;
    case TryStart::kNoTable:
      check.verdict = CodeVerdict::kUnavailable;
      return check;
    case TryStart::kCounted:
      break;
  }
  USERS users;
  // An active holder's code, verified by its slow hash: a plain number is
  // never compared.
  const auto verifies = [&users, code] {
    // The end-of-table test comes first, because the fields below are read from the current
    // record.
    if (users.eof() || users.fieldGet("INACTIVE").logic()) return false;
    const std::string stored = runtime::AllTrim(users.fieldGet("AUTHCODE").text());
    return IsStoredForm(stored) && VerifyAuthCode(stored, code) == Verdict::kVerified;
  };
  // The holder's number and name are read before the table is closed. If the tries cannot be reset
  // this is only logged, and the authorisation stands.
  const auto accept = [&] {
    check.verdict = CodeVerdict::kAuthorised;
    check.payNo = users.fieldGet("PAY_NO").number();
    check.name = users.USERNAMECOMPOSED();
    users.close();
    if (!CodeAccepted(here))
      pel3dll::LogMessage("The supervisor code tries of " + here.workstation + " were not reset");
    return check;
  };
  if (users.fieldPos("AUTHCODE") > 0) {
    // The holder in one step: the keyed look-up names it, its hash decides.
    if (const std::optional<double> holder = LookedUpHolder(code)) {
      // The number is compared again after the seek, so a neighbouring record is not taken for the
      // holder. The hash must still match: an outdated look-up row only leads on to the full
      // search below.
      if (users.setOrder("PAY_NO") && users.seek(runtime::Value(*holder)) && !users.eof() &&
          users.fieldGet("PAY_NO").number() == *holder && verifies())
        return accept();
    }
    // No look-up row for it yet (a code set before rows were kept, or a
    // workstation holding another installation key): every holder in turn,
    // and the row recorded for next time.
    if (users.setOrder("AUTHORISE")) {
      // Each active holder with a stored hash costs one slow verification, so a wrong code takes
      // longest. The recorded row spares the next use of this code the walk.
      for (users.goTop(); !users.eof(); users.skip()) {
        if (!verifies()) continue;
        if (const std::optional<std::string> lookup = AuthCodeLookup(code))
          (void)RecordAuthCodeLookup(users.fieldGet("PAY_NO").number(), *lookup);
        return accept();
      }
    }
  }
  users.close();
  // The try counted at the start stays counted.
  check.verdict = CodeVerdict::kWrong;
  return check;
}

std::string AuthorisedHistoryText(const std::string& name, const std::string& stockCode) {
  return "Minimum Rate Authorisation By : " + name + ".  " + stockCode;
}

std::string CodesBarredText() {
  return "Too Many Incorrect Codes - No Code Is Accepted On This Workstation For " + std::to_string(kCodeBarMinutes) +
         " Minutes";
}

// The returned function keeps the two table pointers and not the tables, so both must stay alive
// for as long as it may be called.
std::function<void(const RateHistory&)> ClientRateHistory(xbase::DataServer* client, xbase::DataServer* order) {
  return [client, order](const RateHistory& h) {
    // A line that cannot be written is logged there; the check's answer stands.
    (void)HISTORYADD(client, order, h.text, h.amount, true, false, h.itemReference, 0, false);
  };
}

// The answer is true only when the item was saved. With authorisation on and a minimum of 10, a
// rate of 8 needs a code, while a rate of 10 is saved at once, as is any rate when the minimum is
// 0.
bool MinimumRateAuthorised(bool authorisationOn, double rate, double minimumRate, const std::string& stockCode,
                           const std::function<double()>& askCode, const ItemSave& saveItem,
                           const std::function<void(const RateHistory&)>& history) {
  // Without a save function the result is empty, which counts as not saved.
  auto save = [&]() -> std::optional<double> { return saveItem ? saveItem() : std::nullopt; };
  if (!authorisationOn || !(rate < minimumRate) || !(minimumRate > 0)) return save().has_value();
  // The bar is tested before the code is asked for, so a barred user is told at once and does not
  // type a code in vain.
  if (CodeTriesBarred(ThisWorkstationAndUser(), std::time(nullptr))) {
    pel2dll::WarningMessage(CodesBarredText());
    if (history) history({kFailedAuthorisationText, rate, 0});
    return false;
  }
  const double code = askCode ? askCode() : 0;
  const CodeCheck check = VerifySupervisorCode(code);
  switch (check.verdict) {
    case CodeVerdict::kNoCode:
      return false;
    case CodeVerdict::kUnavailable:
      pel2dll::WarningMessage(kCodesUnavailableText);
      return false;
    case CodeVerdict::kAuthorised: {
      // The line names the item as saved: its reference is known only now.
      const std::optional<double> saved = save();
      // A failed save after a good code writes no history line, since there is no item to name.
      if (!saved) return false;
      if (history) history({AuthorisedHistoryText(check.name, stockCode), rate, *saved});
      return true;
    }
    case CodeVerdict::kBarred:
      pel2dll::WarningMessage(CodesBarredText());
      // A try that meets the bar only at verification is told to the user and then recorded like a
      // wrong code.
      [[fallthrough]];
    case CodeVerdict::kWrong:
      if (history) history({kFailedAuthorisationText, rate, 0});
      return false;
  }
  return false;
}

int WrongSupervisorCodes() { return CodeTries(ThisWorkstationAndUser()); }
void ResetSupervisorCodeCount() {
  if (!CodeAccepted(ThisWorkstationAndUser())) pel3dll::LogMessage("The supervisor code tries were not reset");
}

int HashClearSupervisorCodes() {
  USERS users;
  int left = 0;
  if (users.fieldPos("AUTHCODE") > 0) {
    // Order 0 is the natural record order. The loop rewrites AUTHCODE, and in an order keyed on
    // that column a record could move during the walk and be missed or met twice.
    users.setOrder(0);
    for (users.goTop(); !users.eof(); users.skip()) {
      const std::string stored = runtime::AllTrim(users.fieldGet("AUTHCODE").text());
      // Empty and already hashed codes are skipped, so the pass can be repeated and takes up only
      // what is left.
      if (stored.empty() || IsStoredForm(stored)) continue;
      pel3dll::RecordEdit edit(users, pel3dll::EditMode::kLock, nullptr, false);
      bool done = false;
      if (edit) {
        edit.wrote(SetAuthCode(users, runtime::Val(stored)));
        done = edit.commit();
      }
      // A record that could not be locked or committed is counted and the walk goes on; a result
      // of 0 means none was left over.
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
  // Eight digits at most keep the number within an int: 99999999 is the largest.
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
  // The code itself is the dialog's result: typing 1234 makes exec return 1234. Leading zeros are
  // lost, so 0012 gives 12, and an empty field gives 0, the same as QDialog::Rejected.
  done(code);
}

double AskSupervisorCode(QWidget* owner) {
  SECURITYCODE dialog(owner);
  const int result = dialog.exec();
  // Anything not above 0 becomes 0, which VerifySupervisorCode takes as no code.
  return result > 0 ? result : 0;
}

}  // namespace didodevo
