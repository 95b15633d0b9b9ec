#include "didodevo/orders/item_actions.h"

#include <cmath>
#include <ctime>
#include <map>
#include <memory>
#include <set>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/client_history.h"
#include "didodevo/orders/delivery_charge.h"
#include "didodevo/orders/invoice_alteration.h"
#include "didodevo/orders/invoice_balance.h"
#include "didodevo/orders/order_account.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/production/proditem.h"
#include "didodevo/data/quotes/contract_money.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/orders/item_copy.h"
#include "didodevo/orders/order_rules.h"
#include "didodevo/orders/quote_orders.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/counters.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

namespace {

using didodevo::DELIVERYLIST;
using didodevo::DELSERV;
using didodevo::INVOICE;
using pel3dll::Rank;

bool Logic(xbase::DataServer& s, std::string_view column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isLogic() && v.logic();
}
bool DateSet(xbase::DataServer& s, std::string_view column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isDate() && !v.date().isBlank();
}
std::string Text(xbase::DataServer& s, std::string_view column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isText() ? v.text() : std::string();
}
std::string N(double n) { return runtime::NTrim(n); }

std::string TimeOfDay() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%H:%M:%S", &tm);
  return buf;
}

// The record numbers of the order's lines (all of them, whatever the
// list's index), the server's order and position given back.
std::vector<uint32_t> OrderLines(didodevo::DELIVERY& lines, double order) {
  std::vector<uint32_t> out;
  const int tag = lines.orderNumber();
  const uint32_t at = lines.recNo();
  if (lines.setOrder("DORDER") && lines.seek(runtime::Value(order))) {
    for (; !lines.eof() && Num(lines, "ORDER") == order; lines.skip(1)) out.push_back(lines.recNo());
  }
  (void)lines.setOrder(tag);
  (void)lines.goTo(at);
  return out;
}

// The record numbers of the services of the item delref.
std::vector<uint32_t> ServicesOf(DELSERV& services, double delref) {
  std::vector<uint32_t> out;
  if (delref == 0 || !services.setOrder("DELSERV")) return out;
  const std::string key = runtime::Str(delref, 8);
  if (!services.seek(runtime::Value(key), true)) return out;
  for (; !services.eof() && Num(services, "DELREF") == delref; services.skip(1)) out.push_back(services.recNo());
  return out;
}

// The item table without the limit a list puts on its order tag, for as
// long as it lives: the list's order and limit come back after.
class ScopeLifted {
 public:
  explicit ScopeLifted(didodevo::DELIVERY& lines) : lines_(lines), tag_(lines.orderNumber()), at_(lines.recNo()) {
    if (!lines_.setOrder("DORDER")) return;
    top_ = lines_.table().scope(xbase::ScopeEnd::kTop);
    bottom_ = lines_.table().scope(xbase::ScopeEnd::kBottom);
    lines_.table().clearScope();
  }
  ~ScopeLifted() {
    if (lines_.setOrder("DORDER")) {
      (void)lines_.table().setScope(xbase::ScopeEnd::kTop, top_);
      (void)lines_.table().setScope(xbase::ScopeEnd::kBottom, bottom_);
    }
    (void)lines_.setOrder(tag_);
    (void)lines_.goTo(at_);
  }
  ScopeLifted(const ScopeLifted&) = delete;
  ScopeLifted& operator=(const ScopeLifted&) = delete;

 private:
  didodevo::DELIVERY& lines_;
  int tag_;
  uint32_t at_;
  runtime::Value top_, bottom_;
};

// A reference of the record t stands on; 0 with no table or no record.
double RefOf(xbase::DataServer* t, const char* column) {
  return t != nullptr && t->isOpen() && !t->eof() ? Num(*t, column) : 0.0;
}

bool IsPaymentLine(xbase::DataServer& line) {
  return Num(line, "PAYREF") != 0 || Num(line, "TRANTYPE") == kPaymentLine;
}

}  // namespace

