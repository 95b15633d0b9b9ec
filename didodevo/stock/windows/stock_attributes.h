#pragma once
// STOCKATTRIBUTES: the "Attributes" page of the stock details window: what
// a stock item is (thickness, names, purchase price and tax, type,
// department, status, sold-as unit, optimiser settings, label layout and
// the flags other parts read). It locks nothing and tells nothing: the
// details window holds the record (appended or locked) while SaveData
// writes into it.
//
// Saving a new item takes its PRODUCTREF from the settings counter, passing
// numbers another row holds; saving any item runs the cost and price
// cascade from its purchase price over the record held, so the pricing
// page (saved after this one) starts from it.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <map>
#include <string>

#include "peldll/windows/pel_data_window.h"
#include "peldll/windows/styled_labels.h"
#include "quillet/quillet_edit.h"

namespace didodevo::stock {

class STOCKATTRIBUTES : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  // adding: the page of an item being added; presetType: the list's type.
  STOCKATTRIBUTES(peldll::PageOf page, bool adding, int presetType);

  quil::quillet* mTHICK = nullptr;
  QLineEdit* mPRODUCT = nullptr;
  QLineEdit* mTOUGHNAME = nullptr;
  quil::quillet* mPURCHASE = nullptr;
  QCheckBox* mSTAX = nullptr;
  quil::quillet* mSTAX2 = nullptr;
  quil::quillet* mDISCOUNT = nullptr;
  quil::quillet* mSTAKEVAL = nullptr;
  quil::quillet* mCORVANREF = nullptr;
  QCheckBox* mINPRICEL = nullptr;
  QCheckBox* mINACTIVE = nullptr;
  QCheckBox* mEXTRACT = nullptr;
  QCheckBox* mWASHNOT = nullptr;
  QCheckBox* mOVERSEAS = nullptr;
  QCheckBox* mLEXCOUNT = nullptr;
  peldll::PelcomboBox* mTYPE = nullptr;
  peldll::PelcomboBox* mDEPARTMENT = nullptr;
  peldll::PelcomboBox* mSTATUS = nullptr;
  peldll::PelcomboBox* mPRODTYPE = nullptr;
  peldll::PelcomboBox* mOPTREF = nullptr;
  quil::quillet* mCLIENTREF = nullptr;
  QCheckBox* mOPTIMISE = nullptr;
  QCheckBox* mLABELBAR = nullptr;
  QCheckBox* mLMINTOUGH = nullptr;
  QLineEdit* mPILKS = nullptr;
  QLineEdit* mPILKS2 = nullptr;
  QLineEdit* mOPIDCODE = nullptr;
  QLineEdit* mLABELLET = nullptr;
  QLineEdit* mLABELFILE = nullptr;
  QLineEdit* mPCUTFAM = nullptr;
  QPushButton* editLabel = nullptr;

  bool adding() const { return adding_; }
  int presetType() const { return presetType_; }

  void GetData() override;
  // The name is required; the thickness and the purchase price are never
  // below 0 (each refused by its caption, the page keeping what was typed).
  bool CheckData() override;
  bool SaveData(xbase::DataServer& server) override;
  // "Edit Label": the layout of the label file, by its name inside the
  // report layouts folder, in the designer; a warning when it is missing.
  void VIEWLABELFORM();
  // The path VIEWLABELFORM opens: the file name only, in the layouts folder.
  std::string LabelPath() const;

 private:
  void FillOptimiseAs(int type);
  bool NewReference(xbase::DataServer& server);
  bool Cascade(xbase::DataServer& server);
  // The lists' codes as SaveData would write them, and as GetData showed
  // them: only a code its user changed is written.
  std::map<std::string, double> Codes() const;
  std::map<std::string, double> shownCodes_;

  bool adding_ = false;
  int presetType_ = 0;
};

// A combo's value (its item's code), 0 when nothing is chosen; and the
// choice of a code (none when the list lacks it).
int ComboCode(const peldll::PelcomboBox* box);
void ComboChoose(peldll::PelcomboBox* box, int code);

}  // namespace didodevo::stock
