/*
 * Lays paragraphs out with QTextLayout and turns their lines into text items on report pages.
 * LayoutPages() hands the paragraphs in order to a Pager, where Paragraph() builds the layout,
 * Line() starts a new page when a line no longer fits, and Word() adds one item to the last page.
 * The layout works in drawing units, U to the millimetre, while pages and items are in
 * millimetres, so positions are divided by U on the way out. y_ carries the height used from one
 * paragraph to the next.
 */
#include "platform/richtext/rich_pages.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <cstdio>

#include "platform/report/text_metrics.h"

namespace richtext {

namespace {

constexpr double U = report::kUnitsPerMm;
constexpr double kMmPerTwip = 25.4 / 1440;

report::FontSpec SpecOf(const CharFormat& f, const PageFrame& frame) {
  report::FontSpec s;
  s.family = f.font.empty() ? frame.defaultFont : f.font;
  s.size = f.size;
  s.bold = f.bold;
  s.italic = f.italic;
  s.underline = f.underline;
  return s;
}

std::string ColorText(const std::optional<uint32_t>& c) {
  if (!c) return "#000000";
  // Room for "#", six digits and the closing zero; the mask keeps the number to six digits.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", static_cast<unsigned>(*c & 0xFFFFFF));
  return buf;
}

// format points into the paragraph's runs, so a span must not outlive that paragraph.
struct Span {
  int start = 0, end = 0;  // UTF-16 positions in the paragraph
  const CharFormat* format = nullptr;
};

class Pager {
 public:
  // Starting with a page gives an empty text its one page and lets Word() use pages_.back(). The
  // frame is held by reference and must outlive the Pager.
  Pager(const PageFrame& frame) : frame_(frame) { NewPage(); }

  void Paragraph(const richtext::Paragraph& p) {
    QString text;
    std::vector<Span> spans;
    for (const Run& r : p.runs) {
      QString s = QString::fromStdString(r.text);
      // QTextLayout breaks a line at the line separator. One character replaces one, so positions
      // stay the same.
      s.replace(QChar('\n'), QChar::LineSeparator);
      spans.push_back({static_cast<int>(text.size()), static_cast<int>(text.size() + s.size()), &r.format});
      text += s;
    }
    // An empty paragraph has no format ranges; this font alone gives its line a height.
    const CharFormat base = p.runs.empty() ? CharFormat() : p.runs.front().format;
    QTextLayout layout(text, report::MakeFont(SpecOf(base, frame_)));
    QList<QTextLayout::FormatRange> formats;
    for (const Span& s : spans) {
      QTextLayout::FormatRange range;
      range.start = s.start;
      range.length = s.end - s.start;
      range.format.setFont(report::MakeFont(SpecOf(*s.format, frame_)));
      formats.append(range);
    }
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    switch (p.align) {
      case Align::kLeft:
        option.setAlignment(Qt::AlignLeft);
        break;
      case Align::kCenter:
        option.setAlignment(Qt::AlignHCenter);
        break;
      case Align::kRight:
        option.setAlignment(Qt::AlignRight);
        break;
      case Align::kJustify:
        option.setAlignment(Qt::AlignJustify);
        break;
    }
    QList<QTextOption::Tab> tabs;
    for (int t : p.tabs) tabs.append(QTextOption::Tab(t * kMmPerTwip * U, QTextOption::LeftTab));
    option.setTabs(tabs);
    option.setTabStopDistance(12.7 * U);  // half an inch, as word processors
    layout.setTextOption(option);

    const double width = (frame_.width - frame_.left - frame_.right) * U;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      Line(line, text, spans);
    }
    layout.endLayout();
  }

  std::vector<report::Page> Finish() {
    // The count is known only when the whole text is laid out. The pages are then moved out, so
    // this is the Pager's last call.
    for (size_t i = 0; i < pages_.size(); ++i) {
      pages_[i].number = static_cast<int>(i + 1);
      pages_[i].count = static_cast<int>(pages_.size());
    }
    return std::move(pages_);
  }

 private:
  void NewPage() {
    report::Page page;
    page.width = frame_.width;
    page.height = frame_.height;
    page.landscape = frame_.width > frame_.height;
    pages_.push_back(std::move(page));
    y_ = 0;
  }

  void Line(const QTextLine& line, const QString& text, const std::vector<Span>& spans) {
    const double bodyHeight = (frame_.height - frame_.top - frame_.bottom) * U;
    // Without y_ > 0 a line taller than the body would leave an empty page before it when it comes
    // first on a page.
    if (y_ > 0 && y_ + line.height() > bodyHeight) NewPage();
    const int lineStart = line.textStart();
    const int lineEnd = lineStart + line.textLength();
    for (const Span& s : spans) {
      // The part of the run that lies on this line: a run at 0 to 10 and a line at 6 to 15 give 6
      // to 10.
      const int a = std::max(s.start, lineStart), b = std::min(s.end, lineEnd);
      if (a >= b) continue;
      const report::FontSpec spec = SpecOf(*s.format, frame_);
      const QFontMetricsF metrics(report::MakeFont(spec));
      // Words with their following blanks, each placed where the layout
      // put it; tabs and line ends are gaps, never drawn.
      int i = a;
      while (i < b) {
        while (i < b && (text[i] == '\t' || text[i] == QChar::LineSeparator)) ++i;
        // "ab  cd" gives the items "ab  " and "cd"; a word whose format changes inside it gives
        // one item for each format.
        int j = i;
        while (j < b && text[j] != ' ' && text[j] != '\t' && text[j] != QChar::LineSeparator) ++j;
        while (j < b && text[j] == ' ') ++j;
        if (j > i) Word(line, text.mid(i, j - i), i, j, spec, metrics, *s.format);
        i = j;
      }
    }
    y_ += line.height();
  }

  void Word(const QTextLine& line, const QString& word, int from, int to, const report::FontSpec& spec,
            const QFontMetricsF& metrics, const CharFormat& format) {
    // Blanks leave no mark on the page unless they are underlined.
    if (word.trimmed().isEmpty() && !format.underline) return;
    // In right-to-left text the end lies left of the start, hence min and abs below.
    const double x1 = line.cursorToX(from), x2 = line.cursorToX(to);
    report::TextItem item;
    item.box.x = frame_.left + std::min(x1, x2) / U;
    // Puts words of different sizes on one baseline: with a line ascent of 40 units and a word
    // ascent of 25, the word's box starts 15 units below the top of the line.
    item.box.y = frame_.top + (y_ + line.ascent() - metrics.ascent()) / U;
    item.box.w = std::abs(x2 - x1) / U + 1;  // room to spare: a box never cuts its word
    item.box.h = metrics.height() / U;
    item.text = word.toStdString();
    item.font = spec;
    item.color = ColorText(format.color);
    pages_.back().items.push_back(std::move(item));
  }

  const PageFrame& frame_;
  std::vector<report::Page> pages_;
  double y_ = 0;  // drawing units below the top margin
};

}  // namespace

std::vector<report::Page> LayoutPages(const RichText& text, const PageFrame& frame) {
  Pager pager(frame);
  for (const Paragraph& p : text.paragraphs) pager.Paragraph(p);
  return pager.Finish();
}

}  // namespace richtext
