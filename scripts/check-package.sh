#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree and checks it
# as a user's machine would take it:
#  - the menu entry and the AppStream metainfo inside the package validate,
#    and the package holds the program, its help page, its icons, its
#    manual page, its copyright file and its changelog;
#  - lintian finds no error and no warning in it (an override, with its
#    reason, is shipped in the package itself);
#  - it installs with apt-get, its dependencies satisfied;
#  - the installed program starts (offscreen, in a temporary home), creates
#    its data folders, and ends cleanly when told to with SIGTERM;
#  - apt-get removes it again, leaving none of its files.
# Whatever happens, the package is removed again and the temporary folders
# go. Usage: scripts/check-package.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build=${1:-build}
package=quorvel02
program=/usr/bin/Quorvel02
app_id=ru.gorvik.Quorvel02

SUDO=()
if [[ "$(id -u)" != 0 ]]; then
  SUDO=(sudo)
fi

work=$(mktemp -d)
pid=
installed_here=0
cleanup() {
  local rc=$?
  if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  if (( installed_here )) && dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
    "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q "$package" >/dev/null || true
  fi
  rm -rf "$work"
  if (( rc != 0 )); then
    echo "check-package: FAILED" >&2
  fi
  exit "$rc"
}
trap cleanup EXIT

step() { echo "check-package: $*"; }
fail() { echo "check-package: $*" >&2; exit 1; }

step "building the package"
rm -f "$build"/${package}_*.deb
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$build"/${package}_*.deb)
[[ -f "${debs[0]}" ]] || fail "no package was made"
deb=$(realpath "${debs[0]}")
step "$(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"

step "checking what the package holds"
dpkg-deb -x "$deb" "$work/root"
for f in usr/bin/Quorvel02 usr/share/quorvel02/help/index.html usr/share/quorvel02/help/index.en.html \
         "usr/share/quorvel02/demo-sessions/Демо_2026_01_17/session.ini" \
         usr/share/man/man1/Quorvel02.1.gz \
         usr/share/doc/$package/copyright usr/share/doc/$package/changelog.gz \
         usr/share/applications/$app_id.desktop usr/share/metainfo/$app_id.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/$app_id.svg \
         usr/share/icons/hicolor/48x48/apps/$app_id.png usr/share/icons/hicolor/256x256/apps/$app_id.png; do
  [[ -s "$work/root/$f" ]] || fail "missing in the package: /$f"
done
for size in 48 256; do
  # Width and height from the PNG header (bytes 16 to 23, big-endian).
  got=$(od -An -tu1 -j16 -N8 "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png" |
        awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }')
  [[ "$got" == "${size}x${size}" ]] || fail "the ${size} px icon is $got"
done
desktop-file-validate "$work/root/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net --no-color "$work/root/usr/share/metainfo/$app_id.metainfo.xml"

step "lintian"
# Errors and warnings fail the check; what is only information is shown.
# As root (in a container) lintian would warn about itself first.
lintian_args=(--fail-on error,warning --display-info --tag-display-limit 0)
if [[ "$(id -u)" == 0 ]]; then
  lintian_args+=(--allow-root)
fi
lintian "${lintian_args[@]}" "$deb" || fail "lintian found errors or warnings"

step "installing with apt-get"
# Recommended packages (BlueZ, desktop themes) are not what is checked here.
installed_here=1
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get install failed"; }
dpkg-query -W -f='${Status}' "$package" | grep -q 'ok installed' || fail "not installed after apt-get install"
[[ -x "$program" ]] || fail "$program missing after installation"
desktop-file-validate "/usr/share/applications/$app_id.desktop"

step "starting the installed program"
home="$work/home"
mkdir -p "$home" "$home/run"
chmod 700 "$home/run"
env -i PATH="$PATH" HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen \
    "$program" >"$work/program.log" 2>&1 &
pid=$!
sessions="$home/data/Gorvik.Quorvel02/Sessions"
for _ in $(seq 1 300); do
  [[ -d "$sessions" ]] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[[ -d "$sessions" ]] || { cat "$work/program.log" >&2; fail "the program made no sessions folder"; }
# The folder is made while the window is built, after the program has
# begun to catch SIGTERM; it must still be running, and end when asked.
kill -0 "$pid" 2>/dev/null || { cat "$work/program.log" >&2; fail "the program ended by itself"; }
kill -TERM "$pid"
for _ in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  fail "the program did not end within 30 s of SIGTERM"
fi
rc=0
wait "$pid" || rc=$?
pid=
[[ "$rc" == 0 ]] || { cat "$work/program.log" >&2; fail "the program ended with exit code $rc"; }

# The summary of the installed demo session on the command line, with no
# display: the sample data is there and readable by the installed program.
step "the installed demo session's summary"
env -i PATH="$PATH" HOME="$home" "$program" --summary \
    "/usr/share/quorvel02/demo-sessions/Демо_2026_01_17" --format tsv >"$work/summary.txt" 2>"$work/summary.log" ||
  { cat "$work/summary.log" >&2; fail "--summary of the demo session failed"; }
grep -q "Лыжа1_" "$work/summary.txt" || { cat "$work/summary.txt" >&2; fail "the demo summary names no ski"; }

step "removing with apt-get"
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q "$package" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get remove failed"; }
installed_here=0
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
  fail "still installed after apt-get remove"
fi
for f in "$program" "/usr/share/applications/$app_id.desktop" "/usr/share/quorvel02/help/index.html" \
         "/usr/share/icons/hicolor/scalable/apps/$app_id.svg"; do
  [[ ! -e "$f" ]] || fail "$f left after apt-get remove"
done
step "passed"
