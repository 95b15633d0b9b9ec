/*
 * Checks the folder settings, the path helpers, and the paths file that fills the settings. That
 * file is a text of two-letter keys from DD= to AP=: PathsGet splits it into a PathsList, PathsPut
 * writes one, and WebPaths reads a file and hands the folders that exist to the setters. The
 * settings last as long as the process and an empty text does not clear them, so a test that
 * relies on an old value sets one first. Refused folders and missing files are seen through
 * LogCapture.
 */
#include "helpers/pel3dll/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../helpers_fixture.h"
#include "helpers/pel3dll/paths_file.h"

namespace {

using helpers_testing::LogCapture;
using helpers_testing::ReadFile;
using helpers_testing::TempFolder;
using pel3dll::PathsList;

// The settings are process-wide, so one test walks each through its rules.
TEST(FolderSettings, SetReadAndNeverClear) {
  // The five setters share one signature, so a table of function pointers takes them through the
  // same steps. Each returns the folder in force after the call.
  struct Setter {
    const char* name;
    std::string (*set)(std::string_view);
  };
  const Setter setters[] = {{"data", pel3dll::SetDataPath},
                            {"report", pel3dll::SetRepPath},
                            {"definitions", pel3dll::SetRptPath},
                            {"temp", pel3dll::SetTempPath},
                            {"attachments", pel3dll::SetAttPath}};
  for (const Setter& s : setters) {
    std::string first = std::string("/srv/") + s.name + "/";
    EXPECT_EQ(s.set(first), first) << s.name;
    EXPECT_EQ(s.set(""), first) << s.name << ": an empty text only reads";
    EXPECT_EQ(s.set("   "), first) << s.name << ": blanks count as empty";
    // A default string_view has a null data pointer, unlike the "" above, and has to be treated
    // the same.
    EXPECT_EQ(s.set({}), first) << s.name << ": an absent text only reads";
    EXPECT_EQ(s.set("/other/"), "/other/") << s.name << ": a new folder replaces";
  }
  // The loop leaves all five settings at /other/, and they stay so for tests that run later in
  // this process.
  EXPECT_EQ(pel3dll::SetDataPath(""), "/other/");
  EXPECT_EQ(pel3dll::SetRepPath(""), "/other/");
}

TEST(PathUtilities, ExtractFileNameAndCreateFilePath) {
  struct Case {
    const char* path;
    const char* name;
  };
  // A path that ends in a separator has no file name after it and comes back whole, not empty.
  // Both kinds of separator count, whatever the platform.
  const Case names[] = {{"F:\\Data\\clients.dbf", "clients.dbf"},
                        {"/srv/data/clients.dbf", "clients.dbf"},
                        {"/srv/data/", "/srv/data/"},
                        {"F:\\Data\\", "F:\\Data\\"},
                        {"clients.dbf", "clients.dbf"}};
  for (const Case& c : names) EXPECT_EQ(pel3dll::SyExtractFileName(c.path), c.name) << c.path;

  TempFolder folder;
  std::string made = folder.path() + "/docs";
  // Blanks are trimmed from both arguments before the join, and the folder is created on the way,
  // as the next check shows.
  EXPECT_EQ(pel3dll::CreateFilePath(" " + made + "/ ", " a.txt "), made + "/a.txt") << "one separator at the join";
  EXPECT_TRUE(std::filesystem::is_directory(made));
  EXPECT_EQ(pel3dll::CreateFilePath(made), made + "/") << "no file name: the folder with one separator";
  EXPECT_EQ(pel3dll::CreateFilePath(made + "//sub", ""), made + "/sub/") << "doubled separators collapse";
  EXPECT_TRUE(std::filesystem::is_directory(made + "/sub"));
  // The join uses the separator the folder already has, here a backslash.
  EXPECT_EQ(pel3dll::CreateFilePath("\\\\server\\share\\x", "f.dbf"), "\\\\server\\share\\x\\f.dbf")
      << "a network path keeps its opening pair";
}

// complete tells whether PathsGet gives a list at all, and expected counts only when it does. The
// list is filled by position, in the order of the keys DD, FP, CP, RP, RD, TP, AP.
struct ParseCase {
  const char* rule;
  const char* text;
  bool complete;
  PathsList expected;
};

// A value runs from its key to whichever key comes next in the text. In "FP=/data CP=" the blank
// before CP= therefore belongs to the value, and the separator goes after it: "/data /". Line ends
// are dropped instead, so "FP=/data\r\nCP=" gives "/data/". DD= or AP= may be absent and just
// stays empty, but without CP= the whole text is refused.
const ParseCase kParseCases[] = {
    {"as the dialog writes it",
     "DD=/dict/FP=/data/CP=RP=/reports/RD=/layouts/TP=/tmp/glass/AP=/docs/",
     true,
     {"/dict/", "/data/", "", "/reports/", "/layouts/", "/tmp/glass/", "/docs/"}},
    {"Windows folders keep backslashes",
     "DD=C:\\Dict\\FP=F:\\Data\\CP=RP=F:\\Reports\\RD=F:\\Layouts\\TP=C:\\Temp\\AP=F:\\Documents\\",
     true,
     {"C:\\Dict\\", "F:\\Data\\", "", "F:\\Reports\\", "F:\\Layouts\\", "C:\\Temp\\", "F:\\Documents\\"}},
    {"a missing separator is added in the folder's own style",
     "DD=FP=/data CP=RP=F:\\Reports RD=/l TP=/t AP=/d",
     true,
     {"", "/data /", "", "F:\\Reports \\", "/l /", "/t /", "/d/"}},
    {"the line end after the last value is not part of it",
     "DD=/dict/FP=/data/CP=RP=/r/RD=/l/TP=/t/AP=/docs\r\n",
     true,
     {"/dict/", "/data/", "", "/r/", "/l/", "/t/", "/docs/"}},
    {"one key per line reads the same",
     "DD=/dict\r\nFP=/data\r\nCP=\r\nRP=/r\r\nRD=/l\r\nTP=/t\r\nAP=/docs\r\n",
     true,
     {"/dict/", "/data/", "", "/r/", "/l/", "/t/", "/docs/"}},
    {"keys out of order still bound each value",
     "TP=/t/FP=/data/RD=/l/CP=RP=/r/",
     true,
     {"", "/data/", "", "/r/", "/l/", "/t/", ""}},
    {"without AP= the attachments are not set",
     "DD=/d/FP=/data/CP=RP=/r/RD=/l/TP=/t/",
     true,
     {"/d/", "/data/", "", "/r/", "/l/", "/t/", ""}},
    {"without DD= the dictionary is not set",
     "FP=/data/CP=RP=/r/RD=/l/TP=/t/AP=/a/",
     true,
     {"", "/data/", "", "/r/", "/l/", "/t/", "/a/"}},
    {"empty values are not set", "DD=FP=CP=RP=RD=TP=AP=", true, {"", "", "", "", "", "", ""}},
    {"a damaged file without CP=", "DD=/d/FP=/data/RP=/r/RD=/l/TP=/t/AP=/a/", false, {}},
    {"lower-case keys are no keys", "fp=/data/cp=rp=/r/rd=/l/tp=/t/", false, {}},
    {"an empty file", "", false, {}},
    {"binary noise", "\x01\x02\xff=FP", false, {}},
};

TEST(PathsFile, ParsesEveryShapeOfFile) {
  for (const ParseCase& c : kParseCases) {
    std::optional<PathsList> got = pel3dll::PathsGet(c.text);
    ASSERT_EQ(got.has_value(), c.complete) << c.rule;
    // A refused text has no list to compare, and reading got here would be undefined.
    if (!got) continue;
    const PathsList& e = c.expected;
    EXPECT_EQ(got->dictionary, e.dictionary) << c.rule;
    EXPECT_EQ(got->data, e.data) << c.rule;
    EXPECT_EQ(got->common, e.common) << c.rule;
    EXPECT_EQ(got->reportData, e.reportData) << c.rule;
    EXPECT_EQ(got->reportDefinitions, e.reportDefinitions) << c.rule;
    EXPECT_EQ(got->temp, e.temp) << c.rule;
    EXPECT_EQ(got->attachments, e.attachments) << c.rule;
  }
}

TEST(PathsFile, LongPathsAreReadWhole) {
  // Each folder is 302 characters long. Five of them and seven keys of three characters make a
  // text of 1,531, and the last value coming back whole shows that nothing before it was cut.
  std::string deep = "/" + std::string(300, 'd') + "/";
  std::string text = "DD=FP=" + deep + "CP=RP=" + deep + "RD=" + deep + "TP=" + deep + "AP=" + deep;
  ASSERT_GT(text.size(), 1000u);
  std::optional<PathsList> got = pel3dll::PathsGet(text);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->attachments, deep);
}

