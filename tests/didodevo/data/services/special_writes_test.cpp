// The writers of the special price tables: one row per client and service
// (product), a copy that replaces, and transfers between the live and the
// pending tables that delete in place under the file lock and replace only
// the clients they move.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/cliservp.h"
#include "didodevo/data/services/pricepen.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/special_writes.h"
#include "helpers/pel3dll/record_lock.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/services/services_fixture.h"

namespace didodevo {
namespace {

using services::TransferResult;
using testing::AddRow;
using testing::DataFolder;

// The live rows of a table as "client/item value", sorted.
std::vector<std::string> Rows(peldll::TableObject& t, const char* item, const char* column) {
  std::vector<std::string> rows;
  (void)t.setOrder(0);
  for (t.goTop(); !t.eof(); t.skip()) {
    if (t.deleted()) continue;
    const auto v = t.fieldGet(column);
    rows.push_back(runtime::NTrim(t.fieldGet("CLIENTREF").number()) + "/" + runtime::NTrim(t.fieldGet(item).number()) +
                   " " + (v.isText() ? runtime::Trim(v.text()) : runtime::AllTrim(runtime::Str(v.number(), 10, 2))));
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

class SpecialWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    pel3dll::SetLockPause([](int) {});
    CreateTables(folder_);
  }
  // The service tables empty again, for the next run.
  void CreateTablesAfresh() {
    for (const auto& f : std::filesystem::directory_iterator(folder_.path())) {
      if (runtime::Upper(f.path().filename().string()).rfind("CLISERV", 0) == 0) std::filesystem::remove(f.path());
    }
    folder_.Create(SPECIALSERVICE::Description());
    folder_.Create(CLISERVP::Description());
  }
  static void CreateTables(const DataFolder& folder) {
    for (const peldll::TableDesc* d : {&SPECIALSERVICE::Description(), &CLISERVP::Description(),
                                       &SPECIALPRICE::Description(), &PRICEPEN::Description()}) {
      folder.Create(*d);
    }
  }
  void TearDown() override { pel3dll::SetLockPause({}); }
  DataFolder folder_;
};

// Each of the four tables, with the column that names its item.
struct Kind {
  const char* name;
  std::function<std::unique_ptr<peldll::TableObject>()> open;
  const char* item;
  const char* price;
  std::string_view duplicate;
};
std::vector<Kind> Kinds() {
  return {
      {"live services", [] { return std::make_unique<SPECIALSERVICE>(); }, "SERVICEREF", "AN12",
       services::kDuplicateService},
      {"pending services", [] { return std::make_unique<CLISERVP>(); }, "SERVICEREF", "AN12",
       services::kDuplicateService},
      {"live stock", [] { return std::make_unique<SPECIALPRICE>(); }, "PRODUCTREF", "CASES", services::kDuplicateStock},
      {"pending stock", [] { return std::make_unique<PRICEPEN>(); }, "PRODUCTREF", "CASES", services::kDuplicateStock},
  };
}

TEST_F(SpecialWrites, OneRowPerClientAndItem) {
  for (const Kind& k : Kinds()) {
    SCOPED_TRACE(k.name);
    std::unique_ptr<peldll::TableObject> t = k.open();
    struct Case {
      double client, item;
      bool added;
    } cases[] = {{12, 7, true},  {12, 7, false}, {12, 70, true}, {1, 27, true},
                 {127, 0, true}, {12, 7, false}, {1, 27, false}};
    for (const Case& c : cases) {
      pel3dll::ScopedChange change(nullptr, nullptr);
      xbase::Status s = services::AppendSpecialRow(change, *t, c.client, c.item);
      EXPECT_EQ(s.ok(), c.added) << c.client << "/" << c.item;
      if (s.ok()) {
        EXPECT_EQ(t->fieldGet("CLIENTREF").number(), c.client);
        EXPECT_EQ(t->fieldGet(k.item).number(), c.item);
        EXPECT_TRUE(change.put(*t, t->recNo(), k.price, 5.5));  // the caller's change holds the new row
        EXPECT_TRUE(change.commit());
      } else {
        change.abandon();
        EXPECT_EQ(s.code(), xbase::Code::kExists);
        EXPECT_EQ(s.message(), k.duplicate);
        EXPECT_TRUE(t->table().lockedRecords().empty()) << "nothing left locked";
      }
    }
    EXPECT_EQ(t->recCount(), 4u);
    // A deleted row does not count.
    ASSERT_EQ(t->goTo(services::FindPairRow(*t, 12, 7)), true);
    ASSERT_TRUE(peldll::LockRow(t->table()));
    ASSERT_TRUE(t->table().deleteRecord());
    ASSERT_TRUE(peldll::Release(t->table()));
    EXPECT_EQ(services::FindPairRow(*t, 12, 7), 0u);
    pel3dll::ScopedChange change(nullptr, nullptr);
    ASSERT_TRUE(services::AppendSpecialRow(change, *t, 12, 7).ok());
    ASSERT_TRUE(change.commit());
  }
}

// Another workstation adds the same pair between the look and the append:
// the row with the lower record number stays, the later one is taken back.
TEST_F(SpecialWrites, OfTwoWorkstationsAddingOnePairTheFirstRowStays) {
  SPECIALSERVICE mine;
  SPECIALSERVICE other;
  ASSERT_TRUE(peldll::LockWholeFile(other.table()));  // our append must wait ...
  bool added = false;
  pel3dll::SetLockPause([&](int) {
    if (added) return;
    added = true;  // ... while the other adds the pair and lets go
    ASSERT_TRUE(other.table().append(false));
    ASSERT_TRUE(other.CLIENTREF(12) && other.SERVICEREF(7) && other.AN12(9.0));
    ASSERT_TRUE(peldll::Release(other.table()));
  });
  pel3dll::ScopedChange change(nullptr, nullptr);
  xbase::Status s = services::AppendSpecialRow(change, mine, 12, 7);
  change.abandon();
  EXPECT_TRUE(added);
  EXPECT_EQ(s.code(), xbase::Code::kExists);
  EXPECT_EQ(s.message(), services::kDuplicateService);
  EXPECT_EQ(Rows(mine, "SERVICEREF", "AN12"), (std::vector<std::string>{"12/7 9.00"}));
  EXPECT_TRUE(mine.table().lockedRecords().empty());
  SPECIALSERVICELOOKUP look;
  EXPECT_EQ(look.SEEKSERVICE(12, 7, "an12"), 9);
}

// Another workstation has appended the pair and not yet committed it (an
// older writer that decides after its append): the look-up waits for it
// under the file lock instead of deciding without it, so the pair never
// gets two rows.
TEST_F(SpecialWrites, APendingAppendOfTheSamePairIsWaitedFor) {
  SPECIALSERVICE other;
  ASSERT_TRUE(other.table().append(false));
  ASSERT_TRUE(other.CLIENTREF(12) && other.SERVICEREF(7) && other.AN12(9.0));
  SPECIALSERVICE mine;
  {
    pel3dll::ScopedChange change(nullptr, nullptr);
    const xbase::Status s = services::AppendSpecialRow(change, mine, 12, 7);
    EXPECT_EQ(s.code(), xbase::Code::kLocked) << s.message();
    EXPECT_FALSE(change.ok());
  }
  ASSERT_TRUE(other.table().commit().ok() && other.table().unlock());
  {
    pel3dll::ScopedChange change(nullptr, nullptr);
    const xbase::Status s = services::AppendSpecialRow(change, mine, 12, 7);
    EXPECT_EQ(s.code(), xbase::Code::kExists);
  }
  EXPECT_EQ(Rows(mine, "SERVICEREF", "AN12"), (std::vector<std::string>{"12/7 9.00"}));
  EXPECT_TRUE(mine.table().lockedRecords().empty() && !mine.table().fileLocked());
}

// Two writers add a price for the same client and service. Each step a
// writer takes (each try of its file lock, the look-up, the append, the
// key, the commit) hands over to a scheduler, which runs the schedules of
// every interleaving of the two (a writer refused its lock waits for the
// other). In every one exactly one row stays, the other writer is told the
// duplicate, and the look-up reads the row that stayed.
class Baton {
 public:
  // The writer's next step waits for its turn; blocked: it waits for a lock.
  void yield(int me, bool blocked) {
    std::unique_lock<std::mutex> l(m_);
    blocked_[me] = blocked;
    turn_ = -1;
    cv_.notify_all();
    cv_.wait(l, [&] { return turn_ == me; });
  }
  void start(int me) {
    std::unique_lock<std::mutex> l(m_);
    cv_.wait(l, [&] { return turn_ == me; });
  }
  void finish(int me) {
    std::lock_guard<std::mutex> l(m_);
    done_[me] = true;
    turn_ = -1;
    cv_.notify_all();
  }
  // Runs one step of writer w.
  void run(int w) {
    std::unique_lock<std::mutex> l(m_);
    turn_ = w;
    cv_.notify_all();
    cv_.wait(l, [&] { return turn_ == -1; });
  }
  // The writers that may take the next step: the live ones, a writer that
  // waits for a lock only when the other is done.
  std::vector<int> ready() {
    std::lock_guard<std::mutex> l(m_);
    std::vector<int> r;
    for (int w = 0; w < 2; ++w)
      if (!done_[w] && !(blocked_[w] && !done_[1 - w])) r.push_back(w);
    if (r.empty())
      for (int w = 0; w < 2; ++w)
        if (!done_[w]) r.push_back(w);
    return r;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  int turn_ = -1;
  bool blocked_[2] = {false, false};
  bool done_[2] = {false, false};
};

thread_local int t_writer = -1;

TEST_F(SpecialWrites, EveryInterleavingOfTwoWritersKeepsOneRowPerPair) {
  const double prices[2] = {11, 22};
  std::vector<std::vector<int>> todo{{}};
  int schedules = 0;
  while (!todo.empty()) {
    const std::vector<int> prefix = todo.back();
    todo.pop_back();
    ++schedules;
    CreateTablesAfresh();
    Baton baton;
    pel3dll::SetLockPause([&](int) { baton.yield(t_writer, true); });
    services::SetPairStep([&](const char*) { baton.yield(t_writer, false); });
    xbase::Status result[2];
    auto writer = [&](int me) {
      t_writer = me;
      baton.start(me);
      {
        SPECIALSERVICE t;
        pel3dll::ScopedChange change(nullptr, nullptr);
        result[me] = services::AppendSpecialRow(change, t, 12, 7);
        if (result[me].ok()) {
          EXPECT_TRUE(change.put(t, t.recNo(), "AN12", prices[me]));
          baton.yield(me, false);
          if (!change.commit()) result[me] = change.failure();
        }
      }
      baton.finish(me);
    };
    std::thread a(writer, 0), b(writer, 1);
    std::vector<int> taken;
    for (size_t step = 0;; ++step) {
      const std::vector<int> ready = baton.ready();
      if (ready.empty()) break;
      int choice = ready[0];
      if (ready.size() > 1) {
        const size_t branch = taken.size();
        if (branch < prefix.size()) {
          choice = ready[prefix[branch]];
        } else {
          std::vector<int> other(taken);
          other.push_back(1);
          todo.push_back(other);
        }
        taken.push_back(choice == ready[0] ? 0 : 1);
      }
      baton.run(choice);
    }
    a.join();
    b.join();
    pel3dll::SetLockPause([](int) {});
    services::SetPairStep({});

    std::string trace;
    for (int c : taken) trace += std::to_string(c);
    SCOPED_TRACE("schedule " + trace);
    EXPECT_NE(result[0].ok(), result[1].ok()) << result[0].message() << " / " << result[1].message();
    const int winner = result[0].ok() ? 0 : 1;
    EXPECT_EQ(result[1 - winner].code(), xbase::Code::kExists) << result[1 - winner].message();
    SPECIALSERVICE t;
    EXPECT_EQ(Rows(t, "SERVICEREF", "AN12"),
              (std::vector<std::string>{"12/7 " + runtime::AllTrim(runtime::Str(prices[winner], 10, 2))}));
    SPECIALSERVICELOOKUP look;
    EXPECT_EQ(look.SEEKSERVICE(12, 7, "an12"), prices[winner]);
  }
  // Either writer first; the other's first try after any of the first's
  // five steps (the file lock, then the look-up, append, key and commit),
  // after which it waits for the lock.
  EXPECT_EQ(schedules, 10) << "every interleaving was walked";
}

TEST_F(SpecialWrites, ACopyToOtherClientsReplacesTheirRowOfTheSameItem) {
  for (const Kind& k : Kinds()) {
    SCOPED_TRACE(k.name);
    std::unique_ptr<peldll::TableObject> t = k.open();
    const bool service = std::string(k.item) == "SERVICEREF";
    const char* text = service ? "COMMENTS" : "LABEL1";
    AddRow(*t, {{"CLIENTREF", 12}, {k.item, 7}, {k.price, 12.5}});
    AddRow(*t, {{"CLIENTREF", 12}, {k.item, 70}, {k.price, 70}, {text, "seventy"}});
    AddRow(*t, {{"CLIENTREF", 30}, {k.item, 7}, {k.price, 99}, {text, "old note"}});
    AddRow(*t, {{"CLIENTREF", 30}, {k.item, 8}, {k.price, 8}});
    AddRow(*t, {{"CLIENTREF", 31}, {k.item, 7}, {k.price, 1}});  // a pair twice, as older versions left it
    AddRow(*t, {{"CLIENTREF", 31}, {k.item, 7}, {k.price, 2}});
    ASSERT_TRUE(services::CopyClientRows(*t, 12, {30, 31, 32, 12}).ok());
    EXPECT_EQ(Rows(*t, k.item, k.price),
              (std::vector<std::string>{"12/7 12.50", "12/70 70.00", "30/7 12.50", "30/70 70.00", "30/8 8.00",
                                        "31/7 12.50", "31/70 70.00", "32/7 12.50", "32/70 70.00"}));
    // The copy replaces the whole row: a note the source lacks goes too.
    std::vector<std::string> notes = Rows(*t, k.item, text);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "30/7 "), 1);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "32/70 seventy"), 1);
    EXPECT_TRUE(t->table().lockedRecords().empty());
  }
}

