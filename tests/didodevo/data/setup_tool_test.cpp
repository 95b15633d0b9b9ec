// The setup tool, run as installers and the quick start run it: it makes a
// data folder the program can start on, refuses a folder that has one, and
// mends a settings table that lost its record.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <set>
#include <iterator>

#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/settings_record.h"
#include "didodevo/data/settings/structure_check.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/data/table_subsystems.h"
#include "helpers/pel3dll/cipher_key.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/paths_file.h"
#include "peldll/tables/post_code.h"
#include "helpers/pel3dll/record_lock.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/reindex_run.h"
#include "peldll/tables/folder_tables.h"
#include "peldll/tables/glob_set.h"
#include "peldll/tables/secret_box.h"
#include "peldll/tables/supplier.h"
#include "peldll/tables/tables.h"
#include "platform/runtime/strfuncs.h"
#include "platform/os/file_spec.h"
#include "platform/xbase/cdx_file.h"
#include "platform/xbase/cdx_impl.h"
#include "platform/xbase/change_journal.h"
#include "platform/xbase/read_failure.h"
#include "platform/xbase/table.h"
#include "peldll/tables/table_make.h"
#include "tools/setup/data_folder_setup.h"
#include "tools/setup/first_code_tables.h"
#include "tests/didodevo/data/data_folder_fixture.h"
#include "tests/didodevo/data/setup_run.h"
#include "tests/support/crash_points.h"
#include "tests/support/damaged_index.h"
#include "tests/support/file_modes.h"
#include "tests/support/peer_readers.h"

namespace didodevo {
namespace {

namespace fs = std::filesystem;

using testing::RunSetup;
using testing::ToolRun;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The offset of the leftmost leaf of tag 0 of the index at cdx, and its
// right sibling's; the tag's header offset.
struct Leaves {
  uint32_t header = 0, first = 0, second = 0;
};
uint32_t Le32At(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}
uint32_t Be32At(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint32_t(uint8_t(b[at + 3]));
}
void PutLe32At(std::string* b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*b)[at + i] = static_cast<char>(v >> (8 * i));
}
Leaves LeavesOf(const std::string& cdx) {
  std::unique_ptr<xbase::CdxFile> f;
  xbase::CdxOptions ro;
  ro.readOnly = true;
  Leaves out;
  if (!xbase::CdxFile::Open(cdx, ro, &f).ok() || f->tagCount() == 0) return out;
  const xbase::cdx::TagState& tag = f->impl().tags()[0];
  out.header = tag.headerOffset;
  const std::string bytes = Read(cdx);
  uint32_t page = tag.header.root;
  while (page + 512 <= bytes.size() && (uint8_t(bytes[page]) & xbase::cdx::kAttrLeaf) == 0)
    page = Be32At(bytes, page + 12 + tag.header.keyLength + 4);
  out.first = page;
  out.second = page + 512 <= bytes.size() ? Le32At(bytes, page + 8) : 0;
  return out;
}

class SetupTool : public ::testing::Test {
 protected:
  std::string Demo() const { return root_.path() + "demo/"; }
  testing::DataFolder root_;
};

TEST_F(SetupTool, MakesADataFolderTheProgramStartsOn) {
  ToolRun run = RunSetup(Demo());
  ASSERT_EQ(run.exit, 0) << run.output;

  for (const peldll::RegisteredTable& entry : ProgramTables().InFolder(peldll::Folder::Data)) {
    xbase::TableSpec spec = entry.description().Spec();
    xbase::Table table;
    ASSERT_TRUE(table.open(Demo() + spec.file).ok()) << spec.file;
    EXPECT_TRUE(table.checkStructure(spec).ok()) << table.checkStructure(spec).message();
    // The code tables start with the lists whose elements the program gives a meaning.
    const bool codeTables = spec.file == peldll::Tables::Description().Spec().file;
    EXPECT_EQ(table.recCount(), codeTables          ? setup::FirstCodeTables().size()
                                : entry.firstRecord ? 1u
                                                    : 0u)
        << spec.file;
    if (!spec.indexes.empty()) {
      std::string base = spec.file.substr(0, spec.file.find('.'));
      EXPECT_FALSE(os::FindFileNoCase(Demo() + base + ".cdx").empty()) << spec.file;
    }
  }
  for (const char* sub : {"reports", "layouts", "temp", "attachments"})
    EXPECT_TRUE(fs::is_directory(Demo() + sub)) << sub;
  // One setting a line, for a person who opens the file; the folders
  // named from the file's own, so a copy of the folder works on itself.
  EXPECT_EQ(Read(Demo() + "glass.ini"),
            "DD=./\r\nFP=./\r\nCP=\r\nRP=./reports/\r\nRD=./layouts/\r\nTP=./temp/\r\nAP=./attachments/\r\n");
  std::optional<pel3dll::PathsList> paths = pel3dll::PathsGet(Read(Demo() + "glass.ini"));
  ASSERT_TRUE(paths.has_value());
  EXPECT_EQ(paths->data, "./");
  EXPECT_EQ(paths->reportData, "./reports/");
  EXPECT_EQ(paths->attachments, "./attachments/");

  // What start-up does with the folder: settings tables sound and with their
  // record, the users table on its index.
  pel3dll::SetDataPath(Demo());
  GCP gcp;
  GLASS glass;
  EXPECT_TRUE(CheckSettingsRecords(gcp, glass).ok());
  EXPECT_TRUE(CHECKGCPFIELDS(&gcp, &glass));
  EXPECT_EQ(gcp.fieldGet("DYNMEMORY").number(), 4);
  EXPECT_EQ(glass.fieldGet("STAX1").number(), 10);
  USERS users;
  ASSERT_TRUE(users.isOpen());
  EXPECT_EQ(users.orderNumber(), 1);
  EXPECT_EQ(users.orderCount(), 9);
  // The station table the services look their stations up in.
  STATIONLOOKUP stations;
  EXPECT_TRUE(stations.isOpen()) << stations.status().message();
  EXPECT_EQ(stations.orderCount(), 5);
}

// A new installation runs on a web cipher key of its own, which only its
// owner reads, and its tables are the owner's and one group's alone.
// Where a window offers a list's first element at once, a new folder names
// it as a business would: no placeholder is a default, and the thickness
// bands the service prices read have their limits.
TEST_F(SetupTool, ANewFolderNamesWhatAUserChoosesFirst) {
  ToolRun run = RunSetup(Demo());
  ASSERT_EQ(run.exit, 0) << run.output;
  xbase::Table tables;
  ASSERT_TRUE(tables.open(Demo() + peldll::Tables::Description().Spec().file).ok());
  const struct {
    const char* title;
    const char* first;
  } lists[] = {{"PAYMENT TYPE", "Cash"},
               {"PAYMENT TERMS", "30 Days"},
               {"ANNEALED SERVICE RATES", "Retail"},
               {"TOUGHENED SERVICE RATES", "Retail"}};
  for (const auto& list : lists) {
    SCOPED_TRACE(list.title);
    bool found = false;
    for (bool more = tables.goTop(); more && !tables.eof() && !found; more = tables.skip(1)) {
      if (runtime::AllTrim(tables.fieldGet("TITLE").text()) != list.title) continue;
      found = true;
      EXPECT_EQ(runtime::AllTrim(tables.fieldGet("A1").text()), list.first);
      for (const char* column : {"A1", "A2"})
        EXPECT_NE(runtime::AllTrim(tables.fieldGet(column).text()).rfind("Add To Tables", 0), 0u) << column;
    }
    EXPECT_TRUE(found);
  }
  xbase::Table glass;
  ASSERT_TRUE(glass.open(Demo() + GLASS::Description().Spec().file).ok());
  ASSERT_TRUE(glass.goTop() && !glass.eof());
  const double limits[] = {4, 6, 10, 12, 12};
  for (int band = 1; band <= 5; ++band)
    EXPECT_DOUBLE_EQ(glass.fieldGet("SWID" + std::to_string(band)).number(), limits[band - 1]) << band;
}

TEST_F(SetupTool, ANewInstallationHasItsOwnKeyAndItsFilesForItsGroupOnly) {
  const struct group* own = ::getgrgid(::getgid());
  ASSERT_NE(own, nullptr);
  ToolRun run = RunSetup("--group " + std::string(own->gr_name) + " " + Demo());
  ASSERT_EQ(run.exit, 0) << run.output;
  const std::string web = Demo() + pel3dll::kWebSettingsFile;
  struct stat st {};
  ASSERT_EQ(::stat(web.c_str(), &st), 0) << run.output;
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the key is its owner's alone";
  const std::optional<std::string> key = pel3dll::ReadCipherKeySetting(web);
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->size(), 32u);
  EXPECT_NE(*key, pel3dll::kDefaultWebCipherKey);
  for (const std::string& file :
       {os::FindFileNoCase(Demo() + "GCP.DBF"), os::FindFileNoCase(Demo() + USERS::Description().Spec().file),
        Demo() + "glass.ini"}) {
    ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
    EXPECT_EQ(st.st_mode & 0777, 0660u) << file << ": no one outside the group reads the users' hashes";
    EXPECT_EQ(st.st_gid, own->gr_gid) << file;
  }
  for (const std::string& dir : {Demo(), Demo() + "reports"}) {
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0770u) << dir;
  }
  // Another installation draws another key.
  ToolRun second = RunSetup(root_.path() + "other/");
  ASSERT_EQ(second.exit, 0) << second.output;
  EXPECT_NE(pel3dll::ReadCipherKeySetting(root_.path() + "other/web.ini"), key);
  ToolRun bad = RunSetup("--group no-such-group-here " + root_.path() + "third/");
  EXPECT_EQ(bad.exit, 1);
  EXPECT_NE(bad.output.find("No Group no-such-group-here"), std::string::npos) << bad.output;
}

TEST_F(SetupTool, RefusesAFolderThatHoldsOne) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  pel3dll::SetDataPath(Demo());
  {
    GCP gcp;
    ASSERT_TRUE(gcp.table().lockRecord());
    ASSERT_TRUE(gcp.fieldPut("CLIENTREF", 812));
    gcp.table().unlock();
  }
  fs::remove(Demo() + "glass.ini");
  ToolRun again = RunSetup(Demo());
  EXPECT_EQ(again.exit, 1);
  EXPECT_NE(again.output.find(Demo() + " already holds a data folder (GCP.dbf); nothing was changed"),
            std::string::npos)
      << again.output;
  EXPECT_NE(again.output.find("glass-setup --repair " + Demo()), std::string::npos) << again.output;
  GCP gcp;
  EXPECT_EQ(gcp.fieldGet("CLIENTREF").number(), 812);
  EXPECT_FALSE(fs::exists(Demo() + "glass.ini"));
}

