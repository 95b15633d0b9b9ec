#include "didodevo/app/corvan_app.h"

#include <QIcon>
#include <QPixmap>

#include "didodevo/business/app_getters.h"
#include "didodevo/app/glass_ribbon.h"
#include "didodevo/app/glass_shell_window.h"
#include "didodevo/app/logon.h"
#include "didodevo/app/module_menus.h"
#include "didodevo/app/subsystems.h"
#include "didodevo/data/clients/bank_account.h"
#include "didodevo/data/settings/authorisation_codes.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/mail_password.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/data/settings/settings_record.h"
#include "didodevo/production/windows/station_forms.h"
#include "didodevo/data/settings/structure_check.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/data/table_subsystems.h"
#include "didodevo/pricing/windows/charge_settings.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/paths_file.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/app_state.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/app/framework_menus.h"
#include "peldll/reports/pel_csmtp1.h"
#include "peldll/reports/report_tables.h"
#include "peldll/app/help.h"
#include "peldll/app/shell_bitmaps.h"
#include "peldll/app/start_up.h"
#include "peldll/app/web_engine_request.h"
#include "peldll/tables/data_folder_recovery.h"
#include "peldll/tables/work_folder.h"
#include "platform/os/file_mode.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/read_failure.h"

namespace didodevo {

namespace {

constexpr char kPathsFile[] = "glass.ini";
constexpr char kTableDriver[] = "DBFCDX";
constexpr uint32_t kEveryModule = 2147483647;
constexpr char kUnstable[] = "System Is Unstable - ";

const char* const kModules[9] = {
    "Utilities",  "Order Entry",          "Stock",   "Purchase Orders", "Accounts Receivable",
    "Production", "Optimising Assistant", "Quoting", "Web Scanner"};
const char* const kGrids[12] = {
    "Clients", "Client Orders", "Client Payments",      "Client Quotes",     "Orders/Invoices",     "Quotes",
    "NCRs",    "Payments",      "Station Availability", "Station Completed", "Station Not Batched", "Web Scanner"};

// A settings table that gives a record to read, whatever else is wrong with it.
bool HasRecord(peldll::TableObject& t) { return t.isOpen() && t.goTop() && !t.eof(); }

uint32_t MemoryUnits(GCP& gcp) {
  const uint32_t n = gcp.fieldPos("DYNMEMORY") != 0 ? static_cast<uint32_t>(gcp.fieldGet("DYNMEMORY").number()) : 0;
  return n == 0 ? 4 : n;
}

}  // namespace

EditionTexts EditionTextsOf(uint32_t applicationId) {
  if (applicationId == kSelectionEdition) return {"", "V1.0 B17 - 01/01/2024", "Corvan Software", "1288.chm"};
  return {"Corvan Glass", "V10.12 B01 19/04/2026", "", "glass.chm"};
}

std::string StartCaption(uint32_t applicationId, uint32_t memoryUnits, const std::string& driver, bool dataDict) {
  const EditionTexts texts = EditionTextsOf(applicationId);
  return texts.word + " " + texts.version + "    [" + std::to_string(memoryUnits * 32) + "mb" + driver.substr(0, 1) +
         (dataDict ? "DD" : "") + "]";
}

CORVANAPP::CORVANAPP() = default;

CORVANAPP::~CORVANAPP() { delete oGWin; }

GLASSSHELLWINDOW* CORVANAPP::shell() const { return static_cast<GLASSSHELLWINDOW*>(oGWin); }

bool CORVANAPP::START(uint32_t applicationId, const std::string& product, uint32_t logonMask, const std::string& icon) {
  // The start is a command of its own, as every user's action after it.
  const xbase::CommandStart start;
  applicationId_ = applicationId;
  // Before any file is made: the data folder's files are its group's only.
  os::ProtectFilesMade();
  // A change journal the folder's opening keeps: said in a box and logged.
  peldll::SetRecoveryTeller([](const std::string& text) {
    pel3dll::LogMessage(text);
    pel2dll::WarningMessage(text);
  });
  peldll::SetProgramFolder(os::CurrentFolder());
  peldll::SetWorkFolder(peldll::ProgramFolder());
  oGWin = new GLASSSHELLWINDOW();
  // Once per process: a second start (a new logon) finds them registered.
  static const bool registered = (AddSubsystemCommands(gui::Commands::shell()), true);
  (void)registered;
  // The way up is registration: a save of the charge settings reloads the
  // item volume this application holds.
  pricing::SetChargeSettingsSaved(&RELOADITEMVOLUME);
  peldll::SetRemoteTransport(peldll::MailTransportFromEnvironment());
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
  std::string refused;
  peldll::LoadWebCipherKey(os::ResolveInside(peldll::ProgramFolder(), pel3dll::kWebSettingsFile), &refused);
  if (!refused.empty()) pel2dll::WarningMessage(refused);
  const EditionTexts texts = EditionTextsOf(applicationId);
  AddProgramTables(tables);
  peldll::AddReportTables(tables);
  InitReports();

  GCP gcp;
  GLASS glass;
  // Without both settings records nothing can be run soundly (and GLASS
  // says whether users must log on): the reason, what to do, and the end.
  const xbase::Status settingsRecords = CheckSettingsRecords(gcp, glass);
  if (!settingsRecords.ok()) {
    pel2dll::WarningMessage(settingsRecords.message());
    if (!HasRecord(gcp) || !HasRecord(glass)) {
      gcp.close();
      glass.close();
      return false;
    }
  }
  const uint32_t memory = MemoryUnits(gcp);
  peldll::SetDynamicMemory(memory);
  const std::string caption = StartCaption(applicationId, memory, kTableDriver, peldll::SysIsDataDict());
  cApplication = product;
  // The edition's icon by its resource name; a name the program has no icon
  // for keeps the logo.
  const QIcon own = GLASSICON(QString::fromStdString(icon));
  oGWin->setWindowIcon(own.isNull() ? QIcon(peldll::TransparentPixmap(peldll::CorvanLogo())) : own);
  oGWin->setWindowTitle(QString::fromStdString(caption));
  oGWin->SetScreenText(std::string(), product, std::string(), std::string(), std::string(), std::string(),
                       texts.version);
  oGWin->SetColourSettings(pel3dll::SetDataPath(), false);

  LOGON logon(oGWin, logonMask);
  const int result = peldll::SystemLogon(glass, caption, logon, logonMask != kEveryModule);
  if (result == 0) {
    glass.close();
    gcp.close();
    return false;
  }
  // A settings table only in use on another workstation (a Re-index or a
  // Pack holds each in turn) is waited for while the user asks: the program
  // never runs on settings it did not read.
  for (xbase::Status held = CheckGcpFields(&gcp, &glass); held.code() == xbase::Code::kLocked;
       held = CheckGcpFields(&gcp, &glass)) {
    if (pel2dll::CurrentMessageSink().AskDecision(
            "Settings In Use", held.message() + " - The Settings Cannot Be Read Until It Is Free", "Try Again", "Quit"))
      continue;
    pel2dll::WarningMessage("The Program Ends - Its Settings Could Not Be Read: " + held.message());
    glass.close();
    gcp.close();
    return false;
  }
  const bool sound = SETVARIABLES(gcp, glass);
  // Said with its cause: which table or column is wanting, and what mends it.
  const xbase::Status structure = sound ? xbase::Status::Ok() : CheckGcpFields(&gcp, &glass);
  oGWin->setWindowTitle(
      QString::fromStdString(StartCaption(applicationId, memory, kTableDriver, peldll::SysIsDataDict())));
  if (result > 1) nSecurity = static_cast<int32_t>(kEveryModule);
  if (applicationId == kSelectionEdition) {
    oGWin->SetScreenText(texts.maker, " ", product, " ", std::string(), cUserName, texts.version);
  } else {
    oGWin->SetScreenText(std::string(), product, std::string(), std::string(), std::string(), cUserName, texts.version);
  }
  // The selection edition's help is its own, as HELPINDEX opens it.
  oGWin->SetHelpDisplay(std::make_unique<peldll::PelHelp>(texts.helpFile));
  glass.close();
  gcp.close();
  MenuSet(sound);
  oGWin->SetStatusBar();
  oGWin->PaintNew();
  if (!sound) {
    pel2dll::WarningMessage(kUnstable + (structure.ok()
                                             ? std::string("Please Run A Structure Integrity Check And Re-Index")
                                             : structure.message()));
  }
  if (result == 2) pel3dll::SetPayno(-1);
  production::SetUserStations([this] {
    return std::array<double, 6>{double(NPRODSTAT),  double(NPRODSTAT1), double(NPRODSTAT2),
                                 double(NPRODSTAT3), double(NPRODSTAT4), double(NPRODSTAT5)};
  });
  // A production user lands on the windows of his stations.
  if (OpensStationWindowsAtLogon(result, sound, NPRODSTAT, nModule, applicationId)) {
    production::PRODUCTIONSTATIONFORM(production::UserStationsNow(), *oGWin, 5);
  }
  return true;
}

bool OpensStationWindowsAtLogon(int logonResult, bool sound, int mainStation, int module, uint32_t applicationId) {
  constexpr int kProduction = 16;
  return logonResult == 1 && sound && mainStation != 0 &&
         (module == kProduction || applicationId == static_cast<uint32_t>(kProduction));
}

bool CORVANAPP::SETVARIABLES(GCP& gcp, GLASS& glass) {
  aModules.assign(kModules, kModules + 9);
  sound_ = CHECKGCPFIELDS(&gcp, &glass);
  if (!sound_) return false;
  for (int i = 0; i < 12; ++i) aGrids[i].name = kGrids[i];
  std::vector<BankAccount> banks = std::move(settings.ABANKLIST);
  // The mark first, the rows read after it: a save landing between them is
  // read again at the next look.
  NoteSettingsLoading(*this);
  (void)gcp.goTop();
  (void)glass.goTop();
  settings = LoadAppSettings(TableSource(gcp), TableSource(glass));
  // Built once: the client menu's branch lines keep their positions all run.
  if (!OBDATA) OBDATA = std::make_unique<BRANCHDATA>();
  {
    BANKACCOUNT accounts;
    settings.ABANKLIST = BankList(accounts, banks);
    accounts.close();
  }
  // What the framework reads of them.
  cLicenceName = settings.cLicenceName;
  cREmoteHost = settings.cREmoteHost;
  nREmotePort = settings.nREmotePort;
  lREmoteSecure = settings.lREmoteSecure;
  cREmoteUser = settings.cREmoteUser;
  peldll::SecretResult pass = RemotePassword(glass);
  cREmotePass = pass.ok ? pass.text : std::string();  // as stored: blanks belong to it
  cEmailAddress = settings.cEmailAddress;
  cEmailAccount = settings.cEmailAccount;
  cEmailReport = settings.cEmailReport;
  if (oGWin != nullptr) oGWin->nBranch = settings.branch;
  THICKBANDCACHE(settings.thicknessBands);
  aAuthCode.clear();
  USERS users;
  for (const AuthorisationEntry& e : AuthorisationList(users)) {
    aAuthCode.push_back(
        runtime::Value(runtime::Array{runtime::Value(e.payNo), runtime::Value(e.storedForm), runtime::Value(e.name)}));
  }
  users.close();
  return true;
}

bool CORVANAPP::SETVARIABLESREMOTE() {
  GCP gcp;
  GLASS glass;
  if (HasRecord(gcp) && HasRecord(glass)) SETVARIABLES(gcp, glass);
  gcp.close();
  glass.close();
  return true;
}

bool CORVANAPP::MenuSet(bool sound) {
  if (oGWin == nullptr) return true;
  GLASSSHELLWINDOW* glass = shell();
  // What the bars read of the loaded settings and the branch data.
  MenuContext& context = glass->menuContext;
  context.applicationId = applicationId_;
  context.payno = static_cast<int>(pel3dll::SetPayno());
  context.docStoreOn = DOCSTOREON();
  context.branches.clear();
  for (const auto& [name, ref] : GETBRANCHDATAARRAY()) context.branches.push_back(name);
  context.noWashStations = GETNOSWASH();
  context.noPaintStations = GETNOSPAINT();
  context.noToughStations = GETNOSTOUGH();
  context.noAssemblyStations = GETNOSASSEM();
  glass->InstallMenu(ChooseMainMenu(context, sound));
  return true;
}

}  // namespace didodevo
