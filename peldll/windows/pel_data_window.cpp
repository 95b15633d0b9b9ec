#include "peldll/windows/pel_data_window.h"

#include <QAbstractButton>
#include <QVariant>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <algorithm>
#include <functional>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/app/decision.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/windows/control_state.h"
#include "peldll/windows/tab_data_window.h"
#include "peldll/windows/number_validator.h"
#include "peldll/windows/server_tables.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/window_services.h"
#include "platform/gui/command_timer.h"
#include "platform/gui/modal_wait.h"
#include "platform/xbase/mem_table.h"
#include "quillet/quillet_edit.h"

namespace peldll {

void PelDataWindowBase::ButtonSet() {
  for (QWidget* child : findChildren<QWidget*>()) {
    if (auto* b = dynamic_cast<ButtonBase*>(child)) b->SetCaption();
  }
}

void PelDataWindowBase::SetBackground(const QColor& colour) {
  QPalette p = palette();
  p.setColor(QPalette::Window, colour);
  setPalette(p);
  setAutoFillBackground(true);
}

PageOf::PageOf(TabDataWindow* window) : window_(window), server_(window != nullptr ? window->server() : nullptr) {}

PelDataWindow::PelDataWindow(QObject* owner, WindowRecord record, const runtime::Array& extra, int ownerColour)
    : PelDataWindow(ListTable(), owner, record.get(), extra, ownerColour) {
  own_ = std::move(record);
}

PelDataWindow::PelDataWindow(PageOf page, const runtime::Array& extra, int ownerColour)
    : PelDataWindow(ListTable(), page.window(), page.server(), extra, ownerColour) {}

PelDataWindow::PelDataWindow(ListTable, QObject* owner, xbase::DataServer* server, const runtime::Array& extra,
                             int ownerColour)
    : owner_(owner), server_(server), extra_(extra) {
  nOwnerColour = ownerColour;
  lSuspend = true;
  NMODULE = static_cast<unsigned>(ModuleID(0));
  if (!extra_.empty()) lAction = extra_[0].logic();
  nBackColour = SysOwnerColour(nOwnerColour).window;
  if (nBackColour != 0) SetBackground(WindowBackground(nBackColour));
  if (server_) server_->attach(this);
  connect(qApp, &QApplication::focusChanged, this, &PelDataWindow::focusChanged);
}

PelDataWindow::~PelDataWindow() {
  // The base's teardown hides the window, which moves the focus: this part
  // is gone by then and must not hear of it.
  disconnect(qApp, &QApplication::focusChanged, this, &PelDataWindow::focusChanged);
  if (server_) server_->detach(this);
}

void PelDataWindow::Bind(QWidget* control, std::string_view field) { bindings_.add(control, std::string(field)); }

bool PelDataWindow::UserChanged(const QWidget* control) const {
  if (!server_) return false;
  for (const ControlBinding& b : bindings_.bindings()) {
    if (b.control == control) return bindings_.changed(b, *server_);
  }
  return false;
}

void PelDataWindow::GetData() {
  if (!server_) return;
  bindings_.load(*server_);
  // What the controls now show is what a save compares with.
  if (!lAction && !server_->eof()) row_.take(*server_);
}

void PelDataWindow::LoadRecord() {
  typed_.clear();
  loaded_ = server_ && !server_->eof() ? server_->recNo() : 0;
  if (loaded_ != 0) {
    row_.take(*server_);
  } else {
    row_.clear();
  }
  GetData();
}

void PelDataWindow::AdoptLoaded(pel3dll::LoadedRow& row, xbase::DataServer& server) const {
  if (&row != &row_) row.decidesAs(row_);
  for (const ControlBinding& b : bindings_.bindings()) {
    const int pos = server.fieldPos(b.field);
    if (pos <= 0 || !b.control) continue;
    if (&row != &row_) row.adopt(row_, pos);
    row.name(b.field, ControlCaption(b.control, b.field));
  }
}

bool PelDataWindow::ConflictRefused(const pel3dll::LoadedRow& row, xbase::DataServer& server) {
  QWidget* first = nullptr;
  for (const std::string& field : row.conflicts()) {
    const int pos = server.fieldPos(field);
    for (const ControlBinding& b : bindings_.bindings()) {
      if (b.field != field || !b.control) continue;
      if (&row != &row_) row_.adopt(row, pos);  // the refused row is the later load
      if (first == nullptr) first = b.control;
    }
  }
  if (first != nullptr) first->setFocus();
  return first != nullptr;
}

std::pair<std::string, uint32_t> SaveMarkOf(xbase::DataServer* server, uint32_t rec) {
  if (server == nullptr || rec == 0) return {};
  const std::optional<pel3dll::TableRef> target = LockTargetOf(*server);
  if (!target) return {};
  return {target->table().path(), rec};
}

void MarkSaveButton(QWidget* button, SaveMark mark) {
  auto* b = qobject_cast<QAbstractButton*>(button);
  if (b == nullptr || b->property("glassSaveMarked").toBool()) return;
  b->setProperty("glassSaveMarked", true);
  // From the press (a click presses first) to the end of the handling of
  // the click, ended by the event loop's next turn.
  QObject::connect(b, &QAbstractButton::pressed, b, [mark = std::move(mark)] {
    const auto [path, rec] = mark();
    if (rec == 0) return;
    pel3dll::MarkWindowSave(path, rec);
    gui::Later(qApp, [path = path, rec = rec] { pel3dll::UnmarkWindowSave(path, rec); });
  });
}

namespace {
// Whether a control holds nothing: blank text, a number of 0, no tick.
bool IsEmpty(const QWidget* c) {
  if (auto* b = qobject_cast<const QAbstractButton*>(c)) return !b->isChecked();
  if (auto* s = qobject_cast<const QAbstractSpinBox*>(c))
    return s->text().trimmed().isEmpty() || s->text().toDouble() == 0;
  if (auto* box = qobject_cast<const QComboBox*>(c)) return box->currentText().trimmed().isEmpty();
  if (auto* t = qobject_cast<const QPlainTextEdit*>(c)) return t->toPlainText().trimmed().isEmpty();
  if (auto* t = qobject_cast<const QTextEdit*>(c)) return t->toPlainText().trimmed().isEmpty();
  if (auto* e = qobject_cast<const QLineEdit*>(c)) {
    const QString text = e->text().trimmed();
    if (text.isEmpty()) return true;
    // A number edit holding 0 is as empty as a blank one.
    const bool numberEdit = qobject_cast<const NumberValidator*>(e->validator()) != nullptr ||
                            (qobject_cast<const quil::quillet*>(e) != nullptr &&
                             static_cast<const quil::quillet*>(e)->kind() == quil::EditKind::kNumeric);
    bool number = false;
    const double value = QString(text).remove(',').toDouble(&number);
    return numberEdit && number && value == 0;
  }
  return false;
}
}  // namespace

void PelDataWindow::Require(std::vector<QWidget*> controls, std::string name) {
  Required r;
  for (QWidget* c : controls) r.controls.emplace_back(c);
  r.name = std::move(name);
  required_.push_back(std::move(r));
}

bool PelDataWindow::CheckData() {
  for (const Required& r : required_) {
    const bool empty = std::all_of(r.controls.begin(), r.controls.end(),
                                   [](const QPointer<QWidget>& c) { return c.isNull() || IsEmpty(c); });
    if (!empty) continue;
    WarnUser(r.name + " Must Be Entered");
    if (!r.controls.empty() && r.controls.front()) r.controls.front()->setFocus();
    return false;
  }
  if (!server_) return true;
  QWidget* where = nullptr;
  const std::string problem = bindings_.check(*server_, &where);
  if (problem.empty()) return true;
  WarnUser(problem);
  if (where) where->setFocus();
  return false;
}

bool PelDataWindow::SaveData(xbase::DataServer& server) { return bindings_.save(server); }

bool DeletedElsewhere(xbase::DataServer& server) {
  if (server.eof() || !server.deleted()) return false;
  WarnUser(pel3dll::kDeletedElsewhereText);
  return true;
}

bool PelDataWindow::CheckConflicts(xbase::DataServer& server) {
  QWidget* where = nullptr;
  const std::string text = bindings_.conflict(server, &where);
  if (text.empty()) return true;
  WarnUser(text);
  if (where) where->setFocus();
  return false;
}

bool PelDataWindow::SaveRecord() {
  if (!server_ || (!lAction && loaded_ == 0)) return false;
  if (!CheckData()) return false;
  xbase::DataServer& s = *server_;
  const uint32_t wasAt = s.recNo();
  // The server may stand elsewhere since the load (a seek of the window's
  // own code, a page's table moved by its window).
  if (!lAction && s.recNo() != loaded_ && !GoQuietly(s, loaded_)) return false;
  const bool suspended = lSuspend;
  lSuspend = true;  // our own notification must not reload what we save
  const bool saved = WriteRecord(s);
  lSuspend = suspended;
  if (!(saved && lAction) && wasAt != 0 && wasAt != s.recNo()) s.goTo(wasAt);
  if (!saved) return false;
  lAction = false;  // from now on the window edits the record it added
  Saved();
  ButtonDisable();
  return true;
}

bool PelDataWindow::WriteRecord(xbase::DataServer& s) {
  const int kind = lAction ? xbase::kNotifyAppend : xbase::kNotifyRecordChange;
  if (std::optional<pel3dll::TableRef> target = LockTargetOf(s)) {
    if (SavesInOneChange()) return SaveInOneChange(s, *target);
    pel2dll::RecordEdit edit(*target, lAction ? pel2dll::EditMode::kAppend : pel2dll::EditMode::kLock);
    if (!edit) return false;
    if (!lAction) {
      AdoptLoaded(row_, s);
      // A record deleted since is refused, told by the commit.
      if (!edit.loadedAs(&row_)) return edit.commit();
    }
    if (!CheckHeld(s)) return false;  // told; the edit undoes what the check wrote
    edit.wrote(SaveData(s));
    if (!edit.commit(kind)) {
      ConflictRefused(row_, s);
      return false;
    }
    loaded_ = edit.recNo();
    MarkSaved(s);
    return true;
  }
  // Nothing to lock: an in-memory table, or a server of another kind that
  // can only be edited.
  auto* memory = dynamic_cast<xbase::MemTable*>(&s);
  if (!lAction && !CheckConflicts(s)) return false;
  if (lAction && (memory == nullptr || !memory->append())) return false;
  const bool checked = CheckHeld(s);  // a refusal is told by the form
  if (!checked || !SaveData(s)) {
    if (checked) WarnUser(s.status().message());
    if (lAction) (void)memory->deleteRecord();  // takes back the row just appended
    return false;
  }
  loaded_ = s.recNo();
  MarkSaved(s);
  s.notify(kind);
  return true;
}

bool PelDataWindow::SaveInOneChange(xbase::DataServer& s, const pel3dll::TableRef& target) {
  pel2dll::ScopedChange change;
  const uint32_t rec = lAction ? change.append(target) : change.lock(target, loaded_);
  if (rec == 0) return false;
  if (!lAction) {
    AdoptLoaded(row_, s);
    // A record deleted since ends the change, told.
    if (!change.loadedAs(target, rec, &row_)) return false;
  }
  if (!CheckHeld(s)) return false;  // told; the change puts back what the check wrote
  if (!change.wrote(SaveData(s), target) || !SaveBeside(change)) return false;
  if (!change.commit()) {
    if (!lAction) ConflictRefused(row_, s);
    return false;
  }
  loaded_ = rec;
  MarkSaved(s);
  return true;
}

bool PelDataWindow::SaveAndClose() {
  // Under a modal child of its own the window neither saves nor closes.
  if (gui::RefusedWhileModal(this)) return false;
  if (!SaveRecord()) return false;
  close();
  return true;
}

void PelDataWindow::ButtonRegister(std::vector<QWidget*> buttons) {
  aButtons_.clear();
  for (QWidget* b : buttons) {
    aButtons_.emplace_back(b);
    MarkSaveButton(b, [this] { return lAction ? std::pair<std::string, uint32_t>() : SaveMarkOf(server_, loaded_); });
  }
  ButtonDisable();
}

void PelDataWindow::ButtonDisable() {
  for (const auto& b : aButtons_) {
    if (b) b->setEnabled(false);
  }
  lButtonsOn = false;
}

void PelDataWindow::ButtonEnable() {
  if (lButtonLock || lButtonsOn) return;
  for (const auto& b : aButtons_) {
    if (b) b->setEnabled(true);
  }
  lButtonsOn = true;
}

void PelDataWindow::SetMenu(const std::vector<int>& codes) {
  if (!codes.empty()) aMenu_ = codes;
  if (CorvanMenu* menu = ShellMenu()) {
    menu->SetFront(this);
    menu->SetMainMenu(aMenu_);
  }
}

void PelDataWindow::SetWindowWidth(int contentWidth, int allowance) {
  const int shell = ShellWidth();
  nWindowWidth = std::min(contentWidth + allowance, shell);
  QWidget* frame = parentWidget() && parentWidget()->inherits("QMdiSubWindow") ? parentWidget() : this;
  // The width is the window's; a frame adds its borders to it.
  const int borders = frame != this ? frame->width() - width() : 0;
  if (!frame->isMaximized()) frame->resize(std::min(nWindowWidth, shell - 200) + borders, frame->height());
}

void PelDataWindow::EditChange(QWidget*) {
  if (lSuspend) return;
  if (auto* o = OwnerAs<ButtonEnabler>(owner_)) o->ButtonEnable();
  ButtonEnable();
}

void PelDataWindow::ButtonClick(QWidget*) {
  if (lSuspend) return;
  auto* o = OwnerAs<ButtonEnabler>(owner_);
  if (!o) return;
  o->ButtonEnable();
  ButtonEnable();
}

void PelDataWindow::ListBoxSelect(QWidget* control) { ButtonClick(control); }

void PelDataWindow::Notify(int code) {
  if (code < xbase::kNotifyRecordChange || lSuspend) return;
  RefreshRecord();
}

void PelDataWindow::NoteTyped(QWidget* control) {
  if (lSuspend || control == nullptr) return;
  for (const auto& c : typed_) {
    if (c == control) return;
  }
  typed_.emplace_back(control);
}

bool PelDataWindow::UserTyped(const QWidget* control) const {
  return std::any_of(typed_.begin(), typed_.end(), [control](const auto& c) { return c == control; });
}

// What a control holds, to put back over a refill.
QVariant StateOf(const QWidget* c) {
  if (auto* e = qobject_cast<const QLineEdit*>(c)) return e->text();
  if (auto* t = qobject_cast<const QPlainTextEdit*>(c)) return t->toPlainText();
  if (auto* t = qobject_cast<const QTextEdit*>(c)) return t->toPlainText();
  if (auto* s = qobject_cast<const QSpinBox*>(c)) return s->value();
  if (auto* s = qobject_cast<const QDoubleSpinBox*>(c)) return s->value();
  if (auto* d = qobject_cast<const QDateTimeEdit*>(c)) return d->dateTime();
  if (auto* b = qobject_cast<const QAbstractButton*>(c)) return b->isChecked();
  if (auto* box = qobject_cast<const QComboBox*>(c)) {
    return box->isEditable() ? QVariant(box->currentText()) : QVariant(box->currentIndex());
  }
  return {};
}
void PutState(QWidget* c, const QVariant& v) {
  if (!v.isValid()) return;
  if (auto* e = qobject_cast<QLineEdit*>(c)) {
    e->setText(v.toString());
  } else if (auto* t = qobject_cast<QPlainTextEdit*>(c)) {
    t->setPlainText(v.toString());
  } else if (auto* t = qobject_cast<QTextEdit*>(c)) {
    t->setPlainText(v.toString());
  } else if (auto* s = qobject_cast<QSpinBox*>(c)) {
    s->setValue(v.toInt());
  } else if (auto* s = qobject_cast<QDoubleSpinBox*>(c)) {
    s->setValue(v.toDouble());
  } else if (auto* d = qobject_cast<QDateTimeEdit*>(c)) {
    d->setDateTime(v.toDateTime());
  } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
    b->setChecked(v.toBool());
  } else if (auto* box = qobject_cast<QComboBox*>(c)) {
    if (box->isEditable()) {
      box->setEditText(v.toString());
    } else {
      box->setCurrentIndex(v.toInt());
    }
  }
}

