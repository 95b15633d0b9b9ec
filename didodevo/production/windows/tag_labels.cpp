/*
 * Decides which labels and dockets a tag-out prints and sends the labels to the printer.
 * TagOutLabels reads the station's record after a booked tag and calls PrintStationLabel once for
 * each label due. That resolves the stored layout name through StationLabelLayout, checks the item
 * and asks the application shell to print, which calls back PrintRun with the layout.
 * DeliveryDocketPrints answers separately for the order's delivery area.
 */
#include "didodevo/production/windows/tag_labels.h"

#include <filesystem>
#include <system_error>

#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/production/station.h"
#include "didodevo/orders/document_services.h"
#include "didodevo/production/station_tagging.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

namespace fs = std::filesystem;

void PrintRun(const std::string& layout) {
  if (const auto print = gui::Services::shell().offered(kLabelRunPrinter)) {
    print(layout);
    return;
  }
  peldll::AEmailgoprint({runtime::Value("Glass Labels")}, 1, layout, 2, {}, "", 1, false);
}

}  // namespace

std::string StationLabelLayout(const std::string& stored) {
  const std::string name = runtime::AllTrim(stored);
  if (name.empty() || name == "." || name == "..") return {};
  // A colon counts as a path mark too, so a name with a drive letter goes through the folder check
  // below.
  if (name.find_first_of("/\\:") == std::string::npos) return name;
  std::error_code ec;
  // Both sides are made canonical before they are compared, so ".." steps and links cannot make a
  // path look as if it lay in the folder.
  const fs::path folder = fs::weakly_canonical(os::MapPath(pel3dll::SetRptPath()), ec);
  if (ec || pel3dll::SetRptPath().empty()) return {};
  const fs::path path = fs::weakly_canonical(os::MapPath(name), ec);
  if (ec) return {};
  auto f = folder.begin();
  auto p = path.begin();
  // Compared part by part, not as text: with the folder /a/rpt, /a/rpt2/x.rpt fails at "rpt2",
  // where a text prefix would match. The empty last part of a folder ending in a slash stops the
  // loop.
  for (; f != folder.end() && !f->empty(); ++f, ++p) {
    if (p == path.end() || *p != *f) return {};
  }
  // Nothing left after the folder's own parts means the name is the folder itself, not a layout in
  // it.
  return p == path.end() ? std::string() : path.string();
}

bool PrintStationLabel(double delref, const std::string& storedLayout) {
  const std::string layout = StationLabelLayout(storedLayout);
  if (layout.empty()) {
    pel2dll::WarningMessage("Label Layout " + runtime::AllTrim(storedLayout) +
                            " Not In The Layouts Folder - Label Not Printed");
    return false;
  }
  DELIVERYLIST items;
  if (delref <= 0 || !items.setOrder("DELREF") || !items.seek(runtime::Value(delref))) {
    pel2dll::WarningMessage("Label Not Printed - Item Seek Failed");
    return false;
  }
  // The callback holds layout by reference, so it may run only before this function returns. No
  // answer from the shell counts as not printed.
  return gui::Services::shell()
      .ask(orders::kPrintTaggedLabel, static_cast<std::int64_t>(delref), 2, 1,
           std::function<void(int)>([&layout](int) { PrintRun(layout); }))
      .value_or(false);
}

bool AssemblyLabelsAtTagOut(double station) {
  // TagOutLabels makes the same two tests for itself; change both together, or the dialog's On/Off
  // text will differ from what prints.
  STATIONLOOKUP s;
  if (!s.seek(runtime::Value(station))) return false;
  const runtime::Value layout = s.fieldGet("LABELFILE");
  return s.fieldGet("LASLABEL").logic() && layout.isText() && !runtime::AllTrim(layout.text()).empty();
}

int TagOutLabels(StationTagging& t, double delref) {
  STATIONLOOKUP station;
  if (!station.seek(runtime::Value(t.station()))) return 0;
  auto text = [&station](const char* field) {
    const runtime::Value v = station.fieldGet(field);
    return v.isText() ? runtime::AllTrim(v.text()) : std::string();
  };
  int printed = 0;
  const std::string tagOut = text("LABELFILEO");
  if (t.pieceMode() && text("STATTYPE") == "3" && !tagOut.empty()) printed += PrintStationLabel(delref, tagOut) ? 1 : 0;
  const std::string assembly = text("LABELFILE");
  if (station.fieldGet("LASLABEL").logic() && !assembly.empty()) {
    // These labels are for the assembly headers, so each is printed with the header's reference
    // and not with delref.
    for (double header : t.assembliesChanged()) printed += PrintStationLabel(header, assembly) ? 1 : 0;
  }
  return printed;
}

bool DeliveryDocketPrints(double order) {
  INVOICE orders;
  if (!orders.setOrder("IORDER") || !orders.seek(runtime::Value(order)) || orders.deleted()) return false;
  const double area = orders.fieldGet("AREAREF").number();
  // An order with no area has nothing to suppress its docket, so it prints.
  if (area == 0) return true;
  RUNAREA areas;
  const bool found = areas.isOpen() && areas.setOrder("arearef") && areas.seek(runtime::Value(area));
  const runtime::Value suppress = found ? areas.fieldGet("LDD") : runtime::Value();
  return !(suppress.isLogic() && suppress.logic());
}

}  // namespace didodevo::production
