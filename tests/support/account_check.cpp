#include "tests/support/account_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace glass_test {

namespace {

std::atomic<int> g_leftOff{0};

double Num(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

runtime::Date DateIn(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isDate() ? v.date() : runtime::Date();
}

double Cents(double v) { return std::round(v * 100) / 100; }

// A numeric column of a record as bytes (a DBF row: the deleted flag, then
// each column at its width); 0 when the bytes hold none.
double NumberInBytes(const std::vector<xbase::FieldSpec>& fields, const std::string& bytes, const char* column) {
  size_t at = 1;
  for (const xbase::FieldSpec& f : fields) {
    if (f.name == column) {
      if (at + f.length > bytes.size()) return 0;
      return std::strtod(bytes.substr(at, f.length).c_str(), nullptr);
    }
    at += static_cast<size_t>(f.length);
  }
  return 0;
}

// Booked, owed now and owed as at the balance date: held on the account's
// record, or counted from the rows.
struct Owed {
  double booked = 0, now = 0, asAt = 0;
  bool operator==(const Owed& o) const { return booked == o.booked && now == o.now && asAt == o.asAt; }
};

std::string Text(const Owed& o) {
  std::ostringstream out;
  out << "booked " << o.booked << ", owed now " << o.now << ", owed as at the posting " << o.asAt;
  return out.str();
}

bool HeldOn(didodevo::CLIENT& clients, double account, Owed& o) {
  if (!clients.setOrder("CLREF") || !clients.seek(runtime::Value(account)) || clients.eof()) return false;
  o.booked = Cents(Num(clients, "BOOKEDA"));
  double now = Num(clients, "BOOKEDA");
  for (const char* b : {"CCURRENTA", "CDUEA", "COVERDUEA", "COVERDUE2A"}) now += Num(clients, b);
  double asAt = -Num(clients, "DEPOSIT");
  for (const char* b : {"CURRENTA", "DUEA", "OVERDUEA", "OVERDUE2A"}) asAt += Num(clients, b);
  o.now = Cents(now);
  o.asAt = Cents(asAt);
  return true;
}

// The account's money counted from its members' invoices and the
// allocation rows on them, whoever paid them.
Owed ReTotal(didodevo::CLIENT& clients, didodevo::INVOICE& invoices, didodevo::DELIVERY& rows, double account,
             const runtime::Date& asAt) {
  std::vector<double> members{account};
  (void)clients.setOrder(0);
  for (bool more = clients.goTop(); more && !clients.eof(); more = clients.skip(1))
    if (!clients.deleted() && Num(clients, "PARENT") == account && Num(clients, "CLIENTREF") != account)
      members.push_back(Num(clients, "CLIENTREF"));
  Owed o;
  (void)invoices.setOrder("ICLIDATE");
  (void)rows.setOrder("DORDER");
  for (const double member : members) {
    for (bool on = invoices.seek(runtime::Value(runtime::Str(member, 6)), true);
         on && !invoices.eof() && Num(invoices, "CLIENTREF") == member; on = invoices.skip(1)) {
      if (invoices.deleted()) continue;
      const double order = Num(invoices, "ORDER");
      const runtime::Date printed = DateIn(invoices, "PRINTEDI");
      double paid = 0, paidByDate = 0;
      if (rows.isOpen())
        for (bool r = rows.seek(runtime::Value(order)); r && !rows.eof() && Num(rows, "ORDER") == order;
             r = rows.skip(1)) {
          if (rows.deleted() || Num(rows, "PAYREF") == 0) continue;
          const double credit = Num(rows, "CREDIT");
          paid += credit;
          if (DateIn(rows, "DELDATE") <= asAt) paidByDate += credit;
        }
      const double value = invoices.BalanceAmount();
      if (printed.isBlank()) o.booked += value - paid;
      o.now += value - paid;
      if (!printed.isBlank() && printed <= asAt)
        o.asAt += value - paidByDate;
      else
        o.asAt -= paidByDate;  // paid ahead: the deposit
    }
  }
  o.booked = Cents(o.booked);
  o.now = Cents(o.now);
  o.asAt = Cents(o.asAt);
  return o;
}

// How far the account's record stands off its rows, figure by figure;
// none when the tables or the account cannot be read.
struct Gap {
  Owed held, counted;
  Owed off() const {
    return {Cents(held.booked - counted.booked), Cents(held.now - counted.now), Cents(held.asAt - counted.asAt)};
  }
};

std::optional<Gap> GapOf(double account) {
  didodevo::CLIENT clients;
  didodevo::INVOICE invoices;
  didodevo::DELIVERY rows;
  if (!clients.isOpen() || !invoices.isOpen()) return std::nullopt;
  Gap g;
  if (!HeldOn(clients, account, g.held)) return std::nullopt;
  g.counted = ReTotal(clients, invoices, rows, account, didodevo::AgedBalanceDate());
  return g;
}

std::string Difference(double account) {
  const std::optional<Gap> g = GapOf(account);
  if (!g || g->held == g->counted) return {};
  return "account " + runtime::NTrim(account) + " holds " + Text(g->held) + "; its rows make " + Text(g->counted);
}

// What each account of the running test was first seen off its rows by: a
// fixture that wrote an account's rows by hand leaves it off from the
// start, and a commit may not move it further off, nor back by part.
std::mutex g_mutex;
std::map<std::string, Owed> g_firstSeen;

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

enum class Kind { kNone, kInvoice, kClient, kRow };

// The kind of a committed record's table, when it is one of the data
// folder's tables that hold money.
Kind KindOf(const std::string& path, const std::string& folder) {
  if (folder.empty()) return Kind::kNone;
  const std::filesystem::path p(path);
  std::string own = std::filesystem::path(folder).lexically_normal().string();
  while (own.size() > 1 && own.back() == '/') own.pop_back();
  if (p.parent_path().lexically_normal().string() != own) return Kind::kNone;
  const std::string name = Upper(p.filename().string());
  if (name == "INVOICE.DBF") return Kind::kInvoice;
  if (name == "CLIENT.DBF") return Kind::kClient;
  if (name == "DELIVERY.DBF") return Kind::kRow;
  return Kind::kNone;
}

// The accounts a commit touched: the paying accounts of the clients of its
// order headers and allocation rows, now and as they were, and of its
// client records (a parent changed moves money off the old one).
std::set<double> AccountsTouched(const std::vector<pel3dll::CommittedRecord>& records) {
  const std::string folder = pel3dll::SetDataPath();
  std::set<double> clientRefs, accounts;
  std::vector<double> orders;
  std::unique_ptr<didodevo::INVOICE> invoices;
  std::unique_ptr<didodevo::CLIENT> clients;
  std::unique_ptr<didodevo::DELIVERY> rows;
  for (const pel3dll::CommittedRecord& r : records) {
    switch (KindOf(r.path, folder)) {
      case Kind::kNone:
        break;
      case Kind::kInvoice:
        if (!invoices) invoices = std::make_unique<didodevo::INVOICE>();
        if (!invoices->isOpen()) break;
        if (invoices->goTo(r.rec) && !invoices->eof()) clientRefs.insert(Num(*invoices, "CLIENTREF"));
        if (!r.before.empty()) clientRefs.insert(NumberInBytes(invoices->table().fields(), r.before, "CLIENTREF"));
        break;
      case Kind::kClient:
        if (!clients) clients = std::make_unique<didodevo::CLIENT>();
        if (!clients->isOpen()) break;
        if (clients->goTo(r.rec) && !clients->eof()) {
          clientRefs.insert(Num(*clients, "CLIENTREF"));
          if (Num(*clients, "PARENT") != 0) accounts.insert(Num(*clients, "PARENT"));
        }
        if (!r.before.empty()) {
          const double parent = NumberInBytes(clients->table().fields(), r.before, "PARENT");
          if (parent != 0) accounts.insert(parent);
        }
        break;
      case Kind::kRow:
        if (!rows) rows = std::make_unique<didodevo::DELIVERY>();
        if (!rows->isOpen()) break;
        if (rows->goTo(r.rec) && !rows->eof() && Num(*rows, "PAYREF") != 0) orders.push_back(Num(*rows, "ORDER"));
        if (!r.before.empty() && NumberInBytes(rows->table().fields(), r.before, "PAYREF") != 0)
          orders.push_back(NumberInBytes(rows->table().fields(), r.before, "ORDER"));
        break;
    }
  }
  if (!orders.empty()) {
    if (!invoices) invoices = std::make_unique<didodevo::INVOICE>();
    if (invoices->isOpen() && invoices->setOrder("IORDER"))
      for (const double order : orders)
        if (invoices->seek(runtime::Value(order)) && !invoices->eof()) clientRefs.insert(Num(*invoices, "CLIENTREF"));
  }
  clientRefs.erase(0);
  if (clientRefs.empty() && accounts.empty()) return {};
  if (!clients) clients = std::make_unique<didodevo::CLIENT>();
  if (!clients->isOpen() || !clients->setOrder("CLREF")) return {};
  for (const double ref : clientRefs)
    if (clients->seek(runtime::Value(ref)) && !clients->eof())
      accounts.insert(didodevo::PayingAccountRef(ref, Num(*clients, "PARENT")));
  accounts.erase(0);
  return accounts;
}

void CheckAfterCommit(const std::vector<pel3dll::CommittedRecord>& records) {
  if (g_leftOff.load() > 0) return;
  const std::set<double> accounts = AccountsTouched(records);
  const std::string folder = pel3dll::SetDataPath();
  for (const double account : accounts) {
    std::optional<Gap> gap = GapOf(account);
    if (!gap) continue;
    const std::string key = folder + "|" + runtime::NTrim(account);
    std::optional<Owed> seen;
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      const auto it = g_firstSeen.find(key);
      if (it == g_firstSeen.end()) {
        g_firstSeen.emplace(key, gap->off());
        continue;
      }
      seen = it->second;
    }
    // Another workstation of the test may be between its writes: a
    // difference that lasts is a fault, one that passes is its change.
    for (int tries = 0; gap && !(gap->off() == *seen) && tries < 5; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (g_leftOff.load() > 0) return;
      gap = GapOf(account);
    }
    if (!gap || gap->off() == *seen) continue;
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      g_firstSeen[key] = gap->off();  // told once
    }
    std::string tables;
    for (const pel3dll::CommittedRecord& r : records) {
      const std::string name = std::filesystem::path(r.path).filename().string();
      if (tables.find(name) == std::string::npos) tables += (tables.empty() ? "" : ", ") + name;
    }
    const std::string text =
        "After a commit of " + tables + ": account " + runtime::NTrim(account) + " holds " + Text(gap->held) +
        "; its rows make " + Text(gap->counted) +
        (seen->booked == 0 && seen->now == 0 && seen->asAt == 0 ? std::string()
                                                                : " (its fixture left it off by " + Text(*seen) + ")");
    if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr)
      ADD_FAILURE() << text;
    else
      std::cerr << text << "\n";
  }
}

// Each test starts with no account seen.
class FreshEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_firstSeen.clear();
  }
};

class AccountCheck : public ::testing::Environment {
 public:
  void SetUp() override {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshEachTest);
    pel3dll::SetCommitObserver(CheckAfterCommit);
  }
  void TearDown() override { pel3dll::SetCommitObserver({}); }
};

::testing::Environment* const kAccountCheck = ::testing::AddGlobalTestEnvironment(new AccountCheck);

}  // namespace

AccountsLeftOff::AccountsLeftOff(const char*) { ++g_leftOff; }
AccountsLeftOff::~AccountsLeftOff() {
  // What was written meanwhile is the new start of each account.
  std::lock_guard<std::mutex> lock(g_mutex);
  g_firstSeen.clear();
  --g_leftOff;
}

std::string AccountDifference(double account) { return Difference(account); }

}  // namespace glass_test
