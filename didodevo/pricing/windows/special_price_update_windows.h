#pragma once
// The bulk update windows of clients' special prices. GSPUPDATE raises (or
// lowers) special stock prices by a dollar and a percentage markup per
// price row; GSPSERVICE special service prices by a percentage per glass
// kind. Each comes for every client (the Stock module's "Price Adjustments
// - Global", opened only for a user with the Stock right) and for the rows
// of one client's list (GSPUPDATEC, GSPSERVICEC, on the live or the pending
// table). Every criterion shown is applied, in both variants. "Process"
// asks first with the number of records that will change, runs under a
// progress dialog whose Abort stops between records, says what it changed
// and closes the window; nothing changes without the question answered.
#include <array>
#include <functional>
#include <string>

#include "didodevo/pricing/windows/special_price_update_run.h"
#include "peldll/windows/pel_data_window.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace quil {
class quillet;
}

namespace didodevo::pricing {

class GSPUPDATE : public peldll::PelDataWindowBase {
  Q_OBJECT

 public:
  // Every client's special stock prices (SPECIALPRICE), leaving out the
  // clients marked "Suppress Special Stock Price Increase:".
  explicit GSPUPDATE(QObject* owner);

  // The markups as entered (an empty edit is 0); the rounding code is read
  // from the settings when the run starts.
  SpecialStockChange Change() const;
  SpecialStockScope Scope() const;
  // 0 for every client.
  double client() const { return client_; }
  SpecialTable table() const { return table_; }
  // What the last run said; empty before one.
  const std::string& lastSummary() const { return summary_; }
  // Called after a run that changed prices (the opener's list re-reads).
  std::function<void()> changed;

  QComboBox* MPRODUCT = nullptr;
  QComboBox* MDEPART = nullptr;
  std::array<quil::quillet*, kSpecialStockRows> PM{};  // "% Markup", by SpecialStockRow
  std::array<quil::quillet*, kSpecialStockRows> DM{};  // "$ Markup"
  QCheckBox* OSONLY = nullptr;
  QPushButton* processButton = nullptr;
  QPushButton* cancelButton = nullptr;

 public slots:
  // Asks, runs, tells and closes; false when nothing was run (the window
  // stays open).
  bool PROCESSBUTTON();

 protected:
  GSPUPDATE(QObject* owner, SpecialTable table, double client);

 private:
  void Build();
  SpecialTable table_;
  double client_;
  std::string summary_;
};

// One client's special stock prices: the rows of the client's live or
// pending list (table kStock or kStockPending), the client's suppression
// mark not applying.
class GSPUPDATEC : public GSPUPDATE {
  Q_OBJECT

 public:
  GSPUPDATEC(QObject* owner, SpecialTable table, double client);
};

// The window of GSPSERVICE is shared by the service master price update
// (GLOBALSERVICEPRICE), which replaces PROCESSBUTTON.
class GSPSERVICE : public peldll::PelDataWindowBase {
  Q_OBJECT

 public:
  // Every client's special service prices (SPECIALSERVICE), leaving out
  // the clients marked "Suppress Special Service Price Increase:".
  explicit GSPSERVICE(QObject* owner);

  ServicePriceChange Change() const;
  ServiceScope Scope() const;
  double client() const { return client_; }
  SpecialTable table() const { return table_; }
  const std::string& lastSummary() const { return summary_; }
  std::function<void()> changed;

  QComboBox* MPRICING = nullptr;
  QComboBox* MSTATION = nullptr;
  quil::quillet* MANNEAL = nullptr;
  quil::quillet* MLAM = nullptr;
  quil::quillet* MTOUGH = nullptr;
  QCheckBox* ROUNDUP = nullptr;
  QPushButton* processButton = nullptr;
  QPushButton* cancelButton = nullptr;

 public slots:
  virtual bool PROCESSBUTTON();

 protected:
  GSPSERVICE(QObject* owner, SpecialTable table, double client);
  std::string summary_;

 private:
  void Build();
  SpecialTable table_;
  double client_;
};

// One client's special service prices (table kService or kServicePending).
class GSPSERVICEC : public GSPSERVICE {
  Q_OBJECT

 public:
  GSPSERVICEC(QObject* owner, SpecialTable table, double client);
};

// The pricing-method choices: the seven methods, then "All Service Pricing" 0.
std::vector<std::pair<std::string, double>> ASERVICEPRICINGALL();

// The all-clients windows, for a user with the Stock right (told when not:
// nullptr); deleted on close.
QWidget* OpenAllClientsSpecialStockUpdate();
QWidget* OpenAllClientsSpecialServiceUpdate();

}  // namespace didodevo::pricing
