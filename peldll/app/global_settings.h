#pragma once
// GlobalSettings: "System Appearance Settings", where a user sets their own
// display settings in their GlobSet record: the main window and status-bar
// options, the grids' font, text sizes, refresh interval and styles, the
// system colour scheme, the menu's colours and bold text, and one colour
// scheme per module and per named grid. A user without a record gets one.
//
// Save writes the record under its lock, has the application object reload
// its settings, has the shell apply the display settings at once and closes
// the window. When the lock is refused (the warning has been shown) or the
// window holds no record of this user, nothing is written and the window
// stays open with the changes the user made. Columns an older table lacks
// are neither loaded nor stored.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "peldll/app/colour_window.h"
#include "platform/runtime/value.h"

class QComboBox;
class QLabel;

namespace peldll {

class GlobSet;

class GlobalSettings : public QWidget {
  Q_OBJECT

 public:
  struct User {
    int number = 0;
    std::string name;
  };
  // owner: the main window; table: an open GlobSet (nullptr: the window
  // opens its own, and closes it when it closes).
  GlobalSettings(QWidget* owner, GlobSet* table, User user);
  ~GlobalSettings() override;

  int nUserRef() const { return nUserRef_; }
  const std::string& cSettingsUser() const { return cSettingsUser_; }
  PelColour* oColourWindow() const { return colourWindow_.data(); }

  // The value of the control of that name (logical for a check box, number
  // for an edit or a list) and its setter; nil for an unknown name.
  runtime::Value Control(const QString& name) const;
  void SetControl(const QString& name, const runtime::Value& value);

  // {text, value} lists of the font and grid style lists.
  static std::vector<std::pair<std::string, int>> SetFonts();
  static std::vector<std::pair<std::string, int>> GridArray();

  // Called by the palette window.
  void SetColourChanged(int colour);
  void SetColourDestroy();

 public slots:
  void SaveButton();
  void SaveDefaultButton();
  void CancelButton();
  void ShowColourButton();

 protected:
  // Escape cancels, as the Cancel button does.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Build();
  void PostInit();
  void ListBoxSelect(QComboBox* list);
  void Recolour(QComboBox* list);
  bool OnUsersRecord();
  void CloseWindow();

  QWidget* owner_;
  std::unique_ptr<GlobSet> own_;
  GlobSet* table_;
  int nUserRef_;
  std::string cSettingsUser_;
  QPointer<PelColour> colourWindow_;
};

}  // namespace peldll
