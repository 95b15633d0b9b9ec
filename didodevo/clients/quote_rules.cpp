/*
 * Keeps a quote's money consistent and carries a quote through its life: numbering, re-totalling,
 * deleting lines, revising, cancelling and turning it into an order. BalanceIn is the shared core:
 * it reads the lines and services afresh, writes back corrected lines and then the header's
 * totals, and leaves the commit to its caller. Functions that write take a ScopedChange, hold the
 * records they need before writing and end in one commit, so a refusal part way leaves nothing
 * behind. The header's ORDER column is the state they share: above zero the quote has an order,
 * zero is open, below zero is cancelled. Objects are cursors, so functions note the record number
 * on entry and go back to it.
 */
#include "didodevo/clients/quote_rules.h"

#include <algorithm>

#include "didodevo/business/client_history.h"
#include "didodevo/data/clients/live_client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/money.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/orders/item_rules.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/delivery_charge.h"
#include "didodevo/orders/item_copy.h"
#include "didodevo/orders/quote_balance.h"
#include "didodevo/orders/quote_orders.h"
#include "helpers/pel3dll/counters.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

namespace {

using pel3dll::Rank;
using runtime::Value;

// A column whose value is not text reads as an empty string, so callers compare or trim without
// testing the type first.
std::string Text(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isText() ? v.text() : std::string();
}

// A value that is not logical counts as false, the same as an unset flag.
bool Logic(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isLogic() && v.logic();
}

using didodevo::DateOf;

std::string Money(double amount) { return runtime::Transform(Value(amount), "$999,999,999.99"); }

// One quote line and its services as the re-total reads them.
struct Line {
  // The record number is kept because the cursor has moved on by the time BalanceIn locks and
  // rewrites the line.
  uint32_t record = 0;
  didodevo::orders::items::QuoteLine values;
};

// The lines of quote q in items (order "QDQORDER"), with their services
// from services (order "DELSERV"). Both objects may be the ones a change
// writes through, so that what it appended is read back.
std::vector<Line> ReadLines(xbase::DataServer& items, xbase::DataServer& services, double q) {
  std::vector<Line> out;
  didodevo::STOCKLOOKUP stock;
  (void)items.setOrder("QDQORDER");
  (void)services.setOrder("DELSERV");
  // Pairs each line's record with its DELREF, index for index with out. The services are read in a
  // second pass, after the walk over the lines is finished.
  std::vector<std::pair<uint32_t, double>> found;
  // The walk ends at the first record of another quote, which finds every line only while the
  // order on QORDER is set. Without setOrder above, lines of q could lie beyond the first
  // stranger.
  for (bool more = items.seek(Value(q)); more && !items.eof() && Num(items, "QORDER") == q; more = items.skip(1)) {
    if (items.deleted()) continue;
    Line l;
    l.record = items.recNo();
    auto& v = l.values;
    v.TRANTYPE = static_cast<int>(Num(items, "TRANTYPE"));
    v.METRES = Num(items, "METRES");
    v.COST = Num(items, "COST");
    v.DISCOUNT = Num(items, "DISCOUNT");
    v.NETT = Num(items, "NETT");
    v.SERVICES = Num(items, "SERVICES");
    v.DEBIT = Num(items, "DEBIT");
    v.OLENGTH = static_cast<int>(Num(items, "OLENGTH"));
    v.OWIDTH = static_cast<int>(Num(items, "OWIDTH"));
    v.NTYPE = static_cast<int>(Num(items, "NTYPE"));
    v.IGU = static_cast<int>(Num(items, "IGU"));
    // A line with no product, or one the stock table does not find, keeps laminated at its
    // default.
    const double product = Num(items, "PRODUCTREF");
    if (product != 0 && stock.seek(Value(product)) && !stock.eof())
      v.laminated = didodevo::orders::IsLami(Text(stock, "PRODUCT"));
    found.emplace_back(l.record, Num(items, "DELREF"));
    out.push_back(l);
  }
  for (size_t i = 0; i < out.size(); ++i) {
    const double delref = found[i].second;
    auto& v = out[i].values;
    // The key is DELREF as text padded to 8 characters. The loop also compares the number itself,
    // so a seek that lands on a neighbouring key adds nothing to the line.
    for (bool more = services.seek(Value(runtime::Str(delref, 8)), true);
         more && !services.eof() && Num(services, "DELREF") == delref; more = services.skip(1)) {
      if (services.deleted()) continue;
      // Costs and both allowances are summed from the service records themselves, so QUOTEBALANCE
      // can compare them with the SERVICES, OLENGTH and OWIDTH stored on the line.
      v.servicesCost += Num(services, "COST");
      v.servicesOLength += static_cast<int>(Num(services, "OLENGTH"));
      v.servicesOWidth += static_cast<int>(Num(services, "OWIDTH"));
    }
  }
  return out;
}

// The re-total inside change: header (held or taken here, kHeader) over
// the lines read through items and services.
bool BalanceIn(pel3dll::ScopedChange& change, didodevo::QINVOICE& header, didodevo::QDELIVERY& items,
               didodevo::DELSERVQUOTE& services, xbase::DataServer* client, const didodevo::orders::OrderRates& rates) {
  // Locks the record the header stands on. Zero means it could not be held, and nothing has been
  // written yet. The values below are read after this, so they are the held ones.
  const uint32_t head = change.lock(header, Rank::kHeader);
  if (head == 0) return false;
  const double q = Num(header, "QORDER");
  const bool bypass = Logic(header, "INVMINBP");
  const double delivchg = Num(header, "DELIVCHG");
  // Without a client, or with one at end of file, there is no client minimum and 0 is passed on.
  const double clientMinimum = client != nullptr && !client->eof() ? Num(*client, "MINORDVAL") : 0;
  const std::vector<Line> lines = ReadLines(items, services, q);
  std::vector<didodevo::orders::items::QuoteLine> values;
  for (const Line& l : lines) values.push_back(l.values);
  // The kinds decide the minimum, so the lines are totalled twice.
  const int kinds = didodevo::orders::items::QUOTEBALANCE(values, bypass, 0, rates.taxRate, delivchg).INVMIN;
  // The first pass ran with a minimum of 0 just to learn INVMIN from the lines. QuoteMinimum turns
  // that into the amount, and the second pass applies it to the totals that are written.
  const double minimum = didodevo::orders::items::QuoteMinimum(bypass, clientMinimum, kinds, rates.minimums);
  const didodevo::orders::items::QuoteTotals t =
      didodevo::orders::items::QUOTEBALANCE(values, bypass, minimum, rates.taxRate, delivchg);
  // This wording covers a refusal while the lines are locked and written. It is cleared after the
  // loop so that later refusals in the same change do not carry it.
  change.setRefusalText(kQuoteBalanceLockText);
  for (size_t i = 0; i < lines.size(); ++i) {
    const didodevo::orders::items::QuoteLineBalance& b = t.lines[i];
    // t.lines runs index for index with lines. A line not marked for rewriting is neither locked
    // nor written, so someone holding an unchanged line does not block the re-total.
    if (!b.rewrite) continue;
    const uint32_t rec = change.lock(items, lines[i].record, Rank::kItem);
    if (rec == 0) return false;
    if (!change.put(items, rec, "COST", b.COST) || !change.put(items, rec, "DISCOUNT", b.DISCOUNT) ||
        !change.put(items, rec, "NETT", b.NETT) || !change.put(items, rec, "SERVICES", b.SERVICES) ||
        !change.put(items, rec, "DEBIT", b.DEBIT) || !change.put(items, rec, "OLENGTH", double(b.OLENGTH)) ||
        !change.put(items, rec, "OWIDTH", double(b.OWIDTH)))
      return false;
  }
  // From here only the header is written. A top-up of 120.00, for example, is stored as 99.99 in
  // ROUNDING while COST includes all 120.00. DEBIT on a quote's header is set to zero.
  change.setRefusalText({});
  // The column holds at most 99.99; COST carries the whole top-up.
  return change.put(header, head, "COST", t.COST) && change.put(header, head, "STAX", t.STAX) &&
         change.put(header, head, "ROUNDING", std::min(t.ROUNDING, 99.99)) &&
         change.put(header, head, "INVMIN", double(t.INVMIN)) && change.put(header, head, "DEBIT", 0.0);
}

// A record's non-empty values, read before anything is written.
struct Source {
  uint32_t record = 0;
  // The quote line's own DELREF, by which its services are found when they are copied. The copy
  // gets a new number.
  double delref = 0;
  bool cutFlag = false, assembled = false;
  double nett = 0;
  runtime::Date cutSched, toughSched;
};

// Keeps the caller's order of records, which matters because AssemblyParents groups lines by
// position.
std::vector<Source> ReadSources(didodevo::QDELIVERY& items, const std::vector<uint32_t>& records, double q) {
  std::vector<Source> out;
  for (const uint32_t rec : records) {
    // Records that are gone, deleted or of another quote are dropped silently, so the result can
    // be shorter than the list given, or empty.
    if (!items.goTo(rec) || items.eof() || items.deleted() || Num(items, "QORDER") != q) continue;
    out.push_back({rec, Num(items, "DELREF"), Logic(items, "CUTFLAG"), Num(items, "ASSEMSTAT") != 0, Num(items, "NETT"),
                   DateOf(items, "CUTSCHED"), DateOf(items, "TOUGHSCHED")});
  }
  return out;
}

// The result has one entry per source line: an index into the same vector, or -1 for none.
std::vector<int> Parents(const std::vector<Source>& lines) {
  std::vector<std::pair<bool, bool>> flags;
  for (const Source& s : lines) flags.emplace_back(s.cutFlag, s.assembled);
  return AssemblyParents(flags);
}

}  // namespace

