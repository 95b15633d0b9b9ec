// The reference imports on a fixture folder and a catalogue folder beside
// it: what each import matches and writes, a new size's own item code, a
// second run adding nothing, and a catalogue that cannot be opened, a table
// held elsewhere or a value that does not fit leaving the table as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "didodevo/commands/windows/utility_commands.h"
#include "didodevo/commands/windows/workstation_settings.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_size.h"
#include "peldll/app/app_state.h"
#include "peldll/tables/row_lock.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo::commands {
namespace reference_imports_test {

namespace fs = std::filesystem;
using didodevo::testing::AddRow;
using didodevo::testing::DataFolder;
using Cells = didodevo::testing::Cells;

constexpr long kFiller = 1000;  // stock items the catalogue does not have

// The system's own tables lie in the folder and the catalogue's in a folder below it, under the
// same column layouts. Each catalogue row is chosen to match one row here, to nearly match one, or
// to be new.
class ReferenceImports : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)guitest::App();
    for (const peldll::TableDesc* d : {&didodevo::STOCK::Description(), &didodevo::SERVICE::Description(),
                                       &didodevo::STOCKSIZE::Description(), &didodevo::GCP::Description()}) {
      folder_.Create(*d);
    }
    source_ = folder_.path() + "catalogue/";
    fs::create_directories(source_);
    didodevo::GCP gcp;
    // The counter holds the last item code given out, so the next new size gets 701.
    AddRow(gcp, {{"ITEMCODE", 700}});
    didodevo::STOCK s;
    // Only the first item agrees with the catalogue's in both name and thickness. The second
    // carries a reference of 9 to show whether a failed match wipes it, and the third differs from
    // the first in thickness alone.
    stock_ = {
        AddRow(s, {{"PRODUCTREF", 1}, {"TYPE", 1}, {"PRODUCT", std::string("Clear Float")}, {"THICK", 6.0}}),
        AddRow(
            s,
            {{"PRODUCTREF", 2}, {"TYPE", 1}, {"PRODUCT", std::string("Grey Float")}, {"THICK", 6.0}, {"CORVANREF", 9}}),
        AddRow(s, {{"PRODUCTREF", 3}, {"TYPE", 1}, {"PRODUCT", std::string("Clear Float")}, {"THICK", 4.0}})};
    // These have another TYPE and names the catalogue lacks, so they lengthen the walk to 1003
    // items while the count of changes stays at 1.
    for (long i = 0; i < kFiller; ++i) {
      AddRow(s, {{"PRODUCTREF", 100 + i}, {"TYPE", 2}, {"PRODUCT", "Part " + std::to_string(i)}});
    }
    didodevo::SERVICE v;
    // The second service starts with a reference of 4, and the catalogue has only the longer name
    // HOLE SAW near it, so a match on the beginning of the name would show.
    services_ = {AddRow(v, {{"SERVICEREF", 1}, {"TYPE", std::string("edge")}}),
                 AddRow(v, {{"SERVICEREF", 2}, {"TYPE", std::string("Hole")}, {"CORVANREF", 4}})};
    didodevo::STOCKSIZE z;
    // Its item code of 100 is also the catalogue's code for a different size, 1200 by 2400. Taking
    // the catalogue's code over as the item code would give two sizes the same one.
    size_ = AddRow(z, {{"PRODUCTREF", 10}, {"HEIGHT", 1000}, {"WIDTH", 2000}, {"ITEMCODE", 100}});
    // The catalogue, as another data set holds it.
    Catalogue("stock.dbf", didodevo::STOCK::Description().Spec(),
              {{{"PRODUCTREF", 41}, {"TYPE", 1}, {"PRODUCT", std::string("CLEAR FLOAT")}, {"THICK", 6.0}}});
    Catalogue(
        "Service.dbf", didodevo::SERVICE::Description().Spec(),
        {{{"SERVICEREF", 12}, {"TYPE", std::string("EDGE")}}, {{"SERVICEREF", 13}, {"TYPE", std::string("HOLE SAW")}}});
    Catalogue("product2.dbf", didodevo::STOCKSIZE::Description().Spec(),
              {{{"PRODUCTREF", 10}, {"HEIGHT", 1000}, {"WIDTH", 2000}, {"ITEMCODE", 5}},
               {{"PRODUCTREF", 10}, {"HEIGHT", 1200}, {"WIDTH", 2400}, {"ITEMCODE", 100}, {"SHEETS", 7}}});
  }
  // The layout is passed in so that a test can widen a column before the table is made. An ASSERT
  // that fails in here leaves only this helper, and the calling test goes on with the catalogue
  // incomplete.
  void Catalogue(const std::string& file, xbase::TableSpec spec,
                 std::vector<std::vector<std::pair<const char*, runtime::Value>>> rows) {
    ASSERT_TRUE(xbase::Table::Create(source_ + file, spec).ok());
    xbase::Table t;
    ASSERT_TRUE(t.open(source_ + file).ok());
    for (const auto& row : rows) {
      ASSERT_TRUE(t.append());
      for (const auto& [column, value] : row) ASSERT_TRUE(t.fieldPut(column, value)) << column;
      ASSERT_TRUE(t.commit().ok());
    }
  }
  template <class T>
  static double Cell(uint32_t rec, const char* column) {
    T t;
    EXPECT_TRUE(t.goTo(rec));
    return t.fieldGet(column).number();
  }
  // Each size becomes one line of text, so a single comparison covers the number of rows, their
  // order and five of their columns. The product's number is not among them.
  static std::vector<std::string> Sizes() {
    didodevo::STOCKSIZE z;
    std::vector<std::string> rows;
    for (z.goTop(); !z.eof(); z.skip()) {
      // This fixture does not switch on the hiding of deleted rows, so they are passed over by
      // hand; a row marked deleted is no size.
      if (z.deleted()) continue;
      rows.push_back(runtime::NTrim(z.fieldGet("HEIGHT").number()) + "x" +
                     runtime::NTrim(z.fieldGet("WIDTH").number()) + " code " +
                     runtime::NTrim(z.fieldGet("ITEMCODE").number()) + " ref " +
                     runtime::NTrim(z.fieldGet("CORVANREF").number()) + " sheets " +
                     runtime::NTrim(z.fieldGet("SHEETS").number()));
    }
    return rows;
  }
  // The settings row is read where the table stands on opening, which works because SetUp adds
  // just one.
  static double Counter() {
    didodevo::GCP g;
    return g.fieldGet("ITEMCODE").number();
  }

  windows_testing::FastLocks fast_;
  DataFolder folder_;
  std::string source_;
  std::vector<uint32_t> stock_, services_;
  uint32_t size_ = 0;
};

