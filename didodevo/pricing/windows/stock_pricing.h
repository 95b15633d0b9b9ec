#pragma once
// STOCKPRICING: the "Pricing" page of a stock item: six price kinds by nine
// levels, each level a percent markup, a dollar markup and a unit price
// over the kind's cost base, in 162 cells of the page's own.
//
// Loading fills the cells from the item's STOCK record (by column name)
// and closes the cells the settings' markup modes leave to calculation.
// Leaving a cell keeps its level's three values in step; leaving a level-2
// cell of a kind whose levels derive from level 2 re-derives the others.
// Saving writes the kinds it loaded into the record the owner holds locked,
// and of a kind it did not load only the cells the user changed; one value too wide for its column refuses the whole
// grid (nothing written, the user told, the cells kept).
#include <array>
#include <memory>

#include "didodevo/pricing/stock_price_grid.h"
#include "peldll/windows/pel_data_window.h"
#include "quillet/quillet_edit.h"

class QLabel;

namespace didodevo {
class GCP;
}

namespace didodevo::pricing {

class STOCKPRICING : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  // page: of the stock details window, on its STOCK table on the item.
  explicit STOCKPRICING(peldll::PageOf page);
  ~STOCKPRICING() override;

  enum Column { kPercent, kDollar, kUnit };
  quil::quillet* cell(StockKind kind, int level, Column column) const;
  // A cell by its name (MCTS1PC, MCTS28, MCTS1AMT5); nullptr for none.
  quil::quillet* cellNamed(const std::string& name) const;
  QLabel* heading(StockKind kind) const { return headings_[static_cast<int>(kind)]; }
  QLabel* levelLabel(int level) const { return levels_[level - 1]; }
  bool loaded(StockKind kind) const { return loaded_[static_cast<int>(kind)]; }
  // The three values of a level as the cells hold them.
  LevelCells Level(StockKind kind, int level) const;
  // False (and the user told) when a value is too wide for its cell.
  bool SetLevel(StockKind kind, int level, const LevelCells& cells);

  void GetData() override;
  bool CheckData() override;
  bool SaveData(xbase::DataServer& server) override;
  // Leaving a cell: its level's rule, and the derivation from level 2.
  void EditFocusChange(StockKind kind, int level, Column column);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Pair {
    std::string column;
    double value;
  };
  std::vector<Pair> Collect() const;
  void Fill();
  void MarkupDisable(StockKind kind);
  double Setting(const char* column) const;
  bool Flag(std::string_view column) const;
  std::string Mode(std::string_view column) const;
  double CostBase(StockKind kind) const;

  std::array<std::array<std::array<quil::quillet*, 3>, 9>, 6> cells_{};
  std::array<QLabel*, 6> headings_{};
  std::array<QLabel*, 18> levels_{};
  std::array<bool, 6> loaded_{};
  // The cells as loading left them, to tell what the user changed.
  std::array<std::array<LevelCells, 9>, 6> shown_{};
  std::unique_ptr<didodevo::GCP> gcp_;
};

}  // namespace didodevo::pricing
