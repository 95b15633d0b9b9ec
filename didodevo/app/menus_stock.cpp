// The Stock module: stock lists by kind of product with their detail
// commands, the service price book, stock take, the stock reports, and the
// System sub-menu of price adjustments, house keeping and stock defaults.
#include "didodevo/app/menu_builders.h"
#include "didodevo/app/menu_lines.h"

namespace didodevo {

namespace {

using menus::AddLines;
using menus::kSeparator;

// Window kinds of the stock windows.
constexpr int kStockList = 7;
constexpr int kTemplateList = 8;
constexpr int kComponentList = 9;
constexpr int kSizeLabels = 29;
constexpr int kStockSizeList = 310;
constexpr int kServiceList = 322;

MenuPtr StockDetails() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {
                   {.symbol = "VIEWFORM", .caption = "Attributes", .kind = kStockList, .context = true},
                   {.symbol = "SHOWBREAKAGES", .caption = "Breakages", .kind = kStockList, .context = true},
                   {.symbol = "SHOWPRICING", .caption = "Pricing", .kind = kStockList, .context = true},
                   {.symbol = "SHOWPORECEIVED", .caption = "Purchase Orders - Received", .kind = kStockList,
                    .context = true},
                   {.symbol = "SHOWPOONORDER", .caption = "Purchase Orders - On Order", .kind = kStockList,
                    .context = true},
                   {.symbol = "SHOWREBATCH", .caption = "Re Batches", .kind = kStockList, .context = true},
                   {.symbol = "SHOWSTATION", .caption = "Stations", .kind = kStockList, .context = true},
                   {.symbol = "SHOWSTOCKMOVEIN", .caption = "Stock Movement In", .kind = kStockList, .context = true},
                   {.symbol = "SHOWSTOCKMOVEOUT", .caption = "Stock Movement Out", .kind = kStockList,
                    .context = true},
                   {.symbol = "SHOWSTOCKSIZES", .caption = "Stock Sizes (Non Manufactured)", .kind = kStockList,
                    .context = true},
                   {.symbol = "SHOWSTOCKTAKE", .caption = "Stock Take", .kind = kStockList, .context = true},
                   {.symbol = "SHOWSTOCKCUT", .caption = "Stock Usage - Cut", .kind = kStockList, .context = true},
                   {.symbol = "SHOWSTOCKPENDING", .caption = "Stock Usage - Pending", .kind = kStockList,
                    .context = true},
               });
  return m;
}

MenuPtr StockItemDetails() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  const int k = kStockSizeList;
  AddLines(*m, {
                   {.symbol = "SHOWBREAKAGES", .caption = "Breakages", .kind = k, .context = true},
                   {.symbol = "SHOWPORECEIVED", .caption = "Purchase Orders - Received", .kind = k, .context = true},
                   {.symbol = "SHOWPOONORDER", .caption = "Purchase Orders - On Order", .kind = k, .context = true},
                   {.symbol = "SHOWSTOCKLEVEL", .caption = "Levels", .kind = k, .context = true},
                   {.symbol = "SHOWSTOCKMOVEIN", .caption = "Stock Movement In", .kind = k, .context = true},
                   {.symbol = "SHOWSTOCKMOVEOUT", .caption = "Stock Movement Out", .kind = k, .context = true},
                   {.symbol = "SHOWSTOCKTAKE", .caption = "Stock Take", .kind = k, .context = true},
                   kSeparator,
                   {.symbol = "BALANCEINSTOCK", .caption = "Balance", .tip = "Balance Stock Level", .image = 62,
                    .kind = k, .context = true},
               });
  return m;
}

MenuPtr TemplateDetails() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  const int k = kTemplateList;
  AddLines(*m, {
                   {.symbol = "SHOWCOMPONENTS", .caption = "Components", .kind = k, .context = true},
                   {.symbol = "SHOWPRICING", .caption = "Pricing", .kind = k, .context = true},
                   {.symbol = "SHOWSTATION", .caption = "Stations", .kind = k, .context = true},
                   {.symbol = "SHOWTEMPLATE", .caption = "Template", .kind = k, .context = true},
                   kSeparator,
                   {.symbol = "COMPSERVICE", .caption = "Components Services", .kind = kComponentList,
                    .context = true},
               });
  return m;
}

