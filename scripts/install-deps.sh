#!/usr/bin/env bash
# Installs the Debian packages the project needs, and only those that are
# missing; runs apt-get only when something is missing, so a second run is
# quick and changes nothing.
set -euo pipefail

# What the build needs (the SVG module brings the icon engine that draws
# the program's icons; rsvg-convert draws the PNG sizes of its menu icon;
# Qt's translations give its standard dialogs the user's language; Qt's
# LinguistTools, lupdate and lrelease, build the interface's English
# translation and check that it is complete).
BUILD_PACKAGES=(
  cmake g++ make
  qt6-base-dev qt6-connectivity-dev qt6-multimedia-dev
  qt6-svg-dev
  libqcustomplot-dev libqcustomplot2.1-qt6
  libgl-dev
  libalglib-dev
  librsvg2-bin
  qt6-translations-l10n
  libarchive-dev libxlsxwriter-dev
  qt6-tools-dev qt6-l10n-tools
)

# What the tests need on top (offscreen and X11 platform plugins, a virtual
# display for screenshots, a private sound server with its command-line
# player and recorder for the sound test, clang with libFuzzer and the
# sanitizer runtimes for the fuzz targets, and for the check of the Debian
# package: dpkg-shlibdeps, the validators of menu entries and metainfo, and
# lintian).
TEST_PACKAGES=(
  qt6-qpa-plugins
  xvfb xauth
  pulseaudio pulseaudio-utils
  dbus dbus-daemon python3-dbus python3-gi
  clang libclang-rt-14-dev
  dpkg-dev desktop-file-utils appstream lintian
)

missing=()
for pkg in "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    missing+=("$pkg")
  fi
done

if (( ${#missing[@]} == 0 )); then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=()
if [[ "$(id -u)" != 0 ]]; then
  SUDO=(sudo)
fi
"${SUDO[@]}" apt-get update
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