OrderState StateOf(INVOICE& order) {
  OrderState s;
  s.inProduction = DateSet(order, "PRINTEDC");
  s.delivered = DateSet(order, "DELDATE");
  s.invoiced = DateSet(order, "PRINTEDI");
  s.cutting = DateSet(order, "CUTDATE");
  s.despatch = DateSet(order, "DINDESP");
  s.underWay = Logic(order, "CUTFLAG");
  s.locked = Logic(order, "COMPLETED");
  s.cancelled = runtime::AllTrim(Text(order, "TAGGED")) == kCancelledMark;
  return s;
}

// --- deleting lines

char ItemDeleteLevel(const std::string& setting, bool deleteRight) {
  if (deleteRight) return '4';
  const std::string s = runtime::AllTrim(setting);
  if (s.size() == 1 && std::string("1234").find(s[0]) != std::string::npos) return s[0];
  return '1';
}

std::string ItemDeleteRefusal(char level, const OrderState& s, int module, bool orderEntryDeletes) {
  if (!orderEntryDeletes && module == kModuleOrderEntry) return "Delete Function Not Available - Contact Supervisor";
  if (level == '1' && (s.inProduction || s.delivered || s.invoiced))
    return "Order Processing Commenced - Cannot Delete";
  if (level == '2' && (s.delivered || s.invoiced)) return "Order Delivered - Cannot Delete";
  if (level == '3' && s.invoiced) return "Order Invoiced - Cannot Delete";
  return {};
}

double LinePiecesOut(DELIVERYLIST& lines) {
  if (lines.eof()) return 0;
  didodevo::PRODITEM usage;
  const uint32_t at = lines.recNo();
  const double out = LineStock::PiecesOut(usage, Num(lines, "DELREF"));
  (void)lines.goTo(at);
  return out;
}

bool DELETEORDERITEM(INVOICE& order, didodevo::COMPANYPARENT* client, DELSERV& services, DELIVERYLIST& lines,
                     bool returnStock) {
  if (lines.eof()) return false;
  if (IsPaymentLine(lines)) {
    pel2dll::WarningMessage(kPaymentLineText);
    return false;
  }
  const uint32_t line = lines.recNo();
  const double delref = Num(lines, "DELREF");
  const double productRef = Num(lines, "PRODUCTREF");
  const double pieces = Num(lines, "PIECES");
  const double jobRef = Num(lines, "JOBREF");
  const std::string size = lines.SIZESTRING();
  const std::string stock = lines.SHOWSTOCK();
  const bool inProduction = DateSet(order, "PRINTEDC");
  const double prevBal = Num(order, "PREVBAL");
  const double cost = Num(order, "COST");

  pel2dll::ScopedChange change;
  change.setRefusalText("Cannot Delete Services - Lock Failure - Please Try Again");
  std::vector<uint32_t> held;
  for (uint32_t s : ServicesOf(services, delref)) held.push_back(change.lock(services, s, Rank::kDetail));
  if (!change) return false;
  change.setRefusalText({});
  (void)lines.goTo(line);
  (void)change.lock(lines, line, Rank::kItem);
  const uint32_t head = change.lock(order, Rank::kHeader);
  // What the line takes off comes off the account that pays for the order
  // as it stands now (another workstation may have moved it since the
  // window read its client).
  didodevo::COMPANYPARENT* account = head != 0 ? HoldPayingAccount(change, order, client) : nullptr;
  if (!change) return false;
  // What the line's own usage records show out, read under its lock.
  LineStock back;
  if (returnStock && !back.HoldReturn(change, lines, line)) return false;
  // Read as held: the order's value as the account holds it, by the measure
  // of booking and invoicing.
  (void)order.goTo(head);
  const double before = order.BalanceAmount();
  for (uint32_t s : held) change.deleteRecord(services, s);
  change.deleteRecord(lines, line);
  if (!change) return false;
  if (!INVOICEBALANCE(lines, order, &services, true, false, &change)) {
    change.abandon();
    return false;
  }
  // Off booked while the order is not invoiced; off the invoice, on the
  // current or aged figure its date put it in, once it is.
  (void)FollowOrderValue(change, order, head, before, account);
  if (!back.Write(change)) return false;
  // The hidden line telling what went is the deletion's: on file with it or
  // not at all.
  if (inProduction && prevBal > cost) {
    didodevo::HistoryEntry told;
    told.clientRef = RefOf(client, "CLIENTREF");
    (void)order.goTo(head);
    told.order = Num(order, "ORDER");
    told.text = "Original Debit : " + N(prevBal) + " ; Current Debit : " + N(cost) +
                "; Deleted Product Ref : " + N(productRef) + "\r\n" + N(pieces) + " of " + size + " " + stock;
    told.logical = true;
    told.delref = delref;
    told.jobref = jobRef;
    told.hidden = true;
    if (!didodevo::HISTORYSAVEARRAY(told, change)) return false;
  }
  return change.commit();
}

