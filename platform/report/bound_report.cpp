// Binding a layout to its work tables: sources read, sections tied to their
// sources, names checked, expressions compiled, totals wired to their resets.
#include "platform/report/bound_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "platform/runtime/strfuncs.h"

namespace report {

// Makes the text under which detail rows are filed and found by their master. The leading letter
// keeps kinds apart: the text "1" gives "C1", the number 1 gives "N1.00000000". Rounding to 8
// decimals lets numbers that differ by a tiny calculation error meet. Letter case is not folded
// here.
std::string LinkKey(const runtime::Value& v) {
  switch (v.kind()) {
    case runtime::Value::Kind::Text:
      return "C" + runtime::Trim(v.text());
    case runtime::Value::Kind::Number: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "N%.8f", runtime::Round(v.number(), 8));
      return buf;
    }
    case runtime::Value::Kind::Date:
      return "D" + std::to_string(v.date().julian());
    case runtime::Value::Kind::Logic:
      return v.logic() ? "LT" : "LF";
    default:
      return "U";
  }
}

namespace {

// Sort order of the sort expression: texts byte by byte over their whole
// length (not the '=' rule), then numbers, dates and logicals by value.
bool SortLess(const runtime::Value& a, const runtime::Value& b) {
  // Values of different kinds are ordered by kind, so the comparison stays consistent when an
  // expression gives mixed kinds.
  if (a.kind() != b.kind()) return a.kind() < b.kind();
  switch (a.kind()) {
    case runtime::Value::Kind::Text:
      return a.text() < b.text();
    case runtime::Value::Kind::Number:
      return a.number() < b.number();
    case runtime::Value::Kind::Date:
      return a.date() < b.date();
    case runtime::Value::Kind::Logic:
      return !a.logic() && b.logic();
    default:
      return false;
  }
}

// The spreadsheet's number format for a picture such as "999,999.99" or a
// numeric field of some decimals.
std::string NumberFormat(const std::string& picture, int fieldDecimals) {
  // A picture overrides the field's decimals: "999,999.99" gives "#,##0.00" and "$9,999" gives
  // "$#,##0". Without a picture, 2 decimals give "0.00". An empty result means no special format.
  int decimals = fieldDecimals;
  bool comma = false;
  bool dollar = false;
  if (!picture.empty()) {
    std::string tmpl = picture;
    if (tmpl[0] == '@') {
      const size_t blank = tmpl.find(' ');
      tmpl = blank == std::string::npos ? "" : tmpl.substr(blank + 1);
    }
    // A picture with "@" functions and no template says nothing of decimals, so the field's own
    // are used.
    if (tmpl.empty()) return decimals > 0 ? "0." + std::string(static_cast<size_t>(decimals), '0') : "";
    const size_t point = tmpl.find('.');
    decimals = 0;
    if (point != std::string::npos) {
      // Counting stops at the first character other than 9 or #, so a suffix after the decimals is
      // not counted.
      for (size_t i = point + 1; i < tmpl.size() && std::string("9#").find(tmpl[i]) != std::string::npos; ++i) {
        ++decimals;
      }
    }
    comma = tmpl.find(',') != std::string::npos;
    dollar = tmpl.find('$') != std::string::npos;
  }
  std::string f = dollar ? "$" : "";
  f += comma ? "#,##0" : "0";
  if (decimals > 0) f += "." + std::string(static_cast<size_t>(decimals), '0');
  return f == "0" ? "" : f;
}

// Elements whose value the spreadsheet carries.
bool IsSheetValue(const Element& e) {
  return e.kind == ElementKind::kField || e.kind == ElementKind::kVariable || e.kind == ElementKind::kExpression ||
         e.kind == ElementKind::kTotal;
}

// Carries out one binding and fills the report it refers to. Its steps return false on the first
// problem, which fail() keeps in message_ for run() to hand out as a Status. walked_ collects the
// sources that sections print, lookups_ the others. Nothing in the report points back to the
// Binder, so it can go when run() ends.
class Binder {
 public:
  Binder(BoundReport& r) : r_(r) {}

  Status run(const std::string& dataFolder);

 private:
  // The first message wins. The result is false in each case, so a caller can return it directly.
  bool fail(const std::string& where, const std::string& what) {
    if (!failed_) {
      failed_ = true;
      message_ = "Layout \"" + r_.name + "\": " + (where.empty() ? "" : where + ": ") + what;
    }
    return false;
  }

