/*
 * Shows one day's deliveries as a grid of time slots by delivery area, under a list of orders that
 * can be dragged into it. The combo box picks which orders are listed and which area column is
 * coloured. A drop, a delete or a delivered tag goes through the booking functions, and the grids
 * are then read again from the tables by CHANGEOFDATE instead of being patched in place. The slot
 * grid keeps no order numbers of its own: they are read back from the first 8 characters of the
 * cell text, so the writing and reading of that text must agree.
 */
#include "didodevo/delivery/windows/delivery_diary.h"

#include "didodevo/clients/windows/client_orders.h"
#include "didodevo/delivery/windows/delivery_areas.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_open.h"
#include "peldll/windows/window_services.h"
#include "peldll/app/shell_window.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QShortcut>
#include <QVBoxLayout>

#include "didodevo/delivery/field_values.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/delivery/diary_booking.h"
#include "didodevo/delivery/windows/diary_brushes.h"
#include "didodevo/delivery/diary_slots.h"
#include "didodevo/delivery/windows/running_sheet_auto.h"
#include "helpers/pel2dll/message_sink.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::delivery {

namespace {

using runtime::Value;

// An invalid date becomes a blank one, which CHANGEOFDATE takes as a reason to leave the grids as
// they are.
runtime::Date FromQt(const QDate& d) {
  return d.isValid() ? runtime::Date::FromYmd(d.year(), d.month(), d.day()) : runtime::Date();
}

// The number that begins the first 8 characters of a cell.
double LeadingOrder(const QString& text) { return runtime::Val(text.left(8).toStdString()); }

// Double-clicks on the date edit's text rebuild the day.
class DateDoubleClick : public QObject {
 public:
  // The diary is the parent, so the filter is freed with it. The event is passed on after the
  // rebuild, so the text field still handles the double click itself.
  explicit DateDoubleClick(DELIVERYDIARY* diary) : QObject(diary), diary_(diary) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick) diary_->CHANGEOFDATE();
    return QObject::eventFilter(watched, event);
  }

 private:
  DELIVERYDIARY* diary_;
};

}  // namespace

// Both grids offer and accept just this format, so text or files dragged in from elsewhere are not
// taken as orders.
const char* DiaryGrid::kMimeType = "application/x-glass-diary-order";

// The slot grid takes drops and works on a single cell; the order list can only start drags and
// selects whole rows, several at a time.
DiaryGrid::DiaryGrid(DELIVERYDIARY* diary, bool slotGrid) : QTableWidget(diary), diary_(diary), slots_(slotGrid) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragEnabled(true);
  setDragDropMode(slotGrid ? QAbstractItemView::DragDrop : QAbstractItemView::DragOnly);
  setAcceptDrops(slotGrid);
  setDropIndicatorShown(slotGrid);
  setDefaultDropAction(Qt::CopyAction);
  setSelectionBehavior(slotGrid ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
  setSelectionMode(slotGrid ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
  setWordWrap(true);
}

// Gives the one order a drag carries, or 0 for no cells. In the slot grid it is the number at the
// start of the cell text. In the list the topmost selected row wins: with rows 7 and 3 selected,
// the order of row 3 is dragged, whichever was clicked first.
double DiaryGrid::dragOrder(const QList<QTableWidgetItem*>& cells) const {
  if (cells.isEmpty()) return 0;
  if (slots_) return LeadingOrder(cells.front()->text());
  // The first selected row of the list.
  int row = cells.front()->row();
  for (const QTableWidgetItem* c : cells) row = std::min(row, c->row());
  const QTableWidgetItem* number = item(row, 0);
  return number ? number->data(Qt::UserRole).toDouble() : 0;
}

// Repaints the whole list: with on, selected rows turn dark grey and others lose their colour;
// without it, every row is cleared.
void DiaryGrid::DragColour(bool on) {
  dragged_.clear();
  for (int r = 0; r < rowCount(); ++r) {
    const bool chosen = on && selectionModel()->isRowSelected(r, QModelIndex());
    if (chosen) dragged_.push_back(r);
    for (int c = 0; c < columnCount(); ++c)
      if (QTableWidgetItem* cell = item(r, c)) cell->setBackground(chosen ? QBrush(Qt::darkGray) : QBrush());
  }
}

void DiaryGrid::startDrag(Qt::DropActions actions) {
  // The list's rows being dragged stand out until the drop.
  if (!slots_) DragColour(true);
  // This returns only when the drag has ended. A drop on the slots may have refilled the list by
  // then, so the colours are cleared over the rows present now and not from the remembered row
  // numbers.
  QTableWidget::startDrag(actions);
  if (!slots_) DragColour(false);
}

QStringList DiaryGrid::mimeTypes() const { return {kMimeType}; }

QMimeData* DiaryGrid::mimeData(const QList<QTableWidgetItem*>& cells) const {
  auto* data = new QMimeData;
  // The 'f' format with no decimals keeps every digit. The default format has six significant
  // digits and would turn 1234567 into 1.23457e+06.
  data->setData(kMimeType, QByteArray::number(dragOrder(cells), 'f', 0));
  return data;
}

// In the slot grid a plain Delete takes the order off the diary and Ctrl+Enter tags it delivered.
// Other keys, and all keys in the order list, keep the table's usual handling.
void DiaryGrid::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (slots_ && event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
    diary_->RECORDDELETE();
  } else if (slots_ && enter && (event->modifiers() & Qt::ControlModifier)) {
    diary_->RECORDTAG();
  } else {
    QTableWidget::keyPressEvent(event);
    return;
  }
  event->accept();
}

