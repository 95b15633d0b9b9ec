// The optimiser jobs on a fixture folder: closing and reopening, the
// scheduled date, a job added by hand, deleting jobs with their items freed
// all or nothing, items taken out of a job with their pieces and metres,
// and the job list and job items windows over them.
#include "didodevo/documents/windows/optimiser_jobs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <map>

#include "didodevo/data/production/optjob.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/data_folder_recovery.h"
#include "platform/grid/grid_column.h"
#include "tests/didodevo/documents/answering_sink.h"
#include "tests/support/crash_points.h"

namespace didodevo::documents {
namespace optimiser_jobs_test {

using didodevo::testing::AddTo;
using runtime::Value;

// QApplication has to exist before a widget is built, and a process can hold just one. The
// instance check lets each test's SetUp call this without making a second, and the object is never
// deleted here, so it serves the tests that follow.
void GuiApp() {
  // QApplication keeps references to argc and argv for as long as it lives, so these are static;
  // locals would dangle once this function returned.
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

// Job 41 (10 pieces, 4.5 m) holds items 5001 and 5002 (2 pieces, 1.0 m
// each) and 5003 (6 pieces, 2.5 m); job 42 holds 5004.
class OptimiserJobs : public didodevo::testing::ProductionFolder {
 protected:
  // The base fixture sets up the folder first, then the tables are created, and the rows come last
  // because AddTo needs its table to exist. DELIVERY is written by Line but not created here, so
  // it has to come from the base fixture.
  void SetUp() override {
    ProductionFolder::SetUp();
    GuiApp();
    // From here on messages and questions reach answers_, where a test queues replies in answers
    // and reads back shown and asked.
    pel2dll::SetMessageSink(&answers_);
    for (const peldll::TableDesc* d :
         {&GLASS::Description(), &GCP::Description(), &OPTJOB::Description(), &STOCK::Description()})
      folder_.Create(*d);
    GLASS g;
    // The counter of job numbers: it holds the last number given, so the first new job becomes 43.
    // Tests that expect 43 or 44 depend on this 42.
    AddTo(g, {{"OPTJOB", 42.0}});
    GCP gcp;
    AddTo(gcp, {});
    STOCK s;
    // Stock 7 has no OPTREF and matches job 41's PRODUCTREF, which is why adding a job for it is
    // refused. Stock 8 carries OPTREF 9, so its job is filed under 9 and not 8.
    AddTo(s, {{"PRODUCTREF", 7.0}, {"PRODUCT", "CLEAR FLOAT"}, {"THICK", 6.0}, {"TYPE", 1.0}, {"STATIONREF", 10.0}});
    AddTo(s, {{"PRODUCTREF", 8.0}, {"PRODUCT", "CLEAR OFFCUT"}, {"THICK", 6.0}, {"TYPE", 1.0}, {"OPTREF", 9.0}});
    OPTJOB j;
    AddTo(j, {{"OPTJOB", 41.0},
              {"PRODUCTREF", 7.0},
              {"PRODUCT", "CLEAR FLOAT"},
              {"STATIONREF", 10.0},
              {"QUANTITY", 10.0},
              {"METRES", 4.5}});
    AddTo(j, {{"OPTJOB", 42.0},
              {"PRODUCTREF", 5.0},
              {"PRODUCT", "GREY"},
              {"QUANTITY", 1.0},
              {"METRES", 1.0},
              {"KEYCHR", "M"}});
    // The pieces add up to 2 + 2 + 6 = 10 and the metres to 1.0 + 1.0 + 2.5 = 4.5, the totals
    // typed into job 41 above. The kill test compares the two, so a change to a line here needs
    // the same change in its job.
    Line(5001, 41, 2, 1.0);
    Line(5002, 41, 2, 1.0);
    Line(5003, 41, 6, 2.5);
    Line(5004, 42, 1, 1.0);
  }
  void TearDown() override {
    // The sink is a member of this fixture, so the global pointer is cleared before the object
    // goes away and nothing can report into a dead sink.
    pel2dll::SetMessageSink(nullptr);
    ProductionFolder::TearDown();
  }
  static void Line(double delref, double job, double pieces, double metres) {
    DELIVERY d;
    AddTo(d, {{"ORDER", 500.0}, {"DELREF", delref}, {"OPTJOB", job}, {"PIECES", pieces}, {"METRES", metres}});
  }
  // The job functions and the grid take record numbers, not DELREF values, so tests translate
  // through this. A reference that isn't found fails the test but does not stop it, and the number
  // returned then means nothing.
  static std::uint32_t RecOf(double delref) {
    DELIVERY d;
    EXPECT_TRUE(d.setOrder("DELREF") && d.seek(Value(delref)));
    return d.recNo();
  }
  // Opens its own DELIVERY for each call, so the answer doesn't depend on where a test's cursor
  // stands or how it is ordered. A result of 0 means that the item is in no job.
  static double JobOf(double delref) {
    DELIVERY d;
    EXPECT_TRUE(d.setOrder("DELREF") && d.seek(Value(delref)));
    return d.fieldGet("OPTJOB").number();
  }
  struct Job {
    double pieces, metres;
    bool closed;
    std::string product;
    double productRef;
    bool operator==(const Job&) const = default;
  };
  // Reads the job table afresh into a map keyed by job number. Indexing the result with a number
  // that isn't there yields a zeroed Job, open and with 0 pieces, so a test that cares whether a
  // job exists uses count, empty or size instead.
  static std::map<double, Job> Jobs() {
    std::map<double, Job> out;
    OPTJOB j;
    (void)j.setOrder(0);
    // Order 0 walks the records in their stored sequence. Deleted records can still turn up in the
    // walk, so they are passed over by hand.
    for (j.goTop(); !j.eof(); j.skip())
      if (!j.deleted())
        out[j.fieldGet("OPTJOB").number()] = {
            j.fieldGet("QUANTITY").number(), j.fieldGet("METRES").number(), j.fieldGet("OPSTATUS").logic(),
            runtime::Trim(j.fieldGet("PRODUCT").text()), j.fieldGet("PRODUCTREF").number()};
    return out;
  }
  // Puts the caller's own cursor on the job and hands it back, so it can be written inside a call.
  // Tests go through it again before each operation because the one before may have moved the
  // cursor or changed its order.
  static OPTJOB& On(OPTJOB& jobs, double job) {
    EXPECT_TRUE(jobs.setOrder("JOB") && jobs.seek(Value(job)));
    return jobs;
  }
  AnsweringSink answers_;
};

TEST_F(OptimiserJobs, CloseJobClosesAndReopensAndTheDateIsSetOrCleared) {
  OPTJOB jobs;
  ASSERT_TRUE(ToggleJobClosed(On(jobs, 41)));
  EXPECT_TRUE(Jobs()[41].closed);
  ASSERT_TRUE(ToggleJobClosed(On(jobs, 41)));
  EXPECT_FALSE(Jobs()[41].closed) << "a second time reopens it";

  const runtime::Date day = runtime::Date::Today().addDays(2);
  ASSERT_TRUE(SetJobScheduled(On(jobs, 41), day));
  EXPECT_EQ(On(jobs, 41).fieldGet("SCHEDULED").date(), day);
  // A default-built Date is the blank date, the same as a field left empty in the dialog.
  ASSERT_TRUE(SetJobScheduled(On(jobs, 41), runtime::Date()));
  EXPECT_TRUE(On(jobs, 41).fieldGet("SCHEDULED").date().isBlank()) << "left empty, the date is cleared";

  OPTJOB other;
  // Locking the record through a second open table plays the part of another workstation: the
  // toggle works through jobs and can't get the record while other holds it.
  ASSERT_TRUE(pel3dll::TryLock(On(other, 41), pel3dll::LockKind::kRecord, false));
  EXPECT_FALSE(ToggleJobClosed(On(jobs, 41)));
  EXPECT_FALSE(Jobs()[41].closed) << "held elsewhere: unchanged";
  EXPECT_FALSE(answers_.shown.empty());
}

TEST_F(OptimiserJobs, ItemsLeaveTheJobWithTheirPiecesAndMetres) {
  OPTJOB jobs;
  // Item 5004 belongs to job 42, so it is passed over and the count returned is 2. Job 41 then
  // drops from 10 to 10 - 2 - 2 = 6 pieces and from 4.5 to 2.5 metres.
  EXPECT_EQ(TakeItemsOutOfJob(On(jobs, 41), {RecOf(5001), RecOf(5002), RecOf(5004)}), 2)
      << "an item of another job is not taken";
  EXPECT_EQ(JobOf(5001), 0);
  EXPECT_EQ(JobOf(5002), 0);
  EXPECT_EQ(JobOf(5004), 42);
  EXPECT_EQ(Jobs()[41].pieces, 6);
  EXPECT_DOUBLE_EQ(Jobs()[41].metres, 2.5);
  // An item held elsewhere stays in the job, and so do its totals.
  DELIVERY held;
  ASSERT_TRUE(held.goTo(RecOf(5003)));
  ASSERT_TRUE(pel3dll::TryLock(held, pel3dll::LockKind::kRecord, false));
  // The call reports 0 items taken, and the 6 pieces left in the job are exactly those of the held
  // item 5003.
  EXPECT_EQ(TakeItemsOutOfJob(On(jobs, 41), {RecOf(5003)}), 0);
  EXPECT_EQ(JobOf(5003), 41);
  EXPECT_EQ(Jobs()[41].pieces, 6);
}

TEST_F(OptimiserJobs, DeletingAJobFreesAllItsItemsOrNothing) {
  OPTJOB jobs;
  DELIVERY held;
  // The held item is the last one added to job 41, so items 5001 and 5002 come before it in record
  // order. That makes a half-done deletion possible, which the check on 5001 would expose.
  ASSERT_TRUE(held.goTo(RecOf(5003)));
  ASSERT_TRUE(pel3dll::TryLock(held, pel3dll::LockKind::kRecord, false));
  EXPECT_FALSE(DeleteJob(On(jobs, 41)));
  EXPECT_TRUE(answers_.saw("Delete Failed - Please Try Again"));
  EXPECT_EQ(Jobs().count(41), 1u);
  EXPECT_EQ(JobOf(5001), 41) << "no item freed before the failure stays freed";
  // Without this release the second DeleteJob would meet the same lock and fail again.
  ASSERT_TRUE(pel3dll::ReleaseTable(held, 0).ok);

  EXPECT_TRUE(DeleteJob(On(jobs, 41)));
  EXPECT_EQ(Jobs().count(41), 0u);
  for (double d : {5001, 5002, 5003}) EXPECT_EQ(JobOf(d), 0) << d;
  EXPECT_EQ(JobOf(5004), 42);
  DELIVERY all;
  int lines = 0;
  // Counts the undeleted order items. Deleting a job sets their OPTJOB to 0 and must not remove
  // the rows, so the four from SetUp are still there.
  for (all.goTop(); !all.eof(); all.skip()) lines += all.deleted() ? 0 : 1;
  EXPECT_EQ(lines, 4) << "the order items themselves stay";
}

TEST_F(OptimiserJobs, AJobAddedByHand) {
  // The rows run in order and build on each other: the third adds job 43 for stock 8, and that job
  // is the reason the fourth is refused. A job of 0 is AddJob's answer for a refusal, and a null
  // told means that no message is looked for.
  struct Case {
    int stock;
    double job;
    const char* told;
  } cases[] = {
      {99, 0, "Stock Reference 99 Not On File"},
      {7, 0, "Job For CLEAR FLOAT Already Exists"},
      {8, 43, nullptr},
      {8, 0, "Job For CLEAR OFFCUT Already Exists"},
  };
  for (const Case& c : cases) {
    // Emptied for each case so that a message left by an earlier one can't satisfy the check.
    answers_.shown.clear();
    EXPECT_EQ(AddJob(c.stock), c.job) << c.stock;
    if (c.told) {
      EXPECT_TRUE(answers_.saw(c.told)) << c.told;
    }
  }
  const Job added = Jobs()[43];
  EXPECT_EQ(added.product, "CLEAR OFFCUT") << "the chosen stock's own name";
  EXPECT_EQ(added.productRef, 9) << "its optimised-as reference";
  EXPECT_FALSE(added.closed);
  OPTJOB jobs;
  // Stock 8 was added without a STATIONREF, so its job has station 0, while the thickness of 6 is
  // carried over from the stock record.
  EXPECT_EQ(On(jobs, 43).fieldGet("STATIONREF").number(), 0);
  EXPECT_DOUBLE_EQ(On(jobs, 43).fieldGet("THICK").number(), 6);
}

TEST_F(OptimiserJobs, TheJobListAndItsJobItemsWindow) {
  OPTIMISERJOBSLIST list(nullptr);
  EXPECT_EQ(list.windowTitle(), "List of Jobs");
  std::vector<std::string> captions;
  // The captions are collected in the sequence of these names, not in that of the grid. A column
  // that is absent is skipped and shows up as a shorter list in the comparison.
  for (const char* name : {"CUTSTATION", "PRODUCT", "OPTJOB", "OPSTATUS", "QUANTITY", "METRES", "PRODUCTREF"})
    if (grid::GridColumn* c = list.oGrid->getColumn(name)) captions.push_back(c->caption().toStdString());
  EXPECT_EQ(captions, (std::vector<std::string>{"Cutting Station", "Stock", "Job No.", "Status", "Pieces", "Metres",
                                                "Stock Ref"}));
  // The list's commands act on the job its own cursor stands on, so seeking here does what a click
  // on the row would. The seek takes a job number because the list is still in its opening order.
  ASSERT_TRUE(list.jobs().seek(Value(41.0)));
  list.OPTIMISERJOBITEM();
  auto* items = qobject_cast<OPTIMISERJOBITEMS*>(list.lastOpened());
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->windowTitle(), "Optimiser Job Items");
  EXPECT_EQ(items->OPTJOBNO->text(), "41");
  EXPECT_EQ(items->PRODUCT->text(), "CLEAR FLOAT");
  std::vector<double> shown;
  items->oGrid->forEachRow([&](xbase::DataServer& s) { shown.push_back(s.fieldGet("DELREF").number()); });
  EXPECT_EQ(shown, (std::vector<double>{5001, 5002, 5003})) << "the job's items only";

  // Save asks first; Delete Items does not (and is told no optimiser is set).
  answers_.answers = {false};
  // The queued answer is no, so Save must stop after its question: one entry in asked and nothing
  // in shown.
  items->SENDTOOPSAVE();
  EXPECT_EQ(answers_.asked, (std::vector<std::string>{"You have Chosen To Save The Optimiser Job - Continue?"}));
  EXPECT_TRUE(answers_.shown.empty());
  answers_.asked.clear();
  items->SENDTOOPDELETE();
  EXPECT_TRUE(answers_.asked.empty());
  EXPECT_FALSE(answers_.shown.empty());

  items->TRANSFERRECORD();
  // With no row highlighted the command returns without building a dialog, so lastTransfer is
  // still null.
  EXPECT_EQ(items->lastTransfer(), nullptr) << "no item highlighted: no transfer";
  items->oGrid->selectRecord(RecOf(5003), true);
  items->TRANSFERRECORD();
  auto* transfer = qobject_cast<JOBITEMTRANSFER*>(items->lastTransfer());
  ASSERT_NE(transfer, nullptr);
  EXPECT_EQ(transfer->windowTitle(), "Transfer Item(s) To Another Job");
  // The field starts at 0, which TransferJobItems takes as a request for a new job.
  EXPECT_EQ(transfer->MOPTJOB->text(), "0");
  transfer->MOPTJOB->setText("99");
  transfer->SAVEBUTTON();
  EXPECT_TRUE(answers_.saw("Job 99 Not Found"));
  EXPECT_FALSE(transfer->isVisible()) << "the dialog closes after Transfer";
  // The failed transfer left 5003 highlighted. Rows selected with true join the selection, so
  // without this 5003 would leave the job together with the two items below.
  items->oGrid->selectNone();

  // Two items taken out of the job leave the grid.
  answers_.answers = {true};
  // The rows are highlighted against their stored order, since the result must not depend on the
  // order of selection.
  items->oGrid->selectRecord(RecOf(5002), true);
  items->oGrid->selectRecord(RecOf(5001), true);
  items->DELETERECORD();
  shown.clear();
  items->oGrid->forEachRow([&](xbase::DataServer& s) { shown.push_back(s.fieldGet("DELREF").number()); });
  EXPECT_EQ(shown, (std::vector<double>{5003}));
  EXPECT_EQ(Jobs()[41].pieces, 6);
  delete items;

  // Deleting the highlighted jobs after the question.
  answers_.answers = {true};
  OPTJOB jobs;
  // Two jobs are highlighted and one yes is queued for them. Item 5004 ends at 0 because its job
  // 42 was deleted here, whereas 5001 and 5002 had already been taken out.
  list.oGrid->selectRecord(On(jobs, 41).recNo(), true);
  list.oGrid->selectRecord(On(jobs, 42).recNo(), true);
  list.DELETERECORD();
  EXPECT_TRUE(Jobs().empty());
  EXPECT_EQ(JobOf(5004), 0);
}

// The scheduled date dialog and the job items window hold the job they were
// opened for: the list moved on to another job, the date, a transfer and
// the items window's commands act on the opened job, and the list keeps the
// order its user sorted it by.
TEST_F(OptimiserJobs, TheDateAndItemsWindowsActOnTheirOwnJobWhereverTheListMoved) {
  {
    // Job 43 repeats the product and station of job 41, so items can move there without a mismatch
    // refusal or a question about stations. The braces close this table before the list opens.
    OPTJOB j;
    AddTo(j, {{"OPTJOB", 43.0}, {"PRODUCTREF", 7.0}, {"PRODUCT", "CLEAR FLOAT"}, {"STATIONREF", 10.0}});
  }
  OPTIMISERJOBSLIST list(nullptr);
  // Reads through a table of its own, so looking up a date leaves the list's cursor and order
  // alone.
  const auto scheduled = [](double job) {
    OPTJOB j;
    return On(j, job).fieldGet("SCHEDULED").date();
  };
  ASSERT_TRUE(list.jobs().seek(Value(41.0)));
  list.SCHEDDATE();
  auto* date = qobject_cast<OPJOBDATE*>(list.lastOpened());
  ASSERT_NE(date, nullptr);
  // Down in the list, to the next job.
  ASSERT_TRUE(list.jobs().seek(Value(42.0)));
  // The date is typed day first. A day of 15 can't be a month, so swapping the two could not pass
  // unnoticed.
  date->MDATE->setText("15/06/2026");
  date->SAVEBUTTON();
  EXPECT_EQ(scheduled(41), runtime::Date::FromYmd(2026, 6, 15)) << "the opened job's date";
  EXPECT_TRUE(scheduled(42).isBlank()) << "the list's job untouched";

  ASSERT_TRUE(list.jobs().seek(Value(41.0)));
  list.OPTIMISERJOBITEM();
  // A QPointer turns null if the window is destroyed elsewhere, which keeps the delete at the end
  // of the test from freeing it twice.
  QPointer<OPTIMISERJOBITEMS> items(qobject_cast<OPTIMISERJOBITEMS*>(list.lastOpened()));
  ASSERT_TRUE(items);
  items->oGrid->selectRecord(RecOf(5001), true);
  items->oGrid->selectRecord(RecOf(5002), true);
  items->TRANSFERRECORD();
  auto* transfer = qobject_cast<JOBITEMTRANSFER*>(items->lastTransfer());
  ASSERT_NE(transfer, nullptr);
  // The user sorts the list by thickness and moves on to job 42.
  ASSERT_TRUE(list.jobs().setOrder("THICK"));
  // Remembered so that later checks can show that the windows' commands did not re-sort the user's
  // list.
  const int sorted = list.jobs().orderNumber();
  // In thickness order a seek would look for a thickness of 42, so the row of job 42 is found by
  // stepping through. The check after the loop makes sure that it stopped on the job and not at
  // the end.
  for (bool more = list.jobs().goTop(); more && list.jobs().fieldGet("OPTJOB").number() != 42;
       more = list.jobs().skip(1)) {
  }
  ASSERT_FALSE(list.jobs().eof());
  transfer->MOPTJOB->setText("43");
  transfer->SAVEBUTTON();
  // Items 5001 and 5002 have 2 pieces each, so job 41 falls from 10 to 6 and job 43 rises from 0
  // to 4. Had the dialog followed the list's cursor, job 42 would have been the source.
  EXPECT_EQ(JobOf(5001), 43);
  EXPECT_EQ(JobOf(5002), 43);
  EXPECT_EQ(Jobs()[41].pieces, 6) << "the opened job gave its two items";
  EXPECT_EQ(Jobs()[43].pieces, 4);
  EXPECT_EQ(Jobs()[42].pieces, 1) << "the list's job untouched";
  EXPECT_EQ(list.jobs().orderNumber(), sorted) << "the list keeps its order";
  EXPECT_EQ(list.jobs().fieldGet("OPTJOB").number(), 42) << "and its row";
  answers_.answers = {true};
  items->oGrid->selectRecord(RecOf(5003), true);
  items->DELETERECORD();
  EXPECT_EQ(JobOf(5003), 0);
  EXPECT_EQ(Jobs()[41].pieces, 0);
  EXPECT_EQ(list.jobs().orderNumber(), sorted) << "the list keeps its order";
  items->SENDTOOPDELETE();
  EXPECT_EQ(list.jobs().orderNumber(), sorted) << "the list keeps its order";
  delete items.data();
}

TEST_F(OptimiserJobs, ItemsMoveBetweenJobsWithTheirTotals) {
  // Job 45: the same product at another station; job 46: another product.
  {
    OPTJOB j;
    // Job 45 differs from job 41 in station alone and is closed, so it exercises the station
    // question and shows that a closed job still accepts items. Job 46 differs in product, which
    // is refused whatever the answer.
    AddTo(j, {{"OPTJOB", 45.0}, {"PRODUCTREF", 7.0}, {"STATIONREF", 30.0}, {"OPSTATUS", true}});
    AddTo(j, {{"OPTJOB", 46.0}, {"PRODUCTREF", 8.0}, {"STATIONREF", 10.0}});
    DELIVERY d;
    ASSERT_TRUE(d.goTo(RecOf(5002)));
    // The record is locked for the write and released straight after. Still locked, 5002 would
    // later be refused as held elsewhere, and not as already cut. A filled CUTDATE is what marks
    // it as cut.
    ASSERT_TRUE(pel3dll::TryLock(d, pel3dll::LockKind::kRecord, false));
    ASSERT_TRUE(d.fieldPut("CUTDATE", Value(runtime::Date::Today())));
    ASSERT_TRUE(pel3dll::ReleaseTable(d, 0).ok);
  }
  OPTJOB jobs;
  bool asked = false;
  // The comma operator first records that the question was asked and then gives the answer, so one
  // lambda both observes and replies.
  auto no = [&] { return asked = true, false; };
  auto yes = [&] { return asked = true, true; };
  struct Case {
    double target;
    const char* told;
  } refused[] = {{99, "Job 99 Not Found"}, {46, "Job/Product Reference Mismatch - Cannot Transfer"}};
  for (const Case& c : refused) {
    answers_.shown.clear();
    EXPECT_EQ(TransferJobItems(On(jobs, 41), {RecOf(5001)}, c.target, no), 0);
    EXPECT_TRUE(answers_.saw(c.told)) << c.told;
  }
  EXPECT_EQ(TransferJobItems(On(jobs, 41), {RecOf(5001)}, 45, no), 0);
  EXPECT_TRUE(asked) << "another station is asked about";
  EXPECT_EQ(TransferJobItems(On(jobs, 41), {RecOf(5001)}, 41, no), 0) << "into its own job: nothing changes";
  EXPECT_EQ(Jobs()[41].pieces, 10);

  // Into the closed job at another station, after a yes; the cut item stays.
  answers_.shown.clear();
  // Of the two items only 5001 moves, because 5002 has a cut date. Job 41 goes from 10 to 8 pieces
  // and from 4.5 to 3.5 metres, and job 45 gains 2 pieces.
  EXPECT_EQ(TransferJobItems(On(jobs, 41), {RecOf(5001), RecOf(5002)}, 45, yes), 1);
  EXPECT_TRUE(answers_.saw("Item 5002 Already Cut - Cannot Transfer"));
  EXPECT_EQ(JobOf(5001), 45);
  EXPECT_EQ(JobOf(5002), 41);
  DELIVERY d;
  ASSERT_TRUE(d.goTo(RecOf(5001)));
  EXPECT_EQ(d.fieldGet("CUTSTAT").number(), 30) << "cut at the target's station";
  EXPECT_EQ(Jobs()[41].pieces, 8);
  EXPECT_DOUBLE_EQ(Jobs()[41].metres, 3.5);
  EXPECT_EQ(Jobs()[45].pieces, 2);

  // 0: a new job of the source's product and station, numbered from the counter.
  EXPECT_EQ(TransferJobItems(On(jobs, 41), {RecOf(5003)}, 0, no), 1);
  EXPECT_EQ(JobOf(5003), 43) << "the counter stood at 42";
  const Job fresh = Jobs()[43];
  EXPECT_EQ(fresh.pieces, 6);
  EXPECT_DOUBLE_EQ(fresh.metres, 2.5);
  EXPECT_EQ(fresh.productRef, 7);
  EXPECT_FALSE(fresh.closed);
  EXPECT_EQ(Jobs()[41].pieces, 2);
}

// An item another workstation holds stays, told; the others move to the
// new job with their totals.
TEST_F(OptimiserJobs, AnItemHeldElsewhereStaysAndTheOthersMove) {
  DELIVERY other;
  ASSERT_TRUE(other.goTo(RecOf(5002)) && other.table().lockRecord());
  OPTJOB jobs;
  answers_.shown.clear();
  // The callback would say no, yet 5001 moves: a new job takes the source's station, so there is
  // nothing to ask. Job 41 keeps 10 - 2 = 8 pieces and job 43 starts with 2.
  EXPECT_EQ(TransferJobItems(On(jobs, 41), {RecOf(5001), RecOf(5002)}, 0, [] { return false; }), 1);
  EXPECT_EQ(answers_.shown.size(), 1u) << "the held item is told";
  EXPECT_EQ(JobOf(5001), 43);
  EXPECT_EQ(JobOf(5002), 41);
  EXPECT_EQ(Jobs()[41].pieces, 8);
  EXPECT_EQ(Jobs()[43].pieces, 2);
  EXPECT_EQ(Jobs().size(), 3u) << "one new job";
}

// A transfer to a new job or to another, of one item or two, killed at
// every write, each kill followed by the folder's next opening and the
// transfer again: every job's totals are its items' sums, no job stands
// without items, and the items have all moved or none.
TEST_F(OptimiserJobs, ATransferKilledAtEveryWriteLeavesEveryJobEqualToItsItems) {
  {
    OPTJOB j;
    AddTo(j, {{"OPTJOB", 60.0}, {"PRODUCTREF", 7.0}, {"STATIONREF", 10.0}});
  }
  // The cases share one folder and run in sequence, each starting where the last ended. The first
  // uses number 43, the second puts 5003 into job 60, and the third takes it from there into a new
  // job, which is why that one is numbered 44.
  const struct {
    const char* name;
    double source, target;  // target 0: a new job
    std::vector<double> items;
    double to;  // where they go
  } cases[] = {{"two items to a new job", 41, 0, {5001, 5002}, 43},
               {"one item to another job", 41, 60, {5003}, 60},
               {"one item to a new job", 60, 0, {5003}, 44}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double to = c.to;
    std::vector<std::uint32_t> recs;
    // Record numbers are looked up once, before the first kill, and serve each later attempt.
    for (double delref : c.items) recs.push_back(RecOf(delref));
    // Adds up pieces and metres from the undeleted items of each job and compares them with the
    // job records. A job without items gets a default sum of 0, so its stored totals must be 0 as
    // well.
    const auto check = [&] {
      std::map<double, std::pair<double, double>> sums;
      DELIVERY d;
      for (bool more = d.goTop(); more && !d.eof(); more = d.skip(1))
        if (!d.deleted() && d.fieldGet("OPTJOB").number() != 0) {
          auto& s = sums[d.fieldGet("OPTJOB").number()];
          s.first += d.fieldGet("PIECES").number();
          s.second += d.fieldGet("METRES").number();
        }
      for (const auto& [job, figures] : Jobs()) {
        EXPECT_EQ(figures.pieces, sums[job].first) << "job " << job << "'s pieces";
        // Metres are built by repeated adding and subtracting of doubles, so they are compared
        // within a tolerance, while whole pieces are compared exactly.
        EXPECT_NEAR(figures.metres, sums[job].second, 1e-9) << "job " << job << "'s metres";
        // These are the two numbers that new jobs receive here. Jobs 41 and 60 may run empty when
        // their items move away, so they are exempt.
        if (job == 43 || job == 44) {
          EXPECT_GT(figures.pieces, 0) << "a new job " << job << " without items";
        }
      }
      int moved = 0;
      // A count between none and the full list would mean a transfer stopped halfway.
      for (double delref : c.items) moved += JobOf(delref) == to ? 1 : 0;
      EXPECT_TRUE(moved == 0 || moved == static_cast<int>(c.items.size())) << moved << " items moved";
    };
    glass_testing::KillTable t;
    t.folder = pel3dll::SetDataPath();
    // Opens its own job table on each attempt, so no cursor or lock is carried over from a killed
    // one. It succeeds only if the whole list of items moved.
    t.op = [&] {
      pel2dll::SetMessageSink(nullptr);
      OPTJOB jobs;
      return TransferJobItems(On(jobs, c.source), recs, c.target, [] { return true; }) == static_cast<int>(recs.size());
    };
    // Stands for the folder's next opening: recovery must finish with nothing kept back.
    t.recover = [&](int) { EXPECT_TRUE(peldll::RecoverDataFolder(t.folder).kept.empty()); };
    t.check = check;
    const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
    EXPECT_TRUE(run.finished);
    // Guards against an empty success: had the kills hardly reached the transfer's writes, the
    // other checks would prove little.
    EXPECT_GT(run.killed, 3);
    EXPECT_TRUE(run.wholeEachTime()) << "every kill left the jobs as before the transfer or as after it";
    check();
    for (double delref : c.items) EXPECT_EQ(JobOf(delref), to) << delref;
  }
}

// The job items window and the transfer dialog, pictured into
// GLASS_SCREENSHOT_DIR (skipped without it).
TEST_F(OptimiserJobs, Screenshots) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  // Opens the window by job number with no list behind it.
  OPTIMISERJOBITEMS items(nullptr, 41);
  items.show();
  // Layout and painting happen through queued events, so a few rounds are run before the picture
  // is taken.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_TRUE(items.grab().save(QString(dir) + "/documents-job-items.png"));
  items.oGrid->selectRecord(RecOf(5001), true);
  items.TRANSFERRECORD();
  ASSERT_NE(items.lastTransfer(), nullptr);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_TRUE(items.lastTransfer()->grab().save(QString(dir) + "/documents-job-transfer.png"));
}

}  // namespace optimiser_jobs_test
}  // namespace didodevo::documents
