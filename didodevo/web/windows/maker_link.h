#pragma once
// CORVANIP ("Corvan IP Details"): the maker's support server (GCP CORVANIP,
// CORVANPORT) and this company's reference with the maker (CORVANREF).
// Save writes the fields changed under the settings record's lock (a held
// record saves nothing, told) and closes; Cancel closes. Test Connection
// sends the link test to the address and port as typed, over HTTPS with
// the certificate checked, and shows the reply as it comes. The issue
// requests use the loaded address with the port 6060.
#include <string>

#include "peldll/windows/pel_dialog.h"

class QLineEdit;

namespace web {

// The maker's issue-tracking program.
inline constexpr char kMakerProgram[] = "/Bugs/Mavrel.exe";

class CORVANIP : public peldll::PelDialog {
  Q_OBJECT

 public:
  explicit CORVANIP(QObject* owner);

  QLineEdit* MCORVANIP = nullptr;
  QLineEdit* MCORVANPORT = nullptr;
  QLineEdit* MCORVANREF = nullptr;

  Q_INVOKABLE void SAVEBUTTON();
  Q_INVOKABLE void CANCELBUTTON();
  Q_INVOKABLE std::string TESTBUTTON();

 private:
  std::string loadedAddress_;
  double loadedPort_ = 0, loadedRef_ = 0;
};

}  // namespace web
