#pragma once
// The framework's own menus: the Window menu every main menu ends with
// (with Miscellaneous, the navigation items and Help), the utility menus
// the program's System menu is assembled from, and further menus the
// library offers (Utilities, contact management, the web scanner's). Each
// builder returns a new, independent menu; MenuNavigateAdd fills the menu
// it is given.
//
// Shortcuts bind the keys the captions name, one command per key: Delete is
// Ctrl+D (and Del), the browser refresh-rate items are Ctrl with "+", "-",
// ".", "0" and "?", and F3 is Find alone.
#include <memory>

#include "peldll/app/corvan_menu.h"

namespace peldll {

// Command groups of the framework's items.
namespace groups {
inline constexpr int kListWindow = 4;
inline constexpr int kFollowUp = -1;
inline constexpr int kAddFirst = 999;
inline constexpr int kAddDeleteSecond = 1;
inline constexpr int kDeleteFirst = 989;
inline constexpr int kAttachedFiles = 996;
inline constexpr int kDocumentTree = 990;
inline constexpr int kReportLayout = 997;
inline constexpr int kScanning = 993;
inline constexpr int kStopScanning = 995;
inline constexpr int kPrintDiary = 22;
inline constexpr int kProject = 300;
inline constexpr int kTask = 301;
inline constexpr int kMeeting = 302;
inline constexpr int kEmail = 303;
inline constexpr int kAttendance = 304;
}  // namespace groups

std::shared_ptr<CorvanMenu> MenuWindow(bool miscellaneous, bool help);
std::shared_ptr<CorvanMenu> MenuMiscellaneous();
void MenuNavigateAdd(CorvanMenu& menu);
std::shared_ptr<CorvanMenu> MenuHelp();
std::shared_ptr<CorvanMenu> MenuSystem();
std::shared_ptr<CorvanMenu> MenuTables();
std::shared_ptr<CorvanMenu> MenuDataMaintenance();
std::shared_ptr<CorvanMenu> MenuFixes();
std::shared_ptr<CorvanMenu> MenuReportEditor();
std::shared_ptr<CorvanMenu> menupostcode();
std::shared_ptr<CorvanMenu> MenuUtilities();
std::shared_ptr<CorvanMenu> MenuCRM(bool telephone, bool appointments, bool projects, bool tasks);
std::shared_ptr<CorvanMenu> MenuMeeting();
std::shared_ptr<CorvanMenu> MenuTask();
std::shared_ptr<CorvanMenu> MenuProject();
std::shared_ptr<CorvanMenu> MenuDiary();
std::shared_ptr<CorvanMenu> MenuScan();
// A complete main menu for the web scanner window, finished with its
// toolbar from the ribbon.
std::shared_ptr<CorvanMenu> WebScanMenu(const RibbonFactory& ribbon);

}  // namespace peldll
