#pragma once
// Supervisor authorisation codes at the moment of use. A typed code is
// verified against the users table as it is now, so a code removed, or a
// holder made inactive, stops authorising at once. Only hashed codes count:
// start-up hashes codes that older data still hold as plain numbers
// (HashClearSupervisorCodes). After three wrong codes the program accepts no
// code for the rest of its run, so codes cannot be guessed at the keyboard.
//
// SECURITYCODE ("Security Code Required") is the dialog that collects the
// code: masked, digits only, 8 digits at most.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>

#include "platform/xbase/data_server.h"

namespace didodevo::settings {

inline constexpr int kWrongCodesAllowed = 3;

enum class CodeVerdict {
  kAuthorised,  // a current holder's code
  kWrong,       // no active holder has it (counted)
  kBarred,      // three wrong codes were typed in this run: nothing is checked
  kNoCode,      // nothing typed (the dialog's Cancel): nothing counted
};

struct CodeCheck {
  CodeVerdict verdict = CodeVerdict::kNoCode;
  double payNo = 0;  // the authoriser (lowest pay number with the code)
  std::string name;  // USERNAMECOMPOSED of the authoriser
};

// Verifies a typed code against the active users holding a code, in pay
// number order (users table opened for the check and closed again).
CodeCheck VerifySupervisorCode(double code);
// The client history texts of the two outcomes.
std::string AuthorisedHistoryText(const std::string& name, const std::string& stockCode);
inline constexpr const char* kFailedAuthorisationText = "Failed Minimum Rate Authorisation - Incorrect Code";
// Wrong codes typed in this run.
int WrongSupervisorCodes();
// Starts the count again (a new run; tests).
void ResetSupervisorCodeCount();
// Start-up: replaces every code still held as a plain number by its hash,
// each under its record's lock. The number of codes left plain (their
// record locked elsewhere; they authorise nothing until hashed).
int HashClearSupervisorCodes();

// One client history entry of the check: its text, the item's rate as the
// amount, and whether it carries the item's reference.
struct RateHistory {
  std::string text;
  double amount = 0;
  bool itemReference = false;
};

// The minimum-rate check of an item's save: true when the item may be
// written. Nothing is asked while authorisation is off, the rate is not
// below the minimum or the minimum is not above 0. Otherwise askCode is
// shown (0: cancelled, nothing recorded, not saved); an authorised code
// records "Minimum Rate Authorisation By : <name>.  <stock code>" with the
// item's reference, a wrong one "Failed Minimum Rate Authorisation -
// Incorrect Code". Once codes are barred the code is not asked for: the
// user is told, the failure is recorded and the item is not saved.
bool MinimumRateAuthorised(bool authorisationOn, double rate, double minimumRate, const std::string& stockCode,
                           const std::function<double()>& askCode,
                           const std::function<void(const RateHistory&)>& history);
// The check's history as client history lines (HISTORYADD, flag true) of
// the client and order the tables stand on; an authorised line carries the
// DELREF the item table stands on when it is written (after the item's save).
std::function<void(const RateHistory&)> ClientRateHistory(xbase::DataServer* client, xbase::DataServer* order,
                                                          xbase::DataServer* items);
inline constexpr const char* kCodesBarredText =
    "Too Many Incorrect Codes - No Code Is Accepted Until The Program Is Started Again";

class SECURITYCODE : public QDialog {
  Q_OBJECT

 public:
  explicit SECURITYCODE(QWidget* owner = nullptr);
  QLineEdit* MCODE = nullptr;
  QPushButton* authoriseButton = nullptr;
  QPushButton* cancelButton = nullptr;
  // Ends the dialog with the typed number (0 when none).
  void AUTHBUTTON();
  void CANCELBUTTON() { done(0); }
};

// Shows the dialog modally; the typed code, 0 when cancelled or empty.
double AskSupervisorCode(QWidget* owner);

}  // namespace didodevo::settings
