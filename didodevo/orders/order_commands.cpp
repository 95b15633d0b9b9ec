#include "didodevo/orders/order_commands.h"

#include "didodevo/business/check_security.h"
#include "didodevo/business/app_getters.h"

#include <vector>

#include "didodevo/business/client_history.h"
#include "helpers/pel2dll/message_sink.h"
#include "didodevo/orders/invoice_balance.h"
#include "didodevo/orders/order_account.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/quotes/contract_money.h"
#include "didodevo/data/quotes/job.h"
#include "helpers/pel2dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

namespace {

double NumOf(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}
bool DateSet(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isDate() && !v.date().isBlank();
}

// The goods lines of the order and the services of each, held in change.
struct Held {
  std::vector<uint32_t> lines;
  std::vector<std::vector<uint32_t>> services;
};

bool HoldLines(pel3dll::ScopedChange& change, didodevo::DELIVERY& items, didodevo::DELSERV& services, double order,
               Held& held) {
  std::vector<uint32_t> found;
  if (items.setOrder("DORDER") && items.seek(runtime::Value(order))) {
    for (; !items.eof() && NumOf(items, "ORDER") == order; items.skip(1))
      if (NumOf(items, "TRANTYPE") == 3) found.push_back(items.recNo());
  }
  (void)services.setOrder("DELSERV");
  for (const uint32_t rec : found) {
    if (!change.lock(items, rec, pel3dll::Rank::kItem)) return false;
    const double ref = NumOf(items, "DELREF");
    std::vector<uint32_t> own;
    if (services.seek(runtime::Value(runtime::Str(ref, 8)))) {
      for (; !services.eof() && NumOf(services, "DELREF") == ref; services.skip(1)) own.push_back(services.recNo());
    }
    for (const uint32_t s : own) {
      if (!change.lock(services, s, pel3dll::Rank::kDetail)) return false;
    }
    held.lines.push_back(rec);
    held.services.push_back(own);
  }
  return true;
}

// The stage dates a line passes and has not got yet.
bool CompleteStages(pel3dll::ScopedChange& change, didodevo::DELIVERY& items, uint32_t rec, const runtime::Date& date) {
  (void)items.goTo(rec);
  const std::pair<const char*, const char*> stages[] = {
      {"CUTSTAT", "CUTDATE"}, {"TOUGHSTAT", "TOUGHDATE"}, {"ASSEMSTAT", "ASSEMDATE"}};
  for (const auto& [station, done] : stages) {
    if (NumOf(items, station) != 0 && !DateSet(items, done) && !change.put(items, rec, done, date)) return false;
  }
  return true;
}

bool DateServices(pel3dll::ScopedChange& change, didodevo::DELSERV& services, const std::vector<uint32_t>& recs,
                  const runtime::Date& date) {
  for (const uint32_t s : recs) {
    if (!change.put(services, s, "ACTUAL", date)) return false;
  }
  return true;
}

constexpr double kAccountClosed = -2;  // LIMIT of a closed account

}  // namespace

bool TagIntoDespatch(didodevo::INVOICE& order, int64_t bits, const runtime::Date& invoiceDate,
                     const runtime::Date& today) {
  if (order.eof()) return false;
  const uint32_t at = order.recNo();
  const double number = NumOf(order, "ORDER");
  didodevo::DELIVERY items;
  didodevo::DELSERV services;
  pel2dll::ScopedChange change;
  const uint32_t head = change.lock(order, pel3dll::Rank::kHeader);
  if (!head) return false;
  const bool delivered = DateSet(order, "DELDATE");
  Held held;
  if (!HoldLines(change, items, services, number, held)) return false;
  if (!delivered) {
    for (size_t i = 0; i < held.lines.size(); ++i) {
      if (!CompleteStages(change, items, held.lines[i], invoiceDate) ||
          !DateServices(change, services, held.services[i], invoiceDate) ||
          !change.put(items, held.lines[i], "STATCURR", items.fieldGet("DESSTAT")))
        return false;
    }
  }
  (void)order.goTo(at);
  const double word =
      static_cast<double>(NotificationWord(static_cast<int64_t>(NumOf(order, "EMAILFLAG")), bits, true));
  if (!change.put(order, head, "DINDESP", today) || !change.put(order, head, "EMAILFLAG", word)) return false;
  const bool done = change.commit();
  (void)order.goTo(at);
  return done;
}

Delivery DeliverOrder(didodevo::INVOICE& order, const runtime::Date& date) {
  // Delivered as every other path delivers: the lines take their stock in
  // the same change, and whether the order may go is judged under its lock.
  const uint32_t at = order.recNo();
  didodevo::DELIVERY items;
  const OrderTag tag = TagOrderDelivered(items, order, date, false, didodevo::GETSTOCKDECREMENT());
  (void)order.goTo(at);
  switch (tag) {
    case OrderTag::kTagged:
      return Delivery::kDelivered;
    case OrderTag::kAlreadyDelivered:
      return Delivery::kAlreadyDelivered;
    case OrderTag::kNotInProduction:
      return Delivery::kNotInProduction;
    case OrderTag::kInvoiced:
      return Delivery::kInvoiced;
    case OrderTag::kHeld:
      break;
  }
  return Delivery::kHeld;
}

