#pragma once
// DEFAULTSTATIONS: "Production Station Defaults": the company's default
// painting, washing, toughening and despatch stations and the four
// switches that hide the painting, washing, assembly and toughening
// stations, all in the settings record GCP. Save writes what the user
// changed under the record's lock and closes; a refused lock keeps the
// window with its values.
#include <QCheckBox>
#include <QComboBox>
#include <memory>

#include "didodevo/data/settings/gcp.h"
#include "peldll/windows/pel_data_window.h"

namespace didodevo::production {

class DEFAULTSTATIONS : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  explicit DEFAULTSTATIONS(QObject* owner);
  QComboBox* MPAINT = nullptr;
  QComboBox* MWASH = nullptr;
  QComboBox* MTOUGH = nullptr;
  QComboBox* MDESPATCH = nullptr;
  QCheckBox* HIDESTATIONPAINT = nullptr;
  QCheckBox* HIDESTATIONWASH = nullptr;
  QCheckBox* HIDESTATIONASSEM = nullptr;
  QCheckBox* HIDESTATIONTOUGH = nullptr;
  // Saves and closes; false (the window stays) when the save was refused.
  bool SAVEBUTTON();
};

}  // namespace didodevo::production
