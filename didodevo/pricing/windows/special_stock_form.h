#pragma once
// SPECIALSTOCKFORM ("Special Stock Price Details"): one client's special
// price for one stock product, in force (SPECIALPRICE) or pending
// (PRICEPEN). The client keeps one row per product: adding a product the
// client has, or changing a row to one, is refused with the duplicate
// warning (the pair is checked by the writers under the file lock), and
// the form stays open with what was typed, as after a refused lock.
#include <QWidget>
#include <array>
#include <string>

#include "didodevo/pricing/windows/special_price_form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace quil {
class quillet;
}

namespace didodevo::pricing {

class SPECIALSTOCKFORM : public SpecialPriceForm {
  Q_OBJECT

 public:
  // view: the form's own SPECIALPRICE or PRICEPEN table, on the row to
  // change; adding: a new row for the client.
  SPECIALSTOCKFORM(QObject* owner, std::unique_ptr<peldll::TableObject> view, bool adding, double clientRef,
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

  // The product's name goes with a changed product.
  bool SaveData(xbase::DataServer& server) override;

 protected:
  double Item() const override;
};

}  // namespace didodevo::pricing