namespace {

// The order `order` stands on held in change and read under its lock, and
// the account that pays for it as it is held (HoldPayingAccount: never the
// client the caller's copy of the row names; null when none is on file).
// The order's record, left current, or 0 when refused.
uint32_t HoldWithAccount(pel3dll::ScopedChange& change, didodevo::INVOICE& order, didodevo::COMPANYPARENT& clients,
                         didodevo::COMPANYPARENT*& account) {
  account = nullptr;
  const uint32_t head = change.lock(order, pel3dll::Rank::kHeader);
  if (!head) return 0;
  account = HoldPayingAccount(change, order, &clients);
  if (!change || !order.goTo(head)) return 0;
  return head;
}

// The held order's invoice date put to when, its money moved on the account
// (none: null) from the date it had.
bool PutInvoiceDate(pel3dll::ScopedChange& change, didodevo::INVOICE& order, uint32_t head,
                    didodevo::COMPANYPARENT* account, const runtime::Value& when) {
  if (account != nullptr) {
    const runtime::Date from = didodevo::DateOf(order, "PRINTEDI");
    if (!change.wrote(MoveInvoiceDate(change, *account, order, from, didodevo::DateOf(when)), *account)) return false;
    (void)order.goTo(head);
  }
  return change.put(order, head, "PRINTEDI", when);
}

}  // namespace

bool SetInvoiceDate(didodevo::INVOICE& order, const runtime::Value& when) {
  if (order.eof()) return false;
  didodevo::COMPANYPARENT clients;
  pel2dll::ScopedChange change;
  didodevo::COMPANYPARENT* account = nullptr;
  const uint32_t head = HoldWithAccount(change, order, clients, account);
  if (!head || !PutInvoiceDate(change, order, head, account, when)) return false;
  return change.vouch(order, head, order.BalanceAmount()) && change.commit();
}

bool ChangeOrderDates(didodevo::INVOICE& order, DateChange kind, const runtime::Date& date) {
  if (order.eof() || !DateSet(order, "PRINTEDI")) return false;
  // The invoice's money moves with its date, on the account that pays for it.
  didodevo::COMPANYPARENT clients;
  pel2dll::ScopedChange change;
  didodevo::COMPANYPARENT* account = nullptr;
  const uint32_t head = HoldWithAccount(change, order, clients, account);
  if (!head) return false;
  // Decided on the order as held.
  (void)order.goTo(head);
  const runtime::Date from = didodevo::DateOf(order, "PRINTEDI");
  const runtime::Value when = kind == DateChange::kIntoDespatch ? order.fieldGet("DINDESP") : runtime::Value(date);
  const runtime::Date to = didodevo::DateOf(when);
  if (from.isBlank()) {
    change.abandon();
    return false;
  }
  // An order never tagged into despatch has no such date: blanking the
  // invoice's dates would make the printed invoice an open order again.
  if (kind == DateChange::kIntoDespatch && to.isBlank()) {
    change.abandon();
    pel2dll::WarningMessage(std::string(kNoIntoDespatchDateText) + runtime::NTrim(NumOf(order, "ORDER")));
    return false;
  }
  if (!PutInvoiceDate(change, order, head, account, when)) return false;
  if (kind != DateChange::kInvoice && !change.put(order, head, "DELDATE", when)) return false;
  // MoveInvoiceDate has moved the account to the order's value on its new date.
  return change.vouch(order, head, order.BalanceAmount()) && change.commit();
}

