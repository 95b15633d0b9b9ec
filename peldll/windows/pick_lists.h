#pragma once
// The pick lists of the combo edits. PELComboEditChoice: the pop-up
// against its combo edit (placed below it, or above when it does not fit;
// closed by Escape or by losing activation, without a choice), which
// mirrors a typed search key into the combo. EditChoiceBase: the list with
// its grid and an "Add New" button: keys typed on the grid edit the combo's
// text and move the list, Enter or a double click takes the current row.
// PostCodeEditChoice with bCEPostCode: the post code combo, whose choice
// fills the suburb, the post code and the state; its post code table is its
// own and is closed whichever way the list ends.
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/pel_dialog.h"
#include "platform/grid/combo_edit.h"

class QPushButton;

namespace peldll {

class Post_Code;

// Where a list of size list goes against a control at control (screen
// coordinates) within the work area.
QPoint ChoicePlacement(const QRect& control, const QSize& list, const QRect& workArea);

class PELComboEditChoice : public PelDialog {
  Q_OBJECT

 public:
  // owner: the combo edit (or other control) that opens the list.
  explicit PELComboEditChoice(QWidget* ownerControl);

  QWidget* Owner() const { return ownerControl_; }
  // The typed search key goes into the owner control and the list.
  virtual void SearchKey(const std::string& key);
  virtual void SetValue(const std::string&) {}
  virtual std::string Value() const { return {}; }
  // Closes through the combo (accept tells whether the choice counts).
  void DoClose(bool accept = false);
  // Places the list against its control.
  void Place();

 protected:
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPointer<QWidget> ownerControl_;
  bool closing_ = false;
};

class EditChoiceBase : public PELComboEditChoice, public GridOwner {
  Q_OBJECT

 public:
  explicit EditChoiceBase(QWidget* ownerControl);

  BBROWSERCOLOR* oChoiceBrowser = nullptr;
  QPushButton* oAddButton = nullptr;

  virtual void AddButton() {}
  // Takes the current row; the base closes without accepting.
  virtual void CellDoubleClick();
  // Makes every open column fit the list's width (nWindowWidth): the widest
  // gives up to half its width, and the list widens for what remains.
  void FitColumns();

  // The grid's window-width rule: takes part, keeps its width.
  std::optional<int> GridWidthMinGet() const override { return 1; }
  bool GridSetWindowWidth(int, int) override { return true; }
  int GridOwnerColour() const override { return 0; }
  std::optional<bool> OwnerSearchKey(const std::string& key) override;

 protected:
  // The key handling on the grid; true when it used the key.
  bool gridKey(QKeyEvent* event);
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The list takes the keys as it opens, however it was opened.
  void showEvent(QShowEvent* event) override;
};

class bCEPostCode;

class PostCodeEditChoice : public EditChoiceBase {
  Q_OBJECT

 public:
  // Opens the post code table of the data folder for the list.
  explicit PostCodeEditChoice(bCEPostCode* combo);
  ~PostCodeEditChoice() override;

  Post_Code* table() const { return table_.get(); }
  // Positions the list on the first suburb from text on.
  void SetValue(const std::string& text) override;
  std::string Value() const override;
  void CellDoubleClick() override;
  void AddButton() override;

 private:
  std::unique_ptr<Post_Code> table_;
  bCEPostCode* combo_;
};

class bCEPostCode : public grid::ComboEdit {
  Q_OBJECT

 public:
  explicit bCEPostCode(QWidget* parent = nullptr) : ComboEdit(parent) {}
  std::string PCode;
  std::string cstate;
  PostCodeEditChoice* openList() { return list_; }

  // Opens the window "Add New" opens (the post code form, adding, on a
  // table of its own); none: the button is disabled.
  static void SetPostCodePageFactory(std::function<void()> factory);
  static const std::function<void()>& PostCodePageFactory();
  // The post codes are kept by users with the Utilities right; without it
  // "Add New" is disabled.
  static constexpr int64_t kPostCodeRight = 0x200;
  static bool MayAddPostCodes();

 protected:
  void OnChoiceOpen() override;

 private:
  QPointer<PostCodeEditChoice> list_;
};

}  // namespace peldll
