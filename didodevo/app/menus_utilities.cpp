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

using menus::AddLines;
using menus::kSeparator;

// Window kinds of the maintenance windows.
constexpr int kCreditorList = 5;
constexpr int kStationList = 319;
constexpr int kUserList = 320;
constexpr int kHashCodeList = 998;
constexpr int kProductionModule = 16;

// The system windows behind the user-administration right.
constexpr std::string_view kAdministration[] = {"SYSTEMSETUP", "SYSTEMSECURITY", "SYSTEMCOUNTERS", "PURGE"};

MenuPtr TeamMembers(int moduleId) {
  auto m = std::make_shared<peldll::CorvanMenu>();
  const int k = kUserList;
  AddLines(*m, {{.symbol = "USERLIST", .caption = "Team Member List", .image = 40}, kSeparator});
  // Production sees its drivers' running sheets; the other modules the users' logons and rights.
  if (moduleId != kProductionModule) {
    AddLines(*m, {
                     {.symbol = "SHOWUSERLOGON", .caption = "Log On Parameters", .kind = k, .context = true},
                     {.symbol = "SHOWUSERMODULE", .caption = "Modules And Security", .kind = k, .context = true},
                 });
  }
  AddLines(*m, {{.symbol = "SHOWUSERNOTES", .caption = "Notes", .kind = k, .context = true}});
  if (moduleId != kProductionModule) {
    AddLines(*m, {{.symbol = "SHOWUSERREPORT", .caption = "Report Security", .kind = k, .context = true}});
  } else {
    AddLines(*m, {{.symbol = "SHOWUSERRUN", .caption = "Running Sheets", .kind = k, .context = true}});
  }
  AddLines(*m, {
                   kSeparator,
                   {.symbol = "USERDRIVER", .caption = "Driver", .kind = k, .context = true},
                   {.symbol = "USERINACTIVE", .caption = "Inactive", .kind = k, .context = true},
                   {.symbol = "USERSALES", .caption = "In Sales", .kind = k, .context = true},
                   {.symbol = "USEROE", .caption = "Order Entry", .kind = k, .context = true},
               });
  return m;
}

MenuPtr Security(SecurityWord rightsWord, int moduleId) {
  auto m = std::make_shared<peldll::CorvanMenu>();
  if (MayOpenSystemWindow("SYSTEMSECURITY", rightsWord, false)) {
    AddLines(*m, {{.symbol = "SYSTEMSECURITY", .caption = "System"}});
  }
  m->AddSubMenu(TeamMembers(moduleId), "Team Members", true);
  return m;
}

MenuPtr DataMaintenance(SecurityWord rightsWord) {
  MenuPtr m = peldll::MenuDataMaintenance();
  if (MayOpenSystemWindow("PURGE", rightsWord, false)) {
    AddLines(*m, {{.symbol = "PURGE", .caption = "Purge Database (Delete Aged Data)"}});
  }
  MenuPtr fixes = peldll::MenuFixes();
  // "Fix Item Template Type" is left out: its command has nothing to do.
  AddLines(*fixes, {
                       {.symbol = "FIXNONDELIVEREDITEMS", .caption = "Fix Non-Delivered Items"},
                       {.symbol = "FIXDUPLICATESTOCKITEM", .caption = "Fix Duplicate Stock Item"},
                       {.symbol = "DELETEUNATTACHEDDELSERV", .caption = "Delete\tUnAttached Services"},
                   });
  if (!fixes->METHODIDS.empty()) m->AddSubMenu(fixes, "Fixes And Adjustments", true);
  return m;
}

MenuPtr SystemDefaults() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {
                   {.symbol = "CUTTINGDOCKETS", .caption = "Order Entry"},
                   {.symbol = "MINIMUMSTOCKCHARGE", .caption = "Minimum Stock Charges"},
                   {.symbol = "OVERSIZESTOCKCHARGE", .caption = "Oversize Stock Charges"},
                   {.symbol = "DELIVERYCHARGES", .caption = "Delivery Charges"},
                   {.symbol = "SETSTOCKDEPARTMENTS", .caption = "Set Visible Price List Departments"},
                   {.symbol = "SYSTEMDEFAULTS", .caption = "System Wide Settings"},
                   {.symbol = "DOCUMENTSTORAGE", .caption = "Document Storage Settings"},
               });
  return m;
}

MenuPtr ReportEditor() {
  MenuPtr m = peldll::MenuReportEditor();
  AddLines(*m, {{.symbol = "REPORTSETASLABEL", .caption = "Set As Label", .image = 76,
                 .kind = peldll::groups::kReportLayout, .context = true}});
  return m;
}

MenuPtr ImportExport() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  // "Download 1288 Data" is left out: its command has nothing to do.
  AddLines(*m, {
                   {.symbol = "GREINDEX", .caption = "Universal Stock Conversion"},
                   {.symbol = "EXPORTSTOCK", .caption = "Export Stock Name And Reference"},
                   {.symbol = "EXPORTSERVICE", .caption = "Export Services Name And Reference"},
                   {.symbol = "IMPORTCLIENTSACC", .caption = "Import Clients - Account"},
                   {.symbol = "IMPORTCLIENTSPP", .caption = "Import Clients - Pre Paid"},
                   {.symbol = "IMPORTITEMCODE", .caption = "Import Item Codes"},
                   {.symbol = "IMPORTSERVICEREF", .caption = "Import Service References"},
                   {.symbol = "IMPORTSTOCKREF", .caption = "Import Stock References"},
               });
  return m;
}

