#include "platform/gui/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

namespace gui {

namespace {

// A box grows with its text and would stand past the screen's foot, its OK
// button out of reach, for a long list (every client a failed run names):
// it shows as much of the text as leaves room, whole words, and the whole
// text under Show Details, where it scrolls.
class ScreenBox final : public QMessageBox {
 public:
  static constexpr int kDetailsRoom = 260;  // what Show Details adds below

  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* e) override {
    QMessageBox::showEvent(e);
    const QScreen* s = screen();
    if (s == nullptr) return;
    const QRect room = s->availableGeometry();
    // Half the screen, leaving room below for the details when shown.
    const int tallest = room.height() / 2;
    const QString whole = text();
    if (frameGeometry().height() <= tallest || whole.size() < 2) return;
    qsizetype fits = 0, over = whole.size();
    while (over - fits > 1) {
      const qsizetype mid = (fits + over) / 2;
      setText(whole.left(mid));
      (frameGeometry().height() <= tallest ? fits : over) = mid;
    }
    qsizetype cut = fits;
    while (cut > 0 && !whole.at(cut).isSpace()) --cut;
    setText(whole.left(cut > 0 ? cut : fits).trimmed() + " ...");
    setDetailedText(whole);
    // Centred over its owner again, now that it is shorter.
    QRect g = frameGeometry();
    g.moveCenter(parentWidget() != nullptr ? parentWidget()->window()->frameGeometry().center() : room.center());
    g.moveLeft(std::clamp(g.left(), room.left(), std::max(room.left(), room.right() - g.width())));
    g.moveTop(std::clamp(g.top(), room.top(), std::max(room.top(), room.bottom() - g.height() - kDetailsRoom)));
    move(g.topLeft());
  }
};

}  // namespace

int ShowMessageBox(QWidget* owner, BoxIcon icon, const QString& caption, const QString& text, bool beep) {
  ScreenBox box(owner);
  switch (icon) {
    case BoxIcon::kWarning:
      box.setIcon(QMessageBox::Warning);
      break;
    case BoxIcon::kQuestion:
      box.setIcon(QMessageBox::Question);
      break;
    case BoxIcon::kInformation:
      box.setIcon(QMessageBox::Information);
      break;
    case BoxIcon::kNone:
      box.setIcon(QMessageBox::NoIcon);
      break;
  }
  box.setWindowTitle(caption);
  box.setText(text);
  box.setStandardButtons(QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  if (beep) QApplication::beep();
  box.exec();
  return 1;
}

}  // namespace gui
