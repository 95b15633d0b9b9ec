// The contract tables' list classes and the contract's changes on a folder
// the setup tool made: the client and stock columns of the grids, the line
// balance, a contract numbered from the branch counter, a contract line
// with its services to the cent, a service taken off, an item deleted with
// its services, orders taken out, and the statistics with the totals they
// write. Every change refused by a lock held elsewhere leaves nothing
// half-written.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "didodevo/clients/contract_rules.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/quotes/delservj.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/quotes/jobitem_list.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel3dll/record_lock.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/data_folder_fixture.h"
#include "tests/support/timed_rounds.h"
#include "tools/setup/data_folder_setup.h"

namespace didodevo::clients {
namespace {

using runtime::Date;
using runtime::Value;
using Cells = std::map<std::string, Value>;

// A column that holds no number reads as 0, so a check for 0 through this helper cannot tell a
// stored zero from a value of another type.
double Num(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

// Writes one record through a table object of its own, which is gone on return, so the tests below
// open the table afresh and find the record by the number returned. The checks are EXPECT_ because
// ASSERT_ cannot be used in a function that returns a value; a failed append or put is reported
// and the function runs on.
template <class T>
uint32_t Add(const Cells& cells) {
  T t;
  EXPECT_TRUE(t.table().append());
  for (const auto& [column, value] : cells) EXPECT_TRUE(t.fieldPut(column, value)) << column;
  EXPECT_TRUE(t.table().commit().ok());
  return t.recNo();
}

// The records of a table not deleted.
template <class T>
int Count() {
  T t;
  (void)t.setOrder(0);
  int n = 0;
  // A deleted record keeps its place in the walk and adds 0, so the loop steps over it without
  // ending early.
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) n += t.table().deleted() ? 0 : 1;
  return n;
}

class Contracts : public ::testing::Test {
 protected:
  // The lock pause becomes a function that does nothing, so a refusal by a held lock comes without
  // waiting. The folder must be made and set as the data path before the first Add, because Add
  // opens its table without naming a path. The records are the common ground of the tests: product
  // 7 is what Line() orders, service 11 belongs to station 30 with sequence 20, and service 12 has
  // no station.
  void SetUp() override {
    pel3dll::SetLockPause([](int) {});
    ASSERT_TRUE(setup::MakeDataFolder(setup::FolderPath(folder_.path())).ok());
    pel3dll::SetDataPath(folder_.path());
    Add<didodevo::STOCK>({{"PRODUCTREF", 7.0},
                          {"PRODUCT", std::string("Clear Float")},
                          {"TYPE", 1.0},
                          {"THICK", 6.0},
                          {"PURCHASE", 21.5},
                          {"STATIONT", 40.0}});
    Add<didodevo::STATION>({{"STATIONREF", 30.0}, {"STATSEQ", 20.0}});
    Add<didodevo::SERVICE>({{"SERVICEREF", 11.0}, {"STATIONREF", 30.0}});
    Add<didodevo::SERVICE>({{"SERVICEREF", 12.0}});
  }
  // The pause is set for the whole process and outlives the fixture, so an empty function puts the
  // normal one back for the tests that follow.
  void TearDown() override { pel3dll::SetLockPause({}); }

  // The contract counter JOBNUM is kept in GLASS and the item counter DELREF in GCP, each read
  // from the first record. The table is opened anew for each reading, so the number comes from the
  // folder and not from an object the test has been working with.
  static double Counter(const char* field) {
    if (std::string(field) == "JOBNUM") {
      didodevo::GLASS g;
      g.goTop();
      return Num(g, field);
    }
    didodevo::GCP g;
    g.goTop();
    return Num(g, field);
  }
  // Gives the new contract's number, or 0 when it was refused. The change is not committed here,
  // unlike in Save, yet the tests expect the contract and the counter to stand once this returns.
  // The optional fill gets the new contract's record, and its false refuses the contract. The 4 is
  // the value checked later in PAYNO.
  static int64_t Create(double client, std::function<bool(xbase::DataServer&)> fill = {}) {
    didodevo::GLASS glass;
    didodevo::JOB jobs;
    pel3dll::ScopedChange change(nullptr);
    return CreateContract(change, glass, jobs, {client, 4, Date::FromYmd(2026, 12, 1)}, fill);
  }
  static ContractItem Line(double job) {
    ContractItem item;
    item.jobRef = job;
    item.productRef = 7;
    item.pieces = 2;
    item.length = 1200;
    item.width = 800;
    // Two pieces of 1.2 m by 0.8 m make 1.92 square metres, and 1.92 at 52.083 is 99.99936, which
    // to the cent is the nett of 100.00 below. The tests build their expected debits on that 100.
    item.metres = 1.92;
    item.cost = 52.083;
    item.nett = 100.0;
    item.descript = "Kitchen windows";
    item.userId = "ANNE";
    return item;
  }
  // With one unit the service's cost and its charge are the same amount, so a test can name a
  // single figure. The two allowances are what the service adds to the line's OLENGTH and OWIDTH.
  static ContractService Service(double ref, double cost, int olength = 0, int owidth = 0) {
    ContractService s;
    s.serviceRef = ref;
    s.cost = cost;
    s.units = 1;
    s.servCost = cost;
    s.olength = olength;
    s.owidth = owidth;
    return s;
  }
  // Record 0 adds a new line; another number edits that record. GCP must stand on its first record
  // beforehand, since a new line takes its DELREF from there.
  static ContractItemResult Save(uint32_t record, const ContractItem& item, const std::vector<ContractService>& s) {
    didodevo::JOBITEMLIST items;
    didodevo::DELSERVJ services;
    didodevo::GCP gcp;
    gcp.goTop();
    // Declared after the tables, so it is destroyed before them, while they still exist. When the
    // save is refused it ends without a commit.
    pel3dll::ScopedChange change(nullptr);
    ContractItemResult r = SaveContractItem(change, items, services, gcp, record, item, s);
    // A failed commit is turned into a failed result, so callers need to look at ok alone.
    if (r.ok && !change.commit()) r.ok = false;
    return r;
  }

