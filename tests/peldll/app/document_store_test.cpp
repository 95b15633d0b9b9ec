// The client document store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "helpers/pel3dll/paths.h"
#include "peldll/app/document_store.h"
#include "tests/peldll/app/app_fixture.h"

namespace {

namespace fs = std::filesystem;

class DocumentStore : public apptest::AppTest {
 protected:
  void SetUp() override { store_ = pel3dll::SetAttPath(); }
  std::string File(const std::string& name) {
    std::string path = data_.sub("incoming") + name;
    std::ofstream(path) << name;
    return path;
  }
  std::string store_;
};

TEST_F(DocumentStore, MakesTheClientsFoldersInOneCall) {
  const runtime::Date may = runtime::Date::FromYmd(2024, 5, 17);
  std::string folder = peldll::ClientDocumentDatePathGet("SMITHGLASS", 1042, may);
  EXPECT_EQ(folder, store_ + "S/SMITHGLA_1042/2024/May/");
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(peldll::ClientDocumentDatePathGet("SMITHGLASS", 1042, may), folder) << "a second call makes nothing new";
  EXPECT_EQ(peldll::ClientDocumentPathGet("SMITH   ", 7), store_ + "S/SMITH   _7/")
      << "a short padded name keeps its blanks";
  EXPECT_EQ(peldll::ClientDocumentPathGet("ACME", 5, "NORTHERN BRANCH", 2), store_ + "NORTHERN_2/A/ACME_5/");
  EXPECT_EQ(peldll::ClientDocumentPathGet("ACME", 5, "NORTHERN", 0), store_ + "A/ACME_5/") << "branch 0 is ignored";
  EXPECT_TRUE(peldll::ClientDocumentDatePathGet("ACME", 5, runtime::Date()).empty());
}

TEST_F(DocumentStore, NamesCannotLeaveTheStore) {
  EXPECT_EQ(peldll::ClientDocumentPathGet("../../etc", 1), store_ + "_/.._.._et_1/");
  EXPECT_EQ(peldll::ClientDocumentPathGet("A/B:C*D?", 2), store_ + "A/A_B_C_D__2/");
  EXPECT_EQ(peldll::ClientDocumentPathGet("..", 3), store_ + "_/__3/");
  for (const auto& entry : fs::recursive_directory_iterator(data_.path())) {
    EXPECT_EQ(entry.path().string().rfind(data_.path(), 0), 0u);
  }
  EXPECT_EQ(peldll::SafeFolderName("..."), "_");
  EXPECT_EQ(peldll::SafeFolderName("a\tb"), "a_b");
}

// Inside the store is decided on whole path components after the links are
// resolved: a sibling folder whose name starts with the store's is outside,
// and so is a link inside the store that leads out of it.
TEST_F(DocumentStore, InsideTheStoreByWholeComponentsAfterLinks) {
  std::string store = store_;
  while (store.size() > 1 && store.back() == '/') store.pop_back();
  const std::string sibling = store + "-old";  // "/.../att" and "/.../att-old"
  fs::create_directories(sibling);
  std::ofstream(sibling + "/secret.pdf") << "x";
  fs::create_directories(store_ + "A");
  std::ofstream(store_ + "A/plan.pdf") << "x";
  fs::create_directory_symlink(sibling, store_ + "out");
  struct Case {
    std::string path;
    bool inside;
  } cases[] = {
      {store_ + "A/plan.pdf", true},
      {store_ + "A/../A/plan.pdf", true},
      {sibling + "/secret.pdf", false},
      {store_ + "out/secret.pdf", false},
      {store_ + "../" + fs::path(sibling).filename().string() + "/secret.pdf", false},
      {store_, false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(peldll::InsideDocumentStore(c.path), c.inside) << c.path;
  EXPECT_FALSE(peldll::InsideFolder(store_ + "A/plan.pdf", "")) << "no store, nothing inside";
}

TEST_F(DocumentStore, StoresUnderAFreeName) {
  const runtime::Date date = runtime::Date::FromYmd(2024, 1, 3);
  std::vector<std::string> stored;
  for (int i = 0; i < 12; ++i) stored.push_back(peldll::ClientDocumentPut("ACME", 5, date, File("report.pdf")));
  const std::string folder = store_ + "A/ACME_5/2024/Jan/";
  EXPECT_EQ(stored[0], folder + "report.pdf");
  EXPECT_EQ(stored[1], folder + "report_1.pdf");
  EXPECT_EQ(stored[2], folder + "report_2.pdf");
  EXPECT_EQ(stored[10], folder + "report_10.pdf");
  EXPECT_EQ(stored[11], folder + "report_11.pdf");
  EXPECT_FALSE(fs::exists(data_.path() + "incoming/report.pdf")) << "moved, not copied";
  peldll::ClientDocumentPut("ACME", 5, date, File("scan"));
  EXPECT_EQ(peldll::ClientDocumentPut("ACME", 5, date, File("scan")), folder + "scan_1");
}

// A document moved into the store takes the store's mode, its owner's and
// group's only, whatever its source's was.
TEST_F(DocumentStore, AStoredDocumentTakesTheStoresModeNotItsSources) {
  const runtime::Date date = runtime::Date::FromYmd(2024, 1, 3);
  for (const fs::perms source : {fs::perms(0644), fs::perms(0664), fs::perms(0600)}) {
    SCOPED_TRACE(static_cast<int>(source));
    const std::string file = File("mode.pdf");
    fs::permissions(file, source);
    const std::string stored = peldll::ClientDocumentPut("ACME", 5, date, file);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(fs::status(stored).permissions() & fs::perms::all, fs::perms(0660));
  }
}

TEST_F(DocumentStore, AFailedMoveReturnsNothingAndKeepsTheFile) {
  auto& sink = Record();
  EXPECT_TRUE(peldll::ClientDocumentPut("ACME", 5, runtime::Date(), File("x.pdf")).empty());
  EXPECT_TRUE(fs::exists(data_.path() + "incoming/x.pdf")) << "no date: left where it is";
  const std::string missing = data_.path() + "incoming/none.pdf";
  EXPECT_TRUE(peldll::ClientDocumentPut("ACME", 5, runtime::Date::Today(), missing).empty());
  EXPECT_EQ(sink.texts(), std::vector<std::string>{"Could Not Copy : " + missing});
}

TEST_F(DocumentStore, AFolderThatCannotBeMadeIsWarned) {
  std::ofstream(store_ + "A") << "a file where the letter folder goes";
  auto& sink = Record();
  EXPECT_EQ(peldll::ClientDocumentPathGet("ACME", 5), store_);
  ASSERT_EQ(sink.texts().size(), 1u);
  EXPECT_EQ(sink.texts()[0].rfind("Could Not Create Letter Directory : " + store_ + "A/.  Dos Error : ", 0), 0u);
}

TEST_F(DocumentStore, HelpersBuildFolderNames) {
  EXPECT_EQ(peldll::AttDirName("  Smith & Sons ", 12), "Smith  Sons 12");
  EXPECT_EQ(peldll::AttDirName("A.B;C", 3, " Jobs ", 9), "ABC 3\\Jobs\\9");
  EXPECT_EQ(peldll::AttDirMake({"one", "two"}), store_ + "one/two/");
  EXPECT_TRUE(fs::is_directory(store_ + "one/two"));
}

}  // namespace
