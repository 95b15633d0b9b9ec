#pragma once
// quillet: the typed single-line edit of the library, the base of every
// edit in it. By its picture and type it is
//   - numeric (type "N"): right-aligned numbers typed by the rules of
//     NumericKeys (separators, pending minus, overwrite, maximum length);
//   - time (type "C", picture holding "99:99"): digits typed the same way;
//   - date (type "D"): keypad plus and minus step a day, "T" puts today,
//     a double click or Ctrl+Enter opens the calendar;
//   - plain: Qt's own editing.
// Enter (and on request Up and Down) moves the focus; Ctrl+X, C, V and Z
// keep the picture intact (a paste into a number is typed character by
// character). An optional embedded button at the right end opens the
// edit's pop-up. A read-only edit changes neither by keys nor by pop-ups.
//
// The pop-ups are made by class name (SYMCALCCLASS, SYMCALANDARCLASS) from
// a registry, placed next to the edit, run modally, and their result taken
// from SEXPORT (text) or DSELECTED (date); an empty result changes nothing,
// and so does a calculator "Error".
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/date.h"
#include "platform/runtime/value.h"
#include "platform/xbase/schema.h"
#include "quillet/calendar_model.h"
#include "quillet/date_range.h"
#include "quillet/edit_picture.h"
#include "quillet/number_locale.h"
#include "quillet/numeric_keys.h"

class QToolButton;

namespace quil {

class quillet;
class SLEButton;

// What the pop-up dialogs hand back after they closed.
class CalculatorResult {
 public:
  virtual ~CalculatorResult() = default;
  std::string SEXPORT;
};
class CalendarResult {
 public:
  virtual ~CalendarResult() = default;
  runtime::Date DSELECTED;
};

using CalculatorFactory = std::function<QDialog*(QWidget* owner, const std::string& initial)>;
using CalendarFactory = std::function<QDialog*(QWidget* owner, quillet& edit)>;
// Registers (or replaces) a pop-up class; the dialog it makes must also be
// a CalculatorResult / CalendarResult. "POPUPCALC" and "DLGPECALENDAR" are
// there from the start.
void RegisterCalculatorClass(const std::string& name, CalculatorFactory factory);
void RegisterCalendarClass(const std::string& name, CalendarFactory factory);

enum class EditKind { kPlain, kNumeric, kTime, kDate };

// Where a pop-up of size popup goes next to an edit at edit (screen
// coordinates) within the work area: below the edit, or above it when it
// does not fit below, or ending 2 pixels plus the edit's height above the
// bottom when it fits neither; its left edge at the edit's, or its right
// edge at the edit's when it would leave the work area.
QPoint PopupOrigin(const QRect& edit, const QSize& popup, const QRect& workArea);

class quillet : public QLineEdit {
  Q_OBJECT

 public:
  explicit quillet(QWidget* owner = nullptr);
  ~quillet() override;

  // --- picture and type
  // type: "N", "C", "D" or "L"; 0 keeps the present type.
  void SetPicture(const std::string& picture, char type = 0);
  // Type, width and decimals of a field; picture optional.
  void SetFieldSpec(const xbase::FieldSpec& spec, const std::string& picture = {});
  // Changes the field structure and keeps the text.
  void updateFieldspec(const xbase::FieldSpec& spec, const std::string& picture = {});
  void SetType(char type);
  char type() const { return type_; }
  EditKind kind() const;
  const quilletFormattedString& picture() const { return picture_; }
  // The field's width: the longest number and the width of ZeroPad.
  int Length() const { return length_; }
  void SetLength(int n);
  void SetLocale(NumberLocale locale);
  const NumberLocale& locale() const { return locale_; }
  NumericKeys* keys() const { return keys_.get(); }

  // --- value
  runtime::Value value() const;
  void setValue(const runtime::Value& v);
  std::string ZeroPad() const;
  std::string TrimValue() const;
  // Clipboard text for a numeric paste (tests and the paste rule).
  void PasteText(const std::string& text);

