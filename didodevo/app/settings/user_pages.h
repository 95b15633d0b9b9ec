#pragma once
// The data pages of the user details window: personal details (USERFORM),
// log-on id and password (USERLOGON), notes (USERNOTES), the rights word
// with the four flags, stations and supervisor code (USERMODULES), and the
// report restrictions (ARRSECURITY). The pages write into the record the
// details window holds locked; they neither lock nor commit.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <array>
#include <string>

#include "didodevo/data/settings/security_word.h"
#include "peldll/reports/report_security.h"
#include "peldll/windows/pel_data_window.h"

namespace didodevo {

// Whether the session's user may change the password, user id, Inactive
// flag, supervisor code or rights of the user held (its record read under
// the lock of the write): not while that user holds a right or module the
// session's user does not (BeyondEditor); false, told, then. Asked by every
// road that writes them: the Log On page (USERLOGON::SaveData), the Modules
// And Security page (USERMODULES::SaveData), the list's Inactive cell
// (USERLIST::USERFLAGS) and the list's Delete (USERLIST::DeleteHeldOK).
// Beneath them EMPLOYEE's commit rule (rights_rules.h) holds every road that
// writes a user, these among them, to the same.
bool MayChangeHeldUser(xbase::DataServer& held);

class USERFORM : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  USERFORM(peldll::PageOf page, bool newUser);
  QLineEdit* PAY_NO = nullptr;  // shown only
  QCheckBox* MEFLAG = nullptr;
  QLineEdit* edit(std::string_view field) const;
  void GetData() override;
  // A new user draws the next pay number from GCP first (the details
  // window holds its lock).
  bool SaveData(xbase::DataServer& server) override;
};

class USERLOGON : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  USERLOGON(peldll::PageOf page, bool newUser);
  QLineEdit* MUSERID = nullptr;
  QLineEdit* MPASSWORD = nullptr;  // masked; never shows the stored credential
  // A user id without a stored password needs one typed; a user id the
  // logon would take for another user's (letter case aside) is refused.
  bool CheckData() override;
  // A changed user id or a typed password of a user holding more than the
  // session's user is refused, told once, judged on the record as held.
  bool CheckHeld(xbase::DataServer& server) override;
  // USERID, and a typed password's credential; an empty edit keeps the stored one.
  bool SaveData(xbase::DataServer& server) override;

 private:
  // The typed user id differs from the stored one (letter case aside).
  bool IdChanged() const;
};

class USERNOTES : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  USERNOTES(peldll::PageOf page, bool newUser);
  QPlainTextEdit* MNOTES = nullptr;
};

// One box of the rights word.
struct RightBox {
  SecurityWord bit;
  int id;
  const char* variable;
  const char* caption;
  bool module;    // in the "Module Access" column
  bool disabled;  // shown, not changeable (Contracts, Despatch, Store)
};
extern const std::array<RightBox, 29> kRightBoxes;

class USERMODULES : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  USERMODULES(peldll::PageOf page, bool newUser);
  QCheckBox* box(std::string_view variable) const;
  QCheckBox* MDRIVER = nullptr;
  QCheckBox* MINACTIVE = nullptr;
  QCheckBox* MINORDERS = nullptr;
  QCheckBox* MINSALES = nullptr;
  std::array<QComboBox*, 6> stations{};
  QLineEdit* MAUTHCODE = nullptr;  // masked, opens empty
  // The user shown is the one logged on: their rights and code stay as they are.
  bool ownRecord() const { return own_; }
  void GetData() override;
  // A typed code that another active user holds is refused.
  bool CheckData() override;
  // The ticked boxes into the rights word, every bit without a box (and the
  // three disabled ones) kept as stored; the flags, stations and a typed code.
  // Nobody grants a module or right they do not hold: those boxes are
  // disabled and their bits kept as stored (GrantableBits).
  bool SaveData(xbase::DataServer& server) override;
  // The Inactive box, rights or a code of a user holding more than the
  // session's user moved: refused, told once, judged on the record as held.
  bool CheckHeld(xbase::DataServer& server) override;

 private:
  // The rights word the ticked boxes make of the word as held.
  SecurityWord WordToSave(xbase::DataServer& server) const;
  std::array<QCheckBox*, 29> boxes_{};
  bool own_ = false;
  SecurityWord grantable_ = 0;
};

class ARRSECURITY : public peldll::ReportSecurity {
  Q_OBJECT

 public:
  ARRSECURITY(QObject* owner, int payNo);
  // "Add To List": stores the restrictions (StoreRestrictions).
  Q_INVOKABLE void AddButton() override;
  // The restrictions for a pay number given after the page was made (a new user).
  void SetPayNo(int payNo);
  // Stores the chosen and removed restrictions for the page's pay number and
  // shows them again; false, told, with the choice kept, when not all were
  // stored.
  bool StoreRestrictions();

 private:
  void Fill();
  int payNo_ = 0;
};

}  // namespace didodevo
