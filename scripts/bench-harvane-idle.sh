#!/usr/bin/env bash
# Harvane's idle cost after use: starts it on the demo answers (fixture-server) under Xvfb, opens the
# mining page's 开盘啦精选 tab, picks the theme cell 09-27 机器人 with the mouse (xdotool) and reads the
# process's CPU time over SECONDS of idle time. The page laid out after a pick rests: a layout that
# never settles keeps a core busy (hundreds of clock ticks over 10 s).
#
#   scripts/bench-harvane-idle.sh [SECONDS]        default 10
#   HARVANE=path/to/Harvane scripts/bench-harvane-idle.sh   another build's program
# Prints ticks_after_pick (user + system clock ticks over the window) and hz; fails when the pick was
# not seen or when the ticks exceed HARVANE_IDLE_MAX_TICKS (default 50, half a second at 100 Hz).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# Runs on the X display (the script calls itself under xvfb-run): the steps and the measurement. The
# designed 1480 x 900 window sits at the top left of a 1600 x 1000 screen without a window manager.
drive() {
  "$scratch/Harvane" >/dev/null 2>&1 &
  harvane=$!
  trap 'kill "$harvane" 2>/dev/null || true' EXIT
  local win
  win=$(timeout 30 xdotool search --sync --onlyvisible --name "^Harvane" | head -n 1)
  [ -n "$win" ] || { echo "Harvane showed no window" >&2; return 1; }
  ticks() { awk '{ print $14 + $15 }' "/proc/$harvane/stat"; }
  click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep "$3"; }
  # The colour of a point of the screen, as "R G B".
  colour() {
    import -window root -crop "1x1+$1+$2" txt:- | sed -n 's/.*srgb(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p'
  }
  sleep 8  # start-up and its loads
  click 134 18 3   # 龙头挖掘
  click 122 63 4   # 开盘啦精选
  click 738 124 5  # 09-27 机器人
  # A picked theme's cells are marked (magenta): the pick happened.
  local r g b
  read -r r g b < <(colour 738 124)
  if [ "${r:-0}" -lt 180 ] || [ "${g:-255}" -gt 80 ] || [ "${b:-0}" -lt 180 ]; then
    echo "the pick was not seen (cell colour ${r:-} ${g:-} ${b:-})" >&2
    return 1
  fi
  local t0 t1
  t0=$(ticks); sleep "$window"; t1=$(ticks)
  local after=$((t1 - t0))
  echo "ticks_after_pick=$after hz=$(getconf CLK_TCK) window_s=$window"
  if [ "$after" -gt "$max" ]; then
    echo "Harvane used $after clock ticks in $window s of idle time after a pick (at most $max)" >&2
    return 1
  fi
}
if [ "${1:-}" = --drive ]; then
  scratch=$2 window=$3 max=$4
  drive
  exit
fi

window=${1:-10}
max=${HARVANE_IDLE_MAX_TICKS:-50}
cmake --build build --target Harvane fixture-server >/dev/null
scratch=$(mktemp -d)
cp "${HARVANE:-build/bin/Harvane}" "$scratch/Harvane"
# The upchina sentiment service has no default host: the demo names a made-up one (as demo-harvane.sh).
mkdir -p "$scratch/数据"
printf '[服务地址]\r\nUpChinaHost=upchina.demo\r\n' | iconv -f UTF-8 -t GBK >"$scratch/数据/通达信配置.ini"
. scripts/fixture-server.sh
cleanup() {
  kill "$server" 2>/dev/null || true
  rm -f "$log"
  rm -rf "$scratch"
}
trap cleanup EXIT

MARKET_DATA_BASE_URL="http://127.0.0.1:$port" xvfb-run -a -s "-screen 0 1600x1000x24" \
  bash "$root/scripts/bench-harvane-idle.sh" --drive "$scratch" "$window" "$max"
