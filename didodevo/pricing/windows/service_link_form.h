#pragma once
// SERVICELINKFORMITEM: the dialog ("Services") in which one service is
// attached to an order or quote item, or an attached one changed. Choosing
// a service prices it for the item (the client's special price, else the
// service's price at the client's level for the item's glass kind and
// thickness band) and opens the boxes its pricing method needs; the edge
// choice turns into lineal metres and cutting allowances; the cost follows
// COSTCALCULATE. Saving writes the line, the item's allowances and totals
// together under their locks (SaveServiceLine), fits the arris line of a
// toughened item, and lets the caller book and re-total.
//
// The item, header, client and lines are tables the caller opened for the
// form on the item's records (kept with the context), by column names; the
// item's glass (thickness, laminated) comes with the context, as the item
// servers give it.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "didodevo/business/credit_check.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/service.h"
#include "didodevo/pricing/windows/service_link.h"
#include "didodevo/pricing/windows/service_link_base.h"

namespace didodevo::pricing {

struct LinkContext {
  bool adding = true;
  xbase::Table* lines = nullptr;   // the item services (DELSERV, DELSERVQ for quotes)
  uint32_t line = 0;               // the line to change (adding: 0)
  xbase::Table* item = nullptr;    // on the item
  xbase::Table* header = nullptr;  // on its order or quote
  xbase::Table* client = nullptr;  // on the client (null: no client lock)
  int docKind = 1;                 // 1 order item, 2 contract item, 3 quote item
  double thickness = 0;            // of the item's glass
  bool laminated = false;
  // An order item's save runs the client's credit check itself (CHECKLIMIT,
  // asking through creditAsk when given); hooks.creditCheck, when set, is
  // asked after it. A quote or contract item's save has no credit check, no
  // client lock and no booking, and refreshes the services list
  // (refreshList); the client only prices it.
  LinkHooks hooks{};
  didodevo::CreditQuestion creditAsk{};
  std::function<void()> refreshList{};
  // What the tables above live in, kept for as long as the form: the
  // opener's own records, never a list's or window's that may close first.
  std::shared_ptr<void> records{};
};

class SERVICELINKFORMITEM : public SERVICELINKFORM {
  Q_OBJECT

 public:
  SERVICELINKFORMITEM(QObject* owner, LinkContext context);
  ~SERVICELINKFORMITEM() override;

  // The services offered for the item, {name, reference}: all, or with
  // production-stream filtering on (GLASS PSSFILTER) those that fit the
  // item's route.
  std::vector<std::pair<std::string, double>> SERVICEGET();
  int band() const { return band_; }
  void COSTCALCULATE();
  void SETEDGE() override;
  // The unit price of the chosen service for the item; sets the allowance.
  double GETSERVICECOST();
  // "Save and Exit" / "Save and Add Another": true when saved.
  bool SaveButton();
  bool SaveAddButton();
  // A line of a web order whose cutting docket is not printed is priced
  // again from the price book when the form opens on it.
  void RepriceWebOrder();
  // The line saved last (0 before).
  uint32_t savedLine() const { return saved_; }
  // In the Production module, and on an invoice printed more than the
  // allowed days ago or without the right to alter a printed invoice, the
  // form only shows: no save buttons.
  bool readOnly() const { return readOnly_; }

 private:
  void ServiceChosen() override;
  void Recalculate() override { COSTCALCULATE(); }
  bool Save();
  // SAVESERVICE (order items) and SAVEQUOTESERVICE (quote items).
  bool SAVESERVICE(const ServiceLineValues& v, LinkHooks hooks);
  bool SAVEQUOTESERVICE(const ServiceLineValues& v, LinkHooks hooks);
  double ItemNum(const char* column) const;

  LinkContext c_;
  std::unique_ptr<didodevo::SPECIALSERVICELOOKUP> specials_;
  int band_ = 1;
  uint32_t saved_ = 0;
  bool readOnly_ = false;
};

}  // namespace didodevo::pricing