// --- cancelling

std::string CancelRefusal(double order, const OrderState& s) {
  if (s.cancelled) return "Order : " + N(order) + " Already Cancelled";
  if (s.invoiced) return "Order : " + N(order) + " Already Invoiced - Cannot Cancel - Issue Credit Note";
  if (s.inProduction) return "Order : " + N(order) + " Already In Production - Cannot Delete Items And Cancel";
  return {};
}

namespace {

std::string Dollars(double v) { return "$" + runtime::AllTrim(runtime::Str(v, 12, 2)); }

// The quote's delivery charge that the cancelled order (held at head) carried
// goes onto another live order of the quote in change: the first one that
// may still change (not invoiced, not locked, not excluded from delivery
// charges), each read as held. What became of it, for the user; empty when
// the order came from no quote.
std::string MoveQuoteCharge(pel3dll::ScopedChange& change, INVOICE& order, uint32_t head, double charge,
                            didodevo::COMPANYPARENT* account, std::vector<std::unique_ptr<OrderValueMove>>& moves,
                            INVOICE& others, DELIVERYLIST& otherLines, DELSERV& services) {
  (void)order.goTo(head);
  const double quote = QuoteOfOrder(Text(order, "CUSTORDNO"));
  if (quote == 0) return {};
  std::vector<double> live;
  for (const uint32_t rec : QuoteOrderRecords(others, quote)) {
    (void)others.goTo(rec);
    if (Num(others, "ORDER") == Num(order, "ORDER") || !OrderLives(others)) continue;
    // Through the account table the change holds already: the same client's
    // record is granted again, never refused as another workstation's.
    moves.push_back(std::make_unique<OrderValueMove>(change, others, account));
    const uint32_t at = moves.back()->head();
    if (at == 0 || !change) return {};
    (void)others.goTo(at);
    // Judged as held: cancelled or printed meanwhile.
    if (!OrderLives(others)) continue;
    const OrderState state = StateOf(others);
    if (state.invoiced || state.locked || Logic(others, "DELCHGFLAG")) {
      live.push_back(Num(others, "ORDER"));
      continue;
    }
    if (CarriesQuoteCharge(others)) return {};  // charged there already
    if (!change.put(others, at, "DELIVCHG", charge) ||
        !INVOICEBALANCE(otherLines, others, &services, true, false, &change) || !moves.back()->Settle())
      return {};
    return "Delivery Charge Of Quote " + N(quote) + " : " + Dollars(charge) + " Now On Order " +
           N(Num(others, "ORDER"));
  }
  if (live.empty()) return {};
  return "Delivery Charge Of Quote " + N(quote) + " : " + Dollars(charge) + " Now On No Order - Order " +
         N(live.front()) + " Cannot Take It (Invoiced Or Locked)";
}

}  // namespace

