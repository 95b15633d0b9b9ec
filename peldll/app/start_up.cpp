/*
 * Takes the program from its paths file to a logged-on main window, and asks before it ends. The
 * folder chosen in the data-path dialog travels through pel3dll::SetDataPath: Setdpath runs the
 * dialog, and SetPaths and SetApplication read the setting back to decide whether to ask again.
 * The main window is looked up through CurrentApp at each use, because it may not exist yet.
 */
#include "peldll/app/start_up.h"

#include <QDir>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/paths_file.h"
#include "peldll/app/app_state.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/app/data_path_dialog.h"
#include "peldll/app/decision.h"
#include "peldll/app/logon_window.h"
#include "peldll/app/shell_window.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/data_server.h"
#include "platform/xbase/table.h"

namespace peldll {

namespace {

// The 64-bit type makes the product in SetDynamicMemory 64-bit too; 256 units are 4 GiB, which
// would overflow 32 bits.
constexpr uint64_t kMemoryUnit = 16ull * 1024 * 1024;
constexpr int kDefaultPool = 4;

// Null both before the application object exists and before it has its main window, so callers
// that use the window itself must test it.
QWidget* MainWindow() {
  CorvanAppBase* app = CurrentApp();
  return app != nullptr ? app->oGWin : nullptr;
}

}  // namespace

// An empty mapped folder means the current folder, and a folder that does not exist counts as
// holding no files.
bool DataFilesFound(std::string_view folder, std::string_view mask) {
  std::string mapped = os::MapPath(folder);
  QDir dir(QString::fromStdString(mapped.empty() ? os::CurrentFolder() : mapped));
  if (!dir.exists()) return false;
  dir.setNameFilters({QString::fromStdString(std::string(mask))});
  // Without this filter a subfolder whose name fits the mask would count as a data file.
  dir.setFilter(QDir::Files);
  // Name filters of QDir ignore letter case unless told otherwise.
  return !dir.entryList().isEmpty();
}

bool SetApplication(uint32_t applicationId, std::string_view pathsFile, std::string_view product, std::string_view mask,
                    std::string_view, uint32_t productId, std::string_view dataFolder) {
  xbase::SetDeletedHidden(true);
  // Two-digit years fall in 1960 to 2059: 60 is read as 1960 and 59 as 2059.
  runtime::SetEpoch(1960);
  ApplicationID(applicationId);
  ProductID(productId);
  SetPelFooter("Created by " + std::string(product) + " - Corvan Software " +
               std::to_string(runtime::Date::Today().year()));
  // The first search uses the folder passed in, later ones the folder set through the dialog.
  // After a retry the caller must therefore take the folder from pel3dll::SetDataPath, not from
  // its own argument.
  bool found = DataFilesFound(dataFolder, mask);
  while (!found) {
    pel2dll::WarningMessage(std::string(product) + " : Cannot Locate Data Files...." + std::string(mask));
    Setdpath(true, pathsFile);
    found = DataFilesFound(pel3dll::SetDataPath(), mask);
  }
  return true;
}

void Setdpath(bool ask, std::string_view pathsFile) {
  // No separator is put between the two parts, so the program folder must end with one.
  const std::string full = runtime::Trim(ProgramFolder()) + std::string(pathsFile);
  const bool show = ask || !QFileInfo::exists(QString::fromStdString(full));
  DataPath dialog(MainWindow(), full, show);
  if (ask) {
    dialog.exec();
    return;
  }
  dialog.SaveButton();
  // Trimmed before the test, so a setting of blanks alone counts as no folder and brings up the
  // dialog.
  if (runtime::AllTrim(pel3dll::SetDataPath()).empty()) {
    DataPath again(MainWindow(), full, show);
    again.exec();
  }
}

bool SetPaths(std::string_view pathsFile) {
  // The test comes last, so the dialog appears at least once even when a folder is already set.
  do {
    Setdpath(true, pathsFile);
  } while (runtime::AllTrim(pel3dll::SetDataPath()).empty());
  return true;
}

bool SetWebPaths(std::string_view pathsFile) { return pel3dll::WebPaths(pathsFile); }

std::string SetAllPaths(std::string_view folder) {
  pel3dll::SetDataPath(folder);
  pel3dll::SetRptPath(folder);
  pel3dll::SetRepPath(folder);
  pel3dll::SetTempPath(folder);
  return pel3dll::SetAttPath(folder);
}

// Zero becomes 4 before the multiplication, giving 64 MiB; a value of 3 gives 48 MiB.
void SetDynamicMemory(uint32_t value) {
  if (value == 0) value = kDefaultPool;
  StoreDynamicMemoryLimit(value * kMemoryUnit);
}

std::vector<std::pair<std::string, int>> aMemoryPool() {
  return {{"64", 1},  {"80", 2},  {"96", 3},  {"110", 4}, {"128", 5},
          {"142", 6}, {"158", 7}, {"172", 8}, {"196", 9}, {"256", 10}};
}

int SystemLogon(xbase::DataServer& settings, std::string_view caption, LogonWindowBase& logon, bool ask) {
  int result = 0;
  const QString title = QString::fromStdString(std::string(caption));
  logon.setWindowTitle(title);
  QWidget* main = MainWindow();
  if (main != nullptr) {
    main->setWindowTitle(title);
    // A main window nobody sized opens over most of the screen, not at the
    // toolkit's small default where child windows have no room.
    if (!main->testAttribute(Qt::WA_Resized)) {
      if (QScreen* screen = main->screen() ? main->screen() : QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        // Nine tenths of the usable area, centred: 1920 by 1040 gives a window of 1728 by 936,
        // placed 96 from the left and 52 from the top of that area.
        main->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, room.size() * 9 / 10, room));
      }
    }
    main->show();
  }
  // The settings record is read only when ask is true. The main window is already showing at this
  // point and is disabled only after a logon that did not succeed.
  if (ask && settings.fieldGet("SECURITY").logic()) {
    logon.exec();
    if (logon.action) {
      result = 1;
    } else if (main != nullptr) {
      main->setEnabled(false);
    }
  } else {
    result = 2;
  }
  return result;
}

bool ExitApp(std::string_view name) {
  const std::string n(name);
  return IfDecisionEnterFirst("Exit " + n, "Confirm Exit " + n, {"Exit", "Resume"});
}

// Does nothing while there is no application or main window; otherwise the exit goes through the
// window's own command.
void SysExit() {
  if (CorvanAppBase* app = CurrentApp(); app != nullptr && app->oGWin != nullptr) app->oGWin->FileExit();
}

// Runs the Qt event loop and returns the exit code the application quits with.
int CorvanAppBase::Exec() { return QApplication::exec(); }

}  // namespace peldll
