#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the window as a 64-bit Windows program and its installer, then
# checks the installer and the installed window under wine:
#   bash scripts/windows-installer.sh [--no-checks]
# The last line printed is the installer's path,
#   build-windows-window/conolux-<version>-setup.exe
# Steps, each cached in build-windows-window/ so that only the first run pays:
#   qt/      Qt 6 (Core, Gui, Widgets, the Windows platform plugin and the
#            JPEG reader) built from Debian's own
#            qt6-base source with MinGW, as DLLs, against this machine's Qt
#            tools; about a quarter of an hour on 2 cores the first time
#   deps/    GMP and MPFR for Windows, from Debian's sources
#   build/   conolux.exe and conolux-calc.exe (the x87 path, with MPFR's functions)
#   stage/   the installed tree: the program, the DLLs it loads, qt.conf, the
#            Spanish translations of Qt's texts, the DejaVu faces the form is
#            laid out with, the reference folder and the licences
# then NSIS (Debian's makensis) packs the stage into the installer, and
# app/tests/windows/wine_checks.sh installs it into a fresh wine prefix and
# checks the window there (see that script). Exit code 1 when a step or a
# check fails.
# Needs root for the packages the first time (scripts/deps.sh
# windows-installer), and the Debian mirror once for the sources.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
checks=yes
case ${1:-} in
  "") ;;
  --no-checks) checks=no ;;
  *) echo "usage: windows-installer.sh [--no-checks]" >&2; exit 2 ;;
esac
bash scripts/deps.sh windows-installer

out=$root/build-windows-window
mkdir -p "$out"
seconds() { date +%s; }
start=$(seconds)
source scripts/lib/debian_source.sh
source scripts/lib/mingw_gmp_mpfr.sh
toolchain=$root/cmake/x86_64-w64-mingw32.cmake
# The tools (moc, rcc, uic) of this machine's Qt, the same 6.4.
host_qt=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake")

# --- Qt ---------------------------------------------------------------------
qt=$out/qt/prefix
qt_src=$(debian_source "$out/qt" libqt6core6)
# Debian's source leaves out Wacom's wintab.h (its licence forbids changes),
# which the Windows plugin's tablet support includes; wine's own header
# (LGPL, libwine-dev) stands in, with the two macros of wine's headers it uses.
wintab=$qt_src/src/3rdparty/wintab
if [[ ! -f $wintab/wintab.h ]]; then
  mkdir -p "$wintab"
  cp /usr/include/wine/wine/windows/wintab.h "$wintab/wine-wintab.h"
  cp /usr/include/wine/wine/windows/pktdef.h "$wintab/"
  cat > "$wintab/wintab.h" <<'EOF2'
/* wine's wintab.h (LGPL) with the macros of wine's own headers it uses */
#include <windows.h>
#ifndef API
#define API WINAPI
#endif
#define WINELIB_NAME_AW(name) name##W
#define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#include "wine-wintab.h"
EOF2
fi
if [[ ! -f $qt/bin/Qt6Widgets.dll ]]; then
  echo "== Qt for Windows, from Debian's $(basename "$qt_src") (long the first time)"
  t=$(seconds)
  # What the window does not use is left out: the other modules, the
  # widgets and dialogs it never shows, OpenGL, text shaping beyond what
  # Spanish needs (HarfBuzz), the image formats it never reads. Everything
  # bundled is Qt's own copy, so the DLLs need nothing from outside.
  # Qt 6.4's DirectWrite 3 font database comes only with Direct2D, which the
  # window does not need, while the Windows plugin would use it whenever
  # DirectWrite 3 is on: both go (DirectWrite itself stays).
  # Qt 6.4's Windows Vista style does not build without the input dialog
  # and the spin box: the window has Qt's classic Windows style instead.
  off=(sql network dbus opengl printsupport testlib concurrent xml vulkan direct2d directwrite3
    style_windowsvista
    gif ico imageformat_ppm imageformat_xbm harfbuzz pdf textodfwriter
    textmarkdownreader textmarkdownwriter movie undocommand undostack undogroup
    systemtrayicon calendarwidget colordialog columnview datawidgetmapper
    datetimeedit dial dockwidget errormessage filedialog fontcombobox fontdialog
    fscompleter graphicsview graphicseffect inputdialog keysequenceedit lcdnumber
    listwidget mdiarea progressdialog scroller splashscreen syntaxhighlighter
    tablewidget tableview textbrowser toolbox treewidget treeview undoview wizard
    style_fusion spinbox combobox completer progressbar statusbar whatsthis
    commandlinkbutton system_zlib system_jpeg system_png system_freetype
    system_harfbuzz system_pcre2 system_doubleconversion)
  features=(-DINPUT_opengl=no)
  for feature in "${off[@]}"; do features+=(-DFEATURE_$feature=OFF); done
  mkdir -p "$out/qt/build"
  cmake -G Ninja -S "$qt_src" -B "$out/qt/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${host_qt[@]}" \
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DCMAKE_INSTALL_PREFIX="$qt" -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    "${features[@]}" >"$out/qt/configure.log" 2>&1 || {
    tail -n 20 "$out/qt/configure.log" >&2
    exit 1
  }
  cmake --build "$out/qt/build" --parallel "$(nproc)" >"$out/qt/build.log" 2>&1 || {
    tail -n 20 "$out/qt/build.log" >&2
    exit 1
  }
  cmake --install "$out/qt/build" >"$out/qt/install.log"
  echo "($(($(seconds) - t)) s)"