  // Each test runs on a fixture object of its own, so records and counters start from the state
  // SetUp leaves.
  didodevo::testing::DataFolder folder_;
};

// --- the grids' columns

TEST(ContractColumns, TheClientAddressJoinsTheStreetsAndTheSuburbAsTheGridShowsIt) {
  // The parts are trimmed first. A filled first street is followed by a blank even when the second
  // is empty, which gives "1 Main St , Bondi". The comma comes as soon as there is a street, with
  // or without a suburb, while a suburb without streets stands alone.
  struct Case {
    const char *street1, *street2, *suburb, *expected;
  } cases[] = {
      {"", "Unit 2", "Bondi", "Unit 2, Bondi"},
      {"1 Main St ", "Unit 2", " Bondi", "1 Main St Unit 2, Bondi"},
      {"1 Main St", "", "Bondi", "1 Main St , Bondi"},  // the blank before the comma stays
      {"1 Main St", "", "", "1 Main St , "},
      {"", "", "Bondi", "Bondi"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(didodevo::ContractClientAddress(c.street1, c.street2, c.suburb), c.expected) << c.expected;
  }
}

TEST(ContractColumns, TheSizeTextGivesLengthByWidthTheLengthAloneOrABlank) {
  EXPECT_EQ(didodevo::ContractSizeText(1200, 800), "1200 x 800");
  EXPECT_EQ(didodevo::ContractSizeText(1200, 0), "1200");
  // Without a length the width is not shown either, and the result is one blank, not an empty
  // text.
  EXPECT_EQ(didodevo::ContractSizeText(0, 800), " ");
}

TEST_F(Contracts, TheContractListNamesItsClientAndSaysWhenTheClientIsGone) {
  Add<didodevo::CLIENT>({{"CLIENTREF", 42.0},
                         {"SEARCHNAME", std::string("Harbour Glaziers")},
                         {"TELEPHONE1", std::string("  02 9999 1234 ")},
                         {"STREET1", std::string("1 Quay St")},
                         {"SUBURB", std::string("Sydney")},
                         {"LIMIT", -1.0}});
  Add<didodevo::JOB>({{"JOBREF", 5.0}, {"CLIENTREF", 42.0}});
  // Client 43 is not added, so contract 6 has no client record to be found.
  Add<didodevo::JOB>({{"JOBREF", 6.0}, {"CLIENTREF", 43.0}});
  didodevo::JOBBLIST jobs;
  ASSERT_TRUE(jobs.setOrder("jobref"));
  ASSERT_TRUE(jobs.goTop());
  EXPECT_EQ(Num(jobs, "JOBREF"), 6) << "the highest contract number first";
  EXPECT_EQ(jobs.SHOWCLIENTNAME(), "Client Not Found");
  EXPECT_EQ(jobs.SHOWCLIENTPHONE(), "Client Not Found");
  ASSERT_TRUE(jobs.skip(1));
  EXPECT_EQ(runtime::Trim(jobs.SHOWCLIENTNAME()), "Harbour Glaziers");
  EXPECT_EQ(jobs.SHOWCLIENTPHONE(), "02 9999 1234");
  // The client has no second street, so the blank before the comma appears here as in the address
  // test above.
  EXPECT_EQ(jobs.SHOWCLIENTADDRESS(), "1 Quay St , Sydney");
  // This text comes from a client whose LIMIT is -1.
  EXPECT_EQ(jobs.SHOWCLIENTACCSTATUS(), "Stop Credit:");
  // The list opens the client table for its lookups, so closing the list has to close both.
  jobs.CLOSE();
  EXPECT_FALSE(jobs.isOpen());
  EXPECT_FALSE(jobs.clientsOpen());
}

// The four lines cover the cases of the stock lookup: found, found on a line with a toughening
// station, no product reference, and a reference to a product that is not in stock. The results
// are keyed by DESCRIPT, so the checks do not depend on the order of the walk.
TEST_F(Contracts, TheItemListShowsTheStockOfALineOrWhyThereIsNone) {
  Add<didodevo::JOBITEM>({{"JOBREF", 1.0}, {"PRODUCTREF", 7.0}, {"DESCRIPT", std::string("plain")}});
  Add<didodevo::JOBITEM>(
      {{"JOBREF", 1.0}, {"PRODUCTREF", 7.0}, {"TOUGHSTAT", 40.0}, {"DESCRIPT", std::string("toughened")}});
  Add<didodevo::JOBITEM>({{"JOBREF", 1.0}, {"PRODUCTREF", 0.0}, {"DESCRIPT", std::string("none")}});
  Add<didodevo::JOBITEM>({{"JOBREF", 1.0}, {"PRODUCTREF", 99.0}, {"DESCRIPT", std::string("gone")}});
  didodevo::JOBITEMLIST items;
  ASSERT_TRUE(items.setOrder("descript"));
  std::map<std::string, std::vector<std::string>> shown;
  for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1)) {
    // A line without a stock record may give a value that is no number, so it is tested before use
    // and counts as 0.
    const Value purchase = items.STOCKFIELD("PURCHASE");
    shown[runtime::Trim(items.fieldGet("DESCRIPT").text())] = {
        items.SHOWSTOCK(), items.SHOWSTOCKNAME(0), items.SHOWSTOCKNAME(1),
        runtime::NTrim(purchase.isNumber() ? purchase.number() : 0)};
  }
  using V = std::vector<std::string>;
  // SHOWSTOCK adds "Toughened" according to the line's own TOUGHSTAT, while SHOWSTOCKNAME follows
  // its argument: 1 adds it even to this plain line, and 0 leaves it off the toughened one. The
  // thickness 6 is shown with two decimals.
  EXPECT_EQ(shown["plain"], (V{"6.00mm Clear Float", "Clear Float", "Clear Float - Toughened", "21.50"}));
  EXPECT_EQ(shown["toughened"],
            (V{"6.00mm Clear Float - Toughened", "Clear Float", "Clear Float - Toughened", "21.50"}));
  EXPECT_EQ(shown["none"], (V{"Zero Stock Reference", "Non Stock Item", "Non Stock Item", "0"}));
  EXPECT_EQ(shown["gone"], (V{"n/a", "n/a", "n/a", "0"}));
  items.CLOSE();
  EXPECT_FALSE(items.stockOpen());
}

TEST_F(Contracts, TheLineBalanceAddsTheNewServicesAndIgnoresTheMinimum) {
  const uint32_t rec = Add<didodevo::JOBITEM>({{"JOBREF", 1.0}, {"SERVICES", 10.0}});
  didodevo::JOBITEMLIST items;
  ASSERT_TRUE(items.goTo(rec));
  // The line has to be locked before BALANCE writes to it, and the commit comes before the unlock
  // so that no other workstation can take the record with the change still pending.
  ASSERT_TRUE(items.table().lockRecord());
  // The arguments are the nett, the new services and the minimum. The record's 10 plus the new 5
  // gives services of 15, and 100 plus 15 gives the debit of 115; the minimum of 50 changes none
  // of the three amounts.
  ASSERT_TRUE(items.BALANCE(100, 5, 50));
  ASSERT_TRUE(items.table().commit().ok());
  items.table().unlock();
  EXPECT_EQ(Num(items, "SERVICES"), 15);
  EXPECT_EQ(Num(items, "NETT"), 100);
  EXPECT_EQ(Num(items, "DEBIT"), 115);
}

// --- a new contract

TEST_F(Contracts, ANewContractTakesTheNextNumberWithItsClientDateAndUser) {
  // The counter of a new folder stands at 0, so the first contract is number 1. The fill hands
  // back the result of fieldPut, so a column that could not be written would refuse the contract.
  EXPECT_EQ(Create(42, [](xbase::DataServer& r) { return r.fieldPut("SUBURB", Value(std::string("Bondi"))); }), 1);
  EXPECT_EQ(Create(43), 2);
  EXPECT_EQ(Counter("JOBNUM"), 2);
  didodevo::JOBLOOKUP jobs;
  ASSERT_TRUE(jobs.seek(Value(1.0)));
  EXPECT_EQ(Num(jobs, "CLIENTREF"), 42);
  EXPECT_EQ(Num(jobs, "PAYNO"), 4);
  EXPECT_EQ(jobs.fieldGet("JOBDATE").date(), Date::FromYmd(2026, 12, 1));
  EXPECT_EQ(runtime::Trim(jobs.fieldGet("SUBURB").text()), "Bondi");
}

TEST_F(Contracts, AHeldCounterARefusedPageOrAFullCounterAddsNoContractAndUsesNoNumber) {
  {
    didodevo::GLASS other;  // another workstation holds the branch settings
    other.goTop();
    ASSERT_TRUE(other.table().lockRecord());
    EXPECT_EQ(Create(42), 0);
    other.table().unlock();
  }
  EXPECT_EQ(Create(42, [](xbase::DataServer&) { return false; }), 0) << "a page's save refused";
  EXPECT_EQ(Count<didodevo::JOB>(), 0);
  // The refusal by the page must leave the counter as it was, or the next contract would skip a
  // number.
  EXPECT_EQ(Counter("JOBNUM"), 0);
  {
    didodevo::GLASS g;
    g.goTop();
    ASSERT_TRUE(g.table().lockRecord());
    // The next number would be 1000000, one digit longer than the counter's present value. Create
    // has to refuse it and leave the counter standing.
    ASSERT_TRUE(g.fieldPut("JOBNUM", Value(999999.0)));
    ASSERT_TRUE(g.table().commit().ok());
    g.table().unlock();
  }
  EXPECT_EQ(Create(42), 0) << "a full counter never starts again at numbers in use";
  EXPECT_EQ(Count<didodevo::JOB>(), 0);
  EXPECT_EQ(Counter("JOBNUM"), 999999);
}

// Each process adds 20 contracts where the disk lets it, 5 at least.
TEST_F(Contracts, TwoProcessesAddingContractsAndLinesAtOnceGetUniqueNumbersAndWholeRecords) {
  constexpr int kEach = 20;
  // Two processes now really compete for the counters, so a refused try has to wait a little
  // before the next one; without the pause the tries could be used up while the other process
  // still holds the lock.
  pel3dll::SetLockPause({});  // the real pause between tries
  std::vector<pid_t> children;
  for (int p = 0; p < 2; ++p) {
    // Each child opens its tables itself inside Create and Save, after the fork, so no open table
    // is shared with the parent or the other child.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The tries are counted over the child's whole run, not for each contract, so 400 refusals
      // and successes together end it.
      int tries = 0;
      glass_testing::TimedRounds contracts(5, kEach);
      while (contracts.next()) {
        int64_t job = 0;
        while (job <= 0 && tries++ < kEach * 20) {
          job = Create(10 + p, [p](xbase::DataServer& r) {
            return r.fieldPut("SUBURB", Value(std::string(p == 0 ? "P0" : "P1")));
          });
        }
        // _exit leaves the child at once, without the fixture's teardown or the test program's own
        // reporting, both of which belong to the parent.
        if (job <= 0) _exit(1);
        ContractItem line = Line(static_cast<double>(job));
        line.descript = p == 0 ? "P0" : "P1";
        // A line still refused after 20 tries is not reported here. The parent finds it, because
        // the item numbers and services would then be fewer than the contracts made.
        for (int again = 0; again < 20 && !Save(0, line, {Service(12, 1.25)}).ok; ++again) {
        }
      }
      // The stream is a temporary, closed and flushed at the end of this statement. That matters
      // because _exit does not flush open C++ streams.
      std::ofstream(folder_.path() + "made" + std::to_string(p)) << contracts.count();
      _exit(0);
    }
    children.push_back(pid);
  }
  int total = 0;
  for (int p = 0; p < 2; ++p) {
    int status = 0;
    // The child must have ended before its file is read, otherwise the count might not be there
    // yet.
    ASSERT_EQ(waitpid(children[p], &status, 0), children[p]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a process could not make its contracts";
    // The count stays 0 when the file is missing, so the check for at least 5 fails too.
    int made = 0;
    std::ifstream(folder_.path() + "made" + std::to_string(p)) >> made;
    EXPECT_GE(made, 5);
    total += made;
  }
  std::set<double> numbers;
  std::map<double, std::string> suburbOf;
  {
    didodevo::JOB jobs;
    (void)jobs.setOrder(0);
    for (bool more = jobs.goTop(); more && !jobs.eof(); more = jobs.skip(1)) {
      if (jobs.table().deleted()) continue;
      numbers.insert(Num(jobs, "JOBREF"));
      const std::string suburb = runtime::Trim(jobs.fieldGet("SUBURB").text());
      suburbOf[Num(jobs, "JOBREF")] = suburb;
      // The client number and the suburb are written from different places, CreateContract and the
      // fill. A record mixed from both processes would show client 10 with "P1" or client 11 with
      // "P0".
      EXPECT_EQ(suburb, Num(jobs, "CLIENTREF") == 10 ? "P0" : "P1") << "each contract whole";
    }
  }
  EXPECT_EQ(numbers.size(), static_cast<size_t>(total)) << "contract numbers unique";
  // The counter equals the contracts made only if the refused tries gave their numbers back. With
  // 40 contracts it must stand at 40, however many tries it took.
  EXPECT_EQ(Counter("JOBNUM"), total);
  std::set<double> delrefs;
  didodevo::JOBITEM items;
  (void)items.setOrder(0);
  for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1)) {
    if (items.table().deleted()) continue;
    delrefs.insert(Num(items, "DELREF"));
    // A line whose contract does not exist gets an empty text from the map and fails here, since
    // its DESCRIPT is "P0" or "P1".
    EXPECT_EQ(runtime::Trim(items.fieldGet("DESCRIPT").text()), suburbOf[Num(items, "JOBREF")])
        << "each line on its own process's contract";
    // The nett of 100 plus the one service of 1.25.
    EXPECT_DOUBLE_EQ(Num(items, "DEBIT"), 101.25);
  }
  EXPECT_EQ(delrefs.size(), static_cast<size_t>(total)) << "item numbers unique";
  EXPECT_EQ(Count<didodevo::DELSERVJ>(), total);
}

