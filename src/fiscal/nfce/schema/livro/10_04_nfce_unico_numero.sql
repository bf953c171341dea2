--#migracao 20261001_04_nfce_unico_numero | Numero unico por empresa, modelo e serie da NFC-e
-- Only on a database without duplicates: an old database that holds two notes
-- with one number keeps working without the index. As in the index itself, a
-- key with a null part counts as a value; only an all-null key is left out.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_UNQ_NFCE_MASTER')
      AND NOT EXISTS (SELECT 1 FROM NFCE_MASTER
                       WHERE FKEMPRESA IS NOT NULL OR MODELO IS NOT NULL
                          OR SERIE IS NOT NULL OR NUMERO IS NOT NULL
                       GROUP BY FKEMPRESA, MODELO, SERIE, NUMERO
                      HAVING COUNT(*) > 1)) THEN
    EXECUTE STATEMENT 'CREATE UNIQUE INDEX IDX_UNQ_NFCE_MASTER ON NFCE_MASTER (FKEMPRESA, MODELO, SERIE, NUMERO)';
END^
SET TERM ; ^
