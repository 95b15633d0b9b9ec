/*
 * Answers questions about a layout already in memory: paper dimensions, the work table behind an
 * alias, the stack of bands, and the wording messages use for elements. ListBands handles the
 * report and page bands itself and leaves the body to ListSection, which calls itself for child
 * sections and appends to the same list. The band pointers it returns point into the caller's
 * layout.
 */
#include "platform/report/layout.h"

#include "platform/runtime/strfuncs.h"

namespace report {

bool PaperSize(const std::string& name, double* width, double* height) {
  struct Size {
    const char* name;
    double w, h;
  };
  static const Size kSizes[] = {
      {"A3", 297, 420}, {"A4", 210, 297},         {"A5", 148, 210},
      {"A6", 105, 148}, {"LETTER", 215.9, 279.4}, {"LEGAL", 215.9, 355.6},
  };
  // Upper-casing the request makes "Letter" match "LETTER" (215.9 by 279.4), so new table names
  // must be in capitals. When nothing matches, *width and *height keep their old values.
  const std::string upper = runtime::Upper(name);
  for (const Size& s : kSizes) {
    if (upper == s.name) {
      *width = s.w;
      *height = s.h;
      return true;
    }
  }
  return false;
}

// An A4 sheet stored as 210 by 297 reports a width of 297 when landscape; the stored fields stay
// portrait.
double PageSetup::pageWidth() const { return landscape ? height : width; }
double PageSetup::pageHeight() const { return landscape ? width : height; }

const Source* Layout::findSource(const std::string& alias) const {
  const std::string upper = runtime::Upper(alias);
  for (const Source& s : sources) {
    // The first match wins, and the pointer goes stale once sources is changed.
    if (runtime::Upper(s.alias) == upper) return &s;
  }
  return nullptr;
}

namespace {

void ListSection(Section& section, std::vector<BandRef>* out) {
  const std::string& src = section.source;
  if (section.header) out->push_back({"header of " + src, &*section.header});
  for (Group& g : section.groups) {
    if (g.header) out->push_back({"header of group " + g.name, &*g.header});
  }
  out->push_back({"detail of " + src, &section.detail});
  for (Section& child : section.children) ListSection(child, out);
  // Footers run in reverse so that groups nest: groups A and B list as header A, header B, detail,
  // child sections, footer B, footer A.
  for (auto it = section.groups.rbegin(); it != section.groups.rend(); ++it) {
    if (it->footer) out->push_back({"footer of group " + it->name, &*it->footer});
  }
  if (section.footer) out->push_back({"footer of " + src, &*section.footer});
}

}  // namespace

std::vector<BandRef> ListBands(Layout& layout) {
  std::vector<BandRef> out;
  if (layout.reportHeader) out.push_back({"report header", &*layout.reportHeader});
  if (layout.pageHeader) out.push_back({"page header", &*layout.pageHeader});
  ListSection(layout.body, &out);
  if (layout.reportFooter) out.push_back({"report footer", &*layout.reportFooter});
  if (layout.pageFooter) out.push_back({"page footer", &*layout.pageFooter});
  return out;
}

const char* KindName(ElementKind kind) {
  switch (kind) {
    case ElementKind::kText:
      return "text";
    case ElementKind::kField:
      return "field";
    case ElementKind::kVariable:
      return "variable";
    case ElementKind::kExpression:
      return "expression";
    case ElementKind::kTotal:
      return "total";
    case ElementKind::kPageNumber:
      return "page";
    case ElementKind::kLine:
      return "line";
    case ElementKind::kBox:
      return "box";
    case ElementKind::kImage:
      return "image";
    case ElementKind::kBarcode:
      return "barcode";
  }
  return "?";
}

std::string ElementLabel(const Element& element, size_t index) {
  if (!element.name.empty()) return "element \"" + element.name + "\"";
  // Positions count from 1 for the reader: an unnamed box at index 2 becomes "element 3 (box)".
  return "element " + std::to_string(index + 1) + " (" + KindName(element.kind) + ")";
}

}  // namespace report
