#include "didodevo/orders/invoice_balance.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <map>
#include <set>

#include "didodevo/data/column_number.h"
#include "didodevo/data/money.h"
#include "didodevo/business/app_getters.h"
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
};

// The services of the current line: their COST, OLENGTH and OWIDTH summed.
void SumServices(DELSERV* services, double delref, double* cost, int* olength, int* owidth) {
  *cost = 0;
  *olength = *owidth = 0;
  if (services == nullptr || !services->isOpen() || delref == 0) return;
  if (!services->setOrder("DELSERV")) return;
  const std::string key = runtime::Str(delref, 8);
  if (!services->seek(runtime::Value(key), true)) return;
  for (; !services->eof() && services->fieldGet("DELREF").number() == delref; (void)services->skip(1)) {
    if (services->deleted()) continue;
    *cost += services->fieldGet("COST").number();
    *olength += Int(*services, "OLENGTH");
    *owidth += Int(*services, "OWIDTH");
  }
}

// One read of the order's lines: the totals as they would be with every
// stale goods line re-priced, and the lines to re-price.
Pass Scan(DELIVERYLIST& lines, DELSERV* services, double order) {
  Pass p;
  if (!lines.seek(runtime::Value(order))) return p;
  for (; !lines.eof() && lines.fieldGet("ORDER").number() == order; (void)lines.skip(1)) {
    // A deleted line is gone whether or not this process hides deleted rows
    // (the portal and the tools run without the desktop's start-up).
    if (lines.deleted()) continue;
    if (lines.fieldGet("PAYREF").number() != 0) {
      p.payments += lines.fieldGet("CREDIT").number();
      continue;
    }
    const int trantype = Int(lines, "TRANTYPE");
    if (trantype != didodevo::orders::kOrderGoods && trantype != didodevo::orders::kContractGoods) continue;
    if (lines.fieldGet("REBATCH").number() == 0) {
      LinePlan l;
      l.recno = lines.recNo();
      SumServices(services, lines.fieldGet("DELREF").number(), &l.services, &l.olength, &l.owidth);
      l.services = Round(l.services, 2);
      l.cost = lines.fieldGet("COST").number();
      l.discount = lines.fieldGet("DISCOUNT").number();
      // Priced by its services alone is a kind of line: no stock item and
      // no unit price.
      l.zeroRate = lines.fieldGet("PRODUCTREF").number() == 0 && l.cost == 0;
      if (l.zeroRate) l.discount = 0;
      l.nett = didodevo::orders::ItemNett(lines.fieldGet("METRES").number(), l.cost, l.discount);
      double debit = lines.fieldGet("DEBIT").number();
      if (!SameCents(l.nett, lines.fieldGet("NETT").number()) ||
          !SameCents(l.services, lines.fieldGet("SERVICES").number()) || l.olength != Int(lines, "OLENGTH") ||
          l.owidth != Int(lines, "OWIDTH") || (l.zeroRate && l.discount != lines.fieldGet("DISCOUNT").number())) {
        debit = l.nett + l.services;
        p.rewrite.push_back(l);
      }
      p.goods += debit;
    }
    p.bits |= GlassKindBit(Int(lines, "NTYPE"), Int(lines, "IGU"), lines.DETECTLAMI());
  }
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

bool HeaderFits(INVOICE& h, const didodevo::orders::HeaderMoney& m) {
  return FitsColumn(h, "COST", m.cost) && FitsColumn(h, "ROUNDING", m.rounding) &&
         FitsColumn(h, "PREVBAL", m.prevbal) && FitsColumn(h, "STAX", m.stax) && FitsColumn(h, "PAID", m.paid) &&
         FitsColumn(h, "BAL", m.bal);
}

}  // namespace

bool INVOICEBALANCE(DELIVERYLIST& lines, INVOICE& header, DELSERV* services, xbase::DataServer* client, bool force,
                    bool /*flag*/, pel3dll::ScopedChange* within) {
  return InvoiceBalanceWith(CurrentOrderRates(), lines, header, services, client, force, within);
}

bool InvoiceBalanceWith(const OrderRates& rates, DELIVERYLIST& lines, INVOICE& header, DELSERV* services,
                        xbase::DataServer* client, bool force, pel3dll::ScopedChange* within) {
  if (header.fieldGet("COMPLETED").logic() && !force) return true;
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
  pel2dll::ScopedChange change(within);
  change.setRefusalText(kLockFailed);
  if (!lines.setOrder("DORDER")) {
    change.fail({xbase::Code::kNotFound, kLockFailed});
    return false;
  }
  const double order = header.fieldGet("ORDER").number();
  const uint32_t head = change.lock(header, pel3dll::Rank::kHeader);

  // Lock every line to re-price, then read again under the locks: a line
  // changed in between is found stale now and locked too.
  Pass pass;
  for (int round = 0; head != 0; ++round) {
    pass = Scan(lines, services, order);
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

  const double clientMinimum =
      client != nullptr && client->isOpen() && !client->eof() ? client->fieldGet("MINORDVAL").number() : 0.0;
  const double minimum = OrderMinimum(header.fieldGet("INVMINBP").logic(), clientMinimum, pass.bits, rates.minimums);
  const bool retotal = force || !SameCents(pass.goods, header.fieldGet("COST").number()) ||
                       !SameCents(pass.payments, header.fieldGet("PAID").number());
  didodevo::orders::HeaderMoney money = header.ReadMoney();
  if (retotal) didodevo::orders::SetBalance(money, pass.goods, pass.payments, rates.taxRate, minimum);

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