// The three imports run one after another on the same folder, each writing its own table. They
// treat a missing match differently: the stock item keeps its 9, while the service's 4 becomes 0.
TEST_F(ReferenceImports, EachImportTakesTheCataloguesNumbers) {
  const ImportCounts stock = ImportReferences(ImportKind::kStock, source_, true);
  ASSERT_TRUE(stock.status.ok()) << stock.status.message();
  EXPECT_EQ(stock.walked, 3 + static_cast<size_t>(kFiller));
  EXPECT_EQ(stock.changed, 1u);
  EXPECT_EQ(Cell<didodevo::STOCK>(stock_[0], "CORVANREF"), 41) << "found by upper-case name and thickness";
  EXPECT_EQ(Cell<didodevo::STOCK>(stock_[1], "CORVANREF"), 9) << "a stock item not found keeps its reference";
  EXPECT_EQ(Cell<didodevo::STOCK>(stock_[2], "CORVANREF"), 0) << "another thickness is another item";

  const ImportCounts services = ImportReferences(ImportKind::kServices, source_, true);
  ASSERT_TRUE(services.status.ok()) << services.status.message();
  EXPECT_EQ(Cell<didodevo::SERVICE>(services_[0], "CORVANREF"), 12);
  EXPECT_EQ(Cell<didodevo::SERVICE>(services_[1], "CORVANREF"), 0)
      << "a service not found gets 0; \"HOLE SAW\" is not \"Hole\"";

  const ImportCounts codes = ImportReferences(ImportKind::kItemCodes, source_, true);
  ASSERT_TRUE(codes.status.ok()) << codes.status.message();
  EXPECT_EQ(codes.added, 1u);
  EXPECT_EQ(Sizes(),
            (std::vector<std::string>{"1000x2000 code 100 ref 5 sheets 0", "1200x2400 code 701 ref 100 sheets 7"}))
      << "the new size draws its own item code; the catalogue's code is its reference";
  EXPECT_EQ(Counter(), 701);
  // The size added by the first run is now found by its product, height and width, and its
  // reference is already 100, so there is nothing to add or change.
  const ImportCounts again = ImportReferences(ImportKind::kItemCodes, source_, true);
  EXPECT_EQ(again.added + again.changed, 0u) << "a second run adds no second copy";
  EXPECT_EQ(Sizes().size(), 2u);
}

