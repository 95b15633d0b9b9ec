#pragma once
// PelDataWindowBase and PelDataWindow: the base of every window that shows
// one record (and, below BrowseDataBase, of every list window).
//
// The protocol a subclass follows (see the demo window in the tests):
//   1. construct with its owner, its data server and the creation extra
//      (element 1 true: the window adds a new record, lAction);
//   2. build its controls and Bind() each to its field;
//   3. call PostInit(saveButtons) last: it loads the record (GetData)
//      unless lAction, registers the Save buttons (disabled), starts
//      watching the controls for changes and clears lSuspend, so that
//      filling the controls never counts as a change;
//   4. give its Save button SaveRecord() (or SaveAndClose()): the bound
//      values are checked, then a RecordEdit locks the record the window
//      loaded (in add mode: appends a new one); under the lock a field the
//      user changed that another workstation saved meanwhile is told and
//      nothing written, the form's own CheckHeld runs, SaveData writes the
//      fields the user changed (every bound field of an added record), and
//      the edit commits and releases it (notification code 3; 7 for an
//      added record) and the Save buttons are disabled. On a refused lock
//      or append, a value that does not fit, a refused CheckHeld or a
//      failed commit nothing is kept, the user is told, the edits stay and
//      so do the Save buttons. After an add the window edits the record it
//      added.
//
// A window is built on a table of its own (WindowRecord: a new object on
// its record, owned by the window), a page on its tabbed window's (PageOf),
// a list on the table it made for itself: never on an object another
// window keeps, so nothing a list does moves what a form shows or saves.
// The record the window loaded is the server's current record at the last
// load (PostInit, a navigation command, a reloading notification); Save
// writes into it, and gives the server its position back.
//
// Change tracking: an edit reaches the owner's ButtonEnable (when the owner
// has it) and the window's own; a tick of a check box or a radio button, or
// a list selection, reaches them only when the owner has ButtonEnable.
// ButtonEnable acts once until ButtonDisable. Record notifications of code 3
// and above reload the controls through GetData (lSuspend held around it);
// on the record loaded, what the user changed stays (RefreshRecord).
// Gaining the focus installs the window's menu codes in the shell menu;
// closing resets the shell menu. Closing never asks about unsaved changes,
// but Escape on a changed window asks before it closes it.
//
// Keys: Enter presses the default button, Escape the Cancel button (a
// window without one closes); on a page they go to the page's window.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "helpers/pel3dll/loaded_row.h"
#include "peldll/windows/control_binding.h"
#include "peldll/windows/own_record.h"
#include "peldll/windows/window_protocol.h"
#include "platform/runtime/value.h"
#include "platform/xbase/data_server.h"

namespace pel3dll {
class ScopedChange;
class TableRef;
}  // namespace pel3dll

namespace peldll {

class PelDataWindowBase : public QWidget, public ColourOwner {
  Q_OBJECT

 public:
  // Colour-scheme number of the window; 0: the shell window's current one.
  int nOwnerColour = 0;
  int OwnerColour() const override { return nOwnerColour; }
  // Every child that is a standard button takes its label as caption.
  virtual void ButtonSet();

 protected:
  explicit PelDataWindowBase(QWidget* parent = nullptr) : QWidget(parent) {}
  // Paints the window's background in a palette colour (0 keeps Qt's).
  void SetBackground(const QColor& colour);
};

// Under the lock of an edit: true, told in words, when another workstation
// deleted the record since it was read; nothing may be written into it.
bool DeletedElsewhere(xbase::DataServer& server);

// A window's save button: while its press is handled, a commit of the
// record mark names (a file's path and a record number; none when the
// number is 0) must be given the row the window loaded
// (pel3dll::MarkWindowSave). Marks a button once.
using SaveMark = std::function<std::pair<std::string, uint32_t>()>;
void MarkSaveButton(QWidget* button, SaveMark mark);
// The mark of server's record rec (none without a table to lock).
std::pair<std::string, uint32_t> SaveMarkOf(xbase::DataServer* server, uint32_t rec);

class TabDataWindow;
class BrowseDataBase;

// What a page of a tabbed record window is built on: that window's own
// table, so a page cannot be handed another window's.
class PageOf {
 public:
  explicit PageOf(TabDataWindow* window);
  TabDataWindow* window() const { return window_; }
  xbase::DataServer* server() const { return server_; }

 private:
  TabDataWindow* window_;
  xbase::DataServer* server_;
};

// The key a list window passes for the table it made for itself; only the
// list base can make one.
class ListTable {
  friend class BrowseDataBase;
  friend class PelDataWindow;
  ListTable() = default;
};

class PelDataWindow : public PelDataWindowBase, public ButtonEnabler, protected xbase::NotifyClient {
  Q_OBJECT

