/*
 * Loads an order's memo into a rich-text editor and writes it back on save, with changed_ carrying
 * from the editor to SaveData whether the user touched the text.
 */
#include "didodevo/orders/order_notes.h"

#include <QVBoxLayout>

namespace orders {

CLIENTNOTES::CLIENTNOTES(QObject* owner, xbase::DataServer* server) : PelDataWindow(owner, server, {}) {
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

void CLIENTNOTES::GetData() {
  changed_ = false;
  if (!server() || server()->eof()) return;
  const runtime::Value v = server()->fieldGet("NOTES");
  (void)MNOTES->setStoredText(v.isText() ? v.text() : std::string());
}

bool CLIENTNOTES::SaveData(xbase::DataServer& s) {
  // Untouched notes count as saved, so the stored memo is not rewritten.
  if (!changed_) return true;
  const std::string stored = MNOTES->storedText();
  const runtime::Value held = s.fieldGet("NOTES");
  // Notes emptied by the user are still written when the field held text, otherwise the old text
  // would stay.
  if (stored.empty() && (!held.isText() || held.text().empty())) return true;
  return s.fieldPut("NOTES", runtime::Value(stored));
}

}  // namespace orders
