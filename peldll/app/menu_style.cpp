#include "peldll/app/menu_style.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <algorithm>

#include "peldll/app/colour_schemes.h"
#include "peldll/app/palette.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

constexpr int kTextGap = 7;
constexpr int kShortcutGap = 18;
constexpr int kImageSize = 16;

QColor MenuTextColour() { return ColorFromRgb(SysMenuTextColour()); }

QAction* ActionAt(const QWidget* widget, const QRect& rect) {
  const auto* menu = qobject_cast<const QMenu*>(widget);
  return menu != nullptr ? menu->actionAt(rect.center()) : nullptr;
}

void DrawTick(QPainter* p, int x, int y, const QColor& colour) {
  p->setPen(QPen(colour, 1));
  const QPoint first[] = {{x + 4, y + 7}, {x + 6, y + 9}, {x + 11, y + 4}};
  const QPoint second[] = {{x + 4, y + 8}, {x + 6, y + 10}, {x + 11, y + 5}};
  p->drawPolyline(first, 3);
  p->drawPolyline(second, 3);
}

void DrawText(QPainter* p, const QRect& rc, int flags, const QString& text, const QColor& colour, bool embossed,
              const QPalette& pal) {
  if (embossed) {
    p->setPen(pal.color(QPalette::Base));
    p->drawText(rc.translated(1, 2), flags, text);
    p->setPen(pal.color(QPalette::Disabled, QPalette::Text));
  } else {
    p->setPen(colour);
  }
  p->drawText(rc, flags, text);
}

class MenuProxyStyle : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                   const QWidget* widget) const override {
    const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || mi == nullptr) {
      QProxyStyle::drawControl(element, option, p, widget);
      return;
    }
    p->save();
    const QRect rc = mi->rect;
    const int fontHeight = QFontMetrics(mi->font).height();
    const int column = ImageColumnWidth(fontHeight);
    const int menuColour = MenuBackgroundColour();
    QColor text = MenuTextColour();
    QColor back = ColorFromRgb(G4ToRGBBackTab(menuColour, 1.15));
    if (QAction* action = ActionAt(widget, rc)) {
      bool ok = false;
      uint own = action->property(kItemTextColour).toUInt(&ok);
      if (ok) text = ColorFromRgb(own);
      uint ownBack = action->property(kItemBackColour).toUInt(&ok);
      if (ok && ownBack != 0) back = ColorFromRgb(ownBack);
    }
    p->fillRect(rc, back);
    p->fillRect(QRect(rc.left(), rc.top(), column, rc.height()), G4ToColor(menuColour));

    if (mi->menuItemType == QStyleOptionMenuItem::Separator) {
      int y = rc.top() + rc.height() / 2;
      p->setPen(QPen(MenuTextColour(), 1));
      p->drawLine(rc.left() + column, y, rc.right(), y);
      p->restore();
      return;
    }

    const bool selected = mi->state & State_Selected;
    const bool disabled = !(mi->state & State_Enabled);
    const bool checked = mi->checkType != QStyleOptionMenuItem::NotCheckable && mi->checked;
    if (selected && !disabled) {
      p->setPen(QPen(MenuTextColour(), 1));
      p->setBrush(Qt::white);
      p->drawRect(rc.adjusted(0, 0, -1, -1));
    }

    const int itemHeight = MenuItemHeight(fontHeight);
    int x = rc.left() + 3 + std::max(0, (column - 24) / 2);
    int y = rc.top() + 3 + std::max(0, (itemHeight - 22) / 2);
    if (checked) {
      p->setPen(QPen(disabled ? mi->palette.color(QPalette::Disabled, QPalette::Text) : MenuTextColour(), 1));
      p->setBrush(disabled ? mi->palette.color(QPalette::Button) : QColor(Qt::white));
      p->drawRect(x - 2, y - 2, kImageSize + 3, kImageSize + 3);
    }
    if (!mi->icon.isNull()) {
      QPixmap image = mi->icon.pixmap(kImageSize, kImageSize, disabled ? QIcon::Disabled : QIcon::Normal);
      if (selected && !checked && !disabled) {
        QImage shadow = image.toImage();
        for (int sy = 0; sy < shadow.height(); ++sy) {
          for (int sx = 0; sx < shadow.width(); ++sx) {
            QColor c = shadow.pixelColor(sx, sy);
            if (c.alpha() > 0) shadow.setPixelColor(sx, sy, QColor(128, 128, 128, c.alpha()));
          }
        }
        p->drawImage(x + 1, y + 1, shadow);
        --x;
        --y;
      }
      p->drawPixmap(x, y, image);
    }
    if (checked) {
      DrawTick(
          p, x, y,
          disabled ? mi->palette.color(QPalette::Disabled, QPalette::Text) : mi->palette.color(QPalette::WindowText));
    }

    QFont font = mi->font;
    font.setBold((SysMenuTextBold() && !disabled) || mi->menuItemType == QStyleOptionMenuItem::DefaultItem);
    p->setFont(font);
    QRect textRect(rc.left() + column + kTextGap, rc.top(), rc.width() - column - kTextGap - kShortcutGap, rc.height());
    const bool embossed = disabled && !selected;
    // Whatever a scheme pairs, the caption keeps 4.5:1 against what it is on.
    const QColor colour = disabled ? mi->palette.color(QPalette::Disabled, QPalette::Text)
                                   : ReadableText(text, selected ? QColor(Qt::white) : back);
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    QString caption = mi->text;
    int tab = caption.indexOf('\t');
    if (tab >= 0) {
      QString keys = QString::fromStdString(runtime::Proper(caption.mid(tab + 1).toStdString()));
      DrawText(p, textRect, flags | Qt::AlignLeft, caption.left(tab), colour, embossed, mi->palette);
      DrawText(p, textRect, flags | Qt::AlignRight, keys, colour, embossed, mi->palette);
    } else {
      DrawText(p, textRect, flags | Qt::AlignLeft, caption, colour, embossed, mi->palette);
    }
    if (mi->menuItemType == QStyleOptionMenuItem::SubMenu) {
      QStyleOption arrow = *mi;
      arrow.rect = QRect(rc.right() - 14, rc.top(), 12, rc.height());
      arrow.palette.setColor(QPalette::ButtonText, colour);
      proxy()->drawPrimitive(PE_IndicatorArrowRight, &arrow, p, widget);
    }
    p->restore();
  }

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || mi == nullptr) return QProxyStyle::sizeFromContents(type, option, size, widget);
    if (mi->menuItemType == QStyleOptionMenuItem::Separator) return QSize(10, 3);
    QFont font = mi->font;
    font.setBold(true);
    QFontMetrics fm(font);
    QString caption = mi->text;
    caption.replace('\t', "    ");
    int w = ImageColumnWidth(fm.height()) + kTextGap + fm.horizontalAdvance(QString(caption).remove('&')) + 13;
    if (mi->menuItemType == QStyleOptionMenuItem::SubMenu) w += 14;
    return QSize(w, MenuItemHeight(fm.height()));
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_MenuHMargin || metric == PM_MenuVMargin) return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

}  // namespace

int ImageColumnWidth(int fontHeight) { return std::max(fontHeight, 24); }
int MenuItemHeight(int fontHeight) { return std::max(fontHeight, 22); }

QStyle* MenuStyle() {
  static QPointer<MenuProxyStyle> style;
  if (style.isNull()) {
    style = new MenuProxyStyle();
    style->setParent(qApp);
  }
  return style.data();
}

}  // namespace peldll