 public:
  // owner: the window that opened this one (the shell, a tabbed window, a
  // list); record: the window's own table on its record, kept for the
  // window's life (empty: a window without a record); extra: the creation
  // extra; ownerColour: the scheme to paint in.
  PelDataWindow(QObject* owner, WindowRecord record, const runtime::Array& extra = {}, int ownerColour = 0);
  // A page of a tabbed record window, on that window's table.
  explicit PelDataWindow(PageOf page, const runtime::Array& extra = {}, int ownerColour = 0);
  ~PelDataWindow() override;

  // --- the protocol's fields
  bool lSuspend = true;      // change tracking and reloads suspended
  bool lAction = false;      // the window adds a new record (extra element 1)
  int nBackColour = 0;       // palette index of the background
  bool lButtonsOn = false;   // the registered buttons are enabled
  bool lButtonLock = false;  // ButtonEnable does nothing (read-only use)
  int nWidthMin = 0;
  int nWindowWidth = 0;
  unsigned NMODULE = 0;  // module current when the window was built

  QObject* owner() const { return owner_; }
  xbase::DataServer* server() const { return server_; }
  const runtime::Array& extra() const { return extra_; }
  // The window's own table as its class, shared with it (null for a page,
  // a list, or a table of another class).
  template <class Table>
  std::shared_ptr<Table> OwnTable() const {
    return std::dynamic_pointer_cast<Table>(own_.shared());
  }

  const std::vector<int>& aMenu() const { return aMenu_; }
  void setAMenu(std::vector<int> codes) { aMenu_ = std::move(codes); }

  // --- bindings and the record
  void Bind(QWidget* control, std::string_view field);
  const BindingSet& bindings() const { return bindings_; }
  // Whether the user changed a bound control since the load (true for any
  // bound control before a load, as in add mode).
  bool UserChanged(const QWidget* control) const;
  // Copies the server's current record into the bound controls; a subclass
  // adds its own controls. Called through LoadRecord.
  virtual void GetData();
  // Remembers the server's current record as the loaded one (0 at EOF or
  // without a server) and runs GetData.
  void LoadRecord();
  // The record the controls were loaded from; 0 in add mode until saved.
  uint32_t loadedRecord() const { return loaded_; }
  // That record as loaded (empty in add mode): what a save hands its
  // RecordEdit or ScopedChange (loadedAs), so that it writes only what the
  // user changed and tells what another workstation changed meanwhile.
  pel3dll::LoadedRow& loadedRow() { return row_; }
  const pel3dll::LoadedRow& loadedRow() const { return row_; }
  // Into row, for the fields this window binds: their values as this
  // window loaded them (when it loaded them later than row) and the
  // captions a refusal names them by. A page that shows a field through a
  // control of its own adds that field too.
  virtual void AdoptLoaded(pel3dll::LoadedRow& row, xbase::DataServer& server) const;
  // After a save row refused: the bound fields it found changed elsewhere
  // count the record's values as loaded here too, and the first takes the
  // focus. True when one of them is this window's.
  bool ConflictRefused(const pel3dll::LoadedRow& row, xbase::DataServer& server);
  // A key or required field: Save refuses the record while every one of
  // controls is empty (blank text, a number of 0, no box ticked), telling
  // "<name> Must Be Entered" and focusing the first control.
  void Require(std::vector<QWidget*> controls, std::string name);
  // The required fields are filled and the bound values fit their fields;
  // else tells the user the first problem, focuses its control and answers
  // false.
  virtual bool CheckData();
  // Under the lock, before SaveData: the form's own step that must see the
  // record as the file holds it now (a pair another workstation added
  // meanwhile); it may write into the held record through server. False
  // refuses the save, everything is undone; the form has told why.
  virtual bool CheckHeld(xbase::DataServer& /*server*/) { return true; }
  // Writes the bound values the user changed into server's current record;
  // the caller holds the lock. False when a field is refused.
  virtual bool SaveData(xbase::DataServer& server);
  // Under the lock: tells the bound fields the user changed that the record
  // no longer holds as loaded, and answers false (see BindingSet::conflict).
  bool CheckConflicts(xbase::DataServer& server);
  // After a committed save: what the record and the controls hold now
  // counts as loaded.
  void MarkSaved(xbase::DataServer& server) {
    bindings_.saved(server);
    row_.take(server);
    typed_.clear();
  }
  // The add or the edit of the loaded record; s stands on it. A form whose
  // new record must be decided with others (one row per key) adds it itself
  // and reports the record with SavedAs.
  virtual bool WriteRecord(xbase::DataServer& s);
  // A save whose form writes other records with its own (a history line
  // that tells of it): true makes WriteRecord add or edit the record in one
  // change of several, in which SaveBeside writes them after SaveData, so a
  // refusal or a kill at any write leaves every record as it was. False
  // (the default): the record alone, in a RecordEdit.
  virtual bool SavesInOneChange() { return false; }
  // In such a save, the other records it writes; false refuses the save,
  // told by the change or the form.
  virtual bool SaveBeside(pel3dll::ScopedChange& /*change*/) { return true; }
  // After a form's own committed add: record rec of s is the loaded one.
  void SavedAs(uint32_t rec, xbase::DataServer& s) {
    loaded_ = rec;
    MarkSaved(s);
  }
  // The Save handler (see the protocol above); true when saved.
  bool SaveRecord();
  // SaveRecord, then closes the window when saved. Refused (false) while a
  // modal child of the window is open (platform/gui/modal_wait.h).
  bool SaveAndClose();
  // Runs after a successful save, before the Save buttons go off (a
  // reminder, a refresh of the list that opened the form).
  virtual void Saved() {}

