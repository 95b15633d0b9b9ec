// Reading the ".rpt" JSON into the layout model, strictly: every key and
// value is checked, and the first fault is reported with where it lies.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <initializer_list>
#include <set>

#include "platform/report/layout_json.h"
#include "platform/runtime/strfuncs.h"

namespace report {

namespace {

// ParseLayout refuses a file whose "glassReport" number differs from this, whether lower or
// higher.
constexpr int kFormatVersion = 1;

// Typed access to JSON values with one sticky fault. A getter that meets a wrong value records the
// fault and still returns something usable, so the Read functions can fetch a run of fields
// without testing each one. What they return counts only while failed() is false; loops and nested
// reads test it to stop early.
class Reader {
 public:
  explicit Reader(std::string name) : name_(std::move(name)) {}

  bool failed() const { return failed_; }
  Status status() const { return failed_ ? Status::Error(message_) : Status::Ok(); }

  void fail(const std::string& where, const std::string& what) {
    // The first fault stays, because later ones are often its consequences: a field that failed
    // its type check comes back empty and would then also be called missing.
    if (failed_) return;
    failed_ = true;
    // An empty where drops out with its colon, which suits faults at the top level, as in: Layout
    // "repbank.rpt": "body" is missing.
    message_ = "Layout \"" + name_ + "\": " + (where.empty() ? "" : where + ": ") + what;
  }

  bool keys(const QJsonObject& o, std::initializer_list<const char*> allowed, const std::string& where) {
    for (auto it = o.begin(); it != o.end(); ++it) {
      bool known = false;
      // The comparison is exact, case included, so "printwhen" is refused where "printWhen" is
      // allowed. An object without keys passes, which lets callers hand over the empty object they
      // get for an absent "font" or "margins".
      for (const char* k : allowed) known = known || it.key() == QLatin1String(k);
      if (!known) {
        fail(where, "unknown key \"" + it.key().toStdString() + "\"");
        return false;
      }
    }
    return true;
  }

  std::string text(const QJsonObject& o, const char* key, const std::string& where, const std::string& def = {}) {
    const QJsonValue v = o.value(QLatin1String(key));
    // A JSON null counts as an absent key here and in the other getters. An empty string does not:
    // it is returned as it stands, not replaced by def.
    if (v.isUndefined() || v.isNull()) return def;
    if (!v.isString()) {
      fail(where, std::string("\"") + key + "\" must be a text");
      return def;
    }
    return v.toString().toStdString();
  }

  double number(const QJsonObject& o, const char* key, const std::string& where, double def, double min = 0) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) return def;
    if (!v.isDouble()) {
      fail(where, std::string("\"") + key + "\" must be a number");
      return def;
    }
    const double d = v.toDouble();
    // The limit itself is allowed, and since min defaults to 0, negative numbers are refused
    // unless a caller passes a lower limit. The default is returned above without this test, so it
    // has to be a sensible value by itself.
    if (d < min) {
      fail(where, std::string("\"") + key + "\" must not be below " + runtime::NTrim(min));
      return def;
    }
    return d;
  }

