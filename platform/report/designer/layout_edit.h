#pragma once
// Changes the designer makes to a layout, as functions on the model so that
// they can be used and tested without a window.
#include <optional>
#include <string>
#include <vector>

#include "platform/report/layout.h"

namespace report {

// Every place a band may take that is not a detail band (report and page
// header and footer, the headers and footers of sections and groups), full
// or empty, named as ListBands names the band. Pointers stay valid while
// the layout's sections and groups are unchanged.
struct BandSlot {
  std::string name;
  std::optional<Band>* slot = nullptr;
};
std::vector<BandSlot> BandSlots(Layout& layout);

// The slot holding band; nullptr for a detail band (which cannot go).
std::optional<Band>* SlotOf(Layout& layout, const Band* band);

// A new element of kind at (x, y) in the layout's font, with a placeholder
// to edit: "Text", a field or variable name to fill in, and so on.
Element NewElement(ElementKind kind, double x, double y, const FontSpec& font);

// Adds a group (with an empty header and footer band) as the innermost
// group of section. False when a group of that name exists anywhere.
bool AddGroup(Layout& layout, Section& section, const std::string& name, const std::string& expression);

// The sections of the layout, the body first, then its details depth first.
std::vector<Section*> Sections(Layout& layout);

// "NAME" for the fields of the body's source and "ALIAS->NAME" for the
// others, from the work tables in dataFolder (a table that cannot be read
// adds nothing); for the designer's field completion.
std::vector<std::string> FieldNames(const Layout& layout, const std::string& dataFolder);

}  // namespace report
