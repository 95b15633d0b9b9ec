#include "platform/gui/dialog_units.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QRadioButton>
#include <QLayout>
#include <QMdiArea>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gui/shell_frame.h"

namespace gui {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kGap = 4;  // pixels kept between a label and the control after it

bool SameRow(const QRect& a, const QRect& b) { return a.top() < b.bottom() && b.top() < a.bottom(); }

int TextWidth(const QLabel* label) {
  QString text = label->text();
  if (label->buddy() != nullptr) text.remove('&');
  const QMargins m = label->contentsMargins();
  return QFontMetrics(label->font()).horizontalAdvance(text) + 2 * label->margin() + m.left() + m.right() + 1;
}

void FitRow(QWidget* parent) {
  if (parent->layout() != nullptr) return;
  std::vector<QWidget*> children;
  for (QWidget* w : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!w->isWindow()) children.push_back(w);
  }
  std::sort(children.begin(), children.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
  for (QWidget* w : children) {
    // Labels, and check boxes and radio buttons, which carry captions too.
    QWidget* label = nullptr;
    int need = 0;
    bool rightAligned = false;
    if (auto* l = qobject_cast<QLabel*>(w)) {
      if (l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text())) continue;
      label = l;
      need = TextWidth(l);
      rightAligned = (l->alignment() & Qt::AlignRight) != 0;
    } else if (qobject_cast<QCheckBox*>(w) != nullptr || qobject_cast<QRadioButton*>(w) != nullptr) {
      label = w;
      need = w->sizeHint().width();
      rightAligned = w->layoutDirection() == Qt::RightToLeft;
    } else {
      continue;
    }
    if (need <= label->width()) continue;
    const QRect before = label->geometry();
    // A right-aligned caption grows to the left first, into free room.
    if (rightAligned) {
      int limit = kGap;
      for (QWidget* prev : children) {
        if (prev != label && prev->geometry().right() < before.left() && SameRow(prev->geometry(), before)) {
          limit = std::max(limit, prev->geometry().right() + kGap);
        }
      }
      const int grow = std::clamp(need - before.width(), 0, std::max(0, before.left() - limit));
      label->setGeometry(before.left() - grow, before.top(), before.width() + grow, before.height());
    }
    if (need <= label->width()) continue;
    label->resize(need, label->height());
    // The controls to its right on its row move along as far as needed.
    int right = label->geometry().right() + kGap;
    for (QWidget* next : children) {
      if (next == label || next->x() < before.right() || !SameRow(next->geometry(), before)) continue;
      if (next->x() < right) next->move(right, next->y());
      right = std::max(right, next->geometry().right() + kGap);
    }
  }
  const QRect used = parent->childrenRect();
  if (used.right() + kGap > parent->width()) {
    const int width = used.right() + kGap * 2;
    if (parent->minimumWidth() == parent->maximumWidth()) {
      parent->setFixedWidth(width);
    } else {
      parent->resize(width, parent->height());
    }
  }
}

}  // namespace

DialogUnits UnitsOf(const QFont& font) {
  const QFontMetricsF fm(font);
  DialogUnits u;
  u.x = fm.horizontalAdvance(QString::fromLatin1(kAlphabet)) / 52.0 / 4.0;
  u.y = fm.height() / 8.0;
  return u;
}

DialogUnits UnitsOf() { return UnitsOf(QApplication::font()); }

DialogUnits FitUnits(DialogUnits units, double width, double height, const QSize& room) {
  if (room.width() > 0 && width > 0) units.x = std::min(units.x, room.width() / width);
  if (room.height() > 0 && height > 0) units.y = std::min(units.y, room.height() / height);
  return units;
}

QSize ChildWindowRoom() {
  // What a frame's title bar and borders take, about.
  const QSize borders(16, 40);
  if (ShellFrame* shell = ShellFrame::current(); shell != nullptr && shell->isVisible()) {
    return shell->mdiArea()->viewport()->size() - borders;
  }
  if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableSize() - borders;
  return QSize();
}

QRect UnitsRect(const DialogUnits& units, double x, double y, double w, double h) {
  return QRect(static_cast<int>(std::lround(x * units.x)), static_cast<int>(std::lround(y * units.y)),
               static_cast<int>(std::lround(w * units.x)), static_cast<int>(std::lround(h * units.y)));
}

void FitLabels(QWidget* window) {
  FitRow(window);
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isWindow() && !w->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).isEmpty()) FitRow(w);
  }
}

void FitEditText(QLineEdit* edit, const QString& sample, int smallest) {
  const int frame = 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
  const QMargins m = edit->textMargins();
  const int room = edit->width() - frame - m.left() - m.right() - 4;  // the edit's own side margins
  QFont f = edit->font();
  while (f.pointSize() > smallest && QFontMetrics(f).horizontalAdvance(sample) > room)
    f.setPointSize(f.pointSize() - 1);
  edit->setFont(f);
}

int TopLevelTitleWidth(const QWidget* window, const QString& title) {
  QFont font = window != nullptr ? window->font() : QApplication::font();
  font.setBold(true);
  const int text = static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(title)));
  // An icon and three buttons, each about a line high and a half, and the margins.
  const int bar = QFontMetricsF(font).height() * 3 / 2;
  return text + 4 * bar + 24;
}

}  // namespace gui
