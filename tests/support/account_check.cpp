#include "tests/support/account_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "peldll/tables/folder_tables.h"
#include "didodevo/data/clients/client_rules.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/orders/item_rules.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/table_subsystems.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/xbase/read_failure.h"
#include "platform/runtime/strfuncs.h"

// The cases' folders hold only the tables each case makes: a missing one
// reads as empty unless the folder's own list names it, and a case that
// tests the program's own judgement of a folder turns it on.
[[maybe_unused]] static const bool kFoldersMadeTableByTable = (peldll::JudgeByProgramTables(false), true);
// The program's table descriptions linked in, as in every program, so that
// a case that turns the judgement on judges as the programs do.
[[gnu::used]] static const peldll::TableRegistry& (*const kProgramTables)() = &didodevo::ProgramTables;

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

// --- the records as they stood before a commit

// The records a commit wrote, as they stood before it, by table and record
// number: the bytes it took them with, none for a record it appended. A
// count made over them and the tables' other records is the count of the
// folder as the commit found it.
struct Before {
  std::map<uint32_t, std::string> invoices, clients, rows, services;
  std::optional<std::string> settings;  // the settings record's bytes, when the commit wrote it
};

// One record, as its table holds it now or as its bytes stood before.
class Row {
 public:
  Row(peldll::dbServerData& table, const std::string* bytes) : table_(table), bytes_(bytes) {}
  double num(const char* column) const {
    if (!bytes_) return Num(table_, column);
    return NumberInBytes(table_.table().fields(), *bytes_, column);
  }
  runtime::Date date(const char* column) const {
    if (!bytes_) return DateIn(table_, column);
    return runtime::STOD(Field(column));
  }
  bool logic(const char* column) const {
    if (!bytes_) return table_.fieldGet(column).logic();
    const std::string f = Field(column);
    return !f.empty() && (f[0] == 'T' || f[0] == 't' || f[0] == 'Y' || f[0] == 'y');
  }
  bool deleted() const { return bytes_ ? !bytes_->empty() && (*bytes_)[0] == '*' : table_.deleted(); }

 private:
  std::string Field(const char* column) const {
    size_t at = 1;
    for (const xbase::FieldSpec& f : table_.table().fields()) {
      if (f.name == column) return at + f.length <= bytes_->size() ? bytes_->substr(at, f.length) : std::string();
      at += static_cast<size_t>(f.length);
    }
    return {};
  }
  peldll::dbServerData& table_;
  const std::string* bytes_;
};

// The record the table stands on, as it stood before (none: it was not
// there, the commit appended it).
std::optional<Row> RowOf(peldll::dbServerData& table, const std::map<uint32_t, std::string>* before) {
  if (before) {
    const auto it = before->find(table.recNo());
    if (it != before->end()) {
      if (it->second.empty()) return std::nullopt;
      return Row(table, &it->second);
    }
  }
  return Row(table, nullptr);
}

// Walks the rows of a tag from a key while same(row) holds, each as it
// stood, and then the records the commit wrote that it does not reach now
// but that stood under the key before (moved off it): visit(row) for each.
template <typename Same, typename Visit>
void Walk(peldll::dbServerData& table, const char* tag, const runtime::Value& key, bool soft,
          const std::map<uint32_t, std::string>* before, Same same, Visit visit) {
  std::set<uint32_t> seen;
  if (table.isOpen() && table.setOrder(tag))
    for (bool on = table.seek(key, soft); on && !table.eof() && same(Row(table, nullptr)); on = table.skip(1)) {
      seen.insert(table.recNo());
      const std::optional<Row> r = RowOf(table, before);
      if (r && same(*r)) visit(*r);
    }
  if (!before) return;
  for (const auto& [rec, bytes] : *before) {
    if (seen.count(rec) || bytes.empty()) continue;
    const Row r(table, &bytes);
    if (same(r)) visit(r);
  }
}

// The tables a check reads, opened once for it.
struct Tables {
  didodevo::CLIENT clients;
  didodevo::INVOICE invoices;
  didodevo::DELIVERY rows;
  didodevo::DELSERV services;
};

// --- an account against its rows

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

Owed HeldIn(const Row& c) {
  Owed o;
  o.booked = Cents(c.num("BOOKEDA"));
  double now = c.num("BOOKEDA");
  for (const char* b : {"CCURRENTA", "CDUEA", "COVERDUEA", "COVERDUE2A"}) now += c.num(b);
  double asAt = -c.num("DEPOSIT");
  for (const char* b : {"CURRENTA", "DUEA", "OVERDUEA", "OVERDUE2A"}) asAt += c.num(b);
  o.now = Cents(now);
  o.asAt = Cents(asAt);
  return o;
}

