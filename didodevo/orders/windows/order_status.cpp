/*
 * Adds up an order's glass and edgework and shows the result on a page when its button is clicked.
 * The click reads the order number from the page's record, a free function walks the items and
 * their services in tables of its own, and the page turns the returned totals into text.
 */
#include "didodevo/orders/windows/order_status.h"

#include <QGridLayout>
#include <QPushButton>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

namespace {

// Day and month are padded to two digits, so 5 March 2024 reads 05/03/2024; a blank date gives an
// empty text.
QString DateText(runtime::Date d) {
  if (d.isBlank()) return {};
  return QString("%1/%2/%3").arg(d.day(), 2, 10, QChar('0')).arg(d.month(), 2, 10, QChar('0')).arg(d.year());
}
}  // namespace

StatusTotals OrderStatusTotals(double order) {
  StatusTotals t;
  didodevo::DELIVERYLIST items;
  didodevo::DELSERV services;
  if (order == 0 || !items.setOrder("DORDER") || !items.seek(runtime::Value(order))) return t;
  (void)services.setOrder("DELSERV");
  // Relies on the tag keeping an order's items together: the walk ends at the first item of
  // another order.
  for (; !items.eof() && Num(items.fieldGet("ORDER")) == order; items.skip(1)) {
    const runtime::Value cut = items.fieldGet("CUTDATE");
    const runtime::Value tbd = items.fieldGet("TBDDATE");
    // Date and station are overwritten on each pass, so the last item decides them. They stand
    // before the CUTFLAG test, so a flagged item still counts here though its pieces do not.
    t.cut = didodevo::DateOf(cut);
    t.despatch = didodevo::DateOf(tbd);
    t.station = Num(items.fieldGet("STATCURR")) == 0 ? "NIL" : runtime::Trim(items.SHOWSTATION("STATCURR"));
    const runtime::Value head = items.fieldGet("CUTFLAG");
    if (head.isLogic() && head.logic()) continue;
    const double pieces = Num(items.fieldGet("PIECES"));
    const double metres = Num(items.fieldGet("METRES"));
    // Toughened is tested first, so a laminated item with a nonzero TOUGHSTAT goes into slot 2 and
    // not into slot 1.
    const int kind = Num(items.fieldGet("TOUGHSTAT")) != 0 ? 2 : items.DETECTLAMI() ? 1 : 0;
    t.pieces[kind] += pieces;
    t.metres[kind] += metres;
    const double delref = Num(items.fieldGet("DELREF"));
    // The services tag is searched by text, so the number is first turned into a key eight
    // characters wide.
    if (!services.seek(runtime::Value(runtime::Str(delref, 8)))) continue;
    for (; !services.eof() && Num(services.fieldGet("DELREF")) == delref; services.skip(1)) {
      const int edges = static_cast<int>(Num(services.fieldGet("EDGES")));
      if (edges == 0 || Num(services.fieldGet("SERVCOST")) == 0) continue;
      // Each charged edge service counts the item's pieces again: 3 pieces with two such services
      // add 6 to the edgework pieces.
      t.metres[3] += EdgeMetres(edges, Num(items.fieldGet("LENGTH")), Num(items.fieldGet("WIDTH"))) * pieces;
      t.pieces[3] += pieces;
    }
  }
  return t;
}

ORDERSTATUS::ORDERSTATUS(peldll::PageOf page) : PelDataWindow(page) {
  auto* g = new QGridLayout(this);
  const auto shown = [this](const char* name) {
    auto* l = new peldll::PelFixedTextBL(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setMinimumWidth(90);
    return l;
  };
  const auto label = [this](const char* t) { return new peldll::PelFixedText(this, QString::fromLatin1(t)); };
  MCUT = shown("MCUT");
  MSTATION = shown("MSTATION");
  MDESPATCH = shown("MDESPATCH");
  g->addWidget(label("Cut On:"), 0, 0);
  g->addWidget(MCUT, 0, 1);
  g->addWidget(label("Current Station:"), 1, 0);
  g->addWidget(MSTATION, 1, 1, 1, 2);
  g->addWidget(label("Scheduled Despatch:"), 2, 0);
  g->addWidget(MDESPATCH, 2, 1);
  g->addWidget(label("Glass:"), 3, 0);
  g->addWidget(label("Pieces"), 3, 1);
  g->addWidget(label("Square Metres"), 3, 2);
  const char* names[4] = {"Annealed:", "Laminated:", "Toughened:", "Edgework:"};
  for (int i = 0; i < 4; ++i) {
    // The glass kinds take rows 4 to 6 and edgework row 8, as row 7 holds the second heading.
    const int row = i < 3 ? 4 + i : 8;
    MGP[i] = shown(QString("MGP%1").arg(i + 1).toLatin1().constData());
    MGSM[i] = shown(QString("MGSM%1").arg(i + 1).toLatin1().constData());
    g->addWidget(label(names[i]), row, 0);
    g->addWidget(MGP[i], row, 1);
    g->addWidget(MGSM[i], row, 2);
  }
  g->addWidget(label("Services:"), 7, 0);
  g->addWidget(label("Lineal Metres"), 7, 2);
  auto* calc = new QPushButton("Calculate", this);
  calc->setObjectName("CALCBUTTON");
  g->addWidget(calc, 9, 2);
  g->setRowStretch(10, 1);
  connect(calc, &QPushButton::clicked, this, &ORDERSTATUS::CALCBUTTON);
  for (int i = 0; i < 4; ++i) {
    MGP[i]->setText("0");
    MGSM[i]->setText("0");
  }
  PostInit();
}

void ORDERSTATUS::CALCBUTTON() {
  // Without a record the figures already shown stay.
  if (!server() || server()->eof()) return;
  const StatusTotals t = OrderStatusTotals(Num(server()->fieldGet("ORDER")));
  MCUT->setText(DateText(t.cut));
  MSTATION->setText(QString::fromStdString(t.station));
  MDESPATCH->setText(DateText(t.despatch));
  for (int i = 0; i < 4; ++i) {
    MGP[i]->setText(QString::number(t.pieces[i], 'f', 0));
    MGSM[i]->setText(QString::number(t.metres[i], 'f', 6));
  }
}

}  // namespace didodevo::orders