  bool flag(const QJsonObject& o, const char* key, const std::string& where, bool def = false) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) return def;
    if (!v.isBool()) {
      fail(where, std::string("\"") + key + "\" must be true or false");
      return def;
    }
    return v.toBool();
  }

  QJsonObject object(const QJsonObject& o, const char* key, const std::string& where, bool* present = nullptr) {
    const QJsonValue v = o.value(QLatin1String(key));
    // A value of the wrong type still counts as present, although an empty object is returned for
    // it. Callers therefore have to look at failed() as well as *present.
    if (present) *present = !(v.isUndefined() || v.isNull());
    if (v.isUndefined() || v.isNull()) return {};
    if (!v.isObject()) fail(where, std::string("\"") + key + "\" must be an object");
    return v.toObject();
  }

  QJsonArray array(const QJsonObject& o, const char* key, const std::string& where) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) return {};
    // After this fault toArray() yields an empty list, so the caller's loop has nothing to do.
    if (!v.isArray()) fail(where, std::string("\"") + key + "\" must be a list");
    return v.toArray();
  }

  // The entries of a list that must all be objects.
  std::vector<QJsonObject> objects(const QJsonObject& o, const char* key, const std::string& where) {
    std::vector<QJsonObject> out;
    const QJsonArray a = array(o, key, where);
    for (int i = 0; i < a.size(); ++i) {
      if (!a.at(i).isObject()) {
        // Entries are numbered from 1 in the message. The whole list is given up, including the
        // good entries before the bad one, so no caller works on part of a list.
        fail(where, std::string("entry ") + std::to_string(i + 1) + " of \"" + key + "\" must be an object");
        return {};
      }
      out.push_back(a.at(i).toObject());
    }
    return out;
  }

  std::string color(const QJsonObject& o, const char* key, const std::string& where, const std::string& def) {
    std::string c = text(o, key, where, def);
    static const QRegularExpression kColor("^#[0-9A-Fa-f]{6}$");
    // Empty text is let through because it is how "fill" says there is no fill. Otherwise a hash
    // and six hex digits are needed: "#1a2b3c" passes, "#fff" and "red" do not.
    if (!c.empty() && !kColor.match(QString::fromStdString(c)).hasMatch()) {
      fail(where, std::string("\"") + key + "\" must be a colour such as \"#1a2b3c\", not \"" + c + "\"");
      return def;
    }
    return c;
  }

 private:
  std::string name_;
  bool failed_ = false;
  std::string message_;
};

// Each property missing from o is taken from base, so fonts build up in steps: the built-in
// defaults, then the layout's font, then the element's. With a layout font of size 12, an element
// saying only {"bold": true} gets size 12 in bold. An absent "font" arrives as an empty object and
// gives base unchanged.
FontSpec ReadFont(Reader& r, const QJsonObject& o, const std::string& where, const FontSpec& base) {
  FontSpec f = base;
  if (!r.keys(o, {"family", "size", "bold", "italic", "underline"}, where)) return f;
  f.family = r.text(o, "family", where, base.family);
  f.size = r.number(o, "size", where, base.size, 1);
  f.bold = r.flag(o, "bold", where, base.bold);
  f.italic = r.flag(o, "italic", where, base.italic);
  f.underline = r.flag(o, "underline", where, base.underline);
  return f;
}

// Pairs the spelling used in the file with its enum value; the tables below are lists of these for
// Choose.
template <typename E>
struct Named {
  const char* name;
  E value;
};

// Looks the text up in a table whose length the compiler deduces, so adding a row to a table is
// enough to accept a new word. Missing and empty text both give def. The match is case-sensitive,
// and a miss lists the choices: "middle" for "align" gives: unknown align "middle" (one of "left",
// "center", "right").
template <typename E, size_t N>
E Choose(Reader& r, const QJsonObject& o, const char* key, const std::string& where, E def,
         const Named<E> (&names)[N]) {
  const std::string s = r.text(o, key, where);
  if (s.empty()) return def;
  for (const auto& n : names) {
    if (s == n.name) return n.value;
  }
  std::string allowed;
  for (const auto& n : names) allowed += std::string(allowed.empty() ? "" : ", ") + "\"" + n.name + "\"";
  r.fail(where, std::string("unknown ") + key + " \"" + s + "\" (one of " + allowed + ")");
  return def;
}

// The words agree with those of KindName in layout.cpp, so messages call a kind what the file
// calls it. A change to one belongs in the other too.
const Named<ElementKind> kKinds[] = {
    {"text", ElementKind::kText},         {"field", ElementKind::kField},
    {"variable", ElementKind::kVariable}, {"expression", ElementKind::kExpression},
    {"total", ElementKind::kTotal},       {"page", ElementKind::kPageNumber},
    {"line", ElementKind::kLine},         {"box", ElementKind::kBox},
    {"image", ElementKind::kImage},       {"barcode", ElementKind::kBarcode},
};
const Named<HAlign> kAligns[] = {{"left", HAlign::kLeft}, {"center", HAlign::kCenter}, {"right", HAlign::kRight}};
const Named<VAlign> kVAligns[] = {{"top", VAlign::kTop}, {"middle", VAlign::kMiddle}, {"bottom", VAlign::kBottom}};
const Named<Symbology> kSymbologies[] = {{"code39", Symbology::kCode39}, {"code128", Symbology::kCode128}};
const Named<TotalKind> kTotalKinds[] = {{"sum", TotalKind::kSum},
                                        {"count", TotalKind::kCount},
                                        {"average", TotalKind::kAverage},
                                        {"min", TotalKind::kMin},
                                        {"max", TotalKind::kMax}};

