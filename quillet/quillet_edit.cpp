#include "quillet/quillet_edit.h"

#include <QApplication>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMap>
#include <QMenu>
#include <QScreen>
#include <map>

#include "platform/gui/command_timer.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/edit_buttons.h"

namespace quil {

namespace {

std::map<std::string, CalculatorFactory>& Calculators() {
  static std::map<std::string, CalculatorFactory> m;
  return m;
}
std::map<std::string, CalendarFactory>& Calendars() {
  static std::map<std::string, CalendarFactory> m;
  return m;
}

}  // namespace

// Made in popup_calc.cpp and calendar_dialog.cpp.
QDialog* MakePopUpCalc(QWidget* owner, const std::string& initial);
QDialog* MakeCalendarDialog(QWidget* owner, quillet& edit);

void RegisterCalculatorClass(const std::string& name, CalculatorFactory factory) {
  Calculators()[runtime::Upper(name)] = std::move(factory);
}

void RegisterCalendarClass(const std::string& name, CalendarFactory factory) {
  Calendars()[runtime::Upper(name)] = std::move(factory);
}

QPoint PopupOrigin(const QRect& e, const QSize& popup, const QRect& w) {
  const int h = popup.height(), pw = popup.width(), eh = e.height();
  const int eTop = e.top(), eBottom = e.top() + e.height(), eLeft = e.left(), eRight = e.left() + e.width();
  const int wTop = w.top(), wBottom = w.top() + w.height(), wRight = w.left() + w.width();
  int top = eTop - 2 + h > wBottom ? eTop - h - 2 : eTop + 2 + eh;
  if (eTop - 2 - h < wTop && eBottom + 2 + h > wBottom) top = wBottom - 2 - eh - h;
  const int left = eRight - 2 + pw > wRight ? eRight - pw - 2 : eLeft + 2;
  return QPoint(left, top);
}

quillet::quillet(QWidget* owner) : QLineEdit(owner), locale_(NumberLocale::System()) { rebuild(); }

quillet::~quillet() = default;

void quillet::SetLocale(NumberLocale locale) {
  locale_ = std::move(locale);
  rebuild();
}

void quillet::SetPicture(const std::string& picture, char type) {
  if (type != 0) type_ = type;
  picture_ = quilletFormattedString(picture, type_, locale_);
  rebuild();
}

void quillet::SetType(char type) {
  type_ = type;
  picture_.SetType(type);
  rebuild();
}

void quillet::SetLength(int n) {
  length_ = n;
  rebuild();
}

void quillet::SetFieldSpec(const xbase::FieldSpec& spec, const std::string& picture) {
  type_ = spec.type == 'M' ? 'C' : spec.type;
  length_ = spec.length;
  decimals_ = spec.type == 'N' ? spec.decimals : -1;
  std::string p = picture;
  if (p.empty() && spec.type == 'N') {
    const int whole = std::max(1, spec.length - (spec.decimals > 0 ? spec.decimals + 1 : 0));
    p = std::string(static_cast<size_t>(whole), '9');
    if (spec.decimals > 0) p += "." + std::string(static_cast<size_t>(spec.decimals), '9');
  }
  if (p.empty() && spec.type == 'D') p = "99/99/9999";
  picture_ = quilletFormattedString(p, type_, locale_);
  setText(QString());
  rebuild();
}

void quillet::updateFieldspec(const xbase::FieldSpec& spec, const std::string& picture) {
  const QString kept = text();
  SetFieldSpec(spec, picture);
  setText(kept);
  setModified(true);
}

EditKind quillet::kind() const {
  const std::string& p = picture_.Picture();
  if (p.empty()) return type_ == 'D' ? EditKind::kDate : EditKind::kPlain;
  if (type_ == 'N') return EditKind::kNumeric;
  if (type_ == 'C' && p.find("99:99") != std::string::npos) return EditKind::kTime;
  if (type_ == 'D') return EditKind::kDate;
  return EditKind::kPlain;
}

void quillet::rebuild() {
  keys_.reset();
  setInputMask(QString());
  const EditKind k = kind();
  if (k == EditKind::kNumeric || k == EditKind::kTime) {
    keys_ = std::make_unique<NumericKeys>(picture_, decimals_, length_ > 0 ? length_ : 0, locale_);
    keys_->setOverwrite(overwriteMode);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  } else if (k == EditKind::kDate) {
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The date is typed into its shape: "15012027" reads 15/01/2027.
    if (picture_.Picture() == "99/99/9999") setInputMask(QStringLiteral("99/99/9999"));
  }
}

// --- value

runtime::Value quillet::value() const {
  const std::string t = text().toStdString();
  switch (type_) {
    case 'N':
      return runtime::Value(keys_ ? keys_->NumberOf(t) : runtime::Val(t));
    case 'D':
      return runtime::Value(runtime::CTOD(t));
    case 'L': {
      const std::string u = runtime::Upper(runtime::AllTrim(t));
      return runtime::Value(u == "T" || u == "Y");
    }
    default:
      return runtime::Value(t);
  }
}

QString quillet::DateText(runtime::Date d) { return QString::fromStdString(runtime::DTOC(d)); }

void quillet::setValue(const runtime::Value& v) {
  if (type_ == 'N' && keys_) {
    setText(QString::fromStdString(keys_->Format(v.isNumber() ? v.number() : runtime::Val(v.text()))));
  } else if (type_ == 'D') {
    setText(DateText(v.isDate() ? v.date() : runtime::CTOD(v.text())));
  } else if (v.isLogic()) {
    setText(v.logic() ? QStringLiteral("T") : QStringLiteral("F"));
  } else if (v.isNumber()) {
    setText(QString::fromStdString(runtime::NTrim(v.number())));
  } else {
    const std::string& t = v.text();
    setText(QString::fromStdString(picture_.Picture().empty() ? runtime::Trim(t)
                                                              : runtime::Transform(v, picture_.Picture())));
  }
  setModified(false);
}

std::string quillet::ZeroPad() const {
  const runtime::Value v = value();
  const double n = v.isText() ? runtime::Val(v.text()) : v.number();
  return runtime::StrZero(n, length_ > 0 ? length_ : 10, 0);
}

std::string quillet::TrimValue() const {
  const runtime::Value v = value();
  if (v.isEmpty() && !v.isNumber()) return {};
  if (v.isText()) return runtime::AllTrim(v.text());
  if (v.isNumber()) return runtime::NTrim(v.number());
  if (v.isDate()) return runtime::DTOC(v.date());
  return v.logic() ? "T" : "F";
}

// --- read-only, enable

void quillet::SetReadOnly(bool on) {
  setReadOnly(on);
  if (button_) button_->setEnabled(!on);
}

void quillet::enable() {
  SetReadOnly(false);
  setEnabled(true);
}

void quillet::disable() {
  SetReadOnly(true);
  setEnabled(false);
}

// --- the embedded button

void quillet::AssignImage(const std::string& name) {
  const QPixmap picture = LibraryPicture(name);
  delete button_;
  button_ = new SLEButton(this, picture);
  placeButton();
  button_->setEnabled(!isReadOnly() && isEnabled());
  button_->show();
}

void quillet::placeButton() {
  if (!button_) return;
  const int w = button_->buttonWidth();
  setTextMargins(0, 0, w, 0);
  button_->setGeometry(width() - w, 0, w, height());
}

void quillet::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  placeButton();
}

