/*
 * Lays a bound report out on pages and hands each finished page and sheet row to a sink. run
 * starts the first page, prints the header, walks the body as nested sections or as labels, and
 * ends with the footer. A band is first turned into items by prepare, then moved below the last
 * one and added to the current page by place. Values are read through row cursors and running
 * totals kept in the bound report, so the cursor must stand on the right row before anything is
 * printed. When page counts are needed, a whole pass runs beforehand into a counting sink.
 */
#include "platform/report/engine.h"

#include <algorithm>
#include <map>

#include "platform/os/path_resolve.h"
#include "platform/report/barcode.h"
#include "platform/report/text_metrics.h"
#include "platform/report/value_text.h"
#include "platform/richtext/plain_text.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/runtime/strfuncs.h"

namespace report {

namespace {

// Slack for comparing sums of millimetres, so rounding does not push out a band that fills the
// page exactly.
constexpr double kEpsilon = 1e-6;
// Labels of one row at most: a count from damaged data must not print a
// mountain of labels (or exhaust memory building it).
constexpr double kMaxLabelsPerRow = 10000;

// An element or band without a condition is shown.
bool IsTrue(const std::optional<xbase::Expression>& e, const xbase::EvalContext& ctx) {
  return !e || e->evaluate(ctx).logic();
}

// Notes are stored as RTF; the page and the sheet show what the note reads,
// never its markup.
runtime::Value Readable(runtime::Value v) {
  if (v.isText() && richtext::LooksLikeRtf(v.text())) return runtime::Value(richtext::PlainText(v.text()));
  return v;
}

// Counts the pages of each document and keeps nothing.
class PageCounter : public DocumentSink {
 public:
  bool begin(const std::string&, const Sheet&) override { return true; }
  // Going on to the last page is what makes the count complete, so nothing is refused here.
  bool page(Page&&) override { return true; }
  bool sheetRow(SheetRow&&) override { return true; }
};

// One pass over the report, used once. Positions are millimetres from the page's top left corner,
// and y_ is where the next band starts. The bound report is held by reference and changed through
// its cursors and totals.
class Engine {
 public:
  // counts: the pages of each document, from a first pass; empty when the
  // layout does not show them (or this is the counting pass).
  Engine(BoundReport& r, DocumentSink& sink, std::vector<int> counts)
      : r_(r), page_(r.layout.page), sink_(sink), counts_(std::move(counts)) {}

  bool run();
  // The pages of each document, after run().
  std::vector<int> documentPages() const { return documentPages_; }

 private:
  // The items of a band that is not on a page yet. The page-number indexes count within items, and
  // place turns them into indexes on the page.
  struct Prepared {
    std::vector<Item> items;
    std::vector<std::pair<size_t, std::string>> pageNumbers;  // item index, format
    double height = 0;
  };

  runtime::Value valueOf(const BoundElement& e, const ScopeContext& ctx) const;
  // The stored RTF of a rich-text element's value; empty when the element
  // does not ask for formatting or the value is no RTF.
  std::string richOf(const BoundElement& e, const ScopeContext& ctx) const;
  std::string textOf(const BoundElement& e, const ScopeContext& ctx) const;
  QImage image(const std::string& name);

  double growthOf(const BoundElement& e, const std::string& text) const;
  Prepared prepare(const BoundBand& b, double x0, double y0);
  double measure(const BoundBand& b);
  void place(Prepared p);

  void startPage();
  void finishPage();
  void breakPage() {
    finishPage();
    startPage();
  }
  void printBand(const std::optional<BoundBand>& b) {
    if (b) printBand(*b);
  }
  void printBand(const BoundBand& b);
  // True when a band of height h can start at y_ and end above the space kept for the page footer.
  bool fits(double h) const { return y_ + h <= bottom_ + kEpsilon; }

  std::vector<int> rowsOf(BoundSection& s);
  void runSection(BoundSection& s);
  void openGroup(BoundSection& s, BoundGroup& g);
  void closeGroups(BoundSection& s, size_t from);
  void accumulate(BoundSection& s);
  runtime::Value documentKey() const;
  void captureSheetRow(BoundSection& s);
  void captureBandRows(const BoundBand& b);
  void emitRow(SheetRow row);
  void runLabels();
  void startDocument();

