#!/usr/bin/env bash
# Draws every screen of the program into PNG files under a virtual X display:
# the kit's controls (build/artefatos/galeria) and the program's screens
# (build/artefatos/galeria/telas), the product list and register among them. Usage: scripts/galeria.sh [folder]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build -j8 --target tests_ui tests_galeria >/dev/null
saida="$(realpath -m "${1:-build/artefatos/galeria}")"
mkdir -p "$saida/telas"
export QT_QPA_PLATFORM=xcb ARERAV_GALERIA="$saida/telas"
xvfb-run -a -s "-screen 0 1600x900x24" build/bin/tests_galeria
xvfb-run -a -s "-screen 0 1600x900x24" build/bin/tests_ui --gtest_filter='Galeria.*'
if [ "$saida" != "$(realpath -m build/artefatos/galeria)" ]; then cp build/artefatos/galeria/*.png "$saida/"; fi
ls "$saida"/*.png "$saida"/telas/*.png