TEST_F(ReferenceImports, AFailedImportLeavesTheTableAsItWas) {
  // All three failures are measured against this one list, so whatever one of them left behind
  // would also show in the comparisons after it.
  const std::vector<std::string> before = Sizes();
  // No catalogue there.
  const ImportCounts missing = ImportReferences(ImportKind::kItemCodes, folder_.path() + "nowhere/", true);
  EXPECT_EQ(missing.status.code(), xbase::Code::kNotFound);
  // A size held on another workstation.
  {
    didodevo::STOCKSIZE other;
    // The locked size is the one due to take reference 5. The catalogue's other size is new and
    // needs no lock on it, yet it must not be added either.
    ASSERT_TRUE(other.goTo(size_) && peldll::LockRow(other.table()));
    const ImportCounts held = ImportReferences(ImportKind::kItemCodes, source_, true);
    EXPECT_EQ(held.status.code(), xbase::Code::kLocked);
    ASSERT_TRUE(peldll::Release(other.table()));
  }
  EXPECT_EQ(Sizes(), before);
  // A catalogue size too high for this system's column: the size matched
  // before it keeps its reference, and no size is added.
  fs::remove(source_ + "product2.dbf");
  // The old index goes with its table, so the new catalogue is not paired with entries made for
  // the old rows. Removing a file that is not there is no error.
  fs::remove(source_ + "product2.cdx");
  // The layout is copied and SHEETS widened to six digits in the copy, just enough for the
  // catalogue to store 123456. The system's own table keeps its narrower column, and there the
  // value fails to fit.
  xbase::TableSpec wide = didodevo::STOCKSIZE::Description().Spec();
  for (xbase::FieldSpec& f : wide.fields) {
    if (f.name == "SHEETS") f.length = 6;
  }
  Catalogue("product2.dbf", wide,
            {{{"PRODUCTREF", 10}, {"HEIGHT", 1000}, {"WIDTH", 2000}, {"ITEMCODE", 5}},
             {{"PRODUCTREF", 11}, {"HEIGHT", 10}, {"WIDTH", 10}, {"ITEMCODE", 6}, {"SHEETS", 123456}}});
  const ImportCounts tooWide = ImportReferences(ImportKind::kItemCodes, source_, true);
  EXPECT_FALSE(tooWide.status.ok());
  EXPECT_EQ(Sizes(), before);
  // The failed import uses up no item code either: the next new size will still get 701.
  EXPECT_EQ(Counter(), 700);
}

TEST_F(ReferenceImports, TheCommandTakesItsFolderFromTheWorkstationAndAsks) {
  windows_testing::RecordingSink sink;
  const std::string program = peldll::ProgramFolder();
  // The command looks for the workstation file in the program folder, so the fixture's folder
  // stands in for it and the former one is put back at the end. With no such file yet, the first
  // call can only tell that the source folder is not set.
  peldll::SetProgramFolder(folder_.path());
  EXPECT_FALSE(ImportRefs(nullptr, ImportKind::kItemCodes).done);
  EXPECT_TRUE(sink.saw("The Import Source Folder Is Not Set - Give It In ImportSource= Of workstation.ini"));
  // The stream is a temporary, closed at the end of this statement, so the line is on disk before
  // the command reads it.
  std::ofstream(folder_.path() + kWorkstationFile) << "ImportSource=" << source_ << "\n";
  sink.answer = false;
  EXPECT_FALSE(ImportRefs(nullptr, ImportKind::kItemCodes).done);
  ASSERT_EQ(sink.questions.size(), 1u);
  EXPECT_EQ(sink.questions[0].caption, "Import Item Codes");
  // The 2 counts the catalogue's sizes, as the system's own table has just one row at this point.
  EXPECT_EQ(sink.questions[0].text,
            "1 size of 2 will be added with new item codes and 1 size will take a new reference from " + source_ +
                ". Confirm Import?");
  sink.answer = true;
  // Finding one reference and one new size still to do shows that the declined run before it wrote
  // nothing.
  EXPECT_EQ(ImportRefs(nullptr, ImportKind::kItemCodes).told, "1 reference imported, 1 size added.");
  peldll::SetProgramFolder(program);
}

}  // namespace reference_imports_test
}  // namespace didodevo::commands