void PelDataWindow::RefreshRecord() {
  if (!server_) return;
  // The server moved other than by a navigation command is no new record
  // for a page (its window keeps its record) nor for a form the user has
  // changed: each keeps the record it loaded, and the typing (the save goes
  // back to it). A form on its own with nothing changed follows its server.
  const bool moved = loaded_ != 0 && (server_->eof() || server_->recNo() != loaded_);
  if (moved && (!typed_.empty() || qobject_cast<TabDataWindow*>(owner_.data()) != nullptr)) return;
  if (loaded_ == 0 || moved || typed_.empty()) {
    const bool was = lSuspend;
    lSuspend = true;
    LoadRecord();
    lSuspend = was;
    return;
  }
  std::vector<std::pair<QPointer<QWidget>, QVariant>> kept;
  for (const auto& c : typed_) {
    if (c) kept.emplace_back(c, StateOf(c));
  }
  const BindingSet before = bindings_;
  pel3dll::LoadedRow loadedBefore = row_;
  const bool was = lSuspend;
  lSuspend = true;
  refreshing_ = true;
  GetData();
  refreshing_ = false;
  for (const auto& [c, state] : kept) {
    if (c) PutState(c, state);
  }
  lSuspend = was;
  // The fields the user changed still count as they were loaded, so the
  // save tells a change made both here and elsewhere; the others as now.
  std::vector<int> fresh;
  for (const ControlBinding& b : bindings_.bindings()) {
    const int pos = server_->fieldPos(b.field);
    if (pos > 0 && b.control && !UserTyped(b.control)) fresh.push_back(pos);
  }
  bindings_.keepLoaded(before, [this](const QWidget* c) { return UserTyped(c); });
  loadedBefore.refresh(row_, fresh);
  row_ = std::move(loadedBefore);
}

