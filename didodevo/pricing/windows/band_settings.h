#pragma once
// The thickness band settings: SERVICETHICK ("Service Thicknesses") edits
// the band limits SWID1 to SWID5 of the branch settings; RADEFAULT
// ("Minimum Toughened Services") chooses each band's minimum toughened
// service (GCP RAREF, RAREF1 ... RAREF4). Both keep their window and its
// values when the settings record cannot be locked.
#include <QComboBox>
#include <QPushButton>
#include <array>
#include <memory>
#include <string>

#include "peldll/tables/table_object.h"
#include "peldll/windows/pel_data_window.h"
#include "quillet/quillet_edit.h"

class QLabel;

namespace didodevo::pricing {

// Empty when the limits rise from band to band (the fifth, the shown bound
// of band 5, not below the fourth); else why not.
std::string BandLimitsProblem(const std::array<double, 5>& limits);

class SERVICETHICK : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  explicit SERVICETHICK(QObject* owner);

  std::array<quil::quillet*, 5> mSWID{};
  QPushButton* saveButton = nullptr;
  QPushButton* cancelButton = nullptr;

  bool CheckData() override;
  bool SaveButton() { return SaveAndClose(); }
  void Saved() override;
};

class RADEFAULT : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  explicit RADEFAULT(QObject* owner);

  std::array<QLabel*, 5> mLABEL{};
  std::array<QComboBox*, 5> mRAREF{};
  QPushButton* saveButton = nullptr;
  QPushButton* cancelButton = nullptr;

  // The service reference chosen for a band (1-5); 0 for none.
  double Chosen(int band) const;
  void Choose(int band, double serviceRef);
  bool SaveButton() { return SaveAndClose(); }
  void Saved() override;
};

}  // namespace didodevo::pricing
