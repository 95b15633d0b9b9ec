#pragma once
// The list pages of the contract window over the contract's orders:
//   JOBORDERS ("Orders"): the orders raised for the contract, newest first;
//     Details opens the order, Add adds an order for the contract after the
//     client's credit check, Delete takes the highlighted orders (each with
//     its items) out of the contract, the orders themselves staying; Import
//     Orders puts open orders of the client into it.
//   JOBORDERITEM ("Order Items"): the items of those orders.
//   JOBPAY ("Payments"): the payment allocation lines of the contract.
//   CONTRACTSTATS ("Statistics"): per product what the contract estimated
//     against what was ordered, in production, delivered and invoiced; its
//     calculation (the window's "Calculate Stats") writes the contract's
//     totals and has the window show them. A cancelled calculation writes
//     nothing into the contract. Only the buy and sell rates are typed over
//     (the row's cost or estimated value follows at once; profit and totals
//     at the next calculation).
//   JOBSCAN ("Files Attached"): the contract's documents, a CLIENTSCAN of
//     the order windows over the documents filed under the contract.
//   PURCHASEORDERITEMS ("Purchase Order Items"): the purchase-order lines
//     bought for the contract, with the full purchase-line columns; the
//     contract only lists them (they are added, received and deleted on
//     their purchase order).
#include <QTableWidget>
#include <memory>
#include <vector>

#include "didodevo/clients/contract_rules.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/quotes/job.h"
#include "peldll/tables/table_object.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::clients {

class JOBDETAILS;

// The page of a contract window tab other than the forms; views: where the
// page's tables are kept for the window's life. nullptr: no such page.
peldll::PelDataWindow* MakeContractPage(JOBDETAILS& window, int id,
                                        std::vector<std::unique_ptr<peldll::TableObject>>& views);

// The purchase-line grid: the full layout "Quantity" (60 wide), "Stock"
// (150), "Notes" (140), "Units" (80), "Length", "Width", "Ucost", "Nett",
// "Services", "GST", "Total", "Weight" (70), "Container" (120, when asked
// for), "Received", "Order", "Metres", "C Of A" (80), "Itemcode",
// "Delrefoe"; the short layout "Quantity", "Purchase Order", "E.T.A.",
// "Received", "Length", "Width", ("Container",) "Order", "Metres".
void PURCHASEORDERITEMBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::PITEMSLIST& lines, bool shortLayout,
                              bool container, const std::vector<int>& contextGroups);

class PURCHASEORDERITEMS : public peldll::BrowseData {
  Q_OBJECT

 public:
  // lines: the contract's purchase lines (related to the contract on
  // "IPJOBREF").
  PURCHASEORDERITEMS(QObject* owner, didodevo::PITEMSLIST& lines);
  ~PURCHASEORDERITEMS() override;
  bool DeleteOK() override { return false; }

 private:
  didodevo::PITEMSLIST& lines_;
};

class JOBORDERS : public peldll::BrowseData {
  Q_OBJECT

 public:
  JOBORDERS(QObject* owner, std::shared_ptr<didodevo::INVOICE> orders, didodevo::JOB& contract,
            didodevo::CLIENTPARENT& client);
  ~JOBORDERS() override;
  didodevo::INVOICE& orders() const { return *orders_; }

  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  void ViewForm() override;
  bool DeleteOK() override { return false; }
  // "Confirm Remove Selected Order(s) From The Contract".
  Q_INVOKABLE void DELETERECORD();
  void DeleteRecord() override { DELETERECORD(); }
  // "Import Orders": the contract order import dialog, then the list again.
  Q_INVOKABLE void IMPORTORDER();

 private:
  std::shared_ptr<didodevo::INVOICE> orders_;
  didodevo::JOB& contract_;
  didodevo::CLIENTPARENT& client_;
};

class JOBORDERITEM : public peldll::BrowseData {
  Q_OBJECT

 public:
  JOBORDERITEM(QObject* owner, didodevo::DELIVERYLISTPROD& items, bool payments);
  ~JOBORDERITEM() override;
  bool DeleteOK() override { return false; }

 private:
  didodevo::DELIVERYLISTPROD& items_;
};

class CONTRACTSTATS : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  explicit CONTRACTSTATS(JOBDETAILS& owner);
  // Gathers, totals, writes the contract's totals and reloads the window.
  Q_INVOKABLE void CALCULATEBUTTON();
  const ContractStatistics& statistics() const { return stats_; }
  QTableWidget* grid() const { return grid_; }
  // A caption clicked: "Thick" sorts by thickness then name, "Stock" by
  // name then thickness.
  void CAPTIONDOUBLECLICK(int column);
  // A rate typed into "Buy Rate $" or "Sell Rate $" of a row.
  void CELLEDIT(int row, int column);

 private:
  void Show();
  bool showing_ = false;
  JOBDETAILS& owner_;
  didodevo::JOB& contract_;
  QTableWidget* grid_ = nullptr;
  ContractStatistics stats_;
};

}  // namespace didodevo::clients
