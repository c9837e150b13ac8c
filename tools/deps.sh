#!/usr/bin/env bash
# Installs the Debian packages the build, the client and the tests need.
# Idempotent: runs apt-get only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config lld clang libclang-rt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libvorbis-dev
  libpng-dev libjpeg62-turbo-dev zlib1g-dev
  libcurl4-openssl-dev libssl-dev openssl ca-certificates
  libsqlite3-dev libicu-dev
  libboost-dev
  nlohmann-json3-dev
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri xvfb xauth glslang-tools
  fonts-dejavu-core fonts-wqy-microhei
  xdotool python3 clang-tools libclang-dev
)

# One query for all of them: a query per package costs a second on every `make run`.
declare -A installed=()
while read -r name status; do
  [ "$status" = "install ok installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
