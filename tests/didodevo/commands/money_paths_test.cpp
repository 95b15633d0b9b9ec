// The paths that work money out of the tables (the invoice run, printed
// and e-mailed, the re-print of the invoices created on a day, the re-total
// of every invoice, Balance Account, Balance Order, the trial balance and
// its listing), each beside a table it reads that another workstation
// holds exclusively (a Re-index or a Pack holds each table so in turn) or
// whose index is damaged: refused in words naming the table, and no table
// of the folder changed. A table the path's own window holds open (the
// client list its clients, the order's item list its order and items)
// cannot be held elsewhere meanwhile and is left out.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "didodevo/accounts/trial_balance.h"
#include "didodevo/clients/client_rebalance.h"
#include "didodevo/commands/invoice_rebalance.h"
#include "didodevo/reports/windows/invoice_print.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "tests/didodevo/orders/account_folder_fixture.h"
#include "tests/platform/gui/gui_script.h"
#include "tests/support/damaged_index.h"
#include "tests/support/held_elsewhere.h"

namespace didodevo::orders::account_testing {
namespace {

namespace fs = std::filesystem;

// What a path answered: whether it went through, and what it told.
struct Answer {
  bool done = false;
  std::string told;
};

struct MoneyPath {
  const char* name;
  std::vector<const peldll::TableDesc*> held;                            // read, and never open in its window meanwhile
  std::vector<std::pair<const peldll::TableDesc*, const char*>> walked;  // tables and the tags it walks
  std::function<Answer()> run;
};

class MoneyPaths : public AccountFolder {
 protected:
  void SetUp() override {
    AccountFolder::SetUp();
    if (QApplication::instance() == nullptr) (void)guitest::App();
    const std::string report = folder_.path() + "rep/";
    fs::create_directory(report);
    pel3dll::SetRepPath(report);
    // An order delivered and due for the invoice run, and an invoiced one
    // part paid, on the plain client.
    due_ = TakeOrder(kPlain, 100);
    AddSheet(due_, kPlain, 100);
    {
      // Delivered yesterday, as the running sheet's Tag Delivered leaves it.
      INVOICE header;
      ASSERT_TRUE(header.setOrder("IORDER") && header.seek(runtime::Value(due_)));
      pel2dll::RecordEdit edit(header, pel2dll::EditMode::kLock);
      ASSERT_TRUE(edit.put("DELDATE", runtime::Value(today_.addDays(-1))) && edit.commit());
    }
    {
      // A service on each of its sheets, so that the services' tag has entries of two items.
      DELIVERY rows;
      std::vector<double> delrefs;
      for (bool more = rows.goTop(); more && !rows.eof(); more = rows.skip(1))
        if (Num(rows, "ORDER") == due_) delrefs.push_back(Num(rows, "DELREF"));
      ASSERT_EQ(delrefs.size(), 2u);
      for (const double delref : delrefs)
        AddRow<DELSERV>({{"DELREF", delref}, {"COST", 5.0}, {"COMMENTS", std::string("POLISH")}});
    }
    const double invoiced = TakeOrder(kPlain, 80);
    Invoice(invoiced, today_.addDays(-40));
    (void)Pay(kPlain, 30, today_.addDays(-10), invoiced);
    {
      // The plain client takes its invoices by e-mail.
      CLIENT client;
      ASSERT_TRUE(client.setOrder("CLREF") && client.seek(runtime::Value(kPlain)));
      pel2dll::RecordEdit edit(client, pel2dll::EditMode::kLock);
      ASSERT_TRUE(edit.put("FAXEMAIL", std::string("1")) && edit.put("EMAIL", std::string("plain@example.com")) &&
                  edit.commit());
    }
    const std::string temp = folder_.path() + "temp/";
    fs::create_directory(temp);
    pel3dll::SetTempPath(temp);
    sink_.boxes.clear();
  }
  void TearDown() override {
    pel3dll::SetRepPath("");
    pel3dll::SetTempPath("");
    AccountFolder::TearDown();
  }

  std::string Told() const {
    std::string all;
    for (const auto& b : sink_.boxes) all += b.text + "\n";
    return all;
  }

