#include "peldll/windows/browse_bas_data.h"

#include <QHBoxLayout>
#include <QMdiArea>

#include "peldll/windows/window_services.h"
#include "platform/gui/shell_frame.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

BrowseBasData::BrowseBasData(QObject* owner, xbase::DataServer* server, const runtime::Array& extra)
    : BrowseDataBase(owner, server, extra) {
  oGrid = new BBROWSERCOLOR(this);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(oGrid);
  setWindowTitle(QStringLiteral("DataWindow Caption"));
  setObjectName(QStringLiteral("BrowseBasData"));
  oGrid->setObjectName(QStringLiteral("BDATA"));
  PlaceInOwner();
  SetBrowser(oGrid);
  connect(oGrid, &grid::GlassGrid::columnResized, this, &BrowseBasData::ColumnResize);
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
  nSelectionState = -1;
  SetColumnTotals();
}

void BrowseBasData::SELECTAll() {
  BrowseDataBase::SELECTAll();
  nSelectionState = 1;
  SetColumnTotals();
}

void BrowseBasData::SetColumnTotals() {
  if (!oGrid || !oGrid->server()) return;
  std::vector<grid::GridColumn*> totals;
  for (int pos = 1; pos <= oGrid->openColumnCount(); ++pos) {
    grid::GridColumn* c = oGrid->getOpenColumn(pos);
    if (c->propertyGet("Total").logic()) totals.push_back(c);
  }
  if (totals.empty()) return;
  std::vector<double> sums(totals.size(), 0.0);
  auto add = [&](xbase::DataServer& s) {
    for (size_t i = 0; i < totals.size(); ++i) sums[i] += totals[i]->value(s).number();
  };
  if (nSelectionState > 0) {
    oGrid->forEachRecord(oGrid->selectedRecnos(), add);
  } else if (nSelectionState == 0) {
    oGrid->forEachRow(add);
  }
  for (size_t i = 0; i < totals.size(); ++i) {
    totals[i]->setFooter(
        QString::fromStdString(runtime::AllTrim(runtime::Transform(runtime::Value(sums[i]), totals[i]->picture()))));
  }
  if (oGrid->footerHeight() == 0) oGrid->setFooterVisible(true);
  oGrid->recalculate();
}

void BrowseBasData::ColumnResize(grid::GridColumn*, int oldWidth, int newWidth) {
  nColumnWidth += newWidth - oldWidth;
  if (oBrowser) oBrowser->SetWindowColumns();
}

}  // namespace peldll