// What an order weighs in its client's balances (INVOICE::BalanceAmount):
// a remake nothing.
double ValueOf(const Row& order) {
  if (order.num("NCRREF") != 0) return 0;
  if (order.date("PRINTEDI").isBlank()) return order.num("COST");
  return runtime::Round(order.num("COST") + order.num("STAX") + order.num("DELIVCHG"), 2);
}

runtime::Date AsAtOf(const Before* before) {
  if (before && before->settings) {
    didodevo::GLASS glass;
    if (glass.isOpen() && glass.goTop()) {
      const runtime::Date atb = Row(glass, &*before->settings).date("ATBDATE");
      return atb.isBlank() ? runtime::Date::Today() : atb;
    }
  }
  return didodevo::AgedBalanceDate();
}

// How far the account's record stands off its rows, figure by figure;
// none when the tables or the account cannot be read, or the account was
// not there.
struct Gap {
  Owed held, counted;
  Owed off() const {
    return {Cents(held.booked - counted.booked), Cents(held.now - counted.now), Cents(held.asAt - counted.asAt)};
  }
};

// The account as the folder holds it now, or (before) as the commit found
// it: its record, and its money counted from its members' invoices and the
// allocation rows on them, whoever paid them.
std::optional<Gap> GapOf(Tables& t, double account, const Before* before = nullptr) {
  didodevo::CLIENT& clients = t.clients;
  didodevo::INVOICE& invoices = t.invoices;
  didodevo::DELIVERY& rows = t.rows;
  if (!clients.isOpen() || !invoices.isOpen()) return std::nullopt;
  const runtime::Date asAt = AsAtOf(before);
  const auto* clientsBefore = before ? &before->clients : nullptr;
  const auto* invoicesBefore = before ? &before->invoices : nullptr;
  const auto* rowsBefore = before ? &before->rows : nullptr;
  Gap g;
  if (!clients.setOrder("CLREF") || !clients.seek(runtime::Value(account)) || clients.eof()) return std::nullopt;
  const std::optional<Row> record = RowOf(clients, clientsBefore);
  if (!record) return std::nullopt;
  g.held = HeldIn(*record);
  std::vector<double> members{account};
  (void)clients.setOrder(0);
  for (bool more = clients.goTop(); more && !clients.eof(); more = clients.skip(1)) {
    const std::optional<Row> c = RowOf(clients, clientsBefore);
    if (c && !c->deleted() && c->num("PARENT") == account && c->num("CLIENTREF") != account)
      members.push_back(c->num("CLIENTREF"));
  }
  Owed o;
  for (const double member : members) {
    struct Invoice {
      double order, value;
      runtime::Date printed;
    };
    std::vector<Invoice> theirs;
    Walk(
        invoices, "ICLIDATE", runtime::Value(runtime::Str(member, 6)), true, invoicesBefore,
        [member](const Row& r) { return r.num("CLIENTREF") == member; },
        [&](const Row& r) {
          if (!r.deleted()) theirs.push_back({r.num("ORDER"), ValueOf(r), r.date("PRINTEDI")});
        });
    for (const Invoice& inv : theirs) {
      double paid = 0, paidByDate = 0;
      Walk(
          rows, "DORDER", runtime::Value(inv.order), false, rowsBefore,
          [&inv](const Row& r) { return r.num("ORDER") == inv.order; },
          [&](const Row& r) {
            if (r.deleted() || r.num("PAYREF") == 0) return;
            paid += r.num("CREDIT");
            if (r.date("DELDATE") <= asAt) paidByDate += r.num("CREDIT");
          });
      if (inv.printed.isBlank()) o.booked += inv.value - paid;
      o.now += inv.value - paid;
      if (!inv.printed.isBlank() && inv.printed <= asAt)
        o.asAt += inv.value - paidByDate;
      else
        o.asAt -= paidByDate;  // paid ahead: the deposit
    }
  }
  g.counted = {Cents(o.booked), Cents(o.now), Cents(o.asAt)};
  return g;
}

std::string Difference(double account) {
  Tables t;
  const std::optional<Gap> g = GapOf(t, account);
  if (!g || g->held == g->counted) return {};
  return "account " + runtime::NTrim(account) + " holds " + Text(g->held) + "; its rows make " + Text(g->counted);
}

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// --- an order against its own re-total

// The money of an order's header as held, or as its lines, services,
// payments and minimum make it.
struct OrderMoney {
  double cost = 0, paid = 0, bal = 0;
  bool operator==(const OrderMoney& o) const { return cost == o.cost && paid == o.paid && bal == o.bal; }
};

std::string Text(const OrderMoney& m) {
  std::ostringstream out;
  out << "COST " << m.cost << ", PAID " << m.paid << ", BAL " << m.bal;
  return out.str();
}

struct OrderGap {
  OrderMoney held, counted;
  OrderMoney off() const {
    return {Cents(held.cost - counted.cost), Cents(held.paid - counted.paid), Cents(held.bal - counted.bal)};
  }
};