void quillet::ButtonClicked() {
  if (isReadOnly()) return;
  LSENDFROMBUTTON = true;
  OpenPopup();
  LSENDFROMBUTTON = false;
}

bool quillet::OpenPopup() {
  if (isReadOnly()) return false;
  if (kind() == EditKind::kDate) {
    ShowCalendar();
    return true;
  }
  return false;
}

void quillet::SetOrigin(QWidget* popup) const {
  const QRect edit(mapToGlobal(QPoint(0, 0)), size());
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  popup->move(PopupOrigin(edit, popup->size(), work));
}

// --- pop-ups

void quillet::ShowCalc() {
  if (isReadOnly()) return;
  const std::string initial = runtime::NTrim(value().number());
  QWidget* owner = window();
  auto it = Calculators().find(runtime::Upper(SYMCALCCLASS));
  std::unique_ptr<QDialog> dialog(it != Calculators().end() ? it->second(owner, initial)
                                                            : MakePopUpCalc(owner, initial));
  if (!dialog) return;
  SetOrigin(dialog.get());
  dialog->exec();
  const auto* result = dynamic_cast<CalculatorResult*>(dialog.get());
  const std::string exported = result ? result->SEXPORT : std::string();
  // Nothing chosen, or an error: the field stays as it was.
  if (!exported.empty() && runtime::AllTrim(exported) != "Error") {
    // The calculator hands back a number as the program writes numbers ("."
    // before the decimals); the edit shows it by its locale, as it shows
    // any value put into it, never through the typed-text rules.
    if (type_ == 'N') {
      setValue(runtime::Value(runtime::Val(runtime::AllTrim(exported))));
    } else {
      setText(QString::fromStdString(keys_ ? keys_->SetField(exported, 1) : exported));
    }
    markEdited();
  }
  setFocus();
}

