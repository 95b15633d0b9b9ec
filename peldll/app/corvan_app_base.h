#pragma once
// CorvanAppBase: the base of the application object. Exactly one exists
// per process (the program's CORVANAPP); it holds what the framework needs
// to know about the running application: the main window, the logged-on
// user and their rights word, the current module and its colours, the
// module and grid names, the outgoing-mail account, the e-mail addresses,
// the company and product names and the supervisors' authorisation codes.
// The program fills these at start-up and logon; the framework reads them
// through the accessor functions (app_accessors.h).
//
// Every value not yet assigned reads as the empty value of its type.
#include <cstdint>
#include <string>
#include <vector>

#include "peldll/app/colour_schemes.h"
#include "peldll/tables/table_registry.h"
#include "platform/runtime/value.h"

namespace peldll {

class PelShellWindow;

// A grid whose colours the user can choose: its name, its number (its row)
// and its colour-scheme number (0: the current module's scheme).
struct GridRow {
  std::string name;
  int number = 0;
  int scheme = 0;
};

class CorvanAppBase {
 public:
  // Becomes the current application object (CurrentApp) and runs SetArrays.
  CorvanAppBase();
  virtual ~CorvanAppBase();
  CorvanAppBase(const CorvanAppBase&) = delete;
  CorvanAppBase& operator=(const CorvanAppBase&) = delete;

  PelShellWindow* oGWin = nullptr;     // the main window; set first by START
  int32_t nSecurity = 0;               // the user's rights word; 2147483647 without logon
  std::string cUserName;               // the logged-on user's name
  std::string cFileExt;                // carried, never filled
  std::string cDriver;                 // carried, never filled
  int32_t nDataDict = 0;               // carried, never filled
  int32_t nModule = 0;                 // current module row, or the module id the program stores
  int32_t nModuleColour = 0;           // scheme number of the current module
  int32_t nModuleId = 0;               // the chosen module's identifier (ModuleID)
  int32_t nModuleRow = 0;              // the chosen module's row (ModuleRowID)
  std::vector<std::string> aModules;   // 9 module names
  std::vector<int> aModuleColours;     // 9 scheme numbers; empty until the user's settings load
  std::vector<GridRow> aGrids;         // 12 grids
  std::vector<ColourScheme> aColours;  // the scheme table as last built
  std::vector<int> aMenu;              // the main menu's command groups; empty: none
  runtime::Array aAuthCode;            // rows {pay number, stored code, user name}
  std::string cREmoteHost;             // outgoing mail server
  std::string cREmoteUser;
  std::string cREmotePass;  // for the mail sender's logon only; never shown or logged
  int32_t nREmotePort = 0;
  bool lREmoteSecure = false;  // the server requires authentication
  std::string cEmailReport;
  std::string cEmailAddress;
  std::string cEmailAccount;
  std::string cEmailUser;    // the logged-on user's address
  std::string cLicenceName;  // the company name on reports
  std::string cApplication;  // the product name
  TableRegistry tables;      // the program's tables (its subsystems' AddTables)

  // aModules: 9 empty names; aGrids: 12 empty rows numbered 1 to 12.
  virtual void SetArrays();
  // Prepares the report data folder at start-up for the work tables of
  // `tables` (init_reports.h).
  virtual void InitReports();

  // Operations the program's application object may have. Each answers
  // false when the object has no such operation (the base), so callers can
  // take their other path.
  // Rebuilds and installs the main menu for the current module.
  virtual bool MenuSet(bool rebuild);
  // Reloads every setting from the settings tables.
  virtual bool SETVARIABLESREMOTE();

  // Enters the event loop; returns when the application ends.
  int Exec();
};

// The current application object; nullptr before one is made.
CorvanAppBase* CurrentApp();

// A window saved a settings record: the folder's settings mark moves on, so
// that every other workstation reads them again before it next uses them
// (pel3dll::SettingsMark), and the current application (if any) loads every
// setting it keeps again, so each getter reads what was saved. The one
// refresh rule of every settings window.
void SettingsSaved();

}  // namespace peldll