// --- contract lines

TEST_F(Contracts, ANewLineIsNumberedAndWrittenWithItsServicesToTheCent) {
  // 12.505 rounds to 12.51 and 17.494 to 17.49. The unrounded sum of 29.999 would also round to
  // 30.00, so it is the service rows read at the end that show each cost was rounded by itself.
  const ContractItemResult r = Save(0, Line(3), {Service(11, 12.505, 10, 5), Service(12, 17.494)});
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.delref, 1);
  EXPECT_EQ(Counter("DELREF"), 1);
  didodevo::JOBITEMLIST items;
  ASSERT_TRUE(items.goTo(r.record));
  EXPECT_EQ(Num(items, "JOBREF"), 3);
  EXPECT_EQ(Num(items, "DELREF"), 1);
  EXPECT_DOUBLE_EQ(Num(items, "SERVICES"), 30.00);  // 12.51 + 17.49
  EXPECT_DOUBLE_EQ(Num(items, "NETT"), 100.00);
  EXPECT_DOUBLE_EQ(Num(items, "DEBIT"), 130.00);
  EXPECT_DOUBLE_EQ(Num(items, "PURCHASE"), 21.5);
  EXPECT_EQ(Num(items, "OLENGTH"), 10);
  EXPECT_EQ(Num(items, "OWIDTH"), 5);
  EXPECT_EQ(Num(items, "TOUGHSTAT"), 0) << "not a toughened kind";
  didodevo::DELSERVJ services;
  ASSERT_TRUE(services.setOrder("DELSERV"));
  // The key of this order is text that begins with the item number right-aligned in eight
  // characters, so the number is formatted the same way for the seek.
  ASSERT_TRUE(services.seek(Value(runtime::Str(1, 8))));
  std::vector<std::pair<double, double>> rows;  // cost, sequence
  // The services of one item stand together in this order, so the walk ends at the first row of
  // another item.
  for (; !services.eof() && Num(services, "DELREF") == 1; services.skip(1))
    rows.push_back({Num(services, "COST"), Num(services, "STATSEQ")});
  // In station order: the service without a station first.
  EXPECT_EQ(rows, (std::vector<std::pair<double, double>>{{17.49, 0}, {12.51, 20}}));
}

