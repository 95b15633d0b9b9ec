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
#include <string>

#include "didodevo/data/production/runarea.h"
#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

enum class OpenOrders { kNotDelivered = 1, kDeliveredNotInvoiced = 2, kNotInvoiced = 3 };

struct OpenOrdersCriteria {
  OpenOrders kind = OpenOrders::kNotDelivered;
  runtime::Date start, end;  // not invoiced: not used
  runtime::Array areas;      // the chosen areas; empty: every area
  int scope = 1;             // 1 all, 2 on a running sheet, 3 on none
};

const peldll::ReportStructure& OpenOrdersShape();
peldll::ReportRows RunOpenOrders(const OpenOrdersCriteria& criteria, const peldll::RunProgress& progress);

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
