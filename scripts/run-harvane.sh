#!/usr/bin/env bash
# Sets up the machine, builds and starts Harvane.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
if [ ! -x build/bin/Harvane ]; then
  echo "Harvane is not built yet: the program entry and main window come with a later change."
  exit 1
fi
exec build/bin/Harvane
