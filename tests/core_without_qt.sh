#!/usr/bin/env bash
# The plain rooms (calculations, chart scenes, session) are built and tested
# with Qt out of reach, and none of their programs links a Qt library.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh core
ctest --preset core
status=0
for program in build/core/calc/tests/calc_tests build/core/chart/tests/chart_tests build/core/session/tests/session_tests; do
  if [ ! -x "$program" ]; then
    echo "not built: $program"
    status=1
  elif ldd "$program" | grep -qi 'libQt'; then
    echo "links Qt: $program"
    status=1
  fi
done
exit $status