TEST_F(SpecialWrites, ACopyStopsAtARowHeldElsewhere) {
  SPECIALSERVICE t;
  AddRow(t, {{"CLIENTREF", 12}, {"SERVICEREF", 7}, {"AN12", 12.5}});
  const uint32_t held = AddRow(t, {{"CLIENTREF", 30}, {"SERVICEREF", 7}, {"AN12", 99}});
  SPECIALSERVICE other;
  ASSERT_TRUE(other.goTo(held) && peldll::LockRow(other.table()));
  xbase::Status s = services::CopyClientRows(t, 12, {30});
  EXPECT_EQ(s.code(), xbase::Code::kLocked);
  EXPECT_NE(s.message().find("Unable to Lock Record - File : CLISERV"), std::string::npos) << s.message();
  EXPECT_NE(s.message().find("client 30"), std::string::npos) << s.message();
  EXPECT_TRUE(peldll::Release(other.table()));
  EXPECT_EQ(Rows(t, "SERVICEREF", "AN12"), (std::vector<std::string>{"12/7 12.50", "30/7 99.00"}));
}

class Transfers : public SpecialWrites {
 protected:
  void SetUp() override {
    SpecialWrites::SetUp();
    Seed();
  }
  static void Seed() {
    SPECIALSERVICE live;
    AddRow(live, {{"CLIENTREF", 12}, {"SERVICEREF", 7}, {"AN12", 10}});
    AddRow(live, {{"CLIENTREF", 30}, {"SERVICEREF", 7}, {"AN12", 30}});
    AddRow(live, {{"CLIENTREF", 12}, {"SERVICEREF", 70}, {"AN12", 11}});
    CLISERVP pending;
    AddRow(pending, {{"CLIENTREF", 12}, {"SERVICEREF", 7}, {"AN12", 20}, {"AN13", -1}});
    AddRow(pending, {{"CLIENTREF", 40}, {"SERVICEREF", 7}, {"AN12", 40}});
    AddRow(pending, {{"CLIENTREF", 12}, {"SERVICEREF", 99}, {"AN12", 21}});
  }
  std::vector<std::string> Live() {
    SPECIALSERVICE t;
    return Rows(t, "SERVICEREF", "AN12");
  }
  std::vector<std::string> Pending() {
    CLISERVP t;
    return Rows(t, "SERVICEREF", "AN12");
  }
};

