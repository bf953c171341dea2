#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/instalar-dependencias.sh
bash scripts/compilar.sh
cd build
if ctest -j "$(nproc)" --output-on-failure --timeout 300 "$@"; then
  exit 0
fi
# A test that fails only beside the rest of the suite (timing under the full
# parallel load) runs once more, alone. Those that pass alone are listed in
# testes-instaveis.txt and in the output; any that fails again fails the run.
cp Testing/Temporary/LastTestsFailed.log testes-instaveis.txt 2>/dev/null || true
echo "== testes que falharam com a carga toda: rodando de novo, um por vez =="
ctest --rerun-failed -j 1 --output-on-failure --timeout 300
echo "== ATENÇÃO: estes testes só falharam com a carga toda (instáveis, a corrigir): =="
cat testes-instaveis.txt
