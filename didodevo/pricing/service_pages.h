#pragma once
// The "Details" and "Edging Allowances" pages of the service details
// window, over the window's SERVICE object.
//
// SERVICEFORM1 edits the name, pricing method, comments, flags and the
// universal reference, and shows the service's own reference. Writing a new
// service it also gives the row its SERVICEREF from the settings counter,
// under the counter record's lock; a full counter (every 4-digit number
// given out) refuses the save, so a number in use is never given again.
//
// SERVICEALLOW edits "Enable Allowances for Edging" and the five band
// allowances (mm, N 2). Its changes alone do not show the Save buttons.
#include <QCheckBox>
#include <QLineEdit>
#include <array>

#include "peldll/windows/pel_data_window.h"
#include "peldll/windows/styled_labels.h"
#include "quillet/quillet_edit.h"

namespace pricing {

class SERVICEFORM1 : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  SERVICEFORM1(QObject* owner, xbase::DataServer* services, bool adding);

  QLineEdit* mTYPE = nullptr;
  peldll::PelcomboBox* mPRICING = nullptr;
  QLineEdit* mCOMMENTS = nullptr;
  QLineEdit* mCOMMENT2 = nullptr;
  QCheckBox* mSTOCKEXPORT = nullptr;
  QCheckBox* mPLEXCLUDE = nullptr;
  QCheckBox* mLNOLABEL = nullptr;
  QCheckBox* mLCUTATTACH = nullptr;
  QCheckBox* mOESHORT = nullptr;
  quil::quillet* mCORVANREF = nullptr;
  quil::quillet* mSERVICEREF = nullptr;

  // The pricing code the combo holds (0: none chosen).
  int Pricing() const;
  void SetPricing(int code);

  void GetData() override;
  bool SaveData(xbase::DataServer& server) override;

 private:
  bool adding_;
};

class SERVICEALLOW : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  SERVICEALLOW(QObject* owner, xbase::DataServer* services, bool adding);

  QCheckBox* mSERVALOW = nullptr;
  std::array<quil::quillet*, 5> mALLOWS{};
  std::array<QLabel*, 5> headings{};

  void EditChange(QWidget*) override {}
  void ButtonClick(QWidget*) override {}
};

}  // namespace pricing
