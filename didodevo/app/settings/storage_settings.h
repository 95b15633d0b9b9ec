#pragma once
// DOCUMENTSTORAGE ("Document Storage Settings"): the four switches of the
// client document store, the bits of GCP.DOCUMENTS (1 on, 2 invoices,
// 4 cutting tickets, 8 quotes). STOCKLEADTIME ("Stock Lead Times"): the
// three numbers of weeks the stock re-order quantities are derived from.
// Both count from their next use or start; a refused lock keeps the window.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "didodevo/app/settings/setting_rows.h"

namespace didodevo {

class DOCUMENTSTORAGE : public SettingsWindow {
  Q_OBJECT

 public:
  explicit DOCUMENTSTORAGE(QObject* owner = nullptr);
  QCheckBox* DOCON = nullptr;
  QCheckBox* DOCINV = nullptr;
  QCheckBox* DOCQUO = nullptr;
  QCheckBox* DOCCUT = nullptr;
  void Load() override;
  // The value the boxes stand for.
  int Value() const;

 protected:
  bool SaveMore() override;

 private:
  int loaded_ = 0;
};

class STOCKLEADTIME : public SettingsWindow {
  Q_OBJECT

 public:
  explicit STOCKLEADTIME(QObject* owner = nullptr);
};

}  // namespace didodevo