bool TransferOrder(didodevo::INVOICE& order, double clientRef, const runtime::Date& asAt, std::string* refusal) {
  if (refusal) refusal->clear();
  if (order.eof() || clientRef <= 0) return false;
  // One rule behind every door that transfers an invoice.
  if (!didodevo::CHECKSECURITY(kTransferInvoiceRight, false)) {
    if (refusal) *refusal = kAccessDeniedText;
    return false;
  }
  const std::string number = runtime::NTrim(clientRef);
  didodevo::CLIENTPARENT clients;
  (void)clients.setOrder("CLREF");
  if (!clients.seek(runtime::Value(clientRef))) {
    if (refusal) *refusal = "Client " + number + " Not Found";
    return false;
  }
  if (NumOf(clients, "LIMIT") == kAccountClosed) {
    if (refusal) *refusal = "Client " + number + " Account Closed";
    return false;
  }
  // The order goes to the new client's delivery address, area, e-mail,
  // delivery-charge flag and sales person, as if taken for it.
  static constexpr std::pair<const char*, const char*> kTaken[] = {
      {"STREET1", "DSTREET1"}, {"STREET2", "DSTREET2"},      {"SUBURB", "DSUBURB"},
      {"COUNTRY", "DCOUNTRY"}, {"POSTCODE", "DPOSTCODE"},    {"AREAREF", "POINTS"},
      {"DELCOM", "EMAIL"},     {"DELCHGFLAG", "DELCHGFLAG"}, {"PAY_NO", "PAY_NO"}};
  std::vector<std::pair<const char*, runtime::Value>> taken;
  for (const auto& [column, from] : kTaken) taken.emplace_back(column, clients.fieldGet(from));
  const auto account = [&clients](double ref) -> uint32_t {
    if (!clients.seek(runtime::Value(ref))) return 0;
    const double account = didodevo::PayingAccountRef(clients);
    if (account != ref && !clients.seek(runtime::Value(account))) return 0;
    return clients.recNo();
  };
  const uint32_t at = order.recNo();
  didodevo::DELIVERYLIST lines;
  didodevo::DELSERV services;
  didodevo::JOB contracts;
  double before = 0, after = 0, from = 0;
  {
    pel2dll::ScopedChange change;
    const uint32_t head = change.lock(order, pel3dll::Rank::kHeader);
    if (!head) return false;
    // Decided on the held order, never on the row the window showed: the
    // client it leaves is the one it has now (another workstation may have
    // transferred it meanwhile), and a payment taken meanwhile stays with
    // its client, so the invoice does too.
    if (NumOf(order, "PAID") != 0) {
      change.abandon();
      if (refusal) *refusal = kTransferPaidText;
      return false;
    }
    from = NumOf(order, "CLIENTREF");
    if (from == clientRef) {
      change.abandon();
      if (refusal) *refusal = "Invoice " + runtime::NTrim(NumOf(order, "ORDER")) + kTransferAlreadyText + number;
      return false;
    }
    // Rows allocated to it (a payment dishonoured or refunded leaves PAID at
    // 0 and its rows in place) weigh on the old account by their dates.
    didodevo::DELIVERY rows;
    const double invoice = NumOf(order, "ORDER");
    bool allocated = false;
    if (!change.reads(rows)) return false;
    if (rows.setOrder("DORDER") && rows.seek(runtime::Value(invoice)))
      for (; !allocated && !rows.eof() && NumOf(rows, "ORDER") == invoice; (void)rows.skip(1))
        allocated = !rows.deleted() && NumOf(rows, "PAYREF") != 0;
    if (!allocated && !change.walked(rows)) return false;
    if (allocated) {
      change.abandon();
      if (refusal) *refusal = kTransferAllocatedText;
      return false;
    }
    // Both accounts as the files have them now, the old one the held order's.
    const uint32_t oldAccount = account(from);
    const uint32_t newAccount = account(clientRef);
    (void)order.goTo(head);
    for (const uint32_t rec : {oldAccount, newAccount})
      if (rec != 0 && !change.lock(clients, rec, pel3dll::Rank::kBalance)) return false;
    // A contract is one client's: the order leaves it, with its money.
    if (!didodevo::MoveOrderToContract(change, order, head, lines, contracts, 0)) return false;
    // By the measure of invoicing and Balance Account, as the old account holds it.
    (void)order.goTo(head);
    before = order.BalanceAmount();
    const runtime::Date printed = didodevo::DateOf(order, "PRINTEDI");
    for (const auto& [column, value] : taken) {
      if (!change.put(order, head, column, value)) return false;
    }
    // The new client's minimum order value is the order's from now on.
    if (!change.put(order, head, "CLIENTREF", clientRef) ||
        !INVOICEBALANCE(lines, order, &services, true, false, &change) || !order.goTo(head))
      return false;
    after = order.BalanceAmount();
    // The old value leaves the old account and the new joins the new one;
    // one shared parent takes the difference.
    const std::pair<uint32_t, double> moves[] = {{oldAccount, -before}, {newAccount, after}};
    for (const auto& [rec, amount] : moves) {
      if (rec == 0) continue;  // a client gone: nothing to move
      if (!clients.goTo(rec) || !change.wrote(clients.AGEINVOICEAMOUNT(amount, printed, asAt), clients)) return false;
    }
    if (!change.vouch(order, head, after)) return false;
    // Each client's history tells of the transfer in its change: on file
    // with it or not at all.
    const std::string text = "Invoice " + runtime::NTrim(invoice) + " Transferred ";
    const didodevo::HistoryEntry told[] = {{.clientRef = from,
                                            .order = invoice,
                                            .text = text + "To Client : " + number,
                                            .amount = before,
                                            .logical = true},
                                           {.clientRef = clientRef,
                                            .order = invoice,
                                            .text = text + "From Client : " + runtime::NTrim(from),
                                            .amount = after,
                                            .logical = true}};
    // A client no longer on file is told nothing.
    didodevo::CLIENTLOOKUP client;
    (void)client.setOrder("CLREF");
    for (const didodevo::HistoryEntry& line : told)
      if (client.seek(runtime::Value(line.clientRef)) && !didodevo::HISTORYSAVEARRAY(line, change)) return false;
    if (!change.commit()) return false;
  }
  (void)order.goTo(at);
  if (const std::string now = InvoiceNowText(order, before); !now.empty()) pel2dll::InfoMessage(now);
  return true;
}

}  // namespace didodevo::orders
