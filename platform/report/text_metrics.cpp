#include "platform/report/text_metrics.h"

#include <QFontMetricsF>

#include <cmath>

namespace report {

QFont MakeFont(const FontSpec& spec) {
  QFont f(QString::fromStdString(spec.family));
  // Points to 0.01 mm: 1 pt = 25.4 / 72 mm.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(spec.size * 25.4 / 72.0 * kUnitsPerMm))));
  f.setBold(spec.bold);
  f.setItalic(spec.italic);
  f.setUnderline(spec.underline);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(false);
  // No ligatures: "ffi" stays three letters, so a PDF's text reads and
  // searches as it was written.
  f.setStyleStrategy(QFont::PreferNoShaping);
  return f;
}

int AlignmentFlags(HAlign align, VAlign valign, bool wrap) {
  int flags = 0;
  switch (align) {
    case HAlign::kLeft:
      flags |= Qt::AlignLeft;
      break;
    case HAlign::kCenter:
      flags |= Qt::AlignHCenter;
      break;
    case HAlign::kRight:
      flags |= Qt::AlignRight;
      break;
  }
  switch (valign) {
    case VAlign::kTop:
      flags |= Qt::AlignTop;
      break;
    case VAlign::kMiddle:
      flags |= Qt::AlignVCenter;
      break;
    case VAlign::kBottom:
      flags |= Qt::AlignBottom;
      break;
  }
  if (wrap) flags |= Qt::TextWordWrap;
  return flags;
}

double TextHeightMm(const FontSpec& spec, double widthMm, const std::string& text, bool wrap) {
  const QFontMetricsF metrics(MakeFont(spec));
  const QRectF box(0, 0, widthMm * kUnitsPerMm, 1e9);
  const QRectF used =
      metrics.boundingRect(box, AlignmentFlags(HAlign::kLeft, VAlign::kTop, wrap), QString::fromStdString(text));
  return used.height() / kUnitsPerMm;
}

}  // namespace report
