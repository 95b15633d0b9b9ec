#pragma once
// The minimum and oversize charge settings of GCP: MINIMUMSTOCKCHARGE
// ("Minimum Stock Charges": the band switch, the minimum-rate
// authorisation, five area bands with a factor for annealed, toughened and
// laminated glass, and the minimum invoice charges) and
// OVERSIZESTOCKCHARGE ("Oversize Stock Charges": the length, width and
// markup beyond which toughened glass and IGUs are oversize).
//
// Save writes only the settings the user changed, under the record lock; a
// refused lock or a failed write is told and the window stays open with
// what was typed. A saved band change reaches the item volume at once.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "didodevo/data/settings/gcp.h"
#include "didodevo/pricing/item_volume.h"
#include "peldll/windows/pel_data_window.h"

class QCheckBox;
class QPushButton;

namespace pricing {

// The bands of the settings record as the item volume takes them.
ITEMVOLUME ItemVolumeFromSettings(xbase::DataServer& gcp);
// Called after every save of the charge settings (the application reloads
// its item volume); an empty function removes it.
void SetChargeSettingsSaved(std::function<void()> saved);

class ChargeSettingsWindow : public peldll::PelDataWindowBase {
  Q_OBJECT

 public:
  didodevo::GCP& gcp() { return gcp_; }
  // The control bound to a column.
  QWidget* control(const std::string& column) const;
  QPushButton* saveButton = nullptr;
  QPushButton* cancelButton = nullptr;

 public slots:
  // True when written (the window then closes).
  bool SaveButton();
  void CancelButton() { close(); }

 protected:
  explicit ChargeSettingsWindow(QObject* owner);
  // A control for a column of GCP: a check box for a logical, else an edit
  // of the column's width and decimals.
  QWidget* Bind(const std::string& column, const QString& text = {});
  void Load();
  void AddButtons();

 private:
  struct Bound {
    QWidget* control;
    std::string column;
    runtime::Value loaded;
  };
  runtime::Value Shown(const Bound& b) const;
  didodevo::GCP gcp_;
  std::vector<Bound> bound_;
};

class MINIMUMSTOCKCHARGE : public ChargeSettingsWindow {
  Q_OBJECT

 public:
  explicit MINIMUMSTOCKCHARGE(QObject* owner = nullptr);
};

class OVERSIZESTOCKCHARGE : public ChargeSettingsWindow {
  Q_OBJECT

 public:
  explicit OVERSIZESTOCKCHARGE(QObject* owner = nullptr);
};

}  // namespace pricing