TEST_F(SetupTool, RefusesASettingsFileInAnyLetterCase) {
  fs::create_directories(Demo());
  std::ofstream(Demo() + "Gcp.Bak") << "x";
  ToolRun run = RunSetup(Demo());
  EXPECT_EQ(run.exit, 1);
  EXPECT_NE(run.output.find("(Gcp.Bak)"), std::string::npos) << run.output;
  EXPECT_EQ(std::distance(fs::directory_iterator(Demo()), fs::directory_iterator()), 1);
}

TEST_F(SetupTool, RepairGivesASettingsTableItsRecordBack) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  pel3dll::SetDataPath(Demo());
  {
    peldll::OpenArgs exclusive;
    exclusive.shared = false;
    GLASS glass(exclusive);
    ASSERT_TRUE(glass.table().zap().ok());
  }
  std::string tables = os::FindFileNoCase(Demo() + "TABLES.dbf");
  ASSERT_FALSE(tables.empty());
  fs::remove(tables);
  {
    GCP gcp;
    GLASS glass;
    EXPECT_EQ(CheckSettingsRecords(gcp, glass).code(), xbase::Code::kNotFound);
  }
  ToolRun run = RunSetup("--repair " + Demo());
  ASSERT_EQ(run.exit, 0) << run.output;
  GCP gcp;
  GLASS glass;
  EXPECT_TRUE(CheckSettingsRecords(gcp, glass).ok());
  EXPECT_EQ(glass.recCount(), 1u);
  EXPECT_EQ(glass.fieldGet("ITEMDEL").text(), "1");
  EXPECT_EQ(gcp.recCount(), 1u);
  EXPECT_FALSE(os::FindFileNoCase(Demo() + "TABLES.dbf").empty());
}

TEST_F(SetupTool, WritesThePathsFileWhereItIsTold) {
  std::string ini = root_.path() + "glass.ini";
  ASSERT_EQ(RunSetup("--ini " + ini + " " + Demo()).exit, 0);
  EXPECT_EQ(Read(ini).rfind("DD=demo/\r\nFP=demo/\r\nCP=\r\nRP=demo/reports/", 0), 0u) << "beneath it: from it";
  EXPECT_FALSE(fs::exists(Demo() + "glass.ini"));
  // A folder elsewhere is named as it stands.
  fs::create_directory(root_.path() + "start");
  const std::string other = root_.path() + "start/glass.ini";
  ASSERT_EQ(RunSetup("--repair --ini " + other + " " + Demo()).exit, 0);
  EXPECT_EQ(Read(other).rfind("DD=" + Demo() + "\r\nFP=" + Demo() + "\r\nCP=\r\nRP=", 0), 0u);
}

// The paths file is renamed over its target: a pipe, or a link to one, is
// refused and stays.
TEST_F(SetupTool, RefusesAPathsFileThatIsNotAPlainFile) {
  const std::string pipe = root_.path() + "pipe", link = root_.path() + "link.ini";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_symlink(pipe, link);
  for (const std::string& ini : {pipe, link}) {
    SCOPED_TRACE(ini);
    const ToolRun r = RunSetup("--ini " + ini + " " + Demo());
    EXPECT_NE(r.exit, 0);
    EXPECT_NE(r.output.find("Not A File That Can Be Written - " + ini), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_symlink(link));
  }
}

// A link to a plain file is written through: the file it names takes the
// paths and the link stays. One another user made is refused by name and
// leads nowhere (run as root, where such a link can be made).
TEST_F(SetupTool, WritesThePathsFileThroughALinkToAPlainFile) {
  fs::create_directory(root_.path() + "real");
  const std::string target = root_.path() + "real/glass.ini", link = root_.path() + "link.ini";
  { std::ofstream(target) << "DD=/old/\r\n"; }
  struct Case {
    const char* name;
    std::string pointsAt;
  } cases[] = {{"by its full path", target}, {"by a relative path", "real/glass.ini"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(link);
    fs::create_symlink(c.pointsAt, link);
    const ToolRun r = RunSetup("--ini " + link + " " + Demo());
    ASSERT_EQ(r.exit, 0) << r.output;
    EXPECT_TRUE(fs::is_symlink(link)) << "the link stays";
    EXPECT_EQ(Read(target).rfind("DD=" + Demo() + "\r\nFP=" + Demo(), 0), 0u) << "its file takes the paths";
    EXPECT_FALSE(fs::exists(target + ".new"));
    fs::remove_all(Demo());
  }
  if (::geteuid() != 0) GTEST_SKIP() << "another user's link needs root to make";
  { std::ofstream(target) << "DD=/old/\r\n"; }
  fs::remove(link);
  fs::create_symlink(target, link);
  ASSERT_EQ(::lchown(link.c_str(), 12345, 12345), 0);
  const ToolRun r = RunSetup("--ini " + link + " " + Demo());
  EXPECT_NE(r.exit, 0);
  EXPECT_NE(r.output.find("Not A File That Can Be Written - " + link), std::string::npos) << r.output;
  EXPECT_EQ(Read(target), "DD=/old/\r\n");
  EXPECT_TRUE(fs::is_symlink(link));
}

// The settings record holds the counters: a record cut short is mended
// from its readable bytes, never replaced by a fresh one whose counters
// would issue client and order numbers again.
TEST_F(SetupTool, RepairRecoversATornSettingsRecordAndNeverResetsItsCounters) {
  struct Case {
    const char* rule;
    int cut;  // bytes cut off the end of GCP.dbf (its end-of-file byte is one)
    int exit;
    const char* said;  // part of the output
  };
  // GCP ends with STLEADTIME, STMARGIN, STMAXIMUM (N 3 each) after the
  // counter BRANCHREF (N 4) and LMINAUTH (L 1).
  const Case cases[] = {
      {"the last column cut", 3, 0, "Its Columns STMAXIMUM Were Lost And Take Their First Values"},
      {"three columns cut", 9, 0, "Its Columns STLEADTIME, STMARGIN, STMAXIMUM Were Lost"},
      {"a counter cut", 13, 1, "Its Counter BRANCHREF Is Lost - Not Repaired"},
  };
  for (const Case& c : cases) {
    fs::remove_all(Demo());
    ASSERT_EQ(RunSetup(Demo()).exit, 0);
    pel3dll::SetDataPath(Demo());
    {
      GCP gcp;
      ASSERT_TRUE(gcp.table().lockRecord());
      ASSERT_TRUE(gcp.fieldPut("CLIENTREF", 812));
      ASSERT_TRUE(gcp.fieldPut("STMARGIN", 5));
      ASSERT_TRUE(gcp.table().commit().ok());
      gcp.table().unlock();
    }
    const std::string path = Demo() + "GCP.dbf";
    fs::resize_file(path, fs::file_size(path) - static_cast<uintmax_t>(c.cut));
    const std::string torn = Read(path);
    ToolRun run = RunSetup("--repair " + Demo());
    EXPECT_EQ(run.exit, c.exit) << c.rule << ": " << run.output;
    EXPECT_NE(run.output.find("GCP.dbf Has Its Record 1 Cut Short"), std::string::npos) << c.rule << run.output;
    EXPECT_NE(run.output.find(c.said), std::string::npos) << c.rule << ": " << run.output;
    GCP gcp;
    if (c.exit != 0) {
      EXPECT_EQ(Read(path), torn) << c.rule << ": left as it was found";
      EXPECT_EQ(run.output.find("glass-setup: repaired"), std::string::npos) << c.rule;
      EXPECT_EQ(gcp.recCount(), 0u) << c.rule;
      continue;
    }
    ASSERT_EQ(gcp.recCount(), 1u) << c.rule;
    EXPECT_EQ(gcp.fieldGet("CLIENTREF").number(), 812) << c.rule << ": the counter goes on where it was";
    EXPECT_EQ(gcp.fieldGet("DYNMEMORY").number(), 4) << c.rule;
    if (c.cut < 9) {
      EXPECT_EQ(gcp.fieldGet("STMARGIN").number(), 5) << c.rule;
    }
    GLASS glass;
    EXPECT_TRUE(CheckSettingsRecords(gcp, glass).ok()) << c.rule;
  }
}

TEST_F(SetupTool, RepairRefusesAHeaderCountingRecordsTheFileLacks) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  const std::string path = Demo() + "GCP.dbf";
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4);
    const char count[4] = {static_cast<char>(0xE8), 0x03, 0, 0};  // 1,000 over the 1 there
    f.write(count, 4);
  }
  const std::string before = Read(path);
  ToolRun run = RunSetup("--repair " + Demo());
  EXPECT_EQ(run.exit, 1) << run.output;
  EXPECT_NE(run.output.find("GCP.dbf: Its Header Counts 1000 Records But The File Holds 1 - Not Repaired"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("was not wholly repaired"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("glass-setup: repaired"), std::string::npos) << run.output;
  EXPECT_EQ(Read(path), before);
}

// An older data folder's Supplier.dbf keeps the web password in C 20; the
// protected form needs 144. The repair widens it and keeps every row.
// An older order header holds the minimum-charge top-up in N 5,2: the
// repair widens it as described, and every top-up stays what it was.
TEST_F(SetupTool, RepairWidensANarrowNumericColumnKeepingTheValues) {
  fs::create_directories(Demo());
  xbase::TableSpec older = INVOICE::Description().Spec();
  for (xbase::FieldSpec& f : older.fields) {
    if (f.name == "ROUNDING") f.length = 5;
  }
  ASSERT_TRUE(xbase::Table::Create(Demo() + older.file, older).ok());
  const double topUps[] = {12.34, -9.99, 99.99};
  {
    xbase::Table t;
    ASSERT_TRUE(t.open(Demo() + older.file, {.shared = false}).ok());
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut("ORDER", i + 1));
      ASSERT_TRUE(t.fieldPut("ROUNDING", topUps[i]));
    }
    EXPECT_FALSE(t.fieldPut("ROUNDING", 123.45)) << "too wide for N 5,2";
  }
  ToolRun run = RunSetup("--repair " + Demo());
  EXPECT_EQ(run.exit, 0) << run.output;
  EXPECT_NE(run.output.find(older.file + ": Widened ROUNDING From 5,2 To 12,2, Its 3 Rows Kept"), std::string::npos)
      << run.output;
  xbase::Table t;
  ASSERT_TRUE(t.open(Demo() + older.file, {.shared = false}).ok());
  EXPECT_EQ(t.field(t.fieldPos("ROUNDING")).length, 12);
  ASSERT_EQ(t.recCount(), 3u);
  for (uint32_t i = 1; i <= 3; ++i) {
    ASSERT_TRUE(t.goTo(i));
    EXPECT_DOUBLE_EQ(t.fieldGet("ROUNDING").number(), topUps[i - 1]);
  }
  ASSERT_TRUE(t.goTo(1));
  ASSERT_TRUE(t.lockRecord());
  EXPECT_TRUE(t.fieldPut("ROUNDING", 1234.56)) << "a top-up over 99.99 now fits";
}

