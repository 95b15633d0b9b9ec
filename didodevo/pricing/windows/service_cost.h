#pragma once
// SERVICECOST: a page of the service details window holding one price
// matrix of the service, nine level rows by five thickness-band columns.
// Cell MAN<l><b> edits the SERVICE column prefix(l) + l + b (AN23 is
// annealed, level 2, band 3); the manufactured matrix maps row r to
// prefix(r) + b + "0" (ANM10 ... LAMM50). Rows beyond the captions are
// hidden and never written.
//
// Leaving a level-2 cell re-derives that band's nine levels from level 2 by
// the settings' level percentages (a negative level 2 counts as 0). The
// manufactured matrix has no levels and derives nothing. The cells are
// bound to their columns: the details window's save checks that each fits
// (N 7.2) before anything is written.
#include <array>
#include <string>
#include <vector>

#include "peldll/windows/pel_data_window.h"
#include "quillet/quillet_edit.h"

class QLabel;

namespace didodevo::pricing {

class SERVICECOST : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  enum class Mapping { kLevels, kManufactured };
  // page: of the details window, on its service; isNew:
  // nothing is loaded; prefixes: one for every row, or one per row.
  SERVICECOST(peldll::PageOf page, bool isNew, std::vector<std::string> prefixes, std::vector<std::string> captions,
              Mapping mapping = Mapping::kLevels);

  // MAN<level><band>, level 1-9, band 1-5.
  quil::quillet* cell(int level, int band) const { return cells_[level - 1][band - 1]; }
  QLabel* rowLabel(int level) const { return rows_[level - 1]; }
  QLabel* bandLabel(int band) const { return bands_[band - 1]; }
  int rowsInUse() const { return nRows_; }
  // The SERVICE column of a cell (empty for a hidden row).
  std::string ColumnOf(int level, int band) const;
  // The band's nine levels from its level-2 cell.
  void SLSETSERVICEPC(int band);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<std::array<quil::quillet*, 5>, 9> cells_{};
  std::array<QLabel*, 9> rows_{};
  std::array<QLabel*, 5> bands_{};
  std::vector<std::string> prefix_;
  Mapping mapping_;
  int nRows_ = 0;
};

// The band headings "<=  7.000mm" ... "> 25.000mm" from the limits SWID1 to
// SWID5 of the branch settings, read afresh.
std::array<std::string, 5> BandCaptions();
std::array<std::string, 5> BandCaptions(const std::array<double, 5>& limits);
// The five limits of the branch settings (0 when there is no settings record).
std::array<double, 5> BandLimits();
// The level percentages of the settings: STOCKMART, STOCKMAR1 ... STOCKMAR7.
std::array<double, 8> SettingsPercentages();

}  // namespace didodevo::pricing
