#pragma once
// "Print Client Price List Including Special Prices" (CPL): the choices of
// the price lists of the clients selected in the client list, and Preview,
// Print and Email, which hand them to the price-list run.
#include <QDate>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "didodevo/pricing/price_list.h"
#include "didodevo/pricing/windows/price_list_run.h"
#include "peldll/windows/pel_data_window.h"

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace didodevo::pricing {

// The branch settings' thickness bands (SWID1 .. SWID5; 0 when unreadable),
// which the dialog of CLIENTPRICELIST prices by.
std::array<double, 5> BranchBandLimits();

class CPL : public peldll::PelDataWindowBase {
  Q_OBJECT

 public:
  // clients: record numbers of the client table, in the order selected;
  // bandLimits: SWID1 .. SWID5 of the branch settings.
  CPL(QObject* owner, std::vector<uint32_t> clients, const std::array<double, 5>& bandLimits);

  const std::vector<uint32_t>& clients() const { return clients_; }
  // The choices as the run reads them.
  PriceListChoice Choice() const;
  std::vector<int> SelectedStockTypes() const;
  std::vector<int> SelectedServiceKinds() const;  // 1 annealed, 2 toughened, 3 laminated
  std::array<bool, 5> ServiceBands() const;
  QDate MDATE() const;  // null when no date was chosen
  std::string MHEADING() const;
  std::string MNOTES() const;
  std::string SERVICEGROUP() const;    // "1" by type, "2" by station
  std::string SERVICEDISPLAY() const;  // "1" name, "2" comments

  // Everything the run reads: the clients and the choices as they stand.
  orders::PriceListRequest Request() const;

  // The run behind Preview (1), Print (2) and Email (3), with a progress
  // window and Abort; an e-mail run ends saying whom it reached and whom
  // not. The dialog stays open.
  void PRINTREPORT(int mode);
  // Replaces the run (tests); by default the price-list run.
  void SetRun(std::function<void(CPL&, int mode)> run) { run_ = std::move(run); }

  QDateEdit* mDate = nullptr;
  QCheckBox* STOCKBOX = nullptr;
  QCheckBox* SPECIALS = nullptr;
  QCheckBox* NONZERO = nullptr;
  QLineEdit* mHeading = nullptr;
  QListWidget* STOCKTYPEBOX = nullptr;
  QListWidget* STOCKDEPARTMENTBOX = nullptr;
  QListWidget* SERVICEBOX = nullptr;
  std::array<QCheckBox*, 8> COLBOX{};
  std::array<QCheckBox*, 5> SERVBOX{};
  QButtonGroup* serviceGroup = nullptr;
  QButtonGroup* serviceDisplay = nullptr;
  QPlainTextEdit* mNotes = nullptr;
  QPushButton* CSABUTTON = nullptr;
  QPushButton* CCBUTTON = nullptr;
  QPushButton* DSABUTTON = nullptr;
  QPushButton* DCBUTTON = nullptr;
  QPushButton* SSABUTTON = nullptr;
  QPushButton* PREVIEWBUTTON = nullptr;
  QPushButton* PRINTBUTTON = nullptr;
  QPushButton* EMAILBUTTON = nullptr;
  QPushButton* CANCELBUTTON = nullptr;

 private:
  // The dialog's making, in order: each column's controls (their order the
  // tab order), then the layout and the buttons' connections.
  void MakeStockControls();
  void MakeColumnControls();
  void MakeServiceControls(const std::array<double, 5>& bandLimits);
  void LayOut(QWidget* sortBox, QWidget* displayBox);
  void ConnectButtons();
  void StockTypesChanged();

  std::vector<uint32_t> clients_;
  std::function<void(CPL&, int)> run_;
};

}  // namespace didodevo::pricing
