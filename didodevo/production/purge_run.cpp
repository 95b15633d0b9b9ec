#include "didodevo/production/purge_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "didodevo/accounts/allocation_service.h"
#include "didodevo/orders/invoice_balance.h"
#include "didodevo/orders/order_account.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/ncr.h"
#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/production/proditem.h"
#include "didodevo/data/production/runningsheet.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/scoped_change.h"
#include "peldll/tables/data_folder_recovery.h"
#include "platform/os/plain_file.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

using pel3dll::Rank;
using runtime::Date;
using runtime::Value;

Date Day(xbase::DataServer& t, std::string_view f) { return t.fieldGet(f).date(); }
// On or before the purge date; an empty date is before every date.
bool Aged(Date d, Date cut) { return d.isBlank() || d <= cut; }

std::string Number(double v) {
  char text[40];
  const auto r = std::to_chars(text, text + sizeof text, v);
  return std::string(text, r.ptr);
}

bool ReadNumber(const std::string& text, double* v) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), *v);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// The folder's own entry of a renamed or removed file reaches the disk too.
void SyncFolder(const std::string& file) {
  const size_t slash = file.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : file.substr(0, slash + 1);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

void ClearJournal() {
  const std::string path = PurgeJournalPath();
  if (std::remove(path.c_str()) == 0) SyncFolder(path);
}

class Purge {
 public:
  Purge(const PurgeCriteria& c, bool write, const std::function<bool(const std::string&)>& advance)
      : c_(c), write_(write), advance_(advance) {
    (void)orders_.setOrder("IORDER");
    (void)services_.setOrder("DELSERV");
  }

  bool Ready() { return orders_.isOpen() && items_.isOpen() && payments_.isOpen(); }
  PurgeCounts& counts() { return n_; }

  bool Advance(const std::string& caption) {
    if (advance_ && !advance_(caption)) n_.stopped = true;
    return !n_.stopped;
  }

  // Items whose order header is gone, left by a run of before the items
  // went ahead of their header.
  void Orphans() {
    std::vector<double> lost;
    (void)items_.setOrder("DORDER");
    double last = -1;
    for (items_.goTop(); !items_.eof(); items_.skip()) {
      const double order = Num(items_, "ORDER");
      if (order == last) continue;
      last = order;
      if (!orders_.seek(Value(order)) || orders_.deleted()) lost.push_back(order);
    }
    for (double order : lost) {
      if (n_.stopped) return;
      Doomed d;
      d.orderNos.push_back(order);
      CollectItems(d, order);
      if (Delete(d)) {
        n_.orphans += d.items.size();
      } else if (!n_.stopped) {
        n_.held.push_back("Order " + runtime::NTrim(order));
      }
    }
  }

  // The change a killed run left in its journal: what its orders and its
  // payment have left goes in one change. False when it could not be
  // finished (held on another workstation): the journal stays, the run stops.
  bool Recover() {
    const std::optional<PurgeJournal> j = ReadPurgeJournal();
    if (!j) return true;
    Doomed d;
    d.orderNos = j->orders;
    d.payref = j->payment;
    for (double order : j->orders) CollectOrder(d, order);
    if (j->payment != 0) {
      if (payments_.setOrder("PPREF") && payments_.seek(Value(j->payment)) && !payments_.deleted())
        d.payment = payments_.recNo();
      for (uint32_t line : Lines(j->payment)) {
        if (std::count(d.items.begin(), d.items.end(), line) == 0) d.items.push_back(line);
      }
    }
    if (d.services.empty() && d.items.empty() && d.headers.empty() && d.payment == 0) {
      ClearJournal();
      return true;
    }
    if (!Delete(d, true)) {
      if (!n_.journalFailed) {
        for (double order : j->orders) n_.held.push_back("Order " + runtime::NTrim(order));
        if (j->payment != 0) n_.held.push_back("Payment " + runtime::NTrim(j->payment));
      }
      n_.stopped = true;
      return false;
    }
    if (d.payment != 0) ++n_.payments;
    if (j->payment != 0) gonePayments_.insert(j->payment);
    for (double order : j->orders) Gone(order);
    return true;
  }

  void Rebalance() {
    const orders::OrderRates rates = orders::CurrentOrderRates();
    DELIVERYLIST lines;
    (void)orders_.setOrder(0);
    for (orders_.goTop(); !orders_.eof(); orders_.skip()) {
      if (orders_.deleted()) continue;
      const uint32_t rec = orders_.recNo();
      if (!Advance("Invoice Re-Balance : " + runtime::NTrim(Num(orders_, "ORDER")))) break;
      pel3dll::ScopedChange change(nullptr, nullptr);
      // The re-total moves the order's paying account by what it moved its value.
      orders::OrderValueMove move(change, orders_, nullptr);
      bool ok = move.head() != 0 && change.ok();
      ok = ok && orders::InvoiceBalanceWith(rates, lines, orders_, &services_, true, &change) && move.Settle() &&
           change.commit();
      if (!ok) n_.held.push_back("Order " + runtime::NTrim(Num(orders_, "ORDER")));
      (void)orders_.goTo(rec);
    }
    (void)orders_.setOrder("IORDER");
  }

  void Payments() {
    std::vector<std::pair<double, uint32_t>> due;  // payref, record, oldest first
    (void)payments_.setOrder("PDATE");
    for (payments_.goTop(); !payments_.eof(); payments_.skip()) {
      if (!Aged(Day(payments_, "PAYDATE"), c_.date)) break;
      due.emplace_back(Num(payments_, "PAYREF"), payments_.recNo());
    }
    (void)payments_.setOrder("PPREF");
    for (const auto& [payref, rec] : due) {
      if (gonePayments_.count(payref) != 0) continue;
      if (!Advance("Purge - Payment : " + runtime::NTrim(payref))) return;
      bool ok = true;
      for (double order : LineOrders(payref)) {
        std::set<double> visited{payref};
        if (!(ok = OrderMayGo(visited, order))) break;
      }
      if (!ok) continue;
      // Money of the payment no invoice took is owed to its client: the
      // payment stays, named.
      if (!KeptForMoneyLeft(payref, rec)) continue;
      Doomed d;
      d.payment = rec;
      d.payref = payref;
      std::vector<double> gone;
      for (double order : LineOrders(payref)) {
        if (goneOrders_.count(order) != 0 || std::count(gone.begin(), gone.end(), order) != 0) continue;
        CollectOrder(d, order);
        gone.push_back(order);
      }
      // Lines of this payment whose order is gone already.
      for (uint32_t line : Lines(payref)) {
        if (std::count(d.items.begin(), d.items.end(), line) == 0) d.items.push_back(line);
      }
      d.orderNos = gone;
      if (!Delete(d)) {
        if (n_.stopped) return;
        n_.held.push_back("Payment " + runtime::NTrim(payref));
        continue;
      }
      ++n_.payments;
      gonePayments_.insert(payref);
      for (double order : gone) Gone(order);
    }
  }

  void Orders() {
    std::vector<std::pair<double, uint32_t>> all;
    (void)orders_.setOrder("IDATE");
    for (orders_.goTop(); !orders_.eof(); orders_.skip()) all.emplace_back(Num(orders_, "ORDER"), orders_.recNo());
    (void)orders_.setOrder("IORDER");
    for (const auto& [order, rec] : all) {
      if (goneOrders_.count(order) != 0) continue;
      if (!Advance("Invoice : " + runtime::NTrim(order))) return;
      if (!orders_.goTo(rec) || orders_.deleted() || !Candidate()) continue;
      bool paidByLive = false;
      for (uint32_t line : OrderPaymentLines(order)) {
        (void)items_.goTo(line);
        const double payref = Num(items_, "PAYREF");
        if (gonePayments_.count(payref) == 0 && payments_.seek(Value(payref)) && !payments_.deleted())
          paidByLive = true;
      }
      if (paidByLive) continue;
      Doomed d;
      d.orderNos.push_back(order);
      CollectOrder(d, order);
      if (!Delete(d)) {
        if (n_.stopped) return;
        n_.held.push_back("Order " + runtime::NTrim(order));
        continue;
      }
      Gone(order);
    }
  }

  // Every record of t for which aged holds, each in a change of its own.
  template <class T>
  size_t Sweep(T& t, const std::string& caption, const std::function<bool(T&)>& aged) {
    size_t n = 0;
    (void)t.setOrder(0);
    std::vector<uint32_t> recs;
    for (t.goTop(); t.isOpen() && !t.eof(); t.skip()) {
      if (!t.deleted() && aged(t)) recs.push_back(t.recNo());
    }
    for (uint32_t rec : recs) {
      if (!Advance(caption + runtime::NTrim(rec))) break;
      if (!write_) {
        ++n;
        continue;
      }
      pel3dll::ScopedChange change(nullptr, nullptr);
      if (change.lock(t, rec) && change.deleteRecord(t, rec) && change.commit()) ++n;
    }
    return n;
  }

  void Stamp() {
    if (!write_) return;
    GLASS settings;
    if (!settings.goTop()) return;
    pel2dll::RecordEdit edit(settings, pel3dll::EditMode::kLock);
    if (!edit) return;
    edit.put("LASTPURGE", Value(Date::Today()));
    edit.put("PURGEDATE", Value(c_.date));
    (void)edit.commit(0);
  }

 private:
  // The order headers' tests: may the order go? (CHKINV)
  bool OrderMayGo(std::set<double>& visited, double order) {
    if (goneOrders_.count(order) != 0 || !orders_.seek(Value(order)) || orders_.deleted()) return true;
    const Date printedI = Day(orders_, "PRINTEDI"), printedC = Day(orders_, "PRINTEDC");
    if (printedI.isBlank() && printedC.isBlank() && Day(orders_, "INVDATE") > c_.date) return false;
    if (printedI.isBlank() && !printedC.isBlank() && printedC > c_.date) return false;
    if (!printedI.isBlank() && printedI > c_.date) return false;
    const double bal = Num(orders_, "BAL");
    if ((bal < c_.minBal || bal > c_.maxBal) && bal > 0) return false;
    // A credit owed to the client goes only inside the range the user gave.
    if (bal < 0 && bal < c_.minBal) {
      KeptForCredit(order, bal);
      return false;
    }
    // Money paid on an order never invoiced is the client's deposit, which
    // no invoice took: the order stays with its payments, named.
    if (printedI.isBlank() && Num(orders_, "NCRREF") == 0) {
      double deposit = 0;
      for (uint32_t line : OrderPaymentLines(order)) {
        (void)items_.goTo(line);
        deposit += Num(items_, "CREDIT");
      }
      if (runtime::Round(deposit, 2) != 0) {
        KeptForDeposit(order, runtime::Round(deposit, 2));
        return false;
      }
      (void)orders_.seek(Value(order));
    }
    for (uint32_t line : OrderPaymentLines(order)) {
      (void)items_.goTo(line);
      if (Day(items_, "DELDATE") > c_.date) return false;
      const double payref = Num(items_, "PAYREF");
      if (visited.insert(payref).second && !PaymentMayGo(visited, payref)) return false;
    }
    return true;
  }
  void KeptForDeposit(double order, double paid) {
    if (!depositsKept_.insert(order).second) return;
    n_.unallocated.push_back("Order " + runtime::NTrim(order) + " ($" + runtime::AllTrim(runtime::Str(paid, 12, 2)) +
                             " Paid, Not Invoiced)");
  }
  // Every order the payment paid may go. (CHKINV2)
  bool PaymentMayGo(std::set<double>& visited, double payref) {
    if (gonePayments_.count(payref) != 0 || !payments_.seek(Value(payref)) || payments_.deleted()) return true;
    for (double order : LineOrders(payref)) {
      if (!OrderMayGo(visited, order)) return false;
    }
    return true;
  }
  bool Candidate() {
    const Date printedI = Day(orders_, "PRINTEDI"), printedC = Day(orders_, "PRINTEDC"),
               entered = Day(orders_, "INVDATE");
    const bool aged = (!printedI.isBlank() && printedI <= c_.date) ||
                      (printedI.isBlank() && Aged(entered, c_.date) && Aged(printedC, c_.date));
    if (aged) {
      const double bal = Num(orders_, "BAL");
      return (bal >= c_.minBal && bal <= c_.maxBal) || Num(orders_, "NCRREF") != 0;
    }
    return Num(orders_, "COST") == 0 && Num(orders_, "PAID") == 0 && Aged(entered, c_.date);
  }

  // A payment's lines that could not all be read stop the run: the failure
  // stands for it, so no change of it commits from here.
  std::vector<uint32_t> Lines(double payref) {
    std::vector<uint32_t> recs;
    std::string why;
    const std::optional<std::vector<accounts::AllocationRow>> rows = paymentRows_.Of(payref, &why);
    if (!rows) {
      n_.stopped = true;
      return recs;
    }
    for (const accounts::AllocationRow& r : *rows) recs.push_back(r.rec);
    return recs;
  }
  std::vector<double> LineOrders(double payref) {
    std::vector<double> orders;
    for (uint32_t line : Lines(payref)) {
      (void)items_.goTo(line);
      orders.push_back(Num(items_, "ORDER"));
    }
    return orders;
  }
  std::vector<uint32_t> OrderItems(double order) {
    std::vector<uint32_t> recs;
    if (!items_.setOrder("DORDER") || !items_.seek(Value(order))) return recs;
    for (; !items_.eof() && Num(items_, "ORDER") == order; items_.skip()) {
      if (!items_.deleted()) recs.push_back(items_.recNo());
    }
    return recs;
  }
  std::vector<uint32_t> OrderPaymentLines(double order) {
    std::vector<uint32_t> recs;
    for (uint32_t rec : OrderItems(order)) {
      (void)items_.goTo(rec);
      if (Num(items_, "PAYREF") != 0) recs.push_back(rec);
    }
    return recs;
  }

  // What one change deletes: the services, then the items, then the order
  // headers, then the payment.
  struct Doomed {
    std::vector<uint32_t> services, items, headers;
    uint32_t payment = 0;
    std::vector<double> orderNos;  // what the journal names
    double payref = 0;
    std::vector<double> judged;  // each header's BAL as the run judged it
  };
  void CollectOrder(Doomed& d, double order) {
    if (orders_.seek(Value(order)) && !orders_.deleted()) {
      d.headers.push_back(orders_.recNo());
      d.judged.push_back(Num(orders_, "BAL"));
    }
    CollectItems(d, order);
  }
  void CollectItems(Doomed& d, double order) {
    for (uint32_t rec : OrderItems(order)) {
      (void)items_.goTo(rec);
      const double delref = Num(items_, "DELREF");
      if (delref != 0 && services_.seek(Value(runtime::Str(delref, 8)), true)) {
        for (; !services_.eof() && Num(services_, "DELREF") == delref; services_.skip()) {
          if (!services_.deleted()) d.services.push_back(services_.recNo());
        }
      }
      d.items.push_back(rec);
    }
  }

  // One change of its own, whole after a kill through the change's own
  // rollback journal. A change that could not be put back (its journal
  // stays for the next opening) or whose journal could not be written stops
  // the run. Finishing the purge journal an older run left, putting back is
  // not enough: what that run deleted stays deleted, so that journal stays.
  bool Delete(const Doomed& d, bool finishing = false) {
    bool ok = false, restoreFailed = false;
    std::string why;
    {
      pel3dll::ScopedChange change(nullptr, nullptr);
      ok = Take(change, d) && Commit(change, d);
      if (!ok && write_) change.abandon();
      restoreFailed = change.restoreFailed();
      why = change.failure().message();
    }
    if (!ok && why.rfind(xbase::kJournalWriteFailure, 0) == 0) n_.journalFailed = true;
    if (!ok && (restoreFailed || n_.journalFailed)) n_.stopped = true;
    // A read that failed refuses every change of the run alike: it stops here.
    if (!ok && !pel3dll::ReadFailureText().empty()) n_.stopped = true;
    if (finishing) {
      if (ok) {
        ClearJournal();
      } else {
        n_.stopped = true;
      }
    }
    return ok;
  }

  // Every lock first; then the deletes reach the files in the order a kill
  // may stop them: services, items, headers, payment. A kill part way leaves
  // an order short of items (the next run takes the rest), never an item
  // without its order or a service without its item. The engine writes a
  // record when its row pointer moves on, so each table is written out
  // before the next one's deletes begin.
  bool Take(pel3dll::ScopedChange& change, const Doomed& d) {
    if (!write_) return true;
    for (uint32_t rec : d.services)
      if (change.lock(services_, rec, Rank::kDetail) == 0) return false;
    for (uint32_t rec : d.items)
      if (change.lock(items_, rec, Rank::kItem) == 0) return false;
    for (uint32_t rec : d.headers)
      if (change.lock(orders_, rec, Rank::kHeader) == 0) return false;
    if (d.payment != 0 && change.lock(payments_, d.payment, Rank::kBalance) == 0) return false;
    taken_ = 0;
    if (!TakeOffAccounts(change, d, taken_)) return false;
    auto drop = [&](peldll::dbServerData& t, const std::vector<uint32_t>& recs) {
      for (uint32_t rec : recs)
        if (!change.deleteRecord(t, rec)) return false;
      return recs.empty() || change.wrote(t.table().commit().ok(), t);
    };
    return drop(services_, d.services) && drop(items_, d.items) && drop(orders_, d.headers) &&
           (d.payment == 0 || change.deleteRecord(payments_, d.payment));
  }
  bool Commit(pel3dll::ScopedChange& change, const Doomed& d) {
    const bool ok = !write_ || change.commit();
    if (ok) {
      n_.takenOff = runtime::Round(n_.takenOff + taken_, 2);
      if (runtime::Round(taken_, 2) != 0) ++n_.ordersWithMoney;
      n_.orders += d.headers.size();
      n_.items += d.items.size();
      n_.services += d.services.size();
    }
    return ok;
  }
  void Gone(double order) { goneOrders_.insert(order); }
  // False (the payment kept and named) when the payment's AMOUNT is not all
  // in its allocation lines' credits, to the cent.
  bool KeptForMoneyLeft(double payref, uint32_t rec) {
    double allocated = 0;
    for (uint32_t line : Lines(payref)) {
      (void)items_.goTo(line);
      allocated += Num(items_, "CREDIT");
    }
    if (!payments_.goTo(rec)) return false;
    const double left = runtime::Round(Num(payments_, "AMOUNT") - allocated, 2);
    if (left == 0) return true;
    n_.unallocated.push_back("Payment " + runtime::NTrim(payref) + " (" + (left < 0 ? "-$" : "$") +
                             runtime::AllTrim(runtime::Str(std::abs(left), 12, 2)) + ")");
    return false;
  }
  void KeptForCredit(double order, double bal) {
    if (!creditsKept_.insert(order).second) return;
    n_.credits.push_back("Order " + runtime::NTrim(order) + " ($" + runtime::AllTrim(runtime::Str(-bal, 12, 2)) + ")");
  }
  // The record in accounts_ of the account that pays for clientRef's
  // orders; 0 when it is not on file.
  uint32_t AccountOf(double clientRef) {
    if (!accounts_.setOrder("CLREF") || !accounts_.seek(Value(clientRef)) || accounts_.eof()) return 0;
    const double ref = PayingAccountRef(accounts_);
    if (ref != clientRef && (!accounts_.seek(Value(ref)) || accounts_.eof())) return 0;
    return accounts_.recNo();
  }
  // Each held header as it was judged (its BAL unchanged), its paying
  // account held and what the order weighs on it taken off, vouched 0: an
  // order never leaves its money on an account. False when the order
  // changed since it was judged or the account could not be moved.
  bool TakeOffAccounts(pel3dll::ScopedChange& change, const Doomed& d, double& taken) {
    std::vector<uint32_t> accounts;
    for (size_t i = 0; i < d.headers.size(); ++i) {
      if (!orders_.goTo(d.headers[i])) return false;
      if (i < d.judged.size() && runtime::Round(Num(orders_, "BAL"), 2) != runtime::Round(d.judged[i], 2)) {
        change.abandon();
        return false;
      }
      const uint32_t rec = AccountOf(Num(orders_, "CLIENTREF"));
      if (rec != 0 && change.lock(accounts_, rec, Rank::kBalance) == 0) return false;
      accounts.push_back(rec);
    }
    for (size_t i = 0; i < d.headers.size(); ++i) {
      const uint32_t head = d.headers[i];
      if (!orders_.goTo(head)) return false;
      double off = 0;
      if (accounts[i] != 0) {
        if (!accounts_.goTo(accounts[i]) ||
            !change.wrote(orders::TakeOrderOffAccount(change, accounts_, orders_, &off), accounts_))
          return false;
      }
      taken += off;
      if (!orders_.goTo(head) || !change.vouch(orders_, head, 0)) return false;
    }
    return true;
  }

  PurgeCriteria c_;
  bool write_;
  std::function<bool(const std::string&)> advance_;
  PurgeCounts n_;
  INVOICE orders_;
  DELIVERY items_;
  DELSERV services_;
  PAYMENT payments_;
  accounts::AllocationRowReader paymentRows_{items_};
  std::set<double> goneOrders_, gonePayments_, creditsKept_, depositsKept_;
  COMPANYPARENT accounts_;
  double taken_ = 0;  // what the change being made takes off accounts
};

}  // namespace

