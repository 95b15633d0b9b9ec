#include "quillet/edit_buttons.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "platform/runtime/strfuncs.h"
#include "quillet/quillet_edit.h"

namespace quil {

namespace {

QPixmap Canvas(int w, int h) {
  QPixmap p(w, h);
  p.fill(QColor(212, 208, 200));
  return p;
}

QPixmap Calculator(bool down) {
  QPixmap pm = Canvas(30, 20);
  QPainter p(&pm);
  const int d = down ? 1 : 0;
  p.setPen(QColor(60, 60, 60));
  p.setBrush(QColor(236, 236, 230));
  p.drawRoundedRect(QRect(8 + d, 1 + d, 13, 17), 2, 2);
  p.setBrush(QColor(150, 190, 150));
  p.drawRect(QRect(10 + d, 3 + d, 9, 3));
  p.setBrush(QColor(70, 70, 90));
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) p.drawRect(QRect(10 + d + c * 3, 8 + d + r * 3, 1, 1));
  }
  return pm;
}

QPixmap CalendarLeaf(bool down) {
  QPixmap pm = Canvas(26, 21);
  QPainter p(&pm);
  const int d = down ? 1 : 0;
  p.setPen(QColor(60, 60, 60));
  p.setBrush(Qt::white);
  p.drawRect(QRect(5 + d, 3 + d, 15, 15));
  p.setBrush(QColor(190, 40, 40));
  p.drawRect(QRect(5 + d, 3 + d, 15, 4));
  p.setPen(QColor(90, 90, 90));
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) p.drawPoint(8 + d + c * 3, 10 + d + r * 3);
  }
  return pm;
}

QPixmap Folder(bool down) {
  QPixmap pm = Canvas(22, 21);
  QPainter p(&pm);
  const int d = down ? 1 : 0;
  p.setPen(QColor(120, 90, 20));
  p.setBrush(QColor(240, 200, 80));
  QPainterPath path;
  path.moveTo(3 + d, 6 + d);
  path.lineTo(8 + d, 6 + d);
  path.lineTo(10 + d, 8 + d);
  path.lineTo(18 + d, 8 + d);
  path.lineTo(18 + d, 17 + d);
  path.lineTo(3 + d, 17 + d);
  path.closeSubpath();
  p.drawPath(path);
  return pm;
}

QPixmap Magnifier(bool down) {
  QPixmap pm = Canvas(22, 21);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const int d = down ? 1 : 0;
  p.setPen(QPen(QColor(50, 50, 50), 2));
  p.setBrush(QColor(200, 225, 245));
  p.drawEllipse(QRect(4 + d, 3 + d, 9, 9));
  p.drawLine(12 + d, 12 + d, 17 + d, 17 + d);
  return pm;
}

}  // namespace

QPixmap LibraryPicture(const std::string& name) {
  const std::string n = runtime::Upper(runtime::AllTrim(name));
  if (n == "QUIL_CALCUP" || n == "QUIL_CALCDN") return Calculator(n == "QUIL_CALCDN");
  if (n == "QUIL_CALUP" || n == "QUIL_CALDN") return CalendarLeaf(n == "QUIL_CALDN");
  if (n == "QUIL_FOLDUP" || n == "QUIL_FOLDDN") return Folder(n == "QUIL_FOLDDN");
  if (n == "QUIL_MAGNIFUP" || n == "QUIL_MAGNIFDN") return Magnifier(n == "QUIL_MAGNIFDN");
  return {};
}

SLEButton::SLEButton(quillet* edit, const QPixmap& picture)
    : QToolButton(edit), edit_(edit), width_(picture.width() + 8) {
  setIcon(QIcon(picture));
  setIconSize(picture.size());
  setCursor(Qt::ArrowCursor);
  setFocusPolicy(Qt::NoFocus);
  setAutoRaise(false);
  connect(this, &QToolButton::clicked, this, [this] { edit_->ButtonClicked(); });
}

wmBitmapButton::wmBitmapButton(QWidget* owner, const QString& caption) : QPushButton(caption, owner) {}

void wmBitmapButton::mousePressEvent(QMouseEvent* event) {
  if (LTWOSTATE) {
    if (!LDOWN) {
      LINSTATE = true;
      LDOWN = true;
    }
  } else {
    LDOWN = true;
  }
  update();
  QPushButton::mousePressEvent(event);
}

void wmBitmapButton::mouseReleaseEvent(QMouseEvent* event) {
  if (LTWOSTATE) {
    if (LINSTATE) {
      LINSTATE = false;
    } else {
      LDOWN = false;
    }
  } else {
    LDOWN = false;
  }
  update();
  QPushButton::mouseReleaseEvent(event);
}

void wmBitmapButton::paintEvent(QPaintEvent* event) {
  const QPixmap& pm = LDOWN ? HBITMAPDOWN : HBITMAPUP;
  if (pm.isNull()) {
    QPushButton::paintEvent(event);
    return;
  }
  QPainter p(this);
  p.drawPixmap(rect(), pm);
}

wmNewBitmapButton::wmNewBitmapButton(QWidget* owner, const QString& caption) : QPushButton(caption, owner) {}

bool wmNewBitmapButton::AssignBitmap(const std::string& name) {
  if (runtime::AllTrim(name).empty()) return false;
  QPixmap pm = lUseResource ? LibraryPicture(name) : QPixmap(QString::fromStdString(runtime::Trim(name) + ".bmp"));
  if (pm.isNull()) return false;
  return AssignBitmap(pm);
}

bool wmNewBitmapButton::AssignBitmap(const QPixmap& picture) {
  if (picture.isNull()) return false;
  setText(QString());
  setIcon(QIcon(picture));
  setIconSize(picture.size());
  return true;
}

bool wmNewBitmapButton::AssignIcon(const std::string& name) {
  const QPixmap picture = LibraryPicture(runtime::AllTrim(name));
  if (picture.isNull()) return false;
  setText(QString());
  setIcon(QIcon(picture));
  setIconSize(picture.size());
  return true;
}

namespace {
std::string WithEnding(const std::string& name, const char* ending) {
  const std::string trimmed = runtime::AllTrim(name);
  return (trimmed.size() >= 2 ? trimmed.substr(0, trimmed.size() - 2) : trimmed) + ending;
}
}  // namespace

SLEButtonOld::SLEButtonOld(quillet* edit, const std::string& picture) : wmBitmapButton(edit), edit_(edit) {
  HBITMAPUP = LibraryPicture(WithEnding(picture, "UP"));
  HBITMAPDOWN = LibraryPicture(WithEnding(picture, "DN"));
  if (!HBITMAPUP.isNull()) resize(HBITMAPUP.size());
  setCursor(Qt::ArrowCursor);
  setFocusPolicy(Qt::NoFocus);
}

void SLEButtonOld::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) lPressed = true;
  wmBitmapButton::mousePressEvent(event);
}

void SLEButtonOld::mouseReleaseEvent(QMouseEvent* event) {
  const bool open = lPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  lPressed = false;
  wmBitmapButton::mouseReleaseEvent(event);
  if (open && edit_ != nullptr) edit_->ButtonClicked();
}

}  // namespace quil
