#pragma once
// The table model of a GlassGrid: the rows of its RowWindow by the grid's
// open columns (after the selection check-box column when it is on). A
// thin adapter: what a cell shows and how it is coloured comes from the
// grid's columns and conditions.
#include <QAbstractTableModel>

namespace grid {

class GlassGrid;

class GridModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit GridModel(GlassGrid* grid);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The window's rows changed (same columns).
  void rowsChanged();
  // Columns were opened, closed or moved.
  void columnsChanged();

 private:
  GlassGrid* grid_;
  int shownRows_ = 0;
};

}  // namespace grid
