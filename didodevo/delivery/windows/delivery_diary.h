#pragma once
// The delivery diary: the orders waiting for a delivery slot above, the
// day's 96 quarter-hour slots below with a column per delivery area. An
// order dragged from the list, or from its cell, onto a free slot of an
// area is booked there for the diary's date. Delete on a cell takes the
// order off its area, Control+Enter marks it delivered today.
#include <QPointer>
#include <QTableWidget>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "didodevo/data/orders/invoice_lists.h"
#include "peldll/windows/bbrowser_color.h"
#include "platform/runtime/date.h"

class QComboBox;
class QDateEdit;

namespace didodevo::delivery {

class DELIVERYDIARY;

// The diary's two grids: each hands out the order it is dragged from; the
// slot grid takes drops.
class DiaryGrid : public QTableWidget {
  Q_OBJECT

 public:
  DiaryGrid(DELIVERYDIARY* diary, bool slotGrid);
  static const char* kMimeType;
  // The order a drag of these cells carries (0 for an empty cell).
  double dragOrder(const QList<QTableWidgetItem*>& cells) const;
  bool dropMimeData(int row, int column, const QMimeData* data, Qt::DropAction action) override;
  // The selected rows in dark grey while they are dragged (on), the
  // normal background again after (off).
  void DragColour(bool on);
  const std::vector<int>& draggedRows() const { return dragged_; }

 protected:
  void startDrag(Qt::DropActions actions) override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QList<QTableWidgetItem*>& cells) const override;
  Qt::DropActions supportedDropActions() const override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  DELIVERYDIARY* diary_;
  bool slots_;
  std::vector<int> dragged_;
};

class DELIVERYDIARY : public QWidget {
  Q_OBJECT

 public:
  explicit DELIVERYDIARY(QWidget* owner = nullptr);
  ~DELIVERYDIARY() override;

  QDateEdit* MDATE() const { return date_; }
  QComboBox* MAREA() const { return area_; }
  DiaryGrid* BJOB() const { return orders_; }
  DiaryGrid* BAREA() const { return slots_; }
  runtime::Date diaryDate() const;
  // The area of a slot-grid column (0 for the time column).
  int areaOfColumn(int column) const;
  // The orders the list shows, in its order.
  std::vector<double> listedOrders() const;
  // The order a slot-grid cell names (0 when none).
  double cellOrder(int row, int column) const;
  // The area window the last caption double click opened.
  QWidget* lastArea() const { return lastArea_.data(); }

  // A drop of order onto row, column of the slot grid.
  bool dropOrder(double order, int row, int column);

 public slots:
  void CHANGEOFDATE();
  void LISTBOXSELECT();
  void RECORDDELETE();
  void RECORDTAG();
  void CELLDOUBLECLICK(int row, int column);
  void LISTDOUBLECLICK(int row, int column);
  // Opens the area of the column on its day diary.
  void CAPTIONDOUBLECLICK(int column);
  void RUNNINGSHEETAUTOCREATE();

 private:
  struct AreaColumn {
    std::string name;
    int area = 0;
  };
  void FILLAREA();
  void refreshOrders();
  double currentCellOrder() const;

  std::vector<AreaColumn> columns_;
  QPointer<QWidget> lastArea_;
  std::unique_ptr<didodevo::INVOICEBLIST> list_;  // the waiting orders
  peldll::BBROWSERCOLOR* layout_ = nullptr;       // their columns, hidden
  int highlighted_ = 0;                           // the slot-grid column coloured for the chosen area
  bool ready_ = false;
  QDateEdit* date_ = nullptr;
  QComboBox* area_ = nullptr;
  DiaryGrid* orders_ = nullptr;
  DiaryGrid* slots_ = nullptr;
};

}  // namespace didodevo::delivery
