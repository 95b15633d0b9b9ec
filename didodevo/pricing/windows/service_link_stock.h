#pragma once
// SERVICELINKFORMSTOCK: the dialog in which a default service is added to
// a component line of a made-up stock item, or one of its services
// changed, as a row of DELSERVSTOCK. The rows are templates copied onto
// ordered items, so the form records the rate (the service's manufactured
// price for the component's glass kind and thickness band), units, edges,
// comments and allowances, and no cost; nothing is booked or re-totalled.
#include <memory>
#include <string>

#include "didodevo/data/orders/construc.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/delserv_stock.h"
#include "didodevo/pricing/windows/service_link.h"
#include "didodevo/pricing/windows/service_link_base.h"

namespace didodevo::pricing {

// The manufactured price column of a glass kind and band: "ANM30",
// "LAMM20", "TOUGHM50".
std::string ManufacturedColumn(bool toughened, bool laminated, int band);

class SERVICELINKFORMSTOCK : public SERVICELINKFORM {
  Q_OBJECT

 public:
  // component: the component line's record (CONSTRUC), row: the service
  // row's to change (DELSERVSTOCK; adding: none), each opened in a table of
  // the form's own, so that the list that opened it may move or close.
  SERVICELINKFORMSTOCK(QObject* owner, bool adding, uint32_t component, uint32_t row);
  ~SERVICELINKFORMSTOCK() override;

  int band() const { return band_; }
  void SETEDGE() override;
  // "Save and Exit" (closes also after "No Service Selected") / "Save and
  // Add Another": true when the row was written.
  bool SaveButton();
  bool SaveAddButton();
  // The row written last (0 before).
  uint32_t savedRow() const { return saved_; }

 private:
  void ServiceChosen() override;
  // The pieces again, then the cost.
  void Recalculate() override;
  void CostCalculate();
  bool Save();
  double Comp(const char* column);

  bool adding_;
  std::unique_ptr<didodevo::CONSTRUCLIST> component_;
  std::unique_ptr<didodevo::DELSERVSTOCK> rows_;
  int band_ = 1;
  bool toughened_ = false, laminated_ = false;
  uint32_t saved_ = 0;
};

}  // namespace didodevo::pricing
