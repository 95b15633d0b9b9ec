// The stock and service name and reference export: the lines it writes
// (deleted records left out), the path it offers and trims, a path it cannot
// write keeping the dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "didodevo/accounts/windows/export_to_csv.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel3dll/paths.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/platform/gui/gui_script.h"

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
      {ExportKind::kStock, "stock.csv", "\"6MM CLEAR, FLOAT\",6.00,12\r\n\x1A", "Stock Export Completed To "},
      {ExportKind::kService, "services.csv", "\"EDGING\",4\r\n\x1A", "Services Export Completed To "},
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
  EXPECT_EQ(Read(file), "\"6MM CLEAR, FLOAT\",6.00,12\r\n\x1A");
  for (const std::string& target : {temp_, std::string("/dev/null")}) {
    EXPORTTOCSV other(nullptr, ExportKind::kService);
    other.MPATH(target);
    EXPECT_FALSE(other.EXPORTBUTTON()) << target;
    EXPECT_TRUE(sink_.saw(std::string(kNotAFile) + target)) << target;
  }
}

}  // namespace
}  // namespace didodevo::accounts