void PelDataWindow::onNotify(xbase::DataServer&, int code) { Notify(code); }

namespace {
// The push buttons of this window, not of a window inside it (a page).
std::vector<QPushButton*> OwnButtons(QWidget* window) {
  std::vector<QPushButton*> out;
  for (QPushButton* b : window->findChildren<QPushButton*>()) {
    bool own = true;
    for (QWidget* p = b->parentWidget(); p && p != window; p = p->parentWidget()) {
      if (dynamic_cast<PelDataWindow*>(p)) own = false;
    }
    if (own) out.push_back(b);
  }
  return out;
}
}  // namespace

void PelDataWindow::PostInit(std::vector<QWidget*> saveButtons) {
  if (!lAction) LoadRecord();
  const std::vector<QPushButton*> buttons = OwnButtons(this);
  if (std::none_of(buttons.begin(), buttons.end(), [](QPushButton* b) { return b->isDefault(); })) {
    QWidget* first = nullptr;
    for (QWidget* b : saveButtons) first = first ? first : b;
    if (first == nullptr) {
      for (QPushButton* b : buttons) {
        if (first == nullptr && (qobject_cast<ButtonSave*>(b) || qobject_cast<ButtonSaveExit*>(b))) first = b;
      }
    }
    if (auto* save = qobject_cast<QPushButton*>(first)) save->setDefault(true);
  }
  ButtonRegister(std::move(saveButtons));
  WatchControls(this);
  lSuspend = false;
}