Element ReadElement(Reader& r, const QJsonObject& o, const std::string& bandName, size_t index, const FontSpec& font) {
  Element e;
  // The name is read ahead of everything else because the location text for later faults is built
  // from it; a fault in the name itself can cite only the band.
  e.name = r.text(o, "name", bandName);
  const std::string where = bandName + ", " + ElementLabel(e, index);
  // Tested separately because Choose would quietly turn a missing type into a text element.
  if (!o.contains("type")) {
    r.fail(where, "\"type\" is missing");
    return e;
  }
  e.kind = Choose(r, o, "type", where, ElementKind::kText, kKinds);
  if (!r.keys(o, {"type",     "name",       "x",     "y",       "w",         "h",       "text",      "field",
                  "variable", "expression", "total", "picture", "printWhen", "caption", "font",      "align",
                  "valign",   "wrap",       "grow",  "color",   "lineWidth", "fill",    "symbology", "humanReadable",
                  "richText"},
              where))
    return e;
  // Positions and sizes may be 0 but not negative, so an element cannot start left of or above its
  // band. Width and height fall back to the 20 by 5 set in Element.
  e.x = r.number(o, "x", where, 0);
  e.y = r.number(o, "y", where, 0);
  e.w = r.number(o, "w", where, e.w);
  e.h = r.number(o, "h", where, e.h);
  e.text = r.text(o, "text", where);
  e.field = r.text(o, "field", where);
  e.variable = r.text(o, "variable", where);
  e.expression = r.text(o, "expression", where);
  e.total = r.text(o, "total", where);
  e.picture = r.text(o, "picture", where);
  e.printWhen = r.text(o, "printWhen", where);
  e.caption = r.text(o, "caption", where);
  // The finished font is stored in the element, already merged with the layout's, so code using
  // the element need not look the layout's font up again.
  e.font = ReadFont(r, r.object(o, "font", where), where, font);
  e.align = Choose(r, o, "align", where, HAlign::kLeft, kAligns);
  e.valign = Choose(r, o, "valign", where, VAlign::kTop, kVAligns);
  e.wrap = r.flag(o, "wrap", where);
  e.grow = r.flag(o, "grow", where);
  e.richText = r.flag(o, "richText", where);
  e.color = r.color(o, "color", where, "#000000");
  e.lineWidth = r.number(o, "lineWidth", where, 0.2);
  e.fill = r.color(o, "fill", where, "");
  e.symbology = Choose(r, o, "symbology", where, Symbology::kCode128, kSymbologies);
  e.humanReadable = r.flag(o, "humanReadable", where, true);

  // Checks the one property that gives the element its content. Text, page, line and box elements
  // pass without any, and properties a kind has no use for, such as "fill" on a text, are accepted
  // by the key check above.
  auto need = [&](const std::string& value, const char* key) {
    if (value.empty()) r.fail(where, std::string("a ") + KindName(e.kind) + " element needs \"" + key + "\"");
  };
  switch (e.kind) {
    case ElementKind::kField:
      need(e.field, "field");
      break;
    case ElementKind::kVariable:
      need(e.variable, "variable");
      break;
    case ElementKind::kExpression:
    case ElementKind::kImage:
    case ElementKind::kBarcode:
      need(e.expression, "expression");
      break;
    case ElementKind::kTotal:
      need(e.total, "total");
      break;
    default:
      break;
  }
  return e;
}

