#include "didodevo/documents/windows/ticket_run.h"

#include <algorithm>
#include <memory>

#include "didodevo/business/client_history.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/documents/oecut.h"
#include "didodevo/data/documents/oeitem.h"
#include "didodevo/data/documents/oenotes.h"
#include "didodevo/data/documents/oeserv.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/runarea.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel2dll/scoped_change.h"
#include "didodevo/production/batch_optimiser_jobs.h"
#include "didodevo/production/schedule_generation.h"
#include "didodevo/production/station_route.h"
#include "didodevo/data/production/station.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/data/production/optjob.h"
#include "didodevo/data/production/proditem.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel2dll/record_edit.h"
#include "didodevo/business/app_getters.h"
#include "platform/richtext/plain_text.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::documents {
namespace {

using pel3dll::Rank;
using runtime::Value;

// The document tables' writes. The first refused one is kept: a docket
// with a line or a column short is told and not printed.
class Rows {
 public:
  void append(xbase::Table& t) { keep(t.append(), t); }
  void put(xbase::DataServer& t, const char* column, const Value& v) { keep(t.fieldPut(column, v), t); }
  // A text cut to its column, as the document tables store it.
  void text(xbase::DataServer& t, const char* column, const std::string& text) {
    const int pos = t.fieldPos(column);
    if (pos == 0) return;
    const xbase::FieldSpec& f = t.field(pos);
    keep(t.fieldPut(pos, Value(f.type == 'C' ? runtime::Left(text, f.length) : text)), t);
  }
  void copy(xbase::DataServer& to, const char* column, xbase::DataServer& from, const char* fromColumn = nullptr) {
    const char* source = fromColumn ? fromColumn : column;
    if (from.fieldPos(source) == 0 || to.fieldPos(column) == 0) return;
    const Value v = from.fieldGet(source);
    if (v.isText()) {
      text(to, column, runtime::Trim(v.text()));
    } else {
      put(to, column, v);
    }
  }
  void commit(xbase::Table& t) {
    const xbase::Status s = t.commit();
    if (!s.ok() && refusal_.empty()) refusal_ = s.message().empty() ? "Write Failed" : s.message();
  }
  // A table that did not open: why (its file and the reason) comes first.
  void opened(xbase::DataServer& t) { keep(t.isOpen(), t); }
  bool ok() const { return refusal_.empty(); }
  const std::string& refusal() const { return refusal_; }

