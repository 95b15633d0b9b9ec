#include "quillet/pe_calendar.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QToolTip>
#include <QVBoxLayout>

#include "platform/runtime/strfuncs.h"

namespace quil {

QDialog* MakeCalendarDialog(QWidget* owner, quillet& edit) { return new dlgPECalendar(owner, edit); }

PECalendar::PECalendar(QWidget* owner) : QWidget(owner) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setMinimumSize(210, 170);
  QPalette p = palette();
  p.setColor(QPalette::Window, palette().color(QPalette::Button));
  setPalette(p);
  setAutoFillBackground(true);
  model_.setFirstDay(NumberLocale::System().firstDayOfWeek);
}

CalendarOwner* PECalendar::owner() const { return dynamic_cast<CalendarOwner*>(parentWidget()); }

void PECalendar::SetCurrentDate(runtime::Date d) {
  model_.setCurrent(d);
  update();
}

void PECalendar::FirstDayoftheweek(int day) { model_.setFirstDay(day); }

void PECalendar::SetDateRange(std::shared_ptr<wmDateRange> range) {
  model_.setRange(std::move(range));
  update();
}

void PECalendar::SetHoliday(std::vector<Holiday> holidays) { model_.setHolidays(std::move(holidays)); }

void PECalendar::askOwner(bool monthMoved) {
  CalendarOwner* o = owner();
  if (!o) return;
  auto h = monthMoved ? o->onMonthYearMove(model_.current()) : o->onDayMove(model_.current());
  if (h) model_.setHolidays(std::move(*h));
}

void PECalendar::paintEvent(QPaintEvent*) {
  askOwner(true);
  QPainter p(this);
  const CalendarGeometry g = geometry();
  const QColor face = palette().color(QPalette::Button);
  p.fillRect(rect(), face);
  // Header: raised box, month and year, arrows.
  p.setPen(Qt::white);
  p.drawLine(0, 24, 0, 0);
  p.drawLine(0, 0, g.gridWidth, 0);
  p.setPen(QColor(128, 128, 128));
  p.drawLine(g.gridWidth, 0, g.gridWidth, 24);
  p.drawLine(g.gridWidth, 24, 0, 24);
  const runtime::Date first = FirstDayofMonth(model_.current());
  const QString month = QString::fromStdString(runtime::CMonth(first.month()));
  const QString year = QString::number(first.year());
  const QString header = month + QLatin1Char(' ') + year;
  const QFontMetrics fm(font());
  const int x = width() / 2 - fm.horizontalAdvance(header) / 2;
  const int y = 23 / 2 - fm.height() / 2;
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(QRect(x, y, fm.horizontalAdvance(header) + 2, fm.height()), Qt::AlignLeft, header);
  const int monthWidth = fm.horizontalAdvance(month + QLatin1Char(' '));
  rcMonth_ = QRect(x, y, monthWidth, 23 - y);
  rcYear_ = QRect(x + monthWidth, y, fm.horizontalAdvance(year), 23 - y);
  p.setBrush(Qt::black);
  p.setPen(Qt::black);
  const int R = g.gridWidth;
  p.drawPolygon(QPolygon({QPoint(10, 13), QPoint(14, 9), QPoint(14, 17)}));
  p.drawPolygon(QPolygon({QPoint(R - 10, 13), QPoint(R - 14, 9), QPoint(R - 14, 17)}));

  // Etched grid lines.
  for (int i = 1; i <= 6; ++i) {
    const int ly = g.header + i * g.rowHeight;
    p.setPen(Qt::white);
    p.drawLine(0, ly, R, ly);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(0, ly + 1, R, ly + 1);
    const int lx = i * g.columnWidth;
    p.setPen(Qt::white);
    p.drawLine(lx, g.header, lx, g.header + g.gridHeight);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(lx + 1, g.header, lx + 1, g.header + g.gridHeight);
  }
  // Weekday captions.
  for (int k = 0; k < 7; ++k) {
    p.setPen(model_.weekend(k) ? QColor(255, 0, 0) : QColor(0, 0, 0));
    p.drawText(QRect(k * g.columnWidth, 26, g.columnWidth, g.rowHeight), Qt::AlignCenter,
               QString::fromStdString(model_.caption(k)));
  }
  // Days.
  QFont holidayFont(QStringLiteral("Times New Roman"), 10);
  holidayFont.setBold(true);
  const runtime::Date last = LastDayofMonth(first);
  for (runtime::Date d = first; d <= last; d = d.addDays(1)) {
    const QRect r = g.cell(model_.row(d), model_.column(d));
    const int holiday = model_.isInHoliday(d);
    const bool current = d == model_.current();
    if (current) {
      p.fillRect(QRect(r.left() + 3, r.top(), r.width() - 4, r.height() - 3), palette().color(QPalette::Highlight));
    } else if (holiday) {
      p.fillRect(QRect(r.left() + 3, r.top(), r.width() - 3, r.height() - 2), model_.holidayColour(holiday));
    }
    p.setFont(holiday ? holidayFont : font());
    QColor ink = model_.allowed(d) ? QColor(0, 0, 0) : QColor(192, 192, 192);
    if (holiday) ink = QColor(255, 0, 0);
    if (current && !holiday) ink = palette().color(QPalette::HighlightedText);
    p.setPen(ink);
    p.drawText(r, Qt::AlignCenter, QString::fromStdString(runtime::PadL(std::to_string(d.day()), 2)));
  }
  askOwner(false);
}

