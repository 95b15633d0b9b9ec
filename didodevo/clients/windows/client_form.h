#pragma once
// CLIENTFORM: the "Address" page of the client window, where a client is
// first entered: name, postal and delivery addresses, branch, delivery
// area, contacts, telephones, e-mail addresses, how invoices go out, bank,
// salesperson, label template, production stream, parent company and
// industry sector. It writes only what it shows (never the production
// priority, which is the account page's), logs a street or suburb change
// and "Client Added", and gives a new client the next client number.
// A new client without a name is refused with the window kept.
#include <QLineEdit>
#include <QRadioButton>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "peldll/windows/pel_data_window.h"

class QComboBox;
class QPushButton;

namespace didodevo::clients {

inline constexpr const char* kNameMissing = "Client Name must be entered!";

// Why a typed value of the client form cannot be stored, naming the field
// by its caption: empty when it can. A number field (post code, parent
// reference) takes digits only; a text longer than its column's width is
// refused, never cut.
std::string ClientFormValueProblem(const std::string& caption, const std::string& typed, int width, bool digits);
// Why a typed e-mail address cannot be stored: a line break, a tab, a NUL
// or another control character in it (mail would take it for the end of a
// header). Empty when it can.
std::string ClientEmailProblem(const std::string& caption, const std::string& typed);

class CLIENTFORM : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  CLIENTFORM(peldll::PageOf page, bool newClient);

  bool newClient() const { return newClient_; }
  // The edit of a control by its name (MNAME, MSTREET1 ...); null if none.
  QLineEdit* Edit(const std::string& name) const;
  QString MNAME() const;

  QComboBox* MBRANCH = nullptr;
  QComboBox* MPOINTS = nullptr;
  QComboBox* MPAYNO = nullptr;
  QComboBox* STREAMBOX = nullptr;
  QComboBox* SECTORBOX = nullptr;
  QRadioButton* viaEmail = nullptr;
  QRadioButton* viaPost = nullptr;
  // Shown while the client's portal e-mail address waits for the office.
  QPushButton* PORTALEMAIL = nullptr;

  void GetData() override;
  // The typed values as ClientFormValueProblem reads them, and a parent
  // reference that names another client on file; refused with the reason,
  // the window keeping what was typed.
  bool CheckData() override;
  bool SaveData(xbase::DataServer& server) override;
  // The address the client typed on the portal: "Use It" puts it in the
  // account e-mail for the page's save, which confirms it; "Refuse It"
  // refuses it at once. Each answer leaves a client history line.
  Q_INVOKABLE void PORTALEMAILBUTTON();

 private:
  bool adding() const;
  // The lists the page writes itself, with their fields.
  std::vector<std::pair<QComboBox*, const char*>> Combos() const;
  std::map<std::string, QLineEdit*> edits_;
  // The lists' codes as GetData showed them: a save writes a code only when
  // its user changed the choice, so a code changed on another workstation,
  // or one the list does not offer, stays.
  std::map<std::string, double> shownCodes_;
  QLineEdit* reference_ = nullptr;
  bool newClient_;
};

}  // namespace didodevo::clients
