#include "peldll/windows/control_binding.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

#include "peldll/windows/search_condition.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/quillet_edit.h"

namespace peldll {

namespace {

std::string ToText(const runtime::Value& v, const xbase::FieldSpec& spec) {
  if (v.isText()) return spec.type == 'M' ? v.text() : runtime::Trim(v.text());
  if (v.isNumber()) return runtime::AllTrim(runtime::Str(v.number(), spec.length, spec.decimals));
  if (v.isDate()) return v.date().isBlank() ? std::string() : runtime::DTOC(v.date());
  if (v.isLogic()) return v.logic() ? "T" : "F";
  return {};
}

runtime::Date FromQDate(const QDate& d) {
  return d.isValid() ? runtime::Date::FromYmd(d.year(), d.month(), d.day()) : runtime::Date();
}

}  // namespace

runtime::Value ControlValue(QWidget* control, const xbase::FieldSpec& spec) {
  if (auto* q = dynamic_cast<quil::quillet*>(control)) {
    runtime::Value v = q->value();
    if (spec.type == 'C' || spec.type == 'M') return runtime::Value(q->text().toStdString());
    if (v.isText()) return TypedValue(v.text(), spec);
    return v;
  }
  if (auto* e = qobject_cast<QLineEdit*>(control)) return TypedValue(e->text().toStdString(), spec);
  if (auto* c = qobject_cast<QCheckBox*>(control)) return runtime::Value(c->isChecked());
  if (auto* c = qobject_cast<QComboBox*>(control)) return TypedValue(c->currentText().toStdString(), spec);
  if (auto* t = qobject_cast<QPlainTextEdit*>(control)) return runtime::Value(t->toPlainText().toStdString());
  if (auto* t = qobject_cast<QTextEdit*>(control)) return runtime::Value(t->toPlainText().toStdString());
  if (auto* s = qobject_cast<QDoubleSpinBox*>(control)) return runtime::Value(s->value());
  if (auto* s = qobject_cast<QSpinBox*>(control)) return runtime::Value(static_cast<double>(s->value()));
  if (auto* d = qobject_cast<QDateEdit*>(control)) return runtime::Value(FromQDate(d->date()));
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
  } else if (auto* c = qobject_cast<QComboBox*>(control)) {
    const QString t = QString::fromStdString(ToText(value, spec));
    const int i = c->findText(t);
    if (i >= 0) {
      c->setCurrentIndex(i);
    } else if (c->isEditable()) {
      c->setEditText(t);
    }
  } else if (auto* t = qobject_cast<QPlainTextEdit*>(control)) {
    t->setPlainText(QString::fromStdString(value.text()));
  } else if (auto* t = qobject_cast<QTextEdit*>(control)) {
    t->setPlainText(QString::fromStdString(value.text()));
  } else if (auto* s = qobject_cast<QDoubleSpinBox*>(control)) {
    s->setValue(value.number());
  } else if (auto* s = qobject_cast<QSpinBox*>(control)) {
    s->setValue(static_cast<int>(value.number()));
  } else if (auto* d = qobject_cast<QDateEdit*>(control)) {
    const runtime::Date dt = value.date();
    d->setDate(dt.isBlank() ? QDate() : QDate(dt.year(), dt.month(), dt.day()));
  }
}

std::string FitProblem(const runtime::Value& value, const xbase::FieldSpec& spec) {
  const std::string name = runtime::Upper(spec.name);
  const bool typeOk = value.isNil() || (spec.type == 'N' && value.isNumber()) ||
                      ((spec.type == 'C' || spec.type == 'M') && value.isText()) ||
                      (spec.type == 'D' && value.isDate()) || (spec.type == 'L' && value.isLogic());
  if (!typeOk) return "Wrong Type Of Value For Field " + name;
  if (spec.type == 'N' && value.isNumber()) {
    const std::string shown = runtime::Str(value.number(), spec.length, spec.decimals);
    if (shown.find('*') != std::string::npos) return "Value Too Large For Field " + name;
  }
  if (spec.type == 'C' && value.isText()) {
    // Characters, not UTF-8 bytes: the table's code page stores one byte each.
    const std::string text = runtime::Trim(value.text());
    size_t chars = 0;
    for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
    if (chars > static_cast<size_t>(spec.length)) return "Value Too Long For Field " + name;
  }
  return {};
}

void BindingSet::add(QWidget* control, std::string field) {
  bindings_.push_back({control, runtime::Upper(runtime::AllTrim(field))});
}

void BindingSet::load(xbase::DataServer& server) const {
  for (const ControlBinding& b : bindings_) {
    const int pos = server.fieldPos(b.field);
    if (pos <= 0 || !b.control) continue;
    SetControlValue(b.control, server.fieldGet(pos), server.field(pos));
  }
}

std::string BindingSet::check(xbase::DataServer& server, QWidget** where) const {
  for (const ControlBinding& b : bindings_) {
    const int pos = server.fieldPos(b.field);
    if (pos <= 0 || !b.control) continue;
    const std::string problem = FitProblem(ControlValue(b.control, server.field(pos)), server.field(pos));
    if (!problem.empty()) {
      if (where) *where = b.control;
      return problem;
    }
  }
  return {};
}

bool BindingSet::save(xbase::DataServer& server) const {
  for (const ControlBinding& b : bindings_) {
    const int pos = server.fieldPos(b.field);
    if (pos <= 0 || !b.control) continue;
    if (!server.fieldPut(pos, ControlValue(b.control, server.field(pos)))) return false;
  }
  return true;
}

}  // namespace peldll
