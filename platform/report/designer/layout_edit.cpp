#include "platform/report/designer/layout_edit.h"

#include "platform/os/path_resolve.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace report {

namespace {

void SectionSlots(Section& s, std::vector<BandSlot>* out) {
  out->push_back({"header of " + s.source, &s.header});
  for (Group& g : s.groups) {
    out->push_back({"header of group " + g.name, &g.header});
    out->push_back({"footer of group " + g.name, &g.footer});
  }
  for (Section& c : s.children) SectionSlots(c, out);
  out->push_back({"footer of " + s.source, &s.footer});
}

void CollectSections(Section& s, std::vector<Section*>* out) {
  out->push_back(&s);
  for (Section& c : s.children) CollectSections(c, out);
}

}  // namespace

std::vector<BandSlot> BandSlots(Layout& layout) {
  std::vector<BandSlot> out;
  out.push_back({"report header", &layout.reportHeader});
  out.push_back({"page header", &layout.pageHeader});
  SectionSlots(layout.body, &out);
  out.push_back({"report footer", &layout.reportFooter});
  out.push_back({"page footer", &layout.pageFooter});
  return out;
}

std::optional<Band>* SlotOf(Layout& layout, const Band* band) {
  for (const BandSlot& s : BandSlots(layout)) {
    if (s.slot->has_value() && &**s.slot == band) return s.slot;
  }
  return nullptr;
}

Element NewElement(ElementKind kind, double x, double y, const FontSpec& font) {
  Element e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.font = font;
  switch (kind) {
    case ElementKind::kText:
      e.text = "Text";
      break;
    case ElementKind::kField:
      e.field = "FIELD";
      break;
    case ElementKind::kVariable:
      e.variable = "head1";
      break;
    case ElementKind::kExpression:
      e.expression = "\"\"";
      break;
    case ElementKind::kTotal:
      e.total = "total";
      break;
    case ElementKind::kPageNumber:
      e.text = "Page {page} of {pages}";
      e.w = 40;
      break;
    case ElementKind::kLine:
      e.w = 40;
      e.h = 0;
      break;
    case ElementKind::kBox:
      e.w = 40;
      e.h = 10;
      break;
    case ElementKind::kImage:
      e.expression = "head10";
      e.w = 30;
      e.h = 15;
      break;
    case ElementKind::kBarcode:
      e.expression = "\"12345\"";
      e.w = 50;
      e.h = 15;
      break;
  }
  return e;
}

std::vector<Section*> Sections(Layout& layout) {
  std::vector<Section*> out;
  CollectSections(layout.body, &out);
  return out;
}

bool AddGroup(Layout& layout, Section& section, const std::string& name, const std::string& expression) {
  for (Section* s : Sections(layout)) {
    for (const Group& g : s->groups) {
      if (runtime::Upper(g.name) == runtime::Upper(name)) return false;
    }
  }
  Group g;
  g.name = name;
  g.expression = expression;
  g.header = Band{};
  g.header->height = 7;
  g.footer = Band{};
  g.footer->height = 7;
  section.groups.push_back(std::move(g));
  return true;
}

std::vector<std::string> FieldNames(const Layout& layout, const std::string& dataFolder) {
  std::vector<std::string> out;
  for (const Source& s : layout.sources) {
    std::string file = s.file;
    const size_t slash = file.find_last_of("/\\");
    if (slash != std::string::npos) file = file.substr(slash + 1);
    const std::string path = os::ResolvePath(dataFolder + "/" + file);
    if (path.empty()) continue;
    xbase::Table t;
    xbase::OpenOptions o;
    o.readOnly = true;
    o.structuralIndex = false;
    if (!t.open(path, o).ok()) continue;
    const bool own = runtime::Upper(s.alias) == runtime::Upper(layout.body.source);
    for (const xbase::FieldSpec& f : t.fields()) out.push_back(own ? f.name : s.alias + "->" + f.name);
  }
  return out;
}

}  // namespace report
