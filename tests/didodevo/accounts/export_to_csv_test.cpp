// The stock and service name and reference export: the lines it writes
// (deleted records left out) and how a spreadsheet's CSV reader reads them
// back, the path it offers and trims, a path it cannot write keeping the
// dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

#include "didodevo/accounts/windows/export_to_csv.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel3dll/paths.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/platform/gui/gui_script.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::accounts {
namespace {

using didodevo::testing::AddRow;
using didodevo::testing::DataFolder;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ExportToCsv : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)guitest::App();
    xbase::SetDeletedHidden(true);
    folder_.Create(didodevo::STOCK::Description());
    folder_.Create(didodevo::SERVICE::Description());
    didodevo::STOCK s;
    AddRow(s, {{"PRODUCTREF", 12}, {"PRODUCT", std::string("6MM CLEAR, FLOAT")}, {"THICK", 6.0}});
    AddRow(s, {{"PRODUCTREF", 13}, {"PRODUCT", std::string("GONE")}});
    ASSERT_TRUE(s.goTo(2) && s.table().lockRecord() && s.table().deleteRecord() && s.table().unlock());
    didodevo::SERVICE v;
    AddRow(v, {{"SERVICEREF", 4}, {"TYPE", std::string("EDGING")}});
    temp_ = folder_.path() + "tmp/";
    std::filesystem::create_directories(temp_);
    pel3dll::SetTempPath(temp_);
  }
  void TearDown() override { xbase::SetDeletedHidden(false); }
  windows_testing::FastLocks fast_;
  windows_testing::RecordingSink sink_;
  DataFolder folder_;
  std::string temp_;
};

TEST_F(ExportToCsv, EachKindWritesItsFieldsInOrderWithoutDeletedRecords) {
  struct Case {
    ExportKind kind;
    const char* file;
    const char* lines;
    const char* told;
  } cases[] = {
      {ExportKind::kStock, "stock.csv", "\"6MM CLEAR, FLOAT\",6.00,12\r\n", "Stock Export Completed To "},
      {ExportKind::kService, "services.csv", "EDGING,4\r\n", "Services Export Completed To "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPORTTOCSV dialog(nullptr, c.kind);
    EXPECT_EQ(dialog.MPATH(), temp_ + c.file) << "the temporary folder and the kind's file";
    EXPECT_EQ(dialog.windowTitle(), "DataDialog Caption");
    dialog.MPATH("  " + temp_ + c.file + "  ");
    ASSERT_TRUE(dialog.EXPORTBUTTON());
    EXPECT_EQ(Read(temp_ + c.file), c.lines);
    EXPECT_TRUE(sink_.saw(std::string(c.told) + temp_ + c.file)) << "the path is used trimmed";
  }
}

// The fields of each line of a CSV file as a spreadsheet's reader takes
// them (comma, double quotes, Windows-1252), each row's fields joined by
// "|" (an independent reader: Python's csv module).
std::vector<std::string> ReadBack(const std::string& path) {
  const std::string command =
      "/usr/bin/python3 -c \"import csv,sys\n"
      "for row in csv.reader(open(sys.argv[1], encoding='cp1252', newline='')): print('|'.join(row))\" '" +
      path + "'";
  std::vector<std::string> rows;
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return rows;
  std::string all;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) all.append(buffer, n);
  EXPECT_EQ(::pclose(p), 0) << "the reader read the file: " << all;
  for (size_t from = 0, at; from < all.size(); from = at + 1) {
    at = all.find('\n', from);
    if (at == std::string::npos) at = all.size();
    rows.push_back(all.substr(from, at - from));
  }
  return rows;
}

