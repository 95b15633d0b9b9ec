/*
 * Turns order items into rows of the LABEL table and prints them on a layout. PRINTONE takes the
 * records given to the constructor and PRINTALL the items of the order; both go through
 * LabelCurrent, which chooses between PUTITEM and PRINTASSEMBLYLABEL. Those two read the item,
 * build the lines, take the label turn, write the rows and pass a LabelJob to Emit. The tables
 * stay open in t_ for the printer's life, and the record t_->items stands on is the current item
 * for all of these steps.
 */
#include "didodevo/documents/windows/label_print.h"

#include <cmath>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/documents/document_turn.h"
#include "didodevo/data/documents/label.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/rackslot.h"
#include "didodevo/data/production/racks.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/production/slots.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/work_rows.h"
#include "didodevo/documents/item_view.h"
#include "didodevo/documents/label_rules.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel3dll/weight.h"
#include "peldll/app/report_print.h"
#include "peldll/tables/reports.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::documents {
namespace {

using runtime::Value;

// Cuts the text to the column's length and passes over a column the table lacks. A refused write
// is not reported here; it shows in rows.ok().
void PutText(WorkRows& rows, xbase::DataServer& t, const std::string& column, const std::string& text) {
  const int pos = t.fieldPos(column);
  if (pos != 0) (void)rows.put(t, pos, Value(runtime::Left(text, t.field(pos).length)));
}

}  // namespace

// Two cursors run over the delivery list: items stands on the item being labelled, while
// components can walk the order without moving it. The seeks in this file rely on the index orders
// the constructor sets, so an order must not be changed later.
struct LabelPrinter::Tables {
  DELIVERYLIST items;
  DELIVERYLIST components;
  INVOICE orders;
  CLIENT clients;
  DELSERV services;
  STATION stations;
  RACKSLOT rackSlots;
  SLOTS slotRows;
  RACKS racks;
  RUNAREA areas;
  LabelSettings s;
  std::string company;
  int labelMax = 0;
  int labelMqty = 0;
  runtime::Array stampPositions;

  Tables() {
    (void)items.setOrder("DORDER");
    (void)components.setOrder("DORDER");
    (void)orders.setOrder("IORDER");
    (void)clients.setOrder("CLREF");
    (void)services.setOrder("DELSERV");
    (void)stations.setOrder("reference");
    (void)rackSlots.setOrder("delref");
    (void)slotRows.setOrder("SLOT");
    (void)racks.setOrder("Rackref");
    (void)areas.setOrder("arearef");
    // The settings are read once, from the first record of each table, and serve all labels of
    // this printer.
    GLASS glass;
    GCP counters;
    glass.goTop();
    counters.goTop();
    s.labelDued = glass.fieldGet("LABELDUED").logic();
    s.opDelref = glass.fieldGet("OPDELREF").logic();
    s.useStationLetters = counters.fieldGet("USESTATLAB").logic();
    s.certId = runtime::AllTrim(counters.fieldGet("CERTID").text());
    s.standard = runtime::AllTrim(counters.fieldGet("ASSTANDARD").text());
    s.grade = runtime::AllTrim(counters.fieldGet("GLASSGRADE").text());
    company = runtime::Trim(glass.fieldGet("COMPANY").text());
    labelMax = static_cast<int>(Num(glass, "LABELMAX"));
    labelMqty = static_cast<int>(Num(glass, "LABELMQTY"));
    stampPositions = pel3dll::TableExpand("Stamp Position", 2);
  }

  // What a label reads of the current item, its order and its client.
  LabelItem Read() {
    LabelItem label;
    ReadItemView(items, orders, clients, services, stations, false, label.item);
    // Uses the order that orders stands on after ReadItemView, so that call comes first. Without
    // an order or a matching area the name is one blank.
    if (orders.isOpen() && !orders.eof() && areas.isOpen() && areas.seek(orders.fieldGet("AREAREF")))
      label.item.areaName = runtime::AllTrim(areas.fieldGet("AREANAME").text());
    else
      label.item.areaName = " ";
    label.thick = items.STOCKFIELD("THICK").number();
    return label;
  }

