// Eight workstations adding items to the same orders at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <map>
#include <set>

#include "didodevo/orders/item_writer.h"
#include "peldll/tables/data_folder_recovery.h"
#include "peldll/tables/reindex_run.h"
#include "tests/didodevo/orders/items/items_fixture.h"
#include "tests/support/crash_points.h"

namespace items_testing {
namespace {

using runtime::Value;

constexpr int kProcesses = 8;
constexpr int kEach = 6;
constexpr int kOrders = 3;

TEST_F(ItemsFolder, EightProcessesAddItemsWithUniqueNumbersAndWholeTotals) {
  const runtime::Date due = runtime::Date::FromYmd(2027, 2, 15);
  for (int o = 0; o < kOrders; ++o) AddOrder(100 + o, due);
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      pel3dll::SetLockPause([](int) { usleep(3000); });
      int made = 0;
      for (int tries = 0; made < kEach && tries < kEach * 30; ++tries) {
        didodevo::orders::items::ItemWriteRequest req;
        didodevo::orders::items::ServiceRow edging;
        edging.SERVICEREF = 20;
        edging.SERVCOST = 10 + p;
        edging.EDGES = 8;
        edging.fixedRate = true;
        didodevo::orders::items::ServiceRow holes;
        holes.SERVICEREF = 21;
        holes.UNITS = 2;
        req.services = {edging, holes};
        const auto res = Save(100 + (p + made) % kOrders, {Row(1, 1, 1 + made, 1000 + 10 * p, 500, 40)}, req);
        if (res.ok) ++made;
      }
      _exit(made == kEach ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a process could not add its items";
  }

  std::set<double> numbers;
  std::map<double, int> linesOf;
  double debits = 0;
  {
    didodevo::DELSERV s;
    (void)s.setOrder(0);
    for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1))
      if (!s.table().deleted()) ++linesOf[Num(s, "DELREF")];
    didodevo::DELIVERY d;
    (void)d.setOrder(0);
    for (bool more = d.goTop(); more && !d.eof(); more = d.skip(1)) {
      if (d.table().deleted()) continue;
      EXPECT_TRUE(numbers.insert(Num(d, "DELREF")).second) << "item number " << Num(d, "DELREF") << " twice";
      EXPECT_EQ(linesOf[Num(d, "DELREF")], 2) << "item " << Num(d, "DELREF") << " without its services";
      EXPECT_DOUBLE_EQ(Num(d, "DEBIT"), runtime::Round(Num(d, "NETT") + Num(d, "SERVICES"), 2));
      debits += Num(d, "DEBIT");
    }
  }
  EXPECT_EQ(numbers.size(), size_t(kProcesses * kEach));
  EXPECT_EQ(Counter(), 5000 + kProcesses * kEach) << "no number taken for an item that was not saved";
  EXPECT_NEAR(Booked(), debits, 0.005) << "the client's booked value is the debit of every item";
  for (int o = 0; o < kOrders; ++o) FreshTotals(100 + o);
}

// A save killed between two of its commits: the counter commits first, so no
// number of an item on file is ever handed out again, and the next save and
// a re-total mend the rest.
TEST_F(ItemsFolder, ASaveKilledBetweenItsCommitsNeverReusesANumber) {
  AddOrder(100, runtime::Date::FromYmd(2027, 2, 15));
  for (int killAt = 1; killAt <= 5; ++killAt) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      pel3dll::SetCommitPause([killAt](int made) {
        if (made == killAt) kill(getpid(), SIGKILL);
      });
      didodevo::orders::items::ItemWriteRequest req;
      didodevo::orders::items::ServiceRow edging;
      edging.SERVICEREF = 20;
      edging.SERVCOST = 10;
      edging.EDGES = 8;
      edging.fixedRate = true;
      req.services = {edging, edging};
      (void)Save(100, {Row(1, 1, 1, 1000, 500, 40)}, req);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const auto next = Save(100, {Row(1, 1, 1, 1000, 500, 40)});
    ASSERT_TRUE(next.ok) << "after a kill at commit " << killAt << ": " << next.message;
    std::set<double> numbers;
    didodevo::DELIVERY d;
    (void)d.setOrder(0);
    for (bool more = d.goTop(); more && !d.eof(); more = d.skip(1)) {
      if (d.table().deleted()) continue;
      EXPECT_TRUE(numbers.insert(Num(d, "DELREF")).second)
          << "number " << Num(d, "DELREF") << " twice, kill at " << killAt;
      EXPECT_LE(Num(d, "DELREF"), Counter()) << "kill at " << killAt;
    }
  }
  FreshTotals(100);
}

