#include "platform/grid/grid_model.h"

#include "platform/grid/glass_grid.h"

namespace grid {

GridModel::GridModel(GlassGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownRows_; }

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_->openColumnCount() + grid_->columnOffset();
}

void GridModel::rowsChanged() {
  const int now = grid_->window_ ? static_cast<int>(grid_->window_->rows().size()) : 0;
  if (now < shownRows_) {
    beginRemoveRows(QModelIndex(), now, shownRows_ - 1);
    shownRows_ = now;
    endRemoveRows();
  } else if (now > shownRows_) {
    beginInsertRows(QModelIndex(), shownRows_, now - 1);
    shownRows_ = now;
    endInsertRows();
  }
  if (shownRows_ > 0 && columnCount() > 0) {
    emit dataChanged(index(0, 0), index(shownRows_ - 1, columnCount() - 1));
  }
  emit headerDataChanged(Qt::Vertical, 0, std::max(0, shownRows_ - 1));
}

void GridModel::columnsChanged() {
  beginResetModel();
  shownRows_ = grid_->window_ ? static_cast<int>(grid_->window_->rows().size()) : 0;
  endResetModel();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !grid_->window_) return {};
  const auto& rows = grid_->window_->rows();
  if (index.row() >= static_cast<int>(rows.size())) return {};
  const RowData& row = rows[static_cast<size_t>(index.row())];
  const bool selected = grid_->isRowSelected(row.recno);
  const int offset = grid_->columnOffset();
  if (index.column() < offset) {
    if (role == Qt::CheckStateRole) return selected ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::BackgroundRole && selected) return grid_->selectedBackground();
    return {};
  }
  const size_t c = static_cast<size_t>(index.column() - offset);
  if (c >= grid_->open_.size()) return {};
  const GridColumn* column = grid_->open_[c];
  const size_t valueIndex = c;  // values are read per open column
  const runtime::Value& v = valueIndex < row.values.size() ? row.values[valueIndex] : runtime::Value();
  const bool checkBox = grid_->logicAsCheckBox() && column->valType() == 'L';

  // The condition that colours this cell: the column's own, else the grid's.
  const ColorCondition* cond = nullptr;
  if (valueIndex < row.columnConditions.size() && row.columnConditions[valueIndex] >= 0) {
    cond = &column->colorConditions()[static_cast<size_t>(row.columnConditions[valueIndex])];
  } else if (row.condition >= 0 && row.condition < static_cast<int>(grid_->conditions_.size())) {
    cond = &grid_->conditions_[static_cast<size_t>(row.condition)];
  }

  switch (role) {
    case Qt::DisplayRole:
      if (checkBox) return {};
      return column->display(v);
    case Qt::EditRole:
      return column->display(v);
    case Qt::CheckStateRole:
      if (checkBox) return v.logic() ? Qt::Checked : Qt::Unchecked;
      return {};
    case Qt::TextAlignmentRole: {
      if (column->alignment()) return static_cast<int>(*column->alignment() | Qt::AlignVCenter);
      const char t = column->valType();
      return static_cast<int>((t == 'N' ? Qt::AlignRight : Qt::AlignLeft) |
                              (column->wordBreak() ? Qt::AlignTop : Qt::AlignVCenter));
    }
    case Qt::ForegroundRole:
      if (selected) {
        if (cond && cond->selectedForeground()) return *cond->selectedForeground();
        const QColor bg = grid_->selectedBackground().color();
        return (bg.red() + bg.green() + bg.blue() > 450) ? QColor(Qt::black) : QColor(Qt::white);
      }
      if (cond && cond->foreground()) return *cond->foreground();
      if (grid_->dataView().foreground) return *grid_->dataView().foreground;
      return {};
    case Qt::BackgroundRole:
      if (selected) return grid_->selectedBackground();
      if (cond && cond->background()) return *cond->background();
      if (grid_->dataView().background) return *grid_->dataView().background;
      return {};
    case Qt::FontRole:
      if (grid_->dataView().font) return *grid_->dataView().font;
      return {};
    case Qt::ToolTipRole:
      if (grid_->toolTip_) {
        const QString tip = grid_->toolTip_(row.recno, grid_->openColumnNo(column));
        if (!tip.isEmpty()) return tip;
      }
      return {};
    default:
      return {};
  }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::CheckStateRole || index.column() >= grid_->columnOffset()) return false;
  const auto& rows = grid_->window_->rows();
  if (index.row() >= static_cast<int>(rows.size())) return false;
  const uint32_t recno = rows[static_cast<size_t>(index.row())].recno;
  grid_->selectRecord(recno, value.toInt() == Qt::Checked);
  emit grid_->rowsSelected(grid_->selectionRowCount());
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
  return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    if (role != Qt::DisplayRole) return {};
    if (section < grid_->columnOffset()) return QString();
    const GridColumn* c = grid_->getOpenColumn(section - grid_->columnOffset() + 1);
    return c ? c->caption() : QString();
  }
  if (role == Qt::DisplayRole) return QString();
  return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() < grid_->columnOffset()) f |= Qt::ItemIsUserCheckable;
  return f;
}

}  // namespace grid
