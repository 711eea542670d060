# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the start, test and package scripts after the packages are in
# place: root is needed for the packages only. Building as root in a checkout
# that belongs to someone else would leave a root-owned build/ that their own
# builds then cannot write, so this stops first and says who should build.
check_build_user() {
  local me stray
  me=$(id -u)
  if [[ $me -eq 0 && $(stat -c %u .) -ne 0 ]]; then
    cat >&2 <<EOF2
The packages are in place. This checkout belongs to $(stat -c %U .): build and
run it as that user, not as root, so that build/ stays theirs:

    bash scripts/$(basename "$0")

EOF2
    exit 1
  fi
  [[ -e build ]] && stray=$(find build ! -user "$me" -print -quit 2>/dev/null)
  if [[ -n ${stray:-} ]]; then
    cat >&2 <<EOF2
build/ holds files of $(stat -c %U "$stray") ($stray), probably left by an
earlier run as root, that this build cannot write over. Remove build/ as root,
then run this again as yourself:

    su -c 'rm -rf $PWD/build'

EOF2
    exit 1
  fi
  return 0
}
