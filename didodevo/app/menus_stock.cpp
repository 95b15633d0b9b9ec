// The Stock module: stock lists by kind of product with their detail
// commands, the service price book, stock take, the stock reports, and the
// System sub-menu of price adjustments, house keeping and stock defaults.
#include "didodevo/app/menu_builders.h"
#include "didodevo/app/menu_lines.h"

namespace didodevo {

namespace {

// Window kinds of the stock windows.
constexpr int kStockList = 7;
// Four of the five commands in TemplateDetails carry this kind. The fifth, "Components Services",
// belongs to kind 9, the next constant.
constexpr int kTemplateList = 8;
// Has a single user, the COMPSERVICE line. It stands in the template sub-menu although its window
// is a different one from that of its neighbours.
constexpr int kComponentList = 9;
// Ties "Print Labels" to its window. The other three lines in the same block of Stock belong to
// kStockList (7).
constexpr int kSizeLabels = 29;
// Used by the stock item commands and by one report, "Stock Size (Glass) Movement History". A
// change to this number therefore reaches both the Stock and the Reports menus.
constexpr int kStockSizeList = 310;
constexpr int kServiceList = 322;

// Commands on a line of the stock list, each carrying kind 7. Six of the event names, among them
// SHOWBREAKAGES and SHOWSTOCKTAKE, come back in StockItemDetails with kind 310, so the kind is
// what separates the two uses. Dropping or changing it on one side would blur them.
MenuPtr StockDetails() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(
      *m,
      {
          {.event = "VIEWFORM", .caption = "Attributes", .kind = kStockList, .context = true},
          {.event = "SHOWBREAKAGES", .caption = "Breakages", .kind = kStockList, .context = true},
          {.event = "SHOWPRICING", .caption = "Pricing", .kind = kStockList, .context = true},
          {.event = "SHOWPORECEIVED", .caption = "Purchase Orders - Received", .kind = kStockList, .context = true},
          {.event = "SHOWPOONORDER", .caption = "Purchase Orders - On Order", .kind = kStockList, .context = true},
          {.event = "SHOWREBATCH", .caption = "Re Batches", .kind = kStockList, .context = true},
          {.event = "SHOWSTATION", .caption = "Stations", .kind = kStockList, .context = true},
          {.event = "SHOWSTOCKMOVEIN", .caption = "Stock Movement In", .kind = kStockList, .context = true},
          {.event = "SHOWSTOCKMOVEOUT", .caption = "Stock Movement Out", .kind = kStockList, .context = true},
          {.event = "SHOWSTOCKSIZES", .caption = "Stock Sizes (Non Manufactured)", .kind = kStockList, .context = true},
          {.event = "SHOWSTOCKTAKE", .caption = "Stock Take", .kind = kStockList, .context = true},
          {.event = "SHOWSTOCKCUT", .caption = "Stock Usage - Cut", .kind = kStockList, .context = true},
          {.event = "SHOWSTOCKPENDING", .caption = "Stock Usage - Pending", .kind = kStockList, .context = true},
      });
  return m;
}

// The counterpart of StockDetails for single stock sizes. SHOWSTOCKLEVEL and BALANCEINSTOCK are
// offered here and not there; the six other commands repeat events of that menu under a different
// kind.
MenuPtr StockItemDetails() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  // One local name for the kind keeps the lines in step: changing it here moves the whole sub-menu
  // to another window. A line meant for a different window has to name its own constant, as
  // TemplateDetails does.
  const int k = kStockSizeList;
  AddLines(*m, {
                   {.event = "SHOWBREAKAGES", .caption = "Breakages", .kind = k, .context = true},
                   {.event = "SHOWPORECEIVED", .caption = "Purchase Orders - Received", .kind = k, .context = true},
                   {.event = "SHOWPOONORDER", .caption = "Purchase Orders - On Order", .kind = k, .context = true},
                   {.event = "SHOWSTOCKLEVEL", .caption = "Levels", .kind = k, .context = true},
                   {.event = "SHOWSTOCKMOVEIN", .caption = "Stock Movement In", .kind = k, .context = true},
                   {.event = "SHOWSTOCKMOVEOUT", .caption = "Stock Movement Out", .kind = k, .context = true},
                   {.event = "SHOWSTOCKTAKE", .caption = "Stock Take", .kind = k, .context = true},
                   kSeparator,
                   {.event = "BALANCEINSTOCK",
                    .caption = "Balance",
                    .tip = "Balance Stock Level",
                    .image = 62,
                    .kind = k,
                    .context = true},
               });
  return m;
}

