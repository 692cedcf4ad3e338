#!/usr/bin/env bash
# Builds the web edition and serves it at http://localhost:8080/ (or the port
# given as the first argument) until Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh web
exec node web/tools/serve.mjs build/web/site --port "${1:-8080}"
