#include "peldll/app/framework_menus.h"

#include "helpers/pel3dll/counters.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/palette.h"
#include "platform/gui/virtual_keys.h"

namespace peldll {

namespace {

namespace vk = gui::vk;
constexpr int kRed = 321;

// One menu row, written with the names of the fields it sets.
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

const Item kSeparator{};  // no symbol: a separator

// Delete is also the plain Del key, as its caption says.
void AddDelete(CorvanMenu& m, int group) {
  Add(m, {.symbol = "DELETERECORD",
          .caption = "Delete   Ctrl D or Del",
          .description = "Delete",
          .key = 'D',
          .control = true,
          .image = 6,
          .group = group});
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
                 {.symbol = "SETSYSTEMNEXTCOLOUR", .caption = "Change Colour Scheme", .image = 35},
                 {.symbol = "SETSYSTEMCOLOURS", .caption = "Set System Appearance"},
                 kSeparator,
                 {.symbol = "WINDOWCASCADE", .caption = "&Cascade Open Windows"},
                 {.symbol = "DESTROY", .caption = "Close Window In Focus   Ctrl Z", .key = 'Z', .control = true},
                 {.symbol = "CLOSEALLWINDOWS", .caption = "Close All Windows", .image = 18},
                 {.symbol = "PRINT", .caption = "Print Window"},
                 {.symbol = "WINDOWREFRESH", .caption = "Restore Window", .group = groups::kListWindow},
                 {.symbol = "WINDOWTILEHORIZONTAL", .caption = "Tile &Horizontal Open Windows"},
                 {.symbol = "WINDOWTILE", .caption = "&Tile Verticle Open Windows"},
                 kSeparator,
             });
  if (help) m->AddSubMenu(MenuHelp(), "Help", true);
  Add(*m, {.symbol = "FILEEXIT", .caption = "Exit Application", .colour = G4ToRGB(kRed)});
  return m;
}

