#!/usr/bin/env bash
# Opens the main window on a migrated database under a virtual X display and
# keeps its picture in build/artefatos/principal.png (a build artefact).
set -euo pipefail
cd "$(dirname "$0")/.."
ninja -C build tests_ui >/dev/null
mkdir -p build/artefatos
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x900x24" \
  build/bin/tests_ui --gtest_filter='Principal.PrimeiroUsuarioDoProgramaEntraEVeOMenu'
echo "build/artefatos/principal.png"
