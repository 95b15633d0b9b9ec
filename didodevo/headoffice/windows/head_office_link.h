#pragma once
// HEADOFFICEIP ("Head Office IP "): whether stock items and services are
// added through the head office, and the head office's address and port
// (GCP HEADOFFICE, HOIPADDR, HOIPPORT). The program takes the saved values
// at its next start.
#include "didodevo/headoffice/windows/link_dialog.h"

class QCheckBox;
class QLineEdit;

namespace didodevo::headoffice {

class HEADOFFICEIP : public LinkDialog {
  Q_OBJECT

 public:
  explicit HEADOFFICEIP(QObject* owner);

  QCheckBox* HEADOFFICEBOX = nullptr;
  QLineEdit* MHOIPADDR = nullptr;
  QLineEdit* MHOIPPORT = nullptr;
};

}  // namespace didodevo::headoffice