void PelDataWindow::WatchControls(QWidget* widget) {
  for (QWidget* child : widget->findChildren<QWidget*>()) watch(child);
}

void PelDataWindow::watch(QWidget* control) {
  if (control->property("glassWatched").toBool()) return;
  // Controls of a window inside this one (a page) are watched by it.
  for (QWidget* p = control->parentWidget(); p && p != this; p = p->parentWidget()) {
    if (dynamic_cast<PelDataWindow*>(p)) return;
  }
  bool watched = true;
  if (auto* e = qobject_cast<QLineEdit*>(control)) {
    if (qobject_cast<QAbstractSpinBox*>(control->parentWidget()) || qobject_cast<QComboBox*>(control->parentWidget())) {
      watched = false;  // the spin box or combo box reports for it
    } else {
      connect(e, &QLineEdit::textEdited, this, [this, e] {
        NoteTyped(e);
        EditChange(e);
      });
    }
  } else if (auto* t = qobject_cast<QPlainTextEdit*>(control)) {
    connect(t, &QPlainTextEdit::textChanged, this, [this, t] {
      NoteTyped(t);
      EditChange(t);
    });
  } else if (auto* t = qobject_cast<QTextEdit*>(control)) {
    connect(t, &QTextEdit::textChanged, this, [this, t] {
      NoteTyped(t);
      EditChange(t);
    });
  } else if (auto* s = qobject_cast<QSpinBox*>(control)) {
    connect(s, &QSpinBox::valueChanged, this, [this, s] {
      NoteTyped(s);
      EditChange(s);
    });
  } else if (auto* s = qobject_cast<QDoubleSpinBox*>(control)) {
    connect(s, &QDoubleSpinBox::valueChanged, this, [this, s] {
      NoteTyped(s);
      EditChange(s);
    });
  } else if (auto* d = qobject_cast<QDateTimeEdit*>(control)) {
    connect(d, &QDateTimeEdit::dateTimeChanged, this, [this, d] {
      NoteTyped(d);
      EditChange(d);
    });
  } else if (auto* b = qobject_cast<QAbstractButton*>(control)) {
    // Ticks and choices change data; a push button's own handler runs first
    // and a Save button must not switch itself back on.
    if (b->isCheckable() || qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
      connect(b, &QAbstractButton::clicked, this, [this, b] {
        NoteTyped(b);
        ButtonClick(b);
      });
    } else {
      watched = false;
    }
  } else if (auto* c = qobject_cast<QComboBox*>(control)) {
    connect(c, &QComboBox::activated, this, [this, c] {
      NoteTyped(c);
      ListBoxSelect(c);
    });
    if (c->isEditable() && c->lineEdit()) {
      connect(c->lineEdit(), &QLineEdit::textEdited, this, [this, c] {
        NoteTyped(c);
        EditChange(c);
      });
    }
  } else if (auto* v = qobject_cast<QAbstractItemView*>(control)) {
    connect(v, &QAbstractItemView::clicked, this, [this, v] { ListBoxSelect(v); });
  } else {
    watched = false;
  }
  if (watched) control->setProperty("glassWatched", true);
}

