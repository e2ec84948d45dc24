#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need. Idempotent: it asks
# dpkg what is missing and only then runs apt-get (update once, then install). With --fuzz it adds
# what `make fuzz` needs (clang and libFuzzer), which the build and the tests do not; with --try what
# trying the staged program under a virtual display needs.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc libgl-dev
  libsqlite3-dev libssl-dev
  unixodbc-dev tdsodbc
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcpp-httplib-dev libxml2-dev
  libxlsxwriter-dev libcurl4-openssl-dev poppler-utils
  qt6-translations-l10n
  # The embedded browser: the engine, its helper process and the script bridge's channel.
  qt6-webengine-dev libqt6webenginecore6-bin qt6-webchannel-dev
  # The screens' notes begin with an emoji (the movement entry's hints): a font that draws it.
  fonts-noto-color-emoji
  # The e-invoice tests: the UBL schema check, the schematron check (Saxon-HE on a headless Java)
  # and the designs turned into HTML.
  libxml2-utils xsltproc libsaxonhe-java default-jre-headless python3
  # The designs turned into HTML inside the program (libxslt with its security preferences).
  libxslt1-dev
  # The account import reads .xls sheets; its tests write sheets with two different writers.
  libfreexl-dev python3-xlwt gnumeric
  # The imports from the older products read their Access files; mdb-export is the tests' oracle.
  mdbtools-dev mdbtools
  # The design editor's test decodes the QR code drawn in a preview screenshot.
  zbar-tools
  # CI checks that every source file is in the house format.
  clang-format-14
)
if [ "${1:-}" = "--fuzz" ]; then
  packages=(clang libclang-rt-14-dev)
fi
# With --try: a virtual display, keys and mouse, and screenshots, to try the staged program by hand;
# a small window manager to see the windows with their frames, as on a desktop.
if [ "${1:-}" = "--try" ]; then
  packages=(xvfb xdotool imagemagick openbox)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
