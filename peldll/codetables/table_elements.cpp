#include "peldll/codetables/table_elements.h"

#include <QEvent>
#include <QIntValidator>
#include <QLabel>
#include <algorithm>
#include <string>

#include "helpers/pel2dll/message_sink.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/gui/dialog_units.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

std::string SlotName(int i) { return "A" + std::to_string(i); }

QLineEdit* NumberField(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setAlignment(Qt::AlignRight);
  e->setValidator(new QIntValidator(0, 999, e));
  e->setMaxLength(3);
  QPalette p = e->palette();
  p.setColor(QPalette::Base, QColor(255, 255, 204));
  e->setPalette(p);
  e->setAutoFillBackground(true);
  return e;
}

QLabel* AddLabel(QWidget* parent, const char* text, QRect where) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(where);
  return l;
}

}  // namespace

TableElements::TableElements(QObject* owner, std::unique_ptr<Tables> table, bool newRecord, BBROWSERCOLOR* grid)
    : PelDataWindow(owner, table ? std::move(table) : std::make_unique<Tables>(), {newRecord}), grid_(grid) {
  setWindowTitle("A Table's Elements");
  // Laid out in dialog units of the font it shows, narrowed where the
  // shell has less room than the layout's 830 by 466 units.
  const gui::DialogUnits units = gui::FitUnits(gui::UnitsOf(), 830, 466, gui::ChildWindowRoom());
  const auto Units = [&units](double x, double y, double w, double h) { return gui::UnitsRect(units, x, y, w, h); };
  resize(Units(0, 0, 830, 466).size());
  AddLabel(this, "Table Name:", Units(9, 8, 35, 19));
  mTITLE = new QLineEdit(this);
  mTITLE->setMaxLength(static_cast<int>(Tables_title.width));
  mTITLE->setGeometry(Units(52, 8, 214, 12));
  AddLabel(this, "Elements:", Units(9, 27, 33, 12));
  mELEMENTS = NumberField(this);
  mELEMENTS->setGeometry(Units(52, 27, 30, 12));
  mELEMENTS->setEnabled(false);
  AddLabel(this, "Maximum Elements:", Units(102, 27, 66, 12));
  mMaxELEM = NumberField(this);
  mMaxELEM->setGeometry(Units(169, 27, 29, 12));
  mMaxELEM->installEventFilter(this);
  saveButton = new ButtonSaveExit(this, QStringLiteral("Save"));
  saveButton->setGeometry(Units(339, 11, 53, 13));
  cancelButton = new ButtonCancel(this);
  cancelButton->setGeometry(Units(446, 11, 53, 13));

  // Three columns of 33, a little more room before 11, 21, 31 and so on.
  const double fieldX[3] = {32, 306, 582};
  const double labelX[3] = {9, 279, 556};
  for (int i = 1; i <= kTableElementCount; ++i) {
    const int column = (i - 1) / 33;
    const int row = (i - 1) % 33;
    int gaps = 0;
    for (int n = column * 33 + 2; n <= i; ++n) gaps += (n % 10 == 1) ? 1 : 0;
    const double y = 42 + row * 12.0 + gaps * 2.5;
    AddLabel(this, (std::to_string(i) + ":").c_str(), Units(labelX[column], y, 20, 12));
    auto* e = new QLineEdit(this);
    e->setMaxLength(static_cast<int>(Tables_A1.width));
    e->setGeometry(Units(fieldX[column], y, 234, 12));
    elements[static_cast<size_t>(i - 1)] = e;
    Bind(e, SlotName(i));
  }
  connect(saveButton, &QPushButton::clicked, this, [this] { SaveButton(); });
  connect(cancelButton, &QPushButton::clicked, this, &PelDataWindow::CancelButton);
  // Tab goes in reading order: the name, the maximum, the elements column
  // by column, then Save and Cancel.
  QWidget* previous = mTITLE;
  for (QWidget* next : std::initializer_list<QWidget*>{mMaxELEM}) {
    setTabOrder(previous, next);
    previous = next;
  }
  for (QLineEdit* e : elements) {
    setTabOrder(previous, e);
    previous = e;
  }
  setTabOrder(previous, saveButton);
  setTabOrder(saveButton, cancelButton);
  gui::FitLabels(this);
  PostInit();
  ElementDisable();
}

void TableElements::GetData() {
  PelDataWindow::GetData();
  xbase::DataServer* t = server();
  if (t == nullptr || t->eof()) return;
  mTITLE->setText(QString::fromStdString(runtime::Trim(t->fieldGet("TITLE").text())));
  mTITLE->setEnabled(false);
  mELEMENTS->setText(QString::number(static_cast<int>(t->fieldGet("ELEMENTS").number())));
  const int maximum = static_cast<int>(t->fieldGet("MAXELEM").number());
  mMaxELEM->setText(QString::number(maximum == 0 ? kTableElementCount : maximum));
}

int TableElements::MaximumTyped() const { return mMaxELEM->text().trimmed().toInt(); }

void TableElements::ElementDisable() {
  const int maximum = MaximumTyped();
  if (maximum < 1 || maximum > kTableElementCount) return;
  for (int i = maximum + 1; i <= kTableElementCount; ++i) elements[static_cast<size_t>(i - 1)]->setEnabled(false);
  for (int i = 1; i <= maximum; ++i) elements[static_cast<size_t>(i - 1)]->setEnabled(true);
}

bool TableElements::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mMaxELEM && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    ElementDisable();
  }
  return PelDataWindow::eventFilter(watched, event);
}

bool TableElements::SaveData(xbase::DataServer& t) {
  if (!PelDataWindow::SaveData(t)) return false;
  if (lAction && !t.fieldPut("TITLE", runtime::Value(mTITLE->text().toStdString()))) return false;
  int last = 0;
  for (int i = 1; i <= kTableElementCount; ++i) {
    if (!runtime::AllTrim(elements[static_cast<size_t>(i - 1)]->text().toStdString()).empty()) last = i;
  }
  const int maximum = MaximumTyped();
  // The position of the last non-blank element, capped at the maximum; a
  // list with no element at all counts 0.
  return t.fieldPut("MAXELEM", runtime::Value(maximum)) &&
         t.fieldPut("ELEMENTS", runtime::Value(std::min(last, maximum)));
}

void TableElements::Saved() {
  if (grid_) grid_->refresh();
  pel2dll::WarningMessage(kTableChangeReminder);
}

}  // namespace peldll
