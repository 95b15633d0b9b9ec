#pragma once
// The dialog bases. PelDialogBase and PelDialog: plain dialogs (pick-list
// pop-ups, column statistics, the program's own dialogs); PelDataDialogBase
// and PelDataDialog (and its twin PelDataDialogM): dialogs bound to a data
// server.
//
// Both are built suspended (lSuspend true) and in the current module's
// colours. While suspended, as the program's dialogs stay, only list
// selections reach the owner's ButtonEnable; a subclass that clears
// lSuspend has edits and clicks reach it too (a plain dialog's own
// registered buttons then come on with a click). Menu codes reach the shell
// menu only through SetMenu with a non-empty array; deactivating the dialog
// puts the application's codes back, closing resets the shell menu. A plain
// dialog closes on Escape; a data dialog does not close by itself.
#include <QDialog>
#include <QPointer>
#include <vector>

#include "peldll/windows/hover_dialogs.h"
#include "peldll/windows/window_protocol.h"
#include "platform/xbase/data_server.h"

namespace peldll {

// What both dialog bases share.
class DialogProtocol {
 public:
  bool lSuspend = true;
  bool action = false;
  int nBackColour = 0;
  int nOwnerColour = 0;
  unsigned NMODULE = 0;
  int nWindowWidth = 0;
  const std::vector<int>& aMenu() const { return aMenu_; }
  void setAMenu(std::vector<int> codes) { aMenu_ = std::move(codes); }

 protected:
  std::vector<int> aMenu_;
};

class PelDialogBase : public HoverDialogWindow, public ColourOwner, public DialogProtocol {
  Q_OBJECT

 public:
  // owner: the window the dialog reports changes to (it may be a widget
  // without operations); parent: the Qt parent (the owner when a widget).
  explicit PelDialogBase(QObject* owner, QWidget* parent = nullptr);

  QObject* owner() const { return owner_; }
  int OwnerColour() const override { return nOwnerColour; }

  // A non-empty array becomes aMenu and goes to the shell menu; an empty one changes nothing.
  virtual void SetMenu(const std::vector<int>& codes = {});
  virtual void EditChange(QWidget* control);
  virtual void ButtonClick(QWidget* control);
  virtual void ListBoxSelect(QWidget* control);
  // Starts watching the dialog's controls (call after building them).
  void WatchControls();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int r) override;

 private:
  QPointer<QObject> owner_;
  bool closed_ = false;
};

class PelDialog : public PelDialogBase, public ButtonEnabler {
  Q_OBJECT

 public:
  explicit PelDialog(QObject* owner, QWidget* parent = nullptr) : PelDialogBase(owner, parent) {}

  bool lButtonsOn = false;
  bool lButtonLock = false;
  void ButtonRegister(std::vector<QWidget*> buttons);
  void ButtonDisable();
  void ButtonEnable() override;
  void ButtonClick(QWidget* control) override;

 private:
  std::vector<QPointer<QWidget>> aButtons_;
};

class PelDataDialogBase : public HoverDataDialog,
                          public ColourOwner,
                          public DialogProtocol,
                          protected xbase::NotifyClient {
  Q_OBJECT

 public:
  PelDataDialogBase(QObject* owner, xbase::DataServer* server, QWidget* parent = nullptr);
  ~PelDataDialogBase() override;

  QObject* owner() const { return owner_; }
  xbase::DataServer* server() const { return server_; }
  int OwnerColour() const override { return nOwnerColour; }

  virtual void GetData() {}
  virtual void SetMenu(const std::vector<int>& codes = {});
  virtual void EditChange(QWidget* control);
  virtual void ButtonClick(QWidget* control);
  virtual void ListBoxSelect(QWidget* control);
  virtual void Notify(int code);
  void WatchControls();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int r) override;
  void onNotify(xbase::DataServer&, int code) override { Notify(code); }
  void onServerGone(xbase::DataServer&) override { server_ = nullptr; }

 private:
  QPointer<QObject> owner_;
  xbase::DataServer* server_ = nullptr;
  bool closed_ = false;
};

class PelDataDialog : public PelDataDialogBase {
  Q_OBJECT
 public:
  using PelDataDialogBase::PelDataDialogBase;
};

// An identical sibling that no dialog uses.
class PelDataDialogM : public PelDataDialogBase {
  Q_OBJECT
 public:
  using PelDataDialogBase::PelDataDialogBase;
};

}  // namespace peldll
