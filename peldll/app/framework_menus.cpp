#include "peldll/app/framework_menus.h"

#include "helpers/pel3dll/counters.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/palette.h"
#include "platform/gui/virtual_keys.h"

namespace peldll {

namespace {

namespace vk = gui::vk;
constexpr int kRed = 321;

struct Item {
  const char* symbol;
  const char* caption;
  const char* description = "";
  unsigned key = 0;
  bool shift = false;
  bool control = false;
  bool alt = false;
  int image = 0;
  int group = 0;
  bool context = true;
  uint32_t colour = 0;
};

void Add(CorvanMenu& m, const Item& i) {
  m.AddItem(i.symbol, i.caption, i.description, i.key, i.shift, i.control, i.alt, i.image, i.context, i.colour, 0,
            false, i.group);
}

void AddAll(CorvanMenu& m, std::initializer_list<Item> items) {
  for (const Item& i : items) {
    if (i.symbol == nullptr) {
      m.AddSeparator();
    } else {
      Add(m, i);
    }
  }
}

const Item kSeparator{nullptr, nullptr};

// Delete is also the plain Del key, as its caption says.
void AddDelete(CorvanMenu& m, int group) {
  Add(m, {"DELETERECORD", "Delete   Ctrl D or Del", "Delete", 'D', false, true, false, 6, group});
  m.ACCELERATORKEYS.push_back(AcceleratorKeyRow{vk::kDelete, m.METHODIDS.back().id, false, false, false});
}

}  // namespace

std::shared_ptr<CorvanMenu> MenuWindow(bool miscellaneous, bool help) {
  auto m = std::make_shared<CorvanMenu>();
  if (miscellaneous) {
    m->AddSubMenu(MenuMiscellaneous(), "Miscellaneous", true);
    m->AddSeparator();
  }
  AddAll(*m, {
                 {"SETSYSTEMNEXTCOLOUR", "Change Colour Scheme", "", 0, false, false, false, 35},
                 {"SETSYSTEMCOLOURS", "Set System Appearance"},
                 kSeparator,
                 {"WINDOWCASCADE", "&Cascade Open Windows"},
                 {"DESTROY", "Close Window In Focus   Ctrl Z", "", 'Z', false, true},
                 {"CLOSEALLWINDOWS", "Close All Windows", "", 0, false, false, false, 18},
                 {"PRINT", "Print Window"},
                 {"WINDOWREFRESH", "Restore Window", "", 0, false, false, false, 0, groups::kListWindow},
                 {"WINDOWTILEHORIZONTAL", "Tile &Horizontal Open Windows"},
                 {"WINDOWTILE", "&Tile Verticle Open Windows"},
                 kSeparator,
             });
  if (help) m->AddSubMenu(MenuHelp(), "Help", true);
  Add(*m, {"FILEEXIT", "Exit Application", "", 0, false, false, false, 0, 0, true, G4ToRGB(kRed)});
  return m;
}

std::shared_ptr<CorvanMenu> MenuMiscellaneous() {
  auto m = std::make_shared<CorvanMenu>();
  AddAll(*m, {
                 {"ADDRECORD", "Add   Ctrl A", "Add", 'A', false, true, false, 5, groups::kAddFirst},
                 {"ADDRECORD", "Add   Ctrl A", "Add", 'A', false, true, false, 5, groups::kAddDeleteSecond},
             });
  AddDelete(*m, groups::kDeleteFirst);
  AddDelete(*m, groups::kAddDeleteSecond);
  m->AddSeparator();
  MenuNavigateAdd(*m);
  const int list = groups::kListWindow;
  const int follow = groups::kFollowUp;
  AddAll(*m, {
                 {"LOCATE", "Find  F3", "Find", vk::kF3, false, false, false, 32, list},
                 {"LOCATEPLUS", "Advanced Search", "", 0, false, false, false, 16, list},
                 {"LOCATEPLUSNEXT", "Advanced Search - Next", "", 0, false, false, false, 17, follow},
                 {"LOCATEPLUSSHOW", "Advanced Search - Show", "", 0, false, false, false, 0, follow},
                 {"FILTERSET", "Filter Set", "", 0, false, false, false, 13, list},
                 {"FILTERREMOVE", "Filter Remove", "", 0, false, false, false, 14, follow},
                 {"FILTERSHOW", "Filter Show", "Display Current Filter", 0, false, false, false, 15, follow},
                 kSeparator,
                 {"VIEWATTACHEDFILE", "View Attached File", "", 0, false, false, false, 7, groups::kAttachedFiles},
                 {"MOVEATTACHEDFILE", "Move Attached File(s)", "", 0, false, false, false, 0, groups::kAttachedFiles},
                 kSeparator,
                 {"CUT", "Cut   Ctrl X", "Cut", 'X', false, true},
                 {"COPY", "Copy   Ctrl C", "Copy", 'C', false, true},
                 {"PASTE", "Paste   Ctrl V", "Paste", 'V', false, true},
                 kSeparator,
                 {"SELECTALL", "Select All", "", 0, false, false, false, 8, list},
                 {"SELECTNONE", "Clear Selection", "", 0, false, false, false, 9, list},
                 kSeparator,
                 {"KEYCTRLPLUS", "Browser Refresh Rate Increase", "Increase", vk::kOemPlus, false, true, false, 0, list},
                 {"KEYCTRLMINUS", "Browser Refresh Rate Decrease", "Decrease", vk::kOemMinus, false, true, false, 0,
                  list},
                 {"KEYCTRLPERIOD", "Browser Refresh Rate Kill", "Kill", vk::kOemPeriod, false, true, false, 0, list},
                 {"KEYCTRLZERO", "Browser Refresh Rate Default", "Default", '0', false, true, false, 0, list},
                 {"KEYCTRLQUESTION", "Browser Refresh Rate View", "View", vk::kOem2, true, true, false, 0, list},
                 {"ROWVARIABLEDIS", "Disable Variable Row Height", "", 0, false, false, false, 34, list},
                 {"ROWVARIABLEEN", "Enable Variable Row Height", "", 0, false, false, false, 33, list},
                 kSeparator,
                 {"WINDOWSTATS", "Browser Window Statistics", "", 0, false, false, false, 0, list, false},
                 kSeparator,
                 {"TREEEXPANDALL", "Expand All", "", 0, false, false, false, 21, groups::kDocumentTree},
                 {"TREEEXPAND", "Expand", "", 0, false, false, false, 0, groups::kDocumentTree},
                 {"TREECOLLAPSE", "Collapse", "", 0, false, false, false, 0, groups::kDocumentTree, false},
                 {"TREECOLLAPSEALL", "Collapse All", "", 0, false, false, false, 19, groups::kDocumentTree, false},
                 {"TREEREFRESHALL", "Refresh", "", 0, false, false, false, 20, groups::kDocumentTree, false},
             });
  return m;
}

void MenuNavigateAdd(CorvanMenu& menu) {
  const int list = groups::kListWindow;
  AddAll(menu, {
                   {"GOTOP", "Go To Top (Of List)   Ctrl PgUp", "Go To Top", 0, false, false, false, 1, list},
                   {"GOPAGETOP", "Go To Top Of Page   Home", "Go To Top Of Page", 0, false, false, false, 0, list},
                   {"SKIPPREVIOUS", "Previous    Up Arrow", "Previous", 0, false, false, false, 2, list},
                   {"SKIPNEXT", "Next    Down Arrow", "Next", 0, false, false, false, 3, list},
                   {"GOPAGEBOTTOM", "Go To Bottom Of Page   End", "Go To Bottom Of Page", 0, false, false, false, 0,
                    list},
                   {"GOBOTTOM", "Go To Bottom (Of List)   Ctrl PgDn", "Go To Bottom", 0, false, false, false, 4, list},
                   {"ARROWLEFT", "Go To First Column   Ctrl Left Arrow", "Go To First Column", 0, false, false, false,
                    0, list},
                   {"ARROWRIGHT", "Go To Last Column   Ctrl Right Arrow", "Go To Last Column", 0, false, false, false,
                    0, list},
                   {"TABKEYNEXT", "Next Indexed Column    Tab Key", "", 0, false, false, false, 0, list},
                   {"TABKEYPREVIOUS", "Previous Indexed Column    Shift Tab Key", "", 0, false, false, false, 0, list},
                   kSeparator,
               });
}

std::shared_ptr<CorvanMenu> MenuHelp() {
  auto m = std::make_shared<CorvanMenu>();
  Add(*m, {"HELPINDEX", "&Help", "Help", 0, false, false, false, 12});
  auto issues = std::make_shared<CorvanMenu>();
  AddAll(*issues, {
                      {"ISSUELISTO", "List Outstanding", "Outstanding Issue List"},
                      {"ISSUELISTR", "List Resolved", "Resolved Issue List"},
                  });
  m->AddSubMenu(issues, "Issues", true);
  AddAll(*m, {
                 kSeparator,
                 {"HELPABOUT", "&About", "About Application"},
                 kSeparator,
                 {"PLAYMASTERMIND", "A Little Diversion - Play Master Mind", "The game Of Master Mind", 'M', false,
                  true},
             });
  return m;
}

std::shared_ptr<CorvanMenu> MenuSystem() {
  auto m = std::make_shared<CorvanMenu>();
  AddAll(*m, {
                 {"SYSTEMSETUP", "Setup"},
                 {"ADJUSTMEMORY", "Set Dynamic Memory", "", vk::kF10, false, true, true},
             });
  m->AddSubMenu(MenuTables(), "Tables", true);
  return m;
}

std::shared_ptr<CorvanMenu> MenuTables() {
  auto m = std::make_shared<CorvanMenu>();
  AddAll(*m, {
                 {"TABLELIST", "List"},
                 kSeparator,
                 {"TABLESMODIFY", "Merge Two Elements In A Table"},
             });
  return m;
}

std::shared_ptr<CorvanMenu> MenuDataMaintenance() {
  auto m = std::make_shared<CorvanMenu>();
  AddAll(*m, {
                 {"FILEREINDEX", "Re Index Files", "", 0, false, false, false, 0, 0, true, G4ToRGB(kRed)},
                 {"SETDPDF", "Set Data Path"},
                 {"TEMPFILEREMOVAL", "Remove Temporary Files"},
             });
  return m;
}

std::shared_ptr<CorvanMenu> MenuFixes() { return std::make_shared<CorvanMenu>(); }

std::shared_ptr<CorvanMenu> MenuReportEditor() {
  auto m = std::make_shared<CorvanMenu>();
  const int layout = groups::kReportLayout;
  AddAll(*m, {
                 {"REPORTLAYOUT", "List"},
                 kSeparator,
                 {"REPORTLAYOUTCUSTOMISED", "Use Customised Layout", "", 0, false, false, false, 28, layout},
                 {"REPORTLAYOUTORIGINAL", "Use Original Layout", "", 0, false, false, false, 29, layout},
                 {"REPORTSELECTPRINTER", "Select Printer - Paper Tray - Clone Report Template", "", 0, false, false,
                  false, 0, layout},
             });
  return m;
}

std::shared_ptr<CorvanMenu> menupostcode() {
  auto m = std::make_shared<CorvanMenu>();
  AddAll(*m, {
                 {"WPOSTCODE", "List"},
                 kSeparator,
                 {"IMPORTBUTTON", "Import", "", 0, false, false, false, 0, groups::kAddFirst},
             });
  return m;
}

std::shared_ptr<CorvanMenu> MenuUtilities() {
  auto m = std::make_shared<CorvanMenu>();
  m->AddSubMenu(MenuSystem(), "System", true);
  m->AddSubMenu(MenuDataMaintenance(), "Data Maintenance", true);
  m->AddSubMenu(MenuReportEditor(), "Report Editor", true);
  m->AddSubMenu(menupostcode(), "Post Codes", true);
  return m;
}

std::shared_ptr<CorvanMenu> MenuCRM(bool telephone, bool appointments, bool projects, bool tasks) {
  auto m = std::make_shared<CorvanMenu>();
  const bool payNo = pel3dll::SetPayno() != 0;
  if (payNo) Add(*m, {"SHOWACTIVEREMINDERS", "Active Reminders"});
  if (appointments) m->AddSubMenu(MenuMeeting(), "Appointments", true);
  if (payNo) m->AddSubMenu(MenuDiary(), "Diary", true);
  if (projects) m->AddSubMenu(MenuProject(), "Projects", true);
  if (tasks) m->AddSubMenu(MenuTask(), "Tasks", true);
  Add(*m, {"EMAILWINDOW", "Email", "Send An Email", 0, false, false, false, 25, groups::kEmail});
  if (telephone) Add(*m, {"SHOWTELEPHONECALL", "Telephone Call"});
  return m;
}

std::shared_ptr<CorvanMenu> MenuMeeting() {
  auto m = std::make_shared<CorvanMenu>();
  const int meeting = groups::kMeeting;
  AddAll(*m, {
                 {"MEETLIST", "List"},
                 kSeparator,
                 {"MEETAGENDA", "Agenda", "", 0, false, false, false, 0, meeting},
                 {"MEETMINUTES", "Minutes", "", 0, false, false, false, 0, meeting},
                 {"MEETTODOLIST", "Tasks", "", 0, false, false, false, 0, meeting},
                 {"MEETTEAMMEMBERS", "Team Members", "", 0, false, false, false, 0, meeting},
                 kSeparator,
                 {"MEETEMAILAGENDA", "Email Agenda To Team Member", "", 0, false, false, false, 0, meeting},
                 {"MEETEMAILMINUTES", "Email Minutes To Team Member", "", 0, false, false, false, 0, meeting},
                 {"MEETPRINTAGENDA", "Print Agenda", "", 0, false, false, false, 31, meeting},
                 {"MEETPRINTMINUTES", "Print Minutes", "", 0, false, false, false, 0, meeting},
                 kSeparator,
                 {"FLAGTMATTEND", "Flag Team Member Attending", "", 0, false, false, false, 0, groups::kAttendance},
                 {"FLAGTMAPOLOGY", "Flag Team Member Apology", "", 0, false, false, false, 0, groups::kAttendance},
             });
  return m;
}

std::shared_ptr<CorvanMenu> MenuTask() {
  auto m = std::make_shared<CorvanMenu>();
  AddAll(*m, {
                 {"TASKLIST", "List"},
                 kSeparator,
                 {"TODONOTES", "Notes", "", 0, false, false, false, 0, groups::kTask},
                 {"TODOTEAMMEMBERS", "Team Members", "", 0, false, false, false, 0, groups::kTask},
                 kSeparator,
                 {"PRINTTASKLIST", "Print", "", 0, false, false, false, 0, groups::kTask},
             });
  return m;
}

std::shared_ptr<CorvanMenu> MenuProject() {
  auto m = std::make_shared<CorvanMenu>();
  const int project = groups::kProject;
  AddAll(*m, {
                 {"PROJECTLIST", "List"},
                 kSeparator,
                 {"PROJECTAPPOINTMENTS", "Appointments", "", 0, false, false, false, 0, project},
                 {"PROJECTNOTES", "Notes", "", 0, false, false, false, 0, project},
                 {"PROJECTTODOLIST", "Tasks", "", 0, false, false, false, 0, project},
                 {"PROJECTTEAMMEMBERS", "Team Members", "", 0, false, false, false, 0, project},
             });
  return m;
}

std::shared_ptr<CorvanMenu> MenuDiary() {
  auto m = std::make_shared<CorvanMenu>();
  AddAll(*m, {
                 {"SHOWCALENDAR", "Show", "Diary"},
                 kSeparator,
                 {"DIARYPRINT", "Print", "Print Diary", 0, false, false, false, 31, groups::kPrintDiary},
             });
  return m;
}

std::shared_ptr<CorvanMenu> MenuScan() {
  auto m = std::make_shared<CorvanMenu>();
  AddAll(*m, {
                 {"STARTSCANNING", "Start Scanning", "", 0, false, false, false, 10, groups::kScanning},
                 {"STOPSCANNING", "Stop Scanning", "", 0, false, false, false, 11, groups::kStopScanning},
             });
  return m;
}

std::shared_ptr<CorvanMenu> WebScanMenu(const RibbonFactory& ribbon) {
  auto m = std::make_shared<CorvanMenu>();
  auto system = std::make_shared<CorvanMenu>();
  AddAll(*system, {
                      {"WEBSCANDEFAULTS", "Scanning Paths", "", 0, false, false, false, 0, groups::kScanning},
                      {"SETDPDF", "Set Data Paths", "Set Data Path", 0, false, false, false, 0, groups::kScanning},
                  });
  m->AddSubMenu(system, "System", true);
  m->AddSubMenu(MenuScan(), "Scan", true);
  auto navigate = std::make_shared<CorvanMenu>();
  MenuNavigateAdd(*navigate);
  m->AddSubMenu(navigate, "Navigate", true);
  m->ToolBarSet(false, true, ribbon, 0);
  return m;
}

}  // namespace peldll
