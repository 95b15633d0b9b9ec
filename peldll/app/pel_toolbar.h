#pragma once
// PelToolbar: the toolbar that comes with every main menu, under the menu
// bar. It shows one button per menu item that has an image: the button
// shows the item's image from the image strip, raises the item's command
// and shows its description as the tip. Buttons can be grouped in bands (a
// band is a run of buttons after a separator). PelImageList: the 16 by 16
// images of the menu items, cut from the same strip.
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QToolBar>
#include <string>
#include <utility>
#include <vector>

namespace peldll {

// The images of a strip: images side by side, each as wide as the strip is
// high. Image n (from 1) is the n-th.
class PelImageList {
 public:
  PelImageList() = default;
  // Cuts strip into images as wide as it is high, each scaled to size.
  PelImageList(const QImage& strip, QSize size);
  int count() const { return static_cast<int>(images_.size()); }
  // Image n (from 1); a null icon outside 1 to count().
  QIcon image(int n) const;

 private:
  std::vector<QIcon> images_;
};

// One row for AssignImages: image number (0 starts a new group, -1 is
// skipped), the menu item's id, its caption and description.
struct ToolbarImageRow {
  int image = 0;
  int menuItemId = 0;
  std::string caption;
  std::string description;
};

class PelToolbar : public QToolBar {
  Q_OBJECT

 public:
  // Flat, bands enabled, a fresh band name current (no band made yet).
  explicit PelToolbar(QWidget* parent = nullptr);

  // The image strip, the size of a button and the number of images in it.
  void AssignRibbon(const QImage& strip, QSize buttonSize, unsigned imageCount);
  // Makes the buttons of the rows: every group but the last in a band of
  // its own (or followed by a separator without bands), the last group on
  // the main band.
  void AssignImages(const std::vector<ToolbarImageRow>& rows);
  // One button (image number not 0) or one break (0): a separator on the
  // main band, or a new band.
  void AddItem(int image, int menuItemId, const std::string& title, const std::string& tip, bool noBand);

  // {menu item id, image number} of each button, in order.
  std::vector<std::pair<int, int>> Buttons() const;
  bool BandsEnabled() const { return bandsEnabled_; }
  void EnableBands(bool on) { bandsEnabled_ = on; }
  // The bands made so far: {name, width in pixels}.
  const std::vector<std::pair<std::string, int>>& bands() const { return bands_; }
  const std::string& CurrentBand() const { return currentBand_; }

  // Button of a menu item: shown, hidden, disabled, deleted. Nothing when
  // no button has that item id. Two items of one command (the same image
  // and tip, as the two Adds) show one button.
  void ShowButton(int menuItemId);
  void HideButton(int menuItemId);
  void DisableButton(int menuItemId);
  void DeleteButton(int menuItemId);
  // The button's action (tests); nullptr when none has that item id.
  QAction* buttonAction(int menuItemId) const;

 signals:
  // A button was pressed: run the menu item with that id.
  void buttonTriggered(int menuItemId);

 private:
  struct Button {
    int image = 0;
    int menuItemId = 0;
    QAction* action = nullptr;
    bool wanted = true;  // shown by its menu item
  };
  void AddBand(int width);
  // Of the wanted buttons with the same image and tip, only the first shows.
  void ShowWanted();
  QAction* AppendButton(int image, int menuItemId, const std::string& title, const std::string& tip);

  PelImageList images_;
  QSize buttonSize_;
  unsigned imageCount_ = 0;
  bool bandsEnabled_ = true;
  std::string currentBand_;
  std::vector<std::pair<std::string, int>> bands_;
  std::vector<Button> buttons_;
};

}  // namespace peldll
