#include "didodevo/pricing/windows/special_price_update.h"

#include <memory>

#include "didodevo/pricing/windows/special_price_update_windows.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/windows/window_services.h"

namespace didodevo::pricing {

namespace {

// The list's view, for as long as it lives: the update re-reads it after a
// run, and a list closed meanwhile is simply forgotten.
class ViewWatch final : public xbase::NotifyClient {
 public:
  explicit ViewWatch(xbase::DataServer& view) : view_(&view) { view_->attach(this); }
  ~ViewWatch() override {
    if (view_ != nullptr) view_->detach(this);
  }
  ViewWatch(const ViewWatch&) = delete;
  ViewWatch& operator=(const ViewWatch&) = delete;
  void onNotify(xbase::DataServer&, int) override {}
  void onServerGone(xbase::DataServer&) override { view_ = nullptr; }
  // The view's row read again and its windows told that many rows changed.
  void Refresh() {
    if (view_ == nullptr) return;
    if (!view_->eof()) (void)view_->goTo(view_->recNo());
    view_->notify(xbase::kNotifyFileChange);
  }

 private:
  xbase::DataServer* view_;
};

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
  auto watch = std::make_shared<ViewWatch>(view);
  w->changed = [watch] { watch->Refresh(); };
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

}  // namespace didodevo::pricing
