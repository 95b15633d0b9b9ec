/*
 * Writes glass labels to the LABEL work table and gives single items and optimised files their way
 * into the label run. FillGlassLabels must run before PrintGlassLabels, which prints whatever the
 * table holds. The two PRINTLABEL overloads take another route: each finds the item by its
 * reference and gives its record number to a new LabelPrinter, which does the labelling.
 * PrintLabelsFromFile reads the whole file first and then sends its lines one by one through the
 * per-piece overload, so an item that is not found does not hold up the others.
 */
#include "didodevo/documents/windows/label_run.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/documents/label.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/work_rows.h"
#include "didodevo/documents/item_view.h"
#include "didodevo/documents/optimised_file.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/report_print.h"
#include "didodevo/documents/label_rules.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::documents {
namespace {

using runtime::Value;

// A column the table lacks is passed over. Text is cut to the column's width: in a column of 30, a
// text of 35 characters keeps its first 30.
void PutText(WorkRows& rows, xbase::DataServer& t, const std::string& column, const std::string& text) {
  const int pos = t.fieldPos(column);
  if (pos != 0) (void)rows.put(t, pos, Value(runtime::Left(text, t.field(pos).length)));
}

}  // namespace

int FillGlassLabels(const LabelRunRequest& request) {
  GLASS glass;
  GCP counters;
  glass.goTop();
  counters.goTop();
  LabelSettings s;
  s.licenceName = request.licenceName;
  s.labelDued = glass.fieldGet("LABELDUED").logic();
  s.opDelref = glass.fieldGet("OPDELREF").logic();
  s.useStationLetters = counters.fieldGet("USESTATLAB").logic();
  s.certId = runtime::AllTrim(counters.fieldGet("CERTID").text());
  s.standard = runtime::AllTrim(counters.fieldGet("ASSTANDARD").text());
  s.grade = runtime::AllTrim(counters.fieldGet("GLASSGRADE").text());
  const int labelMax = static_cast<int>(Num(glass, "LABELMAX"));
  const int labelMqty = static_cast<int>(Num(glass, "LABELMQTY"));

  DELIVERYLIST items;
  INVOICE orders;
  CLIENT clients;
  DELSERV services;
  STATION stations;
  orders.setOrder("IORDER");
  clients.setOrder("CLREF");
  services.setOrder("DELSERV");
  stations.setOrder("reference");
  items.setOrder("DORDER");
  LABEL labels;
  WorkRows w;
  int rows = 0;
  // The tag keeps an order's items together, so the walk can stop at the first record of another
  // order.
  if (items.seek(Value(static_cast<double>(request.order)))) {
    for (; !items.eof() && Num(items, "ORDER") == request.order; items.skip()) {
      const auto delref = static_cast<std::int64_t>(Num(items, "DELREF"));
      if (!request.delrefs.empty() &&
          std::find(request.delrefs.begin(), request.delrefs.end(), delref) == request.delrefs.end())
        continue;
      LabelItem label;
      ReadItemView(items, orders, clients, services, stations, false, label.item);
      // A count of 0 is taken as it stands and only a negative one falls back: for an item of 12
      // pieces, 3 gives 3 and -1 gives 12. LABELCOUNT then turns this into the number of rows.
      const int n = request.count >= 0 ? request.count : label.item.pieces;
      const int count = LABELCOUNT(request.perPiece, n, labelMax, labelMqty);
      if (count == 0) continue;
      const int type = static_cast<int>(items.STOCKFIELD("TYPE").number());
      label.thick = items.STOCKFIELD("THICK").number();
      label.stockDisplay = items.STOCKDISPLAY(false, label.item.toughened, false, false);
      // A width of 2000 and a length of 1000 give an area of 2. For other types, or a count of 0,
      // pieceArea keeps its initial value.
      if ((type == 1 || type == 5) && n != 0) label.pieceArea = Num(items, "WIDTH") * Num(items, "LENGTH") / 1e6;
      const std::vector<std::string> lines = GlassLabelLines(label, n, s);
      const LabelStamp stamp = GlassLabelStamp(label, s);
      for (int j = 1; j <= count && w.ok(); ++j) {
        (void)w.append(labels.table());
        for (int i = 0; i < 20; ++i)
          PutText(w, labels, "LINE" + std::to_string(i + 1), i == 5 ? LabelLine6(lines[5], j) : lines[i]);
        PutText(w, labels, "CERTID", stamp.certId);
        PutText(w, labels, "STANDNAME", stamp.standard);
        PutText(w, labels, "GLASSGRADE", stamp.grade);
        PutText(w, labels, "GLASSTYPE", stamp.glassType);
        PutText(w, labels, "THICKNESS", stamp.thickness);
        PutText(w, labels, "GLASSSIZE", label.item.sizeString);
        (void)w.put(labels, "DELREFA", items.fieldGet("DELREFA"));
        (void)w.put(labels, "DUEDATE", Value(label.item.tobedel));
        ++rows;
      }
    }
  }
  (void)w.commit(labels.table());
  labels.close();
  // The row counter also goes up for a row whose write was refused, so after a refusal it is
  // dropped and 0 returned.
  if (!w.ok()) {
    pel2dll::WarningMessage("Labels Not Printed - " + w.refusal());
    return 0;
  }
  return rows;
}

