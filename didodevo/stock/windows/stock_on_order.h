#pragma once
// The purchase pages of a stock item: "P.O. - On Order" (STOCKONORDER, the
// item's purchase lines not yet received, latest expected arrival first)
// and "P.O. - Received" (STOCKRECEIVED, those received, latest receipt
// first), on their common base STOCKPORDERS. Each lists the lines of the
// table it is given, already limited to the item; it adds and deletes
// nothing. A double click on the "Purchase Order" column opens that
// purchase order (SHOWPOITEMS), on the "Order" column that order on its
// items (SHOWORDER); on any other column it does nothing.
#include <functional>
#include <memory>
#include <string>

#include "didodevo/data/purchasing/pitems.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::stock {

// The purchase lines in `order` ("stockonorder" or "stockreceived"),
// limited to the keys beginning with `key` (a stock reference as four
// characters), each with its stock item and container related.
std::shared_ptr<didodevo::PITEMSLIST> PurchaseLinesOf(const char* order, const std::string& key);
// The same lines of one stock size: its item's lines with its item code.
std::shared_ptr<didodevo::PITEMSLIST> SizePurchaseLinesOf(const char* order, double productRef, double itemCode);

// The short purchase-line grid: "Quantity" (60 wide), "Purchase Order",
// "E.T.A.", "Received", "Length", "Width", "Container" (120 wide, the
// line's container number), "Order", "Metres".
void PURCHASEORDERITEMBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::PITEMSLIST& lines);

// A purchase order or an order found by number opens on its items through
// the windows' openers asked for by name (didodevo::orders::kOpenPurchaseOrder,
// kOpenOrderNumber).

class STOCKPORDERS : public peldll::BrowseData {
  Q_OBJECT

 public:
  STOCKPORDERS(QObject* owner, std::shared_ptr<didodevo::PITEMSLIST> lines, const char* caption);
  ~STOCKPORDERS() override;
  didodevo::PITEMSLIST& lines() const { return *lines_; }

  // The current line's purchase order: nothing for 0; "Purchase Order : n
  // not found." when the order is gone; else it opens (through the hook).
  Q_INVOKABLE void SHOWPOITEMS();
  // The same for the current line's customer order ("Order : n not found.").
  Q_INVOKABLE void SHOWORDER();
  // A double click elsewhere does nothing.
  void ViewForm() override {}

 private:
  std::shared_ptr<didodevo::PITEMSLIST> lines_;
};

class STOCKONORDER : public STOCKPORDERS {
  Q_OBJECT
 public:
  STOCKONORDER(QObject* owner, std::shared_ptr<didodevo::PITEMSLIST> lines)
      : STOCKPORDERS(owner, std::move(lines), "P.O. - On Order") {}
};

class STOCKRECEIVED : public STOCKPORDERS {
  Q_OBJECT
 public:
  STOCKRECEIVED(QObject* owner, std::shared_ptr<didodevo::PITEMSLIST> lines)
      : STOCKPORDERS(owner, std::move(lines), "P.O. - Received") {}
};

}  // namespace didodevo::stock
