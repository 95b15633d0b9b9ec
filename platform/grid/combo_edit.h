#pragma once
// ComboEdit: the grid kit's combo edit: a single-line edit with a drop-down
// button at its right end. Pressing the button (or Alt+Down) opens the
// edit's choice window (OnChoiceOpen, which a subclass gives); the choice
// window closes through the edit (CloseChoice), accepting or not.
#include <QLineEdit>
#include <QPointer>

class QToolButton;

namespace grid {

class ComboEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit ComboEdit(QWidget* parent = nullptr);

  // The open choice window; nullptr when none is open.
  QWidget* Choice() const { return choice_; }
  void SetChoice(QWidget* choice) { choice_ = choice; }
  // Closes the choice window; accept tells whether its choice counts.
  void CloseChoice(bool accept);
  bool lastAccepted() const { return accepted_; }
  QToolButton* dropButton() const { return button_; }

 signals:
  void choiceClosed(bool accepted);

 protected:
  // Opens the choice window; the base opens none.
  virtual void OnChoiceOpen() {}
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* button_;
  QPointer<QWidget> choice_;
  bool accepted_ = false;
};

}  // namespace grid
