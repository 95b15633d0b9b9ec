#include "didodevo/orders/windows/order_notes.h"

#include <QVBoxLayout>

#include "helpers/pel2dll/message_sink.h"
#include "peldll/windows/control_binding.h"

namespace didodevo::orders {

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

namespace {
std::string NotesOf(xbase::DataServer& s) {
  const runtime::Value v = s.fieldGet("NOTES");
  return v.isText() ? v.text() : std::string();
}
}  // namespace

void CLIENTNOTES::GetData() {
  changed_ = false;
  if (!server() || server()->eof()) return;
  loaded_ = NotesOf(*server());
  (void)MNOTES->setStoredText(loaded_);
}

bool CLIENTNOTES::CheckHeld(xbase::DataServer& s) {
  if (!changed_) return true;
  const std::string now = NotesOf(s);
  if (now == loaded_) return true;
  pel2dll::WarningMessage(peldll::ChangedElsewhereText("NOTES"));
  loaded_ = now;  // the next save replaces them
  return false;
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