std::optional<Band> ReadBand(Reader& r, const QJsonObject& parent, const char* key, const std::string& bandName,
                             const FontSpec& font) {
  bool present = false;
  const QJsonObject o = r.object(parent, key, bandName, &present);
  // No band and an empty band are different things: an absent or null key gives nullopt, while
  // "header": {} gives a band of the default height 10 without elements. An earlier fault also
  // gives nullopt, so that nothing more is read.
  if (!present || r.failed()) return std::nullopt;
  Band b;
  if (!r.keys(o, {"height", "printWhen", "newPageBefore", "newPageAfter", "elements"}, bandName)) return b;
  b.height = r.number(o, "height", bandName, b.height);
  b.printWhen = r.text(o, "printWhen", bandName);
  b.newPageBefore = r.flag(o, "newPageBefore", bandName);
  b.newPageAfter = r.flag(o, "newPageAfter", bandName);
  const std::vector<QJsonObject> elements = r.objects(o, "elements", bandName);
  // The index goes along so that an unnamed element can be identified by its position, and the
  // loop ends at the first fault.
  for (size_t i = 0; i < elements.size() && !r.failed(); ++i) {
    b.elements.push_back(ReadElement(r, elements[i], bandName, i, font));
  }
  return b;
}

// Reads a section and, by calling itself, the sections nested in it. Until the source is known,
// faults are placed by where, such as "body"; after that, group and band faults cite the source,
// as in "detail of OEITEM", the same wording ListBands uses.
void ReadSection(Reader& r, const QJsonObject& o, const std::string& where, const FontSpec& font, Section* s) {
  if (!r.keys(o,
              {"source", "where", "groups", "header", "detail", "footer", "children", "newPagePerRow",
               "resetPageNumbers", "printIfEmpty", "sheet", "sheetCaption"},
              where))
    return;
  s->source = r.text(o, "source", where);
  // Checked before the bands and groups because their location texts are built from the source.
  if (s->source.empty()) {
    r.fail(where, "\"source\" is missing");
    return;
  }
  s->where = r.text(o, "where", where);
  s->newPagePerRow = r.flag(o, "newPagePerRow", where);
  s->resetPageNumbers = r.flag(o, "resetPageNumbers", where);
  s->printIfEmpty = r.flag(o, "printIfEmpty", where);
  s->sheet = r.flag(o, "sheet", where);
  s->sheetCaption = r.text(o, "sheetCaption", where);
  const std::vector<QJsonObject> groups = r.objects(o, "groups", where);
  for (size_t i = 0; i < groups.size() && !r.failed(); ++i) {
    const QJsonObject& g = groups[i];
    Group group;
    group.name = r.text(g, "name", where);
    // A group without a name is cited by position, so the second one of OEITEM reads "group 2 of
    // OEITEM".
    const std::string gw = "group " + (group.name.empty() ? std::to_string(i + 1) : group.name) + " of " + s->source;
    if (!r.keys(g, {"name", "expression", "header", "footer", "newPage", "repeatHeader"}, gw)) return;
    group.expression = r.text(g, "expression", gw);
    // Both are required even for a group that has neither header nor footer.
    if (group.name.empty() || group.expression.empty()) {
      r.fail(gw, "a group needs \"name\" and \"expression\"");
      return;
    }
    group.header = ReadBand(r, g, "header", "header of group " + group.name, font);
    group.footer = ReadBand(r, g, "footer", "footer of group " + group.name, font);
    group.newPage = r.flag(g, "newPage", gw);
    group.repeatHeader = r.flag(g, "repeatHeader", gw);
    s->groups.push_back(std::move(group));
  }
  s->header = ReadBand(r, o, "header", "header of " + s->source, font);
  std::optional<Band> detail = ReadBand(r, o, "detail", "detail of " + s->source, font);
  // Unlike header and footer, the detail band is mandatory; an empty object is enough to supply
  // it. The failed() test tells a truly absent band from the nullopt ReadBand gives after a fault.
  if (!r.failed() && !detail) {
    r.fail(where, "\"detail\" is missing");
    return;
  }
  if (detail) s->detail = std::move(*detail);
  s->footer = ReadBand(r, o, "footer", "footer of " + s->source, font);
  const std::vector<QJsonObject> children = r.objects(o, "children", where);
  for (size_t i = 0; i < children.size() && !r.failed(); ++i) {
    // The child is filled as a local and moved into the list when done, so the pointer given to
    // the recursive call is not affected when the vector grows.
    Section child;
    ReadSection(r, children[i], "section " + std::to_string(i + 1) + " inside " + s->source, font, &child);
    s->children.push_back(std::move(child));
  }
}

