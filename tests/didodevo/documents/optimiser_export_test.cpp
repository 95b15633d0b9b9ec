// The optimiser export run on a fixture folder: the file written, the
// batch made of the written items without one, the job stamped; the file
// never overwritten, the folder checked, a refused lock booking nothing,
// and two workstations exporting one job at once.
#include "didodevo/documents/optimiser_export.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/optjob.h"
#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel3dll/record_lock.h"
#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::documents {
namespace {

using didodevo::testing::AddTo;
using runtime::Value;

// Gives each test its own tables and its own export folder, with one client, one job (123) and the
// settings already in place. A test adds orders and items, runs SENDOPTIMISE, then reads the
// tables, the written file and the messages caught by the sink.
class OptimiserExport : public ::testing::Test {
 protected:
  void SetUp() override {
    pel2dll::SetMessageSink(&sink_);
    // The pause between lock attempts becomes a no-op, so a test that meets a held lock does not
    // spend real time waiting.
    pel3dll::SetLockPause([](int) {});
    for (const peldll::TableDesc* d :
         {&INVOICE::Description(), &DELIVERYBASE::Description(), &DELSERV::Description(), &STATION::Description(),
          &CLIENT::Description(), &OPTJOB::Description(), &PRODBAT::Description(), &GCP::Description(),
          &GLASS::Description(), &STOCK::Description()})
      folder_.Create(*d);
    // GLASS.OPTIMISE holds 50 characters: the export folder's path must not
    // grow with the temporary folder's.
    char shortName[] = "/tmp/opt.XXXXXX";
    // mkdtemp replaces the X's in the array itself, which is why the template is a writable local.
    // If it fails, out_ stays empty and TearDown removes nothing.
    ASSERT_NE(mkdtemp(shortName), nullptr);
    out_ = std::string(shortName) + "/";
    GLASS glass;
    // The fixture's job names no layout of its own, so this 6 decides the file it gets. A job that
    // carries its own OPTIMISER code is exported by that code instead.
    AddTo(glass, {{"OPTIMISER", 6.0}, {"OPTIMISE", out_}});
    GCP gcp;
    // This is the last batch number given out, so the first batch an export makes is 701.
    AddTo(gcp, {{"PRODBATCH", 700.0}});
    CLIENT c;
    AddTo(c, {{"CLIENTREF", 1.0}, {"SEARCHNAME", "SMITH"}});
    OPTJOB j;
    // The key character and the job number form the file name, here K123.csv, and the station is
    // copied to the batch that the export makes.
    AddTo(j, {{"OPTJOB", 123.0}, {"KEYCHR", "K"}, {"STATIONREF", 10.0}, {"PRODUCTREF", 7.0}});
  }
  // The sink is a member of the fixture, so the global pointer to it has to be cleared before the
  // fixture is destroyed. The error_code form of remove_all reports a failure without throwing.
  void TearDown() override {
    pel2dll::SetMessageSink(nullptr);
    pel3dll::SetLockPause({});
    std::error_code ec;
    if (!out_.empty()) std::filesystem::remove_all(out_, ec);
  }
  static void AddOrder(double order) {
    INVOICE inv;
    AddTo(inv, {{"ORDER", order}, {"CLIENTREF", 1.0}});
  }
  // A batch of 0 means the item has no cutting batch yet. PRODBATCHT starts at 9, and the optional
  // service at batch 55 with a completion date, so that a test can see whether the export reset
  // them or left them alone.
  static void AddJobItem(double order, double delref, double length, double batch = 0, bool withService = false) {
    DELIVERY d;
    AddTo(d, {{"ORDER", order},
              {"DELREF", delref},
              {"PIECES", 1.0},
              {"LENGTH", length},
              {"WIDTH", 500.0},
              {"OPTJOB", 123.0},
              {"PRODBATCHC", batch},
              {"PRODBATCHT", 9.0}});
    if (withService) {
      DELSERV s;
      AddTo(s, {{"DELREF", delref}, {"STATIONREF", 20.0}, {"PRODBATCH", 55.0}, {"ACTUAL", runtime::Date::Today()}});
    }
  }
  // Looks the item up through a table object of its own, so the value comes from the stored row
  // and not from a record the test already had open. A missing item fails the test but does not
  // stop it.
  static double Item(double delref, const char* column) {
    DELIVERY d;
    EXPECT_TRUE(d.setOrder("DELREF") && d.seek(Value(delref))) << delref;
    return d.fieldGet(column).number();
  }
  static runtime::Date ItemDate(double delref, const char* column) {
    DELIVERY d;
    EXPECT_TRUE(d.setOrder("DELREF") && d.seek(Value(delref))) << delref;
    return d.fieldGet(column).date();
  }
  static int Batches() {
    PRODBAT b;
    int n = 0;
    for (b.goTop(); !b.eof(); b.skip()) ++n;
    return n;
  }
  // A blank date can mean either that the job was not stamped or that it is gone. The present flag
  // tells the two apart, and a row marked deleted counts as gone.
  static runtime::Date JobLastOp(bool* present = nullptr) {
    OPTJOB j;
    j.setOrder("JOB");
    const bool found = j.seek(Value(123.0)) && !j.deleted();
    if (present) *present = found;
    return found ? j.fieldGet("LASTOP").date() : runtime::Date();
  }
  // Binary mode keeps the \r\n line ends as written, so they can be compared exactly. A file that
  // does not exist reads as an empty string.
  std::string FileText() const {
    std::ifstream in(out_ + "K123.csv", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static OptimiserSettings Today() {
    OptimiserSettings s;
    s.today = runtime::Date::Today();
    return s;
  }

  didodevo::testing::DataFolder folder_;
  didodevo::testing::ShownSink sink_;
  std::string out_;
};

TEST_F(OptimiserExport, WritesEveryItemAndBatchesOnlyThoseWithoutACuttingBatch) {
  AddOrder(500);
  AddJobItem(500, 1001, 800, 0, true);
  AddJobItem(500, 1002, 900, 321);
  const ExportOutcome r = SENDOPTIMISE(123, false, Today());
  ASSERT_TRUE(r.written);
  EXPECT_EQ(r.path, out_ + "K123.csv");
  // Each record is order:item, width, length, pieces. The first 500 is the order and the second
  // the width, which comes before the length of 800.
  EXPECT_EQ(FileText(), "500:1001,500,800,1\r\n500:1002,500,900,1\r\n");
  EXPECT_EQ(r.batch, 701);
  // Both items are in the file, but only 1001 came without a cutting batch, so it alone is booked
  // into 701.
  EXPECT_EQ(r.booked, std::vector<std::int64_t>{1001});
  EXPECT_EQ(Item(1001, "PRODBATCHC"), 701);
  EXPECT_EQ(Item(1001, "PRODBATCHT"), 0) << "the later batches start again";
  EXPECT_EQ(Item(1002, "PRODBATCHC"), 321) << "an item with a batch keeps it";
  EXPECT_EQ(Item(1002, "PRODBATCHT"), 9);
  EXPECT_EQ(ItemDate(1001, "OPDATE"), runtime::Date::Today());
  EXPECT_EQ(ItemDate(1002, "OPDATE"), runtime::Date::Today());
  // The table holds a single service row, the one added for 1001, so the top record is the right
  // one. Its batch 55 and its completion date must both have been cleared.
  DELSERV s;
  s.goTop();
  EXPECT_EQ(s.fieldGet("PRODBATCH").number(), 0);
  EXPECT_TRUE(s.fieldGet("ACTUAL").date().isBlank());
  PRODBAT b;
  b.goTop();
  EXPECT_EQ(b.fieldGet("PRODBATCH").number(), 701);
  EXPECT_EQ(b.fieldGet("STATIONREF").number(), 10);
  EXPECT_EQ(runtime::Trim(b.fieldGet("OPFILE").text()), out_ + "K123.csv");
  EXPECT_EQ(JobLastOp(), runtime::Date::Today());
  ASSERT_FALSE(sink_.shown.empty());
  EXPECT_EQ(sink_.shown.back(), out_ + "K123.csv Created Successfully Using GYGlassCutCSV! - Production Batch:701 " +
                                    "Created Successfully!");
}

TEST_F(OptimiserExport, AJobAlreadyBatchedMakesNoBatchAndASecondRunOverwritesNothing) {
  AddOrder(500);
  AddJobItem(500, 1001, 800, 321);
  EXPECT_TRUE(SENDOPTIMISE(123, false, Today()).written);
  EXPECT_EQ(Batches(), 0);
  EXPECT_EQ(sink_.shown.back(), out_ + "K123.csv Created Successfully!");
  const std::string first = FileText();
  // The new item has no batch, so a second run that went past the existing file would have
  // something to book. That makes the unchanged file, the zero batches and the item's 0 below a
  // real check that the refusal comes first.
  AddJobItem(500, 1003, 999);
  const ExportOutcome again = SENDOPTIMISE(123, false, Today());
  EXPECT_FALSE(again.written);
  EXPECT_EQ(sink_.shown.back(),
            out_ + "K123.csv Already Exists and Cannot Be Overwritten - Delete Or Re Name File Then Re-Try");
  EXPECT_EQ(FileText(), first);
  EXPECT_EQ(Batches(), 0);
  EXPECT_EQ(Item(1003, "PRODBATCHC"), 0);
}

// A text changed to keep a record whole is told only when the format's
// file holds it: a line break in a description or an order number, which
// neither the GY Glass CSV, Perfect Cut nor FastCUT file writes, is no
// warning there.
TEST_F(OptimiserExport, OnlyTheTextsTheFileHoldsAreToldAsChanged) {
  // The number in the warning counts texts, not characters: under code 3 the description and the
  // order number each hold a two-character line end, and the message says 2. Under code 4 the
  // semicolon in the client name counts, because that file does hold the name.
  const struct {
    int code;
    std::string name, description, orderNo;
    std::string told;  // the warning, or none
  } cases[] = {
      {6, "SMITH\r\nJONES", "CLEAR\r\nTOUGH", "PO 77\r\nURGENT", ""},
      {4, "SMITH", "CLEAR\r\nTOUGH", "PO 77\r\nURGENT", ""},
      {4, "SMITH; JONES", "CLEAR", "PO 77", "1 Text(s) Held A Line End Or A Separator Of The Perfect Cut File"},
      {5, "SMITH", "CLEAR\r\nTOUGH", "PO 77\r\nURGENT", ""},
      {3, "SMITH", "CLEAR\r\nTOUGH", "PO 77\r\nURGENT",
       "2 Text(s) Held A Line End Or A Separator Of The Optima V4 File"},
  };
  // Each case gets its own client, order, item and job: the first uses 11, 601, 6001 and 201.
  // Distinct job numbers give distinct file names, so no case is refused because of a file an
  // earlier one left.
  double n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.name + " / " + c.description);
    ++n;
    CLIENT clients;
    AddTo(clients, {{"CLIENTREF", 10 + n}, {"SEARCHNAME", c.name}});
    INVOICE orders;
    AddTo(orders, {{"ORDER", 600 + n}, {"CLIENTREF", 10 + n}, {"CUSTORDNO", c.orderNo}});
    OPTJOB jobs;
    AddTo(jobs, {{"OPTJOB", 200 + n}, {"KEYCHR", "K"}, {"STATIONREF", 10.0}, {"OPTIMISER", c.code}});
    DELIVERY items;
    AddTo(items, {{"ORDER", 600 + n},
                  {"DELREF", 6000 + n},
                  {"PIECES", 1.0},
                  {"LENGTH", 800.0},
                  {"WIDTH", 500.0},
                  {"OPTJOB", 200 + n},
                  {"DESCRIPT", c.description}});
    sink_.shown.clear();
    ASSERT_TRUE(SENDOPTIMISE(static_cast<int>(200 + n), false, Today()).written);
    std::vector<std::string> told;
    // A successful export shows other messages too, so the warnings are picked out by their fixed
    // words.
    for (const std::string& text : sink_.shown)
      if (text.find("Text(s) Held") != std::string::npos) told.push_back(text);
    if (c.told.empty()) {
      // The streamed text is evaluated only if the check fails, so told.front() is not called on
      // an empty list.
      EXPECT_TRUE(told.empty()) << told.front();
    } else {
      EXPECT_EQ(told, (std::vector<std::string>{c.told + " - Written With A Space In Its Place"}));
    }
  }
}

TEST_F(OptimiserExport, AnItemWithoutItsOrderIsToldAndNoEmptyBatchIsMade) {
  AddJobItem(999, 1001, 800);  // its order is gone
  const ExportOutcome r = SENDOPTIMISE(123, false, Today());
  // The only item was passed over with its message, which leaves no records at all. In this layout
  // that means no file, and so no batch either.
  EXPECT_FALSE(r.written) << "the layout without headers has nothing to write";
  EXPECT_EQ(sink_.shown.front(), "Order 999 Not Found");
  EXPECT_EQ(Batches(), 0);
  EXPECT_EQ(Item(1001, "PRODBATCHC"), 0);
}

TEST_F(OptimiserExport, TheDeletingVariantRemovesTheJobAfterASuccessfulRun) {
  AddOrder(500);
  AddJobItem(500, 1001, 800);
  EXPECT_TRUE(SENDOPTIMISE(123, true, Today()).written);
  // Starts as true so that the check below passes only if JobLastOp really found the job gone.
  bool present = true;
  JobLastOp(&present);
  EXPECT_FALSE(present);
  EXPECT_EQ(Item(1001, "OPTJOB"), 123) << "its items keep their job number";
}

TEST_F(OptimiserExport, AFolderThatIsNotAWholePathIsRefused) {
  AddOrder(500);
  AddJobItem(500, 1001, 800);
  // In turn: a relative folder, one that climbs with "..", a relative one with a backslash, a
  // drive letter with no root after it, and an empty setting.
  for (const std::string& folder : {std::string("opt/"), std::string("/tmp/../opt/"), std::string("opt\\"),
                                    std::string("C:opt\\"), std::string("")}) {
    GLASS glass;
    glass.goTop();
    // The setting is changed under a record lock, which is given back before the export runs, so
    // the export reads the new folder without meeting a lock held by this test.
    ASSERT_TRUE(pel3dll::TryLock(glass, pel3dll::LockKind::kRecord, false));
    ASSERT_TRUE(glass.fieldPut("OPTIMISE", Value(folder)));
    ASSERT_TRUE(pel3dll::ReleaseTable(glass, 0).ok);
    sink_.shown.clear();
    EXPECT_FALSE(SENDOPTIMISE(123, false, Today()).written) << folder;
    ASSERT_FALSE(sink_.shown.empty());
    EXPECT_NE(sink_.shown.back().find("Optimiser Files"), std::string::npos) << sink_.shown.back();
  }
  EXPECT_EQ(Batches(), 0);
  EXPECT_EQ(Item(1001, "PRODBATCHC"), 0);
}

// A stored Windows-style folder is mapped as every stored path is: its
// drive goes and its backslashes are separators.
TEST_F(OptimiserExport, AWindowsStyleFolderIsMappedAsOtherStoredPaths) {
  // The two leading backslashes of a server path become a single slash, and ".." is refused in the
  // Windows style as well.
  struct Case {
    const char* folder;
    const char* path;  // empty: refused
  } cases[] = {
      {"Q:\\OPT\\", "/OPT/a.txt"},
      {"\\\\server\\opt\\", "/server/opt/a.txt"},
      {"/srv/opt/", "/srv/opt/a.txt"},
      {"Q:\\OPT\\..\\etc\\", ""},
      {"OPT\\", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string path, why;
    const bool ok = OptimiserFilePath(c.folder, "a.txt", path, why);
    // An empty expected path marks a refusal, so the call must succeed exactly when the first
    // character is not the terminator.
    EXPECT_EQ(ok, *c.path != 0) << c.folder << ": " << why;
    if (ok) {
      EXPECT_EQ(path, c.path) << c.folder;
    }
  }
  // Builds the reverse of the mapping: /tmp/opt.../ becomes Q:\tmp\opt...\, which has to lead back
  // to the same real folder.
  std::string windows = "Q:" + out_;
  for (char& ch : windows)
    if (ch == '/') ch = '\\';
  AddOrder(500);
  AddJobItem(500, 1001, 800);
  GLASS glass;
  glass.goTop();
  ASSERT_TRUE(pel3dll::TryLock(glass, pel3dll::LockKind::kRecord, false));
  ASSERT_TRUE(glass.fieldPut("OPTIMISE", Value(windows)));
  ASSERT_TRUE(pel3dll::ReleaseTable(glass, 0).ok);
  const ExportOutcome r = SENDOPTIMISE(123, false, Today());
  EXPECT_TRUE(r.written) << (sink_.shown.empty() ? "" : sink_.shown.back());
  // rfind with position 0 can match only at the start, so this asks whether the path begins with
  // the export folder.
  EXPECT_EQ(r.path.rfind(out_, 0), 0u) << r.path;
}

TEST_F(OptimiserExport, ARefusedLockBooksNothingAndSaysSo) {
  AddOrder(500);
  AddJobItem(500, 1001, 800);
  AddJobItem(500, 1002, 900);
  // This object stays open, and its lock held, for the whole export. Item 1001 is free, so the
  // checks below show that booking is all or nothing: one refused item leaves the other without
  // batch or date and the job unstamped.
  DELIVERY other;  // another workstation holds the second item
  ASSERT_TRUE(other.setOrder("DELREF") && other.seek(Value(1002.0)));
  ASSERT_TRUE(pel3dll::TryLock(other, pel3dll::LockKind::kRecord, false));
  const ExportOutcome r = SENDOPTIMISE(123, false, Today());
  EXPECT_TRUE(r.written) << "the file stays";
  EXPECT_EQ(r.batch, 0);
  EXPECT_EQ(Batches(), 0);
  EXPECT_EQ(Item(1001, "PRODBATCHC"), 0);
  EXPECT_TRUE(ItemDate(1001, "OPDATE").isBlank());
  EXPECT_TRUE(JobLastOp().isBlank());
  EXPECT_EQ(sink_.shown.back(), out_ + "K123.csv Created - The Production Batch And The Job Were Not Updated");
  // The counter must still be 700, so that the next successful export gets 701 and no number is
  // lost.
  GCP gcp;
  gcp.goTop();
  EXPECT_EQ(gcp.fieldGet("PRODBATCH").number(), 700) << "no number given out";
}

TEST_F(OptimiserExport, TwoWorkstationsExportingOneJobMakeOneFileAndOneBatch) {
  AddOrder(500);
  for (int i = 0; i < 20; ++i) AddJobItem(500, 1001 + i, 800 + i);
  std::vector<pid_t> pids;
  // Two real processes are used, so that they compete through the shared files and locks and not
  // through memory in one process.
  for (int p = 0; p < 2; ++p) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit, which runs no destructors and no TearDown. An ordinary
    // return would let it remove the folder its rival and the parent still need. Its exit status
    // is how the parent learns whether it wrote the file.
    if (pid == 0) {
      const ExportOutcome r = SENDOPTIMISE(123, false, Today());
      ::_exit(r.written ? 0 : 1);
    }
    pids.push_back(pid);
  }
  int wrote = 0;
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child killed by a signal fails the test here and is not mistaken for the one that merely
    // lost the race.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 0) ++wrote;
  }
  EXPECT_EQ(wrote, 1);
  EXPECT_EQ(Batches(), 1);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(out_)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1) << "no temporary file is left behind";
  // All twenty items carry the one number, so the losing process neither took a second number nor
  // booked any item again.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Item(1001 + i, "PRODBATCHC"), 701);
}