  BoundReport& r_;
  const PageSetup& page_;
  DocumentSink& sink_;
  bool stopped_ = false;  // the sink refused a page or row
  Page current_;
  int pagesDone_ = 0;  // finished pages
  double y_ = 0;
  // Lowest edge a body band may reach on this page.
  double bottom_ = 0;
  // True until a body band is placed; page headers and repeated group headers do not count. Breaks
  // are skipped while it is true, so a band taller than a page is placed instead of breaking for
  // ever.
  bool bodyEmpty_ = true;
  // Set by newPageAfter and acted on by the next band that prints, so a break after the last band
  // adds no blank page.
  bool pendingBreak_ = false;
  // Outermost group first, across nested sections; startPage repeats headers in this order.
  std::vector<std::pair<BoundSection*, BoundGroup*>> openGroups_;
  std::vector<int> counts_;
  std::vector<int> documentPages_;
  int documentStart_ = 0;    // the first page of the current document
  bool inDocument_ = false;  // a row of the sheet's document section is printing
  struct PageNumberRef {
    size_t item;
    std::string format;
  };
  std::vector<PageNumberRef> pageNumbers_;  // of the current page
  // Keyed by bare file name. Failed loads are kept too, as null images.
  std::map<std::string, QImage> images_;
};

// The value as the page and the sheet use it. Image and bar code values skip Readable, since they
// are a file name or data to encode and not a text to read.
runtime::Value Engine::valueOf(const BoundElement& e, const ScopeContext& ctx) const {
  switch (e.def->kind) {
    case ElementKind::kField:
      return Readable(e.fieldSource->value(e.fieldIndex));
    case ElementKind::kVariable:
      return Readable(r_.variables.value(e.variable));
    case ElementKind::kTotal:
      return runtime::Value(r_.totals.value(e.total));
    case ElementKind::kExpression:
      return e.value ? Readable(e.value->evaluate(ctx)) : runtime::Value();
    case ElementKind::kImage:
    case ElementKind::kBarcode:
      return e.value ? e.value->evaluate(ctx) : runtime::Value();
    default:
      return runtime::Value(e.def->text);
  }
}

// Reads the same source as valueOf but without Readable, which would already have dropped the
// markup.
std::string Engine::richOf(const BoundElement& e, const ScopeContext& ctx) const {
  if (!e.def->richText) return {};
  runtime::Value v;
  if (e.def->kind == ElementKind::kField) v = e.fieldSource->value(e.fieldIndex);
  if (e.def->kind == ElementKind::kVariable) v = r_.variables.value(e.variable);
  if (e.def->kind == ElementKind::kExpression && e.value) v = e.value->evaluate(ctx);
  return v.isText() && richtext::LooksLikeRtf(v.text()) ? v.text() : std::string();
}

std::string Engine::textOf(const BoundElement& e, const ScopeContext& ctx) const {
  if (e.def->kind == ElementKind::kText) return e.def->text;
  // The placeholders stay in the text until finishPage, so growth is measured with them in place,
  // whatever the numbers turn out to be.
  if (e.def->kind == ElementKind::kPageNumber) return e.def->text.empty() ? "Page {page} of {pages}" : e.def->text;
  const xbase::FieldSpec* field =
      e.def->kind == ElementKind::kField ? &e.fieldSource->fields[static_cast<size_t>(e.fieldIndex)] : nullptr;
  return ValueText(valueOf(e, ctx), e.def->picture, field);
}

QImage Engine::image(const std::string& name) {
  // Only the file name counts (a stored path may be another machine's); it
  // is looked for in the image folders, so data cannot point elsewhere.
  std::string file = runtime::AllTrim(name);
  // Both separators count on every platform: "C:\pics\logo.png" and "pics/logo.png" both give
  // "logo.png", while "pics/" gives an empty name and no image.
  const size_t slash = file.find_last_of("/\\");
  if (slash != std::string::npos) file = file.substr(slash + 1);
  if (file.empty() || file == "." || file == "..") return QImage();
  auto it = images_.find(file);
  if (it != images_.end()) return it->second;
  QImage img;
  for (const std::string& folder : r_.imageFolders) {
    const std::string path = os::ResolvePath(folder + "/" + file);
    if (!path.empty() && img.load(QString::fromStdString(path))) break;
  }
  // Remembering a null image as well means a missing file is searched for once in a pass and not
  // for every row.
  images_[file] = img;
  return img;
}

// Extra height the text needs at the element's width. With a height of 5 mm, a text needing 14
// gives 9 and one needing 4 gives 0, as elements never shrink.
double Engine::growthOf(const BoundElement& e, const std::string& text) const {
  if (!e.def->grow || text.empty()) return 0;
  const double needed = TextHeightMm(e.def->font, e.def->w, text, true);
  return std::max(0.0, needed - e.def->h);
}

// Builds the band's items with its top left corner at x0, y0, without touching the page. Texts and
// growth come first, because an element's position depends on the growth of the others. The
// cursors and totals must already be those the band should show.
Engine::Prepared Engine::prepare(const BoundBand& b, double x0, double y0) {
  const ScopeContext& ctx = *b.ctx;
  struct Cell {
    const BoundElement* e;
    std::string text;
    double growth;
    std::string rtf;
  };
  std::vector<Cell> cells;
  cells.reserve(b.elements.size());
  for (const BoundElement& e : b.elements) {
    // A hidden element is left out before the growth is worked out, so it pushes nothing down.
    if (!IsTrue(e.printWhen, ctx)) continue;
    Cell c{&e, {}, 0, {}};
    if (e.def->isText()) {
      c.text = textOf(e, ctx);
      c.rtf = richOf(e, ctx);
      c.growth = growthOf(e, c.text);
    } else if (e.def->kind == ElementKind::kImage || e.def->kind == ElementKind::kBarcode) {
      c.text = runtime::Trim(ValueText(valueOf(e, ctx), e.def->picture));
    }
    cells.push_back(std::move(c));
  }
  // An element moves down by the growth of every growing element that ends
  // above it; the band grows by the most any element was pushed and grew.
  std::vector<double> shift(cells.size(), 0);
  double extra = 0;
  // Example: A at y 0, height 5, grows by 4, and B at y 5, height 5, grows by 3. B shifts by 4,
  // extra becomes 4 + 3 = 7, and a band of 10 becomes 17.
  for (size_t i = 0; i < cells.size(); ++i) {
    const Element& d = *cells[i].e->def;
    for (const Cell& g : cells) {
      if (g.growth > 0 && g.e != cells[i].e && g.e->def->y + g.e->def->h <= d.y + kEpsilon) shift[i] += g.growth;
    }
    if (cells[i].growth > 0 || shift[i] > 0) extra = std::max(extra, shift[i] + cells[i].growth);
  }
  Prepared p;
  p.height = b.def->height + extra;
  for (size_t i = 0; i < cells.size(); ++i) {
    const Element& d = *cells[i].e->def;
    const Rect box{x0 + d.x, y0 + d.y + shift[i], d.w, d.h + cells[i].growth};
    switch (d.kind) {
      case ElementKind::kLine:
        // A line runs from the top left to the bottom right corner of its box, so a height of 0
        // makes it horizontal.
        p.items.push_back(LineItem{box.x, box.y, box.x + box.w, box.y + box.h, d.lineWidth, d.color});
        break;
      case ElementKind::kBox:
        p.items.push_back(BoxItem{box, d.lineWidth, d.color, d.fill});
        break;
      case ElementKind::kImage: {
        QImage img = image(cells[i].text);
        // An image that was not found leaves its place empty.
        if (!img.isNull()) p.items.push_back(ImageItem{box, img});
        break;
      }
      case ElementKind::kBarcode: {
        std::vector<int> modules = EncodeBarcode(d.symbology, cells[i].text);
        if (modules.empty()) {
          // Data the code cannot carry still shows as text.
          p.items.push_back(TextItem{box, cells[i].text, d.font, HAlign::kCenter, VAlign::kMiddle, false, d.color, {}});
        } else {
          p.items.push_back(BarcodeItem{box, std::move(modules), d.humanReadable ? cells[i].text : "", d.font});
        }
        break;
      }
      default:
        // The index is taken before the push, so it is that of the text item added just below;
        // finishPage relies on that type.
        if (d.kind == ElementKind::kPageNumber) p.pageNumbers.emplace_back(p.items.size(), cells[i].text);
        // A growing element wraps even without the wrap flag, because its growth was measured with
        // wrapping on.
        p.items.push_back(TextItem{box, cells[i].text, d.font, d.align, d.valign, d.wrap || d.grow, d.color,
                                   std::move(cells[i].rtf)});
        break;
    }
  }
  return p;
}

// Estimates a band's height before its row is counted. It takes the largest growth of one element
// and leaves out pushes between elements; printBand checks again with the full height. A band that
// will not print measures 0 and so causes no break.
double Engine::measure(const BoundBand& b) {
  if (!IsTrue(b.printWhen, *b.ctx)) return 0;
  double extra = 0;
  for (const BoundElement& e : b.elements) {
    if (e.def->grow && IsTrue(e.printWhen, *b.ctx)) extra = std::max(extra, growthOf(e, textOf(e, *b.ctx)));
  }
  return b.def->height + extra;
}

// Rebases the page-number indexes: with 12 items already on the page, index 2 in the band becomes
// 14. Indexes are kept because pointers would not survive the growth of the item list.
void Engine::place(Prepared p) {
  Page& page = current_;
  const size_t base = page.items.size();
  for (auto& [index, format] : p.pageNumbers) pageNumbers_.push_back({base + index, std::move(format)});
  for (Item& item : p.items) page.items.push_back(std::move(item));
}

void Engine::startPage() {
  current_ = Page();
  current_.width = page_.pageWidth();
  current_.height = page_.pageHeight();
  current_.landscape = page_.landscape;
  pageNumbers_.clear();
  // Page totals restart only now, after finishPage has printed the old page's footer with them.
  for (int t : r_.pageResetTotals) r_.totals.reset(t);
  y_ = page_.marginTop;
  // The footer's height is reserved even on a page where its condition hides it. Page height 297,
  // margin 10 and footer 12 give 275.
  bottom_ = page_.pageHeight() - page_.marginBottom - (r_.pageFooter ? r_.pageFooter->def->height : 0);
  // Counts over the whole run, so only the very first page is first, not the first page of each
  // document.
  const bool first = pagesDone_ == 0;
  if (r_.pageHeader && (!first || r_.layout.pageHeaderOnFirstPage) &&
      IsTrue(r_.pageHeader->printWhen, *r_.pageHeader->ctx)) {
    Prepared p = prepare(*r_.pageHeader, page_.marginLeft, y_);
    y_ += p.height;
    place(std::move(p));
  }
  for (auto& [section, group] : openGroups_) {
    if (group->def->repeatHeader && group->header && IsTrue(group->header->printWhen, *group->header->ctx)) {
      Prepared p = prepare(*group->header, page_.marginLeft, y_);
      y_ += p.height;
      place(std::move(p));
    }
  }
  // Set after the headers, so a page holding nothing else still counts as empty.
  bodyEmpty_ = true;
  pendingBreak_ = false;
}

// The footer is placed before the numbers are filled in, since it may hold page-number elements
// itself.
void Engine::finishPage() {
  if (r_.pageFooter && IsTrue(r_.pageFooter->printWhen, *r_.pageFooter->ctx)) {
    const double top = page_.pageHeight() - page_.marginBottom - r_.pageFooter->def->height;
    place(prepare(*r_.pageFooter, page_.marginLeft, top));
  }
  const size_t document = documentPages_.size();
  current_.number = pagesDone_ - documentStart_ + 1;
  // Without counts from an earlier pass the page's own number stands in for the total.
  current_.count = document < counts_.size() ? counts_[document] : current_.number;
  for (const PageNumberRef& ref : pageNumbers_) {
    // The closing brace keeps {page} from matching inside {pages}. On page 3 of 7, "Page {page} of
    // {pages}" becomes "Page 3 of 7".
    std::string text = runtime::StrTran(ref.format, "{page}", std::to_string(current_.number));
    text = runtime::StrTran(text, "{pages}", std::to_string(current_.count));
    std::get<TextItem>(current_.items[ref.item]).text = text;
  }
  pageNumbers_.clear();
  ++pagesDone_;
  // After a refusal pages are still numbered but no longer handed to the sink.
  if (!stopped_ && !sink_.page(std::move(current_))) stopped_ = true;
  current_ = Page();
}

// Closes the document in progress and makes the next page the first of a new one: with 7 pages
// done and a start at 4, it records 3. Call it after finishPage, which counts the last page, and
// before the next page is finished.
void Engine::startDocument() {
  documentPages_.push_back(pagesDone_ - documentStart_);
  documentStart_ = pagesDone_;
}

// Prints one body band, on a new page if needed. The band is laid out at height 0 first, because
// its height decides the page, and its items are moved down to y_ once that is settled.
void Engine::printBand(const BoundBand& b) {
  if (!IsTrue(b.printWhen, *b.ctx)) return;
  if ((b.def->newPageBefore || pendingBreak_) && !bodyEmpty_) breakPage();
  pendingBreak_ = false;
  Prepared p = prepare(b, page_.marginLeft, 0);
  if (!fits(p.height) && !bodyEmpty_) breakPage();
  for (Item& item : p.items) {
    std::visit(
        [&](auto& i) {
          // A line has two end points where the other items have a box.
          if constexpr (std::is_same_v<std::decay_t<decltype(i)>, LineItem>) {
            i.y1 += y_;
            i.y2 += y_;
          } else {
            i.box.y += y_;
          }
        },
        item);
  }
  y_ += p.height;
  place(std::move(p));
  bodyEmpty_ = false;
  if (b.def->newPageAfter) pendingBreak_ = true;
  captureBandRows(b);
}

// The indexes of the rows the section prints, fixed before the first is printed. A child section
// takes those filed under the parent's current key, so the parent's cursor must be in place. The
// filter moves this section's cursor, and callers set it again.
std::vector<int> Engine::rowsOf(BoundSection& s) {
  const std::vector<int>* all = &s.order;
  if (s.parent) {
    auto it = s.rowsByKey.find(LinkKey(s.masterKey->evaluate(*s.masterKeyContext)));
    static const std::vector<int> kNone;
    all = it == s.rowsByKey.end() ? &kNone : &it->second;
  }
  std::vector<int> rows;
  rows.reserve(all->size());
  for (int i : *all) {
    s.rows->current = i;
    if (IsTrue(s.where, *s.ctx)) rows.push_back(i);
  }
  return rows;
}

void Engine::accumulate(BoundSection& s) {
  for (int t : s.totals) {
    const auto& e = r_.totalExpressions[static_cast<size_t>(t)];
    // A total without an expression is still given a 0, so add is called for every row.
    r_.totals.add(t, e ? e->evaluate(*s.ctx).number() : 0);
  }
}

// Nil outside the rows of the document section, for instance in its own header, where no single
// document applies.
runtime::Value Engine::documentKey() const {
  if (!r_.sheetDocument || !inDocument_) return runtime::Value();
  runtime::Value v = r_.sheetDocumentKey->evaluate(*r_.sheetDocumentContext);
  return v.isText() ? runtime::Value(runtime::Trim(v.text())) : v;
}

void Engine::emitRow(SheetRow row) {
  if (!stopped_ && !sink_.sheetRow(std::move(row))) stopped_ = true;
}

void Engine::captureSheetRow(BoundSection& s) {
  SheetRow row;
  row.cells.reserve(r_.sheetHeadings.size());
  if (r_.sheetDocument) row.cells.push_back(documentKey());
  for (const BoundElement* e : r_.sheetColumns) {
    // A hidden element gives a nil cell, which keeps the later cells under their headings.
    runtime::Value v = IsTrue(e->printWhen, *s.ctx) ? valueOf(*e, *s.ctx) : runtime::Value();
    if (v.isText()) v = runtime::Value(runtime::Trim(v.text()));
    row.cells.push_back(std::move(v));
  }
  emitRow(std::move(row));
}

void Engine::captureBandRows(const BoundBand& b) {
  // Bands are looked up by address, so this must be the bound report's own band, not a copy.
  auto it = r_.sheetBands.find(&b);
  if (it == r_.sheetBands.end()) return;
  const ScopeContext& ctx = *b.ctx;
  for (const auto& line : it->second.lines) {
    SheetRow row;
    row.kind = it->second.kind;
    row.cells.resize(r_.sheetHeadings.size());
    row.formats.resize(r_.sheetHeadings.size());
    // For each column, the element that last filled it, or null while it is free.
    std::vector<const Element*> shown(row.cells.size(), nullptr);
    bool any = false;
    for (const BoundReport::SheetCell& cell : line) {
      const BoundElement& e = *cell.element;
      if (!IsTrue(e.printWhen, ctx)) continue;
      runtime::Value v = valueOf(e, ctx);
      if (v.isText()) {
        v = runtime::Value(runtime::AllTrim(v.text()));
        if (v.text().empty()) continue;
      }
      const size_t c = static_cast<size_t>(cell.column);
      if (!shown[c]) {
        row.cells[c] = std::move(v);
        row.formats[c] = cell.format;
      } else {
        // Two values over one column read as the page shows them.
        row.cells[c] = runtime::Value(runtime::AllTrim(ValueText(row.cells[c], shown[c]->picture)) + " " +
                                      runtime::AllTrim(ValueText(v, e.def->picture)));
        // The joined cell is a text now, so a number format no longer applies.
        row.formats[c].clear();
      }
      shown[c] = e.def;
      any = true;
    }
    // A line with nothing but hidden elements and blank texts makes no row.
    if (!any) continue;
    if (r_.sheetDocument && row.cells[0].isNil()) row.cells[0] = documentKey();
    emitRow(std::move(row));
  }
}

// The group joins the open ones only after its header has printed; otherwise a page break before
// the header would print it twice.
void Engine::openGroup(BoundSection& s, BoundGroup& g) {
  for (int t : g.resetTotals) r_.totals.reset(t);
  printBand(g.header);
  openGroups_.emplace_back(&s, &g);
}

// Closes from the innermost group out to index from: with three groups and from 1, footers 2 and 1
// print and group 0 stays open. A group is still open while its footer prints, so a break there
// repeats its header.
void Engine::closeGroups(BoundSection& s, size_t from) {
  for (size_t g = s.groups.size(); g-- > from;) {
    printBand(s.groups[g].footer);
    if (!openGroups_.empty()) openGroups_.pop_back();
  }
}

// Prints a section's rows with their groups, calling itself for child sections after each detail
// band. With no rows it prints nothing, header and footer included, unless printIfEmpty is set.
void Engine::runSection(BoundSection& s) {
  const Section& def = *s.def;
  const std::vector<int> rows = rowsOf(s);
  if (rows.empty() && !def.printIfEmpty) {
    s.rows->current = -1;
    return;
  }
  s.rows->current = rows.empty() ? -1 : rows.front();
  printBand(s.header);
  std::vector<std::string> previous(s.groups.size());
  const bool documents = &s == r_.sheetDocument;
  for (size_t i = 0; i < rows.size() && !stopped_; ++i) {
    s.rows->current = rows[i];
    std::vector<std::string> keys(s.groups.size());
    for (size_t g = 0; g < s.groups.size(); ++g) keys[g] = LinkKey(s.groups[g].expression.evaluate(*s.ctx));
    // Index of the outermost group whose key differs from the row before; it and all groups inside
    // it restart. From (A, 1) to (B, 1) it is 0, so both restart; from (A, 1) to (A, 2) it is 1.
    // On the first row it stays 0 and every group opens.
    size_t changed = 0;
    if (i > 0) {
      while (changed < keys.size() && keys[changed] == previous[changed]) ++changed;
    }
    bool newPage = i > 0 && def.newPagePerRow;
    for (size_t g = changed; g < s.groups.size() && i > 0; ++g) newPage = newPage || s.groups[g].def->newPage;
    if (i > 0) {
      // Footers and the page's end belong to the rows before this one.
      s.rows->current = rows[i - 1];
      closeGroups(s, changed);
      if (newPage) finishPage();
      s.rows->current = rows[i];
      if (newPage) {
        // Must stand between finishing and starting a page, so the finished page counts for the
        // old document.
        if (def.newPagePerRow && def.resetPageNumbers) startDocument();
        startPage();
      }
    }
    if (documents) inDocument_ = true;
    if (changed < s.groups.size()) {
      // Room for all the headers to open plus the detail band at its designed height, so headers
      // do not stay behind at the foot of a page.
      double needed = s.detail.def->height;
      for (size_t g = changed; g < s.groups.size(); ++g) {
        if (s.groups[g].header) needed += s.groups[g].header->def->height;
      }
      if (!fits(needed) && !bodyEmpty_) breakPage();
      for (size_t g = changed; g < s.groups.size(); ++g) openGroup(s, s.groups[g]);
    }
    previous = std::move(keys);
    for (int t : s.rowResetTotals) r_.totals.reset(t);
    // The break comes before accumulate: otherwise the row would be counted in the old page's
    // totals and wiped by the reset on the new page.
    if (!fits(measure(s.detail)) && !bodyEmpty_) breakPage();
    accumulate(s);
    const bool printed = IsTrue(s.detail.printWhen, *s.ctx);
    printBand(s.detail);
    if (printed && &s == r_.sheetSection) captureSheetRow(s);
    for (auto& child : s.children) {
      runSection(*child);
      // Puts the cursor back in case the child moved the same one.
      s.rows->current = rows[i];
    }
  }
  // The group footers still open and the section footer are evaluated on the last row.
  s.rows->current = rows.empty() ? -1 : rows.back();
  closeGroups(s, 0);
  if (documents) inDocument_ = false;
  printBand(s.footer);
}

// Fills the label sheet cell by cell, starting below whatever the page already holds. A row's
// totals are counted once, however many copies it prints.
void Engine::runLabels() {
  const LabelSheet& sheet = *r_.layout.labels;
  BoundSection& s = *r_.body;
  const std::vector<int> rows = rowsOf(s);
  const int perPage = sheet.across * sheet.down;
  int cell = 0;
  double top = y_;
  for (int row : rows) {
    if (stopped_) return;
    s.rows->current = row;
    // Without an expression a row prints one label. The upper limit is applied before the cast to
    // long, which keeps a huge number within range.
    const double n =
        std::min(kMaxLabelsPerRow, r_.labelCopies ? runtime::Round(r_.labelCopies->evaluate(*s.ctx).number(), 0) : 1.0);
    if (n <= 0) continue;
    accumulate(s);
    for (long copy = 0; copy < static_cast<long>(n); ++copy) {
      if (!IsTrue(s.detail.printWhen, *s.ctx)) break;
      // The sheet has a row per label printed, as the sheets of labels do.
      if (&s == r_.sheetSection) captureSheetRow(s);
      // The break waits for the next label, so a last sheet that is exactly full is not followed
      // by a blank one.
      if (cell == perPage) {
        breakPage();
        cell = 0;
        top = y_;
      }
      const int col = sheet.downFirst ? cell / sheet.down : cell % sheet.across;
      const int line = sheet.downFirst ? cell % sheet.down : cell / sheet.across;
      const double x = page_.marginLeft + col * (sheet.width + sheet.hGap);
      const double y = top + line * (sheet.height + sheet.vGap);
      place(prepare(s.detail, x, y));
      // Keeps y_ at the lower edge of the lowest label, so the report footer prints beneath them.
      y_ = std::max(y_, y + sheet.height);
      bodyEmpty_ = false;
      ++cell;
    }
  }
}

bool Engine::run() {
  // The counting pass leaves the totals changed, so each pass starts by clearing them.
  r_.totals.resetAll();
  Sheet columns;
  columns.name = r_.layout.title.empty() ? r_.name : r_.layout.title;
  columns.headings = r_.sheetHeadings;
  columns.numberFormats = r_.sheetFormats;
  if (!sink_.begin(r_.layout.title, columns)) return false;
  // The report header and the first page header see the first row.
  r_.body->rows->current = r_.body->order.empty() ? -1 : r_.body->order.front();
  startPage();
  printBand(r_.reportHeader);
  if (r_.layout.labels) {
    runLabels();
  } else {
    runSection(*r_.body);
  }
  printBand(r_.reportFooter);
  finishPage();
  // Records the page count of the last document, which no further row would close.
  startDocument();
  return !stopped_;
}

}  // namespace

// Both passes break pages alike, because page-number texts are measured with their placeholders
// and not with the counts.
bool RenderTo(BoundReport& report, DocumentSink& sink) {
  std::vector<int> counts;
  if (report.needsPageCount) {
    PageCounter counter;
    Engine first(report, counter, {});
    first.run();
    counts = first.documentPages();
  }
  return Engine(report, sink, std::move(counts)).run();
}

Document Render(BoundReport& report) {
  DocumentCollector all;
  RenderTo(report, all);
  return all.take();
}

}  // namespace report
