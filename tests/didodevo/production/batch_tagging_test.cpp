// A production batch's rows tagged completed, put into a location and taken
// out of the batch, on a fixture folder.
#include "didodevo/production/windows/batch_tagging.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "didodevo/data/production/location.h"
#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/tables/data_folder_recovery.h"
#include "platform/xbase/read_failure.h"
#include "platform/xbase/write_hook.h"
#include "tests/didodevo/production/production_fixture.h"
#include "tests/support/crash_points.h"
#include "tests/support/two_at_once.h"

namespace didodevo::production {
namespace {

using runtime::Value;
using testing::AddTo;

// Batch 900 at cutting holds 1001 (2 pieces), 1002 (1) and 1003, whose
// piece was re-batched; it used 2 sheets of stock size 55 (5 in stock).
// Batch 901 at the furnace holds 1001 and 1002.
class BatchRows : public testing::ProductionFolder {
 public:
  void SetUp() override {
    ProductionFolder::SetUp();
    for (const peldll::TableDesc* d : {&PRODBAT::Description(), &LOCATION::Description(), &STOCKSIZE::Description(),
                                       &STORE::Description(), &STOCKLEVEL::Description()})
      folder_.Create(*d);
    AddItem(500, 1001, 2);
    AddItem(500, 1002, 1);
    AddItem(500, 1003, 1);
    Set(1001, "PRODBATCHC", 900);
    Set(1002, "PRODBATCHC", 900);
    Set(1003, "PRODBATCHC", 900);
    Set(1003, "PIECESRB", 1);
    Set(1001, "PRODBATCHT", 901);
    Set(1002, "PRODBATCHT", 901);
    PRODBAT b;
    AddTo(b, {{"PRODBATCH", 900.0}, {"STATIONREF", 10.0}, {"ITEMCODE1", 55.0}, {"USAGE1", 2.0}});
    AddTo(b, {{"PRODBATCH", 901.0}, {"STATIONREF", 30.0}});
    STOCKSIZE sizes;
    AddTo(sizes, {{"ITEMCODE", 55.0}, {"QUANTITY", 5.0}});
    LOCATION l;
    AddTo(l, {{"LOCREF", 7.0}, {"DESCRIPT", "Trolley 7"}});
  }
  static void Set(double delref, const char* column, double value) {
    DELIVERY d;
    ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(delref)) && d.table().lockRecord());
    ASSERT_TRUE(d.fieldPut(column, value) && d.table().commit().ok() && d.table().unlock());
  }
  static BatchTagResult Tag(double number) {
    PRODBAT b;
    EXPECT_TRUE(b.setOrder("ProdBatch") && b.seek(Value(number)));
    return TAGBATCH(b, false);
  }
  static bool Completed(double number) {
    PRODBAT b;
    EXPECT_TRUE(b.setOrder("ProdBatch") && b.seek(Value(number)));
    return b.fieldGet("COMPLETED").logic();
  }
  static double SizeQuantity(double code = 55) {
    STOCKSIZE s;
    EXPECT_TRUE(s.setOrder("ITEMCODE") && s.seek(Value(code)));
    return s.fieldGet("QUANTITY").number();
  }
};

// The batch's stock movements (deleted rows, a rolled-back append, hidden).
int BatchMoves(double number) {
  STORE moves;
  int n = 0;
  for (moves.goTop(); !moves.eof(); moves.skip()) n += moves.fieldGet("PRODBATCH").number() == number;
  return n;
}

// Its sheets leave stock exactly once: completed with 2 of 5 taken in one
// movement, or open with the stock as it was.
void ExpectSheetsOnce(bool completed, double batch = 900, double size = 55) {
  EXPECT_EQ(BatchRows::Completed(batch), completed);
  EXPECT_EQ(BatchRows::SizeQuantity(size), completed ? 3 : 5);
  EXPECT_EQ(BatchMoves(batch), completed ? 1 : 0);
}

struct DeletedHidden {
  DeletedHidden() { xbase::SetDeletedHidden(true); }
  ~DeletedHidden() { xbase::SetDeletedHidden(false); }
};

TEST_F(BatchRows, ACuttingBatchIsCompletedAndItsSheetsBookedOnceEveryRowIsBooked) {
  const BatchTagResult r = Tag(900);
  EXPECT_EQ(r.rows, 3);
  EXPECT_EQ(r.booked, 2);
  EXPECT_EQ(r.done, 1) << "a row all re-batched has nothing to book";
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(r.usages, 1);
  EXPECT_TRUE(Completed(900));
  EXPECT_EQ(SizeQuantity(), 3);
  EXPECT_EQ(ItemNum(1001, "CSPROC"), 2);
  EXPECT_EQ(ItemNum(1002, "STATCURR"), 30);
  EXPECT_EQ(Count(10, 1003).records, 0) << "no booking of 0 pieces";
}

// A batch completed takes its sheets once: tagged again, or by two
// workstations at the same moment, the second finds it completed as held.
TEST_F(BatchRows, ACompletedBatchTakesItsSheetsOnce) {
  ASSERT_TRUE(Tag(900).completed);
  const BatchTagResult again = Tag(900);
  EXPECT_FALSE(again.completed);
  EXPECT_EQ(again.usages, 0);
  EXPECT_EQ(SizeQuantity(), 3) << "5 less the batch's 2 sheets, once";
}