fi

# --- GMP, MPFR and conolux.exe -----------------------------------------------
mingw_gmp_mpfr "$out/deps"
echo "== conolux.exe"
# The C++ run-time as DLLs, shared with Qt's (one copy of the library in
# the process), instead of the cross builds' static linking.
# The preset windows-window names the prefixes above and Release; the host
# Qt's folder is this machine's.
cmake --preset windows-window "${host_qt[@]}" >"$out/build-configure.log" || {
  cat "$out/build-configure.log" >&2
  exit 1
}
cmake --build "$out/build" --parallel "$(nproc)" --target conolux conolux-calc

# --- The installed tree ------------------------------------------------------
echo "== stage"
stage=$out/stage
rm -rf "$stage"
cmake --install "$out/build" --prefix "$stage" --component window >/dev/null
mkdir -p "$stage/plugins/platforms" "$stage/plugins/imageformats" \
  "$stage/translations" "$stage/fonts" "$stage/licenses"
cp "$qt/plugins/platforms/qwindows.dll" "$stage/plugins/platforms/"
cp "$qt/plugins/imageformats/qjpeg.dll" "$stage/plugins/imageformats/"
# Qt finds its plugins and translations beside the program.
printf '[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n' > "$stage/qt.conf"
cp /usr/share/qt6/translations/qtbase_es.qm "$stage/translations/"
for face in DejaVuSansCondensed DejaVuSansCondensed-Bold DejaVuSansMono; do
  cp "/usr/share/fonts/truetype/dejavu/$face.ttf" "$stage/fonts/"
done

# The DLLs the program and its plugins load, and theirs in turn, from the
# Qt built here and the compiler's run-time; Windows' own are left out.
dll_folders=("$qt/bin" "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
  /usr/x86_64-w64-mingw32/lib)
