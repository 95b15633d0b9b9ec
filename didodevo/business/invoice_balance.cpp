/*
 * Brings an order's money up to date from its delivery lines, then offers the delivery charge and
 * its label from the same header. INVOICEBALANCE picks up the current rates and passes on to
 * InvoiceBalanceWith, where Scan plans the new figures without writing, the stale lines are
 * locked, and the plan is made again under those locks. Only a plan that fits its columns is
 * written, lines first and header last. The lines table is shared with the caller, so its index
 * order and record are put back before leaving.
 */
#include "didodevo/business/invoice_balance.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "didodevo/business/app_getters.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_helpers.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

using runtime::Round;

OrderRates CurrentOrderRates() { return {GSTRATE(), CurrentSettings().AINVMIN}; }

// Gives each kind its own bit so that the kinds on an order can be OR-ed into one number. The
// first test that holds decides: a laminated line with igu set counts as 2, not 4. An order with a
// plain line and an igu line comes to 1 | 2 = 3.
int GlassKindBit(int ntype, int igu, bool laminated) {
  if (ntype == 5) return 8;
  if (igu != 0) return 2;
  if (laminated) return 4;
  return 1;
}

double IFEMPTYNUM(double a, double b) { return a != 0 ? a : b; }

// An excluded order has no minimum at all. Otherwise the client's own figure goes before the one
// for the glass kinds; 0 counts as empty, so it falls through to the glass kinds.
double OrderMinimum(bool excluded, double clientMinimum, int kindBits, const std::array<double, 4>& minimums) {
  if (excluded) return 0;
  return IFEMPTYNUM(clientMinimum, InvoiceMinimum(kindBits, minimums));
}

