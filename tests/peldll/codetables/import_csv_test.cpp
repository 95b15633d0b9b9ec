// The CSV import window through the real dialog: loading, column mapping,
// logical values, the lock and the rights.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "peldll/codetables/csv_values.h"
#include "peldll/codetables/import_csv.h"
#include "peldll/tables/report_server.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/mem_table.h"
#include "tests/peldll/tables/table_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace {

using namespace windows_testing;
using peldll::ImportCSV;

constexpr int kName = 2, kAmount = 3, kActive = 5;  // field positions of the clients

class CsvImport : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_TRUE(peldll::MakeTemplate(peldll::impcsv::Description(), folders_.work).ok());
    path_ = folders_.data + "clients.dbf";
    grid_testing::WriteDbf(path_, grid_testing::ClientFields(), 0, grid_testing::ClientRows(0));
    target_ = grid_testing::OpenShared(path_);
  }
  // Loads text, deletes the heading and maps column n to fields[n - 1].
  void LoadAndMap(ImportCSV& w, const std::string& text, const std::vector<int>& fields) {
    ASSERT_TRUE(w.Populate(folders_.Write("in.csv", text)));
    w.oGrid->goTop();
    w.DeleteRecord();
    for (size_t n = 1; n <= fields.size(); ++n) {
      w.oGrid->setCurrentColumn(static_cast<int>(n));
      ASSERT_TRUE(w.AssignField(fields[n - 1]));
    }
  }
  std::vector<std::string> Stored() {
    std::vector<std::string> rows;
    auto t = grid_testing::OpenShared(path_);
    for (t->goTop(); !t->eof(); t->skip(1)) {
      rows.push_back(runtime::Trim(t->fieldGet("NAME").text()) + " " +
                     runtime::NTrim(t->fieldGet("AMOUNT").number()) + " " + (t->fieldGet("ACTIVE").logic() ? "T" : "F"));
    }
    return rows;
  }

  peldll::testing::TableFolders folders_;
  std::string path_;
  std::unique_ptr<xbase::Table> target_;
  RecordingSink sink_;
  FastLocks locks_;
};

TEST_F(CsvImport, MapsColumnsConvertsLogicalsAndSavesOnce) {
  ImportCSV w(nullptr, target_.get(), peldll::kImportRight);
  w.show();
  LoadAndMap(w, "Active,Name,Amount\r\nyes,SMITH,12.5\r\nF,JONES,3\r\n1,BROWN,0\r\nfalse,GREEN,1\r\n",
             {kActive, kName, kAmount});
  EXPECT_EQ(w.Assignment("FLD02"), kName);
  EXPECT_EQ(w.oGrid->getOpenColumn(2)->caption(), "NAME");
  ASSERT_TRUE(w.SaveButton());
  EXPECT_EQ(Stored(), (std::vector<std::string>{"SMITH 12.50 T", "JONES 3 F", "BROWN 0 T", "GREEN 1 F"}));
  EXPECT_TRUE(sink_.saw("Saved! 4 Records"));
  EXPECT_FALSE(w.saveButton->isEnabled()) << "the same rows are not appended twice";
}

TEST_F(CsvImport, AnUnknownLogicalIsReportedAndNothingIsSaved) {
  ImportCSV w(nullptr, target_.get(), peldll::kImportRight);
  LoadAndMap(w, "Name,Active\r\nSMITH,T\r\nJONES,not\r\n", {kName, kActive});
  EXPECT_FALSE(w.SaveButton());
  ASSERT_EQ(sink_.boxes.size(), 1u);
  EXPECT_EQ(sink_.boxes[0].text, "Nothing Saved:\nRow 2, ACTIVE: \"not\" Is Not A Logical Value");
  EXPECT_TRUE(Stored().empty());
  EXPECT_FALSE(sink_.saw("Saved! 2 Records"));
}

TEST_F(CsvImport, LogicalWords) {
  const std::pair<const char*, std::optional<bool>> cases[] = {
      {"T", true},  {"true", true},   {"Y", true},  {"yes", true},       {" 1 ", true},
      {"F", false}, {"FALSE", false}, {"n", false}, {"No", false},       {"0", false},
      {"", false},  {"not", std::nullopt}, {"ja", std::nullopt}, {"2", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(peldll::ParseLogical(text), expected) << text;
}

TEST_F(CsvImport, EmptyColumnsAreLeftOutAndAFileIsNeededFirst) {
  ImportCSV w(nullptr, target_.get(), peldll::kImportRight);
  EXPECT_FALSE(w.AssignField(kName));
  EXPECT_TRUE(sink_.saw("CSV File Must Be Loaded To Assign Fields"));
  EXPECT_FALSE(w.Populate(""));
  EXPECT_TRUE(sink_.saw("Please Select A File To Import"));
  EXPECT_FALSE(w.saveButton->isEnabled());
  ASSERT_TRUE(w.Populate(folders_.Write("gap.csv", "a,,c\r\nd,,f\r\n")));
  ASSERT_EQ(w.oGrid->openColumnCount(), 2);
  EXPECT_EQ(w.oGrid->getOpenColumn(2)->name(), "FLD03");
  EXPECT_TRUE(w.saveButton->isEnabled());
}

TEST_F(CsvImport, ATargetLockedElsewhereGetsNothing) {
  ImportCSV w(nullptr, target_.get(), peldll::kImportRight);
  LoadAndMap(w, "h\r\nSMITH\r\n", {kName});
  auto other = grid_testing::OpenShared(path_);
  ASSERT_TRUE(other->lockFile());
  EXPECT_FALSE(w.SaveButton());
  EXPECT_TRUE(sink_.saw("Unable to Lock File - File : CLIENTS is Already in Use - Please Try Again"));
  other->unlock();
  EXPECT_TRUE(Stored().empty());
  EXPECT_TRUE(w.saveButton->isEnabled());
}

TEST_F(CsvImport, TheImportNeedsTheUtilitiesRight) {
  ImportCSV w(nullptr, target_.get(), 0);
  EXPECT_FALSE(w.allowed());
  EXPECT_TRUE(sink_.saw("You Are Not Allowed To Import Into CLIENTS"));
  EXPECT_FALSE(w.Populate(folders_.Write("in.csv", "a\r\n")));
  xbase::MemTable secured({{"USERID", 'C', 10, 0}, {"PASSWORD", 'C', 60, 0}});
  EXPECT_FALSE(peldll::ImportAllowed(peldll::kImportRight, "STAFF", secured));
  EXPECT_FALSE(peldll::ImportAllowed(peldll::kImportRight, "SECMEN", *target_));
  EXPECT_TRUE(peldll::ImportAllowed(peldll::kImportRight, "CLIENTS", *target_));
}

}  // namespace