// Takes its steps in a fixed order: hold the counter, append the quote, draw the number, write the
// identity, let fill add the page fields, then commit. Returns 0 at whichever step fails.
int64_t CreateQuote(pel3dll::ScopedChange& change, const pel3dll::TableRef& glass, didodevo::QINVOICE& quotes,
                    const NewQuote& quote, const std::function<bool(xbase::DataServer&)>& fill) {
  // The counter commits before the quote (lower rank): a process stopped
  // between the two leaves a number unused, never one given twice.
  if (glass.table().eof() && !glass.server().goTop()) return 0;
  // The counter record is held and the quote appended before the number is drawn, so a refusal of
  // either uses up no number.
  if (change.lock(glass, Rank::kDetail) == 0) return 0;
  const uint32_t added = change.append(quotes, Rank::kHeader);
  if (added == 0) return 0;
  std::string refusal;
  const int64_t number = pel3dll::GetNextReference(glass, "QINVOICE", &refusal);
  // A number of zero or less is a refusal. The counter's own words become the change's failure,
  // with a stock sentence when it gave none.
  if (number <= 0) {
    change.fail(xbase::Status::Error(refusal.empty() ? "Unable to Update Counter QINVOICE" : refusal));
    return 0;
  }
  // GetNextReference writes to the counter record directly and not through put, so the change has
  // to be told of that write.
  if (!change.wrote(true, glass)) return 0;
  const runtime::Date today = quote.today.isBlank() ? runtime::Date::Today() : quote.today;
  const auto put = [&](std::string_view field, const Value& v) { return change.put(quotes, added, field, v); };
  if (!put("CLIENTREF", quote.clientRef) || !put("QORDER", double(number)) || !put("PAY_NO", quote.payNo) ||
      !put("USERID", quote.userId) || !put("DEUSER", quote.deUser) || !put("QDATE", today))
    return 0;
  // An empty fill is allowed. When fill answers false, the function returns before the commit.
  if (fill && !change.wrote(fill(quotes), quotes)) return 0;
  // The pages' save does not take the identity away.
  if (!put("CLIENTREF", quote.clientRef) || !put("QORDER", double(number))) return 0;
  if (!change.commit()) return 0;
  (void)quotes.goTo(added);
  return number;
}

