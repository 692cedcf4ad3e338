#!/usr/bin/env bash
# The plain rooms (calculations, chart scenes, session) are built and tested
# with Qt out of reach, and none of their programs links a Qt library.
#   bash tests/core_without_qt.sh            builds and tests the `core` preset
#   bash tests/core_without_qt.sh aarch64    the AArch64 preset, run under qemu-user
# Either preset leaves Qt out: neither builds the window nor may find Qt.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-core}
case "$preset" in
  core|aarch64) ;;
  *) echo "Usage: $0 [core|aarch64]" >&2; exit 2 ;;
esac
bash scripts/build.sh "$preset"
ctest --preset "$preset" -j2
status=0
for program in calc/tests/calc_tests chart/tests/chart_tests session/tests/session_tests; do
  program="build/$preset/$program"
  if [ ! -x "$program" ]; then
    echo "not built: $program"
    status=1
  # What the program asks the dynamic loader for, read from the file
  # itself, so that a program of another processor can be checked too.
  elif readelf --dynamic "$program" | grep NEEDED | grep -qi 'libQt'; then
    echo "links Qt: $program"
    status=1
  fi
done
exit $status