// Names a spreadsheet would misread: an inch mark, an inch mark with a
// comma, a formula, an accented letter. Each line reads back as its fields,
// the name as stored, a formula kept text as the report centre keeps it.
TEST_F(ExportToCsv, EveryLineReadsBackAsItsFields) {
  struct Case {
    const char* name;
    const char* readBack;  // the name's field as read
  } cases[] = {
      {"CLEAR FLOAT 1/4\" THICK", "CLEAR FLOAT 1/4\" THICK"},
      {"6.38 LAMI 1/4\", GREY", "6.38 LAMI 1/4\", GREY"},
      {"=1+1", "'=1+1"},
      {"+61 GREY", "'+61 GREY"},
      {"-5 BRONZE", "'-5 BRONZE"},
      {"@SUM(A1:A2)", "'@SUM(A1:A2)"},
      {"CLÉAR FLOAT", "CLÉAR FLOAT"},
  };
  std::vector<std::string> stockWanted = {"6MM CLEAR, FLOAT|6.00|12"}, servicesWanted = {"EDGING|4"};
  double ref = 20;
  for (const Case& c : cases) {
    didodevo::STOCK s;
    AddRow(s, {{"PRODUCTREF", ref}, {"PRODUCT", std::string(c.name)}, {"THICK", 4.0}});
    didodevo::SERVICE v;
    AddRow(v, {{"SERVICEREF", ref}, {"TYPE", std::string(c.name)}});
    stockWanted.push_back(std::string(c.readBack) + "|4.00|" + runtime::NTrim(ref));
    servicesWanted.push_back(std::string(c.readBack) + "|" + runtime::NTrim(ref));
    ++ref;
  }
  for (const auto& [kind, file, wanted] : {std::tuple{ExportKind::kStock, "stock.csv", stockWanted},
                                           std::tuple{ExportKind::kService, "services.csv", servicesWanted}}) {
    SCOPED_TRACE(file);
    EXPORTTOCSV dialog(nullptr, kind);
    ASSERT_TRUE(dialog.EXPORTBUTTON());
    // In the table's own order (services by name): compared as sets of lines.
    std::vector<std::string> got = ReadBack(temp_ + file), want = wanted;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
  }
}

// A failed export was told as completed; now its reason is told and the
// dialog stays for another path.
TEST_F(ExportToCsv, APathThatCannotBeWrittenKeepsTheDialog) {
  EXPORTTOCSV dialog(nullptr, ExportKind::kStock);
  dialog.show();
  dialog.MPATH(folder_.path() + "no such folder/x/stock.csv");
  EXPECT_FALSE(dialog.EXPORTBUTTON());
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(sink_.saw("Stock Export Completed To " + folder_.path() + "no such folder/x/stock.csv"));
  dialog.MPATH(" ");
  EXPECT_FALSE(dialog.EXPORTBUTTON());
  EXPECT_TRUE(sink_.saw("Path for Export File Must Be Entered"));
}

// An existing file is written over only when the user agrees; a folder or
// a device is never a target.
TEST_F(ExportToCsv, AnExistingFileIsAskedAboutAndOnlyAPlainFileIsWritten) {
  const std::string file = temp_ + "stock.csv";
  { std::ofstream(file) << "keep me"; }
  EXPORTTOCSV dialog(nullptr, ExportKind::kStock);
  dialog.MPATH(file);
  sink_.answer = false;
  EXPECT_FALSE(dialog.EXPORTBUTTON());
  ASSERT_EQ(sink_.questions.size(), 1u);
  EXPECT_EQ(sink_.questions[0].text, std::string(kReplaceQuestion) + file + "?");
  EXPECT_EQ(Read(file), "keep me");
  sink_.answer = true;
  EXPECT_TRUE(dialog.EXPORTBUTTON());
  EXPECT_EQ(Read(file), "\"6MM CLEAR, FLOAT\",6.00,12\r\n");
  for (const std::string& target : {temp_, std::string("/dev/null")}) {
    EXPORTTOCSV other(nullptr, ExportKind::kService);
    other.MPATH(target);
    EXPECT_FALSE(other.EXPORTBUTTON()) << target;
    EXPECT_TRUE(sink_.saw(std::string(kNotAFile) + target)) << target;
  }
}

}  // namespace
}  // namespace didodevo::accounts