std::shared_ptr<CorvanMenu> MenuMiscellaneous() {
  auto m = std::make_shared<CorvanMenu>();
  AddAll(*m, {
                 {.symbol = "ADDRECORD",
                  .caption = "Add   Ctrl A",
                  .description = "Add",
                  .key = 'A',
                  .control = true,
                  .image = 5,
                  .group = groups::kAddFirst},
                 {.symbol = "ADDRECORD",
                  .caption = "Add   Ctrl A",
                  .description = "Add",
                  .key = 'A',
                  .control = true,
                  .image = 5,
                  .group = groups::kAddDeleteSecond},
             });
  AddDelete(*m, groups::kDeleteFirst);
  AddDelete(*m, groups::kAddDeleteSecond);
  m->AddSeparator();
  MenuNavigateAdd(*m);
  const int list = groups::kListWindow;
  const int follow = groups::kFollowUp;
  AddAll(
      *m,
      {
          {.symbol = "LOCATE",
           .caption = "Find  F3",
           .description = "Find",
           .key = vk::kF3,
           .image = 32,
           .group = list},
          {.symbol = "LOCATEPLUS", .caption = "Advanced Search", .image = 16, .group = list},
          {.symbol = "LOCATEPLUSNEXT", .caption = "Advanced Search - Next", .image = 17, .group = follow},
          {.symbol = "LOCATEPLUSSHOW", .caption = "Advanced Search - Show", .group = follow},
          {.symbol = "FILTERSET", .caption = "Filter Set", .image = 13, .group = list},
          {.symbol = "FILTERREMOVE", .caption = "Filter Remove", .image = 14, .group = follow},
          {.symbol = "FILTERSHOW",
           .caption = "Filter Show",
           .description = "Display Current Filter",
           .image = 15,
           .group = follow},
          kSeparator,
          {.symbol = "VIEWATTACHEDFILE", .caption = "View Attached File", .image = 7, .group = groups::kAttachedFiles},
          {.symbol = "MOVEATTACHEDFILE", .caption = "Move Attached File(s)", .group = groups::kAttachedFiles},
          kSeparator,
          {.symbol = "CUT", .caption = "Cut   Ctrl X", .description = "Cut", .key = 'X', .control = true},
          {.symbol = "COPY", .caption = "Copy   Ctrl C", .description = "Copy", .key = 'C', .control = true},
          {.symbol = "PASTE", .caption = "Paste   Ctrl V", .description = "Paste", .key = 'V', .control = true},
          kSeparator,
          {.symbol = "SELECTALL", .caption = "Select All", .image = 8, .group = list},
          {.symbol = "SELECTNONE", .caption = "Clear Selection", .image = 9, .group = list},
          kSeparator,
          {.symbol = "KEYCTRLPLUS",
           .caption = "Browser Refresh Rate Increase",
           .description = "Increase",
           .key = vk::kOemPlus,
           .control = true,
           .group = list},
          {.symbol = "KEYCTRLMINUS",
           .caption = "Browser Refresh Rate Decrease",
           .description = "Decrease",
           .key = vk::kOemMinus,
           .control = true,
           .group = list},
          {.symbol = "KEYCTRLPERIOD",
           .caption = "Browser Refresh Rate Kill",
           .description = "Kill",
           .key = vk::kOemPeriod,
           .control = true,
           .group = list},
          {.symbol = "KEYCTRLZERO",
           .caption = "Browser Refresh Rate Default",
           .description = "Default",
           .key = '0',
           .control = true,
           .group = list},
          {.symbol = "KEYCTRLQUESTION",
           .caption = "Browser Refresh Rate View",
           .description = "View",
           .key = vk::kOem2,
           .shift = true,
           .control = true,
           .group = list},
          {.symbol = "ROWVARIABLEDIS", .caption = "Disable Variable Row Height", .image = 34, .group = list},
          {.symbol = "ROWVARIABLEEN", .caption = "Enable Variable Row Height", .image = 33, .group = list},
          kSeparator,
          {.symbol = "WINDOWSTATS", .caption = "Browser Window Statistics", .group = list, .context = false},
          kSeparator,
          {.symbol = "TREEEXPANDALL", .caption = "Expand All", .image = 21, .group = groups::kDocumentTree},
          {.symbol = "TREEEXPAND", .caption = "Expand", .group = groups::kDocumentTree},
          {.symbol = "TREECOLLAPSE", .caption = "Collapse", .group = groups::kDocumentTree, .context = false},
          {.symbol = "TREECOLLAPSEALL",
           .caption = "Collapse All",
           .image = 19,
           .group = groups::kDocumentTree,
           .context = false},
          {.symbol = "TREEREFRESHALL",
           .caption = "Refresh",
           .image = 20,
           .group = groups::kDocumentTree,
           .context = false},
      });
  return m;
}

void MenuNavigateAdd(CorvanMenu& menu) {
  const int list = groups::kListWindow;
  AddAll(menu,
         {
             {.symbol = "GOTOP",
              .caption = "Go To Top (Of List)   Ctrl PgUp",
              .description = "Go To Top",
              .image = 1,
              .group = list},
             {.symbol = "GOPAGETOP",
              .caption = "Go To Top Of Page   Home",
              .description = "Go To Top Of Page",
              .group = list},
             {.symbol = "SKIPPREVIOUS",
              .caption = "Previous    Up Arrow",
              .description = "Previous",
              .image = 2,
              .group = list},
             {.symbol = "SKIPNEXT", .caption = "Next    Down Arrow", .description = "Next", .image = 3, .group = list},
             {.symbol = "GOPAGEBOTTOM",
              .caption = "Go To Bottom Of Page   End",
              .description = "Go To Bottom Of Page",
              .group = list},
             {.symbol = "GOBOTTOM",
              .caption = "Go To Bottom (Of List)   Ctrl PgDn",
              .description = "Go To Bottom",
              .image = 4,
              .group = list},
             {.symbol = "ARROWLEFT",
              .caption = "Go To First Column   Ctrl Left Arrow",
              .description = "Go To First Column",
              .group = list},
             {.symbol = "ARROWRIGHT",
              .caption = "Go To Last Column   Ctrl Right Arrow",
              .description = "Go To Last Column",
              .group = list},
             {.symbol = "TABKEYNEXT", .caption = "Next Indexed Column    Tab Key", .group = list},
             {.symbol = "TABKEYPREVIOUS", .caption = "Previous Indexed Column    Shift Tab Key", .group = list},
             kSeparator,
         });
}

