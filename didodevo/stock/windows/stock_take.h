#pragma once
// STOCKTAKE: the window in which counted stock ("Stock Take", mode 4) or,
// at a cutting station, stock used ("Stock Usage - Cutting", mode 8) is
// entered line by line, mostly by the item code of a size, and saved as
// one movement a line (SaveStockTake). The lines live in the window until
// saved; Cancel asks before dropping unsaved lines.
//
// Add (Ctrl A, and at the start) opens the scanning of sizes over the
// list: the production's "Stock Size Usage" dialog, which lies above this
// library and is offered by name (kStockTakeScan). The "Item Code:"
// and "Quantity:" edits below the list add a line as well ("Add"); both
// look the size up ("Item Code : <code> Not Found").
#include <QPushButton>
#include <functional>
#include <memory>
#include <vector>

#include "didodevo/stock/stock_movements.h"
#include "peldll/windows/browse_data.h"
#include "platform/xbase/mem_table.h"
#include "platform/gui/services.h"
#include "quillet/date_edits.h"

namespace didodevo::stock {

class STOCKTAKE;
// Opens the scanning over the take's grid: the headline is the take's
// description, the operation "Stock Size Usage" for cutting usage and
// empty for a stock take.
// The production offers it; without it Add takes the typed size.
inline constexpr gui::Service<void(STOCKTAKE& take, const std::string& headline, const std::string& operation)>
    kStockTakeScan{"StockTakeScan"};

class STOCKTAKE : public peldll::BrowseData {
  Q_OBJECT

 public:
  // mode 4 take or 8 cut; stationRef 0 for a plain stock take.
  STOCKTAKE(QObject* owner, const std::string& caption = "Stock Take", int mode = 4, double stationRef = 0,
            const std::string& description = "Stock Take");
  ~STOCKTAKE() override;

  int mode() const { return mode_; }
  // The lines, with those the scanning added to the grid since.
  const std::vector<StockTakeLine>& lines() {
    PickUpScanned();
    return lines_;
  }
  xbase::MemTable& work() const { return *work_; }

  quil::DateSle* DTAKE = nullptr;
  quil::quillet* itemCode = nullptr;
  quil::quillet* quantity = nullptr;
  QPushButton* addButton = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* cancelButton = nullptr;

  // A line of the size with the item code (false, told, when unknown).
  bool AddItem(double code, double count);
  // Opens the scanning; without it, adds the line the edits hold.
  Q_INVOKABLE void ADDRECORD();
  // Adds the line of the edits below the list.
  void AddFromEdits();
  Q_INVOKABLE void DeleteRecord() override;
  Q_INVOKABLE void SAVEBUTTON() { SAVEDATA(); }
  int SAVEDATA();
  // Closes, asking first while a line is unsaved; false when kept open.
  Q_INVOKABLE bool CANCELBUTTON();

 private:
  void Refill();
  // Rows the scanning appended to the grid's list become lines.
  void PickUpScanned();

  int mode_ = 4;
  double stationRef_ = 0;
  std::string description_;
  std::vector<StockTakeLine> lines_;
  std::unique_ptr<xbase::MemTable> work_;
};

}  // namespace didodevo::stock
