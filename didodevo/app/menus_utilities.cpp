// The Utilities module: system settings, users and their rights, data
// maintenance and repairs, defaults, report layouts, post codes, imports and
// exports, and the maintenance lists of clients, creditors, production
// resources, lock-out dates, letters and hash codes.
#include "didodevo/app/menu_builders.h"
#include "didodevo/app/menu_lines.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/app/framework_menus.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {

// Window kinds of the maintenance windows.
constexpr int kCreditorList = 5;
// Belongs to "Machines" in the Stations sub-menu, the one line there that acts on a window kind.
constexpr int kStationList = 319;
constexpr int kUserList = 320;
constexpr int kHashCodeList = 998;
// A module number, not a window kind like the constants above it. It is compared with moduleId in
// TeamMembers. The accounts menus also have a 16, for the payment list, but the two come from
// different number ranges and have nothing to do with each other.
constexpr int kProductionModule = 16;

// The system windows behind the user-administration right.
constexpr std::string_view kAdministration[] = {"SYSTEMSETUP", "SYSTEMSECURITY", "SYSTEMCOUNTERS", "PURGE"};

// Module 16 gets Notes and Running Sheets between the two separators. Any other module gets Log On
// Parameters, Modules And Security, Notes and Report Security there. The list line at the top and
// the four flags at the bottom are common to both.
MenuPtr TeamMembers(int moduleId) {
  auto m = std::make_shared<peldll::CorvanMenu>();
  const int k = kUserList;
  AddLines(*m, {{.event = "USERLIST", .caption = "Team Member List", .image = 40}, kSeparator});
  // Production sees its drivers' running sheets; the other modules the users' logons and rights.
  if (moduleId != kProductionModule) {
    AddLines(*m, {
                     {.event = "SHOWUSERLOGON", .caption = "Log On Parameters", .kind = k, .context = true},
                     {.event = "SHOWUSERMODULE", .caption = "Modules And Security", .kind = k, .context = true},
                 });
  }
  AddLines(*m, {{.event = "SHOWUSERNOTES", .caption = "Notes", .kind = k, .context = true}});
  // The same test is made a second time because Notes stands between the two varying parts and is
  // shown in both cases. Merging the two branches would move Notes or require it to be written
  // twice.
  if (moduleId != kProductionModule) {
    AddLines(*m, {{.event = "SHOWUSERREPORT", .caption = "Report Security", .kind = k, .context = true}});
  } else {
    AddLines(*m, {{.event = "SHOWUSERRUN", .caption = "Running Sheets", .kind = k, .context = true}});
  }
  AddLines(*m, {
                   kSeparator,
                   {.event = "USERDRIVER", .caption = "Driver", .kind = k, .context = true},
                   {.event = "USERINACTIVE", .caption = "Inactive", .kind = k, .context = true},
                   {.event = "USERSALES", .caption = "In Sales", .kind = k, .context = true},
                   {.event = "USEROE", .caption = "Order Entry", .kind = k, .context = true},
               });
  return m;
}

// The right decides about the "System" line alone. Team Members is added either way, so the
// Security menu is never left without an entry.
MenuPtr Security(SecurityWord rightsWord, int moduleId) {
  auto m = std::make_shared<peldll::CorvanMenu>();
  if (MayOpenSystemWindow("SYSTEMSECURITY", rightsWord, false)) {
    AddLines(*m, {{.event = "SYSTEMSECURITY", .caption = "System"}});
  }
  m->AddSubMenu(TeamMembers(moduleId), "Team Members", true);
  return m;
}

// Starts from the framework's own maintenance menu and extends it, so a change to the framework
// menu appears here too. Purge is placed after the framework's entries, and the fixes follow as a
// sub-menu.
MenuPtr DataMaintenance(SecurityWord rightsWord) {
  MenuPtr m = peldll::MenuDataMaintenance();
  // Passes false for the warning because this is a question asked while a menu is being built.
  // With true, a user without the right would get a message box just for building the menu.
  if (MayOpenSystemWindow("PURGE", rightsWord, false)) {
    AddLines(*m, {{.event = "PURGE", .caption = "Purge Database (Delete Aged Data)"}});
  }
  MenuPtr fixes = peldll::MenuFixes();
  // "Fix Item Template Type" is left out: its command has nothing to do.
  AddLines(*fixes, {
                       {.event = "FIXNONDELIVEREDITEMS", .caption = "Fix Non-Delivered Items"},
                       {.event = "FIXDUPLICATESTOCKITEM", .caption = "Fix Duplicate Stock Item"},
                       {.event = "DELETEUNATTACHEDDELSERV", .caption = "Delete\tUnAttached Services"},
                   });
  // An empty METHODIDS would mean there is nothing to choose, and then the sub-menu is not hung
  // on. The test has to come after AddLines, or it would see the framework's entries alone.
  if (!fixes->METHODIDS.empty()) m->AddSubMenu(fixes, "Fixes And Adjustments", true);
  return m;
}

