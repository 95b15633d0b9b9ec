// The universal stock conversion on a data folder: the codes of the
// dependent files and then of the masters replaced by the universal codes
// (templates and records without one keep theirs), a second run changing
// nothing; refused with nothing changed when two records would share a
// code, a file holding codes is left out, or a file is held elsewhere; and
// a run killed halfway finished by the next one without converting a code
// twice. Then the window from its list.
#include "didodevo/stock/universal_conversion.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

#include "didodevo/data/services/service.h"
#include "didodevo/stock/windows/conversion_window.h"
#include "didodevo/data/settings/security_word.h"
#include "peldll/app/corvan_app_base.h"
#include "tests/didodevo/stock/stock_fixture.h"

namespace didodevo::stock {
namespace {

using namespace stock_testing;

// Every test starts from the records SetUp writes, runs the conversion, then compares whole
// columns with ExpectUnchanged or ExpectConverted. Those two hold the expected codes for exactly
// these records, so a row added to SetUp must be added to both.
class UniversalConversion : public ::testing::Test {
 protected:
  // Expected maps: stock 3 to 50 and 50 to 70, service 4 to 40, size 11 to 1011. DELIVERY.DBF has
  // one row for each kind of stock item: two that convert, the template 6 and the uncoded 8. A
  // single column comparison therefore covers all four outcomes.
  void SetUp() override {
    data_.folder().Create(didodevo::SERVICE::Description());
    // Item 3 becomes 50, item 50 becomes 70 (a chain: converting a code
    // twice shows), the template 6 and item 8 without a code keep theirs.
    data_.AddStock({{"PRODUCTREF", 3.0}, {"TYPE", 1.0}, {"CORVANREF", 50.0}});
    data_.AddStock({{"PRODUCTREF", 50.0}, {"TYPE", 1.0}, {"CORVANREF", 70.0}});
    data_.AddStock({{"PRODUCTREF", 6.0}, {"TYPE", 6.0}, {"CORVANREF", 90.0}});
    data_.AddStock({{"PRODUCTREF", 8.0}, {"TYPE", 2.0}});
    data_.AddTo("SERVICE.DBF", {{"SERVICEREF", 4.0}, {"CORVANREF", 40.0}});
    data_.AddTo("SERVICE.DBF", {{"SERVICEREF", 5.0}});
    // The size carries two codes that change: its own ITEMCODE, from its own CORVANREF, and the
    // PRODUCTREF of its item, from the stock record.
    data_.AddTo("PRODUCT2.dbf", {{"PRODUCTREF", 3.0}, {"ITEMCODE", 11.0}, {"CORVANREF", 1011.0}});
    for (double ref : {3.0, 50.0, 6.0, 8.0}) data_.AddTo("DELIVERY.DBF", {{"ORDER", 1.0}, {"PRODUCTREF", ref}});
    data_.AddTo("CONSTRUC.DBF", {{"PRODUCTREF", 3.0}, {"P2REF", 3.0}});
    data_.AddTo("CONSTRUC.DBF", {{"PRODUCTREF", 50.0}, {"P2REF", 0.0}});
    data_.AddTo("Store.dbf", {{"PRODUCTREF", 3.0}, {"ITEMCODE", 11.0}, {"QUANTITY", 2.0}});
  }
  std::string Folder() const { return data_.folder().path(); }
  // Reads by record number, not through an index, so values come back in the order SetUp added
  // them whatever their new codes are. The table is local and gone on return, since a data file
  // still open makes the next run refuse.
  std::vector<double> Column(const std::string& file, const char* field) {
    xbase::Table t;
    EXPECT_TRUE(t.open(Folder() + file).ok()) << file;
    std::vector<double> values;
    for (uint32_t r = 1; r <= t.recCount(); ++r) {
      t.goTo(r);
      values.push_back(Num(t, field));
    }
    return values;
  }
  // An empty choice means every file, so this helper cannot ask for a run with nothing chosen; the
  // window test covers that through ClearButton. The flags match the files by position.
  ConversionOutcome Run(const std::vector<ConversionFile>& files, std::vector<bool> chosen = {}) {
    if (chosen.empty()) chosen.assign(files.size(), true);
    return ConvertToUniversal(Folder(), files, chosen);
  }
  bool Journal() const { return std::filesystem::exists(Folder() + kConversionJournal); }
  // Also checks that a refused run leaves no journal, which a later run would otherwise take for
  // one to be finished.
  void ExpectUnchanged() {
    EXPECT_EQ(Column("DELIVERY.DBF", "PRODUCTREF"), (std::vector<double>{3, 50, 6, 8}));
    std::vector<double> stock = Column("STOCK.DBF", "PRODUCTREF");
    // Only the first four stock records are compared, because the refusal test appends a fifth.
    // Were records missing, resize would fill up with zeros and the comparison would still fail.
    stock.resize(4);
    EXPECT_EQ(stock, (std::vector<double>{3, 50, 6, 8}));
    EXPECT_EQ(Column("PRODUCT2.dbf", "PRODUCTREF"), (std::vector<double>{3}));
    EXPECT_EQ(Column("Store.dbf", "ITEMCODE"), (std::vector<double>{11}));
    EXPECT_FALSE(Journal());
  }
  // The chain shows a double conversion: the DELIVERY.DBF row of item 3 must read 50, and would
  // read 70 if its new code were looked up again. 90 must not turn up in any PRODUCTREF, as it
  // belongs to the template.
  void ExpectConverted() {
    EXPECT_EQ(Column("DELIVERY.DBF", "PRODUCTREF"), (std::vector<double>{50, 70, 6, 8}));
    EXPECT_EQ(Column("CONSTRUC.DBF", "PRODUCTREF"), (std::vector<double>{50, 70}));
    EXPECT_EQ(Column("Store.dbf", "PRODUCTREF"), (std::vector<double>{50}));
    EXPECT_EQ(Column("Store.dbf", "ITEMCODE"), (std::vector<double>{1011}));
    EXPECT_EQ(Column("PRODUCT2.dbf", "PRODUCTREF"), (std::vector<double>{50})) << "the size follows its item";
    EXPECT_EQ(Column("PRODUCT2.dbf", "ITEMCODE"), (std::vector<double>{1011}));
    EXPECT_EQ(Column("STOCK.DBF", "PRODUCTREF"), (std::vector<double>{50, 70, 6, 8})) << "template and uncoded kept";
    EXPECT_EQ(Column("STOCK.DBF", "CORVANREF"), (std::vector<double>{50, 70, 90, 0})) << "the universal codes stay";
    EXPECT_EQ(Column("SERVICE.DBF", "SERVICEREF"), (std::vector<double>{40, 5}));
    EXPECT_FALSE(Journal()) << "a finished run leaves no journal";
  }

