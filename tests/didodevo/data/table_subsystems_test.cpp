// The program's table registry: what the subsystems register, a table
// registered twice, and every layout against its transcription in
// table_layouts.txt.
#include "didodevo/data/table_subsystems.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel3dll/log_file.h"
#include "peldll/tables/post_code.h"
#include "peldll/tables/report_server.h"
#include "platform/runtime/strfuncs.h"
#include "platform/runtime/symbol.h"
#include "platform/xbase/table.h"
#include "tests/peldll/tables/table_fixture.h"
#include "tests/support/no_room.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_paths.h"

namespace didodevo {
namespace {

namespace fs = std::filesystem;

// One column as the transcription writes it.
struct Column {
  std::string name;
  char type = 'C';
  int width = 0;
  int decimals = 0;
};
struct Layout {
  std::string file;
  std::vector<Column> columns;
};

// The blocks of table_layouts.txt by class name (upper case).
std::map<std::string, Layout> ReadLayouts() {
  std::map<std::string, Layout> layouts;
  std::ifstream in(TABLE_LAYOUTS_FILE);
  Layout* current = nullptr;
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;
    if (first == "table") {
      std::string name;
      words >> name;
      current = &layouts[runtime::Upper(name)];
      words >> current->file;
    } else if (current) {
      Column c{first};
      words >> c.type >> c.width >> c.decimals;
      current->columns.push_back(c);
    }
  }
  return layouts;
}

// What differs between a description and its transcription, one line per
// fault naming the table and the column; empty when they agree.
std::vector<std::string> LayoutFaults(const peldll::TableDesc& desc, const Layout& layout) {
  std::vector<std::string> faults;
  const std::string table(desc.className);
  if (!runtime::SameName(desc.Spec().file, layout.file)) {
    faults.push_back(table + ": file " + desc.Spec().file + ", transcribed " + layout.file);
  }
  const size_t n = std::max(desc.columns.size(), layout.columns.size());
  for (size_t i = 0; i < n; ++i) {
    const std::string at = table + " column " + std::to_string(i + 1) + ": ";
    if (i >= desc.columns.size()) {
      faults.push_back(at + "missing, transcribed " + layout.columns[i].name);
      continue;
    }
    const peldll::ColumnDesc& c = desc.columns[i];
    if (i >= layout.columns.size()) {
      faults.push_back(at + std::string(c.name) + " is not transcribed");
      continue;
    }
    const Column& e = layout.columns[i];
    std::ostringstream got, want;
    got << runtime::Upper(c.name) << ' ' << c.type << ' ' << c.width << ' ' << c.decimals;
    want << e.name << ' ' << e.type << ' ' << e.width << ' ' << e.decimals;
    if (got.str() != want.str()) faults.push_back(at + got.str() + ", transcribed " + want.str());
  }
  return faults;
}

TEST(TableLayouts, EveryRegisteredTableAsTranscribed) {
  std::map<std::string, Layout> layouts = ReadLayouts();
  ASSERT_GE(layouts.size(), 18u) << TABLE_LAYOUTS_FILE;
  std::set<std::string> seen;
  for (const peldll::RegisteredTable& t : ProgramTables().all()) {
    const peldll::TableDesc& desc = t.description();
    const std::string key = runtime::Upper(desc.className);
    auto it = layouts.find(key);
    if (it == layouts.end()) {
      ADD_FAILURE() << desc.className << " is registered but not transcribed";
      continue;
    }
    seen.insert(key);
    for (const std::string& fault : LayoutFaults(desc, it->second)) ADD_FAILURE() << fault;
  }
  for (const auto& [name, layout] : layouts) {
    EXPECT_TRUE(seen.count(name)) << name << " is transcribed but no subsystem registers it";
  }
}

// A row an index hands out is compared with its key only where the key
// reads the record's own fields; every tag of the system's tables does, so
// a damaged entry is found on every one of them.
TEST(TableLayouts, EveryTagOfEveryTableHasItsRowsChecked) {
  glass_testing::TempFolder folder;
  for (const peldll::RegisteredTable& t : ProgramTables().all()) {
    const xbase::TableSpec& spec = t.description().Spec();
    const std::string path = folder.file(std::to_string(static_cast<int>(t.description().folder)) + spec.file);
    ASSERT_TRUE(xbase::Table::Create(path, spec).ok()) << spec.file;
    xbase::Table table;
    ASSERT_TRUE(table.open(path, {.shared = false}).ok()) << spec.file;
    for (int i = 1; i <= table.orderCount(); ++i)
      EXPECT_TRUE(table.orderRowsChecked(i))
          << spec.file << " tag " << table.orderInfo(i).tag.name << ": " << table.orderInfo(i).tag.key;
  }
}

TEST(TableLayouts, TwoWidthsSwappedKeepTheRecordLengthAndStillFail) {
  peldll::TableDesc swapped = peldll::Post_Code::Description();
  std::swap(swapped.columns[1].width, swapped.columns[2].width);  // SUBURB 30, STATE 3
  const Layout layout = ReadLayouts().at("POST_CODE");
  EXPECT_TRUE(LayoutFaults(peldll::Post_Code::Description(), layout).empty());
  std::vector<std::string> faults = LayoutFaults(swapped, layout);
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_EQ(faults[0], "Post_Code column 2: SUBURB C 3 0, transcribed SUBURB C 30 0");
}

TEST(TableRegistry, OneFilePerFolderAndTheSettingsTablesStartWithARecord) {
  std::set<std::string> files;
  for (const peldll::RegisteredTable& t : ProgramTables().all()) {
    const peldll::TableDesc& desc = t.description();
    const std::string file = std::to_string(static_cast<int>(desc.folder)) + runtime::Upper(desc.Spec().file);
    EXPECT_TRUE(files.insert(file).second) << desc.Spec().file << " twice";
    const bool settings = &desc == &GCP::Description() || &desc == &GLASS::Description();
    EXPECT_EQ(t.firstRecord != nullptr, settings) << desc.className;
  }
  // impcsv, Repspl, RepClient, Repstcap, Repuao, Repssale, Repprsch, Reporder, the five document tables, Label,
  // RepRun, Repstate, RepSMove, Repatb, Repstats, Rept50, ReppSale, RepClFig, Repprice, Repsoh, RepNCRS, RepNCRV,
  // RepPVol and RepGoo; Repsales, Repbank, Repsppr, Repdayp, Reptax and REPYTD
  EXPECT_EQ(ProgramTables().InFolder(peldll::Folder::Report).size(), 34u);
  EXPECT_NE(ProgramTables().Find("post_code"), nullptr);
  EXPECT_EQ(ProgramTables().Find("PCODE"), nullptr);
}

// A work table opened as a print opens it.
class AnyWorkTable : public peldll::ReportServer {
 public:
  explicit AnyWorkTable(const peldll::TableDesc& desc) : ReportServer(desc) { Init(); }
};

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  return names;
}

