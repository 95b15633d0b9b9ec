/*
 * Writes a rendered document as one XHTML file, page by page. WriteHtml gives the source a sink,
 * and the sink turns each page into a block whose items are placed by absolute position. The Write
 * overloads, one per item type, are chosen by std::visit. begin leaves the body open, pages are
 * added to it and finish closes it, so finish must come last and only after a complete run.
 */
#include <QBuffer>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/report/file_outputs.h"
#include "platform/report/save_file.h"

namespace report {

namespace {

// The page block is positioned so that its items' coordinates count from its corner, and it cuts
// off what runs past its edge. With border-box a border lies inside the item's size instead of
// adding to it.
const char* kStyle =
    "body{background:#888;margin:0;padding:8mm 0}"
    ".page{position:relative;margin:0 auto 8mm;background:#fff;overflow:hidden;page-break-after:always}"
    // No ">" here: an HTML reader takes the style's text as it stands.
    ".page div,.page svg,.page img{position:absolute;box-sizing:border-box;margin:0}"
    ".t{display:flex;flex-direction:column;overflow:hidden;white-space:pre;line-height:1.17}"
    ".t.wrap{white-space:pre-wrap}"
    "@media print{body{background:none;padding:0}.page{margin:0}}";

// Two decimals with a point in any locale, as CSS requires: 12.5 gives "12.50mm".
QString Mm(double v) { return QString::number(v, 'f', 2) + "mm"; }

// Ends with a semicolon, so callers can append further properties directly.
QString Place(const Rect& r) {
  return "left:" + Mm(r.x) + ";top:" + Mm(r.y) + ";width:" + Mm(r.w) + ";height:" + Mm(r.h) + ";";
}

// An element with no text still gets a closing tag: HTML readers do not take
// "<div/>" as empty.
void EndNonEmpty(QXmlStreamWriter& w) {
  w.writeCharacters(QString());
  w.writeEndElement();
}

void Write(QXmlStreamWriter& w, const TextItem& t) {
  // Both tables are indexed by the enum values of align and valign, so their order must match the
  // enums.
  static const char* kAlign[] = {"left", "center", "right"};
  static const char* kJustify[] = {"flex-start", "center", "flex-end"};
  w.writeStartElement("div");
  w.writeAttribute("class", t.wrap ? "t wrap" : "t");
  QString style = Place(t.box);
  style +=
      "font-family:'" + QString::fromStdString(t.font.family) + "';font-size:" + QString::number(t.font.size) + "pt;";
  if (t.font.bold) style += "font-weight:bold;";
  if (t.font.italic) style += "font-style:italic;";
  if (t.font.underline) style += "text-decoration:underline;";
  // The block is a flex column, so justify-content sets the vertical position and text-align the
  // horizontal one.
  style += QString("text-align:") + kAlign[static_cast<int>(t.align)] +
           ";justify-content:" + kJustify[static_cast<int>(t.valign)] + ";color:" + QString::fromStdString(t.color) +
           ";";
  w.writeAttribute("style", style);
  // writeCharacters escapes markup characters, so a text with "<" or "&" keeps the file
  // well-formed.
  w.writeCharacters(QString::fromStdString(t.text));
  w.writeEndElement();
}

// Drawn in its own svg where one unit is one millimetre. A line from (10, 20) to (60, 20) of width
// 0.3 gets an svg of 50 by 0.3 at (10, 20) and runs from (0, 0) to (50, 0) inside it.
void Write(QXmlStreamWriter& w, const LineItem& l) {
  const double x = std::min(l.x1, l.x2), y = std::min(l.y1, l.y2);
  // Each side is at least the line's width, since a viewBox with a side of 0 draws nothing.
  const double width = std::max(std::abs(l.x2 - l.x1), l.width), height = std::max(std::abs(l.y2 - l.y1), l.width);
  w.writeStartElement("svg");
  w.writeDefaultNamespace("http://www.w3.org/2000/svg");
  // The stroke is centred on the line, so half of it lies outside the svg and would be cut off
  // otherwise.
  w.writeAttribute("style", Place(Rect{x, y, width, height}) + "overflow:visible");
  w.writeAttribute("viewBox", QString("0 0 %1 %2").arg(width).arg(height));
  w.writeStartElement("line");
  w.writeAttribute("x1", QString::number(l.x1 - x));
  w.writeAttribute("y1", QString::number(l.y1 - y));
  w.writeAttribute("x2", QString::number(l.x2 - x));
  w.writeAttribute("y2", QString::number(l.y2 - y));
  w.writeAttribute("stroke", QString::fromStdString(l.color));
  w.writeAttribute("stroke-width", QString::number(l.width));
  w.writeEndElement();
  w.writeEndElement();
}

void Write(QXmlStreamWriter& w, const BoxItem& b) {
  w.writeStartElement("div");
  QString style = Place(b.box);
  // A width of 0 means no border, and an empty fill lets what lies beneath show through.
  if (b.lineWidth > 0) style += "border:" + Mm(b.lineWidth) + " solid " + QString::fromStdString(b.color) + ";";
  if (!b.fill.empty()) style += "background:" + QString::fromStdString(b.fill) + ";";
  w.writeAttribute("style", style);
  EndNonEmpty(w);
}

// The picture is embedded as PNG data, so the page needs no other file. It keeps its proportions
// and sits at the top left of its box.
void Write(QXmlStreamWriter& w, const ImageItem& i) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  i.image.save(&buffer, "PNG");
  w.writeEmptyElement("img");
  w.writeAttribute("alt", "");
  w.writeAttribute("style", Place(i.box) + "object-fit:contain;object-position:left top");
  w.writeAttribute("src", "data:image/png;base64," + QString::fromLatin1(png.toBase64()));
}

// The modules are widths that alternate bar and gap, starting with a bar, with 10 empty units on
// either side. For 2, 1, 1 the viewBox is 24 wide, with bars at x 10 (width 2) and x 13 (width 1).
void Write(QXmlStreamWriter& w, const BarcodeItem& b) {
  const int modules = std::accumulate(b.modules.begin(), b.modules.end(), 0) + 20;
  // Points to millimetres, plus a fifth for line spacing: a 10 pt font takes about 4.23 mm from
  // the bars. Without a text the bars fill the box.
  const double textHeight = b.text.empty() ? 0 : b.font.size * 25.4 / 72 * 1.2;
  const double barHeight = std::max(0.0, b.box.h - textHeight);
  w.writeStartElement("svg");
  w.writeDefaultNamespace("http://www.w3.org/2000/svg");
  w.writeAttribute("style", Place(Rect{b.box.x, b.box.y, b.box.w, barHeight}));
  w.writeAttribute("viewBox", QString("0 0 %1 1").arg(modules));
  // Lets the one-unit-high drawing stretch to the box in both directions.
  w.writeAttribute("preserveAspectRatio", "none");
  int x = 10;
  for (size_t i = 0; i < b.modules.size(); ++i) {
    if (i % 2 == 0) {
      w.writeEmptyElement("rect");
      w.writeAttribute("x", QString::number(x));
      w.writeAttribute("y", "0");
      w.writeAttribute("width", QString::number(b.modules[i]));
      w.writeAttribute("height", "1");
    }
    x += b.modules[i];
  }
  w.writeEndElement();
  if (!b.text.empty()) {
    Write(w, TextItem{Rect{b.box.x, b.box.y + barHeight, b.box.w, textHeight},
                      b.text,
                      b.font,
                      HAlign::kCenter,
                      VAlign::kTop,
                      false,
                      "#000000",
                      {}});
  }
}

// Writes each page's block as it comes.
class HtmlSink : public DocumentSink {
 public:
  explicit HtmlSink(QXmlStreamWriter& w) : w_(w) {}