  // --- buttons and menus
  virtual void ButtonRegister(std::vector<QWidget*> buttons);
  virtual void ButtonDisable();
  void ButtonEnable() override;
  const std::vector<QPointer<QWidget>>& registeredButtons() const { return aButtons_; }
  // A non-empty array replaces aMenu; then aMenu goes to the shell menu.
  virtual void SetMenu(const std::vector<int>& codes = {});
  virtual int WidthMinGet() const { return nWidthMin; }
  // Fits the window to content + allowance, within the shell's width.
  virtual void SetWindowWidth(int contentWidth, int allowance);

  // --- change tracking entry points (the watched controls call them)
  virtual void EditChange(QWidget* control);
  virtual void ButtonClick(QWidget* control);
  virtual void ListBoxSelect(QWidget* control);
  // A record notification of the server: RefreshRecord.
  virtual void Notify(int code);
  // The record loaded again because it changed elsewhere: only the controls
  // the user has not changed since the load are refilled, and what the user
  // changed still counts as loaded, so the save compares it as ever; nothing
  // typed, a plain LoadRecord. The server on another record without a
  // navigation command (a seek of the window's own code): a page or a
  // changed form keeps its record; an unchanged form on its own follows.
  void RefreshRecord();
  // The user changed control (typed, ticked, chose) since the load.
  bool UserTyped(const QWidget* control) const;
  // True while RefreshRecord refills the controls over the user's typing: a
  // form that keeps the record as loaded itself keeps what it had.
  bool Refreshing() const { return refreshing_; }

  // Runs last in the subclass's construction (see the protocol above).
  void PostInit(std::vector<QWidget*> saveButtons = {});
  // Starts watching the controls below widget (PostInit does this for the
  // window; a subclass calls it for controls it adds later).
  void WatchControls(QWidget* widget);

 public slots:
  // Closes the window: nothing saved, nothing asked; refused while a modal
  // child of the window is open.
  void CancelButton();

 public:
  // Record navigation on the server (the tabbed window passes its menu
  // commands to its current page): the controls follow through GetData.
  Q_INVOKABLE void GoTop();
  Q_INVOKABLE void GoBottom();
  Q_INVOKABLE void SkipNext();
  Q_INVOKABLE void SkipPrevious();
  // The clipboard on the focused edit of the window.
  Q_INVOKABLE void copy();
  Q_INVOKABLE void cut();
  Q_INVOKABLE void paste();
  // Page hook of a tabbed window: rebuilds relation keys after a reload.
  virtual void SetKeyBase() {}

 protected:
  // A list window on the table it made for itself (BrowseDataBase).
  PelDataWindow(ListTable, QObject* owner, xbase::DataServer* server, const runtime::Array& extra, int ownerColour = 0);
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  // Keys no control took: Enter presses the default button (the first Save
  // button unless another is the default), Escape the Cancel button.
  void keyPressEvent(QKeyEvent* event) override;
  // Gaining the focus or activation: the menu codes go to the shell menu.
  virtual void FocusGained();
  // Whether activating the window installs its menu codes.
  virtual bool MenuOnActivation() const { return true; }
  void onNotify(xbase::DataServer& server, int code) override;
  void onServerGone(xbase::DataServer&) override { server_ = nullptr; }

 private:
  void focusChanged(QWidget* old, QWidget* now);
  void watch(QWidget* control);
  void NoteTyped(QWidget* control);

  QPointer<QObject> owner_;
  WindowRecord own_;  // the window's own table; none for a page or a list
  xbase::DataServer* server_ = nullptr;
  runtime::Array extra_;
  std::vector<int> aMenu_;
  std::vector<QPointer<QWidget>> aButtons_;
  BindingSet bindings_;
  struct Required {
    std::vector<QPointer<QWidget>> controls;
    std::string name;
  };
  std::vector<Required> required_;
  uint32_t loaded_ = 0;
  pel3dll::LoadedRow row_;
  std::vector<QPointer<QWidget>> typed_;  // changed by the user since the load
  bool refreshing_ = false;
  bool closing_ = false;
  bool SaveInOneChange(xbase::DataServer& s, const pel3dll::TableRef& target);
};

}  // namespace peldll
