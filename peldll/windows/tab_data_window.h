#pragma once
// TabDataWindow: the base of the record windows that show one record on
// several pages under a tab control. The pages are PelDataWindow windows
// owned by this window and made lazily, the first time their tab shows.
//
// A subclass gives:
//   - the tab table (SetATab in its constructor): caption, id, symbol,
//     whether the page saves, its menu codes, its visibility mask;
//   - CreatePage: the page window of an entry (owner: this window);
//   - optionally GetData for its own controls and ApplyButton for adding a
//     new record (the base saves an existing record);
// and then calls AddDummies() and PostInit().
//
// Saving (ApplyButton): every created page that saves is checked first;
// then a RecordEdit locks the record the window loaded (in add mode,
// ACTION: appends a new one), a field changed on a page that another
// workstation saved meanwhile is told and nothing written, the pages write
// the fields the user changed into it, the current page last, and the edit commits and releases it (notification 3; 7
// for an added record) and the Save buttons are hidden. A page that refuses, a refused lock or append and a failed
// commit keep the window open with its edits and its buttons: nothing is kept then. Save and Exit closes only after a
// successful save. The Save buttons are hidden until the first change on any page. After an add the window edits the
// record it added.
//
// A notification of the record the window loaded refills its own controls
// and the current page's but those the user changed, kept as typed; the
// record as loaded stays what Apply compares with. The server on another
// record without a navigation command is no new record: nothing changes.
//
// The window is built on a table of its own (WindowRecord), its pages on
// that table (PageOf): nothing another window does moves it. The record the
// window loaded is the server's current record when PostInit ran or at the
// last reloading notification; Apply saves into it and gives the table its
// position back.
//
// A list window that opened the window (callerBrowser) stops refreshing
// itself while the window is open and starts again when it closes.
#include <QPointer>
#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/pel_data_window.h"
#include "peldll/windows/pel_tab_control.h"
#include "platform/gui/command_dispatch.h"

class QHBoxLayout;

namespace pel3dll {
class ScopedChange;
class TableRef;
}  // namespace pel3dll

