/*
 * Decides what a press of the docket print produces and changes, mostly from its arguments alone.
 * DocketCopies links the steps: DefaultCopies fills it, DocketRefusal tests it and PlanTicketCalls
 * spreads it over ticket runs, while EffectsOf depends on the mode only. The shorter
 * SCHEDULEDDELIVERYDATE is the one function here that reads today's date and the lock-out calendar
 * itself.
 */
#include "didodevo/documents/docket_rules.h"

#include <algorithm>
#include <cmath>

#include "didodevo/data/clients/lockout_dates.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::documents {

bool TermsAreCod(const std::string& terms) {
  const std::string upper = runtime::Upper(terms);
  return runtime::Contains("COD", upper) || runtime::Contains("C.O.D.", upper);
}

std::string REFNUM(const std::string& terms) {
  // "C.o.d. 7 days" gives "C.O.D. 7 D".
  return TermsAreCod(terms) ? runtime::Left(runtime::Upper(terms), 10) : std::string(" ");
}

DocketCopies DefaultCopies(const DocketDefaults& d, const std::vector<int>& servicesPerItem, bool toughItems,
                           const std::string& terms, bool invoiceGoods) {
  DocketCopies c;
  c.cut = d.oecut;
  int services = 0;
  if (d.serviceCopy)
    for (int n : servicesPerItem) services += n;
  // A fixed count wins over the sum. Items with 2, 0 and 1 services give 3 when serviceCopy is set
  // and 0 when it is not; with oeservice 1 the result is 1 either way.
  c.services = d.oeservice != 0 ? d.oeservice : services;
  c.bevel = d.oebevel;
  c.tough = toughItems ? d.oetough : 0;
  c.despatch = d.oedespatch;
  // Terms whose text holds a full stop always print at least one invoice.
  const bool one = runtime::Contains(".", terms) || invoiceGoods;
  // Raises a setting of 0 to 1 but leaves a setting of 2 alone.
  c.invoice = std::max(d.oeinvoice, one ? 1 : 0);
  return c;
}

std::optional<std::string> DocketRefusal(const DocketOrder& order, const DocketCopies& copies, int mode,
                                         runtime::Date today) {
  // Tested first and in every mode, so a preview or a proof is refused too.
  if (order.prepayProduction && order.cost != 0 && order.balance != 0)
    return "Client Is Flagged \"Pay Before Production\" - Cannot Print Order Until Payment In Full Is Entered";
  // Holds only until the cutting ticket has been printed once. A due date of today or a blank one
  // passes, and so does a press with invoice or job copies but no tickets.
  if (copies.Tickets() != 0 && order.printedCut.isBlank() && !order.due.isBlank() && order.due < today &&
      mode != kProof && mode != kDespatchOnly)
    return "Scheduled Delivery Date Is Prior To Today - Cannot Print";
  return std::nullopt;
}

std::vector<TicketCall> PlanTicketCalls(int mode, const DocketCopies& copies, const KindRouting& routing, bool labels,
                                        bool reprint) {
  const std::array<int, 5> kinds{copies.cut, copies.services, copies.bevel, copies.tough, copies.despatch};
  switch (mode) {
    case kIntoProduction: {
      TicketCall c{kIntoProduction};
      // One cutting copy, whatever copies.cut says.
      c.kinds = {1, 0, 0, 0, 0};
      c.invoice = copies.invoice;
      return {c};
    }
    case kDespatchOnly: {
      TicketCall c{kDespatchOnly};
      c.kinds = {0, 0, 0, 0, copies.despatch};
      c.invoice = copies.invoice;
      return {c};
    }
    case kProof: {
      TicketCall c{kProof};
      // A proof has at least one cutting copy, while the other kinds are cut down to one. Services
      // 3 and the rest 0 gives {1, 1, 0, 0, 0}.
      c.kinds[0] = copies.cut != 0 ? copies.cut : 1;
      for (int k = 1; k < 5; ++k) c.kinds[k] = kinds[k] != 0 ? 1 : 0;
      return {c};
    }
    default:
      break;
  }
  // Calls A to D: both settings, only filtering, only hiding, neither.
  std::vector<TicketCall> calls(4);
  for (int i = 0; i < 4; ++i) {
    calls[i].mode = mode;
    calls[i].reprint = reprint;
    calls[i].filterManufactured = i == 0 || i == 1;
    calls[i].hideRebatch = i == 0 || i == 2;
  }
  for (int k = 0; k < 5; ++k) {
    const bool f = routing.filterManufactured[k], h = routing.hideRebatch[k];
    // Each kind lands in exactly one call, so no ticket prints twice. A kind that only hides
    // re-batch items goes to call 2. Calls left without copies are still returned.
    const int call = f && h ? 0 : f ? 1 : h ? 2 : 3;
    calls[call].kinds[k] = kinds[k];
  }
  // Job, invoice and labels ride on the last call alone, so they come once a press.
  calls[3].job = copies.job;
  calls[3].invoice = copies.invoice;
  calls[3].labels = labels;
  calls[3].final = true;
  return calls;
}

