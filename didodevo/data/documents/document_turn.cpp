#include "didodevo/data/documents/document_turn.h"

#include <chrono>
#include <memory>
#include <thread>

#include "didodevo/data/documents/oecut.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/reports/work_table_guard.h"

namespace didodevo::documents {

namespace {

// The process's hold of the turn and how many prints share it.
struct Hold {
  std::unique_ptr<peldll::WorkTableGuard> guard;
  int depth = 0;
};
Hold& TheHold() {
  static Hold hold;
  return hold;
}

constexpr auto kPause = std::chrono::milliseconds(100);
constexpr int kRunTries = 600;         // a minute of pauses
constexpr int kOneDocumentTries = 20;  // two seconds

}  // namespace

DocumentTurn::DocumentTurn(const Waiting& waiting, TurnWait untold) {
  Hold& hold = TheHold();
  if (hold.depth > 0) {
    ++hold.depth;
    held_ = true;
    return;
  }
  const int untoldTries = untold == TurnWait::kRun ? kRunTries : kOneDocumentTries;
  const std::string file(OECUT::Description().file);
  for (int tries = 0;; ++tries) {
    auto guard = std::make_unique<peldll::WorkTableGuard>(file);
    if (guard->held()) {
      hold.guard = std::move(guard);
      hold.depth = 1;
      held_ = true;
      return;
    }
    if (waiting ? !waiting(kDocumentTurnWaitText) : tries >= untoldTries) break;
    std::this_thread::sleep_for(kPause);
  }
  pel2dll::WarningMessage(kDocumentTurnRefusedText);
}

DocumentTurn::~DocumentTurn() {
  if (!held_) return;
  Hold& hold = TheHold();
  if (--hold.depth == 0) hold.guard.reset();
}

}  // namespace didodevo::documents