// The result is rounded to cents and not floored at zero: 1000.00 available against a quote of
// 1250.50 gives -250.50.
double QuoteAvailableCredit(double clientAvailable, double quoteCost) {
  return runtime::Round(clientAvailable - quoteCost, 2);
}

// The complete re-total: it opens its own line and service objects and commits the change. Use
// BalanceQuoteIn when the re-total is one step of a larger change.
bool BalanceQuote(pel3dll::ScopedChange& change, didodevo::QINVOICE& header, xbase::DataServer* client,
                  const didodevo::orders::OrderRates& rates) {
  if (header.eof()) return false;
  didodevo::QDELIVERY items;
  didodevo::DELSERVQUOTE services;
  const uint32_t at = header.recNo();
  const bool ok = BalanceIn(change, header, items, services, client, rates) && change.commit();
  (void)header.goTo(at);
  return ok;
}

// Re-totals without committing, through the caller's own objects, so that lines appended in the
// same change are counted. Header and items return to their records, but services is left where
// the reading ended, and items and services keep the orders set by ReadLines.
bool BalanceQuoteIn(pel3dll::ScopedChange& change, didodevo::QINVOICE& header, didodevo::QDELIVERY& items,
                    didodevo::DELSERVQUOTE& services, xbase::DataServer* client,
                    const didodevo::orders::OrderRates& rates) {
  if (header.eof()) return false;
  const uint32_t at = header.recNo();
  const uint32_t item = items.recNo();
  const bool ok = BalanceIn(change, header, items, services, client, rates);
  (void)header.goTo(at);
  (void)items.goTo(item);
  // Both must hold: the steps here succeeded, and the change has not been failed by anything else
  // in it.
  return ok && change.ok();
}

// Wraps BalanceQuoteIn for callers that know only the general table type. The returned function
// keeps the client pointer, so the client object must outlive it. The rates are fetched at each
// call, not when the function is made.
QuoteLineRetotal QuoteRetotalOf(xbase::DataServer* client) {
  return [client](pel3dll::ScopedChange& change, peldll::dbServerData& header, peldll::dbServerData& items,
                  peldll::dbServerData& services) {
    // An object of another kind casts to null, and the answer is then false with nothing read or
    // written.
    auto* quote = dynamic_cast<didodevo::QINVOICE*>(&header);
    auto* lines = dynamic_cast<didodevo::QDELIVERY*>(&items);
    auto* links = dynamic_cast<didodevo::DELSERVQUOTE*>(&services);
    return quote && lines && links &&
           BalanceQuoteIn(change, *quote, *lines, *links, client, didodevo::orders::CurrentOrderRates());
  };
}

