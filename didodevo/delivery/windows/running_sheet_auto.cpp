/*
 * Gathers what an automatic running sheet run needs and starts it. The constructor fills the area
 * list from RUNAREA and wires the buttons, keys and selection changes to the slots. COMBINEAREA
 * keeps the combine box in step with the list, while CREATEBUTTON packs the date, flags and area
 * references into an AutoRun and passes it to CreateRunningSheets. The outcome stays in result_,
 * where the opener can read it after the window has closed.
 */
#include "didodevo/delivery/windows/running_sheet_auto.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "didodevo/data/production/runarea.h"
#include "helpers/pel2dll/message_sink.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::delivery {

RUNNINGSHEETAUTO::RUNNINGSHEETAUTO(QWidget* owner, bool diary) : QWidget(owner), diary_(diary) {
  setWindowTitle("Automatic Running Sheet Creation");
  auto* grid = new QGridLayout(this);
  date_ = new QCalendarWidget(this);
  date_->setObjectName("MDATE");
  areas_ = new QListWidget(this);
  areas_->setObjectName("MAREA");
  areas_->setSelectionMode(QAbstractItemView::MultiSelection);
  combine_ = new QCheckBox("Combine Areas Into 1 Run Sheet:", this);
  combine_->setObjectName("COMBINE");
  combine_->setLayoutDirection(Qt::RightToLeft);  // the text on the left
  comboArea_ = new QComboBox(this);
  comboArea_->setObjectName("COMBOAREA");
  auto* selectAll = new QPushButton("Select All", this);
  selectAll->setObjectName("SELECTALLBUTTON");
  auto* clear = new QPushButton("Clear", this);
  clear->setObjectName("CLEARBUTTON");
  create_ = new QPushButton("Create", this);
  create_->setObjectName("CREATEBUTTON");
  exit_ = new QPushButton("Exit", this);
  exit_->setObjectName("CANCELBUTTON");
  for (QPushButton* b : {selectAll, clear, create_, exit_}) b->setAutoDefault(false);
  create_->setDefault(true);

  grid->addWidget(date_, 0, 0, 3, 1);
  grid->addWidget(areas_, 0, 1, 1, 2);
  grid->addWidget(selectAll, 1, 1);
  grid->addWidget(clear, 1, 2);
  grid->addWidget(combine_, 2, 1);
  grid->addWidget(comboArea_, 2, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(create_);
  buttons->addWidget(exit_);
  grid->addLayout(buttons, 3, 0, 1, 3);

  // The areas by name, each valued with its reference.
  {
    didodevo::RUNAREA table;
    // The step sits in the loop header, so the continue for a deleted row still moves on to the
    // next one.
    for (bool more = table.goTop(); more && !table.eof(); more = table.skip(1)) {
      if (table.deleted()) continue;
      const runtime::Value name = table.fieldGet("AREANAME");
      const runtime::Value ref = table.fieldGet("AREAREF");
      auto* line = new QListWidgetItem(QString::fromStdString(runtime::AllTrim(name.isText() ? name.text() : "")));
      // The reference travels with the line as its user data, so sorting can't part the two. A
      // reference that is not a number becomes 0.
      line->setData(Qt::UserRole, ref.isNumber() ? static_cast<int>(ref.number()) : 0);
      areas_->addItem(line);
    }
  }
  areas_->sortItems();
  comboArea_->setEnabled(false);

  connect(selectAll, &QPushButton::clicked, this, &RUNNINGSHEETAUTO::SELECTALLBUTTON);
  connect(clear, &QPushButton::clicked, this, &RUNNINGSHEETAUTO::CLEARBUTTON);
  connect(create_, &QPushButton::clicked, this, &RUNNINGSHEETAUTO::CREATEBUTTON);
  connect(exit_, &QPushButton::clicked, this, &RUNNINGSHEETAUTO::CANCELBUTTON);
  connect(combine_, &QCheckBox::toggled, this, &RUNNINGSHEETAUTO::COMBINEAREA);
  connect(areas_, &QListWidget::itemSelectionChanged, this, &RUNNINGSHEETAUTO::COMBINEAREA);
  // This is a plain QWidget, not a QDialog, so Escape and Return do nothing here unless shortcuts
  // supply them. The context limits both to the time when this window or one of its children has
  // the focus.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, &RUNNINGSHEETAUTO::CANCELBUTTON);
  auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), this);
  enter->setContext(Qt::WidgetWithChildrenShortcut);
  connect(enter, &QShortcut::activated, this, &RUNNINGSHEETAUTO::CREATEBUTTON);
  date_->setFocus();
}

void RUNNINGSHEETAUTO::SELECTALLBUTTON() {
  areas_->selectAll();
  COMBINEAREA();
}

void RUNNINGSHEETAUTO::CLEARBUTTON() {
  areas_->clearSelection();
  COMBINEAREA();
}

// Runs on each change of the check box or the selection, and rebuilds the box from nothing, so
// calling it twice does no harm. The value of an entry is its 1-based row in the list, not the
// area reference: with rows 0 and 3 selected the values are 1 and 4.
void RUNNINGSHEETAUTO::COMBINEAREA() {
  if (!combine_->isChecked()) {
    comboArea_->setEnabled(false);
    return;
  }
  comboArea_->clear();
  for (int i = 0; i < areas_->count(); ++i)
    if (areas_->item(i)->isSelected()) comboArea_->addItem(areas_->item(i)->text(), i + 1);
  comboArea_->setEnabled(true);
}

void RUNNINGSHEETAUTO::CREATEBUTTON() {
  AutoRun run;
  const QDate d = date_->selectedDate();
  run.date = runtime::Date::FromYmd(d.year(), d.month(), d.day());
  run.combine = combine_->isChecked();
  run.diary = diary_;
  // Areas go over in list order, which is by name, each as the reference stored when the list was
  // filled.
  for (int i = 0; i < areas_->count(); ++i)
    if (areas_->item(i)->isSelected()) run.areas.push_back(areas_->item(i)->data(Qt::UserRole).toInt());
  result_ = CreateRunningSheets(run, TagDeliveredOnRun());
  // A run that made no sheet gives no message, yet the window closes all the same.
  if (!result_.sheets.empty()) pel2dll::InfoMessage(AutoRunText(result_));
  close();
}

void RUNNINGSHEETAUTO::CANCELBUTTON() { close(); }

}  // namespace didodevo::delivery
