#pragma once
// The minimum and oversize charge settings of GCP: MINIMUMSTOCKCHARGE
// ("Minimum Stock Charges": the band switch, the minimum-rate
// authorisation, five area bands with a factor for annealed, toughened and
// laminated glass, and the minimum invoice charges) and
// OVERSIZESTOCKCHARGE ("Oversize Stock Charges": the length, width and
// markup beyond which toughened glass and IGUs are oversize).
//
// A record form over the settings record: Save writes only the settings
// the user changed, under the record lock, and tells one another
// workstation changed meanwhile; a refused lock or a failed write is told
// and the window stays open with what was typed. A saved band change
// reaches the item volume at once.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "didodevo/data/settings/gcp.h"
#include "didodevo/pricing/item_volume.h"
#include "peldll/windows/pel_data_window.h"

class QCheckBox;
class QPushButton;

namespace didodevo::pricing {

// The bands of the settings record as the item volume takes them.
ITEMVOLUME ItemVolumeFromSettings(xbase::DataServer& gcp);
// Called after every save of the charge settings (the application reloads
// its item volume); an empty function removes it.
void SetChargeSettingsSaved(std::function<void()> saved);

class ChargeSettingsWindow : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  didodevo::GCP& gcp() { return *gcp_; }
  // The control bound to a column.
  QWidget* control(const std::string& column) const;
  QPushButton* saveButton = nullptr;
  QPushButton* cancelButton = nullptr;

 public slots:
  // True when written, or when nothing was changed (the window then closes).
  bool SaveButton();

 protected:
  // The window's own GCP, on the company's settings record.
  explicit ChargeSettingsWindow(QObject* owner);
  // A control bound to a column of GCP: a check box for a logical, else an
  // edit of the column's width and decimals.
  QWidget* Field(const std::string& column, const QString& text = {});
  // The Save and Cancel buttons; then the record is loaded.
  void AddButtons();
  void Saved() override;

 private:
  std::shared_ptr<didodevo::GCP> gcp_;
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

}  // namespace didodevo::pricing
