#include "peldll/app/app_dialog.h"

#include <QFontMetrics>
#include <cmath>

#include "peldll/app/colour_schemes.h"
#include "peldll/app/palette.h"
#include "platform/gui/dialog_units.h"

namespace peldll {

// From the application's font, so that a larger font or screen scale
// gives the controls room for their texts.
int UnitsX(int units) { return static_cast<int>(std::lround(units * gui::UnitsOf().x)); }
int UnitsY(int units) { return static_cast<int>(std::lround(units * gui::UnitsOf().y)); }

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

void AppDialog::showEvent(QShowEvent* event) {
  if (isWindow()) {
    const int wanted = gui::TopLevelTitleWidth(this, windowTitle());
    if (width() < wanted) {
      if (minimumWidth() == maximumWidth()) {
        setFixedWidth(wanted);
      } else {
        resize(wanted, height());
      }
    }
  }
  QDialog::showEvent(event);
}

}  // namespace peldll
