// The selection edition's one bar: the glass-selection wizard, its glass
// stock list and its suppliers, the system details and the edition's two
// data tools.
#include "didodevo/app/menu_builders.h"
#include "didodevo/app/menu_lines.h"

namespace didodevo {

MenuPtr GlassDidodevoItems() {
  auto s = std::make_shared<peldll::CorvanMenu>();
  AddLines(*s, {
                   // The edition's own re-index window, over its own data files.
                   {.event = "FILEREINDEX1288", .caption = "Re Index Files"},
                   {.event = "SETDPDF", .caption = "Set Data Path"},
                   {.event = "COMPANYDETAILS", .caption = "System Details"},
                   kSeparator,
                   {.event = "SHOWWIN1288", .caption = "Glass Didodevo", .image = 79},
                   kSeparator,
                   {.event = "CORVANSTOCKLIST", .caption = "Stock", .image = 78},
                   // The suppliers whose prices the wizard asks for.
                   {.event = "SUPPLIERLIST1288", .caption = "Suppliers"},
               });
  return s;
}

MenuPtr GlassDidodevoMenu() {
  auto bar = std::make_shared<peldll::CorvanMenu>();
  bar->AddSubMenu(GlassDidodevoItems(), "Didodevo", true);
  FinishBar(*bar);
  return bar;
}

}  // namespace didodevo
