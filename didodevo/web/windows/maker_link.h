#pragma once
// CORVANIP ("Corvan IP Details"): the maker's support server (GCP CORVANIP,
// CORVANPORT) and this company's reference with the maker (CORVANREF). The
// issue requests use the loaded address with the port 6060.
#include "didodevo/headoffice/windows/link_dialog.h"

class QLineEdit;

namespace didodevo::web {

// The maker's issue-tracking program.
inline constexpr char kMakerProgram[] = "/Bugs/Mavrel.exe";

class CORVANIP : public didodevo::headoffice::LinkDialog {
  Q_OBJECT

 public:
  explicit CORVANIP(QObject* owner);

  QLineEdit* MCORVANIP = nullptr;
  QLineEdit* MCORVANPORT = nullptr;
  QLineEdit* MCORVANREF = nullptr;
};

}  // namespace didodevo::web