TEST_F(Transfers, CasesOfTheServiceTransfers) {
  const std::vector<std::string> pendingBefore = Pending();
  struct Case {
    const char* name;
    std::function<TransferResult(SPECIALSERVICE&, CLISERVP&)> run;
    std::vector<std::string> live;
    std::vector<std::string> pending;
    size_t removed, copied;
  } cases[] = {
      {"pending to live, one client",
       [](SPECIALSERVICE& l, CLISERVP& p) { return services::TransferClient(p, l, 12); },
       {"12/7 20.00", "12/99 21.00", "30/7 30.00"},
       pendingBefore,
       2,
       2},
      {"pending to live, a client with no pending rows loses its live rows",
       [](SPECIALSERVICE& l, CLISERVP& p) { return services::TransferClient(p, l, 30); },
       {"12/7 10.00", "12/70 11.00"},
       pendingBefore,
       1,
       0},
      {"pending to live, all clients: a client without pending rows keeps its prices",
       [](SPECIALSERVICE& l, CLISERVP& p) { return services::TransferAllClients(p, l); },
       {"12/7 20.00", "12/99 21.00", "30/7 30.00", "40/7 40.00"},
       pendingBefore,
       2,
       3},
      {"live to pending, one client (seeding)",
       [](SPECIALSERVICE& l, CLISERVP& p) { return services::TransferClient(l, p, 12); },
       {"12/7 10.00", "12/70 11.00", "30/7 30.00"},
       {"12/7 10.00", "12/70 11.00", "40/7 40.00"},
       2,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataFolder folder;  // each case on its own data
    CreateTables(folder);
    Seed();
    {
      SPECIALSERVICE live;
      CLISERVP pending;
      const uint32_t liveCount = live.recCount(), pendingCount = pending.recCount();
      TransferResult r = c.run(live, pending);
      ASSERT_TRUE(r.status.ok()) << r.status.message();
      EXPECT_EQ(r.removed, c.removed);
      EXPECT_EQ(r.copied, c.copied);
      // Replaced in place, not packed: the file never shrinks, and grows
      // only by the pairs it lacked.
      EXPECT_GE(live.recCount() + pending.recCount(), liveCount + pendingCount);
      EXPECT_LE(live.recCount() + pending.recCount(), liveCount + pendingCount + c.copied);
      EXPECT_TRUE(live.table().lockedRecords().empty() && !live.table().fileLocked());
      EXPECT_TRUE(pending.table().lockedRecords().empty() && !pending.table().fileLocked());
    }
    EXPECT_EQ(Live(), c.live);
    EXPECT_EQ(Pending(), c.pending);
  }
}

TEST_F(Transfers, LivePricesAfterATransferAreTheNewOnes) {
  {
    SPECIALSERVICE live;
    CLISERVP pending;
    ASSERT_TRUE(services::TransferClient(pending, live, 12).status.ok());
  }
  SPECIALSERVICELOOKUP look;
  EXPECT_EQ(look.SEEKSERVICE(12, 7, "an12"), 20);
  EXPECT_EQ(look.SEEKSERVICE(12, 7, "an13"), -1);
  EXPECT_EQ(look.SEEKSERVICE(12, 70, "an12"), -1);
  EXPECT_EQ(look.SEEKSERVICE(12, 99, "an12"), 21);
  EXPECT_EQ(look.SEEKSERVICE(30, 7, "an12"), 30);
}

TEST_F(Transfers, AnEmptyPendingSetChangesNothing) {
  {
    CLISERVP pending;
    for (pending.goTop(); !pending.eof(); pending.skip()) {
      ASSERT_TRUE(peldll::LockRow(pending.table()) && pending.table().deleteRecord() &&
                  peldll::Release(pending.table()));
    }
  }
  const std::vector<std::string> before = Live();
  SPECIALSERVICE live;
  CLISERVP pending;
  TransferResult r = services::TransferAllClients(pending, live);
  ASSERT_TRUE(r.status.ok());
  EXPECT_EQ(r.removed, 0u);
  EXPECT_EQ(Live(), before);
}

TEST_F(Transfers, ATargetThatCannotBeLockedChangesNeitherTable) {
  const std::vector<std::string> live = Live(), pending = Pending();
  SPECIALSERVICE other;
  ASSERT_TRUE(peldll::LockRow(other.table()));  // someone edits a live row
  {
    SPECIALSERVICE l;
    CLISERVP p;
    TransferResult r = services::TransferAllClients(p, l);
    EXPECT_EQ(r.status.code(), xbase::Code::kLocked);
    EXPECT_EQ(r.status.message(), "Unable to Lock File - File : CLISERV is Already in Use");
    EXPECT_EQ(r.removed + r.copied, 0u);
  }
  ASSERT_TRUE(peldll::Release(other.table()));
  EXPECT_EQ(Live(), live);
  EXPECT_EQ(Pending(), pending);
}

TEST_F(Transfers, ASecondPendingRowOfAPairIsNotCopied) {
  {
    CLISERVP pending;
    AddRow(pending, {{"CLIENTREF", 12}, {"SERVICEREF", 7}, {"AN12", 25}});
  }
  SPECIALSERVICE live;
  CLISERVP pending;
  TransferResult r = services::TransferClient(pending, live, 12);
  ASSERT_TRUE(r.status.ok());
  EXPECT_EQ(r.copied, 2u);
  EXPECT_EQ(r.duplicates, 1u);
  EXPECT_EQ(Rows(live, "SERVICEREF", "AN12"), (std::vector<std::string>{"12/7 20.00", "12/99 21.00", "30/7 30.00"}));
}

// A whole-table transfer over a few thousand rows, killed at points along
// its way: every pair keeps its old price or has its new one, and no client
// is left without prices.
class KilledTransfer : public SpecialWrites {
 protected:
  static constexpr int kClients = 300;
  using Prices = std::map<std::pair<long, long>, double>;
  // Live: items 0 to 9 of every client. Pending, for the even clients:
  // items 0 to 7 with new prices, 8 and 9 gone, 10 and 11 new.
  void Seed() {
    old_.clear();
    new_.clear();
    SPECIALSERVICE live;
    CLISERVP pending;
    for (long c = 1; c <= kClients; ++c) {
      for (long i = 0; i < 10; ++i) {
        AddRow(live, {{"CLIENTREF", c}, {"SERVICEREF", i}, {"AN12", c + i / 100.0}});
        old_[{c, i}] = c + i / 100.0;
      }
      if (c % 2 != 0) continue;
      for (long i : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11}) {
        AddRow(pending, {{"CLIENTREF", c}, {"SERVICEREF", i}, {"AN12", 1000 + c + i / 100.0}});
        new_[{c, i}] = 1000 + c + i / 100.0;
      }
    }
  }
  static Prices LivePrices() {
    SPECIALSERVICE t;
    Prices p;
    for (t.goTop(); !t.eof(); t.skip()) {
      if (!t.deleted()) p[{Whole(t, "CLIENTREF"), Whole(t, "SERVICEREF")}] = t.fieldGet("AN12").number();
    }
    return p;
  }
  static long Whole(peldll::TableObject& t, const char* c) { return static_cast<long>(t.fieldGet(c).number()); }
  // Runs the transfer in a child that kills itself at the progress step
  // `atRow` (0: never) or after `atCommit` commits (0: never).
  static void RunAndKill(size_t atRow, int atCommit) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (atCommit > 0)
        pel3dll::SetCommitPause([=](int made) {
          if (made == atCommit) raise(SIGKILL);
        });
      SPECIALSERVICE live;
      CLISERVP pending;
      (void)services::TransferAllClients(pending, live, [=](size_t done, size_t) {
        if (done == atRow) raise(SIGKILL);
      });
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
  }
  void ExpectOldOrNew(const Prices& now) const {
    std::map<long, int> perClient;
    for (const auto& [pair, price] : now) ++perClient[pair.first];
    for (long c = 1; c <= kClients; ++c) EXPECT_GT(perClient[c], 0) << "client " << c << " lost its prices";
    std::set<std::pair<long, long>> all;
    for (const auto& [k, v] : old_) all.insert(k);
    for (const auto& [k, v] : new_) all.insert(k);
    for (const auto& key : all) {
      const auto n = now.find(key), o = old_.find(key), w = new_.find(key);
      const bool isOld = (n == now.end()) == (o == old_.end()) && (n == now.end() || n->second == o->second);
      const bool isNew = w != new_.end() && n != now.end() && n->second == w->second;
      const bool goneAsAsked = w == new_.end() && n == now.end() && key.first % 2 == 0;
      EXPECT_TRUE(isOld || isNew || goneAsAsked) << "client " << key.first << " item " << key.second;
    }
  }
  Prices old_, new_;
};

