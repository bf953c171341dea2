#!/usr/bin/env bash
# Measures the opening of the back office on a migrated database: the time
# from the data module's creation to the main window shown, and the memory
# (VmRSS) the process holds then.
set -euo pipefail
cd "$(dirname "$0")/.."
ninja -C build bench_abertura >/dev/null
build/bin/bench_abertura "$@"