// Each item goes in a change of its own together with its services. An item held elsewhere
// therefore stays whole while the others are still deleted, and the result counts those that went.
int DeleteQuoteItems(didodevo::QINVOICE& header, const std::vector<uint32_t>& records, xbase::DataServer* client,
                     const didodevo::orders::OrderRates& rates, const ChangeMaker& makeChange) {
  if (header.eof()) return 0;
  const uint32_t at = header.recNo();
  const double q = Num(header, "QORDER");
  didodevo::QDELIVERY items;
  didodevo::DELSERVQUOTE services;
  (void)services.setOrder("DELSERV");
  int deleted = 0;
  for (const uint32_t rec : records) {
    if (!items.goTo(rec) || items.eof() || items.deleted() || Num(items, "QORDER") != q) continue;
    const double delref = Num(items, "DELREF");
    // The service record numbers are gathered first, so that all of them can be locked before the
    // first delete and the walk is not disturbed by deletions.
    std::vector<uint32_t> lines;
    for (bool more = services.seek(Value(runtime::Str(delref, 8)), true);
         more && !services.eof() && Num(services, "DELREF") == delref; more = services.skip(1))
      if (!services.deleted()) lines.push_back(services.recNo());
    std::unique_ptr<pel3dll::ScopedChange> change = makeChange();
    (void)header.goTo(at);
    (void)change->lock(header, Rank::kHeader);
    // The header is locked first, then the item, then its services. A refusal of one of them shows
    // on the change, which is tested once after all the locks.
    const uint32_t item = change->lock(items, rec, Rank::kItem);
    for (const uint32_t line : lines) (void)change->lock(services, line, Rank::kDetail);
    if (!*change || item == 0) continue;
    bool ok = true;
    for (const uint32_t line : lines) ok = ok && change->deleteRecord(services, line);
    // Counted only after the commit, so an item whose change failed at the last step is not
    // reported as deleted.
    if (ok && change->deleteRecord(items, item) && change->commit()) ++deleted;
  }
  (void)header.goTo(at);
  // The re-total has its own change and runs once, after all the items. It runs even when nothing
  // was deleted, and its outcome does not alter the number returned.
  std::unique_ptr<pel3dll::ScopedChange> change = makeChange();
  (void)BalanceQuote(*change, header, client, rates);
  return deleted;
}

// Works as a switch: a quote without a delivery charge gets one worked out, and a quote with one
// loses it. A quote whose DELCHGFLAG is set is left alone and the answer is false.
bool QuoteDeliveryCharge(pel3dll::ScopedChange& change, didodevo::QINVOICE& header, xbase::DataServer* client,
                         const didodevo::orders::OrderRates& rates, const std::array<double, 10>& charges) {
  if (header.eof() || Logic(header, "DELCHGFLAG")) return false;
  const uint32_t at = header.recNo();
  const uint32_t head = change.lock(header, Rank::kHeader);
  if (head == 0) return false;
  double charge = 0;
  // Read under the lock. With DELIVCHG at 25.00 this block is skipped and charge stays 0, which
  // removes the charge.
  if (Num(header, "DELIVCHG") == 0) {
    const double cost = Num(header, "COST");
    const double free = client != nullptr && !client->eof() ? Num(*client, "FREEDELIV") : 0;
    // A FREEDELIV of 0 means no free limit. With a limit of 500.00, a cost of 499.99 is charged
    // and a cost of 500.00 is not.
    if (free == 0 || cost < free)
      charge = didodevo::Cents(didodevo::orders::ChargeOfType(static_cast<int>(Num(header, "DELCHGTYPE")), charges,
                                                              cost, Num(header, "DELCHGPC")));
  }
  didodevo::QDELIVERY items;
  didodevo::DELSERVQUOTE services;
  // DELIVCHG has to be written first, because BalanceIn reads it back from the header to work out
  // the totals.
  const bool ok = change.put(header, head, "DELIVCHG", charge) &&
                  BalanceIn(change, header, items, services, client, rates) && change.commit();
  (void)header.goTo(at);
  return ok;
}

// Also a switch: an open quote becomes cancelled (ORDER -1) and a cancelled one is reinstated
// (ORDER 0). A quote that has an order is not touched.
CancelResult CancelQuote(pel3dll::ScopedChange& change, didodevo::QINVOICE& header) {
  if (header.eof()) return CancelResult::kRefused;
  // An early answer that saves taking the lock. The reading that decides is the one made after it.
  if (Num(header, "ORDER") > 0) return CancelResult::kTransferred;
  const uint32_t head = change.lock(header, Rank::kHeader);
  if (head == 0) return CancelResult::kRefused;
  // Read under the lock: another workstation may have moved it.
  const double state = Num(header, "ORDER");
  if (state > 0) return CancelResult::kTransferred;
  if (!change.put(header, head, "ORDER", state < 0 ? 0.0 : -1.0) || !change.commit()) return CancelResult::kRefused;
  return state < 0 ? CancelResult::kReinstated : CancelResult::kCancelled;
}

// Quote 1234 with customer order "PO 77 " gives "Q:1234, PO 77". The result is not limited in
// length here; TransferQuote cuts it to 30 characters.
std::string TransferCustomerOrder(double quote, const std::string& custOrdNo) {
  return "Q:" + runtime::NTrim(quote) + ", " + runtime::AllTrim(custOrdNo);
}

