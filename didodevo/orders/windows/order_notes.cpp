/*
 * Loads an order's notes into an editor and writes them back only after an edit. GetData lowers
 * the changed flag, the editor's signal raises it, and SaveData returns early while it is down.
 */
#include "didodevo/orders/windows/order_notes.h"

#include <QVBoxLayout>

#include "helpers/pel2dll/message_sink.h"
#include "peldll/windows/control_binding.h"

namespace didodevo::orders {

CLIENTNOTES::CLIENTNOTES(peldll::PageOf page) : PelDataWindow(page) {
  setObjectName("CLIENTNOTES");
  auto* box = new QVBoxLayout(this);
  MNOTES = new richtext::NotesEditor(this);
  MNOTES->setObjectName("MNOTES");
  box->addWidget(MNOTES);
  connect(MNOTES, &richtext::NotesEditor::changed, this, [this] {
    changed_ = true;
    EditChange(MNOTES);
  });
  PostInit();
}

namespace {
std::string NotesOf(xbase::DataServer& s) {
  const runtime::Value v = s.fieldGet("NOTES");
  return v.isText() ? v.text() : std::string();
}
}  // namespace

void CLIENTNOTES::GetData() {
  // The flag drops before the record check, so a page left without a record has no edit pending.
  changed_ = false;
  if (!server() || server()->eof()) return;
  loaded_ = NotesOf(*server());
  loadedRow().take(*server());
  (void)MNOTES->setStoredText(loaded_);
}

// A row other than the page's own takes its NOTES value from the page's loaded row, so a
// comparison starts from the text the editor was given.
void CLIENTNOTES::AdoptLoaded(pel3dll::LoadedRow& row, xbase::DataServer& s) const {
  PelDataWindow::AdoptLoaded(row, s);
  // Notes saved elsewhere meanwhile are told by the save, not overwritten.
  if (&row != &loadedRow()) row.adopt(loadedRow(), s.fieldPos("NOTES"));
}

bool CLIENTNOTES::SaveData(xbase::DataServer& s) {
  if (!changed_) return true;
  const std::string stored = MNOTES->storedText();
  if (stored.empty() && NotesOf(s).empty()) return true;
  if (!s.fieldPut("NOTES", runtime::Value(stored))) return false;
  loaded_ = stored;
  return true;
}

}  // namespace didodevo::orders
