#include "didodevo/orders/invoice_balance.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/money.h"
#include "didodevo/business/app_getters.h"
#include "didodevo/orders/order_account.h"
#include "helpers/pel2dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

using runtime::Round;

OrderRates CurrentOrderRates() { return {GSTRATE(), CurrentSettings().AINVMIN}; }

int GlassKindBit(int ntype, int igu, bool laminated) {
  if (ntype == 5) return 8;
  if (igu != 0) return 2;
  if (laminated) return 4;
  return 1;
}

double IFEMPTYNUM(double a, double b) { return a != 0 ? a : b; }

double OrderMinimum(bool excluded, double clientMinimum, int kindBits, const std::array<double, 4>& minimums) {
  if (excluded) return 0;
  return IFEMPTYNUM(clientMinimum, InvoiceMinimum(kindBits, minimums));
}

namespace {

constexpr char kLockFailed[] = "Unable To Lock Item Record - Invoice Balance Failed - Please Try Again";

// Amounts compared as stored: to the cent.
bool SameCents(double a, double b) { return Round(a, 2) == Round(b, 2); }

struct LinePlan {
  uint32_t recno = 0;
  double nett = 0, services = 0, cost = 0, discount = 0;
  int olength = 0, owidth = 0;
  bool zeroRate = false;  // priced by its services alone: no stock item, no unit price
};

struct Pass {
  double goods = 0, payments = 0;
  int bits = 0;
  std::vector<LinePlan> rewrite;
  std::string unread;  // a walk of the lines or their services failed: why
};

// The services of the current line: their COST, OLENGTH and OWIDTH summed.
// False when the walk of them failed (WalkFailureText says why).
bool SumServices(DELSERV* services, double delref, double* cost, int* olength, int* owidth) {
  *cost = 0;
  *olength = *owidth = 0;
  if (services == nullptr || !services->isOpen() || delref == 0) return true;
  if (!services->setOrder("DELSERV")) return false;
  const std::string key = runtime::Str(delref, 8);
  if (!services->seek(runtime::Value(key), true)) return pel3dll::WalkFailureText(*services).empty();
  for (; !services->eof() && services->fieldGet("DELREF").number() == delref; (void)services->skip(1)) {
    if (services->deleted()) continue;
    *cost += services->fieldGet("COST").number();
    *olength += Int(*services, "OLENGTH");
    *owidth += Int(*services, "OWIDTH");
  }
  return pel3dll::WalkFailureText(*services).empty();
}

// The current line's part in its order's re-total: a goods line that is
// not a remake its debit (re-priced when its stored amounts are stale, and
// then planned for re-writing), a payment line its credit, a goods line its
// kind of glass. A deleted line has none, whether or not this process hides
// deleted rows (the portal and the tools run without the desktop's
// start-up).
struct LineRead {
  LineShare share;
  std::optional<LinePlan> rewrite;
  std::string unread;  // the services could not be read: why
};

LineRead ReadLine(DELIVERYLIST& lines, DELSERV* services) {
  LineRead r;
  if (lines.deleted()) return r;
  if (lines.fieldGet("PAYREF").number() != 0) {
    r.share.payments = lines.fieldGet("CREDIT").number();
    return r;
  }
  const int trantype = Int(lines, "TRANTYPE");
  if (trantype != kOrderGoods && trantype != kContractGoods) return r;
  if (lines.fieldGet("REBATCH").number() == 0) {
    LinePlan l;
    l.recno = lines.recNo();
    if (!SumServices(services, lines.fieldGet("DELREF").number(), &l.services, &l.olength, &l.owidth)) {
      r.unread = pel3dll::WalkFailureText(*services);
      if (r.unread.empty()) r.unread = services->status().message();
      return r;
    }
    l.services = Round(l.services, 2);
    l.cost = lines.fieldGet("COST").number();
    l.discount = lines.fieldGet("DISCOUNT").number();
    // Priced by its services alone is a kind of line: no stock item and
    // no unit price.
    l.zeroRate = lines.fieldGet("PRODUCTREF").number() == 0 && l.cost == 0;
    if (l.zeroRate) l.discount = 0;
    l.nett = ItemNett(lines.fieldGet("METRES").number(), l.cost, l.discount);
    double debit = lines.fieldGet("DEBIT").number();
    if (!SameCents(l.nett, lines.fieldGet("NETT").number()) ||
        !SameCents(l.services, lines.fieldGet("SERVICES").number()) || l.olength != Int(lines, "OLENGTH") ||
        l.owidth != Int(lines, "OWIDTH") || (l.zeroRate && l.discount != lines.fieldGet("DISCOUNT").number())) {
      debit = l.nett + l.services;
      r.rewrite = l;
    }
    r.share.goods = debit;
  }
  r.share.bit = GlassKindBit(Int(lines, "NTYPE"), Int(lines, "IGU"), lines.DETECTLAMI());
  return r;
}

// One read of the order's lines: the totals as they would be with every
// stale goods line re-priced, and the lines to re-price.
Pass Scan(DELIVERYLIST& lines, DELSERV* services, double order) {
  Pass p;
  if (!lines.seek(runtime::Value(order))) {
    p.unread = pel3dll::WalkFailureText(lines);
    return p;
  }
  for (; !lines.eof() && lines.fieldGet("ORDER").number() == order; (void)lines.skip(1)) {
    const LineRead r = ReadLine(lines, services);
    if (!r.unread.empty()) {
      p.unread = r.unread;
      return p;
    }
    p.goods += r.share.goods;
    p.payments += r.share.payments;
    p.bits |= r.share.bit;
    if (r.rewrite) p.rewrite.push_back(*r.rewrite);
  }
  p.unread = pel3dll::WalkFailureText(lines);
  return p;
}

bool WriteLine(DELIVERYLIST& lines, const LinePlan& l) {
  if (!lines.goTo(l.recno)) return false;
  if (l.zeroRate && !lines.fieldPut("DISCOUNT", 0.0)) return false;
  return lines.REBALANCE(l.nett, 0, l.services) && lines.fieldPut("OLENGTH", static_cast<double>(l.olength)) &&
         lines.fieldPut("OWIDTH", static_cast<double>(l.owidth));
}

bool LineFits(DELIVERYLIST& lines, const LinePlan& l) {
  return FitsColumn(lines, "NETT", l.nett) && FitsColumn(lines, "SERVICES", l.services) &&
         FitsColumn(lines, "DEBIT", l.nett + l.services) && FitsColumn(lines, "OLENGTH", l.olength) &&
         FitsColumn(lines, "OWIDTH", l.owidth);
}

bool HeaderFits(INVOICE& h, const HeaderMoney& m) {
  return FitsColumn(h, "COST", m.cost) && FitsColumn(h, "ROUNDING", m.rounding) &&
         FitsColumn(h, "PREVBAL", m.prevbal) && FitsColumn(h, "STAX", m.stax) && FitsColumn(h, "PAID", m.paid) &&
         FitsColumn(h, "BAL", m.bal);
}

// The header's totals from one pass over the lines, and the stale lines
// re-priced: nothing is written unless everything fits its column.
bool Settle(pel3dll::ScopedChange& change, const OrderRates& rates, DELIVERYLIST& lines, INVOICE& header,
            double clientMinimum, bool force, uint32_t head, double order, const Pass& pass) {
  const double minimum = OrderMinimum(header.fieldGet("INVMINBP").logic(), clientMinimum, pass.bits, rates.minimums);
  const bool retotal = force || !SameCents(pass.goods, header.fieldGet("COST").number()) ||
                       !SameCents(pass.payments, header.fieldGet("PAID").number());
  HeaderMoney money = header.ReadMoney();
  if (retotal) SetBalance(money, pass.goods, pass.payments, rates.taxRate, minimum);

  // Nothing is written unless everything fits its column.
  bool fits = retotal ? HeaderFits(header, money) : true;
  for (const LinePlan& l : pass.rewrite) fits = fits && LineFits(lines, l);
  if (!fits) {
    change.fail({xbase::Code::kOverflow, "Order " + runtime::NTrim(order) +
                                             " - Invoice Balance Failed : an amount is too large for its column"});
    return false;
  }
  const std::string failed = "Order " + runtime::NTrim(order) + " - Invoice Balance Failed : ";
  for (const LinePlan& l : pass.rewrite) {
    if (!WriteLine(lines, l)) {
      change.fail({lines.status().code(), failed + lines.status().message()});
      return false;
    }
  }
  if (!(header.goTo(head) && header.fieldPut("INVMIN", static_cast<double>(pass.bits)) &&
        (!retotal || header.WriteMoney(money)))) {
    change.fail({header.status().code(), failed + header.status().message()});
    return false;
  }
  return change.commit();
}

// The whole order re-totalled in change; the client's minimum read once the
// header is held, unless the caller read it so already.
bool BalanceWhole(pel3dll::ScopedChange& change, const OrderRates& rates, DELIVERYLIST& lines, INVOICE& header,
                  DELSERV* services, std::optional<double> clientMinimum, bool force, CLIENT* client = nullptr);

}  // namespace

