/*
 * Carries column values between two settings tables and the controls bound to them. Bind fills one
 * list of settings, and Load, Save and the change test all walk that list. Load keeps two values
 * for each setting: what the control showed, to detect the user's edits, and what the column held,
 * to detect another workstation's. Save checks the input, takes the locks, compares the columns
 * with the loaded values, puts the new values and then commits. RadioGroup lets several buttons
 * act as one bound control.
 */
#include "didodevo/app/settings/settings_window.h"

#include <QApplication>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/windows/control_binding.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/quillet_edit.h"

namespace didodevo {

SettingsWindow::SettingsWindow(QObject* owner, std::vector<Record> lockOrder)
    : PelDataWindowBase(qobject_cast<QWidget*>(owner)), lockOrder_(std::move(lockOrder)) {
  // Qt embeds a widget that has a parent inside it; the flag keeps this one a window of its own.
  // An owner that is not a widget counts as no parent.
  setWindowFlag(Qt::Window, parent() != nullptr);
}

SettingsWindow::~SettingsWindow() {
  gcp_.close();
  glass_.close();
}

xbase::DataServer& SettingsWindow::server(Record r) {
  if (r == Record::kGcp) return gcp_;
  return glass_;
}

// The comparison is exact and Bind keeps the names in upper case, so the column must be asked for
// in upper case.
QWidget* SettingsWindow::controlOf(std::string_view column) const {
  for (const Setting& s : settings_) {
    if (s.column == column) return s.control;
  }
  return nullptr;
}

void SettingsWindow::Bind(QWidget* control, Record record, std::string column) {
  xbase::DataServer& t = server(record);
  const int pos = t.fieldPos(column);
  // A column the table does not have still gets its entry in the list, but Load, Show and Save
  // pass over it, so its control stays without effect.
  if (pos > 0) {
    if (auto* q = dynamic_cast<quil::quillet*>(control)) {
      const xbase::FieldSpec& spec = t.field(pos);
      q->SetFieldSpec(spec);
      if (spec.type == 'C') q->setMaxLength(spec.length);
    }
  }
  if (auto* c = qobject_cast<QComboBox*>(control)) peldll::StoreItemData(c);
  settings_.push_back({control, record, runtime::Upper(column), {}});
}

// An unknown column, or a control already destroyed (the QPointer is then null), gives an empty
// value.
runtime::Value SettingsWindow::ValueOf(const Setting& s) {
  xbase::DataServer& t = server(s.record);
  const int pos = t.fieldPos(s.column);
  if (pos <= 0 || !s.control) return {};
  if (auto* g = qobject_cast<RadioGroup*>(s.control.data())) return runtime::Value(g->value().toStdString());
  return peldll::ControlValue(s.control, t.field(pos));
}

void SettingsWindow::Show(Setting& s, const runtime::Value& value) {
  xbase::DataServer& t = server(s.record);
  const int pos = t.fieldPos(s.column);
  if (pos <= 0 || !s.control) return;
  if (auto* g = qobject_cast<RadioGroup*>(s.control.data())) {
    // Blanks around the stored text are dropped before the match: "A  " checks the button that
    // stands for "A". A value that is not text checks none.
    g->setValue(QString::fromStdString(value.isText() ? runtime::AllTrim(value.text()) : std::string()));
    return;
  }
  peldll::SetControlValue(s.control, value, t.field(pos));
}

bool SettingsWindow::Changed(const Setting& s) { return !SameValue(ValueOf(s), s.loaded); }

void SettingsWindow::Load() {
  for (Setting& s : settings_) {
    xbase::DataServer& t = server(s.record);
    const int pos = t.fieldPos(s.column);
    if (pos <= 0) continue;
    s.stored = t.fieldGet(pos);
    s.known = true;
    Show(s, s.stored);
  }
  // The value is read back from the control, not copied from the column, so a stored value that
  // the control shows differently does not count as a user's change. This runs after every setting
  // has been shown.
  for (Setting& s : settings_) s.loaded = ValueOf(s);
}

// The default rule is only that the value fits its column. The column must exist, which Save has
// checked before it calls this.
std::string SettingsWindow::Refusal(const Setting& s, const runtime::Value& /*stored*/, const runtime::Value& wanted) {
  xbase::DataServer& t = server(s.record);
  return peldll::FitProblem(wanted, t.field(t.fieldPos(s.column)));
}

bool SettingsWindow::Save() {
  // The value of each setting first: a value that does not fit is told
  // before anything is locked.
  for (const Setting& s : settings_) {
    xbase::DataServer& t = server(s.record);
    const int pos = t.fieldPos(s.column);
    // A date typed that is no date reads as the blank date: it counts even
    // when the setting was blank.
    if (pos <= 0 || (!Changed(s) && t.field(pos).type != 'D')) continue;
    // A radio group is checked by the one text it stands for; other controls are checked directly,
    // so that what was typed can be judged.
    const std::string problem = qobject_cast<RadioGroup*>(s.control.data())
                                    ? peldll::FitProblem(ValueOf(s), t.field(pos))
                                    : peldll::ControlProblem(s.control, t.field(pos));
    if (!problem.empty()) {
      pel2dll::WarningMessage(problem);
      if (s.control) s.control->setFocus();
      return false;
    }
  }
  // The edits stand in the same order as lockOrder_, and editOf below relies on equal indexes.
  // They belong to this call, so each early return destroys them.
  std::vector<std::unique_ptr<pel2dll::RecordEdit>> edits;
  for (Record r : lockOrder_) {
    // The table is put on its first record, the only one it has, before the edit is made on it.
    pel3dll::TableRef ref = r == Record::kGcp ? pel3dll::TableRef(gcp_) : pel3dll::TableRef(glass_);
    if (r == Record::kGcp)
      gcp_.table().goTop();
    else
      glass_.table().goTop();
    edits.push_back(std::make_unique<pel2dll::RecordEdit>(ref, pel3dll::EditMode::kLock));
    // Refused: already told; the earlier edits let their records go.
    if (!*edits.back()) return false;
  }
  // Under the locks: a setting the user changed that another workstation
  // saved meanwhile is told, not overwritten.
  std::string elsewhere;
  QWidget* first = nullptr;
  for (Setting& s : settings_) {
    xbase::DataServer& t = server(s.record);
    const int pos = t.fieldPos(s.column);
    // Settings the user left alone are passed over here: another workstation's newer value in them
    // is no conflict, since it will not be overwritten.
    if (pos <= 0 || !s.known || !Changed(s) || !TellChangedElsewhere(s)) continue;
    const runtime::Value now = t.fieldGet(pos);
    if (peldll::SameValue(now, s.stored)) continue;
    // Taking the current value as the new base is what lets a second save go through. With 5
    // loaded, 7 typed and 6 saved elsewhere, the first save reports the column; the second finds 6
    // equal to 6 and writes 7. Another change in between is reported again.
    s.stored = now;
    if (elsewhere.empty()) first = s.control;
    elsewhere += (elsewhere.empty() ? "" : ", ") + s.column;
  }
  if (!elsewhere.empty()) {
    pel2dll::WarningMessage(peldll::ChangedElsewhereText(elsewhere));
    if (first) first->setFocus();
    return false;
  }
  auto editOf = [&](Record r) -> pel2dll::RecordEdit* {
    for (size_t i = 0; i < lockOrder_.size(); ++i) {
      if (lockOrder_[i] == r) return edits[i].get();
    }
    return nullptr;
  };
  for (const Setting& s : settings_) {
    xbase::DataServer& t = server(s.record);
    const int pos = t.fieldPos(s.column);
    pel2dll::RecordEdit* edit = editOf(s.record);
    // A setting whose record is not in the lock order has no edit and is never written.
    if (pos <= 0 || edit == nullptr) continue;
    const runtime::Value stored = t.fieldGet(pos);
    const runtime::Value wanted = ValueOf(s);
    // The stored value is read again under the lock, so a subclass decides on the current value
    // and not on the one from the load.
    if (!Changed(s) && !WriteUnchanged(s, stored, wanted)) continue;
    const std::string refusal = Refusal(s, stored, wanted);
    if (!refusal.empty()) {
      pel2dll::WarningMessage(refusal);
      if (s.control) s.control->setFocus();
      return false;
    }
    if (!edit->put(pos, wanted)) break;
  }
  // This runs while the records are still locked and before the commits, so a subclass can add its
  // own writes to the same save.
  if (!SaveMore()) return false;
  for (auto& e : edits) {
    if (!e->commit(xbase::kNotifyRecordChange)) return false;
  }
  // Both comparison values move to what is now stored, so these settings no longer count as
  // changed.
  for (Setting& s : settings_) {
    s.loaded = ValueOf(s);
    xbase::DataServer& t = server(s.record);
    if (const int pos = t.fieldPos(s.column); pos > 0) s.stored = t.fieldGet(pos);
  }
  peldll::SettingsSaved();
  close();
  return true;
}

RadioGroup::RadioGroup(QWidget* parent) : QWidget(parent) { new QVBoxLayout(this); }

QRadioButton* RadioGroup::add(const QString& caption, const QString& value) {
  auto* b = new QRadioButton(caption, this);
  layout()->addWidget(b);
  buttons_.emplace_back(b, value);
  return b;
}

QString RadioGroup::value() const {
  for (const auto& [b, v] : buttons_) {
    if (b->isChecked()) return v;
  }
  return {};
}

void RadioGroup::setValue(const QString& value) {
  // An auto-exclusive group does not let its checked button be unchecked, so exclusivity is lifted
  // while the states are set. Without this, a value that no button has would leave the old button
  // checked, and value() would go on returning it.
  for (const auto& [b, v] : buttons_) b->setAutoExclusive(false);
  for (const auto& [b, v] : buttons_) b->setChecked(v == value);
  for (const auto& [b, v] : buttons_) b->setAutoExclusive(true);
}

void SettingsWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // A list takes Enter as an edit does: on to the next field, not Save.
    if (qobject_cast<QComboBox*>(focusWidget()) != nullptr) {
      focusNextChild();
      return;
    }
    // The first enabled default button takes Enter. With none, the key goes on to the base class.
    for (QPushButton* b : findChildren<QPushButton*>()) {
      if (b->isDefault() && b->isEnabled()) {
        b->click();
        return;
      }
    }
  }
  PelDataWindowBase::keyPressEvent(event);
}

QHBoxLayout* SettingsWindow::SaveCancelRow(const QString& saveCaption) {
  saveButton = new peldll::ButtonSaveExit(this, saveCaption);
  cancelButton = new peldll::ButtonCancel(this);
  cancelButton->setObjectName("CANCEL");
  saveButton->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(saveButton);
  buttons->addWidget(cancelButton);
  connect(saveButton, &QPushButton::clicked, this, [this] { Save(); });
  connect(cancelButton, &QPushButton::clicked, this, &SettingsWindow::CancelButton);
  return buttons;
}

}  // namespace didodevo
