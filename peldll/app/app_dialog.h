#pragma once
// The base of the framework's own dialogs: a modal dialog owned by the main
// window, painted in the current module's window colour lightened, that
// records the module current at its construction and carries the flag
// `action`, which a dialog sets when the user's action succeeded.
#include <QDialog>

namespace peldll {

class AppDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AppDialog(QWidget* owner);

  bool action = false;
  int moduleId() const { return moduleId_; }

 protected:
  // Places a child at dialog units (x, y, width, height) of the dialog
  // font, as the resources give them.
  void Place(QWidget* child, int x, int y, int w, int h) const;
  // The dialog's size in dialog units.
  void SizeInUnits(int w, int h);
  // A dialog of its own widens until its whole title shows.
  void showEvent(QShowEvent* event) override;

 private:
  int moduleId_;
};

// Dialog units to pixels for the dialog font (horizontal and vertical).
int UnitsX(int units);
int UnitsY(int units);

}  // namespace peldll