 private:
  void keep(bool done, xbase::DataServer& t) {
    if (done || !refusal_.empty()) return;
    refusal_ = t.status().message().empty() ? "Write Failed" : t.status().message();
  }
  std::string refusal_;
};

std::string PostcodeText(xbase::DataServer& t) { return runtime::Str(Num(t, "POSTCODE"), 10); }

void FillHeader(Rows& rows, OECUT& cut, INVOICE& order, CLIENT& client, const std::string& terms, bool cod) {
  rows.append(cut.table());
  rows.copy(cut, "CLIENT", client, "SEARCHNAME");
  for (const char* c : {"COUNTRY", "CUSTORDNO", "INVDATE", "ORDER", "POSTCODE", "STREET1", "STREET2", "SUBURB",
                        "TOBEDEL", "AMPM", "CUTCOM", "NOTES", "USERID"})
    rows.copy(cut, c, order);
  rows.copy(cut, "TELEPHONE", client, "TELEPHONE1");
  rows.copy(cut, "SCPHONE", order, "AHPHONE");
  rows.text(cut, "QUOTEREQ", order.fieldGet("QUOTEREQ").logic() ? "Yes" : "No");
  // The delivery area by name, and the job's coded choices by their texts.
  RUNAREA areas;
  if (Num(order, "AREAREF") != 0 && areas.setOrder("arearef") && areas.seek(order.fieldGet("AREAREF")))
    rows.text(cut, "REFER", runtime::AllTrim(areas.fieldGet("AREANAME").text()));
  const std::pair<const char*, const char*> coded[] = {
      {"JOBTYPE", "JOB TYPE"},        {"JOBLEVEL", "JOB LEVEL"},
      {"FRAMETYPE", "FRAME TYPE"},    {"GLASSTYPE", "PRODUCT DEPARTMENT"},
      {"THICKNESS", "JOB THICKNESS"}, {"PMETHOD", "PAYMENT TYPE"}};
  for (const auto& [column, title] : coded)
    if (Num(order, column) != 0)
      rows.text(cut, column, pel3dll::TablePrintText(pel3dll::TableExpand(title), Num(order, column)));
  rows.text(cut, "REFNUM", cod ? REFNUM(terms) : " ");
  // The invoice-to address: the delivery address for a client without
  // one, the client's when the order names none, else the order's own.
  auto trimmed = [](xbase::DataServer& t, const char* c) { return runtime::AllTrim(t.fieldGet(c).text()); };
  std::array<std::string, 4> to;
  if (trimmed(client, "STREET1").empty()) {
    to = {trimmed(order, "STREET1"), trimmed(order, "STREET2"), trimmed(order, "SUBURB"),
          trimmed(order, "COUNTRY") + "    " + PostcodeText(order)};
  } else if (trimmed(order, "INVTO1").empty()) {
    to = {trimmed(client, "STREET1"), trimmed(client, "STREET2"), trimmed(client, "SUBURB"),
          trimmed(client, "COUNTRY") + "    " + PostcodeText(client)};
  } else {
    to = {trimmed(order, "INVTO1"), trimmed(order, "INVTO2"), trimmed(order, "INVTO3"), trimmed(order, "INVTO4")};
  }
  const char* cols[] = {"INVTO1", "INVTO2", "INVTO3", "INVTO4"};
  for (int i = 0; i < 4; ++i) rows.text(cut, cols[i], to[i]);
}

struct Line {
  std::uint32_t rec = 0;
  int pieces = 0;
  int number = 0;  // the item number its ticket line shows
};

// The items into their optimiser jobs, when the settings ask for it, in
// the change of the stamps. False when the change has ended (a job or the
// settings held elsewhere: told by the change).
bool IntoOptimiserJobs(pel2dll::ScopedChange& change, DELIVERYLIST& items, const std::vector<Line>& lines) {
  const auto settings = std::make_shared<GLASS>();
  change.keep(settings);
  settings->goTop();
  if (!settings->fieldGet("AUTOOP").logic()) return true;
  const auto jobs = std::make_shared<OPTJOB>();
  change.keep(jobs);
  for (const Line& l : lines)
    if (items.goTo(l.rec)) (void)production::ADDOPTIMISERJOB(items, *settings, *jobs, &change);
  return static_cast<bool>(change);
}

// The pieces a final run that puts the order into production takes from
// the stock sizes they are cut from, in the change of its stamps (the
// order held at head, each line held): a line takes them when its own
// usage records show none out yet, so a reprint takes what a first print
// never took and nothing twice. An order taken wholly from stock goes
// straight into despatch. False when the change has ended (a size held
// elsewhere, a record refused: told by the change).
bool TakeProductionStock(pel2dll::ScopedChange& change, orders::LineStock& stock, PRODITEM& usage, INVOICE& order,
                         uint32_t head, CLIENTLOOKUP& client, DELIVERYLIST& items, const std::vector<Line>& lines,
                         runtime::Date today) {
  bool stockTaken = false;
  bool read = false;
  for (const Line& l : lines) {
    if (!items.goTo(l.rec) || Num(items, "ITEMCODE") == 0) continue;
    if (!read && !change.reads(usage)) return false;
    read = true;
    if (orders::LineStock::PiecesOut(usage, Num(items, "DELREF")) > 0) continue;  // taken before
    stockTaken = true;
    if (!stock.Hold(change, items, l.rec, &usage, l.pieces)) return false;
  }
  if (!stock.Write(change)) return false;
  if (!stockTaken) return true;
  // Wholly from stock: no item waits at a station.
  runtime::Date ready = today;
  for (const Line& l : lines) {
    if (!items.goTo(l.rec)) continue;
    if (Num(items, "STATNEXT") != 0) return true;
    const runtime::Date d = items.fieldGet("DESSCHED").date();
    if (!d.isBlank() && d > ready) ready = d;
  }
  (void)order.goTo(head);
  const auto bits = static_cast<int64_t>(Num(order, "EMAILFLAG")) | client.SENDMESSRDEL();
  return change.put(order, head, "DINDESP", Value(ready)) &&
         change.put(order, head, "EMAILFLAG", Value(static_cast<double>(bits)));
}

}  // namespace

