#pragma once
// CORVANAPP: the program's application object, one per process, in either
// edition: the application id 2048 is the AS 1288 selection edition
// ("Vitrasel"), any other the full glass business edition. START runs the
// whole start-up; the settings it loads are held here and read through the
// getters (app_getters.h).
#include <cstdint>
#include <memory>
#include <string>

#include "didodevo/business/app_settings.h"
#include "peldll/app/corvan_app_base.h"

namespace didodevo {

class GCP;
class GLASS;
class GLASSSHELLWINDOW;

// What start-up shows that depends on the edition.
struct EditionTexts {
  std::string word;     // first word of the caption: "Corvan Glass", or empty
  std::string version;  // "V10.12 B01 19/04/2026"
  std::string maker;    // the shell's maker line once logged on
  std::string helpFile;
};
EditionTexts EditionTextsOf(uint32_t applicationId);

// The main window's caption: the edition word, a blank, the version, four
// blanks, then "[" memory units x 32 "mb", the driver's first letter, "DD"
// with a data dictionary, "]": "Corvan Glass V10.12 B01 19/04/2026    [128mbD]".
std::string StartCaption(uint32_t applicationId, uint32_t memoryUnits, const std::string& driver, bool dataDict);

// Whether the log-on opens the user's station windows: after a log-on (not
// when none was needed) on sound settings tables, for a user with a main
// station whose only module is Production (module 16), or in the
// production edition (application 16).
bool OpensStationWindowsAtLogon(int logonResult, bool sound, int mainStation, int module, uint32_t applicationId);

class CORVANAPP : public peldll::CorvanAppBase, public AppSettingsHolder {
 public:
  CORVANAPP();
  ~CORVANAPP() override;

  // The start-up: shell, paths file (or the data-path dialog), data files,
  // report data folder, settings tables, dynamic memory, caption and screen
  // texts, logon, settings, help, main menu. False when the logon failed or
  // a settings table gives no record to read (its reason shown): the
  // program then ends. True when the event loop should run; unsound
  // settings tables (a described column missing) still give true, with the
  // reduced menu and the warning "System Is Unstable - ...".
  bool START(uint32_t applicationId, const std::string& product, uint32_t logonMask, const std::string& icon);

  // Loads every setting from the open settings tables (each on its record).
  // False, with only the module names filled, when a described column of
  // GCP, GLASS or GlobSet is missing.
  bool SETVARIABLES(GCP& gcp, GLASS& glass);
  // The same on tables it opens and closes itself.
  bool SETVARIABLESREMOTE() override;
  bool MenuSet(bool sound) override;

  GLASSSHELLWINDOW* shell() const;
  uint32_t applicationId() const { return applicationId_; }
  // Whether the last SETVARIABLES found the settings tables sound.
  bool sound() const { return sound_; }

  // The user's production stations, from their record at logon.
  int NPRODSTAT = 0, NPRODSTAT1 = 0, NPRODSTAT2 = 0, NPRODSTAT3 = 0, NPRODSTAT4 = 0, NPRODSTAT5 = 0;

 private:
  uint32_t applicationId_ = 0;
  bool sound_ = false;
};

}  // namespace didodevo