Qt::DropActions DiaryGrid::supportedDropActions() const { return Qt::CopyAction | Qt::MoveAction; }

// False is returned even after a successful booking, so the result tells the view nothing about
// the outcome; dropOrder shows its own messages.
bool DiaryGrid::dropMimeData(int row, int column, const QMimeData* data, Qt::DropAction) {
  if (!slots_ || !data || !data->hasFormat(kMimeType)) return false;
  (void)diary_->dropOrder(data->data(kMimeType).toDouble(), row, column);
  // The diary rebuilds itself; the view adds nothing.
  return false;
}

DELIVERYDIARY::DELIVERYDIARY(QWidget* owner) : QWidget(owner) {
  setWindowTitle("Calendar");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  date_ = new QDateEdit(this);
  date_->setObjectName("MDATE");
  date_->setCalendarPopup(true);
  date_->setDisplayFormat("dd/MM/yyyy");
  date_->findChild<QLineEdit*>()->installEventFilter(new DateDoubleClick(this));
  // CHANGEOFDATE reads the day from the date edit, so the clicked day must be stored there first.
  connect(date_->calendarWidget(), &QCalendarWidget::clicked, this, [this](const QDate& d) {
    date_->setDate(d);
    CHANGEOFDATE();
  });
  area_ = new QComboBox(this);
  area_->setObjectName("MAREA");
  area_->setMinimumWidth(200);
  top->addWidget(date_);
  top->addWidget(area_);
  top->addStretch();
  layout->addLayout(top);

  orders_ = new DiaryGrid(this, false);
  orders_->setObjectName("BJOB");
  // The list takes its columns from the shared order grid set-up.
  list_ = std::make_unique<didodevo::INVOICEBLIST>();
  // This grid is never shown. It holds the column definitions, from which the visible list takes
  // its captions here and its cell texts in refreshOrders.
  layout_ = new peldll::BBROWSERCOLOR(this);
  layout_->hide();
  didodevo::clients::ORDERBROWSER(*layout_, *list_,
                                  {.withClient = true, .optimising = false, .shortList = true, .address = true}, {});
  layout_->suspendNotification();
  QStringList captions;
  for (int pos = 1; pos <= layout_->openColumnCount(); ++pos) captions << layout_->getOpenColumn(pos)->caption();
  orders_->setColumnCount(captions.size());
  orders_->setHorizontalHeaderLabels(captions);
  orders_->verticalHeader()->hide();
  orders_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(orders_, 3);

  slots_ = new DiaryGrid(this, true);
  slots_->setObjectName("BAREA");
  slots_->verticalHeader()->hide();
  slots_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  layout->addWidget(slots_, 7);

  FILLAREA();
  setWindowTitle("Diary for ");
  // The activated signal comes from a choice by the user only, so filling the combo box in code
  // does not start a selection.
  connect(area_, &QComboBox::activated, this, &DELIVERYDIARY::LISTBOXSELECT);
  connect(slots_, &QTableWidget::cellDoubleClicked, this, &DELIVERYDIARY::CELLDOUBLECLICK);
  connect(orders_, &QTableWidget::cellDoubleClicked, this, &DELIVERYDIARY::LISTDOUBLECLICK);
  connect(slots_->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &DELIVERYDIARY::CAPTIONDOUBLECLICK);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

  date_->setDate(QDate::currentDate());
  // CHANGEOFDATE does nothing until this is set, so it has to come after the areas, both grids and
  // the date are in place and before the first load.
  ready_ = true;
  refreshOrders();
  CHANGEOFDATE();
  resize(1070, 790);
  date_->setFocus();
}

