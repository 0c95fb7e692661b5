#!/usr/bin/env bash
# Sets up the machine, builds and runs every test.
#   scripts/test.sh          normal build + tests
#   scripts/test.sh --full   also the sanitizer builds (ASan + UBSan, TSan), the Win32 backends under Wine, the fuzzers (60 s each),
#                            a benchmark smoke run and Harvane's idle CPU after a theme pick
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
FULL=0
[ "${1:-}" = "--full" ] && FULL=1
JOBS=$(nproc)

bash scripts/setup.sh

START=0  # SECONDS counts from the start of the script, the set-up included
phase() {  # phase TITLE: prints the title with the minutes and seconds since the start
  printf '== %s (at %dm%02ds)\n' "$1" $(((SECONDS - START) / 60)) $(((SECONDS - START) % 60))
}

build() {  # build DIR [cmake args...]
  local dir=$1; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

phase "layout and format"
python3 scripts/check-layout.py
python3 scripts/check-layout.py --self-test
bash scripts/check-format.sh

phase "build"
build build -DCMAKE_BUILD_TYPE=Release -DHV_WERROR=ON
phase "tests"
(cd build && ctest --output-on-failure -j "$JOBS")
phase "global hot key on X11 (Xvfb, xdotool)"
QT_QPA_PLATFORM=xcb xvfb-run -a build/tests/test_quelline --gtest_filter='*OnX11*' --gtest_brief=1
phase "window placing under a window manager (Xvfb, openbox, xdotool)"
# The kit's window tests that need a real window manager; they wait for openbox to frame a window.
xvfb-run -a -s '-screen 0 1280x720x24' bash -c 'openbox >/dev/null 2>&1 & wm=$!
  QT_QPA_PLATFORM=xcb build/tests/test_kit --gtest_filter="*OnX11*" --gtest_brief=1; rc=$?
  kill "$wm"; exit "$rc"'

if [ "$FULL" = 1 ]; then
  phase "sanitizer build (ASan + UBSan)"
  # Line tables are enough for the sanitizers' stack traces and take a quarter less build time.
  build build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DHV_SANITIZE=ON -DHV_BENCH=OFF \
      -DHV_WERROR=ON
  (cd build-asan && ctest --output-on-failure -j "$JOBS")

  phase "thread sanitizer build (TSan)"
  # Only the test programs without Qt: Qt's own libraries are not instrumented and hand queued calls
  # to the window thread under their own locks, which ThreadSanitizer cannot see, so every hand-off
  # of a worker's rows would be reported.
  tsan_tests=(test_common test_support test_tools)
  cmake -S "$ROOT" -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
      -DHV_TSAN=ON -DHV_BENCH=OFF -DHV_WERROR=ON >/dev/null
  cmake --build build-tsan -j "$JOBS" --target "${tsan_tests[@]}"
  export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
  # The huge-input cases run on one thread and take most of the time under ThreadSanitizer; the
  # other builds run them.
  export GTEST_FILTER='-JsonReader.HugeAnswerParses:Conversions.BadAndHugeInput:TextRoutines.HugeTextIsHandled:RemoveBlankLines.HugeAndPathologicalText'
  # ThreadSanitizer expects its own memory layout; the wider address randomisation of newer kernels
  # can stop it at start ("unexpected memory mapping"), now and then or every time. The tests run
  # with randomisation off wherever the system allows it.
  no_aslr=()
  if setarch "$(uname -m)" -R true 2>/dev/null; then no_aslr=(setarch "$(uname -m)" -R); fi
  (cd build-tsan && "${no_aslr[@]}" ctest --output-on-failure -j "$JOBS" \
      -R "^($(IFS='|'; echo "${tsan_tests[*]}"))\$")
  unset TSAN_OPTIONS GTEST_FILTER

  phase "Win32 backends (mingw-w64, Wine)"
  bash scripts/test-win32.sh

  phase "fuzzers"
  CC=clang CXX=clang++ cmake -S "$ROOT" -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DHV_FUZZ=ON -DHV_BENCH=OFF -DHV_WERROR=ON >/dev/null
  targets=$(cd "$ROOT/fuzz" && ls fuzz_*.cpp 2>/dev/null | sed 's/\.cpp$//' || true)
  if [ -n "$targets" ]; then
    # shellcheck disable=SC2086
    cmake --build build-fuzz -j "$JOBS" --target $targets
    pids=()
    for t in $targets; do
      mkdir -p "build-fuzz/corpus/$t"
      seeds="$ROOT/fuzz/corpus/$t"
      [ -d "$seeds" ] || seeds=""
      (build-fuzz/fuzz/$t -max_total_time=60 -rss_limit_mb=4096 -max_len=65536 \
          "build-fuzz/corpus/$t" $seeds > "build-fuzz/$t.log" 2>&1 \
        && echo "fuzz $t: ok" || { echo "fuzz $t: FAILED"; tail -50 "build-fuzz/$t.log"; exit 1; }) &
      pids+=($!)
    done
    for p in "${pids[@]}"; do wait "$p"; done
  fi

  phase "benchmark smoke run"
  for b in build/bench/bench_*; do
    [ -f "$b" ] && [ -x "$b" ] || continue
    "$b" --benchmark_min_time=0.01 >/dev/null
    echo "bench $(basename "$b"): ran"
  done

  phase "Harvane at rest after a theme pick (Xvfb, xdotool)"
  bash scripts/bench-harvane-idle.sh
fi
phase "all tests passed"
