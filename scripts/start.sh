#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Soakmark and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh desktop
bash scripts/build.sh release
if [ -x build/release/app/soakmark ]; then
  exec build/release/app/soakmark
fi
echo "The calculations are built and tested; the window is not part of this build yet."