namespace {

// The document tables a ticket run fills.
struct TicketTables {
  OEITEM& lines;
  OESERV& services;
  OENOTES& notes;
};

// One item's line on the ticket (under lineRef), its notes and its
// services; its metres, weight and pieces count into r.
void PutTicketLine(Rows& rows, const TicketTables& d, DELIVERYLIST& items, DELSERV& services, const Line& l,
                   int lineRef, int order, TicketRunResult& r) {
  OEITEM& lineRows = d.lines;
  OESERV& serviceRows = d.services;
  OENOTES& notes = d.notes;
  rows.append(lineRows.table());
  const std::string stock = runtime::Trim(items.SHOWSTOCK());
  rows.text(lineRows, "STOCK",
            items.fieldGet("CUTFLAG").logic() ? stock + " : " + std::to_string(l.pieces) + " of" : stock);
  rows.put(lineRows, "ORDER", Value(order));
  rows.put(lineRows, "BLOCKS", Value(l.number));
  rows.put(lineRows, "PIECES", Value(l.pieces));
  rows.copy(lineRows, "DESCRIPT", items);
  rows.put(lineRows, "DELREF", Value(lineRef));
  rows.put(lineRows, "ITEMREF", items.fieldGet("DELREF"));
  for (const char* c : {"ITEMFLAG", "CUTFLAG", "LENGTH", "WIDTH", "LENGTH1", "WIDTH1"}) rows.copy(lineRows, c, items);
  rows.put(lineRows, "OLENGTH", Value(Num(items, "OLENGTH") + Num(items, "LENGTH")));
  rows.put(lineRows, "OWIDTH", Value(Num(items, "OWIDTH") + Num(items, "WIDTH")));
  const int category = static_cast<int>(items.STOCKFIELD("TYPE").number());
  double m = 0, w = 0;
  if ((category == 1 || category == 5) && items.STOCKCOUNT()) {
    m = Num(items, "METRES");
    w = items.WEIGHT();
  }
  rows.put(lineRows, "METRES", Value(m));
  rows.put(lineRows, "WEIGHT", Value(w));
  r.metres += m;
  r.weight += w;
  r.pieces += l.pieces;
  ++r.lines;
  // Notes whose plain text is blank give no row; the row keeps them as stored.
  const std::string stored = items.fieldGet("NOTES").text();
  if (!runtime::AllTrim(richtext::PlainText(stored)).empty()) {
    rows.append(notes.table());
    rows.put(notes, "DELREF", Value(lineRef));
    rows.put(notes, "NOTES", Value(stored));
  }
  const std::string key = runtime::Str(Num(items, "DELREF"), 8);
  if (services.seek(Value(key), true)) {
    for (; !services.eof() && Num(services, "DELREF") == Num(items, "DELREF"); services.skip()) {
      rows.append(serviceRows.table());
      rows.put(serviceRows, "DELREF", Value(lineRef));
      const bool charged = Num(services, "UNITS") != 0 && Num(services, "SERVCOST") != 0;
      rows.put(serviceRows, "COST", Value(charged ? Num(services, "COST") : 0.0));
      for (const char* c : {"UNITS", "SERVCOST", "COMMENTS", "COMMENT2"}) rows.copy(serviceRows, c, services);
    }
  }
}

}  // namespace

