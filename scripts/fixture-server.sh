# Sourced by the demo scripts: starts build/bin/fixture-server on a free local port serving
# tests/fixtures/demo, sets $port, and stops the server when the calling script ends.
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
