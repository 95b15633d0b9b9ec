#include "peldll/windows/photo_window.h"

#include <QPainter>
#include <QPixmap>

#include "platform/runtime/strfuncs.h"

namespace peldll {

PHOTO::PHOTO(QWidget* owner, const std::string& fileName)
    : QWidget(owner, Qt::Window), file_(runtime::AllTrim(fileName)) {
  setObjectName("PHOTO");
  setWindowTitle("DataWindow Caption");
  // 199 x 183 dialog units.
  resize(298, 297);
  update();
}

void PHOTO::paintEvent(QPaintEvent*) {
  if (file_.empty()) return;
  const QPixmap picture(QString::fromStdString(file_));
  if (picture.isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(rect(), picture);
}

}  // namespace peldll
