#pragma once
// PelXPMenu: the base of every menu of the system (CorvanMenu derives from
// it). It owns the Qt menu and the item-label list (one entry per item:
// its id, action, event symbol, caption, description and image number),
// gives the items their images from an image list, their colours from
// FONTOPTIONS and the system's look (menu_style.h), takes over the images
// of a toolbar's buttons for the items that raise the same commands, and
// shows a menu as a pop-up.
//
// A menu prepares itself (InitMenu) when it is installed in a window and
// each time one of its drop-downs is about to show.
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "peldll/app/pel_toolbar.h"

class QAction;
class QMenu;
class QWidget;

namespace peldll {

class PelXPMenu {
 public:
  PelXPMenu();
  virtual ~PelXPMenu();
  PelXPMenu(const PelXPMenu&) = delete;
  PelXPMenu& operator=(const PelXPMenu&) = delete;

  // The Qt menu of this menu (owned).
  QMenu* qmenu() const { return menu_; }

  // Drawing options per item: id, text colour and background (packed RGB;
  // background 0: the menu's own), bold.
  struct FontOption {
    int id = 0;
    uint32_t text = 0;
    uint32_t back = 0;
    bool bold = false;
  };
  std::vector<FontOption> FONTOPTIONS;
  bool StandaloneToolbar = false;

  // The images of the items: a strip cut into 16 by 16 images, or a list.
  // The previous list is dropped.
  void ImageList(const QImage& strip);
  void ImageList(std::shared_ptr<PelImageList> list);
  const PelImageList* imageList() const { return images_.get(); }

  // Binds image number image to the item id, in this menu or, when this
  // menu has no such item, in every child menu.
  void BindImage(int id, int image);
  // BindImage for each {item id, image number}.
  void AddImages(const std::vector<std::pair<int, int>>& rows);
  // Remembers a toolbar whose buttons' images go to the items at the next
  // preparation.
  void AddToolBarImages(PelToolbar* toolbar);

  // The caption and image number of an item (-1: none); empty for an id
  // this menu did not register.
  std::string GetItemInfo(int id, int& image) const;

  // Prepares the menu: the pending toolbar's images, an empty image list
  // when it has none, and the images, colours and look of its items and of
  // every child menu.
  void InitMenu();
  // Makes the item the default (bold) item of the menu that holds it, or
  // clears that menu's default item; false when no menu here holds the id.
  bool SetDefaultItem(int id, bool isDefault = true);
  // Prepares the menu and shows it as a pop-up at a global position,
  // owned by owner; returns the chosen action (nullptr: none).
  QAction* ShowAsPopup(QWidget* owner, const QPoint& at);

  // The child menus, in the order they were added.
  virtual std::vector<PelXPMenu*> childMenus() const = 0;

 protected:
  struct ItemLabel {
    int id = 0;
    QAction* action = nullptr;
    std::string symbol;
    std::string caption;
    std::string description;
    int image = -1;
  };
  // Registers an item with its hyper-label data.
  void RegisterItem(ItemLabel label);
  const std::vector<ItemLabel>& itemLabels() const { return itemLabels_; }
  ItemLabel* FindLabel(int id);
  const ItemLabel* FindLabel(int id) const;
  void ForgetLabel(int id);

 private:
  void ApplyLook();

  QMenu* menu_;
  std::vector<ItemLabel> itemLabels_;
  std::shared_ptr<PelImageList> images_;
  QPointer<PelToolbar> pendingToolbar_;
};

}  // namespace peldll