std::string CuttingTicketLayout(bool cod, bool ncr) {
  return std::string(cod ? "oecutg" : "oecutb") + (ncr ? "r.rpt" : ".rpt");
}

std::string DespatchTicketLayout(const std::string& setting, bool cod, bool ncr) {
  std::string base = runtime::AllTrim(setting);
  // A name only: the layouts live in the report folder.
  const size_t slash = base.find_last_of("/\\");
  // The folder goes before the cut at the first dot, or a dot in a folder name would end the name
  // early. "x.y/desp.v2.rpt" becomes "desp", then "despr.rpt" with an NCR.
  if (slash != std::string::npos) base = base.substr(slash + 1);
  const size_t dot = base.find('.');
  if (dot != std::string::npos) base = runtime::AllTrim(base.substr(0, dot));
  if (base.empty()) return CuttingTicketLayout(cod, ncr);
  return base + (ncr ? "r.rpt" : ".rpt");
}

std::vector<int> ItemNumbers(const std::vector<int>& blocks, bool renumber, int& counter) {
  if (renumber) counter = 0;
  std::vector<int> out;
  out.reserve(blocks.size());
  // A block of 0 means no number yet. Blocks {3, 0, 0} with counter 5 give {3, 6, 7} and leave 7;
  // renumbered they give {1, 2, 3} and leave 3.
  for (int b : blocks) out.push_back(b == 0 || renumber ? ++counter : b);
  return out;
}

PressEffects EffectsOf(int mode) {
  PressEffects e;
  // A preview shows the tickets a print would give and stamps nothing.
  const bool production = mode == kPrint || mode == kEmail || mode == kIntoProduction;
  e.intoProduction = production;
  e.moveDueDate = production;
  e.resetItemCount = production;
  return e;
}

bool WritesIncorrectDates(int mode, runtime::Date orderDate, runtime::Date today) {
  return EffectsOf(mode).intoProduction && !orderDate.isBlank() && today < orderDate;
}

int GETPROCESSINGDAYS(int capacity, double metres, int leadDays) {
  int days = 0;
  // Rounding before the ceiling keeps a tiny floating-point excess from adding a day. 25 metres at
  // capacity 10 is 2.5, so 3 days, and lead days of 2 do not change that.
  if (capacity > 0 && metres > 0) days = static_cast<int>(std::ceil(runtime::Round(metres / capacity, 6)));
  return std::max(leadDays, days);
}

int INVOICECALCULATEDDELIVERYDAYS(const std::vector<RouteStation>& route) {
  int days = 0;
  // Stations follow one another, so their days add up: 3 and 1 make 4.
  for (const RouteStation& s : route) days += GETPROCESSINGDAYS(s.capacity, s.metres, s.leadDays);
  return days;
}

runtime::Date SCHEDULEDDELIVERYDATE(runtime::Date start, int n, const std::function<bool(runtime::Date)>& lockedOut) {
  runtime::Date day = start;
  // A calendar that locks every day out cannot hold the run forever.
  constexpr int kLongestSearch = 3660;
  int looked = 0;
  auto available = [&](runtime::Date d) { return !lockedOut || !lockedOut(d); };
  while (!available(day) && looked++ < kLongestSearch) day = day.addDays(1);
  // The day reached above already counts as the first, so n of 0 and 1 give the same date. From a
  // Friday with the weekend locked out, n = 3 gives Tuesday. Both loops share the one search
  // limit.
  for (int counted = 1; counted < n && looked < kLongestSearch; ++looked) {
    day = day.addDays(1);
    if (available(day)) ++counted;
  }
  return day;
}

runtime::Date SCHEDULEDDELIVERYDATE(int n, int minLeadDays) {
  const didodevo::LockOutCalendar& calendar = didodevo::CurrentLockOutCalendar();
  auto locked = [&](runtime::Date d) { return !didodevo::LockOutReason(calendar, d, d, d).empty(); };
  // The lead days are plain calendar days, locked-out ones included; only the n days counted after
  // them skip those.
  return SCHEDULEDDELIVERYDATE(runtime::Date::Today().addDays(minLeadDays), n, locked);
}

}  // namespace didodevo::documents
