/*
 * Fills a combo edit from a pop-up grid over branch records. Opening the drop-down creates the
 * list, narrows it to the text already in the control and shows it; choosing a row copies its
 * fields into the control's public members and closes the list. The pop-up owns the table and the
 * grid borrows it, so their release order matters.
 */
#include "didodevo/business/windows/branch_chooser.h"

#include <QPushButton>

#include "helpers/pel3dll/filter_literal.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

void BRANCHBROWSER(peldll::BBROWSERCOLOR& g, BRANCH& branches) {
  g.use(&branches, {"BRANCHNAME", "AHPHONE", "EMAIL"});
  const std::pair<const char*, const char*> captions[] = {
      {"BRANCHNAME", "Branch"}, {"AHPHONE", "Telephone"}, {"EMAIL", "Email"}};
  for (const auto& [field, caption] : captions) {
    if (grid::GridColumn* c = g.getColumn(field)) c->setCaption(QString::fromUtf8(caption));
  }
  // Address is computed for each row, so it has no field of its own; a server that is not a BRANCH
  // gives an empty cell.
  grid::GridColumn* address = g.addColumn(grid::GridColumn("ADDRESS", 'C', [](xbase::DataServer& s) {
    auto* branch = dynamic_cast<BRANCH*>(&s);
    return runtime::Value(branch ? branch->SHOWADDRESS() : std::string());
  }));
  address->setCaption(QStringLiteral("Address"));
  address->setWidth(250);
  g.openColumn(address, 2);
  g.setSelectionMode(grid::SelectionMode::kSingle);
  g.SetColorCondition({});
  g.SetWindow({{"BRANCHNAME", 0, 1, "name"}}, {}, 1);
}

BBRANCHEDITCHOICE::BBRANCHEDITCHOICE(BCEBRANCH* combo) : EditChoiceBase(combo), combo_(combo) {
  setObjectName(QStringLiteral("BBRANCHEDITCHOICE"));
  nWindowWidth = 560;
  table_ = std::make_unique<BRANCH>();
  // When the table does not open the window still appears, with an empty grid; the methods below
  // test isOpen again for that reason.
  if (table_->isOpen()) {
    (void)table_->setOrder("name");
    (void)table_->goTop();
    BRANCHBROWSER(*oChoiceBrowser, *table_);
  }
  FitColumns();
  resize(nWindowWidth, 260);
  setWindowTitle(QStringLiteral("Branch - Delivery Address"));
  // Branches are added in the branch list, not from a form's field.
  oAddButton->setEnabled(false);
  Place();
}

BBRANCHEDITCHOICE::~BBRANCHEDITCHOICE() {
  // The grid lets go of the table before it closes.
  oChoiceBrowser->use(nullptr);
  table_.reset();
}

void BBRANCHEDITCHOICE::SetValue(const std::string& text) {
  if (!table_ || !table_->isOpen()) return;
  const std::string typed = runtime::Upper(runtime::AllTrim(text));
  if (typed.empty()) {
    // The text is trimmed and upper-cased to match the upper-cased field: " smi " looks for SMI.
    // When the filter is not accepted, the grid is not reloaded.
    table_->table().clearFilter();
  } else if (!table_->table().setFilter("UPPER(BRANCHNAME) = " + pel3dll::FilterLiteral(runtime::Value(typed))).ok()) {
    return;
  }
  (void)table_->goTop();
  oChoiceBrowser->reload();
  oChoiceBrowser->followServer();
}

std::string BBRANCHEDITCHOICE::Value() const {
  if (!table_ || !table_->isOpen() || table_->eof()) return {};
  return runtime::AllTrim(table_->fieldGet("BRANCHNAME").text());
}

void BBRANCHEDITCHOICE::CellDoubleClick() {
  BRANCH* b = table_.get();
  // Without a current row the list closes with false and the control keeps its text and
  // properties.
  if (!b || !b->isOpen() || b->eof() || !combo_) {
    DoClose(false);
    return;
  }
  auto text = [b](const char* field) { return runtime::AllTrim(b->fieldGet(field).text()); };
  combo_->setText(QString::fromStdString(Value()));
  combo_->ADDR1 = text("ADDR1");
  combo_->ADDR2 = text("ADDR2");
  combo_->ADDR3 = text("ADDR3");
  combo_->ADDR4 = text("ADDR4");
  combo_->ADDR5 = text("ADDR5");
  combo_->AHPHONE = text("AHPHONE");
  combo_->INSTRUCT = text("SITEINST");
  combo_->EMAIL = text("EMAIL");
  combo_->POSTCODE = b->fieldGet("POSTCODE").number();
  combo_->AREAREF = b->fieldGet("AREAREF").number();
  combo_->CLIENTREF = b->fieldGet("CLIENTREF").number();
  combo_->BRANCHREF = b->fieldGet("BRANCHREF").number();
  DoClose(true);
}

void BCEBRANCH::OnChoiceOpen() {
  // The QPointer clears itself when the list is destroyed, so a second opening is ignored only
  // while a list exists.
  if (list_) return;
  list_ = new BBRANCHEDITCHOICE(this);
  list_->SetValue(text().toStdString());
  list_->show();
}

}  // namespace didodevo
