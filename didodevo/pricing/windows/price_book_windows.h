#pragma once
// The global price windows: GLOBALSTOCK, one change of the stock price book
// for every item of a stock type (or one item), and GLOBALSERVICEPRICE, one
// percentage per glass kind over the services' prices. Both open only for a
// user with the Stock right, ask before a run with the number of records it
// will change, run with a progress dialog whose Abort stops between records,
// and say at the end what they changed.
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "didodevo/pricing/stock_choices.h"
#include "didodevo/pricing/windows/price_book_run.h"
#include "didodevo/pricing/windows/special_price_update_windows.h"
#include "peldll/windows/pel_data_window.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace quil {
class quillet;
}

namespace didodevo::pricing {

// Whether the logged-on user holds the Stock right; tells the user when not.
bool StockRightOrSay();
// Fills the scope choosers of a stock price run: the stock items given
// (after a blank entry, no choice) and the stock departments (the same).
void FillStockScope(QComboBox* products, const std::vector<StockChoice>& items, QComboBox* departments);

class GLOBALSTOCK : public peldll::PelDataWindowBase {
  Q_OBJECT

 public:
  // stockType: 1 sheets, 2 units, 3 manufactured, 4 lengths, 5 toughened.
  explicit GLOBALSTOCK(QObject* owner, int stockType);

  int PRODTYPE() const { return type_; }
  // The entries and the scope as they stand.
  GlobalStockEntries Entries() const;
  StockScope Scope() const;

  QComboBox* MPRODUCT = nullptr;
  QComboBox* MDEPART = nullptr;
  QCheckBox* OSONLY = nullptr;
  quil::quillet* PURP = nullptr;
  quil::quillet* PURD = nullptr;
  std::array<quil::quillet*, 3> PP{}, PD{};  // cutting, wastage, margin
  std::array<quil::quillet*, 2> MP{}, MD{};  // annealed, toughened
  QCheckBox* ADJUSTCUTTING = nullptr;
  QCheckBox* ADJUSTWASTAGE = nullptr;
  QCheckBox* ADJUSTMARGIN = nullptr;
  QCheckBox* ADJUSTSTOCK = nullptr;
  QCheckBox* ADJUSTTOUGH = nullptr;
  QCheckBox* ADJUSTTRADE = nullptr;
  QRadioButton* keepUnitPrices = nullptr;  // FLOWON "1"
  QRadioButton* moveUnitPrices = nullptr;  // FLOWON "2"
  QPushButton* processButton = nullptr;
  QPushButton* cancelButton = nullptr;
  // A kind's entry of a level (1 to 9): percentage or dollar.
  quil::quillet* percentEntry(StockKind kind, int level) const;
  quil::quillet* dollarEntry(StockKind kind, int level) const;
  QLabel* levelLabel(StockKind kind, int level) const;
  QGroupBox* panel(StockKind kind) const;
  // What the last run said; empty before one.
  const std::string& lastSummary() const { return summary_; }

 public slots:
  // Asks, runs and tells; false when nothing was run.
  bool BUTTONPROCESS();

 private:
  void PostInit();
  int type_;
  std::array<std::array<quil::quillet*, 9>, 6> percent_{}, dollar_{};
  std::array<std::array<QLabel*, 9>, 6> labels_{};
  std::array<QGroupBox*, 6> panels_{};
  std::string summary_;
};

// The service master prices changed by one percentage per glass kind, in
// the window of the special service update (its criteria and entries).
class GLOBALSERVICEPRICE : public GSPSERVICE {
  Q_OBJECT

 public:
  explicit GLOBALSERVICEPRICE(QObject* owner);

 public slots:
  bool PROCESSBUTTON() override;
};

}  // namespace didodevo::pricing