TEST_F(SetupTool, RepairWidensANarrowSecretColumnKeepingTheRows) {
  fs::create_directories(Demo());
  xbase::TableSpec older = peldll::Supplier::Description().Spec();
  for (xbase::FieldSpec& f : older.fields) {
    if (f.name == "WEBPWORD") f.length = 20;
  }
  ASSERT_TRUE(xbase::Table::Create(Demo() + "Supplier.dbf", older).ok());
  {
    xbase::Table t;
    ASSERT_TRUE(t.open(Demo() + "Supplier.dbf", {.shared = false}).ok());
    for (int i = 1; i <= 3; ++i) {
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut("SREFNUM", i));
      ASSERT_TRUE(t.fieldPut("SUPPNAME", "Supplier " + std::to_string(i)));
      ASSERT_TRUE(t.fieldPut("WEBPWORD", "clear" + std::to_string(i)));
      ASSERT_TRUE(t.fieldPut("NOTES", "notes of " + std::to_string(i)));
    }
    ASSERT_TRUE(t.goTo(2) && t.deleteRecord());
  }
  ToolRun run = RunSetup("--repair " + Demo());
  EXPECT_EQ(run.exit, 0) << run.output;
  EXPECT_NE(run.output.find("Supplier.dbf: Widened WEBPWORD From 20 To 144, Its 3 Rows Kept"), std::string::npos)
      << run.output;
  pel3dll::SetDataPath(Demo());
  peldll::SetInstallationKeyPath(root_.path() + "keys/installation.key");
  const bool hidden = xbase::DeletedHidden();
  xbase::SetDeletedHidden(false);
  peldll::Supplier s;
  ASSERT_TRUE(s.isOpen()) << s.status().message();
  EXPECT_EQ(s.field(s.fieldPos("WEBPWORD")).length, 144);
  ASSERT_EQ(s.recCount(), 3u);
  for (uint32_t i = 1; i <= 3; ++i) {
    ASSERT_TRUE(s.goTo(i));
    EXPECT_EQ(s.fieldGet("SREFNUM").number(), i);
    EXPECT_EQ(runtime::AllTrim(s.fieldGet("WEBPWORD").text()), "clear" + std::to_string(i));
    EXPECT_EQ(s.fieldGet("NOTES").text(), "notes of " + std::to_string(i));
    EXPECT_EQ(s.deleted(), i == 2);
  }
  EXPECT_TRUE(s.seek(runtime::Value(3))) << "the index holds the copied rows";
  ASSERT_TRUE(s.table().lockRecord());
  peldll::SecretResult put = s.SetWebPassword("secret");
  EXPECT_TRUE(put.ok) << put.message;
  EXPECT_EQ(s.WebPassword().text, "secret");
  xbase::SetDeletedHidden(hidden);
}

TEST_F(SetupTool, RepairBuildsADamagedIndexAgain) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  const std::string cdx = os::FindFileNoCase(Demo() + "GLOBSET.CDX");
  ASSERT_FALSE(cdx.empty());
  std::ofstream(cdx, std::ios::trunc).close();
  pel3dll::SetDataPath(Demo());
  EXPECT_FALSE(peldll::GlobSet().isOpen());
  ToolRun run = RunSetup("--repair " + Demo());
  EXPECT_EQ(run.exit, 0) << run.output;
  EXPECT_NE(run.output.find(os::SplitPath(cdx).name + " Built Again From The Table: It Was Damaged"), std::string::npos)
      << run.output;
  peldll::GlobSet settings;
  EXPECT_TRUE(settings.isOpen()) << settings.status().message();
  EXPECT_EQ(settings.orderCount(), 1);
  EXPECT_TRUE(fs::exists(cdx + ".damaged"));
  ToolRun busy = RunSetup("--repair " + Demo());
  EXPECT_EQ(busy.exit, 1) << "a table in use is not mended under its user";
  EXPECT_NE(busy.output.find("GlobSet.dbf Is In Use"), std::string::npos) << busy.output;
  settings.close();
  ToolRun again = RunSetup("--repair " + Demo());
  EXPECT_EQ(again.exit, 0) << again.output;
  EXPECT_NE(again.output.find("needed no repair"), std::string::npos) << again.output;
}

// A change journal damaged after its writer died refuses its table for
// writing; the repair sets it aside (so it is read by no one again), says
// so with the table it names, and the table can be written once more.
TEST_F(SetupTool, RepairSetsADamagedChangeJournalAsideAndSaysSo) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  const std::string file = os::FindFileNoCase(Demo() + "GLASS.DBF");
  ASSERT_FALSE(file.empty());
  xbase::Table t;
  ASSERT_TRUE(t.open(file).ok());
  int text = 0;
  for (int i = 1; i <= t.fieldCount() && text == 0; ++i)
    if (t.field(i).type == 'C') text = i;
  ASSERT_NE(text, 0);
  std::string journal;
  {
    // A change that wrote the record and died.
    xbase::ChangeJournal j;
    ASSERT_TRUE(t.goTo(1) && t.lockRecord());
    j.add(t.path(), 1, t.recordBytes(), false);
    ASSERT_TRUE(t.fieldPut(text, runtime::Value("XQ")));
    ASSERT_TRUE(t.commit().ok());
    journal = j.path();
    j.keep();
  }
  ASSERT_TRUE(t.unlock());
  ASSERT_FALSE(journal.empty());
  std::string bytes = Read(journal);
  const size_t before = bytes.find("GLASS");
  ASSERT_NE(before, std::string::npos);
  bytes[before + 1] ^= 0x01;  // inside its first entry, with more written after it
  std::ofstream(journal, std::ios::binary | std::ios::trunc) << bytes;
  EXPECT_FALSE(t.goTo(1) && t.lockRecord()) << "a damaged journal's table is refused";
  EXPECT_NE(t.status().message().find("glass-setup --repair"), std::string::npos) << t.status().message();

  ToolRun run = RunSetup("--repair " + Demo());
  EXPECT_EQ(run.exit, 0) << run.output;
  const std::string name = fs::path(journal).filename().string();
  EXPECT_NE(run.output.find("Change journal \"" + name + "\" set aside"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(fs::path(file).filename().string()), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_TRUE(fs::exists(xbase::JournalFolderOf(Demo()) + "/" + std::string(xbase::kSetAsideFolderName) + "/" + name));
  EXPECT_TRUE(t.goTo(1) && t.lockRecord()) << t.status().message();
  EXPECT_EQ(runtime::Trim(t.fieldGet(text).text()), "XQ") << "nothing of it was put back";
  ASSERT_TRUE(t.unlock());
}

// An order save that died with its item's service line written and its
// item not, its journal then damaged: the repair sets the journal aside,
// moves the item counter past the number the service line holds, and
// deletes the line of no item, saying so; the next item's number is one no
// table holds, so it inherits nothing of the half change.
TEST_F(SetupTool, ARepairAfterASetAsideJournalLeavesNoItemNumberAnotherTableHolds) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  const std::string delserv = os::FindFileNoCase(Demo() + "DELSERV.DBF");
  ASSERT_FALSE(delserv.empty());
  {
    xbase::Table items, gcp;
    ASSERT_TRUE(items.open(os::FindFileNoCase(Demo() + "DELIVERY.DBF")).ok());
    ASSERT_TRUE(items.append() && items.fieldPut("DELREF", runtime::Value(5094.0)) && items.commit().ok());
    ASSERT_TRUE(items.unlock());
    ASSERT_TRUE(gcp.open(os::FindFileNoCase(Demo() + "GCP.DBF")).ok());
    ASSERT_TRUE(gcp.goTo(1) && gcp.lockRecord() && gcp.fieldPut("DELREF", runtime::Value(5094.0)) && gcp.commit().ok());
    ASSERT_TRUE(gcp.unlock());
  }
  std::string journal;
  {
    xbase::Table lines;
    ASSERT_TRUE(lines.open(delserv).ok());
    xbase::ChangeJournal j;
    ASSERT_TRUE(lines.append());
    j.add(lines.path(), lines.recNo(), {}, true);
    ASSERT_TRUE(lines.fieldPut("DELREF", runtime::Value(5095.0)) && lines.fieldPut("SERVICEREF", runtime::Value(1.0)));
    ASSERT_TRUE(lines.commit().ok());
    journal = j.path();
    j.keep();
    ASSERT_TRUE(lines.unlock());
  }
  ASSERT_FALSE(journal.empty());
  std::string bytes = Read(journal);
  const size_t entry = bytes.find(fs::path(delserv).filename().string());
  ASSERT_NE(entry, std::string::npos);
  bytes[entry + 1] ^= 0x01;  // its first entry, with more written after it
  std::ofstream(journal, std::ios::binary | std::ios::trunc) << bytes;

  ToolRun check = RunSetup("--check " + Demo());
  EXPECT_EQ(check.exit, 1) << check.output;
  EXPECT_NE(check.output.find("DELREF Is 5094 But DELSERV"), std::string::npos) << check.output;
  EXPECT_NE(check.output.find("Holds Item Number 5095, Which No Item Holds (1 Record)"), std::string::npos)
      << check.output;
  ToolRun repair = RunSetup("--repair " + Demo());
  EXPECT_EQ(repair.exit, 0) << repair.output;
  EXPECT_NE(repair.output.find("set aside"), std::string::npos) << repair.output;
  EXPECT_NE(repair.output.find("DELREF Moved From 5094 To 5095"), std::string::npos) << repair.output;
  EXPECT_NE(repair.output.find("Holds Item Number 5095, Which No Item Holds (1 Record): Deleted"), std::string::npos)
      << repair.output;
  ToolRun sound = RunSetup("--check " + Demo());
  EXPECT_EQ(sound.exit, 0) << sound.output;

  // The next item's number, as the item writer takes it.
  pel3dll::SetDataPath(Demo());
  GCP gcp;
  const int64_t next = pel3dll::TakeReference(gcp, "DELREF");
  EXPECT_EQ(next, 5096);
  xbase::Table lines;
  ASSERT_TRUE(lines.open(delserv).ok());
  for (bool more = lines.goTop(); more && !lines.eof(); more = lines.skip(1)) {
    if (lines.deleted()) continue;
    EXPECT_NE(lines.fieldGet(lines.fieldPos("DELREF")).number(), 5095) << "a service line of no item is left";
    EXPECT_NE(lines.fieldGet(lines.fieldPos("DELREF")).number(), next) << "the next item inherits a service line";
  }
}