TEST(PathsFile, WrittenFileReadsBackAndApplies) {
  TempFolder folder;
  LogCapture log(folder);
  const std::string f = folder.path();
  for (const char* sub : {"/data", "/rep", "/layouts", "/tmp/g", "/docs"}) std::filesystem::create_directories(f + sub);
  // The folders come in mixed shapes, some without the closing separator and one with trailing
  // blanks, so the write has to bring them all to one form.
  PathsList list{"/dict", f + "/data  ", "", f + "/rep/", f + "/layouts/", f + "/tmp/g", f + "/docs/"};
  std::string file = folder.file("glass.ini");
  xbase::Status s = pel3dll::PathsPut(file, list);
  ASSERT_TRUE(s.ok()) << s.message();
  EXPECT_EQ(ReadFile(file),
            "DD=/dict/FP=" + f + "/data/CP=RP=" + f + "/rep/RD=" + f + "/layouts/TP=" + f + "/tmp/g/AP=" + f + "/docs/")
      << "one line, no line end, trailing blanks dropped, separators added";
  // Nothing may be left beside the file under its name with .new added once the write has
  // succeeded.
  EXPECT_FALSE(std::filesystem::exists(file + ".new"));

  ASSERT_TRUE(pel3dll::WebPaths(folder.file("GLASS.INI"))) << "the name's letter case does not matter";
  // Called without an argument, a setter only reads.
  EXPECT_EQ(pel3dll::SetDataPath(), f + "/data/");
  EXPECT_EQ(pel3dll::SetRepPath(), f + "/rep/");
  EXPECT_EQ(pel3dll::SetRptPath(), f + "/layouts/");
  EXPECT_EQ(pel3dll::SetTempPath(), f + "/tmp/g/");
  EXPECT_EQ(pel3dll::SetAttPath(), f + "/docs/");
  // The test makes no /dict folder, and still no line about it is expected in the log.
  EXPECT_TRUE(log.lines().empty());
}