// The order as the folder holds it now, or (before) as the commit found it,
// against what the re-total (didodevo/orders/invoice_balance.h) makes of
// it: its goods lines, each priced again where its stored amounts are
// stale, and their services; the payments on it; raised to the client's
// own minimum order value (MINORDVAL, read from the order's client) unless
// the order is excluded. Without a client minimum the company's minimum of
// its kinds of glass applies, which the check cannot read from the folder:
// a COST raised above the goods passes when its top-up stands in ROUNDING.
// BAL follows the totals with the write-off of up to nine cents; a remake
// owes nothing. None for an order that was not there or that a re-total
// leaves alone (COMPLETED).
std::optional<OrderGap> OrderGapOf(Tables& t, double order, const Before* before = nullptr) {
  didodevo::INVOICE& invoices = t.invoices;
  didodevo::DELIVERY& rows = t.rows;
  didodevo::DELSERV& services = t.services;
  didodevo::CLIENT& clients = t.clients;
  if (order == 0 || !invoices.isOpen() || !invoices.setOrder("IORDER") || !invoices.seek(runtime::Value(order)) ||
      invoices.eof())
    return std::nullopt;
  const std::optional<Row> header = RowOf(invoices, before ? &before->invoices : nullptr);
  if (!header || header->deleted() || header->logic("COMPLETED") || header->num("ORDER") != order) return std::nullopt;
  const auto* servicesBefore = before ? &before->services : nullptr;
  double goods = 0, paid = 0;
  Walk(
      rows, "DORDER", runtime::Value(order), false, before ? &before->rows : nullptr,
      [order](const Row& r) { return r.num("ORDER") == order; },
      [&](const Row& r) {
        if (r.deleted()) return;
        if (r.num("PAYREF") != 0) {
          paid += r.num("CREDIT");
          return;
        }
        const int kind = static_cast<int>(r.num("TRANTYPE"));
        if (kind != didodevo::orders::kOrderGoods && kind != didodevo::orders::kContractGoods) return;
        if (r.num("REBATCH") != 0) return;
        const double delref = r.num("DELREF");
        double svc = 0, olength = 0, owidth = 0;
        if (delref != 0)
          Walk(
              services, "DELSERV", runtime::Value(runtime::Str(delref, 8)), true, servicesBefore,
              [delref](const Row& x) { return x.num("DELREF") == delref; },
              [&](const Row& x) {
                if (x.deleted()) return;
                svc += x.num("COST");
                olength += x.num("OLENGTH");
                owidth += x.num("OWIDTH");
              });
        svc = Cents(svc);
        const double rate = r.num("COST");
        const bool zeroRate = r.num("PRODUCTREF") == 0 && rate == 0;
        const double nett = didodevo::orders::ItemNett(r.num("METRES"), rate, zeroRate ? 0 : r.num("DISCOUNT"));
        const bool fresh = Cents(nett) == Cents(r.num("NETT")) && svc == Cents(r.num("SERVICES")) &&
                           olength == r.num("OLENGTH") && owidth == r.num("OWIDTH") &&
                           !(zeroRate && r.num("DISCOUNT") != 0);
        goods += fresh ? r.num("DEBIT") : nett + svc;
      });
  OrderGap g;
  g.held = {Cents(header->num("COST")), Cents(header->num("PAID")), Cents(header->num("BAL"))};
  double minimum = 0;
  const double clientRef = header->num("CLIENTREF");
  if (clientRef != 0 && clients.isOpen() && clients.setOrder("CLREF") && clients.seek(runtime::Value(clientRef)) &&
      !clients.eof()) {
    const std::optional<Row> c = RowOf(clients, before ? &before->clients : nullptr);
    if (c && c->num("CLIENTREF") == clientRef) minimum = c->num("MINORDVAL");
  }
  const double rounded = Cents(goods);
  double cost = goods;
  if (!header->logic("INVMINBP") && rounded > 0) {
    if (minimum != 0 && rounded < minimum)
      cost = minimum;
    else if (minimum == 0 && g.held.cost > rounded && Cents(header->num("ROUNDING")) == Cents(g.held.cost - goods))
      cost = g.held.cost;  // the company's minimum, as far as can be told
  }
  g.counted.cost = Cents(cost);
  g.counted.paid = Cents(paid);
  // What BAL is, from the totals as held.
  double bal = 0;
  if (header->num("NCRREF") == 0) {
    bal = Cents(header->num("COST") + header->num("STAX") + header->num("DELIVCHG") - header->num("PAID"));
    if (std::llabs(std::llround(bal * 100)) <= 9) bal = 0;
  }
  g.counted.bal = bal;
  return g;
}

// --- the posted-only figures

