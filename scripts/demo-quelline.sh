#!/usr/bin/env bash
# Starts Quelline against recorded answers: fixture-server serves tests/fixtures/demo on a free local
# port and Quelline sends every request there (MARKET_DATA_BASE_URL). Quelline runs from its own copy in
# build/demo-quelline/, so its settings and hot-data files start empty and never mix with real ones.
#
#   scripts/demo-quelline.sh                 build (when needed) and run
#   scripts/demo-quelline.sh --no-build      run what build/ holds
#   scripts/demo-quelline.sh [--no-build] --measure SECONDS
#        run for SECONDS (under X, e.g. xvfb-run -a), then print the CPU time the program used, its
#        memory, and end it: the idle cost of the 2-second poll with unchanged answers
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=1
measure=""
while [ $# -gt 0 ]; do
  case "$1" in
    --no-build) build=0 ;;
    --measure) measure=$2; shift ;;
  esac
  shift
done
if [ "$build" = 1 ]; then
  cmake -S . -B build -G Ninja >/dev/null
  cmake --build build -j 6 --target Quelline fixture-server
fi
demo=build/demo-quelline
rm -rf "$demo"
mkdir -p "$demo"
cp build/bin/小工具/Quelline/Quelline "$demo/"
# Every kind of alert ticked, so the demo feed's plate and stock alerts all show.
printf '%s\r\n' '[Quelline]' '异动提醒=真' '个股异动=真' '封涨停=真' '逼近跌停=真' '大幅拉升=真' \
  '[板块监控]' '单选框=真' '[基本设置]' '热点=真' '题材理由=真' '融资=真' '朗读=真' '热键=真' '热键内容=Q键' \
  | iconv -f UTF-8 -t GBK > "$demo/配置.ini"
# Hot data as a previous run would have left it (labels are shown from the file found at start).
cp tests/fixtures/quelline/demo_codes.txt "$demo/股票代码.txt"
cp tests/fixtures/quelline/demo_labels.txt "$demo/个股标签.txt"

. scripts/fixture-server.sh
echo "fixture-server on 127.0.0.1:$port; Quelline in $demo"
if [ -z "$measure" ]; then
  MARKET_DATA_BASE_URL="http://127.0.0.1:$port" "$demo/Quelline"
  exit 0
fi
MARKET_DATA_BASE_URL="http://127.0.0.1:$port" "$demo/Quelline" &
program=$!
sleep 2  # start-up and the first poll
read -r -a start < "/proc/$program/stat"
rss_start=$(awk '/VmRSS/ {print $2}' "/proc/$program/status")
sleep "$measure"
read -r -a end < "/proc/$program/stat"
rss_end=$(awk '/VmRSS/ {print $2}' "/proc/$program/status")
kill "$program"
wait "$program" 2>/dev/null || true
ticks=$(getconf CLK_TCK)
# Fields 14 and 15 of /proc/PID/stat: user and system time in clock ticks.
cpu=$(( (end[13] + end[14]) - (start[13] + start[14]) ))
awk -v c="$cpu" -v t="$ticks" -v s="$measure" -v r0="$rss_start" -v r1="$rss_end" 'BEGIN {
  printf "CPU over %d s: %.2f s (%.2f%% of one core); memory %d KiB -> %d KiB\n", s, c / t, 100 * c / t / s, r0, r1 }'