TicketRunResult PRINTTICKETS(const TicketCall& call, const TicketRunInput& in) {
  TicketRunResult r;
  const bool anyKind = std::any_of(call.kinds.begin(), call.kinds.end(), [](int n) { return n != 0; }) || call.job != 0;
  const bool ticketKinds = std::any_of(call.kinds.begin(), call.kinds.end(), [](int n) { return n != 0; });
  r.cod = TermsAreCod(in.terms);
  if (!anyKind) {
    r.ran = true;
    return r;
  }
  INVOICE order;
  CLIENTLOOKUP client;
  DELIVERYLIST items;
  DELSERV services;
  if (!order.setOrder("IORDER") || !order.seek(Value(static_cast<double>(in.order)))) return r;
  client.setOrder("CLREF");
  client.seek(order.fieldGet("CLIENTREF"));
  items.setOrder("DORDER");
  services.setOrder("DELSERV");
  const PressEffects effects = EffectsOf(call.mode);

  // Every record the run changes is held before the first write.
  std::vector<Line> lines;
  // The stock the lines take is held by the change, and these outlive it.
  orders::LineStock stock;
  PRODITEM usage;
  pel2dll::ScopedChange change;
  if (ticketKinds) {
    const std::uint32_t head = change.lock(order, Rank::kHeader);
    if (head == 0) return r;
    // Printed before or not, as the order is held: another workstation may
    // have printed it since the press read it, and its stock is taken once.
    r.printedBefore = in.printedBefore.value_or(!order.fieldGet("PRINTEDC").date().isBlank());
    if (items.seek(Value(static_cast<double>(in.order)))) {
      for (; !items.eof() && Num(items, "ORDER") == in.order; items.skip()) {
        const int pieces = static_cast<int>(Num(items, "PIECES") - (call.hideRebatch ? 0 : Num(items, "PIECESRB")));
        if (pieces < 1 || Num(items, "PAYREF") != 0) continue;
        lines.push_back({items.recNo(), pieces});
      }
    }
    for (const Line& l : lines)
      if (change.lock(items, l.rec, Rank::kItem) == 0) return r;
    if (!in.proposedDue.isBlank() && effects.moveDueDate) change.put(order, head, "TOBEDEL", Value(in.proposedDue));
    // A preview shows the numbers a print would give, and gives none.
    if (effects.intoProduction || call.mode == kPreview) {
      std::vector<int> blocks;
      for (const Line& l : lines) {
        items.goTo(l.rec);
        blocks.push_back(static_cast<int>(Num(items, "BLOCKS")));
      }
      int counter = static_cast<int>(Num(order, "ITEMCNT"));
      const std::vector<int> numbers = ItemNumbers(blocks, in.renumber, counter);
      for (std::size_t i = 0; i < lines.size(); ++i) lines[i].number = numbers[i];
      if (effects.intoProduction) {
        for (std::size_t i = 0; i < lines.size(); ++i)
          if (numbers[i] != blocks[i]) change.put(items, lines[i].rec, "BLOCKS", Value(numbers[i]));
        if (counter != Num(order, "ITEMCNT")) change.put(order, head, "ITEMCNT", Value(counter));
      }
    }
    if (effects.intoProduction) {
      // Items not yet in production get their stations' schedule; the
      // order is expected when its last item is.
      runtime::Date estDel = in.today;
      production::ScheduleSettings schedule;
      schedule.buffers = GETOEBUFFER();
      const auto& bands = GETSERVICETHICK();
      for (std::size_t i = 0; i < schedule.bands.size() && i < bands.size(); ++i) schedule.bands[i] = bands[i].limit;
      for (const Line& l : lines) {
        items.goTo(l.rec);
        if (Num(items, "STATCURR") != 0) continue;
        (void)order.goTo(head);
        const runtime::Date due = production::SEQUENCEGENERATION(change, items, services, order, schedule);
        if (!change) return r;
        if (!due.isBlank() && due > estDel) estDel = due;
      }
      (void)order.goTo(head);
      if (order.fieldGet("PRINTEDC").date().isBlank()) {
        r.firstPrint = true;
        change.put(order, head, "PRINTEDC", Value(in.today));
        change.put(order, head, "ESTDEL", Value(estDel));
      }
      // The optimiser jobs and the stock go with the stamps: held (a record
      // held elsewhere refuses the run, told) before a Print's docket comes
      // out.
      if (!IntoOptimiserJobs(change, items, lines)) return r;
      if (call.final && GETSTOCKDECREMENT() &&
          !TakeProductionStock(change, stock, usage, order, head, client, items, lines, in.today))
        return r;
      if (!change) return r;
    }
  }
  // The stamps, and what follows them; a Print's wait for its docket.
  const auto stamp = [&]() -> bool {
    if (ticketKinds) {
      if (!change.commit()) return false;
    }
    if (in.writeDatesLine && ticketKinds && WritesIncorrectDates(call.mode, order.fieldGet("INVDATE").date(), in.today))
      HISTORYADD(&client, &order, "Incorrect Dates - Created > Ticket Printed", Num(order, "COST") + Num(order, "STAX"),
                 true, false, 0, Num(order, "JOBREF"));
    return true;
  };
  r.due = order.fieldGet("TOBEDEL").date();
  const bool printFirst = call.mode == kPrint;
  if (!printFirst) {
    if (!stamp()) return r;
    r.ran = true;
    if (call.mode == kIntoProduction) return r;
  }

  // The document: the tables open empty and close before any layout runs.
  OECUT cut;
  OEITEM lineRows;
  OESERV serviceRows;
  OENOTES notes;
  Rows rows;
  for (xbase::DataServer* t : std::initializer_list<xbase::DataServer*>{&cut, &lineRows, &serviceRows, &notes})
    rows.opened(*t);
  FillHeader(rows, cut, order, client, in.terms, r.cod);
  int lineRef = -1;
  int quantity = 0;
  double linear = 0;
  for (const Line& l : lines) {
    items.goTo(l.rec);
    const bool madeUp = items.fieldGet("ITEMFLAG").logic();
    if (!madeUp && items.STOCKCOUNT()) {
      quantity += l.pieces;
      linear += (Num(items, "LENGTH") + Num(items, "WIDTH")) * 2 * l.pieces;
    }
    if (call.filterManufactured && madeUp) continue;
    if (call.hideRebatch && Num(items, "REBATCH") != 0) continue;
    --lineRef;
    PutTicketLine(rows, {lineRows, serviceRows, notes}, items, services, l, lineRef, in.order, r);
  }
  if (ticketKinds) {
    rows.put(cut, "WEIGHT", Value(r.weight));
    rows.put(cut, "QUANTITY", Value(quantity));
    rows.put(cut, "LINMETRE", Value(linear));
  }
  for (xbase::Table* t : {&cut.table(), &lineRows.table(), &serviceRows.table(), &notes.table()}) rows.commit(*t);
  r.filled = rows.ok();
  r.refusal = rows.refusal();
  cut.close();
  lineRows.close();
  serviceRows.close();
  notes.close();
  if (!printFirst) {
    r.printed = r.filled && in.print && in.print(r);
    return r;
  }
  // A docket not filled whole, or not printed, leaves the order as it was:
  // the change ends uncommitted.
  r.ran = true;
  if (!r.filled || (in.print && !in.print(r))) return r;
  r.printed = static_cast<bool>(in.print);
  if (!stamp()) r.ran = false;
  return r;
}