// The setup tool's file is for a person to read too: one setting a line,
// read back as the one-line form is.
TEST(PathsFile, ALinePerSettingReadsBackAsTheOneLineForm) {
  TempFolder folder;
  LogCapture log(folder);
  const std::string f = folder.path();
  for (const char* sub : {"/data", "/rep", "/layouts", "/tmp", "/docs"}) std::filesystem::create_directories(f + sub);
  PathsList list{f + "/data", f + "/data", "", f + "/rep", f + "/layouts", f + "/tmp", f + "/docs"};
  std::string file = folder.file("glass.ini");
  // The third argument asks for one setting per line, each ended by a carriage return and a line
  // feed, the last one too.
  ASSERT_TRUE(pel3dll::PathsPut(file, list, true).ok());
  // The empty CP= still gets its line: PathsGet refuses a text without that key, so leaving it out
  // would make the file useless.
  EXPECT_EQ(ReadFile(file), "DD=" + f + "/data/\r\nFP=" + f + "/data/\r\nCP=\r\nRP=" + f + "/rep/\r\nRD=" + f +
                                "/layouts/\r\nTP=" + f + "/tmp/\r\nAP=" + f + "/docs/\r\n");
  std::optional<PathsList> got = pel3dll::PathsGet(ReadFile(file));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->data, f + "/data/");
  EXPECT_EQ(got->common, "");
  EXPECT_EQ(got->attachments, f + "/docs/") << "the last line's end is no part of the folder";
  ASSERT_TRUE(pel3dll::WebPaths(file));
  EXPECT_EQ(pel3dll::SetDataPath(), f + "/data/");
  EXPECT_EQ(pel3dll::SetTempPath(), f + "/tmp/");
}