CancelOutcome CancelOrder(INVOICE& order, didodevo::COMPANYPARENT* client, DELIVERYLIST& lines) {
  CancelOutcome out;
  if (order.eof()) return out;
  const double number = Num(order, "ORDER");
  DELSERV services;
  INVOICE others;
  DELIVERYLIST otherLines;
  std::vector<std::unique_ptr<OrderValueMove>> moves;
  LineStock back;
  // The goods lines, their services and stock, the mark, the delivery
  // charge and the accounts are one change: a kill or a refusal leaves the
  // order as it was or cancelled whole.
  pel2dll::ScopedChange change;
  OrderValueMove move(change, order, client);
  const uint32_t head = move.head();
  if (head == 0 || !change) return out;
  // Judged on the order as held: cancelled, printed or into production
  // elsewhere meanwhile.
  (void)order.goTo(head);
  out.refusal = CancelRefusal(number, StateOf(order));
  if (!out.refusal.empty()) {
    change.abandon();
    pel2dll::WarningMessage(out.refusal);
    return out;
  }
  change.setRefusalText("Order : " + N(number) + " Not Cancelled - Item(s) In Use - Please Try Again");
  // Whatever left stock comes back without a question: the goods never
  // went out to the client.
  std::vector<uint32_t> goods, held;
  {
    ScopeLifted all(lines);
    for (const uint32_t rec : OrderLines(lines, number)) {
      if (!lines.goTo(rec) || lines.eof() || lines.deleted() || IsPaymentLine(lines)) continue;
      if (change.lock(lines, rec, Rank::kItem) == 0) break;
      // Read as held: moved or deleted meanwhile.
      if (lines.deleted() || Num(lines, "ORDER") != number || IsPaymentLine(lines)) continue;
      for (const uint32_t s : ServicesOf(services, Num(lines, "DELREF")))
        held.push_back(change.lock(services, s, Rank::kDetail));
      if (!change || !back.HoldReturn(change, lines, rec)) break;
      goods.push_back(rec);
    }
  }
  if (!change) {
    for (const uint32_t rec : OrderLines(lines, number))
      if (lines.goTo(rec) && !lines.eof() && !lines.deleted() && !IsPaymentLine(lines)) ++out.left;
    return out;
  }
  change.setRefusalText({});
  for (const uint32_t s : held) (void)change.deleteRecord(services, s);
  for (const uint32_t rec : goods) (void)change.deleteRecord(lines, rec);
  (void)order.goTo(head);
  // Nothing is delivered now: no charge for delivery, nor its tax. A
  // quote's charge goes to another live order of the quote.
  const double charge = runtime::Round(Num(order, "DELIVCHG"), 2);
  std::string moved;
  if (change.put(order, head, "TAGGED", runtime::Value(std::string(kCancelledMark))) &&
      (charge == 0 || change.put(order, head, "DELIVCHG", 0.0))) {
    ScopeLifted all(lines);
    if (INVOICEBALANCE(lines, order, &services, true, false, &change) && back.Write(change) && move.Settle() &&
        charge != 0)
      moved = MoveQuoteCharge(change, order, head, charge, move.account(), moves, others, otherLines, services);
  }
  if (!change) return out;
  // The cancel's history line is written in its change: on file with the
  // cancelled order or not at all.
  (void)order.goTo(head);
  didodevo::HistoryEntry told;
  told.clientRef = RefOf(client, "CLIENTREF");
  told.order = number;
  told.text = "Order Cancelled : " + runtime::DTOC(runtime::Date::Today()) + " : " + TimeOfDay();
  told.logical = true;
  told.jobref = Num(order, "JOBREF");
  if (!didodevo::HISTORYSAVEARRAY(told, change) || !change.commit()) return out;
  out.deleted = static_cast<int>(goods.size());
  out.marked = true;
  (void)order.goTo(head);
  if (!moved.empty()) pel2dll::InfoMessage(moved);
  return out;
}

// --- re-scheduling

std::string RescheduleRefusal(const OrderState& s) {
  if (!s.inProduction)
    return "Cutting Ticket Not Yet Printed.  Modify The To Be Delivered Date And Print The Cutting Ticket.";
  if (s.underWay || s.despatch || s.delivered) return "Production Commenced - Dates Cannot Be Modified";
  return {};
}

std::optional<runtime::Date> LatestLineDate(const std::vector<runtime::Date>& lineDates) {
  std::optional<runtime::Date> latest;
  for (const runtime::Date& d : lineDates) {
    if (d.isBlank()) continue;
    if (!latest || *latest < d) latest = d;
  }
  return latest;
}

int64_t DateChangeNoticeBits(int64_t clientWants) { return clientWants & (0x2000 | 0x4000); }

