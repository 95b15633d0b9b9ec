#pragma once
// MemoryWindow: "Set Maximum Dynamic Memory Pool Size". Shows the memory
// pool list (labels 64 to 256) with the value of the settings record's
// DYNMEMORY chosen; Save stores the chosen value under the record's lock
// and applies it at once (also when the lock is refused: then for this run
// only), then closes; Cancel closes without storing. The caller hands in
// the open GCP table object and closes it afterwards.
#include "peldll/app/app_dialog.h"

class QComboBox;
class QPushButton;

namespace peldll {

class TableObject;

class MemoryWindow : public AppDialog {
  Q_OBJECT

 public:
  MemoryWindow(QWidget* owner, TableObject& settings);

  QComboBox* memoryBox() const { return box_; }
  // The chosen pool value; 0 when none is chosen.
  int nMem() const;
  void SetnMem(int value);

 public slots:
  void SaveButton();
  void CancelButton();

 private:
  TableObject& settings_;
  QComboBox* box_;
};

}  // namespace peldll
