/*
 * Makes and lays out the parts of the band, leaving the caller to fill the values and connect the
 * buttons.
 */
#include "didodevo/orders/windows/details_band.h"

#include <algorithm>

#include "peldll/windows/styled_labels.h"

namespace didodevo::orders {

QLabel* BandValue(QWidget* parent, const char* name) {
  auto* l = new peldll::PelFixedTextBL(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setMinimumWidth(80);
  return l;
}

int PlaceBandColumns(QGridLayout* band, int firstRow, const BandColumn& dates, const BandColumn& people,
                     const BandColumn& money) {
  // The longest column sets the height: with firstRow 1 and columns of 3, 5 and 2 pairs, rows 1 to
  // 5 are used and 6 is returned.
  const size_t rows = std::max({dates.size(), people.size(), money.size()});
  for (size_t i = 0; i < rows; ++i) {
    const int row = firstRow + static_cast<int>(i);
    int column = 0;
    for (const BandColumn* c : {&dates, &people, &money}) {
      if (i < c->size()) {
        band->addWidget((*c)[i].first, row, column);
        band->addWidget((*c)[i].second, row, column + 1);
      }
      // Moves on even when the column has run out, so the later columns keep their places.
      column += 2;
    }
  }
  return firstRow + static_cast<int>(rows);
}

QPushButton* BandButton(QWidget* parent, const char* caption, const char* name, const char* tip) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  if (*tip != '\0') b->setToolTip(tip);
  return b;
}

QVBoxLayout* BandButtons(std::initializer_list<QPushButton*> buttons) {
  auto* side = new QVBoxLayout;
  for (QPushButton* b : buttons) {
    // Qt makes a push button in a dialog auto-default, so it could take Enter from the window's
    // own default button.
    b->setAutoDefault(false);
    side->addWidget(b);
  }
  side->addStretch();
  return side;
}

}  // namespace didodevo::orders
