/*
 * Works out an order's delivery charge and writes it to the header. ChargeOfType picks an amount
 * from a ten-entry table built from the settings, and QuoteSaveCharge applies the quote rules to
 * plain values without touching a table. SETORDERDELIVERYCHARGE and DELIVERYCHARGEADD both write
 * through ChangeDeliveryCharge, which re-totals the header and leaves the commit to them.
 */
#include "didodevo/orders/delivery_charge.h"

#include "didodevo/business/app_getters.h"
#include "didodevo/business/check_security.h"
#include "didodevo/orders/invoice_balance.h"
#include "didodevo/orders/order_account.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/web_record.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

namespace {

// A column that does not hold a number reads as 0, which the rules below take as "not set".
double NumOf(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

bool FlagOf(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isLogic() && v.logic();
}

double MinimumOf(xbase::DataServer* client, double invoiceMinimum) {
  return IFEMPTYNUM(client ? NumOf(*client, "MINORDVAL") : 0, invoiceMinimum);
}

}  // namespace

double FlatCharge(double setting) { return runtime::Round(setting, 2); }

double ChargePercent(double setting) { return runtime::Round(setting, 3); }

// Nine amounts and one percentage fill ten slots. The percentage takes index 3, so the later
// amounts shift by one: type 7 sits at t[6] and comes from flat[5].
ChargeTable ChargeTableOf(const std::array<double, 9>& flat, double defaultPercent) {
  ChargeTable t{};
  for (int type = 1; type <= 10; ++type) {
    // Type n of 5..10 is the amount numbered n - 1.
    t[type - 1] = type == 4 ? ChargePercent(defaultPercent) : FlatCharge(flat[type < 4 ? type - 1 : type - 2]);
  }
  return t;
}

// The qualified call reaches the function of the same name in the outer namespace, which supplies
// the flat amounts; it is not recursion.
ChargeTable GETDELCHGARRAY() { return ChargeTableOf(didodevo::GETDELCHGARRAY(), didodevo::GETDELCHGPC()); }

double ChargeOfType(int type, const ChargeTable& table, double cost, double headerPercent) {
  if (type == 4) return CalcDelChgPc(cost, headerPercent, table[3]);
  if (type >= 1 && type <= 10) return table[type - 1];
  return 0;
}

std::optional<double> QuoteSaveCharge(const QuoteChargeInput& in, const ChargeTable& table) {
  // Tested first, so the settings percentage wins over the free-delivery value: a cost of 500 at
  // 2.5 percent is charged 12.50 even when freeFrom is 300. An excluded client only loses this
  // rule and goes on to the quote's type.
  if (in.settingsType == 1 && in.settingsPercent != 0 && !in.clientExcluded && !in.quoteExcluded)
    return runtime::Round(in.cost * in.settingsPercent / 100, 2);
  // Nothing means "leave the stored charge alone", unlike the 0.0 below, which is a charge to
  // write.
  if (in.quoteExcluded) return std::nullopt;
  if (in.freeFrom != 0 && in.cost >= in.freeFrom) return 0.0;
  return runtime::Round(ChargeOfType(in.type, table, in.cost, in.headerPercent), 2);
}

std::string SHOWDELIVERYCHARGE(int type) {
  for (const auto& [label, code] : didodevo::GETDELCHGCOMBOARRAY()) {
    if (code == type) return label;
  }
  return {};
}

bool ChangeDeliveryCharge(pel3dll::ScopedChange& change, didodevo::INVOICE& header, xbase::DataServer* client,
                          double charge, double rate, double minimum) {
  // The charge is in an invoice's value, not in an open order's (its COST):
  // only a printed invoice's change moves the account, which an order being
  // made need not hold.
  const runtime::Value printed = header.fieldGet("PRINTEDI");
  if (!printed.isDate() || printed.date().isBlank()) {
    // A record number of 0 means the header was not locked, and nothing is written. The charge
    // goes in before BALANCE, so that the new total includes it.
    const uint32_t rec = change.lock(header, pel3dll::Rank::kHeader);
    return rec != 0 && change.put(header, rec, "DELIVCHG", charge) &&
           change.wrote(header.BALANCE(0, 0, rate, minimum, false), header);
  }
  // The move is set up before the charge changes and settled after the re-total, since it passes
  // on the difference in the invoice's value. Keep this order.
  OrderValueMove move(change, header, client);
  if (move.head() == 0 || !change) return false;
  return change.put(header, move.head(), "DELIVCHG", charge) &&
         change.wrote(header.BALANCE(0, 0, rate, minimum, false), header) && move.Settle();
}

bool SETORDERDELIVERYCHARGE(didodevo::INVOICE& header, const ChargeTable& table, double rate, xbase::DataServer* client,
                            double invoiceMinimum, pel3dll::ScopedChange* within) {
  const double free = client ? NumOf(*client, "FREEDELIV") : 0;
  // Having nothing to do counts as success; false is kept for a failed lock or write.
  if (header.eof() || FlagOf(header, "DELCHGFLAG")) return true;
  // The threshold itself is free: with FREEDELIV 300, a COST of 300 pays nothing. A threshold of 0
  // switches the rule off.
  const bool freeDelivery = free != 0 && NumOf(header, "COST") >= free;
  const int type = static_cast<int>(NumOf(header, "DELCHGTYPE"));
  const double minimum = MinimumOf(client, invoiceMinimum);
  pel3dll::WebScopedChange change(within);
  const double charge = freeDelivery ? 0 : ChargeOfType(type, table, NumOf(header, "COST"), NumOf(header, "DELCHGPC"));
  return ChangeDeliveryCharge(change, header, client, runtime::Round(charge, 2), rate, minimum) && change.commit();
}

bool DELIVERYCHARGEADD(didodevo::INVOICE& order, xbase::DataServer* client) {
  if (order.eof() || FlagOf(order, "DELCHGFLAG")) return false;
  const runtime::Value printed = order.fieldGet("PRINTEDI");
  if (printed.isDate() && !printed.date().isBlank() && !didodevo::CHECKSECURITY(kRightAlterPostProcessing, false)) {
    pel2dll::WarningMessage(kPrintedChargeText);
    return false;
  }
  const double minimum = didodevo::GETINVOICEMINIMUM(static_cast<int>(NumOf(order, "INVMIN")));
  // A successful write can still store 0, for example with type 0 or a free delivery, so the
  // charge is read again to report whether it really changed.
  if (NumOf(order, "DELIVCHG") == 0) {
    const double before = NumOf(order, "DELIVCHG");
    return SETORDERDELIVERYCHARGE(order, GETDELCHGARRAY(), didodevo::GSTRATE(), client, minimum) &&
           NumOf(order, "DELIVCHG") != before;
  }
  // Removing writes 0 directly, without the type or the threshold. The client's own minimum is
  // applied here because this path bypasses SETORDERDELIVERYCHARGE, which does it for the adding
  // path.
  pel2dll::ScopedChange change;
  return ChangeDeliveryCharge(change, order, client, 0.0, didodevo::GSTRATE(), MinimumOf(client, minimum)) &&
         change.commit();
}

}  // namespace didodevo::orders
