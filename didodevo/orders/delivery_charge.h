#pragma once
// The delivery charge of an order header. DELCHGTYPE picks the charge: 0 no
// charge, 4 a percentage of the goods total (COST), 1 to 3 and 5 to 10 one of
// the flat amounts of the settings. DELCHGFLAG set: the header carries no
// charge and nothing here changes it.
#include <array>
#include <optional>
#include <string>

#include "didodevo/data/orders/invoice.h"
#include "platform/xbase/data_server.h"

namespace pel3dll {
class ScopedChange;
}

namespace didodevo::orders {

// The charge table by type 1 to 10 (index 0 is type 1): the flat amounts
// to the cent, type 4 the default percentage to its three decimals.
using ChargeTable = std::array<double, 10>;

// The table from the settings: DELCHG1..3, the default percentage, DELCHG4..9.
ChargeTable GETDELCHGARRAY();
// A flat amount as the charge rules take it: to the cent (12.50 stays).
double FlatCharge(double setting);
// The default percentage as stored: three decimals.
double ChargePercent(double setting);
// The table from the nine flat amounts and the default percentage.
ChargeTable ChargeTableOf(const std::array<double, 9>& flat, double defaultPercent);

// The charge of a type: type 4 COST x (the header's percentage, else the
// default) / 100; 1..10 other than 4 the amount of that type; else 0.
double ChargeOfType(int type, const ChargeTable& table, double cost, double headerPercent);

// What a quote's header save works its delivery charge from.
struct QuoteChargeInput {
  int settingsType = 0;         // GCP.DELCHGTYPE
  double settingsPercent = 0;   // GCP.DELIVPC
  bool clientExcluded = false;  // the client's DELCHGFLAG
  bool quoteExcluded = false;   // the quote's DELCHGFLAG
  int type = 0;                 // the quote's DELCHGTYPE
  double cost = 0;              // the quote's COST
  double headerPercent = 0;     // the quote's DELCHGPC
  double freeFrom = 0;          // the client's FREEDELIV; 0: none
};
// The DELIVCHG a quote's header save writes, to the cent: with settings
// type 1 and a percentage, neither the client nor the quote excluded, COST
// x the percentage / 100; else as SETORDERDELIVERYCHARGE works it out (the
// quote's type; 0 from the client's free-delivery value on). Nothing when
// the quote is excluded: it keeps its charge.
std::optional<double> QuoteSaveCharge(const QuoteChargeInput& in, const ChargeTable& table);

// The label of a type from the charge choices; "" when no choice has it.
std::string SHOWDELIVERYCHARGE(int type);

// Writes the charge of the header's DELCHGTYPE, rounded to the cent, into
// DELIVCHG and re-totals the header with rate and the minimum (the
// client's MINORDVAL, else invoiceMinimum), unless DELCHGFLAG is set. A
// COST at or above the client's FREEDELIV writes 0, so an earlier charge
// does not stay on a header that has become free. Non-interactive: a refused lock is logged and the
// header keeps its charge. False only when a lock or write failed.
// client: positioned on the header's client, or null (no threshold, no
// minimum of its own).
bool SETORDERDELIVERYCHARGE(didodevo::INVOICE& header, const ChargeTable& table, double rate, xbase::DataServer* client,
                            double invoiceMinimum, pel3dll::ScopedChange* within = nullptr);

// Puts charge into the header's DELIVCHG and re-taxes it (rate, minimum)
// in change, moving a printed invoice's paying account by what its value
// moved (client as OrderValueMove takes it). False when refused.
bool ChangeDeliveryCharge(pel3dll::ScopedChange& change, didodevo::INVOICE& header, xbase::DataServer* client,
                          double charge, double rate, double minimum);

// The order screens' toggle: adds the charge when DELIVCHG is 0, else
// sets it to 0 and re-totals. Nothing with DELCHGFLAG; a printed invoice
// needs the right 0x1000, else "Invoice Printed - Use Credit Note To
// Remove Delivery Charge". True when the charge changed.
bool DELIVERYCHARGEADD(didodevo::INVOICE& order, xbase::DataServer* client);

inline constexpr const char* kPrintedChargeText = "Invoice Printed - Use Credit Note To Remove Delivery Charge";
inline constexpr uint32_t kRightAlterPostProcessing = 0x1000;

}  // namespace didodevo::orders