// Each pair is (cut, assembled). The lines (yes,no), (no,yes), (no,no), (yes,yes), (no,yes) give
// -1, 0, -1, -1, 3: an assembled line that is not cut belongs to the nearest cut line above it,
// and a cut line has no parent.
std::vector<int> AssemblyParents(const std::vector<std::pair<bool, bool>>& lines) {
  std::vector<int> out;
  // Until a cut line is met there is no group, so an assembled line at the top of the list gets -1
  // as well.
  int group = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto [cut, assembled] = lines[i];
    if (cut) group = static_cast<int>(i);
    out.push_back(!cut && assembled ? group : -1);
  }
  return out;
}

namespace {

// A revision is a new quote: what the quote is (client, lines, prices,
// charges) is copied, not where it went: no order, neither transferred nor
// cancelled, never printed or saved.
bool ResetRevision(pel3dll::ScopedChange& change, didodevo::QINVOICE& revision, uint32_t head) {
  // Must run after ITEMSAVEHEADER, since it overwrites what the header copy may have brought
  // along.
  return change.put(revision, head, "ORDER", 0.0) && change.put(revision, head, "PRINTEDI", runtime::Date()) &&
         change.put(revision, head, "UPDATED", runtime::Date());
}

}  // namespace

// Copies the header, the chosen lines and their services into a new quote and re-totals it, all in
// one change. The original is only read. With no usable lines the revision is a header alone, and
// no DELREF is drawn.
Revision ReviseQuote(pel3dll::ScopedChange& change, didodevo::QINVOICE& header, const std::vector<uint32_t>& records,
                     didodevo::COMPANYPARENT* client, const std::string& userId, runtime::Date today,
                     const didodevo::orders::OrderRates& rates) {
  Revision out;
  if (today.isBlank()) today = runtime::Date::Today();
  if (header.eof()) return out;
  const uint32_t at = header.recNo();
  const double q = Num(header, "QORDER");
  const std::string custOrdNo = Text(header, "CUSTORDNO");
  didodevo::QDELIVERY source, items;
  didodevo::DELSERVQUOTE services;
  didodevo::QINVOICE revision;
  didodevo::GLASS glass;
  didodevo::GCP gcp;
  const std::vector<Source> lines = ReadSources(source, records, q);
  const std::vector<int> parents = Parents(lines);
  // The change's own failure message is preferred to the general one. A change that is still good
  // is failed here, so it cannot be committed later, and header goes back to where the caller had
  // it.
  auto fail = [&](std::string why) {
    out.message = change.failure().message().empty() ? std::move(why) : change.failure().message();
    if (change) change.fail(xbase::Status::Error(out.message));
    out.quote = 0;
    (void)header.goTo(at);
    return out;
  };
  (void)glass.goTop();
  (void)gcp.goTop();
  (void)change.lock(glass, Rank::kDetail);
  if (!lines.empty()) (void)change.lock(gcp, Rank::kDetail);
  const uint32_t head = change.append(revision, Rank::kHeader);
  // One test covers the locks and the append above, before either counter is moved.
  if (!change || head == 0) return fail("Quote Revision Not Created - Unable To Lock Record - Please Try Again");
  std::string refusal;
  const int64_t number = pel3dll::GetNextReference(glass, "QINVOICE", &refusal);
  if (number <= 0 || !change.wrote(true, glass)) return fail("Quote Revision Not Created - " + refusal);
  int64_t next = 0;
  if (!lines.empty()) {
    // Draws one block of numbers, one per line, and next is the first of them. Three lines with
    // next at 501 become 501, 502 and 503.
    next = pel3dll::WebGetNextBulkReference(gcp, "DELREF", static_cast<int64_t>(lines.size()), &refusal);
    if (next <= 0 || !change.wrote(true, gcp)) return fail("Quote Revision Not Created - " + refusal);
  }
  const int priority = client != nullptr && !client->eof() ? static_cast<int>(Num(*client, "PRIORITY")) : 0;
  (void)header.goTo(at);
  // Copies the old header under the new number and date. The lines that follow set the user, add
  // "(R) " to the customer's order number within 30 characters, and clear the traces of the old
  // quote.
  if (!didodevo::orders::items::ITEMSAVEHEADER(change, revision, head, header, priority, "QORDER", number, "QDATE",
                                               today) ||
      !change.put(revision, head, "USERID", userId) ||
      !change.put(revision, head, "CUSTORDNO", runtime::Left(runtime::Trim(custOrdNo) + "(R) ", 30)) ||
      !ResetRevision(change, revision, head))
    return fail("Quote Revision Not Created");
  std::vector<int64_t> made;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int64_t delref = next + static_cast<int64_t>(i);
    made.push_back(delref);
    const int64_t parent = parents[i] < 0 ? 0 : made[static_cast<size_t>(parents[i])];
    (void)source.goTo(lines[i].record);
    const uint32_t rec = change.append(items, Rank::kItem);
    if (rec == 0 ||
        !didodevo::orders::items::ITEMSAVEITEMS(change, items, rec, source, delref, parent, number, "QORDER"))
      return fail("Quote Revision Not Created");
    (void)didodevo::orders::items::ITEMSAVESERVICES(change, services, services, static_cast<int64_t>(lines[i].delref),
                                                    delref);
    // The result of the services copy is dropped, so a failure in it is noticed here, on the
    // change.
    if (!change) return fail("Quote Revision Not Created");
  }
  (void)revision.goTo(head);
  // Uses the same items and services objects that appended the copies, so the re-total sees them
  // before the commit.
  if (!BalanceIn(change, revision, items, services, client, rates) || !change.commit())
    return fail("Quote Revision Not Created");
  (void)header.goTo(at);
  out.quote = number;
  return out;
}

