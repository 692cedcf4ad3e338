#!/usr/bin/env bash
# Builds the web edition into build/web/site/: the C++ core as WebAssembly
# (Debian's em++, embind), the page, its fonts cut to the glyphs it uses, its
# icons and manifest, and the service worker that keeps it all offline.
# Any static host can serve the folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build/web"
site="$out/site"
work="$out/work"
mkdir -p "$work"
rm -rf "$site"
mkdir -p "$site"

# The core: the plain rooms and the bindings, compiled from the same CMake
# lists as the desktop's (the web preset: Debian's emscripten, embind). CMake
# rebuilds only what changed.
(cd "$root" && cmake --preset web >/dev/null && cmake --build --preset web -j2 --target soakmark_web soakmark_site_tools)
core="$out/core/web"
cp "$core/soakmark.js" "$core/soakmark.wasm" "$site/"
# binaryen's -Oz once more over the linked module: emscripten's last pass
# only shortens the names of its imports and exports, and what that leaves
# dead or small then goes (0.2 kB compressed). The symbol map beside the
# build's own copy names that copy's functions (bench/web/wasm_costs.mjs).
wasm-opt -Oz --mvp-features --enable-exception-handling "$site/soakmark.wasm" -o "$site/soakmark.wasm"

# The page, its scripts and style sheet without their comments and layout.
cp "$root"/web/site/*.html "$root"/web/site/*.css "$root"/web/site/*.mjs "$site/"
node "$root/web/tools/minify.mjs" "$site"/*.mjs "$site"/*.css
# The window itself, written from the core's design into the page's markup
# and its places into the style sheet: the first paint needs no script.
node "$root/web/tools/markup.mjs" "$site"

# Liberation Sans stands in for the design's fonts, as on the desktop. The
# page uses a system's own Arial or Liberation Sans (the same metrics) and
# fetches these only where neither exists: cut to the characters the program
# itself writes (ASCII, the ellipsis, the spaces and quotes that regional
# settings use to group digits, the minus sign); anything else a user types
# falls back to the system's fonts. The bold face is hinted: without hints
# WebKit rounds every advance up to a whole pixel and the bold captions,
# which fill the design's boxes, no longer fit. Its own hints are two thirds
# of its bytes; ttfautohint's give WebKit the same advances (every bold text
# of the window measured alike at the design's and the one column's sizes)
# in about half of them. The regular face's texts have room to spare, and it
# goes unhinted.
fonts=/usr/share/fonts/truetype/liberation
# The tools stamp a font with the time they write it, which changes its
# compressed bytes from one build to the next: they stamp it with the
# installed fonts' own date instead, so that a build gives the same bytes.
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(stat -c %Y "$fonts/LiberationSans-Regular.ttf")}"
unicodes="U+0020-007E,U+00A0,U+00B0,U+00D7,U+2009,U+2013,U+2014,U+2018,U+2019,U+201C,U+201D,U+2026,U+202F,U+2212"
pyftsubset "$fonts/LiberationSans-Regular.ttf" --unicodes="$unicodes" --flavor=woff2 --layout-features='kern' \
  --no-hinting --output-file="$site/liberation-sans-regular.woff2"
pyftsubset "$fonts/LiberationSans-Bold.ttf" --unicodes="$unicodes" --layout-features='kern' \
  --no-hinting --output-file="$work/liberation-sans-bold.ttf"
ttfautohint --no-info "$work/liberation-sans-bold.ttf" "$work/liberation-sans-bold-hinted.ttf"
pyftsubset "$work/liberation-sans-bold-hinted.ttf" --unicodes='*' --flavor=woff2 --layout-features='kern' \
  --output-file="$site/liberation-sans-bold.woff2"
cp /usr/share/doc/fonts-liberation/copyright "$site/liberation-fonts-licence.txt" 2>/dev/null ||
  cp "$root/web/site/liberation-fonts-licence.txt" "$site/"

# The icons, from the program's own drawing.
for size in 192 512; do
  rsvg-convert -w "$size" -h "$size" "$root/data/soakmark.svg" -o "$site/icon-$size.png"
done
cp "$root/data/soakmark.svg" "$site/icon.svg"
node "$root/web/tools/minify.mjs" "$site/icon.svg"
# The maskable icon keeps the drawing inside the middle 80 %, on the teal.
python3 "$root/web/tools/maskable_icon.py" "$root/data/soakmark.svg" "$work/maskable.svg"
rsvg-convert -w 512 -h 512 "$work/maskable.svg" -o "$site/icon-maskable-512.png"
# So does the apple-touch-icon: a phone that puts it on its home screen rounds
# its corners itself and fills what is transparent with black.
rsvg-convert -w 180 -h 180 "$work/maskable.svg" -o "$site/apple-touch-icon.png"
# A palette of at most 256 colours is all the drawing needs: a third of the
# bytes. Without dithering the gradients stay smooth bands of few colours,
# which compress a fifth smaller again and look the same. Zopfli's deflate
# then takes a tenth off the best of optipng's.
for icon in "$site"/icon-*.png "$site/apple-touch-icon.png"; do
  pngquant --force --quality 65-95 --nofs --speed 1 --strip --output "$icon" "$icon"
  zopflipng -y -m --lossy_transparent "$icon" "$work/icon.png" >/dev/null
  mv "$work/icon.png" "$icon"
done
cp "$root/web/site/manifest.webmanifest" "$site/"
node "$root/web/tools/minify.mjs" "$site/manifest.webmanifest"

cp "$root/web/site/sw.js" "$work/sw.js"
node "$root/web/tools/minify.mjs" "$work/sw.js"
# The service worker caches every file of this version under a name made of
# their contents, so a new site replaces the old one whole.
(cd "$site" && find . -type f ! -name sw.js | sed 's|^\./||' | sort) > "$work/files"
version=$(cd "$site" && xargs sha256sum < "$work/files" | sha256sum | cut -c1-16)
# Its first line, written here: the version and the list of the files.
{
  printf "const VERSION='%s';const FILES=[\"./\"" "$version"
  sed 's|.*|,"./&"|' "$work/files" | tr -d '\n'
  echo "];"
  cat "$work/sw.js"
} > "$site/sw.js"
echo "Built $site (version $version)"
