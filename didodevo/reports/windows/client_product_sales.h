#pragma once
// REPCUSTPRODSALES ("Client Product Sales"): what one client bought, one row
// per product line (the item's stock text with the thickness in front and
// its toughened form when the item is toughened): the value and area of its
// stock-size items and of its cut-to-size items, the services, the totals,
// the glass weight and the stock used including remakes. It takes the
// client's orders whose invoice was printed in the date range (this month
// at first). A remade item, or any item of a remake (NCR) order, counts only
// in "Stock Used M2"; payment lines are no product and are left out.
//
// REPCUSTPRODSALESSELECTIVE: the same over the orders chosen in the grid of
// the client's orders page (every order of the grid when none is chosen),
// those invoiced in the range (this financial year at first).
//
// Print and Preview copy the grid into REPPSALE and print "reppsale.rpt"
// under the company name, the client's name, the caption and the period.
#include <QPointer>

#include "didodevo/reports/client_product_sales_run.h"
#include "peldll/reports/report_centre.h"

namespace peldll {
class BBROWSERCOLOR;
}

namespace didodevo::reports {

class REPCUSTPRODSALES : public peldll::ReportCentre {
  Q_OBJECT

 public:
  // The client whose sales it reports: its reference and search name, as
  // the client list stood when the window was opened.
  REPCUSTPRODSALES(QObject* owner, double clientRef, const std::string& clientName);

  double clientRef() const { return clientRef_; }
  void ProcessButton() override;
  bool PrintReport(int mode) override;
  // The heading values the print hands the layout (head1 to head4).
  runtime::Array PrintHeadings() const;

 protected:
  double clientRef_ = 0;
  std::string clientName_;
};

class REPCUSTPRODSALESSELECTIVE : public REPCUSTPRODSALES {
  Q_OBJECT

 public:
  REPCUSTPRODSALESSELECTIVE(QObject* owner, double clientRef, const std::string& clientName);

  // The caller's order grid and its table, read at each Process; set before
  // the first. Once the grid is gone a Process does nothing.
  void SETINVOICE(std::shared_ptr<INVOICE> orders, peldll::BBROWSERCOLOR* grid);
  void ProcessButton() override;
  // The orders a Process takes: the grid's chosen rows in the order chosen;
  // with none chosen, every row of the grid is chosen first.
  std::vector<uint32_t> ChosenOrders();

 private:
  std::shared_ptr<INVOICE> orders_;
  QPointer<peldll::BBROWSERCOLOR> grid_;
};

}  // namespace didodevo::reports