// Gives the live lines in QDQORDER order. The result is empty when the order cannot be set or the
// quote has no lines.
std::vector<uint32_t> QuoteLines(double q) {
  std::vector<uint32_t> out;
  didodevo::QDELIVERY items;
  if (!items.setOrder("QDQORDER") || !items.seek(runtime::Value(q))) return out;
  for (; !items.eof() && Num(items, "QORDER") == q; (void)items.skip(1))
    if (!items.deleted()) out.push_back(items.recNo());
  return out;
}

// Sums the DEBIT of the given records. Missing or deleted ones add nothing, and the sum is rounded
// once at the end.
double QuoteLinesValue(const std::vector<uint32_t>& records) {
  didodevo::QDELIVERY items;
  double value = 0;
  for (uint32_t rec : records)
    if (items.goTo(rec) && !items.eof() && !items.deleted()) value += Num(items, "DEBIT");
  return runtime::Round(value, 2);
}

// The argument is the quote's ORDER column: -1 is cancelled, 0 is open, 5012 is transferred to
// order 5012.
QuoteState QuoteStateOf(double order) {
  if (order < 0) return QuoteState::kCancelled;
  return order > 0 ? QuoteState::kTransferred : QuoteState::kOpen;
}

std::string TransferAgainQuestion(double order) {
  return "Quote Already Transferred To Order " + runtime::NTrim(order) + " - Transfer Again?";
}