MenuPtr Stock() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {
                   {.symbol = "SHOWSTOCKS", .caption = "Sheets (e.g. Glass)", .tip = "Sheets", .image = 78},
                   {.symbol = "SHOWSTOCKL", .caption = "Lengths (e.g. Aluminium)"},
                   {.symbol = "SHOWSTOCKU", .caption = "Units (Hardware etc)"},
                   {.symbol = "SHOWSTOCKM", .caption = "Manufactured Products"},
                   kSeparator,
                   {.symbol = "SHOWTOUGH", .caption = "Toughened Sheets"},
                   kSeparator,
                   {.symbol = "SHOWSTOCKTEM", .caption = "Templates"},
                   kSeparator,
                   {.symbol = "SHOWSTOCKDGU", .caption = "IGU"},
                   {.symbol = "SHOWSTOCKCLAM", .caption = "Custom Laminated"},
                   {.symbol = "SHOWSTOCKFENCE", .caption = "Fencing"},
                   {.symbol = "SHOWSTOCKSHOWER", .caption = "Shower Unit"},
                   kSeparator,
               });
  m->AddSubMenu(StockDetails(), "Stock Details", true);
  m->AddSubMenu(StockItemDetails(), "Stock Item Details", true);
  m->AddSubMenu(TemplateDetails(), "Stock Template/Manufactured Details", true);
  AddLines(*m, {
                   kSeparator,
                   {.symbol = "STOCKLABELS", .caption = "Print Labels", .kind = kSizeLabels, .context = true},
                   {.symbol = "OPTIMISEON", .caption = "Flag For Optimising", .image = 80, .kind = kStockList,
                    .context = true},
                   {.symbol = "INACTIVEOFF", .caption = "Flag For Active", .kind = kStockList, .context = true},
                   {.symbol = "INACTIVEON", .caption = "Flag For Inactive", .kind = kStockList, .context = true},
               });
  return m;
}

MenuPtr Services() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  const int k = kServiceList;
  AddLines(*m, {
                   {.symbol = "SERVICELISTFUNC", .caption = "Services List", .tip = "Services", .image = 114},
                   kSeparator,
                   {.symbol = "SERVICELISTANN", .caption = "Annealed Pricing", .kind = k, .context = true},
                   {.symbol = "VIEWFORM", .caption = "Details", .kind = k, .context = true},
                   {.symbol = "SERVICELISTEDGE", .caption = "Edging Allowances", .kind = k, .context = true},
                   {.symbol = "SERVICELISTLAM", .caption = "Laminated Pricing", .kind = k, .context = true},
                   {.symbol = "SERVICELISTMAN", .caption = "Manufactured Pricing", .kind = k, .context = true},
                   {.symbol = "SERVICELISTMIN", .caption = "Minimum Pricing", .kind = k, .context = true},
                   {.symbol = "SERVICELISTSUP", .caption = "Supplier Pricing", .kind = k, .context = true},
                   {.symbol = "SERVICELISTTOU", .caption = "Toughened Pricing", .kind = k, .context = true},
                   kSeparator,
                   {.symbol = "SERVICELISTSTAT", .caption = "Stations", .kind = k, .context = true},
               });
  return m;
}

MenuPtr StockTake() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {
                   {.symbol = "REPSTOCKTAKE", .caption = "Report"},
                   {.symbol = "STOCKTAKEADD", .caption = "Enter Stock Take"},
               });
  return m;
}

