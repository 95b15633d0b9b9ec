/*
 * Prices service lines and writes them onto an item, its document header and the account that
 * pays. The first functions are plain calculations on values passed in; they touch no table.
 * SaveServiceLine and SETLINEAREDGES do the writing, both inside a scoped change where records are
 * locked first, judged as held, and written afterwards. SaveServiceLine runs the caller's hooks in
 * a fixed order: credit check, fitting, re-total, booking. SETLINEAREDGES is made to run as that
 * fitting step, so it moves the item's totals before the saved line's own difference is added to
 * them.
 */
#include "didodevo/pricing/windows/service_link.h"

#include <cmath>

#include "didodevo/pricing/windows/column_values.h"
#include "helpers/pel2dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

using runtime::AllTrim;

namespace {

// Cut brings each comment to this width, which is also the limit EdgeComments and RecutComment
// have to respect.
constexpr int kCommentWidth = 50;

std::string Cut(const std::string& s) { return runtime::PadR(s, kCommentWidth); }

}  // namespace

LineComments EdgeComments(const std::string& serviceComment, const std::string& serviceComment2,
                          const std::string& edgeText) {
  // Trimmed before measuring, so that padding in the stored text does not push the edge text into
  // the second comment.
  const std::string e = AllTrim(edgeText);
  LineComments c{Cut(serviceComment), Cut(serviceComment2)};
  if (e.empty()) return c;
  const std::string first = AllTrim(serviceComment);
  // The joiner " - " takes three characters, so the strict test leaves a joined text of at most
  // 49. With an edge text of 9 characters the first comment may have up to 37: 37 + 3 + 9 = 49.
  // Sizes are cast to int because an edge text longer than 47 would otherwise wrap round to a huge
  // unsigned limit.
  if (static_cast<int>(first.size()) < 47 - static_cast<int>(e.size())) {
    c.first = Cut(first + " - " + e);
  } else {
    c.second = Cut(AllTrim(serviceComment2) + " - " + e);
  }
  return c;
}

std::string UnitsComment(double units, const std::string& serviceComment, const std::string& current) {
  // Fractions are dropped, not rounded: 3.7 units read as "3 x ...", while 0.5 counts as 0 and
  // leaves the current comment alone.
  const double whole = std::trunc(units);
  if (whole == 0) return current;
  return Cut(runtime::NTrim(whole) + " x " + AllTrim(serviceComment));
}

double ItemStation(bool toughened, double stationT, double stationRef) {
  return toughened && stationT != 0 ? stationT : stationRef;
}

bool RepriceWebLine(bool webOrder, bool cuttingDocketPrinted) { return webOrder && !cuttingDocketPrinted; }

RepricedLine RepriceServiceLine(const RepriceInput& in) {
  RepricedLine out;
  // Millimetre sizes become square metres: 1200 by 800 gives 0.96. The method decides whether that
  // area is used as the starting units.
  const StartingUnits start = UnitsForMethod(in.method, in.pieces, runtime::Round(in.length * in.width / 1e6, 6));
  double units = start.units;
  // "Each" has no size to work from, so the quantity already on the line is kept.
  if (in.method == kEach) units = in.units;
  if (in.method == kLineal) {
    // The edge work is returned as well as its units, because the caller also needs the cutting
    // allowances that go with it.
    out.edges = EdgeRule(in.edges, in.length, in.width, in.allowance);
    units = out.edges.units;
  }
  out.cost = COSTCALCULATE({.method = in.method,
                            .rate = in.rate,
                            .units = units,
                            .pieces = start.pieces,
                            .minimum = in.minimum,
                            .docKind = in.docKind,
                            .itemDebit = in.itemDebit,
                            .itemNett = in.itemNett,
                            .orderCost = in.orderCost});
  // When the cost rule changes nothing, the units worked out above are still handed back, so a
  // caller can show them whatever the outcome.
  if (!out.cost.changed) out.cost.units = units;
  return out;
}