void quillet::ShowCalendar() {
  if (isReadOnly()) return;
  if (button_ && lDoubleAsToday && !LSENDFROMBUTTON) {
    setText(DateText(runtime::Date::Today()));
    markEdited();
    return;
  }
  LSENDFROMBUTTON = false;
  if (FIRSTDAYOFTHEWEEK == 99) FIRSTDAYOFTHEWEEK = locale_.firstDayOfWeek;
  const QString remembered = text();
  if (runtime::CTOD(remembered.toStdString()).isBlank()) setText(DateText(runtime::Date::Today()));
  QWidget* owner = window();
  auto it = Calendars().find(runtime::Upper(SYMCALANDARCLASS));
  std::unique_ptr<QDialog> dialog(it != Calendars().end() ? it->second(owner, *this)
                                                          : MakeCalendarDialog(owner, *this));
  if (!dialog) {
    setText(remembered);
    return;
  }
  SetOrigin(dialog.get());
  dialog->exec();
  const auto* result = dynamic_cast<CalendarResult*>(dialog.get());
  const runtime::Date chosen = result ? result->DSELECTED : runtime::Date();
  if (chosen.isBlank()) {
    setText(remembered);
  } else {
    setText(DateText(chosen));
    markEdited();
  }
  setFocus();
}

// --- keys

void quillet::InvalidAction() {
  ++refusals_;
  QApplication::beep();
  // A key that does not fit is told with what does, beside the edit.
  refusalText_ = FitsText();
  if (!refusalText_.empty())
    QToolTip::showText(mapToGlobal(QPoint(0, height())), QString::fromStdString(refusalText_), this);
}

std::string quillet::FitsText() const {
  if (type_ == 'N' && length_ > 0) {
    return (unsigned_ ? "Holds 0 To " : "Holds Up To ") + runtime::LargestText(length_, std::max(0, decimals_));
  }
  if (type_ == 'C' && maxLength() > 0 && maxLength() < 32767) {
    return "Holds Up To " + std::to_string(maxLength()) + " Characters";
  }
  return {};
}

void quillet::markEdited() {
  setModified(true);
  emit textEdited(text());
  emit edited();
}

void quillet::apply(const KeyResult& r) {
  if (r.refused) {
    InvalidAction();
    return;
  }
  if (!r.written) return;
  if (r.state.text != text().toStdString()) {
    setText(QString::fromStdString(r.state.text));
    markEdited();
  }
  if (r.state.end > r.state.start) {
    setSelection(r.state.start, r.state.end - r.state.start);
  } else {
    setCursorPosition(r.state.start);
  }
}

void quillet::PasteText(const std::string& text) {
  if (!keys_ || isReadOnly()) return;
  for (char c : keys_->PasteChars(text)) {
    EditState s;
    s.text = this->text().toStdString();
    s.start = hasSelectedText() ? selectionStart() : cursorPosition();
    s.end = hasSelectedText() ? selectionEnd() : s.start;
    apply(keys_->onChar(c, s));
  }
}

bool quillet::clipboardKey(QKeyEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier) || (event->modifiers() & Qt::AltModifier) || isReadOnly()) {
    return false;
  }
  switch (event->key()) {
    case Qt::Key_X:
      if (keys_) {
        if (!hasSelectedText()) return true;
        const int start = selectionStart(), end = selectionEnd();
        QApplication::clipboard()->setText(selectedText());
        const std::string left = picture_.DeleteSelection(text().toStdString(), start, end);
        setText(QString::fromStdString(keys_->SetField(left, 1)));
        setCursorPosition(std::min(end, static_cast<int>(text().size())));
        markEdited();
      } else {
        cut();
      }
      return true;
    case Qt::Key_C:
      copy();
      return true;
    case Qt::Key_V:
      if (keys_ && kind() == EditKind::kNumeric) {
        PasteText(QApplication::clipboard()->text().toStdString());
      } else {
        paste();
      }
      return true;
    case Qt::Key_Z:
      undo();
      return true;
    default:
      return false;
  }
}