MenuPtr Reports() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  // "Price Lists" (REPPRICELIST) is left out: nothing answers it, so the
  // line would be enabled and do nothing.
  AddLines(*m, {
                   {.symbol = "REPSTOCKSTATION", .caption = "Cutting Station Stock List"},
                   {.symbol = "REPSTOCKREORDER", .caption = "Re Order "},
                   {.symbol = "REPSTOCKMOVEHISTORY", .caption = "Stock Size (Glass) Movement History",
                    .kind = kStockSizeList, .context = true},
                   {.symbol = "REPSTOCKPURCHASE", .caption = "Stock Size (Glass) Purchasing History"},
                   {.symbol = "REPSTOCKUSAGE", .caption = "Stock Usage"},
                   {.symbol = "REPSTOCKSIZEUSE", .caption = "Stock Size Usage"},
                   {.symbol = "REPSTOCKONHAND", .caption = "Value of Stock on Hand"},
               });
  return m;
}

MenuPtr SpecialPrices() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {
                   {.symbol = "URSPSTOCK", .caption = "Stock"},
                   {.symbol = "URSPSERVICE", .caption = "Services"},
                   kSeparator,
                   {.symbol = "URSPSTOCKTRANSFER",
                    .caption = "Transfer All Pending Special Stock Prices To Special Stock Prices"},
                   {.symbol = "URSPSERVICETRANSFER",
                    .caption = "Transfer All Pending Special Services Prices To Special Services Prices"},
               });
  return m;
}

MenuPtr GlobalStockPrices() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {
                   {.symbol = "URPSSHEETS", .caption = "Sheets"},
                   {.symbol = "URPSLENGTHS", .caption = "Lengths"},
                   {.symbol = "URPSUNITS", .caption = "Units"},
                   {.symbol = "URPSMANUFACTURED", .caption = "Manufactured"},
                   {.symbol = "URPSTOUGH", .caption = "Toughened"},
               });
  return m;
}

MenuPtr PriceAdjustments() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  m->AddSubMenu(SpecialPrices(), "Special Prices", true);
  m->AddSubMenu(GlobalStockPrices(), "Stock", true);
  AddLines(*m, {{.symbol = "GLOBALSERVICEPRICE", .caption = "Services"}});
  return m;
}

MenuPtr HouseKeeping() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {
                   {.symbol = "STOCKREPRICE", .caption = "Re-Price Manufactured Stock"},
                   {.symbol = "SETSTOCKCUTTINGSTATION", .caption = "Set Initial Cutting Stations"},
                   {.symbol = "RECALCSTOCKONORDER", .caption = "ReCalculate Stock On Order Totals"},
                   {.symbol = "RESETSTOCKLEVELS", .caption = "ReCalculate Stock Levels"},
               });
  return m;
}

MenuPtr StockDefaults() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {
                   {.symbol = "RADEFAULT", .caption = "Minimum Toughened Services"},
                   {.symbol = "SERVICETHICK", .caption = "Set Service Thicknesses"},
                   {.symbol = "STOCKLEADTIME", .caption = "Stock Lead Times"},
                   {.symbol = "STOCKPRICEDEFAULTS", .caption = "Stock Pricing Defaults"},
               });
  return m;
}

}  // namespace

MenuPtr GlassStockUtilities() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  m->AddSubMenu(PriceAdjustments(), "Price Adjustments - Global", true);
  m->AddSubMenu(HouseKeeping(), "House Keeping", true);
  m->AddSubMenu(StockDefaults(), "System Defaults", true);
  return m;
}

peldll::CorvanMenu& GlassStockMenu(peldll::CorvanMenu& menu) {
  menu.AddSubMenu(GlassStockUtilities(), "System", true);
  menu.AddSubMenu(Stock(), "Stock", true);
  menu.AddSubMenu(Services(), "Services", true);
  menu.AddSubMenu(StockTake(), "Stock Take", true);
  return menu;
}

MenuPtr GlassStockModuleMenu(const BarOptions& options) {
  auto bar = std::make_shared<peldll::CorvanMenu>();
  if (options.modules && options.parts.modules) bar->AddSubMenu(options.parts.modules(), "Modules", true);
  GlassStockMenu(*bar);
  bar->AddSubMenu(Reports(), "Reports", true);
  if (options.toolbar) menus::FinishBar(*bar);
  return bar;
}

}  // namespace didodevo