bool ServiceFitsRoute(const ItemRoute& r, bool stationFound, double s, const std::vector<double>& links) {
  if (!stationFound) return true;
  // Both ends are included, so a service done at the cutting or toughening station itself lies
  // within that stretch.
  auto between = [s](double low, double high) { return low <= s && s <= high; };
  double x = 0;
  for (double stream : links) {
    x = stream;
    bool match = false;
    // The first stretch of the route that holds the service's sequence number decides which
    // streams count. With cutting at 10, toughening at 30 and the service at 20, a link must carry
    // the cutting or the toughening stream. The later stretches are not tried once one has
    // matched, even if its streams do not fit.
    if (r.cut != 0) {
      if (r.tough != 0 && between(r.cut, r.tough)) {
        match = x == r.psCut || x == r.psTough;
      } else if (r.assem != 0 && between(r.cut, r.assem)) {
        match = x == r.psCut || x == r.psAssem;
      } else if (r.despatch != 0 && between(r.cut, r.despatch)) {
        match = x == r.psCut;
      }
    } else if (r.tough != 0) {
      // An item without a cutting station is judged from toughening onwards, and from assembly to
      // despatch when the number lies in neither earlier stretch.
      if (r.assem != 0 && between(r.tough, r.assem)) {
        match = x == r.psTough || x == r.psAssem;
      } else if (r.despatch != 0 && between(r.tough, r.despatch)) {
        match = x == r.psTough;
      } else if (r.assem != 0 && r.despatch != 0 && between(r.assem, r.despatch)) {
        match = x == r.psAssem;
      }
    }
    if (match) return true;
  }
  // A link to stream 0 stands for every stream; no links at all fit too.
  return x == 0;
}

std::string HeldItemRefusal(xbase::Table& item, xbase::Table& header, const char* owner) {
  // Both tables must already stand on the records to be judged; nothing here moves them.
  const std::string name = "Item " + runtime::NTrim(NumberIn(item, "DELREF"));
  if (item.eof() || item.deleted()) return name + " Was Deleted By Another Workstation - Nothing Saved";
  // The owner is compared only when both tables have the column. A header that is gone counts as a
  // move, since the item can no longer belong to it.
  if (owner != nullptr && item.fieldPos(owner) > 0 && header.fieldPos(owner) > 0 &&
      (header.eof() || header.deleted() || NumberIn(item, owner) != NumberIn(header, owner)))
    return name + " Was Moved By Another Workstation - Nothing Saved";
  return {};
}