MenuPtr Creditors() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {
                   {.symbol = "SUPPLIERLIST", .caption = "List", .tip = "Creditors List", .image = 91},
                   kSeparator,
                   {.symbol = "PREFERREDSUPPLIER", .caption = "Set As Preferred Supplier", .kind = kCreditorList,
                    .context = true},
               });
  return m;
}

MenuPtr Stations() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {
                   {.symbol = "SHOWSTATIONLIST", .caption = "List", .tip = "Stations", .image = 77},
                   kSeparator,
                   {.symbol = "SHOWMACHINE", .caption = "Machines", .kind = kStationList, .context = true},
                   kSeparator,
                   {.symbol = "DEFAULTSTATIONS", .caption = "Set Default Stations"},
               });
  return m;
}

MenuPtr Machines() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  // The machine schedule line (no caption, nothing answers it) is left out.
  AddLines(*m, {{.symbol = "MACHINELIST", .caption = "List"}});
  return m;
}

MenuPtr Locations() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {
                   {.symbol = "LOCATIONLIST", .caption = "List"},
                   kSeparator,
                   {.symbol = "SHOWITEMS", .caption = "Items"},
               });
  return m;
}

MenuPtr HashCodes() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  const int k = kHashCodeList;
  AddLines(*m, {
                   {.symbol = "HASHCODELIST", .caption = "List"},
                   kSeparator,
                   {.symbol = "SORTCODE", .caption = "Sort By Code", .kind = k, .context = true},
                   {.symbol = "SORTDESCRIPTION", .caption = "Sort By Description", .kind = k, .context = true},
                   kSeparator,
                   {.symbol = "EXPORTHASH", .caption = "Export", .kind = k, .context = true},
               });
  return m;
}

}  // namespace

bool NeedsUserAdministration(std::string_view symbol) {
  const std::string wanted = runtime::Upper(runtime::AllTrim(symbol));
  for (std::string_view s : kAdministration) {
    if (s == wanted) return true;
  }
  return false;
}

bool MayOpenSystemWindow(std::string_view symbol, SecurityWord rightsWord, bool warn) {
  if (!NeedsUserAdministration(symbol) || (rightsWord & rights::kUpdateEmployeeDetails) != 0) return true;
  if (warn) pel2dll::WarningMessage("Access Denied");
  return false;
}

BarOptions CurrentBarOptions() {
  BarOptions options;
  const peldll::CorvanAppBase* app = peldll::CurrentApp();
  options.rights = app != nullptr ? static_cast<SecurityWord>(app->nSecurity) : 0;
  options.moduleId = peldll::ModuleID();
  return options;
}

MenuPtr GlassSystemMenu(SecurityWord rightsWord, int moduleId) {
  MenuPtr s = peldll::MenuSystem();
  // Setup shows and changes the mail account's credentials.
  if (!MayOpenSystemWindow("SYSTEMSETUP", rightsWord, false)) s->DeleteItem("SYSTEMSETUP");
  AddLines(*s, {
                   kSeparator,
                   {.symbol = "BANKACCOUNTLIST", .caption = "Bank Accounts"},
                   {.symbol = "BRANCHLIST", .caption = "Branchs"},
                   {.symbol = "CORVANIP", .caption = "Corvan IP Details"},
                   {.symbol = "HEADOFFICEIP", .caption = "Head Office IP Details"},
               });
  if (MayOpenSystemWindow("SYSTEMCOUNTERS", rightsWord, false)) {
    AddLines(*s, {{.symbol = "SYSTEMCOUNTERS", .caption = "Set System Counters"}});
  }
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
  AddLines(*m, {{.symbol = "PRODUCTIONSTREAMLIST", .caption = "Production Streams"}});
  return m;
}

MenuPtr GlassLettersMenu() {
  auto m = std::make_shared<peldll::CorvanMenu>();
  AddLines(*m, {{.symbol = "LETTERLIST", .caption = "Letter Templates"}, kSeparator});
  m->AddSubMenu(HashCodes(), "Hash Codes", true);
  return m;
}

MenuPtr GlassUtilitiesModuleMenu(const BarOptions& options) {
  auto bar = std::make_shared<peldll::CorvanMenu>();
  if (options.modules && options.parts.modules) bar->AddSubMenu(options.parts.modules(), "Modules", true);
  bar->AddSubMenu(GlassSystemMenu(options.rights, options.moduleId), "System", true);
  if (options.parts.clients) bar->AddSubMenu(options.parts.clients(false, false, true, false), "Clients", true);
  bar->AddSubMenu(Creditors(), "Creditors", true);
  bar->AddSubMenu(GlassProductionMenu(), "Production", true);
  if (options.parts.lockOutDates) bar->AddSubMenu(options.parts.lockOutDates(true), "Lock Out Dates", true);
  bar->AddSubMenu(GlassLettersMenu(), "Letters", true);
  if (options.toolbar) menus::FinishBar(*bar);
  return bar;
}

}  // namespace didodevo
