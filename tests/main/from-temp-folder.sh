#!/usr/bin/env bash
# Runs cases of the program's tests from a copy of the test program and of the
# program in a fresh folder under $TMPDIR, so that a build or a checkout in the
# temp folder stays tested: such a program runs as itself, not as a download.
#   from-temp-folder.sh <test program> <program> <gtest filter> [runner...]
# The runner (the Xvfb fixture's "xvfb.sh run <state>") is put before the copy.
set -euo pipefail
test_program=$1
program=$2
filter=$3
shift 3
copy=$(mktemp -d "${TMPDIR:-/tmp}/zt_from_temp_XXXXXX")
trap 'rm -rf "$copy"' EXIT
# A hard link where the build shares the temp folder's file system: only the
# path the programs are started by matters.
for file in "$test_program" "$program"; do
  ln "$file" "$copy/" 2>/dev/null || cp "$file" "$copy/"
done
ZT_PROGRAM="$copy/$(basename "$program")" "$@" "$copy/$(basename "$test_program")" --gtest_filter="$filter"