TEST_F(BatchRows, TwoWorkstationsCompletingABatchAtOnceTakeItsSheetsOnce) {
  // Every row cut already: both go straight to the batch's stamp.
  for (const double delref : {1001.0, 1002.0}) {
    DELIVERY d;
    ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(delref)) && d.table().lockRecord());
    ASSERT_TRUE(d.fieldPut("CUTDATE", Value(runtime::Date::Today())) && d.table().commit().ok() && d.table().unlock());
  }
  const glass_testing::AtOnce r = glass_testing::TwoAtOnce(folder_.path(), [](int) {
    // However slowly the other's tag runs on a loaded machine: the wait is
    // not what this shows.
    pel3dll::SetLockPause({});
    pel3dll::SetLockWait(pel3dll::kServerLockWait);
    return Tag(900).completed ? std::string() : std::string("not completed");
  });
  EXPECT_EQ(r.done, 1) << r.told[0] << " / " << r.told[1];
  EXPECT_TRUE(Completed(900));
  EXPECT_EQ(SizeQuantity(), 3) << "5 less the batch's 2 sheets, once";
}

TEST_F(BatchRows, ARowNotBookedLeavesTheBatchOpenAndItsStock) {
  DELIVERY other;  // another workstation holds 1002
  ASSERT_TRUE(other.setOrder("DELREF") && other.seek(Value(1002.0)) && other.table().lockRecord());
  const BatchTagResult r = Tag(900);
  ASSERT_TRUE(other.table().unlock());
  EXPECT_EQ(r.booked, 1);
  EXPECT_FALSE(r.completed);
  EXPECT_FALSE(Completed(900));
  EXPECT_EQ(SizeQuantity(), 5) << "no sheets booked for a batch not done";
  EXPECT_EQ(ItemNum(1002, "CSPROC"), 0);
}

// A stock size another workstation holds at the completion leaves the
// batch open with no sheet taken, told; the next try completes it.
TEST_F(BatchRows, ASizeHeldElsewhereLeavesTheBatchOpenUntilTheNextTry) {
  const DeletedHidden hidden;
  {
    STOCKSIZE other;
    ASSERT_TRUE(other.setOrder("ITEMCODE") && other.seek(Value(55.0)) && other.table().lockRecord());
    const BatchTagResult r = Tag(900);
    EXPECT_EQ(r.booked, 2);
    EXPECT_FALSE(r.completed);
    EXPECT_FALSE(sink_.shown.empty()) << "the refusal is told";
    ASSERT_TRUE(other.table().unlock());
  }
  ExpectSheetsOnce(false);
  EXPECT_TRUE(Tag(900).completed);
  ExpectSheetsOnce(true);
}

TEST_F(BatchRows, ABatchElsewhereThanCuttingIsTaggedButNotStamped) {
  Tag(900);
  const BatchTagResult r = Tag(901);
  EXPECT_EQ(r.booked, 2);
  EXPECT_FALSE(r.completed);
  EXPECT_FALSE(Completed(901));
  EXPECT_EQ(ItemNum(1001, "TSPROC"), 2);
}

// The completion killed at each of its writes in turn, each kill put back
// by the next opening of the folder or the next workstation locking the
// batch, and the user's retry: after every kill the batch is open with its
// stock as it was or completed with its sheets taken once, and the retry
// completes it.
TEST_F(BatchRows, ACompletionKilledAtAnyWriteIsRightAfterTheRetry) {
  const DeletedHidden hidden;
  const std::string data = pel3dll::SetDataPath();
  glass_testing::KillTable t;
  t.folder = data;
  t.op = [] {
    pel2dll::SetMessageSink(nullptr);
    return Tag(900).completed;
  };
  t.recover = [&](int nth) {
    if (nth % 2 == 0) {
      EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty());
      return;
    }
    PRODBAT b;
    ASSERT_TRUE(b.setOrder("ProdBatch") && b.seek(Value(900.0)));
    ASSERT_TRUE(b.table().lockRecord()) << b.table().status().message();
    ASSERT_TRUE(b.table().unlock());
  };
  t.check = [] { ExpectSheetsOnce(Completed(900)); };
  // A kill past the commit leaves the batch completed: the retry leaves it.
  t.made = [](const std::string&) { return Completed(900); };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  EXPECT_GT(run.killed, 3);
  const BatchTagResult retry = Tag(900);
  EXPECT_FALSE(retry.completed) << "a batch completed is left alone";
  ExpectSheetsOnce(true);
  EXPECT_EQ(ItemNum(1001, "CSPROC"), 2);
  EXPECT_EQ(ItemNum(1002, "CSPROC"), 1);
}

