#pragma once
// Supervisor authorisation codes at the moment of use. A typed code is
// verified against the users table as it is now, so a code removed, or a
// holder made inactive, stops authorising at once. Only hashed codes count:
// start-up hashes codes that older data still hold as plain numbers
// (HashClearSupervisorCodes). The tries are kept in the data folder per
// workstation and user (didodevo/data/settings/code_tries.h): after three
// tries without an accepted code, codes are refused there for a period, so
// codes cannot be guessed at the keyboard, across restarts either.
//
// SECURITYCODE ("Security Code Required") is the dialog that collects the
// code: masked, digits only, 8 digits at most.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <optional>
#include <string>

#include "platform/xbase/data_server.h"

namespace didodevo {

enum class CodeVerdict {
  kAuthorised,   // a current holder's code
  kWrong,        // no active holder has it (counted)
  kBarred,       // three tries failed here lately: nothing is checked
  kNoCode,       // nothing typed (the dialog's Cancel): nothing counted
  kUnavailable,  // the tries cannot be kept: nothing is checked
};

struct CodeCheck {
  CodeVerdict verdict = CodeVerdict::kNoCode;
  double payNo = 0;  // the authoriser (lowest pay number with the code)
  std::string name;  // USERNAMECOMPOSED of the authoriser
};

// Counts the try of this workstation and user, then verifies the typed code
// against the active users holding a code, in pay number order (users table
// opened for the check and closed again). An accepted code starts the count
// again.
CodeCheck VerifySupervisorCode(double code);
// The client history texts of the two outcomes.
std::string AuthorisedHistoryText(const std::string& name, const std::string& stockCode);
inline constexpr const char* kFailedAuthorisationText = "Failed Minimum Rate Authorisation - Incorrect Code";
// The tries of this workstation and user since the last accepted code.
int WrongSupervisorCodes();
// Starts the count of this workstation and user again, as an accepted code
// does (tests).
void ResetSupervisorCodeCount();
// Start-up: replaces every code still held as a plain number by its hash,
// each under its record's lock. The number of codes left plain (their
// record locked elsewhere; they authorise nothing until hashed).
int HashClearSupervisorCodes();

// One client history entry of the check: its text, the item's rate as the
// amount, and the saved item's reference (0 for none).
struct RateHistory {
  std::string text;
  double amount = 0;
  double itemReference = 0;
};

// Writes the item's data (the order item form's item save); the saved
// item's reference (DELREF), nullopt when it was not saved (told).
using ItemSave = std::function<std::optional<double>()>;

// The minimum-rate check of an item's save: true when the item was saved.
// While authorisation is off, the rate is not below the minimum or the
// minimum is not above 0, the item is saved and nothing else happens.
// Otherwise askCode is shown (0: cancelled, nothing recorded, not saved); an
// authorised code saves the item and then records "Minimum Rate
// Authorisation By : <name>.  <stock code>" with the saved item's
// reference; a wrong one records "Failed Minimum Rate Authorisation -
// Incorrect Code" and saves nothing. While codes are refused the code is not
// asked for: the user is told, the failure is recorded and the item is not
// saved.
bool MinimumRateAuthorised(bool authorisationOn, double rate, double minimumRate, const std::string& stockCode,
                           const std::function<double()>& askCode, const ItemSave& saveItem,
                           const std::function<void(const RateHistory&)>& history);
// The check's history as client history lines (HISTORYADD, flag true) of
// the client and order the tables stand on.
std::function<void(const RateHistory&)> ClientRateHistory(xbase::DataServer* client, xbase::DataServer* order);
// Told while codes are refused.
std::string CodesBarredText();
inline constexpr const char* kCodesUnavailableText =
    "Supervisor Codes Cannot Be Checked - The Tries Table CODETRY.DBF Cannot Be Written (Run \"glass-setup "
    "--repair\" If It Is Missing)";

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

}  // namespace didodevo