TEST_F(KilledTransfer, EveryPairKeepsItsOldOrHasItsNewPrice) {
  struct Case {
    const char* name;
    size_t atRow;
    int atCommit;
  } cases[] = {
      {"killed before the first row is written", 1, 0}, {"killed a third of the way", 500, 0},
      {"killed before the last row", 1500, 0},          {"killed after the first commit", 0, 1},
      {"killed half way through the commits", 0, 900},  {"killed before the last commits", 0, 1790},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataFolder folder;
    CreateTables(folder);
    Seed();
    RunAndKill(c.atRow, c.atCommit);
    ExpectOldOrNew(LivePrices());
    // The killed run holds nothing: the next one runs to its end.
    SPECIALSERVICE live;
    CLISERVP pending;
    ASSERT_TRUE(services::TransferAllClients(pending, live).status.ok());
    Prices expected = old_;
    for (long c2 = 2; c2 <= kClients; c2 += 2) {
      for (long i = 0; i < 12; ++i) expected.erase({c2, i});
    }
    for (const auto& [k, v] : new_) expected[k] = v;
    EXPECT_EQ(LivePrices(), expected);
  }
}

// The whole-table transfer commits between clients as it goes rather than
// keeping every row's old values to its end: records are committed while
// rows remain to be written.
TEST_F(KilledTransfer, ALongTransferCommitsWholeClientsAsItGoes) {
  Seed();
  int commits = 0;
  pel3dll::SetCommitPause([&](int made) { commits = made; });
  int commitsBeforeTheLastClient = -1;
  TransferResult r;
  {
    SPECIALSERVICE live;
    CLISERVP pending;
    r = services::TransferAllClients(pending, live, [&](size_t done, size_t total) {
      if (done == total - 10 + 1) commitsBeforeTheLastClient = commits;
    });
  }
  pel3dll::SetCommitPause({});
  ASSERT_TRUE(r.status.ok()) << r.status.message();
  EXPECT_EQ(r.copied, static_cast<size_t>(kClients / 2) * 10);
  EXPECT_GT(commitsBeforeTheLastClient, 0) << "committed before the end";
  Prices expected = old_;
  for (long c = 2; c <= kClients; c += 2) {
    for (long i = 0; i < 12; ++i) expected.erase({c, i});
  }
  for (const auto& [k, v] : new_) expected[k] = v;
  EXPECT_EQ(LivePrices(), expected);
}