pending=("$stage/conolux.exe" "$stage/conolux-calc.exe" "$stage"/plugins/*/*.dll)
while ((${#pending[@]})); do
  file=${pending[0]}
  pending=("${pending[@]:1}")
  for dll in $(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
    [[ -e $stage/$dll ]] && continue
    for folder in "${dll_folders[@]}"; do
      if [[ -f $folder/$dll ]]; then
        cp "$folder/$dll" "$stage/"
        pending+=("$stage/$dll")
        break
      fi
    done
  done
done

# Without their symbol tables (the compiler's run-time DLLs carry theirs):
# a third of the size.
x86_64-w64-mingw32-strip --strip-unneeded "$stage"/*.dll "$stage"/*.exe "$stage"/plugins/*/*.dll

# The licences of what the installer carries.
licenses=$stage/licenses
{ read -r gmp_src; read -r mpfr_src; } <<<"$(debian_source "$out/deps" libgmp10 libmpfr6)"
cp LICENSE "$licenses/Conolux-GPL-3.0.txt"
cp "$qt_src/LICENSES/LGPL-3.0-only.txt" "$licenses/Qt-LGPL-3.0.txt"
cp "$qt_src/LICENSES/GPL-3.0-only.txt" "$licenses/Qt-GPL-3.0.txt"
# Debian's record of every part of qt6-base and its licence, with the
# libraries Qt carries inside its DLLs (FreeType, libpng, libjpeg, zlib,
# PCRE2, double-conversion, ...).
cp "$qt_src/debian/copyright" "$licenses/Qt-copyright.txt"
cp "$qt_src/src/3rdparty/freetype/docs/FTL.TXT" "$licenses/FreeType-FTL.txt"
cp "$gmp_src/COPYING.LESSERv3" "$licenses/GMP-LGPL-3.0.txt"
cp "$gmp_src/COPYINGv2" "$licenses/GMP-GPL-2.0.txt"
cp "$mpfr_src/COPYING.LESSER" "$licenses/MPFR-LGPL-3.0.txt"
cp /usr/share/doc/fonts-dejavu-core/copyright "$licenses/DejaVu-fonts.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$licenses/GCC-runtime.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$licenses/MinGW-w64-runtime.txt"
cat > "$licenses/README.txt" <<EOF
Conolux is free software under the GNU General Public License, version 3 or
later (Conolux-GPL-3.0.txt); its source is at the project's home.
It carries, as separate libraries:
- Qt $(basename "$qt_src" | sed 's/^qt6-base-//; s/+.*//') (Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and the plugins),
  under the GNU LGPL 3.0 (Qt-LGPL-3.0.txt, with Qt-GPL-3.0.txt), built
  unmodified from Debian's qt6-base source package; Qt-copyright.txt lists the
  libraries inside it (FreeType: FreeType-FTL.txt) and their licences; its
  Windows plugin is compiled with wine's wintab.h (LGPL 2.1 or later) in place
  of the one Debian's source leaves out. You may replace these DLLs with your
  own build of the same Qt version.
- GMP and MPFR, linked into conolux.exe and conolux-calc.exe, under the GNU LGPL 3.0
  (GMP-LGPL-3.0.txt, GMP-GPL-2.0.txt, MPFR-LGPL-3.0.txt).
- The GCC and MinGW-w64 run-time DLLs (GCC-runtime.txt, MinGW-w64-runtime.txt).
- The DejaVu fonts in fonts\ (DejaVu-fonts.txt).
EOF
# CR LF, as Notepad expects.
for text in "$licenses"/*.txt "$stage"/qt.conf; do sed -i 's/\r*$/\r/' "$text"; done

# --- The installer -------------------------------------------------------------
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/build/CMakeCache.txt")
installer=$out/conolux-$version-setup.exe
echo "== installer"
# What to install, folder by folder, and what the uninstaller removes: the
# same files, then their folders (when empty), deepest first.
lists=$out/nsis
mkdir -p "$lists"
(
  cd "$stage"
  find . -type d | sort | while read -r dir; do
    windows_dir=${dir#.}
    echo "SetOutPath \"\$INSTDIR${windows_dir//\//\\}\""
    find "$dir" -maxdepth 1 -type f | sort | while read -r file; do
      echo "File \"$stage/${file#./}\""
    done
  done
) > "$lists/files.nsh"
(
  cd "$stage"
  find . -type f | sort | while read -r file; do
    file=${file#.}
    echo "Delete \"\$INSTDIR${file//\//\\}\""
  done
  find . -mindepth 1 -type d | sort -r | while read -r dir; do
    dir=${dir#.}
    echo "RMDir \"\$INSTDIR${dir//\//\\}\""
  done
) > "$lists/unfiles.nsh"
installed_kb=$(du -sk "$stage" | cut -f1)
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DLISTS="$lists" -DOUTFILE="$installer" \
  -DICON="$root/assets/icon/conolux.ico" -DLICENSE="$licenses/Conolux-GPL-3.0.txt" \
  -DINSTALLED_KB="$installed_kb" packaging/windows/conolux.nsi
echo "installer: $(du -k "$installer" | cut -f1) KiB, installs $installed_kb KiB in $(find "$stage" -type f | wc -l) files"

status=0
if [[ $checks == yes ]]; then
  bash app/tests/windows/wine_checks.sh "$installer" || status=1
fi
echo "all done in $(($(seconds) - start)) s"
echo "$installer"
exit $status