  StockFolder data_;
  windows_testing::RecordingSink sink_;
};

TEST_F(UniversalConversion, TheFilesAreTheDependentsTheMastersExcluded) {
  QStringList titles;
  for (const ConversionFile& f : ConversionFiles(Folder())) titles << QString::fromStdString(f.title);
  EXPECT_TRUE(titles.contains("DELIVERY.DBF") && titles.contains("CONSTRUC.DBF", Qt::CaseInsensitive) &&
              titles.contains("Store.dbf"));
  EXPECT_FALSE(titles.contains("STOCK.DBF") || titles.contains("PRODUCT2.dbf") || titles.contains("GCP.DBF"));
  // Each master is listed under the title Excluded in place of its file name, hence the count
  // beside the missing names above.
  EXPECT_EQ(titles.count("Excluded"), 5) << "stock, sizes, services, settings, glass";
  EXPECT_FALSE(titles.contains("USERS.DBF")) << "no code in it";
}

TEST_F(UniversalConversion, EveryCodeIsReplacedOnceAndASecondRunChangesNothing) {
  const auto files = ConversionFiles(Folder());
  const ConversionOutcome out = Run(files);
  EXPECT_TRUE(out.good);
  EXPECT_EQ(out.status, "Converting : Completed");
  EXPECT_EQ(out.status2, "System Ready For Use");
  ExpectConverted();
  // The stock records now hold 50 with universal code 50 and 70 with 70, so each code leads to
  // itself. The file list is built afresh, as a new session would do.
  const ConversionOutcome again = Run(ConversionFiles(Folder()));
  EXPECT_TRUE(again.good);
  ExpectConverted();
}

// The order of the three refusals matters: the stock record added for the last one stays in the
// folder and would make any later run refuse as well.
TEST_F(UniversalConversion, RefusedWithNothingChanged) {
  const auto files = ConversionFiles(Folder());
  size_t delivery = 0;
  while (files[delivery].title != "DELIVERY.DBF") ++delivery;
  std::vector<bool> allButDelivery(files.size(), true);
  allButDelivery[delivery] = false;

  const ConversionOutcome leftOut = Run(files, allButDelivery);
  EXPECT_FALSE(leftOut.good);
  ASSERT_FALSE(leftOut.warnings.empty());
  EXPECT_EQ(leftOut.warnings[0],
            "Every File Holding Stock, Service Or Size Codes Must Be Selected - Not Selected : DELIVERY.DBF");
  ExpectUnchanged();

  {
    xbase::Table held;  // another workstation has the file open
    // The block ends before the next run, which must be refused for the shared code and not for a
    // file still held.
    ASSERT_TRUE(held.open(Folder() + "Store.dbf").ok());
    const ConversionOutcome busy = Run(files);
    EXPECT_FALSE(busy.good);
    EXPECT_EQ(busy.warnings.at(0), "Cannot Open Selected File");
    EXPECT_EQ(busy.status2, "No File Was Changed");
  }
  ExpectUnchanged();

  // Item 50 already converts to 70, so giving 9 the same code would merge two items into one.
  data_.AddStock({{"PRODUCTREF", 9.0}, {"TYPE", 1.0}, {"CORVANREF", 70.0}});
  const ConversionOutcome shared = Run(files);
  EXPECT_FALSE(shared.good);
  EXPECT_EQ(shared.warnings.at(0), "Universal Code 70 Would Be Given To More Than One Stock Item");
  ExpectUnchanged();
}

// Killed as it reaches the second file: the first holds new codes, the
// journal the codes; the next run converts the rest with those codes and
// leaves the first file alone (3 -> 50 must not become 70).
TEST_F(UniversalConversion, ARunKilledHalfwayIsFinishedByTheNext) {
  const auto files = ConversionFiles(Folder());
  // The run goes in a child process because SIGKILL ends it with no destructor or cleanup, as a
  // power cut would, while the test lives on to look at the folder.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::vector<bool> all(files.size(), true);
    // The callback is called with each title before that file is rewritten, so the kill falls
    // between two files.
    ConvertToUniversal(Folder(), files, all, [](const std::string& title) {
      if (title == "DELIVERY.DBF") raise(SIGKILL);
    });
    // Reached only if the kill never came; _exit keeps the child from carrying on as a second test
    // runner, and the WIFSIGNALED check then fails.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(Column("CONSTRUC.DBF", "PRODUCTREF"), (std::vector<double>{50, 70})) << "done before the kill";
  EXPECT_EQ(Column("DELIVERY.DBF", "PRODUCTREF"), (std::vector<double>{3, 50, 6, 8})) << "not yet";
  // The masters go last because the old codes are matched through them.
  EXPECT_EQ(Column("STOCK.DBF", "PRODUCTREF"), (std::vector<double>{3, 50, 6, 8})) << "masters last";
  EXPECT_TRUE(Journal());
  const ConversionOutcome out = Run(ConversionFiles(Folder()));
  EXPECT_TRUE(out.good);
  ExpectConverted();
}

// Every file the run rewrites is copied first, as it was; a second run
// copies into a folder of its own.
TEST_F(UniversalConversion, EveryFileIsCopiedBeforeItIsRewritten) {
  const ConversionOutcome out = Run(ConversionFiles(Folder()));
  ASSERT_TRUE(out.good);
  EXPECT_EQ(out.backup, Folder() + kConversionBackup);
  // Relative to the data folder, since Column puts the folder in front.
  const std::string kept = std::string(kConversionBackup) + "/";
  EXPECT_EQ(Column(kept + "DELIVERY.DBF", "PRODUCTREF"), (std::vector<double>{3, 50, 6, 8}));
  EXPECT_EQ(Column(kept + "Store.dbf", "ITEMCODE"), (std::vector<double>{11}));
  std::vector<double> stock = Column(kept + "STOCK.DBF", "PRODUCTREF");
  stock.resize(4);
  EXPECT_EQ(stock, (std::vector<double>{3, 50, 6, 8})) << "the masters too";
  EXPECT_EQ(Column(kept + "SERVICE.DBF", "SERVICEREF"), (std::vector<double>{4, 5}));
  const ConversionOutcome again = Run(ConversionFiles(Folder()));
  ASSERT_TRUE(again.good);
  EXPECT_EQ(again.backup, Folder() + kConversionBackup + ".2");
  // The live file holds 50, 70, 6, 8 by now, so a second copy into the first folder would show
  // here.
  EXPECT_EQ(Column(kept + "DELIVERY.DBF", "PRODUCTREF"), (std::vector<double>{3, 50, 6, 8})) << "never overwritten";
}

TEST_F(UniversalConversion, TheWindowConvertsTheChosenFiles) {
  // The window is given no folder and works on the data path.
  pel3dll::SetDataPath(Folder());
  peldll::CorvanAppBase app;
  const auto supervisor = static_cast<int32_t>(didodevo::rights::kUtilities | didodevo::rights::kUpdateEmployeeDetails);
  app.nSecurity = supervisor;
  GREINDEX w(nullptr);
  EXPECT_EQ(w.windowTitle(), "Universal Stock Conversion");
  auto* convert = w.findChild<QPushButton*>("ConvertButton");
  ASSERT_NE(convert, nullptr);
  EXPECT_EQ(convert->text(), "Convert");
  EXPECT_TRUE(w.findChild<QPushButton*>("ReIndexButton")->isHidden());
  EXPECT_TRUE(w.findChild<QPushButton*>("PackButton")->isHidden());
  w.ClearButton();
  // The supervisor's rights are in place, so only the empty choice can refuse.
  const ConversionOutcome refused = w.CONVERTBUTTON();
  EXPECT_FALSE(refused.good) << "nothing chosen: the files holding codes are not converted";
  ExpectUnchanged();
  // With all files chosen, the refusals below can come only from the rights or the answer.
  w.SelectAllButton();
  // Without the Utilities right, without a supervisor's right (the user's
  // own Utilities right is not enough), or with a no to the question: nothing.
  for (didodevo::SecurityWord word :
       {didodevo::rights::kStock, didodevo::rights::kUtilities, didodevo::rights::kUpdateEmployeeDetails}) {
    SCOPED_TRACE(word);
    app.nSecurity = static_cast<int32_t>(word);
    // The sink keeps what it has seen, so an Access Denied from the previous turn would pass for
    // this one.
    sink_.boxes.clear();
    sink_.questions.clear();
    EXPECT_FALSE(w.CONVERTBUTTON().good);
    EXPECT_TRUE(sink_.saw("Access Denied"));
    EXPECT_TRUE(sink_.questions.empty()) << "refused before the question";
    ExpectUnchanged();
  }
  app.nSecurity = supervisor;
  sink_.answer = false;
  sink_.questions.clear();
  EXPECT_FALSE(w.CONVERTBUTTON().good);
  ExpectUnchanged();
  // The question is recorded even when answered no, so its wording is checked on the refused run.
  ASSERT_EQ(sink_.questions.size(), 1u);
  const std::string question = sink_.questions.back().text;
  EXPECT_NE(question.find("Convert 4 Selected Files"), std::string::npos) << question;
  for (const char* file : {"DELIVERY.DBF", "Store.dbf"}) EXPECT_NE(question.find(file), std::string::npos) << question;
  sink_.answer = true;
  const ConversionOutcome out = w.CONVERTBUTTON();
  EXPECT_TRUE(out.good);
  EXPECT_EQ(w.CURRENTFILE()->text(), "Converting : Completed");
  EXPECT_EQ(w.CURRENTTAG()->text(), "System Ready For Use");
  ExpectConverted();
}

}  // namespace
}  // namespace didodevo::stock
