#include "didodevo/app/shell_commands.h"

#include <memory>

#include "didodevo/app/corvan_app.h"
#include "didodevo/data/settings/gcp.h"
#include "peldll/app/app_state.h"
#include "peldll/app/help.h"
#include "peldll/app/memory_window.h"
#include "peldll/app/shell_window.h"
#include "peldll/app/start_up.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

void HelpIndex(gui::ShellFrame& shell) {
  auto* main = dynamic_cast<peldll::PelShellWindow*>(&shell);
  if (main == nullptr) return;
  main->SetHelpDisplay(std::make_unique<peldll::PelHelp>(EditionTextsOf(peldll::ApplicationID()).helpFile));
  main->HelpDisplay()->Show("HelpIndex");
}

void SetDataPaths(gui::ShellFrame&) { peldll::Setdpath(true, "glass.ini"); }

void AdjustMemory(gui::ShellFrame& shell) {
  GCP gcp;
  peldll::MemoryWindow window(&shell, gcp);
  window.exec();
  gcp.close();
}

const std::vector<OrderListKind>& OrderListKinds() {
  static const std::vector<OrderListKind> kinds = {
      {"ORDERSNOTPRINTED", 1, "List of Orders Not Into Production (Cutting Ticket Not Printed)", "iinvpc"},
      {"INTERNETORDERSNOTCHECKED", 2, "List of Internet Orders Not Checked", "checked"},
      {"ORDERLISTPROD", 3, "List of Orders Completed And Ready For Delivery", "indespd"},
      {"ORDERLISTURGENT", 4, "List of Orders Marked Urgent", "urgent"},
      {"ORDERSEMAIL", 5, "List of Orders Awaiting Email Confirmation", "email"},
      {"ORDERLISTSCHEDND", 6, "List of Orders By Scheduled Delivery Date - Not Delivered", "scheddel"},
      {"ORDERLISTSCHED", 7, "List of Orders By Scheduled Delivery Date", "scheddel"},
      {"ORDERSNOTCHECKED", 8, "List of Orders Not Checked", "notchecked"},
      {"ORDERLISTDNI", 9, "List of Orders Delivered Not Invoiced", "ORDDNI"},
  };
  return kinds;
}

int OrderListKindOf(std::string_view symbol) {
  const std::string wanted = runtime::Upper(runtime::AllTrim(symbol));
  for (const OrderListKind& k : OrderListKinds()) {
    if (k.symbol == wanted) return k.kind;
  }
  return 0;
}

int Win1288Colour(int open) {
  static const int kColours[10] = {95, 371, 296, 301, 391, 404, 161, 401, 74, 211};
  return open <= 0 ? 0 : kColours[(open - 1) % 10];
}

}  // namespace didodevo
