#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Conolux needs on Debian 12, skipping those
# already present.
#   deps.sh            what building and running the program needs
#   deps.sh package    that, plus what building the .deb needs
#   deps.sh test       everything: that, plus what the tests and benchmarks add
#   deps.sh orca       what building and running the program needs, plus what
#                      the screen reader check (scripts/orca-check.sh) adds
# and the cross kits, each on its own (arm64 packages add that architecture):
#   deps.sh cross-arm64          scripts/cross-arm64.sh
#   deps.sh cross-arm64-window   scripts/cross-arm64-window.sh
#   deps.sh cross-windows        scripts/cross-windows.sh
#   deps.sh web                  scripts/web.sh
#   deps.sh web-check            scripts/web-check.sh
#   deps.sh windows-installer    scripts/windows-installer.sh
#   deps.sh reference            reference/src/build.sh
# Only the packages need root: as root it installs them, with sudo it uses sudo
# for apt-get alone, and otherwise it prints the command to run as root and
# stops.
set -euo pipefail

# Building and running the program.
build_and_run=(
  # toolchain
  g++ cmake make pkgconf
  # the window; libxkbcommon-dev only answers Qt's keyboard-library probe,
  # which otherwise prints "Could NOT find XKB" while configuring
  qt6-base-dev libgl-dev libxkbcommon-dev
  # Qt's own texts (the edit boxes' context menu) in the user's language
  qt6-translations-l10n
  # the window's fonts: a condensed sans for its labels and boxes, a fixed-pitch one for the notes
  fonts-dejavu-core fonts-dejavu-extra
  # "Apuntes" hands its documents to the desktop through xdg-open
  xdg-utils
)
# MPFR: the portable extended-precision arithmetic is built on it wherever
# long double is not the x87 format (ARM64 and the rest), and the x87 path
# takes tan and cos from it where its own quick evaluation cannot decide the
# correctly rounded result, and exp and log always.
build_and_run+=(libmpfr-dev)

# Building the Debian package (scripts/package.sh).
packaging=(
  dpkg-dev fakeroot file
)

# What the tests, the benchmarks and the screenshot add.
testing=(
  # locale sources, so the tests can build a comma-decimal locale of their own
  locales
  # calculator tests and benchmarks; the first-paint probe of the start-up benchmark
  libgtest-dev libbenchmark-dev libxdamage-dev
  # the session test's ear for the display's bell (the X keyboard extension)
  libx11-dev
  # the lettering of the lamp picture (assets/render.sh)
  fonts-liberation
  # the test of the web page's generator (web/make_page_test.py)
  python3
  # rendering the beam chart's SVG picture in the command-line tests
  librsvg2-bin
  # driving the real window in tests: a virtual display, key presses, screenshots
  xvfb xauth x11-utils xdotool imagemagick xclip
  # a window manager on that display, to see the window framed as on a desktop
  openbox
  # checking the reference documents: text and fonts of the PDF files, and
  # their spelling against Spain's Spanish dictionary
  poppler-utils hunspell hunspell-es
  # checking the package: its policy, its menu entry, its software-centre data
  lintian desktop-file-utils appstream
  # the fuzz target's build check: clang with libFuzzer's runtime
  clang libclang-rt-14-dev
)

# Building for ARM64 with Debian's cross compiler and running under qemu: the
# calculator, against the arm64 MPFR and GMP beside the native ones, with its
# tests (GoogleTest); or the window, against Debian's arm64 Qt, started on a
# virtual display.
cross_arm64=(g++-aarch64-linux-gnu qemu-user-static libmpfr-dev:arm64 libgmp-dev:arm64)
cross_arm64_tests=(libgtest-dev:arm64)
cross_arm64_window=(qt6-base-dev:arm64 libgl-dev:arm64 xvfb x11-utils openbox xdotool imagemagick)

# Building for Windows with MinGW and running under wine: m4 for GMP's build,
# GoogleTest's sources (googletest) for a Windows GoogleTest, dpkg-dev to
# unpack Debian sources; and the host side of the tests: GoogleTest,
# localedef, rsvg-convert.
cross_windows=(
  g++-mingw-w64-x86-64 wine64 m4 dpkg-dev file googletest
  g++ cmake libgtest-dev locales librsvg2-bin
)