  // --- behaviour (the names the program uses)
  int FocusSelect = 2;         // 0 select all, 1 up to the trailing blanks, 2 caret home, 3 last edit position
  int NDIRECTION = 1;          // Enter: 1 next control, 2 previous, other none
  int FIRSTDAYOFTHEWEEK = 99;  // 99: the user's locale
  bool LALIGNCALENDARLEFT = true;
  bool LREMEMBERPOSITION = false;
  bool LSENDFROMBUTTON = false;
  std::string SYMCALCCLASS = "POPUPCALC";
  std::string SYMCALANDARCLASS = "DLGPECALENDAR";
  std::shared_ptr<wmDateRange> DateRange;
  std::vector<Holiday> aHoliday;
  int overwriteMode = 0;
  void ObeyFocus(bool on) {
    if (on) lObeyFocus = true;
  }
  void DoubleAsToday(bool on) {
    if (on) lDoubleAsToday = true;
  }
  void ProcessEnterKey(bool on) {
    if (on) lSkipEnter = false;
  }
  void ProcessArrowKeys(bool on) {
    if (on) lSkipArrows = false;
  }
  bool skipsEnter() const { return lSkipEnter; }

  // Read-only also disables the embedded button; enable()/disable() act
  // on both (disable makes the edit read-only too).
  void SetReadOnly(bool on);
  void enable();
  void disable();

  // --- the embedded button
  // Puts a button with the named picture ("quil_calcup", "quil_CALUP",
  // "quil_FOLDUP", "quil_MAGNIFUP") at the right end.
  void AssignImage(const std::string& name);
  SLEButton* pb() const { return button_; }
  // The button was clicked: the edit opens its pop-up.
  void ButtonClicked();

  // --- pop-ups
  virtual void ShowCalc();
  virtual void ShowCalendar();
  // What a double click (or Ctrl+Enter, or the button) opens; false: nothing.
  virtual bool OpenPopup();
  // Places a pop-up next to the edit on the screen.
  void SetOrigin(QWidget* popup) const;

  // How often a key was refused (a beep) since the edit was made.
  int refusals() const { return refusals_; }
  // A number that takes no minus (a price, a quantity): the minus key is
  // refused with what fits.
  void SetUnsigned(bool on) { unsigned_ = on; }
  bool isUnsigned() const { return unsigned_; }
  // What the edit holds, as a refused key tells it ("Holds Up To 9999.99",
  // "Holds 0 To 9999.99", "Holds Up To 40 Characters"); empty when the edit
  // has no width.
  std::string FitsText() const;
  // What the last refused key told (empty before any).
  const std::string& refusalText() const { return refusalText_; }

 signals:
  // The user changed the text (keys, paste, a pop-up).
  void edited();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Enter: the focus to the next or previous control; false when it stayed.
  virtual bool processEnter();
  virtual void InvalidAction();
  // Applies a keystroke result of the engine.
  void apply(const KeyResult& r);
  // Date keys of a date edit; true when used.
  bool CalKeyDown(QKeyEvent* event);
  // The text of a date as the edit shows it.
  static QString DateText(runtime::Date d);
  void markEdited();

  bool lSkipEnter = false;
  bool lSkipArrows = true;
  bool lObeyFocus = false;
  bool lDoubleAsToday = false;
  int nSavedCaret = -1;

 private:
  void rebuild();
  void placeButton();
  bool clipboardKey(QKeyEvent* event);

  quilletFormattedString picture_;
  char type_ = 'C';
  int length_ = 0;
  int decimals_ = -1;
  NumberLocale locale_;
  std::unique_ptr<NumericKeys> keys_;
  SLEButton* button_ = nullptr;
  int refusals_ = 0;
  std::string refusalText_;
  // A digit past the last decimal has rounded the number: the next ones
  // change nothing (the first digit dropped decides a rounding).
  bool roundedTail_ = false;
  bool unsigned_ = false;
};

}  // namespace quil