// "FP=data/" means the folder beside the paths file, whatever the current
// folder is when the tables open; start-up changes it to the report folder.
TEST(PathsFile, RelativeFoldersAreTakenBesideThePathsFile) {
  TempFolder folder;
  LogCapture log(folder);
  const std::string f = folder.path();
  for (const char* sub : {"/glass/data", "/glass/data/reports", "/shared/layouts", "/glass/temp", "/glass/docs"})
    std::filesystem::create_directories(f + sub);
  // The file mixes a plain name, a leading ./, a ../ and a backslash. All are resolved from the
  // folder of glass.ini, so ../shared/layouts/ beside glass/glass.ini becomes shared/layouts/ with
  // no dots left.
  folder.write("glass/glass.ini", "DD=FP=data/CP=RP=./data/reports/RD=../shared/layouts/TP=temp\\AP=docs");
  std::filesystem::path before = std::filesystem::current_path();
  // The shared folder holds layouts but no data. If relative names were looked up in the current
  // folder, the data folder would be missing and WebPaths would fail.
  std::filesystem::current_path(f + "/shared");
  EXPECT_TRUE(pel3dll::WebPaths(f + "/glass/glass.ini"));
  // The current folder belongs to the whole process. WebPaths is checked with EXPECT and not
  // ASSERT above so that this line runs even when the check fails.
  std::filesystem::current_path(before);
  EXPECT_EQ(pel3dll::SetDataPath(), f + "/glass/data/");
  EXPECT_EQ(pel3dll::SetRepPath(), f + "/glass/data/reports/");
  EXPECT_EQ(pel3dll::SetRptPath(), f + "/shared/layouts/");
  EXPECT_EQ(pel3dll::SetTempPath(), f + "/glass/temp/");
  EXPECT_EQ(pel3dll::SetAttPath(), f + "/glass/docs/");
  EXPECT_TRUE(log.lines().empty());
}

TEST(PathsFile, AFolderThatIsNotThereIsRefusedByName) {
  TempFolder folder;
  LogCapture log(folder);
  const std::string f = folder.path();
  std::filesystem::create_directories(f + "/data");
  // Known values go in first, so a refused folder shows as a setting that did not change. The
  // setters take them although the test makes no /kept folder.
  pel3dll::SetDataPath("/kept/data/");
  pel3dll::SetRepPath("/kept/reports/");
  folder.write("glass.ini", "DD=FP=data/CP=RP=reports/RD=TP=AP=");
  EXPECT_TRUE(pel3dll::WebPaths(folder.file("glass.ini"))) << "the data folder is there";
  EXPECT_EQ(pel3dll::SetDataPath(), f + "/data/");
  EXPECT_EQ(pel3dll::SetRepPath(), "/kept/reports/") << "refused, not applied";
  // The line names the folder as resolved and then the text as the file has it, so a wrong
  // relative name can be traced to its key.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Report Data Folder " + f + "/reports/ (RP=reports/ In " + f +
                                                  "/glass.ini) Does Not Exist"});

  // A missing report folder only costs that one setting, but a missing data folder fails the whole
  // call. The data folder from the first file stays in force.
  folder.write("gone.ini", "DD=FP=/no/such/data/CP=RP=RD=TP=AP=");
  EXPECT_FALSE(pel3dll::WebPaths(folder.file("gone.ini"))) << "no use without its data folder";
  EXPECT_EQ(pel3dll::SetDataPath(), f + "/data/");
  // LoadPaths reports the same failure as a status, with a code and a message for the caller.
  xbase::Status s = pel3dll::LoadPaths(folder.file("gone.ini"));
  EXPECT_EQ(s.code(), xbase::Code::kNotFound);
  EXPECT_EQ(s.message(), "Data Folder /no/such/data/ (FP=/no/such/data/ In " + f + "/gone.ini) Does Not Exist");
}