// What a posting as at atb writes on the paying account's record and
// nothing else moves: the oldest bucket split by month (OD120-OD240) and
// the payments not allocated, counted from the members' invoices, rows and
// payments by the posting's rule (didodevo/accounts/trial_balance.h).
struct Posted {
  std::array<double, 5> months{};
  double notAllocated = 0;
  bool operator==(const Posted& o) const { return months == o.months && notAllocated == o.notAllocated; }
};

std::string Text(const Posted& p) {
  std::ostringstream out;
  const char* names[] = {"OD120", "OD150", "OD180", "OD210", "OD240"};
  for (size_t i = 0; i < p.months.size(); ++i) out << names[i] << " " << p.months[i] << ", ";
  out << "NOTALLOC " << p.notAllocated;
  return out.str();
}

Posted PostedHeld(didodevo::CLIENT& clients) {
  Posted p;
  const char* names[] = {"OD120", "OD150", "OD180", "OD210", "OD240"};
  for (size_t i = 0; i < p.months.size(); ++i) p.months[i] = Cents(Num(clients, names[i]));
  p.notAllocated = Cents(Num(clients, "NOTALLOC"));
  return p;
}

Posted PostedCounted(const std::vector<double>& members, const runtime::Date& atb) {
  Posted p;
  didodevo::INVOICE invoices;
  didodevo::DELIVERY rows;
  didodevo::PAYMENT payments;
  const auto onOrBefore = [&atb](const runtime::Date& d) { return !d.isBlank() && d <= atb; };
  for (const double member : members) {
    const std::string key = runtime::Str(member, 6);
    if (invoices.isOpen() && invoices.setOrder("ICLIDATE"))
      for (bool on = invoices.seek(runtime::Value(key), true);
           on && !invoices.eof() && Num(invoices, "CLIENTREF") == member; on = invoices.skip(1)) {
        if (invoices.deleted() || Num(invoices, "NCRREF") != 0) continue;
        const runtime::Date printed = DateIn(invoices, "PRINTEDI");
        if (printed.isBlank() || printed > atb) continue;
        const int age = didodevo::MonthsBetween(printed, atb);
        if (age < 3) continue;
        const double order = Num(invoices, "ORDER");
        double paid = 0;
        if (rows.isOpen() && rows.setOrder("DORDER"))
          for (bool r = rows.seek(runtime::Value(order)); r && !rows.eof() && Num(rows, "ORDER") == order;
               r = rows.skip(1))
            if (!rows.deleted() && Num(rows, "PAYREF") != 0 && onOrBefore(DateIn(rows, "DELDATE")))
              paid += Num(rows, "CREDIT");
        const double owed = Cents(runtime::Round(invoices.DEBITGROSS(), 2) - paid);
        p.months[static_cast<size_t>(std::min(age, 7) - 3)] += owed;
      }
    if (payments.isOpen() && payments.setOrder("PCREF"))
      for (bool on = payments.seek(runtime::Value(key), true);
           on && !payments.eof() && Num(payments, "CLIENTREF") == member; on = payments.skip(1)) {
        if (payments.deleted() || !onOrBefore(DateIn(payments, "PAYDATE"))) continue;
        p.notAllocated += Num(payments, "AMOUNT");
        const double payRef = Num(payments, "PAYREF");
        if (payRef == 0 || !rows.isOpen() || !rows.setOrder("DPAYREF")) continue;
        for (bool r = rows.seek(runtime::Value(payRef)); r && !rows.eof() && Num(rows, "PAYREF") == payRef;
             r = rows.skip(1))
          if (!rows.deleted()) p.notAllocated -= Num(rows, "CREDIT");
      }
  }
  for (double& m : p.months) m = Cents(m);
  p.notAllocated = Cents(p.notAllocated);
  return p;
}

std::vector<double> MembersOf(didodevo::CLIENT& clients, double account) {
  std::vector<double> members{account};
  (void)clients.setOrder(0);
  for (bool more = clients.goTop(); more && !clients.eof(); more = clients.skip(1))
    if (!clients.deleted() && Num(clients, "PARENT") == account && Num(clients, "CLIENTREF") != account)
      members.push_back(Num(clients, "CLIENTREF"));
  return members;
}

// "" when the account's posted-only figures are what a posting as at atb
// writes, and BALANCEA its four aged buckets; else what differs.
std::string PostedDifference(double account, const runtime::Date& atb) {
  didodevo::CLIENT clients;
  if (!clients.isOpen()) return {};
  const std::vector<double> members = MembersOf(clients, account);
  if (!clients.setOrder("CLREF") || !clients.seek(runtime::Value(account)) || clients.eof()) return {};
  const Posted held = PostedHeld(clients);
  const Posted counted = PostedCounted(members, atb);
  if (held == counted) return {};
  return "account " + runtime::NTrim(account) + " holds " + Text(held) + "; a posting as at " + runtime::DTOC(atb) +
         " writes " + Text(counted);
}

