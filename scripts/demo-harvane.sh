#!/usr/bin/env bash
# Starts Harvane against recorded answers: fixture-server serves tests/fixtures/demo on a free local
# port and Harvane sends every request there (MARKET_DATA_BASE_URL). Harvane runs from its own copy in
# build/demo/, so its "数据" folder starts empty and never mixes with a real one.
#
#   scripts/demo-harvane.sh            build (when needed) and run
#   scripts/demo-harvane.sh --no-build run what build/ holds
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
if [ "${1:-}" != "--no-build" ]; then
  cmake -S . -B build -G Ninja >/dev/null
  cmake --build build -j 6 --target Harvane fixture-server
fi
demo=build/demo
rm -rf "$demo"
mkdir -p "$demo"
cp build/bin/Harvane "$demo/"
[ -d build/bin/小工具 ] && cp -r build/bin/小工具 "$demo/"
# The upchina sentiment service has no default host: the demo names a made-up one, answered below.
mkdir -p "$demo/数据"
printf '[服务地址]\r\nUpChinaHost=upchina.demo\r\n' | iconv -f UTF-8 -t GBK >"$demo/数据/通达信配置.ini"

. scripts/fixture-server.sh
echo "fixture-server on 127.0.0.1:$port; Harvane in $demo"
MARKET_DATA_BASE_URL="http://127.0.0.1:$port" "$demo/Harvane"
