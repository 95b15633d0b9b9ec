#pragma once
// CorvanMenu: the one menu class from which every menu of the system is
// built in code, item by item: the main menu of each module, the
// framework's shared sub-menus and the context menus of grids. Besides the
// Qt menu it records, for every item, the event symbol it raises, its
// shortcut, its image and its command group, in lists of rows:
//
//   ACCELERATORKEYS  {key code, item id, Shift, Control, Alt}
//   METHODIDS        {item id, event symbol, class name, group, caption, context}
//   IMAGEIDS         {image number, item id, caption, description}
//   MENUITEMS        {id (-1: separator), name, is a sub-menu}  (never merged)
//
// Adding a sub-menu copies its ACCELERATORKEYS, METHODIDS and IMAGEIDS rows
// to the end of this menu's lists at that moment, so the top menu knows
// every item beneath it: one accelerator table and one toolbar are made from
// its rows, items are found by symbol, and a data window switches whole
// command groups on and off. Items added to a sub-menu after it was added
// are not in the parent's lists.
//
// Choosing an item runs its event symbol through the shell window (the
// active window's method, else the shell's, else a window of the class of
// that name). Command group 0 is never switched; group -1 holds follow-up
// items that windows enable one by one.
#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "peldll/app/accelerator_keys.h"
#include "peldll/app/xp_menu.h"

class QAction;

namespace peldll {

// Makes an image strip: images side by side, each as wide as the strip is
// high (the program passes its ribbon; PelRibbon is the framework's).
using RibbonFactory = std::function<QImage()>;

class CorvanMenu : public PelXPMenu {
 public:
  CorvanMenu();
  ~CorvanMenu() override;

  struct MethodRow {
    int id = 0;
    std::string symbol;     // upper case
    std::string className;  // class name of the menu object that added it
    int group = 0;
    std::string caption;   // as shown
    bool context = false;  // offered in context menus of its group
  };
  struct ImageRow {
    int image = 0;
    int id = 0;
    std::string caption;
    std::string description;
  };
  struct MenuEntry {
    int id = -1;
    std::string name;
    bool subMenu = false;
  };
  std::vector<AcceleratorKeyRow> ACCELERATORKEYS;
  std::vector<MethodRow> METHODIDS;
  std::vector<ImageRow> IMAGEIDS;
  std::vector<MenuEntry> MENUITEMS;

  // The class name recorded with the items this menu adds (FindSubMenu).
  std::string className = "CORVANMENU";

  // Adds one command item; true when it was appended. Arguments in order:
  // event symbol; caption ("&" marks the mnemonic); description (empty: the
  // caption without "&" and without anything from a TAB on); virtual-key
  // code of the shortcut (0: none, and then the modifiers are not kept);
  // Shift, Control, Alt; image number (0 or less: none); offered in context
  // menus; text colour (packed RGB; 0: the user's menu text colour);
  // background (0: the menu's own); a spare flag (not used); command group.
  bool AddItem(std::string_view symEvent, std::string_view caption, std::string_view description = {}, unsigned key = 0,
               bool shift = false, bool control = false, bool alt = false, int image = 0, bool context = false,
               uint32_t textColour = 0, uint32_t backColour = 0, bool spare = false, int group = 0);
  // A restriction row's first element is the caption of an item the user
  // may not see.
  using Restrictions = std::vector<std::vector<std::string>>;
  // AddItem unless a row of restricted, trimmed, equals the caption
  // trimmed ("&" and shortcut text included), or its second element (RSYM)
  // names symEvent (SecMen::NamesSymbol); false when left out. No
  // restrictions (nullptr): every item is added.
  bool AddSecureItem(const Restrictions* restricted, std::string_view symEvent, std::string_view caption,
                     std::string_view description = {}, unsigned key = 0, bool shift = false, bool control = false,
                     bool alt = false, int image = 0, bool context = false, uint32_t textColour = 0,
                     uint32_t backColour = 0, bool spare = false, int group = 0);
  // Adds a sub-menu (and merges its rows, see above). A caption holding
  // "window" in any letter case (after removing "&") makes the sub-menu the
  // list of open windows. record has no effect.
  bool AddSubMenu(std::shared_ptr<CorvanMenu> sub, std::string_view caption, bool record = true);
  bool AddSeparator();

  // Command groups.
  // Disables every item whose group and id are not 0 (hiding its button).
  void SetMenuKill();
  // Enables them all.
  void SetMenuUnKill();
  // SetMenuKill, then enables the items of the groups listed.
  void SetMenu(const std::vector<int>& groups);
  void SetMainMenu(const std::vector<int>& groups) { SetMenu(groups); }
  // The application object's menu groups (SysMenu): SetMenuKill when there
  // are none, else SetMainMenu with them.
  void ReSetMainMenu();