TEST_F(Contracts, AnEditedLineKeepsItsNumberAndAddsTheNewServicesToItsOwn) {
  const ContractItemResult first = Save(0, Line(3), {Service(11, 10)});
  ASSERT_TRUE(first.ok);
  ContractItem changed = Line(3);
  changed.nett = 80;
  // Only the new service is passed. The one saved before stays in its table, and its 10 is already
  // in the line's SERVICES: 10 plus 2.5 is 12.5, and with the new nett of 80 the debit is 92.5.
  const ContractItemResult second = Save(first.record, changed, {Service(12, 2.5)});
  ASSERT_TRUE(second.ok) << second.message;
  EXPECT_EQ(second.delref, first.delref);
  EXPECT_EQ(Counter("DELREF"), 1) << "an edit takes no number";
  didodevo::JOBITEMLIST items;
  ASSERT_TRUE(items.goTo(first.record));
  EXPECT_DOUBLE_EQ(Num(items, "SERVICES"), 12.5);
  EXPECT_DOUBLE_EQ(Num(items, "DEBIT"), 92.5);
  EXPECT_EQ(Count<didodevo::DELSERVJ>(), 2);
}

TEST_F(Contracts, ALineRefusedByALockElsewhereWritesNeitherItNorItsServices) {
  // This line has no services, so it leaves a debit of 100 and the item counter at 1. The checks
  // at the end measure the three refusals against those values.
  const ContractItemResult first = Save(0, Line(3), {});
  ASSERT_TRUE(first.ok);
  {
    didodevo::JOBITEM other;  // the line is open on another workstation
    ASSERT_TRUE(other.goTo(first.record));
    ASSERT_TRUE(other.table().lockRecord());
    ContractItem changed = Line(3);
    changed.nett = 1;
    EXPECT_FALSE(Save(first.record, changed, {Service(11, 10)}).ok);
    other.table().unlock();
  }
  {
    didodevo::GCP other;  // the item counter is held
    other.goTop();
    ASSERT_TRUE(other.table().lockRecord());
    EXPECT_FALSE(Save(0, Line(3), {Service(11, 10)}).ok);
    other.table().unlock();
  }
  ContractItem missing = Line(3);
  // Product 99 is not in stock. The lookup has to refuse the line before anything stays written,
  // including the next item number.
  missing.productRef = 99;
  const ContractItemResult gone = Save(0, missing, {Service(11, 10)});
  EXPECT_FALSE(gone.ok);
  EXPECT_EQ(gone.message, "Item Did Not Save - Stock Item Not Found : 99");
  EXPECT_EQ(Count<didodevo::JOBITEM>(), 1);
  EXPECT_EQ(Count<didodevo::DELSERVJ>(), 0);
  EXPECT_EQ(Counter("DELREF"), 1);
  didodevo::JOBITEM items;
  ASSERT_TRUE(items.goTo(first.record));
  EXPECT_DOUBLE_EQ(Num(items, "NETT"), 100);
  EXPECT_DOUBLE_EQ(Num(items, "DEBIT"), 100);
}

