#!/usr/bin/env bash
# Configures (once) and builds everything into build/; the executable lands in
# build/bin/quintavera. This build is for tests and the demo: it takes the
# development keys of config/dev (ARERAV_CHAVES_DE_DESENVOLVIMENTO=ON). A
# shop's program is configured with its own key files (README, "Instalação").
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
# Debug information names the build folder; without this a clone in another
# folder hashes its own folder and misses every object built elsewhere.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
DESENVOLVIMENTO=-DARERAV_CHAVES_DE_DESENVOLVIMENTO=ON
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$DESENVOLVIMENTO" "$@"
elif ! grep -q '^ARERAV_CHAVES_DE_DESENVOLVIMENTO:BOOL=ON$' build/CMakeCache.txt; then
  # A build folder configured before the option existed.
  cmake -S . -B build "$DESENVOLVIMENTO" "$@"
fi
cmake --build build -j "$(nproc)"
