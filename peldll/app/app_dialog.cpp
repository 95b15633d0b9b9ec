#include "peldll/app/app_dialog.h"

#include <QFontMetrics>

#include "peldll/app/colour_schemes.h"
#include "peldll/app/palette.h"

namespace peldll {

int UnitsX(int units) { return units * 3 / 2; }
int UnitsY(int units) { return units * 13 / 8; }

AppDialog::AppDialog(QWidget* owner) : QDialog(owner), moduleId_(ModuleID()) {
  const int window = SysModuleColour().window;
  if (window != 0) {
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, G4ToBackTab(window));
    setPalette(pal);
    setAutoFillBackground(true);
  }
}

void AppDialog::Place(QWidget* child, int x, int y, int w, int h) const {
  child->setGeometry(UnitsX(x), UnitsY(y), UnitsX(w), UnitsY(h));
}

void AppDialog::SizeInUnits(int w, int h) { setFixedSize(UnitsX(w), UnitsY(h)); }

}  // namespace peldll