// BALANCEA is its four aged buckets at every write (BALANCEEDIT): a commit
// leaves it so, or as far off as it found it (a fixture's record).
std::string BucketsDifference(double account, const Before& before) {
  didodevo::CLIENT clients;
  if (!clients.isOpen() || !clients.setOrder("CLREF") || !clients.seek(runtime::Value(account)) || clients.eof())
    return {};
  const auto offIn = [](const Row& c) {
    double buckets = 0;
    for (const char* b : {"CURRENTA", "DUEA", "OVERDUEA", "OVERDUE2A"}) buckets += c.num(b);
    return Cents(c.num("BALANCEA") - buckets);
  };
  const double off = offIn(Row(clients, nullptr));
  if (off == 0) return {};
  const std::optional<Row> was = RowOf(clients, &before.clients);
  if (!was || offIn(*was) == off) return {};  // not written here, made whole, or as found
  double buckets = 0;
  for (const char* b : {"CURRENTA", "DUEA", "OVERDUEA", "OVERDUE2A"}) buckets += Num(clients, b);
  std::ostringstream out;
  out << "account " << runtime::NTrim(account) << " holds BALANCEA " << Cents(Num(clients, "BALANCEA"))
      << "; its aged buckets make " << Cents(buckets);
  return out.str();
}

// --- what the running test declared

// The differences a fixture wrote by hand and declared as its start, each
// account's and each order's, by data folder. Anything else is off.
std::mutex g_mutex;
std::map<std::string, Owed> g_accountsDeclared;
std::map<std::string, OrderMoney> g_ordersDeclared;

bool Zero(const Owed& o) { return o.booked == 0 && o.now == 0 && o.asAt == 0; }
bool Zero(const OrderMoney& m) { return m.cost == 0 && m.paid == 0 && m.bal == 0; }

std::string Key(const std::string& folder, double ref) { return folder + "|" + runtime::NTrim(ref); }

// The data folder as it stands: every account and order that stands off
// its re-total, by how much.
void DeclareFolder(const std::string& folder) {
  std::map<std::string, Owed> accounts;
  std::map<std::string, OrderMoney> orders;
  {
    didodevo::CLIENT clients;
    std::set<double> refs;
    if (clients.isOpen()) {
      (void)clients.setOrder(0);
      for (bool more = clients.goTop(); more && !clients.eof(); more = clients.skip(1))
        if (!clients.deleted())
          refs.insert(didodevo::PayingAccountRef(Num(clients, "CLIENTREF"), Num(clients, "PARENT")));
    }
    refs.erase(0);
    Tables t;
    for (const double account : refs) {
      const std::optional<Gap> g = GapOf(t, account);
      if (g && !Zero(g->off())) accounts.emplace(Key(folder, account), g->off());
    }
  }
  {
    didodevo::INVOICE header;
    std::set<double> numbers;
    if (header.isOpen()) {
      (void)header.setOrder(0);
      for (bool more = header.goTop(); more && !header.eof(); more = header.skip(1))
        if (!header.deleted()) numbers.insert(Num(header, "ORDER"));
    }
    numbers.erase(0);
    Tables t;
    for (const double order : numbers) {
      const std::optional<OrderGap> g = OrderGapOf(t, order);
      if (g && !Zero(g->off())) orders.emplace(Key(folder, order), g->off());
    }
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  for (auto it = g_accountsDeclared.begin(); it != g_accountsDeclared.end();)
    it = it->first.rfind(folder + "|", 0) == 0 ? g_accountsDeclared.erase(it) : std::next(it);
  for (auto it = g_ordersDeclared.begin(); it != g_ordersDeclared.end();)
    it = it->first.rfind(folder + "|", 0) == 0 ? g_ordersDeclared.erase(it) : std::next(it);
  g_accountsDeclared.insert(accounts.begin(), accounts.end());
  g_ordersDeclared.insert(orders.begin(), orders.end());
}

// Whether a difference is allowed: each figure as declared, or none (a
// figure mended is held sound from then on).
bool Within(const Owed& off, const Owed& d) {
  return (off.booked == 0 || off.booked == d.booked) && (off.now == 0 || off.now == d.now) &&
         (off.asAt == 0 || off.asAt == d.asAt);
}
bool Within(const OrderMoney& off, const OrderMoney& d) {
  return (off.cost == 0 || off.cost == d.cost) && (off.paid == 0 || off.paid == d.paid) &&
         (off.bal == 0 || off.bal == d.bal);
}
template <typename Money>
bool Allowed(std::map<std::string, Money>& declared, const std::string& key, const Money& off) {
  std::lock_guard<std::mutex> lock(g_mutex);
  const auto it = declared.find(key);
  if (Zero(off)) {
    if (it != declared.end()) declared.erase(it);
    return true;
  }
  if (it == declared.end() || !Within(off, it->second)) return false;
  it->second = off;
  return true;
}
template <typename Money>
std::optional<Money> Declared(std::map<std::string, Money>& declared, const std::string& key) {
  std::lock_guard<std::mutex> lock(g_mutex);
  const auto it = declared.find(key);
  if (it == declared.end()) return std::nullopt;
  return it->second;
}

// The accounts and orders a commit of the running test has touched: from
// its first commit on, each is held to what was declared (or to none).
std::set<std::string> g_seen;

bool Seen(const std::string& key) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_seen.count(key) != 0;
}