namespace {

constexpr char kLockFailed[] = "Unable To Lock Item Record - Invoice Balance Failed - Please Try Again";

// Rounds to the nearest whole number instead of cutting, so a value of 2.9999999 reads as 3.
int Int(xbase::DataServer& t, const char* name) { return static_cast<int>(std::llround(t.fieldGet(name).number())); }

// True when the value is written into the column without stars: a value
// too wide for it would be refused by the table.
bool Fits(xbase::DataServer& t, const char* name, double value) {
  const int pos = t.fieldPos(name);
  // An unknown column counts as not fitting, which stops the balance before its first write.
  if (pos <= 0) return false;
  const xbase::FieldSpec& f = t.field(pos);
  return runtime::Str(value, f.length, f.decimals).find('*') == std::string::npos;
}

// The figures one stale line is to hold, kept with its record number because the scan has moved on
// by the time they are written.
struct LinePlan {
  uint32_t recno = 0;
  double nett = 0, services = 0, cost = 0, discount = 0;
  int olength = 0, owidth = 0;
  bool zeroRate = false;  // priced by its services alone
};

// What one scan finds: the goods and payment sums for the header, the OR of the glass kinds, and
// the lines to rewrite.
struct Pass {
  double goods = 0, payments = 0;
  int bits = 0;
  std::vector<LinePlan> rewrite;
};

// The services of the current line: their COST, OLENGTH and OWIDTH summed.
void SumServices(DELSERV* services, double delref, double* cost, int* olength, int* owidth) {
  *cost = 0;
  *olength = *owidth = 0;
  // The sums are already 0 here, so a line without a reference, or without an open services table,
  // counts as having no services.
  if (services == nullptr || !services->isOpen() || delref == 0) return;
  if (!services->setOrder("DELSERV")) return;
  // The index is sought by text, with the number right-aligned in eight places: 57 becomes six
  // blanks and "57".
  const std::string key = runtime::Str(delref, 8);
  if (!services->seek(runtime::Value(key), true)) return;
  for (; !services->eof() && services->fieldGet("DELREF").number() == delref; (void)services->skip(1)) {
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
    // A payment line adds its CREDIT and leaves before the kind bits, so it has no say in the
    // order minimum.
    if (lines.fieldGet("PAYREF").number() != 0) {
      p.payments += lines.fieldGet("CREDIT").number();
      continue;
    }
    const int trantype = Int(lines, "TRANTYPE");
    if (trantype != orders::kOrderGoods && trantype != orders::kContractGoods) continue;
    // A line with a REBATCH is neither re-priced nor added to the goods, but its glass kind still
    // counts below.
    if (lines.fieldGet("REBATCH").number() == 0) {
      LinePlan l;
      l.recno = lines.recNo();
      SumServices(services, lines.fieldGet("DELREF").number(), &l.services, &l.olength, &l.owidth);
      l.cost = lines.fieldGet("COST").number();
      l.discount = lines.fieldGet("DISCOUNT").number();
      l.nett = orders::ItemNett(lines.fieldGet("METRES").number(), l.cost, l.discount);
      double debit = lines.fieldGet("DEBIT").number();
      // A line whose stored figures all agree keeps its stored DEBIT in the total and needs no
      // lock.
      if (l.nett != lines.fieldGet("NETT").number() || l.services != lines.fieldGet("SERVICES").number() ||
          l.olength != Int(lines, "OLENGTH") || l.owidth != Int(lines, "OWIDTH")) {
        // The stored debit equals the services alone, so the line stays charged for them alone.
        // With services 25, debit 25 and a fresh nett of 40, nett becomes 0 and the line adds 25
        // to the goods, not 65.
        if (Round(l.services, 2) == Round(debit, 2)) {
          l.zeroRate = true;
          l.cost = l.discount = 0;
          l.nett = 0;
        }
        debit = l.nett + l.services;
        p.rewrite.push_back(l);
      }
      p.goods += debit;
    }
    p.bits |= GlassKindBit(Int(lines, "NTYPE"), Int(lines, "IGU"), lines.DETECTLAMI());
  }
  return p;
}

// Expects the line to be locked and LineFits to have passed: the writes run in turn and stop at
// the first one refused.
bool WriteLine(DELIVERYLIST& lines, const LinePlan& l) {
  if (!lines.goTo(l.recno)) return false;
  if (l.zeroRate && !(lines.fieldPut("COST", 0.0) && lines.fieldPut("DISCOUNT", 0.0))) return false;
  return lines.REBALANCE(l.nett, 0, l.services) && lines.fieldPut("OLENGTH", static_cast<double>(l.olength)) &&
         lines.fieldPut("OWIDTH", static_cast<double>(l.owidth));
}

// DEBIT is tested as the sum of both parts, since each part can fit where the sum does not: in six
// characters 600.00 and 500.00 fit, 1100.00 does not.
bool LineFits(DELIVERYLIST& lines, const LinePlan& l) {
  return Fits(lines, "NETT", l.nett) && Fits(lines, "SERVICES", l.services) &&
         Fits(lines, "DEBIT", l.nett + l.services) && Fits(lines, "OLENGTH", l.olength) &&
         Fits(lines, "OWIDTH", l.owidth);
}

bool HeaderFits(INVOICE& h, const orders::HeaderMoney& m) {
  return Fits(h, "COST", m.cost) && Fits(h, "ROUNDING", m.rounding) && Fits(h, "PREVBAL", m.prevbal) &&
         Fits(h, "STAX", m.stax) && Fits(h, "PAID", m.paid) && Fits(h, "BAL", m.bal);
}

}  // namespace

bool INVOICEBALANCE(DELIVERYLIST& lines, INVOICE& header, DELSERV* services, xbase::DataServer* client, bool force,
                    bool /*flag*/) {
  return InvoiceBalanceWith(CurrentOrderRates(), lines, header, services, client, force);
}

