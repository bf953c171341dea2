--#migracao 20261229_16_71_20_mdfe_chave_unica_no_manifesto | Uma chave de documento uma vez so em cada MDF-e
-- Two computers typing or importing the same key into one manifest both pass
-- the editor's check: the index lets only the first in. Only on a database
-- without duplicates: one that already holds a key twice keeps working
-- without the index.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'MDFE_DETALHE')
      AND NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_UNQ_MDFE_DETALHE_CHAVE')) THEN
    IF (NOT EXISTS(SELECT 1 FROM MDFE_DETALHE WHERE CHAVE IS NOT NULL GROUP BY FK_MDFE_MASTER, CHAVE HAVING COUNT(*) > 1)) THEN
      EXECUTE STATEMENT 'CREATE UNIQUE INDEX IDX_UNQ_MDFE_DETALHE_CHAVE ON MDFE_DETALHE (FK_MDFE_MASTER, CHAVE)';
END^
SET TERM ; ^
