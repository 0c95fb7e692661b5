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

log=$(mktemp)
build/bin/fixture-server --root "$root/tests/fixtures/demo" >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 50); do
  port=$(head -n 1 "$log" 2>/dev/null | tr -dc '0-9')
  [ -n "$port" ] && break
  sleep 0.1
done
if [ -z "${port:-}" ]; then
  echo "fixture-server did not start:" >&2
  cat "$log" >&2
  exit 1
fi
echo "fixture-server on 127.0.0.1:$port; Harvane in $demo"
MARKET_DATA_BASE_URL="http://127.0.0.1:$port" "$demo/Harvane"
