#!/usr/bin/env bash
# Installs every Debian package the project builds with. A no-op when all are present.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache pkg-config python3
  libsqlite3-dev nlohmann-json3-dev libcli11-dev libglm-dev libfmt-dev
  libbullet-dev librecast-dev libtweeny-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  chromium
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "bootstrap: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