MenuPtr SystemDefaults() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {
                   {.event = "CUTTINGDOCKETS", .caption = "Order Entry"},
                   {.event = "MINIMUMSTOCKCHARGE", .caption = "Minimum Stock Charges"},
                   {.event = "OVERSIZESTOCKCHARGE", .caption = "Oversize Stock Charges"},
                   {.event = "DELIVERYCHARGES", .caption = "Delivery Charges"},
                   {.event = "SETSTOCKDEPARTMENTS", .caption = "Set Visible Price List Departments"},
                   {.event = "SYSTEMDEFAULTS", .caption = "System Wide Settings"},
                   {.event = "DOCUMENTSTORAGE", .caption = "Document Storage Settings"},
               });
  return m;
}

// Adds one command to the framework's report editor menu. Its kind is taken from the framework's
// groups and not from a constant in this code, so it follows the framework's numbering.
MenuPtr ReportEditor() {
  MenuPtr m = peldll::MenuReportEditor();
  AddLines(*m, {{.event = "REPORTSETASLABEL",
                 .caption = "Set As Label",
                 .image = 76,
                 .kind = peldll::groups::kReportLayout,
                 .context = true}});
  return m;
}

MenuPtr ImportExport() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  // "Download 1288 Data" is left out: its command has nothing to do.
  AddLines(*m, {
                   {.event = "GREINDEX", .caption = "Universal Stock Conversion"},
                   {.event = "EXPORTSTOCK", .caption = "Export Stock Name And Reference"},
                   {.event = "EXPORTSERVICE", .caption = "Export Services Name And Reference"},
                   {.event = "IMPORTCLIENTSACC", .caption = "Import Clients - Account"},
                   {.event = "IMPORTCLIENTSPP", .caption = "Import Clients - Pre Paid"},
                   {.event = "IMPORTITEMCODE", .caption = "Import Item Codes"},
                   {.event = "IMPORTSERVICEREF", .caption = "Import Service References"},
                   {.event = "IMPORTSTOCKREF", .caption = "Import Stock References"},
               });
  return m;
}

MenuPtr Creditors() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {
                   {.event = "SUPPLIERLIST", .caption = "List", .tip = "Creditors List", .image = 91},
                   kSeparator,
                   {.event = "PREFERREDSUPPLIER",
                    .caption = "Set As Preferred Supplier",
                    .kind = kCreditorList,
                    .context = true},
               });
  return m;
}

MenuPtr Stations() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {
                   {.event = "SHOWSTATIONLIST", .caption = "List", .tip = "Stations", .image = 77},
                   kSeparator,
                   {.event = "SHOWMACHINE", .caption = "Machines", .kind = kStationList, .context = true},
                   kSeparator,
                   {.event = "DEFAULTSTATIONS", .caption = "Set Default Stations"},
               });
  return m;
}

MenuPtr Machines() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  // The machine schedule line (no caption, nothing answers it) is left out.
  AddLines(*m, {{.event = "MACHINELIST", .caption = "List"}});
  return m;
}

MenuPtr Locations() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {
                   {.event = "LOCATIONLIST", .caption = "List"},
                   kSeparator,
                   {.event = "SHOWITEMS", .caption = "Items"},
               });
  return m;
}

// Sorting and export act on the open list and carry kind 998; the "List" line names no kind.
MenuPtr HashCodes() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  const int k = kHashCodeList;
  AddLines(*m, {
                   {.event = "HASHCODELIST", .caption = "List"},
                   kSeparator,
                   {.event = "SORTCODE", .caption = "Sort By Code", .kind = k, .context = true},
                   {.event = "SORTDESCRIPTION", .caption = "Sort By Description", .kind = k, .context = true},
                   kSeparator,
                   {.event = "EXPORTHASH", .caption = "Export", .kind = k, .context = true},
               });
  return m;
}

}  // namespace

// Compares a trimmed, upper-cased copy, so " purge " finds "PURGE". The entries in kAdministration
// have to be stored in upper case and without outer blanks, or they would never match. A symbol
// that is not in the table gives false.
bool NeedsUserAdministration(std::string_view symbol) {
  const std::string wanted = runtime::Upper(runtime::AllTrim(symbol));
  for (std::string_view s : kAdministration) {
    if (s == wanted) return true;
  }
  return false;
}