std::string PurgeJournalPath() { return pel3dll::SetDataPath() + "Purge.jnl"; }

bool WritePurgeJournal(const PurgeJournal& j) {
  std::string text = "orders";
  for (double order : j.orders) text += " " + Number(order);
  text += "\npayment " + Number(j.payment) + "\nend\n";
  const std::string path = PurgeJournalPath(), temp = path + ".tmp";
  if (!os::WritableAsFile(path)) return false;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0664);
  if (fd < 0) return false;
  size_t at = 0;
  while (at < text.size()) {
    const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
    if (n <= 0) break;
    at += static_cast<size_t>(n);
  }
  const bool written = at == text.size() && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !written || std::rename(temp.c_str(), path.c_str()) != 0) {
    (void)std::remove(temp.c_str());
    return false;
  }
  SyncFolder(path);
  return true;
}

std::optional<PurgeJournal> ReadPurgeJournal() {
  std::ifstream in(PurgeJournalPath());
  if (!in) return std::nullopt;
  PurgeJournal j;
  std::string line, word;
  bool orders = false, payment = false;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    words >> word;
    if (word == "orders" && !orders) {
      orders = true;
      double v = 0;
      while (words >> word) {
        if (!ReadNumber(word, &v)) return std::nullopt;
        j.orders.push_back(v);
      }
    } else if (word == "payment" && orders && !payment) {
      payment = (words >> word) && ReadNumber(word, &j.payment);
      if (!payment) return std::nullopt;
    } else if (word == "end" && payment) {
      return j;
    } else {
      return std::nullopt;
    }
    word.clear();
  }
  return std::nullopt;
}

