#pragma once
// The designer's property editor: the selected element's content (text,
// field, variable, expression or total), picture, print condition, place and
// size, font, alignment and colour; or the selected band's height, print
// condition and page breaks. Every edit goes into the layout at once.
#include <QWidget>

#include "platform/report/layout.h"

class QCheckBox;
class QComboBox;
class QCompleter;
class QDoubleSpinBox;
class QFontComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;

namespace report {

class PropertyPanel : public QWidget {
  Q_OBJECT

 public:
  explicit PropertyPanel(QWidget* parent = nullptr);

  // What to edit: an element of band, the band itself (element null), or
  // nothing (both null). The caller keeps them alive while shown.
  void setTarget(Band* band, Element* element);
  // Shows the target's values again (after the canvas moved it).
  void refresh();
  // Names offered while typing a field.
  void setFieldNames(const QStringList& names);

  // The editors, for tests and keyboard users alike.
  QLineEdit* contentEdit() const { return content_; }
  QLineEdit* pictureEdit() const { return picture_; }
  QDoubleSpinBox* xEdit() const { return x_; }

 signals:
  void edited();

 private:
  void apply();
  void showRows();

  Band* band_ = nullptr;
  Element* element_ = nullptr;
  bool loading_ = false;

  QFormLayout* form_ = nullptr;
  QLabel* kind_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* content_ = nullptr;
  QLineEdit* picture_ = nullptr;
  QLineEdit* printWhen_ = nullptr;
  QLineEdit* caption_ = nullptr;
  QDoubleSpinBox *x_ = nullptr, *y_ = nullptr, *w_ = nullptr, *h_ = nullptr;
  QFontComboBox* family_ = nullptr;
  QDoubleSpinBox* fontSize_ = nullptr;
  QCheckBox *bold_ = nullptr, *italic_ = nullptr, *underline_ = nullptr;
  QComboBox* align_ = nullptr;
  QComboBox* valign_ = nullptr;
  QCheckBox *wrap_ = nullptr, *grow_ = nullptr;
  QLineEdit* color_ = nullptr;
  QDoubleSpinBox* bandHeight_ = nullptr;
  QLineEdit* bandPrintWhen_ = nullptr;
  QCheckBox *pageBefore_ = nullptr, *pageAfter_ = nullptr;
  QCompleter* fields_ = nullptr;
};

}  // namespace report