// Run under a login mask that lets others read what it makes: the folders
// it sets up give their group to what is made in them later, and an index
// the repair builds again is the group's only, as the rest of the folder.
TEST_F(SetupTool, WhatTheRepairMakesIsTheGroupsOnlyAndTheFoldersGiveTheirGroup) {
  const glass_testing::LoginMask login(022);
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  EXPECT_EQ(glass_testing::FoldersKeepingNoGroup(Demo()), std::vector<std::string>{});
  const std::string cdx = os::FindFileNoCase(Demo() + "GLOBSET.CDX");
  ASSERT_FALSE(cdx.empty());
  std::ofstream(cdx, std::ios::trunc).close();
  ToolRun run = RunSetup("--repair " + Demo());
  EXPECT_EQ(run.exit, 0) << run.output;
  ASSERT_TRUE(fs::exists(cdx + ".damaged")) << run.output;
  EXPECT_EQ(glass_testing::OpenToOthers(Demo()), std::vector<std::string>{});
}

TEST_F(SetupTool, RepairNeedsAFolderAndArgumentsMustBeRight) {
  EXPECT_EQ(RunSetup("--repair " + Demo()).exit, 1);
  EXPECT_EQ(RunSetup("").exit, 2);
  EXPECT_EQ(RunSetup("--bogus " + Demo()).exit, 2);
  EXPECT_EQ(RunSetup(Demo() + " " + Demo() + "x").exit, 2);
}

TEST_F(SetupTool, CheckNamesEachTableThatIsMissingOrNotAsDescribed) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  ToolRun sound = RunSetup("--check " + Demo());
  EXPECT_EQ(sound.exit, 0) << sound.output;

  // Two widths swapped keep the record length: still a fault. A missing
  // table is named too; nothing is changed or made.
  xbase::TableSpec swapped = peldll::Post_Code::Description().Spec();
  std::swap(swapped.fields[1].length, swapped.fields[2].length);
  swapped.indexes.clear();
  xbase::CreateOptions overwrite;
  overwrite.overwrite = true;
  ASSERT_TRUE(xbase::Table::Create(os::FindFileNoCase(Demo() + "pcode.dbf"), swapped, overwrite).ok());
  fs::remove(os::FindFileNoCase(Demo() + "diary.dbf"));
  ToolRun faulty = RunSetup("--check " + Demo());
  EXPECT_EQ(faulty.exit, 1);
  EXPECT_NE(faulty.output.find("SUBURB"), std::string::npos) << faulty.output;
  EXPECT_NE(faulty.output.find("Missing " + Demo() + "Diary.dbf"), std::string::npos) << faulty.output;
  EXPECT_TRUE(os::FindFileNoCase(Demo() + "diary.dbf").empty());
  EXPECT_EQ(RunSetup("--check --repair " + Demo()).exit, 2);
}

// The folder's own list names the tables it must have: the business tables,
// the report restrictions (without which every report is offered), the
// display settings (without which the start-up runs on its reduced menu)
// and the suppliers; not those made on their first use. Missing, each is
// named by --check, refused at start-up by name, and made again by
// --repair, whose own openings the list does not refuse.
TEST_F(SetupTool, TheFolderListsTheTablesItMustHaveAndTheRepairMakesThemAgain) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  std::set<std::string> listed;
  {
    std::ifstream in(Demo() + "folder-tables.txt");
    for (std::string line; std::getline(in, line);) listed.insert(runtime::Upper(line));
  }
  for (const char* file : {"DELSERV.DBF", "SECMEN.DBF", "GLOBSET.DBF", "SUPPLIER.DBF"})
    EXPECT_EQ(listed.count(file), 1u) << file << " is not on the list";
  for (const char* file : {"WEBEMAIL.DBF", "DIARY.DBF", "TABLES.DBF"})
    EXPECT_EQ(listed.count(file), 0u) << file << " is made on its first use";
  const char* gone[] = {"secmen", "globset", "supplier"};
  for (const char* stem : gone)
    for (const char* ext : {".dbf", ".cdx", ".fpt"})
      if (const std::string f = os::FindFileNoCase(Demo() + stem + ext); !f.empty()) fs::remove(f);
  ToolRun check = RunSetup("--check " + Demo());
  EXPECT_EQ(check.exit, 1);
  for (const char* file : {"SecMen.dbf", "GlobSet.dbf", "Supplier.dbf"})
    EXPECT_NE(check.output.find("Missing " + Demo() + file), std::string::npos) << check.output;
  {
    const xbase::CommandStart start;
    pel3dll::SetDataPath(Demo());
    GCP gcp;
    GLASS glass;
    EXPECT_EQ(CheckGcpFields(&gcp, &glass).message(),
              "File : GLOBSET Is Missing From The Data Folder - Run glass-setup --check");
  }
  ToolRun repair = RunSetup("--repair " + Demo());
  EXPECT_EQ(repair.exit, 0) << repair.output;
  ToolRun sound = RunSetup("--check " + Demo());
  EXPECT_EQ(sound.exit, 0) << sound.output;
}

// A folder without its list (made before it, by another program, a restore
// of the tables alone), or with an empty one, is judged by the program's own
// descriptions: a table it must have, missing, is a failed opening by name,
// one made on its first use reads as empty. --check says the list is
// missing or names too few, and --repair writes it again.
TEST_F(SetupTool, AFolderWithoutItsListIsJudgedByTheProgramsOwnTables) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  const std::string list = Demo() + "folder-tables.txt";
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "an empty list" : "no list");
    fs::remove(list);
    if (empty) std::ofstream(list).flush();
    ToolRun check = RunSetup("--check " + Demo());
    EXPECT_EQ(check.exit, 1);
    if (empty)
      EXPECT_NE(check.output.find(list + " Does Not Name GCP.dbf"), std::string::npos) << check.output;
    else
      EXPECT_NE(check.output.find(list + " Is Missing"), std::string::npos) << check.output;
    pel3dll::SetDataPath(Demo());
    const bool judged = peldll::JudgeByProgramTables(true);  // as every program judges it
    for (const char* file : {"DELSERV.DBF", "GLASS.DBF", "GCP.DBF", "SERVICE.DBF", "DELIVERY.DBF", "PAYMENT.DBF"}) {
      const std::string found = os::FindFileNoCase(Demo() + file);
      ASSERT_FALSE(found.empty()) << file;
      const std::string aside = found + ".aside";
      fs::rename(found, aside);
      xbase::ClearReadFailures();
      xbase::Table t;
      EXPECT_EQ(t.open(found).code(), xbase::Code::kNotFound) << file;
      EXPECT_TRUE(t.missingFromFolder()) << file << " must be there";
      EXPECT_TRUE(xbase::CommandReadFailure()) << file;
      fs::rename(aside, found);
    }
    {
      const std::string found = os::FindFileNoCase(Demo() + "Diary.dbf");
      ASSERT_FALSE(found.empty());
      fs::rename(found, found + ".aside");
      xbase::ClearReadFailures();
      xbase::Table diary;
      EXPECT_FALSE(diary.open(found).ok());
      EXPECT_FALSE(diary.missingFromFolder()) << "made on its first use";
      EXPECT_FALSE(xbase::CommandReadFailure());
      fs::rename(found + ".aside", found);
    }
    peldll::JudgeByProgramTables(judged);
    ToolRun repair = RunSetup("--repair " + Demo());
    EXPECT_EQ(repair.exit, 0) << repair.output;
    EXPECT_EQ(RunSetup("--check " + Demo()).exit, 0);
  }
}

// A table's index file gone is named by --check, and built again by --repair.
TEST_F(SetupTool, CheckNamesAMissingIndexAndRepairBuildsIt) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  const std::string cdx = os::FindFileNoCase(Demo() + "DELSERV.cdx");
  ASSERT_FALSE(cdx.empty());
  fs::remove(cdx);
  ToolRun check = RunSetup("--check " + Demo());
  EXPECT_EQ(check.exit, 1);
  EXPECT_NE(check.output.find("Is Missing - --repair Builds It Again"), std::string::npos) << check.output;
  EXPECT_EQ(RunSetup("--repair " + Demo()).exit, 0);
  EXPECT_FALSE(os::FindFileNoCase(Demo() + "DELSERV.cdx").empty());
  EXPECT_EQ(RunSetup("--check " + Demo()).exit, 0);
}

