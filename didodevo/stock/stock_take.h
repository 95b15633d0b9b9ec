#pragma once
// STOCKTAKE: the window in which counted stock ("Stock Take", mode 4) or,
// at a cutting station, stock used ("Stock Usage - Cutting", mode 8) is
// entered line by line, mostly by the item code of a size, and saved as
// one movement a line (SaveStockTake). The lines live in the window until
// saved; Cancel asks before dropping unsaved lines.
//
// A line is added from the "Item Code:" and "Quantity:" edits below the
// list ("Add"), which look the size up ("Item Code : <code> Not Found").
#include <QPushButton>
#include <memory>
#include <vector>

#include "didodevo/stock/stock_movements.h"
#include "peldll/windows/browse_data.h"
#include "platform/xbase/mem_table.h"
#include "quillet/date_edits.h"

namespace stock {

class STOCKTAKE : public peldll::BrowseData {
  Q_OBJECT

 public:
  // mode 4 take or 8 cut; stationRef 0 for a plain stock take.
  STOCKTAKE(QObject* owner, const std::string& caption = "Stock Take", int mode = 4, double stationRef = 0,
            const std::string& description = "Stock Take");
  ~STOCKTAKE() override;

  int mode() const { return mode_; }
  const std::vector<StockTakeLine>& lines() const { return lines_; }
  xbase::MemTable& work() const { return *work_; }

  quil::DateSle* DTAKE = nullptr;
  quil::quillet* itemCode = nullptr;
  quil::quillet* quantity = nullptr;
  QPushButton* addButton = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* cancelButton = nullptr;

  // A line of the size with the item code (false, told, when unknown).
  bool AddItem(double code, double count);
  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void DeleteRecord() override;
  Q_INVOKABLE void SAVEBUTTON() { SAVEDATA(); }
  int SAVEDATA();
  // Closes, asking first while a line is unsaved; false when kept open.
  Q_INVOKABLE bool CANCELBUTTON();

 private:
  void Refill();

  int mode_ = 4;
  double stationRef_ = 0;
  std::string description_;
  std::vector<StockTakeLine> lines_;
  std::unique_ptr<xbase::MemTable> work_;
};

}  // namespace stock
