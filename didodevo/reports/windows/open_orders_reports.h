#pragma once
// The orders still open at the end of their road, one row an order with its
// client, area, dates, balance, pieces, square metres and glass weight:
//  - REPNOTDELIVEREDORDERS ("Orders Not Delivered", "repuao"): docketed
//    orders due in the period and not yet delivered (not yet into despatch
//    where their area counts that);
//  - REPORDERSDNINVOICED ("Orders Delivered Not Invoiced", "repuio"):
//    delivered in the period and not invoiced;
//  - REPORDERSNOTINVOICED ("Orders Not Invoiced", "repuio"): docketed and
//    not invoiced, by client.
// The chosen delivery areas and running-sheet scope limit them; they print
// through REPUAO. Reading changes nothing.
#include "didodevo/reports/open_orders_run.h"
#include "peldll/reports/report_centre.h"

namespace didodevo::reports {

class REPNOTDOBASE : public peldll::ReportCentre {
  Q_OBJECT

 public:
  REPNOTDOBASE(QObject* owner, OpenOrders kind, const char* caption, const char* layout);
  void ProcessButton() override;
  bool PrintReport(int mode) override;
  OpenOrdersCriteria Criteria();
  // A row's order (a double click, or the grid's "Order").
  Q_INVOKABLE QWidget* CDCORDER();

 protected:
  RUNAREA oRunArea;
  OpenOrders nReportKind;
};

class REPNOTDELIVEREDORDERS : public REPNOTDOBASE {
  Q_OBJECT

 public:
  explicit REPNOTDELIVEREDORDERS(QObject* owner = nullptr);
};

class REPORDERSDNINVOICED : public REPNOTDOBASE {
  Q_OBJECT

 public:
  explicit REPORDERSDNINVOICED(QObject* owner = nullptr);
};

class REPORDERSNOTINVOICED : public REPNOTDOBASE {
  Q_OBJECT

 public:
  explicit REPORDERSNOTINVOICED(QObject* owner = nullptr);
};

}  // namespace didodevo::reports