RescheduleOutcome RescheduleOrder(INVOICE& order, didodevo::CLIENTLOOKUP* client, DELIVERYLIST& lines) {
  const auto schedule = gui::Services::shell().find(kLineScheduler);
  // Lines another workstation held in an earlier try: they keep their
  // schedule.
  std::set<uint32_t> left;
  for (;;) {
    RescheduleOutcome out;
    DELSERV services;
    pel2dll::ScopedChange change;
    const uint32_t head = change.lock(order, Rank::kHeader);
    if (!change) return out;
    out.held = true;
    std::vector<runtime::Date> dates;
    bool again = false;
    for (uint32_t rec : OrderLines(lines, Num(order, "ORDER"))) {
      if (left.count(rec) != 0 || !schedule || !lines.goTo(rec) || lines.eof()) continue;
      runtime::Date d;
      if (change.lock(lines, rec, Rank::kItem) != 0) d = schedule(change, lines, services, order);
      if (!change) {
        again = change.failure().code() == xbase::Code::kLocked;
        if (again) left.insert(rec);
        break;
      }
      dates.push_back(d);
      ++out.scheduled;
    }
    if (again) continue;
    if (!change) return {.held = true};
    (void)order.goTo(head);
    const std::optional<runtime::Date> latest = LatestLineDate(dates);
    const runtime::Value est = order.fieldGet("ESTDEL");
    if (latest && !(est.isDate() && est.date() == *latest)) {
      change.put(order, head, "ESTDEL", runtime::Value(*latest));
      const int64_t bits = client && !client->eof() ? DateChangeNoticeBits(client->SENDMESSDCH()) : 0;
      if (bits != 0) change.wrote(order.SETEMAILFLAG(bits), order);
      out.dateChanged = true;
    }
    if (!change.commit()) return {.held = true};
    return out;
  }
}

// --- copying and moving

namespace {

// The header copy of the change: a new order numbered from GLASS, its
// state, dates and money those of an order just entered.
int64_t NewHeader(pel3dll::ScopedChange& change, didodevo::GLASS& glass, INVOICE& source, INVOICE& target, int priority,
                  const std::string& custOrdNo) {
  (void)change.lock(glass, Rank::kBalance);
  const uint32_t rec = change.append(target, Rank::kHeader);
  if (!change) return 0;
  std::string refusal;
  const int64_t number = pel3dll::GetNextReference(glass, "INVOICE", &refusal);
  if (number == 0) {
    change.fail(xbase::Status::Error(refusal));
    return 0;
  }
  (void)source.goTo(source.recNo());
  if (!items::ITEMSAVEHEADER(change, target, rec, source, priority, "ORDER", number, "INVDATE",
                             runtime::Date::Today()) ||
      !items::ResetCopiedHeader(change, target, rec))
    return 0;
  change.put(target, rec, "TAGGED", runtime::Value(std::string()));
  change.put(target, rec, "CUSTORDNO", runtime::Value(runtime::Left(custOrdNo, 30)));
  change.put(target, rec, "USERID", runtime::Value(CurrentUserId()));
  return change ? number : 0;
}

int PriorityOf(didodevo::COMPANYPARENT* client, INVOICE& source) {
  if (client && !client->eof()) return static_cast<int>(Num(*client, "PRIORITY"));
  return static_cast<int>(Num(source, "PRIORITY"));
}

}  // namespace

int64_t CopyOrder(INVOICE& source, DELIVERYLIST& lines, didodevo::COMPANYPARENT* client) {
  if (source.eof()) return 0;
  const double from = Num(source, "ORDER");
  // The lines shown, in the list's index.
  std::vector<uint32_t> recs;
  {
    const uint32_t at = lines.recNo();
    for (bool more = lines.goTop(); more && !lines.eof(); more = lines.skip(1)) {
      if (Num(lines, "ORDER") == from) recs.push_back(lines.recNo());
    }
    (void)lines.goTo(at);
  }
  const items::OrderCopy copy = items::CopyOrder(from, client, PriorityOf(client, source), CurrentUserId(),
                                                 runtime::Date::Today(), std::nullopt, recs);
  if (!copy.ok) {
    pel2dll::WarningMessage(copy.message);
    return 0;
  }
  return copy.order;
}

std::string TransferRefusal(double source, double recipient, bool found, double sourceClient, double recipientClient,
                            const OrderState& r) {
  const std::string n = N(recipient);
  if (recipient == source) return "Invoice : " + n + " Is This Invoice - Cannot Transfer";
  if (!found) return "Invoice : " + n + " Not Found - Cannot Transfer";
  if (recipientClient != sourceClient) return "Invoice : " + n + " Is For Another Client - Cannot Transfer";
  if (r.invoiced) return "Invoice : " + n + " Already Invoiced - Cannot Transfer";
  if (r.locked) return "Invoice : " + n + " Is Locked - Cannot Transfer";
  return {};
}