TEST(ContractToughening, AToughenedLineTakesItsOwnTheRecordsTheStocksOrTheDefaultStation) {
  // Kind 5 is toughened, and the first station that is not 0 wins, in the order of the columns.
  // With 0, 41, 40 and 9 the result is 41. For kind 1 the result is 0 although four stations are
  // given.
  struct Case {
    int ntype;
    double line, record, stock, fallback, expected;
    const char* why;
  } cases[] = {
      {5, 44, 41, 40, 9, 44, "the line's own"},     {5, 0, 41, 40, 9, 41, "the record keeps its station"},
      {5, 0, 0, 40, 9, 40, "the stock's station"},  {5, 0, 0, 0, 9, 9, "the company default"},
      {1, 44, 41, 40, 9, 0, "not toughened: none"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ContractToughStation(c.ntype, c.line, c.record, c.stock, c.fallback), c.expected) << c.why;
}

// --- deleting

TEST_F(Contracts, AServiceTakenOffLowersTheLinesServicesDebitAndAllowances) {
  const uint32_t item = Add<didodevo::JOBITEM>({{"JOBREF", 1.0},
                                                {"DELREF", 500.0},
                                                {"NETT", 100.0},
                                                {"SERVICES", 30.0},
                                                {"DEBIT", 130.0},
                                                {"OLENGTH", 12.0},
                                                {"OWIDTH", 6.0}});
  const uint32_t service =
      Add<didodevo::DELSERVJ>({{"DELREF", 500.0}, {"COST", 12.5}, {"OLENGTH", 10.0}, {"OWIDTH", 4.0}});
  didodevo::JOBITEMLIST items;
  didodevo::DELSERVJ services;
  {
    didodevo::DELSERVJ other;  // held elsewhere: nothing changes
    ASSERT_TRUE(other.goTo(service));
    ASSERT_TRUE(other.table().lockRecord());
    pel3dll::ScopedChange change(nullptr);
    EXPECT_FALSE(DeleteContractService(change, items, item, services, service));
    other.table().unlock();
  }
  EXPECT_EQ(Count<didodevo::DELSERVJ>(), 1);
  {
    pel3dll::ScopedChange change(nullptr);
    ASSERT_TRUE(DeleteContractService(change, items, item, services, service));
    ASSERT_TRUE(change.commit());
  }
  ASSERT_TRUE(items.goTo(item));
  // The service's own figures come off the line: 30 less 12.5 is 17.5, 130 less 12.5 is 117.5, 12
  // less 10 is 2 and 6 less 4 is 2. The debit still equals the nett of 100 plus the services.
  EXPECT_DOUBLE_EQ(Num(items, "SERVICES"), 17.5);
  EXPECT_DOUBLE_EQ(Num(items, "DEBIT"), 117.5);
  EXPECT_EQ(Num(items, "OLENGTH"), 2);
  EXPECT_EQ(Num(items, "OWIDTH"), 2);
  EXPECT_EQ(Count<didodevo::DELSERVJ>(), 0);
}

TEST_F(Contracts, AnItemGoesWithAllItsServicesOrStaysWithAllOfThemWhenOneIsHeld) {
  const uint32_t item = Add<didodevo::JOBITEM>({{"JOBREF", 1.0}, {"DELREF", 500.0}});
  Add<didodevo::DELSERVJ>({{"DELREF", 500.0}, {"STATSEQ", 10.0}});
  // The held service has the higher station sequence. A deletion that went through the services in
  // station order, locking one at a time, would already have removed the first when it met this
  // one.
  const uint32_t second = Add<didodevo::DELSERVJ>({{"DELREF", 500.0}, {"STATSEQ", 30.0}});
  // 5000 starts with the digits of 500, so a comparison of unpadded text would take this service
  // for one of item 500.
  Add<didodevo::DELSERVJ>({{"DELREF", 5000.0}});  // another item's
  didodevo::JOBITEMLIST items;
  didodevo::DELSERVJ services;
  {
    didodevo::DELSERVJ other;
    ASSERT_TRUE(other.goTo(second));
    ASSERT_TRUE(other.table().lockRecord());
    pel3dll::ScopedChange change(nullptr);
    EXPECT_FALSE(DeleteContractItem(change, items, item, services));
    EXPECT_NE(change.failure().message().find("Cannot Delete Services - Lock Failure - Please Try Again"),
              std::string::npos);
    other.table().unlock();
  }
  EXPECT_EQ(Count<didodevo::JOBITEM>(), 1);
  EXPECT_EQ(Count<didodevo::DELSERVJ>(), 3) << "no service of the item went before the refusal";
  {
    pel3dll::ScopedChange change(nullptr);
    ASSERT_TRUE(DeleteContractItem(change, items, item, services));
    ASSERT_TRUE(change.commit());
  }
  EXPECT_EQ(Count<didodevo::JOBITEM>(), 0);
  EXPECT_EQ(Count<didodevo::DELSERVJ>(), 1) << "only the other item's service is left";
}

TEST_F(Contracts, AnOrderTakenOutOfTheContractTakesItsItemsOutWithItOrNothing) {
  const uint32_t order = Add<didodevo::INVOICE>({{"ORDER", 90.0}, {"JOBREF", 3.0}});
  Add<didodevo::DELIVERY>({{"ORDER", 90.0}, {"JOBREF", 3.0}});
  // The order's second item is the held one, so a removal that wrote as it went would have changed
  // the first before the refusal.
  const uint32_t held = Add<didodevo::DELIVERY>({{"ORDER", 90.0}, {"JOBREF", 3.0}});
  // An item of another order on the same contract, which must keep its contract number.
  const uint32_t elsewhere = Add<didodevo::DELIVERY>({{"ORDER", 91.0}, {"JOBREF", 3.0}});
  didodevo::INVOICE orders;
  didodevo::DELIVERY items;
  didodevo::JOBLOOKUP jobs;
  // Reads the contract numbers through a fresh table in record order, so the positions in the
  // result match the order in which the three items were added.
  const auto jobrefs = [] {
    didodevo::DELIVERY d;
    (void)d.setOrder(0);
    std::vector<double> out;
    for (bool more = d.goTop(); more && !d.eof(); more = d.skip(1)) out.push_back(Num(d, "JOBREF"));
    return out;
  };
  {
    didodevo::DELIVERY other;
    ASSERT_TRUE(other.goTo(held));
    ASSERT_TRUE(other.table().lockRecord());
    pel3dll::ScopedChange change(nullptr);
    EXPECT_FALSE(RemoveOrderFromContract(change, orders, order, items, jobs, 3));
    other.table().unlock();
  }
  EXPECT_EQ(jobrefs(), (std::vector<double>{3, 3, 3}));
  {
    pel3dll::ScopedChange change(nullptr);
    // No JOB record is added for contract 3 in this test, and the removal still has to succeed.
    ASSERT_TRUE(RemoveOrderFromContract(change, orders, order, items, jobs, 3));
    ASSERT_TRUE(change.commit());
  }
  EXPECT_EQ(jobrefs(), (std::vector<double>{0, 0, 3}));
  ASSERT_TRUE(orders.goTo(order));
  EXPECT_EQ(Num(orders, "JOBREF"), 0);
  (void)elsewhere;
}

TEST_F(Contracts, OnlyTheClientsOpenOrdersOutsideAContractAreOfferedForImportSortedByTheirText) {
  const Date day = Date::FromYmd(2026, 3, 1);
  // Of the five orders the last three each fail one condition: already in a contract, completed,
  // or another client's. Orders 99 and 100 remain.
  struct Row {
    double order, client, job;
    bool completed;
    const char* custord;
  } rows[] = {
      {99, 42, 0, false, " PO-7 "},
      {100, 42, 0, false, ""},
      {101, 42, 5, false, "in another contract"},
      {102, 42, 0, true, "completed"},
      {103, 43, 0, false, "another client"},
  };
  int n = 0;
  for (const Row& r : rows) {
    Add<didodevo::INVOICE>({{"ORDER", r.order},
                            {"CLIENTREF", r.client},
                            {"JOBREF", r.job},
                            {"COMPLETED", r.completed},
                            {"CUSTORDNO", std::string(r.custord)},
                            {"INVDATE", day.addDays(n++)},
                            {"PRINTEDC", r.order == 99 ? day : Date()}});
  }
  const std::vector<ImportEntry> entries = ContractImportEntries(42);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].order, 100) << "\"100\" sorts before \"99\"";
  EXPECT_EQ(entries[0].text, ImportEntryText(100, Date(), ""));
  // The customer's order number is trimmed before it joins the text: " PO-7 " is stored and "PO-7"
  // is shown.
  EXPECT_EQ(entries[1].text, "99 " + runtime::DTOC(day) + " PO-7");
  // With a limit of 0 the first entry already exceeds it, so the list ends with one entry instead
  // of none.
  EXPECT_EQ(ContractImportEntries(42, {}, 0).size(), 1u) << "the list stops once it holds more than the limit";
  int asked = 0;
  // The callback answers whether to go on. It says no the first time it is asked, and the list
  // comes back empty.
  EXPECT_TRUE(ContractImportEntries(42, [&] { return ++asked < 1; }).empty());
  EXPECT_TRUE(ContractImportEntries(44).empty());
}

