/*
 * Fills five read-only boxes with the supplier prices of the stock record the page stands on;
 * without a record the boxes keep what they show.
 */
#include "didodevo/pricing/windows/stock_supplier.h"

#include <QGridLayout>

#include "peldll/windows/styled_labels.h"

namespace didodevo::pricing {

namespace {

// Captions and columns share the index of boxes, so a kind has to hold the same place in both
// lists.
constexpr const char* kCaptions[5] = {"Cut To Size", "Toughened", "Stock Sheets", "IGU Annealed", "IGU Toughened"};
constexpr const char* kColumns[5] = {"SUPCTS", "SUPTOUGH", "SUPSHEETS", "SUPIGUCTS", "SUPIGUTGH"};

}  // namespace

STOCKSUPPLIER::STOCKSUPPLIER(peldll::PageOf page) : PelDataWindow(page) {
  auto* grid = new QGridLayout(this);
  for (int i = 0; i < 5; ++i) {
    auto* caption = new peldll::PelFixedTextC(this, kCaptions[i]);
    grid->addWidget(caption, 0, i);
    auto* e = new quil::quillet(this);
    e->setObjectName(QStringLiteral("MCTS%1AMT").arg(i + 1));
    // The same spec serves all five boxes and gives them their number format; the values come from
    // kColumns in GetData.
    e->SetFieldSpec({"CTS1", 'N', 10, 2}, "9,999,999.99");
    e->setReadOnly(true);
    boxes[i] = e;
    grid->addWidget(e, 1, i);
  }
  auto* note1 = new peldll::PelFixedTextC(this, "An unusually high price may reflect your price is not set.");
  auto* note2 = new peldll::PelFixedTextC(this, "Please contact your supplier for verification.");
  grid->addWidget(note1, 2, 0, 1, 5);
  grid->addWidget(note2, 3, 0, 1, 5);
  grid->setRowStretch(4, 1);
  PostInit();
}

void STOCKSUPPLIER::GetData() {
  if (!server() || server()->eof()) return;
  for (int i = 0; i < 5; ++i) {
    const int pos = server()->fieldPos(kColumns[i]);
    // A column the table does not have shows as 0, and so does a value that is not a number.
    const runtime::Value v = pos == 0 ? runtime::Value(0.0) : server()->fieldGet(pos);
    boxes[i]->setValue(v.isNumber() ? v.number() : 0.0);
  }
}

}  // namespace didodevo::pricing
