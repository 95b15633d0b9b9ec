#pragma once
// SYSTEMSECURITY ("Set System Security"): the seven security options of the
// branch record GLASS: log-on required, client update and invoice tagging in
// order entry, when order items may no longer be deleted, whether order
// entry may delete items at all, the days after invoicing during which
// privileged users may still change items, and whether over-limit clients'
// orders go on running sheets. They count from the next start.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "didodevo/app/settings/settings_window.h"

namespace didodevo {

class SYSTEMSECURITY : public SettingsWindow {
  Q_OBJECT

 public:
  explicit SYSTEMSECURITY(QObject* owner = nullptr);

  QCheckBox* MSECURITY = nullptr;
  QCheckBox* MSECCLIENT = nullptr;
  QCheckBox* MSECTAG = nullptr;
  RadioGroup* MITEMDEL = nullptr;
  QCheckBox* MOEITEMDEL = nullptr;
  QLineEdit* MINVDAYS = nullptr;
  QCheckBox* MLRUNSCRLIM = nullptr;

  void Load() override;
};

}  // namespace didodevo
