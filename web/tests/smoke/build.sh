#!/usr/bin/env bash
# Builds the toolchain smoke page into build/web/smoke/site/ with Debian's em++.
#   bash web/tests/smoke/build.sh           the page, with the flags the site uses
#   bash web/tests/smoke/build.sh --sizes   also every variant tried, with gzip -9 sizes
# SMOKE_EMFLAGS='-Os -fexceptions' replaces the optimisation and exception
# flags of the page, to try a variant in the browsers. The default is the
# smallest variant that passes in all three engines: native WebAssembly
# exceptions, link-time optimisation and the small allocator.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
out="$root/build/web/smoke"
mkdir -p "$out/include"

# Debian's emscripten finds acorn and its other Node modules there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Boost is header-only here: give em++ the headers alone, never the host's /usr/include.
ln -sfn /usr/include/boost "$out/include/boost"

# The flags the page runs with under its Content-Security-Policy (no 'unsafe-eval'):
# embind makes no Function() with DYNAMIC_EXECUTION=0, and the module is an ES
# module that finds its .wasm next to itself.
common=(-std=c++20 -isystem "$out/include" --bind
        -sMODULARIZE -sEXPORT_ES6 -sENVIRONMENT=web -sFILESYSTEM=0 -sDYNAMIC_EXECUTION=0)
# shellcheck disable=SC2206  # the flags are split on purpose
chosen=(${SMOKE_EMFLAGS:--Oz -fwasm-exceptions -flto -sMALLOC=emmalloc})

build() {  # build DIR FLAGS...
  local dir=$1; shift
  mkdir -p "$dir"
  em++ "${common[@]}" "$@" "$here/smoke.cpp" -o "$dir/smoke.js"
}

if [ "${1:-}" = --sizes ]; then
  printf '%-72s %10s %10s %12s\n' variant 'wasm gz' 'js gz' 'new Function'
  while IFS='|' read -r name flags; do
    dir="$out/variants/$name"
    mkdir -p "$dir"
    # shellcheck disable=SC2086  # the flags are split on purpose
    if build "$dir" $flags >"$dir.log" 2>&1; then
      printf '%-72s %10d %10d %12d\n' "$name: $flags" \
        "$(gzip -9c "$dir/smoke.wasm" | wc -c)" "$(gzip -9c "$dir/smoke.js" | wc -c)" \
        "$(grep -o 'new Function' "$dir/smoke.js" | grep -c . || true)"
    else
      printf '%-72s failed: %s\n' "$name: $flags" "$(grep -m1 -i error "$dir.log" || tail -1 "$dir.log")"
    fi
  done <<'VARIANTS'
oz-exceptions|-Oz -fexceptions
oz-exceptions-dynamic-execution|-Oz -fexceptions -sDYNAMIC_EXECUTION=1
os-exceptions|-Os -fexceptions
oz-no-catching|-Oz
oz-wasm-exceptions|-Oz -fwasm-exceptions
oz-exceptions-emmalloc|-Oz -fexceptions -sMALLOC=emmalloc
oz-exceptions-closure|-Oz -fexceptions --closure 1
oz-exceptions-flto|-Oz -fexceptions -flto
oz-wasm-exceptions-flto|-Oz -fwasm-exceptions -flto
oz-wasm-exceptions-flto-emmalloc|-Oz -fwasm-exceptions -flto -sMALLOC=emmalloc
os-wasm-exceptions-flto-emmalloc|-Os -fwasm-exceptions -flto -sMALLOC=emmalloc
VARIANTS
fi

build "$out/site" "${chosen[@]}"
cp "$here/index.html" "$here/smoke-page.mjs" "$here/smoke.css" "$out/site/"
echo "Built $out/site"