  std::string StampPosition() { return pel3dll::TableGetScan(stampPositions, Num(items, "STAMPPOS"), 1); }

  // Opens LABEL empty and writes the rows of the current item, line 6 with
  // each label's number. rackedDelref: the item whose rack-slot lines, from
  // the one rackSlots stands on, are handed out one per label; 0 for none.
  // A write LABEL refuses is told and gives no rows: no label prints short.
  int WriteRows(const std::vector<std::string>& lines, const LabelStamp& stamp, const LabelItem& label, int rows,
                double rackedDelref) {
    // The same for all rows of the item, so it is looked up once, before the loop.
    const std::string stampPos = StampPosition();
    LABEL labels;
    WorkRows w;
    int written = 0;
    // Stops at the first refused write. The refusal is dealt with after the commit.
    for (int j = 1; j <= rows && w.ok(); ++j) {
      (void)w.append(labels.table());
      for (int i = 0; i < 20; ++i)
        PutText(w, labels, "LINE" + std::to_string(i + 1), i == 5 ? LabelLine6(lines[5], j) : lines[i]);
      PutText(w, labels, "CERTID", stamp.certId);
      PutText(w, labels, "STANDNAME", stamp.standard);
      PutText(w, labels, "GLASSGRADE", stamp.grade);
      PutText(w, labels, "GLASSTYPE", stamp.glassType);
      PutText(w, labels, "GLASSSIZE", label.item.sizeString);
      PutText(w, labels, "THICKNESS", stamp.thickness);
      PutText(w, labels, "STAMPPOS", stampPos);
      (void)w.put(labels, "DELREFA", items.fieldGet("DELREFA"));
      (void)w.put(labels, "DUEDATE", Value(label.item.tobedel));
      // Tested again for each label because skip moves on. With 3 labels and 2 rack-slot lines,
      // labels 1 and 2 get a rack and slot and label 3 gets neither.
      if (rackedDelref != 0 && !rackSlots.eof() && Num(rackSlots, "DELREF") == rackedDelref) {
        const auto [name, slot] = RackAndSlot();
        PutText(w, labels, "RACK", name);
        (void)w.put(labels, "SLOT", Value(slot));
        rackSlots.skip();
      }
      ++written;
    }
    (void)w.commit(labels.table());
    labels.close();
    // Asked after the commit, so a refusal there counts too. Returning 0 makes Emit drop the job.
    if (!w.ok()) {
      pel2dll::WarningMessage("Labels Not Printed - " + w.refusal());
      return 0;
    }
    return written;
  }

  // The rack and slot of the rack-slot line rackSlots stands on.
  std::pair<std::string, double> RackAndSlot() {
    // A slot whose rack is not found still gives its number, with an empty name; an unknown slot
    // gives an empty name and 0.
    std::string rack;
    double slot = 0;
    if (slotRows.isOpen() && slotRows.seek(rackSlots.fieldGet("SLOT"))) {
      slot = Num(slotRows, "SLOTNUMBER");
      if (racks.isOpen() && racks.seek(slotRows.fieldGet("RACKREF")))
        rack = runtime::Trim(racks.fieldGet("RACKNAME").text());
    }
    return {rack, slot};
  }
};

LabelPrinter::LabelPrinter(int order, std::vector<std::uint32_t> recnos)
    : order_(order), recnos_(std::move(recnos)), t_(std::make_unique<Tables>()) {}

// Defined here because the unique_ptr needs the complete Tables type to delete it.
LabelPrinter::~LabelPrinter() = default;

void PrintLabelJob(const LabelJob& job) {
  // An assembly job passes one empty heading, other jobs none.
  const runtime::Array headings = job.assembly ? runtime::Array{Value(std::string())} : runtime::Array{};
  peldll::AEmailgoprint({Value("Labels")}, 1, job.layout, job.mode, headings, "", job.copies, false);
}

