#pragma once
// ORDERITEMLIST: the Items page of the order details window: every line of
// one order (goods items, the header and component lines of made-up items,
// payment lines) in the order item grid, with the commands on those lines
// that the shell's menus name: totals, deletion, cancelling, copying,
// re-scheduling, moving lines to another order, tagging for an NCR and the
// tag count, the filter of component lines, and the openers of the item
// details window. The page keeps its own item table on the order (tag
// "DORDER", or "DORDERF" while component lines are hidden, limited to the
// order); the order header and the client are the details window's, and
// every command on the order takes it by its record and number as the file
// has it when the command runs.
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "peldll/windows/browse_data.h"
#include "platform/gui/services.h"

namespace didodevo::orders {

class ORDERDETAILS;
class ORDERITEMLIST;

// Opens the item details window of the list's current item (newItem false)
// or of a new one, on page 1 Details, 2 Production, 3 Services or 4
// Attached Files. The item form offers it; without one nothing opens.
inline constexpr gui::Service<void(ORDERITEMLIST& list, bool newItem, int page)> kOpenListItem{"OpenOrderListItem"};
// Opens the NCR form for the tagged lines of the list's order (the NCR
// pages offer it); without one nothing opens. A payment line opens its
// payment through didodevo::orders::kOpenPayment.
inline constexpr gui::Service<void(ORDERITEMLIST& list)> kOpenListNcr{"OpenOrderListNcr"};

class ORDERITEMLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  // order, client: the details window's, standing on the order and its
  // client; filterOn: the list starts with the component lines hidden.
  ORDERITEMLIST(QObject* owner, didodevo::INVOICE& order, didodevo::CLIENTPARENT* client, bool filterOn);
  ~ORDERITEMLIST() override;

  didodevo::DELIVERYLIST& items() const { return *oItems; }
  didodevo::INVOICE& order() const { return oOrder; }
  didodevo::CLIENTPARENT* client() const { return oClient; }
  bool filterOn() const { return lFilterOn; }
  double supplier() const { return nSupplier; }

  // --- the page itself
  // The page's menu, with the order window's check commands as they apply.
  void SetMenu(const std::vector<int>& codes = {}) override;
  Q_INVOKABLE void SETITEMBROWSER();
  Q_INVOKABLE void BALANCEORDER();
  Q_INVOKABLE void DELETERECORD();
  void DeleteRecord() override { DELETERECORD(); }
  Q_INVOKABLE void FILTERTOGGLE();
  Q_INVOKABLE void IMPORTITEMS() {}
  Q_INVOKABLE void SUPPLIERPUT(double supplier) { nSupplier = supplier; }
  // The "Order Item Totals" of the highlighted lines.
  Q_INVOKABLE void SELECTEDTOTALS();
  QWidget* lastTotals() const { return totals_; }
  // Puts the order's delivery charge on, or takes it off when one is on.
  Q_INVOKABLE void DELIVERYCHARGE();
  // Adds one service to every highlighted line (the bulk service form),
  // then re-totals the order.
  Q_INVOKABLE void SERVICEBULK();
  // Into Production: the order into production through the docket press,
  // no ticket printed; Print: the docket dialog for the user to choose.
  // Neither for an internet order not yet checked.
  Q_INVOKABLE void PUTINTOPRODUCTION();
  Q_INVOKABLE void PRINTCUTTINGTICKET();
  // The order's invoice in the single-order dialog (never marked invoiced).
  Q_INVOKABLE void PRINTINVOICE();
  QWidget* lastBulkForm() const { return bulk_; }
  // Labels: "Print Labels" for the highlighted lines (the current one when
  // none is), in the list's order.
  Q_INVOKABLE void PRINTLABELS();
  QWidget* lastLabels() const { return labels_; }
  // A click in the "RB/NCR" column toggles the line's tag; a digit typed
  // there sets the tag count.
  void CELLCLICK(grid::GridColumn* column);

  // --- order actions
  Q_INVOKABLE void CANCELORDER();
  Q_INVOKABLE void ORDERCOPY();
  Q_INVOKABLE void ORDERRESCHEDULE();
  Q_INVOKABLE void TRANSFERITEM();
  // The highlighted lines to a supplier's purchase order, chosen in the
  // transfer dialog (a new one or an open one).
  Q_INVOKABLE void TRANSFERPURCHASEORDER();
  // The highlighted lines into the optimiser jobs, with a progress window
  // that can stop the walk.
  Q_INVOKABLE void OPTIMISEORDER();

  // --- tagging
  Q_INVOKABLE void TAGITEM();
  Q_INVOKABLE void TAGNONE();
  Q_INVOKABLE void TAGALL();
  Q_INVOKABLE void TAGITEMNCR() { TagMenu("TAGITEMNCR"); }
  Q_INVOKABLE void TAGITEMRB() { TagMenu("TAGITEMRB"); }
  Q_INVOKABLE void TAGALLNCR() { TagMenu("TAGALLNCR"); }
  Q_INVOKABLE void TAGALLRB() { TagMenu("TAGALLRB"); }
  Q_INVOKABLE void TAGREBATCH() { TagMenu("TAGREBATCH"); }
  // The NCR form for the tagged lines ("NCR Create").
  Q_INVOKABLE void TAGNCR();
  Q_INVOKABLE void TAGUP();
  Q_INVOKABLE void TAGDOWN();

  // --- the item details window
  void DISPLAYTAB(bool newItem, int page);
  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void VIEWFORM();
  void ViewForm() override { VIEWFORM(); }
  Q_INVOKABLE void ORDERITEMDETAILS() { DISPLAYTAB(false, 1); }
  Q_INVOKABLE void ORDERITEMPRODUCTION() { DISPLAYTAB(false, 2); }
  Q_INVOKABLE void ORDERITEMSERVICE() { DISPLAYTAB(false, 3); }
  Q_INVOKABLE void ORDERITEMFILES() { DISPLAYTAB(false, 4); }
  Q_INVOKABLE void SKIPNEXT();
  // The glass weight calculator filled from the current item.
  Q_INVOKABLE void WEIGHTCALC();
  QWidget* lastCalculator() const { return calculator_; }

  void GetData() override;
  // A page takes the size of its tab: the grid's width does not size it.
  bool GridSetWindowWidth(int, int) override { return true; }

 private:
  void TagMenu(const char* symbol);
  // Puts the item table on the tag of the filter, limited to the order.
  void LimitToOrder();
  // Where every command on the order begins: the order the page shows,
  // by its record and its number, read again from the file; false (told)
  // when it is no longer there. A list beside the window never moves it.
  bool HoldOrder();
  // The order the page shows (its record, its number).
  void KeepOrder();
  bool Delivered() const;
  void Renew();

  std::unique_ptr<didodevo::DELIVERYLIST> oItems;
  didodevo::INVOICE& oOrder;
  uint32_t orderRec_ = 0;
  double orderNo_ = 0;
  didodevo::CLIENTPARENT* oClient = nullptr;
  bool lFilterOn = false;
  double nSupplier = 0;
  QPointer<QWidget> calculator_;
  QPointer<QWidget> totals_;
  QPointer<QWidget> bulk_;
  QPointer<QWidget> labels_;
  std::unique_ptr<didodevo::DELSERV> bulkLines_;
};

}  // namespace didodevo::orders
