#include "peldll/reports/browse_bas_data.h"

#include <QMdiArea>

#include "peldll/windows/window_services.h"
#include "platform/gui/shell_frame.h"

namespace peldll {

BrowseBasData::BrowseBasData(QObject* owner, xbase::DataServer* server, const runtime::Array& extra)
    : ReportCentreBase(owner, server, extra) {
  oGrid = FillWithGrid(this, QStringLiteral("BrowseBasData"));
  PlaceInOwner();
  SetBrowser(oGrid);
  connect(oGrid, &grid::GlassGrid::columnResized, this, &BrowseBasData::ColumnResize);
  // No run to wait for, as a report window has: the user's selection
  // moves the totals from the start.
  lSuspend = false;
}

void BrowseBasData::PlaceInOwner() {
  auto* ownerWidget = qobject_cast<QWidget*>(owner());
  if (!ownerWidget) return;
  QWidget* area = ownerWidget;
  int children = static_cast<int>(ownerWidget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size());
  if (auto* shell = qobject_cast<gui::ShellFrame*>(ownerWidget)) {
    area = shell->mdiArea();
    children = static_cast<int>(shell->childWindows().size());
  }
  const int W = area->width(), H = area->height();
  const int w = W * 7 / 10, h = H * 7 / 10;
  resize(w, h);
  const int offset = CascadeOffset(children);
  const int effective = std::min(h, H - 50);
  move(W / 15 + offset, (H - effective) / 15 + offset);
}

void BrowseBasData::SELECTNone() {
  BrowseDataBase::SELECTNone();
  nSelected = -1;
  SetColumnTotals();
}

void BrowseBasData::SELECTAll() {
  BrowseDataBase::SELECTAll();
  nSelected = 1;
  SetColumnTotals();
}

void BrowseBasData::ColumnResize(grid::GridColumn*, int oldWidth, int newWidth) {
  // A column laid out afresh passes through width 0; only a change of a
  // shown width counts, or the count and the window width would follow the
  // grid's own layout.
  if (oldWidth <= 0 || newWidth <= 0) return;
  nColumnWidth += newWidth - oldWidth;
  if (oBrowser) oBrowser->SetWindowColumns();
}

}  // namespace peldll
