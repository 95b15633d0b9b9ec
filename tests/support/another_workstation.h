#pragma once
// Another workstation's change to one record, made by a process of its own
// (its own locks, its own view of the files), for tests of a save that
// must see what was saved elsewhere since its window loaded the row.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/xbase/table.h"
#include "tests/support/fork_ready.h"

namespace glass_testing {

// Does what to record recno of the table at path under the record's lock,
// then commits and lets go; true when every step went.
inline bool InAnotherProcess(const std::string& path, uint32_t recno, const std::function<bool(xbase::Table&)>& what) {
  ForkReady();
  const pid_t child = ::fork();
  if (child == 0) {
    xbase::Table t;
    const bool done =
        t.open(path).ok() && t.lockRecord(recno) && t.goTo(recno) && what(t) && t.commit().ok() && t.unlock();
    ::_exit(done ? 0 : 1);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Deletes record recno of the table at path as another workstation's list
// does, under the record's lock; true when it went.
inline bool DeletedInAnotherProcess(const std::string& path, uint32_t recno) {
  return InAnotherProcess(path, recno, [](xbase::Table& t) { return t.deleteRecord(); });
}

// The file's bytes, to show that a refused save wrote nothing.
inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace glass_testing
