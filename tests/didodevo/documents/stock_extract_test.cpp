// The Bavelloni extract: the material and sheet blocks as the optimiser
// reads them, the files written through the window, a size whose stock is
// gone, and a folder that is not a whole path or a target that is not a
// plain file refused.
#include "didodevo/documents/stock_extract.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/documents/windows/stock_extract_window.h"
#include "platform/os/plain_file.h"
#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::documents {
namespace {

using didodevo::testing::AddTo;

// Binary mode keeps the carriage returns that the expected blocks contain. A file that can't be
// opened gives an empty string, so a comparison with a block then fails.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(BavelloniBlocks, MaterialAndSheetBlocks) {
  // The code is built from fixed widths: eight characters of the name, the whole thickness in two,
  // a dash and the reference in four. "LAMINATED 6.38", 6.38 and 12 give "LAMINATE", " 6", "-" and
  // "  12".
  EXPECT_EQ(BavelloniStockBlock("LAMINATED 6.38", 6.38, 12),
            "<CODMAT>LAMINATE 6-  12\r\n<DESC>" + runtime::PadR("LAMINATED 6.38", 50) +
                "\r\n<SPES>6.38\r\n<VENA>\r\n<STRAT>1\r\n<COSTO>0\r\n<TGMAX>6400\r\n<CUT> 21\r\n<INC>1\r\n"
                "<DSTBOR>2\r\n<HALT_MAT>\r\n");
  // The plain stock differs from the laminated one in two of the checked fields: STRAT is 0 where
  // that has 1, and CUT is 13 where that has 21. The thickness keeps two decimals, so 4 becomes
  // 4.00.
  const std::string clear = BavelloniStockBlock("CLEAR FLOAT", 4, 7);
  EXPECT_NE(clear.find("<CODMAT>CLEAR FL 4-   7\r\n"), std::string::npos);
  EXPECT_NE(clear.find("<SPES>4.00\r\n"), std::string::npos);
  EXPECT_NE(clear.find("<STRAT>0\r\n"), std::string::npos);
  EXPECT_NE(clear.find("<CUT> 13\r\n"), std::string::npos);
  // The sheet block opens with the same code as its material block, which is what ties a size to
  // its stock.
  EXPECT_EQ(BavelloniSizeBlock("CLEAR FL 4-   7", 4, 3660, 2440),
            "<CODLAS>CLEAR FL 4-   7\r\n<DIMX>3660\r\n<DIMY>2440\r\n<QTA>1000\r\n<RIFX0> 13\r\n<RIFY0> 13\r\n"
            "<RIFX1>0\r\n<RIFY1>0\r\n<REC>\r\n<ACC>\r\n<PRIOR>\r\n<HALT_LAS>\r\n");
}

class BavelloniExtract : public ::testing::Test {
 protected:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    pel2dll::SetMessageSink(&sink_);
    for (const peldll::TableDesc* d : {&GLASS::Description(), &STOCK::Description(), &STOCKSIZE::Description()})
      folder_.Create(*d);
    // GLASS.OPTIMISE holds 50 characters: the extract folder's path must not
    // grow with the temporary folder's.
    char shortName[] = "/tmp/opt.XXXXXX";
    // mkdtemp overwrites the X's in place, so the name must be a writable array. With the slash
    // added below the path has 16 characters, well within the field's 50.
    ASSERT_NE(mkdtemp(shortName), nullptr);
    out_ = std::string(shortName) + "/";
    GLASS glass;
    AddTo(glass, {{"OPTIMISE", out_}});
    STOCK s;
    AddTo(s, {{"PRODUCTREF", 7.0}, {"PRODUCT", "CLEAR FLOAT"}, {"THICK", 4.0}, {"EXTRACT", true}});
    // Stock 8 is unmarked but its size is marked; size 99 has no stock record; stock 7 is marked
    // but its size is not. Together the rows show that the two lists are chosen by their own
    // EXTRACT flags.
    AddTo(s, {{"PRODUCTREF", 8.0}, {"PRODUCT", "GREY"}, {"THICK", 6.0}, {"EXTRACT", false}});
    STOCKSIZE z;
    AddTo(z, {{"PRODUCTREF", 8.0}, {"HEIGHT", 3660.0}, {"WIDTH", 2440.0}, {"EXTRACT", true}});
    AddTo(z, {{"PRODUCTREF", 99.0}, {"HEIGHT", 1000.0}, {"WIDTH", 500.0}, {"EXTRACT", true}});
    AddTo(z, {{"PRODUCTREF", 7.0}, {"HEIGHT", 2000.0}, {"WIDTH", 1000.0}, {"EXTRACT", false}});
  }
  void TearDown() override {
    pel2dll::SetMessageSink(nullptr);
    std::error_code ec;
    // The path is still empty if SetUp stopped before making the folder. The error code overload
    // reports a failed removal without throwing from the tear-down.
    if (!out_.empty()) std::filesystem::remove_all(out_, ec);
  }

  didodevo::testing::DataFolder folder_;
  didodevo::testing::ShownSink sink_;
  std::string out_;
};

