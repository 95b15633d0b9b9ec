/*
 * Works out what a service line on an item costs and measures, and writes it so that the line and
 * its item's totals stay in step. RepriceServiceLine turns method, size and edges into units and a
 * cost without touching a table, and SaveServiceLine stores such values and posts only the
 * difference from the old line. SETLINEAREDGES then narrows or removes the item's other lines of
 * the band when a new line takes over some edges. The table functions read the item from its
 * current record, so the caller must position it first.
 */
#include "didodevo/pricing/service_link.h"

#include <cmath>

#include "didodevo/pricing/column_values.h"
#include "helpers/pel2dll/record_edit.h"
#include "platform/runtime/strfuncs.h"

namespace pricing {

using runtime::AllTrim;

namespace {

constexpr int kCommentWidth = 50;

std::string Cut(const std::string& s) { return runtime::PadR(s, kCommentWidth); }

// Puts a value into a column the table has; a table without the column
// (a twin of the lines table) is passed over.
bool PutIf(pel3dll::RecordEdit& edit, xbase::DataServer& s, std::string_view column, const runtime::Value& v) {
  // Answering true for a missing column keeps the && chains of the saves going; only a put that
  // fails stops them.
  if (s.fieldPos(column) == 0) return true;
  return edit.put(column, v);
}

}  // namespace

LineComments EdgeComments(const std::string& serviceComment, const std::string& serviceComment2,
                          const std::string& edgeText) {
  const std::string e = AllTrim(edgeText);
  LineComments c{Cut(serviceComment), Cut(serviceComment2)};
  if (e.empty()) return c;
  const std::string first = AllTrim(serviceComment);
  // The 47 leaves room for " - " in the 50 characters. With an edge text of 9, a first comment of
  // 37 is joined to 49 characters, while one of 38 sends the edge text to the second comment. The
  // casts keep the subtraction signed, so an edge text longer than 47 gives a negative limit and
  // not a huge one.
  if (static_cast<int>(first.size()) < 47 - static_cast<int>(e.size())) {
    c.first = Cut(first + " - " + e);
  } else {
    c.second = Cut(AllTrim(serviceComment2) + " - " + e);
  }
  return c;
}

// Counts whole units only: 2.7 units of "Holes" read "2 x Holes". Below one whole unit the current
// comment comes back as it was, without padding.
std::string UnitsComment(double units, const std::string& serviceComment, const std::string& current) {
  const double whole = std::trunc(units);
  if (whole == 0) return current;
  return Cut(runtime::NTrim(whole) + " x " + AllTrim(serviceComment));
}

// A toughened item uses its own station only when the service names one; a zero falls back to the
// ordinary station.
double ItemStation(bool toughened, double stationT, double stationRef) {
  return toughened && stationT != 0 ? stationT : stationRef;
}

bool RepriceWebLine(bool webOrder, bool cuttingDocketPrinted) { return webOrder && !cuttingDocketPrinted; }

RepricedLine RepriceServiceLine(const RepriceInput& in) {
  RepricedLine out;
  // The area is rounded to six places before it becomes units: 1200 by 800 gives 0.96. "Each" and
  // lineal services replace the units below, as theirs come from the caller or from the edges.
  const StartingUnits start = UnitsForMethod(in.method, in.pieces, runtime::Round(in.length * in.width / 1e6, 6));
  double units = start.units;
  if (in.method == kEach) units = in.units;
  if (in.method == kLineal) {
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
  // When the calculation reports no change, the units worked out here are still handed back, so a
  // caller can store them. It must test changed before it uses the cost.
  if (!out.cost.changed) out.cost.units = units;
  return out;
}

// Finds the pair of route stations that s lies between, ends included, and accepts a link to the
// stream of either one. With cut 10, tough 30 and s 20, the links {3, 2} fit if psTough is 2. A
// station of 0 is not on the route, and an unknown station is not checked at all.
bool ServiceFitsRoute(const ItemRoute& r, bool stationFound, double s, const std::vector<double>& links) {
  if (!stationFound) return true;
  auto between = [s](double low, double high) { return low <= s && s <= high; };
  double x = 0;
  for (double stream : links) {
    x = stream;
    bool match = false;
    if (r.cut != 0) {
      // The ranges are tried from the nearest end station outwards. With cut 10, tough 20, assem
      // 40 and s 30 the first range fails and the second holds, so psCut and psAssem count and
      // psTough does not.
      if (r.tough != 0 && between(r.cut, r.tough)) {
        match = x == r.psCut || x == r.psTough;
      } else if (r.assem != 0 && between(r.cut, r.assem)) {
        match = x == r.psCut || x == r.psAssem;
      } else if (r.despatch != 0 && between(r.cut, r.despatch)) {
        match = x == r.psCut;
      }
    } else if (r.tough != 0) {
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

std::optional<uint32_t> SaveServiceLine(xbase::Table& lines, xbase::Table& item, xbase::Table& header,
                                        xbase::Table* client, uint32_t line, const ServiceLineValues& v,
                                        const LinkHooks& hooks) {
  const bool adding = line == 0;
  // These stay 0 for a new line, so the same subtractions below serve both adding and changing.
  double oldCost = 0, oldLength = 0, oldWidth = 0;
  if (!adding) {
    if (!lines.goTo(line) || lines.eof()) return std::nullopt;
    oldCost = NumberIn(lines, "COST");
    oldLength = NumberIn(lines, "OLENGTH");
    oldWidth = NumberIn(lines, "OWIDTH");
  }
  const double change = runtime::Round(v.cost - oldCost, 2);
  // Runs before the first lock, so a refusal has nothing to give back.
  if (hooks.creditCheck && !hooks.creditCheck(change)) return std::nullopt;

  // Everything the save changes is held before anything is written; an
  // edit that ends uncommitted gives its record back as it was.
  pel2dll::RecordEdit itemEdit(item, pel2dll::EditMode::kLock);
  if (!itemEdit) return std::nullopt;
  pel2dll::RecordEdit headerEdit(header, pel2dll::EditMode::kLock);
  if (!headerEdit) return std::nullopt;
  std::optional<pel2dll::RecordEdit> clientEdit;
  if (client) {
    clientEdit.emplace(*client, pel2dll::EditMode::kLock);
    if (!*clientEdit) return std::nullopt;
  }
  // The credit hook has run since the first goTo, and the edit below takes the record lines stands
  // on, so the position is set again.
  if (!adding && !lines.goTo(line)) return std::nullopt;
  pel2dll::RecordEdit lineEdit(lines, adding ? pel2dll::EditMode::kAppend : pel2dll::EditMode::kLock);
  if (!lineEdit) return std::nullopt;

  bool ok = true;
  if (adding) ok = ok && PutIf(lineEdit, lines, "DELREF", NumberIn(item, "DELREF"));
  ok = ok && PutIf(lineEdit, lines, "SERVICEREF", v.serviceRef) && PutIf(lineEdit, lines, "STATIONREF", v.station) &&
       PutIf(lineEdit, lines, "SERVCOST", v.servCost) && PutIf(lineEdit, lines, "UNITS", v.units);
  if (v.edges != 0) ok = ok && PutIf(lineEdit, lines, "EDGES", static_cast<double>(v.edges));
  ok = ok && PutIf(lineEdit, lines, "COST", v.cost) && PutIf(lineEdit, lines, "COMMENTS", Cut(v.comments)) &&
       PutIf(lineEdit, lines, "COMMENT2", Cut(v.comment2)) &&
       PutIf(lineEdit, lines, "PRIORITY", NumberIn(item, "PRIORITY")) &&
       PutIf(lineEdit, lines, "OLENGTH", static_cast<double>(v.lengthAllowance)) &&
       PutIf(lineEdit, lines, "OWIDTH", static_cast<double>(v.widthAllowance)) &&
       PutIf(lineEdit, lines, "LNOLABEL", v.noLabel);
  // The item carries the sum of its lines' allowances and costs.
  const double services = runtime::Round(NumberIn(item, "SERVICES") + change, 2);
  ok = ok && PutIf(itemEdit, item, "OLENGTH", NumberIn(item, "OLENGTH") - oldLength + v.lengthAllowance) &&
       PutIf(itemEdit, item, "OWIDTH", NumberIn(item, "OWIDTH") - oldWidth + v.widthAllowance) &&
       PutIf(itemEdit, item, "SERVICES", services) &&
       PutIf(itemEdit, item, "DEBIT", runtime::Round(NumberIn(item, "NETT") + services, 2));
  if (!ok) return std::nullopt;
  // Placed after the puts but before the first commit, so a refusal here still drops the whole
  // save.
  if (hooks.retotal && !hooks.retotal()) return std::nullopt;
  const uint32_t saved = lineEdit.recNo();
  if (!lineEdit.commit(adding ? xbase::kNotifyAppend : xbase::kNotifyRecordChange)) return std::nullopt;
  if (hooks.afterLine && !hooks.afterLine(saved)) return std::nullopt;
  // The change is booked only once the line is committed, so no amount is booked for a line that
  // was not written.
  if (hooks.book) hooks.book(change);
  // The line is written; the others release what they hold.
  const bool rest = itemEdit.commit(xbase::kNotifyRecordChange) && headerEdit.commit(xbase::kNotifyRecordChange) &&
                    (!clientEdit || clientEdit->commit(xbase::kNotifyRecordChange));
  if (!rest) return std::nullopt;
  return saved;
}

// Bands count from 1 while the vector counts from 0, so band 2 looks at bands[1]. The reference
// itself is the yes and 0 the no.
double BANDMINTOUGHSERVICE(double serviceRef, int band, const Bands& bands) {
  if (band < 1 || band > static_cast<int>(bands.size())) return 0;
  return bands[band - 1].first == serviceRef ? serviceRef : 0;
}

std::string RecutComment(const std::string& comment, const std::string& edgeText) {
  const std::string c = AllTrim(comment);
  // An empty text is found in every string, so without the first test an empty comment would never
  // receive the edge text.
  if (!c.empty() && edgeText.find(c) != std::string::npos) return comment;
  std::string kept = c;
  static const std::string kPhrase = "All Non Processed Edges";
  // Keeps what stands before the old edge text: "Polish - Long Edges" with the new text "Short
  // Edges" becomes "Polish - Short Edges". With neither marker the edge text is added straight to
  // the comment.
  if (const size_t dash = c.find(" - "); dash != std::string::npos) {
    kept = c.substr(0, dash + 3);
  } else if (const size_t at = c.find(kPhrase); at != std::string::npos) {
    kept = c.substr(0, at);
  }
  return Cut(kept + edgeText);
}

bool SETLINEAREDGES(xbase::Table& lines, int edgeCode, xbase::Table& item, uint32_t newLine, int band,
                    const Bands& bands, const std::function<int(double serviceRef)>& allowanceOf,
                    const std::array<std::string, 8>& edgeTexts) {
  const int remaining = ComplementaryEdges(edgeCode);
  if (remaining < 0) return true;  // an unknown edge choice changes nothing
  // Codes count from 1 and the texts from 0; when no edges remain, the text is empty.
  const std::string edgeText = remaining > 0 ? AllTrim(edgeTexts[remaining - 1]) : std::string();
  const double delref = NumberIn(item, "DELREF");
  const uint32_t was = lines.recNo();
  // The item's minimum toughened lines of the band, other than the new one.
  std::vector<uint32_t> targets;
  for (bool more = lines.goTop(); more && !lines.eof(); more = lines.skip(1)) {
    if (lines.recNo() == newLine || lines.deleted() || NumberIn(lines, "DELREF") != delref) continue;
    if (BANDMINTOUGHSERVICE(NumberIn(lines, "SERVICEREF"), band, bands) != 0) targets.push_back(lines.recNo());
  }
  // Every line is held before any changes, so the item never counts the
  // allowances of a line that could not follow.
  std::vector<uint32_t> held;
  for (uint32_t rec : targets) {
    bool locked = false;
    for (int attempt = 0; attempt < 20 && !locked; ++attempt) locked = lines.lockRecord(rec);
    if (!locked) {
      for (uint32_t h : held) lines.unlockRecord(h);
      if (was) lines.goTo(was);
      return false;
    }
    held.push_back(rec);
  }
  bool ok = true;
  double length = NumberIn(item, "OLENGTH"), width = NumberIn(item, "OWIDTH");
  for (uint32_t rec : held) {
    ok = ok && lines.goTo(rec);
    if (!ok) break;
    // Each line's old allowance leaves the totals, and only a line that stays adds its new one.
    // With 12 on the item, a line going from 4 to 2 leaves 10, and a deleted one leaves 8.
    length -= NumberIn(lines, "OLENGTH");
    width -= NumberIn(lines, "OWIDTH");
    // A line with the same edges as the new one has nothing left to do, and code 8 removes each
    // held line whatever its edges.
    if (edgeCode == 8 || static_cast<int>(NumberIn(lines, "EDGES")) == edgeCode) {
      ok = lines.deleteRecord();
    } else {
      const EdgeWork w = EdgeRule(remaining, NumberIn(item, "LENGTH"), NumberIn(item, "WIDTH"),
                                  allowanceOf ? allowanceOf(NumberIn(lines, "SERVICEREF")) : 0);
      ok = lines.fieldPut("EDGES", static_cast<double>(remaining)) && lines.fieldPut("UNITS", w.units) &&
           lines.fieldPut("OLENGTH", static_cast<double>(w.lengthAllowance)) &&
           lines.fieldPut("OWIDTH", static_cast<double>(w.widthAllowance)) &&
           lines.fieldPut("COMMENTS", RecutComment(TextIn(lines, "COMMENTS"), edgeText));
      length += w.lengthAllowance;
      width += w.widthAllowance;
    }
    ok = ok && lines.commit().ok();
  }
  // The totals are put once, and only if every line succeeded. The item is neither locked nor
  // committed here, so that is up to the caller.
  ok = ok && item.fieldPut("OLENGTH", length) && item.fieldPut("OWIDTH", width);
  for (uint32_t h : held) lines.unlockRecord(h);
  if (!held.empty()) lines.notify(xbase::kNotifyRecordChange);
  if (was) lines.goTo(was);
  return ok;
}

}  // namespace pricing
