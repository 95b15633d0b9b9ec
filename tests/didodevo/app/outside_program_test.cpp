// The outside program starts by its absolute path with its arguments as
// given: no bare name, no shell.
#include "didodevo/business/outside_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/peldll/app/app_fixture.h"

namespace {

namespace fs = std::filesystem;
using didodevo::StartOutsideProgram;
using didodevo::StartResult;

// Puts a small shell script in a temporary folder and uses it as the outside program, so that the
// test can see which arguments reached it. The refusals are tried first: names without a folder,
// an empty name, an absent file and a file without execute permission. Then the script is started
// with arguments that a shell would split or execute, and what it wrote is compared with them
// letter for letter.
TEST(OutsideProgram, StartsOnlyByItsAbsolutePathWithItsArgumentsAsGiven) {
  apptest::TempFolder folder;
  const std::string script = folder.path() + "scanner";
  const std::string out = folder.path() + "arguments.txt";
  {
    std::ofstream s(script);
    // The script writes under a .part name and renames the file at the end, so arguments.txt
    // appears complete or not at all; the wait below takes its mere existence as the end of the
    // run.
    s << "#!/bin/sh\nprintf '%s\\n' \"$@\" > " << out << ".part && mv " << out << ".part " << out << "\n";
  }
  fs::permissions(script, fs::perms::owner_all);
  // A copy beside the working folder must never be what a bare name starts.
  EXPECT_EQ(StartOutsideProgram("scanner", {}), StartResult::kNotConfigured);
  EXPECT_EQ(StartOutsideProgram("KORBLIN.EXE", {}), StartResult::kNotConfigured);
  EXPECT_EQ(StartOutsideProgram("", {}), StartResult::kNotConfigured);
  EXPECT_EQ(StartOutsideProgram(folder.path() + "missing", {}), StartResult::kNotFound);
  const std::string plain = folder.path() + "plain.txt";
  std::ofstream(plain) << "not a program";
  EXPECT_EQ(StartOutsideProgram(plain, {}), StartResult::kNotFound) << "not executable";

  const std::string pwned = folder.path() + "pwned";
  ASSERT_EQ(StartOutsideProgram(script, {"--poll", "two words", "x; touch " + pwned, "$(touch " + pwned + ")"}),
            StartResult::kStarted);
  // kStarted does not mean finished, so the output is polled up to 500 times at 10 ms, about 5
  // seconds.
  for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(out)) << "the program did not run";
  std::stringstream text;
  text << std::ifstream(out).rdbuf();
  EXPECT_EQ(text.str(), "--poll\ntwo words\nx; touch " + pwned + "\n$(touch " + pwned + ")\n");
  EXPECT_FALSE(fs::exists(pwned)) << "no shell read the arguments";
}

}  // namespace
