#pragma once
// Two more station dialogs over the tagging dialog. "Tagging Sample": the
// number typed is a stock product; Tag records a sample of it (with the
// quantity) as the station's current sample, which an enforcing toughening
// station then asks of every item it tags. "View Attached File": the number
// is an item reference or an order number; View opens the first document
// attached to the item, or else to the order.
#include "didodevo/production/windows/tagging_dialog.h"

namespace gui {
class ShellFrame;
}

namespace didodevo::production {

// The Tagging menu's "Tag Re Batch" (kRebatch) and "Tag A Sample"
// (kSample) open their dialog on the active station window's station, the
// window as owner; the dialog's tags refresh its movements. Without an
// active station window they do nothing.
enum class StationDialog { kRebatch, kSample, kView };
PRODUCTIONITEMTAG* OpenStationDialog(gui::ShellFrame& shell, StationDialog which);

class PRODUCTIONITEMTAGSAMPLE : public PRODUCTIONITEMTAG {
  Q_OBJECT
 public:
  PRODUCTIONITEMTAGSAMPLE(QWidget* owner, double station, std::function<void()> afterTag = {});

 public slots:
  // The reference is cleared and focused after every tag; the quantity stays.
  void TAGBUTTON() override;

 protected:
  TagResult Tag(double, int) override { return {}; }
};

class PRODUCTIONITEMVIEW : public PRODUCTIONITEMTAG {
  Q_OBJECT
 public:
  PRODUCTIONITEMVIEW(QWidget* owner, double station, std::function<void()> afterTag = {});

 public slots:
  // The number stays and the focus does not move.
  void TAGBUTTON() override;

 protected:
  TagResult Tag(double, int) override { return {}; }
};

}  // namespace didodevo::production
