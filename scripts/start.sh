#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Soakmark and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh desktop
bash scripts/build.sh app
exec build/app/app/soakmark