// Any mode other than 2 previews.
void PrintGlassLabels(int mode) {
  peldll::AEmailgoprint({Value("Glass Labels")}, 1, kGlassLabelLayout, mode == 2 ? 2 : 1, {}, "", 1, false);
}

// The item's layout in the job is not handed on, as this callback takes the mode alone. An empty
// callback is allowed: the run then goes through without a print.
bool PRINTLABEL(std::int64_t delref, int mode, int count, const std::string& licenceName,
                const std::function<void(int mode)>& print) {
  DELIVERYLIST items;
  if (!items.setOrder("DELREF") || !items.seek(Value(static_cast<double>(delref)))) {
    pel2dll::WarningMessage("Item Reference : " + std::to_string(delref) + " Not Found");
    return false;
  }
  // The item's own label run (glass, manufactured or assembly rows), one
  // label for the line as a station's tag-out asks; the caller prints LABEL
  // through its layout.
  LabelPrinter printer(static_cast<int>(Num(items, "ORDER")), {items.recNo()});
  printer.licenceName = licenceName;
  // Holding print by reference is enough here, because the printer does not outlive this call.
  printer.print = [&print](const LabelJob& job) {
    if (print) print(job.mode);
  };
  printer.PRINTONE(mode, false, count);
  return true;
}

// The callback's parameter picks the overload: a lambda taking an int goes to the one above, a
// lambda taking a LabelJob comes here. True means the item was found, not that a label was
// printed.
bool PRINTLABEL(std::int64_t delref, int mode, int count, const std::string& licenceName,
                const std::function<void(const LabelJob&)>& print) {
  DELIVERYLIST items;
  if (!items.setOrder("DELREF") || !items.seek(Value(static_cast<double>(delref)))) {
    pel2dll::WarningMessage("Item Reference : " + std::to_string(delref) + " Not Found");
    return false;
  }
  LabelPrinter printer(static_cast<int>(Num(items, "ORDER")), {items.recNo()});
  printer.licenceName = licenceName;
  printer.print = print;
  // Its callers ask for that many labels (an optimised file's quantity).
  printer.PRINTONE(mode, true, count);
  return true;
}

int PrintLabelsFromFile(const std::string& file, int mode, const std::string& licenceName,
                        const std::function<void(const LabelJob&)>& print) {
  std::error_code ec;
  // With the error code passed in, a path that cannot be examined counts as not found instead of
  // throwing; a folder is refused as well.
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
    pel2dll::WarningMessage("File Not Found : " + file + " - No Labels Printed");
    return 0;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    pel2dll::WarningMessage("Error Opening " + file + ".....DOS ERROR " + runtime::Str(errno, 10));
    return 0;
  }
  const OptimisedRead read = ReadOptimisedFileWhole(in, kMaxLabelsPerLine);
  // Counts lines, not labels: a found item with a quantity of 12 adds 1.
  int printed = 0;
  for (const OptimisedLine& line : read.lines)
    printed += PRINTLABEL(line.delref, mode, line.quantity, licenceName, print) ? 1 : 0;
  std::string text = "Labels Printed For " + std::to_string(printed) + " Of " + std::to_string(read.lines.size()) +
                     " Line(s) Of " + file;
  if (!read.unused.empty()) {
    std::string list;
    for (const int n : read.unused) list += (list.empty() ? "" : ", ") + std::to_string(n);
    text += " - Line(s) Not Usable: " + list;
  }
  if (read.stoppedAt != 0)
    text += " - Reading Stopped At Line " + std::to_string(read.stoppedAt) + ": Longer Than Any Optimiser Writes";
  // Only a complete run is told as plain information. If 4 of 5 lines found their item the summary
  // is a warning, and so is the "0 Of 0" of a file without usable lines.
  if (read.lines.empty() || !read.unused.empty() || read.stoppedAt != 0 ||
      printed < static_cast<int>(read.lines.size()))
    pel2dll::WarningMessage(text);
  else
    pel2dll::InfoMessage(text);
  return printed;
}

}  // namespace didodevo::documents
