/*
 * Turns a row description into a live control on the grid. The control is made for its kind, bound
 * through the window, and only then aligned or restricted, because the binding gives an edit its
 * column type.
 */
#include "didodevo/app/settings/setting_rows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpressionValidator>

#include "quillet/quillet_edit.h"

namespace didodevo {

QWidget* MakeRow(SettingsWindow& window, QGridLayout& grid, const SettingRow& r, int row, int column) {
  QWidget* control = nullptr;
  // One layout column spans two grid columns: column 1 puts the caption at 2 and the control at 3.
  const int at = column * 2;
  switch (r.kind) {
    case Kind::kBox: {
      auto* b = new QCheckBox(r.caption, &window);
      b->setLayoutDirection(Qt::RightToLeft);
      control = b;
      grid.addWidget(b, row, at, 1, 2, Qt::AlignAbsolute | Qt::AlignLeft);
      break;
    }
    case Kind::kList: {
      auto* c = new QComboBox(&window);
      control = c;
      grid.addWidget(new QLabel(r.caption, &window), row, at);
      grid.addWidget(c, row, at + 1);
      break;
    }
    case Kind::kEdit:
    case Kind::kDigits: {
      auto* e = new quil::quillet(&window);
      control = e;
      grid.addWidget(new QLabel(r.caption, &window), row, at);
      grid.addWidget(e, row, at + 1);
      break;
    }
  }
  control->setObjectName(r.variable);
  window.Bind(control, r.record, r.column);
  // Only quillet edits pass this cast. The digits pattern also accepts empty text, so a field can
  // be cleared.
  if (auto* e = qobject_cast<quil::quillet*>(control)) {
    if (e->type() == 'N') e->setAlignment(Qt::AlignRight);
    if (r.kind == Kind::kDigits && e->type() == 'C') {
      e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
    }
  }
  return control;
}

QWidget* MakeHeading(QWidget* parent, const QString& text, int points) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  // Zero or a negative size keeps the label's own font size.
  if (points > 0) f.setPointSize(points);
  f.setBold(true);
  l->setFont(f);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

}  // namespace didodevo
