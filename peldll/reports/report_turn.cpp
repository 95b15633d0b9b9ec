#include "peldll/reports/report_turn.h"

#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include "helpers/pel2dll/message_sink.h"
#include "peldll/reports/work_table_guard.h"
#include "peldll/tables/work_table_opening.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

struct Turns {
  int depth = 0;
  bool refused = false;
  std::map<std::string, std::unique_ptr<WorkTableGuard>> held;  // by upper-case file name
};
Turns& TheTurns() {
  static Turns turns;
  return turns;
}

// A moment, as a single document waits, so that nobody sits before a
// window that does not answer.
constexpr auto kPause = std::chrono::milliseconds(100);
constexpr int kTries = 20;

bool ReportTable(const std::string& upper) { return upper.rfind("REP", 0) == 0; }

}  // namespace

ReportPrint::ReportPrint() {
  Turns& turns = TheTurns();
  if (turns.depth++ > 0) return;
  turns.refused = false;
  // The document tables keep their own turn; only the report tables are
  // taken here.
  SetWorkTableOpening(
      [](const std::string& fileName) { return !ReportTable(runtime::Upper(fileName)) || TakeReportTurn(fileName); });
}

ReportPrint::~ReportPrint() {
  Turns& turns = TheTurns();
  if (--turns.depth > 0) return;
  SetWorkTableOpening({});
  turns.held.clear();
}

bool ReportPrint::Refused() { return TheTurns().refused; }

bool TakeReportTurn(const std::string& fileName) {
  Turns& turns = TheTurns();
  if (turns.depth == 0) return true;
  const std::string key = runtime::Upper(fileName);
  if (turns.held.count(key)) return true;
  for (int tries = 0; !turns.refused; ++tries) {
    auto guard = std::make_unique<WorkTableGuard>(fileName);
    if (guard->held()) {
      turns.held[key] = std::move(guard);
      return true;
    }
    if (tries >= kTries) break;
    std::this_thread::sleep_for(kPause);
  }
  if (!turns.refused) pel2dll::WarningMessage(kReportTurnRefusedText);
  turns.refused = true;
  return false;
}

}  // namespace peldll
