#pragma once
// The start-up functions the program's START calls, in this order: the
// paths file (SetWebPaths, or SetPaths and the data-path dialog),
// SetApplication, InitReports, SetDynamicMemory and SystemLogon; also the
// exit question, and two small getters.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xbase {
class DataServer;
}

namespace peldll {

class LogonWindowBase;

// Fixes the runtime settings every table and date depends on (deleted
// records hidden, two-digit years from 1960), stores the application and
// product identifiers, composes the report footer from the product name
// and the current year, and then repeats the warning
// "<product> : Cannot Locate Data Files....<mask>" and the data-path
// dialog until a file matching mask ("gcp.*", letter case ignored) exists
// in the data folder. Returns true (it returns only then; the dialog's Quit
// ends the program). The data-dictionary file name is accepted and ignored.
bool SetApplication(uint32_t applicationId, std::string_view pathsFile, std::string_view product, std::string_view mask,
                    std::string_view dictionaryFile, uint32_t productId, std::string_view dataFolder);

// Whether folder holds a file matching mask ("gcp.*"), letter case ignored.
bool DataFilesFound(std::string_view folder, std::string_view mask);

// The data-path dialog on the paths file in the program's folder: shown
// when ask; otherwise saved unseen (which rewrites the file only when it
// did not exist) and shown only when no data folder is set afterwards.
void Setdpath(bool ask, std::string_view pathsFile);
// The data-path dialog until a data folder is set; true.
bool SetPaths(std::string_view pathsFile);
// Loads the paths file (pel3dll::WebPaths).
bool SetWebPaths(std::string_view pathsFile);
// Every folder setting set to one folder; returns the attachments folder.
std::string SetAllPaths(std::string_view folder);

// The dynamic-memory limit: value x 16 MiB, an empty value taken as 4.
// The runtime has no such limit; the value is kept for the memory window.
void SetDynamicMemory(uint32_t value);

// The memory-pool list {shown label, stored value}: 64/1 ... 256/10.
std::vector<std::pair<std::string, int>> aMemoryPool();

// The logon. Captions the logon dialog and the main window, shows the main
// window, and, when ask is true and the settings record's SECURITY is
// true, shows the logon dialog modally: 1 when its `action` came back true,
// 0 (the main window disabled) when not; 2 when no logon was asked.
int SystemLogon(xbase::DataServer& settings, std::string_view caption, LogonWindowBase& logon, bool ask);

// "Confirm Exit <name>" with the buttons "Exit" and "Resume"; true for Exit,
// which Enter chooses as it opens.
bool ExitApp(std::string_view name);
// The main window's FileExit.
void SysExit();
// The current user's rights word.
uint32_t SetSecurity();

}  // namespace peldll