  bool begin(const std::string& title, const Sheet&) override {
    w_.setAutoFormatting(true);
    w_.setAutoFormattingIndent(1);
    w_.writeStartDocument();
    w_.writeDTD("<!DOCTYPE html>");
    w_.writeStartElement("html");
    w_.writeDefaultNamespace("http://www.w3.org/1999/xhtml");
    w_.writeStartElement("head");
    w_.writeEmptyElement("meta");
    w_.writeAttribute("charset", "UTF-8");
    w_.writeTextElement("title", QString::fromStdString(title));
    w_.writeTextElement("style", kStyle);
    w_.writeEndElement();
    w_.writeStartElement("body");
    return !w_.hasError();
  }
  bool page(Page&& page) override {
    w_.writeStartElement("div");
    w_.writeAttribute("class", "page");
    w_.writeAttribute("style", "width:" + Mm(page.width) + ";height:" + Mm(page.height));
    for (const Item& item : page.items) {
      std::visit([&](const auto& i) { Write(w_, i); }, item);
    }
    EndNonEmpty(w_);
    return !w_.hasError();
  }
  // The page output has no use for sheet rows, but accepts them so that rendering goes on.
  bool sheetRow(SheetRow&&) override { return true; }
  // Closes the body and html elements that begin left open.
  void finish() {
    w_.writeEndElement();
    w_.writeEndElement();
    w_.writeEndDocument();
  }

 private:
  // Not owned; the writer must outlive the sink.
  QXmlStreamWriter& w_;
};

}  // namespace

Status WriteHtml(const DocumentSource& source, const std::string& path) {
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) {
    return Status::Error("Cannot write " + path + ": " + file.errorString().toStdString());
  }
  QXmlStreamWriter w(&file);
  HtmlSink sink(w);
  const bool complete = source(sink);
  if (complete) sink.finish();
  // Checked after finish, since closing the document writes too and can fail.
  if (!complete || w.hasError()) {
    // Discards the temporary file, so a file already at path stays as it was.
    file.cancelWriting();
    return Status::Error("Cannot write " + path + ": " + file.errorString().toStdString());
  }
  // An empty reason means the file is in place.
  if (const QString why = CommitWhole(file); !why.isEmpty())
    return Status::Error("Cannot write " + path + ": " + why.toStdString());
  return Status::Ok();
}

Status WriteHtml(const Document& doc, const std::string& path) { return WriteHtml(SourceOf(doc), path); }

}  // namespace report
