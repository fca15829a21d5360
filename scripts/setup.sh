#!/usr/bin/env bash
# Installs every build, test and run dependency from Debian's packages. Run as root.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
  echo "setup.sh: run as root (apt-get)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
  g++ cmake ninja-build pkg-config ccache \
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev \
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri \
  libpng-dev libfreetype-dev fonts-dejavu-core \
  libcurl4-openssl-dev libcpp-httplib-dev libzip-dev \
  libprotobuf-dev protobuf-compiler \
  nlohmann-json3-dev libsimpleini-dev libsqlite3-dev zlib1g-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  clang-14 libclang-rt-14-dev xvfb xdotool
