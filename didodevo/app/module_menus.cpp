/*
 * Keeps the table of modules and the list of named bar builders, and builds the main window's
 * menus from them. ChooseMainMenu picks a module's own bar through BuildModuleBar, the selection
 * edition's bar, or GLASSMODULESMENU when neither applies. BuildModuleBar finds its builder by the
 * name in the module's row, and a bar that wants a Modules sub-menu comes back to
 * GLASSMODULESMENU. That function also writes the application object's nModule, so building a menu
 * changes shared state. DisableUnanswered is a separate pass over a menu whose lines are already
 * in place.
 */
#include "didodevo/app/module_menus.h"

#include <QAction>
#include <algorithm>

#include "didodevo/app/glass_ribbon.h"
#include "didodevo/app/menu_builders.h"
#include "didodevo/app/menus.h"
#include "didodevo/data/settings/security_word.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/palette.h"
#include "peldll/app/shell_bitmaps.h"
#include "peldll/app/start_up.h"
#include "platform/gui/command_dispatch.h"
#include "platform/gui/commands.h"
#include "platform/gui/shell_frame.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {

constexpr int kExitColourPaletteEntry = 321;

// Blanks around a name and its letter case do not count: " quotes" matches "QUOTES". All the
// lookups by name or event below compare this way, so two entries must differ in more than case.
bool Same(std::string_view a, std::string_view b) {
  return runtime::Upper(runtime::AllTrim(a)) == runtime::Upper(runtime::AllTrim(b));
}

// The bars of stock, purchasing, quotes and utilities and the selection
// edition's bar take their options and shared sub-menus from the context.
BarOptions OptionsFor(const MenuContext& context, bool toolbar, bool modules) {
  // Starts from the current options and replaces just the two flags and the four parts; the other
  // options keep their values.
  BarOptions options = CurrentBarOptions();
  options.toolbar = toolbar;
  options.modules = modules;
  // The parts capture the context by value, so they still work after the caller's context is gone.
  // The rights word is read when the part runs, not here.
  options.parts.modules = [context] { return GLASSMODULESMENU(context, false, 32); };
  options.parts.quotes = [context] { return GLASSQUOTESMENU(context); };
  options.parts.clients = [context](bool lists, bool accounts, bool contacts, bool orders) {
    return GLASSCLIENTMENU(context, lists, accounts, contacts, orders);
  };
  options.parts.lockOutDates = [context](bool years) { return GLASSDATESMENU(context, years); };
  return options;
}

// This and the next three functions fit builders that take BarOptions to the BarBuilder signature,
// so they can stand in the same list as the others.
MenuPtr StockBar(const MenuContext& c, bool toolbar, bool modules) {
  return GlassStockModuleMenu(OptionsFor(c, toolbar, modules));
}
MenuPtr PurchaseOrderBar(const MenuContext& c, bool toolbar, bool modules) {
  return GlassPurchaseOrderModuleMenu(OptionsFor(c, toolbar, modules));
}
MenuPtr QuotesBar(const MenuContext& c, bool toolbar, bool modules) {
  return GlassQuotesModuleMenu(OptionsFor(c, toolbar, modules));
}
MenuPtr UtilitiesBar(const MenuContext& c, bool toolbar, bool modules) {
  return GlassUtilitiesModuleMenu(OptionsFor(c, toolbar, modules));
}
// The context and both flags are ignored: this bar comes out the same whether or not a toolbar or
// Modules sub-menu is asked for.
MenuPtr DidodevoBar(const MenuContext&, bool, bool) { return GlassDidodevoMenu(); }

}  // namespace

const std::vector<Module>& Modules() {
  // Built once at the first call and constant from then on, so the Module pointers handed out by
  // the two lookups below stay valid until the program ends.
  static const std::vector<Module> modules = {
      {"Accounts Receivable", rights::kAccountsReceivable, 32, 5, "Accounts Receivable", "MODULEAR",
       "GLASSARMODULEMENU", "Accounts Receivable", "Accounts Receivable Module", 100},
      {"Optimising Assistant", rights::kOptimisingAssistant, 512, 7, "Optimising Assistant", "MODULEOA",
       "GLASSOPTIMISINGMODULEMENU", "Optimising Assistant", "Optimising Assistant Module", 105},
      {"Order Entry", rights::kOrderEntry, 256, 2, "Order Entry", "MODULEOE", "GLASSORDERMODULEMENU", "Order Entry",
       "Order Entry Module", 102},
      {"Production", rights::kProduction, 16, 6, "Production", "MODULEPROD", "GLASSPRODUCTIONMODULEMENU", "Production",
       "Production Module", 103},
      {"Purchase Orders", rights::kPurchaseOrders, 64, 4, "Purchase Orders", "MODULEPO", "GLASSPURCHASEORDERMODULEMENU",
       "Purchase Orders", "Purchase Orders Module", 104},
      {"Quotes", rights::kQuoting, 1024, 8, "Quoting", "MODULEQ", "GLASSQUOTESMODULEMENU", "Quotes", "Quotes Module",
       107},
      {"Stock", rights::kStock, 8, 3, "Stock", "MODULESTOCK", "GLASSSTOCKMODULEMENU", "Stock", "Stock Module", 106},
      {"Utilities", rights::kUtilities, 2, 1, "Utilities", "MODULEU", "GLASSUTILITIESMODULEMENU", "Utilities",
       "Utilities Module", 108},
  };
  return modules;
}