// --- statistics

TEST(ContractStatisticsRules, AnOrderedItemIsInvoicedDeliveredOrInProduction) {
  const Date day = Date::FromYmd(2026, 5, 1);
  // The first date is the printing of the invoice and the second the delivery. Printing is looked
  // at first, so an order that is both printed and delivered counts as invoiced.
  EXPECT_EQ(OrderedStateOf(day, Date()), OrderedState::kInvoiced) << "printed counts even undelivered";
  EXPECT_EQ(OrderedStateOf(day, day), OrderedState::kInvoiced);
  EXPECT_EQ(OrderedStateOf(Date(), day), OrderedState::kDelivered);
  EXPECT_EQ(OrderedStateOf(Date(), Date()), OrderedState::kProduction);
}

TEST(ContractStatisticsRules, RowsTakeTheirRateFromWhatWasOrderedElseFromTheLastContractLine) {
  ContractStatRow estimateOnly{" 6.00", "Clear Float", 7};
  estimateOnly.purchase = 20;
  // The arguments after the row are pieces, value, square metres and rate. The two lines are worth
  // 160 together, but the row is valued again from its metres at the last rate: 3 at 60 is 180,
  // with a cost of 3 at 20, which is 60.
  AddEstimated(estimateOnly, 2, 100, 2.0, 50);
  AddEstimated(estimateOnly, 1, 60, 1.0, 60);  // the last line sets the rate
  ContractStatRow ordered{"10.00", "Bronze", 8};
  ordered.purchase = 30;
  AddEstimated(ordered, 4, 400, 4.0, 100);
  AddOrdered(ordered, 1, 90, 1.0, OrderedState::kProduction);
  AddOrdered(ordered, 1, 110, 1.0, OrderedState::kInvoiced);
  ContractStatRow onlyOrdered{" 4.00", "Acid Etch", 9};
  AddOrdered(onlyOrdered, 3, 75, 1.5, OrderedState::kDelivered);
  std::vector<ContractStatRow> rows{estimateOnly, ordered, onlyOrdered};
  // The totals are made and the rows themselves are changed by the same call: they are sorted and
  // get their rate, estimated value, cost and profit, so the checks below read the vector after
  // it.
  const ContractStatTotals t = TotalContractRows(rows);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].stock, "Acid Etch") << "by name, then thickness";
  EXPECT_DOUBLE_EQ(rows[0].rate, 50) << "its actual average rate";
  EXPECT_DOUBLE_EQ(rows[0].valE, 0) << "nothing estimated";
  EXPECT_EQ(rows[1].stock, "Bronze");
  EXPECT_DOUBLE_EQ(rows[1].rate, 100);  // (90 + 110) / 2 m²
  EXPECT_DOUBLE_EQ(rows[1].valE, 400);
  EXPECT_DOUBLE_EQ(rows[1].cost, 120);
  EXPECT_DOUBLE_EQ(rows[1].profitE, 280);
  EXPECT_DOUBLE_EQ(rows[2].rate, 60);
  EXPECT_DOUBLE_EQ(rows[2].valE, 180) << "3 m² at the last line's rate";
  EXPECT_DOUBLE_EQ(rows[2].cost, 60);
  EXPECT_EQ(t.qtyE, 7);
  // 180 from the estimated row and 400 from the ordered one; the row that was only ordered adds
  // nothing. The estimated profit is made up the same way, of 120 and 280.
  EXPECT_DOUBLE_EQ(t.valE, 580);
  EXPECT_DOUBLE_EQ(t.valB, 90);
  EXPECT_DOUBLE_EQ(t.valD, 75);
  EXPECT_DOUBLE_EQ(t.valI, 110);
  EXPECT_DOUBLE_EQ(t.profitE, 400);
  EXPECT_DOUBLE_EQ(t.profitA, 0);
}

