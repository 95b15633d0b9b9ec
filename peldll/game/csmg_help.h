#pragma once
// CSMGHelp: the game's help window, the rules as formatted text in a
// read-only area with a Close button. The text is "csmghelp.rtf" of the
// current folder when there is one, else the copy built into the program;
// an unreadable file leaves the area empty. Closing it leaves the game as
// it was.
#include <QDialog>

class QTextEdit;

namespace peldll {

class CSMGHelp : public QDialog {
  Q_OBJECT

 public:
  explicit CSMGHelp(QWidget* owner);

  QTextEdit* text() const { return text_; }
  Q_INVOKABLE void CloseButton();

 private:
  void PostInit();
  QTextEdit* text_;
};

}  // namespace peldll
