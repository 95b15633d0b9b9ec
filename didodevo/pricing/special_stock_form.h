#pragma once
// SPECIALSTOCKFORM ("Special Stock Price Details"): one client's special
// price for one stock product, in force (SPECIALPRICE) or pending
// (PRICEPEN). The client keeps one row per product: adding a product the
// client has, or changing a row to one, is refused with the duplicate
// warning (the pair is checked by the writers under the file lock), and
// the form stays open with what was typed, as after a refused lock.
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "peldll/tables/table_object.h"
#include "peldll/windows/pel_data_window.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace quil {
class quillet;
}

namespace pricing {

class SPECIALSTOCKFORM : public peldll::PelDataWindowBase {
  Q_OBJECT

 public:
  // view: the list's SPECIALPRICE or PRICEPEN view, on the row to change
  // (kept, never closed); adding: a new row for the client.
  SPECIALSTOCKFORM(QObject* owner, peldll::TableObject& view, bool adding, double clientRef,
                   const std::string& clientName);

  QLineEdit* MCLIENTREF = nullptr;
  QComboBox* MPRODUCTREF = nullptr;  // the stock, "Adjustment" for none
  quil::quillet* MCASES = nullptr;
  quil::quillet* MPACK = nullptr;
  quil::quillet* MBLOCK = nullptr;
  quil::quillet* MSHEETS = nullptr;
  quil::quillet* MCUT = nullptr;
  quil::quillet* MIGUANN = nullptr;
  quil::quillet* MIGUTOUGH = nullptr;
  std::array<quil::quillet*, 12> MLABEL{}, MTOUGH{}, MMIN{}, MMAX{};
  QPushButton* saveButton = nullptr;
  QPushButton* cancelButton = nullptr;
  // The record the form stands on after a save (0 before).
  uint32_t savedRecord() const { return saved_; }
  // Called with the client after each save that wrote the row (the list
  // adds the client's history line).
  std::function<void(double client)> saved;

 public slots:
  // True when written; the form then closes.
  bool SAVEBUTTON();

 private:
  void Load();
  bool Put();
  peldll::TableObject& view_;
  bool adding_;
  double client_;
  uint32_t saved_ = 0;
};

}  // namespace pricing