TEST(ContractStatisticsRules, ATypedRateSetsTheRowsCostOrValueAndTheCaptionsSortByThicknessOrName) {
  ContractStatRow row{" 6.38", "Laminated", 5};
  row.metreE = 2.5;
  row.profitE = 40;
  EditBuyRate(row, 12.34);
  // The row's 2.5 square metres at 12.34.
  EXPECT_DOUBLE_EQ(row.cost, 30.85);
  EditSellRate(row, 0);
  EXPECT_DOUBLE_EQ(row.valE, 0) << "a sell rate of 0 leaves no estimated value";
  EXPECT_DOUBLE_EQ(row.profitE, 40) << "the profit waits for the next calculation";
  std::vector<ContractStatRow> rows{{"10.00", "Clear", 1}, {" 6.38", "Laminated", 2}, {" 4.00", "Clear", 3}};
  // The thickness is compared as text. That works because it is padded on the left: a blank sorts
  // before "1", so " 6.38" stands before "10.00".
  SortContractRows(rows, true);
  EXPECT_EQ(rows[0].productRef, 3);
  EXPECT_EQ(rows[1].productRef, 2) << "the right-aligned 6.38 comes before 10.00";
  EXPECT_EQ(rows[2].productRef, 1);
  // The two rows named "Clear" are told apart by thickness, so the 4.00 comes before the 10.00.
  SortContractRows(rows, false);
  EXPECT_EQ(rows[0].productRef, 3);
  EXPECT_EQ(rows[1].productRef, 1);
  EXPECT_EQ(rows[2].productRef, 2);
}

