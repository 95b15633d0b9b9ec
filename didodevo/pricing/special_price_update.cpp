#include "didodevo/pricing/special_price_update.h"

#include "didodevo/pricing/special_price_update_windows.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/windows/window_services.h"

namespace pricing {

namespace {

// The list's view names the table (live or pending) and the client; the
// window works over its own table objects, so the list's row stays put.
template <typename Window>
QWidget* OpenOnView(QWidget* parent, peldll::TableObject& view, bool stock) {
  const std::optional<SpecialTable> table = SpecialTableOf(view);
  const bool stockTable = table == SpecialTable::kStock || table == SpecialTable::kStockPending;
  if (!table || stockTable != stock) {
    pel2dll::WarningMessage("Bulk Update Is Not Available For This List");
    return nullptr;
  }
  const double client = ClientOfView(view);
  if (client == 0) {
    pel2dll::InfoMessage("This Client Has No Special Prices - Nothing To Update");
    return nullptr;
  }
  auto* w = new Window(parent, *table, client);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  return w;
}

}  // namespace

QWidget* OpenClientSpecialStockUpdate(QWidget* parent, peldll::TableObject& view) {
  return OpenOnView<GSPUPDATEC>(parent, view, true);
}

QWidget* OpenClientSpecialServiceUpdate(QWidget* parent, peldll::TableObject& view) {
  return OpenOnView<GSPSERVICEC>(parent, view, false);
}

}  // namespace pricing
