#include "peldll/windows/icon_buttons.h"

namespace peldll {

HBLighGray::HBLighGray(QWidget* owner, const QString& caption) : HoverButton(owner, caption) {
  SetBackgroundHoverColor(QColor(223, 223, 223));
}

hPBOk::hPBOk(QWidget* owner, const QString& caption) : HBLighGray(owner, caption) {
  TextColorHover = QColor(0, 150, 10);
}
hPBCancel::hPBCancel(QWidget* owner, const QString& caption) : HBLighGray(owner, caption) {
  TextColorHover = QColor(150, 0, 10);
}
hPBAdd::hPBAdd(QWidget* owner, const QString& caption) : HBLighGray(owner, caption) {
  TextColorHover = QColor(0, 0, 160);
}
hPBDelete::hPBDelete(QWidget* owner, const QString& caption) : HBLighGray(owner, caption) {
  TextColorHover = QColor(210, 0, 0);
}
hPBPrint::hPBPrint(QWidget* owner, const QString& caption) : HBLighGray(owner, caption) {
  TextColorHover = QColor(0, 0, 255);
}

}  // namespace peldll