bool ClientMinimumOf(pel3dll::ScopedChange& change, INVOICE& header, double* minimum, CLIENT* held) {
  *minimum = 0;
  const double ref = header.fieldGet("CLIENTREF").number();
  if (ref == 0) return change.ok();
  // The caller's client file standing on the order's client: that row read
  // again from the file, so a save of each item opens no client file.
  if (held != nullptr && held->isOpen() && !held->eof() && held->fieldGet("CLIENTREF").number() == ref) {
    if (!change.reads(*held)) return false;
    if (held->goTo(held->recNo()) && !held->eof() && held->fieldGet("CLIENTREF").number() == ref) {
      *minimum = held->fieldGet("MINORDVAL").number();
      return change.walked(*held);
    }
    if (!change.walked(*held)) return false;
  }
  didodevo::CLIENT clients;
  if (!change.reads(clients)) return false;
  if (!clients.isOpen()) return true;  // a folder without a client file
  if (!clients.setOrder("CLREF")) {
    change.fail({xbase::Code::kCorrupt, "Order " + runtime::NTrim(header.fieldGet("ORDER").number()) +
                                            " - Invoice Balance Failed : " + clients.status().message()});
    return false;
  }
  if (clients.seek(runtime::Value(ref)) && !clients.eof() && clients.fieldGet("CLIENTREF").number() == ref)
    *minimum = clients.fieldGet("MINORDVAL").number();
  return change.walked(clients);
}

