/*
 * Loads two list boxes from a menu and from the SecMen rows of one pay number, and writes the
 * user's changes back to those rows. Setup fills both lists and empties removed_; RemoveButton
 * then notes each caption it takes off, and SaveData(int) weighs the selection of RBox against
 * removed_ and the stored rows. The buttons here change only the lists, so the table stays as it
 * was until that save. A save does not refresh the lists or empty removed_; only the next Setup
 * does.
 */
#include "peldll/reports/report_security.h"

#include <QFont>
#include <QGridLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/tables/sec_men.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

// A restriction row holds what its columns hold.
constexpr int kNameWidth = SecMen_RNAME.width;
constexpr int kSymbolWidth = SecMen_RSYM.width;

// Sorting places each entry as it is added, so a row number says nothing about the order of the
// menu or the table. In MultiSelection a click toggles one entry and leaves the others alone.
QListWidget* ReportBox(QWidget* parent) {
  auto* box = new QListWidget(parent);
  box->setSortingEnabled(true);
  box->setSelectionMode(QAbstractItemView::MultiSelection);
  return box;
}

PelFixedText* BoxLabel(QWidget* parent, const char* text) {
  auto* label = new PelFixedText(parent, text);
  QFont font("Microsoft Sans Serif", 10);
  font.setBold(true);
  label->setFont(font);
  return label;
}

// The symbol travels unseen in UserRole, where SaveData picks it up. The box owns the item once it
// is added.
void AddEntry(QListWidget* box, const std::string& text, const std::string& value) {
  auto* item = new QListWidgetItem(QString::fromStdString(text));
  item->setData(Qt::UserRole, QString::fromStdString(value));
  box->addItem(item);
}

// Whether a stored RNAME names the entry of that caption.
bool Names(const std::string& storedName, const QString& caption) {
  // Wraps the name as a one-row restriction list without a symbol, so a save matches captions by
  // the very rule of SecMen::Hides.
  return SecMen::Hides({{storedName, {}}}, caption.toStdString());
}

}  // namespace

ReportSecurity::ReportSecurity(QObject* owner, const runtime::Array& extra)
    : PelDataWindow(owner, WindowRecord(), extra) {
  setWindowTitle("DataWindow Caption");
  auto* grid = new QGridLayout(this);
  RBox = ReportBox(this);
  RBox1 = ReportBox(this);
  clearButton = new ButtonCancel(this, QStringLiteral("Clear"));
  selectButton = new ButtonBase(this, QStringLiteral("Select All"));
  removeButton = new ButtonBase(this, QStringLiteral("Remove"));
  addButton = new ButtonBase(this, QStringLiteral("Add To List"));
  grid->addWidget(BoxLabel(this, "Reports"), 0, 0);
  grid->addWidget(BoxLabel(this, "Restricted Reports"), 0, 1);
  grid->addWidget(RBox, 1, 0);
  grid->addWidget(RBox1, 1, 1);
  auto* left = new QHBoxLayout;
  left->addWidget(clearButton);
  left->addWidget(selectButton);
  left->addWidget(addButton);
  auto* right = new QHBoxLayout;
  right->addWidget(removeButton);
  grid->addLayout(left, 2, 0);
  grid->addLayout(right, 2, 1);
  connect(clearButton, &QPushButton::clicked, this, [this] { ClearButton(); });
  connect(selectButton, &QPushButton::clicked, this, [this] { SelectButton(); });
  connect(removeButton, &QPushButton::clicked, this, [this] { RemoveButton(); });
  // AddButton is pure virtual here; the call is resolved at the click, when the subclass is
  // complete.
  connect(addButton, &QPushButton::clicked, this, [this] { AddButton(); });
  PostInit();
}