// At the first commit that touches an account or order in the running
// test, what it stood off by before that commit (counted over the records
// as the commit found them) is its start, as the fixture left it: the
// commit may not move it. True when the key is seen from now on; *start
// then holds the difference it started from (none when it was not there).
template <typename Money>
void FirstSeen(std::map<std::string, Money>& declared, const std::string& key, const std::optional<Money>& start) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_seen.insert(key).second) return;
  if (declared.count(key)) return;
  if (start && !Zero(*start)) declared.emplace(key, *start);
}

enum class Kind { kNone, kInvoice, kClient, kRow, kService, kSettings };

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
  if (name == "DELSERV.DBF") return Kind::kService;
  if (name == "GLASS.DBF") return Kind::kSettings;
  return Kind::kNone;
}

// What a commit touched: the paying accounts of the clients of its order
// headers and allocation rows, now and as they were, and of its client
// records (a parent changed moves money off the old one); the orders of
// its headers, lines and services; the accounts whose own records it
// wrote; and whether it moved the posting's date.
struct Touched {
  std::set<double> accounts, orders, accountRecords;
  bool posted = false;
  Before before;
  std::set<double> madeAccounts, madeOrders, linesOf;  // appended clients and headers; orders of rows it wrote
};

Touched WhatTouched(const std::vector<pel3dll::CommittedRecord>& records) {
  const std::string folder = pel3dll::SetDataPath();
  Touched out;
  std::set<double> clientRefs;
  std::vector<double> paidOrders;
  std::unique_ptr<didodevo::INVOICE> invoices;
  std::unique_ptr<didodevo::CLIENT> clients;
  std::unique_ptr<didodevo::DELIVERY> rows;
  std::unique_ptr<didodevo::DELSERV> services;
  std::set<double> delrefs;
  for (const pel3dll::CommittedRecord& r : records) {
    switch (KindOf(r.path, folder)) {
      case Kind::kNone:
        break;
      case Kind::kInvoice:
        out.before.invoices.emplace(r.rec, r.appended ? std::string() : r.before);
        if (!invoices) invoices = std::make_unique<didodevo::INVOICE>();
        if (!invoices->isOpen()) break;
        if (invoices->goTo(r.rec) && !invoices->eof()) {
          clientRefs.insert(Num(*invoices, "CLIENTREF"));
          out.orders.insert(Num(*invoices, "ORDER"));
          if (r.appended) out.madeOrders.insert(Num(*invoices, "ORDER"));
        }
        if (!r.before.empty()) clientRefs.insert(NumberInBytes(invoices->table().fields(), r.before, "CLIENTREF"));
        break;
      case Kind::kClient:
        out.before.clients.emplace(r.rec, r.appended ? std::string() : r.before);
        if (!clients) clients = std::make_unique<didodevo::CLIENT>();
        if (!clients->isOpen()) break;
        if (clients->goTo(r.rec) && !clients->eof()) {
          clientRefs.insert(Num(*clients, "CLIENTREF"));
          if (r.appended) out.madeAccounts.insert(Num(*clients, "CLIENTREF"));
          out.accountRecords.insert(Num(*clients, "CLIENTREF"));
          if (Num(*clients, "PARENT") != 0) out.accounts.insert(Num(*clients, "PARENT"));
        }
        if (!r.before.empty()) {
          const double parent = NumberInBytes(clients->table().fields(), r.before, "PARENT");
          if (parent != 0) out.accounts.insert(parent);
        }
        break;
      case Kind::kRow: {
        out.before.rows.emplace(r.rec, r.appended ? std::string() : r.before);
        if (!rows) rows = std::make_unique<didodevo::DELIVERY>();
        if (!rows->isOpen()) break;
        if (rows->goTo(r.rec) && !rows->eof()) {
          out.orders.insert(Num(*rows, "ORDER"));
          out.linesOf.insert(Num(*rows, "ORDER"));
          if (Num(*rows, "PAYREF") != 0) paidOrders.push_back(Num(*rows, "ORDER"));
        }
        if (!r.before.empty()) {
          const double order = NumberInBytes(rows->table().fields(), r.before, "ORDER");
          out.orders.insert(order);
          if (NumberInBytes(rows->table().fields(), r.before, "PAYREF") != 0) paidOrders.push_back(order);
        }
        break;
      }
      case Kind::kService:
        out.before.services.emplace(r.rec, r.appended ? std::string() : r.before);
        if (!services) services = std::make_unique<didodevo::DELSERV>();
        if (!services->isOpen()) break;
        if (services->goTo(r.rec) && !services->eof()) delrefs.insert(Num(*services, "DELREF"));
        if (!r.before.empty()) delrefs.insert(NumberInBytes(services->table().fields(), r.before, "DELREF"));
        break;
      case Kind::kSettings: {
        // A posting stamps its date last, on the settings record.
        if (!r.appended) out.before.settings = r.before;
        didodevo::GLASS glass;
        if (!glass.isOpen() || !glass.goTo(r.rec) || glass.eof()) break;
        const runtime::Date now = DateIn(glass, "ATBDATE");
        std::string before;
        size_t at = 1;
        for (const xbase::FieldSpec& f : glass.table().fields()) {
          if (f.name == "ATBDATE") {
            if (at + f.length <= r.before.size()) before = r.before.substr(at, f.length);
            break;
          }
          at += static_cast<size_t>(f.length);
        }
        if (!now.isBlank() && before != runtime::DTOS(now)) out.posted = true;
        break;
      }
    }
  }
  delrefs.erase(0);
  if (!delrefs.empty()) {
    if (!rows) rows = std::make_unique<didodevo::DELIVERY>();
    if (rows->isOpen() && rows->setOrder("DELREF"))
      for (const double delref : delrefs)
        if (rows->seek(runtime::Value(delref)) && !rows->eof()) out.orders.insert(Num(*rows, "ORDER"));
  }
  out.orders.erase(0);
  // The clients of the orders paid through the rows.
  if (!paidOrders.empty()) {
    if (!invoices) invoices = std::make_unique<didodevo::INVOICE>();
    if (invoices->isOpen() && invoices->setOrder("IORDER"))
      for (const double order : paidOrders)
        if (invoices->seek(runtime::Value(order)) && !invoices->eof()) clientRefs.insert(Num(*invoices, "CLIENTREF"));
  }
  clientRefs.erase(0);
  if (!clientRefs.empty()) {
    if (!clients) clients = std::make_unique<didodevo::CLIENT>();
    if (clients->isOpen() && clients->setOrder("CLREF"))
      for (const double ref : clientRefs)
        if (clients->seek(runtime::Value(ref)) && !clients->eof())
          out.accounts.insert(didodevo::PayingAccountRef(ref, Num(*clients, "PARENT")));
  }
  out.accounts.erase(0);
  return out;
}