bool INVOICEBALANCE(DELIVERYLIST& lines, INVOICE& header, DELSERV* services, bool force, bool /*flag*/,
                    pel3dll::ScopedChange* within, CLIENT* client) {
  return InvoiceBalanceWith(CurrentOrderRates(), lines, header, services, force, within, client);
}

bool InvoiceBalanceWith(const OrderRates& rates, DELIVERYLIST& lines, INVOICE& header, DELSERV* services, bool force,
                        pel3dll::ScopedChange* within, CLIENT* client) {
  if (header.fieldGet("COMPLETED").logic() && !force) return true;
  pel2dll::ScopedChange change(within);
  // A re-total of its own moves the order's paying account by what it moved
  // the order's value; a caller's change moves it itself.
  std::optional<OrderValueMove> move;
  if (within == nullptr) {
    change.setRefusalText(kLockFailed);
    move.emplace(change, header, nullptr);
    if (move->head() == 0 || !change) return false;
  }
  return BalanceWhole(change, rates, lines, header, services, std::nullopt, force, client) &&
         (!move || move->Settle()) && change.commit();
}

namespace {

bool BalanceWhole(pel3dll::ScopedChange& outer, const OrderRates& rates, DELIVERYLIST& lines, INVOICE& header,
                  DELSERV* services, std::optional<double> clientMinimum, bool force, CLIENT* client) {
  const uint32_t recno = lines.recNo();
  const int previousOrder = lines.orderNumber();
  auto restore = [&] {
    (void)lines.setOrder(previousOrder);
    (void)lines.goTo(recno);
  };
  struct Place {
    std::function<void()> back;
    ~Place() { back(); }
  } place{restore};
  pel2dll::ScopedChange change(&outer);
  change.setRefusalText(kLockFailed);
  // An order's lines or services that cannot be read are never taken for
  // none: its totals would be written without them.
  if (!change.reads(lines) || (services != nullptr && !change.reads(*services))) return false;
  if (!lines.setOrder("DORDER")) {
    change.fail({xbase::Code::kNotFound, kLockFailed});
    return false;
  }
  const double order = header.fieldGet("ORDER").number();
  const uint32_t head = change.lock(header, pel3dll::Rank::kHeader);
  if (head != 0 && !clientMinimum) {
    double own = 0;
    if (!ClientMinimumOf(change, header, &own, client)) return false;
    clientMinimum = own;
  }

  // Lock every line to re-price, then read again under the locks: a line
  // changed in between is found stale now and locked too.
  Pass pass;
  for (int round = 0; head != 0; ++round) {
    pass = Scan(lines, services, order);
    if (!pass.unread.empty()) {
      change.fail(
          {xbase::Code::kCorrupt, "Order " + runtime::NTrim(order) + " - Invoice Balance Failed : " + pass.unread});
      return false;
    }
    bool allHeld = true;
    for (const LinePlan& l : pass.rewrite) {
      if (change.holds(lines, l.recno)) continue;
      allHeld = false;
      if (change.lock(lines, l.recno, pel3dll::Rank::kItem) == 0) return false;
    }
    if (allHeld) break;
    if (round == 3) {  // still moving under us: try again later
      change.fail({xbase::Code::kLocked, kLockFailed});
      return false;
    }
  }
  if (!change) return false;

  return Settle(change, rates, lines, header, clientMinimum.value_or(0), force, head, order, pass);
}

}  // namespace