std::optional<uint32_t> SaveServiceLine(xbase::Table& lines, xbase::Table& item, xbase::Table& header,
                                        xbase::Table* client, uint32_t line, const ServiceLineValues& v,
                                        const LinkHooks& hooks) {
  // For a new line the old cost and allowances stay 0, so the differences below add its full
  // values to the item.
  const bool adding = line == 0;
  double oldCost = 0, oldLength = 0, oldWidth = 0;
  if (!adding) {
    if (!lines.goTo(line) || lines.eof()) return std::nullopt;
    oldCost = NumberIn(lines, "COST");
    oldLength = NumberIn(lines, "OLENGTH");
    oldWidth = NumberIn(lines, "OWIDTH");
  }
  // Raising a line from 50.00 to 62.50 gives 12.50; lowering a cost gives a negative change. The
  // credit check is asked about this line alone, before the fitting has altered any others.
  const double change = runtime::Round(v.cost - oldCost, 2);
  if (hooks.creditCheck && !hooks.creditCheck(change)) return std::nullopt;

  // Everything the save changes is held before anything is written, the
  // fitting's lines too; a refusal anywhere gives every record back.
  pel2dll::ScopedChange edit;
  // The item's record number is kept because later steps, the fitting among them, may move the
  // table.
  const uint32_t itemRec = edit.lock(item, pel3dll::Rank::kItem);
  edit.lock(header, pel3dll::Rank::kHeader);
  // The paying account takes the client's place when one is given. With neither, nothing is locked
  // here and the booking below is tied to the item instead.
  xbase::Table* booked = hooks.account != nullptr ? hooks.account : client;
  if (booked) edit.lock(*booked, pel3dll::Rank::kBalance);
  const uint32_t saved = adding ? edit.append(lines) : edit.lock(lines, line);
  // One test covers every lock and the append above, so no record has been judged or written when
  // one of them is refused.
  if (!edit) return std::nullopt;
  // Judged on the item as held: one gone or moved meanwhile takes nothing.
  (void)item.goTo(itemRec);
  std::string refusal = HeldItemRefusal(item, header, hooks.owner);
  // The line was read before it was locked, so it is checked again now that it is held: it must
  // still exist and still carry this item's DELREF.
  if (refusal.empty() && !adding &&
      (!lines.goTo(saved) || lines.deleted() || NumberIn(lines, "DELREF") != NumberIn(item, "DELREF")))
    refusal = "Service Was Deleted Or Moved By Another Workstation - Nothing Saved";
  if (!refusal.empty()) {
    edit.fail(xbase::Status::Error(refusal));
    return std::nullopt;
  }
  // Taken before the fitting so that the booking covers its changes too. If services stand at 100,
  // the fitting takes off 20 and this line adds 30, the total becomes 110 and 10 is booked.
  const double servicesBefore = NumberIn(item, "SERVICES");
  if (hooks.fitting && !hooks.fitting(edit, saved)) return std::nullopt;
  // The fitting walks the same tables, so both are put back on their records before any value is
  // read from them.
  if (!lines.goTo(saved) || !item.goTo(itemRec)) return std::nullopt;

  // A column the table does not have counts as written, which lets the twin tables differ in their
  // columns.
  auto put = [&](xbase::Table& t, uint32_t rec, std::string_view column, const runtime::Value& value) {
    return t.fieldPos(column) <= 0 || edit.put(t, rec, column, value);
  };
  bool ok = true;
  if (adding) ok = ok && put(lines, saved, "DELREF", NumberIn(item, "DELREF"));
  ok = ok && put(lines, saved, "SERVICEREF", v.serviceRef) && put(lines, saved, "STATIONREF", v.station) &&
       put(lines, saved, "SERVCOST", v.servCost) && put(lines, saved, "UNITS", v.units);
  // Zero edges means the caller has no edge choice to store, so the line keeps its code.
  if (v.edges != 0) ok = ok && put(lines, saved, "EDGES", static_cast<double>(v.edges));
  ok = ok && put(lines, saved, "COST", v.cost) && put(lines, saved, "COMMENTS", Cut(v.comments)) &&
       put(lines, saved, "COMMENT2", Cut(v.comment2)) && put(lines, saved, "PRIORITY", NumberIn(item, "PRIORITY")) &&
       put(lines, saved, "OLENGTH", static_cast<double>(v.lengthAllowance)) &&
       put(lines, saved, "OWIDTH", static_cast<double>(v.widthAllowance)) && put(lines, saved, "LNOLABEL", v.noLabel);
  // The item carries the sum of its lines' allowances and costs (the
  // fitting has moved them for the lines it changed).
  const double services = runtime::Round(NumberIn(item, "SERVICES") + change, 2);
  ok = ok && put(item, itemRec, "OLENGTH", NumberIn(item, "OLENGTH") - oldLength + v.lengthAllowance) &&
       put(item, itemRec, "OWIDTH", NumberIn(item, "OWIDTH") - oldWidth + v.widthAllowance) &&
       put(item, itemRec, "SERVICES", services) &&
       put(item, itemRec, "DEBIT", runtime::Round(NumberIn(item, "NETT") + services, 2));
  if (!ok) return std::nullopt;
  // The re-total comes after the item's own figures are written, because it has to add up the new
  // ones.
  if (hooks.retotal && !edit.wrote(hooks.retotal(edit), header)) return std::nullopt;
  if (hooks.book && !edit.wrote(hooks.book(runtime::Round(services - servicesBefore, 2)), booked ? *booked : item))
    return std::nullopt;
  if (!edit.commit()) return std::nullopt;
  return saved;
}

double BANDMINTOUGHSERVICE(double serviceRef, int band, const Bands& bands) {
  // Bands count from 1; one outside the table matches nothing. A service reference of 0 also
  // yields 0, so a band without a service never picks out a line.
  if (band < 1 || band > static_cast<int>(bands.size())) return 0;
  return bands[band - 1].first == serviceRef ? serviceRef : 0;
}

std::string RecutComment(const std::string& comment, const std::string& edgeText) {
  const std::string c = AllTrim(comment);
  // A comment already contained in the edge text is returned just as it was, without trimming or
  // padding.
  if (!c.empty() && edgeText.find(c) != std::string::npos) return comment;
  std::string kept = c;
  static const std::string kPhrase = "All Non Processed Edges";
  // The text up to and including the first " - " is kept and the rest replaced: "Arris - Old
  // Edges" with the edge text "New Edges" becomes "Arris - New Edges". Without a dash, the fixed
  // phrase marks where the old edge text starts.
  if (const size_t dash = c.find(" - "); dash != std::string::npos) {
    kept = c.substr(0, dash + 3);
  } else if (const size_t at = c.find(kPhrase); at != std::string::npos) {
    kept = c.substr(0, at);
  }
  return Cut(kept + edgeText);
}

