#pragma once
// PelGraphicWindow: the record-window protocol for windows that draw on
// their own surface (chart windows). It differs from PelDataWindow in a few
// points: its background is the current module's colour; an edit, like a
// click, enables the buttons only through an owner that tracks changes; a
// list selection is tracked even while suspended; every notification from
// code 1 on reloads; gaining the focus installs menu codes only when the
// window has some, activation installs none; closing disables every coded
// item of the shell menu.
#include "peldll/windows/pel_data_window.h"

namespace peldll {

class PelGraphicWindow : public PelDataWindow {
  Q_OBJECT

 public:
  PelGraphicWindow(QObject* owner, WindowRecord record, const runtime::Array& extra = {});

  void EditChange(QWidget* control) override { ButtonClick(control); }
  void ListBoxSelect(QWidget* control) override;
  void Notify(int code) override;

 protected:
  void FocusGained() override;
  bool MenuOnActivation() const override { return false; }
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace peldll
