// The Production and Optimising Assistant bars.
#include "didodevo/app/menus.h"

namespace didodevo {

namespace {

// GLASSSTATIONMENU: the station lines appended to m; k is the window kind of
// the lines, b that of "Create Production Batch".
void StationLines(peldll::CorvanMenu& m, bool pending, bool labels, int k, int b) {
  (void)labels;  // it chose the assembly stations' Labels line, which is not built
  // StationMenu has already put its List lines on the menu, and this separator divides them from
  // the lines that act on a station. Calling this on an empty menu would therefore start it with a
  // separator.
  m.AddSeparator();
  AddLine(m, {.event = "SHOWAVAILABLE", .caption = "Available", .kind = k, .context = true});
  // Kind 31 is that of kCutting alone, so only the cutting stations get this line and Stock Usage
  // further down. The tests use the number itself, so changing a kind in the Station table means
  // changing it here too.
  if (k == 31)
    AddLine(m, {.event = "SHOWNOTBATCHED", .caption = "Available - Not Batched", .kind = k, .context = true});
  AddLine(m, {.event = "SHOWCOMPLETED", .caption = "Completed", .kind = k, .context = true});
  AddLine(m, {.event = "VIEWFORM", .caption = "Details", .kind = k, .context = true});
  // The assembly stations' "Labels" (PRINTASSEMLABELS) is not built: nothing implements it.
  if (k != 37) AddLine(m, {.event = "SHOWMACHINE", .caption = "Machines", .kind = k, .context = true});
  AddLine(m, {.event = "SHOWMOVEMENT", .caption = "Movement", .kind = k, .context = true});
  // The flag comes from the Station row. It is false only for kCutting, which has the "Available -
  // Not Batched" line instead.
  if (pending) AddLine(m, {.event = "SHOWPENDING", .caption = "Pending", .kind = k, .context = true});
  AddLine(m, {.event = "SHOWPBATCH", .caption = "Production Batches", .kind = k, .context = true});
  AddLine(m, {.event = "SHOWREBATCH", .caption = "RE-Batches", .kind = k, .context = true});
  // Kind 36 is kToughening and kind 35 below is kService, so Samples and Services each appear
  // under one station type. For example, kPaint with kind 312 matches none of these tests and gets
  // just the common lines, Machines and Pending.
  if (k == 36) AddLine(m, {.event = "SHOWSAMPLES", .caption = "Samples", .kind = k, .context = true});
  if (k == 35) AddLine(m, {.event = "SHOWSERVICE", .caption = "Services", .kind = k, .context = true});
  AddLine(m, {.event = "SHOWSTATS", .caption = "Statistics", .kind = k, .context = true});
  if (k == 31) AddLine(m, {.event = "SHOWUSAGE", .caption = "Stock Usage", .kind = k, .context = true});
  m.AddSeparator();
  // This line alone uses b instead of k, because it belongs to a different window from the rest.
  // For the cutting stations that is 38 against 31.
  AddLine(
      m,
      {.event = "PRODUCTIONBATCHPRINT", .caption = "Create Production Batch", .image = 89, .kind = b, .context = true});
}

// One row describes one station type, and StationMenu turns it into a sub-menu, so a new type
// needs a row here and a place in the loop of GLASSPRODUCTIONMODULEMENU. The rows are filled by
// position, so the order of the members must not change without changing every row.
struct Station {
  const char* caption;
  // Event name of the List line, passed on as it stands. The pointer is kept rather than the text,
  // so a row should point at string literals, which last as long as the program.
  const char* list;
  // Event name of the capacity list. It is used only when StationMenu is called with its capacity
  // argument set, so it is ignored on the optimising bar.
  const char* capacity;
  // Window kind of the station lines, and also the value StationLines tests to add or drop the
  // lines special to one type.
  int kind;
  // Window kind used only by "Create Production Batch".
  int batchKind;
  bool pending;
  bool labels;
};

// The capacity argument is a switch from the caller, while s.capacity is the event name it lets
// through. The production bar passes true for its stations and the optimising bar false, which
// leaves a single List line above the separator.
MenuPtr StationMenu(const Station& s, bool capacity) {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  AddLine(*menu, {.event = s.list, .caption = "List"});
  if (capacity) AddLine(*menu, {.event = s.capacity, .caption = "List Capacity Status"});
  StationLines(*menu, s.pending, s.labels, s.kind, s.batchKind);
  return menu;
}

// The only row used by both bars. With kind 31 and pending false it yields Not Batched and Stock
// Usage but no Pending line.
constexpr Station kCutting{"Cutting Stations", "STATIONCUTTING", "STATIONCUTTINGCAP", 31, 38, false, false};
constexpr Station kService{"Service Stations", "STATIONSERVICE", "STATIONSERVICECAP", 35, 39, true, false};
constexpr Station kWashing{"Washing Stations", "STATIONWASH", "STATIONWASHCAP", 311, 313, true, false};
constexpr Station kPaint{"Paint Stations", "STATIONPAINT", "STATIONPAINTCAP", 312, 314, true, false};
constexpr Station kToughening{"Toughening Stations", "STATIONTOUGH", "STATIONTOUGHCAP", 36, 40, true, false};
constexpr Station kAssembly{"Assembly Stations", "STATIONASSEMBLY", "STATIONASSEMBLYCAP", 44, 43, true, true};
// Kind 37 is the one value for which StationLines leaves out Machines. Its batch kind, 41, is also
// the kind of the two transfer lines in Tagging.
constexpr Station kDespatch{"Despatch Stations", "STATIONDESPATCH", "STATIONDESPATCHCAP", 37, 41, true, false};

// Used by both the production and the optimising bar, so a line added here shows on both. The
// viewing lines carry kind 33, while Print and Rebatch carry 42.
MenuPtr ProductionBatches() {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  peldll::CorvanMenu& m = *menu;
  AddLine(m, {.event = "PRODBATLIST", .caption = "List"});
  m.AddSeparator();
  AddLine(m, {.event = "VIEWFORM", .caption = "Details", .kind = 33, .context = true});
  AddLine(m, {.event = "SHOWITEM", .caption = "Items", .kind = 33, .context = true});
  AddLine(m, {.event = "SHOWMOVEMENT", .caption = "Movement", .kind = 33, .context = true});
  AddLine(m, {.event = "SHOWUSAGE", .caption = "Stock Usage", .kind = 33, .context = true});
  // The same event as "Create Production Batch" in StationLines, where its kind is the station's
  // batch kind. Here it is 42 and the caption is Print, so the kind decides which window the line
  // belongs to.
  AddLine(m, {.event = "PRODUCTIONBATCHPRINT",
              .caption = "Print",
              .tip = "Print Production Batch",
              .image = 31,
              .kind = 42,
              .context = true});
  AddLine(m, {.event = "TAGREBATCH",
              .caption = "Rebatch",
              .tip = "Tag Item For Rebatch",
              .image = 83,
              .kind = 42,
              .context = true});
  return menu;
}

// The lines fall into groups by kind: 20 for items, 33 for a whole batch, 305 for tagging at a
// station and 41 for transfers. Alt T, B, I, O and R are taken within this menu, so a new shortcut
// needs another letter.
MenuPtr Tagging() {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  peldll::CorvanMenu& m = *menu;
  AddLine(m, {.event = "TAGITEM",
              .caption = "Tag - Item(s) Completed   Alt T",
              .key = 'T',
              .alt = true,
              .kind = 20,
              .context = true});
  AddLine(m, {.event = "TAGINTOLOCATION", .caption = "Tag Item(s) Into Location", .kind = 20, .context = true});
  AddLine(m, {.event = "TAGBULK", .caption = "Tag Bulk Items (Using Bar Codes)", .kind = 20, .context = true});
  AddLine(m, {.event = "REMOVEITEM", .caption = "Remove Item(s) From Production Batch", .kind = 20, .context = true});
  // Kind 33 rather than the 20 of its neighbours, because this completes the batch as a whole; 33
  // is also the kind of the batch lines in ProductionBatches.
  AddLine(m, {.event = "TAGBATCHCOMPLETE",
              .caption = "Tag Production Batch Completed",
              .tip = "Tag Completed",
              .image = 37,
              .kind = 33,
              .context = true});
  // TAGREBATCH also stands in ProductionBatches, with kind 42 and no shortcut. The station version
  // below has an event of its own, TAGREBATCHSTATION, and Alt R, so the two do not compete for Alt
  // B.
  AddLine(m, {.event = "TAGREBATCH",
              .caption = "Create ReBatch   Alt B",
              .key = 'B',
              .alt = true,
              .kind = 20,
              .context = true});
  // TAGCANCEL is not built: nothing implements it.
  // UNTAG is not built: nothing implements it.
  AddLine(m, {.event = "TAGINTOSTATION",
              .caption = "Tag Into Station   Alt I",
              .tip = "Tag In",
              .key = 'I',
              .alt = true,
              .image = 81,
              .kind = 305,
              .context = true});
  AddLine(m, {.event = "TAGOUTOFSTATION",
              .caption = "Tag Out Of Station   Alt O",
              .tip = "Tag Out",
              .key = 'O',
              .alt = true,
              .image = 82,
              .kind = 305,
              .context = true});
  AddLine(m, {.event = "TAGREBATCHSTATION",
              .caption = "Tag Re Batch   Alt R",
              .tip = "Tag ReBatch",
              .key = 'R',
              .alt = true,
              .image = 83,
              .kind = 305,
              .context = true});
  AddLine(m, {.event = "TAGSAMPLE",
              .caption = "Tag A Sample",
              .tip = "Tag Sample",
              .image = 84,
              .kind = 305,
              .context = true});
  AddLine(m, {.event = "TRANSFERPS", .caption = "Transfer To Another Production Stream", .kind = 41, .context = true});
  AddLine(m, {.event = "TRANSFERSTAT", .caption = "Transfer To Another Station", .kind = 41, .context = true});
  return menu;
}

// A separate menu for production, not a variant of GLASSORDERSMENU, though they share events such
// as ORDERLIST and ORDERTABITEM. A line added to one does not show up in the other.
MenuPtr ProductionOrders() {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  peldll::CorvanMenu& m = *menu;
  AddLine(m, {.event = "ORDERLIST", .caption = "List All Orders", .tip = "Orders", .image = 68});
  AddLine(m, {.event = "ORDERLISTPROD", .caption = "List Orders Completed And Ready For Delivery"});
  AddLine(m, {.event = "ORDERLISTURGENT", .caption = "List Orders Marked Urgent"});
  AddLine(m, {.event = "ORDERLISTSCHEDND", .caption = "List Orders By Scheduled Delivery Date - Not Delivered"});
  AddLine(m, {.event = "ORDERLISTSCHED", .caption = "List Orders By Scheduled Delivery Date"});
  m.AddSeparator();
  AddLine(m,
          {.event = "ORDERTABITEM", .caption = "Items   Alt I", .key = 'I', .alt = true, .kind = 12, .context = true});
  // Key 116 is the virtual key code of F5, as in the caption. GLASSORDERSMENU gives the same event
  // the same key.
  AddLine(m, {.event = "PRINTITEMLABELS", .caption = "Print Item Labels   F5", .key = 116});
  AddLine(m, {.event = "PRINTDELIVERYDOCKETS",
              .caption = "Print Delivery Docket(s)",
              .image = 75,
              .kind = 12,
              .context = true});
  AddLine(m, {.event = "SERVICELIST", .caption = "Services", .kind = 21, .context = true});
  m.AddSeparator();
  // The up and down lines form a pair on kind 13 and differ in event, texts and image; keep them
  // in step when one changes.
  AddLine(m, {.event = "ORDERPRIORITYUP",
              .caption = "Increase Order Production Priority",
              .tip = "Production Priority Increase",
              .image = 94,
              .kind = 13,
              .context = true});
  AddLine(m, {.event = "ORDERPRIORITYDOWN",
              .caption = "Decrease Order Production Priority",
              .tip = "Production Priority Decrease",
              .image = 93,
              .kind = 13,
              .context = true});
  AddLine(m, {.event = "ORDERRESCHEDULE", .caption = "Re-Schedule Order", .image = 113, .kind = 13, .context = true});
  return menu;
}

// The reports without a kind can be chosen from any window. Those with one need a window of that
// kind: 12 for Print, 309 for the station schedule and 306 for the station volumes.
MenuPtr ProductionReports() {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  peldll::CorvanMenu& m = *menu;
  AddLine(m, {.event = "DESPATCHSCHEDULE", .caption = "Despatch Schedule (Orders)"});
  AddLine(m, {.event = "REPNOTDELIVEREDORDERS", .caption = "Orders Not Delivered"});
  AddLine(m, {.event = "REPINVOICELIST", .caption = "Print", .kind = 12, .context = true});
  AddLine(m, {.event = "PRODITEMLIST", .caption = "(Production) Items"});
  AddLine(m, {.event = "PRODITEMLISTMONITOR", .caption = "Production Items Monitor", .image = 38});
  AddLine(m, {.event = "REPORTSTATIONCAPACITY", .caption = "Station Capacity", .image = 120});
  AddLine(m, {.event = "REPSTATIONSCHEDULE",
              .caption = "Station Schedule",
              .tip = "Print Station Schedule",
              .image = 31,
              .kind = 309,
              .context = true});
  AddLine(m, {.event = "REPSTATIONVOLUME", .caption = "Station Volumes", .kind = 306, .context = true});
  m.AddSeparator();
  AddLine(m, {.event = "BROWSEREXPORT", .caption = "Export Data"});
  return menu;
}

MenuPtr Locations() {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  peldll::CorvanMenu& m = *menu;
  AddLine(m, {.event = "LOCATIONLIST", .caption = "List"});
  m.AddSeparator();
  AddLine(m, {.event = "SHOWITEMS", .caption = "Items", .kind = 34, .context = true});
  return menu;
}

// The List line names no kind because it opens the list, while the other lines all carry 32 and
// act on a machine. The event SHOWNCR is captioned "ReBatch", so search by event name rather than
// by caption.
MenuPtr Machines() {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  peldll::CorvanMenu& m = *menu;
  AddLine(m, {.event = "MACHINELIST", .caption = "List"});
  m.AddSeparator();
  AddLine(m, {.event = "SHOWACTUAL", .caption = "Actual", .kind = 32, .context = true});
  AddLine(m, {.event = "SHOWNCR", .caption = "ReBatch", .kind = 32, .context = true});
  AddLine(m, {.event = "SHOWBATCH", .caption = "Production batches", .kind = 32, .context = true});
  return menu;
}

MenuPtr OptimisingSystem() {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  peldll::CorvanMenu& m = *menu;
  AddLine(m, {.event = "OPTIMISINGDEFAULTS", .caption = "Optimising Defaults"});
  // The inner menu is filled before it is attached, so the parent receives it complete. Being a
  // shared pointer, it can outlive this function through the parent.
  auto extraction = std::make_shared<peldll::CorvanMenu>();
  AddLine(*extraction, {.event = "ESTOCKBAV", .caption = "Bavelloni"});
  m.AddSubMenu(extraction, "Stock File Extraction", true);
  return menu;
}

// Kind 19 marks the lines about a job and kind 28 those about the items in it, so a job must be
// opened through Job Items before the item lines have their window. The last line names no kind,
// as it starts from an optimisation file.
MenuPtr GLASSOPTIMISERMENU() {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  peldll::CorvanMenu& m = *menu;
  AddLine(m, {.event = "OPTIMISERJOBSLIST", .caption = "List", .tip = "Jobs", .image = 85});
  m.AddSeparator();
  AddLine(m, {.event = "OPTIMISERJOBITEM", .caption = "Job Items", .kind = 19, .context = true});
  AddLine(m, {.event = "CLOSEJOB", .caption = "Close Job", .image = 70, .kind = 19, .context = true});
  m.AddSeparator();
  AddLine(m, {.event = "SENDTOOPDELETE",
              .caption = "Create Optimiser File - Delete Items",
              .image = 71,
              .kind = 28,
              .context = true});
  AddLine(m, {.event = "SENDTOOPSAVE", .caption = "Create Optimiser File - Save Items", .kind = 28, .context = true});
  m.AddSeparator();
  AddLine(m, {.event = "SCHEDDATE", .caption = "Set Scheduled Date", .kind = 19, .context = true});
  AddLine(m, {.event = "DELETERECORD", .caption = "Delete Item", .image = 6, .kind = 28, .context = true});
  AddLine(m, {.event = "TRANSFERRECORD",
              .caption = "Transfer Items To Another Job",
              .image = 72,
              .kind = 28,
              .context = true});
  m.AddSeparator();
  AddLine(m, {.event = "PRINTLABELSOPTIMISERMETHOD",
              .caption = "Print Labels From Optimisation File",
              .tip = "Print Labels",
              .image = 88});
  return menu;
}

}  // namespace

// The order of the statements is the order on the bar. Some entries depend on the context's
// station switches, so code that looks for a sub-menu by its position would go wrong; use the
// caption.
MenuPtr GLASSPRODUCTIONMODULEMENU(const MenuContext& context, bool toolbar, bool modules) {
  auto bar = std::make_shared<peldll::CorvanMenu>();
  AddModulesMenu(*bar, context, modules);
  bar->AddSubMenu(GLASSCLIENTMENU(context, false, false, false, false), "Clients", true);
  // The order in this list is the order of the station sub-menus. The loop runs over addresses
  // rather than copies because the test below tells the stations apart by pointer.
  for (const Station* s : {&kCutting, &kService, &kWashing, &kPaint, &kToughening, &kAssembly, &kDespatch}) {
    // Each station with a switch is compared with its own flag only. With just noPaintStations
    // set, off is true for kPaint alone and six of the seven sub-menus remain. Cutting, service
    // and despatch have no switch and are always added.
    const bool off = (s == &kWashing && context.noWashStations) || (s == &kPaint && context.noPaintStations) ||
                     (s == &kToughening && context.noToughStations) || (s == &kAssembly && context.noAssemblyStations);
    if (!off) bar->AddSubMenu(StationMenu(*s, true), s->caption, true);
  }
  bar->AddSubMenu(ProductionBatches(), "Production Batches", true);
  bar->AddSubMenu(Tagging(), "Tagging", true);
  // A plain line placed directly on the bar, so it fires its event at once instead of opening a
  // sub-menu.
  AddLine(*bar, {.event = "REBATCHLIST", .caption = "Re Batches"});
  bar->AddSubMenu(ProductionOrders(), "Orders", true);
  // Both of these menus are requested by name through a string, so renaming the menu elsewhere
  // must be matched here by hand.
  AddListedSubMenu(*bar, "GLASSRUNNINGSHEETMENU", context, 0, "Running Sheets");
  AddListedSubMenu(*bar, "GLASSDELIVERYAREAMENU", context, 0, "Delivery Areas");
  bar->AddSubMenu(ProductionReports(), "Reports", true);
  bar->AddSubMenu(GLASSNCRMENU(context, 14), "NCRs", true);
  bar->AddSubMenu(Locations(), "Locations", true);
  bar->AddSubMenu(Machines(), "Machines", true);
  if (toolbar) FinishBar(*bar);
  return bar;
}

// A smaller bar that reuses builders of the production and orders menus. It ignores the station
// switches of the context, since the only station type it shows is cutting, which has none.
MenuPtr GLASSOPTIMISINGMODULEMENU(const MenuContext& context, bool toolbar, bool modules) {
  auto bar = std::make_shared<peldll::CorvanMenu>();
  AddModulesMenu(*bar, context, modules);
  bar->AddSubMenu(OptimisingSystem(), "System", true);
  // The flags true, false, false give the optimising variant: ORDERLISTOA, the detail lines,
  // Labels and Optimise, with no lines that change an order or invoice.
  bar->AddSubMenu(GLASSORDERSMENU(context, true, false, false), "Orders", false);
  // Passing false drops "List Capacity Status", while the remaining cutting lines are the same as
  // on the production bar.
  bar->AddSubMenu(StationMenu(kCutting, false), "Cutting Stations", true);
  bar->AddSubMenu(GLASSOPTIMISERMENU(), "Optimiser Jobs", false);
  bar->AddSubMenu(ProductionBatches(), "Production Batches", true);
  if (toolbar) FinishBar(*bar);
  return bar;
}

}  // namespace didodevo
