#include "didodevo/data/documents/document_turn.h"

#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include "didodevo/data/documents/label.h"
#include "didodevo/data/documents/oecut.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "peldll/reports/work_table_guard.h"

namespace didodevo::documents {

namespace {

// The process's hold of a table's turn and how many prints share it.
struct Hold {
  std::unique_ptr<peldll::WorkTableGuard> guard;
  int depth = 0;
};
Hold& TheHold(const std::string& file) {
  static std::map<std::string, Hold> holds;
  return holds[file];
}

constexpr auto kPause = std::chrono::milliseconds(100);
constexpr int kRunTries = 600;         // a minute of pauses
constexpr int kOneDocumentTries = 20;  // two seconds

}  // namespace

WorkTableTurn::WorkTableTurn(const std::string& file, Texts texts, const Waiting& waiting, TurnWait untold)
    : WorkTableTurn(std::string(), file, texts, waiting, untold) {}

WorkTableTurn::WorkTableTurn(const std::string& folder, const std::string& file, Texts texts, const Waiting& waiting,
                             TurnWait untold)
    : folder_(folder), file_(file) {
  Hold& hold = TheHold(folder_ + "|" + file_);
  if (hold.depth > 0) {
    ++hold.depth;
    held_ = true;
    return;
  }
  const int untoldTries = untold == TurnWait::kRun ? kRunTries : kOneDocumentTries;
  for (int tries = 0;; ++tries) {
    auto guard = folder_.empty() ? std::make_unique<peldll::WorkTableGuard>(file_)
                                 : std::make_unique<peldll::WorkTableGuard>(folder_, file_);
    if (guard->held()) {
      hold.guard = std::move(guard);
      hold.depth = 1;
      held_ = true;
      return;
    }
    if (waiting ? !waiting(texts.waiting) : tries >= untoldTries) break;
    std::this_thread::sleep_for(kPause);
  }
  pel2dll::WarningMessage(texts.refused);
}

WorkTableTurn::~WorkTableTurn() {
  if (!held_) return;
  Hold& hold = TheHold(folder_ + "|" + file_);
  if (--hold.depth == 0) hold.guard.reset();
}

DocumentTurn::DocumentTurn(const Waiting& waiting, TurnWait untold)
    : WorkTableTurn(std::string(OECUT::Description().file), {kDocumentTurnWaitText, kDocumentTurnRefusedText}, waiting,
                    untold) {}

InvoicingTurn::InvoicingTurn(const Waiting& waiting, TurnWait untold)
    : WorkTableTurn(os::WithSeparator(runtime::AllTrim(pel3dll::SetDataPath())), "INVOICE.USE",
                    {kDocumentTurnWaitText, kDocumentTurnRefusedText}, waiting, untold) {}

LabelTurn::LabelTurn()
    : WorkTableTurn(std::string(LABEL::Description().file), {kLabelTurnWaitText, kLabelTurnRefusedText}, {},
                    TurnWait::kOneDocument) {}

}  // namespace didodevo::documents