// The single rule for the four administration windows, used by the menu builders here. A symbol
// outside the table is allowed whatever the rights are. For SYSTEMCOUNTERS with a rights word of
// 0, the table matches, no bit is set, and the answer is false.
bool MayOpenSystemWindow(std::string_view symbol, SecurityWord rightsWord, bool warn) {
  if (!NeedsUserAdministration(symbol) || (rightsWord & rights::kUpdateEmployeeDetails) != 0) return true;
  // Reached after a refusal is certain. The flag changes whether the user is told, never the
  // answer itself.
  if (warn) pel2dll::WarningMessage("Access Denied");
  return false;
}

// Fills in the two values that depend on the running program and leaves the other options at their
// defaults, so the caller sets toolbar, modules and parts as needed.
BarOptions CurrentBarOptions() {
  BarOptions options;
  const peldll::CorvanAppBase* app = peldll::CurrentApp();
  // Without an application object the rights become 0, the strictest value: Setup, System
  // security, counters and Purge then all stay off the menus.
  options.rights = app != nullptr ? static_cast<SecurityWord>(app->nSecurity) : 0;
  options.moduleId = peldll::ModuleID();
  return options;
}

// Takes the framework's system menu and adjusts it. Setup comes with that menu and so has to be
// deleted for a user without the right, whereas the counters line is this module's own and is just
// not added.
MenuPtr GlassSystemMenu(SecurityWord rightsWord, int moduleId) {
  MenuPtr s = peldll::MenuSystem();
  // Setup shows and changes the mail account's credentials.
  if (!MayOpenSystemWindow("SYSTEMSETUP", rightsWord, false)) s->DeleteItem("SYSTEMSETUP");
  AddLines(*s, {
                   kSeparator,
                   {.event = "BANKACCOUNTLIST", .caption = "Bank Accounts"},
                   {.event = "BRANCHLIST", .caption = "Branchs"},
                   {.event = "CORVANIP", .caption = "Corvan IP Details"},
                   {.event = "HEADOFFICEIP", .caption = "Head Office IP Details"},
               });
  if (MayOpenSystemWindow("SYSTEMCOUNTERS", rightsWord, false)) {
    AddLines(*s, {{.event = "SYSTEMCOUNTERS", .caption = "Set System Counters"}});
  }
  // The rights word is handed on because Security and DataMaintenance each hold a line that needs
  // the same right. The module number goes to Security alone, where it shapes the team member
  // commands.
  s->AddSubMenu(Security(rightsWord, moduleId), "Security", true);
  s->AddSeparator();
  s->AddSubMenu(DataMaintenance(rightsWord), "Data Maintenance", true);
  s->AddSubMenu(SystemDefaults(), "System Defaults", true);
  s->AddSubMenu(ReportEditor(), "Report Editor", true);
  s->AddSubMenu(peldll::menupostcode(), "Post Codes", true);
  s->AddSubMenu(ImportExport(), "Import/Export", true);
  return s;
}

MenuPtr GlassProductionMenu() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  m->AddSubMenu(Stations(), "Stations", true);
  m->AddSubMenu(Machines(), "Machines", true);
  m->AddSubMenu(Locations(), "Locations", true);
  AddLines(*m, {{.event = "PRODUCTIONSTREAMLIST", .caption = "Production Streams"}});
  return m;
}

MenuPtr GlassLettersMenu() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  // The separator is added together with the line, so that Hash Codes, which needs a separate
  // call, stands below it.
  AddLines(*m, {{.event = "LETTERLIST", .caption = "Letter Templates"}, kSeparator});
  m->AddSubMenu(HashCodes(), "Hash Codes", true);
  return m;
}

// Unlike the stock bar, this one needs rights and moduleId from the options, as the System menu
// depends on both. CurrentBarOptions supplies them; options with rights of 0 give a bar without
// the administration windows.
MenuPtr GlassUtilitiesModuleMenu(const BarOptions& options) {
  auto bar = std::make_shared<peldll::CorvanMenu>();
  if (options.modules && options.parts.modules) bar->AddSubMenu(options.parts.modules(), "Modules", true);
  bar->AddSubMenu(GlassSystemMenu(options.rights, options.moduleId), "System", true);
  // Clients and Lock Out Dates come from builders the caller supplies. Each is tested before use,
  // so one that is not set leaves a gap in the bar and the sub-menus after it move up.
  if (options.parts.clients) bar->AddSubMenu(options.parts.clients(false, false, true, false), "Clients", true);
  bar->AddSubMenu(Creditors(), "Creditors", true);
  bar->AddSubMenu(GlassProductionMenu(), "Production", true);
  if (options.parts.lockOutDates) bar->AddSubMenu(options.parts.lockOutDates(true), "Lock Out Dates", true);
  bar->AddSubMenu(GlassLettersMenu(), "Letters", true);
  if (options.toolbar) FinishBar(*bar);
  return bar;
}

}  // namespace didodevo
