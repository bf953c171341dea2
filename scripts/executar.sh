#!/usr/bin/env bash
# Installs what is missing, builds, prepares the demo folder and opens the
# program on its embedded database (under a virtual display when there is none).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/instalar-dependencias.sh
bash scripts/compilar.sh
DEMO="$(bash scripts/preparar-demo.sh)"
export QUINTAVERA_PASTA="$DEMO"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a build/bin/quintavera "$@"
fi
exec build/bin/quintavera "$@"
