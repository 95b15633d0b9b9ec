#pragma once
// The selection edition's pictures, drawn by the program itself: the logo
// of its About dialog and BMCSLOGO, the company logo bitmap.
#include <QPixmap>
#include <QSize>

namespace didodevo::glassselection {

// Three panes of glass, overlapping on a deep blue tile, at that size.
QPixmap VitraselLogo(QSize size);

// BMCSLOGO: created without arguments, the logo at its own size.
class BMCSLOGO : public QPixmap {
 public:
  static constexpr int kWidth = 186, kHeight = 172;
  BMCSLOGO();
};

}  // namespace didodevo::glassselection