const Module* ModuleByIdentifier(int identifier) {
  for (const Module& m : Modules()) {
    if (m.identifier == identifier) return &m;
  }
  return nullptr;
}

const Module* ModuleByEvent(std::string_view event) {
  for (const Module& m : Modules()) {
    if (Same(m.event, event)) return &m;
  }
  return nullptr;
}

// One line per bar builder; a module's row names its builder here.
const std::vector<MenuBuilder>& MenuBuilders() {
  static const std::vector<MenuBuilder> builders = {
      {"GLASSORDERMODULEMENU", GLASSORDERMODULEMENU},
      {"GLASSARMODULEMENU", GLASSARMODULEMENU},
      {"GLASSPRODUCTIONMODULEMENU", GLASSPRODUCTIONMODULEMENU},
      {"GLASSOPTIMISINGMODULEMENU", GLASSOPTIMISINGMODULEMENU},
      {"GLASSSTOCKMODULEMENU", StockBar},
      {"GLASSPURCHASEORDERMODULEMENU", PurchaseOrderBar},
      {"GLASSQUOTESMODULEMENU", QuotesBar},
      {"GLASSUTILITIESMODULEMENU", UtilitiesBar},
      {"GLASSDIDODEVOMENU", DidodevoBar},
  };
  return builders;
}

// Gives nullptr for an unknown name, which callers test before they call the result.
BarBuilder FindBuilder(std::string_view name) {
  for (const MenuBuilder& b : MenuBuilders()) {
    if (Same(b.name, name)) return b.build;
  }
  return nullptr;
}

// One line per shared sub-menu of another file.
const std::vector<SubMenu>& SubMenuBuilders() {
  // The lambdas drop the context and the variant, which these menus do not take. They must stay
  // without captures, or they no longer convert to the SubMenuBuilder function pointer.
  static const std::vector<SubMenu> builders = {
      {"GLASSPAYMENTSMENU", [](const MenuContext&, int) { return GlassPaymentsMenu(); }},
      {"GLASSREPORTSMENU", [](const MenuContext&, int) { return GlassReportsMenu(); }},
      {"GLASSRUNNINGSHEETMENU", [](const MenuContext&, int) { return GlassRunningSheetMenu(); }},
      {"GLASSDELIVERYAREAMENU", [](const MenuContext&, int) { return GlassDeliveryAreaMenu(); }},
  };
  return builders;
}

bool AddListedSubMenu(peldll::CorvanMenu& bar, std::string_view name, const MenuContext& context, int variant,
                      std::string_view caption, bool keep) {
  for (const SubMenu& s : SubMenuBuilders()) {
    // The sub-menu is built only once its name has matched, and the result is then whatever
    // AddSubMenu reports.
    if (Same(s.name, name)) return bar.AddSubMenu(s.build(context, variant), caption, keep);
  }
  return false;
}

void FinishBar(peldll::CorvanMenu& bar) { bar.ToolBarSet(true, true, GLASSRIBBON, kGlassRibbonImages); }

void AddModulesMenu(peldll::CorvanMenu& bar, const MenuContext& context, bool modules) {
  // The sub-menu is asked for without a toolbar, since FinishBar belongs to the outer bar alone.
  if (modules) bar.AddSubMenu(GLASSMODULESMENU(context, false, 32), "Modules", true);
}

MenuPtr BuildModuleBar(const Module& module, const MenuContext& context, bool toolbar, bool modules) {
  // A listed builder gets both flags and does the whole job; the lines below are only for a row
  // whose builder name is not found.
  if (BarBuilder build = FindBuilder(module.builder)) return build(context, toolbar, modules);
  auto bar = std::make_shared<peldll::CorvanMenu>();
  AddModulesMenu(*bar, context, modules);
  if (toolbar) FinishBar(*bar);
  return bar;
}