std::shared_ptr<CorvanMenu> MenuHelp() {
  auto m = std::make_shared<CorvanMenu>();
  Add(*m, {.symbol = "HELPINDEX", .caption = "&Help", .description = "Help", .image = 12});
  auto issues = std::make_shared<CorvanMenu>();
  AddAll(*issues, {
                      {.symbol = "ISSUELISTO", .caption = "List Outstanding", .description = "Outstanding Issue List"},
                      {.symbol = "ISSUELISTR", .caption = "List Resolved", .description = "Resolved Issue List"},
                  });
  m->AddSubMenu(issues, "Issues", true);
  AddAll(*m, {
                 kSeparator,
                 {.symbol = "HELPABOUT", .caption = "&About", .description = "About Application"},
                 kSeparator,
                 {.symbol = "PLAYMASTERMIND",
                  .caption = "A Little Diversion - Play Code Breaker",
                  .description = "The Code-Breaking Game",
                  .key = 'M',
                  .control = true},
             });
  return m;
}

std::shared_ptr<CorvanMenu> MenuSystem() {
  auto m = std::make_shared<CorvanMenu>();
  AddAll(*m,
         {
             {.symbol = "SYSTEMSETUP", .caption = "Setup"},
             {.symbol = "ADJUSTMEMORY", .caption = "Set Dynamic Memory", .key = vk::kF10, .control = true, .alt = true},
         });
  m->AddSubMenu(MenuTables(), "Tables", true);
  return m;
}

std::shared_ptr<CorvanMenu> MenuTables() {
  auto m = std::make_shared<CorvanMenu>();
  AddAll(*m, {
                 {.symbol = "TABLELIST", .caption = "List"},
                 kSeparator,
                 {.symbol = "TABLESMODIFY", .caption = "Merge Two Elements In A Table"},
             });
  return m;
}

std::shared_ptr<CorvanMenu> MenuDataMaintenance() {
  auto m = std::make_shared<CorvanMenu>();
  AddAll(*m, {
                 {.symbol = "FILEREINDEX", .caption = "Re Index Files", .colour = G4ToRGB(kRed)},
                 {.symbol = "SETDPDF", .caption = "Set Data Path"},
                 {.symbol = "TEMPFILEREMOVAL", .caption = "Remove Temporary Files"},
             });
  return m;
}

std::shared_ptr<CorvanMenu> MenuFixes() { return std::make_shared<CorvanMenu>(); }

std::shared_ptr<CorvanMenu> MenuReportEditor() {
  auto m = std::make_shared<CorvanMenu>();
  const int layout = groups::kReportLayout;
  AddAll(*m, {
                 {.symbol = "REPORTLAYOUT", .caption = "List"},
                 kSeparator,
                 {.symbol = "REPORTLAYOUTCUSTOMISED", .caption = "Use Customised Layout", .image = 28, .group = layout},
                 {.symbol = "REPORTLAYOUTORIGINAL", .caption = "Use Original Layout", .image = 29, .group = layout},
                 {.symbol = "REPORTSELECTPRINTER",
                  .caption = "Select Printer - Paper Tray - Clone Report Template",
                  .group = layout},
             });
  return m;
}

