/*
 * Turns four typed entries into a weight. The constructor builds every row with one helper, which
 * also makes the dialog the event filter of each field, so entering or leaving a field runs the
 * calculation again. VALUESSET takes the same path after filling the entries. The result field is
 * disabled and serves as the only store of the last weight.
 */
#include "didodevo/glassselection/windows/weight_calculator.h"

#include <QDoubleValidator>
#include <QEvent>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

#include "helpers/pel3dll/weight.h"
#include "platform/gui/dialog_units.h"

namespace didodevo::glassselection {

double PiecesWeight(double length, double width, double thickness, double qty) {
  if (length == 0 || width == 0 || thickness == 0 || qty == 0) return 0;
  // Square millimetres become square metres before the call: 2 pieces of 1000 x 500 give 500000 /
  // 1000000 * 2 = 1 square metre.
  return pel3dll::WeightCalc(length * width / 1000000.0 * qty, thickness);
}

WEIGHTCALCULATOR::WEIGHTCALCULATOR(QWidget* owner) : QDialog(owner) {
  setObjectName("WEIGHTCALCULATOR");
  setWindowTitle("Weight Calculator");
  const gui::DialogUnits u = gui::UnitsOf(font());
  setFixedSize(gui::UnitsRect(u, 0, 0, 157, 118).size());
  auto row = [&](const char* label, const char* name, double y, double w, double h, QValidator* v) {
    auto* l = new QLabel(label, this);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setGeometry(gui::UnitsRect(u, 8, y, 40, 12));
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    e->setGeometry(gui::UnitsRect(u, 51, y, w, h));
    if (v) {
      // The validators are created without a parent, so the field takes ownership and deletes them
      // with itself.
      v->setParent(e);
      e->setValidator(v);
    }
    e->installEventFilter(this);
    return e;
  };
  length_ = row("Length:", "MLENGTH", 9, 67, 12, new QIntValidator(0, 9999));
  width_ = row("Width:", "MWIDTH", 27, 67, 13, new QIntValidator(0, 9999));
  auto* thickness = new QDoubleValidator(0, 99.99, 2);
  // Standard notation keeps out exponent entries such as "1e1".
  thickness->setNotation(QDoubleValidator::StandardNotation);
  thick_ = row("Thickness:", "MTHICK", 46, 67, 12, thickness);
  qty_ = row("Quantity:", "MQTY", 64, 67, 12, new QIntValidator(0, 9999));
  weight_ = row("Weight:", "MWEIGHT", 83, 93, 18, nullptr);
  weight_->setEnabled(false);
  weight_->setFont(QFont("Microsoft Sans Serif", 12, QFont::Bold));
  weight_->setStyleSheet("QLineEdit:disabled { color: black; background: rgb(255, 255, 200); }");
}

void WEIGHTCALCULATOR::VALUESSET(int length, int width, double thickness, int quantity) {
  length_->setText(QString::number(length));
  width_->setText(QString::number(width));
  thick_->setText(QString::number(thickness, 'f', 2));
  qty_->setText(QString::number(quantity));
  CALCWEIGHT();
}

void WEIGHTCALCULATOR::CALCWEIGHT() {
  const double w = PiecesWeight(length_->text().toDouble(), width_->text().toDouble(), thick_->text().toDouble(),
                                qty_->text().toDouble());
  // Empty text converts to 0, so an unfinished entry ends here and the previous weight stays on
  // show.
  if (w == 0) return;
  // The English locale groups thousands whatever the system's settings: 1234.5 shows as
  // "1,234.5000".
  weight_->setText(QLocale(QLocale::English).toString(w, 'f', 4));
}

QString WEIGHTCALCULATOR::weightText() const { return weight_->text(); }

bool WEIGHTCALCULATOR::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) CALCWEIGHT();
  // The event is passed on, so the field still handles its own focus change.
  return QDialog::eventFilter(watched, event);
}

}  // namespace didodevo::glassselection