// --repair killed at each write, and before each move, while it makes a
// missing table leaves the folder as it was or the table whole, and the
// next --repair finishes it: the table made, the folder checked clean.
TEST_F(SetupTool, ARepairKilledWhileItMakesAMissingTableIsFinishedByTheNext) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  for (const char* ext : {".dbf", ".cdx", ".fpt"})
    if (const std::string f = os::FindFileNoCase(Demo() + "DATES" + ext); !f.empty()) fs::remove(f);
  const glass_testing::FolderSnapshot missing(Demo());
  const auto repairAgain = [&] {
    setup::RepairReport report;
    EXPECT_TRUE(setup::RepairDataFolder(Demo(), &report).ok());
    std::string faults;
    for (const xbase::Status& f : setup::CheckDataFolder(Demo())) faults += f.message() + "\n";
    EXPECT_EQ(faults, "") << "checked clean";
    EXPECT_FALSE(os::FindFileNoCase(Demo() + "DATES.dbf").empty()) << "made";
  };
  int killed = 0;
  for (int nth = 1; nth < 400; ++nth) {
    missing.restore();
    const glass_testing::ChildEnd end = glass_testing::RunKilledAt(nth, [&] {
      setup::RepairReport report;
      return setup::RepairDataFolder(Demo(), &report).ok();
    });
    if (end == glass_testing::ChildEnd::kFinished) break;
    ASSERT_EQ(end, glass_testing::ChildEnd::kKilled);
    SCOPED_TRACE("killed at write " + std::to_string(nth));
    // In whole or not at all: the writes after it are the rest of the repair's.
    const std::string dates = os::FindFileNoCase(Demo() + "DATES.dbf");
    const bool made = !dates.empty();
    if (made) {
      EXPECT_GT(fs::file_size(dates), 32u);
    }
    ++killed;
    repairAgain();
    if (made) break;
  }
  EXPECT_GT(killed, 0);
  for (int move = 1; move <= 3; ++move) {
    SCOPED_TRACE("killed before its move " + std::to_string(move));
    missing.restore();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int moves = 0;
      peldll::SetMakingMoveHook([&](const std::string&) {
        if (++moves == move) ::_exit(9);
      });
      setup::RepairReport report;
      (void)setup::RepairDataFolder(Demo(), &report);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    repairAgain();
  }
}

// A table an earlier version's repair began making in place and was
// stopped at (its file left empty) is made by the next --repair, not
// refused as unreadable; the tool itself makes each table aside and moves
// it in whole, so a repair killed as it moves a table in leaves none, or
// the whole one.
TEST_F(SetupTool, ARepairStoppedWhileItMakesATableIsFinishedByTheNext) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  const std::string dates = os::FindFileNoCase(Demo() + "DATES.dbf");
  ASSERT_FALSE(dates.empty());
  for (const char* ext : {".dbf", ".cdx", ".fpt"})
    if (const std::string f = os::FindFileNoCase(Demo() + "DATES" + ext); !f.empty()) fs::remove(f);
  std::ofstream(dates).flush();  // what a making in place left at its first write
  ToolRun repair = RunSetup("--repair " + Demo());
  EXPECT_EQ(repair.exit, 0) << repair.output;
  EXPECT_EQ(repair.output.find("Restore It From A Backup"), std::string::npos) << repair.output;
  ToolRun check = RunSetup("--check " + Demo());
  EXPECT_EQ(check.exit, 0) << check.output;
  EXPECT_GT(fs::file_size(os::FindFileNoCase(Demo() + "DATES.dbf")), 32u);
}

// An empty work table left by a print on a full disk is named; a whole one,
// or one not made yet (its first print makes it), is not.
TEST_F(SetupTool, CheckNamesAnEmptyWorkTable) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  const xbase::TableSpec whole = ProgramTables().InFolder(peldll::Folder::Report).front().description().Spec();
  ASSERT_TRUE(xbase::Table::Create(Demo() + "reports/" + whole.file, whole).ok());
  ToolRun sound = RunSetup("--check " + Demo());
  EXPECT_EQ(sound.exit, 0) << sound.output;
  std::ofstream{Demo() + "reports/Repstate.dbf"};
  ToolRun faulty = RunSetup("--check " + Demo());
  EXPECT_EQ(faulty.exit, 1);
  EXPECT_NE(faulty.output.find("The Work Table " + Demo() + "reports/Repstate.dbf Is Empty"), std::string::npos)
      << faulty.output;
}

// A work table whose index was cut after its header (every print of it
// would fail its opening) and the folders killed makings left, in the data
// folder and in reports/: --check names each, --repair removes the folders,
// and the cut index is made again by the table's next print.
TEST_F(SetupTool, CheckNamesACutWorkIndexAndTheFoldersOfKilledMakings) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  std::string indexed;
  for (const peldll::RegisteredTable& entry : ProgramTables().InFolder(peldll::Folder::Report)) {
    const xbase::TableSpec spec = entry.description().Spec();
    if (spec.indexes.empty() || !indexed.empty()) continue;
    indexed = Demo() + "reports/" + spec.file;
    ASSERT_TRUE(xbase::Table::Create(indexed, spec).ok());
  }
  ASSERT_FALSE(indexed.empty()) << "no work table with an index";
  const std::string cdx = os::FindFileNoCase(fs::path(indexed).replace_extension(".cdx").string());
  ASSERT_FALSE(cdx.empty());
  ASSERT_EQ(RunSetup("--check " + Demo()).exit, 0);
  fs::resize_file(cdx, 1024);
  const std::vector<std::string> killed = {Demo() + ".WEBIMP.DBF-making-2147483630",
                                           Demo() + "reports/.Repstate.dbf-making-2147483631"};
  for (const std::string& k : killed) {
    fs::create_directories(k);
    std::ofstream{k + "/half"} << "x";
  }
  ToolRun faulty = RunSetup("--check " + Demo());
  EXPECT_EQ(faulty.exit, 1);
  EXPECT_NE(faulty.output.find("The Index " + cdx + " Of The Work Table " + indexed + " Is Cut Short"),
            std::string::npos)
      << faulty.output;
  for (const std::string& k : killed)
    EXPECT_NE(faulty.output.find("The Folder " + k + " Was Left By A Making"), std::string::npos) << faulty.output;
  ToolRun repair = RunSetup("--repair " + Demo());
  EXPECT_EQ(repair.exit, 0) << repair.output;
  for (const std::string& k : killed) EXPECT_FALSE(fs::exists(k)) << k;
  ToolRun again = RunSetup("--check " + Demo());
  EXPECT_NE(again.output.find("The Index " + cdx), std::string::npos) << "its next print makes it again";
  EXPECT_EQ(again.output.find("Was Left By A Making"), std::string::npos) << again.output;
}

// A killed save left an item whose number the counter never reached, and an
// order the index does not hold: --check names both, --repair mends both.
TEST_F(SetupTool, CheckAndRepairCompareCountersWithTheirNumbersAndWalkEveryIndex) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  {
    xbase::Table items;
    ASSERT_TRUE(items.open(os::FindFileNoCase(Demo() + "DELIVERY.DBF")).ok());
    ASSERT_TRUE(items.append());
    ASSERT_TRUE(items.fieldPut("DELREF", runtime::Value(5434.0)));
    ASSERT_TRUE(items.commit().ok());
    // Written past the index: the file holds the order, its tags do not.
    xbase::Table orders;
    ASSERT_TRUE(orders.open(os::FindFileNoCase(Demo() + "INVOICE.DBF"), {.structuralIndex = false}).ok());
    ASSERT_TRUE(orders.append());
    ASSERT_TRUE(orders.fieldPut("ORDER", runtime::Value(12.0)));
    ASSERT_TRUE(orders.commit().ok());
  }
  ToolRun check = RunSetup("--check " + Demo());
  EXPECT_EQ(check.exit, 1) << check.output;
  EXPECT_NE(check.output.find("GCP.dbf DELREF Is 0 But DELIVERY.dbf Holds 5434"), std::string::npos) << check.output;
  EXPECT_NE(check.output.find("GLASS.dbf INVOICE Is 0 But INVOICE.dbf Holds 12"), std::string::npos) << check.output;
  EXPECT_NE(check.output.find("Of INVOICE.dbf holds 0 of 1 records"), std::string::npos) << check.output;
  ToolRun repair = RunSetup("--repair " + Demo());
  EXPECT_EQ(repair.exit, 0) << repair.output;
  EXPECT_NE(repair.output.find("DELREF Moved From 0 To 5434"), std::string::npos) << repair.output;
  EXPECT_NE(repair.output.find("INVOICE.dbf Index Built Again"), std::string::npos) << repair.output;
  ToolRun sound = RunSetup("--check " + Demo());
  EXPECT_EQ(sound.exit, 0) << sound.output;
  pel3dll::SetDataPath(Demo());
  GCP gcp;
  ASSERT_TRUE(gcp.goTop());
  EXPECT_EQ(gcp.fieldGet("DELREF").number(), 5434);
  EXPECT_NE(RunSetup("--repair " + Demo()).output.find("needed no repair"), std::string::npos);
}

// Index damage the walk of an order may not show (the first leaf pointing
// at itself, a wrong back pointer, a root past the end of the file):
// --check names the order by the engine's own check of every tag, --repair
// builds the index again, and then every row is in the order again.
TEST_F(SetupTool, CheckAndRepairFindIndexDamageByTheEnginesOwnCheck) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  const std::string dbf = os::FindFileNoCase(Demo() + "CODETRY.DBF");
  ASSERT_FALSE(dbf.empty());
  const std::string cdx = os::FindFileNoCase(Demo() + "CODETRY.CDX");
  ASSERT_FALSE(cdx.empty());
  const int kRows = 400;
  {
    xbase::Table t;
    ASSERT_TRUE(t.open(dbf, {.shared = false}).ok());
    for (int i = 1; i <= kRows; ++i) {
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut("WORKSTAT", runtime::Value("WS" + std::to_string(i % 5))));
      ASSERT_TRUE(t.fieldPut("PAY_NO", runtime::Value(static_cast<double>(i))));
    }
    ASSERT_TRUE(t.commit().ok());
  }
  ASSERT_EQ(RunSetup("--check " + Demo()).exit, 0);
  const std::string dbfBytes = Read(dbf), cdxBytes = Read(cdx);
  const Leaves leaves = LeavesOf(cdx);
  ASSERT_NE(leaves.second, 0xFFFFFFFFu) << "the tag has more than one leaf";
  struct Case {
    const char* damage;
    size_t at;
    uint32_t value;
  };
  const std::vector<Case> cases = {
      {"the first leaf pointing at itself", leaves.first + 8, leaves.first},
      {"a wrong back pointer", leaves.second + 4, leaves.second},
      {"the root past the end", leaves.header, static_cast<uint32_t>(cdxBytes.size() + 512 * 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    std::ofstream(dbf, std::ios::binary | std::ios::trunc) << dbfBytes;
    std::string damaged = cdxBytes;
    PutLe32At(&damaged, c.at, c.value);
    std::ofstream(cdx, std::ios::binary | std::ios::trunc) << damaged;
    ToolRun check = RunSetup("--check " + Demo());
    EXPECT_EQ(check.exit, 1) << check.output;
    EXPECT_NE(check.output.find("The Order TRYKEY Of CODETRY"), std::string::npos) << check.output;
    ToolRun repair = RunSetup("--repair " + Demo());
    EXPECT_EQ(repair.exit, 0) << repair.output;
    EXPECT_EQ(repair.output.find("needed no repair"), std::string::npos) << repair.output;
    EXPECT_NE(repair.output.find("CODETRY"), std::string::npos) << repair.output;
    ToolRun sound = RunSetup("--check " + Demo());
    EXPECT_EQ(sound.exit, 0) << sound.output;
    xbase::Table t;
    ASSERT_TRUE(t.open(dbf, {.readOnly = true}).ok());
    for (int o = 1; o <= t.orderCount(); ++o) {
      EXPECT_TRUE(t.checkOrder(o).ok()) << t.checkOrder(o).message();
      ASSERT_TRUE(t.setOrder(o));
      uint32_t walked = 0;
      for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) ++walked;
      EXPECT_EQ(walked, t.recCount()) << t.orderInfo(o).tag.name;
    }
  }
}

