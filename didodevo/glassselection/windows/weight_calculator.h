#pragma once
// WEIGHTCALCULATOR: the mass of a number of rectangular glass pieces from
// their length, width, nominal thickness and quantity ("Weight Calculator").
// It reads and writes no table; the weight follows each focus change.
#include <QDialog>

class QLineEdit;

namespace didodevo::glassselection {

// Kilograms of qty pieces of length x width mm at a nominal thickness; 0
// when any of the four is 0 (nothing to weigh).
double PiecesWeight(double length, double width, double thickness, double qty);

class WEIGHTCALCULATOR : public QDialog {
  Q_OBJECT

 public:
  explicit WEIGHTCALCULATOR(QWidget* owner);
  // Fills the four entries and weighs.
  void VALUESSET(int length, int width, double thickness, int quantity);
  // Puts the weight into the weight field; keeps what it shows while an
  // entry is empty.
  void CALCWEIGHT();
  QString weightText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit *length_, *width_, *thick_, *qty_, *weight_;
};

}  // namespace didodevo::glassselection