std::shared_ptr<CorvanMenu> menupostcode() {
  auto m = std::make_shared<CorvanMenu>();
  AddAll(*m, {
                 {.symbol = "WPOSTCODE", .caption = "List"},
                 kSeparator,
                 {.symbol = "IMPORTBUTTON", .caption = "Import", .group = groups::kAddFirst},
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
  if (payNo) Add(*m, {.symbol = "SHOWACTIVEREMINDERS", .caption = "Active Reminders"});
  if (appointments) m->AddSubMenu(MenuMeeting(), "Appointments", true);
  if (payNo) m->AddSubMenu(MenuDiary(), "Diary", true);
  if (projects) m->AddSubMenu(MenuProject(), "Projects", true);
  if (tasks) m->AddSubMenu(MenuTask(), "Tasks", true);
  Add(*m, {.symbol = "EMAILWINDOW",
           .caption = "Email",
           .description = "Send An Email",
           .image = 25,
           .group = groups::kEmail});
  if (telephone) Add(*m, {.symbol = "SHOWTELEPHONECALL", .caption = "Telephone Call"});
  return m;
}

std::shared_ptr<CorvanMenu> MenuMeeting() {
  auto m = std::make_shared<CorvanMenu>();
  const int meeting = groups::kMeeting;
  AddAll(*m, {
                 {.symbol = "MEETLIST", .caption = "List"},
                 kSeparator,
                 {.symbol = "MEETAGENDA", .caption = "Agenda", .group = meeting},
                 {.symbol = "MEETMINUTES", .caption = "Minutes", .group = meeting},
                 {.symbol = "MEETTODOLIST", .caption = "Tasks", .group = meeting},
                 {.symbol = "MEETTEAMMEMBERS", .caption = "Team Members", .group = meeting},
                 kSeparator,
                 {.symbol = "MEETEMAILAGENDA", .caption = "Email Agenda To Team Member", .group = meeting},
                 {.symbol = "MEETEMAILMINUTES", .caption = "Email Minutes To Team Member", .group = meeting},
                 {.symbol = "MEETPRINTAGENDA", .caption = "Print Agenda", .image = 31, .group = meeting},
                 {.symbol = "MEETPRINTMINUTES", .caption = "Print Minutes", .group = meeting},
                 kSeparator,
                 {.symbol = "FLAGTMATTEND", .caption = "Flag Team Member Attending", .group = groups::kAttendance},
                 {.symbol = "FLAGTMAPOLOGY", .caption = "Flag Team Member Apology", .group = groups::kAttendance},
             });
  return m;
}

std::shared_ptr<CorvanMenu> MenuTask() {
  auto m = std::make_shared<CorvanMenu>();
  AddAll(*m, {
                 {.symbol = "TASKLIST", .caption = "List"},
                 kSeparator,
                 {.symbol = "TODONOTES", .caption = "Notes", .group = groups::kTask},
                 {.symbol = "TODOTEAMMEMBERS", .caption = "Team Members", .group = groups::kTask},
                 kSeparator,
                 {.symbol = "PRINTTASKLIST", .caption = "Print", .group = groups::kTask},
             });
  return m;
}

std::shared_ptr<CorvanMenu> MenuProject() {
  auto m = std::make_shared<CorvanMenu>();
  const int project = groups::kProject;
  AddAll(*m, {
                 {.symbol = "PROJECTLIST", .caption = "List"},
                 kSeparator,
                 {.symbol = "PROJECTAPPOINTMENTS", .caption = "Appointments", .group = project},
                 {.symbol = "PROJECTNOTES", .caption = "Notes", .group = project},
                 {.symbol = "PROJECTTODOLIST", .caption = "Tasks", .group = project},
                 {.symbol = "PROJECTTEAMMEMBERS", .caption = "Team Members", .group = project},
             });
  return m;
}

std::shared_ptr<CorvanMenu> MenuDiary() {
  auto m = std::make_shared<CorvanMenu>();
  AddAll(*m, {
                 {.symbol = "SHOWCALENDAR", .caption = "Show", .description = "Diary"},
                 kSeparator,
                 {.symbol = "DIARYPRINT",
                  .caption = "Print",
                  .description = "Print Diary",
                  .image = 31,
                  .group = groups::kPrintDiary},
             });
  return m;
}

std::shared_ptr<CorvanMenu> MenuScan() {
  auto m = std::make_shared<CorvanMenu>();
  AddAll(*m, {
                 {.symbol = "STARTSCANNING", .caption = "Start Scanning", .image = 10, .group = groups::kScanning},
                 {.symbol = "STOPSCANNING", .caption = "Stop Scanning", .image = 11, .group = groups::kStopScanning},
             });
  return m;
}

std::shared_ptr<CorvanMenu> WebScanMenu(const RibbonFactory& ribbon) {
  auto m = std::make_shared<CorvanMenu>();
  auto system = std::make_shared<CorvanMenu>();
  AddAll(*system, {
                      {.symbol = "WEBSCANDEFAULTS", .caption = "Scanning Paths", .group = groups::kScanning},
                      {.symbol = "SETDPDF",
                       .caption = "Set Data Paths",
                       .description = "Set Data Path",
                       .group = groups::kScanning},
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