// The stock pair keeps its columns in another order: every value travels by name.
TEST_F(SpecialWrites, StockPricesGoToPendingAndBackColumnForColumn) {
  {
    SPECIALPRICE live;
    AddRow(live, {{"CLIENTREF", 12},
                  {"PRODUCTREF", 7},
                  {"PRODUCT", "Float Clear"},
                  {"THICK", 6},
                  {"BLOCK", 1},
                  {"CASES", 2},
                  {"CUT", 3},
                  {"LABEL1", "Band one"},
                  {"LABEL12", "Band twelve"},
                  {"MAX9", 90},
                  {"MIN10", 10},
                  {"PACK", 4},
                  {"PRICEREF", 5},
                  {"SHEETS", 6},
                  {"TOUGH", 7},
                  {"TOUGH11", 11},
                  {"IGUANN", 8},
                  {"IGUTOUGH", 9}});
    AddRow(live, {{"CLIENTREF", 30}, {"PRODUCTREF", 7}, {"CASES", 30}});
  }
  std::map<std::string, std::string> before;
  {
    SPECIALPRICE live;
    ASSERT_TRUE(live.goTop());
    for (const runtime::Pair& p : live.RecordGet()) before[p.first] = runtime::Transform(p.second, "");
  }
  {
    SPECIALPRICE live;
    PRICEPEN pending;
    ASSERT_TRUE(services::TransferClient(live, pending, 12).status.ok());
    ASSERT_TRUE(pending.goTop());
    EXPECT_EQ(pending.PRODUCT(), runtime::PadR("Float Clear", 50));
    EXPECT_EQ(pending.LABEL12(), runtime::PadR("Band twelve", 40));
    EXPECT_EQ(pending.MAX9(), 90L);
    // Clear the live row, then bring the pending one back.
    ASSERT_TRUE(peldll::LockWholeFile(live.table()));
    ASSERT_TRUE(live.goTop() && live.table().deleteRecord());
    ASSERT_TRUE(peldll::Release(live.table()));
    ASSERT_TRUE(services::TransferAllClients(pending, live).status.ok());
  }
  SPECIALPRICE live;
  ASSERT_TRUE(live.setOrder("prproduc"));
  ASSERT_TRUE(live.seek(runtime::Value("   7    12")));
  std::map<std::string, std::string> after;
  for (const runtime::Pair& p : live.RecordGet()) after[p.first] = runtime::Transform(p.second, "");
  EXPECT_EQ(after, before);
  EXPECT_EQ(Rows(live, "PRODUCTREF", "CASES"), (std::vector<std::string>{"12/7 2.00", "30/7 30.00"}));
}

}  // namespace
}  // namespace didodevo
