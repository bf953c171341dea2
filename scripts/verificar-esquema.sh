#!/usr/bin/env bash
# Applies every base-schema file and then the whole migration book to a new
# scratch database with isql, stopping at the first error. A quick check of
# the SQL files without building the program.
#   bash scripts/verificar-esquema.sh [pasta-de-trabalho]
set -euo pipefail
cd "$(dirname "$0")/.."
TRAB="${1:-$(mktemp -d)}"
mkdir -p "$TRAB"
DB="$TRAB/verifica.fdb"
rm -f "$DB"
# The subsystems in their order (the base schema is applied stage by stage
# across all of them: tables, then keys and indices, then routines).
SUBS="core schema ui access catalog registers fiscal/rules pos checkout fiscal/nfce fiscal/nfe sales purchases boletos services fiscal/transport fiscal/files reports"
echo "create database '$DB' user 'SYSDBA' page_size 16384 default character set UTF8;" | isql-fb -q
aplicar() {
  local f="$1"
  echo ">> $f"
  if ! isql-fb -q -bail -user SYSDBA -ch UTF8 -i "$f" "$DB" 2>&1 | tee "$TRAB/saida.txt" | grep -q .; then :; fi
  if grep -qiE 'Statement failed|SQLSTATE|error' "$TRAB/saida.txt"; then
    cat "$TRAB/saida.txt"; echo "FALHOU em $f"; exit 1
  fi
}
for etapa in 10 20 30; do
  for s in $SUBS; do
    for f in src/$s/schema/base/${etapa}_*.sql; do if [ -f "$f" ]; then aplicar "$f"; fi; done
  done
done
livro() {
  find src -path '*/schema/livro/*.sql' | awk -F/ '{print $NF"\t"$0}' | sort | cut -f2
}
# The book: every fragment in the order of its file name, whatever its folder.
livro | while read -r f; do
  aplicar "$f"
done
# Running the book a second time must change nothing and fail nowhere.
livro | while read -r f; do
  aplicar "$f"
done
echo "esquema ok: $(echo 'select count(*) from rdb$relations where rdb$system_flag = 0;' | isql-fb -q -user SYSDBA "$DB" | tr -s ' \n' ' ') tabelas"
