/*
 * Adds up the numbers of the selected item records and shows the sums in a column of labels. The
 * constructor does the whole job: it lays out empty labels, takes the record numbers highlighted
 * in the grid, has SumItems total them and writes the formatted results. The totals are a
 * snapshot, so a later change of selection or data does not reach an open dialog.
 */
#include "didodevo/orders/windows/order_item_totals.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "didodevo/business/credit_check.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/grid/glass_grid.h"

namespace didodevo::orders {

namespace {

// A field that does not hold a number counts as 0, so a row with an empty column still adds its
// other columns to the totals.
double NumOf(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

}  // namespace

ItemTotals SumItems(didodevo::DELIVERYLIST& items, const std::vector<uint32_t>& recs) {
  ItemTotals t;
  for (const uint32_t rec : recs) {
    // A record that cannot be reached is left out before it is counted, so selected tells the rows
    // summed, not the rows asked for: three record numbers with one unreachable give 2.
    if (!items.goTo(rec)) continue;
    ++t.selected;
    t.pieces += NumOf(items, "PIECES");
    t.rebatched += NumOf(items, "PIECESRB");
    t.delivered += NumOf(items, "DELIVERED");
    t.metres += NumOf(items, "METRES");
    t.weight += items.WEIGHT();
    t.ncrs += NumOf(items, "STATRB");
    t.debit += NumOf(items, "DEBIT");
    t.nett += NumOf(items, "NETT");
    t.services += NumOf(items, "SERVICES");
    t.order = NumOf(items, "ORDER");
  }
  return t;
}

ORDERITEMTOTALS::ORDERITEMTOTALS(QObject* owner, grid::GlassGrid& grid) : PelDataDialog(owner, nullptr) {
  setObjectName("ORDERITEMTOTALS");
  setWindowTitle("Order Item Totals");
  auto* form = new QFormLayout;
  // Rows appear in the order of these calls. Each label starts without text, which is what the
  // early return below leaves on show.
  const auto value = [&](const char* caption, const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    form->addRow(caption, l);
    return l;
  };
  MORDER = value("Order : ", "MORDER");
  MPIECES = value("Pieces : ", "MPIECES");
  MREBATCHED = value("Rebatched : ", "MREBATCHED");
  MDELIVERED = value("Delivered : ", "MDELIVERED");
  MMETRES = value("Metres : ", "MMETRES");
  MWEIGHT = value("Weight : ", "MWEIGHT");
  MNCR = value("NCR's : ", "MNCR");
  MDEBIT = value("Debit : $", "MDEBIT");
  MNETT = value("Nett : $", "MNETT");
  MSERVICES = value("Services : $", "MSERVICES");
  MSELECTED = value("Selected : ", "MSELECTED");
  auto* cancel = new peldll::ButtonCancel(this);
  cancel->setObjectName("CANCELBUTTON");
  cancel->setDefault(true);
  connect(cancel, &QPushButton::clicked, this, &ORDERITEMTOTALS::CANCELBUTTON);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(cancel);
  auto* all = new QVBoxLayout(this);
  all->addLayout(form);
  all->addLayout(row);

  // The cast gives null when the grid has no table or one of another type, and the dialog then
  // opens blank like one with no selection.
  auto* items = dynamic_cast<didodevo::DELIVERYLIST*>(grid.server());
  const std::vector<uint32_t> recs = grid.selectedRecnos();
  if (!items || recs.empty()) return;  // nothing selected: every value empty
  const ItemTotals t = SumItems(*items, recs);
  // Zero decimals rounds rather than cuts: 12.6 pieces show as 13, while 12.6 metres show as
  // 12.6000.
  const auto whole = [](double v) { return QString::number(v, 'f', 0); };
  const auto four = [](double v) { return QString::number(v, 'f', 4); };
  const auto money = [](double v) { return QString::number(v, 'f', 2); };
  MORDER->setText(whole(t.order));
  MPIECES->setText(whole(t.pieces));
  MREBATCHED->setText(whole(t.rebatched));
  MDELIVERED->setText(whole(t.delivered));
  MMETRES->setText(four(t.metres));
  MWEIGHT->setText(four(t.weight));
  MNCR->setText(whole(t.ncrs));
  // Without the order-price right the amounts stay empty.
  if (didodevo::USERORDERPRICE()) {
    MDEBIT->setText(money(t.debit));
    MNETT->setText(money(t.nett));
    MSERVICES->setText(money(t.services));
  }
  MSELECTED->setText(whole(t.selected));
}

}  // namespace didodevo::orders