LineShare StoredShare(DELIVERYLIST& lines, double order) {
  LineShare share;
  if (lines.eof() || lines.deleted() || lines.fieldGet("ORDER").number() != order) return share;
  if (lines.fieldGet("PAYREF").number() != 0) {
    share.payments = lines.fieldGet("CREDIT").number();
    return share;
  }
  const int trantype = Int(lines, "TRANTYPE");
  if (trantype != kOrderGoods && trantype != kContractGoods) return share;
  if (lines.fieldGet("REBATCH").number() == 0) share.goods = lines.fieldGet("DEBIT").number();
  share.bit = GlassKindBit(Int(lines, "NTYPE"), Int(lines, "IGU"), lines.DETECTLAMI());
  return share;
}

bool InvoiceBalanceAfter(const OrderRates& rates, DELIVERYLIST& lines, INVOICE& header, DELSERV* services,
                         const std::vector<ChangedLine>& changed, pel3dll::ScopedChange* within, CLIENT* client) {
  if (header.fieldGet("COMPLETED").logic()) return true;
  const uint32_t recno = lines.recNo();
  struct Place {
    DELIVERYLIST& lines;
    uint32_t recno;
    ~Place() { (void)lines.goTo(recno); }
  } place{lines, recno};
  pel2dll::ScopedChange change(within);
  change.setRefusalText(kLockFailed);
  const double order = header.fieldGet("ORDER").number();
  if (!change.reads(lines) || (services != nullptr && !change.reads(*services))) return false;
  const uint32_t head = change.lock(header, pel3dll::Rank::kHeader);
  if (head == 0 || !change) return false;
  double clientMinimum = 0;
  if (!ClientMinimumOf(change, header, &clientMinimum, client)) return false;

  // The goods total is the header's COST unless the minimum raised it (its
  // top-up in ROUNDING) or a re-tax kept a raised COST (PREVBAL cleared).
  const double cost = header.fieldGet("COST").number();
  bool known = header.fieldGet("ROUNDING").number() == 0 && (header.fieldGet("PREVBAL").number() != 0 || cost == 0);
  Pass pass;
  pass.goods = cost;
  pass.payments = header.fieldGet("PAID").number();
  int before = 0, after = 0;
  for (const ChangedLine& c : changed) {
    if (!lines.goTo(c.recno)) {
      change.fail({lines.status().code(),
                   "Order " + runtime::NTrim(order) + " - Invoice Balance Failed : " + lines.status().message()});
      return false;
    }
    const auto read = [&] {
      return lines.fieldGet("ORDER").number() == order ? ReadLine(lines, services) : LineRead{};
    };
    LineRead r = read();
    // A stale line not yet held is read again under its lock.
    if (r.rewrite && !change.holds(lines, c.recno)) {
      if (change.lock(lines, c.recno, pel3dll::Rank::kItem) == 0) return false;
      r = read();
    }
    if (!r.unread.empty()) {
      change.fail(
          {xbase::Code::kCorrupt, "Order " + runtime::NTrim(order) + " - Invoice Balance Failed : " + r.unread});
      return false;
    }
    pass.goods += r.share.goods - c.before.goods;
    pass.payments += r.share.payments - c.before.payments;
    before |= c.before.bit;
    after |= r.share.bit;
    if (r.rewrite) pass.rewrite.push_back(*r.rewrite);
  }
  // A kind of glass a changed line took away may be on no other line, and
  // a minimum that can apply needs the goods total from the lines: both are
  // the whole order's to say.
  known = known && (before & ~after) == 0;
  pass.goods = Round(pass.goods, 2);
  pass.bits = Int(header, "INVMIN") | after;
  const double highest = OrderMinimum(header.fieldGet("INVMINBP").logic(), clientMinimum, 0xF, rates.minimums);
  if (!known || (pass.goods > 0 && pass.goods < highest))
    return BalanceWhole(change, rates, lines, header, services, clientMinimum, false) && change.commit();
  return Settle(change, rates, lines, header, clientMinimum, false, head, order, pass);
}