int OrderProcessingDays(int order) {
  DELIVERYLIST items;
  DELSERV services;
  (void)services.setOrder("DELSERV");
  STATIONLOOKUP stations;
  std::array<double, 4> bands{};
  const auto& thick = GETSERVICETHICK();
  for (std::size_t i = 0; i < bands.size() && i < thick.size(); ++i) bands[i] = thick[i].limit;
  int most = 0;
  if (!items.setOrder("DORDER") || !items.seek(Value(static_cast<double>(order)))) return 0;
  for (; !items.eof() && Num(items, "ORDER") == order; items.skip()) {
    const uint32_t item = items.recNo();
    const std::vector<production::StationRow> rows = production::SEQUENCEARRAY(items, services, stations);
    std::vector<RouteStation> route;
    for (const production::StationRow& r : rows) {
      (void)items.goTo(item);
      double quantity = Num(items, "METRES");
      if (r.code == -4) quantity = Num(items, "PIECES");
      if (r.isService())
        quantity = services.goTo(static_cast<uint32_t>(r.code)) ? Num(items, "PIECES") * Num(services, "UNITS") : 0;
      const int lead = stations.seek(Value(r.station)) ? static_cast<int>(Num(stations, "LEADDAYS")) : 0;
      route.push_back({lead, items.STATIONDAYCAPACITY(r.station, bands), quantity});
    }
    (void)items.goTo(item);
    most = std::max(most, INVOICECALCULATEDDELIVERYDAYS(route));
  }
  return most;
}

}  // namespace didodevo::documents
