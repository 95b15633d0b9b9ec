#pragma once
// Every test program prints its stacks when it dies by a fault or an abort,
// and names the sender of a SIGTERM (tests/support/crash_stack.cpp). These
// let a test of that handler try it.
#include <string>

namespace glass_testing {

// The debugger the handler runs from now on (a path that is none: the
// failing thread's own frames are printed instead).
void SetCrashDebugger(const std::string& path);

// Whether this program's handler takes sig (the sanitizers' own handlers
// keep the signals they take).
bool CrashStacksInstalled(int sig);

}  // namespace glass_testing
