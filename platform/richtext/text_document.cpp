#include "platform/richtext/text_document.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>

#include <cmath>

#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

namespace richtext {

namespace {

// Tab stops: twips in the model, points in the document.
constexpr double kTwipsPerPoint = 20;

QTextCharFormat CharFormatOf(const CharFormat& f) {
  QTextCharFormat c;
  if (!f.font.empty()) c.setFontFamilies({QString::fromStdString(f.font)});
  c.setFontPointSize(f.size);
  c.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
  c.setFontItalic(f.italic);
  c.setFontUnderline(f.underline);
  if (f.color) c.setForeground(QColor::fromRgb(*f.color));
  return c;
}

QTextBlockFormat BlockFormatOf(const Paragraph& p) {
  QTextBlockFormat b;
  switch (p.align) {
    case Align::kLeft:
      b.setAlignment(Qt::AlignLeft);
      break;
    case Align::kCenter:
      b.setAlignment(Qt::AlignHCenter);
      break;
    case Align::kRight:
      b.setAlignment(Qt::AlignRight);
      break;
    case Align::kJustify:
      b.setAlignment(Qt::AlignJustify);
      break;
  }
  QList<QTextOption::Tab> tabs;
  for (int t : p.tabs) tabs.append(QTextOption::Tab(t / kTwipsPerPoint, QTextOption::LeftTab));
  b.setTabPositions(tabs);
  return b;
}

CharFormat FormatOf(const QTextCharFormat& c, const QFont& base) {
  CharFormat f;
  const QStringList families = c.fontFamilies().toStringList();
  f.font = (families.isEmpty() ? base.family() : families.first()).toStdString();
  const double size = c.hasProperty(QTextFormat::FontPointSize) ? c.fontPointSize() : base.pointSizeF();
  f.size = size > 0 ? size : 12;
  f.bold = c.hasProperty(QTextFormat::FontWeight) ? c.fontWeight() >= QFont::DemiBold : base.bold();
  f.italic = c.fontItalic();
  f.underline = c.fontUnderline();
  if (c.hasProperty(QTextFormat::ForegroundBrush) && c.foreground().style() != Qt::NoBrush) {
    f.color = c.foreground().color().rgb() & 0xFFFFFF;
  }
  return f;
}

Align AlignOf(Qt::Alignment a) {
  if (a & Qt::AlignHCenter) return Align::kCenter;
  if (a & Qt::AlignJustify) return Align::kJustify;
  if (a & (Qt::AlignRight | Qt::AlignTrailing)) return Align::kRight;
  return Align::kLeft;
}

}  // namespace

void ToDocument(const RichText& text, QTextDocument& doc) {
  doc.clear();
  QTextCursor cursor(&doc);
  cursor.beginEditBlock();
  for (size_t i = 0; i < text.paragraphs.size(); ++i) {
    const Paragraph& p = text.paragraphs[i];
    if (i == 0) {
      cursor.setBlockFormat(BlockFormatOf(p));
    } else {
      cursor.insertBlock(BlockFormatOf(p));
    }
    for (const Run& r : p.runs) {
      QString s = QString::fromStdString(r.text);
      s.replace(QChar('\n'), QChar::LineSeparator);
      cursor.insertText(s, CharFormatOf(r.format));
    }
  }
  cursor.endEditBlock();
}

RichText FromDocument(const QTextDocument& doc) {
  RichText text;
  const QFont base = doc.defaultFont();
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    Paragraph p;
    const QTextBlockFormat bf = block.blockFormat();
    p.align = AlignOf(bf.alignment());
    for (const QTextOption::Tab& t : bf.tabPositions()) {
      p.tabs.push_back(static_cast<int>(std::lround(t.position * kTwipsPerPoint)));
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid()) continue;
      QString s = frag.text();
      s.replace(QChar::LineSeparator, QChar('\n'));
      s.replace(QChar::ParagraphSeparator, QChar('\n'));
      s.remove(QChar::ObjectReplacementCharacter);  // a pasted picture: notes keep text only
      p.runs.push_back({s.toStdString(), FormatOf(frag.charFormat(), base)});
    }
    text.paragraphs.push_back(std::move(p));
  }
  text.normalize();
  return text;
}

platform::Status SetStoredText(QTextDocument& doc, std::string_view stored) {
  if (!LooksLikeRtf(stored)) {
    doc.setPlainText(QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size())));
    return platform::Status::Ok();
  }
  ReadResult r = ReadRtf(stored);
  ToDocument(r.text, doc);
  return r.status;
}

std::string ToRtf(const QTextDocument& doc) { return WriteRtf(FromDocument(doc)); }

bool IsEmpty(const QTextDocument& doc) { return doc.characterCount() <= 1; }

}  // namespace richtext