std::string TablesOf(const std::vector<pel3dll::CommittedRecord>& records) {
  std::string tables;
  for (const pel3dll::CommittedRecord& r : records) {
    const std::string name = std::filesystem::path(r.path).filename().string();
    if (tables.find(name) == std::string::npos) tables += (tables.empty() ? "" : ", ") + name;
  }
  return tables;
}

void Tell(const std::string& text) {
  if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr)
    ADD_FAILURE() << text;
  else
    std::cerr << text << "\n";
}

void CheckAfterCommit(const std::vector<pel3dll::CommittedRecord>& records) {
  if (g_leftOff.load() > 0) return;
  // A read of the check's own that failed (a test's damaged index, a table
  // it holds elsewhere) leaves it a folder it cannot re-total: it judges
  // nothing then, nor takes a start from it. Its reads are aside from the
  // command's (xbase::ReadsAside, round the observer), so what stands is
  // its own.
  const auto unread = [] { return xbase::CommandReadFailure().has_value(); };
  const Touched touched = WhatTouched(records);
  if (unread() || (touched.accounts.empty() && touched.orders.empty())) return;
  const std::string folder = pel3dll::SetDataPath();
  auto t = std::make_unique<Tables>();
  for (const double account : touched.accounts) {
    const std::string key = Key(folder, account);
    if (touched.posted) {
      // A posting writes each account's figures afresh by its own rule (a
      // remake owes nothing there): what it leaves is the account's start
      // from then on, and its own figures are held below.
      const std::optional<Gap> now = GapOf(*t, account);
      if (unread()) return;
      std::lock_guard<std::mutex> lock(g_mutex);
      g_seen.insert(key);
      g_accountsDeclared.erase(key);
      if (now && !Zero(now->off())) g_accountsDeclared.emplace(key, now->off());
      continue;
    }
    if (!Seen(key)) {
      // An account the commit made (a fixture's record written whole)
      // starts as it was made.
      std::optional<Gap> start = GapOf(*t, account, &touched.before);
      if (!start && touched.madeAccounts.count(account)) start = GapOf(*t, account);
      if (unread()) return;
      FirstSeen(g_accountsDeclared, key, start ? std::optional<Owed>(start->off()) : std::nullopt);
    }
    // Another workstation of the test may be between its writes: a
    // difference that lasts is a fault, one that passes is its change.
    std::optional<Gap> gap = GapOf(*t, account);
    for (int tries = 0; gap && !Allowed(g_accountsDeclared, key, gap->off()) && tries < 5; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (g_leftOff.load() > 0) return;
      t = std::make_unique<Tables>();
      gap = GapOf(*t, account);
    }
    if (unread()) return;
    if (!gap || Allowed(g_accountsDeclared, key, gap->off())) {
      const std::string buckets = BucketsDifference(account, touched.before);
      if (unread()) return;
      if (!buckets.empty()) Tell("After a commit of " + TablesOf(records) + ": " + buckets);
      continue;
    }
    const std::optional<Owed> declared = Declared(g_accountsDeclared, key);
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      g_accountsDeclared[key] = gap->off();  // told once
    }
    Tell("After a commit of " + TablesOf(records) + ": account " + runtime::NTrim(account) + " holds " +
         Text(gap->held) + "; its rows make " + Text(gap->counted) +
         (declared ? " (its fixture declared it off by " + Text(*declared) + ")" : std::string()));
  }
  for (const double order : touched.orders) {
    const std::string key = Key(folder, order);
    if (!Seen(key)) {
      // A header the commit made with no line of it (a fixture's header
      // written whole) starts as it was made; one made with its lines (a
      // copy, a transfer to a new order) is held to its re-total.
      std::optional<OrderGap> start = OrderGapOf(*t, order, &touched.before);
      if (!start && touched.madeOrders.count(order) && !touched.linesOf.count(order)) start = OrderGapOf(*t, order);
      if (unread()) return;
      FirstSeen(g_ordersDeclared, key, start ? std::optional<OrderMoney>(start->off()) : std::nullopt);
    }
    std::optional<OrderGap> gap = OrderGapOf(*t, order);
    for (int tries = 0; gap && !Allowed(g_ordersDeclared, key, gap->off()) && tries < 5; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (g_leftOff.load() > 0) return;
      t = std::make_unique<Tables>();
      gap = OrderGapOf(*t, order);
    }
    if (unread()) return;
    if (!gap || Allowed(g_ordersDeclared, key, gap->off())) continue;
    const std::optional<OrderMoney> declared = Declared(g_ordersDeclared, key);
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      g_ordersDeclared[key] = gap->off();  // told once
    }
    Tell("After a commit of " + TablesOf(records) + ": order " + runtime::NTrim(order) + " holds " + Text(gap->held) +
         "; its re-total makes " + Text(gap->counted) +
         (declared ? " (its fixture declared it off by " + Text(*declared) + ")" : std::string()));
  }
  if (touched.posted) {
    const runtime::Date atb = didodevo::AgedBalanceDate();
    for (const double account : touched.accountRecords) {
      didodevo::CLIENT clients;
      if (!clients.isOpen() || !clients.setOrder("CLREF") || !clients.seek(runtime::Value(account)) || clients.eof() ||
          didodevo::PayingAccountRef(account, Num(clients, "PARENT")) != account)
        continue;
      const std::string posted = PostedDifference(account, atb);
      if (unread()) return;
      if (!posted.empty()) Tell("After the posting: " + posted);
    }
  }
}

