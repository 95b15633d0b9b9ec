#pragma once
// The branch chooser: BCEBRANCH, a combo edit whose drop-down button opens
// BBRANCHEDITCHOICE, a pop-up grid over the branches and delivery sites
// ("Branch - Delivery Address") laid out by BRANCHBROWSER. Typing narrows
// the list to the branches whose name begins with the typed text (any
// letter case); Enter or a double click hands the row back: the control's
// text becomes the branch name and its properties take the row's address,
// telephone, notes, e-mail and numbers, which the form reads when it saves.
#include <QPointer>
#include <memory>
#include <string>

#include "didodevo/data/clients/branch.h"
#include "peldll/windows/pick_lists.h"
#include "platform/grid/combo_edit.h"

namespace didodevo {

// Lays a grid out over a branch table: Branch, Address (SHOWADDRESS,
// 250 wide), Telephone, Email; Branch frozen and searched on "name".
void BRANCHBROWSER(peldll::BBROWSERCOLOR& grid, BRANCH& branches);

class BCEBRANCH;

class BBRANCHEDITCHOICE : public peldll::EditChoiceBase {
  Q_OBJECT

 public:
  // Opens the branch table of the data folder for the list.
  explicit BBRANCHEDITCHOICE(BCEBRANCH* combo);
  ~BBRANCHEDITCHOICE() override;

  BRANCH* table() const { return table_.get(); }
  // Lists the branches whose name begins with text (trimmed, any case);
  // an empty text lists them all.
  void SetValue(const std::string& text) override;
  // The current row's branch name, trimmed; empty past the last row.
  std::string Value() const override;
  // Hands the current row back to the control and closes the list.
  void CellDoubleClick() override;

 private:
  std::unique_ptr<BRANCH> table_;
  BCEBRANCH* combo_;
};

class BCEBRANCH : public grid::ComboEdit {
  Q_OBJECT

 public:
  explicit BCEBRANCH(QWidget* parent = nullptr) : ComboEdit(parent) {}

  // The chosen row, as the form stores it.
  std::string ADDR1, ADDR2, ADDR3, ADDR4, ADDR5, AHPHONE, INSTRUCT, EMAIL;
  double POSTCODE = 0, AREAREF = 0, CLIENTREF = 0, BRANCHREF = 0;

  BBRANCHEDITCHOICE* openList() const { return list_; }

 protected:
  void OnChoiceOpen() override;

 private:
  QPointer<BBRANCHEDITCHOICE> list_;
};

}  // namespace didodevo
