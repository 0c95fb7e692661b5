#!/usr/bin/env bash
# Pennock's idle cost as a running program: CPU seconds and resident memory over one minute of
# 10-second refreshes against the demo answers (fixture-server), under Xvfb.
#
#   scripts/bench-pennock-idle.sh [SECONDS]        default 60
#   PROBE=stalled scripts/bench-pennock-idle.sh    the probe's host accepts the connection and never answers
#                                                  (a relay on 127.0.0.1 in front of the demo answers holds
#                                                  every request for it): each tick's probe waits on the
#                                                  window thread until its request's time-out
# Prints cpu_seconds (user + system over the window), cpu_percent of one core, rss_start_kb, rss_end_kb.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
window=${1:-60}
cmake --build build --target Pennock fixture-server >/dev/null
scratch=$(mktemp -d)
cp build/bin/小工具/Pennock/Pennock "$scratch/"
. scripts/fixture-server.sh
cleanup() {
  [ -n "${pennock:-}" ] && kill "$pennock" 2>/dev/null || true
  kill "$server" 2>/dev/null || true
  [ -n "${relay:-}" ] && kill "$relay" 2>/dev/null || true
  rm -f "$log"
  rm -rf "$scratch"
}
trap cleanup EXIT

base="http://127.0.0.1:$port"
if [ "${PROBE:-}" = stalled ]; then
  relay_log=$(mktemp)
  python3 -u - "$base" "/www.baidu.com" >"$relay_log" 2>/dev/null <<'PY' &
import http.server, socketserver, sys, time, urllib.error, urllib.request
upstream, stalled = sys.argv[1], sys.argv[2]
class Relay(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def relay(self):
        if self.path.startswith(stalled):
            while True:  # accepted, never answered
                time.sleep(3600)
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else None
        request = urllib.request.Request(upstream + self.path, data=body, method=self.command)
        try:
            with urllib.request.urlopen(request, timeout=30) as answer:
                status, data = answer.status, answer.read()
        except urllib.error.HTTPError as error:
            status, data = error.code, error.read()
        self.send_response(status)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)
    do_GET = do_POST = relay
    def log_message(self, *args):
        pass
class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
server = Server(("127.0.0.1", 0), Relay)
print(server.server_address[1], flush=True)
server.serve_forever()
PY
  relay=$!
  for _ in $(seq 50); do
    relay_port=$(head -n 1 "$relay_log" 2>/dev/null | tr -dc '0-9')
    [ -n "$relay_port" ] && break
    sleep 0.1
  done
  rm -f "$relay_log"
  [ -n "${relay_port:-}" ] || { echo "the relay did not start" >&2; exit 1; }
  base="http://127.0.0.1:$relay_port"
fi

ticks() {  # user + system time of the process, in clock ticks
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}
rss() {
  awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"
}

xvfb-run -a -s "-screen 0 1600x1000x24" env MARKET_DATA_BASE_URL="$base" \
  "$scratch/Pennock" >/dev/null 2>&1 &
runner=$!
# The program itself (a child of xvfb-run).
for _ in $(seq 100); do
  pennock=$(pgrep -f -n "^$scratch/Pennock" || true)
  [ -n "$pennock" ] && break
  sleep 0.1
done
[ -n "$pennock" ] || { echo "Pennock did not start" >&2; exit 1; }
sleep 12  # start-up, its first fetches and the first tick (which sets up the web layer)
hz=$(getconf CLK_TCK)
t0=$(ticks "$pennock"); r0=$(rss "$pennock")
sleep "$window"
t1=$(ticks "$pennock"); r1=$(rss "$pennock")
kill "$pennock"
wait "$runner" 2>/dev/null || true
pennock=
awk -v t="$((t1 - t0))" -v hz="$hz" -v w="$window" -v r0="$r0" -v r1="$r1" 'BEGIN {
  printf "cpu_seconds=%.3f cpu_percent=%.3f rss_start_kb=%d rss_end_kb=%d window_s=%d\n", t / hz, 100 * t / hz / w, r0, r1, w }'