void PelDataWindow::CancelButton() {
  if (!gui::RefusedWhileModal(this)) close();
}

void PelDataWindow::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  const bool topWindow = isWindow() || (parentWidget() && parentWidget()->inherits("QMdiSubWindow"));
  if (plain && key == Qt::Key_Escape && topWindow && lButtonsOn && !lButtonLock &&
      !pel2dll::CurrentMessageSink().AskDecision(kChangesNotSaved, "Close Without Saving The Changes?", "Close",
                                                 "Resume")) {
    event->accept();  // the edits stay
    return;
  }
  if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
    for (QPushButton* b : OwnButtons(this)) {
      if (!b->isVisibleTo(this) || !b->isEnabled()) continue;
      const bool wanted = key == Qt::Key_Escape
                              ? qobject_cast<ButtonCancel*>(b) != nullptr || b->text().remove('&') == "Cancel"
                              : b->isDefault();
      if (wanted) {
        b->click();
        event->accept();
        return;
      }
    }
    // A window without a Cancel button closes; a page leaves it to its window.
    if (key == Qt::Key_Escape && topWindow) {
      event->accept();
      close();
      return;
    }
  }
  PelDataWindowBase::keyPressEvent(event);
}

namespace {
void Navigate(PelDataWindow* w, const std::function<void(xbase::DataServer&)>& move) {
  if (!w->server()) return;
  move(*w->server());
  // A server that notifies has reloaded the controls already.
  if (w->server()->notificationSuspended() || w->loadedRecord() != w->server()->recNo()) {
    w->LoadRecord();
  }
}

QWidget* FocusedEdit(QWidget* window) {
  QWidget* f = QApplication::focusWidget();
  return f && window->isAncestorOf(f) ? f : nullptr;
}

template <class Fn>
void OnFocusedEdit(QWidget* window, Fn fn) {
  QWidget* f = FocusedEdit(window);
  if (auto* e = qobject_cast<QLineEdit*>(f)) fn(e);
  if (auto* t = qobject_cast<QPlainTextEdit*>(f)) fn(t);
  if (auto* t = qobject_cast<QTextEdit*>(f)) fn(t);
}
}  // namespace