TEST_F(Contracts, TheStatisticsGatherTheContractAndWriteItsTotalsUnderItsLock) {
  // CREDIT and BAL as the record holds them are not the rows': the
  // calculation counts them again.
  const uint32_t job = Add<didodevo::JOB>({{"JOBREF", 3.0}, {"CLIENTREF", 42.0}, {"CREDIT", 80.0}, {"BAL", 1.0}});
  // The invoice asks 55 plus 5.5 tax, which is 60.5; less the 50 paid this leaves the 10.5
  // expected as the contract's balance.
  Add<didodevo::INVOICE>({{"ORDER", 90.0},
                          {"JOBREF", 3.0},
                          {"PRINTEDI", Date::FromYmd(2026, 5, 1)},
                          {"COST", 55.0},
                          {"STAX", 5.5},
                          {"PAID", 50.0},
                          {"BAL", 10.5}});
  // A payment allocation and not glass: it has a PAYREF and a CREDIT but no pieces or debit. It
  // counts towards the contract's CREDIT and must not show among the statistics rows.
  Add<didodevo::DELIVERY>({{"ORDER", 90.0}, {"JOBREF", 3.0}, {"PAYREF", 1.0}, {"CREDIT", 50.0}});
  Add<didodevo::INVOICE>({{"ORDER", 91.0}, {"JOBREF", 3.0}});
  Add<didodevo::DELIVERY>(
      {{"ORDER", 90.0}, {"JOBREF", 3.0}, {"PRODUCTREF", 7.0}, {"PIECES", 1.0}, {"METRES", 1.0}, {"DEBIT", 55.0}});
  Add<didodevo::DELIVERY>({{"ORDER", 91.0},
                           {"JOBREF", 3.0},
                           {"PRODUCTREF", 7.0},
                           {"PIECES", 1.0},
                           {"METRES", 1.0},
                           {"DEBIT", 45.0},
                           {"DELDATE", Date::FromYmd(2026, 5, 2)}});
  Add<didodevo::DELIVERY>({{"ORDER", 91.0}, {"JOBREF", 3.0}, {"PIECES", 2.0}, {"METRES", 0.5}, {"DEBIT", 20.0}});
  // An item of contract 4 under an order of contract 3. It is left out by its own JOBREF, and its
  // 999 would stand out in the totals.
  Add<didodevo::DELIVERY>({{"ORDER", 91.0}, {"JOBREF", 4.0}, {"PRODUCTREF", 7.0}, {"DEBIT", 999.0}});
  Add<didodevo::JOBITEM>(
      {{"JOBREF", 3.0}, {"PRODUCTREF", 7.0}, {"PIECES", 4.0}, {"METRES", 4.0}, {"DEBIT", 200.0}, {"COST", 50.0}});
  ContractStatistics stats = GatherContractStatistics(3);
  ASSERT_EQ(stats.rows.size(), 2u);
  EXPECT_FALSE(stats.cancelled);
  const ContractStatRow& glass = stats.rows[0];
  EXPECT_EQ(glass.stock, "Clear Float");
  EXPECT_EQ(glass.thick, " 6.00");
  EXPECT_DOUBLE_EQ(glass.purchase, 21.5);
  EXPECT_DOUBLE_EQ(glass.valI, 55);
  EXPECT_DOUBLE_EQ(glass.valD, 45);
  // The ordered items of product 7 come to 55 and 45 for 2 square metres, a rate of 50. The 4
  // estimated square metres at that rate give the 200 below.
  EXPECT_DOUBLE_EQ(glass.rate, 50);
  EXPECT_DOUBLE_EQ(glass.valE, 200);
  const ContractStatRow& none = stats.rows[1];
  EXPECT_EQ(none.stock, "Non Stock Item");
  EXPECT_EQ(none.thick, " 0.00");
  EXPECT_DOUBLE_EQ(none.valB, 20);
  didodevo::JOB jobs;
  {
    didodevo::JOB other;
    ASSERT_TRUE(other.goTo(job));
    ASSERT_TRUE(other.table().lockRecord());
    // The totals are refused while another table object holds the contract, and ESTIMATE must
    // still read 0 afterwards.
    EXPECT_FALSE(WriteContractTotals(jobs, job, stats.totals));
    other.table().unlock();
  }
  ASSERT_TRUE(jobs.goTo(job));
  EXPECT_DOUBLE_EQ(Num(jobs, "ESTIMATE"), 0);
  ASSERT_TRUE(WriteContractTotals(jobs, job, stats.totals));
  ASSERT_TRUE(jobs.goTo(job));
  EXPECT_DOUBLE_EQ(Num(jobs, "ESTIMATE"), 200);
  EXPECT_DOUBLE_EQ(Num(jobs, "BOOKED"), 20);
  EXPECT_DOUBLE_EQ(Num(jobs, "DELIVER"), 45);
  EXPECT_DOUBLE_EQ(Num(jobs, "DEBIT"), 55);
  EXPECT_DOUBLE_EQ(Num(jobs, "CREDIT"), 50) << "the allocation rows on the contract";
  EXPECT_DOUBLE_EQ(Num(jobs, "BAL"), 10.5) << "what the invoice asks with tax, less the payments";
  EXPECT_DOUBLE_EQ(Num(jobs, "OUTSTAND"), 135);

  int asked = 0;
  // The first answer lets the gathering go on and the second stops it. A count of exactly 2 shows
  // the callback is not asked again after its refusal.
  stats = GatherContractStatistics(3, [&] { return ++asked < 2; });
  EXPECT_TRUE(stats.cancelled);
  EXPECT_EQ(asked, 2) << "nothing is read after the cancel";
}

}  // namespace
}  // namespace didodevo::clients
