#pragma once
// SettingsWindow: the base of the windows that edit the two single-record
// settings tables, GCP (common) and GLASS (branch).
//
// A window binds each control to its column (Setting) and calls Load once
// its controls are made; the load reads both records without a lock and
// remembers what each control showed. Save then, in the window's own lock
// order, locks the records it writes, and writes only the settings whose
// control the user changed since the load, so a value another workstation
// stored in the meantime stays; a setting changed both here and there is
// told and nothing written (saving again writes the user's value).
// A refused lock, a value that does not fit or a failed commit is told,
// nothing is written, and the window stays open with what was typed, so the
// user can try again; a successful save closes the window. No message on
// success.
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <string>
#include <vector>

#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "peldll/windows/pel_data_window.h"

class QComboBox;
class QRadioButton;

namespace didodevo {

enum class Record { kGcp, kGlass };

struct Setting {
  QPointer<QWidget> control;
  Record record = Record::kGcp;
  std::string column;
  runtime::Value loaded;    // the control's value right after the load
  runtime::Value stored{};  // the column's value at the load (known: loaded)
  bool known = false;
};

class SettingsWindow : public peldll::PelDataWindowBase {
  Q_OBJECT

 public:
  // lockOrder: the records the save locks, in that order.
  SettingsWindow(QObject* owner, std::vector<Record> lockOrder);
  ~SettingsWindow() override;

  GCP& gcp() { return gcp_; }
  GLASS& glass() { return glass_; }
  xbase::DataServer& server(Record r);
  const std::vector<Setting>& settings() const { return settings_; }
  // The control bound to a column; null when none.
  QWidget* controlOf(std::string_view column) const;

  // Binds a control to a column (a quillet edit takes the column's type and
  // width here). A combo box whose items carry data stores the chosen item's
  // data; no chosen item stores the column's empty value.
  void Bind(QWidget* control, Record record, std::string column);
  // Shows each bound column of the records; remembers the shown values.
  virtual void Load();
  // The save described above; true when written (the window then closes).
  bool Save();
  // The value a bound control holds, as a value of its column's type.
  runtime::Value ValueOf(const Setting& s);
  bool Changed(const Setting& s);

  QPushButton* saveButton = nullptr;
  QPushButton* cancelButton = nullptr;

 public slots:
  bool SaveButton() { return Save(); }
  void CancelButton() { close(); }

 protected:
  // Under the locks, before anything is written: empty to write the setting
  // with this value, else the refusal told to the user. stored: the
  // column's value as it is now.
  virtual std::string Refusal(const Setting& s, const runtime::Value& stored, const runtime::Value& wanted);
  // Whether a setting the user changed that another workstation saved
  // meanwhile is told instead of written (a counter is judged by Refusal
  // against the number stored now instead).
  virtual bool TellChangedElsewhere(const Setting&) const { return true; }
  // Whether an unchanged setting is written all the same (an adopted value).
  virtual bool WriteUnchanged(const Setting&, const runtime::Value& /*stored*/, const runtime::Value& /*shown*/) {
    return false;
  }
  // Writes of a subclass into the held records (a protected password);
  // false refuses the save (the subclass has told why).
  virtual bool SaveMore() { return true; }
  // Makes the Save and Cancel buttons (Save the default, both connected) and
  // answers their row, right-aligned, for the subclass to place.
  QHBoxLayout* SaveCancelRow(const QString& saveCaption);
  // Shows a value in a bound control.
  void Show(Setting& s, const runtime::Value& value);
  std::vector<Setting>& items() { return settings_; }
  void keyPressEvent(QKeyEvent* event) override;

 private:
  GCP gcp_;
  GLASS glass_;
  std::vector<Record> lockOrder_;
  std::vector<Setting> settings_;
};

// Two values of one column are the same (texts without trailing blanks).
using peldll::SameValue;

// A group of radio buttons that stands for one text value: the checked
// button's value, or "" when none is checked.
class RadioGroup : public QWidget {
  Q_OBJECT

 public:
  explicit RadioGroup(QWidget* parent = nullptr);
  // Adds a button with its caption and the value it stands for.
  QRadioButton* add(const QString& caption, const QString& value);
  QString value() const;
  // Checks the button of the value; none when no button has it.
  void setValue(const QString& value);
  const std::vector<std::pair<QRadioButton*, QString>>& buttons() const { return buttons_; }

 private:
  std::vector<std::pair<QRadioButton*, QString>> buttons_;
};

}  // namespace didodevo