namespace {

// What lines moving between orders change in each contract's figures: the
// credit of the payment rows that left or joined it, and the gross of its
// invoiced orders (ContractGross) before and after.
class ContractShift {
 public:
  // jobs: kept by the caller for as long as its change.
  explicit ContractShift(didodevo::JOB& jobs) : jobs_(jobs) {}
  // Holds contract job before the first write; false when refused.
  bool Hold(pel3dll::ScopedChange& change, double job) {
    (void)didodevo::HoldContract(change, jobs_, job);
    return change.ok();
  }
  // The order's gross in contract job: sign -1 before the move, 1 after.
  void Order(double job, double gross, int sign) {
    if (job != 0) figures_[job].gross += sign * gross;
  }
  void Credit(double job, double credit) {
    if (job != 0) figures_[job].credit += credit;
  }
  // Holds each contract that moved and writes its CREDIT and BAL; a
  // contract not on file is not written. False when refused.
  bool Write(pel3dll::ScopedChange& change) {
    for (const auto& [job, f] : figures_) {
      const double credit = runtime::Round(f.credit, 2), gross = runtime::Round(f.gross, 2);
      if (credit == 0 && gross == 0) continue;
      const uint32_t rec = didodevo::HoldContract(change, jobs_, job);
      if (!change) return false;
      if (rec == 0 || !jobs_.goTo(rec)) continue;
      if (!change.put(jobs_, rec, "CREDIT", runtime::Value(runtime::Round(Num(jobs_, "CREDIT") + credit, 2))) ||
          !change.put(jobs_, rec, "BAL", runtime::Value(runtime::Round(Num(jobs_, "BAL") + gross - credit, 2))))
        return false;
    }
    return change.ok();
  }

 private:
  struct Figures {
    double gross = 0, credit = 0;
  };
  std::map<double, Figures> figures_;
  didodevo::JOB& jobs_;
};

}  // namespace

