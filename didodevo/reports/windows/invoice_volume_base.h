#pragma once
// REPINVVOLBASE: the base of the order volume report windows (the invoice
// and production volumes, the work in progress): their grid of one row per
// order with its client, dates, value, tax, the volume and units of its
// items and the client's sales team member; a row opens its order on the
// Items page; the graph charts a quantity per day, one series per sales
// team member. The rows print through the work table REPSALES.
#include "didodevo/reports/invoice_volume_shape.h"
#include "didodevo/reports/windows/sales_report_base.h"

namespace didodevo::reports {

class REPINVVOLBASE : public SalesReportBase {
  Q_OBJECT

 public:
  explicit REPINVVOLBASE(QObject* owner = nullptr);

  // The column structure set and the grid made; its in-memory table.
  xbase::MemTable* BROWSERCREATE2();
  // The order of the current row in the order window's Items page; nothing
  // when there is no row or the order is gone.
  Q_INVOKABLE QWidget* CDCORDER();
  // The chart of Value, Volume or Units per day, a series per team member.
  Q_INVOKABLE void GraphButton() override;

 protected:
  // The grid's context menu: "Order".
  void SetOrderMenu();
  // The date column the graph labels by: PRINTEDC (into production) or
  // PRINTEDI (invoiced), with its heading.
  virtual bool GraphByProduction() const { return false; }
};

}  // namespace didodevo::reports
