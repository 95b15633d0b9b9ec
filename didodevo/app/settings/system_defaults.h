#pragma once
// SYSTEMDEFAULTS ("System Wide Settings"): twenty-five company-wide options
// of the common record GCP. Many count from the next start, the others at
// their next use; the window refreshes nothing.
#include <QPushButton>

#include "didodevo/app/settings/setting_rows.h"

namespace didodevo {

extern const SettingRow kSystemDefaultRows[25];

class SYSTEMDEFAULTS : public SettingsWindow {
  Q_OBJECT

 public:
  explicit SYSTEMDEFAULTS(QObject* owner = nullptr);
};

}  // namespace didodevo
