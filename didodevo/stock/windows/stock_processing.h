#pragma once
// STOCKPROCESSING: the "Processing Markups" page of the stock details
// window: the item's cost cascade from its purchase price, each step held
// as a percentage of its base, an amount and the resulting unit price:
// cutting (on the purchase price), wastage (on the cutting price), margin,
// and the annealed and toughened manufactured markups (on the wastage
// price). The company's markup mode of each step (GCP STOCKXCUT, STOCKXWAS,
// STOCKXMAR, STOCKXMAN: "1" amount, "2" percentage, "3" unit price) says
// which of the three is typed; the other two are shut and worked out when
// the typed one is left.
#include <array>
#include <string_view>

#include "peldll/windows/pel_data_window.h"

namespace quil {
class quillet;
}

namespace didodevo::stock {

// One step of the cascade.
struct MarkupRow {
  double percent = 0, amount = 0, unit = 0;
  bool operator==(const MarkupRow&) const = default;
};
enum class MarkupStep { kCutting, kPlain, kManufactured };  // plain: wastage and margin
enum class MarkupField { kPercent, kAmount, kUnit };

// The amount as a percentage of the base (2 decimals, 0 to 9999.99; 0
// when either is 0).
double PercentOf(double amount, double base);
// base x percent / 100 (2 decimals, 0 to 9999.99; 0 when either is 0).
double AmountFrom(double percent, double base);
// base + markup when both are not 0, else 0.
double SETAMOUNT(double base, double markup);
// A step worked out by its mode (the row's own recalculation). The cutting
// step reads "1" amount, "3" unit price, anything else percentage; the
// others "2" percentage, "1" amount, anything else unit price.
MarkupRow ByMode(MarkupRow row, double base, std::string_view mode, MarkupStep step);
// A step worked out when one of its edits is left (whatever the mode).
MarkupRow OnLeave(MarkupRow row, double base, MarkupField left, MarkupStep step);

class STOCKPROCESSING : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  explicit STOCKPROCESSING(peldll::PageOf page);
  ~STOCKPROCESSING() override;

  // Rows: 0 cutting, 1 wastage, 2 margin, 3 annealed, 4 toughened; each
  // its percentage, amount and unit price edits.
  enum Row { kCut, kWaste, kMargin, kManuf, kMant };
  std::array<std::array<quil::quillet*, 3>, 5> edits{};
  quil::quillet* Edit(Row row, MarkupField field) const { return edits[row][static_cast<int>(field)]; }
  MarkupRow Values(Row row) const;

  void GetData() override;
  bool SaveData(xbase::DataServer& server) override;
  // The edit was left: its row (and after a wastage edit the margin row)
  // worked out.
  void Left(QWidget* edit);
  // The row by its mode, then the rows below it (cutting: wastage;
  // wastage: margin, annealed, toughened).
  void SLSETCUT();
  void SLSETWASTE();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show(Row row, const MarkupRow& values);
  void ByModeOf(Row row);
  double BaseOf(Row row) const;
  std::array<std::string, 4> modes_;  // cutting, wastage, margin, manufactured
};

}  // namespace didodevo::stock