void PECalendar::keyPressEvent(QKeyEvent* event) {
  const runtime::Date before = model_.current();
  switch (event->key()) {
    case Qt::Key_PageUp:
      model_.moveMonths(-1);
      break;
    case Qt::Key_PageDown:
      model_.moveMonths(1);
      break;
    case Qt::Key_End:
      model_.lastOfMonth();
      break;
    case Qt::Key_Home:
      model_.firstOfMonth();
      break;
    case Qt::Key_Left:
      model_.moveDays(-1);
      break;
    case Qt::Key_Up:
      model_.moveDays(-7);
      break;
    case Qt::Key_Right:
      model_.moveDays(1);
      break;
    case Qt::Key_Down:
      model_.moveDays(7);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      emit chosen(model_.current());
      return;
    case Qt::Key_Escape:
      emit cancelled();
      return;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  if (model_.current() != before) update();
}

void PECalendar::mousePressEvent(QMouseEvent* event) {
  setFocus();
  if (event->button() != Qt::RightButton) return;
  int row = 0, column = 0;
  if (!geometry().hit(event->position().toPoint(), &row, &column)) return;
  const runtime::Date d = model_.dateAt(row, column);
  if (model_.isInHoliday(d) && owner()) owner()->onHolidayDateRightClick(this, d);
}

void PECalendar::mouseReleaseEvent(QMouseEvent* event) {
  setFocus();
  if (event->button() != Qt::LeftButton) return;
  const QPoint pt = event->position().toPoint();
  const CalendarGeometry g = geometry();
  if (pt.y() <= g.header) {
    if (pt.x() < 20) {
      model_.moveMonths(-1);
    } else if (pt.x() > g.gridWidth - 20) {
      model_.moveMonths(1);
    } else if (rcMonth_.contains(pt)) {
      EditMonth();
    } else if (rcYear_.contains(pt)) {
      EditYear();
    }
    update();
    return;
  }
  int row = 0, column = 0;
  if (!g.hit(pt, &row, &column)) return;
  const runtime::Date d = model_.dateAt(row, column);
  if (d.month() == model_.shownMonth() && d.year() == model_.shownYear() && model_.allowed(d)) {
    model_.setCurrent(d);
    update();
  }
}

void PECalendar::mouseDoubleClickEvent(QMouseEvent* event) {
  int row = 0, column = 0;
  if (!geometry().hit(event->position().toPoint(), &row, &column)) return;
  const runtime::Date d = model_.dateAt(row, column);
  if (d.month() == model_.shownMonth() && d.year() == model_.shownYear() && model_.allowed(d)) {
    model_.setCurrent(d);
    emit chosen(d);
  }
}

void PECalendar::mouseMoveEvent(QMouseEvent* event) {
  if (model_.holidays().empty()) return;
  int row = 0, column = 0;
  if (!geometry().hit(event->position().toPoint(), &row, &column)) return;
  const runtime::Date d = model_.dateAt(row, column);
  if (d == pointed_) return;
  pointed_ = d;
  const int h = model_.isInHoliday(d);
  setToolTip(h ? QString::fromStdString(model_.holidays()[static_cast<size_t>(h - 1)].tip) : QString());
}

void PECalendar::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  handleYearSLE();
}