# The web edition: Debian's emscripten (with its clang, binaryen and node),
# and for GMP and MPFR built from Debian's sources m4, the build machine's C
# compiler for GMP's generated tables, and dpkg-dev to unpack the sources;
# python3 serves the page.
web=(emscripten m4 gcc make cmake dpkg-dev python3)

# The web edition's checks in real browsers (scripts/web-check.sh): Debian's
# headless Chromium and Firefox ESR, node and npm for puppeteer-core, which
# drives them; Google Benchmark for the desktop's figure beside the page's.
# Not in the test list: the browsers alone are some 200 MB. The screen
# reader's packages too, for scripts/orca-web-check.sh, and the test list's
# own, since conolux-calc and the line generator are built as the tests
# build them (the reference checks' programs are part of that build).
web_check=(chromium firefox-esr nodejs npm libbenchmark-dev)

# The window for Windows and its installer, checked under wine: the MinGW
# compiler, Ninja for Qt's build, dpkg-dev and m4 for the Debian sources of
# Qt, GMP and MPFR, this machine's Qt for its tools (moc, rcc, uic), wine's
# wintab.h (which Debian's Qt source lacks), the Spanish translations and the
# fonts that travel with the program, NSIS;
# and the checks' virtual desktop, key presses and pictures.
windows_installer=(
  g++-mingw-w64-x86-64 cmake ninja-build m4 dpkg-dev qt6-base-dev qt6-translations-l10n
  fonts-dejavu-core fonts-dejavu-extra nsis libwine-dev
  wine64 xvfb xauth x11-utils xdotool xclip openbox imagemagick tesseract-ocr tesseract-ocr-eng
)

# The screen reader check: Orca, its speech server and a voice, and the
# virtual desktop it runs on. Not in the test list: the packages and Orca's
# pace would take the test run well past its time.
screen_reader=(
  orca speech-dispatcher speech-dispatcher-espeak-ng
  xvfb xauth x11-utils xdotool openbox locales
)

# Regenerating the reference documents and the worksheet from their sources
# (reference/src/build.sh): LibreOffice prints the documents to PDF and writes
# the worksheet; poppler-utils reads the PDF files back for the checks.
reference=(libreoffice-writer libreoffice-calc python3 fonts-liberation poppler-utils)

case ${1:-run} in
  run) packages=("${build_and_run[@]}") ;;
  package) packages=("${build_and_run[@]}" "${packaging[@]}") ;;
  test) packages=("${build_and_run[@]}" "${packaging[@]}" "${testing[@]}") ;;
  orca) packages=("${build_and_run[@]}" "${screen_reader[@]}") ;;
  cross-arm64) packages=("${cross_arm64[@]}" "${cross_arm64_tests[@]}") ;;
  cross-arm64-window) packages=("${cross_arm64[@]}" "${cross_arm64_window[@]}") ;;
  cross-windows) packages=("${cross_windows[@]}") ;;
  web) packages=("${web[@]}") ;;
  web-check) packages=("${build_and_run[@]}" "${testing[@]}" "${web[@]}" "${web_check[@]}" "${screen_reader[@]}") ;;
  windows-installer) packages=("${windows_installer[@]}") ;;
  reference) packages=("${reference[@]}") ;;
  *)
    echo "usage: deps.sh [run|package|test|orca|cross-arm64|cross-arm64-window|cross-windows|web|web-check|windows-installer|reference]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  # A node from elsewhere (NodeSource's nodejs) brings its own npm and
  # conflicts with Debian's.
  [[ $p == npm ]] && command -v npm >/dev/null && continue
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
((${#missing[@]})) || exit 0

install_command="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null; then
  echo "Installing the missing Debian packages with sudo: ${missing[*]}" >&2
  as_root=(sudo)
else
  cat >&2 <<EOF
These Debian packages are missing: ${missing[*]}
Install them as root, then run this command again as yourself:

    su -c '$install_command'

EOF
  exit 1
fi
# Packages of another architecture (name:arch) need it known to dpkg first.
for p in "${missing[@]}"; do
  [[ $p == *:* ]] || continue
  arch=${p##*:}
  [[ $arch == "$(dpkg --print-architecture)" ]] && continue
  if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    "${as_root[@]}" dpkg --add-architecture "$arch"
  fi
done
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
