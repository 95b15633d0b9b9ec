/*
 * Moves values between Qt controls and record fields and works out which controls the user
 * changed. ControlValue and SetControlValue are the two directions, and both pick their branch by
 * the control's runtime class, so a new kind of control needs a branch in each. BindingSet builds
 * on them: load fills the controls and notes a baseline, changed compares against it, check and
 * conflict look for reasons not to save, save writes, and saved takes a new baseline. Combo boxes
 * hold extra state in dynamic properties on the widget itself, which both directions must read the
 * same way.
 */
#include "peldll/windows/control_binding.h"
#include "peldll/windows/typed_date.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QVariant>

#include "helpers/pel3dll/loaded_row.h"
#include "peldll/windows/search_condition.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/quillet_edit.h"

namespace peldll {

namespace {

// Memo text (type 'M') keeps its blanks, while other text is trimmed. A number is formatted with
// the field's own length and decimals and then stripped of padding, so the text matches what the
// field can hold. A value of no known kind gives an empty text.
std::string ToText(const runtime::Value& v, const xbase::FieldSpec& spec) {
  if (v.isText()) return spec.type == 'M' ? v.text() : runtime::Trim(v.text());
  if (v.isNumber()) return runtime::AllTrim(runtime::Str(v.number(), spec.length, spec.decimals));
  if (v.isDate()) return v.date().isBlank() ? std::string() : runtime::DTOC(v.date());
  if (v.isLogic()) return v.logic() ? "T" : "F";
  return {};
}

constexpr const char* kStoresData = "glassStoresItemData";
// The stored value a combo box was given that none of its items stands for:
// read back as it was until the user picks an item, so a save never writes
// a code the user did not choose.
constexpr const char* kKeptValue = "glassKeptValue";

// Only numbers and texts can be kept. Anything else gives an invalid QVariant, which ControlValue
// takes as nothing kept.
QVariant Kept(const runtime::Value& v) {
  if (v.isNumber()) return QVariant(v.number());
  if (v.isText()) return QVariant(QString::fromStdString(v.text()));
  return {};
}

// A combo box marked so whose items carry data stands for the chosen item's data.
bool CarriesData(const QComboBox* c) {
  // The first item decides for the whole box, so items must either all carry data or all go
  // without. A marked box that is still empty is handled by its text.
  return c->property(kStoresData).toBool() && c->count() > 0 && c->itemData(0).isValid();
}

// Stands in for a data-carrying combo box with no item chosen and no kept value, so the result
// still has the field's type.
runtime::Value EmptyOf(const xbase::FieldSpec& spec) {
  switch (spec.type) {
    case 'N':
      return runtime::Value(0.0);
    case 'L':
      return runtime::Value(false);
    case 'D':
      return runtime::Value(runtime::Date());
    default:
      return runtime::Value(std::string());
  }
}

runtime::Date FromQDate(const QDate& d) {
  return d.isValid() ? runtime::Date::FromYmd(d.year(), d.month(), d.day()) : runtime::Date();
}

}  // namespace

// The mark must be on the box before a value is loaded: without it SetControlValue looks for the
// value among the item texts, and ControlValue returns the text instead of the code.
void StoreItemData(QComboBox* box) { box->setProperty(kStoresData, true); }

runtime::Value ControlValue(QWidget* control, const xbase::FieldSpec& spec) {
  // Tested before QLineEdit, so that an edit which is both goes through its own typed value and
  // not through plain text parsing.
  if (auto* q = dynamic_cast<quil::quillet*>(control)) {
    runtime::Value v = q->value();
    if (spec.type == 'C' || spec.type == 'M') return runtime::Value(q->text().toStdString());
    if (v.isText()) return TypedValue(v.text(), spec);
    return v;
  }
  if (auto* e = qobject_cast<QLineEdit*>(control)) return TypedValue(e->text().toStdString(), spec);
  if (auto* c = qobject_cast<QCheckBox*>(control)) return runtime::Value(c->isChecked());
  if (auto* c = qobject_cast<QComboBox*>(control)) {
    const QVariant kept = c->property(kKeptValue);
    // The kept value counts only while no item is chosen; picking one overrides it without
    // clearing the property. An editable box without item data is left out, because there index -1
    // can simply mean the user typed a text of their own.
    if (c->currentIndex() < 0 && kept.isValid() && !(c->isEditable() && !CarriesData(c))) {
      if (kept.typeId() == QMetaType::Double) return runtime::Value(kept.toDouble());
      return TypedValue(kept.toString().toStdString(), spec);
    }
    if (!CarriesData(c)) return TypedValue(c->currentText().toStdString(), spec);
    if (c->currentIndex() < 0) return EmptyOf(spec);
    const QVariant d = c->currentData();
    if (spec.type == 'N') return runtime::Value(d.toDouble());
    return runtime::Value(d.toString().toStdString());
  }
  if (auto* t = qobject_cast<QPlainTextEdit*>(control)) return runtime::Value(t->toPlainText().toStdString());
  if (auto* t = qobject_cast<QTextEdit*>(control)) return runtime::Value(t->toPlainText().toStdString());
  if (auto* s = qobject_cast<QDoubleSpinBox*>(control)) return runtime::Value(s->value());
  if (auto* s = qobject_cast<QSpinBox*>(control)) return runtime::Value(static_cast<double>(s->value()));
  if (auto* d = qobject_cast<QDateEdit*>(control)) return runtime::Value(FromQDate(d->date()));
  // An unsupported control gives a default Value, not the field's empty value.
  return {};
}

void SetControlValue(QWidget* control, const runtime::Value& value, const xbase::FieldSpec& spec) {
  if (auto* q = dynamic_cast<quil::quillet*>(control)) {
    q->setValue(value);
    return;
  }
  if (auto* e = qobject_cast<QLineEdit*>(control)) {
    e->setText(QString::fromStdString(ToText(value, spec)));
    e->setModified(false);
  } else if (auto* c = qobject_cast<QCheckBox*>(control)) {
    c->setChecked(value.logic());
  } else if (auto* c = qobject_cast<QComboBox*>(control); c != nullptr && CarriesData(c)) {
    // The loop stops at the first match, so with duplicate codes the earlier item is shown. Texts
    // are compared without surrounding blanks, so a padded "A  " finds the item "A". For data 0,
    // 1, 2 and a stored 7, found stays -1, no item is shown, 7 goes into the property and
    // ControlValue returns 7 again.
    int found = -1;
    for (int i = 0; i < c->count() && found < 0; ++i) {
      const QVariant d = c->itemData(i);
      const bool same = value.isNumber() ? d.toDouble() == value.number()
                                         : runtime::AllTrim(d.toString().toStdString()) ==
                                               runtime::AllTrim(value.isText() ? value.text() : std::string());
      if (same) found = i;
    }
    c->setCurrentIndex(found);
    // A stored code the box does not offer is kept, not read back as 0.
    c->setProperty(kKeptValue, found < 0 ? Kept(value) : QVariant());
  } else if (auto* c = qobject_cast<QComboBox*>(control)) {
    const QString t = QString::fromStdString(ToText(value, spec));
    const int i = c->findText(t);
    // Cleared before the cases below, so a value kept for an earlier record cannot be read back
    // for this one.
    c->setProperty(kKeptValue, QVariant());
    if (i >= 0) {
      c->setCurrentIndex(i);
    } else if (c->isEditable()) {
      c->setEditText(t);
    } else {
      // Not among the choices: shown as none and kept as stored, never the
      // text the box showed for the record before.
      c->setCurrentIndex(-1);
      c->setProperty(kKeptValue, Kept(value));
    }
  } else if (auto* t = qobject_cast<QPlainTextEdit*>(control)) {
    t->setPlainText(QString::fromStdString(value.text()));
  } else if (auto* t = qobject_cast<QTextEdit*>(control)) {
    t->setPlainText(QString::fromStdString(value.text()));
  } else if (auto* s = qobject_cast<QDoubleSpinBox*>(control)) {
    s->setValue(value.number());
  } else if (auto* s = qobject_cast<QSpinBox*>(control)) {
    // The cast drops decimals: 2.7 is shown as 2. BindingSet::load reads the control back
    // afterwards, so this difference alone does not count as a user's change.
    s->setValue(static_cast<int>(value.number()));
  } else if (auto* d = qobject_cast<QDateEdit*>(control)) {
    const runtime::Date dt = value.date();
    d->setDate(dt.isBlank() ? QDate() : QDate(dt.year(), dt.month(), dt.day()));
  }
}

std::string ControlProblem(QWidget* control, const xbase::FieldSpec& spec) {
  if (spec.type == 'D') {
    // The typed text is examined before conversion, because the value from ControlValue no longer
    // carries it for the message. Controls other than line edits leave shown empty here.
    QString shown;
    if (auto* e = qobject_cast<QLineEdit*>(control)) shown = e->text();
    if (ReadTypedDate(shown.toStdString()).kind == TypedDate::Kind::kNotADate) return NotADateText(shown.toStdString());
  }
  const runtime::Value value = ControlValue(control, spec);
  // A sign the edit does not accept is reported ahead of the general fit test: -3 may well fit the
  // field's width and still be wrong for this edit.
  if (auto* q = dynamic_cast<quil::quillet*>(control); q && q->isUnsigned() && value.isNumber() && value.number() < 0) {
    return "Value Below Zero For Field " + runtime::Upper(spec.name) + " - It " + q->FitsText();
  }
  return FitProblem(value, spec);
}

bool IsBlankDateText(std::string_view text) { return ReadTypedDate(text).kind == TypedDate::Kind::kBlank; }

bool SameValue(const runtime::Value& a, const runtime::Value& b) { return pel3dll::SameFieldValue(a, b); }

std::string ChangedElsewhereText(std::string_view fields) { return pel3dll::ChangedElsewhereText(fields); }

// The name is normalised here, " cut " becoming "CUT", because keepLoaded compares names exactly.
// Bindings are checked and written in the order they are added, and a repeated field is not
// refused.
void BindingSet::add(QWidget* control, std::string field) {
  ControlBinding b;
  b.control = control;
  b.field = runtime::Upper(runtime::AllTrim(field));
  bindings_.push_back(std::move(b));
}

void BindingSet::load(xbase::DataServer& server) {
  for (ControlBinding& b : bindings_) {
    const int pos = server.fieldPos(b.field);
    // Skips fields the server does not know and controls already destroyed, whose QPointer has
    // become null. Such a binding keeps the state it had.
    if (pos <= 0 || !b.control) continue;
    b.stored = server.fieldGet(pos);
    SetControlValue(b.control, b.stored, server.field(pos));
    // Read back from the control instead of copied from stored, since the control may round, trim
    // or limit what it was given. Comparing with stored would make such a field look edited.
    b.shown = ControlValue(b.control, server.field(pos));
    b.loaded = true;
  }
}

bool BindingSet::changed(const ControlBinding& b, xbase::DataServer& server) const {
  const int pos = server.fieldPos(b.field);
  if (pos <= 0 || !b.control) return false;
  // The comparison is with shown, so a user who types something and then restores the old content
  // has changed nothing.
  return !b.loaded || !SameValue(ControlValue(b.control, server.field(pos)), b.shown);
}

std::string ControlCaption(const QWidget* control, std::string_view field) {
  QString caption;
  if (control != nullptr) {
    // A label that names it as its buddy, else the label left of it in its
    // grid or form.
    if (const QWidget* window = control->window()) {
      // The search does not stop at a hit, so with several buddy labels the last one found names
      // the control. The layouts are searched only if this leaves the caption empty.
      for (const QLabel* l : window->findChildren<QLabel*>()) {
        if (l->buddy() == control) caption = l->text();
      }
    }
    const QWidget* parent = control->parentWidget();
    const QLayout* layout = parent != nullptr ? parent->layout() : nullptr;
    std::vector<const QLayout*> layouts;
    if (layout != nullptr) layouts.push_back(layout);
    // The list grows while it is walked, outer layouts before the ones nested in them. It is
    // walked by index because push_back may move the elements and invalidate iterators.
    for (size_t i = 0; i < layouts.size() && caption.isEmpty(); ++i) {
      const QLayout* at = layouts[i];
      if (const auto* grid = qobject_cast<const QGridLayout*>(at)) {
        const int index = grid->indexOf(const_cast<QWidget*>(control));
        if (index >= 0) {
          int row = 0, column = 0, rows = 0, columns = 0;
          grid->getItemPosition(index, &row, &column, &rows, &columns);
          // Gives null for a cell outside the grid, an empty cell or a cell holding something
          // other than a label. A control in row 0 therefore simply has no heading.
          const auto labelAt = [grid](int r, int c) -> const QLabel* {
            const QLayoutItem* item = r >= 0 && c >= 0 ? grid->itemAtPosition(r, c) : nullptr;
            return item != nullptr ? qobject_cast<const QLabel*>(item->widget()) : nullptr;
          };
          // A table of fields: its row's label and its column's heading
          // ("Toughened" "Length"); else the label left of it.
          const QLabel* heading = labelAt(row - 1, column);
          const QLabel* rowLabel = nullptr;
          for (int c = column - 1; c >= 0 && rowLabel == nullptr; --c) rowLabel = labelAt(row, c);
          const QLabel* left = labelAt(row, column - 1);
          const auto plain = [](const QLabel* l) {
            QString t = l->text();
            t.remove('&');
            t = t.trimmed();
            while (t.endsWith(':')) t = t.chopped(1).trimmed();
            return t;
          };
          // With "Toughened:" in column 0 of the control's row and "&Length" right above it, the
          // result is "Toughened Length". Each part is cleaned before joining, because the
          // cleaning at the end would miss a colon in the middle.
          if (heading != nullptr && rowLabel != nullptr) {
            caption = plain(rowLabel) + " " + plain(heading);
          } else if (left != nullptr) {
            caption = left->text();
          } else if (heading != nullptr) {
            caption = heading->text();
          }
        }
      } else if (const auto* form = qobject_cast<const QFormLayout*>(at)) {
        if (const auto* l = qobject_cast<const QLabel*>(form->labelForField(const_cast<QWidget*>(control))))
          caption = l->text();
      }
      for (int k = 0; k < at->count(); ++k) {
        if (const QLayout* inner = at->itemAt(k)->layout()) layouts.push_back(inner);
      }
    }
  }
  caption.remove('&');
  caption = caption.trimmed();
  while (caption.endsWith(':')) caption = caption.chopped(1).trimmed();
  return caption.isEmpty() ? std::string(field) : caption.toStdString();
}

// Say a field was loaded as 5, the user typed 7 and the record now holds 6: the field is reported
// and stored becomes 6. A second call finds 6 equal to 6 and passes, while shown still differs
// from 7, so save writes the 7.
std::string BindingSet::conflict(xbase::DataServer& server, QWidget** where) {
  std::string fields;
  for (ControlBinding& b : bindings_) {
    if (!b.loaded || !changed(b, server)) continue;
    const runtime::Value now = server.fieldGet(server.fieldPos(b.field));
    if (SameValue(now, b.stored)) continue;
    b.stored = now;
    if (fields.empty() && where) *where = b.control;
    fields += (fields.empty() ? "" : ", ") + ControlCaption(b.control, b.field);
  }
  return fields.empty() ? std::string() : ChangedElsewhereText(fields);
}

// Unlike load, this leaves the controls alone and only renews the baseline. The field is read
// again so that stored is what the server now returns, not what was sent.
void BindingSet::saved(xbase::DataServer& server) {
  for (ControlBinding& b : bindings_) {
    const int pos = server.fieldPos(b.field);
    if (pos <= 0 || !b.control) continue;
    b.stored = server.fieldGet(pos);
    b.shown = ControlValue(b.control, server.field(pos));
    b.loaded = true;
  }
}

// Looks at unchanged bindings too, so a value that already failed to fit when loaded is also
// reported.
std::string BindingSet::check(xbase::DataServer& server, QWidget** where) const {
  for (const ControlBinding& b : bindings_) {
    const int pos = server.fieldPos(b.field);
    if (pos <= 0 || !b.control) continue;
    const std::string problem = ControlProblem(b.control, server.field(pos));
    if (!problem.empty()) {
      if (where) *where = b.control;
      return problem;
    }
  }
  return {};
}

bool BindingSet::save(xbase::DataServer& server) const {
  for (const ControlBinding& b : bindings_) {
    if (!changed(b, server)) continue;
    const int pos = server.fieldPos(b.field);
    // changed has already ruled out an unknown field and a destroyed control, so pos is valid
    // here. Fields put before a refused one are not taken back by this method.
    if (!server.fieldPut(pos, ControlValue(b.control, server.field(pos)))) return false;
  }
  return true;
}

QComboBox* CodeTableCombo(QWidget* parent, const char* name, const runtime::Array& pairs, bool plainTexts) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->addItem(QString(), 0.0);
  double n = 0;
  for (const runtime::Value& v : pairs) {
    // Counts each entry, even one that adds no item, so a code taken from the place stays tied to
    // the table. With plainTexts, {"Clear", 5}, {"Float", "x"} and "Tinted" get 5, 2 and 3. The
    // box is not marked here; the caller uses StoreItemData if the codes are wanted.
    ++n;
    if (v.isArray() && v.array().size() >= 2) {
      const runtime::Value& code = v.array()[1];
      box->addItem(QString::fromStdString(runtime::Trim(v.array()[0].text())), code.isNumber() ? code.number() : n);
    } else if (plainTexts && v.isText()) {
      box->addItem(QString::fromStdString(runtime::Trim(v.text())), n);
    }
  }
  return box;
}

}  // namespace peldll
