#!/usr/bin/env bash
# Checks that every tracked C++ file is formatted as .clang-format says; names the files that are not.
# To format them: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
count=$(git ls-files '*.cpp' '*.h' | wc -l)
# Files go in batches (clang-format is slow to start); a batch that fails is looked at file by file.
check='clang-format --dry-run --Werror "$@" >/dev/null 2>&1 ||
  for f; do clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done'
bad=$(git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -n 25 sh -c "$check" _ | sort)
if [ -n "$bad" ]; then
  printf 'format: %s differs from .clang-format\n' $bad
  echo "format: $(printf '%s\n' $bad | wc -l) of $count file(s) differ (git ls-files '*.cpp' '*.h' | xargs clang-format -i)"
  exit 1
fi
echo "format: $count files follow .clang-format"
