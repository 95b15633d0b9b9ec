// Every test program fails the running test when a window's save commits
// the record the window loaded without handing its RecordEdit or
// ScopedChange the row it loaded (helpers/pel3dll/loaded_row.h): such a
// save would write over what another workstation saved meanwhile.
#include <gtest/gtest.h>

#include <string>

#include "helpers/pel3dll/loaded_row.h"

namespace {

class LoadedRowCheck : public ::testing::Environment {
 public:
  void SetUp() override {
    (void)pel3dll::SetUnloadedSaveCheck([](const std::string& path, uint32_t rec) {
      ADD_FAILURE() << "A window's save committed record " << rec << " of " << path
                    << " without the row the window loaded (loadedAs)";
    });
  }
  void TearDown() override { (void)pel3dll::SetUnloadedSaveCheck({}); }
};

::testing::Environment* const kLoadedRowCheck = ::testing::AddGlobalTestEnvironment(new LoadedRowCheck);

}  // namespace