// The combo box data is the area reference, with -1 for all areas and 0 for orders without one.
// Those two entries get no grid column: columns_ holds just the areas from the table, in the same
// order as the combo box.
void DELIVERYDIARY::FILLAREA() {
  columns_.clear();
  area_->clear();
  area_->addItem("All Delivery Areas", -1);
  area_->addItem("Delivery Area Not Allocated", 0);
  didodevo::RUNAREA areas;  // by area name
  for (bool more = areas.goTop(); more && !areas.eof(); more = areas.skip(1)) {
    const int ref = static_cast<int>(Num(areas, "AREAREF"));
    const Value name = areas.fieldGet("AREANAME");
    const std::string trimmed = runtime::AllTrim(name.isText() ? name.text() : std::string());
    columns_.push_back({trimmed, ref});
    area_->addItem(QString::fromStdString(trimmed), ref);
  }
}

runtime::Date DELIVERYDIARY::diaryDate() const { return FromQt(date_->date()); }

// Column 0 holds the times, so areas start at column 1. With three areas, column 3 gives
// columns_[2], while columns 0 and 4 give 0, meaning no area.
int DELIVERYDIARY::areaOfColumn(int column) const {
  return column >= 1 && column <= int(columns_.size()) ? columns_[column - 1].area : 0;
}

double DELIVERYDIARY::cellOrder(int row, int column) const {
  if (column < 1) return 0;
  const QTableWidgetItem* cell = slots_->item(row, column);
  return cell ? LeadingOrder(cell->text()) : 0;
}

std::vector<double> DELIVERYDIARY::listedOrders() const {
  std::vector<double> out;
  for (int r = 0; r < orders_->rowCount(); ++r) out.push_back(orders_->item(r, 0)->data(Qt::UserRole).toDouble());
  return out;
}

// Rebuilds the slot grid from the tables for the day in the date edit, then the order list. It is
// also the refresh after a booking change, so the current cell goes back to the starting slot.
void DELIVERYDIARY::CHANGEOFDATE() {
  const runtime::Date date = diaryDate();
  if (!ready_ || date.isBlank()) return;
  setWindowTitle(QString::fromStdString("Diary For " + DiaryDayText(date)));
  // Clearing and refilling would otherwise send selection and cell signals while the grid is half
  // built.
  const QSignalBlocker quiet(slots_);
  slots_->clear();
  slots_->setRowCount(kDiarySlots);
  slots_->setColumnCount(int(columns_.size()) + 1);
  QStringList captions{"Time"};
  for (const AreaColumn& c : columns_) captions << QString::fromStdString(c.name);
  slots_->setHorizontalHeaderLabels(captions);
  const std::vector<DiarySlot> times = ATIMESTAMP();
  for (int r = 0; r < kDiarySlots; ++r) {
    auto* t = new QTableWidgetItem(QString::fromStdString(times[r].time));
    // Enabled alone, without the selectable, drag or drop flags, keeps the time cells out of
    // selection and dragging.
    t->setFlags(Qt::ItemIsEnabled);
    t->setBackground(BRUSHLIGHTGREY());
    slots_->setItem(r, 0, t);
  }
  didodevo::INVOICEBLIST reader;
  for (size_t c = 0; c < columns_.size(); ++c) {
    // The schedule is read by row index below, so it must hold kDiarySlots entries, the first for
    // row 0.
    const std::vector<DiarySlot> day = INVOICEDAYSCHEDULE(date, columns_[c].area, reader);
    for (int r = 0; r < kDiarySlots; ++r) {
      QString text;
      // The number is padded to 8 characters because LeadingOrder reads back exactly that many.
      // Order 12345 for client Smith is written as "   12345 - Smith" and gives 12345 again.
      // Changing the width here means changing it there too.
      if (day[r].order != 0)
        text = QString::fromStdString(runtime::PadL(runtime::NTrim(day[r].order), 8) + " - " + day[r].client);
      auto* cell = new QTableWidgetItem(text);
      cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      slots_->setItem(r, int(c) + 1, cell);
      slots_->setColumnWidth(int(c) + 1, 120);
    }
  }
  slots_->setColumnWidth(0, 50);
  highlighted_ = 0;  // the columns are new
  // Slot numbers count from 1 and grid rows from 0. Without areas only the time column exists, so
  // it takes the current cell.
  slots_->setCurrentCell(kDiaryFirstShown - 1, columns_.empty() ? 0 : 1);
  slots_->scrollToItem(slots_->item(kDiaryFirstShown - 1, 0), QAbstractItemView::PositionAtTop);
  refreshOrders();
}

