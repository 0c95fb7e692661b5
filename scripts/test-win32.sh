#!/usr/bin/env bash
# Cross-builds the Win32 backends with mingw-w64 (cmake/win32_backends.cmake) and runs their tests
# under Wine on a virtual display. Fails, saying why, when the cross compiler or Wine cannot run.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=$(nproc)

for tool in x86_64-w64-mingw32-g++-posix wine xvfb-run; do
  if ! command -v "$tool" >/dev/null; then
    echo "win32: $tool is missing (scripts/setup.sh installs it)"
    exit 1
  fi
done

cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DHV_WIN32_BACKENDS=ON \
    -DCMAKE_BUILD_TYPE=Release -DHV_WERROR=ON >/dev/null
cmake --build build-win32 -j "$JOBS"

# A prefix of its own beside the build; no Mono or Gecko prompts; Wine's own chatter off.
export WINEPREFIX="$PWD/build-win32/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
log=build-win32/test_win32_backends.log
status=0
timeout 300 xvfb-run -a wine build-win32/test_win32_backends.exe --gtest_brief=1 >"$log" 2>&1 || status=$?
grep -v -e '^X connection to' -e 'syswow64' -e "configuration in" -e "created the configuration" "$log" || true
if [ "$status" -ne 0 ] || ! grep -q '^\[  PASSED  \]' "$log"; then
  if ! grep -q '^\[==========\]' "$log"; then
    echo "win32: Wine did not run the test program (exit status $status); see $log"
  else
    echo "win32: the Win32 backend tests failed (exit status $status)"
  fi
  exit 1
fi