void ReportSecurity::Setup(const CorvanMenu& menu, int payNo) {
  // The earlier state is put back at the end rather than false, so a caller that had already
  // suspended the window keeps it suspended.
  const bool suspended = lSuspend;
  lSuspend = true;
  payNo_ = payNo;
  removed_.clear();
  RBox->clear();
  for (const CorvanMenu::MethodRow& row : menu.METHODIDS) AddEntry(RBox, row.caption, row.symbol);
  RBox1->clear();
  if (payNo != 0) {
    SecMen table;
    for (const auto& [name, symbol] : table.Restrictions(payNo)) {
      // RemoveButton copies these captions into removed_, and SaveData looks them up there by the
      // trimmed RNAME, so they must be trimmed here too.
      AddEntry(RBox1, runtime::AllTrim(name), runtime::AllTrim(symbol));
    }
    table.close();
  }
  lSuspend = suspended;
}

bool ReportSecurity::SaveData(xbase::DataServer&) { return true; }

bool ReportSecurity::SaveData(int payNo) {
  std::vector<std::pair<QString, QString>> chosen;  // {text, symbol}; text blanked once stored
  for (int i = 0; i < RBox->count(); ++i) {
    const QListWidgetItem* item = RBox->item(i);
    if (item->isSelected()) chosen.emplace_back(item->text(), item->data(Qt::UserRole).toString());
  }
  SecMen table;
  // Gives up before any row is touched.
  if (!table.isOpen() || !table.setOrder("payno")) return false;
  xbase::Table& t = table.table();
  // Both ends carry the same pay number, so the walk meets this user's rows only.
  t.setScope(xbase::ScopeEnd::kTop, runtime::Value(payNo));
  t.setScope(xbase::ScopeEnd::kBottom, runtime::Value(payNo));
  bool all = true;
  for (table.goTop(); !table.eof(); table.skip()) {
    // A deleted row does not count as stored, so a selected caption it names is appended anew
    // below.
    if (table.deleted()) continue;
    const std::string name = runtime::AllTrim(table.fieldGet("RNAME").text());
    bool stillChosen = false;
    // The search goes on after a match, so one stored row settles every chosen entry it names.
    // What still has text after the walk has no row yet.
    for (auto& [text, symbol] : chosen) {
      if (!text.isEmpty() && Names(name, text)) {
        text.clear();
        stillChosen = true;
      }
    }
    bool offered = false;
    for (int i = 0; i < RBox->count() && !offered; ++i) offered = Names(name, RBox->item(i)->text());
    if (stillChosen || !offered || removed_.count(name) == 0) continue;
    pel2dll::RecordEdit edit(table, pel2dll::EditMode::kLock, false);
    edit.deleteRecord();
    // The commit stands first, so it also runs after an earlier row has failed.
    all = edit.commit() && all;
  }
  t.clearScope();
  for (const auto& [text, symbol] : chosen) {
    if (text.isEmpty()) continue;
    pel2dll::RecordEdit edit(table, pel2dll::EditMode::kAppend, false);
    edit.put("RNAME", runtime::Value(runtime::Left(text.toStdString(), kNameWidth)));
    edit.put("RSYM", runtime::Value(runtime::Left(symbol.toStdString(), kSymbolWidth)));
    edit.put("PAYNO", runtime::Value(payNo));
    all = edit.commit() && all;
  }
  table.close();
  return all;
}

void ReportSecurity::SelectButton() {
  for (int i = 0; i < RBox->count(); ++i) RBox->item(i)->setSelected(true);
}

void ReportSecurity::ClearButton() { RBox->clearSelection(); }

void ReportSecurity::RemoveButton() {
  // Taking an item shifts the rows below it, so the selection is read afresh each time. With rows
  // 1 and 3 of five selected, first falls from 5 to 1; the old row 3 is then row 2 and goes next.
  while (!RBox1->selectedItems().isEmpty()) {
    int first = RBox1->count();
    for (QListWidgetItem* item : RBox1->selectedItems()) first = std::min(first, RBox1->row(item));
    // takeItem hands the item over to the caller, which must delete it after reading its text.
    QListWidgetItem* item = RBox1->takeItem(first);
    removed_.insert(item->text().toStdString());
    delete item;
  }
}

}  // namespace peldll