// Makes an order from the chosen lines in one change: holds the records, judges the quote as held,
// draws the numbers, copies header, lines and services, totals the order, books its value on the
// paying account, writes the history and commits. againOf is the order number the caller has
// already agreed to transfer past.
QuoteTransfer TransferQuote(pel3dll::ScopedChange& change, didodevo::QINVOICE& header,
                            const std::vector<uint32_t>& records, didodevo::COMPANYPARENT& client,
                            const std::string& userId, runtime::Date today, const didodevo::orders::OrderRates& rates,
                            double againOf) {
  QuoteTransfer out;
  if (today.isBlank()) today = runtime::Date::Today();
  if (header.eof()) return out;
  if (records.empty()) {
    out.message = kNoItemsChosen;
    return out;
  }
  const uint32_t at = header.recNo();
  const double q = Num(header, "QORDER");
  const double quoteCost = Num(header, "COST");
  const std::string custOrdNo = Text(header, "CUSTORDNO");
  const runtime::Date quoteDue = DateOf(header, "TOBEDEL");
  didodevo::QDELIVERY source;
  didodevo::DELSERVQUOTE quoteServices;
  didodevo::INVOICE order;
  didodevo::DELIVERYLIST items;
  didodevo::DELSERV services;
  didodevo::GLASS glass;
  didodevo::GCP gcp;
  const std::vector<Source> lines = ReadSources(source, records, q);
  const std::vector<int> parents = Parents(lines);
  // Starts from a blank result, so a count of lines already copied does not survive into a
  // refusal.
  auto fail = [&](std::string why) {
    out = QuoteTransfer{};
    out.message = change.failure().message().empty() ? std::move(why) : change.failure().message();
    if (change) change.fail(xbase::Status::Error(out.message));
    (void)header.goTo(at);
    return out;
  };
  // Every record is held before the first write: the client, the order
  // counter, the quote, the item counter and the new order.
  (void)glass.goTop();
  (void)gcp.goTop();
  // The quote's client as held now: one deleted since the window read it
  // gets no order, told so (no retry mends it).
  const uint32_t clientRec = client.eof() ? 0 : HoldLiveClient(change, Num(client, "CLIENTREF"), &client);
  // The order's goods book on the account that pays for it.
  const didodevo::PayingAccountTable account(&client);
  didodevo::COMPANYPARENT* booking = account.get();
  // Three cases: no account gives 0 and nothing is booked later; the client paying for itself is
  // already held, so its record is reused; another account is locked here.
  const uint32_t bookingRec = booking == nullptr   ? 0
                              : booking == &client ? clientRec
                                                   : change.lock(*booking, Rank::kBalance);
  (void)change.lock(glass, Rank::kDetail);
  (void)header.goTo(at);
  const uint32_t quoteRec = change.lock(header, Rank::kHeader);
  if (!lines.empty()) (void)change.lock(gcp, Rank::kDetail);
  const uint32_t head = change.append(order, Rank::kHeader);
  if (!change || clientRec == 0 || quoteRec == 0 || head == 0)
    return fail("Quote Not Transferred - Unable To Lock Record - Please Try Again");
  // Decided on the held quote: another workstation may have transferred or
  // cancelled it since the caller read it.
  (void)header.goTo(quoteRec);
  // ORDER is read again after the lock and decides alone. Both refusals below come before a number
  // is drawn, so they use none.
  const double madeAlready = Num(header, "ORDER");
  if (QuoteStateOf(madeAlready) == QuoteState::kCancelled) return fail(kQuoteCancelled);
  // A repeat passes only for the very order the caller named. With ORDER at 5012, againOf 5012
  // goes on, while 0 or 4990 is refused, which catches a transfer made by someone else in the
  // meantime.
  if (QuoteStateOf(madeAlready) == QuoteState::kTransferred && madeAlready != againOf)
    return fail(kAlreadyTransferred + runtime::NTrim(madeAlready));
  // Whether a live order made from the quote still carries its delivery
  // charge, each read as held: a Cancel Order under way elsewhere is about
  // to take it off, or to move it to another of them. Every order of the
  // quote counts, not only the last one it names.
  didodevo::INVOICE madeFrom;
  bool chargeCarried = false;
  for (const uint32_t rec : didodevo::orders::QuoteOrderRecords(madeFrom, q)) {
    // A cancelled order stays so: only the live ones are held and judged.
    if (!madeFrom.goTo(rec) || !didodevo::orders::OrderLives(madeFrom)) continue;
    // The order is held and then read again, so that the charge is judged on values that cannot
    // change before the commit.
    if (change.lock(madeFrom, rec, Rank::kHeader) == 0)
      return fail("Quote Not Transferred - Unable To Lock Record - Please Try Again");
    (void)madeFrom.goTo(rec);
    chargeCarried = chargeCarried || didodevo::orders::CarriesQuoteCharge(madeFrom);
  }
  std::string refusal;
  const int64_t number = pel3dll::GetNextReference(glass, "INVOICE", &refusal);
  if (number <= 0 || !change.wrote(true, glass)) return fail("Quote Not Transferred - " + refusal);
  int64_t next = 0;
  if (!lines.empty()) {
    // Never an item without its own number: a full counter refuses the transfer.
    next = pel3dll::WebGetNextBulkReference(gcp, "DELREF", static_cast<int64_t>(lines.size()), &refusal);
    if (next <= 0 || !change.wrote(true, gcp)) return fail("Quote Not Transferred - " + refusal);
  }
  // Without a due date the order is due the day after today. Lines that had cutting or toughening
  // dates get the day before due: with today a Monday, due is Tuesday and both dates are Monday.
  // Lines without such dates stay blank.
  const runtime::Date due = quoteDue.isBlank() ? today.addDays(1) : quoteDue;
  (void)client.goTo(clientRec);
  // The client is read again on its held record, so priority and PAY_NO are current and not what
  // the window loaded earlier.
  const int priority = static_cast<int>(Num(client, "PRIORITY"));
  const double payNo = Num(client, "PAY_NO");
  const int64_t notices = client.SENDMESSREC();
  (void)header.goTo(at);
  if (!didodevo::orders::items::ITEMSAVEHEADER(change, order, head, header, priority, "ORDER", number, "INVDATE",
                                               today) ||
      !change.put(order, head, "PAY_NO", payNo) || !change.put(order, head, "USERID", userId) ||
      !change.put(order, head, "CUSTORDNO", runtime::Left(TransferCustomerOrder(q, custOrdNo), 30)))
    return fail("Quote Not Transferred");
  // The quote's delivery charge is on its live orders once: a transfer
  // charges none while one of them carries it, and carries it when none
  // does (each cancelled or deleted asks nothing for delivery).
  if (chargeCarried && !change.put(order, head, "DELIVCHG", 0.0)) return fail("Quote Not Transferred");
  std::vector<int64_t> made;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Source& l = lines[i];
    const int64_t delref = next + static_cast<int64_t>(i);
    made.push_back(delref);
    const int64_t parent = parents[i] < 0 ? 0 : made[static_cast<size_t>(parents[i])];
    (void)source.goTo(l.record);
    const uint32_t rec = change.append(items, Rank::kItem);
    if (rec == 0 ||
        !didodevo::orders::items::ITEMSAVEITEMS(change, items, rec, source, delref, parent, number, "ORDER") ||
        !change.put(items, rec, "TOUGHSCHED", l.toughSched.isBlank() ? runtime::Date() : due.addDays(-1)) ||
        !change.put(items, rec, "CUTSCHED", l.cutSched.isBlank() ? runtime::Date() : due.addDays(-1)))
      return fail("Quote Not Transferred");
    (void)didodevo::orders::items::ITEMSAVESERVICES(change, quoteServices, services, static_cast<int64_t>(l.delref),
                                                    delref);
    if (!change) return fail("Quote Not Transferred");
    // The item's own value from the quote line: DEBIT = NETT + SERVICES.
    (void)items.goTo(rec);
    // A NETT of zero or more on the quote line is carried over; a negative one leaves the value
    // ITEMSAVEITEMS wrote. A NETT of 80.00 with SERVICES of 12.50 gives a DEBIT of 92.50.
    const double nett = l.nett >= 0 ? l.nett : Num(items, "NETT");
    if (!change.put(items, rec, "NETT", nett) ||
        !change.put(items, rec, "DEBIT", didodevo::Cents(nett + Num(items, "SERVICES"))))
      return fail("Quote Not Transferred");
    ++out.transferred;
  }
  // Marks the quote as transferred. On a repeat this replaces the earlier number, which is why the
  // charge check above looks up all the quote's orders and does not rely on this column.
  if (!change.put(header, quoteRec, "ORDER", double(number))) return fail("Quote Not Transferred");
  (void)order.goTo(head);
  if (notices != 0 && !change.wrote(order.SETEMAILFLAG(notices), order)) return fail("Quote Not Transferred");
  // The order is worth what it received, not the whole quote.
  (void)order.goTo(head);
  // Runs after every line has its DEBIT, through the same objects and change, so the totals
  // include what was just appended.
  if (!didodevo::orders::InvoiceBalanceWith(rates, items, order, &services, true, &change))
    return fail("Quote Not Transferred - Invoice Balance Failed");
  // Counts the order's items by reading them back under its number, apart from the tally kept
  // while copying. The message shows both.
  int counted = 0;
  if (items.setOrder("DORDER") && items.seek(Value(double(number))))
    for (; !items.eof() && Num(items, "ORDER") == number; (void)items.skip(1)) ++counted;
  // The order's value (its COST, raised to any minimum) is what it books.
  (void)order.goTo(head);
  // Read only after InvoiceBalanceWith, since before it the order has no total of its own to book.
  const double booked = runtime::Round(order.BalanceAmount(), 2);
  if (booking != nullptr && booked != 0) {
    (void)booking->goTo(bookingRec);
    if (!change.wrote(booking->BOOKEDIT(booked), *booking)) return fail("Quote Not Transferred");
  }
  // Gets the same rounded sum as BOOKEDIT, so order and account agree to the cent.
  if (!change.vouch(order, head, booked)) return fail("Quote Not Transferred");
  (void)order.goTo(head);
  const double orderCost = Num(order, "COST");
  // The client's history tells of the transfer in its change: on file with
  // the order or not at all.
  (void)client.goTo(clientRec);
  didodevo::HistoryEntry line;
  line.clientRef = client.eof() ? 0 : Num(client, "CLIENTREF");
  line.order = double(number);
  line.text = "Quote Transferred : " + runtime::NTrim(q);
  if (!didodevo::HISTORYSAVEARRAY(line, change)) return fail("Quote Not Transferred");
  if (!change.commit()) return fail("Quote Not Transferred");
  (void)header.goTo(at);
  // Set only after the commit has succeeded, so ok means that the order, the booking and the
  // history are all on file.
  out.ok = true;
  out.order = number;
  out.counted = counted;
  out.message = "Order : " + std::to_string(number) + " Created. Quote :" + Money(quoteCost) +
                " - Items = " + std::to_string(out.transferred) + " - Order :" + Money(orderCost) +
                " - Items = " + std::to_string(counted);
  return out;
}

