# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the Windows builds (cross-windows.sh, windows-installer.sh):
#   source scripts/lib/mingw_gmp_mpfr.sh
#   mingw_gmp_mpfr DIR
# builds GMP and MPFR for 64-bit Windows, static, from Debian's own sources of
# the versions this system has, in DIR (sources and build logs) and installs
# them into DIR/prefix, unless DIR/prefix/lib/libmpfr.a is there already.
# Needs the MinGW compiler, m4 and dpkg-dev (deps.sh cross-windows).

mingw_gmp_mpfr() {
  local src
  src=$(realpath -m "$1")
  local prefix=$src/prefix
  [[ -f $prefix/lib/libmpfr.a ]] && return 0
  echo "== GMP and MPFR for Windows, from Debian's sources"
  local here folders gmp_src mpfr_src
  here=$(dirname "${BASH_SOURCE[0]}")
  source "$here/debian_source.sh"
  folders=$(debian_source "$src" libgmp10 libmpfr6) || return 1
  { read -r gmp_src; read -r mpfr_src; } <<<"$folders"
  # --host without a processor model: generic x86-64 code, not tuned to (and
  # limited to) the processor of this machine.
  mkdir -p "$src/gmp-build" "$src/mpfr-build"
  # Debian's GMP source leaves out the manual, and Debian regenerates the
  # build files without it; a Makefile that does nothing stands in for the
  # manual's instead, which needs no autotools.
  if [[ ! -e $gmp_src/doc/Makefile.in ]]; then
    mkdir -p "$gmp_src/doc"
    printf 'all:\n.DEFAULT:\n\t@:\n' > "$gmp_src/doc/Makefile.in"
  fi
  (cd "$src/gmp-build" &&
    "$gmp_src/configure" --host=x86_64-w64-mingw32 --prefix="$prefix" \
      --enable-static --disable-shared >configure.log &&
    make -j"$(nproc)" >make.log 2>&1 && make install >install.log) || return 1
  (cd "$src/mpfr-build" &&
    "$mpfr_src/configure" --host=x86_64-w64-mingw32 --prefix="$prefix" \
      --enable-static --disable-shared --with-gmp="$prefix" >configure.log &&
    make -j"$(nproc)" >make.log 2>&1 && make install >install.log) || return 1
}
