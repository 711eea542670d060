# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the cross builds, which build libraries Debian packages for Linux
# only (GMP and MPFR for Windows and WebAssembly, Qt for Windows) from
# Debian's own source packages, of the very versions this system has.
#   source scripts/lib/debian_source.sh
#   debian_source DIR libgmp10 libmpfr6
#     fetches and unpacks the source packages of those installed packages into
#     DIR (unless they are there already) and prints their folders, one a line:
#       DIR/gmp-6.2.1+dfsg1
#       DIR/mpfr4-4.2.0
# The source list is this machine's own: every apt source it has, with "deb"
# made "deb-src", so the same archive, suite and any local mirror serve it
# (and apt's proxy settings apply as for the packages). It lives in
# DIR/apt with apt's lists and cache for it: the system's apt configuration
# and state stay as they are, and no root is needed.

# The installed version's source package and version, of the native
# architecture's package: with a second architecture installed (arm64, for
# scripts/cross-arm64.sh) an unqualified query prints both run together.
debian_source_of() {
  dpkg-query -W -f='${source:Package}=${source:Version}' "$1:$(dpkg --print-architecture)" 2>/dev/null ||
    dpkg-query -W -f='${source:Package}=${source:Version}' "$1"
}

# Writes DIR/apt/sources.list and DIR/apt/sources.list.d/ from the system's.
debian_source_list() {
  local apt=$1/apt file
  rm -rf "$apt/sources.list.d"
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
  : > "$apt/sources.list"
  # One-line sources: "deb [options] URI suite components" becomes deb-src.
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $file ]] || continue
    sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' "$file" >> "$apt/sources.list"
  done
  # deb822 sources: "Types: deb" (perhaps with deb-src already) becomes deb-src.
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] || continue
    sed 's/^\([Tt]ypes:\).*$/\1 deb-src/' "$file" > "$apt/sources.list.d/${file##*/}"
  done
}

debian_source() {
  local dir package installed name version folder wanted=() folders=()
  # Absolute: apt reads a relative list's path from its own folder.
  dir=$(realpath -m "$1")
  shift
  mkdir -p "$dir"
  for package in "$@"; do
    installed=$(debian_source_of "$package") || {
      echo "debian_source: $package is not installed" >&2
      return 1
    }
    name=${installed%%=*}
    version=${installed#*=}
    version=${version#*:}  # no epoch in the folder's name
    folder=$dir/$name-${version%-*}  # nor the Debian revision
    [[ -d $folder ]] || wanted+=("$installed")
    folders+=("$folder")
  done
  if ((${#wanted[@]})); then
    debian_source_list "$dir"
    local apt=$dir/apt
    local private=(-o Dir::Etc::SourceList="$apt/sources.list"
      -o Dir::Etc::SourceParts="$apt/sources.list.d"
      -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache")
    apt-get "${private[@]}" -q update >"$apt/update.log" 2>&1 || {
      echo "debian_source: apt-get update on this system's sources failed:" >&2
      tail -n 5 "$apt/update.log" >&2
      return 1
    }
    (cd "$dir" && apt-get "${private[@]}" -q source "${wanted[@]}") >"$apt/source.log" 2>&1 || {
      echo "debian_source: apt-get source ${wanted[*]} failed:" >&2
      tail -n 5 "$apt/source.log" >&2
      return 1
    }
  fi
  printf '%s\n' "${folders[@]}"
}
