#pragma once
// SERVICELINKFORMSTOCK: the dialog in which a default service is added to
// a component line of a made-up stock item, or one of its services
// changed, as a row of DELSERVSTOCK. The rows are templates copied onto
// ordered items, so the form records the rate (the service's manufactured
// price for the component's glass kind and thickness band), units, edges,
// comments and allowances, and no cost; nothing is booked or re-totalled.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <string>

#include "didodevo/data/orders/construc.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/delserv_stock.h"
#include "didodevo/pricing/service_link_base.h"
#include "didodevo/pricing/service_link.h"
#include "didodevo/pricing/service_link_base.h"
#include "peldll/windows/pel_dialog.h"
#include "quillet/quillet_edit.h"

namespace pricing {

// The manufactured price column of a glass kind and band: "ANM30",
// "LAMM20", "TOUGHM50".
std::string ManufacturedColumn(bool toughened, bool laminated, int band);

class SERVICELINKFORMSTOCK : public SERVICELINKFORM {
  Q_OBJECT

 public:
  // component stands on the line; rows on the row to change (adding: any).
  SERVICELINKFORMSTOCK(QObject* owner, bool adding, didodevo::CONSTRUCLIST& component, didodevo::DELSERVSTOCK& rows);
  ~SERVICELINKFORMSTOCK() override;

  int band() const { return band_; }
  int edgeAllowance() const { return edgeAllow_; }
  void ChooseService(double serviceRef);
  void ChooseEdges(int code);
  // Leaving the units box: the units comment of an "Each" or "Flat" service.
  void LeaveUnits();
  void SETEDGE();
  // "Save and Exit" (closes also after "No Service Selected") / "Save and
  // Add Another": true when the row was written.
  bool SaveButton();
  bool SaveAddButton();
  void REINIT();
  // The row written last (0 before).
  uint32_t savedRow() const { return saved_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ServiceChosen();
  void CostCalculate();
  bool Save();
  double Comp(const char* column);

  bool adding_;
  didodevo::CONSTRUCLIST& component_;
  didodevo::DELSERVSTOCK& rows_;
  std::unique_ptr<didodevo::SERVICELIST> services_;
  int band_ = 1;
  bool toughened_ = false, laminated_ = false;
  int edgeAllow_ = 0;
  int lenAllow_ = 0, widAllow_ = 0;
  bool unitsComment_ = false;
  std::string serviceComment_, serviceComment2_;
  uint32_t saved_ = 0;
};

}  // namespace pricing