namespace peldll {

class ButtonBase;

// Apply with no record to write (the window's record is gone from the file).
inline constexpr const char* kNoRecordToSaveText = "The Record Is No Longer On File - Nothing Was Saved";

struct TabEntry {
  std::string caption;      // element 1, the sort key
  int id = 0;               // element 2
  std::string symbol;       // element 6: the tab's symbol (the page's class name)
  bool save = false;        // element 9: SaveTabs asks the page
  std::vector<int> menu{};  // element 10: the page's menu codes
  int mask = 0;             // element 11: 0 always shown, else shown when it shares a bit with nTabMask
  // Kept by the window:
  bool created = false;            // element 3
  int position = 0;                // element 4
  QPointer<PelDataWindow> page{};  // element 5
  bool inControl = false;          // element 12
};

class TabDataWindow : public PelDataWindowBase,
                      public ButtonEnabler,
                      public TabPageOwner,
                      public gui::CommandForwarder,
                      public GridOwner,
                      protected xbase::NotifyClient {
  Q_OBJECT

 public:
  // extra: element 1 true adds a new record (ACTION), element 2 the id of
  // the starting tab (SETTAB).
  // record: the window's own table on its record, kept for the window's
  // life; its pages are built on it (PageOf).
  TabDataWindow(QObject* owner, WindowRecord record, const runtime::Array& extra = {},
                BBROWSERCOLORBASE* callerBrowser = nullptr);
  ~TabDataWindow() override;

  // --- fields
  PelTabControl* oTabControl = nullptr;
  bool ACTION = false;
  int SETTAB = 0;
  unsigned NMODULE = 0;
  std::vector<TabEntry> aTabs;
  int nTabMask = 0;
  bool lButtonsOn = false;
  bool lSuspend = false;
  bool lButtonLock = false;
  int nBackColour = 0;
  std::string symTabInit;

  QObject* owner() const { return owner_; }
  xbase::DataServer* server() const { return server_; }
  BBROWSERCOLORBASE* callerBrowser() const { return caller_; }
  // The window's own table as its class, shared with it (null when it is
  // of another class).
  template <class Table>
  std::shared_ptr<Table> OwnTable() const {
    return std::dynamic_pointer_cast<Table>(own_.shared());
  }

  // The standard buttons of the window (made by the base).
  ButtonBase* saveExitButton() const { return saveExit_; }
  ButtonBase* applyButton() const { return apply_; }
  ButtonBase* cancelButton() const { return cancel_; }
  // The row under the tab control where a subclass may add controls.
  QHBoxLayout* buttonRow() const { return buttons_; }

  // --- the tab table
  void SetATab(std::vector<TabEntry> tabs, bool sort);
  // Brings the tab control in line with the table and selects the current tab.
  void AddDummies();
  // Widens a shown window whose tabs no longer fit it.
  void FitTabs();
  // Grows a shown window to what a page made after it opened needs, inside
  // its area, so the page is not squashed.
  void FitPage();
  const TabEntry* entryOfId(int id) const;
  PelDataWindow* pageOfId(int id) const;
  PelDataWindow* currentPage() const;

  // --- the page chain (TabPageOwner)
  void TabInit(const std::string& symbol) override;
  void TabSelected() override;
  // Makes the page of symTabInit (through CreatePage) and hands it over.
  virtual void SetMenu();
  int SetMenuPre();
  void SetMenuPost(int index);
  // Save and Exit, Apply and Cancel after every page's fields in Tab order.
  void ButtonsLastInTabOrder();
  // focusList: a list page takes the focus too.
  void SetTabMenu(bool focusList = true);
  void SelectTab();
  // Hook after a tab change.
  virtual void SetButtonsForTab() {}

  // --- saving
  // Checks, then writes the created saving pages, the current one last.
  bool SaveTabs(xbase::DataServer& server);
  // Checks every created saving page; the first that refuses is selected.
  bool CheckTabs();
  // Under the lock, before any page writes: each saving page's CheckHeld
  // (and, with conflicts, its changed fields against the record,
  // PelDataWindow::CheckConflicts, for a server with nothing to lock); the
  // first that refuses is selected.
  bool HeldChecks(xbase::DataServer& server, bool conflicts = false);
  // The window's record as loaded, each saving page's fields as that page
  // loaded them, named by their captions: what a save of the record hands
  // its RecordEdit or ScopedChange (loadedAs). Empty in add mode.
  pel3dll::LoadedRow& LoadedForSave(xbase::DataServer& server);
  // After the save row refused: the fields it found changed elsewhere count
  // the record's values as loaded on their pages too; the first one's page
  // is selected and the field takes the focus.
  void ConflictRefused(xbase::DataServer& server);
  // After a committed save: each saving page counts what it shows as loaded.
  void MarkSaved(xbase::DataServer& server);
  // The record the pages were loaded from; 0 in add mode until saved.
  uint32_t loadedRecord() const { return loaded_; }
  // A save of the record whose pages move other records with it (a
  // client's head office and its money): true makes Apply hold the record
  // in one change of several records, which the pages join through
  // savingChange(), so a refusal at its commit (a field changed both here
  // and elsewhere) leaves every record as it was. False (the default): the
  // record alone, in a RecordEdit.
  virtual bool SavesInOneChange() { return false; }
  // The same for adding a new record (ACTION): true makes Apply append it
  // in one change of several records, which the pages join through
  // savingChange(). False (the default): a RecordEdit appends it alone.
  virtual bool AddsInOneChange() { return false; }
  // While such a save runs its pages, the change they join; else null.
  pel3dll::ScopedChange* savingChange() const { return saving_; }
  virtual bool ApplyButton();
  void SaveExitButton();
  void CancelButton();

  // --- buttons
  void ButtonRegister(std::vector<QWidget*> buttons);
  void ButtonDisable();  // hides them
  void ButtonEnable() override;
  void ButtonKill();  // greys them, still shown
  // The window shows its record and saves nothing here (a module that only
  // looks): its save buttons stay hidden. A record being added is saved as
  // everywhere, so an Add form never takes typing it cannot keep.
  void SaveNothingHere();

  // --- change tracking of the window's own controls and notifications
  virtual void EditChange(QWidget* control);
  virtual void ListBoxSelect(QWidget* control);
  virtual void GetData() {}
  virtual void Notify(int code);
  bool SetSuspend(bool s) { return lSuspend = s; }

  // --- captions and keys
  // The named field of the server as a right-aligned number text of length.
  std::string BaseKeyGet(std::string_view field, int length) const;
  using GridOwner::BaseKeyGet;
  void SetCaption(const QString& caption);
  // The caption remembered at the first call, then the suffix (a list
  // page's search key shows here too).
  bool CaptionSet(const QString& suffix) override;
  int GridOwnerColour() const override { return OwnerColour(); }

  // Menu commands go to the current page first (gui::CommandForwarder).
  QObject* commandPage() const override { return currentPage(); }
  // Commands the window answers for its record from any of its pages, each
  // run by the page of that id (made unshown when it is not made yet),
  // while that page's tab is in the window.
  void SetRecordCommands(std::vector<std::pair<QString, int>> commands) { recordCommands_ = std::move(commands); }
  bool answersForRecord(const QString& symbol) const override;
  QObject* recordCommandPage(const QString& symbol) override;
  // A command by name on the current page; false when it has none.
  bool MenuCommand(const QString& symbol);

  Q_INVOKABLE void copy();
  Q_INVOKABLE void cut();
  Q_INVOKABLE void paste();
  Q_INVOKABLE void GoTop();
  Q_INVOKABLE void GoBottom();
  Q_INVOKABLE void SkipNext();
  Q_INVOKABLE void SkipPrevious();

  // Runs last in the subclass's construction: watches the window's own
  // controls, registers Save and Exit and Apply (hidden).
  void PostInit();

 protected:
  // Gaining the focus (again): the selected tab's page and menu codes are
  // made current again.
  void FocusGained();
  // Activated as a window (an MDI child or a top window): the selected
  // tab's menu codes are made current, the focus stays.
  bool event(QEvent* event) override;
  QMetaObject::Connection focusWatch_;
  std::vector<std::pair<QString, int>> recordCommands_;
  // The record command's entry whose tab is in the window; nullptr: none.
  const TabEntry* recordCommandEntry(const QString& symbol) const;
  // The page of a tab entry, owned by this window; nullptr: none.
  virtual PelDataWindow* CreatePage(const TabEntry& entry) = 0;
  void closeEvent(QCloseEvent* event) override;
  // Enter presses the default button, Escape Cancel (asking first when
  // something was changed), from the tabs as from a page.
  void keyPressEvent(QKeyEvent* event) override;
  void onNotify(xbase::DataServer& server, int code) override { Notify(code); }
  void onServerGone(xbase::DataServer&) override { server_ = nullptr; }

 private:
  bool shown(const TabEntry& e) const { return e.mask == 0 || (e.mask & nTabMask) != 0; }
  std::vector<TabEntry*> SavingPages();
  void resumeCaller();

  QPointer<QObject> owner_;
  WindowRecord own_;
  xbase::DataServer* server_ = nullptr;
  BBROWSERCOLORBASE* caller_ = nullptr;
  QPointer<QWidget> callerWidget_;
  bool callerResumed_ = false;
  std::vector<QPointer<QWidget>> aButtons_;
  QString cCaptionBase;
  ButtonBase* saveExit_ = nullptr;
  ButtonBase* apply_ = nullptr;
  ButtonBase* cancel_ = nullptr;
  QHBoxLayout* buttons_ = nullptr;
  bool closing_ = false;
  uint32_t loaded_ = 0;
  pel3dll::LoadedRow row_;
  pel3dll::ScopedChange* saving_ = nullptr;
  // Apply's save of the loaded record, or of the new one when adding, in
  // one change (SavesInOneChange, AddsInOneChange).
  bool SaveInOneChange(xbase::DataServer& s, const pel3dll::TableRef& target);
};

}  // namespace peldll