  // The window whose commands the grouped items stand for from now on (a
  // page of a tabbed window stands for its window): SetMenu and EnableItem
  // enable an item of a group only while the shell would answer its symbol
  // with that window in front (gui::ShellFrame::answers), so a line that
  // would do nothing stays disabled. nullptr: the active child window.
  void SetFront(QObject* front);
  // Whether the item of a group with that id would be answered now.
  bool IsAnswered(int id) const;

  // Items by id: enable (showing its toolbar button) and disable (hiding
  // it); ids of 0 or less are ignored. The item may sit anywhere below. An
  // item of a group nobody would answer stays disabled (SetFront).
  void EnableItem(int id);
  void DisableItem(int id);
  void EnableItemEx(int id, bool enable = true);
  bool IsItemEnabled(int id) const;

  // Items by symbol (the first METHODIDS row with it).
  int GetIDByMethod(std::string_view symEvent) const;
  int GetIDByName(std::string_view caption) const;
  bool IsItem(std::string_view symEvent) const;
  void DisableItemSymbol(std::string_view symEvent);
  void CheckItem(std::string_view symEvent);
  void UncheckItem(std::string_view symEvent);
  void CheckItemEx(std::string_view symEvent, bool check = true);
  bool IsItemChecked(std::string_view symEvent) const;
  void DisableToolbarItem(std::string_view symEvent);
  void DeleteToolbarItem(std::string_view symEvent);
  // Removes the first item with that symbol and its METHODIDS row (its
  // other rows stay); false when there is none.
  bool DeleteItem(std::string_view symEvent);

  // The context menu of the items of those groups that are offered in
  // context menus: one sub-menu "Context" holding a block per run of
  // consecutive rows of one group, each block sorted by caption, blocks
  // separated. An empty menu when there are none.
  std::shared_ptr<CorvanMenu> ContextMenuGet(const std::vector<int>& groups) const;

  // Finishes a main menu: adds the Window sub-menu (with the Miscellaneous
  // and Help sub-menus when asked), gives the menu its images from the
  // ribbon, makes the toolbar from IMAGEIDS, the accelerator table from
  // ACCELERATORKEYS, and disables every grouped item.
  void ToolBarSet(bool miscellaneous, bool help, const RibbonFactory& ribbon, unsigned imageCount);
  // Gives the menu its images: from a strip, or keeps the list it has
  // (empty strip); then binds each IMAGEIDS row's image to its item.
  void AddNonToolbarImages(const QImage& strip = {});
  // Builds the accelerator table from ACCELERATORKEYS (nothing when empty).
  void ActivateAcceleratorKeys();
  // Stores the toolbar as this menu's and hands it over for its images.
  void ToolBar(std::unique_ptr<PelToolbar> toolbar);

  PelToolbar* toolBar() const { return toolbar_.data(); }
  const PelAccelerator* accelerator() const { return accelerator_.get(); }

  // The child menus, in the order they were added.
  std::vector<CorvanMenu*> Children() const;
  std::vector<PelXPMenu*> childMenus() const override;
  // The sub-menu of MENUITEMS entry position (0-based); nullptr for an item.
  const CorvanMenu* SubMenuAt(int position) const;
  // Detaches a child menu (FindandRemoveSubMenu).
  bool RemoveSubMenu(CorvanMenu* child);

  // The Qt action of an item id anywhere below; nullptr when none.
  QAction* actionOf(int id) const;
  // The event symbol of an item id anywhere below; empty when none.
  std::string symbolOf(int id) const;
  // Whether this sub-menu is the list of open windows.
  bool isWindowList() const { return windowList_; }

 protected:
  // A subclass may translate captions (the replaced caption is shown).
  virtual std::optional<std::string> FindMenuString(std::string_view caption) const;

 private:
  struct Entry {
    int id = -1;
    QAction* action = nullptr;
    std::shared_ptr<CorvanMenu> sub;
  };
  void MakeWindowList();
  void RunItem(int id) const;
  // Deletes the action of an item id anywhere below.
  bool DropAction(int id);

  bool Answered(const MethodRow& row) const;

  std::vector<Entry> entries_;
  QPointer<QObject> front_;
  QPointer<PelToolbar> toolbar_;
  std::unique_ptr<PelAccelerator> accelerator_;
  bool windowList_ = false;
};

}  // namespace peldll