// Only the first filled key is used, in this sequence: quote number, creation date, customer
// order, client, due date. Client 42 alone seeks QOCLIREF with "    42", padded to 6 characters.
// No filled key gives nothing.
std::optional<QuoteSeek> QuoteFindSeek(const QuoteFindKeys& k) {
  if (k.quote != 0) return QuoteSeek{"QIQORDER", Value(k.quote)};
  if (!k.created.isBlank()) return QuoteSeek{"QDATE", Value(k.created)};
  // Blanks alone count as not filled. The key itself is upper-cased but not trimmed.
  if (!runtime::AllTrim(k.custOrdNo).empty()) return QuoteSeek{"CUSTORD", Value(runtime::Upper(k.custOrdNo))};
  if (k.clientRef != 0) return QuoteSeek{"QOCLIREF", Value(runtime::Str(k.clientRef, 6))};
  if (!k.due.isBlank()) return QuoteSeek{"TOBEDEL", Value(k.due)};
  return std::nullopt;
}

// True means that a key was filled and a seek was made, not that a matching quote was found.
bool FindQuote(didodevo::QINVOICE& quotes, const QuoteFindKeys& keys) {
  const std::optional<QuoteSeek> s = QuoteFindSeek(keys);
  if (!s) return false;
  (void)quotes.setOrder(s->tag);
  // The list's own order runs from the newest quote; the others ascend.
  quotes.table().setDescending(s->tag == "QIQORDER");
  (void)quotes.seek(s->key, true);
  // The cursor was moved directly, so whatever shows this table is told to read it again.
  quotes.notify(xbase::kNotifyFileChange);
  return true;
}

}  // namespace didodevo::clients