// An item save with its services killed at each of its writes in turn (and
// then with each write refused in turn), put back by the next opening of
// the folder, by the next workstation that locks the order or by another
// workstation's Re Index Files with Pack: the item is there with both its services or not at all,
// its debit is its nett and services, the client's booked value is the
// debit of every item, the order's totals equal a fresh re-total, no
// number is handed out twice, and every tag checks.
TEST_F(ItemsFolder, ASaveKilledAtAnyWriteIsPutBackWhole) {
  // As the program runs: a rolled-back append is a deleted row, which no
  // total counts.
  struct Hidden {
    Hidden() { xbase::SetDeletedHidden(true); }
    ~Hidden() { xbase::SetDeletedHidden(false); }
  } hidden;
  AddOrder(100, runtime::Date::FromYmd(2027, 2, 15));
  didodevo::orders::items::ItemWriteRequest req;
  didodevo::orders::items::ServiceRow edging;
  edging.SERVICEREF = 20;
  edging.SERVCOST = 10;
  edging.EDGES = 8;
  edging.fixedRate = true;
  didodevo::orders::items::ServiceRow holes;
  holes.SERVICEREF = 21;
  holes.UNITS = 2;
  req.services = {edging, holes};
  const std::string data = pel3dll::SetDataPath();
  // The item there with both its services or not at all, and every sum
  // against a fresh count.
  auto whole = [&](bool finished) {
    std::map<double, int> linesOf;
    double debits = 0;
    int items = 0;
    didodevo::DELSERV sv;
    (void)sv.setOrder(0);
    for (bool more = sv.goTop(); more && !sv.eof(); more = sv.skip(1))
      if (!sv.table().deleted()) ++linesOf[Num(sv, "DELREF")];
    didodevo::DELIVERY d;
    (void)d.setOrder(0);
    for (bool more = d.goTop(); more && !d.eof(); more = d.skip(1)) {
      if (d.table().deleted()) continue;
      ++items;
      EXPECT_EQ(linesOf[Num(d, "DELREF")], 2) << "item without its services";
      EXPECT_DOUBLE_EQ(Num(d, "DEBIT"), runtime::Round(Num(d, "NETT") + Num(d, "SERVICES"), 2));
      EXPECT_LE(Num(d, "DELREF"), Counter());
      debits += Num(d, "DEBIT");
    }
    EXPECT_EQ(items, finished ? 1 : 0);
    EXPECT_EQ(linesOf.size(), static_cast<size_t>(items)) << "services without their item";
    EXPECT_NEAR(Booked(), debits, 0.005);
    FreshTotals(100);
  };
  const glass_testing::FolderSnapshot fresh(data);
  glass_testing::KillTable t;
  t.folder = data;
  t.op = [&] { return Save(100, {Row(1, 1, 1, 1000, 500, 40)}, req).ok; };
  t.recover = [&](int nth) {
    if (nth % 3 == 0) {
      EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty());
      return;
    }
    // Re Index Files with Pack on another workstation, its folder opened
    // before the kill: its exclusive opening puts the change back first,
    // the pack never makes half of it permanent.
    if (nth % 3 == 2) {
      const peldll::ReIndexOutcome packed =
          peldll::ReIndexTables({{"Services", data + "/delserv.dbf", &didodevo::DELSERV::Description()},
                                 {"Items", data + "/delivery.dbf", &didodevo::DELIVERY::Description()}},
                                true);
      EXPECT_TRUE(packed.good) << (packed.warnings.empty() ? "" : packed.warnings.front());
      EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty());
      return;
    }
    didodevo::INVOICE header;
    ASSERT_TRUE(header.setOrder("IORDER") && header.seek(Value(100.0)));
    ASSERT_TRUE(header.table().lockRecord()) << header.table().status().message();
    ASSERT_TRUE(header.table().unlock());
  };
  t.check = [&] { whole(false); };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  whole(true);
  EXPECT_TRUE(run.finished);
  EXPECT_GT(run.killed, 10);

  // Each write refused in turn: restored and its cause given once, or the
  // journal kept for the next opening. The counter is held for its take
  // only, in a change of its own: a save refused after it gives its number
  // back unless that write too is refused, and then leaves it unused (the
  // counter never behind a number on file, checked by whole()).
  fresh.restore();
  std::vector<std::string> told;
  glass_testing::RefusalTable r;
  r.folder = data;
  r.op = [&] {
    const didodevo::orders::items::ItemWriteResult w = Save(100, {Row(1, 1, 1, 1000, 500, 40)}, req);
    if (!w.ok) told.push_back(w.message);
    return w.ok;
  };
  r.told = [&] { return told; };
  r.recover = [&] { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
  r.check = [&] { whole(Count<didodevo::DELIVERY>() == 1); };
  r.state = [&] { return glass_testing::FolderStateTimeless(data, "GCP.dbf"); };
  const glass_testing::RefusalRun refused = glass_testing::RefuseEveryWrite(r);
  EXPECT_GT(refused.refused, refused.writes / 2);
  EXPECT_GT(refused.kept, 0);
}

}  // namespace
}  // namespace items_testing
