#!/usr/bin/env bash
# A date the user typed is read by peldll/windows/typed_date.h alone: a
# date, a blank, or "Not A Date" told with the focus kept. Lists window code
# that makes a date from text (CTOD, Date::Parse) or turns a value that is
# not a date into a blank or today (the isDate() ? ... : Date() idiom, a
# control's value() through DateOf) and fails when there is one; a stored
# column's date is read through didodevo::DateOf.
set -uo pipefail
cd "$(dirname "$0")/.."
hits=$(git grep -n -E '\bCTOD\(|\bDate::Parse\(|isDate\(\) *\?[^;]*: *(runtime::)?Date(\(\)|\{\}|::Today\(\))|DateOf\([A-Za-z_]+(->|\.)value\(\)\)' -- \
  '*/windows/*.cpp' '*/windows/*.h' ':!peldll/windows/typed_date.cpp' |
  grep -v -E ':\s*//')
if [ -n "$hits" ]; then
  echo "Dates read from text or from a control outside peldll/windows/typed_date.h (a non-date must be told, not blanked):"
  echo "$hits"
  exit 1
fi
echo "check-dates: every typed date of the windows is read by the one reader"
