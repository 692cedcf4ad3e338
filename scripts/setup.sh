#!/usr/bin/env bash
# Installs what Soakmark needs from Debian 12's packages, if anything is
# missing, and generates the locales the tests use.
#   bash scripts/setup.sh desktop   building and running the desktop program
#   bash scripts/setup.sh [all]     everything the test suite uses, the web
#                                   edition's compiler, browsers and npm packages too
# Runs as root, or through sudo when it is available.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-all}
case "$mode" in
  desktop|all) ;;
  *) echo "Usage: $0 [desktop|all]" >&2; exit 2 ;;
esac

desktop=(
  # build: compiler, build tools, Boost's headers, Qt 6 (its CMake files want OpenGL's)
  g++ cmake ninja-build pkg-config libboost-dev qt6-base-dev libgl-dev
  # the icons are rendered from one drawing at build time
  librsvg2-bin
  # fonts that stand in for the design's fonts, metric-compatible where it counts
  fonts-liberation fontconfig
)

everything=(
  "${desktop[@]}"
  # the tests: GoogleTest, and dbus-run-session for the accessibility tests
  libgtest-dev libgmock-dev dbus
  valgrind libbenchmark-dev libx11-dev
  # the accessibility tests switch on Qt's platform accessibility, as a screen reader does
  qt6-base-private-dev
  # fuzzing and sanitizers
  clang libclang-rt-14-dev
  # the calculations on a second processor: AArch64, cross-built, run under qemu-user
  g++-aarch64-linux-gnu qemu-user googletest
  # the package, the menu entry, the metainfo, the icons and the man page
  dpkg-dev file lintian desktop-file-utils appstream man-db
  # tests of the real program in an X server
  xvfb xdotool x11-utils xauth xclip
  # the screen reader's view (AT-SPI on a D-Bus session) and a dark GTK desktop
  at-spi2-core python3-pyatspi qt6-gtk-platformtheme
  # what a blind user hears, from the desktop program and from the web page
  # in Firefox ESR: GNOME's screen reader speaking through speech-dispatcher
  # and espeak-ng (into a null sound device), with a small window manager so
  # that it follows the focus back from a message box
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng metacity
  # a comma locale for the number tests
  locales
  # the schedule's cases worked out apart from the program, at 50 digits
  python3-mpmath
  # the printed page read back as a user would: its text and a picture
  poppler-utils
  # the web edition: the C++ core as WebAssembly, a font subset and its
  # hinting, the icons squeezed, compressed files; binaryen (with emscripten)
  # optimises the linked module once more
  emscripten binaryen fonttools python3-fonttools python3-brotli brotli gzip pngquant zopfli ttfautohint
  # the page tests' three engines; MiniBrowser comes with libwebkit2gtk-4.1-0
  chromium firefox-esr webkit2gtk-driver
  # Firefox formats numbers in the page's default locale only in a language it has
  firefox-esr-l10n-de
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ "$mode" = desktop ]; then packages=("${desktop[@]}"); else packages=("${everything[@]}"); fi
# Node and npm may come from elsewhere than Debian: Debian's are installed only
# when there is none.
if [ "$mode" = all ] && ! command -v node >/dev/null; then packages+=(nodejs); fi
if [ "$mode" = all ] && ! command -v npm >/dev/null; then packages+=(npm); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root apt-get -o DPkg::Lock::Timeout=600 update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}"
fi

[ "$mode" = all ] || exit 0

# The number tests want a comma decimal separator; the page tests start the
# browsers in German and in English.
for locale in de_DE en_US; do
  if ! locale -a 2>/dev/null | grep -qi "^$locale\.utf-\?8$"; then
    echo "Generating the $locale.UTF-8 locale"
    as_root localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
  fi
done

# The page tests' npm packages, exactly as locked. The browsers are Debian's:
# nothing may download one of its own.
if [ ! -d web/node_modules ] || [ web/package-lock.json -nt web/node_modules ]; then
  echo "Installing the web tests' npm packages"
  (cd web && PUPPETEER_SKIP_DOWNLOAD=1 PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
  touch web/node_modules
fi
