#pragma once
// The status bar's keyboard-state display: whether Caps Lock and Num Lock
// are on, as the last key event of the application tells (the lock bits of
// its native modifiers, as X11 and Wayland keyboards report them). An
// indicator that is off is shown in grey.
#include <QLabel>

namespace gui {

class StatusKeyboard : public QLabel {
  Q_OBJECT

 public:
  // The native modifier bits of the two locks.
  static constexpr quint32 kCapsLockBit = 0x2;
  static constexpr quint32 kNumLockBit = 0x10;

  explicit StatusKeyboard(QWidget* parent = nullptr);
  ~StatusKeyboard() override;

  bool capsLock() const { return caps_; }
  bool numLock() const { return num_; }
  void setState(bool capsLock, bool numLock);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool caps_ = false;
  bool num_ = false;
};

}  // namespace gui