int64_t TransferItems(INVOICE& source, DELIVERYLIST& lines, const std::vector<uint32_t>& recnos, double recipient,
                      ChargeChange* charge) {
  if (source.eof()) return 0;
  if (recnos.empty()) {
    pel2dll::WarningMessage(kNoItemsToTransferText);
    return 0;
  }
  const double from = Num(source, "ORDER");
  INVOICE target;
  didodevo::GLASS glass;
  didodevo::JOB jobs;
  (void)glass.goTop();
  pel2dll::ScopedChange change;
  // Both orders' values move the account that pays for them (one client).
  OrderValueMove move(change, source, nullptr);
  if (!change) return 0;
  // The source as held: a printed invoice gives its lines up only to a user
  // the post-printing right allows, a locked order never.
  if (!MayAlterOrder(change, source, move.head())) return 0;
  if (StateOf(source).locked) {
    pel2dll::WarningMessage("Invoice : " + N(from) + " Is Locked - Cannot Transfer");
    return 0;
  }
  int64_t number = 0;
  if (recipient == 0) {
    number =
        NewHeader(change, glass, source, target, static_cast<int>(Num(source, "PRIORITY")), "Transfer From " + N(from));
    if (number == 0 || !move.Also(target)) return 0;
  } else {
    const bool found = target.setOrder("IORDER") && target.seek(runtime::Value(recipient));
    const std::string refusal =
        TransferRefusal(from, recipient, found, Num(source, "CLIENTREF"), found ? Num(target, "CLIENTREF") : 0,
                        found ? StateOf(target) : OrderState{});
    if (!refusal.empty()) {
      pel2dll::WarningMessage(refusal);
      return 0;
    }
    if (!move.Also(target)) return 0;
    // Judged again on the recipient as held: printed or locked meanwhile.
    const std::string held =
        TransferRefusal(from, recipient, true, Num(source, "CLIENTREF"), Num(target, "CLIENTREF"), StateOf(target));
    if (!held.empty()) {
      pel2dll::WarningMessage(held);
      return 0;
    }
    number = static_cast<int64_t>(recipient);
  }
  // A remake (NCRREF) charges its client nothing: a line crossing between
  // a remake and a charged order changes what the client pays for it.
  const bool fromRemake = Num(source, "NCRREF") != 0;
  const bool toRemake = recipient == 0 ? fromRemake : Num(target, "NCRREF") != 0;
  // A line takes its contract with its order: its JOBREF becomes the
  // recipient's, and each contract's figures follow what left or joined it.
  const double toJob = Num(target, "JOBREF");
  ContractShift contracts(jobs);
  if (!contracts.Hold(change, Num(source, "JOBREF")) || !contracts.Hold(change, toJob)) return 0;
  contracts.Order(Num(source, "JOBREF"), ContractGross(source), -1);
  contracts.Order(toJob, ContractGross(target), -1);
  double crossed = 0;
  int moved = 0;
  for (uint32_t rec : recnos) {
    if (!lines.goTo(rec) || lines.eof()) continue;
    // Judged under the line's lock: a line moved off the order meanwhile stays where it is.
    if (!change.lock(lines, rec, Rank::kItem) || Num(lines, "ORDER") != from) continue;
    crossed += Num(lines, "DEBIT");
    if (const double job = Num(lines, "JOBREF"); job != toJob && Num(lines, "PAYREF") != 0) {
      contracts.Credit(job, -Num(lines, "CREDIT"));
      contracts.Credit(toJob, Num(lines, "CREDIT"));
    }
    change.put(lines, rec, "ORDER", runtime::Value(static_cast<double>(number)));
    change.put(lines, rec, "JOBREF", runtime::Value(toJob));
    ++moved;
  }
  if (!change) return 0;
  if (moved == 0) {
    change.abandon();
    pel2dll::WarningMessage(kNoItemsToTransferText);
    return 0;
  }
  DELSERV services;
  {
    // The recipient's lines lie outside the list's order.
    ScopeLifted all(lines);
    if (!INVOICEBALANCE(lines, source, &services, true, false, &change)) return 0;
    if (!INVOICEBALANCE(lines, target, &services, true, false, &change)) return 0;
  }
  contracts.Order(Num(source, "JOBREF"), ContractGross(source), 1);
  contracts.Order(toJob, ContractGross(target), 1);
  if (!move.Settle() || !contracts.Write(change) || !change.commit()) return 0;
  if (charge && fromRemake != toRemake) {
    *charge = {};
    (fromRemake ? charge->nowCharged : charge->nowFree) = runtime::Round(crossed, 2);
  }
  return number;
}

std::string TransferredText(int64_t recipient, const ChargeChange& charge) {
  const auto dollars = [](double v) { return "$" + runtime::AllTrim(runtime::Str(v, 12, 2)); };
  std::string text = "Item(s) Transferred - Recipient Invoice : " + N(static_cast<double>(recipient)) + " Balanced.";
  if (charge.nowCharged != 0)
    text += " Free NCR Remake Item(s) Now Charged To The Client : " + dollars(charge.nowCharged) + ".";
  if (charge.nowFree != 0) text += " Item(s) Now On An NCR Remake - Not Charged : " + dollars(charge.nowFree) + ".";
  return text;
}

// --- transfer to a purchase order

std::optional<double> SupplierFraction(bool useFlag, double percent) {
  if (!useFlag || percent <= 0) return std::nullopt;
  return percent / 100.0;
}

double SupplierValue(double value, std::optional<double> fraction) {
  return fraction ? runtime::Round(value * *fraction, 2) : value;
}

std::vector<uint32_t> LinesNotYetTransferred(didodevo::DELIVERY& lines, const std::vector<uint32_t>& recnos,
                                             const std::set<double>& onPurchase) {
  std::vector<uint32_t> out;
  std::set<double> taken = onPurchase;
  for (uint32_t rec : recnos) {
    if (!lines.goTo(rec) || lines.eof()) continue;
    const double delref = Num(lines, "DELREF");
    if (delref == 0 || !taken.insert(delref).second) continue;
    out.push_back(rec);
  }
  return out;
}

}  // namespace didodevo::orders
