#!/usr/bin/env bash
# Installs the toolchain and test tools a fresh Debian 12 machine lacks, and
# registers qemu-i386 so that 32-bit Wine can run x86 programs on kernels
# without 32-bit support. Safe to run again: it only does what is missing.
set -euo pipefail

# The apt configuration to take package sources from (tests point it elsewhere).
APT_DIR=${SETUP_APT_DIR:-/etc/apt}

# Prints the address of the machine's Debian archive: the first enabled "deb"
# entry for the suite bookworm, in sources.list, then the .list files and the
# deb822 .sources files of sources.list.d. Fails when there is none.
debian_mirror() {
  local f files=()
  [ -f "$APT_DIR/sources.list" ] && files+=("$APT_DIR/sources.list")
  for f in "$APT_DIR"/sources.list.d/*.list "$APT_DIR"/sources.list.d/*.sources; do
    [ -f "$f" ] && files+=("$f")
  done
  [ ${#files[@]} -gt 0 ] || return 1
  local uri
  uri=$(awk '
    function flush() {
      if (types ~ /(^| )deb( |$)/ && suites ~ /(^| )bookworm( |$)/ && enabled != "no" && uris != "" && !found) {
        split(uris, u, " "); print u[1]; found = 1
      }
      types = ""; suites = ""; uris = ""; enabled = ""
    }
    FNR == 1 { flush(); deb822 = (FILENAME ~ /\.sources$/) }
    deb822 {
      if ($0 ~ /^[[:space:]]*$/) { flush(); next }
      if ($0 ~ /^#/) next
      key = tolower($1); sub(/:$/, "", key); val = $0; sub(/^[^:]*:[[:space:]]*/, "", val)
      if (key == "types") types = val
      else if (key == "suites") suites = val
      else if (key == "uris") uris = val
      else if (key == "enabled") enabled = tolower(val)
      next
    }
    $1 == "deb" && !found {
      i = 2
      if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
      if ($(i + 1) == "bookworm") { print $i; found = 1 }
    }
    END { flush() }
  ' "${files[@]}")
  [ -n "$uri" ] || return 1
  printf '%s\n' "$uri"
}

no_mirror_message() {
  cat >&2 <<MSG
setup: no Debian package source for bookworm found in $APT_DIR
  (neither a "deb URI bookworm ..." line in sources.list or sources.list.d/*.list
   nor a stanza with "Types: deb" and "Suites: bookworm" in sources.list.d/*.sources).
  Add the Debian 12 archive you use to the apt configuration, for example as
  $APT_DIR/sources.list.d/debian.sources with the lines
    Types: deb
    URIs: <your Debian mirror>
    Suites: bookworm bookworm-updates
    Components: main
  then run this again. The backports entry is taken from the same mirror.
MSG
}

# The TLS library's source: Debian's source package "bearssl", fetched with the
# machine's own apt configuration (its Debian entry, as deb-src) into a folder
# outside git that the build reads. apt works on private lists there, so the
# system's package lists are left as they are.
DEPS_DIR=${SETUP_DEPS_DIR:-$(cd "$(dirname "$0")/.." && pwd)/build/deps}
fetch_bearssl() {
  [ -f "$DEPS_DIR/bearssl/inc/bearssl.h" ] && return 0
  local mirror work opts keyring=""
  mirror=$(debian_mirror) || { no_mirror_message; return 1; }
  work="$DEPS_DIR/apt"
  rm -rf "$work" "$DEPS_DIR/bearssl"
  mkdir -p "$work/lists/partial" "$work/cache" "$work/parts" "$work/src"
  [ -f /usr/share/keyrings/debian-archive-keyring.gpg ] && keyring="[signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] "
  echo "deb-src $keyring$mirror bookworm main" > "$work/sources.list"
  opts=(-o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=$work/parts"
        -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o "APT::Sandbox::User=root")
  echo "setup: fetching the source package bearssl"
  apt-get "${opts[@]}" -qq update || { echo "setup: could not read the source lists of $mirror" >&2; return 1; }
  (cd "$work/src" && apt-get "${opts[@]}" -qq source bearssl >/dev/null) ||
    { echo "setup: could not fetch the source package bearssl" >&2; return 1; }
  local dir
  dir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'bearssl-*' | head -n 1)
  [ -n "$dir" ] && [ -f "$dir/inc/bearssl.h" ] || { echo "setup: the bearssl source package holds no inc/bearssl.h" >&2; return 1; }
  mv "$dir" "$DEPS_DIR/bearssl"
  rm -rf "$work"
}

if [ "${1:-}" = "--print-mirror" ]; then
  debian_mirror || { no_mirror_message; exit 1; }
  exit 0
fi
if [ "${1:-}" = "--fetch-bearssl" ]; then
  fetch_bearssl
  exit $?
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

need_pkgs=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

for p in g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32 binutils-mingw-w64-i686 \
         binutils-mingw-w64-x86-64 wine wine64 wine32:i386 xvfb xauth xdotool imagemagick \
         cmake make doctest-dev x11-utils nsis dpkg-dev xz-utils python3 openssl prometheus; do
  have "$p" || need_pkgs+=("$p")
done
have qemu-user-static || need_pkgs+=("qemu-user-static/bookworm-backports")

if [ ${#need_pkgs[@]} -gt 0 ]; then
  echo "setup: installing ${need_pkgs[*]}"
  # bookworm-backports from the same mirror as the machine's own Debian entry
  if ! grep -rqs "bookworm-backports" "$APT_DIR/sources.list" "$APT_DIR/sources.list.d/" 2>/dev/null; then
    mirror=$(debian_mirror) || { no_mirror_message; exit 1; }
    echo "deb $mirror bookworm-backports main" | $SUDO tee "$APT_DIR/sources.list.d/backports.list" >/dev/null
  fi
  dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${need_pkgs[@]}" >/dev/null
fi

fetch_bearssl

# qemu-i386 through binfmt_misc for 32-bit ELF (the backports package has no entry of its own)
if [ ! -e /proc/sys/fs/binfmt_misc/register ]; then
  $SUDO mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2>/dev/null || true
fi
if [ -e /proc/sys/fs/binfmt_misc/register ] && [ ! -e /proc/sys/fs/binfmt_misc/qemu-i386 ]; then
  qemu=$(command -v qemu-i386-static || true)
  if [ -n "$qemu" ]; then
    printf '%s' ':qemu-i386:M::\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\xfc\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:'"$qemu"':F' \
      | $SUDO tee /proc/sys/fs/binfmt_misc/register >/dev/null || echo "setup: could not register qemu-i386" >&2
  fi
fi
exit 0
