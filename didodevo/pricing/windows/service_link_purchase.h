#pragma once
// SERVICELINKFORMPO: the dialog in which a service line is added to a
// purchase-order item, or one of its lines changed, in DELSERVP. A
// purchase line carries no production data (no station, priority or cut
// sizes); its cost goes into the item's services amount, with the item's
// tax and total worked out again. The unit cost is typed: purchase prices
// are not the sales price book's.
//
// The form holds its own records, by column names: the lines in a table of
// its own ("DELSERVP.DBF": DELREF, SERVICEREF, SERVCOST, UNITS, EDGES,
// COST, COMMENTS, COMMENT2, LNOLABEL), the item (DELREF, QUANT, LENGTH,
// WIDTH, CREDIT, SERVICES, GSTRATE, GSTCR, ITOTAL) and the purchase-order
// header in tables made for it, never its opener's: the list that opened
// it may move, or close, while it is open.
#include <functional>
#include <memory>
#include <string>

#include "didodevo/data/services/service.h"
#include "didodevo/pricing/windows/service_link.h"
#include "didodevo/pricing/windows/service_link_base.h"
#include "helpers/pel3dll/scoped_change.h"

namespace didodevo::pricing {

// A purchase item's tax and total after its credit or services change:
// tax (credit + services) x rate / 100 in cents, 0 with no rate or nothing
// to tax; total credit + services + tax.
struct PoItemTotals {
  double gst = 0;
  double total = 0;
};
PoItemTotals PoItemBalance(double credit, double services, double gstRate);

// The re-total of the item's purchase order, joined to the change that
// writes one of its service lines (the item and the order held in it): the
// line never stands without its order's totals. False ends the change.
using PoRetotal = std::function<bool(pel3dll::ScopedChange& change)>;
// Writes out what change wrote into lines and item so far and runs retotal
// in it. False when either failed (the change ended).
bool RetotalIn(pel3dll::ScopedChange& change, xbase::Table& lines, xbase::Table& item, const PoRetotal& retotal);

// The item and order a line's form (or a delete) writes on, in tables of
// their own: keep owns them, retotal (when given) re-totals the order over
// them in the same change.
struct PoItemRecords {
  std::shared_ptr<void> keep;
  xbase::Table* item = nullptr;
  xbase::Table* header = nullptr;
  PoRetotal retotal;
};
// Plain tables of their own on the records item and header stand on, with
// no re-total.
PoItemRecords PlainItemRecords(xbase::Table& item, xbase::Table& header);

class SERVICELINKFORMPO : public SERVICELINKFORM {
  Q_OBJECT

 public:
  // line: the record of the line to change in DELSERVP (adding: 0);
  // records: the item and its order, the form's own.
  SERVICELINKFORMPO(QObject* owner, bool adding, uint32_t line, PoItemRecords records);
  ~SERVICELINKFORMPO() override;

  void COSTCALCULATE();
  // Purchase lines store no cut sizes: the allowance per edge is 0 here.
  void SETEDGE() override;
  // "Save and Exit" / "Save and Add Another": true when saved; a refusal
  // keeps the form and its values.
  bool SaveButton();
  bool SaveAddButton();
  // The base's empty line, but with no edges chosen and the units comment off.
  void REINIT() override;
  uint32_t savedLine() const { return saved_; }

 signals:
  // A line was written (either save button): the item's and its order's
  // totals are to follow.
  void saved();

 private:
  void ServiceChosen() override;
  // The pieces again, then the cost.
  void Recalculate() override;
  bool SAVEPOSERVICE();
  double ItemNum(const char* column) const;

  bool adding_;
  PoItemRecords records_;
  xbase::Table lines_;
  xbase::Table& item_;
  xbase::Table& header_;
  PoRetotal retotal_;
  uint32_t line_ = 0;
  uint32_t saved_ = 0;
};

}  // namespace didodevo::pricing
