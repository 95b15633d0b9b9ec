#pragma once
// STOCKSUPPLIER: a page of the stock details window that shows the stock
// item's supplier prices for five price kinds (SUPCTS, SUPTOUGH,
// SUPSHEETS, SUPIGUCTS, SUPIGUTGH), as the supplier's download left them.
// It writes nothing, so its boxes are read-only.
#include <QLabel>
#include <array>

#include "peldll/windows/pel_data_window.h"
#include "quillet/quillet_edit.h"

namespace didodevo::pricing {

class STOCKSUPPLIER : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  explicit STOCKSUPPLIER(peldll::PageOf page);

  // MCTS1AMT ... MCTS5AMT: cut to size, toughened, stock sheets, IGU
  // annealed, IGU toughened.
  std::array<quil::quillet*, 5> boxes{};

  void GetData() override;
  bool SaveData(xbase::DataServer&) override { return true; }
};

}  // namespace didodevo::pricing