TEST(PathsFile, DamagedOrEmptyValuesLeaveTheSettings) {
  TempFolder folder;
  LogCapture log(folder);
  pel3dll::SetDataPath("/kept/data/");
  pel3dll::SetAttPath("/kept/docs/");
  folder.write("glass.ini", "DD=FP=\r\nCP=RP=RD=TP=AP=\r\n");
  EXPECT_TRUE(pel3dll::WebPaths(folder.file("glass.ini")));
  EXPECT_EQ(pel3dll::SetDataPath(), "/kept/data/") << "an empty value is not set";
  // There is no CP= here, so PathsGet gives no list and even the well-formed FP= is not applied.
  // The call still succeeds and logs nothing, so its result alone does not tell that the settings
  // changed.
  folder.write("damaged.ini", "FP=/new/data/RP=/r/");
  EXPECT_TRUE(pel3dll::WebPaths(folder.file("damaged.ini"))) << "read, but nothing to apply";
  EXPECT_EQ(pel3dll::SetDataPath(), "/kept/data/");
  EXPECT_EQ(pel3dll::SetAttPath(), "/kept/docs/");
  EXPECT_TRUE(log.lines().empty());
}

TEST(PathsFile, MissingFileIsLogged) {
  TempFolder folder;
  LogCapture log(folder);
  std::string missing = folder.file("glass.ini");
  EXPECT_FALSE(pel3dll::WebPaths(missing));
  EXPECT_EQ(log.lines(), std::vector<std::string>{missing + " Not Found"});
}

TEST(PathsFile, RelativeNameIsTakenInTheCurrentFolder) {
  TempFolder folder;
  LogCapture log(folder);
  std::error_code ec;
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  std::filesystem::create_directories(folder.path() + "/cwd/data");
  // DD= and AP= are left out, which still makes a complete file. FP= is absolute, so the setting
  // keeps the spelling of folder.path().
  folder.write("glass.ini", "FP=" + folder.path() + "/cwd/data/CP=RP=RD=TP=");
  EXPECT_TRUE(pel3dll::WebPaths("glass.ini"));
  EXPECT_FALSE(pel3dll::WebPaths("other.ini"));
  std::filesystem::current_path(before);
  EXPECT_EQ(pel3dll::SetDataPath(), folder.path() + "/cwd/data/");
  // A bare name is completed with the current folder, which the system reports with symbolic links
  // resolved. The expected line therefore needs the canonical form of the temporary folder.
  std::string cwd = std::filesystem::canonical(folder.path()).string();
  EXPECT_EQ(log.lines(), std::vector<std::string>{cwd + "/other.ini Not Found"});
}

TEST(PathsFile, UnwritableFolderIsReported) {
  // An empty list will do, since the write fails before its content matters. The message names the
  // file that was asked for.
  xbase::Status s = pel3dll::PathsPut("/nonexistent-folder/glass.ini", PathsList{});
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(s.message(), "Cannot create /nonexistent-folder/glass.ini");
}

}  // namespace
