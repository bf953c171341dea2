--#migracao 20261228_16_71_10_mdfe_um_banco_por_pagamento | Um registro bancario por pagamento do MDF-e
-- Two computers adding the bank of one payment at once both pass the editor's
-- check: the index lets only the first in. Only on a database without
-- duplicates: one that already holds two keeps working without the index.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'MDFE_PAGTO_BANCO')
      AND NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_UNQ_MDFE_PAGTO_BANCO')) THEN
    IF (NOT EXISTS(SELECT 1 FROM MDFE_PAGTO_BANCO GROUP BY FK_MDFE_PAGTO HAVING COUNT(*) > 1)) THEN
      EXECUTE STATEMENT 'CREATE UNIQUE INDEX IDX_UNQ_MDFE_PAGTO_BANCO ON MDFE_PAGTO_BANCO (FK_MDFE_PAGTO)';
END^
SET TERM ; ^