MenuPtr GLASSMODULESMENU(const MenuContext& context, bool toolbar, int caller) {
  const uint32_t word = peldll::SetSecurity();  // GETSECURITY: module bits are tested directly
  uint32_t held = 0;
  // Gathers just the module bits, so other rights in the word cannot upset the one-module test
  // below.
  for (const Module& m : Modules()) held |= (word & m.rightsBit);
  peldll::CorvanAppBase* app = peldll::CurrentApp();
  // Reset on every call, also when only a sub-menu is wanted; the loop sets it again for a user
  // with a single module.
  if (app != nullptr) app->nModule = 0;
  int oneModule = 0;
  MenuPtr bar = std::make_shared<peldll::CorvanMenu>();
  auto list = std::make_shared<peldll::CorvanMenu>();
  for (const Module& m : Modules()) {
    if ((word & m.rightsBit) == 0) continue;
    // Equal only when this is the sole module held. With Stock alone the Stock bar is built and
    // nModule becomes 8; with Stock and Quotes neither bit equals held, so both become lines of
    // the list.
    if (held == m.rightsBit) {
      // Passing false for modules keeps this from calling GLASSMODULESMENU again for the same user
      // without end. The toolbar is left to the FinishBar call at the bottom, so it is set once.
      bar = BuildModuleBar(m, context, false, false);
      oneModule = m.identifier;
      if (app != nullptr) app->nModule = m.identifier;
    } else {
      AddLine(*list, {.event = m.event, .caption = m.caption, .tip = m.tip, .image = m.image});
    }
  }
  // The list is empty for a user with one module or none, and then gets no Close or Exit lines
  // either.
  if (!list->METHODIDS.empty()) {
    list->AddSeparator();
    AddLine(*list, {.event = "MODULECLOSE", .caption = "Close Module"});
    list->AddSeparator();
    AddLine(*list,
            {.event = "FILEEXIT", .caption = "Exit Application", .colour = peldll::G4ToRGB(kExitColourPaletteEntry)});
  }
  MenuPtr result;
  // With several modules, caller 32 gets the bare list, while caller 1 gets a new bar holding that
  // list as its Modules sub-menu. With one module both get that module's own bar.
  if (oneModule == 0 && caller != 1) {
    result = list;
  } else {
    if (oneModule == 0) bar->AddSubMenu(list, "Modules", true);
    result = bar;
  }
  if (toolbar) FinishBar(*result);
  return result;
}

MenuPtr ChooseMainMenu(const MenuContext& context, bool sound) {
  const bool selection = context.applicationId == kSelectionEdition;
  if (!sound) {
    if (selection) {
      if (BarBuilder didodevo = FindBuilder("GLASSDIDODEVOMENU")) return didodevo(context, true, false);
    }
    // The lookup can be dereferenced unchecked because the table has a row with identifier 2,
    // Utilities. Removing that row would make this a null dereference.
    return BuildModuleBar(*ModuleByIdentifier(2), context, true, false);
  }
  // A current module keeps its bar; the identifiers are tried in this order.
  if (const int current = peldll::ModuleID(); current != 0) {
    // Each number here must be an identifier in the table, as the lookup result is not checked. A
    // current module outside this list falls through to the choices below.
    for (int id : {32, 256, 512, 16, 64, 1024, 8, 2}) {
      if (id == current) return BuildModuleBar(*ModuleByIdentifier(id), context, true, context.modulesMenu);
    }
  }
  if (selection) {
    if (BarBuilder didodevo = FindBuilder("GLASSDIDODEVOMENU")) return didodevo(context, true, false);
  }
  return GLASSMODULESMENU(context, true, 1);
}

bool AddLine(peldll::CorvanMenu& menu, const Line& line) {
  return menu.AddItem(line.event, line.caption, line.tip, line.key, line.shift, line.ctrl, line.alt, line.image,
                      line.context, line.colour, 0, false, line.kind);
}

bool ShellAnswers(const gui::ShellFrame* shell, std::string_view symbol) {
  // The length is passed along because a string_view need not end in a zero character.
  const QString s = QString::fromUtf8(symbol.data(), static_cast<int>(symbol.size()));
  // A null shell skips only the first test; window operations and registered commands can still
  // answer the symbol.
  return (shell != nullptr && gui::AnswersCommand(shell, s)) || gui::IsWindowOperation(s) ||
         gui::Commands::shell().answers(s);
}

void DisableUnanswered(peldll::CorvanMenu& menu, const gui::ShellFrame* shell) {
  for (const peldll::CorvanMenu::MethodRow& row : menu.METHODIDS) {
    // Rows of another group are left alone, whoever answers them.
    if (row.group == 0 && !ShellAnswers(shell, row.symbol)) menu.DisableItem(row.id);
  }
}

}  // namespace didodevo
