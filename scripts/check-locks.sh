#!/usr/bin/env bash
# Business code takes no lock by hand: one record changes in a RecordEdit,
# several in one ScopedChange. Lists any call under didodevo/ that locks or
# releases by itself and fails when there is one.
set -uo pipefail
cd "$(dirname "$0")/.."
hits=$(git grep -n -E '\b(Web)?(RecLock(S|NS)?|AddRec(S|NS)?|FileLock(S|NS)?|DbRelease)\(|\b(TryLock|AppendRow|LockRow|LockWholeFile|ReleaseRow)\(|(\.|->)(lockRecord|lockFile|unlock|unlockRecord|unlockAll)\(|peldll::Release\(' -- 'didodevo/*.cpp' 'didodevo/*.h' | grep -v ':\s*//')
if [ -n "$hits" ]; then
  echo "Locks taken or released by hand in business code (use RecordEdit or ScopedChange):"
  echo "$hits"
  exit 1
fi
echo "check-locks: no hand locks under didodevo/"