// A key changed in the rows' file alone (a DBF editor's byte edit, the
// index as it was) is named by --check as the record whose key its entry
// does not give, never as a record past the table's end.
TEST_F(SetupTool, CheckNamesTheRowWhoseKeyItsEntryDoesNotGive) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  const std::string dbf = os::FindFileNoCase(Demo() + "CODETRY.DBF");
  ASSERT_FALSE(dbf.empty());
  {
    xbase::Table t;
    ASSERT_TRUE(t.open(dbf, {.shared = false}).ok());
    for (int i = 1; i <= 40; ++i) {
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut("WORKSTAT", runtime::Value("WS" + std::to_string(i % 5))));
      ASSERT_TRUE(t.fieldPut("PAY_NO", runtime::Value(static_cast<double>(i))));
    }
    ASSERT_TRUE(t.commit().ok());
  }
  ASSERT_EQ(RunSetup("--check " + Demo()).exit, 0);
  // Record 7's WORKSTAT "WS2" made "ZZ2" in place.
  std::string bytes = Read(dbf);
  const size_t header = static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
  const size_t length = static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8;
  const size_t at = bytes.find("WS2", header + 6 * length);
  ASSERT_LT(at, header + 7 * length);
  bytes.replace(at, 2, "ZZ");
  std::ofstream(dbf, std::ios::binary | std::ios::trunc) << bytes;
  ToolRun check = RunSetup("--check " + Demo());
  EXPECT_EQ(check.exit, 1) << check.output;
  EXPECT_NE(check.output.find("The Order TRYKEY Of CODETRY"), std::string::npos) << check.output;
  EXPECT_NE(check.output.find("record 7 does not give the key the tag holds for it"), std::string::npos)
      << check.output;
  EXPECT_EQ(check.output.find("leads to record"), std::string::npos) << check.output;
}

// The four index damages the readers refuse over (keys out of order, a
// record number past the table, a key count lowered, a root past the end):
// --check names each, --repair mends it, and --check is clean after it.
TEST_F(SetupTool, CheckThenRepairThenCheckOverEachIndexDamageTheReadersMeet) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  const std::string dbf = os::FindFileNoCase(Demo() + "CODETRY.DBF");
  const std::string cdx = os::FindFileNoCase(Demo() + "CODETRY.CDX");
  ASSERT_FALSE(dbf.empty());
  ASSERT_FALSE(cdx.empty());
  const int kRows = 40;
  {
    xbase::Table t;
    ASSERT_TRUE(t.open(dbf, {.shared = false}).ok());
    for (int i = 1; i <= kRows; ++i) {
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut("WORKSTAT", runtime::Value("WS" + std::to_string(i))));
      ASSERT_TRUE(t.fieldPut("PAY_NO", runtime::Value(static_cast<double>(i))));
    }
    ASSERT_TRUE(t.commit().ok());
  }
  ASSERT_EQ(RunSetup("--check " + Demo()).exit, 0);
  const std::string sound = Read(cdx);
  for (const glass_testing::TagDamage damage :
       {glass_testing::TagDamage::kRootPastTheEnd, glass_testing::TagDamage::kKeysOutOfOrder,
        glass_testing::TagDamage::kRecordPastTheTable, glass_testing::TagDamage::kKeyCountLowered,
        glass_testing::TagDamage::kRecordsSwapped}) {
    SCOPED_TRACE(glass_testing::TagDamageName(damage));
    std::ofstream(cdx, std::ios::binary | std::ios::trunc) << sound;
    ASSERT_TRUE(glass_testing::DamageTag(cdx, "TRYKEY", damage, kRows));
    ToolRun check = RunSetup("--check " + Demo());
    EXPECT_EQ(check.exit, 1) << check.output;
    EXPECT_NE(check.output.find("CODETRY"), std::string::npos) << check.output;
    ToolRun repair = RunSetup("--repair " + Demo());
    EXPECT_EQ(repair.exit, 0) << repair.output;
    ToolRun again = RunSetup("--check " + Demo());
    EXPECT_EQ(again.exit, 0) << again.output;
  }
}

// An index made as a separate one where the table's header names its
// structural index (the options byte 0x60, not 0xE0): other programs refuse
// the table, so --check names it and --repair marks it again.
TEST_F(SetupTool, CheckAndRepairNameAnIndexMadeAsASeparateOne) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  const std::string cdx = os::FindFileNoCase(Demo() + "CODETRY.CDX");
  ASSERT_FALSE(cdx.empty());
  std::string bytes = Read(cdx);
  const char made = bytes[14];
  ASSERT_EQ(static_cast<unsigned char>(made) & 0x80, 0x80);
  bytes[14] = static_cast<char>(made & 0x7F);
  std::ofstream(cdx, std::ios::binary | std::ios::trunc) << bytes;
  ToolRun check = RunSetup("--check " + Demo());
  EXPECT_EQ(check.exit, 1) << check.output;
  EXPECT_NE(check.output.find("The Index Of CODETRY.dbf Is Not Made As Its Structural Index"), std::string::npos)
      << check.output;
  ToolRun repair = RunSetup("--repair " + Demo());
  EXPECT_EQ(repair.exit, 0) << repair.output;
  EXPECT_EQ(Read(cdx)[14], made);
  ToolRun sound = RunSetup("--check " + Demo());
  EXPECT_EQ(sound.exit, 0) << sound.output;
}

// INVOICE given three memos, then damaged each way a memo file is: the
// last record's memo pointer sent past the end of the file, or the file cut
// short. Each case: the table's and the memo file's bytes.
struct MemoDamage {
  const char* damage;
  std::string dbf, fpt;
};
std::vector<MemoDamage> InvoiceMemoDamage(const std::string& dbf, const std::string& fpt) {
  {
    xbase::Table t;
    EXPECT_TRUE(t.open(dbf).ok());
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(t.append());
      EXPECT_TRUE(t.fieldPut("NOTES", runtime::Value(std::string(150, char('a' + i)))));
      EXPECT_TRUE(t.commit().ok());
      EXPECT_TRUE(t.unlock());
    }
  }
  const std::string dbfBytes = Read(dbf), fptBytes = Read(fpt);
  // Where the last record's NOTES lies: the field descriptors give it.
  const size_t header = static_cast<uint8_t>(dbfBytes[8]) | static_cast<uint8_t>(dbfBytes[9]) << 8;
  const size_t length = static_cast<uint8_t>(dbfBytes[10]) | static_cast<uint8_t>(dbfBytes[11]) << 8;
  const uint32_t count = Le32At(dbfBytes, 4);
  size_t at = 1, notes = 0;
  for (size_t d = 32; d + 32 <= header && dbfBytes[d] != 0x0D; d += 32) {
    if (dbfBytes.compare(d, 6, "NOTES\0", 6) == 0) notes = at;
    at += static_cast<uint8_t>(dbfBytes[d + 16]);
  }
  EXPECT_NE(notes, 0u);
  const size_t last = header + (count - 1) * length + notes;
  std::string pastEnd = dbfBytes;
  pastEnd.replace(last, 10, "    999999");
  return {
      {"a memo pointer past the end", pastEnd, fptBytes},
      {"the memo file cut short", dbfBytes, fptBytes.substr(0, fptBytes.size() - 100)},
  };
}

// A memo pointer past the end of the memo file, and the memo file cut
// short: each memo there reads empty, so --check names the table.
TEST_F(SetupTool, CheckNamesAMemoPastTheEndOfItsFileAndAMemoFileCutShort) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  const std::string dbf = os::FindFileNoCase(Demo() + "INVOICE.DBF");
  const std::string fpt = os::FindFileNoCase(Demo() + "INVOICE.FPT");
  ASSERT_FALSE(dbf.empty());
  ASSERT_FALSE(fpt.empty());
  const std::vector<MemoDamage> cases = InvoiceMemoDamage(dbf, fpt);
  ASSERT_EQ(RunSetup("--check " + Demo()).exit, 0);
  for (const MemoDamage& c : cases) {
    SCOPED_TRACE(c.damage);
    std::ofstream(dbf, std::ios::binary | std::ios::trunc) << c.dbf;
    std::ofstream(fpt, std::ios::binary | std::ios::trunc) << c.fpt;
    ToolRun check = RunSetup("--check " + Demo());
    EXPECT_EQ(check.exit, 1) << check.output;
    EXPECT_NE(check.output.find("The Memos Of " + os::SplitPath(dbf).name + " Are Damaged"), std::string::npos)
        << check.output;
  }
}