// Each test starts from a sound folder: nothing declared.
class FreshEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_accountsDeclared.clear();
    g_ordersDeclared.clear();
    g_seen.clear();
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

AccountsLeftOff::AccountsLeftOff(const char*) : rules_(pel3dll::CommitRules()) {
  ++g_leftOff;
  for (const auto& [name, rule] : rules_) pel3dll::SetCommitRule(name, {});
}
AccountsLeftOff::~AccountsLeftOff() {
  for (const auto& [name, rule] : rules_) pel3dll::SetCommitRule(name, rule);
  // What was written meanwhile is the new start of each account and order.
  const std::string folder = pel3dll::SetDataPath();
  if (!folder.empty()) DeclareFolder(folder);
  --g_leftOff;
}

void DeclareStartingFigures(const char*) {
  const std::string folder = pel3dll::SetDataPath();
  if (!folder.empty()) DeclareFolder(folder);
}

std::string AccountDifference(double account) { return Difference(account); }

std::string OrderDifference(double order) {
  Tables t;
  const std::optional<OrderGap> g = OrderGapOf(t, order);
  if (!g || Zero(g->off())) return {};
  return "order " + runtime::NTrim(order) + " holds " + Text(g->held) + "; its re-total makes " + Text(g->counted);
}

}  // namespace glass_test