// The override beats all other layout choices, for assemblies too. A name that comes out empty
// lifts it again.
void LabelPrinter::SETLABEL(const std::string& layout) { override_ = PlainLayoutName(layout); }

// The first name that is not empty wins: override, caller's choice, the stock's own file, the
// cutting station's file, then "replabel". The stock and station depend on the current item, so
// items must stand on it.
std::string LabelPrinter::GETLABEL() {
  if (!override_.empty()) return override_;
  if (std::string choice = PlainLayoutName(layoutChoice); !choice.empty()) return choice;
  if (std::string own = PlainLayoutName(t_->items.STOCKFIELD("LABELFILE").text()); !own.empty()) return own;
  if (std::string station = PlainLayoutName(t_->items.STATIONCUTTINGLABELFILE()); !station.empty()) return station;
  return "replabel";
}

// The count applies to items that go to PUTITEM; an assembly uses its own PIECES instead. Records
// that are gone or fail ISMERCHCONTRACT are passed over.
void LabelPrinter::PRINTONE(int mode, bool perPiece, int count) {
  perPiece_ = perPiece;
  for (std::uint32_t rec : recnos_) {
    if (!t_->items.goTo(rec) || t_->items.eof() || !t_->items.ISMERCHCONTRACT()) continue;
    LabelCurrent(mode, count);
  }
}

void LabelPrinter::PRINTALL(int mode, bool perPiece) {
  perPiece_ = perPiece;
  DELIVERYLIST& items = t_->items;
  if (!items.seek(Value(static_cast<double>(order_)))) return;
  // Record numbers are gathered before anything prints, and each is then gone to directly, so the
  // run does not depend on where labelling leaves the cursor.
  std::vector<std::uint32_t> all;
  for (; !items.eof() && Num(items, "ORDER") == order_; items.skip()) all.push_back(items.recNo());
  for (std::uint32_t rec : all) {
    if (!items.goTo(rec) || !items.ISMERCHCONTRACT()) continue;
    LabelCurrent(mode, static_cast<int>(Num(items, "PIECES")));
  }
  (void)items.seek(Value(static_cast<double>(order_)));
}

void LabelPrinter::LabelCurrent(int mode, int count) {
  DELIVERYLIST& items = t_->items;
  const int type = static_cast<int>(items.STOCKFIELD("TYPE").number());
  // Type 3 goes to PUTITEM as manufactured even when its CUTFLAG is set.
  if (items.fieldGet("CUTFLAG").logic() && type != 3)
    PRINTASSEMBLYLABEL(mode);
  else
    PUTITEM(count, mode, type == 3);
}

// A job without rows, as after a refused write, never reaches the print function.
void LabelPrinter::Emit(LabelJob job) {
  if (job.rows > 0 && print) print(job);
}

void LabelPrinter::PUTITEM(int count, int mode, bool manufactured) {
  DELIVERYLIST& items = t_->items;
  // LABELBAR on the stock bars the item from labels; the assembly path makes the same test.
  if (items.STOCKFIELD("LABELBAR").logic()) return;
  const int type = static_cast<int>(items.STOCKFIELD("TYPE").number());
  LabelItem label = t_->Read();
  label.stockDisplay =
      items.Stock().eof() ? std::string("n/a") : items.STOCKDISPLAY(false, label.item.toughened, false, false);
  // The area is set for types 1 and 5 with a count other than 0: a width of 1200 and a length of
  // 800 give 0.96.
  if (!manufactured && (type == 1 || type == 5) && count != 0)
    label.pieceArea = Num(items, "WIDTH") * Num(items, "LENGTH") / 1e6;
  LabelSettings s = t_->s;
  s.licenceName = licenceName;
  const std::vector<std::string> lines =
      manufactured ? ManufacturedLabelLines(label, count, s) : GlassLabelLines(label, count, s);
  const LabelStamp stamp = GlassLabelStamp(label, s);
  const int rows = LABELCOUNT(perPiece_, count, t_->labelMax, t_->labelMqty);
  RACKSLOT& rack = t_->rackSlots;
  const double delref = Num(items, "DELREF");
  // A successful seek leaves rackSlots on the item's first line, where WriteRows starts handing
  // them out. Nothing in between may move that cursor.
  const bool racked = !manufactured && rack.isOpen() && rack.seek(Value(delref));
  // The label table is the report folder's: filled and printed in its turn.
  const LabelTurn turn;
  if (!turn.held()) return;
  LabelJob job;
  job.delref = static_cast<std::int64_t>(delref);
  // The turn taken above lasts to the end of the method, so no other holder can refill the table
  // between these rows and their print.
  job.rows = t_->WriteRows(lines, stamp, label, rows, racked ? delref : 0);
  job.layout = GETLABEL();
  job.mode = mode;
  Emit(job);
}