void ReadPage(Reader& r, const QJsonObject& o, PageSetup* p) {
  const std::string where = "page";
  if (!r.keys(o, {"size", "width", "height", "orientation", "margins"}, where)) return;
  p->size = r.text(o, "size", where, "A4");
  // The word is matched in any case and stored in lower case. For a named size PaperSize fills in
  // both dimensions, so a "width" or "height" written next to "A4" is accepted but has no effect.
  if (runtime::Upper(p->size) == "CUSTOM") {
    p->size = "custom";
    // A custom sheet measures at least 10 mm each way; a dimension left out keeps the model's A4
    // value, 210 or 297.
    p->width = r.number(o, "width", where, p->width, 10);
    p->height = r.number(o, "height", where, p->height, 10);
  } else if (!PaperSize(p->size, &p->width, &p->height)) {
    r.fail(where, "unknown paper size \"" + p->size + "\" (A3, A4, A5, A6, Letter, Legal or custom)");
    return;
  }
  const std::string orientation = r.text(o, "orientation", where, "portrait");
  // Compared exactly, in contrast to the paper size: "Landscape" is refused.
  if (orientation != "portrait" && orientation != "landscape") {
    r.fail(where, "orientation must be \"portrait\" or \"landscape\"");
    return;
  }
  // Has to be set before the margin test below, because pageHeight() and bodyWidth() depend on it.
  p->landscape = orientation == "landscape";
  const QJsonObject m = r.object(o, "margins", where);
  if (!r.keys(m, {"left", "top", "right", "bottom"}, "page margins")) return;
  p->marginLeft = r.number(m, "left", "page margins", p->marginLeft);
  p->marginTop = r.number(m, "top", "page margins", p->marginTop);
  p->marginRight = r.number(m, "right", "page margins", p->marginRight);
  p->marginBottom = r.number(m, "bottom", "page margins", p->marginBottom);
  // Tests the sheet as it will be turned. With a top margin of 100 and a bottom margin of 110,
  // portrait A4 keeps 297 - 210 = 87 mm, but landscape keeps 210 - 210 = 0 and is refused.
  if (p->bodyWidth() <= 0 || p->pageHeight() - p->marginTop - p->marginBottom <= 0) {
    r.fail(where, "the margins leave no room on the page");
  }
}

void ReadSources(Reader& r, const QJsonObject& root, Layout* l) {
  std::set<std::string> seen;
  const std::vector<QJsonObject> sources = r.objects(root, "sources", "sources");
  for (size_t i = 0; i < sources.size() && !r.failed(); ++i) {
    const QJsonObject& o = sources[i];
    Source s;
    s.alias = r.text(o, "alias", "sources");
    const std::string where = "source " + (s.alias.empty() ? std::to_string(i + 1) : s.alias);
    if (!r.keys(o, {"alias", "file", "master", "key", "masterKey", "order", "sort"}, where)) return;
    s.file = r.text(o, "file", where);
    s.master = r.text(o, "master", where);
    s.key = r.text(o, "key", where);
    s.masterKey = r.text(o, "masterKey", where);
    s.order = r.text(o, "order", where);
    s.sort = r.text(o, "sort", where);
    // These three checks do not return. The first one that fails sets the message, and the loop
    // condition ends the reading after this entry.
    if (s.alias.empty() || s.file.empty()) r.fail(where, "a source needs \"alias\" and \"file\"");
    if (!s.master.empty() && s.key.empty()) r.fail(where, "a source with a master needs \"key\"");
    // Upper-casing matches how findSource compares, so "oeitem" and "OEITEM" clash here; otherwise
    // the second could never be found by its alias.
    if (!seen.insert(runtime::Upper(s.alias)).second) r.fail(where, "the alias is used twice");
    l->sources.push_back(std::move(s));
  }
  // An absent "sources" key and an empty list both end here, since objects() returns nothing for
  // either.
  if (!r.failed() && l->sources.empty()) r.fail("sources", "the layout names no work table");
}