  std::vector<MoneyPath> Paths() {
    const peldll::TableDesc* invoices = &INVOICE::Description();
    const peldll::TableDesc* lines = &DELIVERYBASE::Description();
    const peldll::TableDesc* services = &DELSERV::Description();
    const peldll::TableDesc* clients = &CLIENT::Description();
    const peldll::TableDesc* payments = &PAYMENT::Description();
    const peldll::TableDesc* settings = &GLASS::Description();
    return {
        {"the invoice run by e-mail",
         {invoices, lines, services, clients, payments},
         {{lines, "DORDER"}, {services, "DELSERV"}, {invoices, "ICLIREFD"}, {clients, "CLNAME"}},
         [this] {
           reports::InvoicePrinter p;
           p.processDate = today_;
           p.send = [](const std::string&, int, const runtime::Array&, const std::string& pdf, bool) {
             std::ofstream(pdf) << "%PDF-1.4 invoice\n";
             return true;
           };
           // The server refuses it: nothing is marked, so the paths after this
           // one find the order still due.
           int mails = 0;
           p.mailer = [&mails](const runtime::Array&, reports::MailWay) {
             ++mails;
             return false;
           };
           (void)p.PRINTBULK(reports::kEmailPdf, false, 5, true);
           return Answer{mails > 0, Told()};
         }},
        {"the invoice run",
         {invoices, lines, services, clients, payments},
         {{lines, "DORDER"}, {services, "DELSERV"}, {invoices, "ICLIREFD"}, {clients, "CLNAME"}},
         [this] {
           reports::InvoicePrinter p;
           p.processDate = today_;
           int sent = 0;
           p.send = [&sent](const std::string&, int, const runtime::Array&, const std::string&, bool) {
             ++sent;
             return true;
           };
           const int printed = p.PRINTBULK(reports::kPrint, false);
           return Answer{printed > 0 || sent > 0, Told()};
         }},
        {"the re-print of the invoices created today",
         {invoices, lines, services, clients, payments},
         {{lines, "DORDER"}, {services, "DELSERV"}, {invoices, "ICLIREFD"}, {clients, "CLNAME"}},
         [this] {
           reports::InvoicePrinter p;
           p.processDate = today_;
           p.send = [](const std::string&, int, const runtime::Array&, const std::string&, bool) { return true; };
           const int printed = p.PRINTBULKBYCREATION(reports::kPrint, false);
           return Answer{printed > 0 && sink_.boxes.empty(), Told()};  // an invoice told not printed: not through
         }},
        {"the re-total of every invoice",
         {invoices, lines, services, clients},
         {{lines, "DORDER"}, {services, "DELSERV"}},
         [this] {
           const commands::RebalanceCounts n =
               commands::RebalanceInvoices(commands::RebalanceKind::kInvoices, true, false, CurrentOrderRates());
           return Answer{n.refusal.empty(), n.refusal + "\n" + Told()};
         }},
        {"Balance Account",
         {invoices, lines},
         {{invoices, "ICLIDATE"}, {lines, "DORDER"}},
         [this] {
           CLIENTPARENT client;
           EXPECT_TRUE(client.setOrder("CLREF") && client.seek(runtime::Value(kPlain)));
           const bool done = clients::RebalanceClient(client, clients::AgedTrialBalanceDate());
           return Answer{done, Told()};
         }},
        {"Balance Order",
         {services},
         {{lines, "DORDER"}, {services, "DELSERV"}},
         [this] {
           // As the order's item list holds them, and the services it opens.
           DELIVERYLIST items;
           INVOICE order;
           CLIENTPARENT client;
           EXPECT_TRUE(order.setOrder("IORDER") && order.seek(runtime::Value(due_)));
           EXPECT_TRUE(client.setOrder("CLREF") && client.seek(runtime::Value(kPlain)));
           DELSERV lineServices;
           const bool done = INVOICEBALANCE(items, order, &lineServices, true);
           return Answer{done, Told()};
         }},
        {"the trial balance",
         {invoices, lines, clients, payments, settings},
         {{clients, "CLNAME"}, {invoices, "ICLIDATE"}, {lines, "DORDER"}, {payments, "PCREF"}},
         [this] {
           const accounts::AtbRun run = accounts::PostTrialBalance({today_, true, false, false});
           return Answer{run.outcome == accounts::AtbOutcome::kPosted, Told()};
         }},
        {"the trial balance's listing",
         {clients, payments},
         {{clients, "CLNAME"}, {payments, "PCREF"}},
         [this] {
           const int rows = accounts::ListTrialBalance({false, true, false, false, today_});
           return Answer{rows > 0, Told()};
         }},
    };
  }

