# Sourced by the demo and benchmark scripts: starts build/bin/fixture-server on a folder of recorded
# answers and waits for its port.
#
#   source scripts/fixture-server.sh
#   start_fixture_server "$root/tests/fixtures/demo"   # sets $port and $fixture_server (its pid)
#   stop_fixture_server                                 # also run on exit
start_fixture_server() {
  fixture_log=$(mktemp)
  build/bin/fixture-server --root "$1" >"$fixture_log" 2>&1 &
  fixture_server=$!
  trap stop_fixture_server EXIT
  port=
  for _ in $(seq 50); do
    port=$(head -n 1 "$fixture_log" 2>/dev/null | tr -dc '0-9')
    [ -n "$port" ] && break
    sleep 0.1
  done
  if [ -z "$port" ]; then
    echo "fixture-server did not start:" >&2
    cat "$fixture_log" >&2
    exit 1
  fi
}

stop_fixture_server() {
  [ -n "${fixture_server:-}" ] && kill "$fixture_server" 2>/dev/null || true
  [ -n "${fixture_log:-}" ] && rm -f "$fixture_log"
  fixture_server=
}