// Every work table of the registry made on a full disk, where its print
// finds no table, an empty one an older program left, or a template to
// copy: it does not open, says which file and why, and leaves nothing half
// made; once there is room it opens and takes a row.
TEST(TableRegistry, EveryWorkTableIsMadeWholeOrNotAtAll) {
  struct Start {
    const char* what;
    std::function<void(const peldll::testing::TableFolders&, const peldll::TableDesc&)> leave;
  };
  const Start starts[] = {
      {"no table", [](const auto&, const auto&) {}},
      {"an empty table", [](const auto& f, const auto& d) { std::ofstream{f.rep + std::string(d.file)}; }},
      {"a template to copy", [](const auto& f, const auto& d) { ASSERT_TRUE(peldll::MakeTemplate(d, f.work).ok()); }},
  };
  const std::vector<peldll::RegisteredTable> work = ProgramTables().InFolder(peldll::Folder::Report);
  ASSERT_FALSE(work.empty());
  for (const peldll::RegisteredTable& entry : work) {
    const peldll::TableDesc& desc = entry.description();
    for (const Start& start : starts) {
      SCOPED_TRACE(std::string(desc.className) + ", " + start.what);
      peldll::testing::TableFolders f;
      start.leave(f, desc);
      {
        const glass_testing::NoRoom full;
        AnyWorkTable t(desc);
        EXPECT_FALSE(t.isOpen());
        const std::string told = t.status().message();
        EXPECT_NE(told.find(f.rep + std::string(desc.file)), std::string::npos) << told;
        EXPECT_NE(told.find(std::strerror(EFBIG)), std::string::npos) << told;
        EXPECT_EQ(FilesIn(f.rep), std::vector<std::string>{});
      }
      AnyWorkTable t(desc);
      ASSERT_TRUE(t.isOpen()) << "with room again: " << t.status().message();
      EXPECT_TRUE(t.table().append() && t.table().commit().ok()) << t.table().status().message();
    }
  }
}

const peldll::TableDesc& SameClassOtherFile() {
  static const peldll::TableDesc desc{"GCP", "OTHER.DBF", peldll::Folder::Data, true, 0, {}, {}};
  return desc;
}
const peldll::TableDesc& OtherClassSameFile() {
  static const peldll::TableDesc desc{"Settings", "gcp", peldll::Folder::Data, true, 0, {}, {}};
  return desc;
}
const peldll::TableDesc& SameFileInTheReportFolder() {
  static const peldll::TableDesc desc{"GcpWork", "GCP.DBF", peldll::Folder::Report, true, 0, {}, {}};
  return desc;
}

TEST(TableRegistry, ATableRegisteredTwiceIsRefusedAndLogged) {
  const fs::path log = fs::temp_directory_path() / ("registry-" + std::to_string(::getpid()) + ".log");
  pel3dll::SetLogFilePath(log.string());
  peldll::TableRegistry tables;
  EXPECT_TRUE(tables.Add({&GCP::Description, &GCPColumns}));
  struct Case {
    const char* name;
    const peldll::TableDesc& (*description)();
    bool taken;
  } cases[] = {
      {"the same class again", &GCP::Description, false},
      {"the class name, another file", &SameClassOtherFile, false},
      {"another class on the file (its name as the class spells it)", &OtherClassSameFile, false},
      {"the file name in the report folder", &SameFileInTheReportFolder, true},
  };
  for (const Case& c : cases) EXPECT_EQ(tables.Add({c.description}), c.taken) << c.name;
  pel3dll::SetLogFilePath({});

  ASSERT_EQ(tables.all().size(), 2u);
  EXPECT_NE(tables.all()[0].firstRecord, nullptr) << "the first registration stands";
  std::ifstream in(log);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  fs::remove(log);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Table GCP (GCP.dbf) refused: GCP (GCP.dbf) is registered already");
  EXPECT_EQ(lines[2], "Table Settings (gcp.dbf) refused: GCP (GCP.dbf) is registered already");
}

}  // namespace
}  // namespace didodevo