  // An empty text counts as success and leaves *out as it was, so an optional expression that the
  // layout omits stays unset. A result type of 'U' is let through whatever wantType asks for.
  bool compile(const std::string& text, const ScopeContext& ctx, const std::string& where,
               std::optional<xbase::Expression>* out, char wantType = 0) {
    if (text.empty()) return true;
    std::string error;
    std::optional<xbase::Expression> e = xbase::Expression::Compile(text, ctx, &error);
    if (!e) return fail(where, error);
    if (wantType && e->resultType() != 'U' && e->resultType() != wantType) {
      const char* kinds = wantType == 'L' ? "logical" : wantType == 'N' ? "numeric" : "text";
      return fail(where, "\"" + text + "\" must be " + std::string(kinds) + ", not of type " + e->resultType());
    }
    *out = std::move(e);
    return true;
  }

  // Matches the alias without regard to letter case; null when no source has it.
  SourceRows* findSource(const std::string& alias) {
    const std::string upper = runtime::Upper(alias);
    for (auto& s : r_.sources) {
      if (runtime::Upper(s->def->alias) == upper) return s.get();
    }
    return nullptr;
  }

  // Gives the context in which a source's sort and link keys are evaluated, made on first need and
  // then shared. It sees that source's rows alone, without masters, lookups, totals or variables.
  // The report owns it through a pointer of its own, so the address kept in masterKeyContext holds
  // while the vector grows.
  ScopeContext* keyContext(SourceRows* s) {
    for (auto& c : r_.keyContexts) {
      if (c->own() == s) return c.get();
    }
    r_.keyContexts.push_back(
        std::make_unique<ScopeContext>(std::vector<SourceRows*>{s}, std::vector<SourceRows*>{}, nullptr, nullptr));
    return r_.keyContexts.back().get();
  }

  bool loadSources(const std::string& folder);
  bool checkMasters();
  bool bindSection(const Section& def, BoundSection* parent, BoundSection* out);
  bool sortAndLink(BoundSection& s);
  bool bindTotals();
  bool bindBand(const Band& band, const std::string& name, const ScopeContext& ctx, BoundBand* out);
  bool bindElement(const Element& e, size_t index, const std::string& band, const ScopeContext& ctx, BoundElement* out);
  // The band is created in place first and then bound there, so it is not moved afterwards. A band
  // the layout lacks is success and leaves *out empty.
  bool bindOptionalBand(const std::optional<Band>& band, const std::string& name, const ScopeContext& ctx,
                        std::optional<BoundBand>* out) {
    if (!band) return true;
    out->emplace();
    return bindBand(*band, name, ctx, &**out);
  }
  bool bindBands(BoundSection& s);
  bool bindLabels();
  bool bindSheet();
  void findPageCount();
  // Visits a section before its details, and the details in layout order.
  void forEachSection(BoundSection& s, const std::function<void(BoundSection&)>& f) {
    f(s);
    for (auto& c : s.children) forEachSection(*c, f);
  }
  // bindSection lets a source drive one section at most, so there is no second match to choose
  // from. Null for a lookup, which no section prints.
  BoundSection* sectionOf(SourceRows* rows) {
    BoundSection* found = nullptr;
    forEachSection(*r_.body, [&](BoundSection& s) {
      if (s.rows == rows) found = &s;
    });
    return found;
  }
  // The search starts at the parent, so a section does not count as its own master; groupNamed
  // below starts at the section itself.
  BoundSection* masterNamed(const std::string& alias, BoundSection* s) {
    for (BoundSection* m = s->parent; m; m = m->parent) {
      if (runtime::Upper(m->rows->def->alias) == runtime::Upper(alias)) return m;
    }
    return nullptr;
  }
  BoundGroup* groupNamed(const std::string& name, BoundSection* s) {
    // The group of this section or of a master section above it.
    for (; s; s = s->parent) {
      for (BoundGroup& g : s->groups) {
        if (runtime::Upper(g.def->name) == runtime::Upper(name)) return &g;
      }
    }
    return nullptr;
  }