// --repair mends what --check names there: the next free block set back to
// the file's end, each memo that lay past it named and cleared, the files
// as they were kept. --check is clean after it, and a memo can be written
// again (every item with notes was refused before).
TEST_F(SetupTool, RepairMendsAMemoPastTheEndOfItsFileAndAMemoFileCutShort) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  const std::string dbf = os::FindFileNoCase(Demo() + "INVOICE.DBF");
  const std::string fpt = os::FindFileNoCase(Demo() + "INVOICE.FPT");
  ASSERT_FALSE(dbf.empty());
  ASSERT_FALSE(fpt.empty());
  const std::vector<MemoDamage> cases = InvoiceMemoDamage(dbf, fpt);
  const std::string name = os::SplitPath(dbf).name;
  const uint32_t count = Le32At(cases[0].dbf, 4);
  const std::string last = "Lost And Cleared: Record " + std::to_string(count) + "'s NOTES";
  const std::vector<std::vector<std::string>> want = {{last}, {"The Next Free Block Set To The End Of The File", last}};
  for (size_t k = 0; k < cases.size(); ++k) {
    const MemoDamage& c = cases[k];
    SCOPED_TRACE(c.damage);
    std::ofstream(dbf, std::ios::binary | std::ios::trunc) << c.dbf;
    std::ofstream(fpt, std::ios::binary | std::ios::trunc) << c.fpt;
    ASSERT_EQ(RunSetup("--check " + Demo()).exit, 1);
    ToolRun repair = RunSetup("--repair " + Demo());
    EXPECT_EQ(repair.exit, 0) << repair.output;
    EXPECT_NE(repair.output.find("The Memos Of " + name + " Mended"), std::string::npos) << repair.output;
    for (const std::string& told : want[k]) EXPECT_NE(repair.output.find(told), std::string::npos) << repair.output;
    EXPECT_EQ(Read(fpt + ".before-repair"), c.fpt) << "the memo file as it was is kept";
    ToolRun check = RunSetup("--check " + Demo());
    EXPECT_EQ(check.exit, 0) << check.output;
    xbase::Table t;
    ASSERT_TRUE(t.open(dbf, {.shared = false}).ok());
    ASSERT_TRUE(t.goTo(count - 2));
    EXPECT_EQ(t.fieldGet("NOTES").text(), std::string(150, 'a')) << "a memo before the damage reads as before";
    ASSERT_TRUE(t.goTo(count));
    EXPECT_EQ(t.fieldGet("NOTES").text(), "") << "the lost one is cleared";
    ASSERT_TRUE(t.goTo(count - 1));
    ASSERT_TRUE(t.fieldPut("NOTES", runtime::Value(std::string("written again")))) << t.status().message();
    ASSERT_TRUE(t.commit().ok()) << t.status().message();
    ASSERT_TRUE(t.unlock());
    EXPECT_EQ(runtime::AllTrim(t.fieldGet("NOTES").text()), "written again");
  }
}

// A pack stopped part way, the table then written by another program:
// --check names the note beside it, and --repair finishes the pack from the
// note, each live row once.
TEST_F(SetupTool, CheckAndRepairFinishAPackStoppedPartWay) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  const std::string dbf = os::FindFileNoCase(Demo() + "CODETRY.DBF");
  ASSERT_FALSE(dbf.empty());
  const int kRows = 30;
  {
    xbase::Table t;
    ASSERT_TRUE(t.open(dbf, {.shared = false}).ok());
    for (int i = 1; i <= kRows; ++i) {
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut("PAY_NO", runtime::Value(static_cast<double>(i))));
      if (i % 4 == 1) {
        ASSERT_TRUE(t.deleteRecord());
      }
    }
    ASSERT_TRUE(t.commit().ok());
  }
  std::multiset<int> live;
  for (int i = 1; i <= kRows; ++i)
    if (i % 4 != 1) live.insert(i);
  const glass_testing::FolderSnapshot made(Demo());
  // Killed once a few rows have moved.
  std::string bytes;
  for (int nth = 1;; ++nth) {
    ASSERT_LT(nth, 400);
    made.restore();
    ASSERT_EQ(glass_testing::RunKilledAt(nth,
                                         [&] {
                                           xbase::Table t;
                                           return t.open(dbf, {.shared = false}).ok() && t.pack().ok();
                                         }),
              glass_testing::ChildEnd::kKilled);
    bytes = Read(dbf);
    const size_t header = static_cast<uint8_t>(bytes[8]) | static_cast<uint8_t>(bytes[9]) << 8;
    const size_t length = static_cast<uint8_t>(bytes[10]) | static_cast<uint8_t>(bytes[11]) << 8;
    if (fs::exists(dbf + ".pack") && bytes[header + 3 * length] == ' ' && Le32At(bytes, 4) == kRows) {
      // Another program deletes the last record's row, not yet moved.
      bytes[header + (kRows - 1) * length] = '*';
      live.erase(kRows);
      std::ofstream(dbf, std::ios::binary | std::ios::trunc) << bytes;
      break;
    }
  }
  ASSERT_TRUE(fs::exists(dbf + ".pack"));
  ToolRun check = RunSetup("--check " + Demo());
  EXPECT_EQ(check.exit, 1) << check.output;
  EXPECT_NE(check.output.find("A Pack Of " + os::SplitPath(dbf).name + " Was Stopped Part Way"), std::string::npos)
      << check.output;
  ToolRun repair = RunSetup("--repair " + Demo());
  EXPECT_EQ(repair.exit, 0) << repair.output;
  EXPECT_NE(repair.output.find("Finished From Its Note"), std::string::npos) << repair.output;
  EXPECT_FALSE(fs::exists(dbf + ".pack"));
  ToolRun sound = RunSetup("--check " + Demo());
  EXPECT_EQ(sound.exit, 0) << sound.output;
  xbase::Table t;
  ASSERT_TRUE(t.open(dbf).ok());
  std::multiset<int> shown;
  for (uint32_t r = 1; r <= t.recCount(); ++r)
    if (t.goTo(r) && !t.deleted()) shown.insert(static_cast<int>(t.fieldGet("PAY_NO").number()));
  EXPECT_EQ(shown, live);
  for (int o = 1; o <= t.orderCount(); ++o) EXPECT_TRUE(t.checkOrder(o).ok()) << t.checkOrder(o).message();
}

// Another xBase program (python3-dbf) writing a table: "set FILE REC FIELD
// VALUE", or "pack FILE REC" (REC deleted, then the table packed).
std::string Peer(const std::string& args) {
  return glass_testing::CommandOutput("/usr/bin/python3 " + std::string(GLASS_SOURCE_DIR) +
                                      "/tests/helpers/pel2dll/peer_edit.py " + args + " 2>&1");
}

// A pack killed at each of its writes, the table then packed by another
// program (which takes out every deleted row, so the rows moved before the
// stop stand twice), after it changed one copy of such a row or not:
// --repair finishes the pack against what that program left, every live
// row once and the changed copy as it wrote it, --check is clean after it
// and the table takes the next row.
TEST_F(SetupTool, RepairFinishesAStoppedPackThatAnotherProgramPackedSince) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  const std::string dbf = os::FindFileNoCase(Demo() + "CODETRY.DBF");
  ASSERT_FALSE(dbf.empty());
  const int kRows = 16;
  {
    xbase::Table t;
    ASSERT_TRUE(t.open(dbf, {.shared = false}).ok());
    for (int i = 1; i <= kRows; ++i) {
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut("PAY_NO", runtime::Value(static_cast<double>(i))));
      if (i % 4 == 1) {
        ASSERT_TRUE(t.deleteRecord());
      }
    }
    ASSERT_TRUE(t.commit().ok());
  }
  const glass_testing::FolderSnapshot made(Demo());
  struct Row {
    int payNo;
    std::string station;
  };
  // The live rows in record order, read past the engine.
  const auto rowsOf = [&]() {
    std::vector<Row> out;
    xbase::Table t;
    if (!t.open(dbf, {.shared = true, .readOnly = true, .structuralIndex = false}).ok()) return out;
    for (uint32_t r = 1; r <= t.recCount(); ++r)
      if (t.goTo(r) && !t.deleted())
        out.push_back(
            {static_cast<int>(t.fieldGet("PAY_NO").number()), runtime::AllTrim(t.fieldGet("WORKSTAT").text())});
    return out;
  };
  for (const bool edit : {false, true}) {
    SCOPED_TRACE(edit ? "one copy changed, then packed" : "packed");
    int stopped = 0;
    for (int nth = 1;; ++nth) {
      ASSERT_LT(nth, 400);
      made.restore();
      const glass_testing::ChildEnd end = glass_testing::RunKilledAt(nth, [&] {
        xbase::Table t;
        return t.open(dbf, {.shared = false}).ok() && t.pack().ok();
      });
      if (end == glass_testing::ChildEnd::kFinished) break;
      ASSERT_EQ(end, glass_testing::ChildEnd::kKilled);
      if (!fs::exists(dbf + ".pack")) continue;
      SCOPED_TRACE("killed at write " + std::to_string(nth));
      ++stopped;
      const std::vector<Row> before = rowsOf();
      std::multiset<int> live;
      for (int i = 1; i <= kRows; ++i)
        if (i % 4 != 1) live.insert(i);
      const auto twice = [&](int payNo) {
        return std::count_if(before.begin(), before.end(), [&](const Row& r) { return r.payNo == payNo; }) > 1;
      };
      uint32_t count = 0;
      {
        xbase::Table t;
        ASSERT_TRUE(t.open(dbf, {.shared = true, .readOnly = true, .structuralIndex = false}).ok());
        count = t.recCount();
      }
      ASSERT_FALSE(before.empty());
      const int last = before.back().payNo;
      // The copy changed: the first record of a row that stands twice, not the last row's.
      int changed = 0;
      if (edit) {
        xbase::Table t;
        ASSERT_TRUE(t.open(dbf, {.shared = true, .readOnly = true, .structuralIndex = false}).ok());
        uint32_t at = 0;
        for (uint32_t r = 1; r <= t.recCount() && at == 0; ++r) {
          const int payNo = t.goTo(r) && !t.deleted() ? static_cast<int>(t.fieldGet("PAY_NO").number()) : 0;
          if (payNo != 0 && payNo != last && twice(payNo)) {
            at = r;
            changed = payNo;
          }
        }
        t.close();
        if (at != 0) {
          EXPECT_EQ(Peer("set " + dbf + " " + std::to_string(at) + " WORKSTAT EDITED"), "");
        }
      }
      // The other program deletes the last record, then packs.
      EXPECT_EQ(Peer("pack " + dbf + " " + std::to_string(count)), "");
      if (!twice(last)) live.erase(live.find(last));
      ToolRun repair = RunSetup("--repair " + Demo());
      EXPECT_EQ(repair.exit, 0) << repair.output;
      EXPECT_EQ(repair.output.find("glass-setup --repair finishes"), std::string::npos) << repair.output;
      EXPECT_FALSE(fs::exists(dbf + ".pack"));
      std::multiset<int> shown;
      for (const Row& r : rowsOf()) {
        shown.insert(r.payNo);
        if (changed != 0 && r.payNo == changed) {
          EXPECT_EQ(r.station, "EDITED") << "the copy the other program changed";
        }
      }
      EXPECT_EQ(shown, live) << "every live row once";
      ToolRun check = RunSetup("--check " + Demo());
      EXPECT_EQ(check.exit, 0) << check.output;
      xbase::Table t;
      ASSERT_TRUE(t.open(dbf).ok()) << t.openStatus().message();
      ASSERT_TRUE(t.append()) << t.status().message();
      ASSERT_TRUE(t.fieldPut("PAY_NO", runtime::Value(99.0)));
      EXPECT_TRUE(t.commit().ok()) << t.status().message();
      EXPECT_TRUE(t.unlock());
    }
    EXPECT_GT(stopped, 0) << "a pack stopped with its note";
  }
}