bool InvoiceBalanceWith(const OrderRates& rates, DELIVERYLIST& lines, INVOICE& header, DELSERV* services,
                        xbase::DataServer* client, bool force) {
  // A completed order counts as balanced, so the answer is true with nothing touched unless the
  // caller forces it.
  if (header.fieldGet("COMPLETED").logic() && !force) return true;
  const uint32_t recno = lines.recNo();
  const int previousOrder = lines.orderNumber();
  // Each way out from here on has to call this, or the caller's table is left in another order and
  // on another record.
  auto restore = [&] {
    (void)lines.setOrder(previousOrder);
    (void)lines.goTo(recno);
  };
  if (!lines.setOrder("DORDER")) {
    pel2dll::WarningMessage(kLockFailed);
    restore();
    return false;
  }
  const double order = header.fieldGet("ORDER").number();

  // Lock every line to re-price, then read again under the locks: a line
  // changed in between is found stale now and locked too.
  std::set<uint32_t> held;
  Pass pass;
  for (int round = 0;; ++round) {
    pass = Scan(lines, services, order);
    bool allHeld = true;
    for (const LinePlan& l : pass.rewrite) {
      // Locks add up over the rounds and are released together, so a line locked in an earlier
      // round is not locked again.
      if (held.count(l.recno)) continue;
      allHeld = false;
      if (!lines.goTo(l.recno) || !pel2dll::RecLockNS(lines)) {
        pel2dll::WarningMessage(kLockFailed);
        pel2dll::DbRelease(lines);
        restore();
        return false;
      }
      held.insert(l.recno);
    }
    // Reached when a scan names no line that is not yet held, so the plan to be written was read
    // under its locks. With nothing stale that is the first scan; otherwise it takes at least a
    // second, and at most four are made.
    if (allHeld) break;
    if (round == 3) {  // still moving under us: try again later
      pel2dll::WarningMessage(kLockFailed);
      pel2dll::DbRelease(lines);
      restore();
      return false;
    }
  }

  // No client, a closed table or one at its end gives 0, which OrderMinimum takes as no minimum of
  // the client's own.
  const double clientMinimum =
      client != nullptr && client->isOpen() && !client->eof() ? client->fieldGet("MINORDVAL").number() : 0.0;
  const double minimum = OrderMinimum(header.fieldGet("INVMINBP").logic(), clientMinimum, pass.bits, rates.minimums);
  // When both sums already match the header, its money is left alone and only the kind bits are
  // stored below.
  const bool retotal =
      force || pass.goods != header.fieldGet("COST").number() || pass.payments != header.fieldGet("PAID").number();
  // SetBalance works on this copy in memory, so the widths can be tested while the header still
  // holds its old figures.
  orders::HeaderMoney money = header.ReadMoney();
  if (retotal) orders::SetBalance(money, pass.goods, pass.payments, rates.taxRate, minimum);

  // Nothing is written unless everything fits its column.
  bool fits = retotal ? HeaderFits(header, money) : true;
  for (const LinePlan& l : pass.rewrite) fits = fits && LineFits(lines, l);
  if (!fits) {
    pel2dll::WarningMessage("Order " + runtime::NTrim(order) +
                            " - Invoice Balance Failed : an amount is too large for its column");
    pel2dll::DbRelease(lines);
    restore();
    return false;
  }
  bool ok = true;
  for (const LinePlan& l : pass.rewrite) ok = ok && WriteLine(lines, l);
  // The line locks go before the header is written. With nothing held there is nothing to release,
  // and that counts as success; a failed release keeps the header from being written.
  const bool released = held.empty() || pel2dll::DbRelease(lines);
  if (ok && released) {
    ok = header.fieldPut("INVMIN", static_cast<double>(pass.bits)) && (!retotal || header.WriteMoney(money));
  }
  if (!ok) {
    pel2dll::WarningMessage("Order " + runtime::NTrim(order) + " - Invoice Balance Failed : " +
                            lines.status().message() + " " + header.status().message());
  }
  restore();
  return ok && released;
}

// The order's own percentage goes before the default. A cost of 200 with an order percentage of 0
// and a default of 7.5 gives 200 * 7.5 / 100 = 15.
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
  // The first choice numbered 4 gives the text; without one the label starts at the " @ ".
  for (const ChargeChoice& c : choices)
    if (c.second == 4) {
      label = c.first;
      break;
    }
  std::string pc = runtime::AllTrim(runtime::Str(percent, 12, 3));
  // Drops the zeros behind the decimal point, and the point itself when nothing is left behind it:
  // 7.500 becomes 7.5 and 10.000 becomes 10. The loop ends once the point is gone, so the zero of
  // 10 stays.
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

}  // namespace didodevo
