#pragma once
// STOCKPRICEDEFAULTS ("Stock Pricing Defaults"): the company's stock
// pricing settings in the GCP record: the markup mode of each cost step and
// of each group of price kinds, the two chaining flags of each group (never
// both ticked by a click), and the level discounts. A refused lock keeps
// the window and its edits.
#include <QCheckBox>
#include <QPushButton>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "peldll/tables/table_object.h"
#include "peldll/windows/pel_data_window.h"
#include "peldll/windows/styled_labels.h"
#include "quillet/quillet_edit.h"

namespace didodevo::pricing {

// The rounding choices of STROUNDUP: {caption, code 1 to 5}.
std::vector<std::pair<std::string, int>> ASTOCKPRICEROUNDUP();

class STOCKPRICEDEFAULTS : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  explicit STOCKPRICEDEFAULTS(QObject* owner);

  // The eight mode groups, in the order of kModeColumns.
  std::array<peldll::PelRadioButtonGroup*, 8> groups{};
  // The trade and previous boxes of Bulk, Sheets, Toughened, Processed.
  std::array<QCheckBox*, 4> trade{};
  std::array<QCheckBox*, 4> previous{};
  // STOCKMART, STOCKMAR1 ... STOCKMAR7.
  std::array<quil::quillet*, 8> discounts{};
  std::array<QLabel*, 9> levelNames{};
  QPushButton* saveButton = nullptr;
  QPushButton* cancelButton = nullptr;

  // The chosen code of a group ("1" to "3"; empty: none chosen).
  std::string Mode(int group) const;
  void SetMode(int group, const std::string& code);

  void GetData() override;
  bool SaveData(xbase::DataServer& server) override;
  void Saved() override;
  bool SaveButton() { return SaveAndClose(); }

 private:
  std::array<std::string, 8> loadedModes_{};  // the choices as loaded
};

}  // namespace didodevo::pricing
