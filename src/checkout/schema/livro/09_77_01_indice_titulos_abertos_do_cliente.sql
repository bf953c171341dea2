--#migracao 20261228_09_77_01_indice_titulos_abertos_do_cliente | Indice dos titulos em aberto de cada cliente
-- The payment's check for overdue parcels sums the customer's titles not yet
-- settled. Through the index on the customer alone it walked every title the
-- customer ever had, so a customer of many years made each sale slower. The
-- key is the customer of a title not settled ('T') and empty for a settled
-- one: the check walks only the open titles, however long the history.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CRECEBER')) THEN EXIT;
  IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_CRECEBER_CLIENTE_ABERTO')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IDX_CRECEBER_CLIENTE_ABERTO ON CRECEBER COMPUTED BY (iif(FKCLIENTE is null or coalesce(SITUACAO, '''') = ''T'', null, FKCLIENTE))';
END^
SET TERM ; ^