// Two window kinds meet here. The lines above the separator use k, which is 8, and the one below
// it uses kComponentList, which is 9, so k must not be written into that last line for the sake of
// uniformity.
MenuPtr TemplateDetails() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  const int k = kTemplateList;
  AddLines(*m, {
                   {.event = "SHOWCOMPONENTS", .caption = "Components", .kind = k, .context = true},
                   {.event = "SHOWPRICING", .caption = "Pricing", .kind = k, .context = true},
                   {.event = "SHOWSTATION", .caption = "Stations", .kind = k, .context = true},
                   {.event = "SHOWTEMPLATE", .caption = "Template", .kind = k, .context = true},
                   kSeparator,
                   {.event = "COMPSERVICE", .caption = "Components Services", .kind = kComponentList, .context = true},
               });
  return m;
}

// Assembled in three steps because lines and sub-menus take separate calls: first the product
// lists, then the three detail sub-menus, then the labels and flags. The order of the calls is the
// order on screen.
MenuPtr Stock() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {
                   {.event = "SHOWSTOCKS", .caption = "Sheets (e.g. Glass)", .tip = "Sheets", .image = 78},
                   {.event = "SHOWSTOCKL", .caption = "Lengths (e.g. Aluminium)"},
                   {.event = "SHOWSTOCKU", .caption = "Units (Hardware etc)"},
                   {.event = "SHOWSTOCKM", .caption = "Manufactured Products"},
                   kSeparator,
                   {.event = "SHOWTOUGH", .caption = "Toughened Sheets"},
                   kSeparator,
                   {.event = "SHOWSTOCKTEM", .caption = "Templates"},
                   kSeparator,
                   {.event = "SHOWSTOCKDGU", .caption = "IGU"},
                   {.event = "SHOWSTOCKCLAM", .caption = "Custom Laminated"},
                   {.event = "SHOWSTOCKFENCE", .caption = "Fencing"},
                   {.event = "SHOWSTOCKSHOWER", .caption = "Shower Unit"},
                   kSeparator,
               });
  // The line block above ends with a separator and the one below begins with one, so the three
  // sub-menus stand as a group of their own. A fourth detail menu belongs between these calls to
  // stay inside the group.
  m->AddSubMenu(StockDetails(), "Stock Details", true);
  m->AddSubMenu(StockItemDetails(), "Stock Item Details", true);
  m->AddSubMenu(TemplateDetails(), "Stock Template/Manufactured Details", true);
  // The two activity events are named from the opposite side to their captions: "Flag For Active"
  // sends INACTIVEOFF and "Flag For Inactive" sends INACTIVEON. Pairing them by the look of the
  // words would reverse what the user asks for.
  AddLines(
      *m,
      {
          kSeparator,
          {.event = "STOCKLABELS", .caption = "Print Labels", .kind = kSizeLabels, .context = true},
          {.event = "OPTIMISEON", .caption = "Flag For Optimising", .image = 80, .kind = kStockList, .context = true},
          {.event = "INACTIVEOFF", .caption = "Flag For Active", .kind = kStockList, .context = true},
          {.event = "INACTIVEON", .caption = "Flag For Inactive", .kind = kStockList, .context = true},
      });
  return m;
}

