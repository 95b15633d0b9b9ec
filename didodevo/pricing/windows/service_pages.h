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
#include <QComboBox>
#include <QLineEdit>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "peldll/windows/pel_data_window.h"
#include "peldll/windows/styled_labels.h"
#include "quillet/quillet_edit.h"

namespace didodevo::pricing {

class SERVICEFORM1 : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  SERVICEFORM1(peldll::PageOf page, bool adding);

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
  SERVICEALLOW(peldll::PageOf page, bool adding);

  QCheckBox* mSERVALOW = nullptr;
  std::array<quil::quillet*, 5> mALLOWS{};
  std::array<QLabel*, 5> headings{};

  void EditChange(QWidget*) override {}
  void ButtonClick(QWidget*) override {}
};

// {DESCRIPT, MACHINEREF} of a station's machines (MACHINE.DBF).
std::vector<std::pair<std::string, double>> STATIONMACHINEARRAY(double station);
// {DESCRIPT, STATIONREF} of the servicing and painting stations (types "2", "6").
std::vector<std::pair<std::string, double>> ServiceStations();

// SERVICESTATION: the "Station(s)" page: the stations that perform the
// service on annealed and on toughened glass, and per band the machine of
// each (STATIONREF, STATIONT, MACREF1-5, MACREFT1-5). Choosing a station
// offers its machines.
class SERVICESTATION : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  SERVICESTATION(peldll::PageOf page, bool adding);

  QComboBox* mSTATION = nullptr;
  QComboBox* mSTATIONT = nullptr;
  std::array<QComboBox*, 5> mMACHINE{};
  std::array<QComboBox*, 5> mMACHINET{};

  // Refills the machine boxes of the kind (1 annealed, else toughened).
  void AMACHINE(int kind);
  void GetData() override;

 private:
  bool adding_;
};

// SERVICESUPPLIER: the "Supplier Pricing" page: a supplier's cost of the
// service per glass kind and band (SUPANN1-5, SUPLAM1-5, SUPTOUGH1-5), as
// the supplier's download left them; read-only, it stores nothing.
class SERVICESUPPLIER : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  explicit SERVICESUPPLIER(peldll::PageOf page);

  // Rows annealed, laminated, toughened; columns bands 1 to 5.
  std::array<std::array<quil::quillet*, 5>, 3> costs{};
  std::array<QLabel*, 5> heads{};

  void GetData() override;
  bool SaveData(xbase::DataServer&) override { return true; }
};

// The names of the stock types by code 1 to 12 ("Not Used" for a code no
// stock type has).
std::array<std::string, 12> StockTypeNames();

// SERVICEMINIMUMPRICE: the "Minimum Pricing" page: the service's minimum
// for each stock type (MINPRICE1 to MINPRICE12). Its changes alone do not
// show the Save buttons.
class SERVICEMINIMUMPRICE : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  explicit SERVICEMINIMUMPRICE(peldll::PageOf page);

  std::array<QLabel*, 12> stockType{};
  std::array<quil::quillet*, 12> mMINPRICE{};

  void EditChange(QWidget*) override {}
};

}  // namespace didodevo::pricing