void ReadTotals(Reader& r, const QJsonObject& root, Layout* l) {
  std::set<std::string> seen;
  for (const QJsonObject& o : r.objects(root, "totals", "totals")) {
    // The checks at the end of an entry only record their fault; this stops the loop before the
    // next entry is read.
    if (r.failed()) return;
    Total t;
    t.name = r.text(o, "name", "totals");
    const std::string where = "total " + t.name;
    if (!r.keys(o, {"name", "kind", "expression", "source", "reset"}, where)) return;
    t.kind = Choose(r, o, "kind", where, TotalKind::kSum, kTotalKinds);
    t.expression = r.text(o, "expression", where);
    t.source = r.text(o, "source", where);
    // Kept as free text, since besides "report", "page" and "parent" it can be a source alias or a
    // group name, and groups are read later, with the body.
    t.reset = r.text(o, "reset", where, "report");
    if (t.name.empty()) r.fail("totals", "a total needs \"name\"");
    // Since the kind defaults to sum, a total that names no kind needs an expression as well.
    if (t.kind != TotalKind::kCount && t.expression.empty()) r.fail(where, "\"expression\" is missing");
    if (!seen.insert(runtime::Upper(t.name)).second) r.fail(where, "the name is used twice");
    l->totals.push_back(std::move(t));
  }
}

void ReadVariables(Reader& r, const QJsonObject& root, Layout* l) {
  std::set<std::string> seen;
  for (const QJsonObject& o : r.objects(root, "variables", "variables")) {
    if (r.failed()) return;
    Variable v;
    v.name = r.text(o, "name", "variables");
    const std::string where = "variable " + v.name;
    if (!r.keys(o, {"name", "type", "value"}, where)) return;
    // Lower case is accepted, so "n" is stored as 'N'. A missing type means C, but an explicitly
    // empty one is refused by the length test, which also has to come first so that type[0]
    // exists.
    const std::string type = runtime::Upper(r.text(o, "type", where, "C"));
    if (type.size() != 1 || std::string("CNDL").find(type[0]) == std::string::npos) {
      r.fail(where, "type must be C, N, D or L");
      return;
    }
    v.type = type[0];
    v.value = r.text(o, "value", where);
    if (v.name.empty()) r.fail("variables", "a variable needs \"name\"");
    // Names are unique regardless of case: "head1" and "HEAD1" cannot both be declared.
    if (!seen.insert(runtime::Upper(v.name)).second) r.fail(where, "the name is used twice");
    l->variables.push_back(std::move(v));
  }
}

void ReadLabels(Reader& r, const QJsonObject& root, Layout* l) {
  bool present = false;
  const QJsonObject o = r.object(root, "labels", "labels", &present);
  // Without a "labels" key the layout's optional stays empty, which marks an ordinary report. An
  // empty object already makes it a label sheet, of one 60 by 30 mm label.
  if (!present || r.failed()) return;
  const std::string where = "labels";
  if (!r.keys(o, {"across", "down", "width", "height", "hGap", "vGap", "copies", "downFirst"}, where)) return;
  LabelSheet s;
  // The cast drops any fraction, so 2.7 across becomes 2. The minimum of 1 is tested before the
  // cast, so the result cannot be truncated to 0.
  s.across = static_cast<int>(r.number(o, "across", where, 1, 1));
  s.down = static_cast<int>(r.number(o, "down", where, 1, 1));
  s.width = r.number(o, "width", where, s.width, 1);
  s.height = r.number(o, "height", where, s.height, 1);
  s.hGap = r.number(o, "hGap", where, 0);
  s.vGap = r.number(o, "vGap", where, 0);
  s.copies = r.text(o, "copies", where);
  s.downFirst = r.flag(o, "downFirst", where);
  l->labels = s;
}