PurgeCounts FinishPurgeJournal() {
  peldll::RecoverDataFolder(pel3dll::SetDataPath());
  Purge p({}, true, {});
  if (p.Ready()) (void)p.Recover();
  return p.counts();
}

std::string PurgedMoneyText(const PurgeCounts& n) {
  return "Purged " + runtime::NTrim(static_cast<double>(n.orders)) + " Invoices - $" +
         runtime::AllTrim(runtime::Str(n.takenOff, 12, 2)) + " Taken Off Client Accounts";
}

Date HistoryCutOff(Date purgeDate) { return purgeDate.isBlank() ? purgeDate : purgeDate.addDays(-1416); }

namespace {
PurgeCounts PurgeRun(const PurgeCriteria& c, bool write, const std::function<bool(const std::string&)>& advance) {
  if (c.date.isBlank()) {
    PurgeCounts none;
    none.stopped = true;
    return none;
  }
  // A change a killed run (or any workstation) left half made is put back
  // first, so the run sees every order whole.
  if (write) peldll::RecoverDataFolder(pel3dll::SetDataPath());
  {
    // Every table the run goes on to is opened before its first change:
    // one that does not open stops the whole run (and its count), never
    // its end alone after the orders went.
    RUNNINGSHEET sheets;
    NCR ncrs;
    PRODITEM movements;
    PRODBAT batches;
    HISTORY history;
    GLASS settings;
    if (!pel3dll::ReadFailureText().empty()) return {};
  }
  Purge p(c, write, advance);
  if (!p.Ready()) return p.counts();
  if (write && !p.Recover()) return p.counts();
  if (write) p.Orphans();
  if (write && !p.counts().stopped && c.rebalance) p.Rebalance();
  p.Payments();
  if (!p.counts().stopped) p.Orders();
  if (p.counts().stopped) return p.counts();
  p.Stamp();
  PurgeCounts& n = p.counts();
  {
    RUNNINGSHEET t;
    n.runningSheets =
        p.Sweep<RUNNINGSHEET>(t, "Running Sheets : ", [&](RUNNINGSHEET& r) { return Aged(Day(r, "RUNDATE"), c.date); });
  }
  {
    NCR t;
    n.ncrs = p.Sweep<NCR>(t, "NCRs : ", [&](NCR& r) { return Aged(Day(r, "NCRDATE"), c.date); });
  }
  {
    // A piece still in a station has no DATEOUT: it stays.
    PRODITEM t;
    n.movements = p.Sweep<PRODITEM>(t, "Production Movement : ", [&](PRODITEM& r) {
      return !Day(r, "DATEOUT").isBlank() && Day(r, "DATEOUT") <= c.date && Aged(Day(r, "DATEIN"), c.date);
    });
  }
  {
    PRODBAT t;
    n.batches = p.Sweep<PRODBAT>(t, "Production Batches : ", [&](PRODBAT& r) { return Aged(Day(r, "BDATE"), c.date); });
  }
  {
    HISTORY t;
    const Date cut = HistoryCutOff(c.date);
    n.history = p.Sweep<HISTORY>(t, "History : ", [&](HISTORY& r) { return Aged(Day(r, "EVENTDATE"), cut); });
  }
  return n;
}
}  // namespace

PurgeCounts PurgeAged(const PurgeCriteria& c, bool write, const std::function<bool(const std::string&)>& advance) {
  PurgeCounts n = PurgeRun(c, write, advance);
  // Counts made on part of the rows (a table that did not open, a seek or a
  // walk that failed) are no plan: the run names the table instead.
  n.refused = pel3dll::ReadFailureText();
  if (!n.refused.empty()) n.stopped = true;
  return n;
}

std::string PurgeQuestion(const PurgeCriteria& c, const PurgeCounts& n) {
  auto line = [](size_t count, const char* what) {
    return runtime::NTrim(static_cast<double>(count)) + " " + what + "\n";
  };
  return "Delete every record up to AND including " + runtime::DTOC(c.date) + ":\n" + line(n.payments, "payments") +
         line(n.orders, "orders, with") + line(n.items, "order items and") + line(n.services, "item services") +
         line(n.runningSheets, "running sheets") + line(n.ncrs, "NCRs") + line(n.movements, "production movements") +
         line(n.batches, "production batches") + line(n.history, "client history records") + "Continue?";
}

}  // namespace didodevo::production
