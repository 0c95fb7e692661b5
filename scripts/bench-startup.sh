#!/usr/bin/env bash
# Harvane's start-up against the demo answers: seconds to the main window and to the start-up workers'
# last write, peak memory, and a clean close (exit code 0, nothing written at exit). Runs under Xvfb.
#
#   scripts/bench-startup.sh [RUNS]                      release build in build/
#   HARVANE=build-asan/bin/Harvane scripts/bench-startup.sh --stall
#                                                       close while every worker still waits (ASan build)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=5
extra=()
for a in "$@"; do
  case "$a" in
    --stall) extra+=(--stall) ;;
    *) runs=$a ;;
  esac
done
cmake --build build --target Harvane fixture-server >/dev/null
exec xvfb-run -a -s "-screen 0 1600x1000x24" python3 scripts/harvane_startup.py \
  --binary "${HARVANE:-build/bin/Harvane}" --runs "$runs" "${extra[@]}"
