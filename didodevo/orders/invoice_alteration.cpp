/*
 * Decides whether an order with a printed invoice may still be altered. The rule works on plain
 * values; one overload feeds it from the order, settings and session, and MayAlterOrder turns a
 * refusal into a failed change.
 */
#include "didodevo/orders/invoice_alteration.h"

#include "didodevo/business/check_security.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/orders/order_rules.h"
#include "peldll/app/colour_schemes.h"

namespace didodevo::orders {

std::string PrintedInvoiceRefusal(const runtime::Date& printed, bool right, int module, int invDays,
                                  const runtime::Date& today) {
  if (printed.isBlank()) return {};
  if (module == kModuleProduction) return kPrintedInvoiceText;
  // The last day counts: with invDays 7 on the 20th, a printing on the 13th passes and one on the
  // 12th is refused.
  if (!right || today.addDays(-invDays) > printed) return kPrintedInvoiceText;
  return {};
}

std::string PrintedInvoiceRefusal(didodevo::INVOICE& order) {
  if (order.eof()) return {};
  const runtime::Value printed = order.fieldGet("PRINTEDI");
  if (!printed.isDate() || printed.date().isBlank()) return {};
  // The days as stored now: another workstation may have changed them.
  didodevo::GLASS glass;
  // Without a readable setting the days become 0, which allows only the day of printing.
  const runtime::Value days = glass.isOpen() && !glass.eof() ? glass.fieldGet("INVDAYS") : runtime::Value();
  return PrintedInvoiceRefusal(printed.date(), didodevo::CHECKSECURITY(rights::kAlterInvoicePostPrinting, false),
                               peldll::ModuleID(), days.isNumber() ? static_cast<int>(days.number()) : 0,
                               runtime::Date::Today());
}

bool MayAlterOrder(pel3dll::ScopedChange& change, didodevo::INVOICE& order, uint32_t head) {
  // Moves order onto the held header first, so PRINTEDI is judged on that record.
  if (!change || head == 0 || !order.goTo(head)) return change.ok();
  const std::string refusal = PrintedInvoiceRefusal(order);
  if (!refusal.empty()) change.fail(xbase::Status(xbase::Code::kFailed, refusal));
  return change.ok();
}

}  // namespace didodevo::orders
