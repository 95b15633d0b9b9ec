#include "didodevo/app/corvan_app.h"

#include <QIcon>
#include <QPixmap>

#include "didodevo/app/glass_shell_window.h"
#include "didodevo/app/logon.h"
#include "didodevo/app/module_menus.h"
#include "didodevo/app/subsystems.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/mail_password.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/data/settings/settings_record.h"
#include "didodevo/data/settings/structure_check.h"
#include "didodevo/data/table_subsystems.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/paths_file.h"
#include "peldll/app/app_state.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/app/framework_menus.h"
#include "peldll/reports/pel_csmtp1.h"
#include "peldll/reports/report_tables.h"
#include "peldll/app/help.h"
#include "peldll/app/shell_bitmaps.h"
#include "peldll/app/start_up.h"
#include "peldll/app/web_engine_request.h"
#include "peldll/tables/work_folder.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"

#ifndef GLASS_VERSION
#define GLASS_VERSION ""
#endif

namespace didodevo {

namespace {

constexpr char kPathsFile[] = "glass.ini";
constexpr uint32_t kSelectionEdition = 2048;
constexpr uint32_t kEveryModule = 2147483647;

const char* const kModules[9] = {"Utilities",  "Order Entry",          "Stock",   "Purchase Orders",
                                 "Accounts Receivable", "Production", "Optimising Assistant", "Quoting",
                                 "Web Scanner"};
const char* const kGrids[12] = {"Clients",  "Client Orders", "Client Payments",      "Client Quotes",
                                "Orders/Invoices", "Quotes", "NCRs", "Payments",   "Station Availability",
                                "Station Completed", "Station Not Batched", "Web Scanner"};

std::string Text(peldll::TableObject& t, const char* column) { return runtime::AllTrim(t.fieldGet(column).text()); }

// A settings table that gives a record to read, whatever else is wrong with it.
bool HasRecord(peldll::TableObject& t) { return t.isOpen() && t.goTop() && !t.eof(); }

}  // namespace

CORVANAPP::CORVANAPP() = default;

CORVANAPP::~CORVANAPP() { delete oGWin; }

GLASSSHELLWINDOW* CORVANAPP::shell() const { return static_cast<GLASSSHELLWINDOW*>(oGWin); }

bool CORVANAPP::START(uint32_t applicationId, const std::string& product, uint32_t logonMask, const std::string&) {
  applicationId_ = applicationId;
  peldll::SetProgramFolder(os::CurrentFolder());
  peldll::SetWorkFolder(peldll::ProgramFolder());
  oGWin = new GLASSSHELLWINDOW();
  // Once per process: a second start (a new logon) finds them registered.
  static const bool registered = (AddSubsystemCommands(gui::Commands::shell()), true);
  (void)registered;
  peldll::SetRemoteTransport(peldll::MailTransportFromEnvironment());
  oGWin->SetScreenText(std::string(), product, std::string(), std::string(), std::string(), std::string(),
                       GLASS_VERSION);
  if (pel3dll::WebPaths(kPathsFile)) {
    peldll::SetWebPaths(kPathsFile);
  } else {
    // A paths file that is there but of no use says why before the dialog.
    if (!os::FindFileNoCase(os::CurrentFolder() + kPathsFile).empty()) {
      xbase::Status why = pel3dll::LoadPaths(kPathsFile);
      if (!why.ok()) pel2dll::WarningMessage(why.message() + " - Please Set The Data Path");
    }
    peldll::SetPaths(kPathsFile);
    pel3dll::WebPaths(kPathsFile);
  }
  peldll::SetApplication(applicationId, kPathsFile, product, "gcp.*", "Corvan Glass.add", applicationId,
                         pel3dll::SetDataPath());
  peldll::LoadWebCipherKey(os::ResolveInside(peldll::ProgramFolder(), pel3dll::kWebSettingsFile));
  didodevo::AddProgramTables(tables);
  peldll::AddReportTables(tables);
  InitReports();

  GCP gcp;
  GLASS glass;
  // Without both settings records nothing can be run soundly (and GLASS
  // says whether users must log on): the reason, what to do, and the end.
  const xbase::Status settings = CheckSettingsRecords(gcp, glass);
  if (!settings.ok()) {
    pel2dll::WarningMessage(settings.message());
    if (!HasRecord(gcp) || !HasRecord(glass)) {
      gcp.close();
      glass.close();
      return false;
    }
  }
  peldll::SetDynamicMemory(
      gcp.fieldPos("DYNMEMORY") != 0 ? static_cast<uint32_t>(gcp.fieldGet("DYNMEMORY").number()) : 0);
  cApplication = product;
  oGWin->setWindowIcon(QIcon(peldll::TransparentPixmap(peldll::CorvanLogo())));
  oGWin->SetScreenText(std::string(), product, std::string(), std::string(), std::string(), std::string(),
                       GLASS_VERSION);
  oGWin->SetColourSettings(pel3dll::SetDataPath(), false);

  LOGON logon(oGWin, logonMask);
  const int result = peldll::SystemLogon(glass, product, logon, logonMask != kEveryModule);
  if (result == 0) {
    gcp.close();
    glass.close();
    return false;
  }
  const bool described = SETVARIABLES();
  const xbase::Status structure = described ? xbase::Status::Ok() : CheckGcpFields(&gcp, &glass);
  if (result == 2) nSecurity = static_cast<int32_t>(kEveryModule);
  oGWin->SetScreenText(cLicenceName, product, std::string(), std::string(), std::string(), cUserName,
                       GLASS_VERSION);
  oGWin->SetHelpDisplay(std::make_unique<peldll::PelHelp>(applicationId == kSelectionEdition ? "1288.chm" : "glass.chm"));
  gcp.close();
  glass.close();
  MenuSet(true);
  oGWin->SetStatusBar();
  oGWin->PaintNew();
  if (!described) {
    // The settings load, but a described column or the display settings'
    // table is wanting: say which, and what mends it.
    pel2dll::WarningMessage("System Is Unstable - " +
                            (structure.ok() ? std::string("Please Run A Structure Integrity Check And Re-Index")
                                            : structure.message()));
  }
  return true;
}

bool CORVANAPP::SETVARIABLES() {
  for (int i = 0; i < 9; ++i) aModules[i] = kModules[i];
  for (int i = 0; i < 12; ++i) aGrids[i].name = kGrids[i];
  GCP gcp;
  GLASS glass;
  if (glass.isOpen() && !glass.eof()) {
    cLicenceName = Text(glass, "COMPANY");
    cREmoteHost = Text(glass, "REMHOST");
    nREmotePort = static_cast<int32_t>(glass.fieldGet("REMPORT").number());
    lREmoteSecure = glass.fieldGet("REMSECURE").logic();
    cREmoteUser = Text(glass, "REMUSER");
    peldll::SecretResult pass = RemotePassword(glass);
    cREmotePass = pass.ok ? pass.text : std::string();  // as stored: blanks belong to it
    cEmailAddress = Text(glass, "EMAIL");
    cEmailAccount = Text(glass, "EMAILACC");
    cEmailReport = Text(glass, "EMAILREPS");
  }
  const bool described = CHECKGCPFIELDS(&gcp, &glass);
  gcp.close();
  glass.close();
  return described;
}

bool CORVANAPP::SETVARIABLESREMOTE() {
  SETVARIABLES();
  return true;
}

bool CORVANAPP::MenuSet(bool sound) {
  if (oGWin == nullptr) return true;
  GLASSSHELLWINDOW* glass = shell();
  glass->menuContext.applicationId = applicationId_;
  glass->InstallMenu(ChooseMainMenu(glass->menuContext, sound));
  return true;
}

}  // namespace didodevo