// Members are destroyed before Qt deletes the child widgets, so layout_ outlives list_. It has to
// let go of the table here, while the table still exists.
DELIVERYDIARY::~DELIVERYDIARY() { layout_->use(nullptr); }

// Refills the order list for the area chosen in the combo box, moving list_ through the table and
// copying each order into cells. Later changes to the table show only after another call.
void DELIVERYDIARY::refreshOrders() {
  const int chosen = area_->currentData().toInt();
  didodevo::INVOICEBLIST& list = *list_;
  orders_->setRowCount(0);
  auto add = [&] {
    const int r = orders_->rowCount();
    orders_->insertRow(r);
    const uint32_t at = list.recNo();
    // Read before the columns are worked out, while the table is certain to be on this order.
    const double order = Num(list, "ORDER");
    for (int pos = 1; pos <= layout_->openColumnCount(); ++pos) {
      const grid::GridColumn* column = layout_->getOpenColumn(pos);
      auto* item = new QTableWidgetItem(column->display(column->value(list)).trimmed());
      (void)list.goTo(at);  // a computed column may have moved the table
      // The number is stored as data on the ORDER cell, apart from its display text. dragOrder,
      // listedOrders and LISTDOUBLECLICK look for it in column 0, so ORDER must stay the first
      // column.
      if (column->name() == "ORDER") {
        item->setData(Qt::UserRole, order);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      orders_->setItem(r, pos - 1, item);
    }
  };
  // A negative choice walks the whole NODIARY order. Otherwise the AREAND order is searched by the
  // reference padded to three characters, so area 7 is sought as "  7" and orders without an area
  // as "  0".
  if (chosen < 0) {
    (void)list.setOrder("NODIARY");
    for (bool more = list.goTop(); more && !list.eof(); more = list.skip(1)) add();
  } else {
    (void)list.setOrder("AREAND");
    (void)list.seek(Value(runtime::Str(chosen, 3)), true);
    // Stops at the first order of another area, so it relies on the orders of one area standing
    // together. When the area has none, the list stays empty.
    for (; !list.eof() && Num(list, "AREAREF") == chosen; (void)list.skip(1)) add();
  }
  orders_->resizeColumnsToContents();
}

// Takes the pink off the previous area's column before colouring the new one. The choices -1 and 0
// have no column, so they only refill the list.
void DELIVERYDIARY::LISTBOXSELECT() {
  if (highlighted_ > 0)
    for (int r = 0; r < slots_->rowCount(); ++r)
      if (QTableWidgetItem* cell = slots_->item(r, highlighted_)) cell->setBackground(QBrush());
  highlighted_ = 0;
  const int chosen = area_->currentData().toInt();
  if (chosen > 0)
    for (size_t c = 0; c < columns_.size(); ++c)
      if (columns_[c].area == chosen) {
        highlighted_ = int(c) + 1;
        for (int r = 0; r < slots_->rowCount(); ++r)
          if (QTableWidgetItem* cell = slots_->item(r, highlighted_)) cell->setBackground(BRUSHPINK());
      }
  refreshOrders();
  if (orders_->rowCount()) orders_->selectRow(0);
  orders_->setFocus();
}

// Books the order into the slot and returns true only for kBooked. A target outside the slots or
// area columns is refused without a message; an occupied one is refused with a warning.
bool DELIVERYDIARY::dropOrder(double order, int row, int column) {
  // The time column names no area.
  if (row < 0 || row >= kDiarySlots || areaOfColumn(column) == 0) return false;
  if (cellOrder(row, column) != 0 || !slots_->item(row, column)->text().trimmed().isEmpty()) {
    pel2dll::WarningMessage(SlotOccupiedText());
    return false;
  }
  // Row 0 is slot 1, so a drop on row 39 books slot 40.
  const DiaryDrop drop{order, areaOfColumn(column), diaryDate(), row + 1};
  int64_t sheet = 0;
  const DiaryBooking outcome = BookDiarySlot(drop, &sheet);
  // The message does not depend on success: whatever text the outcome has is shown, and an empty
  // text means there is nothing to tell.
  if (const std::string text = DiaryBookingText(outcome, drop, sheet); !text.empty()) pel2dll::WarningMessage(text);
  // These three outcomes leave both grids as they are. Any other outcome rebuilds them, even when
  // the order was not booked.
  if (outcome == DiaryBooking::kNotFound || outcome == DiaryBooking::kInvoiced || outcome == DiaryBooking::kCompleted)
    return false;
  CHANGEOFDATE();
  return outcome == DiaryBooking::kBooked;
}

// Gives 0 for an empty cell, the time column or no current cell, which lets the key commands skip
// their work.
double DELIVERYDIARY::currentCellOrder() const {
  const int column = slots_->currentColumn();
  return column >= 1 ? cellOrder(slots_->currentRow(), column) : 0;
}

// The grid is rebuilt even when the order is not found or the cell is empty, so a cell that no
// longer matches the tables is corrected.
void DELIVERYDIARY::RECORDDELETE() {
  if (const double order = currentCellOrder(); order != 0) {
    bool found = false;
    (void)UnallocateDiaryOrder(order, &found);
    if (!found) pel2dll::WarningMessage(DiaryOrderNotFoundText(order));
  }
  CHANGEOFDATE();
}

// The delivery is dated today, whatever day the diary shows.
void DELIVERYDIARY::RECORDTAG() {
  if (const double order = currentCellOrder(); order != 0) {
    bool found = false;
    (void)TagDiaryOrderDelivered(order, runtime::Date::Today(), &found);
    if (!found) pel2dll::WarningMessage(DiaryOrderNotFoundText(order));
  }
  CHANGEOFDATE();
}

void DELIVERYDIARY::CELLDOUBLECLICK(int row, int column) {
  const double order = cellOrder(row, column);
  if (order == 0) return;
  didodevo::INVOICELOOKUP lookup;
  // The number found is compared as well, so an order is opened only when the lookup stands on
  // exactly that record.
  if (!lookup.seek(Value(order)) || lookup.eof() || Num(lookup, "ORDER") != order) {
    pel2dll::WarningMessage(DiaryOrderNotFoundText(order));
    return;
  }
  (void)didodevo::orders::OpenOrder(order, didodevo::orders::kItemsPage, nullptr, this);
}

void DELIVERYDIARY::LISTDOUBLECLICK(int row, int) {
  const QTableWidgetItem* number = orders_->item(row, 0);
  if (number)
    (void)didodevo::orders::OpenOrder(number->data(Qt::UserRole).toDouble(), didodevo::orders::kItemsPage, nullptr,
                                      this);
}

// The first lookup only checks that the area still exists. The Time caption gives area 0 and goes
// through the same check.
void DELIVERYDIARY::CAPTIONDOUBLECLICK(int column) {
  const int area = areaOfColumn(column);
  didodevo::RUNAREA areas;
  (void)areas.setOrder("arearef");
  if (!areas.seek(Value(double(area))) || areas.eof() || Num(areas, "AREAREF") != area) {
    pel2dll::WarningMessage("Delivery Area Reference : " + runtime::NTrim(double(area)) + ", Not Found");
    return;
  }
  // The area's own window, on its day diary.
  auto own = std::make_shared<didodevo::RUNAREA>();
  if (!own->setOrder("arearef") || !own->seek(Value(double(area))) || own->eof()) return;
  QObject* owner = peldll::WindowOwner(static_cast<QObject*>(this));
  // The two values mean an existing area and first tab 6, the tab that the area list opens for its
  // day diary.
  lastArea_ = new DELIVERYAREADETAILS(owner, own, {Value(false), Value(6.0)});
  lastArea_->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(lastArea_);
}

// Nothing here keeps the pointer; the window frees itself when it is closed.
void DELIVERYDIARY::RUNNINGSHEETAUTOCREATE() {
  auto* w = new RUNNINGSHEETAUTO(nullptr, true);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
}

}  // namespace didodevo::delivery
