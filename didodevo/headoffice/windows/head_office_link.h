#pragma once
// HEADOFFICEIP ("Head Office IP "): whether stock items and services are
// added through the head office, and the head office's address and port
// (GCP HEADOFFICE, HOIPADDR, HOIPPORT). Save writes the fields changed under
// the settings record's lock (a held record saves nothing, told) and closes;
// Cancel closes. Test Connection sends the link test to the address and
// port as typed, saved or not, over HTTPS with the certificate checked, and
// shows the reply as it comes. The program takes the saved values at its
// next start.
#include <string>

#include "peldll/windows/pel_dialog.h"

class QCheckBox;
class QLineEdit;

namespace didodevo {

// The test request of a link: the action "0" and "G046" =
// "Connection Successful!", which the partner answers with that text.
std::string LinkTestRequest();
// Sends the test over HTTPS to program on host:port; the reply as it came.
std::string TestLink(const std::string& program, int port, const std::string& host);

class HEADOFFICEIP : public peldll::PelDialog {
  Q_OBJECT

 public:
  explicit HEADOFFICEIP(QObject* owner);

  QCheckBox* HEADOFFICEBOX = nullptr;
  QLineEdit* MHOIPADDR = nullptr;
  QLineEdit* MHOIPPORT = nullptr;

  Q_INVOKABLE void SAVEBUTTON();
  Q_INVOKABLE void CANCELBUTTON();
  // The reply shown, for the record.
  Q_INVOKABLE std::string TESTBUTTON();

 private:
  bool loadedFlag_ = false;
  std::string loadedAddress_;
  double loadedPort_ = 0;
};

}  // namespace didodevo