void PECalendar::MoveMonthTo(int month) {
  if (month < 1 || month > 12) return;
  model_.moveMonths(month - model_.shownMonth());
  update();
}

void PECalendar::EditMonth() {
  QMenu menu(this);
  for (int m = 1; m <= 12; ++m) {
    QAction* a = menu.addAction(QString::fromStdString(runtime::CMonth(m)));
    a->setData(m);
  }
  if (QAction* chosenMonth = menu.exec(mapToGlobal(rcMonth_.bottomLeft()))) MoveMonthTo(chosenMonth->data().toInt());
}

void PECalendar::EditYear() {
  if (yearEdit_) return;
  yearEdit_ = new QSpinBox(this);
  // Only years of the span can be typed or spun.
  yearEdit_->setRange(model_.minYear(), model_.maxYear());
  yearEdit_->setValue(model_.shownYear());
  yearEdit_->setGeometry(rcYear_.left(), rcYear_.top(), rcYear_.width() + 38, std::max(20, rcYear_.height()));
  connect(yearEdit_, &QSpinBox::editingFinished, this, [this] { setFocus(); });
  yearEdit_->show();
  yearEdit_->setFocus();
  yearEdit_->selectAll();
}

void PECalendar::handleYearSLE() {
  if (!yearEdit_) return;
  const int year = yearEdit_->value();
  yearEdit_->hide();
  yearEdit_->deleteLater();
  yearEdit_ = nullptr;
  model_.setYear(year);
  update();
}

dlgPECalendar::dlgPECalendar(QWidget* owner, quillet& edit) : QDialog(owner), ODATESLE(&edit), owner_(owner) {
  setWindowTitle(QStringLiteral("Calendar"));
  setObjectName(QStringLiteral("_dlgPECalendar"));
  calendar_ = new PECalendar(this);
  calendar_->setObjectName(QStringLiteral("Calendar"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 0, 1, 1);
  layout->addWidget(calendar_);
  runtime::Date start = runtime::CTOD(edit.text().toStdString());
  if (start.isBlank()) start = runtime::Date::Today();
  calendar_->SetCurrentDate(start);
  calendar_->FirstDayoftheweek(edit.FIRSTDAYOFTHEWEEK);
  if (edit.DateRange) calendar_->SetDateRange(edit.DateRange);
  if (!edit.aHoliday.empty()) calendar_->SetHoliday(edit.aHoliday);
  connect(calendar_, &PECalendar::chosen, this, [this](runtime::Date d) {
    DSELECTED = d;
    accept();
  });
  connect(calendar_, &PECalendar::cancelled, this, &QDialog::reject);
  calendar_->setFocus();
}

CalendarOwner* dlgPECalendar::Asked() const {
  // The form that holds the edit answers first (its window may be the
  // shell's frame), then the window the dialog belongs to.
  for (QWidget* w = ODATESLE ? ODATESLE->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* o = dynamic_cast<CalendarOwner*>(w)) return o;
  return dynamic_cast<CalendarOwner*>(owner_.data());
}

std::optional<std::vector<Holiday>> dlgPECalendar::onDayMove(runtime::Date d) {
  if (auto* o = Asked()) return o->onDayMove(d);
  return std::nullopt;
}

std::optional<std::vector<Holiday>> dlgPECalendar::onMonthYearMove(runtime::Date d) {
  if (auto* o = Asked()) return o->onMonthYearMove(d);
  return std::nullopt;
}

void dlgPECalendar::onHolidayDateRightClick(QObject*, runtime::Date d) {
  if (auto* o = Asked()) o->onHolidayDateRightClick(this, d);
}

}  // namespace quil