// The first line opens the group without a kind; each command below it carries kind 322. VIEWFORM
// is sent from StockDetails too, as "Attributes" with kind 7, so here the kind marks "Details" as
// meant for a service.
MenuPtr Services() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  const int k = kServiceList;
  AddLines(*m, {
                   {.event = "SERVICELISTFUNC", .caption = "Services List", .tip = "Services", .image = 114},
                   kSeparator,
                   {.event = "SERVICELISTANN", .caption = "Annealed Pricing", .kind = k, .context = true},
                   {.event = "VIEWFORM", .caption = "Details", .kind = k, .context = true},
                   {.event = "SERVICELISTEDGE", .caption = "Edging Allowances", .kind = k, .context = true},
                   {.event = "SERVICELISTLAM", .caption = "Laminated Pricing", .kind = k, .context = true},
                   {.event = "SERVICELISTMAN", .caption = "Manufactured Pricing", .kind = k, .context = true},
                   {.event = "SERVICELISTMIN", .caption = "Minimum Pricing", .kind = k, .context = true},
                   {.event = "SERVICELISTSUP", .caption = "Supplier Pricing", .kind = k, .context = true},
                   {.event = "SERVICELISTTOU", .caption = "Toughened Pricing", .kind = k, .context = true},
                   kSeparator,
                   {.event = "SERVICELISTSTAT", .caption = "Stations", .kind = k, .context = true},
               });
  return m;
}

// These lines name no window kind. They are separate commands from SHOWSTOCKTAKE, which the two
// detail sub-menus offer for a chosen stock line or size.
MenuPtr StockTake() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {
                   {.event = "REPSTOCKTAKE", .caption = "Report"},
                   {.event = "STOCKTAKEADD", .caption = "Enter Stock Take"},
               });
  return m;
}

// One line out of eight, the movement history, is bound to a window kind (310); the other seven
// name none. REPSTOCKUSAGE, REPSTOCKSIZEUSE and REPSTOCKONHAND are also events of the accounts
// Reports menu, so a change to how one of them is answered affects both menus.
MenuPtr Reports() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  // "Price Lists" (REPPRICELIST) is left out: nothing answers it, so the
  // line would be enabled and do nothing.
  AddLines(*m, {
                   {.event = "REPSTOCKSTATION", .caption = "Cutting Station Stock List"},
                   {.event = "REPSTOCKREORDER", .caption = "Re Order "},
                   {.event = "REPSTOCKMOVEHISTORY",
                    .caption = "Stock Size (Glass) Movement History",
                    .kind = kStockSizeList,
                    .context = true},
                   {.event = "REPSTOCKPURCHASE", .caption = "Stock Size (Glass) Purchasing History"},
                   {.event = "REPSTOCKUSAGE", .caption = "Stock Usage"},
                   {.event = "REPSTOCKSIZEUSE", .caption = "Stock Size Usage"},
                   {.event = "REPSTOCKONHAND", .caption = "Value of Stock on Hand"},
                   // The purchase-order goods report, which no menu table offers.
                   {.event = "REPGOODSONORDER", .caption = "Goods On Order"},
               });
  return m;
}

// Event names here start with URSP, while those in GlobalStockPrices start with URPS. The two
// differ by a swapped pair of letters and are easy to mistype, and since they are plain strings
// the compiler cannot catch it.
MenuPtr SpecialPrices() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {
                   {.event = "URSPSTOCK", .caption = "Stock"},
                   {.event = "URSPSERVICE", .caption = "Services"},
                   kSeparator,
                   {.event = "URSPSTOCKTRANSFER",
                    .caption = "Transfer All Pending Special Stock Prices To Special Stock Prices"},
                   {.event = "URSPSERVICETRANSFER",
                    .caption = "Transfer All Pending Special Services Prices To Special Services Prices"},
               });
  return m;
}