double CalcDelChgPc(double cost, double orderPercent, double defaultPercent) {
  const double percent = IFEMPTYNUM(orderPercent, defaultPercent);
  return percent != 0 ? cost * percent / 100.0 : 0.0;
}

double CALCDELCHGPC(INVOICE& header, double defaultPercent) {
  return CalcDelChgPc(header.fieldGet("COST").number(), header.fieldGet("DELCHGPC").number(), defaultPercent);
}

std::string DeliveryChargeLabelOf(int chargeType, double percent, const std::vector<ChargeChoice>& choices) {
  if (chargeType != 4) return "Delivery";
  std::string label;
  for (const ChargeChoice& c : choices)
    if (c.second == 4) {
      label = c.first;
      break;
    }
  std::string pc = runtime::AllTrim(runtime::Str(percent, 12, 3));
  while (pc.find('.') != std::string::npos && (pc.back() == '0' || pc.back() == '.')) {
    const bool dot = pc.back() == '.';
    pc.pop_back();
    if (dot) break;
  }
  return label + " @ " + pc + "%";
}

std::string DELIVERYCHARGELABEL(INVOICE& header) {
  return DeliveryChargeLabelOf(static_cast<int>(header.fieldGet("DELCHGTYPE").number()),
                               header.fieldGet("DELCHGPC").number(), GETDELCHGCOMBOARRAY());
}

}  // namespace didodevo::orders