// "line 3, column 9" of a byte offset into text.
std::string Position(const std::string& text, int offset) {
  int line = 1, column = 1;
  for (int i = 0; i < offset && i < static_cast<int>(text.size()); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::string LayoutName(const std::string& path) {
  // Only a forward slash separates folders: "reports/repbank.rpt" gives "repbank.rpt", and a path
  // without one is returned whole.
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Starts from a fresh Layout, so nothing of the caller's previous one survives, even on failure.
// Checks go from the general to the particular: JSON syntax, the report marker, the version, the
// top-level keys, and then the parts, which share one Reader so that a single status covers them
// all.
Status ParseLayout(const std::string& text, const std::string& name, Layout* out) {
  *out = Layout();
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
  if (error.error != QJsonParseError::NoError) {
    return Status::Error("Layout \"" + name + "\" does not parse: " + error.errorString().toStdString() + " at " +
                         Position(text, error.offset));
  }
  if (!doc.isObject()) return Status::Error("Layout \"" + name + "\" does not parse: not a JSON object");
  const QJsonObject root = doc.object();
  Reader r(name);
  // This marker is tested before the keys so that some other JSON file is called not a report
  // layout instead of being blamed for its first unknown key.
  if (!root.value("glassReport").isDouble()) {
    return Status::Error("Layout \"" + name + "\" is not a report layout (\"glassReport\" is missing)");
  }
  // Also ahead of the key check: a file of another version may have keys unknown here, and the
  // version is the more useful message.
  if (root.value("glassReport").toInt() != kFormatVersion) {
    return Status::Error("Layout \"" + name + "\" has format version " +
                         std::to_string(root.value("glassReport").toInt()) + "; this program reads version " +
                         std::to_string(kFormatVersion));
  }
  if (!r.keys(root,
              {"glassReport", "title", "page", "font", "variables", "sources", "totals", "reportHeader", "pageHeader",
               "pageFooter", "reportFooter", "pageHeaderOnFirstPage", "body", "labels"},
              ""))
    return r.status();
  Layout& l = *out;
  l.title = r.text(root, "title", "");
  // Runs even without a "page" key; the empty object then yields portrait A4 with margins of 10.
  ReadPage(r, r.object(root, "page", "page"), &l.page);
  // Must come before the bands and the body, because each element copies this font as its starting
  // point.
  l.font = ReadFont(r, r.object(root, "font", "font"), "font", FontSpec());
  ReadVariables(r, root, &l);
  ReadSources(r, root, &l);
  ReadTotals(r, root, &l);
  l.reportHeader = ReadBand(r, root, "reportHeader", "report header", l.font);
  l.pageHeader = ReadBand(r, root, "pageHeader", "page header", l.font);
  l.pageFooter = ReadBand(r, root, "pageFooter", "page footer", l.font);
  l.reportFooter = ReadBand(r, root, "reportFooter", "report footer", l.font);
  l.pageHeaderOnFirstPage = r.flag(root, "pageHeaderOnFirstPage", "", true);
  bool hasBody = false;
  const QJsonObject body = r.object(root, "body", "body", &hasBody);
  if (!r.failed() && !hasBody) r.fail("", "\"body\" is missing");
  // Skipped after any fault, so a broken page or source list does not lead to reading the whole
  // section tree.
  if (!r.failed()) ReadSection(r, body, "body", l.font, &l.body);
  ReadLabels(r, root, &l);
  return r.status();
}

Status ReadLayoutFile(const std::string& path, Layout* out) {
  LayoutStamp unused;
  return ReadLayoutFile(path, out, &unused);
}

Status ReadLayoutFile(const std::string& path, Layout* out, LayoutStamp* stamp) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) {
    return Status::Error("Layout \"" + LayoutName(path) + "\" cannot be read: " + file.errorString().toStdString());
  }
  const QByteArray bytes = file.readAll();
  // readAll() returns whatever it got before an error, so the error is asked for separately;
  // otherwise a file cut short by a read failure would be reported as bad JSON.
  if (file.error() != QFileDevice::NoError) {
    return Status::Error("Layout \"" + LayoutName(path) + "\" cannot be read: " + file.errorString().toStdString());
  }
  // Taken from the same bytes that are parsed below, so stamp and layout describe one state of the
  // file even if it is replaced meanwhile. It is set before parsing, and so also when the text
  // turns out to be faulty.
  stamp->digest = LayoutDigest(bytes.toStdString());
  return ParseLayout(bytes.toStdString(), LayoutName(path), out);
}

}  // namespace report