// Workstation A completes a batch; at each of its writes in turn (a batch
// of its own each time) it stands still while workstation B, whose list
// read the batch before A began, completes it too (after A's end, B's try
// is a second completion); then A goes on, and the user tries once more
// if the batch was left open. The sheets leave stock once, the batch is
// completed once.
TEST_F(BatchRows, ASecondCompletionAtAnyWriteOfTheFirstTakesTheSheetsOnce) {
  const DeletedHidden hidden;
  const std::string data = pel3dll::SetDataPath();
  // Batch b at cutting with two items (2 pieces and 1) of its own, using 2
  // sheets of size b (5 in stock).
  auto addBatch = [](double b) {
    AddItem(b, b * 10, 2);
    AddItem(b, b * 10 + 1, 1);
    Set(b * 10, "PRODBATCHC", b);
    Set(b * 10 + 1, "PRODBATCHC", b);
    PRODBAT batches;
    AddTo(batches, {{"PRODBATCH", b}, {"STATIONREF", 10.0}, {"ITEMCODE1", b}, {"USAGE1", 2.0}});
    STOCKSIZE sizes;
    AddTo(sizes, {{"ITEMCODE", b}, {"QUANTITY", 5.0}});
  };
  // A in a process of its own, standing still before its pauseAt-th write
  // until B is done; it writes how many writes it made.
  auto runA = [&](double b, int pauseAt, int go, int done) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      pel2dll::SetMessageSink(nullptr);
      auto count = std::make_shared<int>(0);
      xbase::SetWriteHook([=](xbase::WriteKind, const std::string&) {
        if (++*count == pauseAt) {
          char c = 'g';
          (void)!::write(go, &c, 1);
          (void)!::read(done, &c, 1);
        }
        return xbase::Status::Ok();
      });
      (void)Tag(b);
      std::ofstream(data + "/writes") << *count;
      ::_exit(0);
    }
    return pid;
  };
  addBatch(2000);
  int writes = 0;
  {
    const pid_t pid = runA(2000, 0, -1, -1);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    std::ifstream(data + "/writes") >> writes;
    ASSERT_GT(writes, 10);
    ExpectSheetsOnce(true, 2000, 2000);
  }
  // Every write of the last rows' tag-outs and of the completion, and a
  // sample of those before (where B mostly waits on A's rows and is
  // refused), and one past A's end.
  std::vector<int> points;
  for (int k = 1; k <= writes + 1; ++k)
    if (k > writes - 40 || k % 10 == 1) points.push_back(k);
  for (const int k : glass_testing::StridedPoints(points, writes + 1)) {
    SCOPED_TRACE("B completes at A's write " + std::to_string(k));
    const double b = 2000 + k;
    addBatch(b);
    PRODBAT listed;  // B's list, read before A began
    ASSERT_TRUE(listed.setOrder("ProdBatch") && listed.seek(Value(b)));
    int go[2], done[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t pid = runA(b, k, go[1], done[0]);
    ::close(go[1]);
    ::close(done[0]);
    char c = 0;
    const bool paused = ::read(go[0], &c, 1) == 1;  // else A ended first
    if (!listed.fieldGet("COMPLETED").logic()) (void)TAGBATCH(listed, false);
    xbase::ClearReadFailures();  // B's command ends: the retry is one of its own
    if (paused) {
      ASSERT_EQ(::write(done[1], "d", 1), 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(go[0]);
    ::close(done[1]);
    if (!Completed(b)) (void)Tag(b);  // the user's retry
    ExpectSheetsOnce(true, b, b);
  }
}

TEST_F(BatchRows, ItemsGoOnlyIntoALocationThatExists) {
  EXPECT_EQ(TAGINTOLOCATION({1001, 1002}, 7), 2);
  EXPECT_EQ(ItemNum(1002, "LOCREF"), 7);
  EXPECT_EQ(TAGINTOLOCATION({1001}, 0), 0);
  EXPECT_TRUE(sink_.shown.empty());
  EXPECT_EQ(TAGINTOLOCATION({1001}, 8), 0);
  EXPECT_EQ(sink_.shown, std::vector<std::string>{"Location 8 Not Found - Cannot Tag"});
  EXPECT_EQ(ItemNum(1001, "LOCREF"), 7);
}

TEST_F(BatchRows, OnlyRowsNotYetCompletedLeaveTheBatch) {
  {
    DELIVERY d;
    ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(1001.0)) && d.table().lockRecord());
    ASSERT_TRUE(d.fieldPut("CUTDATE", Value(runtime::Date::Today())) && d.fieldPut("RACK", 4.0) &&
                d.table().commit().ok() && d.table().unlock());
  }
  Set(1002, "RACK", 4);
  EXPECT_EQ(REMOVEITEM({1001, 1002}, 10), 1);
  EXPECT_EQ(sink_.shown,
            std::vector<std::string>{"Item Already Tagged As Completed - Cannot Remove From Production Batch"});
  EXPECT_EQ(ItemNum(1001, "PRODBATCHC"), 900);
  EXPECT_EQ(ItemNum(1002, "PRODBATCHC"), 0);
  EXPECT_EQ(ItemNum(1002, "RACK"), 0);
  EXPECT_EQ(ItemNum(1002, "PRODBATCHT"), 901) << "its batch at another station stays";
}

}  // namespace
}  // namespace didodevo::production
