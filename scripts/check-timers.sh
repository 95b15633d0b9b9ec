#!/usr/bin/env bash
# A timer's tick is work the program begins by itself: each runs as a
# command of its own through gui::CommandTimer or gui::Later
# (platform/gui/command_timer.h). Lists a bare timer, single shot or queued
# call in the program's code, and a worker thread without a command of its
# own, and fails when there is one.
set -uo pipefail
cd "$(dirname "$0")/.."
hits=$(git grep -n -E '\bQTimer\b|\bQBasicTimer\b|\bQChronoTimer\b|\bstartTimer\(|\bQt::QueuedConnection\b' -- \
  'platform/*.cpp' 'platform/*.h' 'peldll/*.cpp' 'peldll/*.h' 'helpers/*.cpp' 'helpers/*.h' 'quillet/*.cpp' \
  'quillet/*.h' 'didodevo/*.cpp' 'didodevo/*.h' 'tools/*.cpp' 'tools/*.h' ':!platform/gui/command_timer.*' |
  grep -v -E ':\s*//|QTimer::timeout')
if [ -n "$hits" ]; then
  echo "Timers or queued calls outside gui::CommandTimer and gui::Later (each tick must begin a command):"
  echo "$hits"
  exit 1
fi
# A worker thread left to run on (detached) outlives the command that began
# it: it asks the door for its own command (xbase::ThreadCommand), never for
# whatever the program's thread runs meanwhile. A pool joined before its
# command goes on reads for that command and needs none.
workers=$(git grep -l -E '\bstd::thread\b' -- 'platform/*.cpp' 'peldll/*.cpp' 'helpers/*.cpp' 'quillet/*.cpp' \
  'didodevo/*.cpp' 'tools/*.cpp' | while read -r file; do
  if grep -q -E '\.detach\(\)' "$file" && ! grep -q 'xbase::ThreadCommand' "$file"; then echo "$file"; fi
done)
if [ -n "$workers" ]; then
  echo "Worker threads left to run without a command of their own (xbase::ThreadCommand):"
  echo "$workers"
  exit 1
fi
echo "check-timers: every timer and worker of the program begins a command"
