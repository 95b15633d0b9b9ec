#pragma once
// ORDERSTATUS: the "Status" page of the order details window. On Calculate
// it shows where the order stands (the cut date, current station and
// scheduled despatch of the order's last item) and the pieces and square
// metres of annealed, laminated and toughened glass with the pieces and
// lineal metres of edgework. It writes nothing.
#include <QLabel>
#include <string>

#include "didodevo/orders/edge_metres.h"
#include "peldll/windows/pel_data_window.h"
#include "platform/runtime/date.h"

namespace didodevo::orders {

struct StatusTotals {
  runtime::Date cut, despatch;
  std::string station;
  double pieces[4] = {0, 0, 0, 0};  // annealed, laminated, toughened, edgework
  double metres[4] = {0, 0, 0, 0};  // square metres; lineal metres for edgework
};
// The totals of an order's items (tag "DORDER") and their services.
StatusTotals OrderStatusTotals(double order);

class ORDERSTATUS : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  explicit ORDERSTATUS(peldll::PageOf page);
  void GetData() override {}
  Q_INVOKABLE void CALCBUTTON();

  QLabel *MCUT = nullptr, *MSTATION = nullptr, *MDESPATCH = nullptr;
  QLabel* MGP[4] = {};
  QLabel* MGSM[4] = {};
};

}  // namespace didodevo::orders