// Has one line for each of the first five product lists in Stock: sheets, lengths, units,
// manufactured and toughened. Templates, IGU, laminated, fencing and shower units have a list
// there but no price line here.
MenuPtr GlobalStockPrices() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {
                   {.event = "URPSSHEETS", .caption = "Sheets"},
                   {.event = "URPSLENGTHS", .caption = "Lengths"},
                   {.event = "URPSUNITS", .caption = "Units"},
                   {.event = "URPSMANUFACTURED", .caption = "Manufactured"},
                   {.event = "URPSTOUGH", .caption = "Toughened"},
               });
  return m;
}

// Stock prices fall into five groups and so get a sub-menu, while service prices need one command
// and stay a plain line. SpecialPrices covers both stock and services, which is why "Stock" and
// "Services" each appear again one level down.
MenuPtr PriceAdjustments() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  m->AddSubMenu(SpecialPrices(), "Special Prices", true);
  m->AddSubMenu(GlobalStockPrices(), "Stock", true);
  AddLines(*m, {{.event = "GLOBALSERVICEPRICE", .caption = "Services"}});
  return m;
}

// These lines carry no window kind, so nothing here ties them to a selected stock line.
MenuPtr HouseKeeping() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {
                   {.event = "STOCKREPRICE", .caption = "Re-Price Manufactured Stock"},
                   {.event = "SETSTOCKCUTTINGSTATION", .caption = "Set Initial Cutting Stations"},
                   {.event = "RECALCSTOCKONORDER", .caption = "ReCalculate Stock On Order Totals"},
                   {.event = "RESETSTOCKLEVELS", .caption = "ReCalculate Stock Levels"},
               });
  return m;
}

MenuPtr StockDefaults() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {
                   {.event = "RADEFAULT", .caption = "Minimum Toughened Services"},
                   {.event = "SERVICETHICK", .caption = "Set Service Thicknesses"},
                   {.event = "STOCKLEADTIME", .caption = "Stock Lead Times"},
                   {.event = "STOCKPRICEDEFAULTS", .caption = "Stock Pricing Defaults"},
               });
  return m;
}

}  // namespace

// Gathers the three groups that GlassStockMenu shows under the caption "System". The caption is
// given there and not here, so this menu can be hung elsewhere under another name.
MenuPtr GlassStockUtilities() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  m->AddSubMenu(PriceAdjustments(), "Price Adjustments - Global", true);
  m->AddSubMenu(HouseKeeping(), "House Keeping", true);
  m->AddSubMenu(StockDefaults(), "System Defaults", true);
  return m;
}

// Adds to a menu the caller already has and returns the same reference, so ownership stays with
// the caller. It does not look at what the menu holds: calling it twice on one menu asks for the
// four sub-menus twice.
peldll::CorvanMenu& GlassStockMenu(peldll::CorvanMenu& menu) {
  menu.AddSubMenu(GlassStockUtilities(), "System", true);
  menu.AddSubMenu(Stock(), "Stock", true);
  menu.AddSubMenu(Services(), "Services", true);
  menu.AddSubMenu(StockTake(), "Stock Take", true);
  return menu;
}

// Builds the bar from left to right: Modules if wanted, then System, Stock, Services and Stock
// Take, then Reports. Without the modules option the bar starts at "System".
MenuPtr GlassStockModuleMenu(const BarOptions& options) {
  auto bar = std::make_shared<peldll::CorvanMenu>();
  // Two things must hold: the option asks for the menu, and a builder for it has been supplied.
  // The builder is tested before it is called, so a caller that sets none gets a bar without
  // "Modules" and no call through an empty builder.
  if (options.modules && options.parts.modules) bar->AddSubMenu(options.parts.modules(), "Modules", true);
  // The four shared sub-menus are added in place. The returned reference is ignored because it
  // refers to the bar itself.
  GlassStockMenu(*bar);
  bar->AddSubMenu(Reports(), "Reports", true);
  // Kept as the last step so that it works on a bar that already has its sub-menus. With toolbar
  // off the bar is returned just as built.
  if (options.toolbar) FinishBar(*bar);
  return bar;
}

}  // namespace didodevo
