#pragma once
// A report layout as data: the page, the work tables it reads, the bands and
// their elements. One layout is one ".rpt" file (layout_json.h reads and
// writes it); the renderer (engine.h) and the designer work on this model.
//
// Lengths are millimetres; positions inside a band are relative to the
// band's top left corner, which sits on the left page margin.
#include <optional>
#include <string>
#include <vector>

namespace report {

struct FontSpec {
  std::string family = "DejaVu Sans";
  double size = 9;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;

  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

enum class ElementKind {
  kText,        // a literal text
  kField,       // a field of a work table: "NAME" or "ALIAS->NAME"
  kVariable,    // a report variable set by the caller (pelfooter, head1...)
  kExpression,  // an expression of the table engine's language
  kTotal,       // a total of the layout, by name
  kPageNumber,  // text with {page} and {pages}
  kLine,        // from the top left to the bottom right corner of the box
  kBox,
  kImage,    // file name from an expression (a field or variable name is one)
  kBarcode,  // data from an expression
};

enum class HAlign { kLeft, kCenter, kRight };
enum class VAlign { kTop, kMiddle, kBottom };
enum class Symbology { kCode39, kCode128 };

struct Element {
  ElementKind kind = ElementKind::kText;
  std::string name;  // shown in messages and the designer; may be empty
  double x = 0, y = 0, w = 20, h = 5;

  std::string text;        // kText; kPageNumber: the format
  std::string field;       // kField
  std::string variable;    // kVariable
  std::string expression;  // kExpression, kImage, kBarcode
  std::string total;       // kTotal
  std::string picture;     // Transform picture for the value; empty: default
  std::string printWhen;   // logical expression; empty: always
  std::string caption;     // column heading in the spreadsheet export

  FontSpec font;  // the layout's font unless the element sets its own
  HAlign align = HAlign::kLeft;
  VAlign valign = VAlign::kTop;
  bool wrap = false;  // break long text into lines inside the box
  bool grow = false;  // the box (and its band) grows to fit the wrapped text
  // A field, variable or expression holding a stored note (RTF) prints its
  // formatting, not only its text ("richText": true in the file).
  bool richText = false;
  std::string color = "#000000";

  double lineWidth = 0.2;  // kLine, kBox
  std::string fill;        // kBox: fill colour, empty for none

  Symbology symbology = Symbology::kCode128;
  bool humanReadable = true;  // kBarcode: the data printed under the bars

  // Whether the element shows a value (text-like kinds).
  bool isText() const {
    return kind == ElementKind::kText || kind == ElementKind::kField || kind == ElementKind::kVariable ||
           kind == ElementKind::kExpression || kind == ElementKind::kTotal || kind == ElementKind::kPageNumber;
  }
};

struct Band {
  double height = 10;
  std::string printWhen;
  bool newPageBefore = false;
  bool newPageAfter = false;
  std::vector<Element> elements;
};

// A work table in the report data folder, by file name. A source with a
// master is a detail: its rows whose key equals the master row's masterKey
// belong to that master row.
struct Source {
  std::string alias;  // how expressions name it (ALIAS->FIELD)
  std::string file;   // e.g. "oeitem.dbf"
  std::string master{};
  std::string key{};        // expression on this source
  std::string masterKey{};  // expression on the master; empty: the same as key
  std::string order{};      // index tag to walk in; empty: the order of the file
  std::string sort{};       // expression: rows sorted (stably) by its value
};

struct Group {
  std::string name;  // unique in the layout; totals reset on it
  std::string expression;
  std::optional<Band> header;
  std::optional<Band> footer;
  bool newPage = false;       // each group but the first starts a page
  bool repeatHeader = false;  // header printed again at the top of a new page
};

// The rows of one source, walked with its groups; each row prints the
// detail band and then, in order, its child sections (whose sources are
// details of this one).
struct Section {
  std::string source;
  std::string where;  // rows for which this is false are left out
  std::vector<Group> groups;
  std::optional<Band> header;  // before the first row
  Band detail;
  std::optional<Band> footer;  // after the last row
  std::vector<Section> children;
  bool newPagePerRow = false;     // each row a document starting on a new page
  bool resetPageNumbers = false;  // with newPagePerRow: pages counted per row
  bool printIfEmpty = false;      // header and footer even without rows
  bool sheet = false;             // its detail rows are the spreadsheet export
  // With newPagePerRow, above the sheet section: the heading of the sheet's
  // document column (default: the key linking it to the sheet's rows).
  std::string sheetCaption;
};

enum class TotalKind { kSum, kCount, kAverage, kMin, kMax };

struct Total {
  std::string name;
  TotalKind kind = TotalKind::kSum;
  std::string expression;  // not needed for kCount
  std::string source;      // the rows that count; empty: the body's source
  // When it starts again: "report" (never), "page", the alias of a master
  // source (at each row of the master: "OECUT" for a total of an invoice's
  // services), "parent" (the source's own master), or a group name (at
  // that group's header).
  std::string reset = "report";
};

struct Variable {
  std::string name;
  char type = 'C';    // C N D L
  std::string value;  // default, as text ("dd/mm/yyyy" dates, T/F logicals)
};

// A label sheet: the body's detail band is one label, printed across x down
// on every page; each row prints as many labels as its copies expression says.
struct LabelSheet {
  int across = 1;
  int down = 1;
  double width = 60, height = 30;  // one label
  double hGap = 0, vGap = 0;
  std::string copies;      // expression; empty: one label per row
  bool downFirst = false;  // fill columns before rows
};

struct PageSetup {
  std::string size = "A4";           // A3 A4 A5 Letter Legal, or "custom"
  double width = 210, height = 297;  // custom size; otherwise set from size
  bool landscape = false;
  double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;

  // The sheet as printed (landscape swaps width and height).
  double pageWidth() const;
  double pageHeight() const;
  double bodyWidth() const { return pageWidth() - marginLeft - marginRight; }
};

struct Layout {
  std::string title;
  PageSetup page;
  FontSpec font;
  std::vector<Variable> variables;
  std::vector<Source> sources;
  std::vector<Total> totals;
  std::optional<Band> reportHeader;
  std::optional<Band> pageHeader;
  std::optional<Band> pageFooter;
  std::optional<Band> reportFooter;
  bool pageHeaderOnFirstPage = true;
  Section body;
  std::optional<LabelSheet> labels;

  const Source* findSource(const std::string& alias) const;
};

// Sizes of the named paper sizes in millimetres (portrait); false when unknown.
bool PaperSize(const std::string& name, double* width, double* height);

// Every band of a layout with the name messages and the designer give it
// ("page header", "header of group DEPT", "detail of OEITEM"), in the order
// the designer stacks them. The pointers stay valid while the layout's band
// structure is unchanged.
struct BandRef {
  std::string name;
  Band* band = nullptr;
};
std::vector<BandRef> ListBands(Layout& layout);

// How messages name an element: its name, else its kind and position.
std::string ElementLabel(const Element& element, size_t index);

const char* KindName(ElementKind kind);

}  // namespace report
