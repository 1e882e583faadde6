#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and runs with.
# Idempotent and quick: when every package is already installed it only asks dpkg.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev libgl1-mesa-dri
  libglm-dev libspdlog-dev libfmt-dev nlohmann-json3-dev libcli11-dev libstb-dev
  libsqlite3-dev libpq-dev libpqxx-dev postgresql
  libcpp-httplib-dev libssl-dev libcurl4-openssl-dev
  fonts-wqy-microhei xvfb xauth wrk
  librsvg2-bin
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