  BoundReport& r_;
  bool failed_ = false;
  std::string message_;
  std::vector<SourceRows*> walked_;
  std::vector<SourceRows*> lookups_;
};

// Each source is held by its own pointer, so the SourceRows addresses that sections, contexts and
// elements keep stay valid while the vector grows. LoadSourceRows words its own error, which is
// taken over without the prefix that fail() adds.
bool Binder::loadSources(const std::string& folder) {
  for (const Source& s : r_.layout.sources) {
    auto rows = std::make_unique<SourceRows>();
    if (Status st = LoadSourceRows(s, r_.name, folder, rows.get()); !st.ok()) {
      failed_ = true;
      message_ = st.message();
      return false;
    }
    r_.sources.push_back(std::move(rows));
  }
  return true;
}

bool Binder::checkMasters() {
  for (auto& s : r_.sources) {
    const Source& d = *s->def;
    if (d.master.empty()) continue;
    if (!findSource(d.master)) return fail("source " + d.alias, "its master \"" + d.master + "\" is not a source");
    // Walk up: a source that meets itself is its own master somewhere.
    std::set<std::string> seen{runtime::Upper(d.alias)};
    // With A under B, B under C and C under B, the walk from A meets B twice and stops, though A
    // is not in the circle itself. A master missing further up just ends this walk; the source
    // that names it is refused at its own turn in the outer loop.
    for (const Source* m = r_.layout.findSource(d.master); m;
         m = m->master.empty() ? nullptr : r_.layout.findSource(m->master)) {
      if (!seen.insert(runtime::Upper(m->alias)).second) {
        return fail("source " + d.alias, "its masters form a circle");
      }
    }
  }
  return true;
}

// Builds the tree of bound sections depth first and checks that it agrees with the masters the
// sources declare: the body's source has none, and a child section's source has its parent
// section's source as master. Children are allocated one by one, so the parent pointers stay valid
// as the list grows.
bool Binder::bindSection(const Section& def, BoundSection* parent, BoundSection* out) {
  const std::string where = parent ? "section of " + def.source : "body";
  SourceRows* rows = findSource(def.source);
  if (!rows) return fail(where, "\"" + def.source + "\" is not a source");
  // A source has one current row, which two sections would both move, and sectionOf relies on one
  // section for each source.
  if (std::find(walked_.begin(), walked_.end(), rows) != walked_.end()) {
    return fail(where, "source " + def.source + " is printed by two sections");
  }
  const std::string master = rows->def->master;
  if (!parent && !master.empty()) {
    return fail(where, "source " + def.source + " is a detail of " + master + " and cannot drive the report");
  }
  if (parent && runtime::Upper(master) != runtime::Upper(parent->rows->def->alias)) {
    return fail(where, "source " + def.source + " is not a detail of " + parent->rows->def->alias);
  }
  walked_.push_back(rows);
  out->def = &def;
  out->rows = rows;
  out->parent = parent;
  for (const Section& c : def.children) {
    out->children.push_back(std::make_unique<BoundSection>());
    if (!bindSection(c, out, out->children.back().get())) return false;
  }
  return true;
}

// Prepares the row order of a section and, for a detail, the index from master key to rows. The
// rows themselves are not moved; order holds their numbers. Expressions read the row that
// rows.current points at, so it is stepped through the rows here and put back to -1 afterwards.
bool Binder::sortAndLink(BoundSection& s) {
  SourceRows& rows = *s.rows;
  const Source& src = *rows.def;
  const ScopeContext* own = keyContext(&rows);
  s.order.resize(rows.size());
  for (size_t i = 0; i < s.order.size(); ++i) s.order[i] = static_cast<int>(i);
  if (!src.sort.empty()) {
    std::optional<xbase::Expression> sort;
    if (!compile(src.sort, *own, "source " + src.alias + ", sort", &sort)) return false;
    // Keys are evaluated once for each row and stored by row number, not by position in order, so
    // the comparison can index them with the numbers it is given. Keys "B", "A", "B" turn the
    // order 0 1 2 into 1 0 2; rows with equal keys keep their loaded order.
    std::vector<runtime::Value> keys(rows.size());
    for (size_t i = 0; i < keys.size(); ++i) {
      rows.current = static_cast<int>(i);
      keys[i] = sort->evaluate(*own);
    }
    rows.current = -1;
    std::stable_sort(s.order.begin(), s.order.end(), [&](int a, int b) { return SortLess(keys[a], keys[b]); });
  }
  if (s.parent) {
    // The detail's key is needed just to build rowsByKey and ends with this block. The master's
    // key is kept in the section, together with its context, to be evaluated on a master row.
    std::optional<xbase::Expression> key;
    const std::string kw = "source " + src.alias + ", key";
    if (!compile(src.key, *own, kw, &key)) return false;
    const ScopeContext* masterCtx = keyContext(s.parent->rows);
    s.masterKeyContext = masterCtx;
    // Without a masterKey the key's text is compiled a second time over the master's rows, which
    // suits links where both tables name the field alike.
    const std::string masterText = src.masterKey.empty() ? src.key : src.masterKey;
    if (!compile(masterText, *masterCtx, "source " + src.alias + ", masterKey", &s.masterKey)) return false;
    const char kt = key->resultType(), mt = s.masterKey->resultType();
    // Keys of different types could not meet: LinkKey gives "N5.00000000" for the number 5 and
    // "C5" for the text "5", so every detail would silently be missing.
    if (kt != 'U' && mt != 'U' && kt != mt) {
      return fail(kw, std::string("the key is of type ") + kt + " but the master's key of type " + mt);
    }
    // Going through order, not the row numbers, leaves the rows under each key already sorted.
    for (int i : s.order) {
      rows.current = i;
      s.rowsByKey[LinkKey(key->evaluate(*own))].push_back(i);
    }
    rows.current = -1;
  }
  for (auto& c : s.children) {
    if (!sortAndLink(*c)) return false;
  }
  return true;
}

// Ties each total to the section whose rows it sums and lists it where its reset belongs. A total
// is known by its index in layout.totals throughout; totalExpressions and totalContexts run
// parallel to that list.
bool Binder::bindTotals() {
  const std::vector<Total>& totals = r_.layout.totals;
  r_.totalExpressions.resize(totals.size());
  r_.totalContexts.resize(totals.size());
  for (size_t i = 0; i < totals.size(); ++i) {
    const Total& t = totals[i];
    const std::string where = "total " + t.name;
    // A total without a source belongs to the body. One over a lookup is refused below, because no
    // section steps through a lookup's rows.
    SourceRows* rows = t.source.empty() ? r_.body->rows : findSource(t.source);
    BoundSection* s = rows ? sectionOf(rows) : nullptr;
    if (!s) return fail(where, "\"" + t.source + "\" is not a source that a section prints");
    r_.totalContexts[i] = s->ctx.get();
    // A count needs no expression, so its slot stays empty; the other kinds must give a number.
    if (t.kind != TotalKind::kCount && !compile(t.expression, *s->ctx, where, &r_.totalExpressions[i], 'N')) {
      return false;
    }
    s->totals.push_back(static_cast<int>(i));
    const std::string reset = runtime::Lower(t.reset);
    // The fixed words are tested before names, so a group called "page" cannot be chosen as a
    // reset. After them a master source goes before a group of the same name. A total that resets
    // with the report, or names no reset, is put on no list.
    if (reset == "report" || reset.empty()) continue;
    if (reset == "page") {
      r_.pageResetTotals.push_back(static_cast<int>(i));
    } else if (reset == "parent") {
      // For a total over order lines, "parent" lists it with the section of the orders, whatever
      // that source is called.
      if (!s->parent) return fail(where, "reset \"parent\" needs a source that is a detail of another");
      s->parent->rowResetTotals.push_back(static_cast<int>(i));
    } else if (BoundSection* master = masterNamed(t.reset, s)) {
      master->rowResetTotals.push_back(static_cast<int>(i));
    } else if (BoundGroup* g = groupNamed(t.reset, s)) {
      g->resetTotals.push_back(static_cast<int>(i));
    } else {
      return fail(where, "reset \"" + t.reset + "\" is not report, page, parent, a master source of " +
                             s->rows->def->alias + " or a group of it or its masters");
    }
  }
  return true;
}

// Turns the names an element uses into indexes, pointers or compiled expressions, so that a
// misspelt name fails here with its place in the layout. Kinds that reach the default case have
// nothing to bind beyond printWhen.
bool Binder::bindElement(const Element& e, size_t index, const std::string& band, const ScopeContext& ctx,
                         BoundElement* out) {
  const std::string where = band + ", " + ElementLabel(e, index);
  out->def = &e;
  if (!compile(e.printWhen, ctx, where + ", printWhen", &out->printWhen, 'L')) return false;
  switch (e.kind) {
    case ElementKind::kField:
      // findField fills both the source and the column index; bindSheet later reads the field's
      // name and decimals through them.
      if (!ctx.findField(e.field, &out->fieldSource, &out->fieldIndex)) {
        const SourceRows* own = ctx.own();
        return fail(where, "field \"" + e.field + "\" is not in work table \"" + own->def->file + "\" (" +
                               own->def->alias + ") or its masters");
      }
      return true;
    case ElementKind::kVariable:
      out->variable = r_.variables.slot(e.variable);
      if (out->variable < 0) {
        return fail(where, "unknown variable \"" + e.variable + "\" (declare it under \"variables\")");
      }
      return true;
    case ElementKind::kTotal:
      out->total = r_.totals.find(e.total);
      if (out->total < 0) return fail(where, "unknown total \"" + e.total + "\"");
      return true;
    case ElementKind::kExpression:
    case ElementKind::kImage:
    case ElementKind::kBarcode:
      return compile(e.expression, ctx, where, &out->value);
    default:
      return true;
  }
}

bool Binder::bindBand(const Band& band, const std::string& name, const ScopeContext& ctx, BoundBand* out) {
  out->def = &band;
  out->name = name;
  // The context is kept by address, so it must outlive the band; each section owns its context
  // through a pointer for that reason.
  out->ctx = &ctx;
  if (!compile(band.printWhen, ctx, name + ", printWhen", &out->printWhen, 'L')) return false;
  // The list gets its full size before any element is bound, and it must not be resized later:
  // bindSheet stores pointers to its elements.
  out->elements.resize(band.elements.size());
  for (size_t i = 0; i < band.elements.size(); ++i) {
    if (!bindElement(band.elements[i], i, name, ctx, &out->elements[i])) return false;
  }
  return true;
}

// Binds the condition, bands and groups of a section, then those of its details. The contexts and
// the group entries must exist already; run() makes both.
bool Binder::bindBands(BoundSection& s) {
  const Section& d = *s.def;
  const std::string& src = d.source;
  if (!compile(d.where, *s.ctx, "section of " + src + ", where", &s.where, 'L')) return false;
  if (!bindOptionalBand(d.header, "header of " + src, *s.ctx, &s.header)) return false;
  if (!bindBand(d.detail, "detail of " + src, *s.ctx, &s.detail)) return false;
  if (!bindOptionalBand(d.footer, "footer of " + src, *s.ctx, &s.footer)) return false;
  for (size_t i = 0; i < d.groups.size(); ++i) {
    // run() added the bound groups in the order of d.groups, so one index serves both lists.
    BoundGroup& g = s.groups[i];
    std::optional<xbase::Expression> e;
    if (!compile(g.def->expression, *s.ctx, "group " + g.def->name, &e)) return false;
    g.expression = std::move(*e);
    if (!bindOptionalBand(g.def->header, "header of group " + g.def->name, *s.ctx, &g.header)) return false;
    if (!bindOptionalBand(g.def->footer, "footer of group " + g.def->name, *s.ctx, &g.footer)) return false;
  }
  for (auto& c : s.children) {
    if (!bindBands(*c)) return false;
  }
  return true;
}

bool Binder::bindLabels() {
  if (!r_.layout.labels) return true;
  if (!r_.layout.body.groups.empty() || !r_.layout.body.children.empty()) {
    return fail("labels", "a label sheet prints the body's rows only: no groups or detail sections");
  }
  // Copies left out of the layout leave labelCopies unset, as compile() accepts an empty text.
  return compile(r_.layout.labels->copies, *r_.body->ctx, "labels, copies", &r_.labelCopies, 'N');
}

// Works out the spreadsheet form of the report: which section gives the lines, what its columns
// are, and into which rows and columns the headings and totals around it go. It reads fields and
// master keys that were bound earlier, so it must come after sortAndLink and bindBands.
bool Binder::bindSheet() {
  std::vector<BoundSection*> marked;
  forEachSection(*r_.body, [&](BoundSection& s) {
    if (s.def->sheet) marked.push_back(&s);
  });
  if (marked.size() > 1) return fail("", "more than one section is marked \"sheet\"");
  // Without a mark the body gives the lines.
  BoundSection* s = marked.empty() ? r_.body.get() : marked.front();
  r_.sheetSection = s;
  std::vector<const BoundElement*> columns;
  for (const BoundElement& e : s->detail.elements) {
    if (IsSheetValue(*e.def)) columns.push_back(&e);
  }
  std::stable_sort(columns.begin(), columns.end(), [](const BoundElement* a, const BoundElement* b) {
    // Columns run from left to right. Elements whose left edges differ by 0.01 or less count as
    // stacked and go from top to bottom.
    if (std::fabs(a->def->x - b->def->x) > 0.01) return a->def->x < b->def->x;
    return a->def->y < b->def->y;
  });

  // Several documents in one output: their lines are told apart by a first
  // column holding the key of each line's document.
  const BoundSection* path = s;
  // path stays one step behind p: it is the child of p on the way down to s. With order lines
  // under orders and a new page for each order, p is the orders' section and path the lines'
  // section, whose masterKey, evaluated on an order's row, gives the document's key. The nearest
  // such master is taken.
  for (const BoundSection* p = s->parent; p; path = p, p = p->parent) {
    if (p->def->newPagePerRow) {
      r_.sheetDocument = p;
      r_.sheetDocumentKey = &*path->masterKey;
      r_.sheetDocumentContext = path->masterKeyContext;
      const Source& link = *path->rows->def;
      const std::string key = link.masterKey.empty() ? link.key : link.masterKey;
      r_.sheetHeadings.push_back(p->def->sheetCaption.empty() ? key : p->def->sheetCaption);
      r_.sheetFormats.push_back("");
      break;
    }
  }
  // The document column shifts the others by one, so that spans[0] stands for sheet column 1
  // instead of 0.
  const int first = r_.sheetDocument ? 1 : 0;

  std::vector<std::pair<double, double>> spans;  // of each column, on the page
  for (const BoundElement* e : columns) {
    const Element& d = *e->def;
    std::string heading = d.caption;
    int decimals = 0;
    if (d.kind == ElementKind::kField) {
      const xbase::FieldSpec& f = e->fieldSource->fields[static_cast<size_t>(e->fieldIndex)];
      // The order of choice is the caption, the field's name for a field, the element's name, and
      // last the variable, total or expression itself.
      if (heading.empty()) heading = f.name;
      decimals = f.type == 'N' ? f.decimals : 0;
    }
    if (heading.empty())
      heading = !d.name.empty()                    ? d.name
                : d.kind == ElementKind::kVariable ? d.variable
                : d.kind == ElementKind::kTotal    ? d.total
                                                   : d.expression;
    r_.sheetColumns.push_back(e);
    r_.sheetHeadings.push_back(heading);
    r_.sheetFormats.push_back(NumberFormat(d.picture, decimals));
    spans.emplace_back(d.x, d.x + d.w);
  }
  // Without value columns there is nothing for headings and totals to stand over, so no sheet
  // bands are made.
  if (spans.empty()) return true;

  // A heading or total goes into the column it stands over: the column
  // holding its anchor (the edge it is aligned to), else the nearest one.
  auto columnOf = [&](const Element& d) {
    // Take columns at 0-20 and 30-50 and an element with x 10 and width 35. Right aligned, its
    // anchor is 45, inside the second column. Left aligned it is 10, inside the first. Centred it
    // is 27.5, which is 7.5 from the first and 2.5 from the second, so it goes into the second.
    const double anchor = d.align == HAlign::kLeft ? d.x : d.align == HAlign::kRight ? d.x + d.w : d.x + d.w / 2;
    size_t best = 0;
    double bestDistance = 1e18;
    for (size_t c = 0; c < spans.size(); ++c) {
      const double distance = anchor < spans[c].first - 0.01    ? spans[c].first - anchor
                              : anchor > spans[c].second + 0.01 ? anchor - spans[c].second
                                                                : 0;
      // The strict comparison gives a tie to the earlier column.
      if (distance < bestDistance) {
        bestDistance = distance;
        best = c;
      }
    }
    return static_cast<int>(best) + first;
  };
  auto addBand = [&](const std::optional<BoundBand>& band, SheetRowKind kind) {
    if (!band) return;
    std::vector<const BoundElement*> values;
    for (const BoundElement& e : band->elements) {
      // Unlike the detail columns, these bands also carry plain texts, such as the words beside a
      // total.
      if (IsSheetValue(*e.def) || e.def->kind == ElementKind::kText) values.push_back(&e);
    }
    if (values.empty()) return;
    // The grouping below compares an element with the latest line alone, so the elements must come
    // from top to bottom.
    std::stable_sort(values.begin(), values.end(),
                     [](const BoundElement* a, const BoundElement* b) { return a->def->y < b->def->y; });
    // Elements whose middle lies within the first element of a line share
    // that line (one sheet row).
    BoundReport::SheetBand out;
    out.kind = kind;
    double top = 0, bottom = -1;
    for (const BoundElement* e : values) {
      const Element& d = *e->def;
      const double middle = d.y + d.h / 2;
      // A first element with y 10 and height 5 opens a line from 10 to 15. One at y 12 with height
      // 4 has its middle at 14 and joins it; one at y 13 with height 5 has its middle at 15.5 and
      // opens the next line.
      if (out.lines.empty() || middle >= bottom || middle < top) {
        out.lines.emplace_back();
        top = d.y;
        // The minimum of 0.5 keeps elements of zero height at the same y on one line; with bottom
        // equal to top each would open its own.
        bottom = d.y + std::max(d.h, 0.5);
      }
      int decimals = 0;
      if (d.kind == ElementKind::kField) {
        const xbase::FieldSpec& f = e->fieldSource->fields[static_cast<size_t>(e->fieldIndex)];
        decimals = f.type == 'N' ? f.decimals : 0;
      }
      out.lines.back().push_back(
          {e, columnOf(d), d.picture.empty() && !decimals ? "" : NumberFormat(d.picture, decimals)});
    }
    for (auto& line : out.lines) {
      std::stable_sort(line.begin(), line.end(),
                       [](const auto& a, const auto& b) { return a.element->def->x < b.element->def->x; });
    }
    // The band's address is the key, so a bound band must not be moved or copied once this map is
    // filled.
    r_.sheetBands[&*band] = std::move(out);
  };
  // Takes the bands of the chosen section and of its masters up to the body; sections below it or
  // beside it add nothing to the sheet.
  for (BoundSection* p = s; p; p = p->parent) {
    addBand(p->header, SheetRowKind::kHeading);
    addBand(p->footer, SheetRowKind::kTotal);
    for (BoundGroup& g : p->groups) {
      addBand(g.header, SheetRowKind::kHeading);
      addBand(g.footer, SheetRowKind::kTotal);
    }
  }
  // Of the report and page bands, just the report footer goes to the sheet.
  addBand(r_.reportFooter, SheetRowKind::kTotal);
  return true;
}

// Sets needsPageCount when a page number element shows the total number of pages, which is not
// known while earlier pages are being laid out. An empty text counts as showing it; a text without
// "{pages}" does not. Runs last, when all bands are bound.
void Binder::findPageCount() {
  auto scan = [&](const BoundBand& b) {
    for (const BoundElement& e : b.elements) {
      const std::string& text = e.def->text;
      if (e.def->kind == ElementKind::kPageNumber && (text.empty() || text.find("{pages}") != std::string::npos)) {
        r_.needsPageCount = true;
      }
    }
  };
  for (const auto* b : {&r_.reportHeader, &r_.pageHeader, &r_.pageFooter, &r_.reportFooter}) {
    if (*b) scan(**b);
  }
  forEachSection(*r_.body, [&](BoundSection& s) {
    for (const auto* b : {&s.header, &s.footer}) {
      if (*b) scan(**b);
    }
    scan(s.detail);
    for (BoundGroup& g : s.groups) {
      if (g.header) scan(*g.header);
      if (g.footer) scan(*g.footer);
    }
  });
}

// The order of the steps matters. Sources are loaded before sections can refer to them, and the
// section tree shows which sources are left over as lookups. Totals and lookups must be complete
// before the contexts that refer to them, and the contexts must exist before the expressions
// compiled in them.
Status Binder::run(const std::string& dataFolder) {
  if (!loadSources(dataFolder) || !checkMasters()) return Status::Error(message_);
  r_.body = std::make_unique<BoundSection>();
  if (!bindSection(r_.layout.body, nullptr, r_.body.get())) return Status::Error(message_);
  for (auto& s : r_.sources) {
    // A source that no section prints is a lookup if it stands alone. With a master it would have
    // no rows chosen for it, so it is refused.
    if (std::find(walked_.begin(), walked_.end(), s.get()) != walked_.end()) continue;
    if (!s->def->master.empty()) {
      fail("source " + s->def->alias, "it is a detail of " + s->def->master + " but no section prints it");
      return Status::Error(message_);
    }
    s->current = s->empty() ? -1 : 0;  // a lookup shows its first row
    lookups_.push_back(s.get());
  }
  // A field hides a total or variable of its name in expressions; such a
  // layout would print the field where its author meant the total.
  for (const auto& s : r_.sources) {
    for (const xbase::FieldSpec& f : s->fields) {
      const std::string field = runtime::Upper(f.name);
      for (const Total& t : r_.layout.totals) {
        if (runtime::Upper(t.name) == field) {
          fail("total " + t.name, "a field of " + s->def->alias + " has the same name");
          return Status::Error(message_);
        }
      }
      for (const Variable& v : r_.layout.variables) {
        if (runtime::Upper(v.name) == field) {
          fail("variable " + v.name, "a field of " + s->def->alias + " has the same name");
          return Status::Error(message_);
        }
      }
    }
  }
  // Totals are names the expressions may use, so they exist before any context.
  std::vector<std::string> names;
  std::vector<TotalKind> kinds;
  for (const Total& t : r_.layout.totals) {
    names.push_back(t.name);
    kinds.push_back(t.kind);
  }
  // Replaced here, before the contexts take its address; elements later find their total by name
  // in it.
  r_.totals = TotalsState(names, kinds);
  forEachSection(*r_.body, [&](BoundSection& s) {
    std::vector<SourceRows*> visible;
    // The section's own rows come first, followed by its masters outward to the body.
    for (BoundSection* p = &s; p; p = p->parent) visible.push_back(p->rows);
    s.ctx = std::make_unique<ScopeContext>(visible, lookups_, &r_.totals, &r_.variables);
    for (const Group& g : s.def->groups) {
      // The group entries are made for all sections now because bindTotals looks groups up by
      // name, in masters too, before bindBands fills them. Their addresses go no further until the
      // list is complete.
      s.groups.emplace_back();
      s.groups.back().def = &g;
    }
  });
  std::set<std::string> groupNames;
  bool duplicate = false;
  forEachSection(*r_.body, [&](BoundSection& s) {
    // Group names must differ across the whole report, in any letter case, since a total's reset
    // finds a group by name through several levels of sections.
    for (const Group& g : s.def->groups) duplicate = duplicate || !groupNames.insert(runtime::Upper(g.name)).second;
  });
  if (duplicate) {
    fail("", "two groups have the same name");
    return Status::Error(message_);
  }
  // Report and page bands are bound in the body's context, so they can use the body's source and
  // the lookups but not the fields of detail sections.
  const ScopeContext& main = *r_.body->ctx;
  // The chain stops at the first step that fails. Links come first because bindSheet needs the
  // master keys, and bindSheet comes last because it reads elements of bound bands.
  if (!sortAndLink(*r_.body) || !bindTotals() || !bindBands(*r_.body) ||
      !bindOptionalBand(r_.layout.reportHeader, "report header", main, &r_.reportHeader) ||
      !bindOptionalBand(r_.layout.pageHeader, "page header", main, &r_.pageHeader) ||
      !bindOptionalBand(r_.layout.pageFooter, "page footer", main, &r_.pageFooter) ||
      !bindOptionalBand(r_.layout.reportFooter, "report footer", main, &r_.reportFooter) || !bindLabels() ||
      !bindSheet()) {
    return Status::Error(message_);
  }
  findPageCount();
  return Status::Ok();
}

}  // namespace

// Builds the report apart and hands it over only when the whole binding succeeded; on failure *out
// stays null and the Status tells why. The layout is moved in before anything is bound, since
// sections, bands and elements point into it. Handing over the pointer leaves the report at its
// address, so those pointers and the contexts' references remain valid.
Status BoundReport::Bind(Layout layout, const std::string& name, const std::string& dataFolder,
                         std::vector<std::string> imageFolders, std::unique_ptr<BoundReport>* out) {
  out->reset();
  auto r = std::make_unique<BoundReport>();
  r->layout = std::move(layout);
  r->name = name;
  r->imageFolders = std::move(imageFolders);
  // The contexts take this table's address and variable elements look up their slots in it, so it
  // must be filled before the binder runs.
  r->variables = VariableTable(r->layout.variables);
  Binder binder(*r);
  Status s = binder.run(dataFolder);
  if (s.ok()) *out = std::move(r);
  return s;
}

}  // namespace report
