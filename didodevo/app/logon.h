#pragma once
// LOGON: the program's logon dialog. It checks the typed user id and
// password against the users table; a wrong pair warns "Invalid User Id or
// Password!" and counts an attempt, a user without a right of the edition's
// logon mask is refused at once, and after three attempts "Access Denied -
// Contact Your Supervisor!" ends the dialog with 0. An accepted user's
// rights, pay number, name and address go to the application object, and
// the main window takes on the user's display settings.
#include <cstdint>

#include "peldll/app/logon_window.h"

namespace didodevo {

class LOGON : public peldll::Logonwindow {
  Q_OBJECT

 public:
  LOGON(QWidget* owner, uint32_t logonMask);

 public slots:
  void LogonButton() override;

 private:
  uint32_t mask_;
};

}  // namespace didodevo
