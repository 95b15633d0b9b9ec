#include "peldll/tables/row_lock.h"

#include <chrono>
#include <thread>

namespace peldll {

namespace {
constexpr int kTries = 20;
constexpr auto kPause = std::chrono::milliseconds(50);

// Only a lock held elsewhere is worth another try.
template <class Try>
bool Retry(xbase::Table& table, Try attempt) {
  for (int i = 0; i < kTries; ++i) {
    if (attempt()) return true;
    if (table.status().code() != xbase::Code::kLocked) return false;
    if (i + 1 < kTries) std::this_thread::sleep_for(kPause);
  }
  return false;
}
}  // namespace

bool AppendRow(xbase::Table& table) {
  if (!table.isOpen()) return false;
  return Retry(table, [&] { return table.append(); });
}

bool LockRow(xbase::Table& table) {
  if (!table.isOpen() || table.eof()) return false;
  return Retry(table, [&] { return table.lockRecord(); });
}

bool LockWholeFile(xbase::Table& table) {
  if (!table.isOpen()) return false;
  return Retry(table, [&] { return table.lockFile(); });
}

bool Release(xbase::Table& table) {
  bool ok = table.commit().ok();
  table.unlock();
  return ok;
}

}  // namespace peldll