void LabelPrinter::PRINTASSEMBLYLABEL(int mode) {
  DELIVERYLIST& items = t_->items;
  if (items.STOCKFIELD("LABELBAR").logic()) return;
  const int type = static_cast<int>(items.STOCKFIELD("TYPE").number());
  const int n = static_cast<int>(Num(items, "PIECES"));
  LabelItem label = t_->Read();
  label.stockDisplay = items.SHOWSTOCK();
  // Kept apart from label.pieceArea because the weight is worked out for all types, while the
  // label's area is set just for types 1 and 5.
  const double pieceArea = Num(items, "WIDTH") * Num(items, "LENGTH") / 1e6;
  if ((type == 1 || type == 5) && n != 0) label.pieceArea = pieceArea;
  label.item.weight = pel3dll::WeightCalc(pieceArea, label.thick);
  // The components follow the assembly in the order's entry order.
  std::vector<std::string> components;
  DELIVERYLIST& walk = t_->components;
  const double delref = Num(items, "DELREF");
  // The walk starts at the assembly's own record and ends with the order or at 7 components. Items
  // that come before the assembly are not looked at.
  if (walk.goTo(items.recNo())) {
    for (; !walk.eof() && Num(walk, "ORDER") == Num(items, "ORDER") && components.size() < 7; walk.skip())
      if (Num(walk, "DELREFA") == delref) components.push_back(runtime::AllTrim(walk.SHOWSTOCK()));
  }
  LabelSettings s = t_->s;
  // The company name from GLASS is used here, where PUTITEM uses the licenceName the caller set.
  s.licenceName = t_->company;
  const std::vector<std::string> lines = AssemblyLabelLines(label, components, n, s);
  const LabelStamp stamp = GlassLabelStamp(label, s);
  const int rows = LABELCOUNT(perPiece_, n, t_->labelMax, t_->labelMqty);
  const LabelTurn turn;
  if (!turn.held()) return;
  LabelJob job;
  job.delref = static_cast<std::int64_t>(delref);
  job.assembly = true;
  job.rows = t_->WriteRows(lines, stamp, label, rows, 0);
  // GETLABEL is not used: layoutChoice and the stock's LABELFILE have no say for an assembly.
  // After the override comes the station's assembly file, then "replabela".
  if (!override_.empty()) {
    job.layout = override_;
  } else {
    job.layout = PlainLayoutName(items.STATIONASSEMBLYLABELFILE());
    if (job.layout.empty()) job.layout = "replabela";
  }
  job.mode = mode;
  // One label a piece: rows of their own per piece, else the one row n times.
  job.copies = perPiece_ ? 1 : n;
  Emit(job);
}

// Pairs of title and layout, the client's own label first. A blank client label adds no entry, and
// one that is also registered appears twice.
std::vector<std::pair<std::string, std::string>> ALABELFILL(const std::string& clientLabel) {
  std::vector<std::pair<std::string, std::string>> out;
  if (!runtime::AllTrim(clientLabel).empty()) out.emplace_back("Client Specific Label", runtime::AllTrim(clientLabel));
  peldll::Reports reports;
  for (auto& entry : reports.LabelTemplates()) out.push_back(std::move(entry));
  return out;
}

}  // namespace didodevo::documents