void PelDataWindow::GoTop() {
  Navigate(this, [](xbase::DataServer& s) { s.goTop(); });
}
void PelDataWindow::GoBottom() {
  Navigate(this, [](xbase::DataServer& s) { s.goBottom(); });
}
void PelDataWindow::SkipNext() {
  Navigate(this, [](xbase::DataServer& s) {
    s.skip(1);
    if (s.eof()) s.goBottom();
  });
}
void PelDataWindow::SkipPrevious() {
  Navigate(this, [](xbase::DataServer& s) { s.skip(-1); });
}
void PelDataWindow::copy() {
  OnFocusedEdit(this, [](auto* e) { e->copy(); });
}
void PelDataWindow::cut() {
  OnFocusedEdit(this, [](auto* e) { e->cut(); });
}
void PelDataWindow::paste() {
  OnFocusedEdit(this, [](auto* e) { e->paste(); });
}

void PelDataWindow::closeEvent(QCloseEvent* event) {
  lSuspend = true;
  if (!closing_) {
    closing_ = true;
    ShellResetMenu();
  }
  QWidget::closeEvent(event);
}

bool PelDataWindow::event(QEvent* event) {
  // Activation of the window itself (a top window or an MDI child); pages
  // inside a window follow the focus instead.
  if (event->type() == QEvent::WindowActivate && MenuOnActivation() &&
      (isWindow() || (parentWidget() && parentWidget()->inherits("QMdiSubWindow")))) {
    FocusGained();
  }
  return PelDataWindowBase::event(event);
}

void PelDataWindow::focusChanged(QWidget* old, QWidget* now) {
  const bool had = old && (old == this || isAncestorOf(old));
  const bool has = now && (now == this || isAncestorOf(now));
  if (has && !had) FocusGained();
}

void PelDataWindow::FocusGained() { SetMenu({}); }

}  // namespace peldll