  double due_ = 0;
};

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(MoneyPaths, ATableHeldElsewhereIsRefusedNamingItAndNothingChanges) {
  for (MoneyPath& path : Paths()) {
    for (const peldll::TableDesc* d : path.held) {
      const std::string name = glass_testing::HeldName(*d);
      SCOPED_TRACE(std::string(path.name) + " beside a held " + name);
      sink_.boxes.clear();
      const std::map<std::string, std::string> before = glass_testing::FolderTableFiles(folder_.path());
      Answer answer;
      {
        glass_testing::HeldElsewhere other(folder_.path() + d->Spec().file);
        ASSERT_TRUE(other.held());
        answer = path.run();
      }
      EXPECT_FALSE(answer.done) << "went through beside a held " << name;
      EXPECT_NE(answer.told.find("File : " + name + " Is In Use On Another Workstation"), std::string::npos)
          << answer.told;
      EXPECT_EQ(glass_testing::ChangedTableFiles(before, folder_.path()), std::vector<std::string>{});
    }
  }
}

TEST_F(MoneyPaths, AWalkOverADamagedIndexIsRefusedNamingTheFileAndTheRepair) {
  int damaged = 0;
  for (MoneyPath& path : Paths()) {
    for (const auto& [d, tag] : path.walked) {
      for (const glass_testing::TagDamage damage :
           {glass_testing::TagDamage::kRootPastTheEnd, glass_testing::TagDamage::kKeysOutOfOrder,
            glass_testing::TagDamage::kRecordPastTheTable, glass_testing::TagDamage::kKeyCountLowered}) {
        const std::string name = glass_testing::HeldName(*d);
        SCOPED_TRACE(std::string(path.name) + " over " + name + "'s order " + tag + " with " +
                     glass_testing::TagDamageName(damage));
        sink_.boxes.clear();
        const std::string dbf = os::FindFileNoCase(folder_.path() + d->Spec().file);
        const std::string cdx = os::FindFileNoCase(fs::path(dbf).replace_extension(".cdx").string());
        ASSERT_FALSE(cdx.empty());
        uint32_t records = 0;
        {
          xbase::Table t;
          ASSERT_TRUE(t.open(dbf, {.readOnly = true, .structuralIndex = false}).ok());
          records = t.recCount();
        }
        const std::string sound = Bytes(cdx);
        // A leaf of one order's keys cannot have two out of order.
        if (!glass_testing::DamageTag(cdx, tag, damage, records)) continue;
        ++damaged;
        const auto before = glass_testing::FolderRows(folder_.path());
        const Answer answer = path.run();
        EXPECT_FALSE(answer.done) << "went through over a damaged " << name;
        EXPECT_NE(answer.told.find("File : " + name), std::string::npos) << answer.told;
        EXPECT_NE(answer.told.find("glass-setup --repair"), std::string::npos) << answer.told;
        EXPECT_TRUE(glass_testing::FolderRows(folder_.path()) == before) << "a row changed";
        std::ofstream(cdx, std::ios::binary | std::ios::trunc) << sound;
      }
    }
  }
  EXPECT_GE(damaged, 50) << "the damage reached the tags";
}

// Once every table is free and sound, each path goes through: the refusals
// above were the tables', not the paths'.
TEST_F(MoneyPaths, EveryPathGoesThroughOnSoundTables) {
  for (MoneyPath& path : Paths()) {
    SCOPED_TRACE(path.name);
    sink_.boxes.clear();
    const Answer answer = path.run();
    EXPECT_TRUE(answer.done) << answer.told;
  }
}

}  // namespace
}  // namespace didodevo::orders::account_testing
