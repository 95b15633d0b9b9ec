#include "platform/report/page_painter.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <numeric>

#include "platform/report/text_metrics.h"
#include "platform/richtext/text_document.h"

namespace report {

namespace {

constexpr double U = kUnitsPerMm;

QRectF Units(const Rect& r) { return QRectF(r.x * U, r.y * U, r.w * U, r.h * U); }

QColor ColorOf(const std::string& c) { return QColor(QString::fromStdString(c.empty() ? "#000000" : c)); }

// The note's own formatting in the box: its point sizes turned into the
// page's units (as MakeFont does), clipped to the box.
void DrawRich(QPainter& p, const TextItem& t) {
  QTextDocument doc;
  doc.setDefaultFont(MakeFont(t.font));
  doc.setDocumentMargin(0);
  (void)richtext::SetStoredText(doc, t.rtf);
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!f.isValid()) continue;
      QTextCharFormat format = f.charFormat();
      const double points = format.fontPointSize() > 0 ? format.fontPointSize() : t.font.size;
      format.setFontPointSize(0);
      QFont font = format.font();
      font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 25.4 / 72.0 * U))));
      format.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
      if (!format.foreground().color().isValid() || format.foreground().style() == Qt::NoBrush)
        format.setForeground(ColorOf(t.color));
      QTextCursor c(&doc);
      c.setPosition(f.position());
      c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
      c.setCharFormat(format);
    }
  }
  const QRectF box = Units(t.box);
  doc.setTextWidth(box.width());
  p.save();
  p.translate(box.topLeft());
  const QRectF clip(0, 0, box.width(), box.height());
  p.setClipRect(clip, Qt::IntersectClip);
  QAbstractTextDocumentLayout::PaintContext ctx;
  ctx.clip = clip;
  ctx.palette.setColor(QPalette::Text, ColorOf(t.color));
  doc.documentLayout()->draw(&p, ctx);
  p.restore();
}

void Draw(QPainter& p, const TextItem& t) {
  if (!t.rtf.empty()) {
    DrawRich(p, t);
    return;
  }
  if (t.text.empty()) return;
  p.setFont(MakeFont(t.font));
  p.setPen(ColorOf(t.color));
  p.drawText(Units(t.box), AlignmentFlags(t.align, t.valign, t.wrap), QString::fromStdString(t.text));
}

void Draw(QPainter& p, const LineItem& l) {
  QPen pen(ColorOf(l.color));
  pen.setWidthF(std::max(1.0, l.width * U));
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  p.drawLine(QPointF(l.x1 * U, l.y1 * U), QPointF(l.x2 * U, l.y2 * U));
}

void Draw(QPainter& p, const BoxItem& b) {
  if (b.lineWidth > 0) {
    QPen pen(ColorOf(b.color));
    pen.setWidthF(b.lineWidth * U);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
  } else {
    p.setPen(Qt::NoPen);
  }
  p.setBrush(b.fill.empty() ? QBrush(Qt::NoBrush) : QBrush(ColorOf(b.fill)));
  p.drawRect(Units(b.box));
  p.setBrush(Qt::NoBrush);
}

void Draw(QPainter& p, const ImageItem& i) {
  const QRectF box = Units(i.box);
  QSizeF size = QSizeF(i.image.size()).scaled(box.size(), Qt::KeepAspectRatio);
  p.drawImage(QRectF(box.topLeft(), size), i.image);
}

void Draw(QPainter& p, const BarcodeItem& b) {
  const QRectF box = Units(b.box);
  double textHeight = 0;
  if (!b.text.empty()) {
    const QFont font = MakeFont(b.font);
    textHeight = QFontMetricsF(font).height();
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRectF(box.left(), box.bottom() - textHeight, box.width(), textHeight), Qt::AlignCenter,
               QString::fromStdString(b.text));
  }
  // Ten modules of quiet zone on each side, inside the box.
  const int modules = std::accumulate(b.modules.begin(), b.modules.end(), 0) + 20;
  const double module = box.width() / modules;
  double x = box.left() + 10 * module;
  const double barHeight = std::max(0.0, box.height() - textHeight);
  for (size_t i = 0; i < b.modules.size(); ++i) {
    const double w = b.modules[i] * module;
    if (i % 2 == 0) p.fillRect(QRectF(x, box.top(), w, barHeight), Qt::black);
    x += w;
  }
}

}  // namespace

void PaintPageScaled(QPainter& painter, const Page& page, double pixelsPerMm) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.scale(pixelsPerMm / U, pixelsPerMm / U);
  for (const Item& item : page.items) {
    std::visit([&](const auto& i) { Draw(painter, i); }, item);
  }
  painter.restore();
}

void PaintPage(QPainter& painter, const Page& page) {
  const QPaintDevice* device = painter.device();
  painter.save();
  // Devices may differ in their two resolutions; draw in millimetres on both.
  const double sx = device->logicalDpiX() / 25.4, sy = device->logicalDpiY() / 25.4;
  painter.scale(1.0, sy / sx);
  PaintPageScaled(painter, page, sx);
  painter.restore();
}

}  // namespace report
