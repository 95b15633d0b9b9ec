/*
 * Two variants of the tagging dialog, and the function that opens them or the re-batch dialog for
 * the active station window. Both variants replace TAGBUTTON as a whole, so their button does its
 * own work and the Tag override returns an empty result. The opener gives each dialog a callback
 * that refreshes the station window's movements.
 */
#include "didodevo/production/windows/sample_dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

#include "didodevo/production/windows/rebatch_form.h"
#include "didodevo/production/windows/station_window.h"
#include "platform/grid/glass_grid.h"
#include "platform/gui/shell_frame.h"

#include "didodevo/production/sample_rules.h"
#include "helpers/pel2dll/message_sink.h"

namespace didodevo::production {

PRODUCTIONITEMTAGSAMPLE::PRODUCTIONITEMTAGSAMPLE(QWidget* owner, double station, std::function<void()> afterTag)
    : PRODUCTIONITEMTAG(owner, station, "Tagging Sample", std::move(afterTag)) {
  setObjectName("PRODUCTIONITEMTAGSAMPLE");
  MLOCREF()->setEnabled(false);
  VIEWBOX()->hide();
}

// AfterTag runs whatever TagSample returned, and the reference is read before it is cleared. An
// empty quantity is passed as 0.
void PRODUCTIONITEMTAGSAMPLE::TAGBUTTON() {
  (void)TagSample(tagging().station(), MDELREF()->text().toDouble(), MQTY()->text().toDouble());
  AfterTag();
  MDELREF()->clear();
  MDELREF()->setFocus();
}

PRODUCTIONITEMVIEW::PRODUCTIONITEMVIEW(QWidget* owner, double station, std::function<void()> afterTag)
    : PRODUCTIONITEMTAG(owner, station, "View Attached File", std::move(afterTag)) {
  setObjectName("PRODUCTIONITEMVIEW");
  HideQuantity();
  VIEWBOX()->hide();
  tagButton()->setText("View");
}

// Nothing is tagged here, so AfterTag is not called.
void PRODUCTIONITEMVIEW::TAGBUTTON() {
  const double number = MDELREF()->text().toDouble();
  const std::string stored = AttachedFileOf(number, true);
  if (stored.empty()) {
    pel2dll::WarningMessage("Item Not Found - Cannot View");
    return;
  }
  // Filled by OpenAttachedFile and shown for the two outcomes tested below; any other outcome
  // passes without a message.
  std::string refusal;
  const AttachedOpen how = OpenAttachedFile(stored, &refusal);
  if (how == AttachedOpen::kMissing || how == AttachedOpen::kRefused) pel2dll::WarningMessage(refusal);
}

// Returns null when no subwindow is active, when it is not a station window or when its station is
// 0. Otherwise the station window owns the dialog and destroys it with itself.
PRODUCTIONITEMTAG* OpenStationDialog(gui::ShellFrame& shell, StationDialog which) {
  QMdiSubWindow* sub = shell.mdiArea()->activeSubWindow();
  auto* window = sub != nullptr ? qobject_cast<STATIONDETAILS*>(sub->widget()) : nullptr;
  if (window == nullptr || window->station() == 0) return nullptr;
  // The guarded pointer turns null when the window is destroyed, so a late callback does nothing.
  auto refresh = [w = QPointer<STATIONDETAILS>(window)] {
    if (w && w->movements() != nullptr) w->movements()->refresh();
  };
  PRODUCTIONITEMTAG* dialog = nullptr;
  switch (which) {
    case StationDialog::kRebatch:
      dialog = new PRODUCTIONITEMTAGREBATCH(window, window->station(), refresh);
      break;
    case StationDialog::kSample:
      dialog = new PRODUCTIONITEMTAGSAMPLE(window, window->station(), refresh);
      break;
    case StationDialog::kView:
      dialog = new PRODUCTIONITEMVIEW(window, window->station(), refresh);
      break;
  }
  // show() does not block: the dialog stays open beside the window, and the caller gets the
  // pointer at once.
  dialog->show();
  dialog->MDELREF()->setFocus();
  return dialog;
}

}  // namespace didodevo::production
