#!/usr/bin/env bash
# Installs what the browser build and its test need, on top of tools/install-deps.sh:
# the WebAssembly compiler (Debian's emscripten), headless Chromium, and a deb-src
# entry for the Debian suite this machine runs, so the web libraries (SDL2) are built
# from Debian's own source packages. Kept apart from install-deps.sh so the plain
# build never pays for it. Idempotent: a second run only asks dpkg and apt.
set -euo pipefail

PACKAGES=(emscripten chromium dpkg-dev brotli tcl)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# Source packages come from the same suites as the binary ones: one deb822 file that
# copies the URIs and suites of the system's "deb" entries with "Types: deb-src".
src_list=/etc/apt/sources.list.d/runner-deb-src.sources
need_update=0
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ &&
  ! grep -qs '^deb-src ' /etc/apt/sources.list; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $SUDO tee "$src_list" >/dev/null
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $SUDO tee /etc/apt/sources.list.d/runner-deb-src.list >/dev/null
  fi
  need_update=1
fi

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ] || [ "$need_update" -eq 1 ]; then
  $SUDO apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
