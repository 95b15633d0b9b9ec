#pragma once
// The two pages of the contact window:
//   CONTACTFORMNT ("Details"): the contact's names, position, salutation,
//     label name, postal address, telephones, e-mail, date of birth and two
//     flags. A save writes the fields the user changed and stamps DT_UPD
//     with today, also when only another page made the window save. A new
//     contact takes the next number of GCP.CONTACTREF (a full counter
//     refuses, nothing added) and the opener's client. Each edit holds as
//     many characters as its column, so nothing is cut on the way in.
//   INTERNETSECURITY ("Internet Security"): the contact's portal user id,
//     a new portal password (masked, never loaded or shown; stored as a
//     salted hash; left empty, the stored hash stays) and the rights word
//     INTERNET, one check box per bit. A changed set of boxes replaces the
//     whole word (bits no box shows are cleared); an unchanged one is not
//     written. A user id another contact has is refused.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "peldll/windows/pel_data_window.h"

namespace didodevo::clients {

class CONTACTFORMNT : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  // A page of the contact's window, on its contact; clientRef: the client
  // a new contact is added to.
  CONTACTFORMNT(peldll::PageOf page, bool newContact, double clientRef);

  QLineEdit* Edit(const std::string& name) const;
  QComboBox* MPOSITION = nullptr;
  QCheckBox* MSOLICIT = nullptr;
  QCheckBox* MPRIMARY = nullptr;
  QLineEdit* MDT_UPD = nullptr;

  void GetData() override;
  // A post code of digits only (ClientFormValueProblem), else told and kept.
  bool CheckData() override;
  bool SaveData(xbase::DataServer& server) override;
  Q_INVOKABLE void VIEWTABLE() { close(); }

 private:
  bool adding() const;
  std::map<std::string, QLineEdit*> edits_;
  double clientRef_ = 0;
};

// One portal right or hidden price-list column and its check box.
struct PortalBox {
  int64_t bit;
  const char* name;
  const char* caption;
  bool allows;  // under "Allow Access To:", else "Disallow Internet Price List Columns:"
};
// The sixteen boxes in the page's order.
const std::vector<PortalBox>& PortalBoxes();
// The rights word of the ticked boxes' bits.
int64_t PortalRights(const std::vector<int64_t>& tickedBits);

inline constexpr const char* kUserIdTaken = "User Id Already In Use By Another Contact";
inline constexpr const char* kNoPortalRight = "You Do Not Have The Right To Change Portal Access";

// The bits the page's boxes carry.
int64_t PortalPageBits();
// The word a save stores: the page's bits as ticked, every other bit as
// stored.
int64_t MergePortalRights(int64_t stored, int64_t ticked);
// Changing a contact's portal access (its rights, user id or password)
// needs the supervisor right (Allow Update Of Employee Details); a session
// without logon holds every right.
bool MayChangePortalAccess(int64_t userRights);
// The client history line of a change: "Portal Access Changed - Contact
// 12: Rights 65 To 69, User Id, Password".
std::string PortalHistoryText(double contactRef, int64_t before, int64_t after, bool userId, bool password);

class INTERNETSECURITY : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  INTERNETSECURITY(peldll::PageOf page, bool newContact);

  QLineEdit* MUSERID = nullptr;
  QLineEdit* MPASSWORD = nullptr;
  QCheckBox* Box(const std::string& name) const;
  // The word the ticked boxes make.
  int64_t Rights() const;

  void GetData() override;
  // Under the lock: the rights word another workstation changed since the
  // load while the boxes changed here is told; a user id taken is refused.
  // The portal rights are merged under the lock with what the record
  // holds (CheckHeld tells a change of them elsewhere): the save decides
  // that field itself.
  void AdoptLoaded(pel3dll::LoadedRow& row, xbase::DataServer& server) const override;
  bool CheckHeld(xbase::DataServer& server) override;
  // With a change of the portal access, its history line, written in the
  // window's change of the save (ClientSaveChange): on file with the
  // contact's record or not at all.
  bool SaveData(xbase::DataServer& server) override;
  // After a committed save: the entry is gone, the word counts as loaded.
  void Stored();

 private:
  std::map<std::string, QCheckBox*> boxes_;
  bool newContact_ = false;
  int64_t loadedRights_ = 0;  // the page's bits as loaded
  std::string pendingHistory_;
  double pendingClient_ = 0;
};

}  // namespace didodevo::clients
