#pragma once
// DataPath: the data-path dialog (caption "Data Paths") on the paths file
// "glass.ini", and its only writer. It shows the six folders of the file
// (data dictionary, data, report data, report definitions, temporary files,
// attached documents). Created, it reads the file when there is one (and
// applies its five folder settings) or creates an empty one. Save writes
// the file, when the dialog was created to show, and applies the folders;
// Cancel closes it with nothing saved; Quit ends the application at once.
#include <functional>
#include <string>

#include "peldll/app/app_dialog.h"

class QLineEdit;

namespace peldll {

class DataPath : public AppDialog {
  Q_OBJECT

 public:
  // paths file: its full name; show: whether a save rewrites the file.
  DataPath(QWidget* owner, const std::string& pathsFile, bool show);

  QLineEdit* edit(const char* key) const;  // "DD", "FP", "RP", "RD", "TP", "AP"

 public slots:
  void SaveButton();
  void CancelButton();
  void QuitButton();

 private:
  void PostInit();
  void ApplyEdits();

  std::string file_;
};

// What Quit does: ends the program (tests replace it). An empty function
// restores the default.
void SetQuitHandler(std::function<void()> quit);

}  // namespace peldll
