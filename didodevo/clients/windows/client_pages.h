#pragma once
// What the client window's edit pages share: combo boxes of {text, code}
// pairs that store the code in a numeric column, the pairs read from a
// table of the data folder, and the history line a page writes for the
// client it saves.
#include <QComboBox>
#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/value.h"
#include "platform/xbase/data_server.h"

namespace pel3dll {
class ScopedChange;
}

namespace didodevo::clients {

// A combo box over {text, number} pairs (or plain texts, numbered from 1);
// an empty first entry stands for 0.
QComboBox* PairCombo(QWidget* parent, const char* name, const runtime::Array& pairs);
double ComboCode(const QComboBox* box);
// Selects code (the empty entry for a code not offered).
void SetComboCode(QComboBox* box, double code);

// {text, number} pairs of a table of the data folder read whole, in
// natural order; empty when the file is not there.
runtime::Array TablePairs(const std::string& file, std::string_view textColumn, std::string_view codeColumn);

double NumberOf(xbase::DataServer& s, std::string_view column);
std::string TextOf(xbase::DataServer& s, std::string_view column);

// What a page shows once the save of the client window `window` has
// committed (a button that has done its work hidden), never when it was
// refused (CLIENTDETAILS::AfterSave); at once for a page of no client
// window. Nothing written to a table goes here: that is the save's change.
void AfterClientSave(QObject* window, std::function<void()> step);

// The change of the save the record window `window` (the client's, a
// contact's) is running, which a page's write beside the record joins;
// null, told, when none runs: the page's save then refuses.
pel3dll::ScopedChange* ClientSaveChange(QObject* window);

// One system-made line for the client the record stands on, written in the
// save's own change (ClientSaveChange), so that it is on file with the
// record or not at all. False when it could not be written, the save then
// refused and told.
[[nodiscard]] bool ClientHistory(QObject* window, xbase::DataServer& client, const std::string& text);

}  // namespace didodevo::clients