// The fifteen characters are the name cut or padded to 8, the thickness in 2, a dash, and the
// reference right-aligned in 4. "LAMINATED 6.38" thus gives "LAMINATE", " 6", "-" and "  12".
TEST(MaterialCode, NameThicknessAndReferenceInFifteenCharacters) {
  struct Case {
    const char* product;
    double thick;
    int ref;
    const char* code;
  } cases[] = {
      {"LAMINATED 6.38", 6.38, 12, "LAMINATE 6-  12"},
      {"CLEAR FLOAT", 4, 7, "CLEAR FL 4-   7"},
      {"GREY", 10, 1234, "GREY    10-1234"},
      {"", 0, 0, "         0-   0"},
  };
  for (const Case& c : cases) EXPECT_EQ(SETMATERIALCODE(c.product, c.thick, c.ref), c.code) << c.product;
}

// The folder is trimmed and given its final slash if it lacks one, while a "." or ".." segment is
// refused and not resolved. The name must be non-empty and hold no separator, so the file cannot
// land outside the folder.
TEST(OptimiserFilePath, OnlyAWholeFolderAndAPlainName) {
  struct Case {
    const char* folder;
    const char* name;
    const char* path;  // empty: refused
  } cases[] = {
      {"/srv/opt/", "K1.ASC", "/srv/opt/K1.ASC"},
      {"/srv/opt", "K1.ASC", "/srv/opt/K1.ASC"},
      {"  /srv/opt/  ", "K1.ASC", "/srv/opt/K1.ASC"},
      {"opt/", "K1.ASC", ""},
      {"/srv/../etc/", "K1.ASC", ""},
      {"/srv/./opt", "K1.ASC", ""},
      {"", "K1.ASC", ""},
      {"/srv/opt/", "../K1.ASC", ""},
      {"/srv/opt/", "a/K1.ASC", ""},
      {"/srv/opt/", "", ""},
  };
  for (const Case& c : cases) {
    std::string path, why;
    const bool ok = OptimiserFilePath(c.folder, c.name, path, why);
    EXPECT_EQ(ok, *c.path != 0) << c.folder << " " << c.name;
    if (ok) {
      EXPECT_EQ(path, c.path);
    }
  }
}

}  // namespace
}  // namespace didodevo::documents