bool quillet::processEnter() {
  if (NDIRECTION == 1) return focusNextPrevChild(true);
  if (NDIRECTION == 2) return focusNextPrevChild(false);
  return false;
}

bool quillet::CalKeyDown(QKeyEvent* event) {
  const bool keypad = event->modifiers() & Qt::KeypadModifier;
  const runtime::Date shown = runtime::CTOD(text().toStdString());
  if (keypad && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus)) {
    if (!shown.isBlank()) {
      setText(DateText(shown.addDays(event->key() == Qt::Key_Plus ? 1 : -1)));
      markEdited();
    }
    return true;
  }
  if (event->text() == QLatin1String("T") || event->text() == QLatin1String("t")) {
    setText(DateText(runtime::Date::Today()));
    markEdited();
    return true;
  }
  if (event->text() == QLatin1String("+") || event->text() == QLatin1String("-")) {
    if (shown.isBlank()) InvalidAction();
    return true;
  }
  return false;
}

void quillet::keyPressEvent(QKeyEvent* event) {
  if (clipboardKey(event)) return;
  if (isReadOnly()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Ctrl+Enter is a double click: the pop-up, or select-all in a plain
    // numeric edit.
    if (event->modifiers() & Qt::ControlModifier) {
      const EditKind k = kind();
      if (OpenPopup()) return;
      if (k == EditKind::kNumeric || k == EditKind::kTime) {
        selectAll();
        if (keys_) keys_->setReplaceAll(true);
        return;
      }
    }
    if (!lSkipEnter && processEnter()) return;
    QLineEdit::keyPressEvent(event);
    return;
  }
  if ((key == Qt::Key_Up || key == Qt::Key_Down) && !lSkipArrows) {
    focusNextPrevChild(key == Qt::Key_Down);
    return;
  }
  if (key == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
    ToggleInsert();
    return;
  }
  const EditKind k = kind();
  if ((k == EditKind::kNumeric || k == EditKind::kTime) && keys_) {
    keys_->setOverwrite(overwriteMode);
    keys_->setInsertToggleOff(InsertToggleOff());
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    EditState s;
    s.text = text().toStdString();
    s.start = hasSelectedText() ? selectionStart() : cursorPosition();
    s.end = hasSelectedText() ? selectionEnd() : s.start;
    int vk = 0;
    switch (key) {
      case Qt::Key_Backspace:
        vk = keys::kBackspace;
        break;
      case Qt::Key_Delete:
        vk = keys::kDelete;
        break;
      case Qt::Key_Home:
        vk = keys::kHome;
        break;
      case Qt::Key_End:
        vk = keys::kEnd;
        break;
      case Qt::Key_Left:
        vk = keys::kLeft;
        break;
      case Qt::Key_Right:
        vk = keys::kRight;
        break;
      default:
        break;
    }
    if (vk != 0) {
      roundedTail_ = false;
      if (shift && (vk == keys::kLeft || vk == keys::kRight)) {
        QLineEdit::keyPressEvent(event);
        return;
      }
      const KeyResult r = keys_->onKeyDown(vk, shift, s);
      apply(r);
      if (vk != keys::kBackspace && vk != keys::kDelete) QLineEdit::keyPressEvent(event);
      return;
    }
    if (event->modifiers() & Qt::ControlModifier) return;
    // A digit of another script is the ASCII digit of its value: the number
    // reads ASCII digits only.
    QString typed = event->text();
    for (QChar& c : typed) {
      if (c.isDigit() && c.unicode() > 0x7F) c = QChar(u'0' + c.digitValue());
    }
    // Escape, Tab and the other control keys are no characters of a number:
    // they go on to the window (Escape presses its Cancel button).
    if (typed.isEmpty() || typed.at(0).unicode() < 0x20) {
      QLineEdit::keyPressEvent(event);
      return;
    }
    if (unsigned_ && typed == QLatin1String("-")) {
      InvalidAction();
      return;
    }
    const int decimals = keys_->decimals();
    const int dot = text().lastIndexOf(QChar(locale_.decimal));
    if (decimals > 0 && dot >= 0 && !hasSelectedText() && cursorPosition() == text().size() && typed.size() == 1 &&
        typed.at(0).isDigit()) {
      // Past the last decimal: the number is rounded as the system rounds
      // (half away from zero), once; a result too wide is refused.
      if (!roundedTail_) {
        roundedTail_ = true;
        if (typed.at(0).unicode() >= '5') {
          const double now = value().number();
          const double step = std::pow(10.0, -decimals);
          const double rounded = runtime::Round(now + (now < 0 ? -step : step), decimals);
          const std::string shown = keys_->Format(rounded);
          if (shown.find('*') != std::string::npos || static_cast<int>(runtime::AllTrim(shown).size()) > length_) {
            InvalidAction();
          } else {
            setText(QString::fromStdString(shown));
            setCursorPosition(text().size());
            markEdited();
          }
        }
      }
      return;
    }
    roundedTail_ = false;
    for (QChar qc : typed) {
      if (qc.unicode() > 0x7F) continue;
      s.text = text().toStdString();
      s.start = hasSelectedText() ? selectionStart() : cursorPosition();
      s.end = hasSelectedText() ? selectionEnd() : s.start;
      apply(keys_->onChar(static_cast<char>(qc.unicode()), s));
    }
    return;
  }
  if (k == EditKind::kDate && CalKeyDown(event)) return;
  // A character past the text's width is refused with what fits, not
  // dropped without a word.
  if (type_ == 'C' && !hasSelectedText() && text().size() >= maxLength() && !event->text().isEmpty() &&
      event->text().at(0).unicode() >= 0x20 && !(event->modifiers() & Qt::ControlModifier)) {
    InvalidAction();
    return;
  }
  if ((event->modifiers() & Qt::ControlModifier) &&
      (key == Qt::Key_X || key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_Z)) {
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void quillet::mouseDoubleClickEvent(QMouseEvent* event) {
  if (isReadOnly()) {
    QLineEdit::mouseDoubleClickEvent(event);
    return;
  }
  const EditKind k = kind();
  if (k == EditKind::kNumeric || k == EditKind::kTime) {
    if (OpenPopup()) return;
    setFocus();
    selectAll();
    if (keys_) keys_->setReplaceAll(true);
    return;
  }
  if (k == EditKind::kDate && OpenPopup()) return;
  if (OpenPopup()) return;
  QLineEdit::mouseDoubleClickEvent(event);
}

void quillet::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (FocusSelect == 0 && keys_) keys_->setReplaceAll(true);
  const bool valueEmpty = value().isEmpty();
  QPointer<quillet> self(this);
  gui::Later(this, [self, valueEmpty] {
    if (!self || !self->hasFocus()) return;
    if (!valueEmpty && !self->lObeyFocus && !self->LREMEMBERPOSITION && self->FocusSelect != 0) {
      if (self->FocusSelect == 2) self->setCursorPosition(0);
      return;
    }
    if (self->LREMEMBERPOSITION && self->nSavedCaret >= 0 && !self->lObeyFocus) {
      self->setCursorPosition(self->nSavedCaret);
      return;
    }
    switch (self->FocusSelect) {
      case 0:
        self->selectAll();
        if (self->keys_) self->keys_->setReplaceAll(true);
        break;
      case 1: {
        const QString t = self->text();
        int n = static_cast<int>(t.size());
        while (n > 0 && t.at(n - 1) == QLatin1Char(' ')) --n;
        self->setSelection(0, n);
        break;
      }
      case 3: {
        int n = static_cast<int>(self->text().size());
        const std::string tmpl = self->picture_.Template();
        while (n > 0 && n <= static_cast<int>(tmpl.size()) && !IsEditTemplateChar(tmpl[static_cast<size_t>(n - 1)]))
          --n;
        self->setCursorPosition(n);
        break;
      }
      default:
        self->setCursorPosition(0);
    }
  });
}

void quillet::focusOutEvent(QFocusEvent* event) {
  nSavedCaret = hasSelectedText() ? selectionStart() : cursorPosition();
  QLineEdit::focusOutEvent(event);
}

void quillet::contextMenuEvent(QContextMenuEvent* event) {
  if (kind() != EditKind::kDate || isReadOnly()) {
    QLineEdit::contextMenuEvent(event);
    return;
  }
  QMenu menu(this);
  QMenu* file = menu.addMenu(QStringLiteral("&File"));
  QAction* today = file->addAction(QStringLiteral("&Today"));
  QAction* calendar = file->addAction(QStringLiteral("&Calendar..."));
  QAction* chosen = menu.exec(event->globalPos());
  if (chosen == today) {
    setText(DateText(runtime::Date::Today()));
    markEdited();
  } else if (chosen == calendar) {
    const bool keep = lDoubleAsToday;
    lDoubleAsToday = false;
    ShowCalendar();
    lDoubleAsToday = keep;
  }
}

}  // namespace quil
