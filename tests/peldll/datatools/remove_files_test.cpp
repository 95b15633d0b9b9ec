// Removal of aged files: the cut-off day kept, deeper folders walked and
// kept, links neither followed nor removed, hidden files left, the list
// confirmed first, the client document store only when asked, and the
// root or a missing setting refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTest>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "helpers/pel3dll/paths.h"
#include "peldll/datatools/remove_files.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace peldll;

// A file last written days before now.
void Aged(const fs::path& p, int days) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
  const time_t when = std::time(nullptr) - days * 86400L;
  struct utimbuf t {
    when, when
  };
  ASSERT_EQ(::utime(p.c_str(), &t), 0);
}

class Removal : public testing::Test {
 protected:
  void SetUp() override {
    windows_testing::App();
    temp = fs::path(folder.path()) / "temp";
    att = fs::path(folder.path()) / "att";
    outside = fs::path(folder.path()) / "outside";
    Aged(temp / "old.pdf", 5);
    Aged(temp / "today.pdf", 0);
    Aged(temp / "a" / "b" / "deep.txt", 3);
    Aged(temp / ".hidden", 9);
    Aged(outside / "precious.doc", 40);
    fs::create_directory_symlink(outside, temp / "link");
    fs::create_symlink(outside / "precious.doc", temp / "file-link");
    Aged(att / "S" / "SMITH_1" / "2010" / "Jan" / "quote.pdf", 4000);
    Aged(att / "S" / "SMITH_1" / "2024" / "Jan" / "order.pdf", 10);
    savedTemp = pel3dll::SetTempPath();
    savedAtt = pel3dll::SetAttPath();
    pel3dll::SetTempPath(temp.string() + "/");
    pel3dll::SetAttPath(att.string() + "/");
  }
  void TearDown() override {
    pel3dll::SetTempPath(savedTemp.empty() ? "/tmp/" : savedTemp);
    pel3dll::SetAttPath(savedAtt.empty() ? "/tmp/" : savedAtt);
  }

  glass_testing::TempFolder folder;
  fs::path temp, att, outside;
  std::string savedTemp, savedAtt;
};

TEST_F(Removal, AgedFilesBelowTheFolderOnly) {
  const runtime::Date yesterday = runtime::Date::Today().addDays(-1);
  std::vector<std::string> files = AgedFiles(temp.string(), yesterday);
  for (std::string& f : files) f = fs::relative(f, fs::canonical(temp)).string();
  EXPECT_EQ(files, (std::vector<std::string>{"a/b/deep.txt", "old.pdf"}));
  EXPECT_TRUE(RemoveAgedFiles({(outside / "missing").string()}).front().starts_with("Cannot Delete "));
}

TEST_F(Removal, FoldersThatMayNotBeWalked) {
  EXPECT_FALSE(CheckRemovalFolder("").ok());
  EXPECT_FALSE(CheckRemovalFolder("\\").ok());
  EXPECT_FALSE(CheckRemovalFolder("/").ok());
  EXPECT_EQ(CheckRemovalFolder("/").message(), "The Folder Is Not Set");
  EXPECT_EQ(CheckRemovalFolder("/proc").message(), "The Folder /proc Is A Whole Drive");
  EXPECT_FALSE(CheckRemovalFolder((temp / "nowhere").string()).ok());
  EXPECT_TRUE(CheckRemovalFolder(temp.string()).ok());
  EXPECT_TRUE(AgedFiles("/", runtime::Date::Today()).empty());
}

TEST_F(Removal, ConfirmedListThenTheDocumentStoreOnlyWhenAsked) {
  windows_testing::RecordingSink sink;
  {
    RemoveFiles d(nullptr, runtime::Date::FromYmd(2024, 2, 29));
    EXPECT_EQ(d.mAttDate()->date(), QDate(2017, 2, 28));
    EXPECT_EQ(d.mTempDate()->date(), QDate::currentDate().addDays(-1));
    sink.answer = false;  // the list is declined: nothing goes
    QTest::mouseClick(d.findChild<QPushButton*>("RemoveButton"), Qt::LeftButton);
    ASSERT_EQ(sink.questions.size(), 1u);
    EXPECT_NE(sink.questions[0].text.find("2 Temporary Report Files Last Written Before"), std::string::npos);
    EXPECT_TRUE(fs::exists(temp / "old.pdf"));
  }
  sink.answer = true;
  sink.questions.clear();
  {
    RemoveFiles d(nullptr);
    QTest::mouseClick(d.findChild<QPushButton*>("RemoveButton"), Qt::LeftButton);
  }
  EXPECT_EQ(sink.questions.size(), 1u) << "the document store was not asked";
  EXPECT_FALSE(fs::exists(temp / "old.pdf"));
  EXPECT_FALSE(fs::exists(temp / "a" / "b" / "deep.txt"));
  EXPECT_TRUE(fs::is_directory(temp / "a" / "b")) << "folders stay";
  EXPECT_TRUE(fs::exists(temp / "today.pdf"));
  EXPECT_TRUE(fs::exists(temp / ".hidden"));
  EXPECT_TRUE(fs::exists(outside / "precious.doc")) << "links are not followed";
  EXPECT_TRUE(fs::is_symlink(temp / "file-link"));
  EXPECT_TRUE(fs::exists(att / "S" / "SMITH_1" / "2010" / "Jan" / "quote.pdf"));
  EXPECT_TRUE(sink.saw("Available Tempory Files Removed"));
  {
    RemoveFiles d(nullptr, runtime::Date::Today());
    d.AttachedBox()->setChecked(true);
    QTest::mouseClick(d.findChild<QPushButton*>("RemoveButton"), Qt::LeftButton);
  }
  EXPECT_FALSE(fs::exists(att / "S" / "SMITH_1" / "2010" / "Jan" / "quote.pdf"));
  EXPECT_TRUE(fs::exists(att / "S" / "SMITH_1" / "2024" / "Jan" / "order.pdf"));
}

TEST_F(Removal, AMissingAttachedFilesSettingIsRefused) {
  windows_testing::RecordingSink sink;
  pel3dll::SetAttPath("/");
  RemoveFiles d(nullptr);
  d.AttachedBox()->setChecked(true);
  QTest::mouseClick(d.findChild<QPushButton*>("RemoveButton"), Qt::LeftButton);
  EXPECT_TRUE(sink.saw("Client Documents: The Folder Is Not Set - Nothing Removed There"));
}

}  // namespace
