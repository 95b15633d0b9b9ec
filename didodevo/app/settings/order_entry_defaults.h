#pragma once
// CUTTINGDOCKETS ("Order Entry Defaults"): fifty order-entry and docket
// defaults, thirty-eight of the branch record GLASS and twelve of the common
// record GCP: docket copies, titles and filters, the despatch docket's
// layout, lead days and the daily cut-off time, e-mail attempts, the item
// variance limits, label quantities, scheduling buffers, production-stream
// options, the EDI shape service and the stamp position. The save locks
// GLASS, then GCP.
//
// The cut-off list offers the 96 quarter-hours of the day; slot s (1 for
// 00:00 ... 96 for 23:45) is stored, and the application object reads it
// back as the quarter-hour count s - 1 (cut_off_time.h).
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "didodevo/app/settings/setting_rows.h"

namespace didodevo {

class CUTTINGDOCKETS : public SettingsWindow {
  Q_OBJECT

 public:
  explicit CUTTINGDOCKETS(QObject* owner = nullptr);
  std::array<QLabel*, 5> STATION{};  // the docket rows' captions
  QComboBox* MCUTOFFTIME = nullptr;
  QComboBox* MSERVICEREF = nullptr;
  QComboBox* MSTAMPPOS = nullptr;
  void Load() override;
};

}  // namespace didodevo