// The setup tool's road for a stopped pack (its --repair plays the rows
// from the pack's note and builds the tags again) killed at each of its
// writes: from the note standing with no row yet moved on, through the rows
// moving, to the tags being built. The Suppliers table is then read by the
// peer as it stands, opened as the Suppliers list opens it, read by the
// peer again and given to Re Index: the peer is refused (the index aside)
// or finds it sound; the list shows every live row once, or its opening is
// refused in words naming the table; the peer's check is sound after it;
// Re Index makes the table whole, every row kept.
TEST_F(SetupTool, ARepairOfAStoppedPackKilledAtEachWriteLeavesEveryRowOrIsRefusedInWords) {
  const char* named = std::getenv("GLASS_PEER_DIR");
  const std::string peer = named != nullptr ? named : std::string(GLASS_SOURCE_DIR) + "/../shared/peer";
  if (!fs::exists(peer + "/verify")) GTEST_SKIP() << "the peer's programs are not at " << peer;
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  pel3dll::SetDataPath(Demo());
  const std::string dbf = os::FindFileNoCase(Demo() + peldll::Supplier::Description().Spec().file);
  ASSERT_FALSE(dbf.empty());
  const int kRows = 40;
  std::multiset<int> live;
  {
    xbase::Table t;
    ASSERT_TRUE(t.open(dbf, {.shared = false}).ok());
    for (int i = 1; i <= kRows; ++i) {
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut("SREFNUM", runtime::Value(static_cast<double>(i))));
      ASSERT_TRUE(t.fieldPut("SUPPNAME", runtime::Value("Supplier " + std::to_string(i))));
      if (i % 4 == 1) {
        ASSERT_TRUE(t.deleteRecord());
      } else {
        live.insert(i);
      }
    }
    ASSERT_TRUE(t.commit().ok());
  }
  // A pack with its index not opened (as the re-index facility packs),
  // stopped at each of its stages: its note written, the index not yet
  // aside; the rows moving, the index aside; the rows done, the index being
  // built aside.
  const std::string note = dbf + ".pack", aside = dbf + ".pack-cdx";
  struct Stage {
    const char* what;
    bool note, aside;
  } stages[] = {
      {"its note written", true, false}, {"its rows moving", true, true}, {"its index rebuilding", false, true}};
  const glass_testing::FolderSnapshot made(Demo());
  const std::string stem = fs::path(dbf).stem().string();
  std::string peerSaid;
  const auto peerVerify = [&] {
    const std::string out = Demo() + "temp/verify.out";
    const int status = std::system((peer + "/verify " + Demo() + " " + stem + " > " + out + " 2>&1").c_str());
    peerSaid = Read(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  const auto liveRows = [&] {
    std::multiset<int> out;
    xbase::Table t;
    if (!t.open(dbf, {.shared = true, .readOnly = true, .structuralIndex = false}).ok()) return out;
    for (uint32_t r = 1; r <= t.recCount(); ++r)
      if (t.goTo(r) && !t.deleted()) out.insert(static_cast<int>(t.fieldGet("SREFNUM").number()));
    return out;
  };
  for (const Stage& stage : stages) {
    SCOPED_TRACE(std::string("the pack stopped with ") + stage.what);
    bool stoppedThere = false;
    for (int nth = 1; nth < 400 && !stoppedThere; ++nth) {
      made.restore();
      const glass_testing::ChildEnd end = glass_testing::RunKilledAt(nth, [&] {
        xbase::Table t;
        return t.open(dbf, {.shared = false, .readOnly = false, .structuralIndex = false}).ok() && t.pack().ok();
      });
      ASSERT_EQ(end, glass_testing::ChildEnd::kKilled) << "the pack finished before it stopped there";
      stoppedThere = fs::exists(note) == stage.note && fs::exists(aside) == stage.aside;
    }
    ASSERT_TRUE(stoppedThere);
    const glass_testing::FolderSnapshot stopped(Demo());
    int killed = 0;
    bool finished = false;
    for (int nth = 1; nth < 2000 && !finished; nth += glass_testing::KillStride()) {
      SCOPED_TRACE("the repair killed at write " + std::to_string(nth));
      stopped.restore();
      const glass_testing::ChildEnd end = glass_testing::RunKilledAt(nth, [&] {
        setup::RepairReport report;
        setup::RepairStoppedPacks(Demo(), &report);
        return report.notDone.empty();
      });
      finished = end == glass_testing::ChildEnd::kFinished;
      if (!finished) {
        ASSERT_EQ(end, glass_testing::ChildEnd::kKilled);
        ++killed;
      }
      // The peer as it stands: refused (the index aside) or sound.
      const int before = peerVerify();
      EXPECT_TRUE(before == 0 || (before == 2 && fs::exists(aside))) << "the peer read the table unsound: " << peerSaid;
      {
        const xbase::CommandStart list;
        peldll::Supplier suppliers;
        if (suppliers.table().isOpen()) {
          std::multiset<int> shown;
          for (bool more = suppliers.setOrder("SNAME") && suppliers.goTop(); more && !suppliers.eof();
               more = suppliers.skip(1))
            if (!suppliers.table().deleted()) shown.insert(static_cast<int>(suppliers.fieldGet("SREFNUM").number()));
          if (xbase::CommandReadFailure()) {
            EXPECT_NE(xbase::CommandReadFailure()->table, "") << "a failed read names its table";
          } else {
            EXPECT_EQ(shown, live) << "the list shows every live row once";
          }
        } else {
          const std::string told = pel3dll::NotOpenText(suppliers);
          EXPECT_NE(told.find("SUPPLIER"), std::string::npos) << told;
        }
      }
      xbase::ClearReadFailures();
      EXPECT_EQ(peerVerify(), 0) << "the peer after the list's opening: " << peerSaid;
      const peldll::ReIndexOutcome re =
          peldll::ReIndexTables({{"Suppliers", dbf, &peldll::Supplier::Description()}}, false);
      EXPECT_TRUE(re.good) << (re.warnings.empty() ? std::string() : re.warnings.front());
      EXPECT_EQ(liveRows(), live) << "every live row once";
      EXPECT_FALSE(fs::exists(note));
      EXPECT_EQ(peerVerify(), 0) << "the peer after Re Index: " << peerSaid;
    }
    EXPECT_TRUE(finished);
    // With no note the tool has no pack to finish: the openings do the rest.
    if (stage.note) {
      EXPECT_GT(killed, 0);
    }
  }
}

// The header's count set 20 below the rows the file holds (another program
// stopped between its rows and its count): --check names them, a save's
// append never writes over them, and --repair counts them again with the
// index built over them.
TEST_F(SetupTool, RowsPastTheHeadersCountAreNamedKeptAndTakenBack) {
  ASSERT_EQ(RunSetup(Demo()).exit, 0);
  const std::string dbf = os::FindFileNoCase(Demo() + "CODETRY.DBF");
  ASSERT_FALSE(dbf.empty());
  uint32_t rows = 0;
  {
    xbase::Table t;
    ASSERT_TRUE(t.open(dbf, {.shared = false}).ok());
    for (int i = 1; i <= 60; ++i) {
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut("PAY_NO", runtime::Value(static_cast<double>(i))));
    }
    ASSERT_TRUE(t.commit().ok());
    rows = t.recCount();
  }
  {
    std::fstream f(dbf, std::ios::in | std::ios::out | std::ios::binary);
    const uint32_t fewer = rows - 20;
    const char count[4] = {static_cast<char>(fewer), static_cast<char>(fewer >> 8), 0, 0};
    f.seekp(4);
    f.write(count, 4);
  }
  const std::string before = Read(dbf);
  ToolRun check = RunSetup("--check " + Demo());
  EXPECT_EQ(check.exit, 1) << check.output;
  EXPECT_NE(check.output.find("Holds 20 Records Past The " + std::to_string(rows - 20) + " Its Header Counts"),
            std::string::npos)
      << check.output;
  {
    xbase::Table t;
    ASSERT_TRUE(t.open(dbf).ok());
    EXPECT_FALSE(t.append());
    EXPECT_EQ(t.status().code(), xbase::Code::kCorrupt) << t.status().message();
  }
  EXPECT_EQ(Read(dbf).substr(0, before.size()).substr(32), before.substr(32)) << "nothing written over them";
  ToolRun repair = RunSetup("--repair " + Demo());
  EXPECT_EQ(repair.exit, 0) << repair.output;
  EXPECT_NE(repair.output.find("20 Taken Back"), std::string::npos) << repair.output;
  xbase::Table t;
  ASSERT_TRUE(t.open(dbf, {.readOnly = true}).ok());
  EXPECT_EQ(t.recCount(), rows);
  for (int o = 1; o <= t.orderCount(); ++o) EXPECT_TRUE(t.checkOrder(o).ok()) << t.checkOrder(o).message();
  t.close();
  ToolRun sound = RunSetup("--check " + Demo());
  EXPECT_EQ(sound.exit, 0) << sound.output;
}

}  // namespace
}  // namespace didodevo
