// Writing the layout model as ".rpt" JSON, leaving out what equals its default
// so that a saved layout stays short and diffs show real changes.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/report/layout_json.h"
#include "platform/report/save_file.h"

namespace report {

namespace {

void Put(QJsonObject& o, const char* key, const std::string& value, const std::string& def = {}) {
  if (value != def) o.insert(QLatin1String(key), QString::fromStdString(value));
}
void Put(QJsonObject& o, const char* key, double value, double def) {
  if (value != def) o.insert(QLatin1String(key), value);
}
void Put(QJsonObject& o, const char* key, bool value, bool def) {
  if (value != def) o.insert(QLatin1String(key), value);
}

QJsonObject FontJson(const FontSpec& f, const FontSpec& base) {
  QJsonObject o;
  Put(o, "family", f.family, base.family);
  Put(o, "size", f.size, base.size);
  Put(o, "bold", f.bold, base.bold);
  Put(o, "italic", f.italic, base.italic);
  Put(o, "underline", f.underline, base.underline);
  return o;
}

QJsonObject ElementJson(const Element& e, const FontSpec& font) {
  static const char* kAligns[] = {"left", "center", "right"};
  static const char* kVAligns[] = {"top", "middle", "bottom"};
  QJsonObject o;
  o.insert("type", KindName(e.kind));
  Put(o, "name", e.name);
  o.insert("x", e.x);
  o.insert("y", e.y);
  o.insert("w", e.w);
  o.insert("h", e.h);
  Put(o, "text", e.text);
  Put(o, "field", e.field);
  Put(o, "variable", e.variable);
  Put(o, "expression", e.expression);
  Put(o, "total", e.total);
  Put(o, "picture", e.picture);
  Put(o, "printWhen", e.printWhen);
  Put(o, "caption", e.caption);
  const QJsonObject f = FontJson(e.font, font);
  if (!f.isEmpty()) o.insert("font", f);
  Put(o, "align", kAligns[static_cast<int>(e.align)], "left");
  Put(o, "valign", kVAligns[static_cast<int>(e.valign)], "top");
  Put(o, "wrap", e.wrap, false);
  Put(o, "grow", e.grow, false);
  Put(o, "richText", e.richText, false);
  Put(o, "color", e.color, "#000000");
  if (e.kind == ElementKind::kLine || e.kind == ElementKind::kBox) Put(o, "lineWidth", e.lineWidth, 0.2);
  Put(o, "fill", e.fill);
  if (e.kind == ElementKind::kBarcode) {
    Put(o, "symbology", e.symbology == Symbology::kCode39 ? "code39" : "code128", "code128");
    Put(o, "humanReadable", e.humanReadable, true);
  }
  return o;
}

QJsonObject BandJson(const Band& b, const FontSpec& font) {
  QJsonObject o;
  o.insert("height", b.height);
  Put(o, "printWhen", b.printWhen);
  Put(o, "newPageBefore", b.newPageBefore, false);
  Put(o, "newPageAfter", b.newPageAfter, false);
  QJsonArray elements;
  for (const Element& e : b.elements) elements.append(ElementJson(e, font));
  o.insert("elements", elements);
  return o;
}

void PutBand(QJsonObject& o, const char* key, const std::optional<Band>& b, const FontSpec& font) {
  if (b) o.insert(QLatin1String(key), BandJson(*b, font));
}

QJsonObject SectionJson(const Section& s, const FontSpec& font) {
  QJsonObject o;
  o.insert("source", QString::fromStdString(s.source));
  Put(o, "where", s.where);
  if (!s.groups.empty()) {
    QJsonArray groups;
    for (const Group& g : s.groups) {
      QJsonObject go;
      go.insert("name", QString::fromStdString(g.name));
      go.insert("expression", QString::fromStdString(g.expression));
      PutBand(go, "header", g.header, font);
      PutBand(go, "footer", g.footer, font);
      Put(go, "newPage", g.newPage, false);
      Put(go, "repeatHeader", g.repeatHeader, false);
      groups.append(go);
    }
    o.insert("groups", groups);
  }
  PutBand(o, "header", s.header, font);
  o.insert("detail", BandJson(s.detail, font));
  PutBand(o, "footer", s.footer, font);
  if (!s.children.empty()) {
    QJsonArray children;
    for (const Section& c : s.children) children.append(SectionJson(c, font));
    o.insert("children", children);
  }
  Put(o, "newPagePerRow", s.newPagePerRow, false);
  Put(o, "resetPageNumbers", s.resetPageNumbers, false);
  Put(o, "printIfEmpty", s.printIfEmpty, false);
  Put(o, "sheet", s.sheet, false);
  Put(o, "sheetCaption", s.sheetCaption, std::string());
  return o;
}

QJsonObject PageJson(const PageSetup& p) {
  QJsonObject o;
  o.insert("size", QString::fromStdString(p.size));
  if (p.size == "custom") {
    o.insert("width", p.width);
    o.insert("height", p.height);
  }
  o.insert("orientation", p.landscape ? "landscape" : "portrait");
  QJsonObject m;
  m.insert("left", p.marginLeft);
  m.insert("top", p.marginTop);
  m.insert("right", p.marginRight);
  m.insert("bottom", p.marginBottom);
  o.insert("margins", m);
  return o;
}

}  // namespace

std::string LayoutToJson(const Layout& l) {
  static const char* kTotalKinds[] = {"sum", "count", "average", "min", "max"};
  QJsonObject root;
  root.insert("glassReport", 1);
  Put(root, "title", l.title);
  root.insert("page", PageJson(l.page));
  const QJsonObject font = FontJson(l.font, FontSpec());
  if (!font.isEmpty()) root.insert("font", font);
  if (!l.variables.empty()) {
    QJsonArray a;
    for (const Variable& v : l.variables) {
      QJsonObject o;
      o.insert("name", QString::fromStdString(v.name));
      o.insert("type", QString(QChar(v.type)));
      Put(o, "value", v.value);
      a.append(o);
    }
    root.insert("variables", a);
  }
  QJsonArray sources;
  for (const Source& s : l.sources) {
    QJsonObject o;
    o.insert("alias", QString::fromStdString(s.alias));
    o.insert("file", QString::fromStdString(s.file));
    Put(o, "master", s.master);
    Put(o, "key", s.key);
    Put(o, "masterKey", s.masterKey);
    Put(o, "order", s.order);
    Put(o, "sort", s.sort);
    sources.append(o);
  }
  root.insert("sources", sources);
  if (!l.totals.empty()) {
    QJsonArray a;
    for (const Total& t : l.totals) {
      QJsonObject o;
      o.insert("name", QString::fromStdString(t.name));
      o.insert("kind", kTotalKinds[static_cast<int>(t.kind)]);
      Put(o, "expression", t.expression);
      Put(o, "source", t.source);
      Put(o, "reset", t.reset, "report");
      a.append(o);
    }
    root.insert("totals", a);
  }
  PutBand(root, "reportHeader", l.reportHeader, l.font);
  PutBand(root, "pageHeader", l.pageHeader, l.font);
  PutBand(root, "pageFooter", l.pageFooter, l.font);
  PutBand(root, "reportFooter", l.reportFooter, l.font);
  Put(root, "pageHeaderOnFirstPage", l.pageHeaderOnFirstPage, true);
  root.insert("body", SectionJson(l.body, l.font));
  if (l.labels) {
    const LabelSheet& s = *l.labels;
    QJsonObject o;
    o.insert("across", s.across);
    o.insert("down", s.down);
    o.insert("width", s.width);
    o.insert("height", s.height);
    Put(o, "hGap", s.hGap, 0.0);
    Put(o, "vGap", s.vGap, 0.0);
    Put(o, "copies", s.copies);
    Put(o, "downFirst", s.downFirst, false);
    root.insert("labels", o);
  }
  return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

Status WriteLayoutFile(const Layout& layout, const std::string& path) {
  if (const QString why = SaveWhole(path, LayoutToJson(layout)); !why.isEmpty())
    return Status::Error("Layout \"" + LayoutName(path) + "\" cannot be saved: " + why.toStdString());
  return Status::Ok();
}

}  // namespace report