TEST_F(BavelloniExtract, TheWindowWritesTheTickedFiles) {
  ESTOCKBAV w;
  w.EXTRACTBUTTON();
  EXPECT_TRUE(sink_.shown.empty()) << "nothing ticked, nothing written or shown";
  w.ESTOCK->setChecked(true);
  w.ESIZE->setChecked(true);
  w.extractButton->click();
  EXPECT_EQ(Slurp(out_ + "Stock.txt"), BavelloniStockBlock("CLEAR FLOAT", 4, 7)) << "only stock marked for it";
  // HEIGHT becomes DIMX and WIDTH becomes DIMY. A size whose stock is missing gets blanks for the
  // name and zeros for thickness and reference, and is still written.
  EXPECT_EQ(Slurp(out_ + "Size.txt"),
            BavelloniSizeBlock("GREY     6-   8", 6, 3660, 2440) + BavelloniSizeBlock("         0-   0", 0, 1000, 500))
      << "a size is written though its stock is not marked; a size without its stock has an empty code";
  ASSERT_EQ(sink_.shown.size(), 2u);
  EXPECT_EQ(sink_.shown[0], out_ + "Stock.txt Created Successfully!");
  // A second extract replaces the files and leaves nothing else behind.
  w.extractButton->click();
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(out_)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2);
}

TEST_F(BavelloniExtract, AFolderThatIsNotAWholePathIsRefused) {
  {
    GLASS glass;
    glass.goTop();
    ASSERT_TRUE(pel3dll::TryLock(glass, pel3dll::LockKind::kRecord, false));
    // With no folder set, both lists are asked for and both are refused, which is why two messages
    // are expected and not one.
    ASSERT_TRUE(glass.fieldPut("OPTIMISE", runtime::Value("")));
    ASSERT_TRUE(pel3dll::ReleaseTable(glass, 0).ok);
  }
  const ExtractOutcome r = EXTRACTBUTTON(true, true);
  EXPECT_TRUE(r.written.empty());
  ASSERT_EQ(sink_.shown.size(), 2u);
  EXPECT_NE(sink_.shown[0].find("Whole Path"), std::string::npos) << sink_.shown[0];
}

// The extract renames each list over the last: a pipe, or a link to one,
// where a list goes stays as it is and is named.
TEST_F(BavelloniExtract, ATargetThatIsNotAPlainFileIsRefused) {
  ASSERT_EQ(::mkfifo((out_ + "pipe").c_str(), 0600), 0);
  // One target is a link to a pipe and the other a pipe itself. The check below uses is_symlink
  // because is_fifo would follow the link and could not tell whether it had been replaced.
  std::filesystem::create_symlink(out_ + "pipe", out_ + "Size.txt");
  ASSERT_EQ(::mkfifo((out_ + "Stock.txt").c_str(), 0600), 0);
  const ExtractOutcome r = EXTRACTBUTTON(true, true);
  EXPECT_TRUE(r.written.empty());
  EXPECT_TRUE(std::filesystem::is_fifo(out_ + "Stock.txt"));
  EXPECT_TRUE(std::filesystem::is_symlink(out_ + "Size.txt"));
  // The stock list is refused before the size list, whatever order the targets were made in.
  EXPECT_EQ(sink_.shown, (std::vector<std::string>{std::string(os::kNotAFile) + out_ + "Stock.txt",
                                                   std::string(os::kNotAFile) + out_ + "Size.txt"}));
}

}  // namespace
}  // namespace didodevo::documents
