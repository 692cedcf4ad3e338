#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs the whole
# test suite: the program's tests, the web edition
# in three browser engines, under Lighthouse and through a screen reader, the
# package with the desktop's own tools, the whole program and its tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer, the plain core
# without Qt, built for AArch64 and run under qemu-user, and a bounded
# fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each stage says how long the one before it took, and the whole run so far.
started=$SECONDS
stage_started=$SECONDS
stage() {
  echo "-- $(( SECONDS - stage_started )) s for that stage, $(( SECONDS - started )) s in all"
  stage_started=$SECONDS
  echo "== $1"
}
trap 'echo "-- $(( SECONDS - stage_started )) s for the last stage, $(( SECONDS - started )) s in all"' EXIT

echo "== Setting up the machine"
bash scripts/setup.sh

stage "Program and tests"
bash scripts/build.sh release
ctest --preset release

stage "The web edition: its core's bindings, its server, the page in Chromium, Firefox ESR and WebKitGTK, Lighthouse"
bash scripts/build.sh web
node --test web/tests/core/bindings.mjs web/tests/server.mjs web/tests/minify.mjs
node web/tests/run.mjs --engine all
node web/tests/lighthouse.mjs

stage "The web page heard through GNOME's screen reader, Orca, in Firefox ESR"
dbus-run-session -- /usr/bin/python3 web/tests/orca/orca_test.py build/web/site

stage "The Debian package: lintian, menu entry, metainfo, icons, man page; install, start, remove"
bash scripts/package.sh
bash tests/package_test.sh

stage "The whole program and its tests under AddressSanitizer and UndefinedBehaviorSanitizer"
bash scripts/build.sh sanitize
ctest --preset sanitize

# Built for another processor, with Qt out of reach: the plain rooms alone.
stage "The calculations, chart scenes and session alone, with Qt out of reach, on AArch64 (cross-built, under qemu-user), where long double is not the 80-bit format"
bash tests/core_without_qt.sh aarch64

stage "Fuzzing the number rules"
bash scripts/build.sh fuzz
bash scripts/fuzz.sh "${SOAKMARK_FUZZ_SECONDS:-60}"
