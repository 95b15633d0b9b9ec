/*
 * Shared helpers for the client pages: lists whose entries carry a numeric code, field reads that
 * turn an unexpected type into 0 or empty text, and history lines written as part of a save.
 * ClientHistory takes its change from the window's running save, so it has to be called while that
 * save is in progress.
 */
#include "didodevo/clients/windows/client_pages.h"

#include "didodevo/business/client_history.h"
#include "didodevo/clients/windows/client_details.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/windows/tab_data_window.h"
#include "peldll/windows/control_binding.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace didodevo::clients {

QComboBox* PairCombo(QWidget* parent, const char* name, const runtime::Array& pairs) {
  return peldll::CodeTableCombo(parent, name, pairs, true);
}

double ComboCode(const QComboBox* box) { return box->currentIndex() < 0 ? 0 : box->currentData().toDouble(); }

// A code not in the list selects the first entry. An empty list stays without a selection, which
// ComboCode reads as 0.
void SetComboCode(QComboBox* box, double code) {
  const int i = box->findData(code);
  box->setCurrentIndex(i < 0 ? 0 : i);
}

// Each pair is text first, then code. A table that cannot be opened or lacks either column gives
// an empty list, just as an empty table does.
runtime::Array TablePairs(const std::string& file, std::string_view textColumn, std::string_view codeColumn) {
  runtime::Array pairs;
  xbase::Table t;
  if (!t.open(pel3dll::SetDataPath() + file).ok()) return pairs;
  if (t.fieldPos(textColumn) == 0 || t.fieldPos(codeColumn) == 0) return pairs;
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
    if (t.deleted()) continue;
    pairs.push_back(runtime::Value(runtime::Array{t.fieldGet(textColumn), t.fieldGet(codeColumn)}));
  }
  return pairs;
}

double NumberOf(xbase::DataServer& s, std::string_view column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

std::string TextOf(xbase::DataServer& s, std::string_view column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isText() ? runtime::Trim(v.text()) : std::string();
}

// For a CLIENTDETAILS window the step is handed over and that window decides when it runs; for any
// other object, or null, it runs before this returns.
void AfterClientSave(QObject* window, std::function<void()> step) {
  if (auto* details = qobject_cast<CLIENTDETAILS*>(window)) {
    details->AfterSave(std::move(step));
  } else {
    step();
  }
}

// Null either when the window is not a TabDataWindow or when it has no save running; both cases
// show the warning.
pel3dll::ScopedChange* ClientSaveChange(QObject* window) {
  auto* tabs = qobject_cast<peldll::TabDataWindow*>(window);
  pel3dll::ScopedChange* change = tabs != nullptr ? tabs->savingChange() : nullptr;
  // No save to write it with: the page's save refuses.
  if (change == nullptr) pel2dll::WarningMessage("Client History Not Written - Nothing Saved");
  return change;
}

bool ClientHistory(QObject* window, xbase::DataServer& client, const std::string& text) {
  pel3dll::ScopedChange* change = ClientSaveChange(window);
  if (change == nullptr) return false;  // told
  // The client's number as the save leaves it (a new client's drawn now).
  didodevo::HistoryEntry line;
  line.clientRef = NumberOf(client, "CLIENTREF");
  line.text = text;
  line.logical = true;
  return didodevo::HISTORYSAVEARRAY(line, *change);
}

}  // namespace didodevo::clients
