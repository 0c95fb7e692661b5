#!/usr/bin/env bash
# Starts Pennock against recorded answers: fixture-server serves tests/fixtures/demo on a free local
# port and Pennock sends every request there (MARKET_DATA_BASE_URL), its reachability probe included.
# Pennock runs from its own copy in build/demo-pennock/, so its 设置.ini starts absent and never mixes
# with a real one.
#
#   scripts/demo-pennock.sh            build (when needed) and run
#   scripts/demo-pennock.sh --no-build run what build/ holds
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
if [ "${1:-}" != "--no-build" ]; then
  cmake -S . -B build -G Ninja >/dev/null
  cmake --build build -j 6 --target Pennock fixture-server
fi
demo=build/demo-pennock
rm -rf "$demo"
mkdir -p "$demo"
cp build/bin/小工具/Pennock/Pennock "$demo/"

. scripts/fixture-server.sh
echo "fixture-server on 127.0.0.1:$port; Pennock in $demo"
MARKET_DATA_BASE_URL="http://127.0.0.1:$port" "$demo/Pennock"
