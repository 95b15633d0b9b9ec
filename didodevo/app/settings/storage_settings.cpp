/*
 * Builds two settings windows on the common record that differ in how they save. The document
 * window packs its four boxes into one number, which no single control could be bound to, so it
 * loads and writes that column itself around the base class. The lead time window only binds rows
 * and leaves everything else to the base.
 */
#include "didodevo/app/settings/storage_settings.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "helpers/pel2dll/message_sink.h"
#include "peldll/windows/standard_buttons.h"

namespace didodevo {

namespace {

QCheckBox* StoreBox(QWidget* parent, const char* text, const char* name, const char* tip) {
  auto* b = new QCheckBox(text, parent);
  b->setObjectName(name);
  b->setToolTip(tip);
  return b;
}

}  // namespace

DOCUMENTSTORAGE::DOCUMENTSTORAGE(QObject* owner) : SettingsWindow(owner, {Record::kGcp}) {
  setObjectName("DOCUMENTSTORAGE");
  setWindowTitle("Document Storage Settings");
  auto* layout = new QVBoxLayout(this);
  DOCON = StoreBox(this, "Document Storage Is On", "DOCON", "Copies of printed documents will be stored as pdf.");
  DOCINV = StoreBox(this, "Store Invoices", "DOCINV", "Store copies of printed invoices as pdf");
  DOCQUO = StoreBox(this, "Store Quotes", "DOCQUO", "Store copies of printed quotes as pdf");
  DOCCUT = StoreBox(this, "Store Cutting Tickets", "DOCCUT", "Store copies of printed cutting tickets as pdf");
  for (QCheckBox* b : {DOCON, DOCINV, DOCQUO, DOCCUT}) layout->addWidget(b);
  layout->addLayout(SaveCancelRow("Save"));
  // The load comes last because it sets the boxes made above.
  Load();
}

// Each box adds its own bit: storage on, invoices and quotes give 1 + 2 + 8 = 11.
int DOCUMENTSTORAGE::Value() const {
  return (DOCON->isChecked() ? 1 : 0) | (DOCINV->isChecked() ? 2 : 0) | (DOCCUT->isChecked() ? 4 : 0) |
         (DOCQUO->isChecked() ? 8 : 0);
}

void DOCUMENTSTORAGE::Load() {
  SettingsWindow::Load();
  const int stored = static_cast<int>(gcp().fieldGet("DOCUMENTS").number());
  DOCON->setChecked((stored & 1) != 0);
  DOCINV->setChecked((stored & 2) != 0);
  DOCQUO->setChecked((stored & 8) != 0);
  DOCCUT->setChecked((stored & 4) != 0);
  // The comparison value is taken from the boxes, so bits that no box shows do not count as a
  // change.
  loaded_ = Value();
}

// The base save calls this with the record locked. No box is bound, so the base has nothing of its
// own to write here and this is the only write.
bool DOCUMENTSTORAGE::SaveMore() {
  // The four switches replace the column when one of them was changed. What
  // was loaded stays the comparison until the save has committed (the window
  // then closes), so a retry after a failed commit writes them again.
  if (Value() == loaded_) return true;
  // Returning false ends the save before the commit, and the window stays open.
  if (!gcp().fieldPut("DOCUMENTS", static_cast<double>(Value()))) {
    pel2dll::WarningMessage("Unable To Store The Document Storage Settings");
    return false;
  }
  return true;
}

STOCKLEADTIME::STOCKLEADTIME(QObject* owner) : SettingsWindow(owner, {Record::kGcp}) {
  setObjectName("STOCKLEADTIME");
  setWindowTitle("Stock Lead Times");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MakeHeading(this, "Lead Times - Expressed In Weeks - Using Average Weekly Sheet/Unit Usage"));
  auto* grid = new QGridLayout;
  // The row order here is the order on screen, as each row takes the next grid line.
  const SettingRow rows[] = {
      {"Lead Time :", Kind::kDigits, "MSTLEADTIME", Record::kGcp, "STLEADTIME"},
      {"Lead Time Margin :", Kind::kDigits, "MSTMARGIN", Record::kGcp, "STMARGIN"},
      {"Maximum Lead Time :", Kind::kDigits, "MSTMAXIMUM", Record::kGcp, "STMAXIMUM"},
  };
  int row = 0;
  for (const SettingRow& r : rows) MakeRow(*this, *grid, r, row++);
  layout->addLayout(grid);
  layout->addLayout(SaveCancelRow("Save"));
  Load();
}

}  // namespace didodevo
