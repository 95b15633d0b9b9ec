#pragma once
// "Delivery Charges": the company's delivery charge settings in GCP, the
// label and default percentage of the percentage charge, nine flat charges
// with their labels, the default charge type and the automatic charge on
// new orders. Save writes only what the user changed, under the record's
// lock; a refused lock keeps the window open with what was typed.
#include <QWidget>

#include "didodevo/pricing/windows/charge_settings.h"

namespace didodevo::delivery {

class DELIVERYCHARGES : public didodevo::pricing::ChargeSettingsWindow {
  Q_OBJECT

 public:
  explicit DELIVERYCHARGES(QObject* owner = nullptr);
};

}  // namespace didodevo::delivery