bool SETLINEAREDGES(pel3dll::ScopedChange& change, xbase::Table& lines, int edgeCode, xbase::Table& item,
                    uint32_t newLine, int band, const Bands& bands,
                    const std::function<int(double serviceRef)>& allowanceOf,
                    const std::array<std::string, 8>& edgeTexts) {
  // The edges the new service leaves over; 0 means none, which is why the text lookup is guarded
  // before 1 is subtracted.
  const int remaining = ComplementaryEdges(edgeCode);
  if (remaining < 0) return true;  // an unknown edge choice changes nothing
  const std::string edgeText = remaining > 0 ? AllTrim(edgeTexts[remaining - 1]) : std::string();
  const double delref = NumberIn(item, "DELREF");
  const uint32_t itemRec = item.recNo();
  if (!change.holds(item, itemRec)) return false;
  const uint32_t was = lines.recNo();
  // The item's minimum toughened lines of the band, other than the new one,
  // read through the item's own lines.
  std::vector<uint32_t> targets;
  const int order = lines.orderNumber();
  // The key is the item's DELREF as eight-character text. When the tag is absent or the seek finds
  // nothing, the whole table is read in its natural order instead.
  if (lines.setOrder("DELSERV") && lines.seek(runtime::Value(runtime::Str(delref, 8)), true)) {
    for (; !lines.eof() && NumberIn(lines, "DELREF") == delref; (void)lines.skip(1)) {
      // The line being saved must not be fitted against itself.
      if (lines.recNo() == newLine || lines.deleted()) continue;
      if (BANDMINTOUGHSERVICE(NumberIn(lines, "SERVICEREF"), band, bands) != 0) targets.push_back(lines.recNo());
    }
  } else {
    (void)lines.setOrder(0);
    for (bool more = lines.goTop(); more && !lines.eof(); more = lines.skip(1)) {
      if (lines.recNo() == newLine || lines.deleted() || NumberIn(lines, "DELREF") != delref) continue;
      if (BANDMINTOUGHSERVICE(NumberIn(lines, "SERVICEREF"), band, bands) != 0) targets.push_back(lines.recNo());
    }
  }
  (void)lines.setOrder(order);
  // Every line is held before any changes, so the item never counts the
  // allowances or the cost of a line that could not follow.
  for (uint32_t rec : targets) {
    if (change.lock(lines, rec) == 0) return false;
  }
  // The totals are carried here and written once at the end: each line's old share comes off, and
  // its new share goes back on if the line survives.
  double length = NumberIn(item, "OLENGTH"), width = NumberIn(item, "OWIDTH");
  double services = NumberIn(item, "SERVICES");
  const double pieces = NumberIn(item, "PIECES");
  for (uint32_t rec : targets) {
    if (!lines.goTo(rec)) return change.wrote(false, lines);
    length -= NumberIn(lines, "OLENGTH");
    width -= NumberIn(lines, "OWIDTH");
    const double cost = NumberIn(lines, "COST");
    services -= cost;
    // The line goes when the new service does every edge (8) or the very edges this line covers.
    // Its share has already been taken off above, so nothing is added back.
    if (edgeCode == 8 || static_cast<int>(NumberIn(lines, "EDGES")) == edgeCode) {
      if (!change.deleteRecord(lines, rec)) return false;
      continue;
    }
    // Without a lookup for the allowance the edges are still measured, with an allowance of 0.
    const EdgeWork w = EdgeRule(remaining, NumberIn(item, "LENGTH"), NumberIn(item, "WIDTH"),
                                allowanceOf ? allowanceOf(NumberIn(lines, "SERVICEREF")) : 0);
    // The re-cut line costs its new edges at its own rate.
    const CostResult recut = COSTCALCULATE(
        {.method = kLineal, .rate = NumberIn(lines, "SERVCOST"), .units = w.units, .pieces = pieces, .cost = cost});
    const std::string comment = RecutComment(TextIn(lines, "COMMENTS"), edgeText);
    if (!(change.put(lines, rec, "EDGES", static_cast<double>(remaining)) && change.put(lines, rec, "UNITS", w.units) &&
          change.put(lines, rec, "OLENGTH", static_cast<double>(w.lengthAllowance)) &&
          change.put(lines, rec, "OWIDTH", static_cast<double>(w.widthAllowance)) &&
          change.put(lines, rec, "COST", recut.cost) && change.put(lines, rec, "COMMENTS", comment)))
      return false;
    length += w.lengthAllowance;
    width += w.widthAllowance;
    services += recut.cost;
  }
  services = runtime::Round(services, 2);
  const bool ok =
      change.put(item, itemRec, "OLENGTH", length) && change.put(item, itemRec, "OWIDTH", width) &&
      (targets.empty() || (change.put(item, itemRec, "SERVICES", services) &&
                           change.put(item, itemRec, "DEBIT", runtime::Round(NumberIn(item, "NETT") + services, 2))));
  if (was) (void)lines.goTo(was);
  return ok;
}

}  // namespace didodevo::pricing
