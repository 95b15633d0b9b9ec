// The order-entry rules without windows: the list views, dates and
// lock-outs, duplicate customer order numbers, priority steps, the status
// totals and the creation of orders, also by two processes at once.
#include "didodevo/orders/order_rules.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <filesystem>
#include <map>
#include <set>

#include "didodevo/data/production/ncr.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/ncr_remake.h"
#include "didodevo/orders/windows/order_status.h"
#include "helpers/pel3dll/scoped_change.h"
#include "helpers/pel3dll/web_record.h"
#include "platform/runtime/strfuncs.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/data_folder_recovery.h"
#include "platform/xbase/table.h"
#include "tests/support/account_check.h"
#include "tests/didodevo/orders/orders_fixture.h"
#include "tests/support/crash_points.h"
#include "tests/support/held_elsewhere.h"
#include "tests/support/timed_rounds.h"
#include "helpers/pel2dll/message_sink.h"

namespace didodevo::orders {
namespace {

using orders_testing::AddRow;
using orders_testing::Num;
using orders_testing::OrdersFolder;
using orders_testing::Text;
using runtime::Date;

// ListCaption takes the module as well as the kind, while the index tag hangs on the kind alone.
// Kind 0 reads "List of Orders" under module 256 and "List of Invoices" under module 32, both
// through IORDER. The row for -1 holds the fallback: a kind with no entry of its own gives the
// caption and tag of kind 0.
TEST(OrderListKindCaptions, EachKindHasItsCaptionAndTagAndOthersAreTheAllOrdersView) {
  struct Case {
    int kind, module;
    std::string caption, tag;
  };
  const std::vector<Case> cases = {
      {0, 256, "List of Orders", "IORDER"},
      {0, 32, "List of Invoices", "IORDER"},
      {1, 32, "List of Orders Not Into Production (Cutting Ticket Not Printed)", "IINVPC"},
      {2, 256, "List of Internet Orders Not Checked", "CHECKED"},
      {3, 16, "List of Orders Completed And Ready For Delivery", "INDESPD"},
      {4, 16, "List of Orders Marked Urgent", "URGENT"},
      {5, 256, "List of Orders Awaiting Email Confirmation", "EMAIL"},
      {6, 32, "List of Orders By Scheduled Delivery Date - Not Delivered", "SCHEDDEL"},
      {7, 32, "List of Orders By Scheduled Delivery Date", "SCHEDDEL"},
      {8, 256, "List of Orders Not Checked", "NOTCHECKED"},
      {9, 32, "List of Orders Delivered Not Invoiced", "ORDDNI"},
      {10, 32, "List of Invoices", "IORDER"},
      {-1, 256, "List of Orders", "IORDER"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ListCaption(c.kind, c.module), c.caption) << "kind " << c.kind;
    EXPECT_EQ(ListKindOf(c.kind).tag, c.tag) << "kind " << c.kind;
  }
  // Every tag a view names is one of the order table's.
  for (const ListKind& k : ListKinds()) {
    // Only the table's side is upper-cased before comparing, so a tag in ListKinds must itself be
    // written in capitals to be found. A view whose tag matched no index order would have nothing
    // to sort or filter its list by.
    bool found = false;
    for (const auto& index : didodevo::INVOICE::Description().indexes) {
      for (const auto& o : index.orders) found = found || runtime::Upper(o.tag) == k.tag;
    }
    EXPECT_TRUE(found) << k.tag;
  }
}

// Moving up lowers the number: 50 up by 2 gives 48. A step of 0 moves by 2 all the same. Results
// are held to the range, so 2 up by 2 gives 1 rather than 0, and 98 down by 5 gives 99 rather than
// 103. A current priority of 0 counts as unset and starts from the last argument, so 0 down by 2
// is 50 + 2 = 52.
TEST(OrderPriority, StepsStayWithinOneAndNinetyNine) {
  struct Case {
    int current, step;
    bool up;
    int expected;
  };
  for (const Case& c : std::vector<Case>{{50, 2, true, 48},
                                         {50, 0, true, 48},
                                         {2, 2, true, 1},
                                         {1, 2, true, 1},
                                         {99, 2, false, 99},
                                         {98, 5, false, 99},
                                         {0, 2, false, 52}}) {
    EXPECT_EQ(PriorityMoved(c.current, c.step, c.up, 50), c.expected) << c.current << " step " << c.step;
  }
}

// Three conditions must hold together for a refusal: the date lies before today, the order is new,
// and the module is not accounts. The last two expectations keep yesterday's date and change one
// of the other conditions each, which shows that neither of them refuses by itself.
TEST(OrderDates, APastDateIsRefusedOnlyForANewOrderOutsideAccountsReceivable) {
  const Date today = Date::FromYmd(2026, 6, 10);
  EXPECT_TRUE(DeliveryDateRefused(today.addDays(-1), today, true, kModuleOrderEntry));
  EXPECT_FALSE(DeliveryDateRefused(today, today, true, kModuleOrderEntry)) << "today passes";
  EXPECT_FALSE(DeliveryDateRefused(Date(), today, true, kModuleOrderEntry)) << "no date passes";
  EXPECT_FALSE(DeliveryDateRefused(today.addDays(-1), today, true, kModuleAccounts));
  EXPECT_FALSE(DeliveryDateRefused(today.addDays(-1), today, false, kModuleOrderEntry));
}

// The form's date check walks the delivery calendar's rule: what it shows
// and which date the field then holds.
TEST(LockOuts, TheDeliveryDateTakesTheCalendarsReasonAndRollsOnByItsRule) {
  const Date today = Date::FromYmd(2026, 6, 10);
  didodevo::LockOutCalendar c;
  // Each entry in days holds a reason number and a flag that excludes the day from rolling. Days 5
  // to 7 form one locked run in which only the middle day lacks a reason, so the cases can tell
  // the typed day's reason from that of a later day in the run.
  c.reasons = {{1, "Public Holiday"}};
  c.days[today.addDays(5)] = {1, false};
  c.days[today.addDays(6)] = {0, false};
  c.days[today.addDays(7)] = {1, false};
  c.days[today.addDays(20)] = {0, true};
  c.days[today.addDays(30)] = {9, false};  // a reason the list lacks
  // This run reaches the last day of the window, which ends at today + 400. Rolling on from 396
  // passes 397 to 400 without meeting a free day, so there is no date to move to and the typed one
  // is kept.
  for (int i = 395; i <= 400; ++i) c.days[today.addDays(i)] = {1, false};
  struct Case {
    const char* name;
    // Both typed and held are day offsets from today. Typing 5 shows the reason of day 5, then
    // passes the locked days 6 and 7 and leaves the field on 8. Typing 30 rolls a single day to
    // 31, because the entry locks the day even though reason 9 has no text.
    int typed;
    const char* message;
    int held;
  } cases[] = {
      {"the first date's reason, the whole run skipped", 5, "Public Holiday", 8},
      {"no reason", 6, "Not Specified", 8},
      {"excluded from rolling: kept, no marker shown", 20, "Not Specified", 20},
      {"a reason the list lacks is still locked", 30, "Not Specified", 31},
      {"before today: the first free day from today", -1, "Date is prior to first available.", 0},
      {"locked to the window's end: the typed date stays", 396, "Public Holiday", 396},
      {"after the window: the typed date stays", 401, "Date is after last available.", 401},
      {"today is free", 0, "", 0},
      {"the day after a run is free", 8, "", 8},
  };
  for (const Case& k : cases) {
    const DateCheck check = CheckDeliveryDate(today.addDays(k.typed), today, c);
    EXPECT_EQ(check.message, k.message) << k.name;
    EXPECT_EQ(check.date, today.addDays(k.held)) << k.name;
  }
  EXPECT_TRUE(CheckDeliveryDate(Date(), today, c).message.empty()) << "an empty date changes nothing";
}

// The form and the item writer ask the calendar of the data folder in use:
// another folder's calendar is never answered for it.
TEST(LockOutFolders, AnotherDataFolderIsAnotherCalendarAtOnce) {
  // Both rounds ask for the same day, so only the contents of the folder in use can explain
  // different answers.
  const Date day = Date::Today().addDays(3);
  std::string reasons[2];
  for (int round = 0; round < 2; ++round) {
    // The folder lives for one round only, so the second question is put to a new folder within
    // the same process. A calendar remembered from the first round without regard to its folder
    // would answer "Not Specified" again.
    didodevo::testing::DataFolder folder;
    folder.Create(didodevo::DATES::Description());
    // The row carries a date and no reason, which is still a lock-out and reads as "Not
    // Specified". The second round creates the table but leaves it empty.
    if (round == 0) AddRow<didodevo::DATES>({{"LOCKDATE", runtime::Value(day)}});
    reasons[round] = didodevo::GETLOCKOUTREASON(day, day, day);
  }
  EXPECT_EQ(reasons[0], "Not Specified");
  EXPECT_EQ(reasons[1], "") << "the second folder has no lock-out";
}

// The internet field serves two purposes: the word "Internet" in any letter case means the order
// still waits, and any other text means it has been dealt with. The office command is therefore
// offered only when both fields are blank, and the internet command only while that word stands
// there, so the two are never offered together in these cases.
TEST(CheckCommands, EachOrderIsCheckedOnceByItsOwnCommand) {
  struct Case {
    const char* name;
    const char* checkedBy;
    const char* internet;
    bool checked, internetCheck;
  } cases[] = {
      {"a new office order", "", "", true, false},
      {"an office order already checked", "ANNE", "", false, false},
      {"an internet order waiting", "", "Internet", false, true},
      {"waiting in other letter case", "", "INTERNET", false, true},
      {"an internet order checked", "", "BOB", false, false},
      {"blanks are empty", "   ", "  ", true, false},
  };
  for (const Case& k : cases) {
    const CheckCommands c = CheckCommandStates(k.checkedBy, k.internet);
    EXPECT_EQ(c.checked, k.checked) << k.name;
    EXPECT_EQ(c.internet, k.internetCheck) << k.name;
  }
}

class Duplicates : public OrdersFolder {};

// A match needs both the client and the number. PO-55 exists for client 7, yet asking for it under
// client 8 finds nothing, although client 8 has an order of its own on file.
TEST_F(Duplicates, AnotherOrderOfTheSameClientIsADuplicate) {
  AddOrder(100, {{"CLIENTREF", 7.0}, {"CUSTORDNO", std::string("PO-55")}});
  AddOrder(101, {{"CLIENTREF", 7.0}, {"CUSTORDNO", std::string("PO-55")}});
  AddOrder(102, {{"CLIENTREF", 8.0}, {"CUSTORDNO", std::string("PO-77")}});
  didodevo::INVOICE lookup;
  EXPECT_NE(DuplicateCustomerOrder(lookup, 7, "po-55", 0, true), 0) << "a new order, any letter case";
  EXPECT_EQ(DuplicateCustomerOrder(lookup, 8, "PO-55", 0, true), 0) << "another client's number";
  EXPECT_EQ(DuplicateCustomerOrder(lookup, 7, "PO-99", 0, true), 0);
  // The value returned for a match is handed back as the identity of the order being edited. Two
  // rows carry PO-55, but when the first one found is the edited order itself the answer is 0, so
  // saving that order again raises no question.
  const double first = DuplicateCustomerOrder(lookup, 7, "PO-55", 0, true);
  EXPECT_EQ(DuplicateCustomerOrder(lookup, 7, "PO-55", first, false), 0) << "the order itself found first asks nothing";
  EXPECT_EQ(DuplicateText(" PO-55 ", 101), "PO-55 Entered on Invoice : 101");
}

// Orders are made for clients on file (an order for a client not there is
// refused).
class Creation : public OrdersFolder {
 protected:
  // The base set-up has to run first, since the client rows are added to the folder it prepares.
  // Clients 10 and 11 serve the tests with two processes, where the client number tells which
  // process wrote a record.
  void SetUp() override {
    OrdersFolder::SetUp();
    for (const double client : {7.0, 8.0, 10.0, 11.0}) AddClient(client);
  }
};

// The values differ from one another so that a field filled from the wrong member shows up when
// the record is read back: payNo 3 must arrive in DEUSER, delChgPc 5 in DELCHGPC and delChgType 4
// in DELCHGTYPE.
NewOrder Identity(double client) {
  NewOrder o;
  o.clientRef = client;
  o.userId = "ANNE";
  o.payNo = 3;
  o.delChgPc = 5;
  o.delChgType = 4;
  o.today = Date::FromYmd(2026, 6, 10);
  return o;
}

// Opens its own tables and its own change for each call and returns the new order's number, or 0
// when the order was refused. The change is declared after the tables, so it is destroyed while
// they still exist. An empty fill leaves the header with the identity's values alone.
int64_t Create(const NewOrder& o, const std::function<bool(xbase::DataServer&)>& fill = {}) {
  didodevo::GLASS glass;
  didodevo::INVOICE orders;
  pel3dll::ScopedChange change(nullptr);
  return CreateOrder(change, glass, orders, o, fill);
}

TEST_F(Creation, OrdersTakeConsecutiveNumbersWithTheirIdentityAndHeader) {
  EXPECT_EQ(Create(Identity(7),
                   [](xbase::DataServer& r) { return r.fieldPut("CUSTORDNO", runtime::Value(std::string("A1"))); }),
            1);
  EXPECT_EQ(Create(Identity(8)), 2);
  // The counter holds the last number given out, not the next one: after orders 1 and 2 it reads
  // 2.
  EXPECT_EQ(Counter(), 2);
  didodevo::INVOICE inv;
  ASSERT_TRUE(inv.setOrder("IORDER"));
  ASSERT_TRUE(inv.seek(runtime::Value(1.0)));
  EXPECT_EQ(Num(inv, "CLIENTREF"), 7);
  EXPECT_EQ(runtime::Trim(Text(inv, "USERID")), "ANNE");
  EXPECT_EQ(Num(inv, "DEUSER"), 3);
  EXPECT_EQ(Num(inv, "DELCHGPC"), 5);
  EXPECT_EQ(Num(inv, "DELCHGTYPE"), 4);
  EXPECT_EQ(runtime::Trim(Text(inv, "CUSTORDNO")), "A1");
  EXPECT_EQ(inv.fieldGet("INVDATE").date(), Date::FromYmd(2026, 6, 10));
}

TEST_F(Creation, AHeldSettingsRecordOrARefusedHeaderCreatesNothingAndConsumesNoNumber) {
  {
    // The lock is taken through a second GLASS object and given back before the block ends. Were
    // it still held further down, the creation with the refusing fill would return 0 because of
    // the lock, and the header case would prove nothing.
    didodevo::GLASS other;  // another workstation holds the counter
    other.goTop();
    ASSERT_TRUE(other.table().lockRecord());
    EXPECT_EQ(Create(Identity(7)), 0);
    other.table().unlock();
  }
  // The fill returns false after the creation has begun, so this covers backing out of an order
  // under way. The order count and the counter must both still be 0 afterwards, and the creation
  // that follows must get number 1.
  EXPECT_EQ(Create(Identity(7), [](xbase::DataServer&) { return false; }), 0) << "the header's save refused";
  EXPECT_EQ(OrderCount(), 0);
  EXPECT_EQ(Counter(), 0);
  EXPECT_EQ(Create(Identity(7)), 1) << "the next creation takes the first number";
}

// CreationTell is passed as a plain function and can carry no state, so the texts it receives are
// gathered here for the refusal run's told callback to return.
std::vector<std::string> g_creationTold;
void CreationTell(const std::string& text, bool) { g_creationTold.push_back(text); }

// An order created, killed at each of its writes in turn and then with each
// write refused in turn: put back by the next opening of the folder (or
// restored and told once), the counter and the orders are as before or as
// after, the counter is the count of the orders, and every tag checks.
TEST_F(Creation, ACreationKilledOrRefusedAtAnyWriteTakesItsNumberWithItsOrderOrNeither) {
  // Deleted records stay hidden for the whole test, and the destructor turns that off again even
  // when an ASSERT leaves the test early. Otherwise the setting would carry over into the tests
  // that run after it in the same process.
  struct Hidden {
    Hidden() { xbase::SetDeletedHidden(true); }
    ~Hidden() { xbase::SetDeletedHidden(false); }
  } hidden;
  // Order 1 is made undisturbed first, so the state before each attempt is one order and a counter
  // of 1, and the creation under test is the one that gives number 2.
  ASSERT_EQ(Create(Identity(7)), 1);
  const std::string data = pel3dll::SetDataPath();
  // Success means exactly number 2. A creation that gave another number, because an earlier
  // attempt had used one up, counts as a failure. The tables are opened inside the function so
  // that each attempt works on the folder as it then stands.
  auto create = [] {
    didodevo::GLASS glass;
    didodevo::INVOICE orders;
    pel3dll::ScopedChange change(CreationTell);
    return CreateOrder(change, glass, orders, Identity(8), [](xbase::DataServer& r) {
             return r.fieldPut("CUSTORDNO", runtime::Value(std::string("B2")));
           }) == 2;
  };
  // Comparing the two values with each other accepts both permitted outcomes, 1 and 1 or 2 and 2.
  // It rejects a number taken without its order (2 and 1) and an order without its number (1 and
  // 2).
  auto sums = [] { EXPECT_EQ(Counter(), OrderCount()) << "the number taken with its order"; };
  glass_testing::KillTable t;
  t.folder = data;
  t.op = create;
  t.recover = [&](int) { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
  t.check = sums;
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  // Guards against an empty success: a run that hardly ever killed the creation would finish and
  // pass the other checks without having tested recovery.
  EXPECT_GT(run.killed, 5);
  EXPECT_TRUE(run.wholeEachTime());
  EXPECT_EQ(OrderCount(), 2);

  {
    // The kill run ends with order 2 in place. This block takes it out so that the refusal run
    // starts from the same state, one order and a counter of 1.
    didodevo::INVOICE second;
    ASSERT_TRUE(second.setOrder("IORDER") && second.seek(runtime::Value(2.0)) && second.table().lockRecord());
    ASSERT_TRUE(second.table().deleteRecord() && second.table().commit().ok() && second.table().unlock());
    didodevo::GLASS g;
    // The counter must go back together with the record. Left at 2, it would make the next
    // creation give 3, so create would report failure, and sums would compare 2 with a single
    // order.
    ASSERT_TRUE(g.goTop() && g.table().lockRecord() && g.fieldPut("INVOICE", 1.0) && g.table().commit().ok());
    ASSERT_TRUE(g.table().unlock());
  }
  glass_testing::RefusalTable r;
  r.folder = data;
  r.op = create;
  r.told = [] { return g_creationTold; };
  r.recover = [&] { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
  r.check = sums;
  const glass_testing::RefusalRun refused = glass_testing::RefuseEveryWrite(r);
  // As with the kills, these lower bounds show that the refusals really happened. Without them a
  // run in which writes were seldom refused would pass on the sums alone.
  EXPECT_GT(refused.refused, refused.writes / 2);
  EXPECT_GT(refused.kept, 0);
}

// A new order is whole or absent: the client's notices and its first
// delivery charge are written in the order's own change, so a write refused
// anywhere in it leaves no order and takes no number.
TEST_F(Creation, ANewOrderIsWholeWithItsNoticesAndDeliveryChargeOrAbsent) {
  NewOrder o = Identity(7);  // charge code 4: 5% of the cost
  o.notify = 0x2;
  o.deliveryCharge = true;
  // No form writes an order's value: the fill's, which the charge is priced
  // on, is booked on no account.
  glass_test::AccountsLeftOff byHand("The new order's goods value is written by the fill.");
  const auto fill = [](xbase::DataServer& r) { return r.fieldPut("COST", runtime::Value(200.0)); };
  // Takes an order as whole only if the notice bit, the charge and the client are all there. The
  // flag field is read as a number and turned into an integer so that the one bit can be tested
  // whatever other bits are set. The charge must be 10, which is 5% of the 200.00 the fill puts in
  // COST.
  const auto whole = [](int64_t number) {
    didodevo::INVOICE inv;
    if (!inv.setOrder("IORDER") || !inv.seek(runtime::Value(static_cast<double>(number))) || inv.eof()) return false;
    return (static_cast<int64_t>(Num(inv, "EMAILFLAG")) & 0x2) != 0 && Num(inv, "DELIVCHG") == 10 &&
           Num(inv, "CLIENTREF") == 7;
  };
  int writes = 0;
  {
    // The limit is far beyond what a creation writes, so nothing is refused here and the object
    // merely counts. Its count becomes the upper bound of the loop below, which therefore follows
    // the code if a creation comes to need more or fewer writes.
    glass_testing::RefusedWrites counting(1 << 30, false);
    ASSERT_EQ(Create(o, fill), 1);
    writes = counting.tried();
  }
  EXPECT_TRUE(whole(1)) << "the notice bit and 5% of 200.00";
  ASSERT_GT(writes, 2);
  for (int n = 1; n <= writes; ++n) {
    // Counter and order count are taken afresh in each round, because a round may end with an
    // order made and so move both of them.
    const double counter = Counter();
    const int orders = OrderCount();
    // Declared outside the inner block so that the refusal has ended before the result is judged.
    // The counting and reading that follow then run with writes working normally.
    int64_t made = 0;
    {
      glass_testing::RefusedWrites refused(n, false);
      made = Create(o, fill);
    }
    // Either outcome is allowed for a refused write, but nothing in between: a result of 0 must
    // leave both counts as they were, and a number must belong to an order with its notice, charge
    // and client in place.
    if (made == 0) {
      EXPECT_EQ(OrderCount(), orders) << "write " << n << " refused: no order";
      EXPECT_EQ(Counter(), counter) << "write " << n << " refused: no number taken";
    } else {
      EXPECT_TRUE(whole(made)) << "write " << n << ": order " << made << " made whole";
    }
  }
  EXPECT_TRUE(whole(Create(o, fill))) << "the next creation after them";
}

// Each process makes 30 orders where the disk lets it, 10 at least.
TEST_F(Creation, TwoProcessesCreatingAtOnceGetUniqueNumbersAndWholeOrders) {
  constexpr int kEach = 30;
  // Set before the fork so that both children inherit it. The two processes compete for the same
  // counter record, and an attempt that finds it held has to wait a while before trying again.
  pel3dll::SetLockPause({});  // the real pause between tries
  std::vector<pid_t> children;
  for (int p = 0; p < 2; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child must leave through _exit on every path. Returning would let it carry on as a
    // second copy of the test program, running the fixture's clean-up on the folder that the other
    // processes still use.
    if (pid == 0) {
      int tries = 0;
      glass_testing::TimedRounds orders(10, kEach);
      while (orders.next()) {
        bool made = false;
        // The count of tries is shared by all of a child's orders, not started again for each: 30
        // * 20 allows 600 attempts in total. A creation that returns 0 because the other process
        // was ahead is simply repeated, and only running out of tries ends the child with status
        // 1.
        while (!made && tries++ < kEach * 20) {
          // Client, user and customer number all name the process that made the order. The client
          // and user come from the identity and the customer number from the fill, so a record
          // mixing the two processes' values would show in the check below.
          NewOrder o = Identity(10 + p);
          o.userId = p == 0 ? "FIRST" : "SECOND";
          made = Create(o, [p](xbase::DataServer& r) {
                   return r.fieldPut("CUSTORDNO", runtime::Value(std::string(p == 0 ? "P0" : "P1")));
                 }) > 0;
        }
        if (!made) _exit(1);
      }
      // The stream is a temporary, closed at the end of this statement, so the count is on disk
      // before _exit, which would not flush it. The parent reads it back after waitpid, since a
      // child's variables are not visible to it.
      std::ofstream(folder_.path() + "made" + std::to_string(p)) << orders.count();
      _exit(0);
    }
    children.push_back(pid);
  }
  int total = 0;
  for (int p = 0; p < 2; ++p) {
    int status = 0;
    ASSERT_EQ(waitpid(children[p], &status, 0), children[p]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a process could not make its orders";
    int made = 0;
    std::ifstream(folder_.path() + "made" + std::to_string(p)) >> made;
    EXPECT_GE(made, 10);
    total += made;
  }
  didodevo::INVOICE inv;
  std::set<double> numbers;
  int rows = 0;
  (void)inv.setOrder(0);
  // Walks the table with no index order chosen, so the rows counted come from the records
  // themselves and do not depend on a tag being complete.
  for (bool more = inv.goTop(); more && !inv.eof(); more = inv.skip(1)) {
    if (inv.table().deleted()) continue;
    ++rows;
    numbers.insert(Num(inv, "ORDER"));
    const double client = Num(inv, "CLIENTREF");
    const std::string user = runtime::Trim(Text(inv, "USERID"));
    const std::string po = runtime::Trim(Text(inv, "CUSTORDNO"));
    // Each record is one process's order, whole.
    EXPECT_TRUE((client == 10 && user == "FIRST" && po == "P0") || (client == 11 && user == "SECOND" && po == "P1"))
        << "order " << Num(inv, "ORDER") << ": " << client << " " << user << " " << po;
  }
  EXPECT_EQ(rows, total);
  // Together with the first and last number this proves there are no gaps. With a total of 60,
  // sixty different whole numbers running from 1 to 60 must be every number in between, so no
  // failed attempt used one up.
  EXPECT_EQ(numbers.size(), static_cast<size_t>(total)) << "numbers unique";
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(*numbers.rbegin(), total);
  EXPECT_EQ(Counter(), total);
}

TEST_F(Creation, TwoProcessesRaisingReportsAtOnceGetUniqueNumbersAndWholeRemakes) {
  constexpr int kEach = 8;
  for (const peldll::TableDesc* d :
       {&didodevo::NCR::Description(), &didodevo::STOCK::Description(), &didodevo::SERVICE::Description()})
    folder_.Create(*d);
  AddClient(10);
  AddClient(11);
  // Each process works on an original of its own with two items: order 100 with references 1000
  // and 1001, and order 101 with 1010 and 1011. They therefore compete only for the shared numbers
  // and tables, not for each other's items.
  for (int p = 0; p < 2; ++p) {
    AddOrder(100 + p, {{"CLIENTREF", 10.0 + p}});
    for (int i = 0; i < 2; ++i)
      AddRow<didodevo::DELIVERYBASE>(
          {{"ORDER", 100.0 + p}, {"DELREF", 1000.0 + 10 * p + i}, {"PIECES", 2.0}, {"STATRB", 1.0}});
  }
  pel3dll::SetLockPause({});  // the real pause between tries
  std::vector<pid_t> children;
  for (int p = 0; p < 2; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int made = 0;
      // A round that fails at any step is given up and the next one starts again from the tagging.
      // Up to 40 rounds are allowed for the 8 reports each process must raise.
      for (int round = 0; round < kEach * 5 && made < kEach; ++round) {
        // Tag the process's two items again, then raise the report.
        didodevo::DELIVERY items;
        bool tagged = items.setOrder("DORDER") && items.seek(runtime::Value(100.0 + p));
        // DORDER keeps an order's items together, so the walk starts at the first one and stops
        // when the order number changes. A failed edit clears tagged, which ends the walk as well.
        for (; tagged && !items.eof() && Num(items, "ORDER") == 100 + p; items.skip(1)) {
          pel3dll::WebRecordEdit edit(items, pel3dll::EditMode::kLock);
          // The report number is cleared along with setting the tag, because the same two items
          // are reported again in each round and may still carry the number of the report before.
          tagged = edit && edit.put("PROV", true) && edit.put("NCRREF", 0.0) && edit.commit();
        }
        if (!tagged) continue;
        didodevo::INVOICE original;
        didodevo::NCR ncr;
        if (!original.setOrder("IORDER") || !original.seek(runtime::Value(100.0 + p))) continue;
        NcrEntry e;
        e.userId = p == 0 ? "FIRST" : "SECOND";
        e.today = Date::FromYmd(2026, 6, 10);
        const RemakeOutcome out = SAVEACTION(original, ncr, e);
        // Only a report with both items on its remake counts towards the eight, so a partial
        // result costs a round and cannot pass as success.
        if (out.written && out.itemsMade == 2) ++made;
      }
      _exit(made == kEach ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a process could not raise its reports";
  }
  // Every report names its own remake order, which holds that process's two items.
  didodevo::NCR ncr;
  std::set<double> refs, remakes;
  (void)ncr.setOrder(0);
  for (bool more = ncr.goTop(); more && !ncr.eof(); more = ncr.skip(1)) {
    if (ncr.table().deleted()) continue;
    refs.insert(Num(ncr, "NCRREF"));
    remakes.insert(Num(ncr, "ORDER"));
    // NCRORDER leads back to the original, and with it to the process: 100 belongs to FIRST and
    // client 10, 101 to SECOND and client 11. The remake is then looked up by the report's ORDER,
    // and its NCRREF must point back to the same report.
    const double original = Num(ncr, "NCRORDER");
    EXPECT_EQ(runtime::Trim(Text(ncr, "USERID")), original == 100 ? "FIRST" : "SECOND");
    didodevo::INVOICE remake;
    ASSERT_TRUE(remake.setOrder("IORDER") && remake.seek(runtime::Value(Num(ncr, "ORDER"))));
    EXPECT_EQ(Num(remake, "NCRREF"), Num(ncr, "NCRREF"));
    EXPECT_EQ(Num(remake, "CLIENTREF"), original == 100 ? 10 : 11) << "the original's client";
  }
  EXPECT_EQ(refs.size(), static_cast<size_t>(2 * kEach)) << "report numbers unique";
  EXPECT_EQ(remakes.size(), static_cast<size_t>(2 * kEach)) << "remake numbers unique";
  std::set<double> delrefs;
  std::map<double, int> perRemake;
  didodevo::DELIVERYBASE items;
  (void)items.setOrder(0);
  for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1)) {
    const double order = Num(items, "ORDER");
    // The originals' own items are left out, so what remains was made by the remakes: 2 processes
    // * 8 reports * 2 items = 32 references, the 4 * kEach expected below.
    if (items.table().deleted() || order == 100 || order == 101) continue;
    delrefs.insert(Num(items, "DELREF"));
    ++perRemake[Num(items, "ORDER")];
  }
  EXPECT_EQ(delrefs.size(), static_cast<size_t>(4 * kEach)) << "item references unique";
  for (const auto& [order, count] : perRemake) EXPECT_EQ(count, 2) << "remake " << order;
}

// A new order while another workstation holds the settings or the orders
// exclusively (a Re-index or a Pack): refused, naming the table, nothing made.
TEST_F(Creation, ATableHeldExclusivelyRefusesTheOrderNamingIt) {
  for (const peldll::TableDesc* d : {&didodevo::GLASS::Description(), &didodevo::INVOICE::Description()}) {
    SCOPED_TRACE(glass_testing::HeldName(*d));
    glass_testing::HeldElsewhere other(folder_.path() + d->Spec().file);
    ASSERT_TRUE(other.held());
    std::string told;
    {
      didodevo::GLASS glass;
      didodevo::INVOICE orders;
      pel3dll::ScopedChange change(nullptr);
      EXPECT_EQ(CreateOrder(change, glass, orders, Identity(7), {}), 0);
      // The message is copied out while the change still exists, as it ends with this block. The
      // check on its wording comes after the block.
      told = change.failure().message();
    }
    EXPECT_NE(told.find("File : " + glass_testing::HeldName(*d) + " Is In Use On Another Workstation"),
              std::string::npos)
        << told;
    // The hold must end before the orders and the counter are read, because reading them needs the
    // very table that is being held.
    other.release();
    EXPECT_EQ(OrderCount(), 0);
    EXPECT_EQ(Counter(), 0);
  }
  EXPECT_EQ(Create(Identity(7)), 1) << "once free, the order is made";
}

// Stands in for the message boxes while it exists: the constructor registers it and the destructor
// removes it. Texts are kept in the order shown, a message is answered with 1 and any question
// with no, so nothing waits for a user.
class RemakeSink : public pel2dll::MessageSink {
 public:
  RemakeSink() { pel2dll::SetMessageSink(this); }
  ~RemakeSink() override { pel2dll::SetMessageSink(nullptr); }
  int ShowMessage(pel2dll::MessageKind, std::string_view, std::string_view text) override {
    boxes.emplace_back(text);
    return 1;
  }
  bool AskDecision(std::string_view, std::string_view, std::string_view, std::string_view) override { return false; }
  std::vector<std::string> boxes;
};

// A report raised while another workstation holds a table the remake reads
// or writes: refused before anything is written, the table named; no
// remake order is left without its items.
TEST_F(Creation, ARemakeBesideATableHeldExclusivelyWritesNothingAndNamesIt) {
  for (const peldll::TableDesc* d :
       {&didodevo::NCR::Description(), &didodevo::STOCK::Description(), &didodevo::SERVICE::Description()})
    folder_.Create(*d);
  AddClient(10);
  AddOrder(100, {{"CLIENTREF", 10.0}});
  for (int i = 0; i < 2; ++i)
    AddRow<didodevo::DELIVERYBASE>(
        {{"ORDER", 100.0}, {"DELREF", 1000.0 + i}, {"PIECES", 2.0}, {"STATRB", 1.0}, {"PROV", true}});
  NcrEntry e;
  e.userId = "ANNE";
  e.today = Date::FromYmd(2026, 6, 10);
  const auto raise = [&e] {
    didodevo::INVOICE original;
    didodevo::NCR ncr;
    EXPECT_TRUE(original.setOrder("IORDER") && original.seek(runtime::Value(100.0)));
    return SAVEACTION(original, ncr, e);
  };
  for (const peldll::TableDesc* d :
       {&didodevo::GLASS::Description(), &didodevo::GCP::Description(), &didodevo::DELIVERYBASE::Description(),
        &didodevo::DELSERV::Description(), &didodevo::STOCK::Description(), &didodevo::SERVICE::Description(),
        &didodevo::CLIENT::Description()}) {
    const std::string name = glass_testing::HeldName(*d);
    SCOPED_TRACE(name);
    // The picture of the files is taken before the table is held and compared after it is
    // released, so a difference can only come from the attempt in between.
    const std::map<std::string, std::string> before = glass_testing::FolderTableFiles(folder_.path());
    RemakeSink sink;
    glass_testing::HeldElsewhere other(folder_.path() + d->Spec().file);
    ASSERT_TRUE(other.held());
    const RemakeOutcome out = raise();
    other.release();
    EXPECT_FALSE(out.written);
    EXPECT_EQ(out.itemsMade, 0);
    // Fatal rather than a plain expectation, because the next line reads the first box. It also
    // requires that the user is told once and not again for each step that could not go on.
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0], "File : " + name + " Is In Use On Another Workstation (Re-index Or Pack) - Try Again");
    EXPECT_EQ(glass_testing::ChangedTableFiles(before, folder_.path()), std::vector<std::string>{})
        << "a refused remake wrote";
  }
  RemakeSink sink;
  const RemakeOutcome out = raise();
  EXPECT_TRUE(out.written);
  EXPECT_EQ(out.itemsMade, 2) << "once free, the remake is made with its items";
}

// With the first argument false there is no charge code whatever else is given. Otherwise a
// percentage wins and gives code 4, even though the area offers 3, and the area's code is used
// only when the percentage is 0.
TEST(OrderDefaults, TheChargeCodeComesFromThePercentageOrTheArea) {
  EXPECT_EQ(DefaultChargeCode(false, 5, 3), 0);
  EXPECT_EQ(DefaultChargeCode(true, 5, 3), 4);
  EXPECT_EQ(DefaultChargeCode(true, 0, 3), 3);
  EXPECT_EQ(DefaultChargeCode(true, 0, 0), 0);
}

// The codes stand for combinations of long and short sides, the larger measure being the long one
// whichever argument holds it. For 1200 by 800, code 5 is one of each, 1.2 + 0.8 = 2.0, code 6 is
// two long and one short, 2.4 + 0.8 = 3.2, and codes 8 and 9 both give the full 4.0.
TEST(OrderStatusEdges, EachEdgeCodeGivesItsLinealMetres) {
  struct Case {
    int code;
    double metres;
  };
  for (const Case& c : std::vector<Case>{
           {0, 0}, {1, 0.8}, {2, 1.2}, {3, 1.6}, {4, 2.4}, {5, 2.0}, {6, 3.2}, {7, 2.8}, {8, 4.0}, {9, 4.0}}) {
    EXPECT_NEAR(EdgeMetres(c.code, 1200, 800), c.metres, 1e-9) << "code " << c.code;
    EXPECT_NEAR(EdgeMetres(c.code, 800, 1200), c.metres, 1e-9) << "either side as the length";
  }
}

class StatusTotalsFolder : public OrdersFolder {};

TEST_F(StatusTotalsFolder, GlassAndEdgeworkAddUpAndTheLastItemGivesTheDates) {
  using R = runtime::Value;
  // The one item of order 5 with neither a cut flag nor a toughening station, so it alone makes up
  // the first total. Its 2.88 metres are 3 pieces of 1.2 by 0.8.
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 5.0},
                                  {"DELREF", 1.0},
                                  {"PIECES", 3.0},
                                  {"LENGTH", 1200.0},
                                  {"WIDTH", 800.0},
                                  {"METRES", 2.88},
                                  {"CUTDATE", Date::FromYmd(2026, 1, 2)}});
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 5.0},
                                  {"DELREF", 2.0},
                                  {"PIECES", 2.0},
                                  {"METRES", 1.5},
                                  {"TOUGHSTAT", 4.0},
                                  {"TBDDATE", Date::FromYmd(2026, 1, 9)}});
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 5.0}, {"DELREF", 3.0}, {"PIECES", 9.0}, {"CUTFLAG", true}});
  // Belongs to another order and must stay out: added in, it would raise the first total from 3
  // pieces to 10.
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 6.0}, {"DELREF", 4.0}, {"PIECES", 7.0}, {"METRES", 1.0}});
  // Edge code 5 on a 1200 by 800 piece is 2.0 metres, and 3 pieces make the 6.0 expected below.
  // The second service differs only in having no cost; if it were counted, the edgework would come
  // to 12.0.
  AddRow<didodevo::DELSERV>({{"DELREF", 1.0}, {"EDGES", 5.0}, {"SERVCOST", 10.0}});
  AddRow<didodevo::DELSERV>({{"DELREF", 1.0}, {"EDGES", 5.0}, {"SERVCOST", 0.0}});
  const StatusTotals t = OrderStatusTotals(5);
  EXPECT_EQ(t.pieces[0], 3);
  EXPECT_NEAR(t.metres[0], 2.88, 1e-9);
  EXPECT_EQ(t.pieces[2], 2) << "a toughening station counts as toughened";
  EXPECT_EQ(t.pieces[3], 3) << "a service without cost is no edgework";
  EXPECT_NEAR(t.metres[3], 6.0, 1e-9);
  // The first item has a cutting date, but the last one has none, and the blank must win over the
  // earlier date.
  EXPECT_TRUE(t.cut.isBlank()) << "the last item's dates, the head's";
  EXPECT_EQ(t.station, "NIL");
  // An order without items differs from one whose last item has no station: its station text is
  // empty, not "NIL", and its totals are all zero.
  const StatusTotals none = OrderStatusTotals(99);
  EXPECT_EQ(none.pieces[0] + none.pieces[1] + none.pieces[2] + none.pieces[3], 0);
  EXPECT_TRUE(none.station.empty());
  (void)R();
}

}  // namespace
}  // namespace didodevo::orders
